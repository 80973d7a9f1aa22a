/*
 * Declares the tracer that completes focal laws once their focus points are known. The computeAll
 * methods drive the per-half methods, which rest on the interface point searches and angle
 * helpers. Side is 0 for transmit and 1 for receive throughout, and it indexes both the probe list
 * and the calculators.
 */
#pragma once

#include "flc/FocalLawTxRx.h"
#include "flc/ProbeEntry.h"
#include "flc/Result.h"
#include "math/GeometryTypes.h"

#include <QSharedPointer>
#include <QVector>

#include <array>

namespace zor::flc {

class InterfacePositionCalculator;
struct ScanSetup;

// Traces the element paths and central rays of the focal laws through the wedge into the part.
class FocalLawsCalculator
{
public:
    FocalLawsCalculator(QVector<FocalLawTxRx>* laws, const ProbeList* probes, const ScanSetup* setup);
    virtual ~FocalLawsCalculator();

    // For a focused law, point goes in as the starting guess and comes out as the solution; a
    // natural law overwrites it.
    Result interfacePoint(math::Point3d& point, const math::Point3d& target, const math::Vector3d& direction,
                          const math::Point3d& source, int side);
    Result interfacePointRotated(math::Point3d& point, math::Point3d source, math::Point3d normalTip,
                                 math::Vector3d direction, math::Point3d target, int side);
    Result checkExitInWedge(const math::Point3d& point, int side) const;
    double incidenceAngle(const math::Point3d& apertureCentre, const math::Point3d& exitPoint, int side) const;
    double refractedAngle(const math::Point3d& focus, const math::Point3d& exitPoint, int side) const;
    double nearField(const FocalLaw& half, int side) const;

    void computeWithoutWedge(FocalLaw& half, int side);
    Result computeElementPaths(FocalLaw& half, int side);
    Result computeCentralRay(FocalLaw& half, int side);
    void computeAllWithoutWedge();
    Result computeAllWithWedge();
    Result computeAllMixed();

private:
    const InterfacePositionCalculator* calculator(int side);

    // These three are borrowed, not owned, and must outlive the calculator. The laws are changed
    // in place.
    QVector<FocalLawTxRx>* m_laws;
    const ProbeList* m_probes;
    const ScanSetup* m_setup;
    // Calculators hold no state, so one per side serves every path.
    std::array<QSharedPointer<InterfacePositionCalculator>, 2> m_calculators;
};

} // namespace zor::flc
