// The per-frame path of a view: a slice through renderSlice and one colouring callback into the picture, the blit
// of the picture in the paint, and the coalescing of queued analysis requests.
#include "kit/RatioReporter.h"
#include "datasource/cumulator/Cumulator.h"
#include "datasource/step/StepCreator.h"
#include "layout/palette/GlobalViewPalettes.h"
#include "views/class/HView.h"
#include "views/class/ViewThread.h"
#include "views/draw/H2dDrawer.h"
#include "views/ViewsBenchEnvironment.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <vector>

using namespace zor;

namespace {

// benchColour writes 800 * 600 = 480,000 pixels on the strength of these constants alone, so the
// picture it writes into must be at least this large.
const int benchWidth = 800;
const int benchHeight = 600;
const int benchBeams = 31;
const int benchSamples = 1024;

// Pixel to sample index and sample to colour, as a colouring callback has them.
struct BenchMaps
{
    // Beams lie side by side across the picture and their samples run down it. Pixel (400, 300)
    // gives beam 400 * 31 / 800 = 15 and sample 300 * 1024 / 600 = 512, so index 15 * 1024 + 512 =
    // 15,872. The last pixel (799, 599) gives 30 * 1024 + 1022 = 31,742, inside the 31,744 samples
    // of benchSlice.
    BenchMaps()
        : indexMap(benchWidth * benchHeight)
        , colors(65536)
    {
        for (int y = 0; y < benchHeight; ++y) {
            for (int x = 0; x < benchWidth; ++x)
                indexMap[y * benchWidth + x] =
                    (x * benchBeams / benchWidth) * benchSamples + y * benchSamples / benchHeight;
        }
        for (int i = 0; i < 65536; ++i)
            colors[i] = qRgb(i & 0xFF, (i >> 8) & 0xFF, 128);
    }

    std::vector<int> indexMap;
    std::vector<QRgb> colors;
};

BenchMaps& benchMaps()
{
    static BenchMaps maps;
    return maps;
}

// Leaves the dims, the sample count and the last three arguments unread, which is why
// colouringCallbackAlone can pass null for those three; input must hold at least benchBeams *
// benchSamples samples.
void benchColour(const ViewDataDims*, ViewState* state, const void* input, int, const void**, int*, SliceDrawInfo*)
{
    const auto* samples = static_cast<const hcl::Bucket*>(input);
    const BenchMaps& maps = benchMaps();
    // The pixel pointer is taken under the lock and used only until the unlock, so code that
    // honours the lock never meets a half-written picture.
    state->drawer->lock();
    auto* pixels = reinterpret_cast<QRgb*>(state->drawer->h2dBits());
    const int n = benchWidth * benchHeight;
    // The quint16 cast keeps the lookup inside the 65,536 colours; a sample of -1 becomes 65,535.
    for (int i = 0; i < n; ++i)
        pixels[i] = maps.colors[quint16(samples[maps.indexMap[i]])];
    state->drawer->unlock();
}

class BenchCumulator : public datasource::Cumulator
{
public:
    void input(const datasource::Slice& slice) override { m_slices.slices.append(slice); }
};

class BenchCumulatorCreator : public datasource::StepCreator
{
public:
    datasource::AbstractStepQObject* create(QObject* parent) const override
    {
        auto* step = new BenchCumulator;
        // The QObject parent owns the step and deletes it; with a null parent that falls to the
        // caller.
        step->setParent(parent);
        return step;
    }
};

class BenchView : public HView
{
public:
    // The frame member is declared before widgetInFrame, since the initialiser of the second takes
    // the first as its parent; the frame then owns the widget, so nothing here deletes it.
    explicit BenchView(const QList<datasource::StepCreator*>& creators = {})
        : HView(1, QStringLiteral("bench"), QStringLiteral("scan1"), false, false, cursor::Axis(), cursor::Axis(),
                QString(), creators)
        , widgetInFrame(new QWidget(&frame))
    {
        setWidget(widgetInFrame);
        resumeDrawing();
        mUserState = 1;
        mDataSize = benchBeams * benchSamples * 2;
        resize(benchWidth, benchHeight);
    }
    // The feed is cut here, while the members and overrides of this class still exist, and not
    // left to the base destructor, which runs after they are gone.
    ~BenchView() override { disconnectDataFeed(); }

protected:
    void computeIndexScale() override {}
    void clearBuffers() override {}
    void horizontalLimits(float& start, float& end) const override
    {
        start = 0.0f;
        end = 1.0f;
    }
    void verticalLimits(float& start, float& end) const override
    {
        start = 0.0f;
        end = 1.0f;
    }
    void cursorPosToPixel(const session::CursorPos*, int& x, int& y, bool) override
    {
        x = 0;
        y = 0;
    }
    QPoint dataToPixel(const int& a, const int& b) override { return QPoint(a, b); }
    void createExtendedProperties() override {}

public:
    // Called by the benchmarks that need the view thread, not by the constructor: the paint,
    // palette and bare callback benchmarks do without it.
    void startRendering() { start(); }

    QWidget frame;
    QWidget* const widgetInFrame;

protected:
    void addColouringCallback() override { drawCallbacks.append(&benchColour); }
};

// Sample i holds i * 37 % 16000, so i = 500 gives 18,500 % 16,000 = 2,500. As 37 and 16,000 share
// no factor, every value from 0 to 15,999 occurs.
datasource::Slice benchSlice()
{
    datasource::Slice slice = datasource::Slice::owning(benchBeams * benchSamples);
    hcl::Bucket* samples = slice.mutableSamples();
    for (int i = 0; i < benchBeams * benchSamples; ++i)
        samples[i] = hcl::Bucket((i * 37) % 16000);
    return slice;
}

void renderSliceThroughTheChain(benchmark::State& state)
{
    BenchView view;
    view.startRendering();
    const datasource::Slice slice = benchSlice();
    for (auto _ : state)
        view.viewThread()->renderSlice(slice);
}

void colouringCallbackAlone(benchmark::State& state)
{
    BenchView view;
    const datasource::Slice slice = benchSlice();
    for (auto _ : state) {
        benchColour(&view.viewDataDims(), &view.viewState(), slice.samples(), int(slice.count()), nullptr, nullptr,
                    nullptr);
        // Makes the compiler treat the written pixels as read, so it can't drop the work.
        benchmark::ClobberMemory();
    }
}

QImage benchPicture()
{
    QImage image(benchWidth, benchHeight, QImage::Format_RGB32);
    for (int y = 0; y < benchHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < benchWidth; ++x)
            line[x] = qRgb(x & 0xFF, y & 0xFF, (x + y) & 0xFF);
    }
    return image;
}

void blitOfThePicture(benchmark::State& state)
{
    QWidget widget;
    H2dDrawer drawer(&widget, benchWidth, benchHeight);
    drawer.lock();
    drawer.h2dSetImage(benchPicture());
    drawer.unlock();
    drawer.h2dSetMirror(state.range(0) != 0, false);
    QImage target(benchWidth, benchHeight, QImage::Format_RGB32);
    QPainter painter(&target);
    for (auto _ : state)
        drawer.h2dBlit(0, 0, -1, -1, &painter);
}

void paintWithoutCursors(benchmark::State& state)
{
    BenchView view;
    // The view is never started, so the picture is put into its drawer by hand; drawImageAlone
    // draws the same picture into a target of the same format, which leaves the view's own
    // overhead as the difference.
    view.drawer()->lock();
    view.drawer()->h2dSetImage(benchPicture());
    view.drawer()->unlock();
    QImage target(benchWidth, benchHeight, QImage::Format_RGB32);
    QPainter painter(&target);
    for (auto _ : state)
        view.paint(&painter);
}

void drawImageAlone(benchmark::State& state)
{
    const QImage picture = benchPicture();
    QImage target(benchWidth, benchHeight, QImage::Format_RGB32);
    QPainter painter(&target);
    for (auto _ : state)
        painter.drawImage(0, 0, picture);
}

// Passed to the views by address, so it lives at namespace scope and outlasts them.
BenchCumulatorCreator benchCumulatorCreator;

// Queues an empty call behind what is already waiting and blocks until the thread has run it, so
// earlier queued calls are done by then. The thread needs a running event loop, and calling this
// from that thread itself would deadlock.
void waitForThread(ViewThread* thread)
{
    QMetaObject::invokeMethod(
        thread, [] {}, Qt::BlockingQueuedConnection);
}

void thousandQueuedAnalysisRequests(benchmark::State& state)
{
    BenchView view({&benchCumulatorCreator});
    view.startRendering();
    // Lets the work of the start finish first, so that it is not timed.
    waitForThread(view.viewThread());
    for (auto _ : state) {
        // The method is looked up by its name at run time: after a rename this still compiles, but
        // the call fails and returns false.
        for (int i = 0; i < 1000; ++i)
            QMetaObject::invokeMethod(view.viewThread(), "requestPipelineAnalysisExec", Qt::QueuedConnection);
        waitForThread(view.viewThread());
    }
}

// The cost that coalescing should come down to: the same thousand trips through the queue and one
// analysis request. A ratio near 1 means the thousand requests ran the analysis about once.
void oneRunAndThousandEmptyQueuedCalls(benchmark::State& state)
{
    BenchView view({&benchCumulatorCreator});
    view.startRendering();
    waitForThread(view.viewThread());
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i)
            QMetaObject::invokeMethod(
                view.viewThread(), [] {}, Qt::QueuedConnection);
        QMetaObject::invokeMethod(view.viewThread(), "requestPipelineAnalysisExec", Qt::QueuedConnection);
        waitForThread(view.viewThread());
    }
}

// A four-stop palette named "Rainbow", as the built-in one.
HColorPalette benchPalette()
{
    HColorPalette palette;
    palette.name = QStringLiteral("Rainbow");
    palette.stops = {{0.0, Qt::blue}, {0.33, Qt::green}, {0.66, Qt::yellow}, {1.0, Qt::red}};
    return palette;
}

void setPaletteForced(benchmark::State& state)
{
    globalViewPalettes().insert(QStringLiteral("Rainbow"), benchPalette());
    BenchView view;
    for (auto _ : state)
        view.setPalette(QStringLiteral("Rainbow"), 10.0, 90.0, 100.0, true);
}

// The same ramp painted and copied by hand: the floor of the palette's build.
void gradientTableByHand(benchmark::State& state)
{
    const HColorPalette palette = benchPalette();
    QVector<QRgb> table(8193);
    for (auto _ : state) {
        QImage ramp(8190, 1, QImage::Format_RGB32);
        // The ramp ends at 8184, and the pixels from there to 8189 take the last stop's colour, as
        // a gradient pads beyond its ends by default.
        QLinearGradient gradient(0, 0, 8184, 0);
        gradient.setStops(palette.stops);
        {
            // The inner scope ends the painter before the line is read.
            QPainter painter(&ramp);
            painter.fillRect(ramp.rect(), gradient);
        }
        const auto* line = reinterpret_cast<const QRgb*>(ramp.constScanLine(0));
        std::copy(line, line + 8190, table.begin());
        benchmark::DoNotOptimize(table.data());
    }
}

BENCHMARK(setPaletteForced)->Unit(benchmark::kMicrosecond);
BENCHMARK(gradientTableByHand)->Unit(benchmark::kMicrosecond);
BENCHMARK(renderSliceThroughTheChain)->Unit(benchmark::kMicrosecond);
BENCHMARK(colouringCallbackAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(blitOfThePicture)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(paintWithoutCursors)->Unit(benchmark::kMicrosecond);
BENCHMARK(drawImageAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(thousandQueuedAnalysisRequests)->Unit(benchmark::kMicrosecond);
BENCHMARK(oneRunAndThousandEmptyQueuedCalls)->Unit(benchmark::kMicrosecond);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(renderSliceThroughTheChain, colouringCallbackAlone, "colouring");
ZOR_BENCH_YARDSTICK(setPaletteForced, gradientTableByHand, "by_hand");
ZOR_BENCH_YARDSTICK(paintWithoutCursors, drawImageAlone, "draw_image");
ZOR_BENCH_YARDSTICK(thousandQueuedAnalysisRequests, oneRunAndThousandEmptyQueuedCalls, "empty_calls");

} // namespace

int main(int argc, char** argv)
{
    return zor::views::bench::runOffscreenBenchmarks(argc, argv);
}
