#pragma once

#include <memory>

namespace zor::config {
class Probe;
}

namespace zor::i3d {

class WedgeVTK;

// The kind of wedge solid a probe needs, 0..9: 0 no wedge; 1, 2, 3 angle wedge on a planar, axial, circumferential
// contact face; 4 flat wedge of a circular single-element probe on a planar face; 7, 8, 9 any other flat wedge on
// a planar, axial, circumferential face (5 and 6 are never given). Its owner compares a fresh kind with the one it
// built to know whether a change needs another solid.
class WedgeVTKType
{
public:
    WedgeVTKType() = default;
    explicit WedgeVTKType(int value)
        : m_value(value)
    {}

    // A probe without a wedge leaves the kind as it was.
    void fromProbe(const config::Probe& probe);
    int value() const { return m_value; }

    bool operator==(const WedgeVTKType& other) const { return m_value == other.m_value; }
    bool operator!=(const WedgeVTKType& other) const { return m_value != other.m_value; }

private:
    int m_value = 0;
};

// The cylinder for kind 4, the angular solid for every other kind of 0..9, null outside them. Built by the caller.
std::unique_ptr<WedgeVTK> createWedgeVTK(const WedgeVTKType& type);

} // namespace zor::i3d
