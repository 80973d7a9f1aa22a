/*
 * Gives the TCG calibration settings of a scan their texts, limits, reactions and loading of older
 * stored elements. The leaves belong to one group and reach the scan through it, so scan kind,
 * probe, part and device decide what they accept. Two leaves register dependencies in their
 * constructors and, when notified, correct their own value before the base class hears of the
 * change. Loading follows the same idea: an older element is translated to current wording first,
 * and a calibration mode that the scan refuses is replaced by the scan's default.
 */
#include "config/wizard/tcg/common/Params.h"

#include "config/Config.h"
#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/RenamedStoredValue.h"
#include "config/scan/Scan.h"
#include "device/UT.h"
#include "param/ChildNotFoundException.h"

#include <QDomElement>

#include <limits>

namespace zor::config::wizard::tcg::common {

namespace {

using P = param::Param;
// Flag sets shared by most of the text tables below, where they fill the last entry; liveShortMenu
// is the same set with the live-update bit added.
constexpr int shortMenu = P::WP_SHORTMENU_VISIBLE | P::WP_PLAYMODE_ENABLED;
constexpr int liveShortMenu = shortMenu | P::WP_LIVE_UPDATED;

constexpr ParamTexts wizardTypeTexts{"Parameter::WizardType",
                                     "Calibration Mode",
                                     "Calibration Mode",
                                     "Select the TCG calibration mode.",
                                     nullptr,
                                     shortMenu};
constexpr ParamTexts calibrationTypeTexts{"Parameter::CalibrationType",
                                          "Type",
                                          "Calibration Type",
                                          "Select the kind of reflectors used for the TCG calibration.",
                                          nullptr,
                                          shortMenu};
constexpr ParamTexts activeTexts{"Parameter::Active",           "TCG Curves", "TCG Curves",
                                 "Enable Time-Corrected Gain.", nullptr,      shortMenu};
constexpr ParamTexts calGainTexts{"Parameter::CalGain",
                                  "TCG Cal Gain",
                                  "TCG Calib Gain",
                                  "Gain used when calibrating the TCG curves.",
                                  nullptr,
                                  shortMenu};
// Carries the flag for all live modes in place of the play-mode flag that shortMenu would bring,
// so it does not use the shared constant.
constexpr ParamTexts hiddenTexts{
    "Parameter::Hidden",    "Hide TCG", "Hide TCG Curves",
    "Hide the TCG curves.", nullptr,    P::WP_SHORTMENU_VISIBLE | P::WP_ALL_LIVEMODES_ENABLED};
constexpr ParamTexts interpolateTexts{"Parameter::Interpolate",
                                      "Multi-Beam",
                                      "Multi-Beam Interpolation",
                                      "Creates TCG curves for all focal laws based on existing TCG curves.",
                                      nullptr,
                                      shortMenu};
constexpr ParamTexts refToleranceTexts{"Parameter::RefTolerance",
                                       "Amp Tolerance",
                                       "TCG Amplitude Tolerance",
                                       "Acceptable margin of error for the TCG reference amplitude.",
                                       nullptr,
                                       liveShortMenu};
constexpr ParamTexts constantGainSlopeTexts{"Parameter::ConstantGainSlope",
                                            "Gain Increase",
                                            "Gain Increase",
                                            "Slope of the Time Corrected Gain (TCG) curve.",
                                            nullptr,
                                            liveShortMenu};
constexpr ParamTexts calStatusTexts{
    "Parameter::CalStatus", "TCG Cal Status", "TCG Cal Status", "Calibration status of the TCG curves.", nullptr, -1};
constexpr ParamTexts firstDepthTexts{"Parameter::ReflectorFirstDepth",
                                     "First Depth",
                                     "First Depth",
                                     "Depth of the first reflector (Side-Drilled Hole or Thickness).",
                                     nullptr,
                                     shortMenu};
constexpr ParamTexts intervalTexts{"Parameter::ReflectorInterval",
                                   "Depth Interval",
                                   "Depth Interval",
                                   "Distance between each reflector, in depth. Used to increment automatically the "
                                   "depth, for convenience.",
                                   nullptr,
                                   shortMenu};
constexpr ParamTexts zoneThicknessTexts{"Parameter::ReflectorZoneThickness",
                                        "Box Height",
                                        "Box Height",
                                        "Thickness of the zone of interest around the reflector. Any data outside "
                                        "this zone will not be considered.",
                                        nullptr,
                                        shortMenu};
constexpr ParamTexts acceptanceTexts{"Parameter::ReflectorAcceptanceThreshold",
                                     "Reflector Threshold",
                                     "Reflector Acceptance Threshold",
                                     "Minimum reflector peak acceptance when calculating automatic TCG.",
                                     nullptr,
                                     shortMenu};

// The scan of a child of the group.
Scan* scanOf(const param::Param* child)
{
    // Two steps up: from the leaf to its group, then from the group to the scan. The child must
    // therefore sit below a Params group. The cast drops const only for the lookup; the leaf is
    // not changed here.
    return const_cast<param::Param*>(child)->parent<Params>()->scan();
}

// Conventional and TOFD scans, and scans circumferential on a pipe, are calibrated by hand. While the kind is not
// yet known (during construction), a mono-element scan is one of the first two.
bool manualOnly(const Scan* scan)
{
    param::Transaction guard;
    const int kind = int(scan->type.get().value());
    if (kind == enums::Scan::Type::CONVENTIONAL || kind == enums::Scan::Type::TOFD)
        return true;
    // A kind at or above _E_COUNT is the undecided case. An undecided scan for which isPA() holds
    // goes on to the pipe test, and so does a decided kind such as LINEAR, for which isPA() is not
    // asked.
    if (kind >= enums::Scan::Type::_E_COUNT && !scan->isPA())
        return true;
    // This answer can change while the scan's kind stays the same, which is why the calibration
    // mode also watches the part geometry and the receiving probe.
    return scan->isCircumferentialOnPipe();
}

} // namespace

// Ties each leaf class to its table above. The middle argument is LeafInput except for CalStatus
// and ReflectorAcceptanceThreshold, so a new entry must name the one that fits its leaf.
ZOR_PARAM_TEXTS_DEFINE(Params::WizardType, LeafInput, wizardTypeTexts)
ZOR_PARAM_TEXTS_DEFINE(Params::CalibrationType, LeafInput, calibrationTypeTexts)
ZOR_PARAM_TEXTS_DEFINE(Params::Active, LeafInput, activeTexts)
ZOR_PARAM_TEXTS_DEFINE(Params::CalGain, LeafInput, calGainTexts)
ZOR_PARAM_TEXTS_DEFINE(Params::Hidden, LeafInput, hiddenTexts)
ZOR_PARAM_TEXTS_DEFINE(Params::Interpolate, LeafInput, interpolateTexts)
ZOR_PARAM_TEXTS_DEFINE(Params::RefTolerance, LeafInput, refToleranceTexts)
ZOR_PARAM_TEXTS_DEFINE(Params::ConstantGainSlope, LeafInput, constantGainSlopeTexts)
ZOR_PARAM_TEXTS_DEFINE(Params::CalStatus, CalibrationStatus, calStatusTexts)
ZOR_PARAM_TEXTS_DEFINE(Params::ReflectorFirstDepth, LeafInput, firstDepthTexts)
ZOR_PARAM_TEXTS_DEFINE(Params::ReflectorInterval, LeafInput, intervalTexts)
ZOR_PARAM_TEXTS_DEFINE(Params::ReflectorZoneThickness, LeafInput, zoneThicknessTexts)
ZOR_PARAM_TEXTS_DEFINE(Params::ReflectorAcceptanceThreshold, LeafRTInput, acceptanceTexts)

// ---------------------------------------------------------------------------------------------------------------
// WizardType

Params::WizardType::WizardType(Params* group, const QString& name)
    : LeafInput(group, name)
{
    param::Transaction guard;
    // The first value already depends on the scan, so the group must be attached to its scan
    // before this leaf is built. The scan's kind may still be undecided at this point;
    // manualOnly() has a branch for that.
    setValue(defaultValue());
    Scan* scan = group->scan();
    // The only one of the three dependencies whose notification is passed on to the base class;
    // the other two just trigger the correction.
    addDependency(&scan->userType);
    // Also what decides whether the scan is circumferential on a pipe, so that a mode it refuses never stays.
    addDependency(&Config::configOf(scan)->part().partGeometry);
    addDependency(&scan->probeNameRx);
}

Params::WizardType::~WizardType() = default;

// The result is in range at the moment it is computed: AUTOMATED is returned only when
// manualOnly() is false, and MANUAL is accepted for every scan. The corrections below rely on
// this, as they set the default without testing it again. A TOFD scan, for example, gets MANUAL.
Params::WizardType::TType Params::WizardType::defaultValue() const
{
    return TType(manualOnly(scanOf(this)) ? enums::wizard::TcgWizardType::MANUAL
                                          : enums::wizard::TcgWizardType::AUTOMATED);
}

// AUTOMATED is the only mode that can be refused, and only for a scan calibrated by hand; other
// modes pass whatever the scan is.
bool Params::WizardType::isInRange(const TType& value) const
{
    return !manualOnly(scanOf(this)) || int(value.value()) != enums::wizard::TcgWizardType::AUTOMATED;
}

void Params::WizardType::notifyDependencyAffected(const param::Param* dependency)
{
    param::Transaction guard;
    // Only a refused mode is replaced, so an accepted choice survives the change. With AUTOMATED
    // set, a change to TOFD gives MANUAL; a later change to LINEAR keeps MANUAL, since that is
    // still in range and the earlier mode is not remembered.
    if (!isInRange(get()))
        setValue(defaultValue());
    // The part and the probe only correct the mode: a change of theirs that leaves it alone does not ask for it to be
    // judged, as the rest of the transaction may still make it fit.
    if (dependency == &scanOf(this)->userType)
        LeafInput::notifyDependencyAffected(dependency);
}

void Params::WizardType::fromElement(const QDomElement& element)
{
    // Only version 1 needs its text translated; an element of any other version is read as it
    // stands and its mode checked afterwards.
    if (versionAttribute(element) != 1) {
        LeafInput::fromElement(element);
        // A file may hold a mode the scan refuses; the scan's own mode takes its place, as a user-type change does.
        param::Transaction guard;
        if (!isInRange(get()))
            setValue(defaultValue());
        return;
    }
    // Version 1 knew a per-beam mode, now the manual one.
    QDomElement copy = element.cloneNode(true).toElement();
    const QString valueKey = QStringLiteral("leafValue");
    // An element without the attribute is treated as if it held the text of the scan's default
    // mode.
    const QString text = copy.attribute(valueKey, defaultValue().toString());
    // The position in strings() is used directly as the enum value, so the order of the texts must
    // match the order of the enum. An unknown text gives -1 and falls back to the default.
    const int named = TType::strings().indexOf(text);
    TType value = named >= 0 ? TType(enums::wizard::TcgWizardType::E(named)) : defaultValue();
    // Tested after the lookup so that it wins over the fallback: "Per Beam" becomes MANUAL even on
    // a scan whose default is AUTOMATED.
    if (text == QLatin1String("Per Beam"))
        value = TType(enums::wizard::TcgWizardType::MANUAL);
    // Checked before the value is written into the copy, so the base class reads a mode the scan
    // accepts. A stored AUTOMATED on a conventional scan is written as MANUAL.
    if (!isInRange(value))
        value = defaultValue();
    // The edit goes into a deep clone because plain copies of a QDomElement share one node;
    // without the clone the caller's document would be altered.
    copy.setAttribute(valueKey, value.toString());
    // The copy now holds current wording, so it is stamped with the current version before the
    // base class reads it.
    copy.setAttribute(QStringLiteral("ver"), QString::number(elementVersion()));
    LeafInput::fromElement(copy);
}

// ---------------------------------------------------------------------------------------------------------------
// CalibrationType

Params::CalibrationType::CalibrationType(Params* group, const QString& name)
    : LeafInput(group, name, TType(enums::wizard::ReferenceType::DEPTH_SDH))
{}

Params::CalibrationType::~CalibrationType() = default;

// Only elements below version 2 have the stored "SDH" renamed to the present text of DEPTH_SDH.
// Any other version, a higher one included, reaches the base class unchanged.
void Params::CalibrationType::fromElement(const QDomElement& element)
{
    const unsigned version = versionAttribute(element);
    if (version == elementVersion()) {
        LeafInput::fromElement(element);
        return;
    }
    LeafInput::fromElement(version < 2
                               ? withStoredValueRenamed(element, QStringLiteral("SDH"),
                                                        TType(enums::wizard::ReferenceType::DEPTH_SDH).toString())
                               : element);
}

// ---------------------------------------------------------------------------------------------------------------
// Switches, gains, tolerances

Params::Active::Active(Params* group, const QString& name)
    : LeafInput(group, name)
{
    param::Transaction guard;
    // The curves can be on only while the scan's selection is TCG, so the leaf has to hear when
    // that selection changes.
    addDependency(&group->scan()->dacOrTcgSelection);
}

Params::Active::~Active() = default;

void Params::Active::notifyDependencyAffected(const param::Param* dependency)
{
    param::Transaction guard;
    // Works in one direction: leaving TCG switches the curves off, but coming back does not switch
    // them on again. The value is set before the base class is notified, so the base class finds
    // it already corrected.
    if (int(scanOf(this)->dacOrTcgSelection.get().value()) != enums::Scan::CurveType::TCG)
        setValue(TType(false));
    LeafInput::notifyDependencyAffected(dependency);
}

Params::CalGain::CalGain(Params* group, const QString& name)
    : LeafInput(group, name)
{}

Params::CalGain::~CalGain() = default;

Params::CalGain::TType Params::CalGain::max() const
{
    param::Transaction guard;
    // Read from the scan's gain at each call, so the limit follows whatever maximum that gain has
    // at the time.
    return TType(scanOf(this)->gain.max().value());
}

Params::Hidden::~Hidden() = default;
Params::Interpolate::~Interpolate() = default;

Params::RefTolerance::RefTolerance(Params* group, const QString& name)
    : LeafInput(group, name, TType(10), true)
{}

Params::RefTolerance::~RefTolerance() = default;

Params::ConstantGainSlope::ConstantGainSlope(Params* group, const QString& name)
    : LeafInput(group, name, TType(0.01), true)
{}

Params::ConstantGainSlope::~ConstantGainSlope() = default;

Params::ConstantGainSlope::TType Params::ConstantGainSlope::max() const
{
    param::Transaction guard;
    const Scan* scan = scanOf(this);
    const int kind = int(scan->type.get().value());
    // Selects which circuit of the device sets the limit: sectorial and linear scans use pa, and
    // every other kind, an undecided one included, uses ut.
    const bool pa = kind == enums::Scan::Type::SECTORIAL || kind == enums::Scan::Type::LINEAR;
    // Stands for no limit. It remains when there is no device description, no circuit or no slope
    // maximum for that circuit.
    double perLapse = std::numeric_limits<double>::max();
    try {
        // A device that cannot be found may show up as a null item or as ChildNotFoundException;
        // both end with no device limit. Other exceptions leave the method.
        const device::UT* description = Config::configOf(const_cast<Scan*>(scan))->inspection().device.item();
        const device::UT::SubCircuit* circuit = description ? (pa ? description->pa : description->ut) : nullptr;
        if (circuit && circuit->tcgGainSlopeMax)
            perLapse = circuit->tcgGainSlopeMax->get().value();
    } catch (const param::ChildNotFoundException&) {
        perLapse = std::numeric_limits<double>::max();
    }
    // The device limit is per lapse of time; dividing by the velocity turns it into a limit per
    // distance. A limit of 50 at a velocity of 5, units aside, gives 10, so a faster material
    // lowers the allowed slope.
    return TType(perLapse / scan->velocity.get().value());
}

Params::CalStatus::~CalStatus()
{
    // Runs while this leaf's address is still valid for the scan to look up. The dynamic casts
    // matter during teardown: a parent that is null, or already destroyed down to its base class,
    // gives null and the detach is skipped.
    if (auto* group = dynamic_cast<Params*>(parentParam()))
        if (auto* scan = dynamic_cast<Scan*>(group->parentParam()))
            scan->detachProbeItems(this);
}

Params::ReflectorFirstDepth::~ReflectorFirstDepth() = default;
Params::ReflectorInterval::~ReflectorInterval() = default;
Params::ReflectorZoneThickness::~ReflectorZoneThickness() = default;

Params::ReflectorAcceptanceThreshold::ReflectorAcceptanceThreshold(Params* group, const QString& name)
    : LeafRTInput(group, name, TType(20), true)
{}

Params::ReflectorAcceptanceThreshold::~ReflectorAcceptanceThreshold() = default;

// ---------------------------------------------------------------------------------------------------------------
// The group

Params::Params(param::Param* scan, const QString& name)
    : Param(scan, name)
    , wizardType(this, QStringLiteral("wizardType"))
    , reflectorType(this, QStringLiteral("reflectorType"))
    , active(this, QStringLiteral("active"))
    , calGain(this, QStringLiteral("calGain"))
    , hidden(this, QStringLiteral("hidden"))
    , interpolate(this, QStringLiteral("interpolate"))
    , refTolerance(this, QStringLiteral("refTolerance"))
    , constantGainSlope(this, QStringLiteral("constantGainSlope"))
    , calStatus(this, QStringLiteral("calStatus"), true)
    , reflectorFirstDepth(this, QStringLiteral("reflectorFirstDepth"))
    , reflectorInterval(this, QStringLiteral("reflectorInterval"))
    , reflectorDepthTolerance(this, QStringLiteral("reflectorDepthTolerance"))
    , reflectorAcceptanceThreshold(this, QStringLiteral("reflectorAcceptanceThreshold"))
{}

Params::~Params() = default;

Scan* Params::scan() const
{
    // The group has to be a descendant of a Scan, although the constructor accepts any Param as
    // parent; the leaves depend on this lookup already while they are being built.
    return const_cast<Params*>(this)->parent<Scan>();
}

int Params::validate(QString& reason) const
{
    param::Transaction guard;
    // A status of NONE decides the result before the base class is asked. In that case reason is
    // left as the caller passed it, so the return value alone carries the outcome.
    if (int(calStatus.get().value()) == enums::CalibrationStatus::NONE)
        return 2;
    return Param::validate(reason);
}

} // namespace zor::config::wizard::tcg::common
