#pragma once

#include <QString>

namespace zor::datatype {

// A point of three coordinates.
class Point
{
public:
    constexpr Point() = default;
    constexpr Point(double x, double y, double z)
        : x(x)
        , y(y)
        , z(z)
    {}

    // "x,y,z", six significant digits each: the form parameter files store.
    QString toString() const;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

} // namespace zor::datatype
