#pragma once

#include "flc/Focalisator.h"

namespace zor::flc {

// Time-of-flight diffraction probe on its wedge, focused where the two beams cross.
class MonoTofdFocalisator : public Focalisator
{
public:
    using Focalisator::Focalisator;

    void computeFocusPoints() override;
};

} // namespace zor::flc
