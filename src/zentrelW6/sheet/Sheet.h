#pragma once

#include "hreports/hreportmaker/ReportViewEntry.h"
#include "layout/core/LayoutTree.h"
#include "layout/core/StLayoutContext.h"
#include "layout/doc/HLayoutDoc.h"
#include "zentrelW6/sheet/UTChildSheet.h"

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QBoxLayout;
class LayoutItem;

// One tab of a main window: a tree of at most 24 cells that follows which cell and cursor have the focus, drives
// the window's split, delete, report and export actions while it is active, shows one cell alone on request and
// loads dropped layouts into a cell.
class Sheet : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxCells = 24;

    // Why the acquisition layout stored in an open file cannot be loaded, in the user's words (it holds none, or one
    // that cannot be read, whose reason goes to details); empty when it can, or when the file is not open.
    static QString storedLayoutRefusal(const QString& fileId, QString* details = nullptr);

    Sheet(QWidget* parent, const QString& name);
    ~Sheet() override;

    void activate(bool on);
    void updateSplitActions();
    int cellCount();
    // True when every cell shows the empty item.
    bool isEmpty();
    void clearContents();
    // Answers whether the sheet holds a cell of that view.
    bool focusView(const QString& viewId);
    QStringList annotationList(bool paths);
    void appendAnnotationNames(QStringList& names);
    HLayoutDoc::Sheet toLayoutSheet();
    HLayoutDoc toLayoutDoc();
    // Replaces the whole tree by sheet n of the document's first window, in the window's file.
    void loadLayoutSheet(const HLayoutDoc& doc, int n);
    QPixmap grabPixmap();
    // Appends one entry per cell whose item shows a view of that file (every file when empty) or nothing, in leaf
    // order, with the session cursors the view owns.
    void collectReportItems(QList<ReportViewEntry>& items, const QString& fileId);

    LayoutTree<UTChildSheet>& tree() { return m_tree; }
    bool isMaximized() const { return m_maximized; }
    const QString& currentCursorId() const { return m_currentCursorId; }
    const QString& currentCursorFileId() const { return m_currentCursorFileId; }

Q_SIGNALS:
    void signalCursorChanged(QString fileId, QString cursorId);
    void signalViewChanged(QString fileId, QString viewId);
    void signalAnnotationListChanged(QStringList annotations);

public Q_SLOTS:
    void slotCreateReport();
    void slotCreateCSV();
    virtual void slotHorizontalSplitter();
    virtual void slotVerticalSplitter();
    virtual void slotDeleteSplitter(bool force);
    void slotDeleteSplitter();
    void slotContentGotFocus(LayoutItem* item, unsigned int number);
    void slotCursorGotFocus(QString cursorId);
    void slotContentFocusOut(LayoutItem* item, unsigned int number);
    void slotUpdateAnnotation();
    void slotLoadLayout(ChildSheet* cell, QString path, StLayoutContext context, int n);
    void slotLoadLayout(ChildSheet* cell, QString path, StLayoutContext context);
    void executeMinMax(ChildSheet* cell);
    void slotUnmaximize(ChildSheet* cell);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;

private:
    void setCellMaximized(ChildSheet* cell, bool max);
    void split(Qt::Orientation orientation);
    // The item of the current cell, unwrapped from its container; null when there is none.
    LayoutItem* currentItem();
    bool containsCell(ChildSheet* cell);
    void connectActions(bool on);

    QBoxLayout* m_layout = nullptr;
    LayoutTree<UTChildSheet> m_tree;
    QPointer<ChildSheet> m_focusedChildSheet;
    // The cell whose content is shown alone.
    QPointer<ChildSheet> m_maximizedCell;
    QString m_currentCursorId;
    QString m_currentCursorFileId;
    bool m_maximized = false;
    QPoint m_pressPosition;

protected:
    // True while the sheet runs a drag of its own picture.
    bool m_dragging = false;
};
