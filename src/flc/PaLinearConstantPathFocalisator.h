/*
 * Adapts the constant-path computation to a linear scan by supplying the base's signed angle step
 * and law completion.
 */
#pragma once

#include "flc/PaConstantPathFocalisator.h"

namespace zor::flc {

class PaLinearConstantPathFocalisator : public PaConstantPathFocalisator
{
public:
    using PaConstantPathFocalisator::PaConstantPathFocalisator;

protected:
    double signedAngleStep() const override;
    void completeLaw(FocalLaw& half) const override;
};

} // namespace zor::flc
