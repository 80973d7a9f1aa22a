/*
 * Builds a LayoutFrame on its own and checks how its title bar, child item and analysis bars
 * answer to clicks, focus changes and loaded view records. The tests give the frame an item with
 * setChild, act on the frame or on one of its parts, and then read the state of the others,
 * comparing drawn pixels where the result is a colour. Tests that need a real view take it from
 * the fixture's open file and reach its options inside a Transaction. Loading a view record comes
 * after setChild, because the title and tool tip depend on the ids of the child item.
 */
#include "zentrelW6/frame/LayoutFrame.h"

#include "layout/doc/StViewInfo.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "zentrelW6/ZentrelTestKit.h"
#include "zentrelW6/actions/BridgeParamAndAction.h"
#include "zentrelW6/analysis/AnalysisBar.h"
#include "zentrelW6/frame/LayoutFrameMenuBar.h"
#include "zentrelW6/frame/LayoutItemDefault.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using zor::param::Transaction;
using zor::zentreltest::FileWithViewFixture;
using zor::zentreltest::iconFile;
using zor::zentreltest::iconImage;
using zor::zentreltest::nearColour;
using zor::zentreltest::ViewItem;

// A frame whose activation binds one switch to the view's axis option.
class BindingFrame : public LayoutFrame
{
public:
    using LayoutFrame::LayoutFrame;
    // While leaf is null this only counts, so a test that wants a bridge has to set leaf before it
    // calls setFocused(true).
    void enableAction() override
    {
        ++enabled;
        if (leaf)
            addActionBridge(leaf, &action);
    }
    // Adds the count and then runs the frame's own deactivation, which the override would
    // otherwise replace.
    void disableAction() override
    {
        ++disabled;
        LayoutFrame::disableAction();
    }
    // Not owned: the tests point it at an option of the fixture's view.
    zor::param::Param* leaf = nullptr;
    // A member without a parent, so it is destroyed before the destructor of the LayoutFrame base
    // runs.
    QAction action{QStringLiteral("&Axes"), nullptr};
    int enabled = 0;
    int disabled = 0;
};

class LayoutFrameTest : public FileWithViewFixture
{
protected:
    // The returned item has no parent. Each test hands it to a frame with setChild and does not
    // delete it.
    ViewItem* viewItem()
    {
        auto* item = new ViewItem();
        item->setIds(fileId(), QStringLiteral("v3d"));
        return item;
    }
    // Gives the option's path relative to the System root, the form in which addParamAnalysisBar
    // is told its leaf. The Transaction covers the read and ends without a commit, as nothing is
    // changed.
    QString optionPath(const QString& option)
    {
        Transaction guard;
        return (*view->options[option]).relativePath(zor::param::System::instance());
    }
};

TEST_F(LayoutFrameTest, aNewFrameShowsNoViewWithItsTwoFlatButtons)
{
    LayoutFrame frame;
    LayoutFrameMenuBar* bar = frame.titleBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(frame.layout()->menuBar(), bar);
    EXPECT_EQ(bar->text(), QStringLiteral("No view"));
    // Equal minimum and maximum pin the height to 18 pixels, whatever room the layout has.
    EXPECT_EQ(bar->minimumHeight(), 18);
    EXPECT_EQ(bar->maximumHeight(), 18);
    EXPECT_EQ(bar->focusPolicy(), Qt::ClickFocus);
    EXPECT_FALSE(bar->acceptDrops());
    EXPECT_TRUE(bar->toolTip().isEmpty());
    for (QPushButton* button : {bar->minMaxButton(), bar->closeButton()}) {
        EXPECT_TRUE(button->isFlat());
        EXPECT_EQ(button->minimumSize(), QSize(18, 18));
        EXPECT_EQ(button->maximumSize(), QSize(18, 18));
        EXPECT_EQ(button->focusPolicy(), Qt::ClickFocus);
    }
    // QIcon has no equality operator, so icons are compared by their images.
    EXPECT_EQ(iconImage(bar->minMaxButton()->icon()), iconFile(LayoutFrameMenuBar::maximizeIcon));
    EXPECT_EQ(iconImage(bar->closeButton()->icon()), iconFile(LayoutFrameMenuBar::closeIcon));
    // Backs up the comparison before it: with an icon that failed to load, both sides could be
    // null images and still be equal.
    EXPECT_FALSE(iconFile(LayoutFrameMenuBar::closeIcon).isNull());
    // The undock mark has no image in the program's icon set: an empty label in front of the title.
    const QList<QLabel*> labels = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    // The search returns direct children in the order they joined the bar, so index 0 is the mark
    // and index 1 the title.
    ASSERT_EQ(labels.size(), 2);
    EXPECT_NE(labels.at(0), bar->titleLabel());
    EXPECT_TRUE(labels.at(0)->pixmap() == nullptr || labels.at(0)->pixmap()->isNull());
    EXPECT_EQ(bar->titleLabel()->focusProxy(), bar);
}

// Samples one pixel of the bar in each state, then checks that losing the focus brings the idle
// picture back exactly.
TEST_F(LayoutFrameTest, theTitleBarIsBlueWhileTheFrameIsActiveAndGrayOtherwise)
{
    LayoutFrame frame;
    frame.setChild(new LayoutItemDefault());
    frame.resize(300, 200);
    frame.show();
    LayoutFrameMenuBar* bar = frame.titleBar();
    // Two pixels left of the buttons the bar shows its plain background. The frame is 300 wide, so
    // an x above 200 also keeps the sample clear of the short title on the left.
    const int x = bar->minMaxButton()->geometry().left() - 2;
    ASSERT_GT(x, 200);
    const QImage idle = bar->grab().toImage();
    EXPECT_TRUE(nearColour(idle.pixel(x, 1), QColor(0xa0, 0xa0, 0xa4), 25)) << std::hex << idle.pixel(x, 1);
    frame.setFocused(true);
    EXPECT_TRUE(bar->isHighlighted());
    const QImage active = bar->grab().toImage();
    const QRgb pixel = active.pixel(x, 1);
    // Bounds instead of an exact colour: strong blue with little red and green passes in any
    // shade.
    EXPECT_GT(qBlue(pixel), 200) << std::hex << pixel;
    EXPECT_LT(qRed(pixel), 80) << std::hex << pixel;
    EXPECT_LT(qGreen(pixel), 80) << std::hex << pixel;
    frame.setFocused(false);
    EXPECT_EQ(bar->grab().toImage(), idle);
}

// The frame only asks: it emits signalMinMaxEvent and changes nothing until its owner answers with
// setMaximized. The lambda plays that owner, and the icon follows the state it passes back.
TEST_F(LayoutFrameTest, aDoubleClickAsksToToggleTheMaximisedStateWhichTheIconFollows)
{
    LayoutFrame frame;
    frame.resize(300, 200);
    bool maximized = false;
    QObject::connect(&frame, &LayoutItem::signalMinMaxEvent, [&] {
        maximized = !maximized;
        frame.setMaximized(maximized);
    });
    LayoutFrameMenuBar* bar = frame.titleBar();
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
    EXPECT_TRUE(maximized);
    EXPECT_EQ(iconImage(bar->minMaxButton()->icon()), iconFile(LayoutFrameMenuBar::unmaximizeIcon));
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
    EXPECT_FALSE(maximized);
    EXPECT_EQ(iconImage(bar->minMaxButton()->icon()), iconFile(LayoutFrameMenuBar::maximizeIcon));
    // The button takes the same route as the double click. This is the third toggle, so the state
    // goes from false to true again.
    QTest::mouseClick(bar->minMaxButton(), Qt::LeftButton);
    EXPECT_TRUE(maximized);
}

// The first click disables the button, so the second one is lost. The count stays at 1 until
// enableCloseButton() lets the next click through and makes it 2.
TEST_F(LayoutFrameTest, twoQuickPressesOfCloseSendOneClose)
{
    LayoutFrame frame;
    frame.show();
    QSignalSpy closes(&frame, &LayoutItem::signalCloseEvent);
    QPushButton* close = frame.titleBar()->closeButton();
    QTest::mouseClick(close, Qt::LeftButton);
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_EQ(closes.count(), 1);
    EXPECT_EQ(closes.at(0).at(0).toBool(), false);
    EXPECT_FALSE(close->isEnabled());
    frame.enableCloseButton();
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(closes.count(), 2);
}

TEST_F(LayoutFrameTest, barsSitBelowTheItemTheLatestFirst)
{
    LayoutFrame frame;
    frame.setChild(viewItem());
    frame.addParamAnalysisBar(optionPath(QStringLiteral("beamIndex")), true);
    zor::cursor::AxisDescriptor descriptor;
    descriptor.axis = zor::enums::Axis::FOCAL_LAW;
    descriptor.fileKey = fileId();
    // No cursor of this name is set up, yet the bar is added all the same.
    descriptor.cursorName = QStringLiteral("nobody");
    frame.addCursorAnalysisBar(descriptor, true);
    ASSERT_EQ(frame.analysisBars().size(), 2);
    // The list keeps the order of adding, while the layout puts the newer bar directly under the
    // item. The names follow the layout position: the param bar, added first, is at(0), lies at
    // layout index 2 and is called analbar_2; the cursor bar is at(1), index 1 and analbar_1.
    AnalysisBar* first = frame.analysisBars().at(0);
    AnalysisBar* second = frame.analysisBars().at(1);
    EXPECT_EQ(first->objectName(), QStringLiteral("analbar_2"));
    EXPECT_EQ(second->objectName(), QStringLiteral("analbar_1"));
    auto* box = static_cast<QVBoxLayout*>(frame.layout());
    // The title bar is set as the layout's menu bar and is not one of its items, so the count is
    // the child item plus two bars.
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemAt(0)->widget(), frame.child());
    EXPECT_EQ(box->itemAt(1)->widget(), second);
    EXPECT_EQ(box->itemAt(2)->widget(), first);
    frame.resize(300, 300);
    frame.show();
    // A param bar of a leaf that spans one step hides itself; the cursor bar without its cursor stays.
    first->show();
    // Widgets get their final geometry when the pending layout requests run, so events are
    // processed before positions are compared.
    QApplication::processEvents();
    EXPECT_LT(frame.titleBar()->geometry().bottom(), frame.child()->geometry().top());
    EXPECT_LT(frame.child()->geometry().bottom(), second->geometry().top());
    EXPECT_LT(second->geometry().bottom(), first->geometry().top());

    frame.deleteAnalysisBars();
    EXPECT_TRUE(frame.analysisBars().isEmpty());
    EXPECT_EQ(box->count(), 1);
}

// The clicks land on parts of the frame, but the signal counted is the frame's own, one for each
// press.
TEST_F(LayoutFrameTest, aPressOnTheTitleBarOrABarAnnouncesTheFocus)
{
    LayoutFrame frame;
    frame.setChild(viewItem());
    frame.addParamAnalysisBar(optionPath(QStringLiteral("beamIndex")), true);
    frame.resize(300, 200);
    frame.show();
    QSignalSpy focus(&frame, &LayoutItem::signalFocusIn);
    QTest::mouseClick(frame.titleBar(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 5));
    EXPECT_EQ(focus.count(), 1);
    QTest::mouseClick(frame.analysisBars().at(0), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_EQ(focus.count(), 2);
}

// One setFocused call spreads the state to the item, the title bar and the bars, and runs
// enableAction or disableAction once.
TEST_F(LayoutFrameTest, activationHighlightsAndBindsAndDeactivationLeavesNoBridge)
{
    BindingFrame frame;
    frame.setChild(viewItem());
    frame.addParamAnalysisBar(optionPath(QStringLiteral("beamIndex")), true);
    {
        Transaction guard;
        frame.leaf = &view->options.axis;
    }
    // Checkable, so that the trigger further down flips a state which a bridge still in place
    // would write to the option.
    frame.action.setCheckable(true);
    frame.setFocused(true);
    EXPECT_TRUE(frame.focused());
    EXPECT_TRUE(frame.child()->focused());
    EXPECT_TRUE(frame.titleBar()->isHighlighted());
    EXPECT_TRUE(frame.analysisBars().at(0)->isHighlighted());
    EXPECT_EQ(frame.enabled, 1);
    EXPECT_EQ(frame.actionBridges().size(), 1);
    EXPECT_TRUE(frame.action.isEnabled());

    frame.setFocused(false);
    EXPECT_FALSE(frame.titleBar()->isHighlighted());
    EXPECT_FALSE(frame.analysisBars().at(0)->isHighlighted());
    EXPECT_EQ(frame.disabled, 1);
    EXPECT_TRUE(frame.actionBridges().isEmpty());
    EXPECT_FALSE(frame.action.isEnabled());
    // Nothing is bound: triggering writes nothing.
    frame.action.setEnabled(true);
    // A disabled QAction ignores trigger(), so without enabling it first the unchanged option
    // would prove nothing about the bridge.
    frame.action.trigger();
    Transaction guard;
    EXPECT_FALSE(view->options.axis.get().value());
}

// The title comes from the view and the tool tip from its file: "New File" at first, then the bare
// file name without its directory once the file has a path and the record is loaded again.
TEST_F(LayoutFrameTest, loadingAViewTakesItsTitleAndTheFileNameAsToolTip)
{
    LayoutFrame frame;
    frame.setChild(viewItem());
    StViewInfo info;
    frame.loadViewInfo(&info, StLayoutContext());
    EXPECT_EQ(frame.titleBar()->text(), QStringLiteral("3D View"));
    EXPECT_EQ(frame.titleBar()->toolTip(), QStringLiteral("New File"));

    open.file->adoptPath(QDir::tempPath() + QStringLiteral("/data/weld.duzozi"));
    frame.loadViewInfo(&info, StLayoutContext());
    EXPECT_EQ(frame.titleBar()->toolTip(), QStringLiteral("weld.duzozi"));
}

TEST_F(LayoutFrameTest, aMissingFileKeepsTheToolTipAndTakesTheItemsOwnTitle)
{
    LayoutFrame frame;
    auto* item = new ViewItem();
    item->setIds(QStringLiteral("noSuchFile"), QStringLiteral("v3d"));
    item->setTitleOverride(QStringLiteral("Own title"));
    frame.setChild(item);
    // A marker text that tells a tool tip left alone from one that was cleared or replaced.
    frame.titleBar()->setToolTip(QStringLiteral("before"));
    StViewInfo info;
    frame.loadViewInfo(&info, StLayoutContext());
    EXPECT_EQ(frame.titleBar()->text(), QStringLiteral("Own title"));
    EXPECT_EQ(frame.titleBar()->toolTip(), QStringLiteral("before"));

    // Without a title of its own the failure reaches the caller, and the title stays.
    item->setTitleOverride(QString());
    EXPECT_THROW(frame.loadViewInfo(&info, StLayoutContext()), zor::param::ChildNotFoundException);
    EXPECT_EQ(frame.titleBar()->text(), QStringLiteral("Own title"));

    // A frame without a child has no ids to look up, so the same record loads without an exception
    // and the defaults stay.
    LayoutFrame empty;
    empty.loadViewInfo(&info, StLayoutContext());
    EXPECT_EQ(empty.titleBar()->text(), QStringLiteral("No view"));
    EXPECT_TRUE(empty.titleBar()->toolTip().isEmpty());
}

// Deletes the frame while it is still focused and bound, with no setFocused(false) before. The
// action, a member of BindingFrame, is already gone when the LayoutFrame destructor runs, so this
// order has to work too.
TEST_F(LayoutFrameTest, aFocusedFrameGoesWithItsBridgesAndBars)
{
    auto* frame = new BindingFrame();
    frame->setChild(viewItem());
    frame->addParamAnalysisBar(optionPath(QStringLiteral("beamIndex")), true);
    {
        Transaction guard;
        frame->leaf = &view->options.axis;
    }
    frame->show();
    frame->setFocus();
    frame->setFocused(true);
    // QPointer turns null when its object is destroyed, which shows that the bar went with the
    // frame.
    QPointer<AnalysisBar> bar = frame->analysisBars().at(0);
    delete frame;
    EXPECT_TRUE(bar.isNull());
}

} // namespace
