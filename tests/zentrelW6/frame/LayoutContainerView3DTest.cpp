/*
 * Drives a 3D view frame inside a main window and checks what it does with the window's shared
 * actions. The fixture registers the actions by name, then hangs a frame with one view item in the
 * window. Gaining focus ties the actions to the options of the view that the item's ids name, and
 * losing it unties them, so tests that use a bound action focus the frame first. Option values are
 * read back inside a transaction. Title changes are checked once posted events have been
 * delivered.
 */
#include "zentrelW6/frame/LayoutContainerView3D.h"

#include "layout/doc/StViewInfo.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "support/ErrorLog.h"
#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/ZentrelTestKit.h"
#include "zentrelW6/actions/ActionChoiceList.h"
#include "zentrelW6/actions/ActionSpinBox.h"
#include "zentrelW6/actions/BridgeParamAndAction.h"
#include "zentrelW6/analysis/AnalysisBarParam.h"
#include "zentrelW6/frame/LayoutFrameMenuBar.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using zor::param::Transaction;
using zor::zentreltest::FileWithViewFixture;
using zor::zentreltest::ViewItem;
using DisplayModeValue = zor::session::ViewOptions3dModel::DisplayModeValue;

// A window with the shared actions the 3D frame uses, and the frame as its central widget.
class LayoutContainerView3DTest : public FileWithViewFixture
{
protected:
    // The actions are registered before any test gives the frame focus, since binding finds them
    // in the window by these names.
    LayoutContainerView3DTest()
    {
        zor::gui::Actions& actions = window.actions();
        actions.addAction(QStringLiteral("view3d_type"), new ActionChoiceList(QStringLiteral("Display Mode"), nullptr),
                          0);
        const QList<QPair<QString, QString>> switches = {{"view3d_showAxis", "&Axes"},
                                                         {"view3d_wireMode", "&Wire Mode"},
                                                         {"view3d_showDim", "&Dimensions"},
                                                         {"view3d_showElements", "&Elements"},
                                                         {"view3d_showExitPoint", "E&xit Point"},
                                                         {"view3d_showScanArea", "W&indow"},
                                                         {"view3d_showWedge", "&Wedge"},
                                                         {"view3d_showPart", "&Part"},
                                                         {"view3d_showScanAxis", "&Scan Axis"}};
        for (const auto& [name, text] : switches)
            actions.addAction(name, QString(), text, QKeySequence(), QString(), 0, false, false, true);
        actions.addAction(QStringLiteral("view3d_nbSkips"), new ActionSpinBox(QStringLiteral("Skips"), nullptr), 0);
        const QList<QPair<QString, QString>> plain = {{"view3d_options", "3D &Options"},
                                                      {"view_viewproperties", "&Properties"},
                                                      {"layout_splitHor", "Add &Horizontal Splitter"},
                                                      {"layout_splitVert", "Add &Vertical Splitter"},
                                                      {"layout_deleteArea", "Delete &Area"}};
        for (const auto& [name, text] : plain)
            actions.addAction(name, QString(), text, QKeySequence(), QString(), 0, false, false, false);
        frame = new LayoutContainerView3D();
        // The window takes ownership of its central widget, so the fixture never deletes the frame
        // itself.
        window.setCentralWidget(frame);
        item = new ViewItem();
        // The pair of ids is how the frame reaches the fixture's view; a view id that matches
        // nothing makes activation fail, as a later test shows.
        item->setIds(fileId(), QStringLiteral("v3d"));
        frame->setChild(item);
    }

    QAction* action(const char* name) { return window.actions().action(QString::fromLatin1(name)); }
    // Only the sub type is set; the rest of the view info and the layout context keep their
    // defaults.
    void load(int subType)
    {
        StViewInfo info;
        info.subType = subType;
        frame->loadViewInfo(&info, StLayoutContext());
    }
    // The inner block ends the transaction before the posted events are delivered, so their
    // handlers run after the commit and not inside it.
    void commit(const std::function<void()>& change)
    {
        {
            Transaction guard;
            change();
            guard.validateAndCommitOrCancel();
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
    }

    ZentrelMainWindow window;
    LayoutContainerView3D* frame = nullptr;
    ViewItem* item = nullptr;
};

TEST_F(LayoutContainerView3DTest, aFreshFrameIsTitledView3DWithItsBlanks)
{
    // This frame has no child and no loaded view info, so the title is the built-in one. The
    // blanks at both ends are part of the text.
    LayoutContainerView3D fresh;
    EXPECT_EQ(fresh.titleBar()->text(), QStringLiteral(" View 3D "));
}

TEST_F(LayoutContainerView3DTest, activationBindsTheElevenOptionsInOrderAndEnablesTheMenus)
{
    frame->setFocused(true);
    const QList<BridgeParamAndAction*>& bridges = frame->actionBridges();
    // Stops the test on a wrong count, because the loop further down uses the same index for the
    // bridges and for the frame's own list of bound actions.
    ASSERT_EQ(bridges.size(), 11);
    QStringList optionNames;
    for (BridgeParamAndAction* bridge : bridges) {
        ASSERT_NE(bridge->action(), nullptr);
        optionNames << bridge->param()->objectName();
    }
    EXPECT_EQ(optionNames, (QStringList{"displayMode", "axis", "wireOnly", "dimension", "element", "beam", "scanArea",
                                        "wedge", "part", "scanAxis", "nbSkips"}));
    for (int i = 0; i < bridges.size(); ++i)
        EXPECT_EQ(bridges.at(i)->action(), window.actions().action(LayoutContainerView3D::boundActions().at(i).first));
    EXPECT_TRUE(action("view3d_options")->isEnabled());
    EXPECT_TRUE(action("view_viewproperties")->isEnabled());
    EXPECT_TRUE(action("view3d_showAxis")->isEnabled());

    frame->setFocused(false);
    EXPECT_TRUE(frame->actionBridges().isEmpty());
    EXPECT_FALSE(action("view3d_options")->isEnabled());
    EXPECT_FALSE(action("view_viewproperties")->isEnabled());
    EXPECT_FALSE(action("view3d_showAxis")->isEnabled());
    // The display mode's menu goes with the binding: it is there only while the frame has the
    // focus.
    EXPECT_EQ(action("view3d_type")->menu(), nullptr);
}

TEST_F(LayoutContainerView3DTest, theBoundActionsWriteTheViewsOptions)
{
    frame->setFocused(true);
    action("view3d_showAxis")->trigger();
    {
        Transaction guard;
        EXPECT_TRUE(view->options.axis.get().value());
    }
    auto* skips = static_cast<ActionSpinBox*>(action("view3d_nbSkips"));
    EXPECT_TRUE(skips->isEnabled());
    // Calls the slot directly with 2, in place of a user's edit in the spin box; the option must
    // then read 2.
    skips->slotActionValueChanged(2);
    {
        Transaction guard;
        EXPECT_EQ(view->options.nbSkips.get().value(), 2u);
    }

    // A new display mode makes the frame read its item's title again.
    commit([&] { view->title.setValue(zor::BaseType<QString>(QStringLiteral("Beam of weld"))); });
    // Changing the view's title alone leaves the frame's title bar as it was, so the new text seen
    // at the end comes from the mode change.
    EXPECT_EQ(frame->titleBar()->text(), QStringLiteral(" View 3D "));
    auto* modes = static_cast<ActionChoiceList*>(action("view3d_type"));
    ASSERT_NE(modes->menu(), nullptr);
    // The entry's position is the value stored: the entry at index 3, the fourth, sets the display
    // mode to 3.
    modes->menu()->actions().at(3)->trigger();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    {
        Transaction guard;
        EXPECT_EQ(int(view->options.displayMode.get().value()), 3);
    }
    EXPECT_EQ(frame->titleBar()->text(), QStringLiteral("Beam of weld"));
}

TEST_F(LayoutContainerView3DTest, onlyTheBeamViewGetsABarOfItsFocalLaw)
{
    load(3);
    ASSERT_EQ(frame->analysisBars().size(), 1);
    auto* bar = qobject_cast<AnalysisBarParam*>(frame->analysisBars().at(0));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), QStringLiteral("analbar_2"));
    EXPECT_FALSE(bar->playButton()->isHidden());
    {
        Transaction guard;
        // Compares addresses, not values: the bar must work on the view's own parameter.
        EXPECT_EQ(bar->param(), &view->options.beamIndex);
    }
    EXPECT_EQ(frame->titleBar()->text(), QStringLiteral("3D View"));

    // Each sub type gets a new frame, so the bar made above for sub type 3 can't be counted here.
    for (int other : {7, 4, 2}) {
        LayoutContainerView3D plain;
        auto* shown = new ViewItem();
        shown->setIds(fileId(), QStringLiteral("v3d"));
        plain.setChild(shown);
        StViewInfo info;
        info.subType = other;
        plain.loadViewInfo(&info, StLayoutContext());
        EXPECT_TRUE(plain.analysisBars().isEmpty()) << other;
    }
}

TEST_F(LayoutContainerView3DTest, aMissingViewBindsNothingAndSaysWhy)
{
    // The ids change after the item was handed to the frame, yet the failure comes on focus: the
    // view is looked up at activation.
    item->setIds(fileId(), QStringLiteral("noSuchView"));
    // The log has to exist before the focus change, or the warning would be written before
    // anything collects it.
    zor::test::ErrorLog log;
    frame->setFocused(true);
    const std::string written = log.take();
    EXPECT_TRUE(frame->actionBridges().isEmpty());
    EXPECT_FALSE(action("view3d_options")->isEnabled());
    EXPECT_NE(written.find("WARN"), std::string::npos) << written;
    EXPECT_NE(written.find("Exception received in LayoutContainerView3D::enableAction : "), std::string::npos)
        << written;
    EXPECT_NE(written.find("noSuchView"), std::string::npos) << written;
    // Losing the focus must also work after an activation that bound nothing.
    frame->setFocused(false);
}

TEST_F(LayoutContainerView3DTest, theContextMenuListsTheWindowsActionsInOrder)
{
    QStringList shown;
    // Sending the context menu event doesn't return until the menu closes, so the timer is set
    // first and fires while the menu is open. It notes the entries and closes the menu, which lets
    // the test go on. With no popup the list stays empty and the comparison fails.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* entry : menu->actions())
            shown << (entry->isSeparator() ? QStringLiteral("|") : entry->text());
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QCoreApplication::sendEvent(frame, &event);
    // The order is the menu's own, not that of registration: "&Properties" was registered second
    // among these five but comes last here.
    EXPECT_EQ(shown, (QStringList{"3D &Options", "|", "Add &Horizontal Splitter", "Add &Vertical Splitter",
                                  "Delete &Area", "|", "&Properties"}));
}

} // namespace
