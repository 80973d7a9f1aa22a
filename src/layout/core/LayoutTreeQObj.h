#pragma once

#include "layout/doc/HLayoutDoc.h"

#include <QObject>
#include <QPointer>

class ChildSheet;
class LayoutItem;
struct StLayoutContext;

// The Qt part of a layout tree: follows the focus of every cell and moves the items' focus flag.
class LayoutTreeQObj : public QObject
{
    Q_OBJECT

public:
    explicit LayoutTreeQObj(QObject* parent);
    ~LayoutTreeQObj() override;

    void connectSheet(ChildSheet* sheet);
    // Null once that item is deleted.
    LayoutItem* focusedItem() const { return m_focusedItem; }

protected Q_SLOTS:
    void slotContentGotFocus(LayoutItem* item, unsigned int uuid);

protected:
    // Makes the document's links between session cursor points of the sheet's views, all in one transaction; a
    // link that cannot be made is logged and the next one is made.
    static void linkCursors(const HLayoutDoc& doc, const HLayoutDoc::Sheet& sheet, const StLayoutContext& context);

    QPointer<LayoutItem> m_focusedItem;
};
