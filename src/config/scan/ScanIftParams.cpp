/*
 * Defines the parameters that switch a scan's part interface trigger on and describe its gate. The
 * switch depends on the scan's type and pitch-catch setting, and falls back to off once that
 * combination stops permitting it. Signal rectification steers the gate: it moves the lower bound
 * of the threshold and, together with the threshold's sign, decides the gate type, which is
 * computed from its inputs.
 */
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "param/Transaction.h"

namespace zor::config {

namespace {

using Rectification = enums::Scan::SignalRectification;
using Kind = enums::Scan::Type;

using P = param::Param;

// Shared by start, range and threshold. The on/off switch below uses the same set without
// WP_LIVE_UPDATED, and the gate type also leaves out WP_ANALYSISMODE_ENABLED.
constexpr int gateFlags =
    P::WP_SHORTMENU_VISIBLE | P::WP_PLAYMODE_ENABLED | P::WP_LIVE_UPDATED | P::WP_ANALYSISMODE_ENABLED;

constexpr ParamTexts activeTexts{"Parameter::IftActive",
                                 "IFT Active",
                                 nullptr,
                                 "Enables part interface triggering for this scan.",
                                 "help/en/scan_ift_active.html",
                                 P::WP_SHORTMENU_VISIBLE | P::WP_PLAYMODE_ENABLED | P::WP_ANALYSISMODE_ENABLED};
constexpr ParamTexts startTexts{"Parameter::IftGateStart",
                                "IFT Start",
                                "IFT Gate Start",
                                "Time at which the part interface search should begin.",
                                "help/en/scan_ift_gate_start.html",
                                gateFlags};
constexpr ParamTexts rangeTexts{"Parameter::IftGateRange",
                                "IFT Range",
                                "IFT Gate Range",
                                "Lapse of time to search for the part interface.",
                                "help/en/scan_ift_gate_range.html",
                                gateFlags};
constexpr ParamTexts thresholdTexts{"Parameter::IftGateThreshold",
                                    "IFT Threshold",
                                    "IFT Gate Threshold",
                                    "Threshold, in %FSH, to consider for the interface trigger.",
                                    "help/en/scan_ift_gate_threshold.html",
                                    gateFlags};
constexpr ParamTexts typeTexts{"Parameter::IftGateType",
                               "IFT Gate Type",
                               nullptr,
                               nullptr,
                               nullptr,
                               P::WP_SHORTMENU_VISIBLE | P::WP_PLAYMODE_ENABLED};

// Unwraps the leaf to a plain int so that callers can compare it directly with the Rectification
// constants.
int rectificationOf(const Scan* scan)
{
    return int(scan->signalRectification.get().value());
}

} // namespace

ZOR_PARAM_TEXTS_DEFINE(Scan::IftActive, Child, activeTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::IftGateStart, IftGateChild, startTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::IftGateRange, IftGateChild, rangeTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::IftGateThreshold, IftGateChild, thresholdTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::IftGateType, IftGateChild, typeTexts)

Scan::IftActive::IftActive(Scan* scan, const QString& name)
    : Child(scan, name, TType(false))
{
    param::Transaction guard;
    // These two settings are what isAllowed() judges, so a change in either has to reach
    // notifyDependencyAffected().
    addDependency(&scan->pitchCatch);
    addDependency(&scan->type);
}

Scan::IftActive::~IftActive() = default;

// Conventional scans may use the trigger whatever their pitch-catch setting; linear scans may use
// it only while pitch-catch is off, and other types are refused.
bool Scan::IftActive::isAllowed() const
{
    param::Transaction guard;
    const Scan* s = scan();
    switch (s->classType()) {
    case Kind::CONVENTIONAL:
        return true;
    case Kind::LINEAR:
        return !bool(s->pitchCatch.get());
    default:
        return false;
    }
}

bool Scan::IftActive::isEnabled(const Param* child) const
{
    // A null child asks about this parameter itself, and only then does the scan rule apply.
    // Questions about a child go straight to the base class.
    if (!child && !isAllowed())
        return false;
    return Child::isEnabled(child);
}

void Scan::IftActive::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    // Goes through this class's own setValue(), so a switch that is already off causes no session
    // request. The base handler runs in both cases.
    if (!isAllowed())
        setValue(TType(false));
    Child::notifyDependencyAffected(dependency);
}

bool Scan::IftActive::setValue(const TType& value)
{
    param::Transaction guard;
    // Leaving early on an unchanged value keeps a redundant write from requesting a session sync.
    // False here means that nothing changed.
    if (bool(get()) == bool(value))
        return false;
    // The request comes before the base class stores the new value, so at this point get() still
    // returns the old one.
    File::requestSessionSync(this);
    return Child::setValue(value);
}

Scan::IftGateStart::IftGateStart(Scan* scan, const QString& name)
    : IftGateChild(scan, name, TType(0), true)
{}

Scan::IftGateStart::~IftGateStart() = default;

Scan::IftGateRange::IftGateRange(Scan* scan, const QString& name)
    : IftGateChild(scan, name, TType(0), true)
{
    param::Transaction guard;
    // The base is constructed with 0 and the working default of 10 is applied afterwards, unless
    // the parameter is locked.
    if (!isLocked())
        setValue(TType(10));
}

Scan::IftGateRange::~IftGateRange() = default;

Scan::IftGateThreshold::IftGateThreshold(Scan* scan, const QString& name)
    : IftGateChild(scan, name, TType(20), true)
{
    param::Transaction guard;
    // min() is worked out from the rectification, so the threshold has to hear when that setting
    // changes.
    addDependency(&scan->signalRectification);
}

Scan::IftGateThreshold::~IftGateThreshold() = default;

Scan::IftGateThreshold::TType Scan::IftGateThreshold::min() const
{
    param::Transaction guard;
    // An unrectified (radio-frequency) signal swings both ways.
    return TType(rectificationOf(scan()) == Rectification::NONE ? -200 : 0);
}

Scan::IftGateType::IftGateType(Scan* scan, const QString& name)
    : IftGateChild(scan, name)
{
    param::Transaction guard;
    addInput(&scan->iftActive);
    addInput(&scan->signalRectification);
    addInput(&scan->iftGateThreshold);
}

Scan::IftGateType::~IftGateType() = default;

bool Scan::IftGateType::recalculate() const
{
    const Scan* s = scan();
    using Gate = enums::Scan::IftGateType;
    // Outside TOFD, an unrectified signal gives ABSOLUTE whatever the threshold. Otherwise the
    // sign decides: -20 gives NEGATIVE, while 20 and 0 both give POSITIVE. A TOFD scan takes this
    // second path even when its signal is unrectified.
    if (s->classType() != Kind::TOFD && rectificationOf(s) == Rectification::NONE)
        storedValue() = TType(Gate::ABSOLUTE);
    else
        storedValue() = TType(s->iftGateThreshold.get().value() < 0 ? Gate::NEGATIVE : Gate::POSITIVE);
    return true;
}

} // namespace zor::config
