#pragma once

#include "device/PowerSupply.h"

#include "param/list/ParamListT.h"

namespace zor::device {

// The power supplies of a device: line power first, then the batteries.
class PowerSupplyList : public param::ParamListT<PowerSupply>
{
    ZOR_PARAM_TYPE_NAMES(zor::device::PowerSupplyList, zor::param::ParamListT<zor::device::PowerSupply>)

public:
    PowerSupplyList(param::Param* parent, const QString& name);
    // Positions 0, 1 and 2; ChildNotFoundException when the list is shorter.
    PowerSupply* linePower() const;
    PowerSupply* firstBattery() const;
    PowerSupply* secondBattery() const;
    bool isLinePowerOnline() const;
};

} // namespace zor::device
