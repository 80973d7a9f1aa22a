// The thickness B-scan's redraw of its four lines over 301 columns of an 800 x 600 picture, against QPainter's
// drawLines of the same segments with the same two pens (the white border, then the line's colour); the encoded
// thickness B-scan's lines drawn again over its 301 held positions for a new layout, against the same. The scrolling
// thickness B-scan's frame (a line written, then its four segments into the scrolled picture) against the plain
// scrolling frame.
#include "kit/YardstickRatio.h"
#include "datasource/slice/SliceList.h"
#include "views/draw/H2dDrawer.h"
#include "views/draw/OverlayLines.h"
#include "views/draw/ScrollPainters.h"
#include "views/process/SliceDrawInfo.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"
#include "views/ViewsBenchEnvironment.h"

#include <QLine>
#include <QPainter>
#include <QPen>
#include <QVector>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <array>
#include <iterator>
#include <memory>

namespace {

// Paints the same four thickness curves through the view's own painters and through plain Qt
// calls, and reports one against the other. One fixed view, filled once, keeps its values as
// slices, as held positions and as ready-made segments, so both redraws and their yardstick work
// on equal data. The strip chart changes with every frame, so its benchmark builds one view for
// the timed side and another for the yardstick.
const int thicknessWidth = 800;
const int thicknessHeight = 600;
const int thicknessColumns = 301;
const int thicknessSamples = 256;

struct ThicknessBenchView
{
    ThicknessBenchView()
    {
        drawer = std::make_unique<H2dDrawer>(&widget, thicknessWidth, thicknessHeight);
        // The state keeps raw pointers to the drawer and to ext, a member of this same object, so
        // the view has to stay where it was built.
        state.drawer = drawer.get();
        state.imageWidth = thicknessWidth;
        state.imageHeight = thicknessHeight;
        state.extendedProperties = &ext;
        ext.depthExtent = thicknessSamples;
        const int colours[4] = {0xFFFFFF, 0xFF3333, 0x0007D0, 0x00FF00};
        std::copy(colours, colours + 4, state.thicknessLineColors);
        // The remainders keep each curve jagged but inside its own range. Column 3 gets thickness
        // 81, minimum 69, maximum 135 and mean 93.
        for (int k = 0; k < thicknessColumns; ++k) {
            zor::datasource::Slice slice = zor::datasource::Slice::owning(thicknessSamples, 0);
            zor::datasource::SliceData& d = slice.data();
            d.thickness = 80 + (k * 7) % 20;
            d.minThickness = 60 + (k * 3) % 10;
            d.maxThickness = 120 + (k * 5) % 30;
            d.meanThickness = 90 + (k * 11) % 15;
            d.samplesPerBeam = thicknessSamples;
            d.noThickness = false;
            list.slices.append(slice);
            // Four values a position, so position k starts at entry 4 * k. The order is that of
            // the slice fields, of the line colours and of the rows below; changing it in one
            // place would pair a curve with another's colour.
            const qint32 held[4] = {d.thickness, d.minThickness, d.maxThickness, d.meanThickness};
            std::copy(held, held + 4, std::back_inserter(ext.positionThickness));
        }
        dims.positionCount[0] = thicknessColumns;
        ext.acquiredPositions.fill(1, thicknessColumns);
        // The same segments as the lines: column centres along the width, depth in pixels per sample.
        const double m = double(thicknessHeight) / thicknessSamples;
        // About 2.66 pixels a column: the first centre falls at x = 1, the second at 3 and the
        // last at 798.
        const double e = double(thicknessWidth) / thicknessColumns;
        for (int c = 0; c < 4; ++c) {
            // Starts at 1 because each segment joins a column to the one before it, which gives
            // 300 segments a line.
            for (int k = 1; k < thicknessColumns; ++k) {
                const auto rowOf = [&](int column) {
                    const zor::datasource::SliceData& d = list.slices.at(column).payload();
                    const int values[4] = {d.thickness, d.minThickness, d.maxThickness, d.meanThickness};
                    // Truncated to a whole row: thickness 81 at 600 / 256 pixels a sample is
                    // 189.8, so row 189.
                    return int(m * values[c]);
                };
                segments[c].append(QLine(int(e * 0.5 + e * (k - 1)), rowOf(k - 1), int(e * 0.5 + e * k), rowOf(k)));
            }
        }
    }

    QWidget widget;
    ViewDataDims dims;
    ViewState state;
    ExtendedProperties ext;
    std::unique_ptr<H2dDrawer> drawer;
    zor::datasource::SliceList list;
    std::array<QVector<QLine>, 4> segments;
};

// Built on the first call and then shared. Callers fetch it before starting their ratio, which
// keeps the filling out of the timed loop.
ThicknessBenchView& thicknessView()
{
    static ThicknessBenchView view;
    return view;
}

void drawSegmentsPlainly(ThicknessBenchView& view)
{
    view.drawer->lock();
    {
        // The inner block ends the painter before the drawer is unlocked, so no painting on the
        // image outlasts the lock.
        QPainter painter(view.drawer->h2dImage());
        // All four borders go down before the first coloured line, so no border covers a
        // neighbour's colour where curves cross. Width 2 over width 4 leaves about one white pixel
        // on each side.
        for (int pass = 0; pass < 2; ++pass) {
            for (int c = 0; c < 4; ++c) {
                painter.setPen(
                    QPen(QColor(pass == 0 ? 0xFFFFFF : view.state.thicknessLineColors[c]), pass == 0 ? 4 : 2));
                painter.drawLines(view.segments[c]);
            }
        }
    }
    view.drawer->unlock();
}

void thicknessLinesRedraw(benchmark::State& run)
{
    ThicknessBenchView& view = thicknessView();
    zor::bench::YardstickRatio ratio(run);
    ratio.start();
    for (auto _ : run)
        drawThicknessListCallback(&view.dims, &view.state, &view.list, 0, nullptr, nullptr, nullptr);
    ratio.report("drawLines", [&] { drawSegmentsPlainly(view); });
}

// The encoded thickness B-scan's lines drawn again over every held position, as a new layout does.
void thicknessHeldLinesRedraw(benchmark::State& run)
{
    ThicknessBenchView& view = thicknessView();
    zor::bench::YardstickRatio ratio(run);
    ratio.start();
    // No slice list is passed: the values come by way of the state's ext, where the constructor
    // stored four for each position and marked all 301 as acquired.
    for (auto _ : run)
        redrawHeldThicknessLines(&view.dims, &view.state);
    ratio.report("drawLines", [&] { drawSegmentsPlainly(view); });
}

// The yardstick timed as a benchmark of its own, which gives its absolute time beside the ratios.
void thicknessPlainDrawLines(benchmark::State& run)
{
    ThicknessBenchView& view = thicknessView();
    for (auto _ : run)
        drawSegmentsPlainly(view);
}

// An 800 x 600 strip chart written one column per frame, stacking back by half its width at the end.
struct ScrollingThicknessBenchView
{
    ScrollingThicknessBenchView()
    {
        drawer = std::make_unique<H2dDrawer>(&widget, thicknessWidth, thicknessHeight);
        state.drawer = drawer.get();
        state.imageWidth = thicknessWidth;
        state.imageHeight = thicknessHeight;
        state.extendedProperties = &ext;
        state.indexMap.resize(thicknessHeight);
        // Spreads 256 colour entries over 600 rows: row 300 reads entry 128 and row 599 entry 255,
        // so the index stays inside colorLine.
        for (int i = 0; i < thicknessHeight; ++i)
            state.indexMap[i] = i * thicknessSamples / thicknessHeight;
        state.colorLine.fill(0xFF204080u, thicknessSamples);
        ext.depthExtent = thicknessSamples;
        ext.scrollStep = thicknessWidth / 2;
        ext.previousPosition = -1;
        const int colours[4] = {0xFFFFFF, 0xFF3333, 0x0007D0, 0x00FF00};
        std::copy(colours, colours + 4, state.thicknessLineColors);
        drawer->h2dClearBuffer();
    }
    // With lines false only the scrolling step runs, so the two kinds of frame differ just by the
    // new values and their four segments. The picture scrolls first, since the segments belong on
    // the column it has just written.
    void frame(bool lines)
    {
        const void* out = nullptr;
        int n = 0;
        scrollWrapColumns(&dims, &state, nullptr, 0, &out, &n, &info);
        if (lines) {
            ++k;
            info.thickness = 80 + (k * 7) % 20;
            info.minThickness = 60 + (k * 3) % 10;
            info.maxThickness = 120 + (k * 5) % 30;
            info.meanThickness = 90 + (k * 11) % 15;
            drawStackedThicknessLinesCallback(&dims, &state, nullptr, 0, &out, &n, &info);
        }
    }

    QWidget widget;
    ViewDataDims dims;
    ViewState state;
    ExtendedProperties ext;
    SliceDrawInfo info;
    std::unique_ptr<H2dDrawer> drawer;
    int k = 0;
};

void thicknessScrollingFrame(benchmark::State& run)
{
    // Not shared between runs, because each frame moves the picture, k and info on.
    ScrollingThicknessBenchView view;
    zor::bench::YardstickRatio ratio(run);
    ratio.start();
    for (auto _ : run)
        view.frame(true);
    ScrollingThicknessBenchView plain;
    ratio.report("scrollFrame", [&] { plain.frame(false); });
}

BENCHMARK(thicknessLinesRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(thicknessHeldLinesRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(thicknessScrollingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(thicknessPlainDrawLines)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Both views hold a QWidget, which needs a Qt application object first, so they are built
    // inside benchmark functions and not at namespace scope.
    return zor::views::bench::runOffscreenBenchmarks(argc, argv);
}
