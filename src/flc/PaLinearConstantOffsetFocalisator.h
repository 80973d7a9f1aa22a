/*
 * Adapts the constant-offset computation to a linear scan by supplying the base's signed angle
 * step and law completion.
 */
#pragma once

#include "flc/PaConstantOffsetFocalisator.h"

namespace zor::flc {

class PaLinearConstantOffsetFocalisator : public PaConstantOffsetFocalisator
{
public:
    using PaConstantOffsetFocalisator::PaConstantOffsetFocalisator;

protected:
    double signedAngleStep() const override;
    void completeLaw(FocalLaw& half) const override;
};

} // namespace zor::flc
