#pragma once

#include <QMetaType>

namespace zor::math {

// Straight-line least-squares fit y = c0 + c1 x with the covariance of the two parameters.
struct RegressionCoefficients
{
    double c0 = 0.0;
    double c1 = 0.0;
    double cov00 = 0.0;
    double cov01 = 0.0;
    double cov11 = 0.0;
};

} // namespace zor::math

Q_DECLARE_METATYPE(zor::math::RegressionCoefficients)
