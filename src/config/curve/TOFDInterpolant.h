#pragma once

#include "math/Interpolant.h"

namespace zor::math {

// The depth below a TOFD probe pair as a function of the normalised position along the time axis (0 at the start
// time, 1 at the start time plus the range), from the time of flight corrected by the measured lateral wave.
class TOFDInterpolant : public Interpolant
{
public:
    // Times in µs, the probe centre spacing in mm (halved here), the velocity in mm/µs. With convertUnits the depths
    // follow the preferences' unit system at each call.
    TOFDInterpolant(const double& range, const double& start, const double& lateralWavePosition,
                    const double& theoreticalLateralWaveTime, const double& probeCenterSpacing, const double& velocity,
                    bool convertUnits);

    double at(double x) const override;
    double inverseAt(double depth) const override;
    // Per µs of time of flight, not per unit of position.
    double slopeAt(double x) const override;
    bool isEqual(const Interpolant* other) const override;

private:
    double timeOfFlight(double x) const;
    double unitFactor() const;

    double m_range;
    double m_start;
    double m_lateralWavePosition;
    double m_theoreticalLateralWaveTime;
    double m_halfSpacing;
    double m_velocity;
    bool m_convertUnits;
};

} // namespace zor::math
