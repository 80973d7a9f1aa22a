/*
 * Pins the numeric helpers: tolerant comparison, rounding, least-squares fits, polynomial roots,
 * Brent's root search and the GSL error setting. Polynomial results are compared with known roots
 * and also put back into the polynomial, so both the order of the roots and their accuracy are
 * covered. The Brent tests pass a function object that counts its evaluations, which makes the
 * number of iterations visible from outside. Invalid input is expected to end in an exception or a
 * defined value, never in an aborted process.
 */
#include "math/NumericUtilities.h"

#include "math/Evaluator.h"

#include <gsl/gsl_errno.h>
#include <gsl/gsl_sf_log.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

using namespace zor::math;

namespace {

// Wraps a callable as an Evaluator and counts the calls. The counter is mutable because evaluate
// is const, and it runs on across searches until a test resets it.
class CountingFunction : public zor::Evaluator
{
public:
    explicit CountingFunction(std::function<double(double)> f)
        : m_f(std::move(f))
    {}
    double evaluate(double x) const override
    {
        ++calls;
        return m_f(x);
    }
    mutable int calls = 0;

private:
    std::function<double(double)> m_f;
};

void expectRoot(const Complex& root, double re, double im)
{
    EXPECT_NEAR(root.real(), re, 1e-9);
    EXPECT_NEAR(root.imag(), im, 1e-9);
}

} // namespace

TEST(FuzzyCompareTest, isInclusiveAndNeverEqualForNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // These values are exact in binary, so the difference equals the tolerance exactly and shows
    // that the limit itself is included.
    EXPECT_TRUE(fuzzyCompare(0.5, 0.75, 0.25));
    EXPECT_FALSE(fuzzyCompare(0.5, 0.76, 0.25));
    // Every comparison with NaN is false, so even a wide tolerance must not make two NaNs equal.
    EXPECT_FALSE(fuzzyCompare(nan, nan, 1.0));
    EXPECT_FALSE(fuzzyIsNull(nan, 1.0));
    EXPECT_TRUE(fuzzyIsNull(-1e-10, 1e-9));
    // The tolerance scales with the operands: a difference of 1 is within 1% of about 100, while 2
    // is not.
    EXPECT_TRUE(fuzzyCompareRelative(100.0, 101.0, 0.01));
    EXPECT_FALSE(fuzzyCompareRelative(100.0, 102.0, 0.01));
    EXPECT_FALSE(fuzzyCompareRelative(nan, 1.0, 0.5));
}

TEST(RoundToStepTest, roundsHalvesAwayFromZero)
{
    struct Case
    {
        double value, step, expected;
    };
    // Halves move away from zero on both sides. 0.26 / 0.05 = 5.2 rounds to 5 steps, which is
    // 0.25, and a step of 0 returns the value unchanged instead of dividing by it.
    for (const Case& c :
         {Case{2.5, 1, 3}, Case{-2.5, 1, -3}, Case{0.26, 0.05, 0.25}, Case{7, 0, 7}, Case{-0.7, 0.5, -0.5}})
        EXPECT_NEAR(roundToStep(c.value, c.step), c.expected, 1e-12) << c.value << " step " << c.step;
    EXPECT_TRUE(std::isnan(roundToStep(1.0, std::numeric_limits<double>::quiet_NaN())));
}

TEST(UnwrapAnglesTest, liftsTheSmallerAngleAndMovesBWhenEqual)
{
    double a = 1.0, b = 1.0;
    unwrapAngles(a, b);
    EXPECT_EQ(a, 1.0);
    // For equal angles the second one is raised by a full turn, so the two never leave as the same
    // number.
    EXPECT_DOUBLE_EQ(b, 1.0 + 2 * M_PI);
    a = -3.0;
    b = 3.0;
    unwrapAngles(a, b);
    // The smaller angle goes from -3 to about 3.283, which cuts the gap to 3 from 6 to 0.283.
    EXPECT_DOUBLE_EQ(a, -3.0 + 2 * M_PI);
    EXPECT_EQ(b, 3.0);
}

TEST(FindGridMinimumTest, keepsTheFirstMinimumOffTheBorder)
{
    QVector<QVector<double>> grid(5, QVector<double>(5, 10.0));
    grid[0][4] = 1.0;
    int row = -1, column = -1;
    findGridMinimum(grid, row, column);
    // The minimum at row 0, column 4 does count, but its indices are moved one cell inwards to 1
    // and 3, so that the cell found has neighbours on all sides. A search of the inner cells alone
    // would have stopped at 1 and 1, since they all hold 10.
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 3);

    grid[0][4] = 10.0;
    grid[2][3] = 0.5;
    grid[3][1] = 0.5;
    findGridMinimum(grid, row, column);
    // Of two equal minima the first in row order wins; a scan by columns would give row 3, column
    // 1.
    EXPECT_EQ(row, 2);
    EXPECT_EQ(column, 3);
}

TEST(LinearRegressionTest, fitsTheLineAndEstimates)
{
    const double x[] = {0, 1, 2, 3};
    const double y[] = {1, 3, 5, 7.2};
    const RegressionCoefficients c = linearRegression(x, y, 4);
    // The means are 1.5 and 4.05, so the slope is 10.3 / 5 = 2.06 and the intercept 4.05 - 1.5 ×
    // 2.06 = 0.96.
    EXPECT_NEAR(c.c1, 2.06, 1e-12);
    EXPECT_NEAR(c.c0, 0.96, 1e-12);
    EXPECT_NEAR(linearRegressionEstimate(10.0, c), 0.96 + 20.6, 1e-12);
}

TEST(LinearRegressionTest, tooFewPointsAreRefusedInsteadOfAborting)
{
    const double x[] = {1};
    const double y[] = {2};
    EXPECT_THROW(linearRegression(x, y, 0), std::domain_error);
    // A single point does not determine a slope, so it is refused just like an empty set.
    EXPECT_THROW(linearRegression(x, y, 1), std::domain_error);
}

TEST(QuadraticFitTest, reproducesAParabolaExactly)
{
    QVector<double> values, abscissae;
    for (int i = 0; i < 6; ++i) {
        abscissae << i;
        values << 2.0 - 0.5 * i + 0.25 * i * i;
    }
    // The values come before the abscissae, and the result holds the fitted value at each
    // abscissa, not the coefficients.
    const QVector<double> fitted = quadraticFit(values, abscissae);
    ASSERT_EQ(fitted.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(fitted[i], values[i], 1e-9);
}

TEST(QuadraticFitTest, smoothsNoisyValuesByLeastSquares)
{
    // Symmetric noise around y = x^2 at -2..2 leaves the parabola coefficients known in closed form.
    const QVector<double> abscissae{-2, -1, 0, 1, 2};
    const QVector<double> values{4 + 0.1, 1 - 0.1, 0, 1 - 0.1, 4 + 0.1};
    const QVector<double> fitted = quadraticFit(values, abscissae);
    double residualAtData = 0.0;
    for (int i = 0; i < 5; ++i)
        residualAtData += (fitted[i] - values[i]) * (fitted[i] - values[i]);
    // Any other parabola, here y = x^2 exactly, fits worse.
    double residualOfTruth = 0.0;
    for (int i = 0; i < 5; ++i)
        residualOfTruth += (abscissae[i] * abscissae[i] - values[i]) * (abscissae[i] * abscissae[i] - values[i]);
    // The true parabola leaves 4 × 0.1² = 0.04, while the least-squares one takes up part of the
    // noise and leaves about 0.0143. Equality would mean that the fit did not minimise.
    EXPECT_LT(residualAtData, residualOfTruth);
    // Data that mirror around 0 leave no linear term, so both ends must agree.
    EXPECT_NEAR(fitted[0], fitted[4], 1e-12);
}

TEST(QuadraticFitTest, fewerThanThreePointsGiveAConstantOrALine)
{
    EXPECT_EQ(quadraticFit({}, {}), QVector<double>());
    EXPECT_EQ(quadraticFit({5.5}, {0}), QVector<double>({5.5}));
    const QVector<double> line = quadraticFit({1.0, 3.0}, {0, 1});
    ASSERT_EQ(line.size(), 2);
    EXPECT_DOUBLE_EQ(line[0], 1.0);
    EXPECT_DOUBLE_EQ(line[1], 3.0);
    // Two values with one abscissa cannot be paired, which is reported before the small-size cases
    // could hide it.
    EXPECT_THROW(quadraticFit({1.0, 2.0}, {0}), std::invalid_argument);
}

TEST(SolveQuadraticTest, givesRealAndComplexPairs)
{
    Complex r1, r2;
    solveQuadratic(1, -3, 2, r1, r2);
    // The root with the plus sign comes first: (3 + 1) / 2 = 2, then 1. For complex pairs that is
    // the one with the positive imaginary part, here (-4 + 8i) / 4 = -1 + 2i.
    expectRoot(r1, 2, 0);
    expectRoot(r2, 1, 0);
    solveQuadratic(2, 4, 10, r1, r2);
    expectRoot(r1, -1, 2);
    expectRoot(r2, -1, -2);
}

TEST(SolveCubicTest, givesARealRoot)
{
    struct Case
    {
        double a, b, c, expected;
    };
    // The leading coefficient is 1 and not passed. Where several real roots exist, the expected
    // value fixes which one is returned: 3 out of 1, 2 and 3, and the simple root -2 beside the
    // double root 1.
    for (const Case& c : {Case{0, 0, -8, 2}, Case{-6, 11, -6, 3}, Case{0, -3, 2, -2}, Case{2, 0, 0, -2},
                          Case{0, 0, 0, 0}, Case{0, 0, 27, -3}}) {
        const double x = solveCubic(c.a, c.b, c.c);
        EXPECT_NEAR(x, c.expected, 1e-6) << c.a << " " << c.b << " " << c.c;
        EXPECT_NEAR(x * x * x + c.a * x * x + c.b * x + c.c, 0.0, 1e-6);
    }
}

TEST(SolveQuarticTest, givesTheRootsInTheSolversOrder)
{
    Complex r[4];
    // These are the coefficients of (x - 1)(x - 2)(x - 3)(x - 4) after the leading 1; the roots
    // come back from largest to smallest.
    solveQuartic(-10, 35, -50, 24, r[0], r[1], r[2], r[3]);
    expectRoot(r[0], 4, 0);
    expectRoot(r[1], 3, 0);
    expectRoot(r[2], 2, 0);
    expectRoot(r[3], 1, 0);

    // x⁴ = -16 has no real root, so the result is two conjugate pairs, each with its positive
    // imaginary part first.
    solveQuartic(0, 0, 0, 16, r[0], r[1], r[2], r[3]);
    const double s = std::sqrt(2.0);
    expectRoot(r[0], s, s);
    expectRoot(r[1], s, -s);
    expectRoot(r[2], -s, s);
    expectRoot(r[3], -s, -s);

    // Without odd powers this is a quadratic in x² with solutions 4 and 1, which gives ±2 and ±1.
    solveQuartic(0, -5, 0, 4, r[0], r[1], r[2], r[3]);
    expectRoot(r[0], 2, 0);
    expectRoot(r[1], 1, 0);
    expectRoot(r[2], -1, 0);
    expectRoot(r[3], -2, 0);
}

TEST(SolveQuarticTest, everyRootSatisfiesThePolynomial)
{
    const double cases[][4] = {{1.5, -2.0, 0.3, -0.7}, {-3.1, 0.2, 4.0, 1.0}, {0.0, 2.0, -1.0, 0.1}};
    for (const auto& k : cases) {
        Complex r[4];
        solveQuartic(k[0], k[1], k[2], k[3], r[0], r[1], r[2], r[3]);
        for (const Complex& x : r) {
            const Complex value = x * x * x * x + k[0] * x * x * x + k[1] * x * x + k[2] * x + k[3];
            // Checks the roots without assuming their order or whether they are real.
            EXPECT_LT(std::abs(value), 1e-7) << x;
        }
    }
}

TEST(FindRootBrentTest, findsTheSquareRootOfTwoInEitherOrder)
{
    CountingFunction f([](double x) { return x * x - 2.0; });
    EXPECT_NEAR(findRootBrent(f, 0, 2, 1e-12, 100), std::sqrt(2.0), 1e-10);
    // Checked before the second search, because the counter would go on adding its evaluations.
    EXPECT_LT(f.calls, 15);
    EXPECT_NEAR(findRootBrent(f, 2, 0, 1e-12, 100), std::sqrt(2.0), 1e-10);
}

TEST(FindRootBrentTest, refusesAnUnbracketedRootWithoutFurtherEvaluation)
{
    CountingFunction f([](double x) { return x * x - 2.0; });
    try {
        // The function is -2 at 0 and -1 at 1, so the signs do not differ. Two evaluations are
        // enough to see that, and no more may follow.
        findRootBrent(f, 0, 1, 1e-12, 100);
        FAIL() << "no exception";
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "Root must be bracketed in Brent");
    }
    EXPECT_EQ(f.calls, 2);
}

TEST(FindRootBrentTest, failsWhenTheIterationsRunOut)
{
    CountingFunction f([](double x) { return x * x * x - 2 * x - 5; });
    try {
        // The ends give -1 and 16, so the root is bracketed and the exception can come only from
        // the limit of three iterations.
        findRootBrent(f, 2, 3, 1e-12, 3);
        FAIL() << "no exception";
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "Root not found within the maximum iteration");
    }
}

TEST(FindRootBrentTest, convergenceOnTheLastPermittedIterationIsAccepted)
{
    // Find how many iterations the search needs, then allow exactly that many.
    CountingFunction f([](double x) { return x * x * x - 2 * x - 5; });
    const double tolerance = 1e-9;
    int needed = 1;
    // The first limit that does not throw is the smallest sufficient one; reaching 100 means that
    // none was found, which the assertion below catches.
    for (; needed < 100; ++needed) {
        try {
            findRootBrent(f, 2, 3, tolerance, needed);
            break;
        } catch (const std::domain_error&) {
        }
    }
    ASSERT_LT(needed, 100);
    // The counter still holds the calls of all the trial searches and has to start at zero for the
    // exact count.
    f.calls = 0;
    const double root = findRootBrent(f, 2, 3, tolerance, needed);
    // The two end evaluations plus one per iteration: the last permitted one did converge.
    EXPECT_EQ(f.calls, 2 + needed);
    // The tolerance applies to the function value at the root. This extra evaluation comes after
    // the count was compared, so it does not disturb it.
    EXPECT_LE(std::abs(f.evaluate(root)), tolerance);
    EXPECT_THROW(findRootBrent(f, 2, 3, tolerance, needed - 1), std::domain_error);
}

TEST(QuadraticFitTest, repeatedAbscissaeDoNotAbort)
{
    // With one abscissa for all points a parabola cannot be determined, yet each fitted value must
    // be the mean (1 + 2 + 3) / 3 = 2.
    const QVector<double> fitted = quadraticFit({1.0, 2.0, 3.0}, {4, 4, 4});
    ASSERT_EQ(fitted.size(), 3);
    for (double v : fitted)
        EXPECT_NEAR(v, 2.0, 1e-9);
}

TEST(GslErrorHandlerTest, libraryErrorsReturnInsteadOfAborting)
{
    // GSL keeps one error handler for the whole process, so this setting stays in force for
    // whatever runs afterwards. Errors then arrive as status codes, which callers have to check.
    ensureGslErrorHandlerOff();
    // With the default handler this domain error aborts the process.
    gsl_sf_result result;
    EXPECT_EQ(gsl_sf_log_e(-1.0, &result), GSL_EDOM);
}
