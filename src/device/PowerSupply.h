/*
 * Declares the supply type whose leaves the other power classes share: PowerSupplyList reads
 * online and TotalSystemPower sums energyRate.
 */
#pragma once

#include "param/leaf/LeafT.h"
#include "param/leaf/LeafTEnum.h"
#include "param/Param.h"

namespace zor::device {

// A power supply of a device: line power or a battery.
class PowerSupply : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(zor::device::PowerSupply, zor::param::Param)

public:
    using StringLeaf = param::LeafT<BaseType<QString>>;
    using BoolLeaf = param::LeafT<BaseType<bool>>;

    PowerSupply(param::Param* parent, const QString& name);

    StringLeaf* vendor;
    StringLeaf* model;
    StringLeaf* serial;
    param::LeafT<datatype::Percent>* percentage;
    BoolLeaf* present;
    param::EnumLeafT<enums::Device::BatteryState>* state;
    BoolLeaf* online;
    param::LeafT<datatype::ElectricPotential>* voltage;
    // Must exist before a TotalSystemPower is built, whose constructor at once depends on it;
    // LinePower gets this from its base constructor running first.
    param::LeafT<datatype::Power>* energyRate;
    param::LeafT<BaseType<int>>* type;
    StringLeaf* nativePath;
};

} // namespace zor::device
