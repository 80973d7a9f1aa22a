// The per-pixel and per-sample work of the colourings and index maps, each beside the bare loop it is measured
// against: a plain remap (index, sample, table) of the same pixels, a plain table loop, a plain fill of the vectors.
// Each benchmark builds its own state: one that rewrites an index map never changes what another reads, whatever
// order they run in; each prints its ratio to its yardstick, timed in the same run.
#include "kit/YardstickRatio.h"
#include "datasource/slice/SliceList.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/H2dDrawer.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/IndexMaps.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"
#include "views/StripeListBenchView.h"
#include "views/ViewsBenchEnvironment.h"

#include <QImage>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using zor::datasource::Slice;
using zor::datasource::SliceList;

namespace {

// Measures four operations, two image colourings, one line colouring and two index-map builders,
// and reports each against a simple loop of similar size. The measured benchmarks follow one
// pattern: build local state, start a YardstickRatio, run the state loop, then hand the ratio a
// callable that does the plain work. The same plain loops are also registered on their own, under
// the names passed to report, so their absolute times appear beside the ratios. Results go through
// DoNotOptimize, which keeps the compiler from dropping work nobody reads.
const int colouringBenchWidth = 800;
const int colouringBenchHeight = 600;
const int colouringBenchSlices = 300;
const int colouringBenchStripe = 400;
const int colouringBenchBeams = 31;
const int colouringBenchSamples = 1024;

// A view state with its picture, colour table and a stripe-list index map of 300 slices of 400 samples.
struct ColouringBenchView : zor::views::bench::StripeListBenchView
{
    // The lambda gives sample k of slice s. Its largest sum is 299 * 97 + 399 * 31 = 41,372, so
    // the modulus never wraps here and the samples run from -32,768 to 8,604.
    ColouringBenchView()
        : StripeListBenchView(colouringBenchWidth, colouringBenchHeight, colouringBenchSlices, colouringBenchStripe,
                              [](int s, int k) { return qint16((s * 97 + k * 31) % 65536 - 32768); })
    {}
};

// The yardstick: index, sample, table, for every pixel.
void plainRemap(benchmark::State& run)
{
    ColouringBenchView view;
    for (auto _ : run)
        view.remapPlainly(colouringBenchWidth * colouringBenchHeight);
}

void stripeListColouring(benchmark::State& run)
{
    ColouringBenchView view;
    const void* out = nullptr;
    int outCount = 0;
    zor::bench::YardstickRatio ratio(run);
    // Started after the view is built, so that the setup stays out of the measured span.
    ratio.start();
    for (auto _ : run) {
        colorAndDrawStripeList16Bits(&view.dims, &view.state, &view.list, 0, &out, &outCount, nullptr);
        benchmark::DoNotOptimize(out);
    }
    // The yardstick remaps all 480,000 pixels of the same view, so both sides share one index map,
    // sample set and colour table.
    ratio.report("plainRemap", [&] { view.remapPlainly(colouringBenchWidth * colouringBenchHeight); });
}

void indexedImageColouring(benchmark::State& run)
{
    ColouringBenchView view;
    const void* out = nullptr;
    int outCount = 0;
    zor::bench::YardstickRatio ratio(run);
    ratio.start();
    for (auto _ : run) {
        // Takes the samples as one flat run with its length, where the stripe-list colouring takes
        // the list object.
        colorAndDrawIndexedImage16Bits(&view.dims, &view.state, view.flat.data(), int(view.flat.size()), &out,
                                       &outCount, nullptr);
        benchmark::DoNotOptimize(out);
    }
    ratio.report("plainRemap", [&] { view.remapPlainly(colouringBenchWidth * colouringBenchHeight); });
}

struct ColouringBenchLine
{
    ColouringBenchLine()
        : samples(colouringBenchBeams * colouringBenchSamples)
    {
        // i is unsigned, so subtracting 32,768 can wrap, and the cast to 16 bits brings back the
        // signed value: i = 0 gives -32,768, i = 500 gives 32,732, and i = 501 wraps to 95 and
        // gives -32,673.
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = qint16((i * 131) % 65536 - 32768);
        // A whole view is built just for its colour table and destroyed at the end of this
        // statement; the line keeps the table through its own vector.
        state.colorTable = ColouringBenchView().state.colorTable;
        state.colorLineLength = int(samples.size());
        state.amplitudeThreshold = 100;
    }

    // The yardstick: one table lookup per sample into the line.
    void lookUpPlainly()
    {
        // data() is called once, ahead of the loop, so a possible detach of the Qt vector is not
        // repeated per sample; constData() never detaches.
        QRgb* dst = plainOut.data();
        const QRgb* table = state.colorTable.constData();
        const int n = int(samples.size());
        for (int i = 0; i < n; ++i)
            dst[i] = table[paletteIndex16Bits(samples[i])];
        benchmark::DoNotOptimize(dst);
    }

    ViewDataDims dims;
    ViewState state;
    std::vector<qint16> samples;
    // Must stay declared after samples: members are initialised in declaration order, and this
    // size is read from that vector.
    QVector<QRgb> plainOut = QVector<QRgb>(int(samples.size()));
};

void plainTableLoop(benchmark::State& run)
{
    ColouringBenchLine line;
    for (auto _ : run)
        line.lookUpPlainly();
}

void lineColouring(benchmark::State& run)
{
    ColouringBenchLine line;
    zor::bench::YardstickRatio ratio(run);
    ratio.start();
    for (auto _ : run) {
        // No output pointers are passed; the coloured line is picked up from state.colorLine
        // instead.
        colorData16Bits(&line.dims, &line.state, line.samples.data(), int(line.samples.size()), nullptr, nullptr,
                        nullptr);
        benchmark::DoNotOptimize(line.state.colorLine.data());
    }
    ratio.report("plainTableLoop", [&] { line.lookUpPlainly(); });
}

// The yardstick of the maps: one write per entry of the same vector.
void fillPlainly(QVector<int>& map)
{
    int* m = map.data();
    const int n = map.size();
    for (int i = 0; i < n; ++i)
        m[i] = i;
    benchmark::DoNotOptimize(m);
}

void plainFillOfTheImageMap(benchmark::State& run)
{
    ColouringBenchView view;
    for (auto _ : run)
        fillPlainly(view.state.indexMap);
}

void linesByColumnMap(benchmark::State& run)
{
    ColouringBenchView view;
    // A separate vector, so the yardstick does not write over the map built by the measured call.
    QVector<int> plainMap;
    zor::bench::YardstickRatio ratio(run);
    ratio.start();
    for (auto _ : run) {
        indexMapLinesByColumn(&view.dims, &view.state);
        benchmark::DoNotOptimize(view.state.indexMap.data());
    }
    // Sized after the loop from the finished map, so both sides cover the same number of entries,
    // and before report, so the allocation is not part of the yardstick.
    plainMap.resize(view.state.indexMap.size());
    ratio.report("plainFillOfTheImageMap", [&] { fillPlainly(plainMap); });
}

// Writes as many entries as the two A-scan maps hold, 65,536 + 1,024 = 66,560 per call. The shifts
// keep both fills within 0 to 511, as 65,535 >> 7 and 1,023 >> 1 are both 511.
struct AScanMapsPlainFill
{
    void operator()()
    {
        int* p = pixels.data();
        for (int i = 0; i < 65536; ++i)
            p[i] = i >> 7;
        int* s = samples.data();
        for (int i = 0; i < colouringBenchSamples; ++i)
            s[i] = i >> 1;
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(s);
    }

    // The parentheses matter: they ask for 65,536 zeroed entries, while braces would make a vector
    // holding the single value 65,536.
    QVector<int> pixels = QVector<int>(65536);
    QVector<int> samples = QVector<int>(colouringBenchSamples);
};

void plainFillOfTheAScanMaps(benchmark::State& run)
{
    AScanMapsPlainFill fill;
    for (auto _ : run)
        fill();
}

void aScanMaps(benchmark::State& run)
{
    ViewDataDims dims;
    dims.samplesPerBeam = colouringBenchSamples;
    ViewState state;
    ExtendedProperties ext;
    // The cast keeps the division in floating point: 799 / 1,022 is about 0.78, where integers
    // would give 0. At this scale sample 1,022 falls on pixel 799, the last column.
    ext.pixelsPerSample = double(colouringBenchWidth - 1) / (colouringBenchSamples - 2);
    // The state holds only a pointer, so ext has to outlive every call that uses the state.
    state.extendedProperties = &ext;
    state.imageWidth = colouringBenchWidth;
    state.imageHeight = colouringBenchHeight;
    // Both maps get their sizes before the loop, the same sizes as the vectors of the plain fill.
    state.pixelMap.resize(65536);
    state.indexMap.resize(colouringBenchSamples);
    AScanMapsPlainFill fill;
    zor::bench::YardstickRatio ratio(run);
    ratio.start();
    for (auto _ : run) {
        indexMapAScan(&dims, &state);
        benchmark::DoNotOptimize(state.pixelMap.data());
    }
    ratio.report("plainFillOfTheAScanMaps", fill);
}

// These lines only register the benchmarks during static initialisation; the bodies run later,
// from main. Since each builds its own state, their order is free.
BENCHMARK(plainRemap)->Unit(benchmark::kMicrosecond);
BENCHMARK(stripeListColouring)->Unit(benchmark::kMicrosecond);
BENCHMARK(indexedImageColouring)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainTableLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(lineColouring)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainFillOfTheImageMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(linesByColumnMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainFillOfTheAScanMaps)->Unit(benchmark::kMicrosecond);
BENCHMARK(aScanMaps)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return zor::views::bench::runOffscreenBenchmarks(argc, argv);
}
