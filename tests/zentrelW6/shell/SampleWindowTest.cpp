// The sample recording of the build, opened the way a user opens it, in the real main window.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "sample/SampleMaker.h"
#include "storage/Storage.h"
#include "session/Cursor.h"
#include "session/ViewAppearance.h"
#include "session/view/View2dData.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/hslscan/HSLScan.h"
#include "views/class/hslscan/SectorialScanView.h"
#include "views/draw/HViewCursor.h"
#include "views/process/ViewLookups.h"
#include "zentrelW6/analysis/AnalysisBar.h"
#include "zentrelW6/frame/LayoutFrame.h"
#include "zentrelW6/frame/LayoutFrameMenuBar.h"
#include "zentrelW6/frame/LayoutItemDefault.h"
#include "zentrelW6/sheet/MainTabWidget.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QHash>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPolygon>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>

using zor::shelltest::contrastWithBackground;
using zor::shelltest::onScreen;
using zor::shelltest::spin;
using zor::view::HSLScan;

namespace {

QPoint beyond(const QPoint& from, const QPoint& to, double fraction)
{
    return to + (to - from) * fraction;
}

} // namespace

class SampleWindowTest : public zor::shelltest::OpenedSample
{
};

TEST_F(SampleWindowTest, theSampleOpensInOneSheetOfThreeViewsAndTheSectorialViewPaintsItsFanInPaletteColours)
{
    const QList<HSLScan*> fans = zor::shelltest::viewsOf<HSLScan>(window);
    ASSERT_EQ(fans.size(), 1);
    EXPECT_EQ(zor::shelltest::viewsOf<HAScan>(window).size(), 1);
    EXPECT_EQ(zor::shelltest::viewsOf<HCScan>(window).size(), 1);
    HSLScan* view = fans.first();
    ASSERT_TRUE(
        spin([&] { return view->viewDataDims().beamCount > 0 && view->viewDataDims().samplesPerBeam > 0; }, 10000));
    // The sample's sectorial scan: 40 to 70 degrees in steps of one.
    EXPECT_EQ(view->viewDataDims().beamCount, 31);

    const QSet<QRgb> palette = zor::shelltest::paletteColours(view);
    ASSERT_GT(palette.size(), 16);

    zor::shelltest::hideCursors(view);
    QImage picture;
    zor::shelltest::FanLook look;
    // The rendering thread draws in its own time and the window shows it in its own: the window is read from the
    // X server again until the fan shows or time runs out.
    spin(
        [&] {
            picture = onScreen(window);
            look = zor::shelltest::lookAtTheFan(view, window, picture, palette);
            return look.inside > 0 && look.insideInPalette == look.inside;
        },
        15000);
    ASSERT_FALSE(picture.isNull()) << "the X server gives the window's pixels";
    ASSERT_GE(look.inside, 60) << "the fan lies inside the window";
    EXPECT_EQ(look.insideInPalette, look.inside);

    // Beyond the far end of the middle beam and beside the first beam lies the background, not the palette.
    const int beams = view->viewDataDims().beamCount;
    const int samples = int(view->viewDataDims().samplesPerBeam);
    using zor::shelltest::inWindow;
    const QPoint far =
        beyond(inWindow(view, window, beams / 2, 0), inWindow(view, window, beams / 2, samples - 1), 0.05);
    const QPoint side =
        beyond(inWindow(view, window, beams - 1, samples / 2), inWindow(view, window, 0, samples / 2), 0.15);
    for (const QPoint& p : {far, side}) {
        SCOPED_TRACE(testing::Message() << "outside at " << p.x() << "," << p.y());
        ASSERT_TRUE(
            view->graphicsView()->viewport()->rect().contains(view->graphicsView()->viewport()->mapFrom(window, p)));
        EXPECT_FALSE(palette.contains(picture.pixel(p) | 0xFF000000u));
    }
    EXPECT_EQ(picture.pixel(far), picture.pixel(side));
}

TEST_F(SampleWindowTest, theAScanDrawsTheMiddleBeamsTraceInTheLineColourAndItsTwoGates)
{
    HAScan* view = zor::shelltest::viewOf<HAScan>(window);
    ASSERT_TRUE(view);
    // The view appearance's "aScan/lineColor".
    EXPECT_EQ(viewAppearance.aScanLineColor, 0x00FF00);
    QList<HViewCursor*> gates;
    for (int i = 0; i < view->cursorManager().count(); ++i)
        if (HViewCursor* cursor = view->cursorManager().cursorAt(i);
            cursor && cursor->cursorType() == zor::enums::CursorType::GATE)
            gates.append(cursor);
    ASSERT_EQ(gates.size(), 2);
    const auto placed = [&] {
        for (HViewCursor* gate : gates)
            if (gate->position2() == gate->position3())
                return false;
        return true;
    };
    // A gate's segment is drawn where it lies: most of its points have a pixel of its colour next to them.
    const auto onSegment = [](const QImage& picture, HViewCursor* gate) {
        const QPoint from = gate->position2();
        const QPoint to = gate->position3();
        int lit = 0;
        for (int k = 1; k < 8; ++k) {
            const QPoint p = from + (to - from) * k / 8;
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    near = near || (picture.pixel(p + QPoint(dx, dy)) & 0xFFFFFFu) == (gate->color() & 0xFFFFFFu);
            lit += near ? 1 : 0;
        }
        return lit;
    };
    const auto inside = [](const QImage& picture, HViewCursor* gate) {
        return picture.rect().adjusted(1, 1, -1, -1).contains(gate->position2()) &&
               picture.rect().adjusted(1, 1, -1, -1).contains(gate->position3());
    };
    QImage picture;
    // The gates take their pixels once the first drawing has given the view its scales, and the window shows them
    // at its next paint.
    ASSERT_TRUE(spin(
        [&] {
            picture = onScreen(view->widget());
            if (!placed() ||
                zor::shelltest::countColour(picture, QRgb(viewAppearance.aScanLineColor)) <= picture.width() / 2)
                return false;
            for (HViewCursor* gate : gates)
                if (!inside(picture, gate) || onSegment(picture, gate) < 6)
                    return false;
            return true;
        },
        15000))
        << "no trace in the A-scan (" << zor::shelltest::countColour(picture, QRgb(viewAppearance.aScanLineColor))
        << " pixels), or gates without a place (" << gates.first()->position2().x() << ","
        << gates.first()->position3().x() << " " << gates.last()->position2().x() << ","
        << gates.last()->position3().x() << ")";
    for (HViewCursor* gate : gates) {
        SCOPED_TRACE(gate->objectName().toStdString());
        // The gate's segment lies inside the view, in the gate's colour, away from the trace's colour.
        const QPoint from = gate->position2();
        const QPoint to = gate->position3();
        ASSERT_TRUE(inside(picture, gate)) << from.x() << "," << from.y() << " " << to.x() << "," << to.y() << " in "
                                           << picture.width() << "x" << picture.height();
        ASSERT_GT(std::abs(to.x() - from.x()) + std::abs(to.y() - from.y()), 4);
        EXPECT_NE(gate->color() & 0xFFFFFFu, QRgb(viewAppearance.aScanLineColor));
        EXPECT_GE(onSegment(picture, gate), 6);
    }
}

TEST_F(SampleWindowTest, theCScanOnTheAScansGateG1HasOneColumnPerEncoderStepAndShowsTheHoleInTheGate)
{
    HCScan* view = zor::shelltest::viewOf<HCScan>(window);
    HAScan* aScan = zor::shelltest::viewOf<HAScan>(window);
    ASSERT_TRUE(view && aScan);
    int steps = 0;
    {
        zor::param::Transaction guard;
        zor::session::Cursor* gate = view->model()->masterCursor.tryItem();
        ASSERT_TRUE(gate);
        EXPECT_EQ(gate->shortName.get().value(), QStringLiteral("G1"));
        EXPECT_EQ(gate->ownerView.get().value(), aScan->viewName());
        auto* file = dynamic_cast<zor::config::File*>(
            (*(*zor::param::System::instance())[zor::param::filesName])[view->fileKey()]);
        ASSERT_TRUE(file);
        steps = file->storage().frameCount();
    }
    ASSERT_GE(steps, 300);
    EXPECT_EQ(view->viewDataDims().frameQty, steps);
    // Gate G1 holds the echo of the first hole, a side-drilled hole along the whole scan: a band of strong palette
    // colours across the beams that cross it, in every row of encoder steps; the other beams stay weak.
    ASSERT_GT(view->viewState().colorTable.size(), zor::shelltest::paletteEntries);
    const QHash<QRgb, int> ranks = zor::shelltest::paletteRanks(view->viewState().colorTable);
    zor::shelltest::Band band;
    spin(
        [&] {
            band = zor::shelltest::bandOf(onScreen(view->widget()), ranks);
            return band.shown();
        },
        15000);
    EXPECT_GT(band.rows, 10);
    EXPECT_EQ(band.rowsWithTheHole, band.rows);
    EXPECT_GT(band.strongPixels, band.all / 20);
    EXPECT_LT(band.strongPixels, band.all * 3 / 4) << "the picture is strong everywhere, not only at the hole";
}

TEST_F(SampleWindowTest, theBrightestColoursOfTheFanLieAtTheSamplesHoles)
{
    HSLScan* view = zor::shelltest::viewOf<HSLScan>(window);
    ASSERT_TRUE(view);
    ASSERT_TRUE(spin([&] { return view->viewDataDims().beamCount > 0; }, 10000));
    // A colour's rank: its highest place in the view's colour table, the top of which the strongest echoes take.
    ASSERT_GT(view->viewState().colorTable.size(), zor::shelltest::paletteEntries);
    const QHash<QRgb, int> rank = zor::shelltest::paletteRanks(view->viewState().colorTable);
    double perMm = 0;
    double start = 0;
    {
        zor::param::Transaction guard;
        const zor::config::Scan& scan = zor::view::viewScan(view->viewDataDims());
        perMm = scan.samplesPerMm.get().value();
        start = scan.startPath.get().value();
    }
    // The brightest pixels inside the fan are those of more than 70 % of the table; the places are taken with each
    // grab, as the window settles its layout while the views draw.
    const int beams = view->viewDataDims().beamCount;
    const int samples = int(view->viewDataDims().samplesPerBeam);
    using zor::shelltest::inWindow;
    QList<QPoint> holes;
    QPolygon outline;
    QList<QPoint> brightest;
    spin(
        [&] {
            const QImage picture = onScreen(window);
            holes.clear();
            for (const zor::sample::SampleMaker::Hole& hole : zor::sample::SampleMaker::holes())
                holes.append(inWindow(view, window, hole.beam, int(std::lround((hole.pathMm - start) * perMm))));
            // The fan's outline: along the first beam, across the far ends, back along the last beam.
            outline.clear();
            for (int k = 0; k < samples; k += 8)
                outline << inWindow(view, window, 0, k);
            for (int b = 0; b < beams; ++b)
                outline << inWindow(view, window, b, samples - 1);
            for (int k = samples - 1; k >= 0; k -= 8)
                outline << inWindow(view, window, beams - 1, k);
            const QRect fan = outline.boundingRect();
            brightest.clear();
            for (int y = fan.top(); y <= fan.bottom(); ++y)
                for (int x = fan.left(); x <= fan.right(); ++x) {
                    if (!outline.containsPoint(QPoint(x, y), Qt::OddEvenFill) || !picture.rect().contains(x, y))
                        continue;
                    const auto found = rank.constFind(picture.pixel(x, y) | 0xFF000000u);
                    if (found != rank.constEnd() && *found > zor::shelltest::paletteEntries * 7 / 10)
                        brightest.append(QPoint(x, y));
                }
            // Both holes show before the check.
            int seen = 0;
            for (const QPoint& hole : holes)
                for (const QPoint& p : brightest)
                    if (std::hypot(p.x() - hole.x(), p.y() - hole.y()) <= 3.0) {
                        ++seen;
                        break;
                    }
            return seen == holes.size();
        },
        15000);
    ASSERT_FALSE(brightest.isEmpty()) << "no strong echo in the fan";
    const auto distance = [](const QPoint& a, const QPoint& b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); };
    // Every bright pixel lies at a hole, and every hole has bright pixels, within a few pixels.
    const double near = 8.0;
    for (const QPoint& p : brightest) {
        double closest = 1e9;
        for (const QPoint& hole : holes)
            closest = std::min(closest, distance(p, hole));
        ASSERT_LE(closest, near) << "bright pixel at " << p.x() << "," << p.y();
    }
    for (const QPoint& hole : holes) {
        double closest = 1e9;
        for (const QPoint& p : brightest)
            closest = std::min(closest, distance(p, hole));
        EXPECT_LE(closest, 3.0) << "hole at " << hole.x() << "," << hole.y();
    }
}

// With the default "Normal" background, on the window's own pixels: the values in the analysis bars, the titles of
// the frames that are not active and the hint of an empty cell stand out from what they are drawn on.
TEST_F(SampleWindowTest, theBarsValuesInactiveTitlesAndTheEmptyCellsHintStandOutFromTheirBackground)
{
    ASSERT_TRUE(zor::shelltest::sampleViewsDrawn(window).missing.isEmpty());
    int bars = 0;
    int inactive = 0;
    for (LayoutFrame* frame : window->findChildren<LayoutFrame*>()) {
        for (AnalysisBar* bar : frame->analysisBars()) {
            if (!bar->isVisible())
                continue;
            auto* field = bar->spinBox()->findChild<QLineEdit*>();
            ASSERT_NE(field, nullptr);
            ASSERT_FALSE(field->text().isEmpty());
            ++bars;
            EXPECT_GE(contrastWithBackground(onScreen(field)), 100) << "the value " << qPrintable(field->text());
        }
        if (!frame->titleBar()->isHighlighted()) {
            ++inactive;
            QLabel* title = frame->titleBar()->titleLabel();
            EXPECT_GE(contrastWithBackground(onScreen(title)), 100) << "the title " << qPrintable(title->text());
        }
    }
    EXPECT_GT(bars, 0);
    EXPECT_GT(inactive, 0);
    window->tabWidget()->slotAddTab();
    window->tabWidget()->setCurrentIndex(window->tabWidget()->count() - 1);
    QLabel* hint = nullptr;
    ASSERT_TRUE(spin([&] {
        for (LayoutItemDefault* cell : window->tabWidget()->currentWidget()->findChildren<LayoutItemDefault*>())
            if (cell->isVisible() && cell->textLabel()->isVisible())
                hint = cell->textLabel();
        return hint != nullptr;
    }));
    zor::shelltest::placeOnServer(window);
    EXPECT_GE(contrastWithBackground(onScreen(hint)), 100) << qPrintable(hint->text());
}
