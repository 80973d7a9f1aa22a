/*
 * Builds the linear scan's own parameters on top of ScanPA and copies them into the flc
 * structures. Each parameter's constructor registers what it follows, and the LScan constructor
 * adds the beam-shaping ones as inputs of focalLawList, so that the laws follow them.
 * fillFlcStructs lets the base class fill its share first, then adds the single beam angle in
 * radians and the aperture.
 */
#include "config/scan/LScan.h"

#include "config/Config.h"
#include "config/part/Part.h"
#include "flc/ScanSetup.h"
#include "param/Transaction.h"

namespace zor::config {

namespace {

constexpr double pi = 3.141592653589793;

} // namespace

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
    // Seeded straight into the store because setValue on this output refuses writes; recalculate
    // later replaces it with the scan's focal distance.
    storedValue() = TType(30);
    addDependency(&scan->tandemAutoFindAngle);
    addInput(&scan->focalDistance);
    addInput(&Config::configOf(scan)->part().thickness);
}

bool LScan::FocalDistanceTx::recalculate() const
{
    storedValue() = m_scan->focalDistance.get();
    return true;
}

// Starts at 0, not at its defaultValue of 35; 0 is also what it returns to when a single element
// is left.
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

// Children are built in the order the class declares them, and their constructors register earlier
// ones: tandemAutoFindAngle needs tandemModeToggle, focalDistanceTx needs tandemAutoFindAngle.
// While ScanPA's constructor runs, a virtual call such as classType does not reach LScan, hence
// the kind-dependent defaults set again in the body.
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
    // The wizard was built before the scan knew its kind, which its reflector default follows.
    velocityWizard.type.setValue(velocityWizard.type.defaultValue());
    // Stored after the kind's own children: the fan's angles load first, and a change of them resets the
    // calibrations and clears the curves.
    for (param::Param* child : std::initializer_list<param::Param*>{
             &sensitivityCurve, &wedgeDelayCurve, &dacCurveList, &tcgCurveList, sensitivityCalStatus.get(),
             wedgeDelayCalStatus.get(), &dacCalStatus, &tcg, &dgsCalStatus, &dgsCurveList})
        moveChildToEnd(*child);
    focalisation.setValue(focalisation.defaultValue());
    focalLawList.addInput(&angle);
    focalLawList.addInput(&activatedElements);
    focalLawList.addInput(&doubleResolution);
    focalLawList.addInput(&focalDistanceTx);
    focalLawList.addInput(&tandemModeToggle);
    focalLawList.addInput(&tandemAutoFindAngle);
    watchWithAmplitudeStatuses({&activatedElements, &angle, &doubleResolution});
}

LScan::~LScan()
{
    // Deleted in the body, while the scan and the members it was built on still exist.
    delete velocityWizardParams;
}

bool LScan::fillFlcStructs(flc::ScanSetup& setup, flc::ProbeSetup& txSetup, flc::ProbeSetup& rxSetup) const
{
    if (!ScanPA::fillFlcStructs(setup, txSetup, rxSetup))
        return false;
    param::Transaction guard;
    // A false here comes after the base class has filled its share, so the structures are usable
    // only on true.
    if (!angle.isValid() || !activatedElements.isValid() || !doubleResolution.isValid())
        return false;
    setup.focalDistanceTx = focalDistanceTx.get().value();
    setup.tandem = false;
    // Hidden, so never set: the tandem search is not offered.
    setup.tandemAutoAngle = bool(tandemAutoFindAngle.get().value()) && tandemAutoFindAngle.isShown();
    setup.startAngle = angle.get().value() * pi / 180;
    // One angle serves the whole scan, so the range has no width: 35 degrees gives 0.6109 rad for
    // both start and stop.
    setup.stopAngle = setup.startAngle;
    setup.apertureSize = activatedElements.get().value();
    setup.doubleResolution = bool(doubleResolution.get().value());
    return true;
}

int LScan::classType() const
{
    return 1;
}

} // namespace zor::config
