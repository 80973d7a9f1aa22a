#include "layout/core/LayoutTreeQObj.h"

#include "layout/core/ChildSheet.h"
#include "layout/core/LayoutItem.h"

LayoutTreeQObj::LayoutTreeQObj(QObject* parent)
    : QObject(parent)
{}

LayoutTreeQObj::~LayoutTreeQObj() = default;

void LayoutTreeQObj::connectSheet(ChildSheet* sheet)
{
    connect(sheet, &ChildSheet::signalContentGotFocus, this, &LayoutTreeQObj::slotContentGotFocus);
}

void LayoutTreeQObj::slotContentGotFocus(LayoutItem* item, unsigned int)
{
    if (m_focusedItem)
        m_focusedItem->setFocused(false);
    m_focusedItem = item;
    if (item)
        item->setFocused(true);
}
