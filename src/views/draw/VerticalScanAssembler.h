/*
 * Declares the overrides that swap the roles of x and y for the vertical orientations. The
 * constructors are inherited, so an instance is built with the same arguments as the base and adds
 * no state.
 */
#pragma once

#include "views/draw/ScanAssembler.h"

// Orientations 2-3: time along y, amplitude along x.
class VerticalScanAssembler : public ScanAssembler
{
public:
    using ScanAssembler::ScanAssembler;

    void appendPoint(QPolygon& points, short sample, int time) const override;
    void appendLine(QVector<QLine>& lines, short a, short b, int time) const override;
    int timeAxisLength() const override;
    int amplitudeZoneStart() const override;
    int amplitudeZoneEnd() const override;
    void zoneRect(int* x1, int* x2, int* y1, int* y2) const override;
    void drawTimeLine(H2dDrawer* drawer, int time) const override;
    QPolygonF timeBand(int a, int b) const override;
};
