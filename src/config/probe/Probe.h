#pragma once

#include "config/ParamTexts.h"
#include "config/wedge/Wedge.h"
#include "math/GeometryTypes.h"
#include "param/FactoryT.h"
#include "param/Input.h"
#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafOutput.h"
#include "param/leaf/LeafTEnum.h"
#include "param/list/ParamListLeafIndex.h"
#include "param/list/ParamListT.h"
#include "param/list/PolyParamHolder.h"
#include "param/list/PolymorphicParamGroup.h"

#include <bitset>

class FlcProbeWedge3D;
class PulseType;

namespace zor::flc {
struct ProbeSetup;
}

namespace zor::config {

class ProbeList;
class WedgePosition;

using ProbeClassValue = param::EnumValueOf<enums::Probe::Class>;
using ProbeUserTypeValue = param::EnumValueOf<enums::Probe::UserType>;
using ProbeConnectorValue = param::EnumValueOf<enums::Probe::Connector>;
using ProbeShapeValue = param::EnumValueOf<enums::Probe::Shape>;
using ProbeElementLayoutValue = param::EnumValueOf<enums::Probe::ElementLayout>;

// One probe of a configuration, a polymorphic group over the probe class; only its kinds are ever created. The
// mono-element flag is given by the kind at construction and kept for the object's life.
class Probe : public param::PolymorphicParamGroup<ProbeClassValue>
{
    ZOR_PARAM_TYPE_NAMES(Probe, param::PolymorphicParamGroup<ProbeClassValue>)

public:
    using Type = LeafType;

    // A probe's own leaf: reaches its probe.
    template <class Base>
    class Child : public Base
    {
    public:
        using Base::Base;

    protected:
        Probe* probe() const { return static_cast<Probe*>(const_cast<Child*>(this)->parentParam()); }
    };

    class IsMonoDualCrystal : public Child<param::LeafInput<BaseType<bool>>>
    {
        ZOR_PARAM_TYPE_NAMES(Probe::IsMonoDualCrystal, param::LeafInput<BaseType<bool>>)

    public:
        using Child::Child;
        ~IsMonoDualCrystal() override;
        bool isEnabled(const Param* child = nullptr) const override;
    };

    class Shape : public Child<param::LeafInput<ProbeShapeValue>>
    {
        ZOR_PARAM_TYPE_NAMES(Probe::Shape, param::LeafInput<ProbeShapeValue>)

    public:
        using Child::Child;
        ~Shape() override;
        bool isEnabled(const Param* child = nullptr) const override;
    };

    // The probe type as the user sees and chooses it; writing it changes the probe's kind.
    class UserType : public Child<param::LeafOutput<ProbeUserTypeValue>>
    {
        ZOR_PARAM_TYPE_NAMES(Probe::UserType, param::LeafOutput<ProbeUserTypeValue>)

    public:
        using Child::Child;
        using LeafOutput::setValue;
        ~UserType() override;
        ZOR_PARAM_TEXTS_DECLARE

        bool recalculate() const override;
        bool isInRange(const TType& value) const override;
        bool isUiEnabled() const override;
        ChoiceList enumValues(bool onlyInRange) const override;
        bool setValue(const TType& value) override;

        // Whether the product offers the user type; the matrix type never is.
        bool isOffered(const TType& value) const;
    };

    // The instrument socket of the probe; mono-element probes share none.
    class Connector : public Child<param::LeafInput<ProbeConnectorValue>>
    {
        ZOR_PARAM_TYPE_NAMES(Probe::Connector, param::LeafInput<ProbeConnectorValue>)

    public:
        using LeafInput::setValue;
        Connector(Probe* probe, const QString& name);
        ~Connector() override;
        ZOR_PARAM_TEXTS_DECLARE

        bool isEnabled(const Param* child = nullptr) const override;
        int validate(QString& reason) const override;
        ChoiceList enumValues(bool onlyInRange) const override;
        bool setValue(const TType& value) override;
        bool isInRange(const TType& value) const override;

        // The socket a new probe takes: 0 for a phased-array probe, else the first one no probe uses.
        static ProbeConnectorValue firstFreeConnector(Probe* probe);
        // The second socket of a dual crystal (the receive one of its channel), else the value itself.
        int receiveConnector() const;

    private:
        ProbeList* m_list;
    };

    class Manufacturer : public Child<param::LeafInput<BaseType<QString>>>
    {
        ZOR_PARAM_TYPE_NAMES(Probe::Manufacturer, param::LeafInput<BaseType<QString>>)

    public:
        using Child::Child;
        ~Manufacturer() override;
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override;
    };

    class Frequency : public Child<param::LeafInput<datatype::Frequency>>
    {
        ZOR_PARAM_TYPE_NAMES(Probe::Frequency, param::LeafInput<datatype::Frequency>)

    public:
        using Child::Child;
        ~Frequency() override;
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(5000000); }
        TType min() const override;
        TType max() const override { return TType(20000000); }
        TType step() const override { return TType(250000); }
        int decimals() const override { return -4; }
    };

    class Model : public Child<param::LeafInput<BaseType<QString>>>
    {
        ZOR_PARAM_TYPE_NAMES(Probe::Model, param::LeafInput<BaseType<QString>>)

    public:
        using Child::Child;
        ~Model() override;
        ZOR_PARAM_TEXTS_DECLARE
    };

    class Serial : public Child<param::LeafInput<BaseType<QString>>>
    {
        ZOR_PARAM_TYPE_NAMES(Probe::Serial, param::LeafInput<BaseType<QString>>)

    public:
        using Child::Child;
        ~Serial() override;
        ZOR_PARAM_TEXTS_DECLARE
    };

    class LastCalibration : public Child<param::LeafInput<BaseType<QString>>>
    {
        ZOR_PARAM_TYPE_NAMES(Probe::LastCalibration, param::LeafInput<BaseType<QString>>)

    public:
        using Child::Child;
        ~LastCalibration() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool isUiEnabled() const override;
    };

    // In microseconds, shown in nanoseconds; it follows the frequency and the pulse type.
    class PulseWidth : public Child<param::LeafInput<datatype::Lapse>>
    {
        ZOR_PARAM_TYPE_NAMES(Probe::PulseWidth, param::LeafInput<datatype::Lapse>)

    public:
        PulseWidth(Probe* probe, const QString& name);
        ~PulseWidth() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool isShown() const override;
        void notifyDependencyAffected(const Param* dependency) override;
        TType defaultValue() const override;
        TType max() const override;
        TType min() const override { return TType(0.025); }
        TType step() const override { return TType(0.0025); }
        int decimals() const override { return 2; }
    };

    // The element lengths: millimetres, two decimals.
    class SizeLeaf : public Child<param::LeafInput<datatype::Length>>
    {
    public:
        using Child::Child;
        TType step() const override { return TType(0.01); }
        int decimals() const override { return 2; }
    };

    class ElementSizeDim1 : public SizeLeaf
    {
        ZOR_PARAM_TYPE_NAMES(Probe::ElementSizeDim1, param::LeafInput<datatype::Length>)

    public:
        using SizeLeaf::SizeLeaf;
        ~ElementSizeDim1() override;
        ZOR_PARAM_TEXTS_DECLARE
        TType defaultValue() const override { return TType(0.762); }
        TType min() const override { return TType(0.01); }
        TType max() const override { return TType(50); }
    };

    class ElementSizeDim2 : public SizeLeaf
    {
        ZOR_PARAM_TYPE_NAMES(Probe::ElementSizeDim2, param::LeafInput<datatype::Length>)

    public:
        using SizeLeaf::SizeLeaf;
        ~ElementSizeDim2() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool isEnabled(const Param* child = nullptr) const override;
        TType defaultValue() const override { return TType(12); }
        TType min() const override { return TType(0.01); }
        TType max() const override { return TType(50); }
    };

    class ElementOffsetDim1 : public SizeLeaf
    {
        ZOR_PARAM_TYPE_NAMES(Probe::ElementOffsetDim1, param::LeafInput<datatype::Length>)

    public:
        using SizeLeaf::SizeLeaf;
        ~ElementOffsetDim1() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool isEnabled(const Param* child = nullptr) const override;
        TType defaultValue() const override;
        TType min() const override { return TType(0); }
        TType max() const override { return TType(200); }
    };

    class ElementOffsetDim2 : public SizeLeaf
    {
        ZOR_PARAM_TYPE_NAMES(Probe::ElementOffsetDim2, param::LeafInput<datatype::Length>)

    public:
        using SizeLeaf::SizeLeaf;
        ~ElementOffsetDim2() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool isEnabled(const Param* child = nullptr) const override;
        TType defaultValue() const override;
        TType min() const override { return TType(0); }
        TType max() const override { return TType(200); }
    };

    class ElementPitchDim1 : public SizeLeaf
    {
        ZOR_PARAM_TYPE_NAMES(Probe::ElementPitchDim1, param::LeafInput<datatype::Length>)

    public:
        using SizeLeaf::SizeLeaf;
        ~ElementPitchDim1() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool isEnabled(const Param* child = nullptr) const override;
        TType defaultValue() const override { return TType(0.8); }
        TType min() const override;
        TType max() const override { return TType(50); }
    };

    class ElementPitchDim2 : public SizeLeaf
    {
        ZOR_PARAM_TYPE_NAMES(Probe::ElementPitchDim2, param::LeafInput<datatype::Length>)

    public:
        using SizeLeaf::SizeLeaf;
        ~ElementPitchDim2() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool isEnabled(const Param* child = nullptr) const override;
        TType defaultValue() const override { return TType(1); }
        TType min() const override;
        TType max() const override { return TType(50); }
    };

    class NbElementsDim1 : public Child<param::LeafInput<BaseType<unsigned int>>>
    {
        ZOR_PARAM_TYPE_NAMES(Probe::NbElementsDim1, param::LeafInput<BaseType<unsigned int>>)

    public:
        using Child::Child;
        ~NbElementsDim1() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool isEnabled(const Param* child = nullptr) const override;
        TType defaultValue() const override { return TType(32u); }
        TType min() const override { return TType(1u); }
        TType max() const override { return TType(128u); }
        TType step() const override { return TType(1u); }
    };

    class NbElementsDim2 : public Child<param::LeafInput<BaseType<unsigned int>>>
    {
        ZOR_PARAM_TYPE_NAMES(Probe::NbElementsDim2, param::LeafInput<BaseType<unsigned int>>)

    public:
        using Child::Child;
        ~NbElementsDim2() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool isEnabled(const Param* child = nullptr) const override;
        TType defaultValue() const override { return TType(2u); }
        TType min() const override;
        TType max() const override { return TType(128u); }
        TType step() const override { return TType(1u); }
    };

    class NbElements : public Child<param::LeafOutput<BaseType<unsigned int>>>
    {
        ZOR_PARAM_TYPE_NAMES(Probe::NbElements, param::LeafOutput<BaseType<unsigned int>>)

    public:
        using Child::Child;
        ~NbElements() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool recalculate() const override;
        TType min() const override { return TType(0u); }
        TType max() const override { return TType(4294967295u); }
    };

    // The connector pin of the first element; the elements take consecutive pins of the 128.
    class FirstElement : public Child<param::LeafInput<datatype::Index>>
    {
        ZOR_PARAM_TYPE_NAMES(Probe::FirstElement, param::LeafInput<datatype::Index>)

    public:
        using Child::Child;
        ~FirstElement() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool isEnabled(const Param* child = nullptr) const override;
        bool isShown() const override;
        void notifyDependencyAffected(const Param* dependency) override;
        TType min() const override { return TType(0u); }
        TType max() const override;
        bool isInRange(const TType& value) const override;

    private:
        // 128 less the number of elements, negative when the probe has more elements than pins.
        qint64 pinsLeft() const;
    };

    // An outer dimension, 2 o + (n - 1) (p - s) + n s from one dimension's count, size, pitch and offset.
    class Dimension : public Child<param::LeafOutput<datatype::Length>>
    {
    public:
        Dimension(Probe* probe, const QString& name, int dimension);

        bool recalculate() const override;
        TType min() const override { return TType(0); }
        TType max() const override { return TType(1000000000); }
        int decimals() const override { return 2; }

    private:
        int m_dimension;
    };

    class Width : public Dimension
    {
        ZOR_PARAM_TYPE_NAMES(Probe::Width, param::LeafOutput<datatype::Length>)

    public:
        Width(Probe* probe, const QString& name)
            : Dimension(probe, name, 2)
        {}
        ~Width() override;
    };

    class Length : public Dimension
    {
        ZOR_PARAM_TYPE_NAMES(Probe::Length, param::LeafOutput<datatype::Length>)

    public:
        Length(Probe* probe, const QString& name)
            : Dimension(probe, name, 1)
        {}
        ~Length() override;
    };

    class ElementLayout : public Child<param::LeafInput<ProbeElementLayoutValue>>
    {
        ZOR_PARAM_TYPE_NAMES(Probe::ElementLayout, param::LeafInput<ProbeElementLayoutValue>)

    public:
        using Child::Child;
        ~ElementLayout() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool isEnabled(const Param* child = nullptr) const override;
        bool isInRange(const TType& value) const override;
    };

    // Which elements are active: bit i for element i + 1. Written as 128 '0'/'1' characters, bit 127 first.
    class ElementActMask : public param::Input<std::bitset<128>>
    {
        ZOR_PARAM_TYPE_NAMES(Probe::ElementActMask, param::Input<std::bitset<128>>)

    public:
        using Bits = std::bitset<128>;

        // One element's bit, shown and set as a flag.
        class Bit : public param::LeafOutput<BaseType<bool>>
        {
            ZOR_PARAM_TYPE_NAMES(Probe::ElementActMask::Bit, param::LeafOutput<BaseType<bool>>)

        public:
            using LeafOutput::setValue;
            Bit(ElementActMask* mask, const QString& name, int index);
            ~Bit() override;
            ZOR_PARAM_TEXTS_DECLARE

            bool recalculate() const override;
            bool isEnabled(const Param* child = nullptr) const override;
            bool isUiEnabled() const override;
            bool setValue(const TType& value) override;

            int index() const { return m_index; }

        private:
            ElementActMask* m_mask;
            int m_index;
        };

        ElementActMask(Probe* probe, const QString& name);
        ~ElementActMask() override;
        ZOR_PARAM_TEXTS_DECLARE

        unsigned elementVersion() const override;
        int validate(QString& reason) const override;
        QDomElement toElement(param::ParamDoc& document) const override;
        void fromElement(const QDomElement& element) override;
        // The older form: up to four child elements of 32 bits each, lowest bits first.
        void fromElementVersion1(const QDomElement& element);

        // Stores the bits with a new stamp and a mark when they differ; true then.
        bool store(const Bits& bits);
        Bit* bit(int index) const { return m_bits.at(index); }

    private:
        Probe* m_probe;
        QList<Bit*> m_bits;
    };

    // "P<index> - <user type>".
    class Name : public Child<param::LeafOutput<BaseType<QString>>>
    {
        ZOR_PARAM_TYPE_NAMES(Probe::Name, param::LeafOutput<BaseType<QString>>)

    public:
        using Child::Child;
        ~Name() override;
        ZOR_PARAM_TEXTS_DECLARE
        bool recalculate() const override;
    };

    // The selection of one probe of a list, narrowed by kind: 0 to 4 a user type, 6 any, 7 mono, 8 phased array.
    class ItemSelection : public param::ParamListT<Probe>::ItemSelection
    {
        ZOR_PARAM_TYPE_NAMES(Probe::ItemSelection, param::ParamListT<Probe>::ItemSelection)

    public:
        ItemSelection(param::Param* parent, const QString& name, param::ParamList* list, int filter,
                      bool allowEmpty = false);
        ~ItemSelection() override;
        ZOR_PARAM_TEXTS_DECLARE

        bool acceptsItem(Probe* probe) const override;
        int filter() const { return m_filter; }

    private:
        int m_filter;
    };

    Probe(param::Param* parent, const QString& name, bool mono);
    ~Probe() override;

    // Param
    QString uiNameShort() const override;
    void fromElement(const QDomElement& element) override;
    int validate(QString& reason) const override;
    param::TransformStack transform(param::Context context) const override;
    unsigned elementVersion() const override;
    // PolymorphicParamGroup
    int classType() const override;

    // Writes the probe block of the focal-law record; false, writing nothing, when a geometry leaf is invalid.
    virtual bool fillFlcProbe(flc::ProbeSetup& setup) const;
    virtual bool isCurrentVersion(unsigned version) const;
    virtual bool isMono() const;

    bool isBuiltMono() const { return m_mono; }
    bool is2d() const;
    bool isNamed(const QString& name) const;
    // The list holding the probe, null when it is in none.
    ProbeList* probeList() const;

    // The probe's wedge, the one item of its holder; WedgeNotFoundException when there is none.
    Wedge* wedge() const;
    // The last element carried onto the circle of the part's radius through the wedge's two ends.
    math::Point3d lastElementOnCurvedContact() const;

    static const QString& classNameOf(const ProbeClassValue& value);

private:
    const bool m_mono;

public:
    param::ParamList::LeafIndex index;
    Type type;
    IsMonoDualCrystal isMonoDualCrystal;
    Shape shape;
    UserType userType;
    Connector connector;
    Manufacturer manufacturer;
    Frequency frequency;
    Model model;
    Serial serial;
    LastCalibration lastCalibration;
    ::PulseType* pulseType;
    PulseWidth* pulseWidth;
    ElementSizeDim1* elementSizeDim1;
    ElementSizeDim2* elementSizeDim2;
    ElementOffsetDim1* elementOffsetDim1;
    ElementOffsetDim2* elementOffsetDim2;
    ElementPitchDim1* elementPitchDim1;
    ElementPitchDim2* elementPitchDim2;
    NbElementsDim1* nbElementsDim1;
    NbElementsDim2* nbElementsDim2;
    NbElements* nbElements;
    FirstElement* firstElement;
    Width* width;
    Length* length;
    ElementLayout* elementLayout;
    ElementActMask* elementActMask;
    WedgePosition* wedgePos;
    ::FlcProbeWedge3D* flcProbeWedge3D;
    Name* name;
    // Null until built: the first wedge is made inside the holder's constructor.
    param::PolyParamHolder<Wedge>* wedgeHolder = nullptr;

protected:
    // Stores a value without a range check when the leaf is not locked and the value differs (by more than 1e-9
    // for lengths); a new stamp and a mark.
    template <class Leaf, class Value>
    static bool preset(Leaf& leaf, const Value& value);
    void invalidateType();
};

} // namespace zor::config

namespace zor::param {

template <>
struct FactoryRegistersBase<config::Probe> : std::false_type
{
};

} // namespace zor::param
