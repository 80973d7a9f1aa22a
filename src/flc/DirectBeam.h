/*
 * Declares a FocusBeam variant that supplies its own evaluation and path for an angle.
 */
#pragma once

#include "flc/FocusBeam.h"

namespace zor::flc {

class DirectBeam : public FocusBeam
{
public:
    using FocusBeam::FocusBeam;

    double evaluate(double angle) const override;
    BeamPath path(double angle) const override;
};

} // namespace zor::flc
