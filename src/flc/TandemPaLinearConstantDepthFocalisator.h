#pragma once

#include "flc/Focalisator.h"

namespace zor::flc {

// Linear tandem inspection at constant depth with two probes on wedges.
class TandemPaLinearConstantDepthFocalisator : public Focalisator
{
public:
    using Focalisator::Focalisator;

    void computeFocusPoints() override;

    int iterations() const { return m_iterations; }

private:
    int m_iterations = 0;
    double m_lastAngle = 0.0;
};

} // namespace zor::flc
