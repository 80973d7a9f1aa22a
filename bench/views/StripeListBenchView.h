#pragma once

#include "datasource/slice/SliceList.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/H2dDrawer.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/IndexMaps.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"

#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace zor::views::bench {

// A stripe view's state with its picture and a colour table, over `slices` slices of `line` samples laid out one
// column per slice; sample k of slice s is sampleAt(s, k), and flat holds the same samples slice after slice.
struct StripeListBenchView
{
    StripeListBenchView(int width, int height, int slices, int line, qint16 (*sampleAt)(int s, int k))
    {
        drawer = std::make_unique<H2dDrawer>(&widget, width, height);
        state.drawer = drawer.get();
        state.imageWidth = width;
        state.imageHeight = height;
        state.extendedProperties = &ext;
        state.colorTable.resize(colorTableSize);
        for (int i = 0; i < colorTableSize; ++i)
            state.colorTable[i] = qRgb(i & 0xFF, (i >> 8) & 0xFF, 128);
        ext.stripeLength = line;
        ext.stripeCount = slices;
        state.samplesPerLine = line;
        state.indexMap.resize(width * height);
        indexMapLinesByColumn(&dims, &state);
        state.amplitudeThreshold = 100;
        flat.resize(size_t(slices) * line);
        for (int s = 0; s < slices; ++s) {
            datasource::Slice slice = datasource::Slice::owning(quint32(line));
            for (int k = 0; k < line; ++k) {
                const qint16 v = sampleAt(s, k);
                slice.setSample(quint32(k), v);
                flat[size_t(s) * line + k] = v;
            }
            list.slices.append(slice);
        }
    }

    // The yardstick of the colourings: index, sample and table for each of the picture's first pixels.
    void remapPlainly(int pixels)
    {
        const int* map = state.indexMap.constData();
        const QRgb* table = state.colorTable.constData();
        const qint16* samples = flat.data();
        drawer->lock();
        auto* out = reinterpret_cast<QRgb*>(drawer->h2dBits());
        for (int p = 0; p < pixels; ++p)
            out[p] = table[paletteIndex16Bits(samples[map[p]])];
        drawer->unlock();
        benchmark::DoNotOptimize(out);
    }

    QWidget widget;
    ViewDataDims dims;
    ViewState state;
    ExtendedProperties ext;
    std::unique_ptr<H2dDrawer> drawer;
    datasource::SliceList list;
    std::vector<qint16> flat;
};

} // namespace zor::views::bench
