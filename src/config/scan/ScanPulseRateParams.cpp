// The pulse-rate chain of a scan: automatic or manual control, the rate without phantom echoes, the latency-safe
// pulse period with the beam delays and the zero offset it counts.
#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/Inspection.h"
#include "config/scan/Scan.h"
#include "device/UT.h"
#include "math/NumericUtilities.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"

#include <QDomElement>

#include <algorithm>
#include <cmath>

namespace zor::config {

namespace {

using P = param::Param;

constexpr int rateFlags = P::WP_SHORTMENU_VISIBLE | P::WP_PLAYMODE_ENABLED | P::WP_LIVE_UPDATED;

constexpr ParamTexts prfControlTexts{"Parameter::PRFControl",
                                     "PRF Control",
                                     nullptr,
                                     "Choose between automatic and manual PRF control, manual control allows the "
                                     "operator to enter a specific value for Max PRF.",
                                     "help/en/prf_control.html",
                                     rateFlags};
constexpr ParamTexts manualPrfTexts{"Parameter::ManualPRF",
                                    "Max PRF",
                                    "Max Pulse Repetition Freq",
                                    "Controls the maximum A-Scan pulser repetition frequency. The actual PRF may be "
                                    "reduced by range and delay settings. See manual.",
                                    "help/en/maximum_prf.html",
                                    rateFlags};
constexpr ParamTexts delayOffsetTexts{"Parameter::DelayOffset",
                                      "Zero",
                                      nullptr,
                                      "Delay for fine tuning the starting position of the acquisition.",
                                      "help/en/scan_zero.html",
                                      P::WP_PLAYMODE_ENABLED | P::WP_LIVE_UPDATED};

constexpr const char* wedgeTimeHelp = "Max Distance/Time in the Wedge, depends on exit point, focal lense delay.";
constexpr ParamTexts wedgeMaxTexts{"Parameter::TimeFlightOneBeamInWedgeMax",
                                   "Time Flight 1 Beam Wedge Max",
                                   "Time of Flight One Beam Max",
                                   wedgeTimeHelp,
                                   nullptr,
                                   -1};
constexpr ParamTexts materialTexts{"Parameter::TimeFlightOneBeamInMaterial",
                                   "Time Flight 1 Beam Material",
                                   "Time of Flight One Beam In Material",
                                   "Distance/Time in material, stopPath x 2.",
                                   nullptr,
                                   -1};
constexpr ParamTexts acquisitionTexts{"Parameter::TimeFlightOneBeamInAcquisition",
                                      "Time Flight 1 Beam Acquistion",
                                      "Time of Flight One Beam In Acquistion",
                                      wedgeTimeHelp,
                                      nullptr,
                                      -1};
constexpr ParamTexts beamMaxTexts{"Parameter::TimeFlightOneBeamMax",
                                  "Time Flight 1 Beam Max",
                                  "Time of Flight One Beam Max",
                                  "Max Distance/Time from initial pulse to last echo. (Time in wedge max + Time in "
                                  "material) x 2.",
                                  nullptr,
                                  -1};

// Whatever is not AUTOMATIC counts as manual. No Transaction is opened here, so the callers open
// one first.
bool manualControl(const Scan::PRFControl& control)
{
    return int(control.get().value()) != enums::Scan::PRFControl::AUTOMATIC;
}

// The profile items the latency reads: of the device, then of the sub-circuit's firmware latency.
const QList<QStringList>& latencyPaths(bool phasedArray)
{
    // Gives seven paths for one circuit: three items of the device itself, then four below the
    // circuit, such as pa, firmwareLatency, scanReadyDelay. They are the same seven items that
    // MinLatencySafePulsePeriod::recalculate() reads, so an item added there has to be added here
    // to be subscribed to.
    const auto build = [](const QString& circuit) {
        QList<QStringList> paths;
        for (const char* key : {"sampleCost", "pciBeamCost", "scanDelay"})
            paths.append({QString::fromLatin1(key)});
        for (const char* key :
             {"dspClockLatency", "triggerReadyClockLatency", "triggerReadyMinTimeCost", "scanReadyDelay"})
            paths.append({circuit, QStringLiteral("firmwareLatency"), QString::fromLatin1(key)});
        return paths;
    };
    // Built on the first call and kept, so the returned reference stays valid. Index 0 holds the
    // paths of ut and index 1 those of pa, as the return below picks them.
    static const QList<QStringList> lists[2] = {build(QStringLiteral("ut")), build(QStringLiteral("pa"))};
    return lists[phasedArray ? 1 : 0];
}

} // namespace

ZOR_PARAM_TEXTS_DEFINE(Scan::PRFControl, BaseClass, prfControlTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::ManualPRF, LeafInput, manualPrfTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::DelayOffset, LeafInput, delayOffsetTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::TimeFlightOneBeamInWedgeMax, TimeFlight, wedgeMaxTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::TimeFlightOneBeamInMaterial, TimeFlight, materialTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::TimeFlightOneBeamInAcquisition, TimeFlight, acquisitionTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::TimeFlightOneBeamMax, TimeFlight, beamMaxTexts)

// ---------------------------------------------------------------------------------------------------------------
// Manual and automatic rate

Scan::ManualPRF::TType Scan::ManualPRF::max() const
{
    return scan()->maxPrf.get();
}

bool Scan::ManualPRF::isEnabled(const Param* child) const
{
    param::Transaction guard;
    if (!manualControl(scan()->prfControl))
        return false;
    return LeafInput::isEnabled(child);
}

int Scan::ManualPRF::validate(QString& reason) const
{
    param::Transaction guard;
    // In automatic control the manual value is kept aside, whatever it is.
    if (!manualControl(scan()->prfControl) || !isEnabled())
        return 1;
    // Reached only in manual control with the value enabled, so the limits are checked just while
    // the manual rate is the one in force.
    return LeafInput::validate(reason);
}

void Scan::ManualPRF::notifyDependencyAffected(const Param* dependency)
{
    if (dependency != &m_prfControlWatcher) {
        LeafInput::notifyDependencyAffected(dependency);
        return;
    }
    param::Transaction guard;
    // Rearmed for a switch in either direction, although only a switch to manual writes a value; a
    // switch back to automatic leaves the manual rate as it was.
    m_prfControlWatcher.rearm(nextModificationStamp());
    Scan* s = scan();
    // Taking over at the rate automatic control was using, so that the rate does not jump at the switch; in whole
    // hertz, rounded down as the limit is shown, so that the value shown is one the editor takes back.
    if (manualControl(s->prfControl)) {
        // With a limit of 1234.6 Hz and an echo-free rate of 2000 Hz the smaller, 1234.6, is taken
        // and stored as 1234. Rounding to the nearest would give 1235, which lies above max().
        const double rate = std::min(s->maxPrf.get().value(), s->prfWithoutPhantomEcho.get().value());
        setValue(TType(math::roundLimitInwards(rate, decimals(), true)));
    }
}

// Loads a saved rate and takes its fraction off first, by the same inward rounding as the switch
// to manual uses, so that a stored 1234.6 loads as 1234.
void Scan::ManualPRF::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    const QString key = QStringLiteral("leafValue");
    bool ok = false;
    const double stored = element.attribute(key).toDouble(&ok);
    const double whole = ok ? math::roundLimitInwards(stored, decimals(), true) : stored;
    // Four cases go to the base class untouched: text that is no number, a value that is not
    // finite, a value already whole, and one that rounding would push below the minimum. A stored
    // 0.6, for instance, would become 0 and is left as 0.6 if the minimum is above 0.
    if (!ok || !std::isfinite(stored) || whole == stored || whole < min().value()) {
        LeafInput::fromElement(element);
        return;
    }
    // QDomElement copies share their node, so the attribute is changed on a deep clone; writing it
    // through a plain copy would alter the caller's document.
    QDomElement copy = element.cloneNode(true).toElement();
    // Fixed notation matters: the default format of QString::number keeps six significant digits
    // and would turn 1234567 into 1.23457e+06.
    copy.setAttribute(key, QString::number(whole, 'f', decimals()));
    LeafInput::fromElement(copy);
}

QString Scan::PRF::uiNameShort() const
{
    return scan()->manualPrf.uiNameShort();
}

QString Scan::PRF::uiNameLong() const
{
    return scan()->manualPrf.uiNameLong();
}

QString Scan::PRF::helpString() const
{
    return scan()->manualPrf.helpString();
}

QString Scan::PRF::helpFile() const
{
    return scan()->manualPrf.helpFile();
}

Scan::PRF::WidgetProps Scan::PRF::widgetProperties() const
{
    return WidgetProps(WP_SHORTMENU_VISIBLE);
}

Scan::PRF::TType Scan::PRF::max() const
{
    return scan()->maxPrf.get();
}

bool Scan::PRF::isShown() const
{
    param::Transaction guard;
    // In manual control the operator's value is shown in its place, under the same name.
    if (manualControl(scan()->prfControl))
        return false;
    return Child::isShown();
}

void Scan::PRF::notifyDependencyAffected(const Param* dependency)
{
    // Once per change: a stale rate has already asked.
    if (!isDirty())
        File::requestSessionSync(this);
    Child::notifyDependencyAffected(dependency);
}

Scan::PRFWithoutPhantomEcho::PRFWithoutPhantomEcho(Scan* scan, const QString& name, bool withUi)
    : Child(scan, name, withUi)
{
    param::Transaction guard;
    // Both values read by recalculate() are declared as inputs, which is how a change of either
    // reaches the rate. A further value read there needs its own line here.
    addInput(&scan->stopPath);
    addInput(&scan->velocity);
}

bool Scan::PRFWithoutPhantomEcho::recalculate() const
{
    // With a stop path of 50 mm and a velocity of 5 mm/µs the round trip takes 2 · 50 / 5 = 20 µs,
    // which gives 50000 Hz. A longer path or a slower material lowers the rate.
    const double stop = scan()->stopPath.get().value();
    const double velocity = scan()->velocity.get().value();
    // The inverse of the round trip over the stop path (µs turned into s), to whole hertz.
    const double rate = 1.0 / (2 * stop / velocity / 1000000.0);
    storedValue() = TType(math::roundToStep(rate, std::pow(10.0, -decimals())));
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Zero offset and beam delays

Scan::DelayOffset::DelayOffset(Scan* scan, const QString& name)
    : LeafInput(scan, name, TType(0), true)
{}

// Delays come in nanoseconds and the result is in microseconds, on a whole number of clock
// periods. At 100 MHz a largest delay of 1234 ns is 123.4 periods; that becomes 123 and returns
// 1.23. MaxBeamDelay and MaxFocalLawDelayRx both go through here, so they round alike.
double Scan::MaxBeamDelay::largestDelay(const QVector<flc::FocalLawDelayTxRx>& delays, double clock, bool receiveOnly)
{
    // Starting from 0 means that an empty list gives 0 and that negative sums cannot pull the
    // result below it.
    double largest = 0;
    for (const flc::FocalLawDelayTxRx& law : delays) {
        const double delay =
            receiveOnly ? double(law.rx.beamDelay)
                        : double(law.tx.beamDelay) + double(law.rx.beamDelay) + law.tx.wedgeTime + law.rx.wedgeTime;
        largest = std::max(largest, delay);
    }
    // No clock to count periods of: the delay as it is, never 0/0.
    if (!(clock > 0) || !std::isfinite(clock))
        return largest / 1000.0;
    // The nearest whole period, halves up; floor rather than a 32-bit count, which would wrap on huge delays.
    const double periods = std::floor(clock * largest / 1000000000.0 + 0.5);
    return periods / clock * 1000000.0;
}

Scan::MaxBeamDelay::MaxBeamDelay(Scan* scan, const QString& name, bool withUi)
    : Child(scan, name, withUi)
{
    param::Transaction guard;
    addInput(&scan->acquisitionFreq);
    addInput(&scan->focalLawDelays);
}

bool Scan::MaxBeamDelay::recalculate() const
{
    const Scan* s = scan();
    storedValue() = TType(largestDelay(s->focalLawDelays.get(), s->acquisitionFreq.get().value(), false));
    return true;
}

Scan::MaxFocalLawDelayRx::MaxFocalLawDelayRx(Scan* scan, const QString& name, bool withUi)
    : Child(scan, name, withUi)
{
    param::Transaction guard;
    addInput(&scan->acquisitionFreq);
    addInput(&scan->focalLawDelays);
}

bool Scan::MaxFocalLawDelayRx::recalculate() const
{
    const Scan* s = scan();
    storedValue() = TType(MaxBeamDelay::largestDelay(s->focalLawDelays.get(), s->acquisitionFreq.get().value(), true));
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Latency-safe pulse period

double Scan::MinLatencySafePulsePeriod::period(const Inputs& in)
{
    // Length of one clock period in microseconds, the unit of the terms added below: 0.01 at 100
    // MHz. The clock has to be positive and finite, which recalculate() checks before it calls.
    const double perPeriod = 1000000.0 / in.clock;
    double sum = (double(in.dspClockLatency) + double(in.triggerReadyClockLatency)) * perPeriod;
    sum += in.triggerReadyMinTimeCost;
    // Ten periods are added on top of the samples, so 990 samples at 100 MHz take 10 µs.
    sum += (double(in.samples) + 10) * perPeriod;
    sum += in.delayOffset;
    // A window from the surface takes no time to reach, whatever the velocity.
    if (in.startPath != 0)
        sum += 2 * in.startPath / in.velocity;
    sum += in.beamDelay;
    sum += double(in.samples) * in.sampleCost;
    if (in.single)
        sum += in.scanDelay;
    // The larger of the two counts, not their sum. With a receive delay of 2, a beam cost of 3 and
    // a scan-ready delay of 10, a single beam adds 10 and other scans add 5.
    sum += std::max(in.receiveDelay + in.pciBeamCost, in.single ? in.scanReadyDelay : 0.0);
    return sum;
}

Scan::MinLatencySafePulsePeriod::MinLatencySafePulsePeriod(Scan* scan, const QString& name, bool withUi)
    : Child(scan, name, withUi)
{
    param::Transaction guard;
    // These nine are the scan values recalculate() reads; beamQty and averaging are among them
    // because they decide Inputs::single. The element type is spelled out since pointers to
    // different classes give a bare braced list no common type to deduce.
    for (param::Param* input : std::initializer_list<param::Param*>{
             &scan->delayOffset, &scan->startPath, &scan->samplesPerBeam, &scan->acquisitionFreq, &scan->maxBeamDelay,
             &scan->maxFocalLawDelayRx, &scan->velocity, &scan->beamQty, &scan->averaging})
        addInput(input);
    // The device belongs to the inspection and not to the scan, so it is followed by a
    // subscription to chosen items instead of addInput. Which circuit's items are followed is
    // settled here, from isPA() at construction.
    m_deviceSelection = &Config::configOf(scan)->inspection().device;
    m_deviceSelection->subscribe(this, latencyPaths(scan->isPA()));
}

Scan::MinLatencySafePulsePeriod::~MinLatencySafePulsePeriod()
{
    param::Transaction guard;
    // The selection can be gone by now, hence the test. Unsubscribing keeps it from notifying an
    // object that no longer exists.
    if (m_deviceSelection)
        m_deviceSelection->unsubscribe(this);
}

bool Scan::MinLatencySafePulsePeriod::recalculate() const
{
    param::Transaction guard;
    // Stored first, so that each early return and the catch below leave 0, which stands for no
    // bound, instead of an earlier period.
    storedValue() = TType(0);
    if (!m_deviceSelection)
        return false;
    try {
        const device::UT* ut = static_cast<Inspection::Device*>(m_deviceSelection.data())->item();
        const Scan* s = scan();
        const bool phasedArray = s->isPA();
        // The circuit has to be chosen by isPA(), as for latencyPaths; otherwise the items read
        // would not be the ones subscribed to.
        const device::UT::FirmwareLatency& latency = *(phasedArray ? ut->pa : ut->ut)->firmwareLatency;
        Inputs in;
        in.clock = s->acquisitionFreq.get().value();
        // No clock to count in: no bound, as without a device.
        if (!(in.clock > 0) || !std::isfinite(in.clock))
            return false;
        in.samples = unsigned(s->samplesPerBeam.get().value());
        in.velocity = s->velocity.get().value();
        in.startPath = s->startPath.get().value();
        in.delayOffset = s->delayOffset.get().value();
        in.beamDelay = s->maxBeamDelay.get().value();
        in.receiveDelay = phasedArray ? s->maxFocalLawDelayRx.get().value() : 0.0;
        // True for one beam without averaging; period() then adds scanDelay and lets
        // scanReadyDelay compete in the last term.
        in.single = unsigned(s->beamQty.get().value()) == 1u &&
                    int(s->averaging.get().value()) == enums::Scan::Averaging::DISABLED;
        in.sampleCost = ut->sampleCost->get().value();
        in.pciBeamCost = ut->pciBeamCost->get().value();
        in.scanDelay = ut->scanDelay->get().value();
        in.dspClockLatency = unsigned(latency.dspClockLatency->get().value());
        in.triggerReadyClockLatency = unsigned(latency.triggerReadyClockLatency->get().value());
        in.triggerReadyMinTimeCost = latency.triggerReadyMinTimeCost->get().value();
        in.scanReadyDelay = latency.scanReadyDelay->get().value();
        storedValue() = TType(period(in));
        return true;
    } catch (const param::ChildNotFoundException&) {
        // A device item that does not exist ends up here. The period is stored only after the last
        // item has been read, so the 0 from above still stands.
        return false;
    }
}

} // namespace zor::config
