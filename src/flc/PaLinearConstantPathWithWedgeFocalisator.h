#pragma once

#include "flc/Focalisator.h"

namespace zor::flc {

// linear scan with constant path, probe on a wedge.
class PaLinearConstantPathWithWedgeFocalisator : public Focalisator
{
public:
    using Focalisator::Focalisator;

    void computeFocusPoints() override;
};

} // namespace zor::flc
