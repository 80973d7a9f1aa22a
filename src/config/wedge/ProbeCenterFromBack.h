/*
 * Holds a length between 0 and 500 that starts at its minimum and moves in steps of 0.1. The
 * owning wedge decides whether the setting is enabled and shown. On each dependency notification
 * the wedge's type is read again, and type 0 puts the value back to its default.
 */
#pragma once

#include "config/ParamTexts.h"
#include "param/leaf/LeafInput.h"

namespace zor::config {
class Wedge;
}

// The centre of the probe's active aperture from the wedge's back; 0 while the probe has no wedge.
class ProbeCenterFromBack : public zor::param::LeafInput<zor::datatype::Length>
{
    ZOR_PARAM_TYPE_NAMES(ProbeCenterFromBack, zor::param::LeafInput<zor::datatype::Length>)

public:
    using LeafInput::LeafInput;
    ~ProbeCenterFromBack() override;
    ZOR_PARAM_TEXTS_DECLARE
    TType defaultValue() const override { return min(); }
    TType min() const override { return TType(0); }
    TType max() const override { return TType(500); }
    TType uiMin() const override { return min(); }
    TType uiMax() const override { return max(); }
    TType step() const override { return TType(0.1); }
    bool isEnabled(const Param* child = nullptr) const override;
    bool isShown() const override;
    void notifyDependencyAffected(const Param* dependency) override;

private:
    zor::config::Wedge* wedge() const;
};
