#pragma once

#include "flc/Focalisator.h"

namespace zor::flc {

// Single-element probe without wedge.
class MonoConventionalFocalisator : public Focalisator
{
public:
    using Focalisator::Focalisator;

    void computeFocusPoints() override;
};

} // namespace zor::flc
