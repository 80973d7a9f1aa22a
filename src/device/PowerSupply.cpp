/*
 * Fills a supply with its leaves, each a child of the supply under a fixed object name. Charge,
 * voltage and energy rate start at 0 and the flags at false until something sets them. LinePower
 * builds on this constructor, and TotalSystemPower reads the energy rate it creates.
 */
#include "device/PowerSupply.h"

namespace zor::device {

using param::LeafT;

PowerSupply::PowerSupply(param::Param* parent, const QString& name)
    : Param(parent, name)
{
    vendor = new StringLeaf(this, QStringLiteral("Vendor"));
    model = new StringLeaf(this, QStringLiteral("Model"));
    serial = new StringLeaf(this, QStringLiteral("Serial"));
    percentage = new LeafT<datatype::Percent>(this, QStringLiteral("Percentage"), datatype::Percent(0));
    present = new BoolLeaf(this, QStringLiteral("Present"), false);
    state = new param::EnumLeafT<enums::Device::BatteryState>(this, QStringLiteral("State"));
    online = new BoolLeaf(this, QStringLiteral("Online"), false);
    voltage = new LeafT<datatype::ElectricPotential>(this, QStringLiteral("Voltage"), datatype::ElectricPotential(0));
    energyRate = new LeafT<datatype::Power>(this, QStringLiteral("EnergyRate"), datatype::Power(0));
    type = new LeafT<BaseType<int>>(this, QStringLiteral("Type"), 0);
    nativePath = new StringLeaf(this, QStringLiteral("NativePath"));
    // These labels set the display name; the object names, such as Percentage, stay as given.
    voltage->setUiName(QStringLiteral("Voltage"));
    energyRate->setUiName(QStringLiteral("Energy Rate"));
    percentage->setUiName(QStringLiteral("Remaining Charge"));
}

} // namespace zor::device
