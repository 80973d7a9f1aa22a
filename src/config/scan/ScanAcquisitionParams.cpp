#include "config/inspection/ClipperPowerDissipation.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/Inspection.h"
#include "config/ParamDefault.h"
#include "config/RenamedStoredValue.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanDutyCycle.h"
#include "config/scan/ScanSamplingMath.h"
#include "config/scan/SubSamplingAutoValue.h"
#include "config/wedge/Wedge.h"
#include "device/UT.h"
#include "param/ChildNotFoundException.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"

#include <QCoreApplication>
#include <QDomElement>

#include <algorithm>
#include <limits>

namespace zor::config {

namespace {

QVariant productValue(const param::Param* param, const QString& key)
{
    try {
        return Config::configOf(param)->productMap().get().value(key);
    } catch (const Config::NotOnConfigException&) {
        return QVariant();
    }
}

Scan* scanOf(const param::Param* child)
{
    return static_cast<Scan*>(const_cast<param::Param*>(child)->parentParam());
}

} // namespace

int Scan::productLimit(const param::Param* param, const QString& key, int fallback)
{
    param::Transaction guard;
    const QVariant value = productValue(param, key);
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
// Texts

namespace {

using P = param::Param;
constexpr int acquisitionShortMenu = P::WP_SHORTMENU_VISIBLE;
constexpr int playMode = P::WP_PLAYMODE_ENABLED;

constexpr ParamTexts acquisitionFreqSelectTexts{
    "Parameter::AcquisitionFreqSelect",
    "Acq. Freq.",
    "Acquisition Frequency",
    "Changes the precision of beamforming and sample rate of A-scan data. This will affect the accuracy of sizing and "
    "depth indications.",
    "help/en/inspection_acquisition_freq.html",
    -1};
constexpr ParamTexts travelModeTexts{"Parameter::TravelMode",
                                     "Travel Mode",
                                     nullptr,
                                     "Choose the way time-base is interpreted.  Half is for pulse-echo. Full is for "
                                     "pitch-&-catch or tandem.",
                                     "help/en/scan_travel_mode.html",
                                     playMode | P::WP_PAUSEMODE_ENABLED | P::WP_ANALYSISMODE_ENABLED};
constexpr ParamTexts startPathTexts{"Parameter::StartPath",
                                    "Start Path",
                                    nullptr,
                                    "Distance at which your scan starts recording samples, for all beams.",
                                    "help/en/scan_start_range_stop_path.html",
                                    -1};
constexpr ParamTexts rangePathTexts{"Parameter::RangePath",
                                    "Range Path",
                                    nullptr,
                                    "Length of the scan, for all beams.",
                                    "help/en/scan_start_range_stop_path.html",
                                    -1};
constexpr ParamTexts stopPathTexts{"Parameter::StopPath",
                                   "Stop Path",
                                   nullptr,
                                   "Distance at which your scan stops recording samples, for all beams.",
                                   "help/en/scan_start_range_stop_path.html",
                                   acquisitionShortMenu};
constexpr ParamTexts translateTexts{
    "Parameter::Translate",
    "Translate",
    nullptr,
    "Translation of the reference plane for S-scan deflection. Very important for pitch-&-catch skewed scans.",
    nullptr,
    -1};
constexpr ParamTexts bucketsPerBeamTexts{
    "Parameter::BucketsPerBeam",
    "Sample Qty.",
    "Number of Samples",
    "Number of samples per A-scan. Try to keep this as low as possible by using sub-sampling.",
    "help/en/scan_samples_qty.html",
    -1};
constexpr const char* subSamplingHelp =
    "A ratio determining how much data to discard in order to reduce the resulting file size.";
constexpr ParamTexts subSamplingSelectorTexts{
    "Parameter::SubSamplingSelector", "Sub-Sampling", nullptr, subSamplingHelp, "help/en/scan_sub_sampling.html",
    acquisitionShortMenu | playMode};
constexpr ParamTexts subSamplingTexts{"Parameter::SubSampling",
                                      "Chosen Sub-Samp.",
                                      "Chosen Sub-Sampling",
                                      subSamplingHelp,
                                      "help/en/scan_sub_sampling.html",
                                      -1};
constexpr ParamTexts samplesPerMmTexts{"Parameter::SamplesPerMm",
                                       "Path Res.",
                                       "Path Resolution",
                                       "The scanning resolution, either in samples/mm or samples/inch.",
                                       "help/en/scan_path_resolution.html",
                                       -1};

// The setter of the settings that re-synchronise the acquisition: an equal value (doubles within 1e-9) changes
// nothing; any other asks the file's session to re-synchronise, then is stored unless the leaf is locked. No limit
// is applied: the transaction's validation refuses a value out of range.
template <class Base, class LeafClass>
bool setWithSessionSync(LeafClass* leaf, const typename LeafClass::TType& value)
{
    param::Transaction guard;
    if (paramdefault::same(leaf->get(), value))
        return false;
    File::requestSessionSync(leaf);
    return leaf->Base::setValue(value);
}

// The flags of the window inputs: live updated on a conventional or TOFD scan.
param::Param::WidgetProps windowFlags(const Scan* scan)
{
    param::Transaction guard;
    const int kind = int(scan->type.get().value());
    int flags = acquisitionShortMenu | playMode;
    if (kind == enums::Scan::Type::CONVENTIONAL || kind == enums::Scan::Type::TOFD)
        flags |= P::WP_LIVE_UPDATED;
    return param::Param::WidgetProps(flags);
}

} // namespace

ZOR_PARAM_TEXTS_DEFINE(Scan::AcquisitionFreqSelect, LeafInput, acquisitionFreqSelectTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::TravelMode, LeafInput, travelModeTexts)
ZOR_PARAM_NAMES_DEFINE(Scan::StartPath, Child, startPathTexts)
ZOR_PARAM_NAMES_DEFINE(Scan::RangePath, Child, rangePathTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::StopPath, Child, stopPathTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::Translate, Child, translateTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::BucketsPerBeam, Child, bucketsPerBeamTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::SubSamplingSelector, Child, subSamplingSelectorTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::SubSampling, Child, subSamplingTexts)
ZOR_PARAM_TEXTS_DEFINE(Scan::SamplesPerMm, Child, samplesPerMmTexts)

// ---------------------------------------------------------------------------------------------------------------
// Clock

Scan::AcquisitionFreqSelect::AcquisitionFreqSelect(Scan* scan, const QString& name)
    : LeafInput(scan, name, TType(enums::ClockFrequency::E(0)))
    , m_scan(scan)
    , m_inspection(&Config::configOf(scan)->inspection())
{
    param::Transaction guard;
    m_inspection->device.subscribe(
        this, QStringList{scan->isPA() ? QStringLiteral("pa/acqFreqsStr") : QStringLiteral("ut/acqFreqsStr")});
    scan->probeNameTx.subscribe(this, QStringList{QStringLiteral("frequency")});
    applyDefaultValue(*this);
}

Scan::AcquisitionFreqSelect::~AcquisitionFreqSelect()
{
    param::Transaction guard;
    m_inspection->device.unsubscribe(this);
    m_scan->probeNameTx.unsubscribe(this);
}

sampling::ClockSet Scan::AcquisitionFreqSelect::availableClocks() const
{
    param::Transaction guard;
    try {
        const device::UT* ut = m_inspection->device.item();
        const device::UT::SubCircuit* circuit = m_scan->isPA() ? ut->pa : ut->ut;
        return circuit->acqFreqs->get();
    } catch (const param::ChildNotFoundException&) {
        return sampling::clocksWithoutDevice();
    }
}

Scan::AcquisitionFreqSelect::TType Scan::AcquisitionFreqSelect::defaultValue() const
{
    param::Transaction guard;
    const sampling::ClockSet available = availableClocks();
    bool hasProbe = true;
    double frequency = 0;
    try {
        frequency = m_scan->probeNameTx.item()->frequency.get().value();
    } catch (const param::ChildNotFoundException&) {
        hasProbe = false;
    }
    return TType(sampling::defaultClock(available, hasProbe, frequency));
}

bool Scan::AcquisitionFreqSelect::isInRange(const TType& value) const
{
    if (!LeafInput::isInRange(value))
        return false;
    return availableClocks().contains(enums::ClockFrequency::E(int(value.value())));
}

bool Scan::AcquisitionFreqSelect::isUiEnabled() const
{
    param::Transaction guard;
    if (isValid() && availableClocks().size() < 2)
        return false;
    return isEnabled() && !isLocked();
}

QDomElement Scan::AcquisitionFreqSelect::toElement(param::ParamDoc& document) const
{
    // A replacing scan chooses its clock for itself.
    if (document.role() == param::ParamDoc::replacement)
        return Param::toElement(document);
    return LeafInput::toElement(document);
}

Scan::AcquisitionFreq::AcquisitionFreq(Scan* scan, const QString& name)
    : Child(scan, name, true)
{
    param::Transaction guard;
    addInput(&scan->acquisitionFreqSelect);
}

Scan::AcquisitionFreq::~AcquisitionFreq() = default;

bool Scan::AcquisitionFreq::recalculate() const
{
    storedValue() = TType(sampling::clockFrequency(int(scan()->acquisitionFreqSelect.get().value())));
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Window

Scan::TravelMode::TravelMode(Scan* scan, const QString& name)
    : LeafInput(scan, name)
{
    param::Transaction guard;
    applyDefaultValue(*this);
}

Scan::TravelMode::~TravelMode() = default;

Scan::StartPath::StartPath(Scan* scan, const QString& name)
    : Child(scan, name, TType(0), true)
{
    param::Transaction guard;
    addDependency(&scan->iftActive);
}

Scan::StartPath::~StartPath() = default;

bool Scan::StartPath::setValue(const TType& value)
{
    return setWithSessionSync<LeafInput>(this, value);
}

void Scan::StartPath::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    if (dependency && !dependency->isOnDeathRow() && dependency == &scan()->iftActive &&
        bool(scan()->iftActive.get()) && setValue(TType(0)))
        return;
    Child::notifyDependencyAffected(dependency);
}

bool Scan::StartPath::isEnabled(const Param* child) const
{
    param::Transaction guard;
    return !bool(scan()->iftActive.get()) && Child::isEnabled(child);
}

QString Scan::StartPath::helpString() const
{
    return QCoreApplication::translate(startPathTexts.context, startPathTexts.help);
}

QString Scan::StartPath::helpFile() const
{
    return QCoreApplication::translate(startPathTexts.context, startPathTexts.page);
}

Scan::StartPath::WidgetProps Scan::StartPath::widgetProperties() const
{
    return windowFlags(scan());
}

Scan::RangePath::RangePath(Scan* scan, const QString& name)
    : Child(scan, name, TType(0), true)
{
    param::Transaction guard;
    addDependency(&scan->velocity);
    applyDefaultValue(*this);
}

Scan::RangePath::~RangePath() = default;

bool Scan::RangePath::setValue(const TType& value)
{
    return setWithSessionSync<LeafInput>(this, value);
}

Scan::RangePath::TType Scan::RangePath::min() const
{
    param::Transaction guard;
    return TType(scan()->velocity.get().value());
}

QString Scan::RangePath::helpString() const
{
    return QCoreApplication::translate(rangePathTexts.context, rangePathTexts.help);
}

QString Scan::RangePath::helpFile() const
{
    return QCoreApplication::translate(rangePathTexts.context, rangePathTexts.page);
}

Scan::RangePath::WidgetProps Scan::RangePath::widgetProperties() const
{
    return windowFlags(scan());
}

Scan::StopPath::StopPath(Scan* scan, const QString& name)
    : Child(scan, name, true)
{
    param::Transaction guard;
    addInput(&scan->rangePath);
    addInput(&scan->startPath);
}

Scan::StopPath::~StopPath() = default;

bool Scan::StopPath::recalculate() const
{
    storedValue() = TType(scan()->startPath.get().value() + scan()->rangePath.get().value());
    return true;
}

Scan::Translate::Translate(Scan* scan, const QString& name)
    : Child(scan, name, TType(0), true)
{
    param::Transaction guard;
    setValue(TType(0));
}

Scan::Translate::~Translate() = default;

bool Scan::Translate::isShown() const
{
    param::Transaction guard;
    const Scan* s = scan();
    const bool tofd = int(s->type.get().value()) == enums::Scan::Type::TOFD;
    try {
        const Probe* probe = s->probeNameTx.item();
        const Wedge* wedge = probe->wedge();
        if (wedge->classType() != 0 && probe->classType() == 2)
            return !tofd;
        return bool(s->pitchCatch.get()) && !tofd;
    } catch (const std::exception&) {
        // No probe selected, or a probe without a wedge.
        return true;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Sampling

Scan::BucketsPerBeam::BucketsPerBeam(Scan* scan, const QString& name, bool theoretical)
    : Child(scan, name)
    , m_theoretical(theoretical)
{
    param::Transaction guard;
    addInput(&scan->acquisitionFreq);
    if (!theoretical)
        addInput(&scan->subSampling);
    addInput(&scan->velocity);
    addInput(&scan->rangePath);
    addDependency(&Config::configOf(scan)->productMap());
}

Scan::BucketsPerBeam::~BucketsPerBeam() = default;

bool Scan::BucketsPerBeam::recalculate() const
{
    const Scan* s = scan();
    const unsigned ratio = m_theoretical ? 1u : unsigned(s->subSampling.get().value());
    unsigned buckets = 0;
    const bool counted = sampling::bucketsPerBeam(s->rangePath.get().value(), s->velocity.get().value(),
                                                  s->acquisitionFreq.get().value(), ratio, buckets);
    storedValue() = TType(buckets);
    return counted;
}

Scan::BucketsPerBeam::TType Scan::BucketsPerBeam::max() const
{
    if (m_theoretical)
        return TType(std::numeric_limits<unsigned int>::max());
    const QString key = scanOf(this)->isUT() ? QStringLiteral("limitsUT/bucketsPerBeamMax")
                                             : QStringLiteral("limitsPA/bucketsPerBeamMax");
    return TType(unsigned(productLimit(this, key, 8192)));
}

Scan::SubSamplingSelector::SubSamplingSelector(Scan* scan, const QString& name)
    : Child(scan, name)
{
    param::Transaction guard;
    addDependency(&scan->subSamplingAutoValue);
    if (!isLocked())
        setValue(defaultValue());
}

Scan::SubSamplingSelector::~SubSamplingSelector() = default;

bool Scan::SubSamplingSelector::setValue(const TType& value)
{
    return setWithSessionSync<LeafInput>(this, value);
}

QString Scan::SubSamplingSelector::autoText() const
{
    param::Transaction guard;
    return QCoreApplication::translate("Parameter::SubSamplingSelector", "Auto: 1:%1")
        .arg(unsigned(scan()->subSamplingAutoValue.get().value()));
}

QString Scan::SubSamplingSelector::contentsString() const
{
    param::Transaction guard;
    if (int(get().value()) == enums::Scan::SubSampling::AUTO)
        return autoText();
    return Child::contentsString();
}

param::Leaf::ChoiceList Scan::SubSamplingSelector::enumValues(bool onlyInRange) const
{
    param::Transaction guard;
    ChoiceList choices = Child::enumValues(onlyInRange);
    if (int(get().value()) == enums::Scan::SubSampling::AUTO && !choices.isEmpty())
        choices.last().first = autoText();
    return choices;
}

void Scan::SubSamplingSelector::fromElement(const QDomElement& element)
{
    const unsigned version = versionAttribute(element);
    if (version == elementVersion()) {
        Child::fromElement(element);
        return;
    }
    // Older elements stored the automatic choice as "auto".
    Child::fromElement(version <= 1 ? withStoredValueRenamed(element, QStringLiteral("auto"),
                                                             enums::Scan::SubSampling::strings.list().value(
                                                                 enums::Scan::SubSampling::AUTO))
                                    : element);
}

Scan::SubSampling::SubSampling(Scan* scan, const QString& name)
    : Child(scan, name)
{
    param::Transaction guard;
    addInput(&scan->subSamplingSelector);
    addInput(&scan->subSamplingAutoValue);
}

Scan::SubSampling::~SubSampling() = default;

QString Scan::SubSampling::uiNameMedium() const
{
    return QCoreApplication::translate(subSamplingTexts.context, "Sub-Sampling");
}

bool Scan::SubSampling::recalculate() const
{
    const Scan* s = scan();
    storedValue() = TType(sampling::subSamplingRatio(int(s->subSamplingSelector.get().value()),
                                                     unsigned(s->subSamplingAutoValue.get().value())));
    return true;
}

Scan::SamplesPerBeam::SamplesPerBeam(Scan* scan, const QString& name)
    : Child(scan, name)
{
    param::Transaction guard;
    addInput(&scan->bucketsPerBeam);
    addInput(&scan->subSampling);
}

Scan::SamplesPerBeam::~SamplesPerBeam() = default;

bool Scan::SamplesPerBeam::recalculate() const
{
    // Saturates instead of wrapping, so that no huge ratio reads as a short A-scan.
    const quint64 samples =
        quint64(unsigned(scan()->bucketsPerBeam.get().value())) * unsigned(scan()->subSampling.get().value());
    storedValue() = TType(unsigned(std::min<quint64>(samples, std::numeric_limits<unsigned>::max())));
    return true;
}

Scan::SamplesPerMm::SamplesPerMm(Scan* scan, const QString& name)
    : Child(scan, name, true)
{
    param::Transaction guard;
    addInput(&scan->bucketsPerBeam);
    addInput(&scan->rangePath);
}

Scan::SamplesPerMm::~SamplesPerMm() = default;

bool Scan::SamplesPerMm::recalculate() const
{
    const double range = scan()->rangePath.get().value();
    const double buckets = double(unsigned(scan()->bucketsPerBeam.get().value()));
    // A zero range (only ever loaded, never accepted) counts no resolution rather than an infinite one.
    storedValue() = TType(range > 0 ? buckets / range : 0.0);
    return true;
}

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
    storedValue() =
        TType(std::max(scan()->minPowerSafePulsePeriod.get().value(), scan()->minLatencySafePulsePeriod.get().value()));
    return true;
}

Scan::MaxPRF::MaxPRF(Scan* scan, const QString& name)
    : Child(scan, name, true)
{
    param::Transaction guard;
    addInput(&Config::configOf(scan)->productMap());
    addInput(&scan->minPulsePeriod);
}

bool Scan::MaxPRF::recalculate() const
{
    const double f = 1.0 / (scan()->minPulsePeriod.get().value() / 1000000.0);
    double cap = 5000;
    try {
        cap = productLimit(this, scan()->isUT() ? QStringLiteral("limitsUT/prfMax") : QStringLiteral("limitsPA/prfMax"),
                           5000.0);
    } catch (const param::ChildNotFoundException&) {
        cap = 5000;
    }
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
    m_prfControlWatcher.addDependency(&scan->prfControl);
}

Scan::ManualPRF::~ManualPRF() = default;

Scan::PRF::PRF(Scan* scan, const QString& name)
    : Child(scan, name)
{
    param::Transaction guard;
    addInput(&scan->maxPrf);
    addInput(&scan->prfControl);
    addInput(&scan->prfWithoutPhantomEcho);
    addInput(&scan->manualPrf);
}

bool Scan::PRF::recalculate() const
{
    Scan* s = scan();
    if (int(s->prfControl.get().value()) != enums::Scan::PRFControl::AUTOMATIC)
        storedValue() = s->manualPrf.get();
    else
        storedValue() = TType(std::min(s->maxPrf.get().value(), s->prfWithoutPhantomEcho.get().value()));
    return true;
}

} // namespace zor::config

SubSamplingAutoValue::SubSamplingAutoValue(zor::config::Scan* scan, const QString& name)
    : LeafOutput(scan, name)
    , m_scan(scan)
{
    zor::param::Transaction guard;
    addInput(&scan->theoBucketsPerBeam);
    addInput(&scan->rangePath);
}

SubSamplingAutoValue::~SubSamplingAutoValue() = default;

bool SubSamplingAutoValue::recalculate() const
{
    storedValue() = TType(zor::config::sampling::autoSubSampling(unsigned(m_scan->theoBucketsPerBeam.get().value()),
                                                                 m_scan->rangePath.get().value()));
    return true;
}
