#pragma once

#include "param/LeafOutput.h"

// The power one beam dissipates in the receive clipper; its rule comes with the scan's power budget.
class ClipperPowerDissipation : public zor::param::LeafOutput<zor::datatype::Power>
{
    ZOR_PARAM_TYPE_NAMES(ClipperPowerDissipation, zor::param::LeafOutput<zor::datatype::Power>)

public:
    using LeafOutput::LeafOutput;
    ~ClipperPowerDissipation() override;
    bool recalculate() const override;
};
