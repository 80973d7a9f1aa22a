/*
 * Builds the phased-array part of a scan: its focusing mode and distance, and the parameter groups
 * used for sensitivity, wedge delay and TCG calibration. The scan's type and surface decide which
 * focusing modes are accepted. Mode and distance are registered as inputs of the focal law list,
 * and the wedge delay correction as an input of the focal law delays. When laws are calculated,
 * the general scan fills the setup first and the focusing values are then added.
 */
#include "config/scan/ScanPA.h"

#include "config/scan/LScan.h"
#include "config/wizard/wedgeAngle/common/Params.h"
#include "flc/DelaySettings.h"
#include "flc/ScanSetup.h"
#include "param/Transaction.h"

#include <QDomElement>

namespace zor::config {

using Mode = enums::Scan::Focalisation;

ScanPA::Focalisation::Focalisation(ScanPA* scan, const QString& name)
    : LeafInput(scan, name)
    , m_scan(scan)
{
    followSurface();
}

ScanPA::Focalisation::~Focalisation() = default;

ScanPA::Focalisation::TType ScanPA::Focalisation::defaultValue() const
{
    // For a scan on a flat surface both results pass isInRange(): type 1 accepts nothing but
    // CONSTANT_DEPTH, and CONSTANT_PATH is among the modes open to the other types.
    return TType(m_scan->classType() == 1 ? Mode::CONSTANT_DEPTH : Mode::CONSTANT_PATH);
}

bool ScanPA::Focalisation::isInRange(const TType& value) const
{
    const int mode = int(value.value());
    // NATURAL is refused before anything else, even if it lies between min() and max(). The bounds
    // are tested next, so the lists below can only narrow them.
    if (mode == Mode::NATURAL || mode < int(min().value()) || mode > int(max().value()))
        return false;
    // The surface is tested before the scan type, so a curved scan of type 1 follows this rule and
    // not the constant depth one. CONSTANT_RESOLUTION is accepted for curved scans alone.
    if (m_scan->isCurvedPA())
        return mode == Mode::CONSTANT_PATH || mode == Mode::CONSTANT_RESOLUTION;
    if (m_scan->classType() == 1)
        return mode == Mode::CONSTANT_DEPTH;
    return mode == Mode::CONSTANT_PATH || mode == Mode::CONSTANT_DEPTH || mode == Mode::CONSTANT_OFFSET;
}

ScanPA::FocalDistance::FocalDistance(ScanPA* scan, const QString& name)
    : LeafInput(scan, name, TType(30), true)
    , m_scan(scan)
{
    param::Transaction guard;
    // Lets the distance react when the focusing mode changes, as the mode decides whether the
    // distance is used at all.
    addDependency(&scan->focalisation);
}

ScanPA::FocalDistance::~FocalDistance() = default;

// The three calibration groups are wired alike: the zone limits take a reference type, the start
// takes the limits, the range takes the start, and the points take the start and range in both
// directions. The TCG group uses tcg.reflectorType and passes 1 where the others pass 0. Members
// are constructed in the order the class declares them, not the order listed here, so a
// constructor that reads a sibling through its pointer needs that sibling declared earlier.
ScanPA::ScanPA(param::Param* parent, const QString& name)
    : Scan(parent, name, true)
    , focalisation(this, QStringLiteral("focalisation"))
    , focalDistance(this, QStringLiteral("focalDistance"))
    , sensitivityCalStatus(std::make_unique<SensitivityCalStatus>(this, QStringLiteral("sensitivityCalStatus"), true))
    , sensitivityReferenceType(this, QStringLiteral("sensitivityReferenceType"))
    , sensitivityAmplitudeTolerance(this, QStringLiteral("sensitivityAmplitudeTolerance"))
    , sensitivityAmpToleranceAdjLow(this, QStringLiteral("sensitivityAmpToleranceAdjLow"))
    , sensitivityAmpToleranceAdjHi(this, QStringLiteral("sensitivityAmpToleranceAdjHi"))
    , sensitivityCurve(this, QStringLiteral("sensitivityCurve"))
    , sensitivityCorrection(this, QStringLiteral("sensitivityCorrection"))
    , sensitivityZoneMin(this, QStringLiteral("sensitivityZoneMin"), false, 0, &sensitivityReferenceType)
    , sensitivityZoneMax(this, QStringLiteral("sensitivityZoneMax"), true, 0, &sensitivityReferenceType)
    , sensitivityZoneStart(this, QStringLiteral("sensitivityZoneStart"), &sensitivityReferenceType, &sensitivityZoneMin,
                           &sensitivityZoneMax)
    , sensitivityZoneRange(this, QStringLiteral("sensitivityZoneRange"), &sensitivityReferenceType, &sensitivityZoneMax,
                           &sensitivityZoneStart)
    , sensitivityZoneBeamStart(this, QStringLiteral("sensitivityZoneBeamStart"))
    , sensitivityZoneBeamRange(this, QStringLiteral("sensitivityZoneBeamRange"), &sensitivityZoneBeamStart)
    , sensitivityZonePoints(this, QStringLiteral("sensitivityZonePoints"), 0, &sensitivityReferenceType,
                            &sensitivityZoneStart, &sensitivityZoneRange, &sensitivityZoneBeamStart,
                            &sensitivityZoneBeamRange)
    , wedgeDelayCalStatus(std::make_unique<WedgeDelayCalStatus>(this, QStringLiteral("wedgeDelayCalStatus"), true))
    , wedgeDelayReferenceType(this, QStringLiteral("wedgeDelayReferenceType"))
    , wedgeDelayReference(this, QStringLiteral("wedgeDelayReference"))
    , wedgeDelayTolerance(this, QStringLiteral("wedgeDelayTolerance"))
    , wedgeDelayToleranceAdjLow(this, QStringLiteral("wedgeDelayToleranceAdjLow"))
    , wedgeDelayToleranceAdjHi(this, QStringLiteral("wedgeDelayToleranceAdjHi"))
    , wedgeDelayBucketsPerBeam(this, QStringLiteral("wedgeDelayBucketsPerBeam"))
    , wedgeDelayStartPath(this, QStringLiteral("wedgeDelayStartPath"), datatype::TravelLength(0), true)
    , wedgeDelayRangePath(this, QStringLiteral("wedgeDelayRangePath"), datatype::TravelLength(0), true)
    , wedgeDelayCurve(this, QStringLiteral("wedgeDelayCurve"))
    , wedgeDelayCorrection(this, QStringLiteral("wedgeDelayCorrection"))
    , wedgeDelayZoneMin(this, QStringLiteral("wedgeDelayZoneMin"), false, 0, &wedgeDelayReferenceType)
    , wedgeDelayZoneMax(this, QStringLiteral("wedgeDelayZoneMax"), true, 0, &wedgeDelayReferenceType)
    , wedgeDelayZoneStart(this, QStringLiteral("wedgeDelayZoneStart"), &wedgeDelayReferenceType, &wedgeDelayZoneMin,
                          &wedgeDelayZoneMax)
    , wedgeDelayZoneRange(this, QStringLiteral("wedgeDelayZoneRange"), &wedgeDelayReferenceType, &wedgeDelayZoneMax,
                          &wedgeDelayZoneStart)
    , wedgeDelayZoneBeamStart(this, QStringLiteral("wedgeDelayZoneBeamStart"))
    , wedgeDelayZoneBeamRange(this, QStringLiteral("wedgeDelayZoneBeamRange"), &wedgeDelayZoneBeamStart)
    , wedgeDelayZonePoints(this, QStringLiteral("wedgeDelayZonePoints"), 0, &wedgeDelayReferenceType,
                           &wedgeDelayZoneStart, &wedgeDelayZoneRange, &wedgeDelayZoneBeamStart,
                           &wedgeDelayZoneBeamRange)
    , tcgWizardZoneMin(this, QStringLiteral("tcgWizardZoneMin"), false, 1, &tcg.reflectorType)
    , tcgWizardZoneMax(this, QStringLiteral("tcgWizardZoneMax"), true, 1, &tcg.reflectorType)
    , tcgWizardZoneStart(this, QStringLiteral("tcgWizardZoneStart"), &tcg.reflectorType, &tcgWizardZoneMin,
                         &tcgWizardZoneMax)
    , tcgWizardZoneRange(this, QStringLiteral("tcgWizardZoneRange"), &tcg.reflectorType, &tcgWizardZoneMax,
                         &tcgWizardZoneStart)
    , tcgWizardZoneBeamStart(this, QStringLiteral("tcgWizardZoneBeamStart"))
    , tcgWizardZoneBeamRange(this, QStringLiteral("tcgWizardZoneBeamRange"), &tcgWizardZoneBeamStart)
    , tcgWizardZonePoints(this, QStringLiteral("tcgWizardZonePoints"), 1, &tcg.reflectorType, &tcgWizardZoneStart,
                          &tcgWizardZoneRange, &tcgWizardZoneBeamStart, &tcgWizardZoneBeamRange)
{
    param::Transaction guard;
    // Created in the body, once all the members exist, because it is given the whole scan as its
    // parent. The scan holds it through a raw pointer and has to delete it.
    wedgeAngleWizard = new wizard::wedgeAngle::common::Params(this, QStringLiteral("wedgeAngleWizard"));
    // The default depends on the scan, so it is applied here and not in the Focalisation
    // constructor. This happens before the mode becomes an input of the focal laws.
    focalisation.setValue(focalisation.defaultValue());
    focalLawList.addInput(&focalisation);
    focalLawList.addInput(&focalDistance);
    // This correction feeds the delays and is not added to the law list, unlike the focusing mode
    // and distance.
    focalLawDelays.addInput(&wedgeDelayCorrection);
    watchPhasedArrayCalibrationInputs();
}

ScanPA::~ScanPA()
{
    // Deleting it in the destructor body means that the scan's members are still alive while the
    // wizard's parameters go away.
    delete wedgeAngleWizard;
}

bool ScanPA::fillFlcStructs(flc::ScanSetup& setup, flc::ProbeSetup& txSetup, flc::ProbeSetup& rxSetup) const
{
    // The base class must succeed first; the focusing fields are written on top of what it filled
    // in.
    if (!Scan::fillFlcStructs(setup, txSetup, rxSetup))
        return false;
    param::Transaction guard;
    // Both values must be valid even for natural focusing, although the distance is then not used.
    // Refusing here leaves the focusing fields as the base class left them.
    if (!focalDistance.isValid() || !focalisation.isValid())
        return false;
    setup.focalisation = qint32(focalisation.get().value());
    // Natural focusing has no focal distance of its own; the calculator takes 2 mm.
    const bool natural = isNaturalFocalisation();
    // A stored distance of 30 gives 30 for both directions in the other modes, but under natural
    // focusing both become 2 and the stored value stays unchanged.
    const double distance = natural ? 2.0 : focalDistance.get().value();
    setup.natural = natural;
    setup.focalDistance = distance;
    setup.focalDistanceTx = distance;
    return true;
}

// Common test behind the five predicates below. Both sides are converted to int because the leaf
// holds a wrapped value, not the bare enumerator.
bool ScanPA::focalisationIs(Mode::E mode) const
{
    param::Transaction guard;
    return int(focalisation.get().value()) == int(mode);
}

// This and the next four read the current mode on each call and cache nothing, so their answers
// change as soon as the focalisation parameter does.
bool ScanPA::isConstantResolutionFocalisation() const
{
    return focalisationIs(Mode::CONSTANT_RESOLUTION);
}

bool ScanPA::isConstantPathFocalisation() const
{
    return focalisationIs(Mode::CONSTANT_PATH);
}

bool ScanPA::isConstantDepthFocalisation() const
{
    return focalisationIs(Mode::CONSTANT_DEPTH);
}

bool ScanPA::isConstantOffsetFocalisation() const
{
    return focalisationIs(Mode::CONSTANT_OFFSET);
}

// fillFlcStructs() relies on this answer both for the natural flag and for the choice of distance,
// so the two stay consistent.
bool ScanPA::isNaturalFocalisation() const
{
    return focalisationIs(Mode::NATURAL);
}

} // namespace zor::config
