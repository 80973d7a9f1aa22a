#pragma once

#include "flc/ElementGeometry.h"
#include "flc/Focalisator.h"
#include "flc/FocusCandidate.h"

#include <utility>

namespace zor::flc {

class FocusBeam;
struct ProbeWedge3D;

// Focuses a sectorial scan from a wedge on the outside of a pipe, in the plane cross-section whose origin is the
// pipe's axis (x as in the law frame, y from the axis towards the wedge). Fills both halves of every law and may
// leave fewer laws than the list held.
class CurvedFocalisator : public Focalisator
{
public:
    CurvedFocalisator(const ScanSetup* setup, QVector<FocalLawTxRx>* laws, const ProbeList* probes);

    void computeFocusPoints() override;
    // How often the root searches evaluated a beam since construction.
    quint64 beamEvaluations() const { return evaluations; }

protected:
    virtual FocusCandidateList collectCandidates() = 0;
    virtual void fillLaws(const FocusCandidateList& candidates, const QVector<ElementGeometry>& elements) = 0;

    const ProbeWedge3D& receiveGeometry() const;
    math::Vector2d toPlane(const math::Point3d& p) const;
    math::Point3d toPart(const math::Vector2d& q) const;
    // The plane image of the first law's receive aperture centre.
    math::Vector2d apertureOrigin() const;
    // The plane image of an element's centre of the receive probe.
    math::Vector2d elementInPlane(quint32 index) const;

    // Brent's root of the beam over the bracket; std::domain_error also when the beam misses its target there.
    double rootOf(const FocusBeam& beam, double lo, double hi) const;
    // Polar angle of the point where a line from p touches the inner circle, at least the lowest entry angle.
    double tangentEntryAngle(const math::Vector2d& p) const;
    bool reachesElement(const math::Vector2d& element, const math::Vector2d& focus) const;
    bool reachesEndElements(const math::Vector2d& focus) const;
    // Turns the ideal beam leaving the top of the pipe at angle about the axis until its wedge side passes
    // through origin: (focus, exit point). Code 28 when the angle has no counterpart in the wedge.
    std::pair<math::Vector2d, math::Vector2d> alignToAperture(const math::Vector2d& origin,
                                                              const math::Vector2d& idealFocus, double angle) const;
    void lawFromCandidate(FocalLaw& half, const FocusCandidate& candidate) const;
    // Keeps the filled laws and gives both halves the transmit probe's element count.
    void keepLaws(int filled) const;

    double halfWedgeLength = 0.0;
    double footprintY = 0.0;
    double minEntryAngle = 0.0;
    double maxEntryAngle = 0.0;
    double innerRadius = 0.0;
    double outerRadius = 0.0;
    double velocityRatio = 0.0;
    double wedgeVelocity = 0.0;
    double partVelocity = 0.0;
    double rootTolerance = 1e-5;
    int maxIterations = 100;

private:
    // Code 26 for a set-up no cross-section can be made of.
    void checkSetUp() const;
    double axisDepth = 0.0; // z of the pipe axis in the law frame
    mutable quint64 evaluations = 0;
};

} // namespace zor::flc
