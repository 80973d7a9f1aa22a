// A key step of an annotation box's point along an encoded scan axis, on every view a phased-array layout offers a
// box on: one press moves the point onto the next recorded frame that way, so the annotation table's scan column moves
// by one frame a press and reads the edge the view draws (the views draw a point on its frame's column).
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/prefs/Prefs.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "session/AnnotationMeasures.h"
#include "session/Box.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewFrame.h"
#include "views/class/Ruler.h"
#include "views/draw/HViewCursor.h"
#include "zentrelW6/frame/LayoutContainerViewData2D.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace boxkeystep {

using namespace zor;
using shelltest::spin;
using shelltest::raster::leadingNumber;
using shelltest::raster::Raster;
using shelltest::raster::rulerAt;

class SampleBoxKeyStepTest : public shelltest::raster::BoxRulersWindow<SampleBoxKeyStepTest>
{
protected:
    SampleBoxKeyStepTest()
        : BoxRulersWindow(QStringLiteral("keystep"))
    {}

    // The box's scan start and end as the annotation table reads them, once the view measured it where it stands.
    bool tableScan(HView* view, const QString& name, double& start, double& end)
    {
        std::map<QString, QString> columns;
        if (!tableColumns(view, name, columns))
            return false;
        const double centre = leadingNumber(columns[QStringLiteral("Center Scan")]);
        const double extent = leadingNumber(columns[QString(QChar(0x0394)) + QStringLiteral(" Scan")]);
        if (std::isnan(centre) || std::isnan(extent))
            return false;
        start = centre - extent / 2;
        end = centre + extent / 2;
        return true;
    }
    // The drawn box's scan start and end as the view's scan ruler reads them at its edges.
    bool drawnScan(HView* view, const QString& name, bool horizontal, double& start, double& end, double& pixel)
    {
        HViewFrame* frame = frameOf(view);
        HViewCursor* box = cursorOf(view, name);
        if (!frame || !box)
            return false;
        settle(view);
        double left = 0, right = 0, top = 0, bottom = 0;
        if (!drawnEdges(view, box, left, right, top, bottom))
            return false;
        const Ruler* ruler = horizontal ? (frame->topRuler()->isVisible() ? frame->topRuler() : frame->bottomRuler())
                                        : (frame->leftRuler()->isVisible() ? frame->leftRuler() : frame->rightRuler());
        if (!ruler || !ruler->isVisible() || ruler->axis().type() != enums::Axis::SCAN_ENCODER)
            return false;
        const double first = horizontal ? left : top;
        const double last = horizontal ? right : bottom;
        const double a = rulerAt(ruler, view->widget(), first, horizontal);
        const double z = rulerAt(ruler, view->widget(), last, horizontal);
        pixel = std::abs(rulerAt(ruler, view->widget(), first + 1, horizontal) - a);
        start = std::min(a, z);
        end = std::max(a, z);
        return true;
    }
};

// On every view that offers a box and moves it along an encoded scan axis: a new box (on frames), one press forward
// along the scan and one back on its current point.
TEST_F(SampleBoxKeyStepTest, aKeyStepMovesABoxPointOneFrameAlongTheScan)
{
    const QStringList layouts = shelltest::raster::layoutsOfEveryBoxView();
    ASSERT_FALSE(layouts.isEmpty()) << "layouts with a view that offers a box";
    int checked = 0;
    for (const QString& layout : layouts) {
        SCOPED_TRACE(layout.toStdString());
        // A scan frame every line recorded, the middle one of those, as a user would look at a flaw.
        ASSERT_NO_FATAL_FAILURE(openAtMiddleFrames(layout));
        for (HView* view : boxViews()) {
            SCOPED_TRACE(QStringLiteral("view type %1").arg(view->viewType()).toStdString());
            settle(view);
            const QString name = view->addSquareBox(-1, true);
            ASSERT_FALSE(name.isEmpty());
            view->cursorManager().refreshCursorsFromData();
            HViewCursor* box = cursorOf(view, name);
            ASSERT_TRUE(box);
            ASSERT_TRUE(spin(
                [&] {
                    param::Transaction guard;
                    session::Box* b = boxNamed(name);
                    return b && b->wasPositioned.get().value();
                },
                5000))
                << "the new box placed";
            // The scan along the picture's width or height, as the box moves; a view without one is not of this rule.
            bool horizontal = false;
            double frameStep = 0.0;
            {
                param::Transaction guard;
                session::Box* b = boxNamed(name);
                const cursor::MoveProperties properties = b->moveProperties();
                const bool across = properties.horizontal.type() == enums::Axis::SCAN_ENCODER;
                const bool down = properties.vertical.type() == enums::Axis::SCAN_ENCODER;
                if (!across && !down)
                    continue;
                horizontal = across;
                frameStep = std::abs(b->point[0u]->config()->encoders().scanAxis.step.get().value());
            }
            ASSERT_GT(frameStep, 0.0);
            ++checked;
            double start = 0, end = 0;
            ASSERT_TRUE(tableScan(view, name, start, end)) << "the table's scan columns";
            const QString trace = QStringLiteral("new box: table %1..%2").arg(start, 0, 'f', 2).arg(end, 0, 'f', 2);
            SCOPED_TRACE(trace.toStdString());
            // One press on and one back: the first takes the point a frame on, the second brings it back.
            const Qt::Key keys[2] = {horizontal ? Qt::Key_Right : Qt::Key_Down, horizontal ? Qt::Key_Left : Qt::Key_Up};
            double lastStart = start;
            double lastEnd = end;
            for (int press = 0; press < 2; ++press) {
                SCOPED_TRACE(press == 0 ? "the press on" : "the press back");
                QTest::keyClick(view->widget(), keys[press]);
                double nowStart = lastStart;
                double nowEnd = lastEnd;
                // The table's scan start or end a frame away: wait until the box was measured where it went.
                spin(
                    [&] {
                        return tableScan(view, name, nowStart, nowEnd) && (nowStart != lastStart || nowEnd != lastEnd);
                    },
                    8000);
                const double moved = std::abs(nowStart - lastStart) + std::abs(nowEnd - lastEnd);
                EXPECT_NEAR(moved, frameStep, 0.011)
                    << "the table's scan went from " << lastStart << ".." << lastEnd << " to " << nowStart << ".."
                    << nowEnd << ", a frame is " << frameStep;
                EXPECT_TRUE(std::abs(nowStart - lastStart) < 0.006 || std::abs(nowEnd - lastEnd) < 0.006)
                    << "one edge of the box moved, the other stayed";
                double drawnStart = 0, drawnEnd = 0, pixel = 0;
                ASSERT_TRUE(drawnScan(view, name, horizontal, drawnStart, drawnEnd, pixel)) << "the box drawn";
                // A pixel of the ruler and half the table's last decimal.
                EXPECT_NEAR(nowStart, drawnStart, pixel + 0.01) << "the scan start, drawn at " << drawnStart;
                EXPECT_NEAR(nowEnd, drawnEnd, pixel + 0.01) << "the scan end, drawn at " << drawnEnd;
                lastStart = nowStart;
                lastEnd = nowEnd;
            }
            EXPECT_NEAR(lastStart, start, 0.006) << "back where it was";
            EXPECT_NEAR(lastEnd, end, 0.006) << "back where it was";
        }
    }
    EXPECT_GT(checked, 0) << "views that move a box along an encoded scan";
}

} // namespace boxkeystep
