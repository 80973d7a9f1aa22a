#pragma once

#include "config/rules/Rule.h"

namespace zor::config {

// Broken while the physical maximum encoding speed exceeds what the beamformer can follow.
class BeamformerEncoderMaxSpeed : public Rule
{
    ZOR_PARAM_TYPE_NAMES(config::BeamformerEncoderMaxSpeed, Rule)

public:
    BeamformerEncoderMaxSpeed(param::Param* parent, const QString& name);
    ~BeamformerEncoderMaxSpeed() override;

    // Up to the beamformer's maximum, with a tolerance of 1e-9; both in mm/µs.
    static bool isFollowed(double physical, double beamformer);
    // The beamformer's maximum, in mm/µs, in the display unit of the unit system.
    static QString message(double beamformerMax, bool imperial);

    bool recalculate() const override;
    QStringList messages() const override;
};

} // namespace zor::config
