#include "config/rules/HighScanPower.h"

#include "config/Config.h"
#include "config/inspection/Inspection.h"
#include "math/NumericUtilities.h"
#include "param/Transaction.h"

#include <QCoreApplication>

namespace zor::config {

namespace {

constexpr double highDutyCycle = 40;

} // namespace

HighScanPower::HighScanPower(param::Param* parent, const QString& name)
    : Rule(parent, name)
{
    param::Transaction guard;
    addDependency(configuration().inspection().frameDutyCycle);
}

HighScanPower::~HighScanPower() = default;

bool HighScanPower::isUsual(double dutyCyclePercent)
{
    return dutyCyclePercent <= highDutyCycle || math::fuzzyCompare(dutyCyclePercent, highDutyCycle, 1e-9);
}

bool HighScanPower::recalculate() const
{
    storedValue() = BaseType<bool>(isUsual(configuration().inspection().frameDutyCycle->get().value()));
    return true;
}

QString HighScanPower::description() const
{
    return QCoreApplication::translate("Parameter::HighScanPower", "High scan power");
}

QStringList HighScanPower::messages() const
{
    return {QCoreApplication::translate("HighScanPower",
                                        "Power consumption above usual, expect shorter battery autonomy. Tip: Try "
                                        "lowering scan PRFs, max frame rate, or shortening inspection distances "
                                        "(start + range paths).")};
}

} // namespace zor::config
