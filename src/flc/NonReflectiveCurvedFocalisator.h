#pragma once

#include "flc/CurvedFocalisator.h"

namespace zor::flc {

// One focus point per beam angle, reached by direct paths only.
class NonReflectiveCurvedFocalisator : public CurvedFocalisator
{
public:
    using CurvedFocalisator::CurvedFocalisator;

protected:
    void fillLaws(const FocusCandidateList& candidates, const QVector<ElementGeometry>& elements) override;
    // Candidates along the fan, each focus placed by idealFocus.
    FocusCandidateList collectAlongFan() const;
    virtual math::Vector2d idealFocus(double angle) const = 0;
};

} // namespace zor::flc
