#pragma once

#include "config/BeamformerEncoderMaxSpeed.h"
#include "config/HighPrf.h"
#include "config/HighScanPower.h"
#include "config/HighVoltage.h"
#include "config/InterfaceTriggering.h"
#include "config/NonDefaultAcqFreq.h"
#include "config/ProbesPinOverlap.h"
#include "config/RecordingDevice.h"
#include "config/RulesGroup.h"
#include "config/Sampling.h"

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
