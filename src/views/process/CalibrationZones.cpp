#include "views/process/CalibrationZones.h"

#include "math/GeometryUtilities.h"

#include <QtMath>

#include <cmath>
#include <optional>

namespace zor::view {

namespace {

constexpr int radiusReference = 1;

double zoneLength(const BeamLine& beam)
{
    return std::hypot(beam.last.x() - beam.first.x(), beam.last.y() - beam.first.y());
}

QPointF zoneAlong(const BeamLine& beam, double fraction)
{
    return beam.first + fraction * (beam.last - beam.first);
}

// Where the beam's line crosses the depth; none when it runs level with it.
std::optional<double> zoneCrossing(const BeamLine& beam, double depth)
{
    const double dz = beam.last.y() - beam.first.y();
    if (dz == 0.0)
        return std::nullopt;
    return (depth - beam.first.y()) / dz;
}

// Per beam the zone's point, or none for a beam that gets no buckets. "Outside" is the point (0, 0), which the
// bucket rule reads as before the beam.
using ZonePoints = QVector<std::optional<QPointF>>;

ZonePoints zoneRadiusPoints(const QVector<BeamLine>& beams, const CalibrationZone& zone, double path)
{
    ZonePoints points(beams.size());
    const double firstLength = beams.isEmpty() ? 0.0 : zoneLength(beams.first());
    if (!(firstLength > 0.0))
        return points;
    const double f = (path - std::trunc(zone.startPath)) / firstLength;
    for (int i = 0; i < beams.size(); ++i)
        points[i] = f >= 0.0 && f <= 1.0 ? zoneAlong(beams.at(i), f) : QPointF(0.0, 0.0);
    return points;
}

// Kind 1: the crossing, or the end of the beam nearer to it; a level beam takes its last sample.
ZonePoints zoneNearestPoints(const QVector<BeamLine>& beams, double depth)
{
    ZonePoints points(beams.size());
    for (int i = 0; i < beams.size(); ++i) {
        const std::optional<double> t = zoneCrossing(beams.at(i), depth);
        if (t && std::isnan(*t))
            continue;
        points[i] = zoneAlong(beams.at(i), t ? qBound(0.0, *t, 1.0) : 1.0);
    }
    return points;
}

// Kind 0: the crossing only where it lies on the beam; false when a beam misses it.
bool zoneStrictPoints(const QVector<BeamLine>& beams, const CalibrationZone& zone, double depth, bool toBore,
                      ZonePoints& points)
{
    points = ZonePoints(beams.size());
    for (int i = 0; i < beams.size(); ++i) {
        const BeamLine& beam = beams.at(i);
        double h = depth;
        if (toBore) {
            const QPointF d = beam.last - beam.first;
            h = math::pipeInnerWallDistance(depth, std::atan2(d.x(), d.y()), zone.partRadius);
        }
        const std::optional<double> t = zoneCrossing(beam, h);
        if (!t || !(*t >= 0.0 && *t <= 1.0))
            return false;
        points[i] = zoneAlong(beam, *t);
    }
    return true;
}

// The bucket of a point on the beam, inside the beam: before it (the point (0, 0)) is its first bucket.
int zoneBucket(const BeamLine& beam, const QPointF& point, quint32 buckets)
{
    if (point.x() == 0.0 && point.y() == 0.0)
        return 0;
    const double length = zoneLength(beam);
    const QPointF d = point - beam.first;
    const int index = qRound(std::hypot(d.x(), d.y()) / length * buckets);
    return qBound(0, index, int(buckets) - 1);
}

} // namespace

QList<datasource::BucketStripe> calibrationZoneStripes(const QVector<BeamLine>& beams, quint32 bucketsPerBeam,
                                                       const CalibrationZone& zone)
{
    const double end = zone.start + zone.range;
    ZonePoints minPoints;
    ZonePoints maxPoints;
    if (zone.referenceType == radiusReference) {
        minPoints = zoneRadiusPoints(beams, zone, zone.start);
        maxPoints = zoneRadiusPoints(beams, zone, end);
    } else if (zone.kind == 1) {
        minPoints = zoneNearestPoints(beams, zone.start);
        maxPoints = zoneNearestPoints(beams, end);
    } else {
        if (!zoneStrictPoints(beams, zone, zone.start, zone.onPipe, minPoints) ||
            !zoneStrictPoints(beams, zone, end, false, maxPoints))
            return {};
    }
    QList<datasource::BucketStripe> stripes;
    stripes.reserve(beams.size());
    for (int i = 0; i < beams.size(); ++i) {
        stripes.append(datasource::BucketStripe());
        const BeamLine& beam = beams.at(i);
        if (unsigned(i) < zone.firstBeam || unsigned(i) > zone.lastBeam || bucketsPerBeam == 0 ||
            !(zoneLength(beam) > 0.0) || !minPoints.at(i) || !maxPoints.at(i))
            continue;
        const int first = zoneBucket(beam, *minPoints.at(i), bucketsPerBeam);
        const int last = zoneBucket(beam, *maxPoints.at(i), bucketsPerBeam);
        if (first == last)
            continue;
        datasource::BucketStripe& stripe = stripes.last();
        const quint32 base = quint32(i) * bucketsPerBeam;
        for (int j = first; j <= last; ++j)
            stripe.append(base + quint32(j));
    }
    return stripes;
}

} // namespace zor::view
