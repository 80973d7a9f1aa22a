#pragma once

#include "math/GeometryTypes.h"

#include <memory>
#include <optional>

namespace zor::math {
class TOFDInterpolant;
}
namespace zor::config {
class Scan;
}

namespace zor::session {

// How a point of a TOFD scan lies in the part: under the probe pair's centre, at the depth its time of flight gives
// by the law the TOFD views draw with (the time corrected by the measured lateral wave, then half the root of
// (v t)^2 - PCS^2; 0 before the lateral wave), and back from a depth to its time. A point's metal path is half its
// sound path, v t / 2, as the scan's window is.
class TofdLaw
{
public:
    // The law of a TOFD scan with a time window and a velocity; nothing for another scan. Inside a transaction.
    static std::optional<TofdLaw> of(const config::Scan& scan);

    // Times in µs, depths and paths in mm.
    double depthAtTime(double time) const;
    double timeAtDepth(double depth) const;
    double depthAtPath(double path) const;
    double pathAtDepth(double depth) const;
    double pathOfTime(double time) const { return time * m_velocity / 2.0; }
    double timeOfPath(double path) const { return 2.0 * path / m_velocity; }
    // In the part's frame, where the 3D views show the pair and every other scan's points stand; on its surface.
    const math::Point3d& pairCentre() const { return m_centre; }

private:
    TofdLaw() = default;

    std::shared_ptr<const math::TOFDInterpolant> m_law;
    double m_start = 0.0;
    double m_range = 0.0;
    double m_velocity = 0.0;
    math::Point3d m_centre;
};

} // namespace zor::session
