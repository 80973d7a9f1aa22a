#pragma once

#include "device/PowerSupply.h"

class TotalSystemPower;

namespace zor::device {

// The line power supply of a device; it also computes the power drawn from all the supplies of its list.
class LinePower : public PowerSupply
{
    ZOR_PARAM_TYPE_NAMES(zor::device::LinePower, zor::device::PowerSupply)

public:
    LinePower(param::Param* parent, const QString& name);

    TotalSystemPower* totalPower;
};

} // namespace zor::device
