#pragma once

#include "zentrelW6/frame/LayoutFrame.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class HView;
class HViewFrame;
class HZoomViewWidget;
class QMenu;
class QMimeData;

namespace zor::config {
class File;
class ReferenceAScanList;
} // namespace zor::config
namespace zor::session {
class Cursor;
class View2dData;
} // namespace zor::session

// The frame of a 2D data view: while its cell is active it binds the window's view and cursor actions to the view,
// under a view of a data file it adds a bar per linkable cursor axis and the zoom bar, and it holds the state of an
// extraction or a cursor link waiting for the mouse release.
class LayoutContainerViewData2D : public LayoutFrame
{
    Q_OBJECT

public:
    explicit LayoutContainerViewData2D(QWidget* parent = nullptr);
    ~LayoutContainerViewData2D() override;

    void loadViewInfo(StViewInfo* info, const StLayoutContext& context) override;
    void setFocused(bool focused) override;
    int dependentViewCount() const override;
    bool confirmClose() override;
    bool confirmLayoutDrop() override;
    // The annotations marked on this view and on the views extracted from it, which close with it.
    int annotationCount() const;
    // Their short names, in the session's order.
    QStringList annotationNames() const;
    // The short names of the gates of this view and of the views extracted from it whose ends or level the user
    // changed since their view placed them: a dropped layout brings gates of its own.
    QStringList movedGateNames() const;
    // Closes the views extracted from this view, forced and queued: a layout dropped here after the question is
    // built once they, and the gates they own, are gone.
    void closeDependentViews();
    void enableAction() override;
    void disableAction() override;

    // The hosted view's master cursor and scan; empty without a view.
    QString masterCursorName() const;
    QString viewScanId() const;

    HZoomViewWidget* zoomBar() const { return m_zoomBar; }
    const QHash<QString, QVariant>& pendingExtraction() const { return m_pendingExtraction; }
    const QString& linkSourceCursor() const { return m_linkSourceCursor; }

    // One wheel notch (+1 in, -1 out) at the centre of the view widget.
    void zoomStep(int step);

    // The bodies of the picture and reference exports with the file the user chose. The picture goes to a PNG file
    // unless the name ends in ".jpg" (any case); a name ending in neither gets ".png" appended. False, and a message
    // posted, when it could not be written.
    bool exportPictureTo(const QString& chosen);
    void saveRefAScanTo(const QString& fileName);
    // Empties the file's reference A-scan list; the views that showed one of them show none. False, and a message
    // posted, when the file refused it.
    static bool clearReferences(zor::config::File& file);
    static QString pictureFileName(const QString& chosen);

    // The actions the cell releases when it stops being active, in the order they are disabled.
    static const QStringList& releasedActions();
    // The actions a view of that type offers besides the common ones (an annotation box where it holds one).
    static QStringList actionsOfViewType(int viewType);

public Q_SLOTS:
    void slotCursorActionTriggered(QAction* action);
    void slotCreateExtractedView();
    void slotCloseEvent(bool force) override;
    void slotCloseEvent();
    void slotZoomInView();
    void slotZoomOutView();
    // Writes the new-item payload of the extraction, first adding the source cursor when the description asks for a
    // "New" one (createdCursor then names it). False, with a message posted, when nothing was written.
    bool createMimeDataForExtraction(QHash<QString, QVariant>& extraction, QMimeData& data, QString& createdCursor);
    void slotExportToCSV();
    void slotExportToPNG();
    void slotSaveRefAScan();
    void slotSaveEnvToRefAScan();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    // Enter the two pending states: the description or the cursor is kept and the mouse and keyboard grabbed
    // until the next key press or mouse release.
    void beginPendingExtraction(const QHash<QString, QVariant>& extraction);
    void beginPendingLink(const QString& cursorName);
    // Asks the user for a file to write; empty when cancelled.
    virtual QString askSaveFileName(QWidget* parent, const QString& caption, const QString& start,
                                    const QString& filter);
    // An "Extract From" entry whose data is the extraction description; without a cursor name it asks for a new
    // cursor ("New", layout id -1).
    QAction* addExtractAction(QMenu* menu, const QString& icon, const QString& text, int extract,
                              const QString& layoutFile, int cursorType,
                              const QString& cursorName = QStringLiteral("New"), int cursorLayoutId = -1);
    // Runs the built context menu; a test reads the menu here instead of running it.
    virtual void runMenu(QMenu& menu, const QPoint& globalPosition);

private:
    // The question before the view closes, or gives its place to a dropped layout (`replaced`).
    bool askBeforeClosing(bool replaced);
    HViewFrame* viewFrame() const;
    HView* hostedView() const;
    // The 2D view model of the cell; null when it is not one. Throws zor::param::ChildNotFoundException for a
    // missing file or view; the caller holds a transaction.
    zor::session::View2dData* viewModel() const;
    // What the count finds on the hosted view's model, inside a transaction; 0 without a view or a model.
    int countOnViewModel(const std::function<int(zor::session::View2dData&)>& count) const;
    // The short names of the session cursors of a list (annotations or cursors) that the view model or a view
    // extracted from it owns and that the test keeps, inside a transaction; empty without a view or a model.
    QStringList ownedCursorNames(bool annotations, const std::function<bool(zor::session::Cursor&)>& keep) const;
    // The open file of the cell; ChildNotFoundException without one. The caller holds a transaction.
    zor::config::File& openFile() const;
    // Runs the body on the view, the file's reference list and the view model inside one transaction; without a
    // view nothing runs.
    // Adds count references through the body, which answers why it added none (empty on success); every failure
    // is told to the user.
    using ReferenceBody = std::function<QString(HView&, zor::config::ReferenceAScanList&, zor::session::View2dData*)>;
    void addReferences(const QString& command, int count, const ReferenceBody& body);
    // Makes the reference the view's own unless its option is locked.
    static void showReference(zor::session::View2dData* model, const QString& reference);
    void endPending();
    // The "Extract From" submenu for the view type, its scan's type, the file's encoder setup and liveness, whether
    // a scan allows a thickness B-scan, and the cursor under the mouse; entries whose view has no class are greyed.
    void addExtractionMenu(QMenu& menu, int viewType, int scanType, int setup, bool live, bool thickness, bool onCursor,
                           const QString& cursorName, int cursorType, int cursorLayoutId);
    void placeExtraction(const QPoint& globalPosition);
    void completeLink(const QPoint& globalPosition);

    QHash<QString, QVariant> m_pendingExtraction;
    QString m_linkSourceCursor;
    HZoomViewWidget* m_zoomBar = nullptr;
};
