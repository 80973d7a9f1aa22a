#pragma once

#include "flc/Focalisator.h"

namespace zor::flc {

// sectorial scan with constant offset, probe on a wedge.
class PaSectorialConstantOffsetWithWedgeFocalisator : public Focalisator
{
public:
    using Focalisator::Focalisator;

    void computeFocusPoints() override;
};

} // namespace zor::flc
