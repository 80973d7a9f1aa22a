/*
 * Keeps the signal-processing settings of a scan consistent: reprocessing and averaging,
 * smoothing, rejection, contouring and the switches of the correction curves. Averaging is worked
 * out from the reprocessing mode and quantity, and setting it writes those two. Other settings
 * register with the one that governs them; when that changes, they either take a forced value,
 * whose setter has then told the dependents, or leave the notice to the base class. Constructors
 * read or register members of the scan, so those members have to be built first.
 */
#include "config/curve/DACRefCorrect.h"
#include "config/curve/DGSRefCorrect.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "param/Transaction.h"

#include <QCoreApplication>
#include <QDomElement>

#include <cmath>

namespace zor::config {

namespace {

using P = param::Param;
using Rectification = enums::Scan::SignalRectification;

constexpr const char* rectificationContext = "Parameter::SignalRectification";
// The two contouring classes share their translation context.
constexpr const char* contouringContext = "Parameter::Contouring";

constexpr ParamTexts smoothingTexts{"Parameter::Smoothing",
                                    "Smoothing",
                                    nullptr,
                                    "Selects signal smoothing intensity (Rectified signal only).",
                                    "help/en/scan_smoothing.html",
                                    P::WP_PLAYMODE_ENABLED};
constexpr ParamTexts rejectModeTexts{"Parameter::RejectMode",
                                     "Rejection",
                                     nullptr,
                                     "Activates signal flattening when the signal is below the threshold.",
                                     "help/en/scan_rejection.html",
                                     P::WP_PLAYMODE_ENABLED};
constexpr ParamTexts rejectThresholdTexts{
    "Parameter::RejectThreshold",  "Reject Threshold",
    "Rejection Threshold",         "Signal threshold below which samples are rejected.",
    "help/en/scan_rejection.html", P::WP_PLAYMODE_ENABLED | P::WP_LIVE_UPDATED};
constexpr ParamTexts contouringTexts{contouringContext,
                                     "Contouring",
                                     nullptr,
                                     "Activates signal contouring (Rectified signal only).",
                                     "help/en/scan_contouring.html",
                                     P::WP_PLAYMODE_ENABLED};
constexpr ParamTexts decayRateTexts{contouringContext,
                                    "Cont. Decay Rate",
                                    "Contouring decay rate",
                                    "Contouring amplitude decay rate (higher means steeper).",
                                    "help/en/scan_contouring.html",
                                    P::WP_PLAYMODE_ENABLED | P::WP_LIVE_UPDATED};

// A rectification other than FULL counts as no. Smoothing and contouring both ask here, so they
// are switched off by the same rule.
bool signalFullyRectified(const Scan* scan)
{
    param::Transaction guard;
    return int(scan->signalRectification.get().value()) == Rectification::FULL;
}

} // namespace

Scan::SignalReprocessingQty::SignalReprocessingQty(Scan* scan, const QString& name)
    : Child(scan, name)
{
    param::Transaction guard;
    setValue(TType(1u));
    addDependency(&scan->signalReprocessing);
}

Scan::SignalReprocessingQty::~SignalReprocessingQty() = default;

Scan::Averaging::Averaging(Scan* scan, const QString& name)
    : Child(scan, name)
{
    param::Transaction guard;
    addInput(&scan->signalReprocessing);
    addInput(&scan->signalReprocessingQty);
    // No start value is set here, unlike in the other constructors: the parameter is stamped,
    // marked as affected and left for recalculate().
    setModificationStamp(nextModificationStamp());
    markAffected();
}

Scan::Averaging::~Averaging() = default;

bool Scan::Averaging::recalculate() const
{
    // Outside averaging the quantity is not consulted: 16 in another mode still reads as DISABLED.
    if (int(scan()->signalReprocessing.get().value()) != enums::Scan::SignalReprocessing::AVERAGING) {
        storedValue() = TType(enums::Scan::Averaging::DISABLED);
        return true;
    }
    // Above the largest averaging: the value stays, and is worked out again at the next read.
    const int k = averagingOf(scan()->signalReprocessingQty.get().value());
    if (k < 0)
        return false;
    storedValue() = TType(enums::Scan::Averaging::E(k));
    return true;
}

// Writes the two inputs and not the value itself, which recalculate() then finds again from them.
// Returns whether either input changed; an index outside the choices changes nothing and gives
// false.
bool Scan::Averaging::setValue(const TType& value)
{
    const int k = int(value.value());
    if (k < 0 || k >= enums::Scan::Averaging::_E_COUNT)
        return false;
    param::Transaction guard;
    Scan* s = scan();
    bool changed = false;
    if (k > 0) {
        // Choice 3 becomes a quantity of 1 << 3 = 8. The quantity goes first: when the change of
        // mode then reaches it, the rounding there leaves a power of two up to 32 as it is.
        changed |= s->signalReprocessingQty.setValue(BaseType<unsigned int>(1u << unsigned(k)));
        changed |= s->signalReprocessing.setValue(SignalReprocessingValue(enums::Scan::SignalReprocessing::AVERAGING));
    } else if (int(s->signalReprocessing.get().value()) == enums::Scan::SignalReprocessing::AVERAGING) {
        // Switching averaging off puts the quantity at 1 but leaves the mode. In another mode
        // averaging is off already, so nothing is touched.
        changed |= s->signalReprocessingQty.setValue(BaseType<unsigned int>(1u));
    }
    return changed;
}

Scan::Smoothing::Smoothing(Scan* scan, const QString& name)
    : Child(scan, name)
{
    param::Transaction guard;
    addDependency(&scan->signalRectification);
    const bool full = int(scan->signalRectification.get().value()) == Rectification::FULL;
    setValue(TType(full ? enums::Scan::Smoothing::HIGH : enums::Scan::Smoothing::NONE));
}

Scan::Smoothing::~Smoothing() = default;

void Scan::Smoothing::notifyDependencyAffected(const Param* dependency)
{
    // Losing full rectification forces NONE. Regaining it does not bring HIGH back here; the value
    // stays until it is set again.
    if (!signalFullyRectified(scan()) && setValue(TType(enums::Scan::Smoothing::NONE)))
        return;
    Child::notifyDependencyAffected(dependency);
}

Scan::RejectModeIsSuppressive::RejectModeIsSuppressive(Scan* scan, const QString& name)
    : Child(scan, name)
{
    param::Transaction guard;
    setValue(TType(int(scan->rejectMode.get().value()) == enums::Scan::RejectMode::SUPPRESSIVE));
    addDependency(&scan->rejectMode);
}

Scan::RejectModeIsSuppressive::~RejectModeIsSuppressive() = default;

void Scan::RejectModeIsSuppressive::notifyDependencyAffected(const Param* dependency)
{
    // Follows the mode at each notice, so a value set by other means lasts only until the
    // rejection mode next changes.
    if (setValue(defaultValue()))
        return;
    Child::notifyDependencyAffected(dependency);
}

Scan::RejectThreshold::RejectThreshold(Scan* scan, const QString& name)
    : Child(scan, name, TType(), true)
{
    param::Transaction guard;
    setValue(TType(1));
    addDependency(&scan->rejectMode);
}

Scan::RejectThreshold::~RejectThreshold() = default;

Scan::ContouringEnabled::ContouringEnabled(Scan* scan, const QString& name)
    : Child(scan, name, TType(false))
{
    param::Transaction guard;
    addDependency(&scan->signalRectification);
}

Scan::ContouringEnabled::~ContouringEnabled() = default;

Scan::ContouringDecayRate::ContouringDecayRate(Scan* scan, const QString& name)
    : Child(scan, name, TType(), true)
{
    param::Transaction guard;
    setValue(TType(2));
    addDependency(&scan->contouringEnabled);
}

Scan::ContouringDecayRate::~ContouringDecayRate() = default;

ZOR_PARAM_TEXTS_DEFINE(Scan::Smoothing, Child, smoothingTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::RejectMode, BaseClass, rejectModeTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::RejectThreshold, Child, rejectThresholdTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::ContouringEnabled, Child, contouringTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::ContouringDecayRate, Child, decayRateTexts)

QString Scan::SignalRectification::uiNameShort() const
{
    return QCoreApplication::translate(rectificationContext, "Signal Rectification");
}

QString Scan::SignalRectification::helpString() const
{
    return QCoreApplication::translate(rectificationContext, "Selects the way A-scan signals are rectified.");
}

QString Scan::SignalRectification::helpFile() const
{
    return QCoreApplication::translate(rectificationContext, "help/en/scan_signal_rectification.html");
}

bool Scan::SignalReprocessing::setValue(const TType& value)
{
    param::Transaction guard;
    // The comparison has to come before the base class stores the new value; afterwards the two
    // would be equal and no synchronisation would be asked for.
    if (int(get().value()) != int(value.value()))
        File::requestSessionSync(this);
    return Child::setValue(value);
}

Scan::SignalReprocessing::WidgetProps Scan::SignalReprocessing::widgetProperties() const
{
    return WidgetProps(WP_SHORTMENU_VISIBLE | WP_PLAYMODE_ENABLED);
}

bool Scan::SignalReprocessingQty::averages() const
{
    param::Transaction guard;
    return int(scan()->signalReprocessing.get().value()) == enums::Scan::SignalReprocessing::AVERAGING;
}

// Rounds on a logarithmic scale: 5 has a log2 of 2.32 and gives 4, 6 has 2.58 and gives 8.
// Exponents above 5 are cut, so 100 gives 32, the limit max() sets for averaging.
unsigned Scan::SignalReprocessingQty::roundedToPowerOfTwo(unsigned quantity)
{
    // A loaded 0 is refused only when the transaction closes: it must not reach the logarithm first.
    const double q = quantity < 1u ? 1.0 : double(quantity);
    const int e = int(std::log2(q) + 0.5);
    return e > 5 ? 32u : 1u << unsigned(e);
}

bool Scan::SignalReprocessingQty::setValue(const TType& value)
{
    param::Transaction guard;
    if (get().value() != value.value())
        File::requestSessionSync(this);
    return Child::setValue(value);
}

void Scan::SignalReprocessingQty::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    // A quantity set after the mode is the one asked for.
    if (dependency && lastModified(false, false) > dependency->lastModified(false, false))
        return;
    // A quantity allowed up to 256 in another mode can be too large or no power of two once
    // averaging starts; 100 becomes 32 here.
    if (averages())
        setValue(TType(roundedToPowerOfTwo(get().value())));
    // The new value may have put this parameter on the affected list already; a second notice is
    // then left out.
    if (!isInAffectedList())
        Child::notifyDependencyAffected(dependency);
}

bool Scan::SignalReprocessingQty::isEnumerable() const
{
    return averages();
}

param::Leaf::ChoiceList Scan::SignalReprocessingQty::enumValues(bool /*onlyInRange*/) const
{
    if (!averages()) {
        static const ChoiceList keepMax{Choice(QStringLiteral("disabled"), QVariant(1u))};
        return keepMax;
    }
    // The averaging choices, each with its count of waveforms.
    static const ChoiceList averaging = [this] {
        // Built once, with the scan of the first call, and then shared by all scans; the averaging
        // choices therefore have to be the same for each of them.
        ChoiceList list;
        unsigned count = 1u;
        // The doubling relies on position: choice k gets 2 to the power k, as Averaging::setValue
        // writes it. The false asks for choices out of range as well, since leaving one out would
        // shift the counts after it.
        for (const Choice& choice : scan()->averaging.enumValues(false)) {
            list.append(Choice(choice.first, QVariant(count)));
            count *= 2u;
        }
        return list;
    }();
    return averaging;
}

Scan::SignalReprocessingQty::TType Scan::SignalReprocessingQty::max() const
{
    // 32 is 2^5 and has to match the cap in roundedToPowerOfTwo().
    return TType(averages() ? 32u : 256u);
}

Scan::Smoothing::TType Scan::Smoothing::defaultValue() const
{
    return TType(signalFullyRectified(scan()) ? enums::Scan::Smoothing::HIGH : enums::Scan::Smoothing::NONE);
}

bool Scan::Smoothing::isUiEnabled() const
{
    return signalFullyRectified(scan()) && isEnabled();
}

void Scan::Smoothing::fromElement(const QDomElement& element)
{
    const unsigned version = versionAttribute(element);
    if (version == elementVersion()) {
        Child::fromElement(element);
        return;
    }
    // A deep clone, as QDomElement copies share their node and the caller's document must stay
    // unchanged.
    QDomElement copy = element.cloneNode(true).toElement();
    const QString valueKey = QStringLiteral("leafValue");
    if (version < 2 && copy.hasAttribute(valueKey)) {
        // Elements below version 2 hold a plain true or false, translated here to the names of
        // HIGH and NONE. Text other than true, in this exact spelling, becomes NONE.
        const bool on = copy.attribute(valueKey) == QLatin1String("true");
        copy.setAttribute(valueKey, enums::Scan::Smoothing::strings.list().value(on ? enums::Scan::Smoothing::HIGH
                                                                                    : enums::Scan::Smoothing::NONE));
    }
    Child::fromElement(copy);
}

Scan::RejectModeIsSuppressive::TType Scan::RejectModeIsSuppressive::defaultValue() const
{
    param::Transaction guard;
    return TType(int(scan()->rejectMode.get().value()) == enums::Scan::RejectMode::SUPPRESSIVE);
}

bool Scan::RejectThreshold::isEnabled(const Param* child) const
{
    param::Transaction guard;
    // Without a child the question is about the threshold itself, and only then does the rejection
    // mode decide. The contouring decay rate and the DAC and DGS switches below use the same test
    // on their own governing setting.
    if (!child && int(scan()->rejectMode.get().value()) == enums::Scan::RejectMode::DISABLED)
        return false;
    return Child::isEnabled(child);
}

void Scan::RejectThreshold::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    // With rejection off the threshold goes back to its default, so a former threshold does not
    // return when rejection is switched on again.
    if (int(scan()->rejectMode.get().value()) == enums::Scan::RejectMode::DISABLED && setValue(defaultValue()))
        return;
    Child::notifyDependencyAffected(dependency);
}

bool Scan::ContouringEnabled::isUiEnabled() const
{
    return signalFullyRectified(scan()) && isEnabled();
}

void Scan::ContouringEnabled::notifyDependencyAffected(const Param* dependency)
{
    if (!signalFullyRectified(scan()) && setValue(TType(false)))
        return;
    Child::notifyDependencyAffected(dependency);
}

bool Scan::ContouringDecayRate::isEnabled(const Param* child) const
{
    param::Transaction guard;
    if (!child && !bool(scan()->contouringEnabled.get()))
        return false;
    return Child::isEnabled(child);
}

Scan::DACSwitched::DACSwitched(Scan* scan, const QString& name)
    : Child(scan, name, TType(false))
{
    param::Transaction guard;
    // While the curve is inactive isEnabled() turns the switch off for use, but no value is forced
    // here, so its setting is kept.
    addDependency(&scan->dacActive);
}

bool Scan::DACSwitched::isEnabled(const Param* child) const
{
    if (!child && !bool(scan()->dacActive.get()))
        return false;
    return Child::isEnabled(child);
}

Scan::DGSSwitched::DGSSwitched(Scan* scan, const QString& name)
    : Child(scan, name, TType(false))
{
    param::Transaction guard;
    addDependency(&scan->dgsActive);
}

bool Scan::DGSSwitched::isEnabled(const Param* child) const
{
    if (!child && !bool(scan()->dgsActive.get()))
        return false;
    return Child::isEnabled(child);
}

} // namespace zor::config

using zor::BaseType;
using zor::param::LeafT;
using zor::param::Param;

// The active switch is held as a plain pointer and not owned: it must not be null and has to
// outlive this object, because isEnabled() reads it at each call about the parameter itself.
DACRefCorrect::DACRefCorrect(Param* scan, const QString& name, LeafT<BaseType<bool>>* active)
    : LeafInput(scan, name, BaseType<bool>(false))
    , m_active(active)
{
    zor::param::Transaction guard;
    addDependency(active);
}

DACRefCorrect::~DACRefCorrect() = default;

ZOR_PARAM_CLASS_TEXTS_DEFINE(DACRefCorrect, "Parameter::DACRefCorrect", "Ref Correct", "Reference Correction",
                             "Enables correction of the curve shape when Gain is increased.",
                             "help/en/scan_curve_reference_correction.html",
                             Param::WP_SHORTMENU_VISIBLE | Param::WP_ALL_LIVEMODES_ENABLED |
                                 Param::WP_ANALYSISMODE_ENABLED)

bool DACRefCorrect::isEnabled(const Param* child) const
{
    if (child)
        return LeafInput::isEnabled(child);
    // For its own state the base class is not asked; the curve's active switch alone decides.
    zor::param::Transaction guard;
    return bool(m_active->get());
}

// Twin of DACRefCorrect for the DGS curve, with the same terms for the pointer: not null, not
// owned, alive for as long as this object is used.
DGSRefCorrect::DGSRefCorrect(Param* scan, const QString& name, LeafT<BaseType<bool>>* active)
    : LeafInput(scan, name, BaseType<bool>(false))
    , m_active(active)
{
    zor::param::Transaction guard;
    addDependency(active);
}

DGSRefCorrect::~DGSRefCorrect() = default;

ZOR_PARAM_CLASS_TEXTS_DEFINE(DGSRefCorrect, "Parameter::DGSRefCorrect", "Ref Correct", "Reference Correction",
                             "Enables correction of the curve shape when Gain is increased.",
                             "help/en/scan_curve_reference_correction.html",
                             Param::WP_SHORTMENU_VISIBLE | Param::WP_ALL_LIVEMODES_ENABLED |
                                 Param::WP_ANALYSISMODE_ENABLED)

bool DGSRefCorrect::isEnabled(const Param* child) const
{
    // A question about a child goes to the base class, so the active switch is not consulted for
    // children here.
    if (child)
        return LeafInput::isEnabled(child);
    zor::param::Transaction guard;
    return bool(m_active->get());
}
