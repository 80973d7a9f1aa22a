#pragma once

namespace zor::math {

// Axis-aligned box of plane points; width = height = -1 marks the empty box.
class BoundingBox2d
{
public:
    BoundingBox2d() = default;
    BoundingBox2d(double x, double y, double width, double height)
        : x(x)
        , y(y)
        , width(width)
        , height(height)
    {}

    bool isValid() const { return width >= 0.0 && height >= 0.0; }
    void extend(double px, double py);

    double x = 0.0;
    double y = 0.0;
    double width = -1.0;
    double height = -1.0;
};

} // namespace zor::math
