#pragma once

#include "config/inspection/ChannelPower.h"

// The power one beam dissipates in the pulser's clipper; refused above the selected device's "clipMaxPwr".
class ClipperPowerDissipation : public ChannelPower
{
    ZOR_PARAM_TYPE_NAMES(ClipperPowerDissipation, ChannelPower)

public:
    ClipperPowerDissipation(zor::param::Param* scan, const QString& name, bool phasedArray);
    ~ClipperPowerDissipation() override;

    QString uiNameShort() const override;
    int validate(QString& reason) const override;
    zor::datatype::Power max() const override;
    double loadResistance(const zor::device::UT::Power& circuit) const override;
    double voltageDrop(const zor::device::UT::Power& circuit) const override;
};
