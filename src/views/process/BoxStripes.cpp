#include "views/process/BoxStripes.h"

#include "math/GeometryTypes.h"
#include "math/GeometryUtilities.h"

#include "ptwutils/lib/Exception.h"

#include <QCoreApplication>
#include <QHash>

#include <cmath>

namespace {

// The stripe of a position; below 0 or beyond the last it lands in the last, as the stripe count's unsigned
// arithmetic puts it.
int boxStripeOf(double position, double origin, double extent, int stripes)
{
    const double v = (position - origin) * stripes / extent;
    if (!std::isfinite(v))
        return stripes - 1;
    const double whole = std::trunc(v);
    if (whole < 0.0 || whole > stripes - 1)
        return stripes - 1;
    return int(whole);
}

} // namespace

void requireBoxExitPoints(int exitPoints, int beamQty)
{
    if (exitPoints == 0)
        throw zor::Exception(QCoreApplication::translate("HView", "No exit points found, can't extract box."),
                             zor::Exception::MissingChild);
    if (exitPoints != beamQty)
        throw zor::Exception(
            QCoreApplication::translate("HView", "Exit points not in sync with beamQty, can't extract box."),
            zor::Exception::MissingChild);
}

QList<zor::datasource::BucketStripe> computeBoxStripes(const QVector<BoxStripeBeam>& beams, unsigned bucketsPerBeam,
                                                       const BoxStripeBox& box, int stripes, int stripeAxis,
                                                       double origin, double extent)
{
    QList<zor::datasource::BucketStripe> result;
    if (stripes <= 0 || bucketsPerBeam == 0)
        return result;
    for (int s = 0; s < stripes; ++s)
        result.append(zor::datasource::BucketStripe());
    QHash<int, double> greatest;
    QHash<int, double> smallest;
    greatest.reserve(stripes);
    smallest.reserve(stripes);
    const double n = bucketsPerBeam;
    const zor::math::Vector2d low(box.x0, box.z0);
    const zor::math::Vector2d high(box.x2, box.z1);
    const bool alongX = stripeAxis == 0;
    const bool alongZ = stripeAxis == 2;
    for (int i = 0; i < beams.size(); ++i) {
        const BoxStripeBeam& beam = beams.at(i);
        const double dx = (beam.endX - beam.startX) / n;
        const double dz = (beam.endZ - beam.startZ) / n;
        // A beam without length has no bucket positions to measure along.
        if (dx == 0.0 && dz == 0.0)
            continue;
        const zor::math::Vector2d a(beam.startX + dx / 2, beam.startZ + dz / 2);
        const zor::math::Vector2d b(beam.endX - dx / 2, beam.endZ - dz / 2);
        const zor::math::PointList2d crossings = zor::math::segmentRectangleIntersections(a, b, low, high);
        if (crossings.isEmpty())
            continue;
        const zor::math::Vector2d p = crossings.first();
        const zor::math::Vector2d q = crossings.size() > 1 ? crossings.at(1) : p;
        const bool measureX = dx != 0.0;
        const double step = measureX ? dx : dz;
        const double r1 = std::fabs(((measureX ? p.x() : p.y()) - (measureX ? a.x() : a.y())) / step);
        const double r2 = std::fabs(((measureX ? q.x() : q.y()) - (measureX ? a.x() : a.y())) / step);
        const long long first = (long long)std::ceil(r1);
        const long long count = std::llabs((long long)std::floor(r2) - first);
        if (count == 0 || !(alongX || alongZ))
            continue;
        const long long offset = (long long)i * bucketsPerBeam;
        for (long long k = 0; k < count; ++k) {
            const double position = alongX ? a.x() + (first + k) * dx : a.y() + (first + k) * dz;
            const int s = alongX ? boxStripeOf(position, origin, extent, stripes)
                                 : boxStripeOf(position, box.z0, box.z1 - box.z0, stripes);
            result[s].append(quint32(offset + first + k));
            if (!greatest.contains(s)) {
                greatest.insert(s, position);
                smallest.insert(s, position);
            } else {
                greatest[s] = std::max(greatest[s], position);
                smallest[s] = std::min(smallest[s], position);
            }
        }
    }
    int firstFilled = -1;
    int lastFilled = -1;
    for (int s = 0; s < stripes; ++s) {
        if (!result.at(s).isEmpty()) {
            if (firstFilled < 0)
                firstFilled = s;
            lastFilled = s;
        }
    }
    if (firstFilled < 0)
        return result;
    const double span = alongX ? box.x2 - box.x0 : box.z1 - box.z0;
    const double start = alongX ? box.x0 : box.z0;
    const double width = span / stripes;
    int s = firstFilled + 1;
    while (s < lastFilled) {
        if (!result.at(s).isEmpty()) {
            ++s;
            continue;
        }
        const int before = s - 1;
        int after = s;
        while (result.at(after).isEmpty())
            ++after;
        for (int j = s; j < after; ++j) {
            const double centre = j * width + start + width / 2;
            const bool later = std::fabs(centre - smallest.value(after)) < std::fabs(centre - greatest.value(before));
            result[j] = result.at(later ? after : before);
        }
        s = after;
    }
    return result;
}
