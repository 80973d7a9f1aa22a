#pragma once

#include "config/inspection/ChannelPower.h"

// The power that all the activated elements of a scan draw from the pulser supply; refused above the supply's
// "psMaxPwr". The scan's "activatedElements" must exist when it is built.
class ScanPower : public ChannelPower
{
    ZOR_PARAM_TYPE_NAMES(ScanPower, ChannelPower)

public:
    ScanPower(zor::param::Param* scan, const QString& name, bool phasedArray);
    ~ScanPower() override;

    QString uiNameShort() const override;
    int validate(QString& reason) const override;
    zor::datatype::Power max() const override;
    bool recalculate() const override;
    double loadResistance(const zor::device::UT::Power& circuit) const override;
    double voltageDrop(const zor::device::UT::Power& circuit) const override;

private:
    zor::param::LeafT<zor::BaseType<unsigned int>>* m_activatedElements;
};
