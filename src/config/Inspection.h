#pragma once

#include "device/UT.h"
#include "param/LeafInput.h"
#include "param/ParamListItemSelection.h"
#include "param/ParamListT.h"

namespace zor::config {

// The inspection settings of a configuration: the selected hardware description and the pulser voltages.
class Inspection : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(Inspection, param::Param)

public:
    // The hardware description of the local device's "ut" list that the configuration runs on.
    class Device : public param::ParamListT<device::UT>::ItemSelection
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::Device, param::ParamListT<device::UT>::ItemSelection)

    public:
        Device(Inspection* inspection, const QString& name);
        ~Device() override;
    };

    class Voltage : public param::LeafInput<datatype::ElectricPotential>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::Voltage, param::LeafInput<datatype::ElectricPotential>)

    public:
        using LeafInput::LeafInput;
    };

    class VoltagePA : public Voltage
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::VoltagePA, Voltage)

    public:
        using Voltage::Voltage;
    };

    class VoltageMono : public Voltage
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::VoltageMono, Voltage)

    public:
        using Voltage::Voltage;
    };

    Inspection(param::Param* parent, const QString& name);
    ~Inspection() override;

    TypeE type() const override;

    // The selected hardware description of the configuration that holds the parameter.
    static device::UT* selectedDevice(param::Param* param);

    Device device;
    VoltagePA voltagePA;
    VoltageMono voltageMono;
};

} // namespace zor::config
