#include "config/Inspection.h"

#include "config/Config.h"
#include "device/Device.h"
#include "device/List.h"
#include "device/UtList.h"

namespace zor::config {

namespace {

// The local device's descriptions; none outside a tree with a local device.
param::ParamList* localUtList()
{
    try {
        return device::List::localDevice()->ut;
    } catch (const zor::Exception&) {
        return nullptr;
    }
}

} // namespace

Inspection::Device::Device(Inspection* inspection, const QString& name)
    : ItemSelection(inspection, name, localUtList())
{}

Inspection::Device::~Device() = default;

Inspection::Inspection(param::Param* parent, const QString& name)
    : Param(parent, name)
    , device(this, QStringLiteral("device"))
    , voltagePA(this, QStringLiteral("voltagePA"), datatype::ElectricPotential(100))
    , voltageMono(this, QStringLiteral("voltageMono"), datatype::ElectricPotential(100))
{}

Inspection::~Inspection() = default;

Inspection::TypeE Inspection::type() const
{
    return GROUP;
}

device::UT* Inspection::selectedDevice(param::Param* param)
{
    return Config::configOf(param)->inspection().device.item();
}

} // namespace zor::config
