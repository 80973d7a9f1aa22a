#include "config/probe/PulseType.h"

#include "config/Config.h"
#include "config/probe/Probe.h"
#include "param/Transaction.h"

#include <QCoreApplication>

PulseType::PulseType(zor::config::Probe* probe, const QString& name)
    : LeafInput(probe, name)
    , m_probe(probe)
{}

PulseType::~PulseType() = default;

QString PulseType::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::PulseType", "Pulse Type");
}

QString PulseType::helpString() const
{
    return QCoreApplication::translate("Parameter::PulseType", "Type of waveform used to excite the transducer.");
}

QString PulseType::helpFile() const
{
    return QCoreApplication::translate("Parameter::PulseType", "help/en/probe_pulse_type.html");
}

PulseType::TType PulseType::defaultValue() const
{
    const QString key = m_probe->isBuiltMono() ? QStringLiteral("limitsUT/probeOverrideDefaultPulseType")
                                               : QStringLiteral("limitsPA/probeOverrideDefaultPulseType");
    zor::param::Transaction guard;
    QString text = TType().toString();
    try {
        text = zor::config::Config::configOf(m_probe)->productMap().get().value(key, text).toString();
    } catch (const zor::config::Config::NotOnConfigException&) {
    }
    const int value = TType::strings().indexOf(text);
    return value < 0 ? TType() : TType(TType::EnumType(value));
}
