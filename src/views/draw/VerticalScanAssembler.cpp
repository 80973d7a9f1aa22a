/*
 * Turns the assembler's time and amplitude into image coordinates for the case where time runs
 * down y and amplitude across x. The amplitude zone covers one half of the width, and time lines
 * and bands span the whole of it.
 */
#include "views/draw/VerticalScanAssembler.h"

#include "views/draw/H2dDrawer.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/ViewState.h"

void VerticalScanAssembler::appendPoint(QPolygon& points, short sample, int time) const
{
    points.append(QPoint(amplitudePixel(sample), time));
}

void VerticalScanAssembler::appendLine(QVector<QLine>& lines, short a, short b, int time) const
{
    lines.append(QLine(amplitudePixel(a), time, amplitudePixel(b), time));
}

int VerticalScanAssembler::timeAxisLength() const
{
    return state->imageHeight;
}

int VerticalScanAssembler::amplitudeZoneStart() const
{
    // Without extended properties the low half is used. Start and end divide the width the same
    // way, so the halves meet: a width of 101 gives 0 to 50 and 50 to 101.
    const bool high = state->extendedProperties && state->extendedProperties->zoneHighHalf;
    return high ? state->imageWidth / 2 : 0;
}

int VerticalScanAssembler::amplitudeZoneEnd() const
{
    const bool high = state->extendedProperties && state->extendedProperties->zoneHighHalf;
    return high ? state->imageWidth : state->imageWidth / 2;
}

void VerticalScanAssembler::zoneRect(int* x1, int* x2, int* y1, int* y2) const
{
    *x1 = amplitudeZoneStart();
    *x2 = amplitudeZoneEnd();
    zoneTimePixels(*y1, *y2);
}

void VerticalScanAssembler::drawTimeLine(H2dDrawer* drawer, int time) const
{
    drawer->h2dMoveTo(0, time);
    drawer->h2dDrawLine(state->imageWidth, time);
}

QPolygonF VerticalScanAssembler::timeBand(int a, int b) const
{
    QPolygonF band;
    band << QPointF(0, a) << QPointF(state->imageWidth, a) << QPointF(state->imageWidth, b) << QPointF(0, b);
    return band;
}
