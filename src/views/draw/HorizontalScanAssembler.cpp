/*
 * Lays out a scan picture with time running across the width and amplitude down the height. Points
 * and lines go through the same amplitude-to-pixel conversion, while zones, time lines and bands
 * take their extents from the shared view state.
 */
#include "views/draw/HorizontalScanAssembler.h"

#include "views/draw/H2dDrawer.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/ViewState.h"

void HorizontalScanAssembler::appendPoint(QPolygon& points, short sample, int time) const
{
    points.append(QPoint(time, amplitudePixel(sample)));
}

void HorizontalScanAssembler::appendLine(QVector<QLine>& lines, short a, short b, int time) const
{
    lines.append(QLine(time, amplitudePixel(b), time, amplitudePixel(a)));
}

int HorizontalScanAssembler::timeAxisLength() const
{
    return state->imageWidth;
}

// The zone is one half of the height, the lower one also when there are no extended properties.
// With a height of 101 the upper half is 0 to 50 and the lower 50 to 101, so the halves meet
// without a gap.
int HorizontalScanAssembler::amplitudeZoneStart() const
{
    const bool high = state->extendedProperties && state->extendedProperties->zoneHighHalf;
    return high ? 0 : state->imageHeight / 2;
}

int HorizontalScanAssembler::amplitudeZoneEnd() const
{
    const bool high = state->extendedProperties && state->extendedProperties->zoneHighHalf;
    return high ? state->imageHeight / 2 : state->imageHeight;
}

void HorizontalScanAssembler::zoneRect(int* x1, int* x2, int* y1, int* y2) const
{
    zoneTimePixels(*x1, *x2);
    *y1 = amplitudeZoneStart();
    *y2 = amplitudeZoneEnd();
}

void HorizontalScanAssembler::drawTimeLine(H2dDrawer* drawer, int time) const
{
    drawer->h2dMoveTo(time, 0);
    drawer->h2dDrawLine(time, state->imageHeight);
}

QPolygonF HorizontalScanAssembler::timeBand(int a, int b) const
{
    QPolygonF band;
    band << QPointF(a, 0) << QPointF(b, 0) << QPointF(b, state->imageHeight) << QPointF(a, state->imageHeight);
    return band;
}
