#include "views/process/BoxStripes.h"

#include "math/GeometryTypes.h"
#include "math/GeometryUtilities.h"

#include "ptwutils/lib/Exception.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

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

namespace {

// A bucket a box holds and its centre's position along the stripe axis.
struct HeldBucket
{
    quint32 index = 0;
    double position = 0.0;
};

// The buckets [first, last] of a beam whose stretch of it (from its first to its last bucket boundary) touches the
// box, by clipping the beam to the box axis by axis; false when the beam misses it. A box without span along an axis
// is a line or a point, which a beam crosses at one place.
bool bucketsTouched(const BoxStripeBeam& beam, unsigned n, const BoxStripeBox& box, long long& first, long long& last)
{
    const double start[2] = {beam.startX, beam.startZ};
    const double along[2] = {beam.endX - beam.startX, beam.endZ - beam.startZ};
    const double low[2] = {box.x0, box.z0};
    const double high[2] = {box.x2, box.z1};
    double t0 = 0.0;
    double t1 = 1.0;
    for (int k = 0; k < 2; ++k) {
        if (along[k] == 0.0) {
            if (start[k] < low[k] || start[k] > high[k])
                return false;
            continue;
        }
        double a = (low[k] - start[k]) / along[k];
        double b = (high[k] - start[k]) / along[k];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1)
            return false;
    }
    const double top = double(n) - 1.0;
    first = (long long)std::min(std::floor(t0 * n), top);
    last = t1 > t0 ? (long long)std::min(std::ceil(t1 * n) - 1.0, top) : first;
    last = std::max(last, first);
    return true;
}

// Whether the triangle t (maybe flat: a segment or a point) and the box [lx, hx] x [lz, hz] meet, edges included:
// no axis of either separates them.
bool triangleMeetsBox(const double (&t)[3][2], double lx, double lz, double hx, double hz)
{
    const double eps = 1e-9;
    const auto separates = [&](double nx, double nz) {
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        for (const auto& p : t) {
            low = std::min(low, nx * p[0] + nz * p[1]);
            high = std::max(high, nx * p[0] + nz * p[1]);
        }
        const double c[4] = {nx * lx + nz * lz, nx * hx + nz * lz, nx * lx + nz * hz, nx * hx + nz * hz};
        return high < *std::min_element(c, c + 4) - eps || low > *std::max_element(c, c + 4) + eps;
    };
    if (separates(1.0, 0.0) || separates(0.0, 1.0))
        return false;
    for (int k = 0; k < 3; ++k) {
        const double* a = t[k];
        const double* b = t[(k + 1) % 3];
        const double nx = a[1] - b[1];
        const double nz = b[0] - a[0];
        const double length = std::hypot(nx, nz);
        if (length > 0.0 && separates(nx / length, nz / length))
            return false;
    }
    return true;
}

// Whether the beams reach into the box: a beam crosses it, or it lies between two neighbouring beams (the stretch
// from one to the next, where the picture of the scan shows the nearer beam's echo).
bool beamsReach(const QVector<BoxStripeBeam>& beams, double lx, double lz, double hx, double hz)
{
    const BoxStripeBeam* previous = nullptr;
    for (const BoxStripeBeam& beam : beams) {
        if (beam.endX == beam.startX && beam.endZ == beam.startZ)
            continue;
        if (!previous) {
            const double alone[3][2] = {{beam.startX, beam.startZ}, {beam.endX, beam.endZ}, {beam.endX, beam.endZ}};
            if (triangleMeetsBox(alone, lx, lz, hx, hz))
                return true;
        } else {
            const BoxStripeBeam& p = *previous;
            const double near[3][2] = {{p.startX, p.startZ}, {p.endX, p.endZ}, {beam.endX, beam.endZ}};
            const double far[3][2] = {{p.startX, p.startZ}, {beam.endX, beam.endZ}, {beam.startX, beam.startZ}};
            if (triangleMeetsBox(near, lx, lz, hx, hz) || triangleMeetsBox(far, lx, lz, hx, hz))
                return true;
        }
        previous = &beam;
    }
    return false;
}

// The buckets a flat box holds (no span along X or Z, or either: a line or a point the user left): on each beam the
// buckets its line crosses; where no beam crosses it but the beams reach it (a line or a point between two beams),
// the buckets whose centres lie nearest to it, so that it holds the column or row under it; beyond their reach none.
QVector<HeldBucket> flatBoxBuckets(const QVector<BoxStripeBeam>& beams, unsigned bucketsPerBeam,
                                   const BoxStripeBox& box, bool alongX)
{
    QVector<HeldBucket> held;
    const double n = bucketsPerBeam;
    const auto centre = [&](const BoxStripeBeam& beam, long long b, double& x, double& z) {
        x = beam.startX + (b + 0.5) * (beam.endX - beam.startX) / n;
        z = beam.startZ + (b + 0.5) * (beam.endZ - beam.startZ) / n;
    };
    const auto hold = [&](int i, const BoxStripeBeam& beam, long long b) {
        double x = 0.0;
        double z = 0.0;
        centre(beam, b, x, z);
        held.append({quint32((long long)i * bucketsPerBeam + b), alongX ? x : z});
    };
    const auto hasLength = [](const BoxStripeBeam& beam) {
        return beam.endX != beam.startX || beam.endZ != beam.startZ;
    };
    for (int i = 0; i < beams.size(); ++i) {
        const BoxStripeBeam& beam = beams.at(i);
        long long first = 0;
        long long last = -1;
        if (!hasLength(beam) || !bucketsTouched(beam, bucketsPerBeam, box, first, last))
            continue;
        for (long long b = first; b <= last; ++b)
            hold(i, beam, b);
    }
    // Beyond the beams' reach nothing was recorded: the nearest bucket lies elsewhere.
    if (!held.isEmpty() || !beamsReach(beams, box.x0, box.z0, box.x2, box.z1))
        return held;
    const auto distance2 = [&](double x, double z) {
        const double ox = std::max({box.x0 - x, 0.0, x - box.x2});
        const double oz = std::max({box.z0 - z, 0.0, z - box.z1});
        return ox * ox + oz * oz;
    };
    double nearest = std::numeric_limits<double>::infinity();
    for (const BoxStripeBeam& beam : beams)
        for (long long b = 0; hasLength(beam) && b < (long long)bucketsPerBeam; ++b) {
            double x = 0.0;
            double z = 0.0;
            centre(beam, b, x, z);
            nearest = std::min(nearest, distance2(x, z));
        }
    if (!std::isfinite(nearest))
        return held;
    // Every bucket as near: the stretch of a straight beam beside a line, not only one of its buckets.
    const double within = nearest * (1.0 + 1e-9) + 1e-18;
    for (int i = 0; i < beams.size(); ++i)
        for (long long b = 0; hasLength(beams.at(i)) && b < (long long)bucketsPerBeam; ++b) {
            double x = 0.0;
            double z = 0.0;
            centre(beams.at(i), b, x, z);
            if (distance2(x, z) <= within)
                hold(i, beams.at(i), b);
        }
    return held;
}

} // namespace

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
    const auto assign = [&](int s, quint32 bucket, double position) {
        result[s].append(bucket);
        if (!greatest.contains(s)) {
            greatest.insert(s, position);
            smallest.insert(s, position);
        } else {
            greatest[s] = std::max(greatest[s], position);
            smallest[s] = std::min(smallest[s], position);
        }
    };
    const bool flat = box.x2 == box.x0 || box.z1 == box.z0;
    // The buckets a line or point holds, each in its stripe.
    const auto holdAsALine = [&] {
        const double from = alongX ? origin : box.z0;
        const double length = alongX ? extent : box.z1 - box.z0;
        for (const HeldBucket& bucket : flatBoxBuckets(beams, bucketsPerBeam, box, alongX)) {
            // Without a span along the stripe axis every stripe lies on the line.
            if (!(length > 0.0)) {
                for (int s = 0; s < stripes; ++s)
                    assign(s, bucket.index, bucket.position);
            } else {
                assign(boxStripeOf(bucket.position, from, length, stripes), bucket.index, bucket.position);
            }
        }
    };
    if (flat && (alongX || alongZ))
        holdAsALine();
    for (int i = 0; i < beams.size() && !flat; ++i) {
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
            assign(s, quint32(offset + first + k), position);
        }
    }
    // A box with an area that holds no bucket by the rule above (thinner than a bucket, or narrower than the beams'
    // spacing) holds what a line there would: the buckets it touches, or where the beams reach it the nearest.
    if (!flat && (alongX || alongZ) &&
        std::all_of(result.begin(), result.end(), [](const auto& r) { return r.isEmpty(); }))
        holdAsALine();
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
    // The stripes as boxStripeOf cuts them.
    const double start = alongX ? origin : box.z0;
    const double width = (alongX ? extent : box.z1 - box.z0) / stripes;
    // A stripe before the first or after the last that holds buckets: where the beams reach into its part of the box
    // it lies between buckets (the box's edge between a beam inside and one outside) and shows the nearest filled
    // stripe, as a gap between filled stripes does; beyond the beams' reach, or outside the box, nothing was recorded.
    for (int j = 0; j < stripes; ++j) {
        if (j >= firstFilled && j <= lastFilled)
            continue;
        double lx = box.x0;
        double hx = box.x2;
        double lz = box.z0;
        double hz = box.z1;
        if (width > 0.0) {
            // The stripe [a, b) as boxStripeOf fills it, the last one closed.
            const double a = start + j * width;
            const double b = start + (j + 1) * width;
            double& low = alongX ? lx : lz;
            double& high = alongX ? hx : hz;
            if (a > high || (b <= low && j < stripes - 1))
                continue;
            low = std::max(low, a);
            high = std::min(high, b);
        }
        // Its inside: a beam that only touches its edge reaches the stripe beside it.
        const double insetX = (hx - lx) * 1e-6;
        const double insetZ = (hz - lz) * 1e-6;
        if (beamsReach(beams, lx + insetX, lz + insetZ, hx - insetX, hz - insetZ))
            result[j] = result.at(j < firstFilled ? firstFilled : lastFilled);
    }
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
