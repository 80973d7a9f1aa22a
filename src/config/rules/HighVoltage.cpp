#include "config/rules/HighVoltage.h"

#include "config/Config.h"
#include "config/inspection/Inspection.h"
#include "math/NumericUtilities.h"
#include "param/Transaction.h"

#include <QCoreApplication>

namespace zor::config {

namespace {

constexpr double highVoltage = 200;

} // namespace

HighVoltage::HighVoltage(param::Param* parent, const QString& name)
    : Rule(parent, name)
{
    param::Transaction guard;
    Inspection& inspection = configuration().inspection();
    addDependency(&inspection.voltageMono);
    addDependency(&inspection.voltagePA);
}

HighVoltage::~HighVoltage() = default;

bool HighVoltage::isHigh(double volts)
{
    return volts >= highVoltage || math::fuzzyCompare(volts, highVoltage, 1e-9);
}

bool HighVoltage::recalculate() const
{
    const Inspection& inspection = configuration().inspection();
    bool holds = true;
    if (inspection.voltageMono.isEnabled() && isHigh(inspection.voltageMono.get().value()))
        holds = false;
    else if (inspection.voltagePA.isEnabled())
        holds = !isHigh(inspection.voltagePA.get().value());
    storedValue() = BaseType<bool>(holds);
    return true;
}

QString HighVoltage::description() const
{
    return QCoreApplication::translate("Parameter::HighVoltage", "High Voltage (>200V)");
}

QStringList HighVoltage::messages() const
{
    return {QCoreApplication::translate(
        "HighVoltage",
        "Constantly using voltage > 200V may cause premature probe wear, especially for high freq. probes.")};
}

} // namespace zor::config
