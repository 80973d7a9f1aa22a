#include "config/inspection/Inspection.h"

#include "config/Config.h"
#include "config/inspection/EncodersConfig.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/ChildNotFoundException.h"
#include "param/leaf/LeafOutputImpl.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace zor::config {

namespace {

const ParamTexts maxFrameRateTexts{"Parameter::MaxFrameRate",
                                   QT_TRANSLATE_NOOP("Parameter::MaxFrameRate", "Target Enc. Rate"),
                                   QT_TRANSLATE_NOOP("Parameter::MaxFrameRate", "Target Encoding Rate"),
                                   QT_TRANSLATE_NOOP("Parameter::MaxFrameRate",
                                                     "Limits acquisition rate for encoderless inspections. This helps "
                                                     "save battery life, but can limit the PRF."),
                                   QT_TRANSLATE_NOOP("Parameter::MaxFrameRate", "help/en/target_encoder_rate.html"),
                                   2};
const ParamTexts dataResTexts{"Parameter::DataRes",
                              QT_TRANSLATE_NOOP("Parameter::DataRes", "Data Res"),
                              QT_TRANSLATE_NOOP("Parameter::DataRes", "Data Resolution"),
                              QT_TRANSLATE_NOOP("Parameter::DataRes", "8 bit (256) or 16 bit (65536)."),
                              QT_TRANSLATE_NOOP("Parameter::DataRes", "help/en/inspection_data_res.html"),
                              -1};
const ParamTexts encodedFileSizeTexts{
    "Parameter::EncodedFileSize",
    QT_TRANSLATE_NOOP("Parameter::EncodedFileSize", "Data File Size"),
    QT_TRANSLATE_NOOP("Parameter::EncodedFileSize", "Data File Size"),
    QT_TRANSLATE_NOOP("Parameter::EncodedFileSize", "The resulting file size."),
    QT_TRANSLATE_NOOP("Parameter::EncodedFileSize", "help/en/encoder_data_file_size.html"),
    -1};
const ParamTexts encodingSpeedPhysicMaxTexts{
    "Parameter::EncodingSpeedPhysicMax",
    QT_TRANSLATE_NOOP("Parameter::EncodingSpeedPhysicMax", "Max Phys. Enc. Speed"),
    QT_TRANSLATE_NOOP("Parameter::EncodingSpeedPhysicMax", "Max Physical Encoding Speed"),
    QT_TRANSLATE_NOOP("Parameter::EncodingSpeedPhysicMax",
                      "Evaluation of the maximal encoding speed based on physics, when working at 100% duty cycle."),
    QT_TRANSLATE_NOOP("Parameter::EncodingSpeedPhysicMax", "help/en/encoder_max_enc_speed.html"),
    -1};
const ParamTexts encoderTriggerTexts{
    "Parameter::Trigger",
    QT_TRANSLATE_NOOP("Parameter::Trigger", "Trigger at"),
    nullptr,
    QT_TRANSLATE_NOOP("Parameter::Trigger", "Trigger scan continuously or according to the encoder position."),
    QT_TRANSLATE_NOOP("Parameter::Trigger", "help/en/encoder_scan_index_trigger_at.html"),
    2};

constexpr double largest = std::numeric_limits<double>::max();

const QStringList& bufferSizePaths()
{
    static const QStringList paths{QStringLiteral("bufferSize")};
    return paths;
}

bool isEncoded(const Inspection* inspection)
{
    return inspection->config()->encoders().setup.isEncoded();
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Target frame rate

ZOR_PARAM_TEXTS_DEFINE(Inspection::MaxFrameRate, LeafInput, maxFrameRateTexts)
ZOR_PARAM_TEXTS_DEFINE(Inspection::DataRes, LeafOutput, dataResTexts)
ZOR_PARAM_TEXTS_DEFINE(Inspection::EncodedFileSize, LeafOutput, encodedFileSizeTexts)
ZOR_PARAM_TEXTS_DEFINE(Inspection::EncodingSpeedPhysicMax, LeafOutput, encodingSpeedPhysicMaxTexts)
ZOR_PARAM_TEXTS_DEFINE(Inspection::EncoderTrigger, LeafOutput, encoderTriggerTexts)

Inspection::MaxFrameRate::MaxFrameRate(Inspection* inspection, const QString& name)
    : LeafInput(inspection, name, TType(0))
    , m_inspection(inspection)
{
    param::Transaction guard;
    setValue(defaultValue());
    Config* config = inspection->config();
    addDependency(&config->encoders().setup);
    addDependency(&config->paut());
    addDependency(&config->productId());
}

Inspection::MaxFrameRate::~MaxFrameRate() = default;

QList<double> Inspection::MaxFrameRate::ratesFor(const ProductMapValue& productMap, bool conventionalOnly)
{
    const QString section = conventionalOnly ? QStringLiteral("limitsUT") : QStringLiteral("limitsPA");
    const auto rate = [&](const char* key, unsigned fallback) {
        const QVariant stored = productMap.value(section + QLatin1Char('/') + QLatin1String(key));
        return double(stored.isValid() ? stored.toUInt() : fallback);
    };
    return {rate("FrameRateLow", 10), rate("FrameRateMid", 15), rate("FrameRateHigh", 25), largest};
}

double Inspection::MaxFrameRate::snapped(double value, const QList<double>& rates)
{
    for (const double rate : rates) {
        if (rate > value || std::fabs(value - rate) <= 1e-9)
            return rate;
    }
    return 0;
}

QList<double> Inspection::MaxFrameRate::rates() const
{
    param::Transaction guard;
    const Config* config = m_inspection->config();
    return ratesFor(config->productMap().get(), config->paut().get().value() == enums::PAUT::UT);
}

bool Inspection::MaxFrameRate::setValue(const TType& value)
{
    param::Transaction guard;
    const double rate = snapped(value.value(), rates());
    if (std::fabs(get().value() - rate) <= 1e-9)
        return false;
    File::requestSessionSync(this);
    if (isLocked())
        return false;
    return LeafInput::setValue(TType(rate));
}

Inspection::MaxFrameRate::TType Inspection::MaxFrameRate::defaultValue() const
{
    return TType(rates().at(1));
}

Inspection::MaxFrameRate::TType Inspection::MaxFrameRate::normalise(const TType& value) const
{
    return TType(snapped(value.value(), rates()));
}

bool Inspection::MaxFrameRate::isEnumerable() const
{
    return true;
}

param::Leaf::ChoiceList Inspection::MaxFrameRate::enumValues(bool /*onlyInRange*/) const
{
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("Parameter::MaxFrameRate", "Low"), QT_TRANSLATE_NOOP("Parameter::MaxFrameRate", "Mid"),
        QT_TRANSLATE_NOOP("Parameter::MaxFrameRate", "High"), QT_TRANSLATE_NOOP("Parameter::MaxFrameRate", "Max")};
    const QList<double> list = rates();
    ChoiceList choices;
    for (int i = 0; i < list.size(); ++i)
        choices.append(Choice(QCoreApplication::translate("Parameter::MaxFrameRate", names[i]), QVariant(list.at(i))));
    return choices;
}

bool Inspection::MaxFrameRate::isShown() const
{
    param::Transaction guard;
    return !isEncoded(m_inspection) && LeafInput::isShown();
}

void Inspection::MaxFrameRate::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    const Config* config = m_inspection->config();
    const EncodersConfig::Setup& setup = config->encoders().setup;
    if (dependency == &setup && !setup.isEncoded()) {
        if (setValue(defaultValue()))
            return;
    } else if (dependency == &config->paut()) {
        // The other section's choices: the current rate snaps to one of them.
        if (setValue(get()))
            return;
    }
    LeafInput::notifyDependencyAffected(dependency);
}

// ---------------------------------------------------------------------------------------------------------------
// Frame size and count

Inspection::FrameSize::FrameSize(Inspection* inspection, const QString& name, bool withUi)
    : LeafOutput(inspection, name, withUi)
    , m_inspection(inspection)
{
    param::Transaction guard;
    addDependency(&inspection->config()->scans());
    inspection->device.subscribe(this, bufferSizePaths());
}

Inspection::FrameSize::~FrameSize()
{
    param::Transaction guard;
    m_inspection->device.unsubscribe(this);
}

Inspection::FrameSize::TType Inspection::FrameSize::max() const
{
    param::Transaction guard;
    try {
        return TType(m_inspection->device.item()->bufferSize->get().value() / 2);
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(
            QStringLiteral("virtual zor::datatype::DataSize zor::config::Inspection::FrameSize::max() const") +
            QStringLiteral(" ut device not found: ") + e.message());
        return TType(largest);
    }
}

bool Inspection::FrameSize::recalculate() const
{
    double size = 0;
    auto* self = const_cast<FrameSize*>(this);
    for (Scan* scan : std::as_const(m_inspection->config()->scans()).children()) {
        self->addDependency(&scan->dataSize);
        size += scan->dataSize.get().value();
    }
    storedValue() = TType(size);
    return true;
}

Inspection::FrameQty::FrameQty(Inspection* inspection, const QString& name)
    : LeafRTInput(inspection, name, TType(0u))
    , m_inspection(inspection)
{
    param::Transaction guard;
    Config* config = inspection->config();
    addDependency(&config->encoders().setup);
    addDependency(&config->encoders().frameQty);
    addDependency(&config->analysis());
}

Inspection::FrameQty::~FrameQty() = default;

void Inspection::FrameQty::notifyDependencyAffected(const Param* /*dependency*/)
{
    param::Transaction guard;
    const Config* config = m_inspection->config();
    if (isEncoded(m_inspection))
        setValue(TType(config->encoders().frameQty.get().value()));
    else if (!config->analysis().get().value())
        setValue(TType(0u));
}

bool Inspection::FrameQty::isEnabled(const Param* child) const
{
    if (child == this)
        return isEncoded(m_inspection);
    return LeafRTInput::isEnabled(child);
}

bool Inspection::FrameQty::isUiEnabled() const
{
    return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Frame time and rate

Inspection::FrameAcqDuration::FrameAcqDuration(Inspection* inspection, const QString& name, bool withUi)
    : LeafOutput(inspection, name, withUi)
    , m_inspection(inspection)
{
    param::Transaction guard;
    ScanList& scans = inspection->config()->scans();
    addDependency(&scans);
    for (Scan* scan : std::as_const(scans).children())
        addDependency(&scan->duration);
}

Inspection::FrameAcqDuration::~FrameAcqDuration() = default;

void Inspection::FrameAcqDuration::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    const ScanList& scans = m_inspection->config()->scans();
    if (dependency == &scans) {
        for (Scan* scan : scans.children())
            addDependency(&scan->duration);
    }
    invalidate();
}

bool Inspection::FrameAcqDuration::recalculate() const
{
    double sum = 0;
    for (const Scan* scan : std::as_const(m_inspection->config()->scans()).children())
        sum += scan->duration.get().value();
    storedValue() = TType(sum);
    return true;
}

Inspection::MaxEffectiveFrameRate::MaxEffectiveFrameRate(Inspection* inspection, const QString& name, bool withUi)
    : LeafOutput(inspection, name, withUi)
    , m_inspection(inspection)
{
    param::Transaction guard;
    addDependency(inspection->maxFrameRate);
    addDependency(&inspection->frameAcqDuration);
    addDependency(&inspection->config()->encoders().setup);
}

Inspection::MaxEffectiveFrameRate::~MaxEffectiveFrameRate() = default;

double Inspection::MaxEffectiveFrameRate::rateFor(double acqDuration, double targetRate, bool encoded)
{
    // A target of 0 makes the shortest period infinite: no frame rate.
    const double shortestPeriod = encoded ? 0 : 1000000 / targetRate;
    if (std::fabs(acqDuration) <= 1e-9)
        return 0;
    const double period = acqDuration > shortestPeriod ? acqDuration : shortestPeriod;
    return 1 / (period / 1000000);
}

bool Inspection::MaxEffectiveFrameRate::recalculate() const
{
    storedValue() = TType(rateFor(m_inspection->frameAcqDuration.get().value(),
                                  m_inspection->maxFrameRate->get().value(), isEncoded(m_inspection)));
    return true;
}

Inspection::FrameDutyCycle::FrameDutyCycle(Inspection* inspection, const QString& name)
    : LeafOutput(inspection, name)
    , m_inspection(inspection)
{
    param::Transaction guard;
    addDependency(&inspection->config()->scans());
    addDependency(&inspection->maxEffectiveFrameRate);
}

Inspection::FrameDutyCycle::~FrameDutyCycle() = default;

double Inspection::FrameDutyCycle::dutyCycleFor(double listeningTime, double frameRate)
{
    return listeningTime / (1000000 / frameRate) * 100;
}

bool Inspection::FrameDutyCycle::recalculate() const
{
    double sum = 0;
    auto* self = const_cast<FrameDutyCycle*>(this);
    for (Scan* scan : std::as_const(m_inspection->config()->scans()).children()) {
        self->addDependency(&scan->stopPath);
        self->addDependency(&scan->velocity);
        self->addDependency(&scan->beamQty);
        const double velocity = scan->velocity.get().value();
        const double path = scan->stopPath.get().value();
        sum += double(scan->beamQty.get().value()) * (path / velocity);
    }
    storedValue() = TType(dutyCycleFor(sum, m_inspection->maxEffectiveFrameRate.get().value()));
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Encoded figures

Inspection::EncodingSpeedPhysicMax::EncodingSpeedPhysicMax(Inspection* inspection, const QString& name, bool withUi)
    : LeafOutput(inspection, name, withUi)
    , m_inspection(inspection)
{
    param::Transaction guard;
    EncodersConfig& encoders = inspection->config()->encoders();
    addDependency(&encoders.setup);
    addDependency(&encoders.scanAxis.step);
    addDependency(&inspection->maxEffectiveFrameRate);
    // Millimetres (or inches) per second.
    forceUnit(22);
}

Inspection::EncodingSpeedPhysicMax::~EncodingSpeedPhysicMax() = default;

bool Inspection::EncodingSpeedPhysicMax::isShown() const
{
    param::Transaction guard;
    return isEncoded(m_inspection);
}

bool Inspection::EncodingSpeedPhysicMax::recalculate() const
{
    const double step = m_inspection->config()->encoders().scanAxis.step.get().value();
    storedValue() = TType(step * m_inspection->maxEffectiveFrameRate.get().value() / 1000000);
    return true;
}

const QString& Inspection::EncodedFileSize::staticTypeName()
{
    static const QString name = ::zor::demangleTypeName(typeid(Inspection::EncodedFileSize).name(), false);
    return name;
}

const QString& Inspection::EncodedFileSize::staticTypePath()
{
    static const QString path = param::LeafT<datatype::DataSize>::staticTypePath() + QLatin1Char('[') +
                                param::LeafInput<datatype::DataSize>::staticTypeName() + QLatin1Char(']') +
                                QLatin1Char('[') + staticTypeName() + QLatin1Char(']');
    return path;
}

QString Inspection::EncodedFileSize::typeName() const
{
    return staticTypeName();
}

QString Inspection::EncodedFileSize::typePath() const
{
    return staticTypePath();
}

Inspection::EncodedFileSize::EncodedFileSize(Inspection* inspection, const QString& name, bool withUi)
    : LeafOutput(inspection, name, withUi)
    , m_inspection(inspection)
{
    param::Transaction guard;
    EncodersConfig& encoders = inspection->config()->encoders();
    addDependency(&encoders.setup);
    addDependency(&encoders.frameQty);
    addDependency(&inspection->frameSize);
}

Inspection::EncodedFileSize::~EncodedFileSize() = default;

bool Inspection::EncodedFileSize::isShown() const
{
    param::Transaction guard;
    return isEncoded(m_inspection);
}

bool Inspection::EncodedFileSize::recalculate() const
{
    const double size = m_inspection->frameSize.get().value();
    storedValue() = TType(size * double(m_inspection->config()->encoders().frameQty.get().value()));
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Encoder trigger

Inspection::EncoderTrigger::EncoderTrigger(Inspection* inspection, const QString& name)
    : LeafOutput(inspection, name)
    , m_inspection(inspection)
{
    param::Transaction guard;
    EncodersConfig& encoders = inspection->config()->encoders();
    addDependency(&inspection->config()->scans());
    addInput(&encoders.setup);
    invalidate();
    addInput(&encoders.scanAxis.coverage);
    invalidate();
    watchFirstScan();
}

Inspection::EncoderTrigger::~EncoderTrigger() = default;

void Inspection::EncoderTrigger::watchFirstScan()
{
    const ScanList& scans = m_inspection->config()->scans();
    const auto items = scans.children();
    if (items.isEmpty())
        return;
    Scan* first = items.first();
    addInput(&first->signalReprocessingQty);
    invalidate();
    addInput(&first->signalRectification);
    invalidate();
}

void Inspection::EncoderTrigger::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    // A new first scan is watched as the first one was.
    if (dependency == &m_inspection->config()->scans())
        watchFirstScan();
    LeafOutput::notifyDependencyAffected(dependency);
}

bool Inspection::EncoderTrigger::setValue(const TType& value)
{
    param::Transaction guard;
    const auto coverage = value.value() == enums::Encoder::Trigger::GRID_POSITION ? enums::Encoder::Coverage::SPOTS
                                                                                  : enums::Encoder::Coverage::SPAN;
    return m_inspection->config()->encoders().scanAxis.coverage.setValue(EncoderCoverageValue(coverage));
}

bool Inspection::EncoderTrigger::isShown() const
{
    param::Transaction guard;
    if (!m_inspection->config()->encoders().scanAxis.coverage.isShown())
        return false;
    return LeafOutput::isShown();
}

bool Inspection::EncoderTrigger::isUiEnabled() const
{
    param::Transaction guard;
    return m_inspection->config()->encoders().scanAxis.coverage.isUiEnabled() && isEnabled() && !isLocked();
}

int Inspection::EncoderTrigger::validate(QString& reason) const
{
    param::Transaction guard;
    const ScanList& scans = m_inspection->config()->scans();
    const auto items = scans.children();
    if (!items.isEmpty() && get().value() == enums::Encoder::Trigger::PRF) {
        const EncodersConfig::Setup& setup = m_inspection->config()->encoders().setup;
        if (setup.isEncoded()) {
            const Scan* scan = items.first();
            const bool single = items.size() == 1 && scan->signalReprocessingQty.get().value() <= 1 &&
                                scan->signalRectification.get().value() == enums::Scan::SignalRectification::FULL &&
                                scan->isUT();
            if (!single) {
                if (!reason.isNull())
                    reason += QCoreApplication::translate(
                        "Parameter::Trigger", "\"At PRF\" only works using a single non-averaged rectified UT scan");
                return 0;
            }
        }
        if (setup.get().value() == enums::Encoder::Setup::SCAN_AND_INDEX_AXES) {
            if (!reason.isNull())
                reason += QCoreApplication::translate(
                    "Parameter::Trigger", "\"At PRF\" is restricted to single axis encoding (Scan Axis Only).");
            return 0;
        }
    }
    return LeafOutput::validate(reason);
}

bool Inspection::EncoderTrigger::recalculate() const
{
    const int coverage = int(m_inspection->config()->encoders().scanAxis.coverage.get().value());
    storedValue() = TType(coverage == enums::Encoder::Coverage::SPOTS ? enums::Encoder::Trigger::GRID_POSITION
                                                                      : enums::Encoder::Trigger::PRF);
    return true;
}

} // namespace zor::config
