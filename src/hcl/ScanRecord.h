#pragma once

#include "hcl/ScanAcqConfig.h"
#include "hcl/ScanBaseConfig.h"

namespace zor::hcl {

// One scan of a device's scan list: its base configuration and its acquisition settings.
struct ScanRecord
{
    ScanBaseConfig base;
    ScanAcqConfig acquisition;
};

} // namespace zor::hcl
