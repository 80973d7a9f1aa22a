#pragma once

#include "config/ParamTexts.h"
#include "device/Storage.h"
#include "device/UT.h"
#include "param/list/IndexedParamListT.h"
#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafOutput.h"
#include "param/leaf/LeafRTInput.h"
#include "param/leaf/LeafTEnum.h"
#include "param/list/ParamListItemSelection.h"
#include "param/list/ParamListLeafIndex.h"
#include "param/list/ParamListLeafQty.h"
#include "param/list/ParamListT.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariant>

class InspectionDevFeatSel;

namespace zor::config {

class Config;

using ProductMapValue = QHash<QString, QVariant>;

using DataResolutionValue = param::EnumValueOf<enums::DataResolution>;
using AlarmDestinationValue = param::EnumValueOf<enums::Inspection::AlarmDestination>;
using EncodedAxisReferenceValue = param::EnumValueOf<enums::Inspection::EncodedAxisReference>;
using AnnotationDefectDetectModeValue = param::EnumValueOf<enums::Inspection::AnnotationDefectDetectMode>;
using IOConfigPresetValue = param::EnumValueOf<enums::Inspection::IOConfigPreset>;
using UserSignalValue = param::EnumValueOf<enums::UserSignal>;
using EncoderTriggerValue = param::EnumValueOf<enums::Encoder::Trigger>;

// The settings of a configuration that belong to the inspection as a whole: the acquisition hardware and the
// recording medium, the report's identification texts, the pulser limits, the frame figures, the measurement bar,
// the connector, the annotation thresholds and the hardware's feature selections.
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

        TType defaultValue() const override;
        bool acceptsItem(device::UT* ut) const override;
        void notifyDependencyAffected(const Param* dependency) override;
        void fromElement(const QDomElement& element) override;
        QDomElement toElement(param::ParamDoc& document) const override;

        // The product's hardware-profile ids, re-read only when the product map changed since the last read.
        const QStringList& hardwareProfileIds() const;

    private:
        Inspection* m_inspection;
        mutable QStringList m_profileIds;
        mutable quint64 m_profileIdsStamp = 0;
        mutable bool m_profileIdsRead = false;
    };

    // The storage medium of the local device that recordings go to.
    class RecordingDevice : public param::ParamListT<device::Storage>::ItemSelection
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::RecordingDevice, param::ParamListT<device::Storage>::ItemSelection)

    public:
        RecordingDevice(Inspection* inspection, const QString& name);
        ~RecordingDevice() override;

        ZOR_PARAM_TEXTS_DECLARE

        TType defaultValue() const override;
        int validate(QString& reason) const override;
        void notifyDependencyAffected(const Param* dependency) override;
        void fromElement(const QDomElement& element) override;
        QDomElement toElement(param::ParamDoc& document) const override;

    private:
        Inspection* m_inspection;
    };

    // Whether the recording medium can take a recording; refuses a start of recording on a full medium.
    class RecordingDeviceReady : public param::LeafOutput<BaseType<bool>>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::RecordingDeviceReady, param::LeafOutput<BaseType<bool>>)

    public:
        RecordingDeviceReady(Inspection* inspection, const QString& name);
        ~RecordingDeviceReady() override;

        ZOR_PARAM_TEXTS_DECLARE

        int validate(QString& reason) const override;
        bool recalculate() const override;

    private:
        Inspection* m_inspection;
    };

    class JobCustomerName : public param::LeafInput<BaseType<QString>>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::JobCustomerName, param::LeafInput<BaseType<QString>>)

    public:
        using LeafInput::LeafInput;
        ~JobCustomerName() override;

        ZOR_PARAM_TEXTS_DECLARE
    };

    class Site : public param::LeafInput<BaseType<QString>>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::Site, param::LeafInput<BaseType<QString>>)

    public:
        using LeafInput::LeafInput;
        ~Site() override;

        ZOR_PARAM_TEXTS_DECLARE
    };

    class OperatorName : public param::LeafInput<BaseType<QString>>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::OperatorName, param::LeafInput<BaseType<QString>>)

    public:
        using LeafInput::LeafInput;
        ~OperatorName() override;

        ZOR_PARAM_TEXTS_DECLARE
    };

    // A free text with the usual qualifications offered as suggestions.
    class OperatorQualification : public param::LeafInput<BaseType<QString>>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::OperatorQualification, param::LeafInput<BaseType<QString>>)

    public:
        using LeafInput::LeafInput;
        ~OperatorQualification() override;

        ZOR_PARAM_TEXTS_DECLARE

        ChoiceList enumValues(bool onlyInRange) const override;
    };

    class ProcedureRef : public param::LeafInput<BaseType<QString>>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::ProcedureRef, param::LeafInput<BaseType<QString>>)

    public:
        using LeafInput::LeafInput;
        ~ProcedureRef() override;

        ZOR_PARAM_TEXTS_DECLARE
    };

    class CouplantName : public param::LeafInput<BaseType<QString>>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::CouplantName, param::LeafInput<BaseType<QString>>)

    public:
        using LeafInput::LeafInput;
        ~CouplantName() override;

        ZOR_PARAM_TEXTS_DECLARE
    };

    // The number of probes of the configuration; setting it adds or removes probes.
    class ProbeQty : public param::ParamList::LeafQty
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::ProbeQty, param::ParamList::LeafQty)

    public:
        using LeafQty::LeafQty;
        ~ProbeQty() override;

        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override;
    };

    // The number of scans of the configuration; setting it adds or removes scans.
    class ScanQty : public param::ParamList::LeafQty
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::ScanQty, param::ParamList::LeafQty)

    public:
        using LeafQty::LeafQty;
        ~ScanQty() override;

        QString uiNameShort() const override;
        WidgetProps widgetProperties() const override;
        QString helpFile() const override;
        QString helpString() const override;
        // At least one scan can be asked for; a list emptied otherwise is the list's to judge.
        TType min() const override;
        bool setValue(const TType& qty) override;
        int validate(QString& reason) const override;
        // The help for a product's profile; 4 scans when it names no limit.
        static QString helpStringFor(const ProductMapValue& productMap);
    };

    // The longest pulse width of the phased-array (or of the mono-element) probes.
    class MaxPulseWidth : public param::LeafOutput<datatype::Lapse>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::MaxPulseWidth, param::LeafOutput<datatype::Lapse>)

    public:
        MaxPulseWidth(Inspection* inspection, const QString& name, bool phasedArray);
        ~MaxPulseWidth() override;

        void notifyDependencyAffected(const Param* dependency) override;
        bool recalculate() const override;

    private:
        Inspection* m_inspection;
        bool m_phasedArray;
    };

    // A pulser voltage of one circuit ("pa" or "ut"): limits and step from the selected hardware, the value rounded
    // to the step when it is set. A voltage of a circuit that PA/UT leaves unused keeps any value.
    class Voltage : public param::LeafInput<datatype::ElectricPotential>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::Voltage, param::LeafInput<datatype::ElectricPotential>)

    public:
        using LeafInput::setValue;

        Voltage(Inspection* inspection, const QString& name, bool phasedArray);
        ~Voltage() override;

        int decimals() const override;
        bool setValue(const TType& value) override;
        TType min() const override;
        TType max() const override;
        TType step() const override;
        bool isEnabled(const Param* child = nullptr) const override;
        int validate(QString& reason) const override;
        WidgetProps widgetProperties() const override;
        QString helpFile() const override;

        // The value at the nearest multiple of the step, halves away from zero; the value itself when the step is
        // not positive and finite or the multiple cannot be counted exactly.
        static double roundedToStep(double value, double step);
        // The decimal digits of a step: 0 for a whole one, at most 10.
        static int decimalsOf(double step);

    protected:
        Inspection* m_inspection;
        bool m_phasedArray;
    };

    class VoltagePA : public Voltage
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::VoltagePA, Voltage)

    public:
        VoltagePA(Inspection* inspection, const QString& name);
        ~VoltagePA() override;

        TType defaultValue() const override;
        QString uiNameShort() const override;
        QString uiNameLong() const override;
        QString helpString() const override;
    };

    class VoltageMono : public Voltage
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::VoltageMono, Voltage)

    public:
        VoltageMono(Inspection* inspection, const QString& name);
        ~VoltageMono() override;

        TType defaultValue() const override;
        QString uiNameShort() const override;
        QString uiNameLong() const override;
        QString helpString() const override;
    };

    // Where gate alarms are indicated; the first version wrote "off" for "Off".
    class GateAlarmState : public param::LeafInput<AlarmDestinationValue>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::GateAlarmState, param::LeafInput<AlarmDestinationValue>)

    public:
        using LeafInput::LeafInput;
        ~GateAlarmState() override;

        ZOR_PARAM_TEXTS_DECLARE
        // Shown, never edited in the interface.
        bool isUiEnabled() const override;
        unsigned elementVersion() const override;
        void fromElement(const QDomElement& element) override;
    };

    class EncodedAxisReference : public param::LeafInput<EncodedAxisReferenceValue>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::EncodedAxisReference, param::LeafInput<EncodedAxisReferenceValue>)

    public:
        using LeafInput::LeafInput;
        ~EncodedAxisReference() override;

        ZOR_PARAM_TEXTS_DECLARE
    };

    class BondingRatioReference : public param::LeafInput<datatype::Amplitude>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::BondingRatioReference, param::LeafInput<datatype::Amplitude>)

    public:
        BondingRatioReference(Inspection* inspection, const QString& name);
        ~BondingRatioReference() override;

        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override;
        TType min() const override;
    };

    class AnnotationThresholdDepth : public param::LeafInput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::AnnotationThresholdDepth, param::LeafInput<datatype::Length>)

    public:
        AnnotationThresholdDepth(Inspection* inspection, const QString& name, bool minimum);
        ~AnnotationThresholdDepth() override;

        ZOR_PARAM_TEXTS_DECLARE
        int decimals() const override { return 2; }
        TType defaultValue() const override;
        // The two bounds keep the window ordered: each is limited by the other's current value.
        TType min() const override;
        TType max() const override;

    private:
        Inspection* m_inspection;
        bool m_minimum;
    };

    class AnnotationDefectDetectMode : public param::LeafInput<AnnotationDefectDetectModeValue>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::AnnotationDefectDetectMode, param::LeafInput<AnnotationDefectDetectModeValue>)

    public:
        using LeafInput::LeafInput;
        ~AnnotationDefectDetectMode() override;

        ZOR_PARAM_TEXTS_DECLARE
    };

    class AnnotationThresholdAmpl : public param::LeafInput<datatype::Percent>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::AnnotationThresholdAmpl, param::LeafInput<datatype::Percent>)

    public:
        AnnotationThresholdAmpl(Inspection* inspection, const QString& name, bool minimum);
        ~AnnotationThresholdAmpl() override;

        ZOR_PARAM_TEXTS_DECLARE
        int decimals() const override { return 1; }
        TType step() const override { return TType(1); }
        TType defaultValue() const override;
        TType min() const override;
        TType max() const override;

    private:
        Inspection* m_inspection;
        bool m_minimum;
    };

    class AnnotationAmplAbsolute : public param::LeafInput<BaseType<bool>>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::AnnotationAmplAbsolute, param::LeafInput<BaseType<bool>>)

    public:
        using LeafInput::LeafInput;
        ~AnnotationAmplAbsolute() override;

        ZOR_PARAM_TEXTS_DECLARE
    };

    class AnnotationdbAtt : public param::LeafInput<datatype::RelativePercent>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::AnnotationdbAtt, param::LeafInput<datatype::RelativePercent>)

    public:
        AnnotationdbAtt(Inspection* inspection, const QString& name);
        ~AnnotationdbAtt() override;

        ZOR_PARAM_TEXTS_DECLARE
        // An attenuation of 6 dB: 100 x 10^(-6/20).
        TType defaultValue() const override { return TType(50.11872336272722); }
        TType min() const override { return TType(0); }
        TType max() const override { return TType(200); }
    };

    class AnnotationDbInverted : public param::LeafInput<BaseType<bool>>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::AnnotationDbInverted, param::LeafInput<BaseType<bool>>)

    public:
        using LeafInput::LeafInput;
        ~AnnotationDbInverted() override;

        ZOR_PARAM_TEXTS_DECLARE
    };

    class LockSetup : public param::LeafInput<BaseType<bool>>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::LockSetup, param::LeafInput<BaseType<bool>>)

    public:
        using LeafInput::LeafInput;
        ~LockSetup() override;

        ZOR_PARAM_TEXTS_DECLARE
    };

    class ShortMenu : public param::LeafInput<BaseType<bool>>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::ShortMenu, param::LeafInput<BaseType<bool>>)

    public:
        using LeafInput::LeafInput;
        ~ShortMenu() override;

        ZOR_PARAM_TEXTS_DECLARE
    };

    // The target frame rate of a time-based inspection, one of the product's rates.
    class MaxFrameRate : public param::LeafInput<datatype::Frequency>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::MaxFrameRate, param::LeafInput<datatype::Frequency>)

    public:
        using LeafInput::setValue;

        MaxFrameRate(Inspection* inspection, const QString& name);
        ~MaxFrameRate() override;

        // The rates "Low", "Mid", "High" of the product section for that PA/UT mode (10, 15, 25 when absent),
        // then "Max", the largest double.
        static QList<double> ratesFor(const ProductMapValue& productMap, bool conventionalOnly);
        // The first rate above the value or within 1e-9 of it; 0 when there is none.
        static double snapped(double value, const QList<double>& rates);
        QList<double> rates() const;

        ZOR_PARAM_TEXTS_DECLARE
        bool setValue(const TType& value) override;
        TType defaultValue() const override;
        TType normalise(const TType& value) const override;
        bool isEnumerable() const override;
        ChoiceList enumValues(bool onlyInRange) const override;
        bool isShown() const override;
        void notifyDependencyAffected(const Param* dependency) override;

    private:
        Inspection* m_inspection;
    };

    // The sample width of the selected hardware: "8 bits" for a bucket of one byte, else "16 bits"; only 16 bits
    // are accepted.
    class DataRes : public param::LeafOutput<DataResolutionValue>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::DataRes, param::LeafOutput<DataResolutionValue>)

    public:
        DataRes(Inspection* inspection, const QString& name);
        ~DataRes() override;

        ZOR_PARAM_TEXTS_DECLARE

        int validate(QString& reason) const override;
        bool recalculate() const override;

    private:
        Inspection* m_inspection;
    };

    // The bytes of one frame: the data of every scan.
    class FrameSize : public param::LeafOutput<datatype::DataSize>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::FrameSize, param::LeafOutput<datatype::DataSize>)

    public:
        FrameSize(Inspection* inspection, const QString& name, bool withUi);
        ~FrameSize() override;

        // Half the selected hardware's buffer; the largest double without hardware.
        TType max() const override;
        bool recalculate() const override;

    private:
        Inspection* m_inspection;
    };

    // The encoders' frame count while encoded, else 0 (kept as it is in analysis).
    class FrameQty : public param::LeafRTInput<BaseType<unsigned int>>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::FrameQty, param::LeafRTInput<BaseType<unsigned int>>)

    public:
        FrameQty(Inspection* inspection, const QString& name);
        ~FrameQty() override;

        void notifyDependencyAffected(const Param* dependency) override;
        bool isEnabled(const Param* child = nullptr) const override;
        bool isUiEnabled() const override;

    private:
        Inspection* m_inspection;
    };

    // The time to acquire one frame: the sum of the scans' durations.
    class FrameAcqDuration : public param::LeafOutput<datatype::Lapse>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::FrameAcqDuration, param::LeafOutput<datatype::Lapse>)

    public:
        FrameAcqDuration(Inspection* inspection, const QString& name, bool withUi);
        ~FrameAcqDuration() override;

        void notifyDependencyAffected(const Param* dependency) override;
        bool recalculate() const override;

    private:
        Inspection* m_inspection;
    };

    class MaxEffectiveFrameRate : public param::LeafOutput<datatype::Frequency>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::MaxEffectiveFrameRate, param::LeafOutput<datatype::Frequency>)

    public:
        MaxEffectiveFrameRate(Inspection* inspection, const QString& name, bool withUi);
        ~MaxEffectiveFrameRate() override;

        // Hz: limited by the frame's acquisition time and, when not encoded, by the target rate; 0 without time.
        static double rateFor(double acqDuration, double targetRate, bool encoded);
        bool recalculate() const override;

    private:
        Inspection* m_inspection;
    };

    // The share of the frame period in percent during which the beams listen up to their stop paths.
    // Answers the type name and path of its base.
    class FrameDutyCycle : public param::LeafOutput<datatype::Percent>
    {
    public:
        FrameDutyCycle(Inspection* inspection, const QString& name);
        ~FrameDutyCycle() override;

        // The listening time (µs) of every beam of every scan, in percent of the period of that frame rate.
        static double dutyCycleFor(double listeningTime, double frameRate);
        bool recalculate() const override;

    private:
        Inspection* m_inspection;
    };

    // One read-out of the measurement bar: its position, the measurement chosen from the file's pool, its text.
    class MeasurementBarItem : public param::Param
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::MeasurementBarItem, param::Param)

    public:
        // Any name of the pool is accepted, none at first; older files named three measurements otherwise.
        class Select : public param::ParamListT<param::Leaf>::ItemSelection
        {
            ZOR_PARAM_TYPE_NAMES(Inspection::MeasurementBarItem::Select, param::ParamListT<param::Leaf>::ItemSelection)

        public:
            Select(MeasurementBarItem* item, const QString& name, unsigned position);
            ~Select() override;

            QString uiNameShort() const override;
            QString uiNameLong() const override;
            QString helpString() const override;
            QString helpFile() const override;
            WidgetProps widgetProperties() const override;
            unsigned elementVersion() const override;
            // The pool's measurements, only the shown and selectable ones when asked, then ("None", "").
            ChoiceList enumValues(bool onlyInRange) const override;
            void fromElement(const QDomElement& element) override;

        private:
            unsigned m_position;
        };

        // The chosen measurement's text in the user's units, "--" while it is hidden or invalid.
        class TextValue : public param::LeafOutput<BaseType<QString>>
        {
            ZOR_PARAM_TYPE_NAMES(Inspection::MeasurementBarItem::TextValue, param::LeafOutput<BaseType<QString>>)

        public:
            TextValue(MeasurementBarItem* item, const QString& name, unsigned position);
            ~TextValue() override;

            QString uiNameShort() const override;
            WidgetProps widgetProperties() const override;
            using LeafOutput::isValid;
            bool isValid(QString& reason) const override;
            bool recalculate() const override;

        private:
            Select* m_select;
            unsigned m_position;
        };

        MeasurementBarItem(Param* parent, const QString& name);
        ~MeasurementBarItem() override;

        param::ParamList::LeafIndex index;
        Select select;
        TextValue value;
    };

    // As many positions as the product's "limits/measurement"; none off a file.
    class MeasurementBarList : public param::IndexedParamListT<MeasurementBarItem>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::MeasurementBarList, param::IndexedParamListT<MeasurementBarItem>)

    public:
        MeasurementBarList(Inspection* inspection, const QString& name);
        ~MeasurementBarList() override;

        void notifyDependencyAffected(const Param* dependency) override;
        // Stored positions beyond the product's limit are dropped.
        void fromElement(const QDomElement& element) override;
        void updateItemCount();
    };

    // The fastest encoder speed at which every step still gets its frame.
    class EncodingSpeedPhysicMax : public param::LeafOutput<datatype::Velocity>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::EncodingSpeedPhysicMax, param::LeafOutput<datatype::Velocity>)

    public:
        EncodingSpeedPhysicMax(Inspection* inspection, const QString& name, bool withUi);
        ~EncodingSpeedPhysicMax() override;

        ZOR_PARAM_TEXTS_DECLARE

        bool isShown() const override;
        bool recalculate() const override;

    private:
        Inspection* m_inspection;
    };

    // Its type path names the stored data-size leaf between the leaf and itself, as the encoder's calibration flag
    // and the velocity wizard's current reflector keep the stored input's level.
    class EncodedFileSize : public param::LeafOutput<datatype::DataSize>
    {
    public:
        static const QString& staticTypeName();
        static const QString& staticTypePath();
        QString typeName() const override;
        QString typePath() const override;

        EncodedFileSize(Inspection* inspection, const QString& name, bool withUi);
        ~EncodedFileSize() override;

        ZOR_PARAM_TEXTS_DECLARE

        bool isShown() const override;
        bool recalculate() const override;

    private:
        Inspection* m_inspection;
    };

    // The scan axis's coverage seen as a trigger: grid positions for "Spots", the pulse rate for "Span".
    class EncoderTrigger : public param::LeafOutput<EncoderTriggerValue>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::EncoderTrigger, param::LeafOutput<EncoderTriggerValue>)

    public:
        using LeafOutput::setValue;

        EncoderTrigger(Inspection* inspection, const QString& name);
        ~EncoderTrigger() override;

        ZOR_PARAM_TEXTS_DECLARE
        // Hidden with the coverage, editable only while the coverage is.
        bool isShown() const override;
        bool isUiEnabled() const override;
        // "PRF" needs one encoded axis and a single non-averaged, fully rectified conventional scan.
        int validate(QString& reason) const override;
        // Sets the scan axis's coverage; answers whether it changed.
        bool setValue(const TType& value) override;
        void notifyDependencyAffected(const Param* dependency) override;
        bool recalculate() const override;

    private:
        // The first scan's signal settings, when there is a scan.
        void watchFirstScan();

        Inspection* m_inspection;
    };

    class GPIOConfigPreset : public param::LeafInput<IOConfigPresetValue>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::GPIOConfigPreset, param::LeafInput<IOConfigPresetValue>)

    public:
        using LeafInput::LeafInput;
        ~GPIOConfigPreset() override;

        ZOR_PARAM_TEXTS_DECLARE
    };

    // One output line of the connector.
    class GPIOOutputItem : public param::Param
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::GPIOOutputItem, param::Param)

    public:
        // The signal driving the line: fixed by position under "Roltrak 2", the user's choice under "Custom...".
        class GPIOOutputSignal : public param::LeafInput<UserSignalValue>
        {
            ZOR_PARAM_TYPE_NAMES(Inspection::GPIOOutputItem::GPIOOutputSignal, param::LeafInput<UserSignalValue>)

        public:
            GPIOOutputSignal(GPIOOutputItem* item, const QString& name, unsigned position);
            ~GPIOOutputSignal() override;

            QString uiNameShort() const override;
            QString uiNameLong() const override;
            QString helpString() const override;
            QString helpFile() const override;
            WidgetProps widgetProperties() const override;
            bool isShown() const override;
            bool isUiEnabled() const override;
            void notifyDependencyAffected(const Param* dependency) override;
            virtual TType presetSignal(unsigned position) const;

        private:
            static enums::UserSignal::E fixedSignal(unsigned position);
            bool custom() const;

            GPIOConfigPreset* m_preset;
            unsigned m_position;
        };

        GPIOOutputItem(Param* parent, const QString& name);
        ~GPIOOutputItem() override;

        param::ParamList::LeafIndex index;
        GPIOOutputSignal signal;
    };

    // The selected hardware's output lines, then its proportional outputs; rebuilt whenever their counts change.
    class GPIOOutputList : public param::IndexedParamListT<GPIOOutputItem>
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::GPIOOutputList, param::IndexedParamListT<GPIOOutputItem>)

    public:
        GPIOOutputList(Inspection* inspection, const QString& name);
        ~GPIOOutputList() override;

        void notifyDependencyAffected(const Param* dependency) override;
        // The stored choices go to the outputs of the hardware selected by then, by position.
        void fromElement(const QDomElement& element) override;
        void rebuild();

    protected:
        // A stored output beyond the hardware's reads back as it was saved, by its position.
        QString surplusItemName(int position) const override;

    private:
        QPointer<Device> m_device;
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

    // Passes a change of the feature selections on only when the chosen setting of one feature changed to another
    // non-empty setting.
    class FeatureWatcher : public param::Param
    {
        ZOR_PARAM_TYPE_NAMES(Inspection::FeatureWatcher, param::Param)

    public:
        FeatureWatcher(Inspection* inspection, const QString& name, const QString& featureName,
                       InspectionDevFeatSel* selections);
        ~FeatureWatcher() override;

        bool isShown() const override;

        void notifyDependencyAffected(const Param* dependency) override;
        // Whether the setting differs from the last one seen; a differing one is kept with a new stamp.
        bool storeSetting(const QString& setting);

    private:
        InspectionDevFeatSel* m_selections;
        QString m_featureName;
        QString m_lastSetting;
    };

    Inspection(param::Param* parent, const QString& name);
    ~Inspection() override;

    TypeE type() const override;
    unsigned elementVersion() const override;
    void fromElement(const QDomElement& element) override;

    // The selected hardware description of the configuration that holds the parameter; ChildNotFoundException when
    // none can be had.
    static device::UT* selectedDevice(param::Param* param);
    static const device::UT* selectedDevice(const param::Param* param);

    Config* config() const { return m_config; }
    InspectionDevFeatSel& deviceFeaturesSelections() const { return *m_deviceFeaturesSelections; }

private:
    // Set first: the children's constructors reach the configuration through it.
    Config* m_config;

public:
    Device device;
    RecordingDevice recordingDevice;
    RecordingDeviceReady recordingDeviceReady;
    JobCustomerName jobCustomerName;
    Site site;
    OperatorName operatorName;
    OperatorQualification operatorQualification;
    ProcedureRef procedureRef;
    CouplantName couplantName;
    ProbeQty probeQty;
    ScanQty scanQty;
    MaxPulseWidth* maxPulseWidthPA = nullptr;
    MaxPulseWidth* maxPulseWidthUT = nullptr;

private:
    InspectionDevFeatSel* m_deviceFeaturesSelections = nullptr;

public:
    VoltagePA voltagePA;
    VoltageMono voltageMono;
    GateAlarmState gateAlarmState;
    EncodedAxisReference encodedAxisReference;
    BondingRatioReference bondingRatioReference;
    AnnotationThresholdDepth annotationMinDepth;
    AnnotationThresholdDepth annotationMaxDepth;
    AnnotationDefectDetectMode annotationDefectAmplDef;
    AnnotationThresholdAmpl annotationMinAmpl;
    AnnotationThresholdAmpl annotationMaxAmpl;
    AnnotationAmplAbsolute annotationAmplAbsolute;
    AnnotationdbAtt annotationdbAtt;
    AnnotationDbInverted annotationDbInverted;
    LockSetup lockSetup;
    ShortMenu shortMenu;
    MaxFrameRate* maxFrameRate = nullptr;
    DataRes dataRes;
    FrameSize frameSize;
    FrameQty frameQty;
    FrameAcqDuration frameAcqDuration;
    MaxEffectiveFrameRate maxEffectiveFrameRate;
    FrameDutyCycle* frameDutyCycle = nullptr;
    MeasurementBarList measurementBarItem;
    EncodingSpeedPhysicMax encodingSpeedPhysicMax;
    EncodedFileSize encodedFileSize;
    EncoderTrigger* encoderTrigger = nullptr;
    GPIOConfigPreset gpioConfigPreset;
    GPIOOutputList gpioOutput;
    PaAllowedActiveChannelQty* paAllowedActiveChannelQty = nullptr;
    PaVirtualChannelQty* paAllowedVirtualChannelQty = nullptr;
    FeatureWatcher* dampingWatcher = nullptr;
};

} // namespace zor::config
