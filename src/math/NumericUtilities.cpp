/*
 * Collects scalar numerics: tolerant comparison and rounding, least-squares fits through GSL,
 * closed-form polynomial roots and a bracketing root finder. The functions keep no results between
 * calls; the one shared state is GSL's process-wide error handler, which the fits switch off first
 * so that failures arrive as status codes or null pointers and can be turned into C++ exceptions.
 * The quartic solver rests on the cubic one, and quadraticFit hands fewer than three points to
 * lineFit.
 */
#include "math/NumericUtilities.h"

#include "math/Evaluator.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_fit.h>
#include <gsl/gsl_multifit.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

namespace zor::math {

namespace {

// Absolute threshold below which the cubic and quartic solvers take an intermediate value for
// rounding residue and use zero. It does not scale with the coefficients.
constexpr double SmallValue = 1e-8;

double realCubeRoot(double v)
{
    // Keeps the sign, so -8 gives -2; std::pow with a fractional exponent would give NaN for a
    // negative base.
    return std::cbrt(v);
}

// These deleters let unique_ptr release GSL objects through GSL's own free functions, also when
// quadraticFit leaves by an exception.
struct GslMatrixDeleter
{
    void operator()(gsl_matrix* m) const { gsl_matrix_free(m); }
};
struct GslVectorDeleter
{
    void operator()(gsl_vector* v) const { gsl_vector_free(v); }
};
struct GslWorkspaceDeleter
{
    void operator()(gsl_multifit_linear_workspace* w) const { gsl_multifit_linear_free(w); }
};

// Least-squares line through the points, evaluated at them (used below three points).
QVector<double> lineFit(const QVector<double>& values, const QVector<double>& abscissae, int n)
{
    QVector<double> fitted(n);
    // The test for one point comes first, so abscissae[1] is not read when it may not exist. Two
    // points at one abscissa have no slope; values 2 and 4 there both become 3.
    if (n == 1 || abscissae[0] == abscissae[1]) {
        double mean = 0.0;
        for (int i = 0; i < n; ++i)
            mean += values[i];
        mean /= n;
        fitted.fill(mean);
        return fitted;
    }
    const double slope = (values[1] - values[0]) / (abscissae[1] - abscissae[0]);
    for (int i = 0; i < n; ++i)
        fitted[i] = values[0] + slope * (abscissae[i] - abscissae[0]);
    return fitted;
}

} // namespace

void ensureGslErrorHandlerOff()
{
    // The static initialiser runs once, even with concurrent first callers. A handler installed
    // later by other code is therefore not removed by calling this again.
    static const bool done = [] {
        gsl_set_error_handler_off();
        return true;
    }();
    (void)done;
}

bool fuzzyCompare(double a, double b, double epsilon)
{
    return epsilon >= std::abs(a - b);
}

bool fuzzyIsNull(double value, double epsilon)
{
    return epsilon >= std::abs(value);
}

bool fuzzyCompareRelative(double a, double b, double relativeTolerance)
{
    // The smaller magnitude sets the tolerance, which makes the test symmetric. Against zero the
    // tolerance is zero, so only an exact zero matches.
    return std::min(std::abs(a * relativeTolerance), std::abs(b * relativeTolerance)) >= std::abs(a - b);
}

double roundToStep(double value, double step)
{
    if (step == 0.0)
        return value;
    return step * std::round(value / step);
}

double roundLimitInwards(double bound, int decimals, bool upper)
{
    const double scale = std::pow(10.0, std::max(0, decimals));
    const double scaled = bound * scale;
    // At this size a double has no fractional digits left to round, and infinity or NaN has no
    // step to go to.
    if (!std::isfinite(scaled) || std::abs(scaled) >= 9e15)
        return bound;
    // Scaling leaves rounding noise: 0.29 * 100 comes out just under 29, and floor alone would
    // turn a maximum of 0.29 into 0.28.
    const double nearest = std::round(scaled);
    if (std::abs(scaled - nearest) < 1e-6)
        return nearest / scale;
    // With two decimals, 1.234 scales to 123.4; as a minimum it becomes 1.24, as a maximum 1.23.
    return (upper ? std::floor(scaled) : std::ceil(scaled)) / scale;
}

int truncatedInt(double value)
{
    // NaN must go first, because std::clamp passes it through and converting it to int is
    // undefined. The clamp then keeps the cast in range.
    if (std::isnan(value))
        return 0;
    constexpr double lo = double(std::numeric_limits<int>::min());
    constexpr double hi = double(std::numeric_limits<int>::max());
    return int(std::trunc(std::clamp(value, lo, hi)));
}

// One angle is lifted on every call, so call it once and only for an interval that crosses the
// cut. For a = 6.0 and b = 0.5, b becomes about 6.78; equal angles end a full turn apart.
void unwrapAngles(double& a, double& b)
{
    constexpr double TwoPi = 6.283185307179586;
    if (b <= a)
        b += TwoPi;
    else
        a += TwoPi;
}

// The grid needs a first row with at least one value, since the search starts from grid[0][0]. The
// strict comparisons keep the earliest of equal minima.
void findGridMinimum(const QVector<QVector<double>>& grid, int& row, int& column)
{
    row = 0;
    column = 0;
    double best = grid[0][0];
    for (int i = 0; i < grid.size(); ++i) {
        const QVector<double>& r = grid[i];
        int candidate = 0;
        for (int j = 1; j < r.size(); ++j) {
            if (r[j] < r[candidate])
                candidate = j;
        }
        if (!r.isEmpty() && r[candidate] < best) {
            best = r[candidate];
            row = i;
            column = candidate;
        }
    }
    // The row count also bounds the column, hence the square grid. With at least three rows both
    // indices end in 1 to n - 2, so the neighbours on either side can be read.
    const int n = grid.size();
    auto keepInside = [n](int& index) {
        if (index == 0)
            index = 1;
        if (index == n - 1)
            index = n - 2;
    };
    keepInside(row);
    keepInside(column);
}

RegressionCoefficients linearRegression(const double* x, const double* y, int n)
{
    ensureGslErrorHandlerOff();
    if (n < 2)
        throw std::domain_error("Linear regression needs at least two points");
    RegressionCoefficients c;
    double sumSquares = 0.0;
    const int status = gsl_fit_linear(x, 1, y, 1, static_cast<size_t>(std::max(n, 0)), &c.c0, &c.c1, &c.cov00, &c.cov01,
                                      &c.cov11, &sumSquares);
    if (status != GSL_SUCCESS)
        throw std::domain_error(std::string("Linear regression failed: ") + gsl_strerror(status));
    return c;
}

double linearRegressionEstimate(double x, const RegressionCoefficients& c)
{
    ensureGslErrorHandlerOff();
    double y = 0.0;
    double error = 0.0;
    // GSL also derives the error of the estimate from the covariances; only y is passed on. With
    // c0 = 1 and c1 = 2, x = 3 gives 7.
    gsl_fit_linear_est(x, c.c0, c.c1, c.cov00, c.cov01, c.cov11, &y, &error);
    return y;
}

QVector<double> quadraticFit(const QVector<double>& values, const QVector<double>& abscissae)
{
    ensureGslErrorHandlerOff();
    const int n = values.size();
    if (n == 0)
        return {};
    // Checked before any indexing. Surplus abscissae are allowed and ignored.
    if (abscissae.size() < n)
        throw std::invalid_argument("quadraticFit: fewer abscissae than values");
    if (n < 3)
        return lineFit(values, abscissae, n);

    const std::unique_ptr<gsl_matrix, GslMatrixDeleter> design(gsl_matrix_alloc(n, 3));
    const std::unique_ptr<gsl_vector, GslVectorDeleter> observations(gsl_vector_alloc(n));
    const std::unique_ptr<gsl_vector, GslVectorDeleter> parameters(gsl_vector_alloc(3));
    const std::unique_ptr<gsl_matrix, GslMatrixDeleter> covariance(gsl_matrix_alloc(3, 3));
    const std::unique_ptr<gsl_multifit_linear_workspace, GslWorkspaceDeleter> work(gsl_multifit_linear_alloc(n, 3));
    // With the error handler off, a failed GSL allocation returns null instead of aborting.
    if (!design || !observations || !parameters || !covariance || !work)
        throw std::bad_alloc();
    for (int i = 0; i < n; ++i) {
        const double x = abscissae[i];
        // Each row holds 1, x and x squared, so x = 3 gives 1, 3, 9 and the parameters come out as
        // p0, p1, p2.
        gsl_matrix_set(design.get(), i, 0, 1.0);
        gsl_matrix_set(design.get(), i, 1, x);
        gsl_matrix_set(design.get(), i, 2, x * x);
        gsl_vector_set(observations.get(), i, values[i]);
    }
    double chiSquared = 0.0;
    const int status = gsl_multifit_linear(design.get(), observations.get(), parameters.get(), covariance.get(),
                                           &chiSquared, work.get());
    if (status != GSL_SUCCESS)
        throw std::domain_error(std::string("Quadratic fit failed: ") + gsl_strerror(status));
    const double p0 = gsl_vector_get(parameters.get(), 0);
    const double p1 = gsl_vector_get(parameters.get(), 1);
    const double p2 = gsl_vector_get(parameters.get(), 2);
    QVector<double> fitted(n);
    for (int i = 0; i < n; ++i) {
        const double x = abscissae[i];
        fitted[i] = p0 + p1 * x + p2 * x * x;
    }
    return fitted;
}

// The leading coefficient a must not be zero. For 1, -3, 2 delta is 1 and the roots are 2 and 1;
// for 1, 2, 5 it is -16 and they are -1 + 2i and -1 - 2i. root1 is the larger real root only when
// a is positive.
void solveQuadratic(double a, double b, double c, Complex& root1, Complex& root2)
{
    const double delta = b * b - 4.0 * a * c;
    if (delta >= 0.0) {
        const double s = std::sqrt(delta);
        root1 = Complex((-b + s) / (2.0 * a), 0.0);
        root2 = Complex((-b - s) / (2.0 * a), 0.0);
    } else {
        const double s = std::sqrt(-delta);
        root1 = Complex(-b / (2.0 * a), s / (2.0 * a));
        root2 = Complex(-b / (2.0 * a), -s / (2.0 * a));
    }
}

double solveCubic(double a, double b, double c)
{
    const double q = (3.0 * b - a * a) / 9.0;
    const double r = (9.0 * a * b - 27.0 * c - 2.0 * a * a * a) / 54.0;
    const double d = q * q * q + r * r;
    // Three distinct real roots. A negative d implies a negative q, so the square roots below are
    // real. For a = -6, b = 11, c = -6, q is -1/3, r is 0 and theta is pi / 2, which gives 1 + 2 =
    // 3, the largest of 1, 2, 3.
    if (d < 0.0) {
        if (std::abs(q) <= SmallValue)
            return -a / 3.0;
        const double theta = std::acos(r / std::sqrt(-q * q * q));
        return 2.0 * std::sqrt(-q) * std::cos(theta / 3.0) - a / 3.0;
    }
    // Cardano's form. For x^3 - 8, r is 4 and d is 16, so bigS is the cube root of 8, t is 0 and
    // the result is 2.
    const double s = d > SmallValue ? std::sqrt(d) : 0.0;
    const double bigS = std::abs(r + s) > SmallValue ? realCubeRoot(r + s) : 0.0;
    const double t = r - std::sqrt(d);
    if (std::abs(t) < SmallValue)
        return bigS - a / 3.0;
    return bigS + realCubeRoot(t) - a / 3.0;
}

void solveQuartic(double a, double b, double c, double d, Complex& root1, Complex& root2, Complex& root3,
                  Complex& root4)
{
    // A real root of the resolvent cubic splits the quartic into two quadratics. For x^4 - 5x^2 +
    // 4, y is 4, m is 9 and r is 3; p and mm are both 1, and the roots come out as 2, 1, -1, -2.
    const double y = solveCubic(-b, a * c - 4.0 * d, 4.0 * b * d - c * c - a * a * d);
    const double m = y + a * a / 4.0 - b;
    const double r = std::abs(m) > SmallValue ? std::sqrt(m) : 0.0;
    const double n = 4.0 * a * b - 8.0 * c - a * a * a;
    double p = 0.0;
    double mm = 0.0;
    // The general formula divides by r, so a vanishing r needs the separate form with w.
    if (std::abs(r) > SmallValue) {
        p = 3.0 * a * a / 4.0 - r * r - 2.0 * b + n / (4.0 * r);
        mm = 3.0 * a * a / 4.0 - r * r - 2.0 * b - n / (4.0 * r);
    } else {
        const double w = std::sqrt(y * y - 4.0 * d);
        p = 3.0 * a * a / 4.0 - 2.0 * b + 2.0 * w;
        mm = 3.0 * a * a / 4.0 - 2.0 * b - 2.0 * w;
    }
    // Square root of a real number of either sign, as a real or an imaginary part. Each pair of
    // roots is thus two real values or a conjugate pair.
    auto split = [](double v, double& re, double& im) {
        if (v >= 0.0) {
            re = v <= SmallValue ? 0.0 : std::sqrt(v);
            im = 0.0;
        } else {
            re = 0.0;
            im = std::abs(v) <= SmallValue ? 0.0 : std::sqrt(-v);
        }
    };
    double dr = 0.0, di = 0.0, er = 0.0, ei = 0.0;
    split(p, dr, di);
    split(mm, er, ei);
    const double base = -a / 4.0;
    root1 = Complex(base + r / 2.0 + dr / 2.0, di / 2.0);
    root2 = Complex(base + r / 2.0 - dr / 2.0, -di / 2.0);
    root3 = Complex(base - r / 2.0 + er / 2.0, ei / 2.0);
    root4 = Complex(base - r / 2.0 - er / 2.0, -ei / 2.0);
}

double findRootBrent(const Evaluator& f, double a, double b, double tolerance, int maxIterations)
{
    double fa = f.evaluate(a);
    double fb = f.evaluate(b);
    if (fa * fb >= 0.0)
        throw std::domain_error("Root must be bracketed in Brent");
    // From here on b is the better estimate, with |fb| not above |fa|, and the root lies between a
    // and b.
    if (std::abs(fb) > std::abs(fa)) {
        std::swap(a, b);
        std::swap(fa, fb);
    }
    double c = a;
    double fc = fa;
    // Not read before it is set: the first pass has bisected true, and later passes find the value
    // stored at the end of the previous one.
    double d = 0.0;
    bool bisected = true;
    int i = 0;
    // The negated test keeps a NaN function value from passing as convergence.
    while (!(std::abs(fb) <= tolerance) && i < maxIterations) {
        if (std::abs(b - a) <= tolerance)
            return b;
        double s = 0.0;
        // Inverse quadratic interpolation divides by differences of the three function values, so
        // nearly equal ones fall back to the secant step. The first pass takes that path because c
        // equals a.
        if (fuzzyCompare(fa, fc, tolerance) || fuzzyCompare(fb, fc, tolerance)) {
            s = b - fb * (b - a) / (fb - fa);
        } else {
            s = a * fb * fc / ((fa - fb) * (fa - fc)) + b * fa * fc / ((fb - fa) * (fb - fc)) +
                c * fa * fb / ((fc - fa) * (fc - fb));
        }
        const double lo = std::min((3.0 * a + b) / 4.0, b);
        const double hi = std::max((3.0 * a + b) / 4.0, b);
        // A candidate must lie between a quarter of the way from a to b and b itself: for a = 0
        // and b = 4, between 1 and 4. Written negated, so a NaN candidate also leads to bisection.
        const bool outside = !(s > lo && s < hi);
        if (outside || (bisected && std::abs(s - b) >= std::abs(b - c) / 2.0) ||
            (!bisected && std::abs(s - b) >= std::abs(c - d) / 2.0) || (bisected && std::abs(b - c) < tolerance) ||
            (!bisected && std::abs(c - d) < tolerance)) {
            s = (a + b) / 2.0;
            bisected = true;
        } else {
            bisected = false;
        }
        const double fs = f.evaluate(s);
        // The history must shift before b is overwritten below.
        d = c;
        c = b;
        fc = fb;
        // Keeps the end whose sign differs from fs. If fs is exactly zero, s goes to a and the
        // swap below moves it to b, which ends the loop.
        if (fa * fs < 0.0) {
            b = s;
            fb = fs;
        } else {
            a = s;
            fa = fs;
        }
        if (std::abs(fb) > std::abs(fa)) {
            std::swap(a, b);
            std::swap(fa, fb);
        }
        ++i;
    }
    // Converging on the last permitted iteration is still convergence.
    if (i < maxIterations || std::abs(fb) <= tolerance)
        return b;
    throw std::domain_error("Root not found within the maximum iteration");
}

} // namespace zor::math
