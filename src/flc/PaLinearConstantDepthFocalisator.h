/*
 * Adapts the constant-depth computation to a linear scan by overriding its signed angle step and
 * law completion.
 */
#pragma once

#include "flc/PaConstantDepthFocalisator.h"

namespace zor::flc {

class PaLinearConstantDepthFocalisator : public PaConstantDepthFocalisator
{
public:
    using PaConstantDepthFocalisator::PaConstantDepthFocalisator;

protected:
    double signedAngleStep() const override;
    void completeLaw(FocalLaw& half) const override;
};

} // namespace zor::flc
