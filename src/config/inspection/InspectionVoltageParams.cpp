#include "config/inspection/Inspection.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/InspectionDevFeatSel.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zor::config {

namespace {

constexpr double voltageLargest = std::numeric_limits<double>::max();

const QStringList& voltagePaths(bool phasedArray)
{
    // The voltage algorithms sit under the circuit's "power" group.
    static const QStringList pa{QStringLiteral("pa/voltageMin"), QStringLiteral("pa/power/maxVoltageAlgos"),
                                QStringLiteral("pa/voltageStep")};
    static const QStringList ut{QStringLiteral("ut/voltageMin"), QStringLiteral("ut/power/maxVoltageAlgos"),
                                QStringLiteral("ut/voltageStep")};
    return phasedArray ? pa : ut;
}

const device::UT::SubCircuit* circuitOf(const Inspection* inspection, bool phasedArray)
{
    const device::UT* ut = inspection->device.item();
    return phasedArray ? ut->pa : ut->ut;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Pulse widths

Inspection::MaxPulseWidth::MaxPulseWidth(Inspection* inspection, const QString& name, bool phasedArray)
    : LeafOutput(inspection, name, true)
    , m_inspection(inspection)
    , m_phasedArray(phasedArray)
{
    param::Transaction guard;
    addDependency(&inspection->config()->probes());
}

Inspection::MaxPulseWidth::~MaxPulseWidth() = default;

void Inspection::MaxPulseWidth::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    ProbeList& probes = m_inspection->config()->probes();
    if (dependency == &probes) {
        // Every probe of the kind, the earlier ones too: a probe may have changed its kind with the list.
        for (Probe* probe : std::as_const(probes).children()) {
            if (probe && probe->isMono() != m_phasedArray)
                inputWatcher().addDependency(probe->pulseWidth);
        }
    }
    invalidate();
}

bool Inspection::MaxPulseWidth::recalculate() const
{
    double widest = 0;
    for (const Probe* probe : std::as_const(m_inspection->config()->probes()).children()) {
        if (probe && probe->isMono() != m_phasedArray)
            widest = std::max(widest, probe->pulseWidth->get().value());
    }
    storedValue() = TType(widest);
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Voltages

Inspection::Voltage::Voltage(Inspection* inspection, const QString& name, bool phasedArray)
    : LeafInput(inspection, name, TType(0))
    , m_inspection(inspection)
    , m_phasedArray(phasedArray)
{}

Inspection::Voltage::~Voltage() = default;

double Inspection::Voltage::roundedToStep(double value, double step)
{
    if (!std::isfinite(value) || !std::isfinite(step) || step <= 0)
        return value;
    const double count = std::floor((std::fabs(value) + step / 2) / step);
    // Beyond 2^53 the count is no longer a whole number of steps.
    if (!(count <= 9007199254740992.0))
        return value;
    const double rounded = count * step;
    return value < 0 ? -rounded : rounded;
}

int Inspection::Voltage::decimalsOf(double step)
{
    int count = 0;
    while (count < 10 && step != std::trunc(step)) {
        step *= 10;
        ++count;
    }
    return count;
}

int Inspection::Voltage::decimals() const
{
    return decimalsOf(step().value());
}

bool Inspection::Voltage::setValue(const TType& value)
{
    param::Transaction guard;
    const double rounded = roundedToStep(value.value(), step().value());
    const double current = get().value();
    if (rounded == current)
        return false;
    File::requestSessionSync(this);
    if (isLocked() || std::fabs(current - rounded) <= 1e-9)
        return false;
    return LeafInput::setValue(TType(rounded));
}

Inspection::Voltage::TType Inspection::Voltage::min() const
{
    param::Transaction guard;
    try {
        return TType(circuitOf(m_inspection, m_phasedArray)->voltageMin->get().value());
    } catch (const param::ChildNotFoundException&) {
        return TType(-voltageLargest);
    }
}

Inspection::Voltage::TType Inspection::Voltage::step() const
{
    param::Transaction guard;
    try {
        return TType(circuitOf(m_inspection, m_phasedArray)->voltageStep->get().value());
    } catch (const param::ChildNotFoundException&) {
        return TType(1);
    }
}

Inspection::Voltage::TType Inspection::Voltage::max() const
{
    param::Transaction guard;
    try {
        const device::UT::SubCircuit* circuit = circuitOf(m_inspection, m_phasedArray);
        MaxPulseWidth* width = m_phasedArray ? m_inspection->maxPulseWidthPA : m_inspection->maxPulseWidthUT;
        return TType(circuit->power->maxVoltageAlgos->maxVoltage(width->get().value(),
                                                                 m_inspection->deviceFeaturesSelections()));
    } catch (const param::ChildNotFoundException&) {
        return TType(voltageLargest);
    }
}

bool Inspection::Voltage::isEnabled(const Param* child) const
{
    param::Transaction guard;
    const enums::PAUT::E mode = m_inspection->config()->paut().get().value();
    const bool enabled = m_phasedArray ? mode != enums::PAUT::UT : mode != enums::PAUT::PA;
    return enabled && LeafInput::isEnabled(child);
}

int Inspection::Voltage::validate(QString& reason) const
{
    param::Transaction guard;
    if (!isEnabled())
        return 2;
    return LeafInput::validate(reason);
}

Inspection::Voltage::WidgetProps Inspection::Voltage::widgetProperties() const
{
    return WidgetProps(WP_SHORTMENU_VISIBLE | WP_PLAYMODE_ENABLED | WP_LIVE_UPDATED);
}

QString Inspection::Voltage::helpFile() const
{
    // The page is translated in the context of each pulser's own texts.
    return m_phasedArray
               ? QCoreApplication::translate("Inspection::VoltagePA", "help/en/inspection_voltage_pa_mono.html")
               : QCoreApplication::translate("Inspection::VoltageMono", "help/en/inspection_voltage_pa_mono.html");
}

Inspection::VoltagePA::VoltagePA(Inspection* inspection, const QString& name)
    : Voltage(inspection, name, true)
{
    param::Transaction guard;
    setValue(TType(50));
    inspection->device.subscribe(this, voltagePaths(true));
    addDependency(&inspection->config()->paut());
    addDependency(inspection->maxPulseWidthPA);
    addDependency(&inspection->deviceFeaturesSelections());
}

Inspection::VoltagePA::~VoltagePA()
{
    param::Transaction guard;
    m_inspection->device.unsubscribe(this);
}

Inspection::VoltagePA::TType Inspection::VoltagePA::defaultValue() const
{
    return TType(50);
}

QString Inspection::VoltagePA::uiNameShort() const
{
    return QCoreApplication::translate("Inspection::VoltagePA", "Voltage Phased Ar.");
}

QString Inspection::VoltagePA::uiNameLong() const
{
    return QCoreApplication::translate("Inspection::VoltagePA", "Voltage Phased Array");
}

QString Inspection::VoltagePA::helpString() const
{
    return QCoreApplication::translate("Inspection::VoltagePA",
                                       "Adjusts the voltage of square-wave pulsing for phased-array scans.");
}

Inspection::VoltageMono::VoltageMono(Inspection* inspection, const QString& name)
    : Voltage(inspection, name, false)
{
    param::Transaction guard;
    setValue(min());
    inspection->device.subscribe(this, voltagePaths(false));
    addDependency(&inspection->config()->paut());
    addDependency(inspection->maxPulseWidthUT);
    addDependency(&inspection->deviceFeaturesSelections());
}

Inspection::VoltageMono::~VoltageMono()
{
    param::Transaction guard;
    m_inspection->device.unsubscribe(this);
}

Inspection::VoltageMono::TType Inspection::VoltageMono::defaultValue() const
{
    return min();
}

QString Inspection::VoltageMono::uiNameShort() const
{
    return QCoreApplication::translate("Inspection::VoltageMono", "Voltage Mono");
}

QString Inspection::VoltageMono::uiNameLong() const
{
    return QCoreApplication::translate("Inspection::VoltageMono", "Voltage Mono");
}

QString Inspection::VoltageMono::helpString() const
{
    return QCoreApplication::translate("Inspection::VoltageMono",
                                       "Adjusts the voltage of square-wave pulsing for mono element scans.");
}

} // namespace zor::config
