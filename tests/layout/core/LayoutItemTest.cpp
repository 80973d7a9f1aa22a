/*
 * Checks how a layout item reacts to focus, preference changes, loading and saving, and how a
 * container passes these on to the child it holds. Tests drive items directly through
 * notifyFocusIn, sent events or slots called by name, then read the palette, the recorded signals
 * or the painted pixels. A container is itself an item, so the same SignalTrace watches both, and
 * containers can be nested. Tests that read the frame line need a shown, active window, because
 * the colour comes from the active part of the palette.
 */
#include "layout/core/LayoutContainer.h"
#include "layout/core/LayoutItem.h"
#include "layout/doc/StViewInfo.h"
#include "layout/style/UiPalettes.h"
#include "param/ChildNotFoundException.h"
#include "layout/core/LayoutCoreTestKit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using zor::layouttest::setUiPalette;
using zor::layouttest::SignalTrace;
using zor::layouttest::SolidItem;

// The frame line colour expected of a focused container, the same under the dark and the light
// preference.
const QColor frameBlue(0, 182, 222);

class LayoutItemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The palettes must exist before an item is constructed. The preference outlives a test,
        // so it is put back to 0 here and again in TearDown.
        zor::gui::initUiPalettes();
        setUiPalette(0);
    }
    void TearDown() override { setUiPalette(0); }
};

// A widget inside an item that counts the presses it receives.
class PressCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        // Accepting the press keeps Qt from offering it to the parent item, so a focus signal seen
        // by the test came through the event filter.
        event->accept();
    }
};

TEST_F(LayoutItemTest, newItemHasTheBaseNamesAndTheUnfocusedPaletteOfThePreference)
{
    LayoutItem dark;
    EXPECT_EQ(dark.className(), QStringLiteral("LayoutItem"));
    EXPECT_EQ(dark.containerClassName(), QStringLiteral("LayoutContainer"));
    EXPECT_EQ(dark.subType(), -1);
    EXPECT_EQ(dark.number(), 0);
    EXPECT_FALSE(dark.focused());
    EXPECT_FALSE(dark.isContainer());
    EXPECT_EQ(dark.palette(), zor::gui::darkPalette());

    // The first item has taken its palette already; the new preference is committed before the
    // second is constructed, which then starts out light.
    setUiPalette(1);
    LayoutItem light;
    EXPECT_EQ(light.palette(), zor::gui::lightPalette());
}

TEST_F(LayoutItemTest, focusInAnnouncesTheItemThenItsCursorThenShowsTheFocusedPalette)
{
    SolidItem item;
    item.setObjectName(QStringLiteral("item"));
    SignalTrace trace;
    trace.watch(&item, QStringLiteral("item"));
    bool unfocusedWhileAnnouncing = false;
    // Samples the palette while the cursor signal is being delivered. Still finding the dark one
    // proves that the focused palette is applied after both announcements.
    QObject::connect(&item, &LayoutItem::signalCursorGotFocus,
                     [&] { unfocusedWhileAnnouncing = item.palette() == zor::gui::darkPalette(); });

    item.notifyFocusIn();
    // The cursor is announced even when the item has none, which leaves nothing after the last
    // colon.
    EXPECT_EQ(trace.lines, (QStringList{"item:in:item", "item:cursor:"}));
    EXPECT_TRUE(unfocusedWhileAnnouncing);
    EXPECT_EQ(item.palette(), zor::gui::darkFocusPalette());
    // notifyFocusIn changes the palette and sends signals but leaves this flag alone; the
    // container tests set it through setFocused.
    EXPECT_FALSE(item.focused());

    trace.lines.clear();
    item.setCursor(QStringLiteral("c7"));
    item.notifyFocusIn();
    EXPECT_EQ(trace.lines, (QStringList{"item:in:item", "item:cursor:c7"}));

    trace.lines.clear();
    item.notifyFocusOut();
    EXPECT_EQ(trace.lines, (QStringList{"item:out:item"}));
    EXPECT_EQ(item.palette(), zor::gui::darkPalette());
    EXPECT_FALSE(item.focused());
}

TEST_F(LayoutItemTest, preferenceChangeWhileFocusedGivesTheUnfocusedPaletteUntilTheNextFocusIn)
{
    LayoutItem item;
    item.notifyFocusIn();
    ASSERT_EQ(item.palette(), zor::gui::darkFocusPalette());

    setUiPalette(1);
    // Queued: nothing changes until the event loop runs.
    EXPECT_EQ(item.palette(), zor::gui::darkFocusPalette());
    // Delivers the queued update. It picks the palette from the preference without regard to the
    // focus shown, so dark focused becomes light unfocused; the next notifyFocusIn brings back the
    // focused look.
    QCoreApplication::processEvents();
    EXPECT_EQ(item.palette(), zor::gui::lightPalette());

    item.notifyFocusIn();
    EXPECT_EQ(item.palette(), zor::gui::lightFocusPalette());
}

TEST_F(LayoutItemTest, pressOnAWatchedChildFocusesTheItemAndStillReachesTheChild)
{
    SolidItem item;
    item.setObjectName(QStringLiteral("item"));
    auto* child = new PressCounter(&item);
    child->resize(20, 20);
    // The item now sees the child's events before the child does. It must return them unconsumed,
    // which the press count of 1 confirms.
    child->installEventFilter(&item);
    SignalTrace trace;
    trace.watch(&item, QStringLiteral("item"));

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the checks below need neither a shown window nor
    // the event loop.
    QApplication::sendEvent(child, &press);
    EXPECT_EQ(child->presses, 1);
    EXPECT_EQ(trace.lines, (QStringList{"item:in:item", "item:cursor:"}));

    trace.lines.clear();
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(child, &out);
    EXPECT_EQ(trace.lines, (QStringList{"item:out:item"}));

    trace.lines.clear();
    // A move passes through the same filter but says nothing about focus, so the trace has to stay
    // empty.
    QMouseEvent move(QEvent::MouseMove, QPointF(6, 6), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(child, &move);
    EXPECT_TRUE(trace.lines.isEmpty());
}

TEST_F(LayoutItemTest, savedRecordLoadsBackTheSubTypeAndForgetsTheCursor)
{
    LayoutItem item;
    StViewInfo loaded;
    loaded.subType = 4;
    item.loadViewInfo(&loaded, StLayoutContext());
    // Calling the slot by name works whatever its access level, and the assertion stops the test
    // if the name does not resolve.
    ASSERT_TRUE(QMetaObject::invokeMethod(&item, "slotCursorGotFocus", Q_ARG(QString, QStringLiteral("c3"))));
    ASSERT_EQ(item.cursorId(), QStringLiteral("c3"));

    StViewInfo saved;
    // These fields are filled with values other than the expected ones, so the checks show that
    // saving resets them and does not merely leave them untouched.
    saved.scanId = 2;
    saved.noDataCursor = false;
    saved.options.appendChild(saved.options.createElement(QStringLiteral("options")));
    item.saveViewInfo(&saved);
    EXPECT_EQ(saved.className, QStringLiteral("LayoutItem"));
    EXPECT_EQ(saved.subType, 4);
    EXPECT_EQ(saved.scanId, -1);
    EXPECT_TRUE(saved.noDataCursor);
    EXPECT_TRUE(saved.options.isNull());

    LayoutItem other;
    other.loadViewInfo(&saved, StLayoutContext());
    EXPECT_EQ(other.subType(), 4);
    EXPECT_TRUE(other.cursorId().isEmpty());
    // This item still holds "c3" from above, so loading has to clear it, and to a null string, not
    // just an empty one.
    item.loadViewInfo(&saved, StLayoutContext());
    EXPECT_TRUE(item.cursorId().isNull());
}

TEST_F(LayoutItemTest, titleOverrideNeedsNoOpenFileAndAMissingViewThrows)
{
    SolidItem item;
    item.setIds(QStringLiteral("noSuchFile"), QStringLiteral("noSuchView"));
    // Without an override the title is looked up through the file and view ids, and the lookup
    // throws. With one, the same ids do no harm because the override is returned first.
    EXPECT_THROW(item.title(), zor::param::ChildNotFoundException);
    item.setTitleOverride(QStringLiteral("My view"));
    EXPECT_EQ(item.title(), QStringLiteral("My view"));
}

// --- containers ---

class LayoutContainerTest : public LayoutItemTest
{
};

// Shows the container in an active window that does not hand it the focus.
void showActive(QWidget& window, LayoutContainer& container)
{
    // Places the container inside a larger window and waits until that window is active. The wait
    // matters because frameLineColour expects the active palette colours. A failed assertion marks
    // the test as failed but leaves this helper alone, not the calling test.
    window.resize(80, 60);
    container.setGeometry(10, 10, 60, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_FALSE(container.hasFocus());
}

// The colour of the frame line of a shown, active container.
QColor frameLineColour(LayoutContainer& container)
{
    const QImage image = container.grab().toImage();
    // Column 0 at half height lies on the left frame line, which is 1 wide; a container 40 high is
    // read at row 20. The row is taken from the image, so it stays in the middle if the grab is
    // scaled.
    return image.pixelColor(0, image.height() / 2);
}

TEST_F(LayoutContainerTest, frameIsAPlainStyledPanelThatTakesFocusOnClick)
{
    LayoutContainer container;
    // QFrame combines shape and shadow in one number: StyledPanel is 6 and Plain is 16, which
    // gives 22.
    EXPECT_EQ(container.frameStyle(), 22);
    EXPECT_EQ(container.lineWidth(), 1);
    EXPECT_EQ(container.midLineWidth(), 3);
    EXPECT_EQ(container.minimumSize(), QSize(10, 10));
    EXPECT_EQ(container.focusPolicy(), Qt::ClickFocus);
    auto* box = qobject_cast<QBoxLayout*>(container.layout());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->spacing(), 0);
    EXPECT_EQ(box->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_TRUE(container.isContainer());
}

TEST_F(LayoutContainerTest, frameLineShowsTheActiveWindowTextOfItsPalette)
{
    struct Case
    {
        int uiPalette;
        bool focused;
        QColor line;
    };
    // Unfocused, the line follows the preference: white on dark, black on light. Focused, it is
    // blue under both.
    const Case cases[] = {{0, false, Qt::white}, {1, false, Qt::black}, {0, true, frameBlue}, {1, true, frameBlue}};
    for (const Case& c : cases) {
        // Has to precede the construction of the container, which takes its palette from the
        // preference at that moment.
        setUiPalette(c.uiPalette);
        QWidget window;
        // The window is the parent and deletes the container at the end of each round.
        auto* container = new LayoutContainer(&window);
        showActive(window, *container);
        if (c.focused)
            container->notifyFocusIn();
        EXPECT_EQ(frameLineColour(*container), c.line) << c.uiPalette << " " << c.focused;
    }
}

TEST_F(LayoutContainerTest, forwardsIdentityAndQuestionsToItsChildAndFallsBackWithoutOne)
{
    LayoutContainer container;
    // Created without a parent; setChild makes the container its parent and so its owner.
    auto* item = new SolidItem;
    item->setIds(QStringLiteral("file"), QStringLiteral("view"));
    item->setCursor(QStringLiteral("c1"));
    item->dependents = 2;
    container.setChild(item);
    EXPECT_EQ(item->parentWidget(), &container);
    EXPECT_EQ(container.viewId(), QStringLiteral("view"));
    EXPECT_EQ(container.fileId(), QStringLiteral("file"));
    EXPECT_EQ(container.cursorId(), QStringLiteral("c1"));
    EXPECT_EQ(container.dependentViewCount(), 2);

    StViewInfo record;
    record.subType = 3;
    // Loading goes through to the child, as its sub type shows. Saving does too: the record gets
    // the class name SolidItem and not that of the container.
    container.loadViewInfo(&record, StLayoutContext());
    EXPECT_EQ(item->subType(), 3);
    StViewInfo saved;
    container.saveViewInfo(&saved);
    EXPECT_EQ(saved.className, QStringLiteral("SolidItem"));

    // One call marks both the container and its child as focused.
    container.setFocused(true);
    EXPECT_TRUE(container.focused());
    EXPECT_TRUE(item->focused());

    QPointer<SolidItem> watched(item);
    int destroyed = 0;
    QObject::connect(item, &QObject::destroyed, [&] { ++destroyed; });
    // Removing the child deletes it before setChild returns: no event loop runs before the pointer
    // is checked. The counter confirms a single deletion.
    container.setChild(nullptr);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(container.child(), nullptr);
    EXPECT_TRUE(container.viewId().isEmpty());
    // With no child the answers fall back to empty ids, no dependent views and consent to closing.
    EXPECT_EQ(container.dependentViewCount(), 0);
    EXPECT_TRUE(container.confirmClose());
    container.setFocused(false);
    EXPECT_FALSE(container.focused());
}

TEST_F(LayoutContainerTest, replacingTheChildDeletesThePreviousOnceAndKeepsTheNewInTheLayout)
{
    LayoutContainer container;
    auto* first = new SolidItem;
    int destroyed = 0;
    QObject::connect(first, &QObject::destroyed, [&] { ++destroyed; });
    container.setChild(first);
    auto* second = new SolidItem;
    container.setChild(second);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(container.child(), second);
    // One entry means the layout has dropped the deleted child's place as well as gained the new
    // one.
    EXPECT_EQ(container.layout()->count(), 1);
    EXPECT_EQ(container.layout()->itemAt(0)->widget(), second);
}

TEST_F(LayoutContainerTest, nestedContainersAnswerCloseConfirmationWithTheInnermostItem)
{
    LayoutContainer outer;
    auto* inner = new LayoutContainer;
    auto* item = new SolidItem;
    item->closeAnswer = false;
    inner->setChild(item);
    // The question travels from outer to inner to the item, and the item's answer comes back
    // unchanged through both levels, first false and then true.
    outer.setChild(inner);
    EXPECT_FALSE(outer.confirmClose());
    item->closeAnswer = true;
    EXPECT_TRUE(outer.confirmClose());
}

TEST_F(LayoutContainerTest, closeRequestsLeaveTheContainerWithTheirForceFlag)
{
    LayoutContainer container;
    container.setObjectName(QStringLiteral("container"));
    auto* item = new SolidItem;
    container.setChild(item);
    SignalTrace trace;
    trace.watch(&container, QStringLiteral("container"));

    Q_EMIT item->signalCloseEvent(true);
    // Called without an argument, the slot reports a close that is not forced, hence the "false"
    // in the second line.
    ASSERT_TRUE(QMetaObject::invokeMethod(&container, "slotCloseEvent"));
    EXPECT_EQ(trace.lines, (QStringList{"container:close:true", "container:close:false"}));
}

TEST_F(LayoutContainerTest, childFocusAnnouncesTheContainerBeforeTheItemsCursorAndTurnsTheLineBlue)
{
    QWidget window;
    auto* cell = new LayoutContainer(&window);
    LayoutContainer& container = *cell;
    container.setObjectName(QStringLiteral("container"));
    auto* item = new SolidItem;
    item->setObjectName(QStringLiteral("item"));
    item->setCursor(QStringLiteral("c5"));
    container.setChild(item);
    showActive(window, container);
    // Fixes the starting colour, so that the blue seen later is known to come from the focus
    // change.
    ASSERT_EQ(frameLineColour(container), QColor(Qt::white));
    SignalTrace trace;
    trace.watch(&container, QStringLiteral("container"));

    item->notifyFocusIn();
    // The item's focus signal first makes the container announce itself, along with its own cursor
    // id, which is empty. The item then sends its own cursor signal, and the container relays it
    // as c5.
    EXPECT_EQ(trace.lines, (QStringList{"container:in:container", "container:cursor:", "container:cursor:c5"}));
    EXPECT_EQ(frameLineColour(container), frameBlue);

    trace.lines.clear();
    item->notifyFocusOut();
    EXPECT_EQ(trace.lines, (QStringList{"container:out:container"}));
    EXPECT_EQ(frameLineColour(container), QColor(Qt::white));
}

TEST_F(LayoutContainerTest, pictureShowsTheChildsOwnPictureAtItsPlace)
{
    LayoutContainer container;
    auto* item = new SolidItem(nullptr, QColor(10, 200, 30));
    container.setChild(item);
    container.resize(80, 50);
    // Showing the container makes its layout give the child a geometry. The child's picture has
    // the size of the child, so this must happen before the picture is taken.
    container.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&container));

    const QImage picture = container.getPicture().toImage();
    ASSERT_EQ(picture.size(), QSize(80, 50));
    const QRect place = item->geometry();
    ASSERT_FALSE(place.isEmpty());
    EXPECT_EQ(picture.pixelColor(place.center()), QColor(10, 200, 30));
    // The corner is checked as well as the centre, so a picture drawn slightly off its place would
    // be noticed.
    EXPECT_EQ(picture.pixelColor(place.topLeft()), QColor(10, 200, 30));
}

} // namespace
