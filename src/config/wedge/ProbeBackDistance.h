#pragma once

#include "config/ParamTexts.h"
#include "param/leaf/LeafOutput.h"

namespace zor::config {
class Wedge;
}

// The probe's back edge from the wedge's back, from the centre of its active aperture; never below 0. Typing it
// places that centre.
class ProbeBackDistance : public zor::param::LeafOutput<zor::datatype::Length>
{
    ZOR_PARAM_TYPE_NAMES(ProbeBackDistance, zor::param::LeafOutput<zor::datatype::Length>)

public:
    using LeafOutput::LeafOutput;
    ~ProbeBackDistance() override;
    ZOR_PARAM_TEXTS_DECLARE
    TType defaultValue() const override { return TType(1); }
    TType min() const override { return TType(0); }
    TType max() const override { return TType(500); }
    TType uiMin() const override { return min(); }
    TType uiMax() const override { return max(); }
    TType step() const override { return TType(0.1); }
    bool recalculate() const override;
    // True only when the centre changed.
    bool setValue(const TType& value) override;
    bool isEnabled(const Param* child = nullptr) const override;
    bool isShown() const override;
    // The computed value can be typed in.
    bool isUiEnabled() const override { return true; }

private:
    zor::config::Wedge* wedge() const;
};
