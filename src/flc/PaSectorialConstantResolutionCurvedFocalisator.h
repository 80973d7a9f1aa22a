#pragma once

#include "flc/CurvedFocalisator.h"

namespace zor::flc {

// A grid of focus points at a fixed spacing in the pipe wall, each reached directly or after one rebound on the
// bore; the laws follow the central rays' angles upwards.
class PaSectorialConstantResolutionCurvedFocalisator : public CurvedFocalisator
{
public:
    using CurvedFocalisator::CurvedFocalisator;

protected:
    FocusCandidateList collectCandidates() override;
    void fillLaws(const FocusCandidateList& candidates, const QVector<ElementGeometry>& elements) override;

private:
    void buildGrid();
    // Whether the straight path from the outer surface at polar angle to p meets the bore only at its ends.
    bool pathClearOfBore(double angle, const math::Vector2d& p) const;
    std::pair<double, double> reboundBracket(const math::Vector2d& p) const;
    double directLowerEnd(const math::Vector2d& p) const;
    bool reachesDirectly(const math::Vector2d& element, const math::Vector2d& p) const;
    bool reachesByRebound(const math::Vector2d& element, const math::Vector2d& p) const;
    void shiftByFocusOffset(FocusCandidate& candidate) const;
    FocusCandidate candidateFrom(const FocusBeam& beam, double root, const math::Vector2d& p, int kind) const;
    bool fillLawFromBeam(FocalLaw& half, FocusBeam& beam, const QVector<ElementGeometry>& elements,
                         const FocusCandidate& candidate, std::pair<double, double> bracket, bool boreTest) const;

    math::PointList2d directGrid;
    math::PointList2d reboundGrid;
};

} // namespace zor::flc
