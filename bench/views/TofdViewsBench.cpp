// The repaints of the non-corrected sectorial view (31 beams x 256 samples) and of the TOFD view (301 frames with
// its two bands) into 800 x 600, each beside a plain table remap of the same pixels plus one blit; and a hyperbolic
// cursor's draw on the TOFD view of the build's TOFD sample beside QPainter::drawLines of its 120 segments.
#include "config/Config.h"
#include "config/file/File.h"
#include "config/scan/ScanList.h"
#include "config/file/FileList.h"
#include "kit/YardstickRatio.h"
#include "param/Transaction.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/ViewAppearance.h"
#include "views/StripeListBenchView.h"
#include "views/ViewsBenchEnvironment.h"
#include "views/class/tofd/HTOFDView.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/HyperbolicCursor.h"
#include "views/draw/OverlayLines.h"
#include "views/process/PixelScales.h"

#include <QDir>
#include <QImage>
#include <QLine>
#include <QPainter>
#include <QVector>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

using zor::views::bench::StripeListBenchView;

namespace {

const int tofdBenchWidth = 800;
const int tofdBenchHeight = 600;

qint16 tofdBenchSample(int s, int k)
{
    return qint16(((s * 97 + k * 31) % 32752) - 16376);
}

// A view's state over `slices` slices of `line` samples with its picture; the index map as the view lays it out.
struct TofdBenchView : StripeListBenchView
{
    TofdBenchView(int slices, int line)
        : StripeListBenchView(tofdBenchWidth, tofdBenchHeight, slices, line, &tofdBenchSample)
        , target(tofdBenchWidth, tofdBenchHeight, QImage::Format_RGB32)
    {}

    void remapAndBlit()
    {
        remapPlainly(tofdBenchWidth * tofdBenchHeight);
        QPainter painter(&target);
        drawer->h2dBlit(0, 0, -1, -1, &painter);
    }

    QImage target;
};

// One frame of 31 beams by 256 samples, beams down the rows, as one slice.
TofdBenchView& ncsBenchView()
{
    static TofdBenchView v(31, 256);
    static const bool laidOut = [] {
        v.dims.beamCount = 31;
        v.dims.samplesPerBeam = 256;
        CalculateRatioNCSScan(v.dims, v.state);
        indexMapBeamsByRow(&v.dims, &v.state);
        return true;
    }();
    (void)laidOut;
    return v;
}

// 301 frames of 256 samples, one column per frame, with the straightening window and the removal zone.
TofdBenchView& tofdBenchView()
{
    static TofdBenchView v(301, 256);
    static const bool laidOut = [] {
        v.dims.frameQty = 301;
        v.dims.samplesPerBeam = 256;
        v.ext.stripeLength = 256;
        v.ext.stripeCount = 301;
        CalculateRatioTopView(v.dims, v.state);
        v.state.indexMap.fill(0, tofdBenchWidth * tofdBenchHeight);
        indexMapStripesByColumn(&v.dims, &v.state);
        v.state.overlayPolygons = {QPolygonF({{0, 60}, {800, 60}, {800, 90}, {0, 90}, {0, 60}}),
                                   QPolygonF({{0, 50}, {800, 50}, {800, 140}, {0, 140}, {0, 50}})};
        v.state.overlayColors = {QColor(0, 128, 0, 64), QColor(255, 165, 0, 80)};
        return true;
    }();
    (void)laidOut;
    return v;
}

void ncsScanRepaint(benchmark::State& run)
{
    TofdBenchView& view = ncsBenchView();
    const void* out = nullptr;
    int outCount = 0;
    zor::bench::YardstickRatio ratio(run);
    ratio.start();
    for (auto _ : run) {
        colorAndDrawIndexedImage16Bits(&view.dims, &view.state, view.flat.data(), int(view.flat.size()), &out,
                                       &outCount, nullptr);
        drawGridCallback(&view.dims, &view.state, out, outCount, &out, &outCount, nullptr);
        QPainter painter(&view.target);
        view.drawer->h2dBlit(0, 0, -1, -1, &painter);
        benchmark::DoNotOptimize(out);
    }
    ratio.report("remap", [&] { view.remapAndBlit(); });
}

void tofdViewRepaint(benchmark::State& run)
{
    TofdBenchView& view = tofdBenchView();
    const void* out = nullptr;
    int outCount = 0;
    zor::bench::YardstickRatio ratio(run);
    ratio.start();
    for (auto _ : run) {
        colorAndDrawStripeList16Bits(&view.dims, &view.state, &view.list, 0, &out, &outCount, nullptr);
        drawOverlayPolygonsCallback(&view.dims, &view.state, out, outCount, &out, &outCount, nullptr);
        QPainter painter(&view.target);
        view.drawer->h2dBlit(0, 0, -1, -1, &painter);
        benchmark::DoNotOptimize(out);
    }
    ratio.report("remap", [&] { view.remapAndBlit(); });
}

// The TOFD view of the build's TOFD sample (the views stand below the sample's library, hence its file name) in an 800
// x 600 widget, with one hyperbolic cursor in the middle.
struct TofdCursorBench
{
    TofdCursorBench()
    {
        const QString path = QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QStringLiteral("tofdplate.duzozi"));
        {
            zor::param::Transaction guard;
            file = new zor::config::File(zor::config::FileList::instance(), QStringLiteral("tofdBench"));
        }
        file->load(path, true);
        QString scan;
        {
            zor::param::Transaction guard;
            scan = file->config().scans().children().value(0)->objectName();
        }
        view = std::make_unique<HTOFDView>(QStringLiteral("tofdBench"), scan, QString());
        widget.resize(tofdBenchWidth, tofdBenchHeight);
        view->setWidget(&widget);
        view->resumeDrawing();
        {
            // Played, as the window plays a file it opens.
            zor::param::Transaction guard;
            file->config().userState().setValue(zor::config::UserStateValue(zor::enums::UserState::PLAY));
            guard.validateAndCommitOrCancel();
        }
        view->updateAll();
        view->resize(tofdBenchWidth, tofdBenchHeight);
        view->addHyperbolicCursor(-1);
        for (int i = 0; i < view->cursorManager().count(); ++i)
            if (auto* found = dynamic_cast<HyperbolicCursor*>(view->cursorManager().cursorAt(i)))
                cursor = found;
        if (cursor) {
            cursor->updateGeometry();
            cursor->setPosFromData();
            // The line, the target and the arc: the current cursor's labels are text, measured with the labels.
            cursor->setCurrent(false);
        }
    }
    ~TofdCursorBench()
    {
        view.reset();
        zor::param::Transaction guard;
        zor::config::FileList::instance()->removeChild(file);
    }

    zor::config::File* file = nullptr;
    QWidget widget;
    std::unique_ptr<HTOFDView> view;
    HyperbolicCursor* cursor = nullptr;
    QImage target{tofdBenchWidth, tofdBenchHeight, QImage::Format_RGB32};
};

std::unique_ptr<TofdCursorBench> tofdCursorBench;

TofdCursorBench& cursorBench()
{
    if (!tofdCursorBench)
        tofdCursorBench = std::make_unique<TofdCursorBench>();
    return *tofdCursorBench;
}

void hyperbolicCursorDraw(benchmark::State& run)
{
    TofdCursorBench& bench = cursorBench();
    if (!bench.cursor) {
        run.SkipWithError("no hyperbolic cursor on the TOFD sample's view");
        return;
    }
    zor::bench::YardstickRatio ratio(run);
    ratio.start();
    for (auto _ : run) {
        QPainter painter(&bench.target);
        bench.cursor->draw(&painter);
    }
    // The same segments, drawn by one call with the same pen.
    const QVector<int>& arc = bench.cursor->arcOffsets();
    const int x = bench.cursor->position().x();
    QVector<QLine> lines;
    for (int j = -HyperbolicCursor::halfWidth; j < HyperbolicCursor::halfWidth; ++j)
        lines.append(
            QLine(x + j, arc[j + HyperbolicCursor::halfWidth], x + j, arc[j + HyperbolicCursor::halfWidth + 1]));
    ratio.report("drawLines", [&] {
        QPainter painter(&bench.target);
        const int width = int(viewAppearance.cursorLineWidth);
        painter.setPen(QPen(QColor::fromRgb(bench.cursor->color()), width <= 1 ? 0 : width));
        painter.drawLines(lines);
    });
}

} // namespace

BENCHMARK(ncsScanRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(tofdViewRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(hyperbolicCursorDraw)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    zor::views::bench::ViewsBenchEnvironment environment(argc, argv);
    const int result = zor::views::bench::ViewsBenchEnvironment::runBenchmarks(argc, argv);
    // The view and its file go before the environment that holds them.
    tofdCursorBench.reset();
    return result;
}
