#pragma once

#include "flc/Focalisator.h"

namespace zor::flc {

// linear scan with constant depth, probe on a wedge.
class PaLinearConstantDepthWithWedgeFocalisator : public Focalisator
{
public:
    using Focalisator::Focalisator;

    void computeFocusPoints() override;
};

} // namespace zor::flc
