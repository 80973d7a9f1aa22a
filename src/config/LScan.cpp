/*
 * Assembles the linear scan by adding its own parameters to the phased-array base and wiring up
 * what they depend on. The tandem parameters form a chain: the mode toggle follows pitch-catch and
 * the user type, the automatic angle follows the toggle, and the transmit focal distance and the
 * beam angle follow the automatic angle. Each has to be constructed before those that depend on
 * it.
 */
#include "config/LScan.h"

#include "config/Config.h"
#include "config/Part.h"
#include "param/Transaction.h"

namespace zor::config {

LScan::TandemModeToggle::TandemModeToggle(LScan* scan, const QString& name)
    : BoolIn(scan, name, TType(false))
{
    param::Transaction guard;
    addDependency(&scan->pitchCatch);
    addDependency(&scan->userType);
}

LScan::TandemAutoFindAngle::TandemAutoFindAngle(LScan* scan, const QString& name)
    : BoolIn(scan, name, TType(false))
{
    param::Transaction guard;
    addDependency(&scan->tandemModeToggle);
    addDependency(&scan->probeNameRx);
    addDependency(&scan->probeNameTx);
}

LScan::FocalDistanceTx::FocalDistanceTx(LScan* scan, const QString& name)
    : LeafOutput(scan, name, true)
    , m_scan(scan)
{
    param::Transaction guard;
    storedValue() = TType(30);
    addDependency(&scan->tandemAutoFindAngle);
    addInput(&scan->focalDistance);
    // Looks up the configuration during construction, so the scan must already hang in a
    // configuration's tree. A change of thickness triggers a recalculation too, although the
    // result is taken from the focal distance alone.
    addInput(&Config::configOf(scan)->part().thickness);
}

bool LScan::FocalDistanceTx::recalculate() const
{
    // Replaces the starting value of 30 with a plain copy of the scan's focal distance.
    storedValue() = m_scan->focalDistance.get();
    return true;
}

LScan::Angle::Angle(LScan* scan, const QString& name)
    : LeafInput(scan, name, TType(0), true)
{
    param::Transaction guard;
    addDependency(&scan->tandemAutoFindAngle);
    addDependency(&scan->activatedElements);
}

LScan::DoubleResolution::DoubleResolution(LScan* scan, const QString& name)
    : BoolIn(scan, name, TType(false))
{
    param::Transaction guard;
    addDependency(&scan->activatedElements);
}

LScan::LScan(param::Param* parent, const QString& name)
    : ScanPA(parent, name)
    , tandemModeToggle(this, QStringLiteral("tandemModeToggle"))
    , tandemAutoFindAngle(this, QStringLiteral("tandemAutoFindAngle"))
    , focalDistanceTx(this, QStringLiteral("focalDistanceTx"))
    , angle(this, QStringLiteral("angle"))
    , doubleResolution(this, QStringLiteral("doubleResolution"))
{
    // Only now does the scan answer its kind, which its focal mode's default follows.
    param::Transaction guard;
    velocityWizardParams = new wizard::velocity::linear::Params(this, QStringLiteral("velocityWizardParams"));
    // Stored after the kind's own children.
    for (param::Param* child : std::initializer_list<param::Param*>{&dacCurveList, &tcgCurveList, &dacCalStatus, &tcg})
        moveChildToEnd(*child);
    // While the base constructor runs, a virtual call to classType() does not reach this class, so
    // a default taken there could not follow the linear kind.
    focalisation.setValue(focalisation.defaultValue());
    // The angle and the resolution belong to this class, so they can be connected to the focal law
    // list only after their construction.
    focalLawList.addInput(&angle);
    focalLawList.addInput(&doubleResolution);
    focalLawList.addInput(&activatedElements);
}

LScan::~LScan()
{
    delete velocityWizardParams;
}

int LScan::classType() const
{
    return 1;
}

} // namespace zor::config
