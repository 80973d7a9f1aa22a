/*
 * Hosts a 2D data view in a layout cell and routes the window's shared actions to it. enableAction
 * binds those actions to the view's options and slots, and disableAction undoes it, so one set of
 * actions can serve one cell after another. Extracting a view and linking two cursors take two
 * steps: the first stores what is pending and grabs mouse and keyboard, and a left release then
 * completes it at the point under the mouse. Models are looked up afresh inside a transaction,
 * while adding cursors and reading the envelope stay outside one because of the view's data-feed
 * lock.
 */
#include "zentrelW6/frame/LayoutContainerViewData2D.h"

#include "commonUI/MessageBox.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/ReferenceAScanList.h"
#include "config/inspection/EncodersConfig.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "layout/doc/HLayoutDoc.h"
#include "layout/doc/StViewInfo.h"
#include "layout/filter/HLayoutFilter.h"
#include "param/ChildNotFoundException.h"
#include "param/enums/EnumsView.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/CommitWhole.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/Gate.h"
#include "session/LayoutId.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewFactory.h"
#include "views/class/HViewFrame.h"
#include "views/class/HViewWidget.h"
#include "views/class/HZoomViewWidget.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/actions/BridgeParamAndAction.h"
#include "zentrelW6/actions/Actions.h"
#include "zentrelW6/sheet/NewItemPayload.h"
#include "zentrelW6/sheet/UTChildSheet.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QSaveFile>
#include <QSettings>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// The actions each kind of view offers besides the common ones, by view type.
QStringList view2dTypeActions(int viewType)
{
    // A name added here has to be in releasedActions too, or disableAction would leave it enabled
    // after the cell is left. A type without a case, such as 3, gets no actions beyond the common
    // ones.
    switch (viewType) {
    case 0:
    case 9:
        return {"cursor_freehand", "cursor_cartesian", "cursor_angular",     "cursor_rectbox",
                "view_overlay",    "view_nbSkips",     "annotation_rectbox", "view_exportToCSV"};
    case 1:
    case 30:
        return {"cursor_cartesian", "cursor_gate", "view_exportToCSV", "view_saveReferenceAScan",
                "view_saveEnvelopeToRefAScan"};
    case 4:
        return {"view_exportToCSV", "cursor_cartesian", "cursor_freehand"};
    case 7:
    case 8:
    case 14:
    case 16:
    case 36:
        return {"view_exportToCSV", "annotation_rectbox", "cursor_cartesian", "cursor_freehand"};
    case 2:
    case 28:
    case 37:
        return {"annotation_rectbox", "cursor_cartesian", "cursor_freehand"};
    case 5:
    case 6:
    case 15:
    case 18:
    case 20:
    case 22:
    case 23:
    case 24:
    case 26:
    case 27:
    case 29:
        return {"cursor_cartesian", "cursor_freehand"};
    case 17:
        return {"cursor_cartesian"};
    case 31:
        return {"cursor_freehand", "cursor_hyperbolic", "cursor_cartesian", "annotation_rectbox"};
    default:
        return {};
    }
}

} // namespace

LayoutContainerViewData2D::LayoutContainerViewData2D(QWidget* parent)
    : LayoutFrame(parent)
{
    setTitle(tr(" View Data 2D "));
}

// The focus is given up first, while the object is still of this class: a virtual call made from
// the base destructor would no longer reach the overrides here, disableAction among them.
LayoutContainerViewData2D::~LayoutContainerViewData2D()
{
    if (m_focused)
        clearFocus();
    m_pendingExtraction.clear();
    m_linkSourceCursor.clear();
}

QStringList LayoutContainerViewData2D::actionsOfViewType(int viewType)
{
    return view2dTypeActions(viewType);
}

// Wider than what one view type enables: it also holds names that enableAction turns on whatever
// the type, such as "cursor_link" or "view_exportToPNG". disableAction can therefore clear the lot
// in one pass without asking which view was shown, which matters when that view is already gone.
const QStringList& LayoutContainerViewData2D::releasedActions()
{
    static const QStringList names = {"cursor_cartesian",
                                      "view_rulers",
                                      "cursor_all",
                                      "cursor_angular",
                                      "cursor_frameextractor",
                                      "cursor_hyperbolic",
                                      "cursor_gate",
                                      "cursor_freehand",
                                      "cursor_rectbox",
                                      "cursor_delete",
                                      "cursor_link",
                                      "cursor_unlink",
                                      "annotation_rectbox",
                                      "annotation_delete",
                                      "view_overlay",
                                      "view_fixedaspectratio",
                                      "view_nbSkips",
                                      "view_rotate",
                                      "view_zoomin",
                                      "view_zoomout",
                                      "view_exportToCSV",
                                      "view_saveReferenceAScan",
                                      "view_saveEnvelopeToRefAScan",
                                      "view_exportToPNG",
                                      "view_viewproperties",
                                      "view_cursorproperties"};
    return names;
}

// Null while the cell is empty or its child is of another class. hostedView passes that null on,
// so callers test the result instead of keeping a pointer that could outlive the view.
HViewFrame* LayoutContainerViewData2D::viewFrame() const
{
    return qobject_cast<HViewFrame*>(child());
}

HView* LayoutContainerViewData2D::hostedView() const
{
    HViewFrame* frame = viewFrame();
    return frame ? frame->view() : nullptr;
}

// Walks the parameter tree through "files", the file id, "session", "views" and the view id. A
// missing step throws ChildNotFoundException, which the callers handle, and a view of another kind
// gives null. The callers hold a transaction over the lookup and over their use of the model.
zor::session::View2dData* LayoutContainerViewData2D::viewModel() const
{
    zor::param::Param* root = zor::param::System::instance();
    zor::param::Param* file = (*(*root)[QStringLiteral("files")])[fileId()];
    zor::param::Param* views = (*(*file)[QStringLiteral("session")])[QStringLiteral("views")];
    return dynamic_cast<zor::session::View2dData*>((*views)[viewId()]);
}

QString LayoutContainerViewData2D::masterCursorName() const
{
    HView* view = hostedView();
    return view ? view->masterCursorName() : QString();
}

QString LayoutContainerViewData2D::viewScanId() const
{
    HView* view = hostedView();
    return view ? view->scanId() : QString();
}

void LayoutContainerViewData2D::setFocused(bool focused)
{
    LayoutFrame::setFocused(focused);
    // The bar is optional: loadViewInfo makes it when the view's zoom option is shown.
    if (m_zoomBar)
        m_zoomBar->setHighlighted(focused);
}

// Works in two stages: the option bridges need the model alone, while the cursor, zoom and export
// actions need the view widget behind it as well. The signal connections are unique, so a second
// call without disableAction in between doesn't make a slot run twice for one click.
void LayoutContainerViewData2D::enableAction()
{
    if (!child())
        return;
    try {
        zor::param::Transaction guard;
        zor::session::View2dData* model = viewModel();
        if (!model)
            return;
        zor::gui::Actions* actions = zor::gui::Actions::fromWidget(this);
        // A null result is expected when the window has no such action: a bridge is then made with
        // a null action, and the connections further down are skipped.
        const auto action = [actions](const char* name) {
            return actions ? actions->action(QString::fromLatin1(name)) : nullptr;
        };
        const auto enable = [actions](const QString& name, bool on) {
            if (actions)
                actions->setActionEnabled(name, on);
        };
        // This action belongs to 3D views and is turned on by LayoutContainerView3D; it is cleared
        // here in case it is still on.
        enable(QStringLiteral("view3d_options"), false);
        zor::session::ViewOptions2dData& options = model->options;
        const std::pair<const char*, zor::param::Param*> bound[] = {
            {"view_rulertop", &options.topRuler},
            {"view_rulerbottom", &options.bottomRuler},
            {"view_rulerleft", &options.leftRuler},
            {"view_rulerright", &options.rightRuler},
            {"view_rulercircular", &options.circularRuler},
            {"view_gridvertical", &options.verticalGrid},
            {"view_griddots", &options.dots},
            {"view_gridhorizontal", &options.horizontalGrid},
            {"view_tag", &options.viewTag},
            {"view_depthAmpl", &options.depthPathMode},
            {"view_rotate", &options.orientation},
            {"view_overlay", &options.partOverlay},
            {"view_fixedaspectratio", &options.aspectRatioModeToggle},
            {"view_nbSkips", &options.nbSkips},
            {"view_palette", &options.palette},
            {"view_paletteposition", &options.palettePos},
        };
        // Set aside during the loop because one of its choices may have to be refused once the
        // view is known. The bridge is recognised by the address of its option, so renaming the
        // action doesn't disturb this.
        BridgeParamAndAction* depthBridge = nullptr;
        for (const auto& [name, option] : bound) {
            BridgeParamAndAction* bridge = addActionBridge(option, action(name));
            if (option == &options.depthPathMode)
                depthBridge = bridge;
        }

        auto* view = qobject_cast<HView*>(model->hview());
        if (view && depthBridge) {
            // The choice is handed to the bridge as translated text, not as a number: the list
            // entry at DEPTH_MODE is translated in the context "List_Member". The reason that goes
            // with it is the view's own.
            const QString depth = zor::enums::viewoptions::DepthAmplitude::strings.list().value(
                zor::enums::viewoptions::DepthAmplitude::DEPTH_MODE);
            depthBridge->refuseChoice(QCoreApplication::translate("List_Member", depth.toUtf8().constData()),
                                      view->depthModeRefusal());
        }
        // Without a view the options stay bound, but the cursor, zoom and export actions are left
        // as they are, since their slots would have nothing to work on.
        if (!view)
            return;
        for (const QString& name : view2dTypeActions(view->viewType()))
            enable(name, true);
        enable(QStringLiteral("view_zoomin"), view->zoomEnabled());
        enable(QStringLiteral("view_zoomout"), view->zoomEnabled());
        for (const char* name : {"cursor_delete", "cursor_link", "cursor_unlink", "annotation_delete"})
            enable(QString::fromLatin1(name), true);
        if (QAction* cartesian = action("cursor_cartesian")) {
            // One connection to the group serves the actions that share it with
            // "cursor_cartesian"; the slot finds out which one fired. It is queued, so the slot
            // runs from the event loop after the trigger has returned, and with it any message box
            // the slot opens.
            if (QActionGroup* group = cartesian->actionGroup())
                connect(group, &QActionGroup::triggered, this, &LayoutContainerViewData2D::slotCursorActionTriggered,
                        Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        }
        if (QAction* in = action("view_zoomin"))
            connect(in, &QAction::triggered, this, &LayoutContainerViewData2D::slotZoomInView,
                    Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        if (QAction* out = action("view_zoomout"))
            connect(out, &QAction::triggered, this, &LayoutContainerViewData2D::slotZoomOutView,
                    Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        const std::pair<const char*, void (LayoutContainerViewData2D::*)()> exports[] = {
            {"view_exportToCSV", &LayoutContainerViewData2D::slotExportToCSV},
            {"view_exportToPNG", &LayoutContainerViewData2D::slotExportToPNG},
            {"view_saveReferenceAScan", &LayoutContainerViewData2D::slotSaveRefAScan},
            {"view_saveEnvelopeToRefAScan", &LayoutContainerViewData2D::slotSaveEnvToRefAScan},
        };
        // Unlike the zoom and cursor slots these aren't queued: within one thread they run during
        // the trigger itself.
        for (const auto& [name, slot] : exports) {
            if (QAction* found = action(name))
                connect(found, &QAction::triggered, this, slot, Qt::UniqueConnection);
        }
        for (const char* name :
             {"view_exportToPNG", "view_rulers", "cursor_all", "view_viewproperties", "view_cursorproperties"})
            enable(QString::fromLatin1(name), true);
    } catch (const zor::param::ChildNotFoundException& e) {
        // What was bound or connected before the exception stays so until disableAction takes it
        // back.
        HLogger::warn(QStringLiteral("Exception received in LayoutContainerViewData2D::enableAction : ") + e.message());
    }
}

// The bridges go first, and even when no Actions object is found: they tie this view's options to
// the shared actions, and the next cell binds the same actions to its own.
void LayoutContainerViewData2D::disableAction()
{
    zor::gui::Actions* actions = zor::gui::Actions::fromWidget(this);
    deleteActionBridges();
    if (!actions)
        return;
    if (QAction* cartesian = actions->action(QStringLiteral("cursor_cartesian"))) {
        if (QActionGroup* group = cartesian->actionGroup())
            disconnect(group, &QActionGroup::triggered, this, &LayoutContainerViewData2D::slotCursorActionTriggered);
    }
    for (const char* name : {"view_zoomin", "view_zoomout", "view_exportToCSV", "view_saveReferenceAScan",
                             "view_saveEnvelopeToRefAScan", "view_exportToPNG"}) {
        // With a null slot this cuts each connection from the action's triggered signal to this
        // frame, so the pairs of names and slots in enableAction needn't be repeated. Other
        // receivers of the action keep theirs.
        if (QAction* found = actions->action(QString::fromLatin1(name)))
            disconnect(found, &QAction::triggered, this, nullptr);
    }
    for (const QString& name : releasedActions())
        actions->setActionEnabled(name, false);
}

// With a live configuration the method ends after the base's work: neither cursor bars nor a zoom
// bar are added. The child is tested after the base call, because loading is what may fill the
// cell.
void LayoutContainerViewData2D::loadViewInfo(StViewInfo* info, const StLayoutContext& context)
{
    LayoutFrame::loadViewInfo(info, context);
    if (!child() || context.liveConfig)
        return;
    if (HView* view = hostedView()) {
        // A view of type 1 that doesn't own its master cursor takes its position from another
        // view, so bars that move along the scan or the frames are left out. A descriptor on the
        // FRAME axis is skipped for it, for example, while one on any other axis still gets its
        // bar.
        const bool followsAnotherView = view->viewType() == 1 && !view->ownsMasterCursor();
        for (const zor::cursor::AxisDescriptor& descriptor : viewFrame()->analysisBarItems()) {
            const bool positionAxis =
                descriptor.axis == zor::enums::Axis::SCAN_ENCODER || descriptor.axis == zor::enums::Axis::FRAME;
            if (positionAxis && followsAnotherView)
                continue;
            addCursorAnalysisBar(descriptor, true);
        }
    }
    try {
        bool zoomShown = false;
        {
            // The option is read under the transaction and the widget is built after it has
            // closed. The test of m_zoomBar that follows keeps a second load from adding a second
            // bar.
            zor::param::Transaction guard;
            zor::session::View2dData* model = viewModel();
            zoomShown = model && model->options.zoom.isShown();
        }
        if (zoomShown && !m_zoomBar) {
            m_zoomBar = new HZoomViewWidget(this);
            m_zoomBar->setView(fileId(), viewId());
            auto* box = static_cast<QBoxLayout*>(layout());
            // The bar goes in behind the first item of the layout. qMin covers an empty layout:
            // with no items the index is 0 instead of 1.
            box->insertWidget(qMin(1, box->count()), m_zoomBar);
        }
    } catch (const zor::param::ChildNotFoundException&) {
    }
}

// Runs the given function on the view's model while the transaction is open, so a caller's lambda
// may walk the session's tree. The result is 0 when the cell hosts no view, the model is of
// another kind, or something in the tree is missing. Callers that gather into a captured list
// return a dummy 0 and ignore the result.
int LayoutContainerViewData2D::countOnViewModel(const std::function<int(zor::session::View2dData&)>& count) const
{
    if (!hostedView())
        return 0;
    try {
        zor::param::Transaction guard;
        zor::session::View2dData* model = viewModel();
        return model ? count(*model) : 0;
    } catch (const zor::param::ChildNotFoundException&) {
        return 0;
    }
}

// The model's parent is the list that holds it, so its children are the views of the same session.
// The search goes through the parameter tree, not the widgets, and leaves out the view itself.
int LayoutContainerViewData2D::dependentViewCount() const
{
    return countOnViewModel([](zor::session::View2dData& model) {
        int count = 0;
        for (zor::param::Param* other : model.parentParam()->children()) {
            auto* view = dynamic_cast<zor::session::View*>(other);
            if (view && view != &model && model.isUpstreamOf(view))
                ++count;
        }
        return count;
    });
}

// Gathers the names of cursors, or of annotations, whose owner is this view or one downstream of
// it, because closing this view takes those along. An entry without an owner view is passed over,
// and keep narrows the choice further. The list stays empty when the model can't be reached, which
// the callers read as nothing to lose.
QStringList LayoutContainerViewData2D::ownedCursorNames(bool annotations,
                                                        const std::function<bool(zor::session::Cursor&)>& keep) const
{
    QStringList names;
    countOnViewModel([&](zor::session::View2dData& model) {
        zor::param::Param* views = model.parentParam();
        // The session is two steps up from the model: view, list of views, session. Without it
        // there are no lists to search.
        auto* session = views ? dynamic_cast<zor::session::Session*>(views->parentParam()) : nullptr;
        if (!session)
            return 0;
        zor::param::Param& list = annotations ? static_cast<zor::param::Param&>(session->annotations)
                                              : static_cast<zor::param::Param&>(session->cursors);
        for (zor::param::Param* child : list.children()) {
            auto* cursor = dynamic_cast<zor::session::Cursor*>(child);
            const auto* owner = cursor ? dynamic_cast<const zor::session::View*>(cursor->ownerView.item()) : nullptr;
            if (owner && (owner == &model || model.isUpstreamOf(owner)) && keep(*cursor))
                names.append(cursor->shortName.get().value());
        }
        return 0;
    });
    return names;
}

int LayoutContainerViewData2D::annotationCount() const
{
    return annotationNames().size();
}

QStringList LayoutContainerViewData2D::annotationNames() const
{
    return ownedCursorNames(true, [](zor::session::Cursor&) { return true; });
}

// An entry counts when it is a Gate object, its cursor type is GATE as well, and it was moved
// since it was placed. A gate still where it was put isn't named in the question about a dropped
// layout.
QStringList LayoutContainerViewData2D::movedGateNames() const
{
    return ownedCursorNames(false, [](zor::session::Cursor& cursor) {
        auto* gate = dynamic_cast<zor::session::Gate*>(&cursor);
        return gate && int(gate->cursorType.get().value()) == zor::enums::CursorType::GATE && gate->movedSincePlaced();
    });
}

// Finds the frames first and closes them after the transaction has ended, so that no view goes
// away while the models are being compared. The search covers the whole window but is limited to
// frames of the same file.
void LayoutContainerViewData2D::closeDependentViews()
{
    QList<LayoutContainerViewData2D*> downstream;
    countOnViewModel([&](zor::session::View2dData& model) {
        for (auto* other : window()->findChildren<LayoutContainerViewData2D*>()) {
            if (other == this || other->fileId() != fileId())
                continue;
            zor::session::View2dData* theirs = nullptr;
            try {
                theirs = other->viewModel();
            } catch (const zor::param::ChildNotFoundException&) {
                // One frame whose view is missing is passed over. Without this inner handler the
                // exception would reach countOnViewModel and end the search for the remaining
                // frames.
                continue;
            }
            if (theirs && theirs != &model && model.isUpstreamOf(theirs))
                downstream.append(other);
        }
        return 0;
    });
    // A forced close skips confirmClose, so the user isn't asked once more for each dependent
    // view.
    for (LayoutContainerViewData2D* other : qAsConst(downstream))
        other->slotCloseEvent(true);
}

bool LayoutContainerViewData2D::confirmClose()
{
    return askBeforeClosing(false);
}

bool LayoutContainerViewData2D::confirmLayoutDrop()
{
    return askBeforeClosing(true);
}

// Shared by a plain close and by a layout dropped on the view; replaced tells them apart and adds
// the moved gates to what may be lost. True means go on, and it comes without a question when
// nothing is at stake. With one annotation and no extracted view, a plain close shows the
// annotation's sentence followed by "Do you want to continue?"; with two extracted views their own
// question ends the text instead.
bool LayoutContainerViewData2D::askBeforeClosing(bool replaced)
{
    const int n = dependentViewCount();
    // The annotations are the file's findings: closing their view deletes them, which the user must be told by name.
    const QStringList annotations = annotationNames();
    // A dropped layout brings its own gates: those the user moved are lost with the views they belong to.
    const QStringList gates = replaced ? movedGateNames() : QStringList();
    if (n == 0 && annotations.isEmpty() && gates.isEmpty())
        return true;
    const QString extracted = tr("%n views is/are extracted from this view. The extracted view(s) will be closed at "
                                 "the same time. Do you want to continue?",
                                 "To translator: you can write a singular and plural form for this message.", n);
    // When extracted views are the sole loss, the short question is enough; anything else is
    // listed by name in the longer one below.
    if (annotations.isEmpty() && gates.isEmpty())
        return zor::gui::MessageBox::question(extracted, tr("Closing view"), QMessageBox::No) == QMessageBox::Yes;
    const QString separator = tr(", ", "between the names of a list");
    QStringList parts;
    if (!annotations.isEmpty())
        parts << tr("%n annotation(s) marked on this view will be deleted with it: %1.", "", annotations.size())
                     .arg(annotations.join(separator));
    // The layout brings its own palette.
    if (replaced && !annotations.isEmpty())
        parts << tr("The dropped layout resets the view's palette.");
    if (!gates.isEmpty())
        parts << tr("The dropped layout replaces the gate(s) %1, whose place or level was changed, by its own.", "",
                    gates.size())
                     .arg(gates.join(separator));
    parts << (n > 0 ? extracted : tr("Do you want to continue?"));
    return zor::gui::MessageBox::ask(parts.join(QLatin1Char(' ')), tr("Closing view"),
                                     QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Yes;
}

// The frame doesn't remove itself: it announces the close, and the receiver of the signal gets the
// force flag along with it. A refusal sends no signal and makes the close button usable again.
void LayoutContainerViewData2D::slotCloseEvent(bool force)
{
    if (!force && !confirmClose()) {
        enableCloseButton();
        return;
    }
    Q_EMIT signalCloseEvent(force);
}

void LayoutContainerViewData2D::slotCloseEvent()
{
    slotCloseEvent(false);
}

// Zooms by sending the view's widget a wheel event at its centre, so the buttons take the same
// path as the mouse wheel. Qt counts the wheel angle in eighths of a degree, and one notch is 120:
// step 1 sends +120 and step -1 sends -120. sendEvent handles the event before it returns and
// doesn't take ownership, so the event can live on the stack.
void LayoutContainerViewData2D::zoomStep(int step)
{
    HViewFrame* frame = viewFrame();
    QWidget* widget = frame ? frame->viewWidget() : nullptr;
    if (!widget)
        return;
    const QPoint centre(widget->width() / 2, widget->height() / 2);
    QWheelEvent wheel(QPointF(centre), QPointF(widget->mapToGlobal(centre)), QPoint(), QPoint(0, step * 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &wheel);
}

void LayoutContainerViewData2D::slotZoomInView()
{
    zoomStep(1);
}

void LayoutContainerViewData2D::slotZoomOutView()
{
    zoomStep(-1);
}

// Starts the first of the two steps of an extraction: until a mouse release or a key press, the
// grabs bring mouse and keyboard input to this frame, wherever the pointer is. Clearing the link
// source keeps one kind of operation pending at a time. If the icon's path yields no picture, the
// drag-copy cursor is shown instead.
void LayoutContainerViewData2D::beginPendingExtraction(const QHash<QString, QVariant>& extraction)
{
    m_pendingExtraction = extraction;
    m_linkSourceCursor.clear();
    const QPixmap pointer(extraction.value(QStringLiteral("pixmap")).toString());
    grabMouse(pointer.isNull() ? QCursor(Qt::DragCopyCursor) : QCursor(pointer));
    grabKeyboard();
}

// The counterpart of beginPendingExtraction, clearing the extraction in the same way. The hot spot
// is set to the picture's top left corner, because QCursor would otherwise put it at the centre
// and the link would aim beside the point shown.
void LayoutContainerViewData2D::beginPendingLink(const QString& cursorName)
{
    m_linkSourceCursor = cursorName;
    m_pendingExtraction.clear();
    grabMouse(QCursor(QPixmap(QStringLiteral(":/icons/menus/cursors/linkarrows.png")), 0, 0));
    grabKeyboard();
}

void LayoutContainerViewData2D::endPending()
{
    m_pendingExtraction.clear();
    m_linkSourceCursor.clear();
}

// Any key cancels a pending operation, not just Escape. The state is cleared and both grabs are
// given back together, as a grab left behind would keep input from the rest of the window.
// Accepting the event keeps the key from going on to the parent widgets.
void LayoutContainerViewData2D::keyPressEvent(QKeyEvent* event)
{
    if (!m_pendingExtraction.isEmpty() || !m_linkSourceCursor.isEmpty()) {
        endPending();
        releaseMouse();
        releaseKeyboard();
    }
    event->accept();
}

// The grabs are released first, so that a message box opened by the second step can receive input.
// A release of a button other than the left one completes nothing and so cancels the operation.
// endPending comes last because placeExtraction and completeLink still read the stored values.
void LayoutContainerViewData2D::mouseReleaseEvent(QMouseEvent* event)
{
    releaseMouse();
    releaseKeyboard();
    if (!m_pendingExtraction.isEmpty() && event->button() == Qt::LeftButton)
        placeExtraction(event->globalPos());
    else if (!m_linkSourceCursor.isEmpty() && event->button() == Qt::LeftButton)
        completeLink(event->globalPos());
    endPending();
    event->accept();
}

void LayoutContainerViewData2D::contextMenuEvent(QContextMenuEvent* event)
{
    HViewFrame* frame = viewFrame();
    HView* view = frame ? frame->view() : nullptr;
    if (!view || !frame->viewWidget())
        return;
    bool onCursor = false;
    bool annotation = false;
    QString cursorName;
    int cursorType = 0;
    int cursorLayoutId = -1;
    int scanType = -1;
    int setup = 0;
    bool live = false;
    bool thickness = false;
    // What the menu needs is copied into plain locals under the transaction, which ends before the
    // menu is built and run, so no transaction stays open while the user decides. If the file, the
    // scan or the session is missing, no menu appears.
    try {
        zor::param::Transaction guard;
        zor::config::File& file = openFile();
        auto* session = dynamic_cast<zor::session::Session*>(file[QStringLiteral("session")]);
        zor::config::Config& config = file.config();
        scanType = int(config.scans()[view->scanId()]->type.get().value());
        setup = int(config.encoders().setup.get().value());
        live = !config.analysis().get().value();
        // One scan of the file with its beams at zero is enough to offer the thickness view; it
        // needn't be the scan this view shows.
        for (zor::param::Param* child : config.scans().children()) {
            const auto* scan = dynamic_cast<const zor::config::Scan*>(child);
            if (scan && HLayoutFilter::beamsAtZero(*scan)) {
                thickness = true;
                break;
            }
        }
        // The cursor is looked up in the view widget's own coordinates, hence the conversion from
        // the global position. An empty name means that no cursor lies there, and the menu becomes
        // the one for the view itself.
        const QString name = view->cursorManager().cursorNameAt(frame->viewWidget()->mapFromGlobal(event->globalPos()));
        if (!name.isEmpty() && session) {
            zor::session::Cursor* cursor = session->cursorByName(name);
            onCursor = true;
            cursorName = name;
            cursorType = int(cursor->cursorType.get().value());
            cursorLayoutId = cursor->layoutIdValue();
            annotation = session->annotations.hasChild(name);
        }
    } catch (const zor::param::ChildNotFoundException&) {
        return;
    }

    zor::gui::Actions* actions = zor::gui::Actions::fromWidget(this);
    QMenu menu(this);
    // A name the window has no action for is skipped without notice, so the menus can list names
    // freely.
    const auto place = [actions, &menu](QMenu* into, const char* name) {
        if (QAction* found = actions ? actions->action(QString::fromLatin1(name)) : nullptr)
            into->addAction(found);
        (void)menu;
    };
    // An annotation box extracts nothing.
    if (!annotation)
        addExtractionMenu(menu, view->viewType(), scanType, setup, live, thickness, onCursor, cursorName, cursorType,
                          cursorLayoutId);
    if (onCursor) {
        place(&menu, "cursor_all");
        place(&menu, "annotation_rectbox");
        menu.addSeparator();
        if (annotation) {
            place(&menu, "annotation_delete");
        } else {
            place(&menu, "cursor_link");
            place(&menu, "cursor_unlink");
            menu.addSeparator();
            place(&menu, "cursor_delete");
        }
        menu.addSeparator();
        QAction* triggeredBy = actions ? actions->action(QStringLiteral("cursorprop_triggeredby")) : nullptr;
        // Left out of the menu while disabled, where the entries added through place would be
        // shown greyed.
        if (triggeredBy && triggeredBy->isEnabled())
            menu.addAction(triggeredBy);
        place(&menu, "cursorprop_lock");
        place(&menu, "cursorprop_color");
        menu.addSeparator();
        place(&menu, "view_cursorproperties");
    } else {
        menu.addSeparator();
        place(&menu, "cursor_all");
        place(&menu, "annotation_rectbox");
        menu.addSeparator();
        for (const char* name :
             {"view_exportToCSV", "view_exportToPNG", "view_saveReferenceAScan", "view_saveEnvelopeToRefAScan"})
            place(&menu, name);
        menu.addSeparator();
        for (const char* name : {"layout_splitHor", "layout_splitVert", "layout_deleteArea"})
            place(&menu, name);
        menu.addSeparator();
        QMenu* quick = menu.addMenu(tr("&Quick Properties"));
        for (const char* name : {"view_rulers", "view_paletteposition", "view_palette", "view_depthAmpl"})
            place(quick, name);
        quick->addSeparator();
        for (const char* name : {"view_tag", "view_overlay", "view_fixedaspectratio"})
            place(quick, name);
        quick->addSeparator();
        place(quick, "view_rotate");
        place(&menu, "view_viewproperties");
    }
    runMenu(menu, event->globalPos());
}

// exec runs an event loop of its own. The slot of a chosen extraction entry has run by the time it
// returns, while the menu and the entry that carries the description still exist.
void LayoutContainerViewData2D::runMenu(QMenu& menu, const QPoint& globalPosition)
{
    menu.exec(globalPosition);
}

// Takes the view's pointer under a transaction and works on it after that has ended, because
// adding a cursor takes the data-feed lock, which has to come before the parameter lock. One slot
// serves the whole action group and tells the actions apart by name.
void LayoutContainerViewData2D::slotCursorActionTriggered(QAction* action)
{
    HView* view = nullptr;
    try {
        zor::param::Transaction guard;
        zor::session::View2dData* model = viewModel();
        if (!model)
            return;
        view = qobject_cast<HView*>(model->hview());
        if (!view) {
            HLogger::warn(QStringLiteral("No hviewPtr in LayoutContainerViewData2D::slotCursorActionTriggered"));
            return;
        }
    } catch (const zor::param::ChildNotFoundException&) {
        HLogger::warn(
            QStringLiteral("Session invalid received in LayoutContainerViewData2D::slotCursorActionTriggered"));
        return;
    }
    zor::gui::Actions* actions = zor::gui::Actions::fromWidget(this);
    // The fired action is compared by pointer with the one registered under the name, so its text
    // or language plays no part. A null action matches nothing.
    const auto is = [actions, action](const char* name) {
        return actions && action && actions->action(QString::fromLatin1(name)) == action;
    };
    HViewCursorManager& cursors = view->cursorManager();
    if (is("cursor_delete") || is("annotation_delete")) {
        cursors.deleteCurrentCursor();
    } else if (is("cursor_link")) {
        // Nothing is linked yet: the current cursor becomes the source, and the next left release
        // picks the target in completeLink.
        beginPendingLink(cursors.currentCursorName());
    } else if (is("cursor_unlink")) {
        if (viewFrame()) {
            // An empty answer means that the cursor was unlinked; any other text is the reason it
            // wasn't, and is shown to the user as it stands.
            const QString refusal = view->unlinkCursor(cursors.currentCursorName());
            if (!refusal.isEmpty())
                zor::gui::MessageBox::postMessage(QMessageBox::Critical, refusal, QString(), QString());
        }
    } else {
        // One string carries three outcomes: the marker says that the action adds no cursor, an
        // empty text that the view added none, and anything else is the new cursor's name. Without
        // the marker an unlisted action of the group would raise the warning about too many
        // cursors.
        const QString notCursorAction = QStringLiteral("_not_cursor_action_");
        QString added = notCursorAction;
        if (is("cursor_cartesian"))
            added = view->addCartesianCursor(-1);
        else if (is("cursor_angular"))
            added = view->addAngularCursor(-1);
        else if (is("cursor_frameextractor"))
            added = view->addFrameExtractor(-1);
        else if (is("cursor_freehand"))
            added = view->addFreeHandCursor(-1);
        else if (is("cursor_gate"))
            added = view->addGateCursor(-1);
        else if (is("cursor_angularbox"))
            added = view->addAngularBox(-1);
        else if (is("cursor_hyperbolic"))
            added = view->addHyperbolicCursor(-1);
        else if (is("cursor_rectbox"))
            added = view->addSquareBox(-1, false);
        else if (is("annotation_rectbox"))
            added = view->addSquareBox(-1, true);
        if (added.isEmpty())
            zor::gui::MessageBox::postMessage(QMessageBox::Warning,
                                              tr("You have reached the maximum number of cursors."),
                                              tr("Unable to add cursor"));
        else if (added != notCursorAction)
            cursors.refreshCursorsFromData();
    }
    // The keyboard focus goes back to the view after the action, and a repaint is asked for,
    // whichever branch was taken.
    if (HViewFrame* frame = viewFrame()) {
        frame->setFocus(Qt::OtherFocusReason);
        if (frame->viewWidget())
            frame->viewWidget()->update();
    }
}

// The second step of a link. The release may lie in another cell, so the target is found from the
// widget under the mouse, which must be an HViewWidget showing a view with a cursor at that point;
// anything else ends the attempt without a message. m_linkSourceCursor is still set here, since
// mouseReleaseEvent clears it afterwards.
void LayoutContainerViewData2D::completeLink(const QPoint& globalPosition)
{
    auto* target = qobject_cast<HViewWidget*>(QApplication::widgetAt(globalPosition));
    HView* own = hostedView();
    if (!target || !target->view() || !own)
        return;
    const QString name = target->view()->cursorManager().cursorNameAt(target->mapFromGlobal(globalPosition));
    if (name.isEmpty())
        return;
    try {
        own->linkCursors(target->view(), name, m_linkSourceCursor);
    } catch (const zor::param::ChildNotFoundException&) {
    }
}

// Packs what the extraction needs into the action's own data, because the menu is gone by the time
// the user clicks the target sheet. The keys must match those that slotCreateExtractedView
// requires and createMimeDataForExtraction reads. The icon's path is stored too, as it becomes the
// mouse pointer while the extraction is pending.
QAction* LayoutContainerViewData2D::addExtractAction(QMenu* menu, const QString& icon, const QString& text, int extract,
                                                     const QString& layoutFile, int cursorType,
                                                     const QString& cursorName, int cursorLayoutId)
{
    QAction* action = menu->addAction(QIcon(icon), text);
    QHash<QString, QVariant> description;
    description.insert(QStringLiteral("extract"), extract);
    description.insert(QStringLiteral("cursorId"), cursorName);
    description.insert(QStringLiteral("layoutfile"), layoutFile);
    description.insert(QStringLiteral("cursorType"), cursorType);
    description.insert(QStringLiteral("cursorLayoutId"), cursorLayoutId);
    description.insert(QStringLiteral("pixmap"), icon);
    action->setData(QVariant::fromValue(description));
    connect(action, &QAction::triggered, this, &LayoutContainerViewData2D::slotCreateExtractedView);
    return action;
}

// Offers the views that can be extracted from this type of view. On a cursor, the offer is cut
// down to what that cursor can feed; elsewhere, each entry stands for a new cursor of the given
// kind. For view type 1 with a linear scan, a click beside the cursors offers the C-Scan, extract
// 7 with kind 5, while a click on a cursor of type 3 offers nothing.
void LayoutContainerViewData2D::addExtractionMenu(QMenu& menu, int viewType, int scanType, int setup, bool live,
                                                  bool thickness, bool onCursor, const QString& cursorName,
                                                  int cursorType, int cursorLayoutId)
{
    // The order matters, since the scan's type arrives as a number: sectorial is 0, linear 1,
    // conventional 2 and tofd 3.
    enum { sectorial, linear, conventional, tofd };
    const QString aIcon = QStringLiteral(":/icons/menus/scans/A_scan.png");
    const QString topIcon = QStringLiteral(":/icons/menus/scans/top.png");
    const QString mergedIcon = QStringLiteral(":/icons/menus/scans/mergedtop.png");
    QMenu* sub = nullptr;
    // The submenu is made once an entry is sure to follow. Where nothing can be extracted sub
    // stays null, the method returns early, and the menu shows no empty submenu.
    const auto open = [&] {
        sub = menu.addMenu(onCursor ? tr("Extract From -- current cursor") : tr("Extract From -- new cursor"));
    };
    const auto add = [&](const QString& icon, const QString& text, int extract, const char* layout, int kind) {
        const QString path = QStringLiteral(":/default_view_layouts/") + QLatin1String(layout);
        if (onCursor)
            addExtractAction(sub, icon, text, extract, path, kind, cursorName, cursorLayoutId);
        else
            addExtractAction(sub, icon, text, extract, path, kind);
    };
    switch (viewType) {
    case 2:
    case 8:
    case 31:
        if ((scanType == conventional || scanType == tofd) &&
            (!onCursor || cursorType == 9 || cursorType == 10 || cursorType == 11)) {
            open();
            // A new cursor is of kind 10, for which createMimeDataForExtraction adds a frame
            // extractor; an existing one keeps its own type.
            add(aIcon, tr("A-Scan"), 1, "1AH.xml", onCursor ? cursorType : 10);
        }
        break;
    case 0:
    case 9:
    case 17: {
        // Without a cursor both groups of entries are offered. A cursor of type 3 leaves the
        // A-Scan and B-Scan, and one of type 6 the top and end views: with type 6 and setup 2 the
        // menu holds Top View, Merged Top View and End View.
        const bool angular = !onCursor || cursorType == 3;
        const bool box = !onCursor || cursorType == 6;
        if (!angular && !box)
            break;
        open();
        if (angular) {
            add(aIcon, tr("A-Scan"), 1, "1AH.xml", 3);
            add(QStringLiteral(":/icons/menus/scans/B_scan.png"), tr("B-Scan"), 2, "1BV.xml", 3);
        }
        if (box) {
            add(topIcon, tr("Top View"), 14, "1TOPH.xml", 6);
            if (setup == 2)
                add(mergedIcon, tr("Merged Top View"), 37, "1MERGEDTOPH.xml", 6);
            add(QStringLiteral(":/icons/menus/scans/end.png"), tr("End View"), 16, "1ENDH.xml", 6);
        }
        break;
    }
    case 1:
    case 30:
        if ((scanType == linear || scanType == conventional) && (!onCursor || cursorType == 5)) {
            open();
            add(topIcon, tr("C-Scan"), 7, "1CSCANH.xml", 5);
            if (thickness)
                add(QStringLiteral(":/icons/menus/scans/D_scan.png"), tr("Thickness B-Scan"), 4, "1THICKNESSB.xml", 5);
            if (setup == 2)
                add(mergedIcon, tr("Merged C-Scan"), 36, "1MERGEDCSCANH.xml", 5);
        }
        break;
    default:
        break;
    }
    if (!sub)
        return;
    // An entry whose view has no class yet in this set-up stays in the menu, greyed.
    StLayoutContext context;
    context.liveConfig = live;
    context.encoderSetup = setup;
    for (QAction* entry : sub->actions()) {
        // The view type is mapped through the current set-up before it is checked, so the same
        // entry can be usable in one set-up and greyed in another.
        const int type = entry->data().toHash().value(QStringLiteral("extract")).toInt();
        entry->setEnabled(HViewFactory::rowKind(HViewFactory::mapViewTypeToContext(type, context)) ==
                          HViewFactory::Implemented);
    }
}

// The first step of an extraction, reached from a menu entry. A description that lacks one of the
// six keys is ignored here, before the mouse is grabbed, instead of failing later at the drop.
void LayoutContainerViewData2D::slotCreateExtractedView()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const QHash<QString, QVariant> description = action->data().toHash();
    for (const char* key : {"extract", "pixmap", "cursorId", "cursorLayoutId", "cursorType", "layoutfile"}) {
        if (!description.contains(QString::fromLatin1(key)))
            return;
    }
    beginPendingExtraction(description);
}

// Turns the pending description into the data a sheet takes for a new item: the cursor is settled
// first, then the view's record is read from the layout file, then the context is filled in.
// createdCursor is set when a cursor was added here and is left alone for an existing one, which
// is how placeExtraction knows whether there is a cursor to take back.
bool LayoutContainerViewData2D::createMimeDataForExtraction(QHash<QString, QVariant>& extraction, QMimeData& data,
                                                            QString& createdCursor)
{
    const QString cursorId = extraction.value(QStringLiteral("cursorId")).toString();
    NewItemPayload payload;
    int layoutId = -1;
    HViewFrame* frame = viewFrame();
    HView* view = frame ? frame->view() : nullptr;
    if (cursorId == QLatin1String("New")) {
        // The layout id ties the two ends together: it is given to the new cursor and also goes
        // into the payload as dataCursor, so the extracted view can find the cursor that feeds it.
        layoutId = zor::session::nextLayoutId();
        if (!view)
            return false;
        int kind = extraction.value(QStringLiteral("cursorType")).toInt();
        // A kind outside 0 to 16 becomes 0. No cursor is added for 0, so the name stays empty and
        // the extraction ends with the critical message below.
        if (kind < 0 || kind > 16)
            kind = 0;
        // True once the count has reached maxCursors, since one more would exceed it. The test
        // comes before the add so that the user gets the advice to reuse or delete a cursor.
        if (view->cursorManager().count() > HViewCursorManager::maxCursors - 1) {
            zor::gui::MessageBox::postMessage(QMessageBox::Warning,
                                              tr("You have reached the maximum number of cursors. Extract the view "
                                                 "from an existing cursor or delete an unused cursor."),
                                              tr("Unable to add cursor"));
            return false;
        }
        // No transaction around the add: it takes the view's data-feed lock, which comes before the parameter lock.
        QString name;
        // The kinds handled are those addExtractionMenu gives for a new cursor: 5, 3, 6 and 10. A
        // new kind offered there needs a branch here.
        if (kind == 5)
            name = view->addGateCursor(layoutId);
        else if (kind == 3)
            name = view->addAngularCursor(layoutId);
        else if (kind == 6)
            name = view->addSquareBox(layoutId, false);
        else if (kind == 10)
            name = view->addFrameExtractor(layoutId);
        view->cursorManager().refreshCursorsFromData();
        if (name.isEmpty()) {
            zor::gui::MessageBox::postMessage(QMessageBox::Critical,
                                              tr("Can't create cursor for extraction, too many cursors!"));
            return false;
        }
        createdCursor = name;
    } else {
        // An existing cursor already has a layout id, which the menu entry has carried along, so
        // nothing is added to the view.
        layoutId = extraction.value(QStringLiteral("cursorLayoutId")).toInt();
    }

    HLayoutDoc document;
    try {
        document.load(extraction.value(QStringLiteral("layoutfile")).toString());
    } catch (const zor::Exception& e) {
        HLogger::warn(QStringLiteral("Exception received in LayoutContainerViewData2D::createMimeDataForExtraction: ") +
                      e.message());
        return false;
    }
    // Just the first view of the first area in the first window is used, and each level is tested
    // before first() is called, which must not be called on an empty list.
    if (document.windows.isEmpty() || document.windows.first().isEmpty() ||
        document.windows.first().first().views.isEmpty())
        return false;
    // The records move into the payload: the document lives for this call only.
    StViewInfo* record = document.windows.first().first().views.first();
    payload.view.id = record->id;
    payload.view.configId = record->configId;
    payload.view.configName = record->configName;
    payload.view.className = record->className;
    payload.view.subType = record->subType;
    payload.view.options = record->options;
    // The lists are swapped, not copied: they change hands, and the document no longer refers to
    // their entries when it is destroyed at the end of the call.
    payload.view.cursors.swap(record->cursors);
    payload.view.annotations.swap(record->annotations);
    payload.view.scanId = -1;
    payload.view.noDataCursor = false;
    // Whatever cursor the layout file names is replaced by the one settled above, new or existing.
    payload.view.dataCursor = layoutId;
    payload.view.referenceCursor = -1;
    ZentrelMainWindow* window = ZentrelMainWindow::findMainWindow(this);
    // A frame that isn't inside a main window falls back on its own file id.
    payload.fileId = window ? window->fileId() : fileId();
    payload.className = QStringLiteral("HViewFrame");
    try {
        zor::param::Transaction guard;
        zor::config::File& file = openFile();
        const auto& setup = file.config().encoders().setup;
        payload.context.encoderSetup = setup.isEncoded() ? qint32(setup.get().value()) : 0;
        payload.context.liveConfig = !file.config().analysis().get().value();
    } catch (const zor::param::ChildNotFoundException&) {
        return false;
    }
    payload.context.configName = fileId();
    payload.context.scanName = view ? view->scanId() : QString();
    data.setData(QString::fromLatin1(NewItemPayload::mimeType), payload.toBytes());
    return true;
}

void LayoutContainerViewData2D::slotExportToCSV()
{
    HView* view = nullptr;
    try {
        zor::param::Transaction guard;
        zor::session::View2dData* model = viewModel();
        view = model ? qobject_cast<HView*>(model->hview()) : nullptr;
    } catch (const zor::param::ChildNotFoundException&) {
        return;
    }
    // The view asks for the file itself, outside the transaction.
    if (view)
        view->exportToCSV(QString());
}

QString LayoutContainerViewData2D::askSaveFileName(QWidget* parent, const QString& caption, const QString& start,
                                                   const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, start, filter);
}

// Makes sure the name ends in a suffix that exportPictureTo can turn into a format. "weld" becomes
// "weld.png" and "weld.JPG" stays as it is, while "weld.bmp" becomes "weld.bmp.png".
QString LayoutContainerViewData2D::pictureFileName(const QString& chosen)
{
    if (chosen.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
        chosen.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".png");
}

void LayoutContainerViewData2D::slotExportToPNG()
{
    const QString chosen = askSaveFileName(nullptr, tr("Save to PNG file"), QString(), QStringLiteral("*.png;;*.jpg"));
    if (!chosen.isEmpty())
        exportPictureTo(chosen);
}

bool LayoutContainerViewData2D::exportPictureTo(const QString& chosen)
{
    const QString name = pictureFileName(chosen);
    // pictureFileName leaves two possible endings, so a name that doesn't end in ".jpg" is a PNG.
    const char* format = name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ? "JPG" : "PNG";
    const QPixmap picture = getPicture();
    // Through a save file: a failed write leaves a file of that name as it was.
    QSaveFile file(name);
    // The steps are chained so that the commit is reached after the file was opened and the
    // picture encoded in full. If either fails, the uncommitted QSaveFile drops what it has
    // written when it goes out of scope.
    const bool written = file.open(QIODevice::WriteOnly) && picture.save(&file, format) && zor::io::commitWhole(file);
    if (!written)
        zor::gui::MessageBox::postMessage(QMessageBox::Critical, tr("The image could not be saved to %1.").arg(name),
                                          tr("Export Image"));
    return written;
}

void LayoutContainerViewData2D::slotSaveRefAScan()
{
    QSettings settings(QStringLiteral("Dravik"), QStringLiteral("ZentrelW6"));
    const QString folder =
        settings.value(QStringLiteral("lastdirectoryrefascan"), qApp->property("MyFilesPath")).toString();
    const QString chosen =
        askSaveFileName(this, tr("Save to CSV file"), folder + QDir::separator() + QStringLiteral("refAScan.csv"),
                        QStringLiteral("*.csv"));
    if (!chosen.isEmpty())
        saveRefAScanTo(chosen);
}

// Makes the view display the named reference. A locked option is left alone, and a name already
// shown causes no new modification stamp. The model must not be null; addReferences sees to that
// by running its body after the model's view was found.
void LayoutContainerViewData2D::showReference(zor::session::View2dData* model, const QString& reference)
{
    zor::param::Param& option = model->options.referenceAScan;
    if (option.isLocked() || model->options.referenceAScan.get().value() == reference)
        return;
    zor::param::Transaction guard;
    model->options.referenceAScan.setValue(zor::BaseType<QString>(reference));
    // The stamp and the affected mark are set before the commit, so they belong to the same change
    // as the value.
    option.setModificationStamp(zor::param::Param::nextModificationStamp());
    option.markAffected();
    guard.validateAndCommitOrCancel();
}

// The common frame for adding reference A-scans: it checks the room, runs body, commits and
// reports a failure. body returns an empty text on success or the reason it gave up, and a reason
// means no commit. count must be the number of references body adds, because the room is checked
// with it beforehand: with 9 held and a limit of 10, a count of 1 passes, as 10 isn't more than
// 10, while a count of 2 is turned away.
void LayoutContainerViewData2D::addReferences(const QString& command, int count, const ReferenceBody& body)
{
    QString failure;
    try {
        zor::param::Transaction guard;
        zor::config::ReferenceAScanList& references = openFile().config().referencesAScansList();
        zor::session::View2dData* model = viewModel();
        HView* view = model ? qobject_cast<HView*>(model->hview()) : nullptr;
        if (!view)
            return;
        // A full list is told before anything is written.
        const unsigned held = unsigned(references.children().size());
        if (held + unsigned(count) > references.maxQty()) {
            failure = tr("The file already holds %1 reference A-scans, the most it can keep: empty the list first "
                         "with \"Clear Reference A-Scan List\" on the view's \"Reference A-Scan\" page.")
                          .arg(held);
        } else {
            failure = body(*view, references, model);
            if (failure.isEmpty() && !guard.validateAndCommitOrCancel())
                failure = tr("The file refused the new reference A-scan.");
        }
    } catch (const zor::Exception& e) {
        HLogger::warn(QStringLiteral("No reference added in LayoutContainerViewData2D::%1 : ").arg(command) +
                      e.message());
        failure = e.message();
    }
    // Shown after the block with the transaction has been left, so that nothing is held open while
    // the message waits for the user.
    if (!failure.isEmpty())
        zor::gui::MessageBox::postMessage(QMessageBox::Warning, tr("No reference A-scan was added.\n%1").arg(failure),
                                          tr("Reference A-scan"), QString());
}

// Empties the file's list and lets go of the names the views hold from it, in a single
// transaction, so both changes are committed together. True means that the list is empty,
// including when it already was; false comes after the user has been told why.
bool LayoutContainerViewData2D::clearReferences(zor::config::File& file)
{
    QString failure;
    try {
        zor::param::Transaction guard;
        zor::config::ReferenceAScanList& references = file.config().referencesAScansList();
        if (references.children().isEmpty())
            return true;
        // No view keeps the name of a reference the list no longer holds.
        if (auto* session = dynamic_cast<zor::session::Session*>(&file.session())) {
            // The option stores the choice of no reference as translated text, so the comparison
            // and the new value both use this same translation.
            const QString none = QCoreApplication::translate("Parameter::ReferenceAScan", "None");
            for (zor::param::Param* item : session->views.children()) {
                auto* model = dynamic_cast<zor::session::View2dData*>(item);
                if (!model || model->options.referenceAScan.get().value() == none)
                    continue;
                // This has to come before references.clear(): afterwards hasChild would find none
                // of the names, and the views would keep them. A name the list doesn't hold is
                // left as it is.
                if (references.hasChild(model->options.referenceAScan.get().value()))
                    model->options.referenceAScan.setValue(zor::BaseType<QString>(none));
            }
        }
        references.clear();
        if (!guard.validateAndCommitOrCancel())
            failure = tr("The file refused to let its reference A-scans go.");
    } catch (const zor::Exception& e) {
        HLogger::warn(QStringLiteral("Exception received in LayoutContainerViewData2D::clearReferences : ") +
                      e.message());
        failure = e.message();
    }
    if (failure.isEmpty())
        return true;
    zor::gui::MessageBox::postMessage(QMessageBox::Warning,
                                      tr("The reference A-scan list was not cleared.\n%1").arg(failure),
                                      tr("Reference A-scan"), QString());
    return false;
}

// The capacity is checked by addReferences before the file is touched, so a full list leaves no
// file behind without its reference.
void LayoutContainerViewData2D::saveRefAScanTo(const QString& fileName)
{
    addReferences(
        QStringLiteral("saveRefAScanTo"), 1,
        [&fileName](HView& view, zor::config::ReferenceAScanList& references, zor::session::View2dData* model) {
            QSettings settings(QStringLiteral("Dravik"), QStringLiteral("ZentrelW6"));
            settings.setValue(QStringLiteral("lastdirectorycsv"), QFileInfo(fileName).absolutePath());
            QVector<short> samples;
            // The same call writes the file and hands back the samples, so the reference in the
            // list and the file come from one reading of the view. The reference is named after
            // the file: "refAScan.csv" gives "refAScan".
            const QString why = view.saveRefAScanFile(fileName, &samples);
            if (!why.isEmpty())
                return why;
            // A frame that holds no A-scan of the view's beam (its bytes damaged) writes none: no empty reference.
            if (samples.isEmpty())
                return tr("\"%1\" holds no A-scan: the frame at the cursor has none of its beam.")
                    .arg(QDir::toNativeSeparators(fileName));
            // Registered only once its file is written.
            showReference(model, references.addReferenceAScan(QFileInfo(fileName).baseName(), samples));
            return QString();
        });
}

void LayoutContainerViewData2D::slotSaveEnvToRefAScan()
{
    // The view hands its envelope out under its data-feed mutex, which is never taken inside a transaction.
    HViewFrame* frame = viewFrame();
    HView* shown = frame ? frame->view() : nullptr;
    if (!shown)
        return;
    QVector<short> maximum;
    QVector<short> minimum;
    shown->saveEnvelopeToRefAScan(maximum, true);
    // An unrectified signal has a lower envelope too; it is kept, not shown.
    const bool rectified = shown->viewDataDims().rectifiedSignal;
    // For a rectified signal minimum stays empty, and it isn't used further down.
    if (!rectified)
        shown->saveEnvelopeToRefAScan(minimum, false);
    // The upper envelope decides: without it there is nothing to add, and the user is told before
    // a transaction is opened.
    if (maximum.isEmpty()) {
        zor::gui::MessageBox::postMessage(QMessageBox::Information,
                                          tr("The view holds no envelope yet: turn its envelope on first."), QString(),
                                          QString());
        return;
    }
    // The count matches what the body adds, one reference for a rectified signal and two
    // otherwise. With room for one more, an unrectified envelope is therefore turned away whole
    // instead of being stored by half.
    addReferences(QStringLiteral("slotSaveEnvToRefAScan"), rectified ? 1 : 2,
                  [&](HView&, zor::config::ReferenceAScanList& references, zor::session::View2dData* model) {
                      // The view is given the name that addReferenceAScan returns, not the text
                      // asked for, so it points at the entry the list has made.
                      showReference(model, references.addReferenceAScan(tr("Envelope"), maximum));
                      if (!rectified)
                          references.addReferenceAScan(tr("Envelope Minimum"), minimum);
                      return QString();
                  });
}

// An item that isn't a File raises the same exception as a missing one, so callers need one
// handler for both. The reference points into the parameter tree, and the callers hold a
// transaction while they use it.
zor::config::File& LayoutContainerViewData2D::openFile() const
{
    zor::param::Param* file = (*(*zor::param::System::instance())[QStringLiteral("files")])[fileId()];
    auto* open = dynamic_cast<zor::config::File*>(file);
    if (!open)
        throw zor::param::ChildNotFoundException(file, QStringLiteral("config"));
    return *open;
}

// The second step of an extraction. The release has to hit a leaf sheet other than the one this
// frame sits in; otherwise the method ends before a cursor is created, and the view stays
// unchanged.
void LayoutContainerViewData2D::placeExtraction(const QPoint& globalPosition)
{
    // The search starts at the parent, so a widget that is a sheet itself isn't found by it. That
    // is why the widget under the mouse is tried directly first.
    const auto sheetAbove = [](QWidget* widget) -> UTChildSheet* {
        for (QWidget* at = widget ? widget->parentWidget() : nullptr; at; at = at->parentWidget()) {
            if (auto* sheet = qobject_cast<UTChildSheet*>(at))
                return sheet;
        }
        return nullptr;
    };
    QWidget* under = QApplication::widgetAt(globalPosition);
    UTChildSheet* target = qobject_cast<UTChildSheet*>(under);
    if (!target)
        target = sheetAbove(under);
    UTChildSheet* source = sheetAbove(this);
    if (!target || !source || target == source || !target->isLeaf())
        return;
    QMimeData mime;
    QString createdCursor;
    if (!createMimeDataForExtraction(m_pendingExtraction, mime, createdCursor))
        return;
    // A drop that succeeds keeps the cursor. After a refused one, a cursor made for this
    // extraction is removed again, while one that was there before, marked by an empty
    // createdCursor, stays.
    if (target->handleDrop(&mime) || createdCursor.isEmpty())
        return;
    HView* view = hostedView();
    if (!view)
        return;
    // The cursor is looked up again by name, as a name is what was kept of it. A negative index
    // means the view has no such cursor, and nothing is deleted.
    const int index = view->cursorManager().indexOfCursor(createdCursor);
    if (HViewCursor* cursor = index >= 0 ? view->cursorManager().cursorAt(index) : nullptr)
        view->deleteCursor(cursor);
}
