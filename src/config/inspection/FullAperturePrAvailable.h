#pragma once

#include "param/leaf/LeafOutput.h"

// Whether the selected hardware description offers full-aperture pulse-receive on its phased-array circuit.
class FullAperturePrAvailable : public zor::param::LeafOutput<zor::BaseType<bool>>
{
    ZOR_PARAM_TYPE_NAMES(FullAperturePrAvailable, zor::param::LeafOutput<zor::BaseType<bool>>)

public:
    FullAperturePrAvailable(zor::param::Param* config, const QString& name);
    ~FullAperturePrAvailable() override;

    bool recalculate() const override;
};
