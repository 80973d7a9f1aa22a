#pragma once

#include "math/GeometryTypes.h"

#include <memory>

namespace zor::config {
class Part;
}

namespace zor::i3d {

class PartVTK;

// The kind of part solid: 1 plate (also the kind of a new value), 2 pipe.
class PartVTKType
{
public:
    PartVTKType() = default;
    explicit PartVTKType(int value)
        : m_value(value)
    {}

    void fromPart(const config::Part& part);
    int value() const { return m_value; }

    bool operator==(const PartVTKType& other) const { return m_value == other.m_value; }
    bool operator!=(const PartVTKType& other) const { return m_value != other.m_value; }

private:
    int m_value = 1;
};

// The solid of that kind, built by the caller: a plate for 1, a pipe for 2, null for any other.
std::unique_ptr<PartVTK> createPartVTK(const PartVTKType& type);

// The axis of a pipe whose face touches the origin, along pipeAxisDirection: (0, -radius, 0) below an outer face,
// (0, radius - thickness, 0) above the bore of an inside pipe.
math::Point3f pipeAxisPoint(const config::Part& part);
math::Point3f pipeAxisDirection();

} // namespace zor::i3d
