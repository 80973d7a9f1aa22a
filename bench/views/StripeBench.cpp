// The per-position path of the encoded views and the per-frame line of the scrolling views, each beside the bare
// work it is measured against: one slice's stripe (accumulate, colour, band) against a plain table remap of the
// stripe's pixels plus a copy of the slice; one scrolling line against one image copy plus one column written.
#include "kit/YardstickRatio.h"
#include "views/ViewsBenchEnvironment.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/H2dDrawer.h"
#include "views/draw/ScrollPainters.h"
#include "views/draw/StripeAccumulation.h"
#include "views/draw/StripePainters.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/IndexMaps.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

const int stripeBenchWidth = 800;
const int stripeBenchHeight = 600;
const int stripeBenchPositions = 301;
const int stripeBenchBeams = 64;

// An encoded C-scan of 301 positions of 64 beams on an 800 x 600 picture, laid out as the view lays it out.
struct StripeBenchView
{
    StripeBenchView()
        : drawer(&widget, stripeBenchWidth, stripeBenchHeight)
    {
        state.colorTable.resize(colorTableSize);
        for (int i = 0; i < colorTableSize; ++i)
            state.colorTable[i] = 0xFF000000u | QRgb(i * 2047);
        state.drawer = &drawer;
        state.extendedProperties = &ext;
        state.imageWidth = stripeBenchWidth;
        state.imageHeight = stripeBenchHeight;
        state.samplesPerLine = stripeBenchBeams;
        dims.samplesPerBeam = stripeBenchBeams;
        dims.encoderAxes[0] = {0.0, 300.0, 1.0, 0.0};
        dims.positionCount[0] = stripeBenchPositions;
        dims.positionCount[1] = 1;
        state.indexMap.resize(stripeBenchHeight);
        for (int r = 0; r < stripeBenchHeight; ++r)
            state.indexMap[r] = r * stripeBenchBeams / stripeBenchHeight;
        state.pixelMap.resize(stripeBenchPositions);
        positionPixelMap(&dims, &state);
        state.positionPending.fill(1, stripeBenchPositions);
        ext.accumulation.fill(0, stripeBenchPositions * stripeBenchBeams);
        ext.acquiredPositions.fill(0, stripeBenchPositions);
        resizeColorLine(&state, stripeBenchPositions * stripeBenchBeams, 0);
        slice.resize(stripeBenchBeams);
        for (int i = 0; i < stripeBenchBeams; ++i)
            slice[i] = qint16((i * 977) % 32000 - 16000);
        remapped.resize(stripeBenchWidth * stripeBenchHeight);
        copied.resize(stripeBenchBeams);
    }

    void stripe(int position)
    {
        dims.encoderAxes[0].position = position;
        const void* data = slice.data();
        int count = stripeBenchBeams;
        accumulateSliceByLineCallback(&dims, &state, data, count, &data, &count, nullptr);
        colorData16BitsInWindow(&dims, &state, data, count, &data, &count, nullptr);
        drawEncodedStripeColumnsCallback(&dims, &state, data, count, &data, &count, nullptr);
    }

    // The yardstick: the slice copied, then index, sample, table for each pixel of the position's stripe.
    void plainStripe(int position)
    {
        std::memcpy(copied.data(), slice.data(), slice.size() * sizeof(qint16));
        const int x0 = state.pixelMap[position];
        const int w = positionWidthPixels(stripeBenchPositions, stripeBenchWidth, state.pixelMap, position);
        const QRgb* table = state.colorTable.constData();
        for (int r = 0; r < stripeBenchHeight; ++r) {
            const QRgb c = table[paletteIndex16Bits(copied[state.indexMap[r]])];
            for (int x = x0; x < x0 + w; ++x)
                remapped[r * stripeBenchWidth + x] = c;
        }
        benchmark::DoNotOptimize(remapped.data());
    }

    QWidget widget;
    H2dDrawer drawer;
    ViewDataDims dims;
    ViewState state;
    ExtendedProperties ext;
    std::vector<qint16> slice;
    std::vector<qint16> copied;
    std::vector<QRgb> remapped;
};

void encodedStripe(benchmark::State& run)
{
    StripeBenchView view;
    int position = 0;
    zor::bench::YardstickRatio ratio(run);
    ratio.start();
    for (auto _ : run) {
        view.stripe(position);
        position = (position + 1) % stripeBenchPositions;
    }
    int yardstickPosition = 0;
    ratio.report("plainStripe", [&] {
        view.plainStripe(yardstickPosition);
        yardstickPosition = (yardstickPosition + 1) % stripeBenchPositions;
    });
}

// Every position of the picture painted again from the samples held, as after a resize during an acquisition.
void encodedRepaint(benchmark::State& run)
{
    StripeBenchView view;
    for (int p = 0; p < stripeBenchPositions; ++p)
        view.stripe(p);
    const QList<DrawCallback> chain = {&accumulateSliceByLineCallback, &colorData16BitsInWindow,
                                       &drawEncodedStripeColumnsCallback};
    // The yardstick: index, sample, table for every pixel of the picture, then the picture blitted once.
    QImage target(stripeBenchWidth, stripeBenchHeight, QImage::Format_RGB32);
    QImage picture(stripeBenchWidth, stripeBenchHeight, QImage::Format_RGB32);
    std::vector<int> positionOfColumn(stripeBenchWidth);
    for (int x = 0; x < stripeBenchWidth; ++x)
        positionOfColumn[x] = x * stripeBenchPositions / stripeBenchWidth;
    const auto plainRepaint = [&] {
        const QRgb* table = view.state.colorTable.constData();
        const qint16* samples = view.ext.accumulation.constData();
        auto* pixels = reinterpret_cast<QRgb*>(picture.bits());
        for (int y = 0; y < stripeBenchHeight; ++y) {
            const int sample = view.state.indexMap[y];
            for (int x = 0; x < stripeBenchWidth; ++x)
                pixels[y * stripeBenchWidth + x] =
                    table[paletteIndex16Bits(samples[positionOfColumn[x] * stripeBenchBeams + sample])];
        }
        QPainter painter(&target);
        painter.drawImage(0, 0, picture);
    };
    zor::bench::YardstickRatio ratio(run);
    ratio.start();
    for (auto _ : run) {
        view.state.positionPending.fill(1);
        repaintAcquiredPositions(&view.dims, &view.state, chain);
    }
    ratio.report("plainRepaint", plainRepaint);
}

// A scrolling view's frame layer with a colour line of 600 entries, one per pixel of the line.
struct ScrollBenchView
{
    ScrollBenchView()
        : drawer(&widget, stripeBenchWidth, stripeBenchHeight)
    {
        drawer.h2dClearBuffer();
        state.drawer = &drawer;
        state.extendedProperties = &ext;
        state.imageWidth = stripeBenchWidth;
        state.imageHeight = stripeBenchHeight;
        state.indexMap.resize(stripeBenchHeight);
        state.colorLine.resize(stripeBenchHeight);
        for (int r = 0; r < stripeBenchHeight; ++r) {
            state.indexMap[r] = r;
            state.colorLine[r] = 0xFF000000u | QRgb(r * 4099);
        }
        ext.scrollStep = stripeBenchWidth / 2;
        source = QImage(stripeBenchWidth, stripeBenchHeight, QImage::Format_RGB32);
        source.fill(0xFF102030u);
    }

    // The yardstick: one image copy, then one column written.
    void plainLine(int column)
    {
        QImage copy = source.copy();
        auto* pixels = reinterpret_cast<QRgb*>(copy.bits());
        for (int r = 0; r < stripeBenchHeight; ++r)
            pixels[r * stripeBenchWidth + column] = state.colorLine[state.indexMap[r]];
        benchmark::DoNotOptimize(copy.constBits());
    }

    QWidget widget;
    H2dDrawer drawer;
    ViewState state;
    ExtendedProperties ext;
    QImage source;
};

void scrollingLine(benchmark::State& run, DrawCallback painter)
{
    ScrollBenchView view;
    zor::bench::YardstickRatio ratio(run);
    ratio.start();
    for (auto _ : run)
        painter(nullptr, &view.state, nullptr, 0, nullptr, nullptr, nullptr);
    int column = 0;
    ratio.report("plainLine", [&] {
        view.plainLine(column);
        column = (column + 1) % stripeBenchWidth;
    });
}

void scrollWrapLine(benchmark::State& run)
{
    scrollingLine(run, &scrollWrapColumns);
}

void scrollShiftLine(benchmark::State& run)
{
    scrollingLine(run, &scrollShiftColumns);
}

} // namespace

BENCHMARK(encodedStripe);
BENCHMARK(encodedRepaint);
BENCHMARK(scrollWrapLine);
BENCHMARK(scrollShiftLine);

int main(int argc, char** argv)
{
    return zor::views::bench::runOffscreenBenchmarks(argc, argv);
}
