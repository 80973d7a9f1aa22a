#pragma once

#include "math/RegressionCoefficients.h"

#include <QVector>

#include <complex>

namespace zor {
class Evaluator;
}

namespace zor::math {

using Complex = std::complex<double>;

// Inclusive tolerant comparisons; any NaN operand makes them false.
bool fuzzyCompare(double a, double b, double epsilon);
bool fuzzyIsNull(double value, double epsilon);
bool fuzzyCompareRelative(double a, double b, double relativeTolerance);

// step * round(value / step), halves away from zero; a zero step leaves the value.
double roundToStep(double value, double step);

// A limit rounded to its decimals towards the inside of its range: a minimum up, a maximum down, so that the limit
// shown is itself allowed. A limit within 1e-6 of a step is that step; huge or non-finite limits stay as they are.
double roundLimitInwards(double bound, int decimals, bool upper);

// int(value) toward zero without undefined behaviour: NaN gives 0, a value beyond int's range its nearest end.
int truncatedInt(double value);

// Lifts one of two polar angles by 2 pi so the interval between them no longer crosses the cut.
void unwrapAngles(double& a, double& b);

// First minimum of a square grid, both indices then kept off the border.
void findGridMinimum(const QVector<QVector<double>>& grid, int& row, int& column);

RegressionCoefficients linearRegression(const double* x, const double* y, int n);
double linearRegressionEstimate(double x, const RegressionCoefficients& coefficients);

// Least-squares parabola through the values at the abscissae, evaluated there. One point gives
// a constant and two points a line, since a parabola is then undetermined.
QVector<double> quadraticFit(const QVector<double>& values, const QVector<double>& abscissae);

void solveQuadratic(double a, double b, double c, Complex& root1, Complex& root2);
// One real root of x^3 + a x^2 + b x + c (the largest when there are three).
double solveCubic(double a, double b, double c);
// x^4 + a x^3 + b x^2 + c x + d by Ferrari's method; the roots come in a fixed, unsorted order.
void solveQuartic(double a, double b, double c, double d, Complex& root1, Complex& root2, Complex& root3,
                  Complex& root4);

// Brent's bracketing root finder; throws std::domain_error when the root is not bracketed or not found.
double findRootBrent(const Evaluator& f, double a, double b, double tolerance, int maxIterations);

// Turns off GSL's aborting error handler; every GSL user calls it first (idempotent).
void ensureGslErrorHandlerOff();

} // namespace zor::math
