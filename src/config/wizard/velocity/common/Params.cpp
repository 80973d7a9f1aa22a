/*
 * Builds the velocity calibration settings below a scan and keeps them consistent when the wedge,
 * the part or the signal rectification changes. Leaves register in their constructors with
 * whatever limits them; a change then arrives in notifyDependencyAffected(), which replaces a
 * value that no longer fits and normally passes the notice on to the base. The calibration type is
 * the hub, as reflector limits and the block thickness follow from it, while its own choice
 * follows from the scan class, the pipe geometry and the wedge. Leaves reach scan and part through
 * the group, and either may be null.
 */
#include "config/wizard/velocity/common/Params.h"

#include "config/Config.h"
#include "config/part/Part.h"
#include "config/prefs/Prefs.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "config/wedge/Wedge.h"
#include "param/model/Prefs.h"
#include "param/Transaction.h"

#include <QCoreApplication>

#include <exception>

namespace zor::config::wizard::velocity::common {

namespace {

using Reference = enums::wizard::ReferenceType;

constexpr int shortMenu = param::Param::WP_SHORTMENU_VISIBLE;
constexpr int play = param::Param::WP_PLAYMODE_ENABLED;
// The calibration type uses only the first two flags; the gates, the current reflector and the
// status add live updating.
constexpr int live = shortMenu | play | param::Param::WP_LIVE_UPDATED;

// validate() translates its refusals under this same "Parameter::CalibrationType" string, so keep
// the two equal.
constexpr ParamTexts typeTexts{"Parameter::CalibrationType",
                               "Type",
                               "Calibration Type",
                               "Select the kind of reflectors used for the velocity calibration.",
                               nullptr,
                               shortMenu | play};
constexpr ParamTexts gateOneStartTexts{"Parameter::GateOneStart",
                                       "Gate 1 Start",
                                       nullptr,
                                       "Indicates the start position of the first gate.",
                                       nullptr,
                                       live};
constexpr ParamTexts gateOneRangeTexts{
    "Parameter::GateOneRange", "Gate 1 Range", nullptr, "Indicates the range of the first gate.", nullptr, live};
constexpr ParamTexts gateTwoStartTexts{"Parameter::GateTwoStart",
                                       "Gate 2 Start",
                                       nullptr,
                                       "Indicates the start position of the second gate.",
                                       nullptr,
                                       live};
constexpr ParamTexts gateTwoRangeTexts{
    "Parameter::GateTwoRange", "Gate 2 Range", nullptr, "Indicates the range of the second gate.", nullptr, live};
constexpr ParamTexts amplitudeTexts{"Parameter::GatesAmplitude",
                                    "Gate Level",
                                    "Gate Level",
                                    "Amplitude level of the gate in the A-scan view.",
                                    nullptr,
                                    live};
constexpr ParamTexts reflectorTexts{"Parameter::CurrentReflector",
                                    "Cur. reflector",
                                    "Current reflector",
                                    "Changing the current reflector will adjust the focal distance.",
                                    nullptr,
                                    live};
constexpr ParamTexts statusTexts{"Parameter::CalStatus",
                                 "Velocity Cal Status",
                                 "Velocity Calibration Status",
                                 "Indicates whether the velocity calibration is valid.",
                                 nullptr,
                                 live};

template <class Leaf>
auto valueOf(const Leaf& leaf)
{
    // The transaction covers the read, and the auto return type makes the result a copy, so
    // callers may use it after the guard has ended.
    param::Transaction guard;
    return leaf.get().value();
}

// The preferences' display range; null in a tree without preferences.
const Prefs::AScanDisplayRange* displayRange()
{
    // The cast yields null both when there is no instance and when the instance is of another
    // preferences class, so one test covers both.
    const auto* prefs = dynamic_cast<const Prefs*>(param::Prefs::instance());
    return prefs ? &prefs->aScanDisplayRange : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Calibration type

Params::CalibrationType::CalibrationType(Params* parent, const QString& name)
    : LeafInput(parent, name, TType(Reference::DEPTH_SDH))
    , m_group(parent)
{
    param::Transaction guard;
    // DEPTH_SDH from the initialiser is only a start, since validate() refuses it for a linear or
    // sectorial scan on a pipe. defaultValue() works through m_group, which is why this happens in
    // the body, after that member is set.
    setValue(defaultValue());
    if (Scan* scan = parent->scan()) {
        // Two paths below the probe are followed: the wedge being exchanged, and the type beneath
        // it changing. Either can alter the outcome of the wedge tests in validate().
        scan->probeNameTx.subscribe(
            this, QList<QStringList>{{QStringLiteral("wedge")},
                                     {QStringLiteral("wedge"), QStringLiteral("#0"), QStringLiteral("type")}});
    }
    // The pipe test in isCurvedPAConfiguration() reads this geometry, so a change of shape has to
    // trigger a new check.
    if (Part* part = parent->part())
        addDependency(&part->partGeometry);
}

Params::CalibrationType::~CalibrationType()
{
    param::Transaction guard;
    // The subscription is held by the scan's probeNameTx and not by this leaf, so it must be
    // withdrawn before the leaf is gone. Without a scan none was made.
    if (Scan* scan = m_group->scan())
        scan->probeNameTx.unsubscribe(this);
}

ZOR_PARAM_TEXTS_DEFINE(Params::CalibrationType, LeafInput, typeTexts)

bool Params::CalibrationType::isCurvedPAConfiguration() const
{
    // True only for a sectorial or linear scan on a pipe. A missing scan or part counts as not
    // curved, which leaves SDH reflectors available.
    param::Transaction guard;
    const Scan* scan = m_group->scan();
    if (!scan)
        return false;
    const int kind = scan->classType();
    if (kind != enums::Scan::Type::SECTORIAL && kind != enums::Scan::Type::LINEAR)
        return false;
    const Part* part = m_group->part();
    return part && part->partGeometry.isPipe();
}

Params::CalibrationType::TType Params::CalibrationType::defaultValue() const
{
    // The results must match what validate() accepts, because this value is what an invalid choice
    // is replaced with. A linear scan on a part that is not a pipe gives DEPTH_SDH; on a pipe it
    // gives RADIUS with an angular wedge and THICKNESS with another kind.
    if (!isCurvedPAConfiguration())
        return TType(Reference::DEPTH_SDH);
    // Radii need an angular wedge: without one a pipe leaves only a thickness, or no default would be valid and
    // every change that reaches this leaf would be refused.
    param::Transaction guard;
    // The scan cannot be null at this point, because isCurvedPAConfiguration() returned true and
    // that needs one. The probe and the wedge may still be absent, which shows as an exception.
    try {
        if (m_group->scan()->probeNameTx.item()->wedge()->classType() != enums::Wedge::Type::ANGULAR)
            return TType(Reference::THICKNESS);
    } catch (const zor::Exception&) {
        // No probe or no wedge: nothing refuses radii.
    }
    return TType(Reference::RADIUS);
}

// Returns 0 for a refused value and otherwise leaves the verdict to the base. RADIUS needs an
// angular wedge, THICKNESS any other wedge, and DEPTH_SDH a setup that is not curved. A number
// outside the enumeration is refused without a text.
int Params::CalibrationType::validate(QString& reason) const
{
    param::Transaction guard;
    const char* refusal = nullptr;
    try {
        const Scan* scan = m_group->scan();
        if (!scan)
            return LeafInput::validate(reason);
        const int wedge = scan->probeNameTx.item()->wedge()->classType();
        const int value = int(get().value());
        if (value == Reference::RADIUS && wedge != enums::Wedge::Type::ANGULAR)
            refusal = "Velocity calibration with radius reflectors cannot be used without an angular wedge.";
        else if (value == Reference::THICKNESS && wedge == enums::Wedge::Type::ANGULAR)
            refusal = "Velocity calibration with thickness reflectors cannot be used with an angular wedge.";
        else if (value == Reference::DEPTH_SDH && isCurvedPAConfiguration())
            refusal = "Velocity calibration with SDH reflectors cannot be used with curved PA configurations.";
        else if (value < 0 || value >= Reference::_E_COUNT)
            return 0;
    } catch (const zor::Exception&) {
        // No probe or no wedge: only the range decides.
        return LeafInput::validate(reason);
    }
    if (!refusal)
        return LeafInput::validate(reason);
    // A null string stays null and gets no text, which is how notifyDependencyAffected() passes
    // it; an empty but non-null one has the reason appended.
    if (!reason.isNull())
        reason += QCoreApplication::translate("Parameter::CalibrationType", refusal);
    return 0;
}

void Params::CalibrationType::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    QString none;
    // Only a choice that has become invalid is touched. With a linear scan on a pipe, going from
    // an angular wedge to another kind makes RADIUS invalid, and the default then gives THICKNESS.
    if (!isValid(none)) {
        setValue(defaultValue());
        CalStatus& status = m_group->velocityCalibrationStatus;
        // An accepted calibration was made with the reflector type just replaced, so it no longer
        // holds. Other states are left as they are.
        if (int(status.get().value()) == enums::CalibrationStatus::ACCEPTED)
            status.setValue(CalibrationStatusValue(enums::CalibrationStatus::FAILURE));
    }
    LeafInput::notifyDependencyAffected(dependency);
}

// ---------------------------------------------------------------------------------------------------------------
// Reflectors

Params::Reflector::Reflector(Params* parent, const QString& name, int n)
    : LeafInput(parent, name, TType(n * 50.0), true)
    , number(n)
    , m_group(parent)
{
    param::Transaction guard;
    if (Part* part = parent->part()) {
        addDependency(&part->partGeometry);
        addDependency(&part->thickness);
    }
    // The type decides whether the wall thickness limits this position. The type leaf must already
    // be built here, because defaultValue() reads it on the next line.
    addDependency(&parent->type);
    setValue(defaultValue());
}

Params::Reflector::~Reflector() = default;

QString Params::Reflector::uiNameShort() const
{
    // The name is put together on each call from the type's current text and the number, so it
    // changes with the type: if the type reads "Radius", the first reflector is "Radius 1".
    param::Transaction guard;
    return QCoreApplication::translate("Parameter::Reflector", "%1 %2")
        .arg(m_group->type.contentsString(), QString::number(number));
}

QString Params::Reflector::uiNameLong() const
{
    return uiNameShort();
}

QString Params::Reflector::helpString() const
{
    const QString word = number == 1 ? QStringLiteral("First") : QStringLiteral("Second");
    return QCoreApplication::translate("Parameter::Reflector",
                                       "Position of the %1 reflector. %2 reference Radius (Path), SDH (Depth) or "
                                       "Thickness (Depth).")
        .arg(word.toLower(), word);
}

Params::Reflector::WidgetProps Params::Reflector::widgetProperties() const
{
    return WidgetProps(shortMenu | play);
}

// Decides whether the wall thickness governs the position. Unlike isCurvedPAConfiguration(), which
// looks at the class of this scan, it asks whether the configuration holds a phased-array scan at
// all. A missing part, scan or configuration gives false.
bool Params::Reflector::isSdhOnPipe() const
{
    param::Transaction guard;
    const Part* part = m_group->part();
    if (int(m_group->type.get().value()) != Reference::DEPTH_SDH || !part || !part->partGeometry.isPipe())
        return false;
    const Scan* scan = m_group->scan();
    const Config* config = scan ? Config::configOf(const_cast<Scan*>(scan)) : nullptr;
    return config && config->hasPhasedArrayScan();
}

Params::Reflector::TType Params::Reflector::defaultValue() const
{
    // On a pipe the two holes divide the wall into thirds: a thickness of 30 gives 10 and 20.
    // Otherwise the positions are 50 and 100. On a pipe both defaults lie below max(), so a reset
    // is not itself out of range.
    if (isSdhOnPipe())
        return TType(valueOf(m_group->part()->thickness) * number / 3);
    return TType(number * 50.0);
}

Params::Reflector::TType Params::Reflector::max() const
{
    if (isSdhOnPipe())
        return TType(valueOf(m_group->part()->thickness));
    // Large enough to act as no limit when the wall does not matter.
    return TType(1000000000.0);
}

void Params::Reflector::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    // A position beyond the new limit starts again from the default; a lower limit is validation's concern.
    if (get().value() > max().value() + 1e-9 && setValue(defaultValue()))
        return;
    LeafInput::notifyDependencyAffected(dependency);
}

// ---------------------------------------------------------------------------------------------------------------
// Gates

Params::Gate::Gate(Params* parent, const QString& name, double initial)
    : LeafInput(parent, name, TType(initial), true)
    , m_default(initial)
{}

Params::Gate::~Gate() = default;

ZOR_PARAM_TEXTS_DEFINE(Params::GateOneStart, Gate, gateOneStartTexts)
ZOR_PARAM_TEXTS_DEFINE(Params::GateOneRange, Gate, gateOneRangeTexts)
ZOR_PARAM_TEXTS_DEFINE(Params::GateTwoStart, Gate, gateTwoStartTexts)
ZOR_PARAM_TEXTS_DEFINE(Params::GateTwoRange, Gate, gateTwoRangeTexts)

Params::GatesAmplitude::GatesAmplitude(Params* parent, const QString& name)
    : LeafInput(parent, name, TType(25), true)
    , m_group(parent)
{
    param::Transaction guard;
    // These two dependencies are what max() and min() read, so a change of either limit reaches
    // notifyDependencyAffected(). The cast is needed because displayRange() returns a pointer to
    // const.
    if (const auto* range = displayRange())
        addDependency(const_cast<Prefs::AScanDisplayRange*>(range));
    if (Scan* scan = parent->scan())
        addDependency(&scan->signalRectification);
}

Params::GatesAmplitude::~GatesAmplitude() = default;

ZOR_PARAM_TEXTS_DEFINE(Params::GatesAmplitude, LeafInput, amplitudeTexts)

Params::GatesAmplitude::TType Params::GatesAmplitude::min() const
{
    const Scan* scan = m_group->scan();
    // An unrectified signal swings below the base line.
    if (scan && int(valueOf(scan->signalRectification)) == enums::Scan::SignalRectification::NONE)
        return TType(-100);
    return TType(0);
}

Params::GatesAmplitude::TType Params::GatesAmplitude::max() const
{
    param::Transaction guard;
    const auto* range = displayRange();
    // Without preferences the level ends at 100.
    return TType(range ? range->maxAmplitude() : 100);
}

void Params::GatesAmplitude::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    const double value = get().value();
    // Both ends are tested because either can move. A level of -40 set on an unrectified signal
    // falls below the new minimum of 0 once rectification is chosen, and is reset. The base is
    // notified in both cases, unlike in Reflector after a reset.
    if (value < min().value() - 1e-9 || value > max().value() + 1e-9)
        setValue(defaultValue());
    LeafInput::notifyDependencyAffected(dependency);
}

// ---------------------------------------------------------------------------------------------------------------
// Current reflector, block thickness, status

Params::CurrentReflector::CurrentReflector(Params* parent, const QString& name)
    : LeafRTInput(parent, name, TType(enums::wizard::VelocityReflector::E(0)))
    , m_group(parent)
{}

Params::CurrentReflector::~CurrentReflector() = default;

ZOR_PARAM_TEXTS_DEFINE(Params::CurrentReflector, LeafRTInput, reflectorTexts)

double Params::CurrentReflector::reflectorPosition() const
{
    param::Transaction guard;
    // Index 0 selects the first reflector and any other value the second. The result is a radius,
    // a hole depth or a thickness, according to the calibration type.
    return int(get().value()) == 0 ? m_group->firstReflector.get().value() : m_group->secondReflector.get().value();
}

Params::CalibrationBlockThickness::CalibrationBlockThickness(Params* parent, const QString& name)
    : LeafOutput(parent, name, true)
    , m_group(parent)
{
    param::Transaction guard;
    // The inputs are the values recalculate() reads. One that is read there but not added here
    // would leave the output stale after a change.
    addInput(&parent->firstReflector);
    addInput(&parent->secondReflector);
    addInput(&parent->type);
    if (Part* part = parent->part())
        addInput(&part->thickness);
}

Params::CalibrationBlockThickness::~CalibrationBlockThickness() = default;

Params::CalibrationBlockThickness::WidgetProps Params::CalibrationBlockThickness::widgetProperties() const
{
    // The analysis mode flag is extra here; the shared flag sets at the top do not contain it.
    return WidgetProps(shortMenu | play | WP_ANALYSISMODE_ENABLED);
}

bool Params::CalibrationBlockThickness::recalculate() const
{
    param::Transaction guard;
    // The type selects the source. For THICKNESS the first reflector's value is itself the block's
    // thickness, for RADIUS the part's thickness is taken, and for the rest it is worked out from
    // the second reflector.
    switch (int(m_group->type.get().value())) {
    case Reference::THICKNESS:
        storedValue() = m_group->firstReflector.get();
        break;
    case Reference::RADIUS: {
        const Part* part = m_group->part();
        // Without a part the output is 0 and not the value left from an earlier calculation.
        storedValue() = TType(part ? part->thickness.get().value() : 0);
        break;
    }
    default:
        // The block reaches a quarter beyond the second reflector: at 100 it is 125 thick, and at
        // 20 it is 25.
        storedValue() = TType(1.25 * m_group->secondReflector.get().value());
        break;
    }
    return true;
}

ZOR_PARAM_TEXTS_DEFINE(Params::CalStatus, CalibrationStatus, statusTexts)

// ---------------------------------------------------------------------------------------------------------------
// Group

Params::Params(param::Param* scan, const QString& name)
    : Param(scan, name)
    , type(this, QStringLiteral("type"))
    , firstReflector(this, QStringLiteral("firstReflector"), 1)
    , secondReflector(this, QStringLiteral("secondReflector"), 2)
    , firstGateStart(this, QStringLiteral("firstGateStart"), 10)
    , firstGateRange(this, QStringLiteral("firstGateRange"), 5)
    , firstGateAmplitude(this, QStringLiteral("firstGateAmplitude"))
    , secondGateStart(this, QStringLiteral("secondGateStart"), 30)
    , secondGateRange(this, QStringLiteral("secondGateRange"), 5)
    , secondGateAmplitude(this, QStringLiteral("secondGateAmplitude"))
    , reflectorFocalisation(this, QStringLiteral("reflectorFocalisation"))
    , blockThickness(this, QStringLiteral("blockThickness"))
    , rangePathWizard(this, QStringLiteral("rangePathWizard"), datatype::TravelLength(0), true)
    , startPathWizard(this, QStringLiteral("startPathWizard"), datatype::TravelLength(0), true)
    , wizardVelocity(this, QStringLiteral("wizardVelocity"), datatype::Velocity(0), true)
    , gainWizard(this, QStringLiteral("gainWizard"), datatype::Gain(0))
    , velocityCalibrationStatus(this, QStringLiteral("velocityCalibrationStatus"), false)
{
    // The leaves' constructors have already called scan() and part() on this group. That works
    // because the Param base, which is given the parent, is built before any member.
    param::Transaction guard;
    // A new measured velocity makes the calibration one to do again.
    velocityCalibrationStatus.watch(&wizardVelocity);
}

Params::~Params() = default;

Scan* Params::scan() const
{
    // Null when the parent is not a Scan, so callers have to test the result; the TCG group's
    // scan() throws instead.
    return dynamic_cast<Scan*>(const_cast<Params*>(this)->parentParam());
}

Part* Params::part() const
{
    Scan* s = scan();
    if (!s)
        return nullptr;
    // Finding the configuration or its part can fail with an exception. Turning that into null
    // lets constructors and limits treat "no scan" and "no part" with the same test.
    try {
        return &Config::configOf(s)->part();
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace zor::config::wizard::velocity::common
