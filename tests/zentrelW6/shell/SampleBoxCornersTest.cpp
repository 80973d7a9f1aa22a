// An annotation box on a raster recording ("Scan and Index", index lines 10 mm apart) reads where it is drawn: on
// every view a phased-array layout offers a box on, and on every line of the raster, a box a user marks and drags
// by its corner has its drawn edges where the view's own rulers read its corners in the annotation table (its
// Center and extent along each ruled axis, its drop zone inside it), and the peak it names lies inside it.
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

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace boxcorners {

using namespace zor;
using shelltest::spin;
using shelltest::raster::boxDimensionOfAxis;
using shelltest::raster::leadingNumber;
using shelltest::raster::Raster;
using shelltest::raster::rulerAt;

const char* const dimensionNames[] = {"Scan", "Index", "Depth"};

class SampleBoxCornersTest :
    public shelltest::raster::BoxRulersWindow<SampleBoxCornersTest>,
    public ::testing::WithParamInterface<QString>
{
protected:
    SampleBoxCornersTest()
        : BoxRulersWindow(QStringLiteral("corners"))
    {}

    // A user's new box on the view, dragged by its lower right corner: its name.
    QString placeBox(HView* view);
    // Checks the view's box on the line the bars show.
    void checkBox(HView* view, const QString& name);
};

QString SampleBoxCornersTest::placeBox(HView* view)
{
    settle(view);
    // The view's menu action: a new box in the middle of the picture, then dragged by its lower right corner.
    const QString name = view->addSquareBox(-1, true);
    EXPECT_FALSE(name.isEmpty());
    if (name.isEmpty())
        return name;
    view->cursorManager().refreshCursorsFromData();
    HViewCursor* box = cursorOf(view, name);
    EXPECT_TRUE(box);
    if (!box)
        return QString();
    QWidget* widget = view->widget();
    QPoint corner;
    EXPECT_TRUE(spin(
        [&] {
            param::Transaction guard;
            session::Box* b = boxNamed(name);
            if (!b || !b->wasPositioned.get().value())
                return false;
            int x = 0;
            int y = 0;
            box->pixelOfPosition(b->point[3u], x, y);
            corner = QPoint(x, y);
            return true;
        },
        5000))
        << "the new box placed";
    settle(view);
    const QPoint to(widget->width() * 7 / 10, widget->height() * 7 / 10);
    double before[2] = {0.0, 0.0};
    {
        param::Transaction guard;
        session::Box* b = boxNamed(name);
        before[0] = b->point[3u]->scanCoordinate(0);
        before[1] = b->point[3u]->scanEncoder();
    }
    drag(view, corner, to);
    // The corner follows the pointer, onto the frame or cell drawn under it: nearer it than half the way it came.
    const int way = (corner - to).manhattanLength();
    QPoint now;
    EXPECT_TRUE(spin(
        [&] {
            param::Transaction guard;
            session::Box* b = boxNamed(name);
            int x = 0;
            int y = 0;
            box->pixelOfPosition(b->point[3u], x, y);
            now = QPoint(x, y);
            return 2 * (now - to).manhattanLength() < way;
        },
        5000))
        << "the corner dragged to " << to.x() << "," << to.y() << " stands at " << now.x() << "," << now.y();
    return name;
}

void SampleBoxCornersTest::checkBox(HView* view, const QString& name)
{
    HViewFrame* frame = frameOf(view);
    ASSERT_TRUE(frame);
    HViewCursor* box = cursorOf(view, name);
    ASSERT_TRUE(box);
    QWidget* widget = view->widget();
    settle(view);
    double left = 0, right = 0, top = 0, bottom = 0;
    ASSERT_TRUE(drawnEdges(view, box, left, right, top, bottom)) << "the box drawn";
    std::map<QString, QString> columns;
    std::string row;
    // Measured: its table texts once the view measured the box where it now stands.
    ASSERT_TRUE(tableColumns(view, name, columns, &row)) << "the box and the preferences";
    SCOPED_TRACE("the table: " + row);
    session::Box* b = nullptr;
    {
        param::Transaction guard;
        b = boxNamed(name);
        ASSERT_TRUE(b);
    }
    const bool measured = !std::isnan(leadingNumber(columns[QStringLiteral("Max")]));
    for (const bool horizontal : {true, false}) {
        const Ruler* ruler = horizontal ? (frame->topRuler()->isVisible() ? frame->topRuler() : frame->bottomRuler())
                                        : (frame->leftRuler()->isVisible() ? frame->leftRuler() : frame->rightRuler());
        ASSERT_TRUE(ruler && ruler->isVisible()) << (horizontal ? "a ruler across" : "a ruler down");
        // A ruler of focal laws' angles or of sound paths reads what the table has no column for.
        const int dimension = boxDimensionOfAxis(int(ruler->axis().type()));
        bool has = false;
        {
            param::Transaction guard;
            has = dimension >= 0 && b->hasDimension(dimension);
        }
        if (!has)
            continue;
        const double first = horizontal ? left : top;
        const double last = horizontal ? right : bottom;
        const double a = rulerAt(ruler, widget, first, horizontal);
        const double z = rulerAt(ruler, widget, last, horizontal);
        // A pixel of the ruler, and half the table's last decimal on each of the two numbers a corner takes.
        const double tolerance = std::abs(rulerAt(ruler, widget, first + 1, horizontal) - a) + 0.01;
        const QString d = QString::fromLatin1(dimensionNames[dimension]);
        SCOPED_TRACE(QStringLiteral("%1 along the ruler %2, drawn at pixels %3..%4, where it reads %5..%6")
                         .arg(d)
                         .arg(horizontal ? QStringLiteral("across") : QStringLiteral("down"))
                         .arg(first)
                         .arg(last)
                         .arg(std::min(a, z), 0, 'f', 2)
                         .arg(std::max(a, z), 0, 'f', 2)
                         .toStdString());
        const double centre = leadingNumber(columns[QStringLiteral("Center ") + d]);
        const double extent = leadingNumber(columns[QString(QChar(0x0394)) + QLatin1Char(' ') + d]);
        ASSERT_FALSE(std::isnan(centre) || std::isnan(extent)) << "the table's Center and extent";
        EXPECT_NEAR(centre - extent / 2, std::min(a, z), tolerance) << "its start in the table";
        EXPECT_NEAR(centre + extent / 2, std::max(a, z), tolerance) << "its end in the table";
        // Its drop zone inside it.
        for (const int which : {1, 2}) {
            const double zone = leadingNumber(columns[QStringLiteral("%1 %2").arg(d).arg(which)]);
            if (std::isnan(zone))
                continue;
            EXPECT_GE(zone, std::min(a, z) - tolerance) << "the drop zone's " << which;
            EXPECT_LE(zone, std::max(a, z) + tolerance) << "the drop zone's " << which;
        }
    }
    // The peak it names, where the view draws it, inside the box, on the merged views too.
    if (measured) {
        int x = 0;
        int y = 0;
        bool valid = false;
        {
            param::Transaction guard;
            // A view of depths keeps its maximum in maxPeak, one of amplitudes in maxDepthValue.
            const session::Peak& peak = b->maxPeak.isPositionValid() ? b->maxPeak : b->maxDepthValue;
            valid = peak.isPositionValid();
            if (valid)
                box->pixelOfPosition(const_cast<session::Peak*>(&peak), x, y);
        }
        EXPECT_TRUE(valid) << "the box's peak";
        if (valid) {
            EXPECT_TRUE(x >= left - 1 && x <= right + 1 && y >= top - 1 && y <= bottom + 1)
                << "its peak drawn at " << x << "," << y << ", the box at " << left << ".." << right << " x " << top
                << ".." << bottom;
        }
    }
}

// A box on every box view of a layout, on every line of the raster: a case a layout, each opens the recording and
// walks its lines, which for every layout together take longer than one case may.
TEST_P(SampleBoxCornersTest, aBoxReadsWhereItIsDrawnOnEveryViewAndLine)
{
    const QString layout = GetParam();
    SCOPED_TRACE(layout.toStdString());
    // The views of one frame on a scan frame every line recorded, the middle one of those.
    ASSERT_NO_FATAL_FAILURE(openAtMiddleFrames(layout));
    std::map<HView*, QString> kept;
    QDoubleSpinBox* bar = indexBar();
    ASSERT_TRUE(bar);
    for (int line = 0; line < raster().lines(); ++line) {
        SCOPED_TRACE(QStringLiteral("Index Frame %1").arg(line + 1).toStdString());
        bar->setValue(line + 1);
        for (HView* view : boxViews()) {
            SCOPED_TRACE(QStringLiteral("view type %1").arg(view->viewType()).toStdString());
            ASSERT_TRUE(spin(
                [&] {
                    param::Transaction guard;
                    session::Cursor* master = session().cursorByName(view->masterCursorName());
                    return master && master->point[0u]->indexFrame() == line;
                },
                5000))
                << "the view on the line";
            // The box marked on the first line and left alone, and a new one on each later line.
            if (line > 0)
                checkBox(view, kept[view]);
            const QString name = placeBox(view);
            ASSERT_FALSE(name.isEmpty());
            if (line == 0)
                kept[view] = name;
            checkBox(view, name);
        }
    }
}

TEST(SampleBoxCornersLayoutsTest, theResourcesHoldLayoutsWithAViewThatOffersABox)
{
    EXPECT_FALSE(shelltest::raster::layoutsOfEveryBoxView().isEmpty()) << "layouts with a view that offers a box";
}

INSTANTIATE_TEST_SUITE_P(Layouts, SampleBoxCornersTest, ::testing::ValuesIn(shelltest::raster::layoutsOfEveryBoxView()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return info.param.section(QLatin1Char('/'), -1).remove(QStringLiteral(".xml")).toStdString();
                         });

} // namespace boxcorners
