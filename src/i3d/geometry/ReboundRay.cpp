/*
 * Finds, measures and cuts a path by the distance travelled along it. The findSegment search
 * serves the other lookups: segmentIndex turns its -1 into an exception, fromPath and toPath into
 * an empty ray. They all read the stored `path` values, so once corners have moved, updateLength
 * must run over them in order first.
 */
#include "i3d/geometry/ReboundRay.h"

#include "math/GeometryUtilities.h"
#include "ptwutils/lib/Exception.h"

#include <QString>

#include <algorithm>

namespace zor::i3d {

using math::Point3f;

namespace {

QString pathText(double path)
{
    return QString::number(path, 'g', 6);
}

[[noreturn]] void throwOutside(double path)
{
    throw Exception(QStringLiteral("path %1 is outside of rebound array").arg(pathText(path)), Exception::Misuse);
}

} // namespace

int ReboundRay::findSegment(double path) const
{
    // Answered before the points are looked at, so an empty or one-point path gives 1 too; callers
    // check that the index exists.
    if (path == 0.0)
        return 1;
    // Also refuses NaN, which lies nowhere on the path.
    if (points.isEmpty() || !(path <= points.constLast().path) || path < 0.0)
        return -1;
    // A value right on a corner belongs to the leg ending there: with paths 0, 10, 25, the value
    // 10 gives 1 and 12 gives 2.
    const auto it = std::lower_bound(points.cbegin(), points.cend(), path,
                                     [](const ReboundPoint& p, double value) { return p.path < value; });
    return int(it - points.cbegin());
}

int ReboundRay::segmentIndex(double path) const
{
    const int index = findSegment(path);
    if (index >= 0)
        return index;
    if (path < 0.0)
        throw Exception(QStringLiteral("negative path %1 not allowed in rebound array").arg(pathText(path)),
                        Exception::Misuse);
    throwOutside(path);
}

void ReboundRay::updateLength(int index, double& accumulated)
{
    if (index < 0 || index >= points.size())
        throw Exception(QStringLiteral("index %1 is outside of rebound array").arg(index), Exception::Misuse);
    ReboundPoint& p = points[index];
    // The first corner leaves accumulated as it came in, so each new run needs it set back to 0 by
    // the caller.
    if (index == 0) {
        p.path = 0.0;
        p.length = 0.0;
        return;
    }
    p.length = math::distance3f(points.at(index - 1).point, p.point);
    accumulated += p.length;
    p.path = accumulated;
}

Point3f ReboundRay::pointAt(double path) const
{
    const int i = segmentIndex(path);
    if (points.isEmpty())
        throwOutside(path);
    // A single point is the whole path.
    if (i <= 0 || points.size() == 1)
        return points.constFirst().point;
    const ReboundPoint& a = points.at(i - 1);
    return math::pointTowards3f(a.point, points.at(i).point, path - a.path);
}

ReboundRay ReboundRay::fromPath(double path) const
{
    // Keeps the fixed answer 1 for path 0 away from points.at(k), which a shorter path does not
    // have.
    if (path == 0.0)
        return *this;
    const int k = findSegment(path);
    ReboundRay cut;
    if (k >= 1) {
        const ReboundPoint& a = points.at(k - 1);
        cut.points.reserve(points.size() - k + 1);
        cut.points.append(ReboundPoint(math::pointTowards3f(a.point, points.at(k).point, path - a.path), path, 0.0));
        for (int i = k; i < points.size(); ++i)
            cut.points.append(points.at(i));
    } else if (k == 0 && points.size() > 1) {
        // At or before the first point of a path that was cut already: move its first point back along its leg.
        const ReboundPoint& b = points.at(1);
        // With first paths 12 and 20, path 10 puts the start 10 back from the second corner.
        cut.points = points;
        cut.points[0] = ReboundPoint(math::pointTowards3f(b.point, points.at(0).point, b.path - path), path, 0.0);
    }
    return cut;
}

ReboundRay ReboundRay::toPath(double path) const
{
    if (path == 0.0)
        return *this;
    const int k = findSegment(path);
    ReboundRay cut;
    if (k >= 1) {
        const ReboundPoint& a = points.at(k - 1);
        // With paths 0, 10, 25 and path 12, k is 2 and d is 2: two corners stay and the new end
        // follows.
        const double d = path - a.path;
        cut.points.reserve(k + 1);
        for (int i = 0; i < k; ++i)
            cut.points.append(points.at(i));
        cut.points.append(ReboundPoint(math::pointTowards3f(a.point, points.at(k).point, d), path, d));
    }
    return cut;
}

} // namespace zor::i3d
