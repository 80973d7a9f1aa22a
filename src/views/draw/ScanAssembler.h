#pragma once

#include <QLine>
#include <QPolygon>
#include <QPolygonF>
#include <QVector>

class H2dDrawer;
struct ViewState;

// Turns the time pixels and amplitudes of an A-scan trace into image points, lines and polygons for one
// orientation, so that the trace and overlay drawers never look at the orientation. Holds the view's tables,
// never copies nor owns them.
class ScanAssembler
{
public:
    ScanAssembler(ViewState* state, const QVector<int>* pixelMap, const QVector<int>* indexMap);
    virtual ~ScanAssembler() = default;
    ScanAssembler(const ScanAssembler&) = delete;
    ScanAssembler& operator=(const ScanAssembler&) = delete;

    // A sample's 16 bits read unsigned index pixelMap, so -1 reads entry 65535.
    virtual void appendPoint(QPolygon& points, short sample, int time) const = 0;
    virtual void appendLine(QVector<QLine>& lines, short a, short b, int time) const = 0;
    virtual int timeAxisLength() const = 0;
    virtual int amplitudeZoneStart() const = 0;
    virtual int amplitudeZoneEnd() const = 0;
    virtual void zoneRect(int* x1, int* x2, int* y1, int* y2) const = 0;
    virtual void drawTimeLine(H2dDrawer* drawer, int time) const = 0;
    virtual QPolygonF timeBand(int a, int b) const = 0;
    virtual QPolygonF rectPolygon(int x1, int x2, int y1, int y2) const;

protected:
    int amplitudePixel(short sample) const;
    // The time pixels of the zone's two ends.
    void zoneTimePixels(int& first, int& second) const;

    const QVector<int>* pixelMap;
    const QVector<int>* indexMap;
    ViewState* state;
};
