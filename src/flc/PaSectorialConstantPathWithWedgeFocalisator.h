#pragma once

#include "flc/Focalisator.h"

namespace zor::flc {

// sectorial scan with constant path, probe on a wedge.
class PaSectorialConstantPathWithWedgeFocalisator : public Focalisator
{
public:
    using Focalisator::Focalisator;

    void computeFocusPoints() override;
};

} // namespace zor::flc
