/*
 * Locates the crossing of a sound path through a flat or cylindrical wedge-to-part surface, either
 * from the ray's direction in the part or from a target point. Directions are solved in closed
 * form with Snell's law. Targets are solved by least travel time: the flat surface uses a quartic
 * followed by a guarded Newton iteration, while both cylinders share a shrinking grid search and
 * differ in which coordinate is axial. The axial cylinder reuses the flat direction solution after
 * a shift in z.
 */
#include "flc/CylindricalAxialInterfacePositionCalculator.h"
#include "flc/CylindricalCircumferenceInterfacePositionCalculator.h"
#include "flc/PlanarInterfacePositionCalculator.h"

#include "flc/WedgeSetup.h"
#include "math/GeometryUtilities.h"
#include "math/NumericUtilities.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace zor::flc {

using math::Point3d;
using math::Vector3d;

namespace {

// Least-time search over a cylinder parametrised by an axial position and a polar angle.
Result cylindricalSearch(const InterfacePositionCalculator& calc, const Point3d& source, const Point3d& target,
                         double vW, double vP, double wSource, double wTarget, double phiSource, double phiTarget,
                         const std::function<Point3d(double, double)>& surfacePoint, Point3d& entry)
{
    double phi0 = phiSource;
    double phi1 = phiTarget;
    // Polar angles jump at the ±pi seam: 3.0 and -3.0 differ by 6.0 as numbers but by only 0.28
    // around the circle. Without the unwrapping the grid would span the long way round.
    if (std::abs(phi1 - phi0) > M_PI)
        math::unwrapAngles(phi0, phi1);
    double w0 = wSource;
    double w1 = wTarget;
    const int n = calc.gridSize;
    double dw = (w1 - w0) / (n - 1);
    double dphi = (phi1 - phi0) / (n - 1);
    QVector<QVector<double>> times(n, QVector<double>(n));
    // Each pass halves both steps; the cap only matters for non-finite input.
    for (int pass = 0; pass < 200 && (std::abs(dphi) > calc.tolerance || std::abs(dw) > calc.tolerance); ++pass) {
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                const Point3d p = surfacePoint(w0 + i * dw, phi0 + j * dphi);
                // Travel time is the wedge leg at vW plus the part leg at vP; by Fermat's
                // principle its least value marks the refracted path.
                times[i][j] = (source - p).norm() / vW + (target - p).norm() / vP;
            }
        }
        int row = 0, column = 0;
        math::findGridMinimum(times, row, column);
        // The new window reaches one step to either side of the best node. A span of 8 on 5 points
        // has step 2, then a window of 4 with step 1, and gets below 0.001 after 11 halvings. A
        // best node on the border moves the window one step outside the old one, so the minimum
        // need not lie between the starting values.
        w0 += (row - 1) * dw;
        w1 = w0 + 2 * dw;
        phi0 += (column - 1) * dphi;
        phi1 = phi0 + 2 * dphi;
        dw = (w1 - w0) / (n - 1);
        dphi = (phi1 - phi0) / (n - 1);
    }
    const Point3d p = surfacePoint((w0 + w1) / 2, (phi0 + phi1) / 2);
    // Non-finite input surfaces here, and entry is assigned only after this test, so a failed
    // search leaves the caller's value alone.
    if (!p.allFinite())
        return Result(Error::NoSolutionFound);
    entry = p;
    return Result(Error::OK);
}

} // namespace

Point3d PlanarInterfacePositionCalculator::positionFromDirection(Point3d source, const WedgeSetup& wedge,
                                                                 const double& partVelocity, const Vector3d& direction,
                                                                 double& rotation, Point3d) const
{
    const double azimuth = std::atan2(direction.y(), direction.x());
    // Turning the source by the negative azimuth puts the ray in the x-z plane, where refraction
    // needs a single angle; the entry is turned back afterwards.
    math::rotateZ(source, -azimuth);
    const double thetaP = std::acos(direction.z() / direction.norm());
    // Snell's law: a part angle of 45 degrees with a velocity ratio of 0.5 gives sine 0.354, or
    // 20.7 degrees in the wedge, and the entry lies at source.x - 0.378 source.z. A sine above 1
    // has no wedge angle, and asin then makes the entry NaN.
    const double thetaW = std::asin(std::sin(thetaP) * wedge.wedgeVelocity / partVelocity);
    Point3d entry(source.x() - std::tan(thetaW) * source.z(), source.y(), 0.0);
    math::rotateZ(entry, azimuth);
    rotation = 0.0;
    return entry;
}

std::optional<double> PlanarInterfacePositionCalculator::leastTimeOffset(double d, double h1, double h2, double vW,
                                                                         double vP, std::optional<double> guess)
{
    // The negated comparisons also reject a NaN velocity, which a plain test for vW <= 0 would let
    // through.
    if (!std::isfinite(d) || !std::isfinite(h1) || !std::isfinite(h2) || !(vW > 0) || !(vP > 0))
        return std::nullopt;
    h1 = std::abs(h1);
    h2 = std::abs(h2);
    // The travel time is convex in u, so its least lies between the two feet where its slope changes sign.
    const double lo = std::min(0.0, d);
    const double hi = std::max(0.0, d);
    // Slope and curvature of the travel time at u, both scaled by the same positive factor
    // vW vP a^3 b^3 so that a Newton step costs one division.
    auto derivatives = [&](double u, double& slope, double& curvature) {
        const double a2 = h1 * h1 + u * u;
        const double b2 = h2 * h2 + (d - u) * (d - u);
        const double a = std::sqrt(a2);
        const double b = std::sqrt(b2);
        // Both values carry the same factor, so it cancels in slope / curvature and the Newton
        // step stays a true length. The sign of the slope tells on which side of u the minimum
        // lies.
        slope = u * vP * a2 * b2 * b - (d - u) * vW * a2 * a * b2;
        curvature = h1 * h1 * vP * b2 * b + h2 * h2 * vW * a2 * a;
    };

    // With d = 10, h1 = 10 and h2 = 30 the straight line crosses at 2.5. This seed survives when
    // the velocities are equal or no quartic root qualifies; with both heights zero the midpoint
    // avoids a division by zero.
    double seed = h1 + h2 > 0 ? d * h1 / (h1 + h2) : d / 2; // the straight path
    const double r = (vP / vW) * (vP / vW);
    const double t = r - 1.0;
    // A guess strictly inside the bracket spares the quartic. It affects only the starting point,
    // since the iteration below still decides the result.
    if (guess && std::isfinite(*guess) && *guess > lo && *guess < hi) {
        seed = *guess;
    } else if (std::abs(t) > 1e-12) {
        math::Complex roots[4];
        const double inverseT = 1.0 / t;
        // Squaring Snell's law gives r u²(h2² + (d-u)²) = (d-u)²(h1² + u²), and dividing by r - 1
        // makes the quartic monic. At equal velocities the leading term vanishes, hence the test
        // on t above.
        const double c3 = (2 * d - 2 * r * d) * inverseT;
        const double c2 = (r * (d * d + h2 * h2) - d * d - h1 * h1) * inverseT;
        const double c1 = 2 * d * h1 * h1 * inverseT;
        const double c0 = -h1 * h1 * d * d * inverseT;
        math::solveQuartic(c3, c2, c1, c0, roots[0], roots[1], roots[2], roots[3]);
        // Rounding in the closed form leaves a small imaginary part on a real root: accept it
        // relative to the size of the problem, then let the slope decide.
        const double scale = hi - lo + h1 + h2;
        double candidates[4];
        int count = 0;
        for (const math::Complex& root : roots) {
            const double u = root.real();
            if (std::isfinite(u) && std::abs(root.imag()) <= 1e-6 * scale && u >= lo && u <= hi)
                candidates[count++] = u;
        }
        if (count == 1) {
            seed = candidates[0];
        } else {
            double best = std::numeric_limits<double>::infinity();
            for (int i = 0; i < count; ++i) {
                double slope = 0.0, curvature = 0.0;
                derivatives(candidates[i], slope, curvature);
                // Among several admitted roots, the one with the slope nearest zero is closest to
                // the stationary point of the travel time.
                if (std::abs(slope) < best) {
                    best = std::abs(slope);
                    seed = candidates[i];
                }
            }
        }
    }
    if (hi - lo == 0.0)
        return 0.0;
    // Newton's method on the slope, kept inside the shrinking bracket. The error left after a step s is
    // at most 3 s^2 / (4 min(h1, h2)), so a step that makes it 1e-12 mm or less is the last one.
    const double accuracy = 1e-13 * (1.0 + std::abs(d));
    // At a smaller height of 10 the limit is about 3.6e-6. If either height is zero it becomes 0,
    // and the loop then ends through the accuracy tests or an exact zero slope.
    const double lastStep = std::min(1e-4, std::sqrt(1.3e-12 * std::min(h1, h2)));
    double a = lo, b = hi;
    double u = std::clamp(seed, lo, hi);
    for (int i = 0; i < 100; ++i) {
        double slope = 0.0, curvature = 0.0;
        derivatives(u, slope, curvature);
        if (slope == 0.0)
            break;
        // A negative slope means the time still falls towards larger u, so u becomes the lower
        // bound; otherwise it becomes the upper one. The minimum thus stays bracketed.
        if (slope < 0)
            a = u;
        else
            b = u;
        double next = curvature > 0 ? u - slope / curvature : (a + b) / 2;
        const bool newton = next > a && next < b;
        // A Newton step that leaves the bracket is replaced by bisection. The error bound behind
        // lastStep holds for Newton steps only, so a bisection step must pass the stricter
        // accuracy test.
        if (!newton)
            next = (a + b) / 2;
        const double step = std::abs(next - u);
        u = next;
        if ((newton && step <= lastStep) || step <= accuracy || b - a <= accuracy)
            break;
    }
    return u;
}

Result PlanarInterfacePositionCalculator::positionFromTarget(Point3d source, const WedgeSetup& wedge,
                                                             const double& partVelocity, Point3d& entry,
                                                             const Point3d& target, Point3d) const
{
    const double d = target.x() - source.x();
    // The signs do not matter, because leastTimeOffset takes absolute heights. The search runs
    // along x alone: the entry keeps the source's y, and the target's y is not used.
    const double h1 = -source.z();
    const double h2 = target.z();
    // With source and target in line the path goes straight through, so no velocities are needed.
    if (std::abs(d) < 1e-8) {
        entry = Point3d(source.x(), source.y(), 0.0);
        return Result(Error::OK);
    }
    // The caller's entry point, when it lies on the interface, is a guess to start from.
    std::optional<double> guess;
    if (entry.allFinite() && entry.z() == 0.0)
        guess = entry.x() - source.x();
    const std::optional<double> u = leastTimeOffset(d, h1, h2, wedge.wedgeVelocity, partVelocity, guess);
    if (!u)
        return Result(Error::NoSolutionFound);
    entry = Point3d(source.x() + *u, source.y(), 0.0);
    return Result(Error::OK);
}

Point3d CylindricalAxialInterfacePositionCalculator::positionFromDirection(Point3d source, const WedgeSetup& wedge,
                                                                           const double& partVelocity,
                                                                           const Vector3d& direction, double& rotation,
                                                                           Point3d centre) const
{
    // The shift brings the cylinder's extreme line to z = 0, where the flat solution applies,
    // since the surface is straight along x. For a convex radius of 50 with centre z = 0, d is
    // -50: a source at z = 60 is solved from 10, and the entry returns to z = 50.
    const double d =
        wedge.contactSurface == WedgeSetup::AxialConvex ? -wedge.radius - centre.z() : wedge.radius - centre.z();
    source.z() += d;
    const PlanarInterfacePositionCalculator planar(gridSize, tolerance);
    Point3d entry = planar.positionFromDirection(source, wedge, partVelocity, direction, rotation, centre);
    entry.z() -= d;
    rotation = 0.0;
    return entry;
}

Result CylindricalAxialInterfacePositionCalculator::positionFromTarget(Point3d source, const WedgeSetup& wedge,
                                                                       const double& partVelocity, Point3d& entry,
                                                                       const Point3d& target, Point3d centre) const
{
    // The axis runs along x, so the polar angle is taken in the y-z plane and x is the axial
    // position.
    auto polar = [&](const Point3d& p) { return std::atan2(p.z() - centre.z(), p.y() - centre.y()); };
    const double r = wedge.radius;
    return cylindricalSearch(
        *this, source, target, wedge.wedgeVelocity, partVelocity, source.x(), target.x(), polar(source), polar(target),
        [&](double w, double phi) { return math::pointOnAxialCylinder(w, phi, centre, r); }, entry);
}

Point3d CylindricalCircumferenceInterfacePositionCalculator::positionFromDirection(
    Point3d source, const WedgeSetup& wedge, const double& partVelocity, const Vector3d& direction, double& rotation,
    Point3d centre) const
{
    const double s = std::sin(std::atan2(direction.x(), direction.z())) * wedge.wedgeVelocity / partVelocity;
    // Moving the centre to the source's y reduces the problem to the circular cross-section, so l
    // is the distance from the axis and not from a fixed point on it.
    centre.y() = source.y();
    const double l = (source - centre).norm();
    const double thetaW = std::asin(s);
    // Sine rule in the triangle of centre, source and entry. For radius 50, l = 60 and s = 0.354,
    // thetaW is 20.7 and alpha 17.1 degrees, so the entry lies 3.6 degrees round from the source.
    // A source inside the circle has l below the radius, which makes alpha the larger angle and
    // reverses the turn.
    const double alpha = std::asin(wedge.radius / l * s);
    const double phiS = std::atan2(source.z() - centre.z(), source.x() - centre.x());
    const double e = phiS + thetaW - alpha;
    // The turn is zero at the top of the circle for a convex surface and at the bottom otherwise.
    // A convex entry at 93.6 degrees gives -3.6 degrees.
    rotation = wedge.contactSurface == WedgeSetup::CircumferenceConvex ? M_PI / 2 - e : -e - M_PI / 2;
    return Point3d(centre.x() + wedge.radius * std::cos(e), source.y(), centre.z() + wedge.radius * std::sin(e));
}

Result CylindricalCircumferenceInterfacePositionCalculator::positionFromTarget(Point3d source, const WedgeSetup& wedge,
                                                                               const double& partVelocity,
                                                                               Point3d& entry, const Point3d& target,
                                                                               Point3d centre) const
{
    auto polar = [&](const Point3d& p) { return std::atan2(p.z() - centre.z(), p.x() - centre.x()); };
    const double r = wedge.radius;
    return cylindricalSearch(
        *this, source, target, wedge.wedgeVelocity, partVelocity, source.y(), target.y(), polar(source), polar(target),
        [&](double w, double phi) { return math::pointOnCircumferentialCylinder(phi, w, centre, r); }, entry);
}

} // namespace zor::flc
