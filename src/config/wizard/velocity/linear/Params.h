#pragma once

#include "param/Param.h"

namespace zor::config::wizard::velocity::linear {

// The velocity calibration wizard's settings that only linear scans have.
class Params : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(wizard::velocity::linear::Params, param::Param)

public:
    using Param::Param;
    ~Params() override = default;
};

} // namespace zor::config::wizard::velocity::linear
