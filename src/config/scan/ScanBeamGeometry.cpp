/*
 * Turns a scan's inter-exit-point records into drawing data: sample points along each beam path
 * and a quadrilateral around each beam. Both functions work in the x-z plane, keep no state
 * between calls and replace what the caller's vector held. Samples come from linear interpolation
 * between start and stop. Corners come from crossing two lines across the beam, at start and stop,
 * with its two boundary rays.
 */
#include "config/scan/ScanBeamGeometry.h"

#include "math/GeometryUtilities.h"

#include <cmath>

namespace zor::config::beamgeometry {

void fillSamples(const QVector<Scan::InterExitPoint>& records, unsigned buckets, QVector<QPointF>& samples)
{
    const qsizetype wanted = qsizetype(records.size()) * qsizetype(buckets);
    samples.resize(int(wanted));
    if (wanted == 0)
        return;
    // One detach, then plain writes into contiguous storage.
    QPointF* out = samples.data();
    // Sample k lies k buckets past the beam's start: the beam ends one bucket after its last sample.
    const double count = double(buckets);
    for (const Scan::InterExitPoint& r : records) {
        const double ax = r.startPoint.x();
        const double az = r.startPoint.z();
        const double dx = r.stopPoint.x() - ax;
        const double dz = r.stopPoint.z() - az;
        for (unsigned k = 0; k < buckets; ++k, ++out) {
            // With 4 buckets, t takes 0, 0.25, 0.5 and 0.75, so the stop point itself is never
            // written.
            const double t = double(k) / count;
            *out = QPointF(ax + t * dx, az + t * dz);
        }
    }
}

namespace {

struct Boundary
{
    double x, z, angle;
};

math::Line2d lineThrough(double x, double z, double dx, double dz)
{
    return math::Line2d{x, z, x + dx, z + dz};
}

} // namespace

bool fillPolygons(const QVector<Scan::InterExitPoint>& records, bool sectorial, QVector<QPolygonF>& polygons,
                  int* failedBeam)
{
    polygons.clear();
    if (records.isEmpty())
        return true;
    // Judged from the first and last record only; a single record compares equal to itself and
    // counts as left to right.
    const bool leftToRight = records.constLast().startPoint.x() >= records.constFirst().startPoint.x();
    polygons.reserve(records.size());
    const double o = polygonOffset;
    for (int i = 0; i < records.size(); ++i) {
        const Scan::InterExitPoint& r = records.at(i);
        const Boundary previous{r.leftExit.x(), r.leftExit.z(), r.leftAngle};
        const Boundary next{r.rightExit.x(), r.rightExit.z(), r.rightAngle};
        const Boundary& b1 = leftToRight ? previous : next;
        const Boundary& b2 = leftToRight ? next : previous;
        const double c = r.angleCos;
        const double s = r.angleSin;
        // L1 and L2 run across the beam, through its start and its stop point, and share one
        // direction.
        const math::Line2d l1 = lineThrough(r.startPoint.x(), r.startPoint.z(), -c, s);
        const math::Line2d l2 = lineThrough(r.stopPoint.x(), r.stopPoint.z(), -c, s);
        // The angle is measured from the z axis: 0 gives the direction (0, 1), straight along z.
        const math::Line2d k1 = lineThrough(b1.x, b1.z, std::sin(b1.angle), std::cos(b1.angle));
        const math::Line2d k2 = lineThrough(b2.x, b2.z, std::sin(b2.angle), std::cos(b2.angle));
        const QPointF off1 = sectorial ? QPointF(-o * c, o * s) : QPointF(-o, 0);
        const QPointF off2 = sectorial ? QPointF(o * c, -o * s) : QPointF(o, 0);
        // Listed around the outline, so that consecutive corners share an edge and the sides do
        // not cross.
        const math::OptionalPoint2d corners[4] = {math::lineIntersection(l1, k1), math::lineIntersection(l2, k1),
                                                  math::lineIntersection(l2, k2), math::lineIntersection(l1, k2)};
        QPolygonF polygon;
        polygon.reserve(4);
        for (int k = 0; k < 4; ++k) {
            if (!corners[k]) {
                // One bad beam discards the polygons already built, so the caller gets either one
                // per record or none.
                polygons.clear();
                if (failedBeam)
                    *failedBeam = i;
                return false;
            }
            // The first two corners lie on K1, the last two on K2.
            polygon.append(QPointF(corners[k]->x(), corners[k]->y()) + (k < 2 ? off1 : off2));
        }
        polygons.append(polygon);
    }
    return true;
}

} // namespace zor::config::beamgeometry
