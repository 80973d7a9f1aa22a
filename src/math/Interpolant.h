#pragma once

namespace zor::math {

// Maps a value of one axis to another axis and back.
class Interpolant
{
public:
    virtual ~Interpolant() = default;
    virtual double at(double x) const = 0;
    virtual double inverseAt(double y) const = 0;
    virtual double slopeAt(double x) const = 0;
    virtual bool isEqual(const Interpolant* other) const = 0;
};

} // namespace zor::math
