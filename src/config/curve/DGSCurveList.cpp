/*
 * Keeps the DGS curves in step with the scan's registration level. refresh passes the level to
 * applyRegistrationLevel, which has the curve of each focal law recompute itself from the diagram
 * and then marks the list modified. While that loop runs, m_rebuilding silences the pointAdded
 * calls the curves send back. fromElement takes over the loaded level, so that the next refresh
 * sees no change.
 */
#include "config/curve/DGSCurveList.h"

#include "config/scan/CalibrationStatus.h"
#include "config/curve/CurveListObject.h"
#include "config/curve/DGSCurve.h"
#include "config/curve/DgsCurveData.h"
#include "config/curve/DgsCurveFactory.h"
#include "config/scan/Scan.h"
#include "param/Transaction.h"

#include <cmath>

namespace zor::config {

DGSCurveList::DGSCurveList(Scan* parent, const QString& name, CalibrationStatus* calibrationStatus)
    : SizingCurveList(parent, name, calibrationStatus, QSharedPointer<zor::CurveData>(new zor::DgsCurveData(parent)),
                      QSharedPointer<CurveFactory>(new DgsCurveFactory))
{
    param::Transaction guard;
    for (param::Param* input : std::initializer_list<param::Param*>{&parent->dgsNbrSubDGS, &parent->dgsRegLevel,
                                                                    &parent->dgsInterpolate, &parent->dgsSplit})
        addDependency(input);
    // The baseline for the first refresh: left at 0, it would differ from the scan's level and
    // trigger a rebuild.
    m_registrationLevel = parent->dgsRegLevel.get().value();
}

DGSCurveList::~DGSCurveList() = default;

void DGSCurveList::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    SizingCurveList::fromElement(element);
    // The scan reads its level before its list.
    m_registrationLevel = scan()->dgsRegLevel.get().value();
}

void DGSCurveList::refresh()
{
    param::Transaction guard;
    SizingCurveList::refresh();
    applyRegistrationLevel(scan()->dgsRegLevel.get().value());
}

void DGSCurveList::applyRegistrationLevel(const double& level)
{
    param::Transaction guard;
    if (std::fabs(m_registrationLevel - level) <= 1e-9)
        return;
    // Stored first: a refresh from inside the loop finds nothing to do.
    m_registrationLevel = level;
    const QList<unsigned> laws = object().focalLaws();
    // Without entries the new level is still remembered, but the list is not marked modified.
    if (laws.isEmpty())
        return;
    // Every entry gets its own curve here, so re-interpolating the others after each one (quadratic in the
    // number of laws) would only repeat the same result.
    m_rebuilding = true;
    try {
        for (unsigned law : laws) {
            // The cast below relies on the factory creating DGSCurve objects for this list.
            if (const QSharedPointer<Curve> c = sizingCurve(law))
                static_cast<DGSCurve*>(c.data())->computeMainCurve();
        }
    } catch (...) {
        // Reset before rethrowing, or later points would no longer reach the base class.
        m_rebuilding = false;
        throw;
    }
    m_rebuilding = false;
    markModified();
}

void DGSCurveList::pointAdded(int focalLaw)
{
    if (!m_rebuilding)
        SizingCurveList::pointAdded(focalLaw);
}

bool DGSCurveList::isCalibrated() const
{
    param::Transaction guard;
    return int(calibrationStatus()->get().value()) == enums::CalibrationStatus::ACCEPTED;
}

param::Param* DGSCurveList::subLevelTolerance(int level) const
{
    param::Transaction guard;
    // The level is a direct index and must not be negative.
    return &scan()->dgsTolerance[unsigned(level)]->tol;
}

} // namespace zor::config
