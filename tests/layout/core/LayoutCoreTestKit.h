/*
 * Gives the layout core tests a palette switch, an item whose answers the test chooses, and a
 * recorder of item signals. A test sets SolidItem's fields, acts on the item or on a container
 * around it, and compares SignalTrace::lines with an expected list. Signals from several watched
 * items go into that one list in order of arrival, so their relative order can be checked too.
 */
#pragma once

#include "layout/core/LayoutContainer.h"
#include "layout/core/LayoutItem.h"
#include "layout/doc/StViewInfo.h"
#include "layout/style/UiPalettes.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QStringList>

namespace zor::layouttest {

// Sets the "Background Color" preference and commits it.
inline void setUiPalette(int value)
{
    // Opened before the preference is touched, so the new value is written inside a transaction.
    // In these tests 0 gives the dark palettes and 1 the light ones.
    param::Transaction guard;
    param::Prefs::instance()->uiPalette()->setValue(param::Prefs::UIPalette::TType(enums::Prefs::UIPalette::E(value)));
    guard.validateAndCommitOrCancel();
}

// An item that paints itself in one colour and can be given a cursor id, a title and a picture of its own.
class SolidItem : public LayoutItem
{
    Q_OBJECT

public:
    explicit SolidItem(QWidget* parent = nullptr, QColor colour = Qt::red)
        : LayoutItem(parent)
        , colour(colour)
    {
        // Overwrites the names set by the base constructor, so className() and saved records
        // report SolidItem.
        m_className = QStringLiteral("SolidItem");
        m_containerClassName = QStringLiteral("LayoutContainer");
    }

    void setCursor(const QString& id) { m_cursorId = id; }
    void setTitleOverride(const QString& title) { m_title = title; }
    void setIds(const QString& file, const QString& view)
    {
        m_fileId = file;
        m_viewId = view;
    }

    QPixmap getPicture() override
    {
        QPixmap picture(size());
        picture.fill(colour);
        return picture;
    }

    void saveViewInfo(StViewInfo* info) override
    {
        // The base call has to come first: it resets the record's scanId to -1, which would wipe
        // out the value set below.
        LayoutItem::saveViewInfo(info);
        info->scanId = scanId;
    }

    bool confirmClose() override { return closeAnswer; }
    int dependentViewCount() const override { return dependents; }

    QColor colour;
    bool closeAnswer = true;
    int dependents = 0;
    int scanId = -1;
};

// Writes one line per signal of the item it watches.
class SignalTrace : public QObject
{
    Q_OBJECT

public:
    void watch(LayoutItem* item, const QString& label)
    {
        // The text after the second colon names the sender carried by the signal, while the label
        // names the watched item.
        connect(item, &LayoutItem::signalFocusIn, this,
                [this, label](LayoutItem* from) { lines << label + ":in:" + from->objectName(); });
        connect(item, &LayoutItem::signalFocusOut, this,
                [this, label](LayoutItem* from) { lines << label + ":out:" + from->objectName(); });
        connect(item, &LayoutItem::signalCursorGotFocus, this,
                [this, label](const QString& id) { lines << label + ":cursor:" + id; });
        connect(item, &LayoutItem::signalCloseEvent, this,
                [this, label](bool force) { lines << label + ":close:" + (force ? "true" : "false"); });
    }

    QStringList lines;
};

} // namespace zor::layouttest
