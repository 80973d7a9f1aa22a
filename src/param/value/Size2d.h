#pragma once

#include <QString>

namespace zor::datatype {

// A size of two extents.
class Size2d
{
public:
    constexpr Size2d() = default;
    constexpr Size2d(double width, double height)
        : width(width)
        , height(height)
    {}

    // "width,height", six significant digits each: the form parameter files store.
    QString toString() const;

    double width = 0.0;
    double height = 0.0;
};

} // namespace zor::datatype
