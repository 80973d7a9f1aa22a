#include "config/GeneralRulesGroup.h"

namespace zor::config {

GeneralRulesGroup::GeneralRulesGroup(param::Param* parent, const QString& name)
    : RulesGroup(parent, name)
    , probesPinOverlap(this, QStringLiteral("probesPinOverlap"))
    , scanPowerRule(this, QStringLiteral("scanPowerRule"))
    , highVoltage(this, QStringLiteral("highVoltage"))
    , recordingDeviceRule(this, QStringLiteral("recordingDeviceRule"))
{
    // The warnings are listed in this order, the voltage before the scan power.
    addRule(&probesPinOverlap);
    addRule(&highVoltage);
    addRule(&scanPowerRule);
    addRule(&recordingDeviceRule);
}

GeneralRulesGroup::~GeneralRulesGroup() = default;

} // namespace zor::config
