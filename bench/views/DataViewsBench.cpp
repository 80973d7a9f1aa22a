// The whole repaint of the data views beside the bare work it is measured against: the C-scan and the top view's
// colouring of a slice list and the blit, against a plain table remap of the same pixels and one blit; the A-scan
// trace against drawing its points with QPainter::drawPolyline, its min-max form against drawLines. The floor of
// the trace is a plain line loop writing the same segments' pixels; where Qt's drawing paths were turned off at
// start-up, the trace also runs once in a child of this program on Qt's own choice of paths, to show what it saves.
#include "kit/QtAvx2PathRun.h"
#include "kit/YardstickRatio.h"
#include "ptwutils/lib/QtFillPath.h"
#include "datasource/slice/SliceList.h"
#include "views/draw/AScanTraces.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/H2dDrawer.h"
#include "views/draw/HorizontalScanAssembler.h"
#include "views/draw/OverlayLines.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/IndexMaps.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"
#include "views/StripeListBenchView.h"
#include "views/ViewsBenchEnvironment.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

using zor::QtFillPath;
using zor::datasource::Slice;
using zor::datasource::SliceList;

namespace {

const int dataBenchWidth = 800;
const int dataBenchHeight = 600;
const int dataBenchFrames = 300;

// A stripe view's state over `frames` slices of `line` samples, laid out one column per frame, and the picture a
// paint blits into.
struct DataBenchStripeView : zor::views::bench::StripeListBenchView
{
    explicit DataBenchStripeView(int line)
        : StripeListBenchView(dataBenchWidth, dataBenchHeight, dataBenchFrames, line,
                              [](int s, int k) { return qint16((s * 97 + k * 31) % 32752); })
        , target(dataBenchWidth, dataBenchHeight, QImage::Format_RGB32)
    {}

    QImage target;
};

DataBenchStripeView& dataBenchCScan()
{
    static DataBenchStripeView view(31);
    return view;
}

DataBenchStripeView& dataBenchTopView()
{
    static DataBenchStripeView view(400);
    return view;
}

// The yardstick, once: index, sample, table for every pixel, then one blit.
void remapAndBlitOnce(DataBenchStripeView& view)
{
    view.remapPlainly(dataBenchWidth * dataBenchHeight);
    QPainter painter(&view.target);
    view.drawer->h2dBlit(0, 0, -1, -1, &painter);
}

void plainRemapAndBlit(benchmark::State& run, DataBenchStripeView& view)
{
    for (auto _ : run)
        remapAndBlitOnce(view);
}

// What the C-scan and the top view run for a slice list: the colouring, the grid step, then the paint's blit.
void stripeRepaint(benchmark::State& run, DataBenchStripeView& view)
{
    const void* out = nullptr;
    int outCount = 0;
    zor::bench::YardstickRatio ratio(run);
    ratio.start();
    for (auto _ : run) {
        colorAndDrawStripeList16Bits(&view.dims, &view.state, &view.list, 0, &out, &outCount, nullptr);
        drawGridCallback(&view.dims, &view.state, out, outCount, &out, &outCount, nullptr);
        QPainter painter(&view.target);
        view.drawer->h2dBlit(0, 0, -1, -1, &painter);
        benchmark::DoNotOptimize(out);
    }
    ratio.report("remap", [&] { remapAndBlitOnce(view); });
}

void cScanPlainRemap(benchmark::State& run)
{
    plainRemapAndBlit(run, dataBenchCScan());
}

void cScanRepaint(benchmark::State& run)
{
    stripeRepaint(run, dataBenchCScan());
}

void topViewPlainRemap(benchmark::State& run)
{
    plainRemapAndBlit(run, dataBenchTopView());
}

void topViewRepaint(benchmark::State& run)
{
    stripeRepaint(run, dataBenchTopView());
}

// An A-scan state of `samples` samples over the image width, amplitudes on the full height.
struct DataBenchAScan
{
    DataBenchAScan(int samples, int width)
        : trace(samples)
    {
        drawer = std::make_unique<H2dDrawer>(&widget, width, dataBenchHeight);
        drawer->h2dSetPenSettings(0x00FF00, 1, false);
        state.drawer = drawer.get();
        state.imageWidth = width;
        state.imageHeight = dataBenchHeight;
        state.extendedProperties = &ext;
        state.pixelMap.resize(65536);
        for (int v = -32768; v <= 32767; ++v)
            state.pixelMap[quint16(qint16(v))] = (dataBenchHeight - 1) - (v + 32768) * (dataBenchHeight - 1) / 65535;
        state.indexMap.resize(samples);
        for (int i = 0; i < samples; ++i)
            state.indexMap[i] = int(double(i) * state.imageWidth / samples);
        state.firstSample = 0;
        state.lastSample = samples - 1;
        for (int i = 0; i < samples; ++i)
            trace[i] = short(((i * 2654435761u) >> 16) % 32000 - 16000);
    }

    QWidget widget;
    ExtendedProperties ext;
    ViewDataDims dims;
    ViewState state;
    std::unique_ptr<H2dDrawer> drawer;
    std::vector<short> trace;
};

DataBenchAScan& dataBenchPolylineScan()
{
    // As many time pixels as samples: the polyline form.
    static DataBenchAScan scan(1024, 1024);
    return scan;
}

DataBenchAScan& dataBenchMinMaxScan()
{
    static DataBenchAScan scan(8192, dataBenchWidth);
    return scan;
}

void aScanTrace(benchmark::State& run, DataBenchAScan& scan)
{
    const void* out = nullptr;
    int outCount = 0;
    for (auto _ : run) {
        drawAScanCallback(&scan.dims, &scan.state, scan.trace.data(), int(scan.trace.size()), &out, &outCount, nullptr);
        benchmark::DoNotOptimize(out);
    }
}

// The floor: the trace's segments joined by a plain loop over their pixels, one store each.
void plainLineLoop(QImage& image, const QPolygon& points, QRgb colour)
{
    const int width = image.width();
    const int height = image.height();
    auto* bits = reinterpret_cast<QRgb*>(image.bits());
    const int stride = image.bytesPerLine() / int(sizeof(QRgb));
    for (int i = 1; i < points.size(); ++i) {
        int x0 = points[i - 1].x(), y0 = points[i - 1].y();
        const int x1 = points[i].x(), y1 = points[i].y();
        const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int error = dx + dy;
        for (;;) {
            if (x0 >= 0 && x0 < width && y0 >= 0 && y0 < height)
                bits[y0 * stride + x0] = colour;
            if (x0 == x1 && y0 == y1)
                break;
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x0 += sx;
            }
            if (twice <= dx) {
                error += dx;
                y0 += sy;
            }
        }
    }
}

QPolygon tracePoints(const DataBenchAScan& scan)
{
    QPolygon points;
    for (int i = 0; i < int(scan.trace.size()); ++i)
        points.append(QPoint(scan.state.indexMap[i], scan.state.pixelMap[quint16(scan.trace[i])]));
    return points;
}

void drawFloor(DataBenchAScan& scan, const QPolygon& points)
{
    scan.drawer->lock();
    plainLineLoop(*scan.drawer->h2dImage(), points, scan.drawer->h2dPen().color().rgba());
    scan.drawer->unlock();
}

void aScanPolyline(benchmark::State& run)
{
    DataBenchAScan& scan = dataBenchPolylineScan();
    const QPolygon points = tracePoints(scan);
    zor::bench::YardstickRatio ratio(run);
    ratio.start();
    aScanTrace(run, scan);
    ratio.report("floor", [&] { drawFloor(scan, points); });
    run.SetLabel(QtFillPath::describe().toStdString());
}

void aScanPolylineAgainstQtsAvx2Path(benchmark::State& run)
{
    DataBenchAScan& scan = dataBenchPolylineScan();
    zor::bench::againstQtsAvx2Paths(run, "aScanPolyline", [&](benchmark::State& loop) { aScanTrace(loop, scan); });
}

// The floor itself, for its absolute time.
void plainLineLoopPolyline(benchmark::State& run)
{
    DataBenchAScan& scan = dataBenchPolylineScan();
    const QPolygon points = tracePoints(scan);
    for (auto _ : run)
        drawFloor(scan, points);
}

// The yardstick: the same points, already made, drawn at once.
void plainDrawPolyline(benchmark::State& run)
{
    DataBenchAScan& scan = dataBenchPolylineScan();
    const QPolygon points = tracePoints(scan);
    zor::bench::YardstickRatio ratio(run);
    ratio.start();
    for (auto _ : run) {
        scan.drawer->lock();
        {
            QPainter painter(scan.drawer->h2dImage());
            painter.setPen(scan.drawer->h2dPen());
            painter.drawPolyline(points);
        }
        scan.drawer->unlock();
    }
    ratio.report("floor", [&] { drawFloor(scan, points); });
}

// The min-max lines of the trace's shape, already made.
QVector<QLine> minMaxLines(DataBenchAScan& scan)
{
    QVector<QLine> lines;
    const HorizontalScanAssembler assembler(&scan.state, &scan.state.pixelMap, &scan.state.indexMap);
    for (int x = 0; x < dataBenchWidth; ++x)
        assembler.appendLine(lines, short(-8000 + x), short(8000 - x), x);
    return lines;
}

void drawLinesOnce(DataBenchAScan& scan, const QVector<QLine>& lines)
{
    scan.drawer->lock();
    {
        QPainter painter(scan.drawer->h2dImage());
        painter.setPen(scan.drawer->h2dPen());
        painter.drawLines(lines);
    }
    scan.drawer->unlock();
}

void aScanMinMax(benchmark::State& run)
{
    DataBenchAScan& scan = dataBenchMinMaxScan();
    const QVector<QLine> lines = minMaxLines(scan);
    zor::bench::YardstickRatio ratio(run);
    ratio.start();
    aScanTrace(run, scan);
    ratio.report("draw_lines", [&] { drawLinesOnce(scan, lines); });
}

// The yardstick: the min-max lines, already made, drawn at once.
void plainDrawLines(benchmark::State& run)
{
    DataBenchAScan& scan = dataBenchMinMaxScan();
    const QVector<QLine> lines = minMaxLines(scan);
    for (auto _ : run)
        drawLinesOnce(scan, lines);
}

BENCHMARK(cScanPlainRemap)->Unit(benchmark::kMicrosecond);
BENCHMARK(cScanRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(topViewPlainRemap)->Unit(benchmark::kMicrosecond);
BENCHMARK(topViewRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainDrawPolyline)->Unit(benchmark::kMicrosecond);
BENCHMARK(aScanPolyline)->Unit(benchmark::kMicrosecond);
BENCHMARK(aScanPolylineAgainstQtsAvx2Path)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainLineLoopPolyline)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainDrawLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(aScanMinMax)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return zor::views::bench::runOffscreenBenchmarks(argc, argv);
}
