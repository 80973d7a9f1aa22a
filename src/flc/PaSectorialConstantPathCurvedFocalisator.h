/*
 * Supplies the candidate collection and the ideal focus per beam angle for a constant-path
 * sectorial scan on curved parts.
 */
#pragma once

#include "flc/NonReflectiveCurvedFocalisator.h"

namespace zor::flc {

class PaSectorialConstantPathCurvedFocalisator : public NonReflectiveCurvedFocalisator
{
public:
    using NonReflectiveCurvedFocalisator::NonReflectiveCurvedFocalisator;

protected:
    FocusCandidateList collectCandidates() override;
    math::Vector2d idealFocus(double angle) const override;
};

} // namespace zor::flc
