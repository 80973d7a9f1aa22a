#pragma once

#include "flc/Focalisator.h"

namespace zor::flc {

struct FocalLaw;

// Constant horizontal focus offset, probe without wedge.
class PaConstantOffsetFocalisator : public Focalisator
{
public:
    using Focalisator::Focalisator;

    void computeFocusPoints() override;

protected:
    virtual double signedAngleStep() const = 0;
    virtual void completeLaw(FocalLaw& half) const = 0;
};

} // namespace zor::flc
