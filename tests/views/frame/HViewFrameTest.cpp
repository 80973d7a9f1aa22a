/*
 * Drives an HViewFrame through its calls, key presses and posted events, and checks numbering,
 * grid cells, rulers, background, painting and notifications. Most tests get the frame from
 * load(), where the fixture's factory override supplies the test view; two build the frame
 * themselves and hand it a view with setView(). Notifications are sent with ViewNotify(), and the
 * event loop is then run before rulers, widget or counted events are examined. Preference changes
 * sit in a transaction that ends before the frame is grabbed.
 */
#include "views/class/HViewFrame.h"

#include "views/frame/HViewFrameTestKit.h"
#include "param/model/Prefs.h"
#include "support/ErrorLog.h"
#include "views/class/HViewInfoBar.h"
#include "views/class/HViewWidget.h"
#include "views/ViewsTestKit.h"
#include "views/class/ViewFrameNumbers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QImage>
#include <QKeyEvent>
#include <QMap>
#include <QPaintEvent>

using namespace zor;
using zor::test::ErrorLog;
using zor::views::test::FrameFixture;
using zor::views::test::TestView;

namespace {

class HViewFrameCellTest : public FrameFixture
{
protected:
    // The rect is in grid units: x is the column, y the row, width the column span and height the
    // row span. QRect(0, 0, 6, 1) is therefore the first row across six columns.
    static QRect cellOf(HViewFrame& frame, QWidget* widget)
    {
        const int index = frame.gridLayout()->indexOf(widget);
        // A widget outside the layout gives a null rect, which matches neither cell the tests
        // expect.
        if (index < 0)
            return QRect();
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        frame.gridLayout()->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        return QRect(column, row, columnSpan, rowSpan);
    }

    static void setPrefs(const QString& name, const QVariant& value)
    {
        param::Transaction guard;
        param::Prefs::instance()->findChild(name)->setValue(value);
    }
};

// Records the steps and scrolls the keys ask for, with the zoom mode each one met.
class KeyView : public TestView
{
public:
    using TestView::TestView;

    // QString::arg() prints a bool as 1 or 0, so a forward step in zoom mode reads "step 1 zoom
    // 1". The mode is read during the call, which shows whether the widget switched it before or
    // after stepping.
    void wheelStep(bool forward) override { calls.append(QString("step %1 zoom %2").arg(forward).arg(zoomMode())); }
    void stepKey(int step, int direction) override
    {
        calls.append(QString("arrow %1 %2 zoom %3").arg(step).arg(direction).arg(zoomMode()));
    }
    void zoomKeyRepeat() override { calls.append(QString("repeat zoom %1").arg(zoomMode())); }

    QStringList calls;
};

// Delivery is synchronous, so the event can live on the stack. Qt passes a key press that a widget
// ignores on to its parents, so false means that no widget up to the window accepted it.
bool sendKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
    QCoreApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

} // namespace

TEST_F(HViewFrameCellTest, aNewFrameTakesTheLowestFreeNumberAndTheTwoHundredAndFirstNone)
{
    // With a, b and c on 1, 2 and 3, destroying b leaves a hole below c. The next frame must then
    // take 2, index 1, and not 4.
    auto a = load(1);
    auto b = load(1);
    auto c = load(1);
    const int second = b->number();
    EXPECT_EQ(b->frameIndex(), a->frameIndex() + 1);
    b.reset();
    auto d = load(1);
    EXPECT_EQ(d->number(), second);
    EXPECT_EQ(d->frameIndex(), second - 1);

    // Uses up the numbers that are still free; claim() answers -1 once none is left. The claimed
    // ones are kept in a list because no frame will give them back.
    QList<int> taken;
    for (int n = ViewFrameNumbers::claim(); n != -1; n = ViewFrameNumbers::claim())
        taken.append(n);
    {
        // Without a free number the index is -1 while number() still reads 1. That 1 belongs to
        // someone else, so the destructor, run at the end of this block, must not release it.
        auto extra = load(1);
        EXPECT_EQ(extra->frameIndex(), -1);
        EXPECT_EQ(extra->number(), 1);
    }
    // The extra frame freed nothing.
    EXPECT_EQ(ViewFrameNumbers::claim(), -1);
    // The pool outlives this test; without the release, frames built later in the same run would
    // get index -1.
    for (int n : taken)
        ViewFrameNumbers::release(n);
}

TEST_F(HViewFrameCellTest, rulerRequestsOfABurstAdjustEverySideTheyAskedFor)
{
    auto frame = load(1);
    ASSERT_NE(frame->view(), nullptr);
    TestView* view = viewOf(*frame);
    // Delivers what loading has posted, so that the burst below starts with no ruler event
    // pending.
    QCoreApplication::processEvents();
    // The horizontal range belongs to the top ruler and the vertical one to the left. The numbers
    // all differ, so swapped axes or ends would show.
    view->horizontalStart = 3.0f;
    view->horizontalEnd = 7.0f;
    view->verticalStart = 20.0f;
    view->verticalEnd = 40.0f;
    // Left first, then all: before the mend only the left rulers followed.
    HViewFrame::ViewNotify(frame.get(), nullptr, 1);
    // Code 1 asks for the left rulers and code 0 for all. Both arrive before the event loop runs,
    // so the second has to widen the request already pending; the top ruler reading 3 to 7 proves
    // it.
    HViewFrame::ViewNotify(frame.get(), nullptr, 0);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(frame->leftRuler()->startValue(), 20.0);
    EXPECT_DOUBLE_EQ(frame->leftRuler()->endValue(), 40.0);
    EXPECT_DOUBLE_EQ(frame->topRuler()->startValue(), 3.0);
    EXPECT_DOUBLE_EQ(frame->topRuler()->endValue(), 7.0);

    // Top (2) then left (1): neither request covers the other, so their sides must be added
    // together. It also shows that the first burst left nothing behind that blocks a new one.
    view->horizontalEnd = 9.0f;
    view->verticalEnd = 50.0f;
    HViewFrame::ViewNotify(frame.get(), nullptr, 2);
    HViewFrame::ViewNotify(frame.get(), nullptr, 1);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(frame->leftRuler()->endValue(), 50.0);
    EXPECT_DOUBLE_EQ(frame->topRuler()->endValue(), 9.0);
}

TEST_F(HViewFrameCellTest, relayoutRefusesATinySizeAndShowsOnlyTheRulersOfItsFlags)
{
    auto frame = load(1);
    ASSERT_NE(frame->view(), nullptr);
    frame->SetShowHideRulersGrid(HViewFrame::TopRulerBit | HViewFrame::LeftRulerBit);
    frame->resize(500, 500);
    // isVisible() is false for a child of a hidden window, so without show() the checks for hidden
    // rulers would pass for the wrong reason.
    frame->show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame->topRuler()->isVisible());
    // A size of 1 in either direction is enough for a refusal, and a refused relayout leaves the
    // rulers as they were.
    EXPECT_FALSE(frame->relayout(1, 500));
    EXPECT_FALSE(frame->relayout(500, 1));
    EXPECT_TRUE(frame->topRuler()->isVisible());
    EXPECT_TRUE(frame->leftRuler()->isVisible());
    EXPECT_FALSE(frame->bottomRuler()->isVisible());

    frame->SetShowHideRulersGrid(0);
    EXPECT_TRUE(frame->relayout(500, 500));
    for (Ruler* ruler : {frame->topRuler(), frame->bottomRuler(), frame->leftRuler(), frame->rightRuler()})
        EXPECT_FALSE(ruler->isVisible());
}

TEST_F(HViewFrameCellTest, theTagsBarHasItsOwnRowOnlyInTheWideModes)
{
    auto frame = load(1);
    ASSERT_NE(frame->view(), nullptr);
    frame->resize(400, 300);
    frame->show();
    ASSERT_TRUE(frame->relayout(400, 300));
    // The mode depends on the width the layout gave the view widget, so the test asks the bar for
    // it rather than assuming one. Modes 4, 7 and 8 put the bar in row 0 across six columns;
    // otherwise it sits in the single cell at column 3, row 3.
    const int mode = frame->infoBar()->evaluateScanProportion(frame->viewWidget()->width(), 300, 0);
    const bool ownRow = mode == 4 || mode == 7 || mode == 8;
    EXPECT_EQ(cellOf(*frame, frame->infoBar()), ownRow ? QRect(0, 0, 6, 1) : QRect(3, 3, 1, 1)) << mode;
}

TEST_F(HViewFrameCellTest, theFrameBackgroundFollowsTheUiPalette)
{
    auto frame = load(1);
    frame->resize(200, 150);
    frame->show();
    // The two colours differ, so at least one case needs a real change, whatever palette was set
    // before.
    const struct
    {
        int palette;
        QRgb colour;
    } cases[] = {{1, qRgb(255, 255, 255)}, {0, qRgb(0, 0, 0)}};
    for (const auto& c : cases) {
        {
            param::Transaction guard;
            param::Prefs::instance()->uiPalette()->setValue(
                param::Prefs::UIPalette::TType(enums::Prefs::UIPalette::E(c.palette)));
        }
        QCoreApplication::processEvents();
        const QImage image = frame->grab().toImage();
        // Inside the border, outside the view: the margin of two pixels.
        EXPECT_EQ(image.pixel(1, image.height() / 2) & 0xFFFFFF, c.colour & 0xFFFFFF) << c.palette;
    }
}

TEST_F(HViewFrameCellTest, theFrameDeletesItsViewWithNoTransactionOpen)
{
    // Both flags start at the failing value, so a callback that never runs fails the test.
    bool deleted = false;
    bool openWhileDeleting = true;
    // Must be set before load(), because the factory override copies it into the view as it
    // creates it.
    onViewDestruction = [&] {
        deleted = true;
        openWhileDeleting = param::Transaction::isOwnedByCurrentThread();
    };
    auto frame = load(1);
    ASSERT_NE(frame->view(), nullptr);
    // Taken while the view still exists; a QPointer turns null by itself when its object is
    // deleted.
    QPointer<QThread> thread = frame->view()->viewThread();
    frame.reset();
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(openWhileDeleting);
    // The view's thread went with it.
    EXPECT_TRUE(thread.isNull());
}

TEST_F(HViewFrameCellTest, keysStepZoomOrMoveTheCursorByModifier)
{
    HViewFrame frame;
    auto* view = new KeyView(open.file->objectName(), {});
    view->allowZoom();
    frame.setView(view);
    HViewWidget* widget = frame.viewWidget();
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        QString call;
        bool zoomAfter;
    };
    // With Ctrl, zoom mode is on during the step and off again afterwards. The keypad modifier
    // turns Up and Down into steps, while plain arrows go to stepKey() with direction 2 for
    // vertical and 1 for horizontal.
    const Case cases[] = {
        {Qt::Key_Plus, Qt::ControlModifier, false, "step 1 zoom 1", false},
        {Qt::Key_Equal, Qt::ControlModifier, false, "step 1 zoom 1", false},
        {Qt::Key_Minus, Qt::ControlModifier, false, "step 0 zoom 1", false},
        {Qt::Key_Plus, Qt::NoModifier, false, "step 1 zoom 0", false},
        {Qt::Key_Underscore, Qt::NoModifier, false, "step 0 zoom 0", false},
        {Qt::Key_Down, Qt::KeypadModifier, false, "step 1 zoom 0", false},
        {Qt::Key_Up, Qt::KeypadModifier, false, "step 0 zoom 0", false},
        {Qt::Key_Down, Qt::NoModifier, false, "arrow 1 2 zoom 0", false},
        {Qt::Key_Up, Qt::NoModifier, false, "arrow -1 2 zoom 0", false},
        {Qt::Key_Left, Qt::NoModifier, false, "arrow -1 1 zoom 0", false},
        {Qt::Key_Right, Qt::ShiftModifier, false, "arrow 1 1 zoom 0", false},
        // Holding Z: the press enters zoom mode, the repeat leaves it.
        {Qt::Key_Z, Qt::NoModifier, false, "", true},
        {Qt::Key_Z, Qt::NoModifier, true, "repeat zoom 1", false},
    };
    // The cases share one view, so their order matters: the repeated Z in the last row finds the
    // zoom mode that the row before it switched on.
    for (const Case& c : cases) {
        view->calls.clear();
        EXPECT_TRUE(sendKey(widget, c.key, c.modifiers, c.autoRepeat)) << c.key;
        EXPECT_EQ(view->calls.join(";"), c.call) << c.key;
        EXPECT_EQ(view->zoomMode(), c.zoomAfter) << c.key;
    }
    // Ctrl "+" inside zoom mode stays in it.
    view->setZoomMode(true);
    view->calls.clear();
    sendKey(widget, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(view->calls.join(";"), "step 1 zoom 1");
    EXPECT_TRUE(view->zoomMode());
    // A key the view does not take leaves zoom mode; "C" without a cursor stays ignored for the parent.
    EXPECT_FALSE(sendKey(widget, Qt::Key_C));
    EXPECT_FALSE(view->zoomMode());
    EXPECT_FALSE(sendKey(widget, Qt::Key_PageUp));
}

TEST_F(HViewFrameCellTest, aHiddenWidgetCancelsItsPaint)
{
    auto frame = load(1);
    ASSERT_NE(frame->view(), nullptr);
    frame->resize(200, 150);
    frame->show();
    QCoreApplication::processEvents();
    frame->viewWidget()->setVisible(false);
    EXPECT_TRUE(frame->view()->isDrawingSuspended());
    frame->viewWidget()->setVisible(true);
    // The widget is visible again here and only drawing is suspended, so the paint has to be
    // cancelled because of the suspension itself.
    frame->view()->suspendDrawing();
    ErrorLog log;
    QPaintEvent paint(frame->viewWidget()->rect());
    QCoreApplication::sendEvent(frame->viewWidget(), &paint);
    const std::string text = log.take();
    EXPECT_NE(text.find("HViewWidget::paintEvent cancelled"), std::string::npos) << text;
    // The nearest WARN before the message is also the first in the log, so no other warning came
    // earlier.
    EXPECT_EQ(text.rfind("WARN", text.find("HViewWidget::paintEvent cancelled")), text.find("WARN")) << text;
    // A hide and show round trip must also lift a suspension that was set by hand.
    frame->viewWidget()->setVisible(false);
    frame->viewWidget()->setVisible(true);
    EXPECT_FALSE(frame->view()->isDrawingSuspended());
}

TEST_F(HViewFrameCellTest, hideAndShowNotificationsHideAndShowTheWidget)
{
    auto frame = load(1);
    ASSERT_NE(frame->view(), nullptr);
    frame->show();
    HViewFrame::ViewNotify(frame.get(), nullptr, 7);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->viewWidget()->isVisible());
    HViewFrame::ViewNotify(frame.get(), nullptr, 8);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame->viewWidget()->isVisible());
}

TEST_F(HViewFrameCellTest, aViewWithoutAPictureYetShowsBlackNotAnOldImage)
{
    HViewFrame frame;
    frame.setView(new TestView(open.file->objectName(), {}));
    frame.resize(200, 150);
    frame.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(frame.view()->drawer(), nullptr);
    // A suspended view would cancel the paint, and the image would keep its fill.
    frame.view()->resumeDrawing();
    QImage shown(frame.viewWidget()->size(), QImage::Format_RGB32);
    // A backing store that held something else.
    shown.fill(qRgb(200, 30, 30));
    frame.viewWidget()->render(&shown);
    EXPECT_EQ(zor::views::test::litRect(shown, qRgb(0, 0, 0)), QRect());
}

namespace {

// Counts the frame's own events as they are delivered.
class FrameEventCounter : public QObject
{
public:
    // Runs before the frame handles the event, and returning false lets it through. Swallowing it
    // would keep the frame from completing the request. The range test relies on the event types
    // lying between the two named ends.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() >= HViewFrame::AdjustRulersEvent && event->type() <= HViewFrame::RulerVisibilityEvent)
            ++counts[int(event->type())];
        return false;
    }
    QMap<int, int> counts;
};

} // namespace

TEST_F(HViewFrameCellTest, notificationsPostOneRulerEventPerBurstAndEveryOtherRequestOnce)
{
    auto frame = load(1);
    ASSERT_NE(frame->view(), nullptr);
    QCoreApplication::processEvents();
    struct Case
    {
        QList<int> codes;
        QMap<int, int> events;
        const char* line;
    };
    // In {2, 2, 0} the first request posts the top event and the others join it, so one event of
    // the first type arrives. Code 5 is not merged: two requests give two events. Code 4 posts
    // nothing and logs nothing, while 3 and 10 log an error.
    const Case cases[] = {
        {{0, 1}, {{HViewFrame::AdjustRulersEvent, 1}}, nullptr},
        {{2, 2, 0}, {{HViewFrame::AdjustTopRulersEvent, 1}}, nullptr},
        {{5, 5}, {{HViewFrame::RulerVisibilityEvent, 2}}, nullptr},
        {{9, 6}, {{HViewFrame::RulerIndicatorEvent, 1}, {HViewFrame::ResizePassEvent, 1}}, nullptr},
        {{4}, {}, nullptr},
        {{3}, {}, "ViewNotify: notification not handled"},
        {{10}, {}, "ViewNotify: notification not handled"},
    };
    for (const Case& c : cases) {
        FrameEventCounter counter;
        frame->installEventFilter(&counter);
        ErrorLog log;
        for (int code : c.codes)
            HViewFrame::ViewNotify(frame.get(), nullptr, code);
        QCoreApplication::processEvents();
        frame->removeEventFilter(&counter);
        const std::string lines = log.take();
        // The maps must match exactly, so an unexpected event of another type in the range fails
        // too.
        EXPECT_EQ(counter.counts, c.events) << c.codes.first();
        if (c.line) {
            const size_t at = lines.find(c.line);
            ASSERT_NE(at, std::string::npos) << lines;
            // ERROR must open the message's own line. On the first line rfind() finds no newline
            // and returns npos, and npos + 1 wraps to 0, the start of the text.
            EXPECT_EQ(lines.rfind("ERROR", at), lines.rfind('\n', at) + 1) << lines;
        } else
            EXPECT_EQ(lines.find("not handled"), std::string::npos) << lines;
    }
    // Once handled, a new request posts again.
    FrameEventCounter counter;
    frame->installEventFilter(&counter);
    HViewFrame::ViewNotify(frame.get(), nullptr, 1);
    QCoreApplication::processEvents();
    frame->removeEventFilter(&counter);
    EXPECT_EQ(counter.counts, (QMap<int, int>{{HViewFrame::AdjustLeftRulersEvent, 1}}));
}
