#pragma once

#include "param/LeafOutput.h"

// The share of time the pulsers of a scan are driven; its rule comes with the scan's power budget.
class ScanDutyCycle : public zor::param::LeafOutput<zor::datatype::Percent>
{
    ZOR_PARAM_TYPE_NAMES(ScanDutyCycle, zor::param::LeafOutput<zor::datatype::Percent>)

public:
    using LeafOutput::LeafOutput;
    ~ScanDutyCycle() override;
    bool recalculate() const override;
};
