#pragma once

#include "device/UT.h"
#include "param/LeafInput.h"
#include "param/LeafOutput.h"
#include "param/LeafTEnum.h"
#include "param/ParamListItemSelection.h"
#include "param/ParamListT.h"

namespace zor::config {

using DataResolutionValue = param::EnumValueOf<enums::DataResolution>;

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

    // The sample width of the selected hardware: "8 bits" for a bucket of one byte, else "16 bits"; only 16 bits
    // are accepted.
    class DataRes : public param::LeafOutput<DataResolutionValue>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::DataRes, param::LeafOutput<DataResolutionValue>)

    public:
        DataRes(Inspection* inspection, const QString& name);
        ~DataRes() override;

        int validate(QString& reason) const override;
        bool recalculate() const override;

    private:
        Inspection* m_inspection;
    };

    // The phased-array channels that the selected hardware fires at once; at least 1.
    class PaAllowedActiveChannelQty : public param::LeafOutput<BaseType<unsigned int>>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::PaAllowedActiveChannelQty, param::LeafOutput<BaseType<unsigned int>>)

    public:
        PaAllowedActiveChannelQty(Inspection* inspection, const QString& name);
        ~PaAllowedActiveChannelQty() override;

        TType min() const override;
        bool recalculate() const override;

    private:
        Inspection* m_inspection;
    };

    class PaVirtualChannelQty : public param::LeafOutput<BaseType<unsigned int>>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::PaVirtualChannelQty, param::LeafOutput<BaseType<unsigned int>>)

    public:
        PaVirtualChannelQty(Inspection* inspection, const QString& name);
        ~PaVirtualChannelQty() override;

        bool recalculate() const override;
    };

    Inspection(param::Param* parent, const QString& name);
    ~Inspection() override;

    TypeE type() const override;

    // The selected hardware description of the configuration that holds the parameter.
    static device::UT* selectedDevice(param::Param* param);

    Device device;
    VoltagePA voltagePA;
    VoltageMono voltageMono;
    DataRes dataRes;
    PaAllowedActiveChannelQty* paAllowedActiveChannelQty = nullptr;
    PaVirtualChannelQty* paAllowedVirtualChannelQty = nullptr;
};

} // namespace zor::config
