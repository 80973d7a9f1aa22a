#pragma once

#include <QObject>
#include <QPointer>

class ChildSheet;
class LayoutItem;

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
    QPointer<LayoutItem> m_focusedItem;
};
