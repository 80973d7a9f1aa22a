/*
 * Computes the acquisition settings of a scan: clock, time window, active elements and pulse rate.
 * Entered leaves hold the user's choice, and computed leaves register the parameters they read as
 * inputs and derive their value in recalculate. The pulse rate runs through a chain: two minimum
 * periods give the longer one, that gives the maximum rate, and the rate in use is then either
 * automatic or manual. Limits that depend on the instrument come from the configuration's product
 * map, with a fallback where the map has no value.
 */
#include "config/ClipperPowerDissipation.h"
#include "config/Config.h"
#include "config/Scan.h"
#include "config/ScanDutyCycle.h"
#include "config/SubSamplingAutoValue.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"

#include <algorithm>
#include <limits>

namespace zor::config {

namespace {

// Returns an invalid QVariant outside a configuration as well as for a key without a value, so the
// callers need a single test for both.
QVariant productValue(const param::Param* param, const QString& key)
{
    try {
        return Config::configOf(param)->productMap().get().value(key);
    } catch (const Config::NotOnConfigException&) {
        return QVariant();
    }
}

// The cast is unchecked: the parameter passed in must be a direct child of a scan.
Scan* scanOf(const param::Param* child)
{
    return static_cast<Scan*>(const_cast<param::Param*>(child)->parentParam());
}

} // namespace

int Scan::productLimit(const param::Param* param, const QString& key, int fallback)
{
    param::Transaction guard;
    const QVariant value = productValue(param, key);
    // The fallback replaces an absent value only; a limit of 0 that is present in the map is
    // returned as 0.
    return value.isValid() ? value.toInt() : fallback;
}

double Scan::productLimit(const param::Param* param, const QString& key, double fallback)
{
    param::Transaction guard;
    const QVariant value = productValue(param, key);
    return value.isValid() ? value.toDouble() : fallback;
}

bool Scan::productFlag(const param::Param* param, const QString& key, bool fallback)
{
    param::Transaction guard;
    const QVariant value = productValue(param, key);
    return value.isValid() ? value.toBool() : fallback;
}

// ---------------------------------------------------------------------------------------------------------------
// Clock

Scan::AcquisitionFreqSelect::AcquisitionFreqSelect(Scan* scan, const QString& name)
    : LeafInput(scan, name, TType(enums::ClockFrequency::CLOCK_100_MHZ))
{}

Scan::AcquisitionFreqSelect::~AcquisitionFreqSelect() = default;

Scan::AcquisitionFreq::AcquisitionFreq(Scan* scan, const QString& name)
    : Child(scan, name, true)
{
    param::Transaction guard;
    addInput(&scan->acquisitionFreqSelect);
}

Scan::AcquisitionFreq::~AcquisitionFreq() = default;

bool Scan::AcquisitionFreq::recalculate() const
{
    // Indexed by the numeric value of the clock selection, so the order has to follow the
    // ClockFrequency enumerators. Index 3, for example, gives 100e6.
    static constexpr double hertz[] = {50e6, 62.5e6, 65e6, 100e6, 125e6, 200e6};
    const int clock = int(scan()->acquisitionFreqSelect.get().value());
    // An index outside the table leaves the stored frequency as it was and reports failure.
    if (clock < 0 || clock >= int(std::size(hertz)))
        return false;
    storedValue() = TType(hertz[clock]);
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Window and sampling

Scan::StartPath::StartPath(Scan* scan, const QString& name)
    : LeafInput(scan, name, TType(15), true)
{}

Scan::RangePath::RangePath(Scan* scan, const QString& name)
    : LeafInput(scan, name, TType(50), true)
{}

Scan::StopPath::StopPath(Scan* scan, const QString& name)
    : Child(scan, name, true)
{
    param::Transaction guard;
    addInput(&scan->startPath);
    addInput(&scan->rangePath);
}

bool Scan::StopPath::recalculate() const
{
    // The range is a length, not an end position: the defaults 15 and 50 give a stop of 65.
    storedValue() = TType(scan()->startPath.get().value() + scan()->rangePath.get().value());
    return true;
}

Scan::BucketsPerBeam::BucketsPerBeam(Scan* scan, const QString& name, bool theoretical)
    : Pending(scan, name)
    , m_theoretical(theoretical)
{}

Scan::BucketsPerBeam::TType Scan::BucketsPerBeam::max() const
{
    // The theoretical count is not bound by the instrument, so it gets the full unsigned range;
    // the other one is capped by the product, or at 8192 without a product value.
    if (m_theoretical)
        return TType(std::numeric_limits<unsigned int>::max());
    const QString key = scanOf(this)->isUT() ? QStringLiteral("limitsUT/bucketsPerBeamMax")
                                             : QStringLiteral("limitsPA/bucketsPerBeamMax");
    return TType(unsigned(productLimit(this, key, 8192)));
}

// ---------------------------------------------------------------------------------------------------------------
// Elements

Scan::FirstActiveElementTx::FirstActiveElementTx(Scan* scan, const QString& name)
    : Child(scan, name, TType(0u), true)
{}

Scan::FirstActiveElementTx::~FirstActiveElementTx() = default;

Scan::FirstActiveElementRx::FirstActiveElementRx(Scan* scan, const QString& name)
    : FirstActiveElementTx(scan, name)
{
    param::Transaction guard;
    addDependency(&scan->firstActiveElementTx);
    addDependency(&scan->pitchCatch);
}

Scan::FirstActiveElementRx::~FirstActiveElementRx() = default;

Scan::LastActiveElementId::LastActiveElementId(Scan* scan, const QString& name, enums::Side::E side,
                                               ProbeNameAbstract* probe, FirstActiveElementTx* first)
    : FirstActiveElementTx(scan, name)
    , m_side(side)
    , m_probe(probe)
    , m_first(first)
{
    // Runs in the body, when side, probe and first element are already set. A virtual call made
    // from the base constructor would not reach an override in this class.
    param::Transaction guard;
    // The committed value too: a cancelled change brings the initial aperture back, not the base's 0.
    storedValue() = defaultValue();
    committedValue() = defaultValue();
    // The first element and the probe are dependencies, not inputs, because this leaf holds a
    // value that can be set and is not recalculated from them.
    addDependency(first);
    addDependency(probe);
}

Scan::LastActiveElementId::~LastActiveElementId() = default;

Scan::NbElementsUsed::NbElementsUsed(Scan* scan, const QString& name, FirstActiveElementTx* first,
                                     FirstActiveElementTx* last)
    : Child(scan, name)
    , m_first(first)
    , m_last(last)
{
    param::Transaction guard;
    addInput(first);
    addInput(last);
}

Scan::NbElementsUsed::~NbElementsUsed() = default;

bool Scan::NbElementsUsed::recalculate() const
{
    const unsigned first = m_first->get().value();
    const unsigned last = m_last->get().value();
    // Both ends count: 0 to 15 gives 16 elements, and equal ends give 1. The comparison guards the
    // unsigned subtraction: first 5 with last 3 yields 0 instead of wrapping round to 4294967295.
    storedValue() = TType(last >= first ? last - first + 1 : 0u);
    return true;
}

Scan::ActivatedElements::ActivatedElements(Scan* scan, const QString& name)
    : LeafInput(scan, name, TType(16u))
{}

// ---------------------------------------------------------------------------------------------------------------
// Pulse rate

Scan::MinPulsePeriod::MinPulsePeriod(Scan* scan, const QString& name)
    : Child(scan, name, true)
{
    param::Transaction guard;
    addInput(&scan->minPowerSafePulsePeriod);
    addInput(&scan->minLatencySafePulsePeriod);
}

bool Scan::MinPulsePeriod::recalculate() const
{
    // Both limits must hold, so the longer period wins: 120 and 200 give 200.
    storedValue() =
        TType(std::max(scan()->minPowerSafePulsePeriod.get().value(), scan()->minLatencySafePulsePeriod.get().value()));
    return true;
}

Scan::MaxPRF::MaxPRF(Scan* scan, const QString& name)
    : Child(scan, name)
{
    param::Transaction guard;
    // Unlike productValue, this call does not catch NotOnConfigException, so the leaf has to be
    // built inside a configuration.
    addInput(&Config::configOf(scan)->productMap());
    addInput(&scan->minPulsePeriod);
}

bool Scan::MaxPRF::recalculate() const
{
    // The period is in microseconds and the rate in hertz: 250 becomes 1 / 0.00025 = 4000. A
    // period of 0 gives infinity in floating point, and the cap below then wins.
    const double f = 1.0 / (scan()->minPulsePeriod.get().value() / 1000000.0);
    double cap = 5000;
    try {
        // The limit differs between conventional and phased-array scans. The catch covers a
        // product map that cannot be found among the parameters, which productLimit does not
        // handle itself.
        cap = productLimit(this, scan()->isUT() ? QStringLiteral("limitsUT/prfMax") : QStringLiteral("limitsPA/prfMax"),
                           5000.0);
    } catch (const param::ChildNotFoundException&) {
        cap = 5000;
    }
    // With a cap of 5000, a period of 250 stores 4000 and a period of 100 stores 5000.
    storedValue() = TType(cap < f ? cap : f);
    return true;
}

Scan::ManualPRF::ManualPRF(Scan* scan, const QString& name)
    : LeafInput(scan, name, TType(1000))
    , m_prfControlWatcher(this, QStringLiteral("prfControlWatcher"))
{
    param::Transaction guard;
    addDependency(&scan->prfControl);
    addDependency(&scan->maxPrf);
    addDependency(&m_prfControlWatcher);
    // The watcher depends on the PRF control too, so this leaf is tied to the control both
    // directly and through the watcher.
    m_prfControlWatcher.addDependency(&scan->prfControl);
}

Scan::ManualPRF::~ManualPRF() = default;

Scan::PRF::PRF(Scan* scan, const QString& name)
    : Child(scan, name)
{
    param::Transaction guard;
    // All four are inputs, although each mode reads only some of them, because a change of the
    // control switches which ones count.
    addInput(&scan->maxPrf);
    addInput(&scan->prfControl);
    addInput(&scan->prfWithoutPhantomEcho);
    addInput(&scan->manualPrf);
}

bool Scan::PRF::recalculate() const
{
    Scan* s = scan();
    // Any mode but AUTOMATIC takes the manual rate as it stands, with no comparison to the maximum
    // here. In automatic mode the lower limit wins: a maximum of 4000 and a phantom-echo limit of
    // 2500 give 2500.
    if (int(s->prfControl.get().value()) != enums::Scan::PRFControl::AUTOMATIC)
        storedValue() = s->manualPrf.get();
    else
        storedValue() = TType(std::min(s->maxPrf.get().value(), s->prfWithoutPhantomEcho.get().value()));
    return true;
}

} // namespace zor::config

SubSamplingAutoValue::~SubSamplingAutoValue() = default;

bool SubSamplingAutoValue::recalculate() const
{
    storedValue() = TType(1u);
    return true;
}

ClipperPowerDissipation::~ClipperPowerDissipation() = default;

bool ClipperPowerDissipation::recalculate() const
{
    storedValue() = TType(0);
    return true;
}

ScanDutyCycle::~ScanDutyCycle() = default;

bool ScanDutyCycle::recalculate() const
{
    storedValue() = TType(0);
    return true;
}
