#pragma once

#include "flc/Focalisator.h"

namespace zor::flc {

// linear scan with constant offset, probe on a wedge.
class PaLinearConstantOffsetWithWedgeFocalisator : public Focalisator
{
public:
    using Focalisator::Focalisator;

    void computeFocusPoints() override;
};

} // namespace zor::flc
