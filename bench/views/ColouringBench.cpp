// The per-pixel and per-sample work of the colourings and index maps, each beside the bare loop it is measured
// against: a plain remap (index, sample, table) of the same pixels, a plain table loop, a plain fill of the vectors.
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

const int colouringBenchWidth = 800;
const int colouringBenchHeight = 600;
const int colouringBenchSlices = 300;
const int colouringBenchStripe = 400;
const int colouringBenchBeams = 31;
const int colouringBenchSamples = 1024;

// A view state with its picture, colour table and a stripe-list index map of 300 slices of 400 samples.
struct ColouringBenchView : zor::views::bench::StripeListBenchView
{
    ColouringBenchView()
        : StripeListBenchView(colouringBenchWidth, colouringBenchHeight, colouringBenchSlices, colouringBenchStripe,
                              [](int s, int k) { return qint16((s * 97 + k * 31) % 65536 - 32768); })
    {}
};

ColouringBenchView& colouringBenchView()
{
    static ColouringBenchView view;
    return view;
}

// The yardstick: index, sample, table, for every pixel.
void plainRemap(benchmark::State& run)
{
    ColouringBenchView& view = colouringBenchView();
    for (auto _ : run)
        view.remapPlainly(colouringBenchWidth * colouringBenchHeight);
}

void stripeListColouring(benchmark::State& run)
{
    ColouringBenchView& view = colouringBenchView();
    const void* out = nullptr;
    int outCount = 0;
    for (auto _ : run) {
        colorAndDrawStripeList16Bits(&view.dims, &view.state, &view.list, 0, &out, &outCount, nullptr);
        benchmark::DoNotOptimize(out);
    }
}

void indexedImageColouring(benchmark::State& run)
{
    ColouringBenchView& view = colouringBenchView();
    const void* out = nullptr;
    int outCount = 0;
    for (auto _ : run) {
        colorAndDrawIndexedImage16Bits(&view.dims, &view.state, view.flat.data(), int(view.flat.size()), &out,
                                       &outCount, nullptr);
        benchmark::DoNotOptimize(out);
    }
}

struct ColouringBenchLine
{
    ColouringBenchLine()
        : samples(colouringBenchBeams * colouringBenchSamples)
    {
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = qint16((i * 131) % 65536 - 32768);
        state.colorTable = colouringBenchView().state.colorTable;
        state.colorLineLength = int(samples.size());
        state.amplitudeThreshold = 100;
    }

    ViewDataDims dims;
    ViewState state;
    std::vector<qint16> samples;
};

// The yardstick: one table lookup per sample into the line.
void plainTableLoop(benchmark::State& run)
{
    ColouringBenchLine line;
    QVector<QRgb> out(int(line.samples.size()));
    const QRgb* table = line.state.colorTable.constData();
    for (auto _ : run) {
        QRgb* dst = out.data();
        const int n = int(line.samples.size());
        for (int i = 0; i < n; ++i)
            dst[i] = table[paletteIndex16Bits(line.samples[i])];
        benchmark::DoNotOptimize(dst);
    }
}

void lineColouring(benchmark::State& run)
{
    ColouringBenchLine line;
    for (auto _ : run) {
        colorData16Bits(&line.dims, &line.state, line.samples.data(), int(line.samples.size()), nullptr, nullptr,
                        nullptr);
        benchmark::DoNotOptimize(line.state.colorLine.data());
    }
}

// The yardstick of the maps: one write per entry of the same vector.
void plainFillOfTheImageMap(benchmark::State& run)
{
    ColouringBenchView& view = colouringBenchView();
    for (auto _ : run) {
        int* m = view.state.indexMap.data();
        const int n = view.state.indexMap.size();
        for (int i = 0; i < n; ++i)
            m[i] = i;
        benchmark::DoNotOptimize(m);
    }
}

void linesByColumnMap(benchmark::State& run)
{
    ColouringBenchView& view = colouringBenchView();
    for (auto _ : run) {
        indexMapLinesByColumn(&view.dims, &view.state);
        benchmark::DoNotOptimize(view.state.indexMap.data());
    }
}

void plainFillOfTheAScanMaps(benchmark::State& run)
{
    QVector<int> pixels(65536);
    QVector<int> samples(colouringBenchSamples);
    for (auto _ : run) {
        int* p = pixels.data();
        for (int i = 0; i < 65536; ++i)
            p[i] = i >> 7;
        int* s = samples.data();
        for (int i = 0; i < colouringBenchSamples; ++i)
            s[i] = i >> 1;
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(s);
    }
}

void aScanMaps(benchmark::State& run)
{
    ViewDataDims dims;
    dims.samplesPerBeam = colouringBenchSamples;
    ViewState state;
    ExtendedProperties ext;
    ext.pixelsPerSample = double(colouringBenchWidth - 1) / (colouringBenchSamples - 2);
    state.extendedProperties = &ext;
    state.imageWidth = colouringBenchWidth;
    state.imageHeight = colouringBenchHeight;
    state.pixelMap.resize(65536);
    state.indexMap.resize(colouringBenchSamples);
    for (auto _ : run) {
        indexMapAScan(&dims, &state);
        benchmark::DoNotOptimize(state.pixelMap.data());
    }
}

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
