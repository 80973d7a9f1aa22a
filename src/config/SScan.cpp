/*
 * Sets up a sectorial scan, in which focal laws are spread between a start and a stop angle. The
 * entered stop angle is first adjusted to a whole number of resolution steps, and that adjusted
 * angle feeds the focal law list. The effective angles are then read back from the resulting laws.
 * The constructor wires this chain together after giving the inputs their starting values.
 */
#include "config/SScan.h"

#include "param/Transaction.h"

#include <cmath>

namespace zor::config {

SScan::FocusOffset::FocusOffset(SScan* scan, const QString& name)
    : LengthIn(scan, name, TType(0), true)
{
    param::Transaction guard;
    addDependency(&scan->focalisation);
}

SScan::AngularResolution::AngularResolution(SScan* scan, const QString& name)
    : AngleIn(scan, name, TType(), true)
{
    param::Transaction guard;
    addDependency(&scan->focalisation);
}

SScan::DepthResolution::DepthResolution(SScan* scan, const QString& name)
    : LengthIn(scan, name, TType(), true)
{
    param::Transaction guard;
    addDependency(&scan->focalisation);
}

SScan::StartAngleUser::StartAngleUser(SScan* scan, const QString& name)
    : AngleIn(scan, name, TType(), true)
{
    param::Transaction guard;
    addDependency(&scan->angularResolution);
}

// Starts at 70 and depends on both the start angle and the resolution, the same values that the
// adjusted stop is computed from.
SScan::StopAngleUser::StopAngleUser(SScan* scan, const QString& name)
    : AngleIn(scan, name, TType(70), true)
{
    param::Transaction guard;
    addDependency(&scan->startAngle);
    addDependency(&scan->angularResolution);
}

SScan::StopAngleAdj::StopAngleAdj(SScan* scan, const QString& name)
    : LeafOutput(scan, name, true)
    , m_scan(scan)
{
    param::Transaction guard;
    addInput(&scan->startAngle);
    addInput(&scan->stopAngleUser);
    addInput(&scan->angularResolution);
}

// Rounds the span up to whole steps, keeping its direction. From 35 to 70 with a resolution of 2,
// 17.5 steps become 18 and the stop moves to 71; from 70 down to 35 it moves to 34. Equal angles
// give zero steps and return the start.
bool SScan::StopAngleAdj::recalculate() const
{
    const double s = m_scan->startAngle.get().value();
    const double e = m_scan->stopAngleUser.get().value();
    const double r = m_scan->angularResolution.get().value();
    // Written as a negation so that NaN is refused along with zero and negative values; the stored
    // value is left alone and no division takes place.
    if (!(r > 0))
        return false;
    // Exact: the law count that recorded data depend on.
    const double steps = std::ceil(std::abs(e - s) / r);
    storedValue() = TType(e >= s ? s + steps * r : s - steps * r);
    return true;
}

// One class serves both ends: last selects the final law for the stop angle, otherwise the first
// law is used for the start angle.
SScan::EffectiveAngle::EffectiveAngle(SScan* scan, const QString& name, AngleIn* wanted, bool last)
    : LeafOutput(scan, name, true)
    , m_scan(scan)
    , m_wanted(wanted)
    , m_last(last)
{
    param::Transaction guard;
    addInput(wanted);
    addInput(&scan->focalLawList);
}

bool SScan::EffectiveAngle::recalculate() const
{
    const auto& laws = m_scan->focalLawList.get();
    // With no laws the entered angle stands in, since first() and last() require a list that is
    // not empty.
    if (laws.isEmpty()) {
        storedValue() = m_wanted->get();
        return true;
    }
    const flc::FocalLawTxRx& law = m_last ? laws.last() : laws.first();
    storedValue() = TType(law.rx.refractedAngleDeg);
    return true;
}

SScan::SScan(param::Param* parent, const QString& name)
    : ScanPA(parent, name)
    , focusOffset(this, QStringLiteral("focusOffset"))
    , angularResolution(this, QStringLiteral("angularResolution"))
    , depthResolution(this, QStringLiteral("depthResolution"))
    , startAngle(this, QStringLiteral("startAngle"))
    , stopAngleUser(this, QStringLiteral("stopAngleUser"))
    , stopAngleAdj(this, QStringLiteral("stopAngleAdj"))
    , effectiveStartAngle(this, QStringLiteral("effectiveStartAngle"), &startAngle, false)
    , effectiveStopAngle(this, QStringLiteral("effectiveStopAngle"), &stopAngleUser, true)
    , sensitivityZoneAngleStart(this, QStringLiteral("sensitivityZoneAngleStart"))
    , sensitivityZoneAngleRange(this, QStringLiteral("sensitivityZoneAngleRange"))
{
    param::Transaction guard;
    // Created with new and owned by this object; the destructor deletes it.
    velocityWizardParams = new wizard::velocity::sectorial::Params(this, QStringLiteral("velocityWizardParams"));
    // Stored after the kind's own children.
    for (param::Param* child : std::initializer_list<param::Param*>{&dacCurveList, &tcgCurveList, &dacCalStatus, &tcg})
        moveChildToEnd(*child);
    // With these values and the stop of 70 set by its own constructor, the adjusted stop is 35 +
    // 70 steps of 0.5, again 70.
    focusOffset.setValue(datatype::Length(0));
    angularResolution.setValue(datatype::Angle(0.5));
    depthResolution.setValue(datatype::Length(2));
    startAngle.setValue(datatype::Angle(35));
    focalLawList.addInput(&startAngle);
    // The laws take the adjusted stop, not the entered one, so their range ends on a whole step.
    focalLawList.addInput(&stopAngleAdj);
    focalLawList.addInput(&angularResolution);
    focalLawList.addInput(&depthResolution);
    focalLawList.addInput(&focusOffset);
}

SScan::~SScan()
{
    // Runs before the members are destroyed, so the scan's leaves still exist while the wizard
    // parameters go away.
    delete velocityWizardParams;
}

int SScan::classType() const
{
    return 0;
}

} // namespace zor::config
