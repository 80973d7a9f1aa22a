#pragma once

#include "layout/core/ChildSheet.h"

#include <QPoint>

class QMimeData;

// The application's cell: empty cells hold the drop hint, items are shown in the container they name, and a leaf
// takes layouts, new views and other cells dropped from windows of its own file.
class UTChildSheet : public ChildSheet
{
    Q_OBJECT

public:
    UTChildSheet(QWidget* parent, int number);
    UTChildSheet(QWidget* parent, int number, LayoutItem* content);
    ~UTChildSheet() override;

    // Wraps a bare item in its container, then shows it; names the sheet after the container.
    void setContent(LayoutItem* item) override;
    void clear() override;
    ChildSheet* createChildSheet(ChildSheet* parent, int number, LayoutItem* content) override;
    LayoutItem* createDefaultContent() override;

    // True when the drop is taken: a layout to load here, a cell to swap with, or a new item created here.
    bool handleDrop(const QMimeData* data);
    // Whether a drag from source carrying data may be dropped here (the drag-enter rules).
    bool acceptsDrag(const QMimeData* data, QObject* source) const;
    // The end of a drag of this cell's content: a copy onto another cell swaps the two.
    void finishContentDrag(Qt::DropAction result, QObject* target);

    static constexpr const char* layoutMimeType = "application/x-layout-new";
    static constexpr const char* cellMimeType = "application/x-itemlayout";

public Q_SLOTS:
    // A view becomes an empty cell; an empty cell is removed, or renewed when it is the only one.
    void closeContent() override;
    void slotFileWillBeRemoved(QString fileId);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setUp(LayoutItem* content);
    bool dropLayout(const QMimeData* data);
    bool dropNewItem(const QMimeData* data);

    QPoint m_pressPosition;
};
