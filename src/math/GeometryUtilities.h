/*
 * Declares the plane and space geometry helpers of zor::math as free functions and defines two of
 * them, the pointTowards3f pair, in place. State travels only through arguments: results come back
 * by value, except that the rotations change the point they are given and appendDistinct changes
 * the list. Results that may not exist come back as an OptionalPoint2d to be tested before use, or
 * as a list of crossings. The overloads are picked by argument type, so float and double code can
 * share names.
 */
#pragma once

#include "math/BoundingBox2d.h"
#include "math/GeometryTypes.h"

#include <QDebug>
#include <QVector>

namespace zor::math {

// A line given by two of its points.
struct Line2d
{
    // Until they are set, both points lie at the origin and fix no direction. In brace
    // initialisation the values go point by point: {0, 0, 3, 4} runs from (0, 0) to (3, 4).
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};

Point3d toPoint3d(const Vector2d& v);
Point3d toPoint3d(const Point3f& p);
Vector2d toVector2d(const Point3d& p);
Vector2d toVector2d(const Vector2f& v);
Point3f toPoint3f(const Point3d& p);
Vector2f toVector2f(const Vector2d& v);

double product(double a, double b);
double dot(const Vector3d& u, const Vector3d& v);
double dot(const Vector2d& u, const Vector2d& v);
Vector3d vectorBetween(const Point3d& a, const Point3d& b);
Vector2d vectorBetween(const Vector2d& a, const Vector2d& b);
double distance(const Vector2d& a, const Vector2d& b);
double distance(const Point3d& a, const Point3d& b);
float distance3f(const Point3f& a, const Point3f& b);
double orientation(const Vector2d& a, const Vector2d& b, const Vector2d& c);
bool lessXY(const Vector2d& p, const Vector2d& q);
// The angle comes before the radius. Both are double, so swapped arguments still compile.
Vector2d polarToCartesian(double angle, double r);
Point3d pointOnAxialCylinder(double x, double angle, const Point3d& centre, double r);
Point3d pointOnCircumferentialCylinder(double angle, double y, const Point3d& centre, double r);
Vector2d projectOntoLine(const Vector2d& p, const Vector2d& origin, const Vector2d& d);
double distanceToLine(const Vector2d& p, const Vector2d& origin, const Vector2d& d);
bool isOnLeftSide(const Vector2d& p, const Vector2d& origin, const Vector2d& d);
// Takes two points, where distanceToLine takes an origin and a direction. The parameter types are
// the same, so the compiler does not catch a mix-up.
double distanceToLineThrough(const Vector2d& p, const Vector2d& a, const Vector2d& b);
bool isCounterClockwise(const Vector2d& p, const Vector2d& origin, const Vector2d& q);
bool isInsideRectangle(const Vector2d& p, const Vector2d& min, const Vector2d& max);
Vector2d reflect(const Vector2d& incident, const Vector2d& normal);

// Right-handed rotations in place.
void rotateX(Point3d& p, const double& angle);
// Successive rotations do not commute. A quarter turn about z and then about x takes (1, 0, 0) to
// (0, 1, 0) and on to (0, 0, 1); in the other order it ends at (0, 1, 0).
void rotateY(Point3d& p, const double& angle);
void rotateZ(Point3d& p, const double& angle);
void rotateX(Point3f& p, const double& angle);
void rotateY(Point3f& p, const double& angle);

double angleBetween(const Vector3d& u, const Vector3d& v);
double angleBetween(const Vector2d& u, const Vector2d& v);
double vectorAngle(const Vector3d& u, const Vector3d& v);
double vectorAngle(const Vector2d& u, const Vector2d& v);
double rectangularNearFieldFactor(double r);

double circularLength(double radius, double chordLength);
Point3d findCircleCenter(const Point3d& p1, const Point3d& p2, double radius, const Vector3d& direction);
// Snell's law in vector form; eta = sin(refracted) / sin(incident). No value on total reflection.
OptionalPoint2d refract(const Vector2d& incident, const Vector2d& normal, double eta);
OptionalPoint2d intersectLines(const Vector2d& p1, const Vector2d& p2, const Vector2d& p3, const Vector2d& p4);
OptionalPoint2d lineIntersection(const Line2d& line1, const Line2d& line2);
OptionalPoint2d segmentIntersection(const Vector2d& a, const Vector2d& b, const Vector2d& c, const Vector2d& d);
QVector<double> lineCircleIntersections(const Vector2d& centre, double radius, const Vector2d& origin,
                                        const Vector2d& unitDirection);
OptionalPoint2d rayCircleIntersection(const Vector2d& centre, double radius, const Vector2d& origin,
                                      const Vector2d& unitDirection);
PointList2d segmentCircleIntersections(const Vector2d& centre, double radius, const Vector2d& a, const Vector2d& b);
PointList2d segmentRectangleIntersections(const Vector2d& a, const Vector2d& b, const Vector2d& min,
                                          const Vector2d& max);
void appendDistinct(const Vector2d& p, PointList2d& list);
// Path to the inner wall of a pipe projected on the entry radius; -1 when the beam misses the bore wall.
double pipeInnerWallDistance(double thickness, double angle, double outerRadius);
double signedArcLength(const Vector3d& u, const Vector3d& v);
double signedArcLength(const Vector2d& u, const Vector2d& v);
double arcLengthAround(const Point3d& centre, const Point3d& a, const Point3d& b);
double arcLengthAround(const Vector2d& centre, const Vector2d& a, const Vector2d& b);
Point3f closestPointOnSegment3f(const Point3f& p, const Point3f& a, const Point3f& b);
BoundingBox2d boundingBox(const PointList2d& list);
double polygonArea(const PointList2d& list);
PointList2d convexHull(const PointList2d& list);
// Takes both x values first and then both y values, unlike the x1, y1, x2, y2 order of Line2d.
double slope(double x1, double x2, double y1, double y2);
double slope(const Vector2d& p1, const Vector2d& p2);

// The point at the given distance from `from` towards `to`; `from` itself when the two coincide, where there is
// no direction (paths must not fill with NaN). Inline: the ray paths call it once per sampled point.
inline Point3f pointTowards3f(const Point3f& from, const Point3f& to, float distance)
{
    const Point3f d = to - from;
    const float n = d.norm();
    if (n == 0.0f)
        return from;
    // The distance is not clamped to the gap between the points. From (0, 0, 0) towards (3, 4, 0),
    // n is 5, so distance 10 gives (6, 8, 0), beyond `to`; a negative distance steps the other
    // way.
    return from + distance * d / n;
}

inline Point3f pointTowards3f(const Point3f& from, const Point3f& to, double distance)
{
    // The cast selects the float overload. Without it the argument would still be a double and the
    // function would call itself without end.
    return pointTowards3f(from, to, static_cast<float>(distance));
}

} // namespace zor::math

// Stands at global scope beside QDebug, so argument-dependent lookup on the stream finds it from
// inside other namespaces.
QDebug operator<<(QDebug debug, const zor::math::Point3d& point);
