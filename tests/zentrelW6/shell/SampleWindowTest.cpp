// The sample recording of the build, opened the way a user opens it, in the real main window.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/FileList.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "sample/SampleMaker.h"
#include "views/process/ViewLookups.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/view/View2dData.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewFrame.h"
#include "views/draw/HViewCursor.h"
#include "session/ViewAppearance.h"
#include "views/class/hslscan/HSLScan.h"
#include "views/class/hslscan/SectorialScanView.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QHash>
#include <QFile>
#include <QImage>
#include <QPolygon>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using zor::shelltest::container;
using zor::shelltest::ShownMessages;
using zor::shelltest::spin;
using zor::view::HSLScan;

namespace {

void closeSampleWindows()
{
    for (ZentrelMainWindow* window : container().windows())
        delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    zor::param::Transaction guard;
    while (!zor::config::FileList::instance()->children().isEmpty())
        zor::config::FileList::instance()->removeChild();
}

// The views of the window's frames (a view is no child of its frame's widgets).
template <class V>
QList<V*> viewsOf(QWidget* window)
{
    QList<V*> views;
    for (HViewFrame* frame : window->findChildren<HViewFrame*>())
        if (V* view = dynamic_cast<V*>(frame->view()))
            views.append(view);
    return views;
}

struct SampleCopy
{
    SampleCopy() { QFile::copy(QStringLiteral(ZOR_SAMPLE_DIR "/plate.duzozi"), path()); }
    QString path() const { return dir.filePath(QStringLiteral("plate.duzozi")); }
    QTemporaryDir dir;
};

// Where a sample of a beam lands in the grabbed window.
QPoint inWindow(HSLScan* view, QWidget* window, int beam, int sample)
{
    return view->graphicsView()->viewport()->mapTo(window, view->pixelOfSample(beam, sample));
}

QPoint beyond(const QPoint& from, const QPoint& to, double fraction)
{
    return to + (to - from) * fraction;
}

// The view's cursors (the analysis crosshair lies on the fan) are drawn over the picture; hidden, the grab shows the
// fan alone.
void hideCursors(HSLScan* view)
{
    for (int i = 0; i < HViewCursorManager::maxCursors; ++i)
        if (HViewCursor* cursor = view->cursorManager().cursorAt(i))
            cursor->setVisible(false);
}

struct FanLook
{
    int inside = 0;
    int insideInPalette = 0;
};

// The beam that the A-scan is extracted from: the sectorial view draws its cursor and the A-scan's gates along it.
int extractedBeam(QWidget* window)
{
    const QList<HAScan*> aScans = viewsOf<HAScan>(window);
    if (aScans.isEmpty())
        return -1;
    zor::param::Transaction guard;
    zor::session::Cursor* master = aScans.first()->masterCursor();
    return master && master->pointQty.get().value() > 0 ? master->point[0u]->focalLaw() : -1;
}

// Samples a grid of points inside the fan, away from its edges and off the extracted beam, and counts those that
// carry a palette colour.
FanLook lookAtTheFan(HSLScan* view, QWidget* window, const QImage& picture, const QSet<QRgb>& palette)
{
    FanLook look;
    const int beams = view->viewDataDims().beamCount;
    const int samples = int(view->viewDataDims().samplesPerBeam);
    const int cursorBeam = extractedBeam(window);
    for (int i = 1; i < 10; ++i)
        for (int j = 1; j < 10; ++j) {
            if (beams * i / 10 == cursorBeam)
                continue;
            const QPoint p = inWindow(view, window, beams * i / 10, samples * j / 10);
            if (!picture.rect().contains(p))
                continue;
            ++look.inside;
            look.insideInPalette += palette.contains(picture.pixel(p) | 0xFF000000u) ? 1 : 0;
        }
    return look;
}

// Opens a copy of the sample in a new main window of a fixed size, independent of the platform's screen.
ZentrelMainWindow* openSampleWindow(const SampleCopy& sample)
{
    ZentrelMainWindow* window = container().createMainWindow();
    window->showNormal();
    window->resize(1280, 960);
    if (!window->openFile(sample.path()))
        return nullptr;
    return window;
}

QImage grabbed(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

int countColour(const QImage& picture, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += (picture.pixel(x, y) | 0xFF000000u) == (colour | 0xFF000000u) ? 1 : 0;
    return n;
}

} // namespace

TEST(SampleWindowTest, theSampleOpensInOneSheetOfThreeViewsAndTheSectorialViewPaintsItsFanInPaletteColours)
{
    SampleCopy sample;
    ShownMessages shown;
    ZentrelMainWindow* window = openSampleWindow(sample);
    ASSERT_TRUE(window);

    const QList<HSLScan*> fans = viewsOf<HSLScan>(window);
    ASSERT_EQ(fans.size(), 1);
    EXPECT_EQ(viewsOf<HCScan>(window).size(), 1);
    HSLScan* view = fans.first();
    ASSERT_TRUE(
        spin([&] { return view->viewDataDims().beamCount > 0 && view->viewDataDims().samplesPerBeam > 0; }, 10000));
    // The sample's sectorial scan: 40 to 70 degrees in steps of one.
    EXPECT_EQ(view->viewDataDims().beamCount, 31);

    QSet<QRgb> palette;
    for (QRgb colour : view->viewState().colorTable)
        palette.insert(colour | 0xFF000000u);
    ASSERT_GT(palette.size(), 16);

    hideCursors(view);
    QImage picture;
    FanLook look;
    // The rendering thread draws in its own time; the window is grabbed again until the fan shows or time runs out.
    spin(
        [&] {
            picture = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
            look = lookAtTheFan(view, window, picture, palette);
            return look.inside > 0 && look.insideInPalette == look.inside;
        },
        15000);
    ASSERT_GE(look.inside, 60) << "the fan lies inside the window";
    EXPECT_EQ(look.insideInPalette, look.inside);

    // Beyond the far end of the middle beam and beside the first beam lies the background, not the palette.
    const int beams = view->viewDataDims().beamCount;
    const int samples = int(view->viewDataDims().samplesPerBeam);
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

    QApplication::processEvents();
    EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
    closeSampleWindows();
}

TEST(SampleWindowTest, theAScanDrawsTheMiddleBeamsTraceInTheLineColourAndItsTwoGates)
{
    SampleCopy sample;
    ShownMessages shown;
    ZentrelMainWindow* window = openSampleWindow(sample);
    ASSERT_TRUE(window);
    const QList<HAScan*> aScans = viewsOf<HAScan>(window);
    ASSERT_EQ(aScans.size(), 1);
    HAScan* view = aScans.first();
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
    QImage picture;
    // The gates take their pixels once the first drawing has given the view its scales.
    ASSERT_TRUE(spin(
        [&] {
            picture = grabbed(view->widget());
            return placed() && countColour(picture, QRgb(viewAppearance.aScanLineColor)) > picture.width() / 2;
        },
        15000))
        << "no trace in the A-scan (" << countColour(picture, QRgb(viewAppearance.aScanLineColor))
        << " pixels), or gates without a place (" << gates.first()->position2().x() << ","
        << gates.first()->position3().x() << " " << gates.last()->position2().x() << ","
        << gates.last()->position3().x() << ")";
    for (HViewCursor* gate : gates) {
        SCOPED_TRACE(gate->objectName().toStdString());
        // The gate's segment lies inside the view, in the gate's colour, away from the trace's colour.
        const QPoint from = gate->position2();
        const QPoint to = gate->position3();
        ASSERT_TRUE(picture.rect().contains(from) && picture.rect().contains(to))
            << from.x() << "," << from.y() << " " << to.x() << "," << to.y() << " in " << picture.width() << "x"
            << picture.height();
        ASSERT_GT(std::abs(to.x() - from.x()) + std::abs(to.y() - from.y()), 4);
        EXPECT_NE(gate->color() & 0xFFFFFFu, QRgb(viewAppearance.aScanLineColor));
        int onSegment = 0;
        const int steps = 8;
        for (int k = 1; k < steps; ++k) {
            const QPoint p = from + (to - from) * k / steps;
            bool lit = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    lit = lit || (picture.pixel(p + QPoint(dx, dy)) & 0xFFFFFFu) == (gate->color() & 0xFFFFFFu);
            onSegment += lit ? 1 : 0;
        }
        EXPECT_GE(onSegment, steps - 2);
    }
    QApplication::processEvents();
    EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
    closeSampleWindows();
}

TEST(SampleWindowTest, theCScanOnTheAScansGateG1HasOneColumnPerEncoderStepAndShowsTheHoleInTheGate)
{
    SampleCopy sample;
    ShownMessages shown;
    ZentrelMainWindow* window = openSampleWindow(sample);
    ASSERT_TRUE(window);
    const QList<HCScan*> cScans = viewsOf<HCScan>(window);
    const QList<HAScan*> aScans = viewsOf<HAScan>(window);
    ASSERT_EQ(cScans.size(), 1);
    ASSERT_EQ(aScans.size(), 1);
    HCScan* view = cScans.first();
    int steps = 0;
    {
        zor::param::Transaction guard;
        zor::session::Cursor* gate = view->model()->masterCursor.tryItem();
        ASSERT_TRUE(gate);
        EXPECT_EQ(gate->shortName.get().value(), QStringLiteral("G1"));
        EXPECT_EQ(gate->ownerView.get().value(), aScans.first()->viewName());
        auto* file = dynamic_cast<zor::config::File*>(
            (*(*zor::param::System::instance())[zor::param::filesName])[view->fileKey()]);
        ASSERT_TRUE(file);
        steps = file->storage().frameCount();
    }
    ASSERT_GE(steps, 300);
    EXPECT_EQ(view->viewDataDims().frameQty, steps);
    // Gate G1 holds the echo of the first hole, a side-drilled hole along the whole scan: a band of strong palette
    // colours across the beams that cross it, in every row of encoder steps; the other beams stay weak.
    const QVector<QRgb>& table = view->viewState().colorTable;
    ASSERT_GT(table.size(), 8190);
    QHash<QRgb, int> rank;
    for (int i = 0; i < 8190; ++i)
        rank[table.at(i) | 0xFF000000u] = i;
    const auto strong = [&rank](QRgb p) {
        const auto found = rank.constFind(p | 0xFF000000u);
        return found != rank.constEnd() && *found > 8190 / 2;
    };
    int rowsWithTheHole = 0;
    int rows = 0;
    int strongPixels = 0;
    int all = 0;
    spin(
        [&] {
            const QImage picture = grabbed(view->widget());
            rowsWithTheHole = rows = strongPixels = all = 0;
            for (int y = picture.height() / 10; y < picture.height() * 9 / 10; y += 4) {
                bool seen = false;
                for (int x = 0; x < picture.width(); x += 2) {
                    ++all;
                    const bool s = strong(picture.pixel(x, y));
                    strongPixels += s ? 1 : 0;
                    seen = seen || s;
                }
                ++rows;
                rowsWithTheHole += seen ? 1 : 0;
            }
            return rowsWithTheHole == rows && strongPixels > all / 20;
        },
        15000);
    EXPECT_EQ(rowsWithTheHole, rows);
    EXPECT_GT(strongPixels, all / 20);
    EXPECT_LT(strongPixels, all * 3 / 4) << "the picture is strong everywhere, not only at the hole";
    QApplication::processEvents();
    EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
    closeSampleWindows();
}

TEST(SampleWindowTest, theBrightestColoursOfTheFanLieAtTheSamplesHoles)
{
    SampleCopy sample;
    ShownMessages shown;
    ZentrelMainWindow* window = openSampleWindow(sample);
    ASSERT_TRUE(window);
    const QList<HSLScan*> fans = viewsOf<HSLScan>(window);
    ASSERT_EQ(fans.size(), 1);
    HSLScan* view = fans.first();
    ASSERT_TRUE(spin([&] { return view->viewDataDims().beamCount > 0; }, 10000));
    // A colour's rank: its highest place in the view's colour table, the top of which the strongest echoes take.
    const QVector<QRgb>& table = view->viewState().colorTable;
    ASSERT_GT(table.size(), 8190);
    QHash<QRgb, int> rank;
    for (int i = 0; i < 8190; ++i)
        rank[table.at(i) | 0xFF000000u] = i;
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
    QList<QPoint> holes;
    QPolygon outline;
    QList<QPoint> brightest;
    spin(
        [&] {
            const QImage picture = grabbed(window);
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
                    if (found != rank.constEnd() && *found > 8190 * 7 / 10)
                        brightest.append(QPoint(x, y));
                }
            // Both holes show before the check.
            int shown = 0;
            for (const QPoint& hole : holes)
                for (const QPoint& p : brightest)
                    if (std::hypot(p.x() - hole.x(), p.y() - hole.y()) <= 3.0) {
                        ++shown;
                        break;
                    }
            return shown == holes.size();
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
    QApplication::processEvents();
    EXPECT_TRUE(shown.messages.isEmpty()) << qPrintable(shown.messages.value(0).text);
    closeSampleWindows();
}
