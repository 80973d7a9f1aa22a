#include "views/draw/ScanAssembler.h"

#include "views/process/ExtendedProperties.h"
#include "views/process/ViewState.h"

#include <cmath>

ScanAssembler::ScanAssembler(ViewState* state, const QVector<int>* pixelMap, const QVector<int>* indexMap)
    : pixelMap(pixelMap)
    , indexMap(indexMap)
    , state(state)
{}

QPolygonF ScanAssembler::rectPolygon(int x1, int x2, int y1, int y2) const
{
    QPolygonF polygon;
    polygon << QPointF(x1, y1) << QPointF(x2, y1) << QPointF(x2, y2) << QPointF(x1, y2);
    return polygon;
}

int ScanAssembler::amplitudePixel(short sample) const
{
    const int index = quint16(sample);
    return pixelMap && index < pixelMap->size() ? pixelMap->at(index) : 0;
}

void ScanAssembler::zoneTimePixels(int& first, int& second) const
{
    first = 0;
    second = 0;
    const ExtendedProperties* ext = state->extendedProperties;
    if (!ext || !indexMap || indexMap->isEmpty())
        return;
    const int n = indexMap->size();
    // The product in double, narrowed to float, then to the nearest integer with halves away from zero.
    const auto index = [n](double fraction) {
        const long i = std::lround(float(double(n - 1) * fraction));
        // The view keeps the fractions in [0, 1]; a table read stays inside all the same.
        return int(qBound(0L, i, long(n - 1)));
    };
    first = indexMap->at(index(ext->zoneStart));
    second = indexMap->at(index(ext->zoneEnd));
}
