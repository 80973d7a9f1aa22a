#pragma once

#include "flc/Focalisator.h"

namespace zor::flc {

struct FocalLaw;

// Constant sound path in the part, probe without wedge.
class PaConstantPathFocalisator : public Focalisator
{
public:
    using Focalisator::Focalisator;

    void computeFocusPoints() override;

protected:
    virtual double signedAngleStep() const = 0;
    virtual void completeLaw(FocalLaw& half) const = 0;
};

} // namespace zor::flc
