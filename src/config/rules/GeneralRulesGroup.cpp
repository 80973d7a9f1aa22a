#include "config/rules/GeneralRulesGroup.h"

namespace zor::config {

GeneralRulesGroup::GeneralRulesGroup(param::Param* parent, const QString& name)
    : RulesGroup(parent, name)
    , probesPinOverlap(this, QStringLiteral("probesPinOverlap"))
    , acqFreqRule(this, QStringLiteral("acqFreqRule"))
    , scanPowerRule(this, QStringLiteral("scanPowerRule"))
    , highVoltage(this, QStringLiteral("highVoltage"))
    , prfRule(this, QStringLiteral("PrfRule"))
    , samplingRule(this, QStringLiteral("SamplingRule"))
    , iftRule(this, QStringLiteral("iftRule"))
    , recordingDeviceRule(this, QStringLiteral("recordingDeviceRule"))
    , beamformerEncoderMaxSpeed(this, QStringLiteral("beamformerEncoderMaxSpeed"))
{
    // The warnings are listed in this order, the voltage before the scan power.
    addRule(&probesPinOverlap);
    addRule(&acqFreqRule);
    addRule(&highVoltage);
    addRule(&scanPowerRule);
    addRule(&prfRule);
    addRule(&samplingRule);
    addRule(&iftRule);
    addRule(&recordingDeviceRule);
    addRule(&beamformerEncoderMaxSpeed);
}

GeneralRulesGroup::~GeneralRulesGroup() = default;

} // namespace zor::config
