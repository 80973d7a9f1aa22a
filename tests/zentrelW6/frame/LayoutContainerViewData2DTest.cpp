/*
 * Drives a 2D layout cell through its public slots, Qt events and window actions, and checks the
 * results in the session, the file's config, the posted messages and the disk. The fixture builds
 * a main window with named actions and a probe container as its central widget; show() then puts a
 * stub view into that container, and load() gives the container its layout context. The stub view
 * replaces drawing and data access with fixed answers, while the probe answers the file dialog and
 * reads the context menu instead of running it. Session and config values are mostly read inside a
 * short Transaction. Posted messages and triggered actions arrive through the event queue, so a
 * test has to deliver posted events before it looks at their effect.
 */
#include "zentrelW6/frame/LayoutContainerViewData2D.h"

#include "commonUI/menubuilder/MenuBuilder.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "param/Action.h"
#include "param/ActionList.h"
#include "config/file/ReferenceAScan.h"
#include "config/file/ReferenceAScanList.h"
#include "layout/doc/StViewInfo.h"
#include "param/Transaction.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"
#include "session/LayoutId.h"
#include "session/Session.h"
#include "session/view/ViewModelFixture.h"
#include "support/ErrorLog.h"
#include "support/FileSizeLimit.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewFactory.h"
#include "views/class/HViewFrame.h"
#include "views/class/HViewWidget.h"
#include "views/class/HZoomViewWidget.h"
#include "config/scan/LScan.h"
#include "config/inspection/EncodersConfig.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/sheet/NewItemPayload.h"
#include "zentrelW6/actions/ActionChoiceList.h"
#include "zentrelW6/actions/ActionSpinBox.h"
#include "zentrelW6/actions/BridgeParamAndAction.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/frame/LayoutFrameMenuBar.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMimeData>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QSettings>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using zor::param::Transaction;
using Axis = zor::enums::Axis;

// A view of the test's type with the linkable axes and the zoom flag it is given.
class Test2dView : public HView
{
public:
    // An empty master name gives a view that owns its master cursor, while the name of an existing
    // cursor makes it follow that one. The test of the analysis bars asserts both outcomes through
    // ownsMasterCursor().
    Test2dView(const QString& fileKey, const QString& scanId, int viewType, const QString& masterCursor = QString())
        : HView(viewType, fileKey, scanId, false, false, zor::cursor::Axis(), zor::cursor::Axis(), masterCursor, {})
    {}
    // The feed is disconnected while this class is still whole. Once the HView destructor runs,
    // virtual calls no longer reach the overrides below, so a feed that is still connected by then
    // would meet the base behaviour.
    ~Test2dView() override { disconnectDataFeed(); }

    // Hands out whatever the test put into axes. The container builds its bars from this during
    // load(), so a test has to fill the list after show() and before load().
    QList<zor::cursor::AxisDescriptor> linkableAxes() const override { return axes; }
    // Sets the flag without telling anyone. The zoom test therefore takes the focus away and gives
    // it back around this call, so that the container reads the new value on activation.
    void setZoomEnabled(bool on) { mZoomEnabled = on; }
    void setRectified(bool on) { mDataDims.rectifiedSignal = on; }

    // The reference and envelope exports of an A-scan: the file's name, and samples that tell them apart.
    void saveRefAScanToCSV(QString fileName, QVector<signed short>* samples) override
    {
        // The name is recorded before the pointer is looked at, so a call without a sample buffer
        // still counts as a written file. The samples 1, 2, 3 are what a stored reference must
        // hold afterwards.
        savedReferenceFiles << fileName;
        if (samples)
            *samples = {1, 2, 3};
    }
    // A real view takes its data-feed mutex here, which no transaction may be open around.
    void saveEnvelopeToRefAScan(QVector<signed short>& samples, bool maximum) override
    {
        // The flag accumulates: one call made inside a transaction keeps it true however many
        // correct calls follow, so a test can check it once at its end.
        envelopeAskedInTransaction |= zor::param::Transaction::isOwnedByCurrentThread();
        // With withEnvelope off the buffer stays as the caller passed it, which is how the view
        // reports that it has no envelope. The maximum is {9, 8} and the minimum {-9, -8}, so a
        // mix-up of the two shows in the stored values.
        if (withEnvelope)
            samples = maximum ? QVector<short>{9, 8} : QVector<short>{-9, -8};
    }
    // A write that fails answers its reason, and the recorded name stays unwritten.
    QString saveRefAScanFile(const QString& fileName, QVector<signed short>* samples) override
    {
        // Without a refusal the base version runs. The tests that read savedReferenceFiles rely on
        // it ending in the saveRefAScanToCSV override above. With a refusal the base is not
        // called, so no name is recorded.
        return writeRefusal.isEmpty() ? HView::saveRefAScanFile(fileName, samples) : writeRefusal;
    }
    QString writeRefusal;
    bool withEnvelope = true;
    bool envelopeAskedInTransaction = false;
    QStringList savedReferenceFiles;

    QList<zor::cursor::AxisDescriptor> axes;

protected:
    // Nothing is drawn: the container only reads the view's kind, axes and flags.
    void computeIndexScale() override {}
    void clearBuffers() override {}
    void horizontalLimits(float& start, float& end) const override { start = end = 0; }
    void verticalLimits(float& start, float& end) const override { start = end = 0; }
    // Each cursor position maps to pixel (0, 0), whatever its data. A context menu event at (0, 0)
    // therefore hits the cursor that was just added, and an event in the middle of the widget is
    // off it.
    void cursorPosToPixel(const zor::session::CursorPos*, int& x, int& y, bool) override { x = y = 0; }
    QPoint dataToPixel(const int& a, const int& b) override { return QPoint(a, b); }
    void createExtendedProperties() override {}
};

// Enters the pending states the context menu and the link action start.
class ProbeContainer : public LayoutContainerViewData2D
{
public:
    using LayoutContainerViewData2D::beginPendingExtraction;
    using LayoutContainerViewData2D::beginPendingLink;
    using LayoutContainerViewData2D::LayoutContainerViewData2D;

    // The file dialog answers what the test wants and records what it was asked.
    QString askSaveFileName(QWidget* parent, const QString& caption, const QString& start,
                            const QString& filter) override
    {
        // Builds one string for each question, as parent flag, caption, start path and filter. The
        // flag is 1 when the container itself is the dialog's parent, otherwise 0. The three
        // strings go in through one arg() call, so a percent sign inside a path is not taken for a
        // further placeholder.
        asked << QStringLiteral("%1|%2|%3|%4").arg(parent == this).arg(caption, start, filter);
        return answer;
    }
    // The path the dialog appears to return. Left empty, it stands for a cancelled dialog.
    QString answer;
    QStringList asked;

    // The menu is read, not run: its entries in order, "-" for a separator, a submenu as "title{...}".
    void runMenu(QMenu& menu, const QPoint&) override
    {
        // The menu is turned into text while it still exists, since the container may drop it once
        // this call returns. Tests compare that text and keep no pointers to the entries.
        shownMenu = entries(menu);
        greyed.clear();
        // Extraction entries are looked for in the first menu entry only. An empty menu and a
        // first entry without a submenu both give null here, and greyed then stays empty.
        QMenu* extraction = menu.actions().isEmpty() ? nullptr : menu.actions().first()->menu();
        if (extraction && extraction->title().startsWith(QStringLiteral("Extract From")))
            for (QAction* inner : extraction->actions())
                if (!inner->isEnabled())
                    greyed << inner->text();
    }
    QStringList greyed;
    QString nameOf(QAction* action) const
    {
        // The lookup goes through the window that holds the container, and fromWidget needs a
        // non-const pointer, hence the cast. If no known name matches, the action's own text is
        // returned, so a test must fill knownNames before it opens the menu.
        zor::gui::Actions* actions = zor::gui::Actions::fromWidget(const_cast<ProbeContainer*>(this));
        for (const QString& name : knownNames) {
            if (actions && actions->action(name) == action)
                return name;
        }
        return action->text();
    }
    QStringList entries(const QMenu& menu) const
    {
        QStringList names;
        for (QAction* action : menu.actions()) {
            // An action is unfolded as a submenu only if it has a menu and its lookup fell back to
            // its own text. An action found under a registered name that differs from its text is
            // listed by that name, even if it carries a menu. Nested submenus are unfolded by the
            // recursion.
            if (action->isSeparator())
                names << QStringLiteral("-");
            else if (action->menu() && nameOf(action) == action->text())
                names << action->menu()->title() + QLatin1Char('{') + entries(*action->menu()).join(QLatin1Char(',')) +
                             QLatin1Char('}');
            else
                names << nameOf(action);
        }
        return names;
    }
    QStringList shownMenu;
    QStringList knownNames;
};

// Takes the messages posted for the user while it lives.
class PostedMessages : public zor::gui::MessagePresenter
{
public:
    // The presenter is one global slot, and the destructor sets it to null instead of restoring an
    // earlier one. Two of these objects must therefore not overlap, and a test creates its own
    // before the action whose messages it wants to catch.
    PostedMessages() { zor::gui::MessageQueue::setPresenter(this); }
    ~PostedMessages() override { zor::gui::MessageQueue::setPresenter(nullptr); }
    QObject* activeModalDialog() const override { return nullptr; }
    int present(int icon, const QString& text, const QString& title, const QString&) override
    {
        // An entry reads icon, title, text. A message without a title shows two bars in a row: a
        // critical one starts with "3||", because QMessageBox::Critical is 3, and a warning starts
        // with "2|".
        messages << QStringLiteral("%1|%2|%3").arg(icon).arg(title, text);
        // Answers at once, so no dialog opens and the test does not block in a modal loop.
        return zor::gui::MessageQueue::Ok;
    }
    QStringList messages;
};

// Counts the wheel notches a view widget receives.
class WheelRecorder : public QObject
{
public:
    // Returning false lets the wheel event travel on to the view widget, so the recorder watches
    // the zoom without replacing it.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            deltas << wheel->angleDelta().y();
            positions << wheel->position().toPoint();
            spontaneous << wheel->spontaneous();
        }
        return false;
    }
    QList<int> deltas;
    QList<QPoint> positions;
    QList<bool> spontaneous;
};

// The actions whose state depends on the kind of view. The enable test switches each of them off
// before activation and then expects exactly the names listed in its case to be on, so a name
// missing from a case is checked as disabled.
const QStringList view2dTypeDependent = {"cursor_freehand",
                                         "cursor_cartesian",
                                         "cursor_angular",
                                         "cursor_rectbox",
                                         "view_overlay",
                                         "view_nbSkips",
                                         "annotation_rectbox",
                                         "view_exportToCSV",
                                         "cursor_gate",
                                         "view_saveReferenceAScan",
                                         "view_saveEnvelopeToRefAScan",
                                         "cursor_hyperbolic"};
// Every named action a context menu may show.
const QStringList menuNames = {"cursor_all",
                               "annotation_rectbox",
                               "annotation_delete",
                               "cursor_link",
                               "cursor_unlink",
                               "cursor_delete",
                               "cursorprop_triggeredby",
                               "cursorprop_lock",
                               "cursorprop_color",
                               "view_cursorproperties",
                               "view_exportToCSV",
                               "view_exportToPNG",
                               "view_saveReferenceAScan",
                               "view_saveEnvelopeToRefAScan",
                               "layout_splitHor",
                               "layout_splitVert",
                               "layout_deleteArea",
                               "view_rulers",
                               "view_paletteposition",
                               "view_palette",
                               "view_depthAmpl",
                               "view_tag",
                               "view_overlay",
                               "view_fixedaspectratio",
                               "view_rotate",
                               "view_viewproperties"};
// The actions that must be enabled after activation for every kind of view in the test's table,
// including the kind whose own list is empty.
const QStringList view2dCommon = {"cursor_delete",     "cursor_link",         "cursor_unlink",
                                  "annotation_delete", "view_exportToPNG",    "view_rulers",
                                  "cursor_all",        "view_viewproperties", "view_cursorproperties"};

// A window with the named actions of the views, a 2D container in it and views of the fixture's file.
class LayoutContainerViewData2DTest : public zor::session::test::ViewModelFixture
{
protected:
    LayoutContainerViewData2DTest()
    {
        // The actions are registered before the container is created and placed in the window. The
        // container finds them by name through that window, so a name missing here would give a
        // test a null action.
        zor::gui::Actions& actions = window.actions();
        const QStringList plain = {"view3d_options",
                                   "view_viewproperties",
                                   "view_cursorproperties",
                                   "view_rulertop",
                                   "view_rulerbottom",
                                   "view_rulerleft",
                                   "view_rulerright",
                                   "view_rulercircular",
                                   "view_gridhorizontal",
                                   "view_gridvertical",
                                   "view_griddots",
                                   "view_zoomin",
                                   "view_zoomout",
                                   "view_rulers",
                                   "view_overlay",
                                   "view_fixedaspectratio",
                                   "view_tag",
                                   "cursor_frameextractor",
                                   "cursor_all",
                                   "annotation_rectbox",
                                   "annotation_delete",
                                   "view_exportToCSV",
                                   "view_exportToPNG",
                                   "view_saveReferenceAScan",
                                   "view_saveEnvelopeToRefAScan",
                                   "layout_splitHor",
                                   "layout_splitVert",
                                   "layout_deleteArea",
                                   "cursor_delete",
                                   "cursor_link",
                                   "cursor_unlink",
                                   "cursorprop_triggeredby",
                                   "cursorprop_lock",
                                   "cursorprop_color"};
        for (const QString& name : plain)
            actions.addAction(name, QString(), name, QKeySequence(), QString(), 0, true, false, true);
        // These options take one of several values, so they are registered with a choice list
        // instead of a plain action. The skip count below gets a spin box for the same reason.
        for (const char* name : {"view_palette", "view_paletteposition", "view_depthAmpl", "view_rotate"})
            actions.addAction(QString::fromLatin1(name), new ActionChoiceList(QString::fromLatin1(name), nullptr), 0);
        actions.addAction(QStringLiteral("view_nbSkips"), new ActionSpinBox(QStringLiteral("Skips"), nullptr), 0);
        // The commands that add a cursor share one group owned by the window. The test of a
        // triggered command relies on this group to bring the trigger to the active container.
        auto* group = new QActionGroup(&window);
        for (const char* name : {"cursor_cartesian", "cursor_angular", "cursor_gate", "cursor_freehand",
                                 "cursor_hyperbolic", "cursor_angularbox", "cursor_rectbox"}) {
            actions.addAction(QString::fromLatin1(name), QString(), QString::fromLatin1(name), QKeySequence(),
                              QString(), 0, true, false, false);
            group->addAction(actions.action(QString::fromLatin1(name)));
        }
        container = new ProbeContainer();
        // The main window takes ownership of its central widget. A test that sets another
        // container has to repoint the container member too, because QMainWindow hands the
        // replaced widget to deleteLater().
        window.setCentralWidget(container);
    }
    ~LayoutContainerViewData2DTest() override
    {
        // The container goes first, while the window with its actions and the session of the base
        // fixture still exist. Deleting it also takes it out of the window, so the window does not
        // delete it again.
        delete container;
        // Delivers the deferred deletions now. A container or frame that was replaced during the
        // test would otherwise wait for an event loop that no longer runs, and would outlive the
        // session it refers to.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Test2dView* show(int viewType, const QString& master = QString(), const QString& scanName = QString())
    {
        // The frame gets its view before the container gets the frame, so the container meets a
        // complete cell. Each call makes a new view and points the member view at it, so a pointer
        // kept from an earlier call should not be used any more.
        auto* frame = new HViewFrame();
        view = new Test2dView(open.file->objectName(), scanName.isEmpty() ? scan->objectName() : scanName, viewType,
                              master);
        frame->setView(view);
        container->setChild(frame);
        return view;
    }
    void load(bool live = false)
    {
        // The view info keeps its defaults; only the live flag varies. The test of the zoom bar
        // calls this twice on the same view, so a second load has to pick up options changed since
        // the first.
        StViewInfo info;
        StLayoutContext context;
        context.liveConfig = live;
        container->loadViewInfo(&info, context);
    }
    QAction* action(const QString& name) { return window.actions().action(name); }
    zor::session::View2dData* model()
    {
        // Several callers already hold a Transaction when they call this, so it nests inside
        // theirs. The guard ends on return, and a caller that changes or reads values through the
        // pointer opens its own. A child of another type comes back as null from the cast.
        Transaction guard;
        return dynamic_cast<zor::session::View2dData*>(session.views.findChild(view->viewName()));
    }
    static zor::cursor::AxisDescriptor axis(Axis::E kind)
    {
        zor::cursor::AxisDescriptor descriptor;
        descriptor.axis = kind;
        // No test adds a cursor of this name, so the descriptor differs from the real cursors and
        // only its axis matters to the bars.
        descriptor.cursorName = QStringLiteral("nobody");
        return descriptor;
    }

    ZentrelMainWindow window;
    ProbeContainer* container = nullptr;
    Test2dView* view = nullptr;
};

TEST_F(LayoutContainerViewData2DTest, aFreshContainerIsTitledViewData2DWithItsBlanks)
{
    // The title keeps one blank on each side, and they are part of the expected text.
    EXPECT_EQ(container->titleBar()->text(), QStringLiteral(" View Data 2D "));
    EXPECT_EQ(container->masterCursorName(), QString());
    EXPECT_EQ(container->viewScanId(), QString());
}

TEST_F(LayoutContainerViewData2DTest, activationBindsTheSixteenOptionsInOrder)
{
    show(7);
    container->setFocused(true);
    const QList<BridgeParamAndAction*>& bridges = container->actionBridges();
    // An assertion rather than an expectation, because the loop below indexes both lists up to 15
    // and would read past the end of a shorter bridge list.
    ASSERT_EQ(bridges.size(), 16);
    // This list and the options further down are paired by position: entry i here must drive entry
    // i there. With i = 5, view_gridvertical belongs to verticalGrid, followed by the dots and
    // then the horizontal grid. A new option needs its entry at the same index in both.
    const QStringList names = {
        "view_rulertop",       "view_rulerbottom", "view_rulerleft",        "view_rulerright", "view_rulercircular",
        "view_gridvertical",   "view_griddots",    "view_gridhorizontal",   "view_tag",        "view_depthAmpl",
        "view_rotate",         "view_overlay",     "view_fixedaspectratio", "view_nbSkips",    "view_palette",
        "view_paletteposition"};
    zor::session::View2dData* shown = model();
    ASSERT_NE(shown, nullptr);
    // Addresses, not values: the check is that a bridge holds the very parameter of this view's
    // model, so an equal value in another view would not pass.
    const QList<zor::param::Param*> options = {&shown->options.topRuler,
                                               &shown->options.bottomRuler,
                                               &shown->options.leftRuler,
                                               &shown->options.rightRuler,
                                               &shown->options.circularRuler,
                                               &shown->options.verticalGrid,
                                               &shown->options.dots,
                                               &shown->options.horizontalGrid,
                                               &shown->options.viewTag,
                                               &shown->options.depthPathMode,
                                               &shown->options.orientation,
                                               &shown->options.partOverlay,
                                               &shown->options.aspectRatioModeToggle,
                                               &shown->options.nbSkips,
                                               &shown->options.palette,
                                               &shown->options.palettePos};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(bridges.at(i)->action(), action(names.at(i))) << names.at(i).toStdString();
        EXPECT_EQ(bridges.at(i)->param(), options.at(i)) << names.at(i).toStdString();
    }
    EXPECT_FALSE(action("view3d_options")->isEnabled());
}

// One row of the enable table. The list names the type-dependent actions that must come on for
// this view type; the names left out must stay off, apart from the two bridged ones that the test
// skips.
struct EnableCase
{
    int viewType;
    QStringList enabled;
};

class LayoutContainerViewData2DEnableTest :
    public LayoutContainerViewData2DTest,
    public ::testing::WithParamInterface<EnableCase>
{
};

TEST_P(LayoutContainerViewData2DEnableTest, eachKindOfViewEnablesItsOwnActionsAndTheCommonOnes)
{
    const EnableCase& c = GetParam();
    show(c.viewType);
    // Focus is dropped and the actions are switched off by hand before the activation that is
    // tested. What is enabled afterwards therefore comes from that activation and not from an
    // earlier state.
    container->setFocused(false);
    for (const QString& name : view2dTypeDependent)
        action(name)->setEnabled(false);
    container->setFocused(true);
    for (const QString& name : view2dTypeDependent) {
        // The bridged overlay and skip count follow their options; only the others are the table's.
        if (name == QLatin1String("view_overlay") || name == QLatin1String("view_nbSkips"))
            continue;
        EXPECT_EQ(action(name)->isEnabled(), c.enabled.contains(name)) << c.viewType << " " << name.toStdString();
    }
    for (const QString& name : view2dCommon)
        EXPECT_TRUE(action(name)->isEnabled()) << name.toStdString();
}

// The rows differ in both directions. Type 1 has the gate and the reference A-scan commands but no
// box annotation, type 7 the reverse, and type 3 has an empty list, which proves that nothing but
// the common actions comes on.
INSTANTIATE_TEST_SUITE_P(
    Types, LayoutContainerViewData2DEnableTest,
    ::testing::Values(EnableCase{1,
                                 {"cursor_cartesian", "cursor_gate", "view_exportToCSV", "view_saveReferenceAScan",
                                  "view_saveEnvelopeToRefAScan"}},
                      EnableCase{7, {"view_exportToCSV", "annotation_rectbox", "cursor_cartesian", "cursor_freehand"}},
                      EnableCase{31,
                                 {"cursor_freehand", "cursor_hyperbolic", "cursor_cartesian", "annotation_rectbox"}},
                      EnableCase{3, {}}));

TEST_F(LayoutContainerViewData2DTest, theZoomActionsFollowTheViewsZoomFlagAndSendOneNotch)
{
    show(7);
    // The widget needs a real size, because the position of the wheel event is compared with half
    // its width and height.
    container->resize(400, 300);
    window.show();
    container->setFocused(true);
    EXPECT_FALSE(action("view_zoomin")->isEnabled());
    EXPECT_FALSE(action("view_zoomout")->isEnabled());
    // The zoom flag is read on activation, so the change made while the cell is active would not
    // show. Leaving and entering again makes the container look at it.
    container->setFocused(false);
    view->setZoomEnabled(true);
    container->setFocused(true);
    EXPECT_TRUE(action("view_zoomin")->isEnabled());
    EXPECT_TRUE(action("view_zoomout")->isEnabled());

    WheelRecorder wheels;
    HViewWidget* widget = static_cast<HViewFrame*>(container->child())->viewWidget();
    widget->installEventFilter(&wheels);
    action("view_zoomin")->trigger();
    // The trigger is only queued at this point. A delta that was already recorded would mean that
    // the wheel event is sent from inside the action's signal.
    EXPECT_TRUE(wheels.deltas.isEmpty()) << "queued";
    QCoreApplication::sendPostedEvents();
    action("view_zoomout")->trigger();
    QCoreApplication::sendPostedEvents();
    // One wheel notch is 120 in Qt's angle units, positive for zooming in and negative for zooming
    // out, so two triggers give {120, -120}.
    EXPECT_EQ(wheels.deltas, (QList<int>{120, -120}));
    ASSERT_EQ(wheels.positions.size(), 2);
    EXPECT_EQ(wheels.positions.at(0), QPoint(widget->width() / 2, widget->height() / 2));
    EXPECT_FALSE(wheels.spontaneous.at(0));

    // Activated twice, the actions still zoom once per trigger; released, not at all.
    container->setFocused(true);
    action("view_zoomin")->trigger();
    QCoreApplication::sendPostedEvents();
    // The second activation must not add a second connection. With two connections the single
    // trigger would bring the count from 2 to 4 instead of 3.
    EXPECT_EQ(wheels.deltas.size(), 3);
    container->setFocused(false);
    // Deactivation has disabled the action, and a disabled QAction emits nothing when triggered.
    // Without switching it on again the check below would pass even if the container were still
    // connected.
    action("view_zoomin")->setEnabled(true);
    action("view_zoomin")->trigger();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(wheels.deltas.size(), 3);
    widget->removeEventFilter(&wheels);
}

TEST_F(LayoutContainerViewData2DTest, deactivationDisablesThePartsListInOrderAndLeavesNoBridge)
{
    show(0);
    container->setFocused(true);
    QStringList order;
    // This object is the context of the connections made in the loop. It is declared after order
    // and so is destroyed first, which cuts the lambdas off before the list they write to is gone.
    QObject listening;
    for (const QString& name : LayoutContainerViewData2D::releasedActions()) {
        QAction* found = action(name);
        ASSERT_NE(found, nullptr) << name.toStdString();
        found->setEnabled(true);
        // changed() fires for any property of an action, so the lambda looks at the enabled state
        // and notes each name once, at the first moment it is seen disabled. This is why the
        // actions are enabled before they are connected.
        QObject::connect(found, &QAction::changed, &listening, [&order, found, name] {
            if (!found->isEnabled() && !order.contains(name))
                order << name;
        });
    }
    container->setFocused(false);
    EXPECT_TRUE(container->actionBridges().isEmpty());
    for (const QString& name : LayoutContainerViewData2D::releasedActions())
        EXPECT_FALSE(action(name)->isEnabled()) << name.toStdString();
    // The bridged ones go first, with their bridges; the others in the list's order.
    const QStringList bridged = {"view_overlay", "view_fixedaspectratio", "view_nbSkips", "view_rotate"};
    // Splits the observed order in two. The bridged actions are left out here and compared on
    // their own, so the rest can be matched against releasedActions() with the same names taken
    // out.
    QStringList rest;
    for (const QString& name : order) {
        if (!bridged.contains(name))
            rest << name;
    }
    QStringList expected;
    for (const QString& name : LayoutContainerViewData2D::releasedActions()) {
        if (!bridged.contains(name))
            expected << name;
    }
    EXPECT_EQ(rest, expected);
    // The first four to go must be the bridged ones. They are compared as a set, because their
    // order among themselves is not fixed by this test.
    EXPECT_EQ(order.mid(0, 4).toSet(), QSet<QString>(bridged.begin(), bridged.end()));
}

TEST_F(LayoutContainerViewData2DTest, aDataFileGetsABarPerLinkableAxisButAFollowingAScanNoPositionBars)
{
    const QList<zor::cursor::AxisDescriptor> axes = {axis(Axis::FOCAL_LAW), axis(Axis::SCAN_ENCODER), axis(Axis::FRAME),
                                                     axis(Axis::AMPLITUDE)};
    {
        // A view that owns its master cursor gets one bar for each of the four axes, the two
        // position axes included.
        Test2dView* own = show(1);
        ASSERT_TRUE(own->ownsMasterCursor());
        own->axes = axes;
        load();
        EXPECT_EQ(container->analysisBars().size(), 4);
        for (AnalysisBar* bar : container->analysisBars())
            EXPECT_EQ(bar->objectName(), QStringLiteral("analbar_1"));
    }
    // A cursor that exists outside the view under test. Passing its name to show() makes the next
    // view a follower, which the assertion on ownsMasterCursor() confirms before the bars are
    // counted.
    const QString master = addCursor(QStringLiteral("elsewhere"), QString())->objectName();
    // A fresh container replaces the first one, so the bars counted below cannot be left over from
    // the view that owned its cursor. The member is repointed because show(), load() and the
    // destructor work through it.
    auto* other = new ProbeContainer();
    window.setCentralWidget(other);
    container = other;
    Test2dView* following = show(1, master);
    ASSERT_FALSE(following->ownsMasterCursor());
    following->axes = axes;
    load();
    // Of the four axes the scan encoder and the frame are dropped, and the focal law and the
    // amplitude remain. The exact count is asserted because the two lines below index the list.
    ASSERT_EQ(container->analysisBars().size(), 2);
    // Each later bar sits above the earlier ones: the amplitude bar first in the list is the focal law's.
    EXPECT_EQ(static_cast<AnalysisBarCursor*>(container->analysisBars().at(0))->descriptor().axis, Axis::FOCAL_LAW);
    EXPECT_EQ(static_cast<AnalysisBarCursor*>(container->analysisBars().at(1))->descriptor().axis, Axis::AMPLITUDE);
}

TEST_F(LayoutContainerViewData2DTest, aLiveFileGetsNoBarsAndNoZoomBar)
{
    Test2dView* shown = show(7);
    // The view does offer an axis to link, so the missing bar below is due to the live flag and
    // not to an empty list.
    shown->axes = {axis(Axis::FOCAL_LAW)};
    load(true);
    EXPECT_TRUE(container->analysisBars().isEmpty());
    EXPECT_EQ(container->zoomBar(), nullptr);
}

TEST_F(LayoutContainerViewData2DTest, aShownZoomOptionAddsTheZoomBarUnderTheView)
{
    show(7);
    {
        // The change is made in its own block so that the transaction has ended before load()
        // reads the option.
        Transaction guard;
        model()->options.zoom.setShown(false);
    }
    load();
    EXPECT_EQ(container->zoomBar(), nullptr);
    {
        Transaction guard;
        model()->options.zoom.setShown(true);
    }
    load();
    ASSERT_NE(container->zoomBar(), nullptr);
    auto* box = static_cast<QVBoxLayout*>(container->layout());
    // Position in the box layout is position on the screen: item 0 is the view's frame, and the
    // zoom bar follows at item 1.
    EXPECT_EQ(box->itemAt(0)->widget(), container->child());
    EXPECT_EQ(box->itemAt(1)->widget(), container->zoomBar());
    container->setFocused(true);
    EXPECT_TRUE(container->zoomBar()->isHighlighted());
    container->setFocused(false);
    EXPECT_FALSE(container->zoomBar()->isHighlighted());
}

TEST_F(LayoutContainerViewData2DTest, anyKeyOrAnotherButtonCancelsAPendingOperation)
{
    show(7);
    window.show();
    // Starts the state directly through the exposed method, without a menu. An entry of any
    // content is enough here, since the test looks only at how the state ends.
    container->beginPendingExtraction({{QStringLiteral("kind"), QVariant(2)}});
    EXPECT_FALSE(container->pendingExtraction().isEmpty());
    QTest::keyClick(container, Qt::Key_Escape);
    EXPECT_TRUE(container->pendingExtraction().isEmpty());

    container->beginPendingLink(QStringLiteral("cart1"));
    QTest::keyClick(container, Qt::Key_A);
    EXPECT_TRUE(container->linkSourceCursor().isEmpty());

    container->beginPendingLink(QStringLiteral("cart1"));
    // A right button release gives up a pending link, and below a left release ends a pending
    // extraction as well. In both cases the container must forget its source.
    QTest::mouseRelease(container, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(container->linkSourceCursor().isEmpty());
    container->beginPendingExtraction({{QStringLiteral("kind"), QVariant(2)}});
    QTest::mouseRelease(container, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(container->pendingExtraction().isEmpty());
    // Both grabs have to be gone at the end. A grab that stays would keep sending mouse and key
    // events to this container instead of the widgets they were meant for.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
}

TEST_F(LayoutContainerViewData2DTest, closingAViewOthersDependOnAsksAndNoKeepsTheCell)
{
    show(7);
    const QString modelName = view->viewName();
    addCursor(QStringLiteral("owned"), modelName);
    // Two views take their master cursor from the one owned by the shown view, and a third stays
    // on its own. Only the first two count as dependent, which gives the 2 in the question.
    for (const char* name : {"dependentA", "dependentB"}) {
        zor::session::View2dData* dependent = addView(QString::fromLatin1(name), zor::enums::View2dType::A_SCAN);
        select(dependent->masterCursor, QStringLiteral("owned"));
    }
    addView(QStringLiteral("independent"), zor::enums::View2dType::A_SCAN);
    EXPECT_EQ(container->dependentViewCount(), 2);

    window.show();
    QSignalSpy closes(container, &LayoutItem::signalCloseEvent);
    QString title;
    QString text;
    // The timer is set before the click, because the message box runs its own event loop inside
    // the click and returns only when answered. The timer fires in that loop and presses No. If no
    // box is up, the lambda returns and the empty title fails the test instead of a null pointer.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::No)->click();
    });
    QTest::mouseClick(container->titleBar()->closeButton(), Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Closing view"));
    EXPECT_EQ(text, QStringLiteral("2 views is/are extracted from this view. The extracted view(s) will be closed at "
                                   "the same time. Do you want to continue?"));
    EXPECT_EQ(closes.count(), 0);
    // After a refusal the close button must be usable again, otherwise the view could not be
    // closed by a second attempt.
    EXPECT_TRUE(container->titleBar()->closeButton()->isEnabled());

    // Forced, it closes without asking.
    container->slotCloseEvent(true);
    EXPECT_EQ(closes.count(), 1);
}

TEST_F(LayoutContainerViewData2DTest, closingAViewWithAnnotationsNamesThemAndCancelKeepsViewAndAnnotations)
{
    show(0);
    window.show();
    // The slot is called directly with the action, so the cursor is added at once without the
    // queue that a trigger would go through.
    container->slotCursorActionTriggered(action(QStringLiteral("annotation_rectbox")));
    const QString name = view->cursorManager().currentCursorName();
    {
        Transaction guard;
        ASSERT_TRUE(session.annotations.hasChild(name)) << "the add made no annotation";
    }
    EXPECT_EQ(container->annotationCount(), 1);
    QSignalSpy closes(container, &LayoutItem::signalCloseEvent);
    QString text;
    bool cancelOffered = false;
    // Prepares the answer to the next question and has to be called before the step that asks it.
    // The inner lambda runs after this one has returned, so it takes the button by value; text and
    // cancelOffered belong to the test and may be taken by reference.
    const auto answer = [&](QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [&text, &cancelOffered, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            text = box->text();
            cancelOffered = box->button(QMessageBox::Cancel) != nullptr;
            box->button(button)->click();
        });
    };
    answer(QMessageBox::Cancel);
    // A layout dropped on the cell asks the same before it replaces the view.
    EXPECT_FALSE(container->confirmClose());
    QString shortName;
    {
        // The question names the annotation by its short name and not by its object name. The
        // value is read under a transaction and copied out before the comparison.
        Transaction guard;
        shortName = dynamic_cast<zor::session::Cursor*>(session.annotations[name])->shortName.get().value();
    }
    EXPECT_EQ(text, QStringLiteral("1 annotation(s) marked on this view will be deleted with it: %1. Do you want to "
                                   "continue?")
                        .arg(shortName));
    EXPECT_TRUE(cancelOffered);
    EXPECT_EQ(closes.count(), 0);
    {
        Transaction guard;
        EXPECT_TRUE(session.annotations.hasChild(name)) << "Cancel keeps the annotation";
    }
    EXPECT_GE(view->cursorManager().indexOfCursor(name), 0);
    // Cleared so that the check after the click proves a second question was asked, and does not
    // see the text of the cancelled one.
    text.clear();
    answer(QMessageBox::Yes);
    QTest::mouseClick(container->titleBar()->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(closes.count(), 1);
}

TEST_F(LayoutContainerViewData2DTest, aCellWithoutItsViewModelBindsNothingAndSaysWhy)
{
    container->setChild(new HViewFrame());
    // Collects the log from here on. Activating a frame without a view raises an exception that
    // enableAction catches and writes as a warning, so the test sees it as text and not as a
    // throw.
    zor::test::ErrorLog log;
    container->setFocused(true);
    const std::string written = log.take();
    EXPECT_TRUE(container->actionBridges().isEmpty());
    EXPECT_NE(written.find("WARN"), std::string::npos) << written;
    EXPECT_NE(written.find("Exception received in LayoutContainerViewData2D::enableAction : "), std::string::npos)
        << written;
    // Deactivation must also get through when there is no view and no bridge to release.
    container->setFocused(false);
}

// The number behind the cursor type, for comparison with the table of add commands. Its caller
// holds a Transaction while the value is read.
int typeOf(zor::session::Cursor* cursor)
{
    return int(cursor->cursorType.get().value());
}

TEST_F(LayoutContainerViewData2DTest, eachAddCommandAddsItsCursorWithTheNextLayoutIdAndMakesItCurrent)
{
    show(0);
    struct AddCase
    {
        const char* action;
        int type;
        bool annotation;
    };
    using Type = zor::enums::CursorType;
    // Boxes and frame extractors are not added by this kind of view yet.
    const AddCase cases[] = {{"cursor_cartesian", Type::CARTESIAN, false},
                             {"cursor_angular", Type::ANGULAR, false},
                             {"cursor_gate", Type::GATE, false},
                             {"cursor_freehand", Type::FREEHAND, false}};
    PostedMessages posted;
    HViewCursorManager& cursors = view->cursorManager();
    for (const AddCase& c : cases) {
        const int before = cursors.count();
        // Asking for the next id uses one up, so the cursor added afterwards gets the following
        // number. If the call returns 5, the new cursor must carry 6.
        const int expectedId = zor::session::nextLayoutId() + 1;
        container->slotCursorActionTriggered(action(QString::fromLatin1(c.action)));
        ASSERT_EQ(cursors.count(), before + 1) << c.action;
        const QString name = cursors.currentCursorName();
        Transaction guard;
        zor::session::Cursor* added = session.cursorByName(name);
        EXPECT_EQ(typeOf(added), c.type) << c.action;
        EXPECT_EQ(added->layoutIdValue(), expectedId) << c.action;
        // An annotation would be found in the session's list of annotations. The cursors in this
        // table must not be there, although the same view's cursor manager keeps both kinds.
        EXPECT_EQ(session.annotations.hasChild(name), c.annotation) << c.action;
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(posted.messages.isEmpty()) << posted.messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(LayoutContainerViewData2DTest, anAddTheViewRefusesWarnsOfTheMaximumAndAddsNothing)
{
    show(0);
    PostedMessages posted;
    // This kind of view has neither hyperbolic cursors nor angular boxes.
    const QString warning = QStringLiteral("%1|Unable to add cursor|You have reached the maximum number of cursors.")
                                .arg(int(QMessageBox::Warning));
    for (const char* refused : {"cursor_hyperbolic", "cursor_angularbox"}) {
        posted.messages.clear();
        container->slotCursorActionTriggered(action(QString::fromLatin1(refused)));
        QCoreApplication::sendPostedEvents();
        // The whole list is compared, so a refusal has to post exactly one message. Clearing it at
        // the start of each round keeps the first refusal from hiding a missing second one.
        EXPECT_EQ(posted.messages, QStringList{warning}) << refused;
    }
    EXPECT_EQ(view->cursorManager().count(), 0);

    // An action of none of the cursor commands does nothing.
    posted.messages.clear();
    // view_rulers is a valid action but adds no cursor. It must be ignored without the warning
    // about the maximum.
    container->slotCursorActionTriggered(action(QStringLiteral("view_rulers")));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(posted.messages.isEmpty());
}

TEST_F(LayoutContainerViewData2DTest, bothDeleteCommandsRemoveTheCurrentCursorOnly)
{
    show(0);
    HViewCursorManager& cursors = view->cursorManager();
    container->slotCursorActionTriggered(action(QStringLiteral("cursor_cartesian")));
    const QString cartesian = cursors.currentCursorName();
    container->slotCursorActionTriggered(action(QStringLiteral("cursor_gate")));
    const QString gate = cursors.currentCursorName();
    container->slotCursorActionTriggered(action(QStringLiteral("cursor_freehand")));
    const QString freehand = cursors.currentCursorName();
    ASSERT_EQ(cursors.count(), 3);

    container->slotCursorActionTriggered(action(QStringLiteral("annotation_delete")));
    // annotation_delete removes the current freehand cursor here, although that is no annotation:
    // both delete commands act on whatever is current.
    EXPECT_EQ(cursors.indexOfCursor(freehand), -1);
    EXPECT_EQ(cursors.count(), 2);
    // The cartesian cursor is made current explicitly, because the test does not assume which
    // cursor follows a deleted one. Its index is looked up at this moment since deletions shift
    // the positions.
    cursors.setCurrentCursor(cursors.indexOfCursor(cartesian));
    container->slotCursorActionTriggered(action(QStringLiteral("cursor_delete")));
    EXPECT_EQ(cursors.count(), 1);
    EXPECT_NE(cursors.indexOfCursor(gate), -1);
    Transaction guard;
    // The manager of the view and the session keep separate lists. A cursor removed from the view
    // must be gone from the session too, while the gate that was not current stays in both.
    EXPECT_FALSE(session.cursors.hasChild(cartesian));
    EXPECT_FALSE(session.cursors.hasChild(freehand));
    EXPECT_TRUE(session.cursors.hasChild(gate));
}

TEST_F(LayoutContainerViewData2DTest, linkWaitsForTheReleaseWithTheLinkPointerOnTheCurrentCursor)
{
    show(0);
    window.show();
    container->slotCursorActionTriggered(action(QStringLiteral("cursor_cartesian")));
    const QString source = view->cursorManager().currentCursorName();
    container->slotCursorActionTriggered(action(QStringLiteral("cursor_link")));
    // The pending link remembers the cursor by name, and both the mouse and the keyboard go to the
    // container until a release or a key ends it.
    EXPECT_EQ(container->linkSourceCursor(), source);
    EXPECT_EQ(QWidget::mouseGrabber(), container);
    EXPECT_EQ(QWidget::keyboardGrabber(), container);
    // The grab shows its pointer as the application's override cursor.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    const QCursor pointer = *QGuiApplication::overrideCursor();
    EXPECT_EQ(pointer.hotSpot(), QPoint(0, 0));
    // Both pictures are brought to the same pixel format first, because QImage treats images of
    // different formats as unequal even when they show the same picture.
    const QImage shown = pointer.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage expected =
        QImage(QStringLiteral(":/icons/menus/cursors/linkarrows.png")).convertToFormat(QImage::Format_ARGB32);
    // Two null images compare as equal. Without this check a resource that fails to load in both
    // places would let the comparison pass.
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(shown, expected);

    // Released over no view widget: no link, the pending state ends.
    QTest::mouseRelease(container, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_TRUE(container->linkSourceCursor().isEmpty());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(LayoutContainerViewData2DTest, anUnlinkTheViewRefusesIsPostedAsCritical)
{
    show(0);
    PostedMessages posted;
    // Without a current cursor the view has nothing to unlink and says so.
    container->slotCursorActionTriggered(action(QStringLiteral("cursor_unlink")));
    QCoreApplication::sendPostedEvents();
    // The list size is asserted first because the next line reads entry 0. Only the beginning of
    // that text is compared, since what follows the colon is the view's own explanation.
    ASSERT_EQ(posted.messages.size(), 1);
    EXPECT_TRUE(posted.messages.at(0).startsWith(
        QStringLiteral("%1||Cannot unlink cursor, cursor not found?: ").arg(int(QMessageBox::Critical))))
        << posted.messages.at(0).toStdString();

    // A cartesian cursor unlinks without a word.
    posted.messages.clear();
    container->slotCursorActionTriggered(action(QStringLiteral("cursor_cartesian")));
    container->slotCursorActionTriggered(action(QStringLiteral("cursor_unlink")));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(posted.messages.isEmpty()) << posted.messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(LayoutContainerViewData2DTest, aTriggeredCursorCommandReachesTheActiveCellThroughTheGroup)
{
    show(0);
    container->setFocused(true);
    action(QStringLiteral("cursor_cartesian"))->trigger();
    // Triggering only queues the command. The cursor appears once the posted events are delivered.
    EXPECT_EQ(view->cursorManager().count(), 0) << "queued";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(view->cursorManager().count(), 1);
    container->setFocused(false);
    // Deactivation may have disabled the action, and a disabled action would not emit. Switched on
    // by hand, it does fire, so the unchanged count shows that the inactive cell no longer
    // listens.
    action(QStringLiteral("cursor_cartesian"))->setEnabled(true);
    action(QStringLiteral("cursor_cartesian"))->trigger();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(view->cursorManager().count(), 1);
}

TEST_F(LayoutContainerViewData2DTest, theMenuOffACursorOffersTheViewAndCellCommands)
{
    show(0);
    window.show();
    HViewWidget* widget = static_cast<HViewFrame*>(container->child())->viewWidget();
    const QPoint inside(widget->width() / 2, widget->height() / 2);
    // The event goes to the container, but its local point is in the view widget's coordinates and
    // its global point is mapped from that widget. No cursor has been added, so the menu is the
    // one for an empty spot.
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, widget->mapToGlobal(inside));
    container->knownNames = menuNames;
    QCoreApplication::sendEvent(container, &event);
    EXPECT_EQ(container->shownMenu,
              (QStringList{"Extract From -- new cursor{A-Scan,B-Scan,Top View,End View}", "-", "cursor_all",
                           "annotation_rectbox", "-", "view_exportToCSV", "view_exportToPNG", "view_saveReferenceAScan",
                           "view_saveEnvelopeToRefAScan", "-", "layout_splitHor", "layout_splitVert",
                           "layout_deleteArea", "-",
                           "&Quick Properties{view_rulers,view_paletteposition,view_palette,view_depthAmpl,-,view_tag,"
                           "view_overlay,view_fixedaspectratio,-,view_rotate}",
                           "view_viewproperties"}));
}

TEST_F(LayoutContainerViewData2DTest, theMenuOnACursorOffersItsCommandsAndTriggeredByOnlyWhileEnabled)
{
    show(0);
    window.show();
    container->slotCursorActionTriggered(action(QStringLiteral("cursor_cartesian")));
    HViewWidget* widget = static_cast<HViewFrame*>(container->child())->viewWidget();
    // This view draws every cursor at its top left pixel.
    const QPoint on(0, 0);
    ASSERT_FALSE(view->cursorManager().cursorNameAt(on).isEmpty());
    container->knownNames = menuNames;
    const QStringList withoutTriggeredBy = {
        "cursor_all", "annotation_rectbox",   "-", "cursor_link",     "cursor_unlink",
        "-",          "cursor_delete",        "-", "cursorprop_lock", "cursorprop_color",
        "-",          "view_cursorproperties"};
    // The same cursor is opened twice, and only the enabled state of one action differs. shownMenu
    // is cleared in between so that a menu that does not open cannot pass with the text of the
    // round before.
    for (bool enabled : {false, true}) {
        action(QStringLiteral("cursorprop_triggeredby"))->setEnabled(enabled);
        QContextMenuEvent event(QContextMenuEvent::Mouse, on, widget->mapToGlobal(on));
        container->shownMenu.clear();
        QCoreApplication::sendEvent(container, &event);
        QStringList expected = withoutTriggeredBy;
        // Index 8 is where cursorprop_lock stands in the shorter list, after the separator at 7.
        // Inserting there puts the extra entry in front of the lock command, which is the order
        // the menu must show.
        if (enabled)
            expected.insert(8, QStringLiteral("cursorprop_triggeredby"));
        EXPECT_EQ(container->shownMenu.join(QLatin1Char(' ')).toStdString(),
                  expected.join(QLatin1Char(' ')).toStdString());
    }
}

TEST_F(LayoutContainerViewData2DTest, theMenuOnAnAnnotationOffersItsDeleteInPlaceOfTheCursorCommands)
{
    show(0);
    window.show();
    container->slotCursorActionTriggered(action(QStringLiteral("annotation_rectbox")));
    const QString name = view->cursorManager().currentCursorName();
    {
        Transaction guard;
        ASSERT_TRUE(session.annotations.hasChild(name)) << "the add made no annotation";
    }
    HViewWidget* widget = static_cast<HViewFrame*>(container->child())->viewWidget();
    const QPoint on(0, 0);
    ASSERT_EQ(view->cursorManager().cursorNameAt(on), name);
    container->knownNames = menuNames;
    // Fixes the one entry that depends on an action's state, so the expected text does not vary
    // with what the added annotation did to it.
    action(QStringLiteral("cursorprop_triggeredby"))->setEnabled(false);
    QContextMenuEvent event(QContextMenuEvent::Mouse, on, widget->mapToGlobal(on));
    QCoreApplication::sendEvent(container, &event);
    EXPECT_EQ(container->shownMenu.join(QLatin1Char(' ')).toStdString(),
              "cursor_all annotation_rectbox - annotation_delete - cursorprop_lock cursorprop_color - "
              "view_cursorproperties");
}

// One row of the extraction table: the view, the scan behind it, the encoder set-up as the number
// of its enumeration value, and an optional cursor under the mouse. Only the first menu entry is
// compared. A row expecting "-" or "cursor_all" says that no extraction is offered there.
struct ExtractionMenuCase
{
    const char* name;
    int viewType;
    const char* scanClass;
    int setup;
    const char* addAction; // the cursor under the mouse, added first; null for none
    const char* firstEntry;
};

class LayoutContainerViewData2DExtractionMenuTest :
    public LayoutContainerViewData2DTest,
    public ::testing::WithParamInterface<ExtractionMenuCase>
{
};

TEST_P(LayoutContainerViewData2DExtractionMenuTest, offersTheEntriesOfTheViewTypeScanSetupAndCursor)
{
    const ExtractionMenuCase& c = GetParam();
    // One probe under the phased-array scans, one single-element probe under the conventional and TOFD ones; the
    // linear scan looks straight down, which allows a thickness B-scan.
    zor::config::test::setUp(config, {"config::Probe1d", "config::ProbeMono"}, {QString::fromLatin1(c.scanClass)});
    // The config was just rebuilt, so the name comes from its first scan. It is passed to show()
    // below, which would otherwise take the fixture's own scan.
    const QString scanName = zor::config::test::scanAt(config, 0)->objectName();
    {
        // Angle and set-up are changed in one transaction that has to be committed before the view
        // is made. A scan that is not linear fails the cast and keeps its angle. If the commit
        // failed, the row would run with other settings, so the test stops there.
        Transaction guard;
        if (auto* linear = dynamic_cast<zor::config::LScan*>(zor::config::test::scanAt(config, 0)))
            linear->angle.setValue(zor::datatype::Angle(0));
        config.encoders().setup.setValue(zor::config::EncoderSetupValue(zor::enums::Encoder::Setup::E(c.setup)));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    show(c.viewType, QString(), scanName);
    window.show();
    if (c.addAction) {
        container->slotCursorActionTriggered(action(QString::fromLatin1(c.addAction)));
        // Confirms that the cursor really lies under the mouse position used below. Without it a
        // row for a cursor would silently test the menu of an empty spot.
        ASSERT_FALSE(view->cursorManager().cursorNameAt(QPoint(0, 0)).isEmpty()) << c.addAction;
    }
    container->knownNames = menuNames;
    HViewWidget* widget = static_cast<HViewFrame*>(container->child())->viewWidget();
    const QPoint on(0, 0);
    QContextMenuEvent event(QContextMenuEvent::Mouse, on, widget->mapToGlobal(on));
    QCoreApplication::sendEvent(container, &event);
    // value(0) gives an empty string when no menu was opened, so such a row fails with a readable
    // difference instead of an index out of range.
    EXPECT_EQ(container->shownMenu.value(0).toStdString(), c.firstEntry);
}

// Neighbouring rows differ in one input to show what decides an entry. The linear A-scan offers
// the merged C-scan with set-up 2 but not with set-up 1. A gate under the mouse changes "new
// cursor" to "current cursor" for the conventional A-scan, and removes the extraction entry
// altogether for the conventional B-scan.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutContainerViewData2DExtractionMenuTest,
    ::testing::Values(ExtractionMenuCase{"sectorialView", 0, "config::SScan", 0, nullptr,
                                         "Extract From -- new cursor{A-Scan,B-Scan,Top View,End View}"},
                      ExtractionMenuCase{"linearViewOnBothAxes", 9, "config::LScan", 2, nullptr,
                                         "Extract From -- new cursor{A-Scan,B-Scan,Top View,Merged Top View,End View}"},
                      ExtractionMenuCase{"boxUnderTheMouse", 17, "config::SScan", 0, "cursor_rectbox",
                                         "Extract From -- current cursor{Top View,End View}"},
                      ExtractionMenuCase{"annotationUnderTheMouse", 0, "config::SScan", 0, "annotation_rectbox",
                                         "cursor_all"},
                      ExtractionMenuCase{"phasedArrayBScan", 2, "config::SScan", 0, nullptr, "-"},
                      ExtractionMenuCase{"conventionalBScan", 2, "config::Conventional", 0, nullptr,
                                         "Extract From -- new cursor{A-Scan}"},
                      ExtractionMenuCase{"gateInABScan", 2, "config::Conventional", 0, "cursor_gate", "cursor_all"},
                      ExtractionMenuCase{"sectorialAScan", 1, "config::SScan", 2, nullptr, "-"},
                      ExtractionMenuCase{"tofdAScan", 1, "config::TOFD", 2, nullptr, "-"},
                      ExtractionMenuCase{"linearAScanOnBothAxes", 1, "config::LScan", 2, nullptr,
                                         "Extract From -- new cursor{C-Scan,Thickness B-Scan,Merged C-Scan}"},
                      ExtractionMenuCase{"linearAScanOnTheScanAxis", 1, "config::LScan", 1, nullptr,
                                         "Extract From -- new cursor{C-Scan,Thickness B-Scan}"},
                      ExtractionMenuCase{"gateInAConventionalAScan", 30, "config::Conventional", 0, "cursor_gate",
                                         "Extract From -- current cursor{C-Scan,Thickness B-Scan}"}),
    [](const ::testing::TestParamInfo<ExtractionMenuCase>& info) { return std::string(info.param.name); });

TEST_F(LayoutContainerViewData2DTest, aLiveFilesExtractionEntriesAreGreyedExactlyWhereTheirViewHasNoClass)
{
    zor::config::test::setUp(config, {"config::Probe1d"}, {"config::LScan"});
    {
        Transaction guard;
        static_cast<zor::config::LScan*>(zor::config::test::scanAt(config, 0))->angle.setValue(zor::datatype::Angle(0));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Makes a new view of the given type on the config's scan, opens its menu at (0, 0) and
    // returns the first entry. The container's greyed list is filled by the same call, so it
    // belongs to the latest menu and has to be read before the next one.
    const auto menuOf = [&](int viewType) {
        show(viewType, QString(), zor::config::test::scanAt(config, 0)->objectName());
        window.show();
        container->knownNames = menuNames;
        HViewWidget* widget = static_cast<HViewFrame*>(container->child())->viewWidget();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(0, 0), widget->mapToGlobal(QPoint(0, 0)));
        QCoreApplication::sendEvent(container, &event);
        return container->shownMenu.value(0).toStdString();
    };
    // The view type behind each entry title. The titles are the texts of the menu, so a renamed or
    // added entry needs a change here as well.
    const QMap<QString, int> extracted = {{"A-Scan", 1},           {"B-Scan", 2},           {"Top View", 14},
                                          {"End View", 16},        {"Merged Top View", 37}, {"C-Scan", 7},
                                          {"Thickness B-Scan", 4}, {"Merged C-Scan", 36}};
    // Live on time, and encoded on both axes: the scrolling and the encoded forms of every entry, thickness
    // B-scans included, have their class; an entry would be greyed only while its form had none.
    for (const auto setup : {zor::enums::Encoder::Setup::TIME_BASED, zor::enums::Encoder::Setup::SCAN_AND_INDEX_AXES}) {
        {
            Transaction guard;
            config.encoders().setup.setValue(zor::config::EncoderSetupValue(setup));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        StLayoutContext context;
        context.liveConfig = true;
        // The context describes the set-up as a number, 0 for time and 2 for both axes, while the
        // config above takes the enumeration value. The two must describe the same case, or the
        // expected list is worked out for another set-up than the menu.
        context.encoderSetup = setup == zor::enums::Encoder::Setup::TIME_BASED ? 0 : 2;
        for (int viewType : {1, 9}) {
            const std::string menu = menuOf(viewType);
            ASSERT_NE(menu.find("Extract From -- new cursor{"), std::string::npos) << menu;
            const QString text = QString::fromStdString(menu);
            const int open = text.indexOf(QLatin1Char('{'));
            // Takes the text between the braces. For "X{A,B}" the brace is at 1 and the size is 6,
            // so mid(2, 3) gives "A,B", which splits into two entries.
            const QStringList entries = text.mid(open + 1, text.size() - open - 2).split(QLatin1Char(','));
            QStringList expected;
            for (const QString& entry : entries) {
                // Reading an unknown key from a const QMap gives 0, which would pass for a view
                // type. The check stops the test on a title that the map does not know.
                ASSERT_TRUE(extracted.contains(entry)) << entry.toStdString();
                // An entry should be grey when the view type it leads to in this context has no
                // implemented class. The expectation is taken from the factory's table, so it
                // follows that table when a class is added or removed.
                if (HViewFactory::rowKind(HViewFactory::mapViewTypeToContext(extracted[entry], context)) !=
                    HViewFactory::Implemented)
                    expected << entry;
            }
            EXPECT_GE(entries.size(), 2) << menu;
            // Both lists are sorted because one follows the order of the menu and the other must
            // match it by content only.
            std::sort(expected.begin(), expected.end());
            QStringList greyed = container->greyed;
            std::sort(greyed.begin(), greyed.end());
            EXPECT_EQ(greyed.join(QLatin1Char(',')).toStdString(), expected.join(QLatin1Char(',')).toStdString())
                << menu << " set-up " << context.encoderSetup;
            // Every form has its class now.
            EXPECT_TRUE(greyed.isEmpty()) << menu << " set-up " << context.encoderSetup;
        }
    }
    // The live thickness B-scans stand behind their entry.
    StLayoutContext live;
    live.liveConfig = true;
    for (int setup : {0, 2}) {
        live.encoderSetup = setup;
        EXPECT_EQ(HViewFactory::rowKind(HViewFactory::mapViewTypeToContext(4, live)), HViewFactory::Implemented);
    }
}

TEST_F(LayoutContainerViewData2DTest, anExtractionFromANewCursorAddsItWithTheNextLayoutIdAndWritesThePayload)
{
    show(0);
    window.show();
    QHash<QString, QVariant> description;
    // "New" in place of a cursor name asks for a new cursor. The type and the layout file say what
    // to add and which view to build from it.
    description.insert(QStringLiteral("cursorId"), QStringLiteral("New"));
    description.insert(QStringLiteral("cursorType"), 3);
    description.insert(QStringLiteral("layoutfile"), QStringLiteral(":/default_view_layouts/1AH.xml"));
    QMimeData mime;
    QString created;
    const int before = view->cursorManager().count();
    ASSERT_TRUE(container->createMimeDataForExtraction(description, mime, created));
    ASSERT_FALSE(created.isEmpty());
    EXPECT_EQ(view->cursorManager().count(), before + 1);
    NewItemPayload payload;
    ASSERT_TRUE(payload.fromBytes(mime.data(QString::fromLatin1(NewItemPayload::mimeType))));
    // Starts at a value different from the -1 that the payload uses for an absent id, so a value
    // that was not read cannot pass for one.
    int layoutId = -2;
    {
        // The name returned in created leads to the cursor in the session. Its layout id, and not
        // its name, is what the payload must carry as data cursor.
        Transaction guard;
        layoutId = session.cursorByName(created)->layoutIdValue();
    }
    EXPECT_EQ(payload.className, QStringLiteral("HViewFrame"));
    EXPECT_EQ(payload.view.scanId, -1);
    EXPECT_FALSE(payload.view.noDataCursor);
    EXPECT_EQ(payload.view.dataCursor, layoutId);
    EXPECT_EQ(payload.view.referenceCursor, -1);
    EXPECT_EQ(payload.view.subType, 1) << "the layout's A-scan";
    EXPECT_EQ(payload.view.cursors.size(), 2);
    EXPECT_EQ(payload.context.configName, container->fileId());
    EXPECT_EQ(payload.context.scanName, view->scanId());
}

TEST_F(LayoutContainerViewData2DTest, aNewCursorForAnExtractionIsRefusedAtTheMaximumOrWhenTheViewAddsNone)
{
    show(0);
    PostedMessages posted;
    QHash<QString, QVariant> description;
    description.insert(QStringLiteral("cursorId"), QStringLiteral("New"));
    description.insert(QStringLiteral("layoutfile"), QStringLiteral(":/default_view_layouts/1AH.xml"));
    QMimeData mime;
    QString created;
    // A kind the extraction never adds: the view adds nothing.
    description.insert(QStringLiteral("cursorType"), 9);
    EXPECT_FALSE(container->createMimeDataForExtraction(description, mime, created));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(posted.messages, QStringList{QStringLiteral("%1||Can't create cursor for extraction, too many cursors!")
                                               .arg(int(QMessageBox::Critical))});
    EXPECT_TRUE(created.isEmpty());
    // A refusal must leave the mime data without the payload, so that nothing can be dropped. The
    // same object is used again further down, where the existing cursor succeeds.
    EXPECT_FALSE(mime.hasFormat(QString::fromLatin1(NewItemPayload::mimeType)));

    // Fills the view up to its limit through the normal command. The assertion after the loop
    // makes sure the limit was reached, otherwise the refusal below would be tested with room
    // left.
    for (int i = 0; i < HViewCursorManager::maxCursors; ++i)
        container->slotCursorActionTriggered(action(QStringLiteral("cursor_cartesian")));
    ASSERT_EQ(view->cursorManager().count(), HViewCursorManager::maxCursors);
    posted.messages.clear();
    description.insert(QStringLiteral("cursorType"), 3);
    EXPECT_FALSE(container->createMimeDataForExtraction(description, mime, created));
    QCoreApplication::sendPostedEvents();
    // At the limit the user gets a warning with advice, unlike the critical message for a kind the
    // view does not add. The number of cursors stays the same.
    EXPECT_EQ(posted.messages,
              QStringList{QStringLiteral("%1|Unable to add cursor|You have reached the maximum number of cursors. "
                                         "Extract the view from an existing cursor or delete an unused cursor.")
                              .arg(int(QMessageBox::Warning))});
    EXPECT_EQ(view->cursorManager().count(), HViewCursorManager::maxCursors);

    // An existing cursor still serves.
    description.insert(QStringLiteral("cursorId"), view->cursorManager().currentCursorName());
    // For an existing cursor the layout id comes with the description and appears unchanged in the
    // payload. No cursor is added, so the limit does not matter.
    description.insert(QStringLiteral("cursorLayoutId"), 42);
    ASSERT_TRUE(container->createMimeDataForExtraction(description, mime, created));
    NewItemPayload payload;
    ASSERT_TRUE(payload.fromBytes(mime.data(QString::fromLatin1(NewItemPayload::mimeType))));
    EXPECT_EQ(payload.view.dataCursor, 42);
}

TEST_F(LayoutContainerViewData2DTest, anIncompleteEntryStartsNoPlacement)
{
    show(0);
    QAction entry;
    QHash<QString, QVariant> description;
    // Five of the six keys an entry must have. The values are placeholders, since what counts for
    // the check is that a key is present; with layoutfile added below, the same description starts
    // the placement.
    for (const char* key : {"extract", "pixmap", "cursorId", "cursorLayoutId", "cursorType"})
        description.insert(QString::fromLatin1(key), 1);
    entry.setData(QVariant::fromValue(description));
    QObject::connect(&entry, &QAction::triggered, container, &LayoutContainerViewData2D::slotCreateExtractedView);
    entry.trigger();
    EXPECT_TRUE(container->pendingExtraction().isEmpty());
    description.insert(QStringLiteral("layoutfile"), QString());
    // The action holds a copy of the description. A key inserted into the local hash reaches the
    // action only when the data is set again.
    entry.setData(QVariant::fromValue(description));
    entry.trigger();
    EXPECT_EQ(container->pendingExtraction().size(), 6);
    // Ends the placement that the second trigger started, so the container does not hold the mouse
    // and keyboard when it is destroyed.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(container, &key);
}

TEST_F(LayoutContainerViewData2DTest, aCellWithoutViewOpensNoMenu)
{
    container->setChild(new HViewFrame());
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), container->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(container, &event);
    EXPECT_TRUE(container->shownMenu.isEmpty());
}

struct PictureNameCase
{
    const char* chosen;
    const char* written;
};

// The suffix is compared without regard to case and the name is kept as typed, so weld.JPG stays
// as it is. Only png and jpg count: weld.jpeg becomes weld.jpeg.png. The function is static, so no
// window is needed and the test runs without the fixture.
TEST(LayoutContainerViewData2DPictureName, aNameWithoutPngOrJpgSuffixGetsPngAppended)
{
    const PictureNameCase cases[] = {{"/tmp/weld", "/tmp/weld.png"},         {"/tmp/weld.png", "/tmp/weld.png"},
                                     {"/tmp/weld.JPG", "/tmp/weld.JPG"},     {"/tmp/weld.Png", "/tmp/weld.Png"},
                                     {"/tmp/weld.bmp", "/tmp/weld.bmp.png"}, {"/tmp/weld.jpeg", "/tmp/weld.jpeg.png"}};
    for (const PictureNameCase& c : cases)
        EXPECT_EQ(LayoutContainerViewData2D::pictureFileName(QString::fromLatin1(c.chosen)),
                  QString::fromLatin1(c.written))
            << c.chosen;
}

TEST_F(LayoutContainerViewData2DTest, theExportedPictureIsTheCellsPictureInTheFormatOfItsSuffix)
{
    show(0);
    window.resize(640, 480);
    window.show();
    // The exported picture and the expected one are taken at two different moments. Waiting for
    // the window and handling the pending events lets the layout settle first, so that both show
    // the same state.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    QTemporaryDir folder;
    // The name has no suffix, so this covers the added .png as well: the file is then read as
    // cell.png.
    ASSERT_TRUE(container->exportPictureTo(folder.filePath(QStringLiteral("cell"))));
    const QImage written(folder.filePath(QStringLiteral("cell.png")), "PNG");
    ASSERT_FALSE(written.isNull());
    // Both images are brought to a format without transparency, so the pixels are compared by
    // colour alone. The sizes are asserted before the loop, which reads both images at the same
    // coordinates.
    const QImage expected = container->getPicture().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage read = written.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(read.size(), expected.size());
    // Counts the differing pixels and keeps the place of the first one for the message. The
    // colours at that place are read only when the expectation fails, so the starting point (-1,
    // -1) is not looked up in a good run.
    int differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < read.height(); ++y)
        for (int x = 0; x < read.width(); ++x)
            if (read.pixel(x, y) != expected.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
    EXPECT_EQ(differing, 0) << first.x() << "," << first.y() << " " << std::hex << read.pixel(first) << " "
                            << expected.pixel(first);

    ASSERT_TRUE(container->exportPictureTo(folder.filePath(QStringLiteral("cell.JPG"))));
    QFile jpeg(folder.filePath(QStringLiteral("cell.JPG")));
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    // A JPEG file starts with the bytes FF D8 FF, which proves that the format followed the suffix
    // and not just the name. The compression loses detail, so only the size is compared with the
    // cell's picture.
    EXPECT_EQ(jpeg.read(3), QByteArray("\xFF\xD8\xFF", 3));
    EXPECT_EQ(QImage(jpeg.fileName()).size(), container->getPicture().size());
}

TEST_F(LayoutContainerViewData2DTest, aPictureThatCannotBeWrittenPostsItsNameAndLeavesNoFile)
{
    show(0);
    PostedMessages posted;
    QTemporaryDir folder;
    // The folder "missing" is not created, so the file cannot be opened. The message has to
    // contain the full name, so that the user knows which picture was lost.
    const QString name = folder.filePath(QStringLiteral("missing/cell.png"));
    EXPECT_FALSE(container->exportPictureTo(name));
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(posted.messages.size(), 1);
    EXPECT_TRUE(posted.messages.at(0).startsWith(QString::number(QMessageBox::Critical) + QLatin1Char('|')));
    EXPECT_TRUE(posted.messages.at(0).contains(name)) << posted.messages.at(0).toStdString();
    EXPECT_FALSE(QFileInfo::exists(name));
}

TEST_F(LayoutContainerViewData2DTest, aPictureThatDoesNotFitOnTheDiskKeepsTheOlderOneAndSaysSo)
{
    show(0);
    PostedMessages posted;
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("cell.png"));
    {
        // The block closes the file, and with that flushes its text, before the export tries to
        // replace it.
        QFile old(name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older picture");
    }
    {
        // The picture's first bytes stay in the file's buffer: the disk refuses them only when the file is committed.
        const zor::test::FileSizeLimit fullDisk(200);
        EXPECT_FALSE(container->exportPictureTo(name));
    }
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(posted.messages.size(), 1);
    EXPECT_TRUE(posted.messages.at(0).contains(name)) << posted.messages.at(0).toStdString();
    QFile kept(name);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("older picture"));
    // The listing includes hidden files, so a temporary file left behind by the failed write would
    // show up beside the old picture.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("cell.png")});
}

TEST_F(LayoutContainerViewData2DTest, theImageCommandAsksForAPngOrJpgFileAndACancelWritesNothing)
{
    show(0);
    QTemporaryDir folder;
    container->answer = QString();
    container->slotExportToPNG();
    // The leading 0 says that the dialog's parent is not the container, unlike the dialog for the
    // reference A-scan. The start path is empty, and the two filters are separated by ";;" as Qt
    // expects.
    EXPECT_EQ(container->asked, QStringList{QStringLiteral("0|Save to PNG file||*.png;;*.jpg")});
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    container->answer = folder.filePath(QStringLiteral("shot"));
    container->slotExportToPNG();
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("shot.png"))));
}

TEST_F(LayoutContainerViewData2DTest, aSavedReferenceAScanIsNamedAfterItsFileShownByTheViewAndItsFolderKept)
{
    show(1);
    QSettings settings(QStringLiteral("Dravik"), QStringLiteral("ZentrelW6"));
    // The dialog starts in the folder stored under this key, while the folder that was chosen is
    // written under lastdirectorycsv. With "/refs" the start path becomes "/refs", the separator
    // and refAScan.csv, and the key itself must still read "/refs" afterwards.
    settings.setValue(QStringLiteral("lastdirectoryrefascan"), QStringLiteral("/refs"));
    QTemporaryDir folder;
    container->answer = folder.filePath(QStringLiteral("weld12.csv"));
    container->slotSaveRefAScan();
    EXPECT_EQ(container->asked,
              QStringList{QStringLiteral("1|Save to CSV file|/refs%1refAScan.csv|*.csv").arg(QDir::separator())});
    EXPECT_EQ(view->savedReferenceFiles, QStringList{container->answer});
    EXPECT_EQ(settings.value(QStringLiteral("lastdirectorycsv")).toString(),
              QFileInfo(folder.path()).absoluteFilePath());
    EXPECT_EQ(settings.value(QStringLiteral("lastdirectoryrefascan")).toString(), QStringLiteral("/refs"));

    Transaction guard;
    zor::config::ReferenceAScanList& references = open.file->config().referencesAScansList();
    ASSERT_EQ(references.children().size(), 1);
    auto* added = static_cast<zor::config::ReferenceAScan*>(references.children().at(0));
    // The reference takes the file's name without folder and suffix, so weld12.csv becomes weld12.
    // The view's option does not hold this name: it refers to the reference by its object name.
    EXPECT_EQ(added->uiNameShort(), QStringLiteral("weld12"));
    EXPECT_EQ(added->get(), (QVector<short>{1, 2, 3}));
    EXPECT_EQ(model()->options.referenceAScan.get().value(), added->objectName());
}

TEST_F(LayoutContainerViewData2DTest, theEnvelopeAddsItsMinimumTooForAnUnrectifiedSignalAndTheViewShowsTheMaximum)
{
    for (bool rectified : {true, false}) {
        show(1);
        view->setRectified(rectified);
        // The references stay in the file from one round to the next, so each round counts them
        // first and looks only at what came after. The lambda is called on the spot and closes its
        // transaction before the command runs, as the envelope must not be asked for inside one.
        const int before = [&] {
            Transaction guard;
            return open.file->config().referencesAScansList().children().size();
        }();
        container->slotSaveEnvToRefAScan();
        Transaction guard;
        const QList<zor::param::Param*> all = open.file->config().referencesAScansList().children();
        QStringList names;
        for (int i = before; i < all.size(); ++i)
            names << all.at(i)->uiNameShort();
        // A rectified signal gives only the maximum. For an unrectified one the minimum follows
        // it, so the maximum is at the index before and the minimum one after it. The view shows
        // the maximum in both rounds.
        EXPECT_EQ(names, rectified ? QStringList{"Envelope"} : (QStringList{"Envelope", "Envelope Minimum"}));
        ASSERT_GT(all.size(), before);
        auto* maximum = static_cast<zor::config::ReferenceAScan*>(all.at(before));
        EXPECT_EQ(maximum->get(), (QVector<short>{9, 8}));
        if (!rectified)
            EXPECT_EQ(static_cast<zor::config::ReferenceAScan*>(all.at(before + 1))->get(), (QVector<short>{-9, -8}));
        EXPECT_EQ(model()->options.referenceAScan.get().value(), maximum->objectName());
    }
    EXPECT_FALSE(view->envelopeAskedInTransaction);
}

TEST_F(LayoutContainerViewData2DTest, withoutAnEnvelopeTheEnvelopeCommandSaysSoAndAddsNoReference)
{
    show(1);
    view->withEnvelope = false;
    // Counts in a transaction of its own that has ended when the lambda returns, so none is open
    // while the command runs.
    const auto references = [&] {
        Transaction guard;
        return open.file->config().referencesAScansList().children().size();
    };
    const int before = references();
    PostedMessages posted;
    container->slotSaveEnvToRefAScan();
    QApplication::processEvents();
    EXPECT_EQ(references(), before);
    ASSERT_EQ(posted.messages.size(), 1);
    EXPECT_TRUE(posted.messages.first().contains(QLatin1String("no envelope"))) << qPrintable(posted.messages.first());
}

TEST_F(LayoutContainerViewData2DTest, aReferenceWhoseFileIsNotWrittenIsNotAddedAndTheUserIsToldWhy)
{
    show(1);
    view->writeRefusal = QStringLiteral("\"/ro/weld.csv\" could not be written");
    PostedMessages posted;
    // The refusal comes from the view's write, and the reference must be added only after a
    // successful one. The reason is passed on to the user below the sentence that nothing was
    // added.
    container->saveRefAScanTo(QStringLiteral("/ro/weld.csv"));
    QApplication::processEvents();
    {
        Transaction guard;
        EXPECT_TRUE(open.file->config().referencesAScansList().children().isEmpty());
    }
    ASSERT_EQ(posted.messages.size(), 1);
    EXPECT_TRUE(posted.messages.at(0).startsWith(QString::number(QMessageBox::Warning) + QLatin1Char('|')));
    EXPECT_TRUE(posted.messages.at(0).contains(QLatin1String("No reference A-scan was added.\n\"/ro/weld.csv\" could "
                                                             "not be written")))
        << qPrintable(posted.messages.at(0));
}

TEST_F(LayoutContainerViewData2DTest, aFullReferenceListRefusesBothCommandsBeforeWritingAndSaysSo)
{
    show(1);
    unsigned most = 0;
    {
        Transaction guard;
        zor::config::ReferenceAScanList& references = open.file->config().referencesAScansList();
        most = references.maxQty();
        // Keeps the loop that fills the list short. The limit is read from the list itself, so the
        // test follows a change of it up to this bound.
        ASSERT_LT(most, 1000u);
        while (unsigned(references.children().size()) < most)
            references.addReferenceAScan(QVector<short>{1});
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    PostedMessages posted;
    QTemporaryDir folder;
    // Both commands are run against the full list, the one that writes a file and the one that
    // takes the envelope. The list is checked before anything is written, so the stub view must
    // not have recorded a file name.
    container->saveRefAScanTo(folder.filePath(QStringLiteral("weld.csv")));
    container->slotSaveEnvToRefAScan();
    QApplication::processEvents();
    EXPECT_TRUE(view->savedReferenceFiles.isEmpty()) << "no file written for a reference that cannot be kept";
    {
        Transaction guard;
        EXPECT_EQ(unsigned(open.file->config().referencesAScansList().children().size()), most);
    }
    ASSERT_FALSE(posted.messages.isEmpty());
    // Each message has to give the limit and the way out, whichever command posted it. The command
    // it names is the one the next test looks for on the view's page.
    for (const QString& message : qAsConst(posted.messages))
        EXPECT_TRUE(message.contains(
            QStringLiteral("The file already holds %1 reference A-scans, the most it can keep: empty the list first "
                           "with \"Clear Reference A-Scan List\" on the view's \"Reference A-Scan\" page.")
                .arg(most)))
            << qPrintable(message);
}

// The advice of a full list can be followed: the A-scan's page offers the file's command that empties the list, the
// view that showed one of the references shows none, and the commands add references again.
TEST_F(LayoutContainerViewData2DTest, theViewPagesClearCommandEmptiesAFullReferenceListThatThenTakesNewOnes)
{
    show(1);
    const QString id = open.file->objectName();
    const QStringList page = MenuBuilder::menuView(id, view->viewName());
    // The path by which the page refers to a command of the file. The test first finds the entry
    // on the page and then the command in the file, since an entry without its command would do
    // nothing.
    const QString entry = QStringLiteral(">files/%1/action/clearRefAscanList/@").arg(id);
    ASSERT_TRUE(page.contains(entry)) << qPrintable(page.join(QLatin1Char('\n')));
    unsigned most = 0;
    {
        Transaction guard;
        auto* command =
            qobject_cast<zor::param::Action*>(open.file->action().findChild(QStringLiteral("clearRefAscanList")));
        ASSERT_NE(command, nullptr) << "the page's entry names a command the file holds";
        EXPECT_EQ(command->uiNameShort(), QStringLiteral("Clear Reference A-Scan List"));
        zor::config::ReferenceAScanList& references = open.file->config().referencesAScansList();
        most = references.maxQty();
        while (unsigned(references.children().size()) < most)
            references.addReferenceAScan(QVector<short>{1});
        // The view is set to show one of the references that are about to go, here the fourth.
        // After the clearing its option must read "None" and not the name of a reference that no
        // longer exists.
        model()->options.referenceAScan.setValue(zor::BaseType<QString>(references.children().at(3)->objectName()));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    PostedMessages posted;
    EXPECT_TRUE(LayoutContainerViewData2D::clearReferences(*open.file));
    {
        Transaction guard;
        EXPECT_TRUE(open.file->config().referencesAScansList().children().isEmpty());
        EXPECT_EQ(model()->options.referenceAScan.get().value(), QStringLiteral("None"))
            << "no view keeps a reference that went";
    }
    QTemporaryDir folder;
    // Adding to the list again proves that clearing made room. No message may be posted, and the
    // view then shows the new reference.
    container->saveRefAScanTo(folder.filePath(QStringLiteral("weld.csv")));
    QApplication::processEvents();
    EXPECT_TRUE(posted.messages.isEmpty()) << qPrintable(posted.messages.join(QLatin1Char('\n')));
    Transaction guard;
    zor::config::ReferenceAScanList& references = open.file->config().referencesAScansList();
    ASSERT_EQ(references.children().size(), 1);
    EXPECT_EQ(references.children().at(0)->uiNameShort(), QStringLiteral("weld"));
    EXPECT_EQ(model()->options.referenceAScan.get().value(), references.children().at(0)->objectName());
}

TEST_F(LayoutContainerViewData2DTest, aLockedReferenceOptionKeepsItsValueButTheReferenceIsStoredAllTheSame)
{
    show(1);
    QString shownBefore;
    {
        Transaction guard;
        // A locked option refuses the new reference as its value. The value from before is kept
        // for comparison, and the reference itself must still be stored under the file's name.
        model()->options.referenceAScan.setLockState(zor::param::Param::LOCKED);
        shownBefore = model()->options.referenceAScan.get().value();
    }
    QTemporaryDir folder;
    container->saveRefAScanTo(folder.filePath(QStringLiteral("weld12.csv")));
    Transaction guard;
    EXPECT_EQ(model()->options.referenceAScan.get().value(), shownBefore);
    zor::config::ReferenceAScanList& references = open.file->config().referencesAScansList();
    ASSERT_EQ(references.children().size(), 1);
    EXPECT_EQ(references.children().at(0)->uiNameShort(), QStringLiteral("weld12"));
    // Takes the lock off again, so that the option is not left locked for what follows in the
    // fixture's teardown.
    model()->options.referenceAScan.setLockState(zor::param::Param::NOT_SET);
}

} // namespace
