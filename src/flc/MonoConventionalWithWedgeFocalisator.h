#pragma once

#include "flc/Focalisator.h"

namespace zor::flc {

// Single-element probe on a wedge; throws code 27 when the beam cannot enter the part.
class MonoConventionalWithWedgeFocalisator : public Focalisator
{
public:
    using Focalisator::Focalisator;

    void computeFocusPoints() override;
};

} // namespace zor::flc
