#pragma once

#include "views/draw/H2dDrawer.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/ViewDataDims.h"
#include "views/process/ViewState.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <memory>

namespace zor::views::test {

// A view state with its own drawer on a black picture, an amplitude table and a time table: amplitude v
// (0..100 in these tests) at row (H - 1) - v x (H - 1) / 100, sample i at pixel i x perPixel.
class AScanDrawKit
{
public:
    AScanDrawKit(int width, int height, double pixelsPerSample = 1.0, int samples = 0)
        : drawer(std::make_unique<H2dDrawer>(&widget, width, height))
    {
        state.imageWidth = width;
        state.imageHeight = height;
        state.drawer = drawer.get();
        state.extendedProperties = &ext;
        state.amplitudeMin = 0;
        state.amplitudeMax = 100;
        state.pixelMap.fill(0, 65536);
        for (int v = -32768; v <= 32767; ++v)
            state.pixelMap[quint16(qint16(v))] = rowOf(v);
        const int n = samples > 0 ? samples : int(width / pixelsPerSample);
        state.indexMap.resize(n);
        for (int i = 0; i < n; ++i)
            state.indexMap[i] = int(i * pixelsPerSample);
        state.firstSample = 0;
        state.lastSample = n - 1;
        ext.pixelsPerSample = pixelsPerSample;
        drawer->h2dSetBackgroundColor(0xFF000000u);
        drawer->h2dClearBuffer();
        drawer->h2dSetPenSettings(0xFFFFFFu, 1, false);
    }

    int rowOf(int v) const { return (state.imageHeight - 1) - v * (state.imageHeight - 1) / 100; }

    QImage picture()
    {
        drawer->lock();
        const QImage copy = drawer->h2dImage()->copy();
        drawer->unlock();
        return copy;
    }

    // The colour of a fill over opaque black, as the painter composes it.
    static QRgb overBlack(const QColor& fill)
    {
        QImage one(1, 1, QImage::Format_RGB32);
        one.fill(Qt::black);
        QPainter painter(&one);
        painter.fillRect(0, 0, 1, 1, fill);
        painter.end();
        return one.pixel(0, 0);
    }

    QWidget widget;
    ExtendedProperties ext;
    ViewDataDims dims;
    ViewState state;
    std::unique_ptr<H2dDrawer> drawer;
};

} // namespace zor::views::test
