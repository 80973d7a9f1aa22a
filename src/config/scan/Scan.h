#pragma once

#include "config/scan/BeamPolygons.h"
#include "config/scan/BeamSamplePoints.h"
#include "config/scan/CalibrationStatus.h"
#include "config/inspection/ClipperPowerDissipation.h"
#include "config/curve/DACRefCorrect.h"
#include "config/curve/DGSRefCorrect.h"
#include "config/scan/ScanDutyCycle.h"
#include "config/inspection/ScanPower.h"
#include "config/scan/SubSamplingAutoValue.h"
#include "config/curve/DACCurveList.h"
#include "config/curve/DGSCurveList.h"
#include "config/inspection/FiltersSelections.h"
#include "config/scan/FocalLawListBase.h"
#include "config/ParamTexts.h"
#include "config/inspection/PowerSafePulsePeriod.h"
#include "config/probe/Probe.h"
#include "config/scan/ScanSamplingMath.h"
#include "config/curve/TCGCurveList.h"
#include "config/wizard/tcg/common/Params.h"
#include "config/wizard/velocity/common/Params.h"
#include "flc/FocalLawDelayTxRx.h"
#include "flc/FocalLawTxRx.h"
#include "flc/Result.h"
#include "i3d/geometry/ReboundRay.h"
#include "math/GeometryTypes.h"
#include "param/FactoryT.h"
#include "param/list/IndexedParamListT.h"
#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafOutput.h"
#include "param/leaf/LeafRTInput.h"
#include "param/leaf/LeafTEnum.h"
#include "param/Output.h"
#include "param/list/ParamListLeafIndex.h"
#include "param/list/ParamListT.h"
#include "param/list/PolymorphicParamGroup.h"
#include "param/Transaction.h"
#include "param/Watcher.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QVector>

namespace zor::flc {
struct DelaySettings;
struct ProbeSetup;
struct ScanSetup;
} // namespace zor::flc

namespace zor::config {

class Inspection;
class Prefs;

using ScanTypeValue = param::EnumValueOf<enums::Scan::Type>;
using ScanUserTypeValue = param::EnumValueOf<enums::Scan::UserType>;
using ScanTypeFilterValue = param::EnumValueOf<enums::Scan::TypeFilter>;

class Scan;

namespace scanparams {

// The value roles of the scan's settings, by value type.
template <class T>
using In = param::LeafInput<T>;
template <class T>
using Out = param::LeafOutput<T>;
template <class T>
using RTIn = param::LeafRTInput<T>;
template <class Scope>
using EnumIn = param::LeafInput<param::EnumValueOf<Scope>>;
template <class Scope>
using EnumOut = param::LeafOutput<param::EnumValueOf<Scope>>;

using BoolIn = In<BaseType<bool>>;
using BoolOut = Out<BaseType<bool>>;
using UIntIn = In<BaseType<unsigned int>>;
using UIntOut = Out<BaseType<unsigned int>>;
using QStringOut = Out<BaseType<QString>>;

// A setting whose computation a later stage of the scan completes: for now it answers its starting value.
template <class Base>
class Pending : public Base
{
public:
    using Base::Base;
    bool recalculate() const override
    {
        this->storedValue() = typename Base::TType();
        return true;
    }
};

} // namespace scanparams

// One scan of a configuration, a polymorphic group over the scan kind; only the four kinds are ever created. The
// phased-array flag is given at construction and decides the pulser voltage and which probes the two probe
// selections offer. Its children are built in one fixed order, which is also the order of its XML element.
class Scan : public param::PolymorphicParamGroup<ScanTypeValue>
{
    ZOR_PARAM_TYPE_NAMES(Scan, param::PolymorphicParamGroup<ScanTypeValue>)

public:
    // The class selector: the generic type leaf with the scan's texts.
    class Type : public LeafType
    {
        ZOR_PARAM_TYPE_NAMES(Scan::Type, LeafType)

    public:
        using LeafType::LeafType;
        using LeafType::setValue;
        ZOR_PARAM_TEXTS_DECLARE
    };

// A child class that only names its role and value type.
#define ZOR_SCAN_CHILD(Name, Base)                                                                                     \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
        using BaseClass = Base;                                                                                        \
        ZOR_PARAM_TYPE_NAMES(Scan::Name, BaseClass)                                                                    \
                                                                                                                       \
    public:                                                                                                            \
        using BaseClass::BaseClass;                                                                                    \
    };

// A child class that names its role and value type and has texts of its own.
#define ZOR_SCAN_TEXTS_CHILD(Name, Base)                                                                               \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
        using BaseClass = Base;                                                                                        \
        ZOR_PARAM_TYPE_NAMES(Scan::Name, BaseClass)                                                                    \
                                                                                                                       \
    public:                                                                                                            \
        using BaseClass::BaseClass;                                                                                    \
        ZOR_PARAM_TEXTS_DECLARE                                                                                        \
    };

// As above, for a class built on a helper of the scan that adds behaviour but no level of its own to the type path.
#define ZOR_SCAN_TEXTS_CHILD_ON(Name, Base, PathBase)                                                                  \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
        using BaseClass = Base;                                                                                        \
        ZOR_PARAM_TYPE_NAMES(Scan::Name, PathBase)                                                                     \
                                                                                                                       \
    public:                                                                                                            \
        using BaseClass::BaseClass;                                                                                    \
        ZOR_PARAM_TEXTS_DECLARE                                                                                        \
    };

    // A child that reaches its scan.
    template <class Base>
    class Child : public Base
    {
    public:
        using Base::Base;

    protected:
        Scan* scan() const { return static_cast<Scan*>(const_cast<Child*>(this)->parentParam()); }
    };

    using SignalReprocessingValue = param::EnumValueOf<enums::Scan::SignalReprocessing>;
    using AveragingValue = enums::Scan::Averaging::EClass;
    using SignalRectificationValue = param::EnumValueOf<enums::Scan::SignalRectification>;
    using SmoothingValue = param::EnumValueOf<enums::Scan::Smoothing>;
    using RejectModeValue = param::EnumValueOf<enums::Scan::RejectMode>;
    using CurveTypeValue = param::EnumValueOf<enums::Scan::CurveType>;
    using PRFControlValue = param::EnumValueOf<enums::Scan::PRFControl>;
    using ClockFrequencyValue = param::EnumValueOf<enums::ClockFrequency>;
    using WaveModeValue = param::EnumValueOf<enums::WaveMode>;

    // -- Signal processing
    // Averaging or keeping the maximum of the repetitions; a change re-synchronises the acquisition.
    class SignalReprocessing : public Child<scanparams::EnumIn<enums::Scan::SignalReprocessing>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::SignalReprocessing, scanparams::EnumIn<enums::Scan::SignalReprocessing>)

    public:
        using Child::Child;
        using LeafInput::setValue;
        bool setValue(const TType& value) override;
        WidgetProps widgetProperties() const override;
    };

    // The repetitions of each beam: powers of two up to 32 while averaging, up to 256 while keeping the maximum.
    class SignalReprocessingQty : public Child<scanparams::UIntIn>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::SignalReprocessingQty, scanparams::UIntIn)

    public:
        SignalReprocessingQty(Scan* scan, const QString& name);
        ~SignalReprocessingQty() override;
        using LeafInput::setValue;
        bool setValue(const TType& value) override;
        void notifyDependencyAffected(const Param* dependency) override;
        bool isEnumerable() const override;
        ChoiceList enumValues(bool onlyInRange) const override;
        TType defaultValue() const override { return TType(1u); }
        TType min() const override { return TType(1u); }
        TType max() const override;

        // The power of two nearest a quantity in the log scale, at most 32; below 1 counts as 1.
        static unsigned roundedToPowerOfTwo(unsigned quantity);

    private:
        bool averages() const;
    };

    // The averaging class: 2^k repetitions averaged; writing it sets the repetitions.
    class Averaging : public Child<scanparams::Out<AveragingValue>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::Averaging, scanparams::Out<AveragingValue>)

    public:
        Averaging(Scan* scan, const QString& name);
        ~Averaging() override;
        ZOR_PARAM_TEXTS_DECLARE
        // Edited through its setter, though computed.
        bool isUiEnabled() const override { return true; }
        bool recalculate() const override;
        bool setValue(const TType& value) override;
        using LeafOutput::setValue;

        // The averaging of a repetition count: the position of its lowest set bit, a count below 1 taken as 1;
        // -1 when that is above the largest averaging.
        static int averagingOf(unsigned quantity);
    };

    ZOR_SCAN_TEXTS_CHILD(PitchCatch, scanparams::BoolIn)

    // The scan type as the user chooses it: kind and pitch-catch together; writing another kind replaces the scan.
    class UserScanType : public Child<scanparams::Out<ScanUserTypeValue>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::UserScanType, scanparams::Out<ScanUserTypeValue>)

    public:
        UserScanType(Scan* scan, const QString& name);
        ~UserScanType() override;
        using LeafOutput::setValue;

        bool recalculate() const override;
        bool setValue(const TType& value) override;
        int validate(QString& reason) const override;
        bool isInRange(const TType& value) const override;
        bool isUiEnabled() const override { return true; }
        ZOR_PARAM_TEXTS_DECLARE
    };

    // A selection of a probe of the configuration's probe list: array probes for a phased-array scan, mono-element
    // probes otherwise.
    class ProbeNameAbstract : public param::ParamListT<Probe>::ItemSelection
    {
        ZOR_PARAM_TYPE_NAMES(Scan::ProbeNameAbstract, param::ParamListT<Probe>::ItemSelection)

    public:
        ProbeNameAbstract(Scan* scan, const QString& name);
        ~ProbeNameAbstract() override;

        bool acceptsItem(Probe* probe) const override;
        // A probe of the other kind is refused saying what to change, not only that it cannot be chosen.
        int validate(QString& reason) const override;

    protected:
        Scan* scan() const { return static_cast<Scan*>(const_cast<ProbeNameAbstract*>(this)->parentParam()); }

    private:
        const bool m_phasedArray;
    };

    // "Probe TX" in pitch-and-catch, else "Probe TX/RX".
    class ProbeNameTx : public ProbeNameAbstract
    {
        ZOR_PARAM_TYPE_NAMES(Scan::ProbeNameTx, ProbeNameAbstract)

    public:
        ProbeNameTx(Scan* scan, const QString& name);
        ~ProbeNameTx() override;
        ZOR_PARAM_TEXTS_DECLARE
        QString uiNameMedium() const override;
        void notifyDependencyAffected(const Param* dependency) override;
        int validate(QString& reason) const override;

    private:
        bool m_busy = false;
    };

    // The receiving probe; without pitch-and-catch it is the transmitting one.
    class ProbeNameRx : public ProbeNameAbstract
    {
        ZOR_PARAM_TYPE_NAMES(Scan::ProbeNameRx, ProbeNameAbstract)

    public:
        ProbeNameRx(Scan* scan, const QString& name);
        ~ProbeNameRx() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool isEnabled(const Param* child = nullptr) const override;
        bool isShown() const override;
        void notifyDependencyAffected(const Param* dependency) override;
        int validate(QString& reason) const override;
    };

    // -- Acquisition clock, wave mode, velocity
    class AcquisitionFreqSelect : public scanparams::In<ClockFrequencyValue>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::AcquisitionFreqSelect, scanparams::In<ClockFrequencyValue>)

    public:
        AcquisitionFreqSelect(Scan* scan, const QString& name);
        ~AcquisitionFreqSelect() override;
        ZOR_PARAM_TEXTS_DECLARE

        // The clocks that the inspection's device offers for the scan's technology; without a device, all but
        // 125 MHz.
        sampling::ClockSet availableClocks() const;

        TType defaultValue() const override;
        bool isInRange(const TType& value) const override;
        bool isUiEnabled() const override;
        QDomElement toElement(param::ParamDoc& document) const override;

    private:
        Scan* m_scan;
        Inspection* m_inspection;
    };

    // The digitising frequency of the selected clock.
    class AcquisitionFreq : public Child<scanparams::Out<datatype::Frequency>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::AcquisitionFreq, scanparams::Out<datatype::Frequency>)

    public:
        AcquisitionFreq(Scan* scan, const QString& name);
        ~AcquisitionFreq() override;
        bool recalculate() const override;
        int decimals() const override { return 1; }
    };

    // Longitudinal or shear waves; the velocity calibration follows the part velocity of the mode in use. On a
    // mono-element scan a mode whose critical angle the wedge's cut reaches is refused: no beam would enter the part.
    class WaveMode : public Child<scanparams::In<WaveModeValue>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::WaveMode, scanparams::In<WaveModeValue>)

    public:
        WaveMode(Scan* scan, const QString& name);
        ~WaveMode() override;
        ZOR_PARAM_TEXTS_DECLARE
        using LeafInput::setValue;
        bool setValue(const TType& value) override;
        // "LW %1" and "SW %1" with the part's velocities.
        ChoiceList enumValues(bool onlyInRange) const override;
        void notifyDependencyAffected(const Param* dependency) override;
        // Shear waves need a cut wedge.
        bool isInRange(const TType& value) const override;
        int validate(QString& reason) const override;
        // A replacing scan keeps its own wave mode.
        QDomElement toElement(param::ParamDoc& document) const override;
    };

    // The part's velocity of the wave mode in use.
    class Velocity : public Child<scanparams::Out<datatype::Velocity>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::Velocity, scanparams::Out<datatype::Velocity>)

    public:
        Velocity(Scan* scan, const QString& name);
        ~Velocity() override;
        bool recalculate() const override;
        void notifyDependencyAffected(const Param* dependency) override;
        QString uiNameShort() const override;
        QString helpString() const override;

    private:
        Param* followedVelocity() const;
    };

    // Whether the window is shown as a path or a time, one way or out and back.
    class TravelMode : public scanparams::EnumIn<enums::TravelMode>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::TravelMode, scanparams::EnumIn<enums::TravelMode>)

    public:
        TravelMode(Scan* scan, const QString& name);
        ~TravelMode() override;
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(enums::TravelMode::HALF_PATH); }
    };
    // Changing the rectification re-synchronises the acquisition; it may change in play mode unless the PRF
    // triggers the encoder.
    class SignalRectification : public Child<scanparams::In<SignalRectificationValue>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::SignalRectification, scanparams::In<SignalRectificationValue>)

    public:
        using Child::Child;
        using LeafInput::setValue;
        bool setValue(const TType& value) override;
        WidgetProps widgetProperties() const override;
        QString uiNameShort() const override;
        QString helpString() const override;
        QString helpFile() const override;
    };

    // -- DAC
    ZOR_SCAN_TEXTS_CHILD(DACOrTCGSelection, scanparams::In<CurveTypeValue>)
    // The DAC switch: on only while the curve type is "DAC" and the signal is fully rectified.
    class DACActive : public Child<scanparams::BoolIn>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DACActive, scanparams::BoolIn)

    public:
        DACActive(Scan* scan, const QString& name);
        ~DACActive() override;
        ZOR_PARAM_TEXTS_DECLARE
        void notifyDependencyAffected(const Param* dependency) override;
    };

    // A setting of the DAC (or, with dgs, the DGS) family that applies only while its switch is on.
    template <class Base, bool dgs>
    class CurveFamilyChild : public Child<Base>
    {
    public:
        CurveFamilyChild(Scan* scan, const QString& name, const typename Base::TType& initial, bool withUi = false)
            : Child<Base>(scan, name, initial, withUi)
        {
            param::Transaction guard;
            this->addDependency(switchOf(scan));
        }
        bool isEnabled(const param::Param* child = nullptr) const override
        {
            if (!child && !bool(switchOf(this->scan())->get()))
                return false;
            return Child<Base>::isEnabled(child);
        }

    private:
        static scanparams::BoolIn* switchOf(Scan* scan)
        {
            return dgs ? static_cast<scanparams::BoolIn*>(&scan->dgsActive) : &scan->dacActive;
        }
    };

    // A DAC setting that applies only while the DAC is active.
    class DACSwitched : public Child<scanparams::BoolIn>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DACSwitched, scanparams::BoolIn)

    public:
        DACSwitched(Scan* scan, const QString& name);
        bool isEnabled(const Param* child = nullptr) const override;
    };

    ZOR_SCAN_TEXTS_CHILD_ON(DACSplit, DACSwitched, scanparams::BoolIn)
    ZOR_SCAN_TEXTS_CHILD_ON(DACLinear, DACSwitched, scanparams::BoolIn)
    ZOR_SCAN_TEXTS_CHILD(DACAlarmActive, scanparams::BoolIn)
    ZOR_SCAN_TEXTS_CHILD(DACInterpolate, scanparams::BoolIn)
    // A reference gain of the curves, within the range of the scan's gain.
    class CurveRefGain : public Child<scanparams::In<datatype::Gain>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::CurveRefGain, scanparams::In<datatype::Gain>)

    public:
        using Child::Child;
        TType min() const override { return TType(0); }
        TType max() const override;
    };

    ZOR_SCAN_TEXTS_CHILD_ON(DACRefGain, CurveRefGain, scanparams::In<datatype::Gain>)

    // How many of the sub-level curves are drawn and editable.
    class DACNbrSubdac : public CurveFamilyChild<scanparams::UIntIn, false>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DACNbrSubdac, scanparams::UIntIn)

    public:
        DACNbrSubdac(Scan* scan, const QString& name)
            : CurveFamilyChild(scan, name, TType(2u))
        {}
        ZOR_PARAM_TEXTS_DECLARE
        TType min() const override { return TType(0u); }
        TType max() const override { return TType(3u); }
        TType step() const override { return TType(1u); }
    };

    class DACUnits : public CurveFamilyChild<scanparams::EnumIn<enums::ScanDACUnits>, false>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DACUnits, scanparams::EnumIn<enums::ScanDACUnits>)

    public:
        DACUnits(Scan* scan, const QString& name)
            : CurveFamilyChild(scan, name, TType(enums::ScanDACUnits::DB))
        {}
        ZOR_PARAM_TEXTS_DECLARE
    };

    // A sub-level tolerance of the DAC (or, with dgs, the DGS) curves: a ratio to the main curve that keeps the row
    // it was built for, whatever moves later; editable below the number of sub-levels, enabled with its switch.
    template <bool dgs>
    class CurveTolerance : public param::LeafInput<datatype::RelativePercent>
    {
    public:
        CurveTolerance(param::Param* item, const QString& name, unsigned index);
        QString uiNameShort() const override;
        QString uiNameLong() const override;
        QString helpString() const override;
        QString helpFile() const override;
        WidgetProps widgetProperties() const override;
        bool isEnabled(const Param* child = nullptr) const override;
        bool isUiEnabled() const override;
        TType step() const override { return TType(1); }
        // The starting tolerance of the row at an index: -6, -3 and -12 dB, -6 dB for any further row.
        virtual TType indexDefault(unsigned index) const;

    protected:
        Scan* const m_scan;
        const unsigned m_index;
    };

    // One sub-level of the DAC curves: its row and its ratio to the main curve.
    class DACToleranceItem : public param::Param
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DACToleranceItem, param::Param)

    public:
        class Tol : public CurveTolerance<false>
        {
            ZOR_PARAM_TYPE_NAMES(Scan::DACToleranceItem::Tol, param::LeafInput<datatype::RelativePercent>)

        public:
            Tol(DACToleranceItem* item, const QString& name, unsigned index);
            ~Tol() override;
            void notifyDependencyAffected(const Param* dependency) override;
            TType defaultValue() const override { return indexDefault(m_index); }
            TType min() const override { return TType(1); }
            TType max() const override { return TType(400); }

        private:
            void updateUnit();
        };

        DACToleranceItem(param::Param* parent, const QString& name);
        ~DACToleranceItem() override;

        param::ParamList::LeafIndex index;
        Tol tol;
    };

    // The sub-level tolerances, matched by position when loaded; three rows from the start.
    class DACToleranceList : public param::IndexedParamListT<DACToleranceItem>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DACToleranceList, param::IndexedParamListT<DACToleranceItem>)

    public:
        DACToleranceList(Scan* scan, const QString& name);
        ~DACToleranceList() override;

    protected:
        // A further stored row reads back as it was saved: DacTolerance4 and on.
        QString surplusItemName(int position) const override;
    };

    // -- Gain
    // The reference gain, up to the selected hardware's maximum for the scan's technology; read-only in editors.
    class GainRef : public scanparams::In<datatype::Gain>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::GainRef, scanparams::In<datatype::Gain>)

    public:
        GainRef(Scan* scan, const QString& name, bool phasedArray);
        ~GainRef() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool isUiEnabled() const override { return false; }
        TType defaultValue() const override { return TType(10); }
        TType min() const override { return TType(0); }
        TType max() const override;
        TType step() const override { return TType(0.1); }

    private:
        QPointer<param::ParamList::ItemSelection> m_device;
    };

    // The hardware gain; an open file publishes it in its measurements pool under the scan's name.
    class Gain : public Child<scanparams::In<datatype::Gain>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::Gain, scanparams::In<datatype::Gain>)

    public:
        Gain(Scan* scan, const QString& name);
        ~Gain() override;
        ZOR_PARAM_TEXTS_DECLARE
        void notifyDependencyAffected(const Param* dependency) override;
        TType defaultValue() const override { return TType(10); }
        TType min() const override { return TType(0); }
        TType max() const override;
        TType step() const override { return TType(0.1); }

        const QString& referenceName() const { return m_referenceName; }

    private:
        QString m_referenceName;
    };

    class GainOffset : public Child<scanparams::Out<datatype::Gain>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::GainOffset, scanparams::Out<datatype::Gain>)

    public:
        GainOffset(Scan* scan, const QString& name);
        ~GainOffset() override;
        bool recalculate() const override;
    };

    // A gain applied to recorded data only, so it is reset when the analysis ends.
    class SoftwareGain : public Child<scanparams::In<datatype::Gain>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::SoftwareGain, scanparams::In<datatype::Gain>)

    public:
        SoftwareGain(Scan* scan, const QString& name);
        ~SoftwareGain() override;
        ZOR_PARAM_TEXTS_DECLARE
        int decimals() const override { return 1; }
        bool isEnabled(const Param* child = nullptr) const override;
        void notifyDependencyAffected(const Param* dependency) override;
        TType defaultValue() const override { return TType(0); }
        TType min() const override { return TType(-48); }
        TType max() const override { return TType(48); }
    };

    // "+3.0(10.0)": the offset from the reference gain, the reference gain, and "S" with a software gain.
    class GainInfo : public Child<scanparams::QStringOut>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::GainInfo, scanparams::QStringOut)

    public:
        GainInfo(Scan* scan, const QString& name);
        ~GainInfo() override;
        ZOR_PARAM_TEXTS_DECLARE
        // The text is never refused.
        using Child::isValid;
        bool isValid(QString& reason) const override;
        bool recalculate() const override;
    };

    class RefAmplitude : public scanparams::In<datatype::Amplitude>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::RefAmplitude, scanparams::In<datatype::Amplitude>)

    public:
        RefAmplitude(Scan* scan, const QString& name);
        ~RefAmplitude() override;
        ZOR_PARAM_TEXTS_DECLARE
        using LeafInput::setValue;
        bool setValue(const TType& value) override;
        // What a new scan starts at.
        TType defaultValue() const override { return TType(80); }
        TType max() const override;
        TType min() const override { return TType(0); }
    };

    // -- Rejection, smoothing, contouring
    // Smoothing applies to fully rectified signals only: leaving "Full" turns it off, coming back does not restore it.
    class Smoothing : public Child<scanparams::In<SmoothingValue>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::Smoothing, scanparams::In<SmoothingValue>)

    public:
        Smoothing(Scan* scan, const QString& name);
        ~Smoothing() override;
        ZOR_PARAM_TEXTS_DECLARE
        // Older files stored a switch: "true" reads as "High", anything else as "None".
        void fromElement(const QDomElement& element) override;
        bool isUiEnabled() const override;
        void notifyDependencyAffected(const Param* dependency) override;
        unsigned elementVersion() const override { return 2; }
        TType defaultValue() const override;
    };

    ZOR_SCAN_TEXTS_CHILD(RejectMode, scanparams::In<RejectModeValue>)

    // Mirrors the suppressive rejection mode for the acquisition.
    class RejectModeIsSuppressive : public Child<scanparams::RTIn<BaseType<bool>>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::RejectModeIsSuppressive, scanparams::RTIn<BaseType<bool>>)

    public:
        RejectModeIsSuppressive(Scan* scan, const QString& name);
        ~RejectModeIsSuppressive() override;
        WidgetProps widgetProperties() const override { return WidgetProps(WP_PLAYMODE_ENABLED); }
        void notifyDependencyAffected(const Param* dependency) override;
        TType defaultValue() const override;
    };

    // Applies only while rejection is on, and returns to 1 when it is switched off.
    class RejectThreshold : public Child<scanparams::In<datatype::Amplitude>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::RejectThreshold, scanparams::In<datatype::Amplitude>)

    public:
        RejectThreshold(Scan* scan, const QString& name);
        ~RejectThreshold() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool isEnabled(const Param* child = nullptr) const override;
        void notifyDependencyAffected(const Param* dependency) override;
        TType defaultValue() const override { return TType(1); }
        TType min() const override { return TType(0); }
        TType max() const override { return TType(100); }
    };

    // Contouring applies to fully rectified signals only; leaving "Full" switches it off.
    class ContouringEnabled : public Child<scanparams::BoolIn>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::ContouringEnabled, scanparams::BoolIn)

    public:
        ContouringEnabled(Scan* scan, const QString& name);
        ~ContouringEnabled() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool isUiEnabled() const override;
        void notifyDependencyAffected(const Param* dependency) override;
    };

    class ContouringDecayRate : public Child<scanparams::In<datatype::Amplitude>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::ContouringDecayRate, scanparams::In<datatype::Amplitude>)

    public:
        ContouringDecayRate(Scan* scan, const QString& name);
        ~ContouringDecayRate() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool isEnabled(const Param* child = nullptr) const override;
        int decimals() const override { return 2; }
        TType defaultValue() const override { return TType(2); }
        TType min() const override { return TType(0); }
        TType max() const override { return TType(100); }
        TType step() const override { return TType(0.05); }
    };

    ZOR_SCAN_CHILD(Scaling, scanparams::BoolIn)

    // -- Interface follower, window, sampling
    // The interface-follower switch: only conventional scans and linear pulse-echo scans may use it.
    class IftActive : public Child<scanparams::BoolIn>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::IftActive, scanparams::BoolIn)

    public:
        IftActive(Scan* scan, const QString& name);
        ~IftActive() override;
        ZOR_PARAM_TEXTS_DECLARE
        using LeafInput::setValue;
        bool setValue(const TType& value) override;
        bool isEnabled(const Param* child = nullptr) const override;
        void notifyDependencyAffected(const Param* dependency) override;

        // Whether the scan's kind and pitch-catch allow the follower.
        bool isAllowed() const;
    };

    // Where every beam starts recording, as a one-way path; a new scan starts at 0 although its default is 15.
    class StartPath : public Child<scanparams::In<datatype::TravelLength>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::StartPath, scanparams::In<datatype::TravelLength>)

    public:
        StartPath(Scan* scan, const QString& name);
        ~StartPath() override;
        ZOR_PARAM_TEXTS_DECLARE
        using LeafInput::setValue;
        bool setValue(const TType& value) override;
        void notifyDependencyAffected(const Param* dependency) override;
        bool isEnabled(const Param* child = nullptr) const override;
        // What a new scan starts at: at the surface.
        TType defaultValue() const override { return TType(0); }
        TType min() const override { return TType(0); }
        TType max() const override { return TType(32000); }
        TType step() const override { return TType(0.25); }
    };

    // The length of the window: at least the path travelled in one microsecond at the scan's velocity.
    class RangePath : public Child<scanparams::In<datatype::TravelLength>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::RangePath, scanparams::In<datatype::TravelLength>)

    public:
        RangePath(Scan* scan, const QString& name);
        ~RangePath() override;
        ZOR_PARAM_TEXTS_DECLARE
        using LeafInput::setValue;
        bool setValue(const TType& value) override;
        TType defaultValue() const override { return TType(60); }
        TType min() const override;
        TType max() const override { return TType(32000.1); }
        TType step() const override { return TType(0.25); }
    };

    // The end of the acquisition window: start plus range.
    class StopPath : public Child<scanparams::Out<datatype::TravelLength>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::StopPath, scanparams::Out<datatype::TravelLength>)

    public:
        StopPath(Scan* scan, const QString& name);
        ~StopPath() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool recalculate() const override;
        TType min() const override { return TType(0.1); }
        TType max() const override { return TType(32000.1); }
        TType step() const override { return TType(0.25); }
    };

    // A setting of the interface-follower gate, which applies only while the follower is on.
    template <class Base>
    class IftGateChild : public Child<Base>
    {
    public:
        using Child<Base>::Child;
        bool isEnabled(const param::Param* child = nullptr) const override
        {
            if (!child && !bool(this->scan()->iftActive.get()))
                return false;
            return Child<Base>::isEnabled(child);
        }
    };

    class IftGateStart : public IftGateChild<scanparams::In<datatype::Lapse>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::IftGateStart, scanparams::In<datatype::Lapse>)

    public:
        IftGateStart(Scan* scan, const QString& name);
        ~IftGateStart() override;
        ZOR_PARAM_TEXTS_DECLARE
        int decimals() const override { return 2; }
        TType min() const override { return TType(0); }
        TType max() const override { return TType(1.7976931348623157e308); }
        TType step() const override { return TType(0.25); }
    };

    class IftGateRange : public IftGateChild<scanparams::In<datatype::Lapse>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::IftGateRange, scanparams::In<datatype::Lapse>)

    public:
        IftGateRange(Scan* scan, const QString& name);
        ~IftGateRange() override;
        ZOR_PARAM_TEXTS_DECLARE
        int decimals() const override { return 2; }
        TType defaultValue() const override { return TType(10); }
        TType min() const override { return TType(0.01); }
        TType max() const override { return TType(1.7976931348623157e308); }
        TType step() const override { return TType(0.25); }
    };

    // The gate's threshold; a bipolar signal (no rectification) may be gated below zero.
    class IftGateThreshold : public IftGateChild<scanparams::In<datatype::Amplitude>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::IftGateThreshold, scanparams::In<datatype::Amplitude>)

    public:
        IftGateThreshold(Scan* scan, const QString& name);
        ~IftGateThreshold() override;
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(20); }
        TType min() const override;
        TType max() const override { return TType(200); }
    };

    // How the gate detects the interface echo, from the rectification and the threshold's sign.
    class IftGateType : public IftGateChild<scanparams::EnumOut<enums::Scan::IftGateType>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::IftGateType, scanparams::EnumOut<enums::Scan::IftGateType>)

    public:
        IftGateType(Scan* scan, const QString& name);
        ~IftGateType() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool recalculate() const override;
    };

    // Samples per beam: the theoretical count ("theoBucketsPerBeam", without sub-sampling) or the stored one.
    class BucketsPerBeam : public Child<scanparams::UIntOut>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::BucketsPerBeam, scanparams::UIntOut)

    public:
        BucketsPerBeam(Scan* scan, const QString& name, bool theoretical);
        ~BucketsPerBeam() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool recalculate() const override;
        TType max() const override;

    private:
        const bool m_theoretical;
    };

    // The sub-sampling choice, "Auto" by default; changing it re-synchronises the session.
    class SubSamplingSelector : public Child<scanparams::EnumIn<enums::Scan::SubSampling>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::SubSamplingSelector, scanparams::EnumIn<enums::Scan::SubSampling>)

    public:
        SubSamplingSelector(Scan* scan, const QString& name);
        ~SubSamplingSelector() override;
        ZOR_PARAM_TEXTS_DECLARE
        using LeafInput::setValue;
        bool setValue(const TType& value) override;
        TType defaultValue() const override { return TType(enums::Scan::SubSampling::AUTO); }
        unsigned elementVersion() const override { return 2; }
        QString contentsString() const override;
        ChoiceList enumValues(bool onlyInRange) const override;
        void fromElement(const QDomElement& element) override;

    private:
        QString autoText() const;
    };

    // The ratio in use: the chosen one, or the automatic one with "Auto".
    class SubSampling : public Child<scanparams::UIntOut>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::SubSampling, scanparams::UIntOut)

    public:
        SubSampling(Scan* scan, const QString& name);
        ~SubSampling() override;
        ZOR_PARAM_TEXTS_DECLARE
        QString uiNameMedium() const override;
        bool isShown() const override { return false; }
        bool recalculate() const override;
    };
    // A time of flight of one beam, as the sound path travelled.
    class TimeFlight : public Child<scanparams::Out<datatype::TravelLength>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::TimeFlight, scanparams::Out<datatype::TravelLength>)

    public:
        using Child::Child;
        TType min() const override { return TType(0); }
        TType max() const override { return TType(1000000000); }
    };

#define ZOR_SCAN_TIME_FLIGHT(Name)                                                                                     \
    class Name : public TimeFlight                                                                                     \
    {                                                                                                                  \
        ZOR_PARAM_TYPE_NAMES(Scan::Name, scanparams::Out<datatype::TravelLength>)                                      \
                                                                                                                       \
    public:                                                                                                            \
        Name(Scan* scan, const QString& name, bool withUi = true);                                                     \
        ZOR_PARAM_TEXTS_DECLARE                                                                                        \
        bool recalculate() const override;                                                                             \
    };

    ZOR_SCAN_TIME_FLIGHT(TimeFlightOneBeamInWedgeMax)
    ZOR_SCAN_TIME_FLIGHT(TimeFlightOneBeamInMaterial)
    ZOR_SCAN_TIME_FLIGHT(TimeFlightOneBeamInAcquisition)
    ZOR_SCAN_TIME_FLIGHT(TimeFlightOneBeamMax)
#undef ZOR_SCAN_TIME_FLIGHT

    // The shift of the reference plane of the beam deflection.
    class Translate : public Child<scanparams::In<datatype::Length>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::Translate, scanparams::In<datatype::Length>)

    public:
        Translate(Scan* scan, const QString& name);
        ~Translate() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool isShown() const override;
        TType defaultValue() const override { return TType(0); }
        TType min() const override { return TType(-400); }
        TType max() const override { return TType(400); }
        TType step() const override { return TType(0.1); }
    };

    // The full-rate samples that one stored A-scan covers.
    class SamplesPerBeam : public Child<scanparams::UIntOut>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::SamplesPerBeam, scanparams::UIntOut)

    public:
        SamplesPerBeam(Scan* scan, const QString& name);
        ~SamplesPerBeam() override;
        bool recalculate() const override;
    };

    // Stored samples per millimetre of half path.
    class SamplesPerMm : public Child<scanparams::Out<datatype::SamplePerLength>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::SamplesPerMm, scanparams::Out<datatype::SamplePerLength>)

    public:
        SamplesPerMm(Scan* scan, const QString& name);
        ~SamplesPerMm() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool recalculate() const override;
        int decimals() const override { return 1; }
    };

    // -- Elements
    class FirstActiveElementTx : public Child<scanparams::In<datatype::Index>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::FirstActiveElementTx, scanparams::In<datatype::Index>)

    public:
        FirstActiveElementTx(Scan* scan, const QString& name);
        ~FirstActiveElementTx() override;
        // At most the side's last element.
        TType max() const override;
        TType uiMax() const override;
        QDomElement toElement(param::ParamDoc& document) const override;
        ZOR_PARAM_TEXTS_DECLARE
    };

    class FirstActiveElementRx : public FirstActiveElementTx
    {
        ZOR_PARAM_TYPE_NAMES(Scan::FirstActiveElementRx, FirstActiveElementTx)

    public:
        FirstActiveElementRx(Scan* scan, const QString& name);
        ~FirstActiveElementRx() override;
        TType max() const override;
        bool isUiEnabled() const override;
        // Without pitch-and-catch it copies the transmit side's first element.
        void notifyDependencyAffected(const Param* dependency) override;
        ZOR_PARAM_TEXTS_DECLARE
    };

    // The last element of one side's aperture.
    class LastActiveElementId : public FirstActiveElementTx
    {
        ZOR_PARAM_TYPE_NAMES(Scan::LastActiveElementId, FirstActiveElementTx)

    public:
        LastActiveElementId(Scan* scan, const QString& name, enums::Side::E side, ProbeNameAbstract* probe,
                            FirstActiveElementTx* first);
        ~LastActiveElementId() override;
        using LeafInput::setValue;

        // A last element at its maximum keeps following it when the probe changes.
        bool setValue(const TType& value) override;
        // What a new scan takes: the aperture that the probe and the product's channels allow.
        TType defaultValue() const override;
        TType min() const override { return m_first->get(); }
        ZOR_PARAM_TEXTS_DECLARE
        // No bound (4294967295) without a selected probe.
        TType max() const override;
        bool isUiEnabled() const override;
        void notifyDependencyAffected(const Param* dependency) override;

    private:
        // Where a last element at its maximum goes when the probe changes.
        TType followedMaximum() const;

        const enums::Side::E m_side;
        ProbeNameAbstract* m_probe;
        FirstActiveElementTx* m_first;
        bool m_followsMaximum = true;
        bool m_busy = false;
    };

    // The number of elements one side's aperture spans.
    class NbElementsUsed : public Child<scanparams::UIntOut>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::NbElementsUsed, scanparams::UIntOut)

    public:
        NbElementsUsed(Scan* scan, const QString& name, FirstActiveElementTx* first, FirstActiveElementTx* last,
                       bool transmit);
        ~NbElementsUsed() override;
        bool recalculate() const override;
        TType min() const override { return TType(1u); }
        TType max() const override;
        int validate(QString& reason) const override;

    private:
        FirstActiveElementTx* m_first;
        FirstActiveElementTx* m_last;
        const bool m_transmit;
    };

    // The aperture a linear scan moves along its elements; the other kinds keep it at its maximum.
    class ActivatedElements : public Child<scanparams::UIntIn>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::ActivatedElements, scanparams::UIntIn)

    public:
        ActivatedElements(Scan* scan, const QString& name, bool phasedArray);
        ~ActivatedElements() override;
        using LeafInput::setValue;
        // Re-synchronises the acquisition before a different value is stored.
        bool setValue(const TType& value) override;
        TType defaultValue() const override;
        TType min() const override { return TType(1u); }
        TType max() const override;
        bool isEnabled(const Param* child = nullptr) const override;
        void notifyDependencyAffected(const Param* dependency) override;
        ZOR_PARAM_TEXTS_DECLARE
    };

    // -- Focal laws and their by-products
    class FocalLawList : public FocalLawListBase
    {
        ZOR_PARAM_TYPE_NAMES(Scan::FocalLawList, param::Output<QVector<flc::FocalLawTxRx>>)

    public:
        FocalLawList(Scan* scan, const QString& name);
        ~FocalLawList() override;
        bool recalculate() const override;
        // Refused while the last computation failed, with the failure's text.
        int validate(QString& reason) const override;
        void commit() override;
        void rollback() override;

        // The calculator's answer of the last recalculation.
        const flc::Result& result() const { return m_result; }
        // What the laws read of each selected probe, its first wedge and its wedge position.
        static const QList<QStringList>& probeItemPaths();

    protected:
        // Empties the laws and keeps the code; the recalculation fails.
        bool failed(flc::Error::E code) const;

        Scan* const m_scan;
        mutable flc::Result m_result;
        flc::Result m_committedResult;
    };

    class FocalLawDelaysList : public param::Output<QVector<flc::FocalLawDelayTxRx>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::FocalLawDelaysList, param::Output<QVector<flc::FocalLawDelayTxRx>>)

    public:
        FocalLawDelaysList(Scan* scan, const QString& name);
        ~FocalLawDelaysList() override;
        bool recalculate() const override;
        int validate(QString& reason) const override;

    private:
        Scan* const m_scan;
    };

    // The number of beams: the focal laws of a phased-array scan, one for the others.
    class BeamQty : public Child<scanparams::UIntOut>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::BeamQty, scanparams::UIntOut)

    public:
        BeamQty(Scan* scan, const QString& name);
        ~BeamQty() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool recalculate() const override;
        // A kind change adds the inputs the new kind counts its beams from.
        void notifyDependencyAffected(const Param* dependency) override;
        TType min() const override { return TType(1u); }
        TType max() const override;

    private:
        void watchKindInputs();
    };

    // The bytes of one acquired frame of the scan.
    class DataSize : public Child<scanparams::Out<datatype::DataSize>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DataSize, scanparams::Out<datatype::DataSize>)

    public:
        DataSize(Scan* scan, const QString& name);
        bool recalculate() const override;
    };

    // The boundaries of one beam towards its neighbours, for drawing.
    struct InterExitPoint
    {
        math::Point3d leftExit;
        double leftAngle = 0;
        double leftCos = 0;
        double leftSin = 0;
        math::Point3d rightExit;
        double rightAngle = 0;
        double rightCos = 0;
        double rightSin = 0;
        math::Point3d startPoint;
        math::Point3d stopPoint;
        double angle = 0;
        double angleCos = 0;
        double angleSin = 0;
    };

    class InterExitPointList : public param::Output<QVector<InterExitPoint>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::InterExitPointList, param::Output<QVector<InterExitPoint>>)

    public:
        InterExitPointList(Scan* scan, const QString& name);
        ~InterExitPointList() override;
        bool recalculate() const override;

        // The outermost exits of the first and the last beams; the list must not be empty.
        static double minExitX(const QVector<InterExitPoint>& points);
        static double maxExitX(const QVector<InterExitPoint>& points);

    private:
        Scan* const m_scan;
    };

    // The drawn rays of one side (1 receive, 0 transmit) with their bounces in the part.
    class BouncePointList : public param::Output<QList<i3d::ReboundRay>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::BouncePointList, param::Output<QList<i3d::ReboundRay>>)

    public:
        BouncePointList(Scan* scan, const QString& name, int side);
        ~BouncePointList() override;
        bool recalculate() const override;

        int side() const { return m_side; }

    private:
        Scan* const m_scan;
        const int m_side;
        // Null in a tree without preferences, which then takes their default of 30 bounces.
        const Prefs* m_prefs = nullptr;
    };

    ZOR_SCAN_CHILD(SamplePoints, BeamSamplePoints)
    ZOR_SCAN_CHILD(FocalLawPolygons, BeamPolygons)

    // The operator's fine shift of the acquisition start (zero offset).
    class DelayOffset : public scanparams::In<datatype::Lapse>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DelayOffset, scanparams::In<datatype::Lapse>)

    public:
        DelayOffset(Scan* scan, const QString& name);
        ZOR_PARAM_TEXTS_DECLARE
        int decimals() const override { return 2; }
        TType min() const override { return TType(0); }
        TType max() const override { return TType(10000); }
        TType step() const override { return TType(0.05); }
    };

    // -- Pulse rate
    // The largest delay a beam adds (transmit and receive, focusing and wedge), to whole periods of the clock.
    class MaxBeamDelay : public Child<scanparams::Out<datatype::Lapse>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::MaxBeamDelay, scanparams::Out<datatype::Lapse>)

    public:
        MaxBeamDelay(Scan* scan, const QString& name, bool withUi = true);
        bool recalculate() const override;

        // The largest delay (ns) over the laws, of the receive focusing alone or of the whole law, in µs rounded to
        // the nearest period of the clock (Hz); unrounded without a usable clock.
        static double largestDelay(const QVector<flc::FocalLawDelayTxRx>& delays, double clock, bool receiveOnly);
    };

    // The largest receive focusing delay, to whole periods of the clock.
    class MaxFocalLawDelayRx : public Child<scanparams::Out<datatype::Lapse>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::MaxFocalLawDelayRx, scanparams::Out<datatype::Lapse>)

    public:
        MaxFocalLawDelayRx(Scan* scan, const QString& name, bool withUi = true);
        bool recalculate() const override;
    };

    ZOR_SCAN_CHILD(MinPowerSafePulsePeriod, PowerSafePulsePeriod)

    // The shortest pulse period the acquisition chain of the selected device sustains for the scan.
    class MinLatencySafePulsePeriod : public Child<scanparams::Out<datatype::Lapse>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::MinLatencySafePulsePeriod, scanparams::Out<datatype::Lapse>)

    public:
        // The terms of the sum, in µs, Hz and mm/µs; the clock latencies in periods of the clock.
        struct Inputs
        {
            double clock = 0;
            unsigned samples = 0;
            double velocity = 0;
            double startPath = 0;
            double delayOffset = 0;
            double beamDelay = 0;
            double receiveDelay = 0;
            bool single = false;
            double sampleCost = 0;
            double pciBeamCost = 0;
            double scanDelay = 0;
            unsigned dspClockLatency = 0;
            unsigned triggerReadyClockLatency = 0;
            double triggerReadyMinTimeCost = 0;
            double scanReadyDelay = 0;
        };

        MinLatencySafePulsePeriod(Scan* scan, const QString& name, bool withUi = true);
        ~MinLatencySafePulsePeriod() override;
        bool recalculate() const override;

        static double period(const Inputs& in);

    private:
        QPointer<param::ParamList::ItemSelection> m_deviceSelection;
    };

    // The larger of the power-safe and the latency-safe pulse periods.
    class MinPulsePeriod : public Child<scanparams::Out<datatype::Lapse>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::MinPulsePeriod, scanparams::Out<datatype::Lapse>)

    public:
        MinPulsePeriod(Scan* scan, const QString& name);
        bool recalculate() const override;
    };

    // The highest rate at which no echo of the previous pulse is still on its way back from the stop path.
    class PRFWithoutPhantomEcho : public Child<scanparams::Out<datatype::Frequency>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::PRFWithoutPhantomEcho, scanparams::Out<datatype::Frequency>)

    public:
        PRFWithoutPhantomEcho(Scan* scan, const QString& name, bool withUi = true);
        bool recalculate() const override;
        int decimals() const override { return 0; }
    };

    // The highest pulse rate: what the pulse period allows, bounded by the product.
    class MaxPRF : public Child<scanparams::Out<datatype::Frequency>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::MaxPRF, scanparams::Out<datatype::Frequency>)

    public:
        MaxPRF(Scan* scan, const QString& name);
        bool recalculate() const override;
    };

    ZOR_SCAN_TEXTS_CHILD(PRFControl, scanparams::In<PRFControlValue>)

    // The operator's rate in manual control, seeded with the automatic rate at each switch to manual.
    class ManualPRF : public scanparams::In<datatype::Frequency>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::ManualPRF, scanparams::In<datatype::Frequency>)

    public:
        ManualPRF(Scan* scan, const QString& name);
        ~ManualPRF() override;
        ZOR_PARAM_TEXTS_DECLARE
        int decimals() const override { return 0; }
        TType defaultValue() const override { return TType(1000); }
        TType min() const override { return TType(1); }
        TType max() const override;
        TType step() const override { return TType(50); }
        bool isEnabled(const Param* child = nullptr) const override;
        int validate(QString& reason) const override;
        void notifyDependencyAffected(const Param* dependency) override;
        // A stored rate with a fraction of a hertz (written by earlier builds) is read in whole hertz, rounded down
        // as the limit is shown, so that the value the row shows is one its editor takes back.
        void fromElement(const QDomElement& element) override;

    private:
        Scan* scan() const { return static_cast<Scan*>(const_cast<ManualPRF*>(this)->parentParam()); }

        param::Watcher m_prfControlWatcher;
    };

    // The manual rate, else the smaller of the highest rate and the rate without phantom echoes.
    class PRF : public Child<scanparams::Out<datatype::Frequency>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::PRF, scanparams::Out<datatype::Frequency>)

    public:
        PRF(Scan* scan, const QString& name);
        // The names and help of the manual rate: both read "Max PRF".
        ZOR_PARAM_TEXTS_DECLARE
        bool recalculate() const override;
        int decimals() const override { return 0; }
        TType min() const override { return TType(1); }
        TType max() const override;
        bool isShown() const override;
        void notifyDependencyAffected(const Param* dependency) override;
    };

    // One acquisition cycle: the pulse period times the beams times the repetitions of each beam.
    class Duration : public Child<scanparams::Out<datatype::Lapse>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::Duration, scanparams::Out<datatype::Lapse>)

    public:
        Duration(Scan* scan, const QString& name);
        bool recalculate() const override;
    };

    // -- Calibration statuses, DGS
    // The DAC and DGS statuses leave the probe selections' registry when they go.
    class DACCalStatus : public CalibrationStatus
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DACCalStatus, CalibrationStatus)

    public:
        using CalibrationStatus::CalibrationStatus;
        ~DACCalStatus() override;
        ZOR_PARAM_TEXTS_DECLARE
    };
    // The DGS switch: on only while the curve type is "DGS" and the signal is fully rectified.
    class DGSActive : public Child<scanparams::BoolIn>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DGSActive, scanparams::BoolIn)

    public:
        DGSActive(Scan* scan, const QString& name);
        ~DGSActive() override;
        ZOR_PARAM_TEXTS_DECLARE
        void notifyDependencyAffected(const Param* dependency) override;
    };

    class DGSSwitched : public Child<scanparams::BoolIn>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DGSSwitched, scanparams::BoolIn)

    public:
        DGSSwitched(Scan* scan, const QString& name);
        bool isEnabled(const Param* child = nullptr) const override;
    };

    ZOR_SCAN_TEXTS_CHILD_ON(DGSSplit, DGSSwitched, scanparams::BoolIn)
    ZOR_SCAN_TEXTS_CHILD(DGSAlarmActive, scanparams::BoolIn)
    ZOR_SCAN_TEXTS_CHILD(DGSInterpolate, scanparams::BoolIn)
    ZOR_SCAN_TEXTS_CHILD_ON(DGSRefGain, CurveRefGain, scanparams::In<datatype::Gain>)

    // The test block's velocity.
    class DGSTbVel : public scanparams::In<datatype::Velocity>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DGSTbVel, scanparams::In<datatype::Velocity>)

    public:
        DGSTbVel(Scan* scan, const QString& name)
            : LeafInput(scan, name, TType(3.23), true)
        {}
        ZOR_PARAM_TEXTS_DECLARE
        TType min() const override { return TType(1); }
        TType max() const override { return TType(7); }
        TType step() const override { return TType(0.01); }
        int decimals() const override { return 3; }
    };

    // The test block's attenuation.
    class DGSTbAtt : public scanparams::In<datatype::GainPerLength>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DGSTbAtt, scanparams::In<datatype::GainPerLength>)

    public:
        DGSTbAtt(Scan* scan, const QString& name)
            : LeafInput(scan, name, TType(0), true)
        {}
        ZOR_PARAM_TEXTS_DECLARE
        TType min() const override { return TType(0); }
        TType max() const override { return TType(50); }
        TType step() const override { return TType(0.01); }
        int decimals() const override { return 4; }
    };

    class DGSProbeSensitivity : public scanparams::In<datatype::Double>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DGSProbeSensitivity, scanparams::In<datatype::Double>)

    public:
        using LeafInput::LeafInput;
        QString uiNameShort() const override;
        TType min() const override { return TType(-1.7976931348623157e308); }
        TType max() const override { return TType(1.7976931348623157e308); }
    };

    // The amplitude correction of a curved surface; only shear waves may need one.
    class DGSDvk : public Child<scanparams::In<datatype::Gain>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DGSDvk, scanparams::In<datatype::Gain>)

    public:
        DGSDvk(Scan* scan, const QString& name);
        ~DGSDvk() override;
        ZOR_PARAM_TEXTS_DECLARE
        void notifyDependencyAffected(const Param* dependency) override;
        TType min() const override { return TType(0); }
        TType max() const override;
        TType step() const override { return TType(0.1); }
        int decimals() const override { return 1; }
    };

    // The near-field length of the probe.
    class DGSNfl : public scanparams::In<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DGSNfl, scanparams::In<datatype::Length>)

    public:
        DGSNfl(Scan* scan, const QString& name)
            : LeafInput(scan, name, TType(30), true)
        {}
        ZOR_PARAM_TEXTS_DECLARE
        TType min() const override { return TType(5); }
        TType max() const override { return TType(250); }
        TType step() const override { return TType(1); }
        int decimals() const override { return 1; }
    };

    // The probe's effective diameter, 2·sqrt(wavelength · effective near-field length).
    class DGSPed : public Child<scanparams::Out<datatype::Length>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DGSPed, scanparams::Out<datatype::Length>)

    public:
        DGSPed(Scan* scan, const QString& name);
        ~DGSPed() override;
        QString uiNameShort() const override;
        QString uiNameLong() const override;
        QString helpString() const override;
        bool recalculate() const override;
    };

    ZOR_SCAN_TEXTS_CHILD(DGSRefType, scanparams::EnumIn<enums::Scan::DGSRefType>)

    // The size of the reference reflector; a back wall has none.
    class DGSRefSize : public Child<scanparams::In<datatype::Length>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DGSRefSize, scanparams::In<datatype::Length>)

    public:
        DGSRefSize(Scan* scan, const QString& name);
        ~DGSRefSize() override;
        ZOR_PARAM_TEXTS_DECLARE
        TType step() const override { return TType(0.1); }
        int decimals() const override { return 1; }
        bool isEnabled(const Param* child = nullptr) const override;
        void notifyDependencyAffected(const Param* dependency) override;
        TType min() const override;
        TType max() const override;
    };

    // The registration level, an equivalent reflector size bound by the effective diameter.
    class DGSRegLevel : public CurveFamilyChild<scanparams::In<datatype::Length>, true>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DGSRegLevel, scanparams::In<datatype::Length>)

    public:
        DGSRegLevel(Scan* scan, const QString& name);
        ~DGSRegLevel() override;
        ZOR_PARAM_TEXTS_DECLARE
        TType step() const override { return TType(0.1); }
        int decimals() const override { return 1; }
        TType min() const override;
        TType max() const override;
    };

    // A DGS correction of the gain; reset by a gain change while DGS is off.
    class TransferLoss : public Child<scanparams::In<datatype::Gain>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::TransferLoss, scanparams::In<datatype::Gain>)

    public:
        TransferLoss(Scan* scan, const QString& name);
        ~TransferLoss() override;
        ZOR_PARAM_TEXTS_DECLARE
        TType step() const override { return TType(0.1); }
        bool isEnabled(const Param* child = nullptr) const override;
        void notifyDependencyAffected(const Param* dependency) override;
        TType min() const override { return TType(-1.7976931348623157e308); }
        TType max() const override { return TType(1.7976931348623157e308); }
    };

    class DGSNbrSubDGS : public CurveFamilyChild<scanparams::UIntIn, true>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DGSNbrSubDGS, scanparams::UIntIn)

    public:
        DGSNbrSubDGS(Scan* scan, const QString& name)
            : CurveFamilyChild(scan, name, TType(2u))
        {}
        ZOR_PARAM_TEXTS_DECLARE
        TType min() const override { return TType(0u); }
        TType max() const override { return TType(3u); }
        TType step() const override { return TType(1u); }
    };

    class DGSUnits : public CurveFamilyChild<scanparams::EnumIn<enums::ScanDGSUnits>, true>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DGSUnits, scanparams::EnumIn<enums::ScanDGSUnits>)

    public:
        DGSUnits(Scan* scan, const QString& name)
            : CurveFamilyChild(scan, name, TType(enums::ScanDGSUnits::DB))
        {}
        ZOR_PARAM_TEXTS_DECLARE
    };

    // One sub-level of the DGS curves: a ratio to the main curve, or an equivalent reflector size in "ERS".
    class DGSToleranceItem : public param::Param
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DGSToleranceItem, param::Param)

    public:
        class Tol : public CurveTolerance<true>
        {
            ZOR_PARAM_TYPE_NAMES(Scan::DGSToleranceItem::Tol, param::LeafInput<datatype::RelativePercent>)

        public:
            Tol(DGSToleranceItem* item, const QString& name, unsigned index);
            ~Tol() override;
            void notifyDependencyAffected(const Param* dependency) override;
            TType defaultValue() const override;
            TType min() const override;
            TType max() const override;

        private:
            bool inReflectorSizes() const;
            void updateUnit();
        };

        DGSToleranceItem(param::Param* parent, const QString& name);
        ~DGSToleranceItem() override;

        param::ParamList::LeafIndex index;
        Tol tol;
    };

    class DGSToleranceList : public param::IndexedParamListT<DGSToleranceItem>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DGSToleranceList, param::IndexedParamListT<DGSToleranceItem>)

    public:
        DGSToleranceList(Scan* scan, const QString& name);
        ~DGSToleranceList() override;

    protected:
        // A further stored row reads back as it was saved: DGSTolerance4 and on.
        QString surplusItemName(int position) const override;
    };
    class DGSCalStatus : public CalibrationStatus
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DGSCalStatus, CalibrationStatus)

    public:
        using CalibrationStatus::CalibrationStatus;
        ~DGSCalStatus() override;
        ZOR_PARAM_TEXTS_DECLARE
    };
    // Whether a TCG can be worked out: the TCG itself, or split DAC or DGS curves.
    class ComputedTCGAvailable : public Child<scanparams::BoolOut>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::ComputedTCGAvailable, scanparams::BoolOut)

    public:
        ComputedTCGAvailable(Scan* scan, const QString& name);
        ~ComputedTCGAvailable() override;
        bool recalculate() const override;
    };
    // The depth extent of the beams' windows, kept while the exit points cannot be worked out.
    class DepthPosition : public Child<scanparams::Out<datatype::Position>>
    {
        ZOR_PARAM_TYPE_NAMES(Scan::DepthPosition, scanparams::Out<datatype::Position>)

    public:
        using Child::Child;
        TType min() const override { return TType(-1000000000); }
        TType max() const override { return TType(1000000000); }
    };

#define ZOR_SCAN_DEPTH_POSITION(Name)                                                                                  \
    class Name : public DepthPosition                                                                                  \
    {                                                                                                                  \
        ZOR_PARAM_TYPE_NAMES(Scan::Name, scanparams::Out<datatype::Position>)                                          \
                                                                                                                       \
    public:                                                                                                            \
        Name(Scan* scan, const QString& name, bool withUi = false);                                                    \
        bool recalculate() const override;                                                                             \
    };

    ZOR_SCAN_DEPTH_POSITION(MinimumDepthPosition)
    ZOR_SCAN_DEPTH_POSITION(MaximumDepthPosition)
    ZOR_SCAN_DEPTH_POSITION(MinimumRelativeDepthPosition)
    ZOR_SCAN_DEPTH_POSITION(MaximumRelativeDepthPosition)
#undef ZOR_SCAN_DEPTH_POSITION

#undef ZOR_SCAN_CHILD
#undef ZOR_SCAN_TEXTS_CHILD

    // A selector of one scan of a scan list, by a filter of scan kinds.
    class ItemSelection : public param::ParamListT<Scan>::ItemSelection
    {
        ZOR_PARAM_TYPE_NAMES(Scan::ItemSelection, param::ParamListT<Scan>::ItemSelection)

    public:
        ItemSelection(param::Param* parent, const QString& name, param::ParamListT<Scan>* scans,
                      enums::Scan::TypeFilter::E filter);
        ~ItemSelection() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool acceptsItem(Scan* scan) const override;
        using param::ParamListT<Scan>::ItemSelection::isSelectable;
        bool isSelectable(Scan* scan) const;

    private:
        const enums::Scan::TypeFilter::E m_filter;
    };

    Scan(param::Param* parent, const QString& name, bool phasedArray);
    ~Scan() override;

    // The factory class name of the kind's class; throws for a value outside the four kinds.
    static const QString& classNameOf(const ScanTypeValue& kind);

    // Param
    unsigned elementVersion() const override;
    QString uiNameShort() const override;
    void fromElement(const QDomElement& element) override;
    param::TransformStack transform(param::Context context) const override;

    bool isPA() const
    {
        return m_phasedArray;
    }
    bool isUT() const
    {
        return !m_phasedArray;
    }
    // Whether the transmitting, else the receiving, probe has that index in the probe list.
    bool usesProbe(int probeIndex) const;
    // On the outside of a pipe with the receiving probe's wedge placed circumferentially on a concave surface.
    bool isCircumferentialOnPipe() const;
    bool isCurvedPA() const;
    bool isOnPipe() const;
    bool txProbeHasWedge() const;
    bool txProbeHasAngularWedge() const;

    // Probes in the configuration, no channel driven from two multiplexer banks, a product with the technology.
    int validate(QString& reason) const override;
    // The focal-law list, whose validity computes the beams, is asked last.
    bool areChildrenValid(QString& reason) const override;

    // Whether a law drives one hardware channel from two multiplexer banks; channels 0 count as 16.
    bool hasMuxConflict() const;
    static bool hasMuxConflict(const QVector<flc::FocalLawTxRx>& laws, unsigned txFirst, unsigned txCount,
                               unsigned rxFirst, unsigned rxCount, unsigned channels);

    // Whether a probe is selected on each side; the probe selections ask them when they validate.
    virtual bool validateProbeTx(QString& reason) const;
    virtual bool validateProbeRx(QString& reason) const;

    // The watcher follows these items of both selected probes.
    void subscribeToProbes(param::Param* watcher, const QList<QStringList>& paths);
    void updateProbeSubscription(param::Param* watcher, const QList<QStringList>& paths);
    void unsubscribeFromProbes(param::Param* watcher);

    // The focal-law calculator's input: this base fill, then each kind's own on top.
    virtual bool fillFlcStructs(flc::ScanSetup& setup, flc::ProbeSetup& txSetup, flc::ProbeSetup& rxSetup) const;
    virtual bool fillDelayStructs(flc::DelaySettings& settings) const;
    bool isSameProbeTxRx() const;
    void placeProbes(flc::ProbeSetup& txSetup, flc::ProbeSetup& rxSetup) const;
    // Moves both foci of a pitch-catch law onto the crossing of its beams; beams that cannot cross keep theirs.
    void convergePitchCatchFoci(QVector<flc::FocalLawTxRx>& laws) const;

    // Laws by the refracted angle (degrees) of one half (0 transmit, 1 receive).
    int focalLawIndexFromAngle(double angle, int half) const;
    int focalLawIndexAboveAngle(double angle, int half) const;
    int focalLawIndexBelowAngle(double angle, int half) const;

    // The focalisation predicates: "Constant Resolution", "Constant Path", "Constant Depth", "Constant Offset",
    // "Natural".
    virtual bool isConstantResolutionFocalisation() const;
    virtual bool isConstantPathFocalisation() const;
    virtual bool isConstantDepthFocalisation() const;
    virtual bool isConstantOffsetFocalisation() const;
    virtual bool isNaturalFocalisation() const;

    // The element as this version stores it: older elements converted, on a copy.
    QDomElement upgradedElement(const QDomElement& element) const;

    // A limit of the configuration's product profile, the fallback when the key is absent or no profile is found.
    static int productLimit(const param::Param* param, const QString& key, int fallback);
    static double productLimit(const param::Param* param, const QString& key, double fallback);
    static bool productFlag(const param::Param* param, const QString& key, bool fallback);

    // A calibration status watching those items of the probe that either selection holds (transmit first).
    void watchProbeItems(CalibrationStatus* status, const QList<QStringList>& paths);
    void updateProbeItems(CalibrationStatus* status, const QList<QStringList>& paths);
    void detachProbeItems(CalibrationStatus* status);
    // The four statuses of every scan kind, in their order of set-up: velocity, TCG, DAC, DGS.
    QList<CalibrationStatus*> calibrationStatuses();
    // The gain table of the first curve kind in force (TCG, split DAC, split DGS) for the acquisition; null when none.
    const uchar* activeCurveTable();

    // The inspection's pulser voltage of the scan's technology.
    param::Param* pulserVoltage() const
    {
        return m_pulserVoltage;
    }

protected:
    // The watches of the calibration statuses that every scan kind sets up.
    void watchCalibrationInputs();

private:
    // First, since the probe selections read it while they are built.
    const bool m_phasedArray;
    param::Param* m_pulserVoltage = nullptr;

public:
    param::ParamList::LeafIndex index;
    Type type;
    SignalReprocessing signalReprocessing;
    SignalReprocessingQty signalReprocessingQty;
    Averaging averaging;
    PitchCatch pitchCatch;
    UserScanType userType;
    ProbeNameTx probeNameTx;
    ProbeNameRx probeNameRx;
    AcquisitionFreqSelect acquisitionFreqSelect;
    AcquisitionFreq acquisitionFreq;
    WaveMode waveMode;
    Velocity velocity;
    TravelMode travelMode;
    SignalRectification signalRectification;
    DACOrTCGSelection dacOrTcgSelection;
    DACActive dacActive;
    DACSplit dacSplit;
    DACLinear dacLinear;
    DACAlarmActive dacAlarmActive;
    DACInterpolate dacInterpolate;
    DACRefGain dacRefGain;
    DACNbrSubdac dacNbrSubdac;
    DACUnits dacUnits;
    DACToleranceList dacTolerance;
    DACRefCorrect dacRefCorrect;
    FiltersSelections filtersSelections;
    GainRef gainRef;
    Gain gain;
    GainOffset gainOffset;
    SoftwareGain softwareGain;
    GainInfo gainInfo;
    RefAmplitude refAmplitude;
    Smoothing smoothing;
    RejectMode rejectMode;
    RejectModeIsSuppressive isSuppressive;
    RejectThreshold rejectThreshold;
    ContouringEnabled contouringEnabled;
    ContouringDecayRate contouringDecayRate;
    Scaling scaling;
    IftActive iftActive;
    StartPath startPath;
    RangePath rangePath;
    StopPath stopPath;
    IftGateStart iftGateStart;
    IftGateRange iftGateRange;
    IftGateThreshold iftGateThreshold;
    IftGateType iftGateType;
    BucketsPerBeam theoBucketsPerBeam;
    SubSamplingAutoValue subSamplingAutoValue;
    SubSamplingSelector subSamplingSelector;
    SubSampling subSampling;
    TimeFlightOneBeamInWedgeMax timeFlightOneBeamInWedgeMax;
    TimeFlightOneBeamInMaterial timeFlightOneBeamInMaterial;
    TimeFlightOneBeamInAcquisition timeFlightOneBeamInAcquisition;
    TimeFlightOneBeamMax timeFlightOneBeamMax;
    Translate translate;
    BucketsPerBeam bucketsPerBeam;
    SamplesPerBeam samplesPerBeam;
    SamplesPerMm samplesPerMm;
    FirstActiveElementTx firstActiveElementTx;
    LastActiveElementId lastActiveElementTx;
    FirstActiveElementRx firstActiveElementRx;
    LastActiveElementId lastActiveElementRx;
    NbElementsUsed nbElementsUsedTx;
    NbElementsUsed nbElementsUsedRx;
    ActivatedElements activatedElements;
    FocalLawList focalLawList;
    FocalLawDelaysList focalLawDelays;
    BeamQty beamQty;
    DataSize dataSize;
    InterExitPointList interExitPointList;
    BouncePointList bouncePointListRx;
    BouncePointList bouncePointListTx;
    SamplePoints samplePoints;
    FocalLawPolygons focalLawPolygons;
    DelayOffset delayOffset;
    MaxBeamDelay maxBeamDelay;
    MaxFocalLawDelayRx maxFocalLawDelayRx;
    MinPowerSafePulsePeriod minPowerSafePulsePeriod;
    MinLatencySafePulsePeriod minLatencySafePulsePeriod;
    MinPulsePeriod minPulsePeriod;
    PRFWithoutPhantomEcho prfWithoutPhantomEcho;
    MaxPRF maxPrf;
    PRFControl prfControl;
    ManualPRF manualPrf;
    PRF prf;
    Duration duration;
    wizard::velocity::common::Params velocityWizard;
    wizard::tcg::common::Params tcg;
    TCGCurveList tcgCurveList;
    DACCalStatus dacCalStatus;
    DACCurveList dacCurveList;
    DGSActive dgsActive;
    DGSSplit dgsSplit;
    DGSAlarmActive dgsAlarmActive;
    DGSInterpolate dgsInterpolate;
    DGSRefGain dgsRefGain;
    DGSTbVel dgsTbVel;
    DGSTbAtt dgsTbAtt;
    DGSProbeSensitivity dgsProbeSensitivity;
    DGSDvk dgsDVK;
    DGSNfl dgsNFL;
    DGSPed dgsPED;
    DGSRefType dgsRefType;
    DGSRefSize dgsRefSize;
    DGSRegLevel dgsRegLevel;
    TransferLoss transferLoss;
    DGSNbrSubDGS dgsNbrSubDGS;
    DGSUnits dgsUnits;
    DGSToleranceList dgsTolerance;
    DGSCalStatus dgsCalStatus;
    DGSCurveList dgsCurveList;
    DGSRefCorrect dgsRefCorrect;
    ComputedTCGAvailable computedTCGAvailable;
    MinimumDepthPosition minimumDepthPosition;
    MaximumDepthPosition maximumDepthPosition;
    MinimumRelativeDepthPosition minimumRelativeDepthPosition;
    MaximumRelativeDepthPosition maximumRelativeDepthPosition;
    ScanPower scanPower;
    ClipperPowerDissipation clipperPerBeamPwrDiss;
    ScanDutyCycle dutyCycle;
};

} // namespace zor::config

namespace zor::param {

// The family's own name is an alias of the sectorial scan that Config::Init registers.
template <>
struct FactoryRegistersBase<config::Scan> : std::false_type
{
};

} // namespace zor::param
