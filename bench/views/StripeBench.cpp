// The per-position path of the encoded views and the per-frame line of the scrolling views, each beside the bare
// work it is measured against: one slice's stripe (accumulate, colour, band) against a plain table remap of the
// stripe's pixels plus a copy of the slice; one scrolling line against one image copy plus one column written; one
// slice of the scrolling encoded D-scan (accumulate, colour, move the window, paint) against one image copy plus
// one stripe remap. Then a zone's bucket stripes, computed once a zone change on a top view of a sectorial scan:
// with an area, flat onto a row, onto a column and onto a point, beside one plain pass over every bucket's centre.
#include "kit/YardstickRatio.h"
#include "views/ViewsBenchEnvironment.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/H2dDrawer.h"
#include "views/draw/ScrollPainters.h"
#include "views/draw/StripeAccumulation.h"
#include "views/draw/StripePainters.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/IndexMaps.h"
#include "views/process/BoxStripes.h"
#include "views/process/PixelScales.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const int stripeBenchWidth = 800;
const int stripeBenchHeight = 600;
const int stripeBenchPositions = 301;
const int stripeBenchBeams = 64;

// The picture, colour table and buffers of an encoded view of `positions` positions of `samples` samples on
// 800 x 600, with its slice of samples.
void layOutPositions(H2dDrawer& drawer, ViewDataDims& dims, ViewState& state, ExtendedProperties& ext, int positions,
                     int samples, std::vector<qint16>& slice)
{
    state.colorTable.resize(colorTableSize);
    for (int i = 0; i < colorTableSize; ++i)
        state.colorTable[i] = 0xFF000000u | QRgb(i * 2047);
    state.drawer = &drawer;
    state.extendedProperties = &ext;
    state.imageWidth = stripeBenchWidth;
    state.imageHeight = stripeBenchHeight;
    dims.samplesPerBeam = unsigned(samples);
    dims.encoderAxes[0] = {0.0, double(positions - 1), 1.0, 0.0};
    dims.positionCount[0] = positions;
    dims.positionCount[1] = 1;
    state.pixelMap.resize(positions);
    positionPixelMap(&dims, &state);
    state.positionPending.fill(1, positions);
    ext.accumulation.fill(0, positions * samples);
    ext.acquiredPositions.fill(0, positions);
    resizeColorLine(&state, positions * samples, 0);
    slice.resize(samples);
    for (int i = 0; i < samples; ++i)
        slice[i] = qint16((i * 977) % 32000 - 16000);
}

// An encoded C-scan of 301 positions of 64 beams on an 800 x 600 picture, laid out as the view lays it out.
struct StripeBenchView
{
    StripeBenchView()
        : drawer(&widget, stripeBenchWidth, stripeBenchHeight)
    {
        layOutPositions(drawer, dims, state, ext, stripeBenchPositions, stripeBenchBeams, slice);
        state.samplesPerLine = stripeBenchBeams;
        state.indexMap.resize(stripeBenchHeight);
        for (int r = 0; r < stripeBenchHeight; ++r)
            state.indexMap[r] = r * stripeBenchBeams / stripeBenchHeight;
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

const int dScanBenchSamples = 256;
const int dScanBenchPositions = 10001;

// The encoded D-scan scrolling along 10001 positions of 256 samples, three pixels a position on 800 x 600, laid out as
// the view lays it out; the probe past three quarters of the window, so that every slice moves the picture.
struct DScanBenchView
{
    DScanBenchView()
        : drawer(&widget, stripeBenchWidth, stripeBenchHeight)
    {
        drawer.h2dClearBuffer();
        layOutPositions(drawer, dims, state, ext, dScanBenchPositions, dScanBenchSamples, slice);
        state.firstSample = 0;
        state.lastSample = dScanBenchSamples - 1;
        dims.frameQty = dScanBenchPositions;
        CalculateRatioStripe(dims, state);
        state.indexMap.resize(stripeBenchHeight);
        indexMapBeamSamples(&dims, &state);
        source = QImage(stripeBenchWidth, stripeBenchHeight, QImage::Format_RGB32);
        source.fill(0xFF102030u);
        copied.resize(dScanBenchSamples);
    }

    void draw(int position)
    {
        dims.encoderAxes[0].position = position;
        const void* data = slice.data();
        int count = dScanBenchSamples;
        accumulateSliceByBeam(&dims, &state, data, count, &data, &count, nullptr);
        colorData16BitsForPosition(&dims, &state, data, count, &data, &count, nullptr);
        drawScrollingStripeColumnsCallback(&dims, &state, data, count, &data, &count, nullptr);
    }

    // The yardstick: the picture copied, then the slice's samples through the table into one 3-pixel stripe.
    void plainSlice(int column)
    {
        QImage copy = source.copy();
        auto* pixels = reinterpret_cast<QRgb*>(copy.bits());
        std::memcpy(copied.data(), slice.data(), slice.size() * sizeof(qint16));
        const QRgb* table = state.colorTable.constData();
        for (int r = 0; r < stripeBenchHeight; ++r) {
            const QRgb c = table[paletteIndex16Bits(copied[state.indexMap[r]])];
            for (int x = column; x < column + 3; ++x)
                pixels[r * stripeBenchWidth + x] = c;
        }
        benchmark::DoNotOptimize(copy.constBits());
    }

    QWidget widget;
    H2dDrawer drawer;
    ViewDataDims dims;
    ViewState state;
    ExtendedProperties ext;
    std::vector<qint16> slice;
    std::vector<qint16> copied;
    QImage source;
};

void scrollingDScanSlice(benchmark::State& run)
{
    DScanBenchView view;
    // Past 150 positions the window of 200 follows the probe.
    const int first = 151;
    const int last = dScanBenchPositions - 60;
    for (int p = 0; p < first; ++p)
        view.draw(p);
    int position = first;
    zor::bench::YardstickRatio ratio(run);
    ratio.start();
    for (auto _ : run) {
        view.draw(position);
        position = position == last ? first : position + 1;
    }
    int column = 0;
    ratio.report("plainSlice", [&] {
        view.plainSlice(column);
        column = (column + 3) % (stripeBenchWidth - 3);
    });
}

const int zoneStripeBeams = 64;
const unsigned zoneStripeBuckets = 512;
const int zoneStripeCount = 400;

// A sectorial scan's beams from -40 to +40 degrees, 60 mm long from one exit at (0, 0).
QVector<BoxStripeBeam> zoneStripeFan()
{
    QVector<BoxStripeBeam> beams;
    for (int i = 0; i < zoneStripeBeams; ++i) {
        const double angle = (-40.0 + 80.0 * i / (zoneStripeBeams - 1)) * M_PI / 180.0;
        beams.append({0.0, 0.0, 60.0 * std::sin(angle), 60.0 * std::cos(angle)});
    }
    return beams;
}

// Argument 0: a zone with an area; 1: left flat onto a row; 2: onto a column; 3: onto a point, which no beam crosses.
BoxStripeBox zoneStripeBox(int kind)
{
    switch (kind) {
    case 1:
        return {-10.0, 20.0, 25.0, 25.0};
    case 2:
        return {5.0, 5.0, 10.0, 40.0};
    case 3:
        return {5.03, 5.03, 25.01, 25.01};
    default:
        return {-10.0, 20.0, 10.0, 40.0};
    }
}

void zoneBoxStripes(benchmark::State& run)
{
    const QVector<BoxStripeBeam> beams = zoneStripeFan();
    const BoxStripeBox box = zoneStripeBox(int(run.range(0)));
    std::vector<quint32> held;
    zor::bench::YardstickRatio ratio(run);
    ratio.start();
    for (auto _ : run)
        benchmark::DoNotOptimize(computeBoxStripes(beams, zoneStripeBuckets, box, zoneStripeCount, 0, -40.0, 80.0));
    // Every bucket's centre, tested against the zone grown by a bucket, its index kept when inside.
    ratio.report("plainCentres", [&] {
        held.clear();
        for (int i = 0; i < beams.size(); ++i) {
            const BoxStripeBeam& beam = beams.at(i);
            const double dx = (beam.endX - beam.startX) / zoneStripeBuckets;
            const double dz = (beam.endZ - beam.startZ) / zoneStripeBuckets;
            for (unsigned b = 0; b < zoneStripeBuckets; ++b) {
                const double x = beam.startX + (b + 0.5) * dx;
                const double z = beam.startZ + (b + 0.5) * dz;
                if (x >= box.x0 - 0.2 && x <= box.x2 + 0.2 && z >= box.z0 - 0.2 && z <= box.z1 + 0.2)
                    held.push_back(quint32(i) * zoneStripeBuckets + b);
            }
        }
        benchmark::DoNotOptimize(held.data());
    });
}

} // namespace

BENCHMARK(encodedStripe);
BENCHMARK(encodedRepaint);
BENCHMARK(scrollWrapLine);
BENCHMARK(scrollShiftLine);
BENCHMARK(scrollingDScanSlice);
BENCHMARK(zoneBoxStripes)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return zor::views::bench::runOffscreenBenchmarks(argc, argv);
}
