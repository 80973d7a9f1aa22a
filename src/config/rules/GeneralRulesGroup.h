#pragma once

#include "config/rules/BeamformerEncoderMaxSpeed.h"
#include "config/rules/HighPrf.h"
#include "config/rules/HighScanPower.h"
#include "config/rules/HighVoltage.h"
#include "config/rules/InterfaceTriggering.h"
#include "config/rules/NonDefaultAcqFreq.h"
#include "config/probe/ProbesPinOverlap.h"
#include "config/file/RecordingDevice.h"
#include "config/rules/RulesGroup.h"
#include "config/scan/Sampling.h"

namespace zor::config {

// The advisory rules of an open file, the only way the summary and the report reach them. Built after the file's
// configuration, which the rules watch.
class GeneralRulesGroup : public RulesGroup
{
    ZOR_PARAM_TYPE_NAMES(config::GeneralRulesGroup, RulesGroup)

public:
    GeneralRulesGroup(param::Param* parent, const QString& name);
    ~GeneralRulesGroup() override;

    // In child order; members are destroyed in the reverse order.
    ProbesPinOverlap probesPinOverlap;
    NonDefaultAcqFreq acqFreqRule;
    HighScanPower scanPowerRule;
    HighVoltage highVoltage;
    HighPrf prfRule;
    Sampling samplingRule;
    InterfaceTriggering iftRule;
    RecordingDevice recordingDeviceRule;
    BeamformerEncoderMaxSpeed beamformerEncoderMaxSpeed;
};

} // namespace zor::config
