/*
 * Plane and space geometry in free functions without shared mutable state. The larger ones rest on
 * the small ones: ray and segment tests against a circle filter the line parameters of
 * lineCircleIntersections, the rectangle test runs segmentIntersection on four edges, and arc
 * lengths combine angleBetween with isCounterClockwise. Directions d and normals are taken as unit
 * vectors and are not normalised here. The intersection functions report a miss as an empty
 * optional or list, while circle data that cannot fit the radius throws.
 */
#include "math/GeometryUtilities.h"

#include "math/NumericUtilities.h"

#include <QString>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace zor::math {

namespace {
const Vector2d PlaneOrigin(0.0, 0.0);
}

Point3d toPoint3d(const Vector2d& v)
{
    return Point3d(v.x(), v.y(), 0.0);
}

Point3d toPoint3d(const Point3f& p)
{
    return p.cast<double>();
}

Vector2d toVector2d(const Point3d& p)
{
    return Vector2d(p.x(), p.y());
}

Vector2d toVector2d(const Vector2f& v)
{
    return v.cast<double>();
}

Point3f toPoint3f(const Point3d& p)
{
    return p.cast<float>();
}

Vector2f toVector2f(const Vector2d& v)
{
    return v.cast<float>();
}

double product(double a, double b)
{
    return a * b;
}

double dot(const Vector3d& u, const Vector3d& v)
{
    return u.dot(v);
}

double dot(const Vector2d& u, const Vector2d& v)
{
    return u.dot(v);
}

Vector3d vectorBetween(const Point3d& a, const Point3d& b)
{
    return b - a;
}

Vector2d vectorBetween(const Vector2d& a, const Vector2d& b)
{
    return b - a;
}

double distance(const Vector2d& a, const Vector2d& b)
{
    return (b - a).norm();
}

double distance(const Point3d& a, const Point3d& b)
{
    return (b - a).norm();
}

float distance3f(const Point3f& a, const Point3f& b)
{
    return (b - a).norm();
}

// Twice the signed area of the triangle, positive when c lies left of the line from a to b: (0,0),
// (1,0), (0,1) give 1.
double orientation(const Vector2d& a, const Vector2d& b, const Vector2d& c)
{
    return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
}

bool lessXY(const Vector2d& p, const Vector2d& q)
{
    return p.x() < q.x() || (p.x() == q.x() && p.y() < q.y());
}

Vector2d polarToCartesian(double angle, double r)
{
    return Vector2d(r * std::cos(angle), r * std::sin(angle));
}

// The axis runs parallel to x, so centre.x() plays no part; the angle turns from y towards z.
Point3d pointOnAxialCylinder(double x, double angle, const Point3d& centre, double r)
{
    return Point3d(x, centre.y() + r * std::cos(angle), centre.z() + r * std::sin(angle));
}

Point3d pointOnCircumferentialCylinder(double angle, double y, const Point3d& centre, double r)
{
    return Point3d(centre.x() + r * std::cos(angle), y, centre.z() + r * std::sin(angle));
}

// d enters twice, so a d of length 2 would move the foot four times as far from origin.
Vector2d projectOntoLine(const Vector2d& p, const Vector2d& origin, const Vector2d& d)
{
    return origin + (p - origin).dot(d) * d;
}

double distanceToLine(const Vector2d& p, const Vector2d& origin, const Vector2d& d)
{
    return std::abs((p.y() - origin.y()) * d.x() - (p.x() - origin.x()) * d.y());
}

bool isOnLeftSide(const Vector2d& p, const Vector2d& origin, const Vector2d& d)
{
    return (p.y() - origin.y()) * d.x() - (p.x() - origin.x()) * d.y() >= 0.0;
}

double distanceToLineThrough(const Vector2d& p, const Vector2d& a, const Vector2d& b)
{
    return std::abs((b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x())) / distance(a, b);
}

// True when the turn from q to p around origin is counter-clockwise, and also when the three are
// collinear. Around (0,0), q (1,0) and p (0,1) give 1, hence true.
bool isCounterClockwise(const Vector2d& p, const Vector2d& origin, const Vector2d& q)
{
    return (q.x() - origin.x()) * (p.y() - origin.y()) - (q.y() - origin.y()) * (p.x() - origin.x()) >= 0.0;
}

bool isInsideRectangle(const Vector2d& p, const Vector2d& min, const Vector2d& max)
{
    return min.x() <= p.x() && p.x() <= max.x() && min.y() <= p.y() && p.y() <= max.y();
}

// Incident (1,-1) on normal (0,1) has the dot product -1 and leaves as (1,1).
Vector2d reflect(const Vector2d& incident, const Vector2d& normal)
{
    return incident - 2.0 * incident.dot(normal) * normal;
}

void rotateX(Point3d& p, const double& angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    // Both results come from the old coordinates, so neither may be stored before both are
    // computed.
    const double y = p.y() * c - p.z() * s;
    const double z = p.y() * s + p.z() * c;
    p.y() = y;
    p.z() = z;
}

// A positive angle turns z towards x: after a quarter turn x holds the old z, and z the negated
// old x.
void rotateY(Point3d& p, const double& angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const double x = p.x() * c + p.z() * s;
    const double z = -p.x() * s + p.z() * c;
    p.x() = x;
    p.z() = z;
}

void rotateZ(Point3d& p, const double& angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const double x = p.x() * c - p.y() * s;
    const double y = p.x() * s + p.y() * c;
    p.x() = x;
    p.y() = y;
}

void rotateX(Point3f& p, const double& angle)
{
    const float a = static_cast<float>(angle);
    const float c = std::cos(a), s = std::sin(a);
    const float y = p.y() * c - p.z() * s;
    const float z = p.y() * s + p.z() * c;
    p.y() = y;
    p.z() = z;
}

void rotateY(Point3f& p, const double& angle)
{
    const float a = static_cast<float>(angle);
    const float c = std::cos(a), s = std::sin(a);
    const float x = p.x() * c + p.z() * s;
    const float z = -p.x() * s + p.z() * c;
    p.x() = x;
    p.z() = z;
}

// Rounding can carry the quotient for parallel vectors just past 1 or -1, where acos gives NaN, so
// the limits are returned directly. A zero vector makes the quotient NaN, which passes both tests
// and is returned.
double angleBetween(const Vector3d& u, const Vector3d& v)
{
    const double c = u.dot(v) / (u.norm() * v.norm());
    if (c < -1.0)
        return M_PI;
    if (c > 1.0)
        return 0.0;
    return std::acos(c);
}

double angleBetween(const Vector2d& u, const Vector2d& v)
{
    return angleBetween(toPoint3d(u), toPoint3d(v));
}

double vectorAngle(const Vector3d& u, const Vector3d& v)
{
    return std::acos(u.dot(v) / (u.norm() * v.norm()));
}

double vectorAngle(const Vector2d& u, const Vector2d& v)
{
    return std::acos(u.dot(v) / (u.norm() * v.norm()));
}

double rectangularNearFieldFactor(double r)
{
    return 0.6447 * r * r * r - 0.306 * r * r + 0.0494 * r + 0.982;
}

// The shorter arc over a chord: radius 10 and chord 10 give 20 * asin(0.5) = 10.47. A chord equal
// to the diameter is still accepted and gives half the circle.
double circularLength(double radius, double chordLength)
{
    if (chordLength > 2.0 * radius)
        throw std::runtime_error("double zor::math::circularLength(double, double) distance exceed circle radius.");
    return 2.0 * radius * std::asin(chordLength / (2.0 * radius));
}

// Goes from the midpoint of p1 and p2 along direction, whose sign picks one of the two possible
// centres. The result is at radius from both points only if direction is perpendicular to their
// connection. With half 3 and radius 5, h is 4.
Point3d findCircleCenter(const Point3d& p1, const Point3d& p2, double radius, const Vector3d& direction)
{
    const double half = distance(p1, p2) / 2.0;
    if (half > radius)
        throw std::runtime_error("zor::math::Point3d zor::math::findCircleCenter(const Point3d&, const Point3d&, "
                                 "double, const Vector3d&) Points provided create a circle exceeding the provided "
                                 "radius.");
    const double h = std::sqrt(radius * radius - half * half);
    return (p1 + p2) / 2.0 + h * direction / direction.norm();
}

// The incident vector must run against the normal, or the assertion fails. k is the squared sine
// of the refracted angle, and above 1 there is total reflection and no result: an incident sine of
// 0.6 gives k = 0.81 for eta 1.5, but 1.44 for eta 2.
OptionalPoint2d refract(const Vector2d& incident, const Vector2d& normal, double eta)
{
    const double cosTheta1 = -incident.dot(normal);
    assert(cosTheta1 > 0);
    const double k = eta * eta * (1.0 - cosTheta1 * cosTheta1);
    if (k > 1.0)
        return std::nullopt;
    const double cosTheta2 = std::sqrt(1.0 - k);
    return Vector2d(eta * incident + (eta * cosTheta1 - cosTheta2) * normal);
}

// Treats both lines as infinite, so the point may lie outside the given pairs. Parallel and
// coinciding lines both give no result.
OptionalPoint2d intersectLines(const Vector2d& p1, const Vector2d& p2, const Vector2d& p3, const Vector2d& p4)
{
    const double d = (p4.y() - p3.y()) * (p2.x() - p1.x()) - (p4.x() - p3.x()) * (p2.y() - p1.y());
    if (fuzzyIsNull(d, 1e-9))
        return std::nullopt;
    const double m = p1.x() * p2.y() - p1.y() * p2.x();
    const double o = p3.x() * p4.y() - p3.y() * p4.x();
    return Vector2d(((p3.x() - p4.x()) * m - o * (p1.x() - p2.x())) / d,
                    (m * (p3.y() - p4.y()) - o * (p1.y() - p2.y())) / d);
}

OptionalPoint2d lineIntersection(const Line2d& line1, const Line2d& line2)
{
    return intersectLines(Vector2d(line1.x1, line1.y1), Vector2d(line1.x2, line1.y2), Vector2d(line2.x1, line2.y1),
                          Vector2d(line2.x2, line2.y2));
}

// t and u are the fractions of the way along ab and cd; ends count as hits. Segments on one common
// line give no result even where they overlap, because h is 0.
OptionalPoint2d segmentIntersection(const Vector2d& a, const Vector2d& b, const Vector2d& c, const Vector2d& d)
{
    const double h = (b.x() - a.x()) * (d.y() - c.y()) - (b.y() - a.y()) * (d.x() - c.x());
    if (std::abs(h) <= 1e-9)
        return std::nullopt;
    const double t = ((c.x() - a.x()) * (d.y() - c.y()) - (c.y() - a.y()) * (d.x() - c.x())) / h;
    const double u = ((c.x() - a.x()) * (b.y() - a.y()) - (c.y() - a.y()) * (b.x() - a.x())) / h;
    if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0)
        return Vector2d(a + t * (b - a));
    return std::nullopt;
}

// Returns distances along d from origin in ascending order, negative behind origin: none on a
// miss, one on a tangent, otherwise two, placed evenly around the foot of the perpendicular from
// centre.
QVector<double> lineCircleIntersections(const Vector2d& centre, double radius, const Vector2d& origin,
                                        const Vector2d& d)
{
    QVector<double> result;
    const double dist = distanceToLine(centre, origin, d);
    if (dist > radius)
        return result;
    const double tFoot = d.dot(centre - origin);
    if (fuzzyCompare(dist, radius, 1e-9)) {
        result.append(tFoot);
        return result;
    }
    const double h = std::sqrt(radius * radius - dist * dist);
    const double first = tFoot - h;
    // For an origin on the circle, rounding may give a tiny negative value, which the callers'
    // test t >= 0.0 would drop.
    result.append(fuzzyIsNull(first, 1e-9) ? 0.0 : first);
    result.append(tFoot + h);
    return result;
}

// The values ascend, so the first one not negative is the nearest hit; from inside the circle that
// is the exit point.
OptionalPoint2d rayCircleIntersection(const Vector2d& centre, double radius, const Vector2d& origin, const Vector2d& d)
{
    for (double t : lineCircleIntersections(centre, radius, origin, d)) {
        if (t >= 0.0)
            return Vector2d(origin + t * d);
    }
    return std::nullopt;
}

PointList2d segmentCircleIntersections(const Vector2d& centre, double radius, const Vector2d& a, const Vector2d& b)
{
    PointList2d result;
    const double length = distance(a, b);
    const Vector2d d = (b - a) / length;
    for (double t : lineCircleIntersections(centre, radius, a, d)) {
        if (t >= 0.0 && t <= length)
            result.append(a + t * d);
    }
    return result;
}

// The limit applies to the squared distance, so points closer than about 0.032 count as one.
void appendDistinct(const Vector2d& p, PointList2d& list)
{
    for (const Vector2d& q : list) {
        if ((p - q).squaredNorm() < 0.001)
            return;
    }
    list.append(p);
}

// A crossing at a corner is found on two edges, and an end on the border again by its edge;
// appendDistinct merges them.
PointList2d segmentRectangleIntersections(const Vector2d& a, const Vector2d& b, const Vector2d& min,
                                          const Vector2d& max)
{
    PointList2d result;
    if (min.x() > std::max(a.x(), b.x()) || std::min(a.x(), b.x()) > max.x() || min.y() > std::max(a.y(), b.y()) ||
        std::min(a.y(), b.y()) > max.y())
        return result;
    if (isInsideRectangle(a, min, max))
        result.append(a);
    const Vector2d corners[4] = {Vector2d(min.x(), min.y()), Vector2d(max.x(), min.y()), Vector2d(max.x(), max.y()),
                                 Vector2d(min.x(), max.y())};
    for (int edge = 0; edge < 4; ++edge) {
        if (const OptionalPoint2d p = segmentIntersection(a, b, corners[edge], corners[(edge + 1) % 4]))
            appendDistinct(*p, result);
    }
    if (isInsideRectangle(b, min, max))
        appendDistinct(b, result);
    // Edges are visited in a fixed order, not along the segment. From (-1,1) to (3,1) through the
    // square from (0,0) to (2,2), the right edge gives (2,1) before the left gives (0,1), and the
    // swap puts the point nearer a first.
    if (result.size() == 2 && distance(a, result[1]) < distance(a, result[0]))
        std::swap(result[0], result[1]);
    return result;
}

// Measures along the surface normal at the entry point, not along the beam, and returns -1 when
// the beam misses the inner wall. With thickness 20 and outer radius 100, angle 0 gives 20, and 30
// degrees gives 24.15 * 0.866 = 20.9, as the wall curves away.
double pipeInnerWallDistance(double thickness, double angle, double outerRadius)
{
    const Vector2d entry(-outerRadius, 0.0);
    const Vector2d direction(std::cos(angle), std::sin(angle));
    const OptionalPoint2d q = rayCircleIntersection(PlaneOrigin, outerRadius - thickness, entry, direction);
    if (!q)
        return -1.0;
    return distance(entry, *q) * std::cos(angle);
}

// The radius is the length of u, and the sign comes from the x and y parts alone: positive when v
// lies counter-clockwise from u. From (10,0) to (0,10) the result is 15.7, and the reverse is
// -15.7.
double signedArcLength(const Vector3d& u, const Vector3d& v)
{
    const double length = u.norm() * angleBetween(u, v);
    if (isCounterClockwise(toVector2d(u), PlaneOrigin, toVector2d(v)))
        return -length;
    return length;
}

double signedArcLength(const Vector2d& u, const Vector2d& v)
{
    return signedArcLength(toPoint3d(u), toPoint3d(v));
}

double arcLengthAround(const Point3d& centre, const Point3d& a, const Point3d& b)
{
    return signedArcLength(Vector3d(a - centre), Vector3d(b - centre));
}

double arcLengthAround(const Vector2d& centre, const Vector2d& a, const Vector2d& b)
{
    return signedArcLength(Vector2d(a - centre), Vector2d(b - centre));
}

Point3f closestPointOnSegment3f(const Point3f& p, const Point3f& a, const Point3f& b)
{
    const Point3f ab = b - a;
    const float e = ab.squaredNorm();
    // t stays multiplied by the squared length, so it is clamped to 0 and e instead of 0 and 1,
    // and the division comes last.
    const float t = std::clamp(ab.dot(p - a), 0.0f, e);
    return a + ab * t / e;
}

void BoundingBox2d::extend(double px, double py)
{
    if (!isValid()) {
        x = px;
        y = py;
        width = 0.0;
        height = 0.0;
        return;
    }
    if (px < x) {
        // The width must grow before x moves: for x 2, width 3 and px 1 it becomes 4, and the
        // right side stays at 5.
        width += x - px;
        x = px;
    } else if (px > x + width) {
        width = px - x;
    }
    if (py < y) {
        height += y - py;
        y = py;
    } else if (py > y + height) {
        height = py - y;
    }
}

BoundingBox2d boundingBox(const PointList2d& list)
{
    if (list.isEmpty())
        return BoundingBox2d(0.0, 0.0, -1.0, -1.0);
    BoundingBox2d box(list[0].x(), list[0].y(), 0.0, 0.0);
    for (int i = 1; i < list.size(); ++i)
        box.extend(list[i].x(), list[i].y());
    return box;
}

// The edge from the last point back to the first is not added, so the list must end with its first
// point, as a convexHull result of two or more points does.
double polygonArea(const PointList2d& list)
{
    if (list.size() < 2)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i + 1 < list.size(); ++i)
        sum += list[i].x() * list[i + 1].y() - list[i + 1].x() * list[i].y();
    return std::abs(sum) / 2.0;
}

// Sorts the points, then builds the lower chain from left to right and the upper one back,
// dropping points that do not make a left turn, which includes collinear ones. The corners of a
// square from (0,0) to (2,2) with (1,1) inside give (0,0), (2,0), (2,2), (0,2), (0,0):
// counter-clockwise, with the first point repeated.
PointList2d convexHull(const PointList2d& list)
{
    PointList2d points = list;
    std::sort(points.begin(), points.end(), lessXY);
    PointList2d hull;
    for (const Vector2d& p : points) {
        while (hull.size() >= 2 && orientation(hull[hull.size() - 2], hull.last(), p) <= 0.0)
            hull.removeLast();
        hull.append(p);
    }
    // One more than the lower chain, so that the upper pass cannot remove points of that chain.
    const int lowerSize = hull.size() + 1;
    for (int i = points.size() - 2; i >= 0; --i) {
        const Vector2d& p = points[i];
        while (hull.size() >= lowerSize && orientation(hull[hull.size() - 2], hull.last(), p) <= 0.0)
            hull.removeLast();
        hull.append(p);
    }
    return hull;
}

// Vertical lines give positive infinity whether they run up or down, so their slopes compare
// equal. Two identical points give 0 / 0, and that NaN is returned.
double slope(double x1, double x2, double y1, double y2)
{
    const double s = (y2 - y1) / (x2 - x1);
    if (std::abs(s) > std::numeric_limits<double>::max())
        return std::numeric_limits<double>::infinity();
    return s;
}

double slope(const Vector2d& p1, const Vector2d& p2)
{
    return slope(p1.x(), p2.x(), p1.y(), p2.y());
}

} // namespace zor::math

// The text goes through a QString, so QDebug by default prints it in quotes.
QDebug operator<<(QDebug debug, const zor::math::Point3d& point)
{
    debug << QString("%1, %2, %3").arg(point.x()).arg(point.y()).arg(point.z());
    return debug;
}
