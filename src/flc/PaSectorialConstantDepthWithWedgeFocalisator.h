#pragma once

#include "flc/Focalisator.h"

namespace zor::flc {

// sectorial scan with constant depth, probe on a wedge.
class PaSectorialConstantDepthWithWedgeFocalisator : public Focalisator
{
public:
    using Focalisator::Focalisator;

    void computeFocusPoints() override;
};

} // namespace zor::flc
