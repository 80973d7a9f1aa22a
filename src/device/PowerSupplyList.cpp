/*
 * Gives names to the first three positions of a supply list, so the order of its children decides
 * which supply is which.
 */
#include "device/PowerSupplyList.h"

#include "param/Transaction.h"

namespace zor::device {

PowerSupplyList::PowerSupplyList(param::Param* parent, const QString& name)
    : ParamListT<PowerSupply>(parent, name)
{}

PowerSupply* PowerSupplyList::linePower() const
{
    return (*this)[0u];
}

PowerSupply* PowerSupplyList::firstBattery() const
{
    return (*this)[1u];
}

PowerSupply* PowerSupplyList::secondBattery() const
{
    return (*this)[2u];
}

bool PowerSupplyList::isLinePowerOnline() const
{
    // One transaction spans finding the supply and reading its flag.
    param::Transaction guard;
    return linePower()->online->get().value();
}

} // namespace zor::device
