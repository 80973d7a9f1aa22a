#pragma once

#include "param/enums/Enum.h"
#include "param/enums/EnumsDevice.h"
#include "param/enums/EnumsScan.h"
#include "param/leaf/LeafOutput.h"
#include "param/leaf/LeafRTInput.h"
#include "param/leaf/LeafT.h"
#include "param/leaf/LeafTEnum.h"
#include "param/Output.h"
#include "param/Param.h"
#include "param/ParamList.h"
#include "param/list/ParamListT.h"

#include <QSet>
#include <QString>

class QDomElement;

namespace zor::hcl {
class Device;
}

namespace zor::device {

// What the acquisition hardware of a device can do, as read from its hardware profile; locked once filled.
class UT : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(zor::device::UT, zor::param::Param)

public:
    using StringLeaf = param::LeafT<BaseType<QString>>;
    using BoolLeaf = param::LeafT<BaseType<bool>>;
    using IntLeaf = param::LeafT<BaseType<int>>;
    using UIntLeaf = param::LeafT<BaseType<unsigned int>>;
    using TypeLeaf = param::EnumLeafT<enums::Device::Type>;

    class Feature;
    class FilterStage;
    class FilterSetting;
    class TcgCorrection;
    class TcgCorrectionList;
    class FirmwareLatency;
    class FirmwareVersion;
    class VirtualChannelQty;
    class AcqFreqs;
    class Power;
    class SubCircuit;

    UT(param::Param* parent, const QString& name);
    ~UT() override;

    // The registered acquisition device of this UT's name, or null.
    hcl::Device* lookup() const;

    void fromElement(const QDomElement& element) override;
    unsigned elementVersion() const override { return 4; }
    bool isEnabled(const param::Param* child = nullptr) const override;

    StringLeaf* hwId;
    StringLeaf* productId;
    param::LeafT<datatype::DataSize>* bucketSize;
    param::LeafT<datatype::Lapse>* sampleCost;
    param::LeafT<datatype::Lapse>* pciBeamCost;
    param::LeafT<datatype::Lapse>* scanDelay;
    IntLeaf* nbGpio;
    IntLeaf* nbPropOut;
    SubCircuit* pa;
    SubCircuit* ut;
    param::ParamListT<Feature>* features;
    TcgCorrectionList* tcgcorrections;
    TypeLeaf* type;
    FirmwareVersion* firmwareVersion;
    UIntLeaf* frameVersion;
    StringLeaf* serial;
    param::LeafT<datatype::DataSize>* bufferSize;
    param::LeafRTInput<BaseType<QString>>* holder;
};

// An optional capability with its list of choices.
class UT::Feature : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(zor::device::UT::Feature, zor::param::Param)

public:
    Feature(param::Param* parent, const QString& name);
    param::ParamList& settings() { return *m_settings; }
    const param::ParamList& settings() const { return *m_settings; }

    BoolLeaf* global;
    BoolLeaf* isVolatile;

private:
    param::ParamList* m_settings;
};

// A filter stage: a feature whose settings are pass bands.
class UT::FilterStage : public UT::Feature
{
    ZOR_PARAM_TYPE_NAMES(zor::device::UT::FilterStage, zor::device::UT::Feature)

public:
    FilterStage(param::Param* parent, const QString& name);

    StringLeaf* method;
    StringLeaf* type;
};

// One pass band; a band stored without its centre gets the middle of its edges.
class UT::FilterSetting : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(zor::device::UT::FilterSetting, zor::param::Param)

public:
    FilterSetting(param::Param* parent, const QString& name);
    void fromElement(const QDomElement& element) override;
    unsigned elementVersion() const override { return 3; }

    BoolLeaf* prioritize;
    BoolLeaf* isMaxScore;
    param::LeafT<datatype::Frequency>* lowCutFreq;
    param::LeafT<datatype::Frequency>* centerFreq;
    param::LeafT<datatype::Frequency>* highCutFreq;
};

class UT::TcgCorrection : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(zor::device::UT::TcgCorrection, zor::param::Param)

public:
    TcgCorrection(param::Param* parent, const QString& name);

    param::LeafT<datatype::Double>* correctionAcqFreq;
    IntLeaf* pointCorrection;
};

class UT::TcgCorrectionList : public param::ParamListT<UT::TcgCorrection>
{
    ZOR_PARAM_TYPE_NAMES(zor::device::UT::TcgCorrectionList, zor::param::ParamListT<zor::device::UT::TcgCorrection>)

public:
    TcgCorrectionList(param::Param* parent, const QString& name);
    // The correction at that sampling clock (Hz); 0 when none is listed.
    int pointCorrection(int frequency) const;
};

class UT::FirmwareLatency : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(zor::device::UT::FirmwareLatency, zor::param::Param)

public:
    FirmwareLatency(param::Param* parent, const QString& name);
    double effectiveScanReadyDelay(bool applies) const;
    // Microseconds until the firmware is ready for the next trigger at that clock (Hz).
    double triggerReadyTime(double clockFrequency) const;

    UIntLeaf* dspClockLatency;
    param::LeafT<datatype::Lapse>* triggerReadyMinTimeCost;
    UIntLeaf* triggerReadyClockLatency;
    param::LeafT<datatype::Lapse>* scanReadyDelay;
};

class UT::FirmwareVersion : public param::LeafT<BaseType<QString>>
{
    ZOR_PARAM_TYPE_NAMES(zor::device::UT::FirmwareVersion, zor::param::LeafT<zor::BaseType<QString>>)

public:
    FirmwareVersion(param::Param* parent, const QString& name);
    QString uiNameShort() const override;
    QString helpString() const override;
    QString helpFile() const override;
    bool isShown() const override { return true; }
};

class UT::VirtualChannelQty : public param::LeafOutput<BaseType<unsigned int>>
{
    ZOR_PARAM_TYPE_NAMES(zor::device::UT::VirtualChannelQty, zor::param::LeafOutput<zor::BaseType<unsigned int>>)

public:
    VirtualChannelQty(SubCircuit* parent, const QString& name);
    bool recalculate() const override;
    int validate(QString& reason) const override;
    QString uiNameShort() const override;
    QString uiNameLong() const override;

private:
    SubCircuit* m_circuit;
};

// The sampling clocks named by the sub-circuit's "acqFreqsStr".
class UT::AcqFreqs : public param::Output<QSet<enums::ClockFrequency::E>>
{
    ZOR_PARAM_TYPE_NAMES(zor::device::UT::AcqFreqs, zor::param::Output<QSet<zor::enums::ClockFrequency::E>>)

public:
    AcqFreqs(SubCircuit* parent, const QString& name);
    bool recalculate() const override;

private:
    SubCircuit* m_circuit;
};

// The pulser supply and clipper of a sub-circuit, and its voltage-limit laws.
class UT::Power : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(zor::device::UT::Power, zor::param::Param)

public:
    class MaxVoltageAlgo;
    class MaxVoltageAlgoList;

    Power(SubCircuit* parent, const QString& name);

    param::LeafT<datatype::Resistance>* load;
    param::LeafT<datatype::Power>* psMaxPwr;
    param::LeafT<datatype::Resistance>* clipRes;
    param::LeafT<datatype::ElectricPotential>* vFwd;
    param::LeafT<datatype::Power>* clipMaxPwr;
    MaxVoltageAlgoList* maxVoltageAlgos;
};

// One law "a,b": V = a * w^b with w the pulse width in nanoseconds.
class UT::Power::MaxVoltageAlgo : public param::LeafT<BaseType<QString>>
{
    ZOR_PARAM_TYPE_NAMES(zor::device::UT::Power::MaxVoltageAlgo, zor::param::LeafT<zor::BaseType<QString>>)

public:
    MaxVoltageAlgo(param::Param* parent, const QString& name);
    int validate(QString& reason) const override;
    // The two numbers when the law is well formed.
    bool coefficients(double& a, double& b) const;
};

class UT::Power::MaxVoltageAlgoList : public param::ParamListT<UT::Power::MaxVoltageAlgo>
{
    ZOR_PARAM_TYPE_NAMES(zor::device::UT::Power::MaxVoltageAlgoList,
                         zor::param::ParamListT<zor::device::UT::Power::MaxVoltageAlgo>)

public:
    MaxVoltageAlgoList(SubCircuit* circuit, param::Param* parent, const QString& name);
    // The highest pulser voltage for a pulse width (µs) and the chosen features; always finite.
    double maxVoltage(double pulseWidth, const param::ParamList& featureSelections) const;
    void childAdded(param::Param* child) override;

private:
    SubCircuit* m_circuit;
};

// One pulser-receiver of the hardware: phased array ("pa") or conventional ("ut").
class UT::SubCircuit : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(zor::device::UT::SubCircuit, zor::param::Param)

public:
    SubCircuit(param::Param* parent, const QString& name);

    UIntLeaf* activeChannelQty;
    UIntLeaf* muxPosQty;
    BoolLeaf* fullAperturePR;
    param::LeafT<datatype::Gain>* gainMax;
    param::LeafT<datatype::ElectricPotential>* voltageMin;
    param::LeafT<datatype::ElectricPotential>* voltageMax;
    param::LeafT<datatype::ElectricPotential>* voltageStep;
    StringLeaf* acqFreqsStr;
    AcqFreqs* acqFreqs;
    param::LeafT<datatype::GainPerLapse>* tcgGainSlopeMax;
    Power* power;
    param::ParamListT<Feature>* features;
    TcgCorrectionList* tcgcorrections;
    VirtualChannelQty* virtualChannelQty;
    param::LeafT<datatype::Percent>* maxDutyCycle;
    FirmwareLatency* firmwareLatency;
    StringLeaf* serial;
};

// Registers the classes that profiles and descriptions create by class name; safe to call more than once.
void registerUtClasses();

} // namespace zor::device
