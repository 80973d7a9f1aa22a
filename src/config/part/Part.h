#pragma once

#include "config/ParamClassTexts.h"
#include "config/part/Weld.h"
#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafOutput.h"
#include "param/leaf/LeafTEnum.h"
#include "param/Output.h"
#include "param/list/PolyParamHolder.h"

#include <QHash>
#include <QString>

namespace zor::i3d {
class H3DRayCaster;
}

namespace zor::config {

class SScan;

using PartGeometryValue = param::EnumValueOf<enums::Part::Geometry>;
using PartStreamValue = param::EnumValueOf<enums::Part::Stream>;

// The inspected part of a configuration: its shape, thickness and material, report identifiers, the weld that runs
// through it and the faces that beams rebound from.
class Part : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(Part, param::Param)

public:
    using VelocityTable = QHash<QString, double>;
    using TextInput = param::LeafInput<BaseType<QString>>;

    // Default wave velocities (mm/µs), also the "Steel" entries of the material tables.
    static constexpr double defaultLongWaveVelocity = 5.89;
    static constexpr double defaultShearWaveVelocity = 3.24;

    // Any text; the common materials are offered.
    class Material : public TextInput
    {
        ZOR_PARAM_TYPE_NAMES(Part::Material, TextInput)

    public:
        using TextInput::TextInput;
        ZOR_PARAM_CLASS_TEXTS
        ChoiceList enumValues(bool onlyInRange) const override;
        TType defaultValue() const override;
    };

    class Component : public TextInput
    {
        ZOR_PARAM_TYPE_NAMES(Part::Component, TextInput)

    public:
        using TextInput::TextInput;
        ZOR_PARAM_CLASS_TEXTS
        int decimals() const override;
    };

    class PartSerialNumber : public TextInput
    {
        ZOR_PARAM_TYPE_NAMES(Part::PartSerialNumber, TextInput)

    public:
        using TextInput::TextInput;
        ZOR_PARAM_CLASS_TEXTS
    };

    class LocationRef : public TextInput
    {
        ZOR_PARAM_TYPE_NAMES(Part::LocationRef, TextInput)

    public:
        using TextInput::TextInput;
        ZOR_PARAM_CLASS_TEXTS
    };

    // A sound velocity that follows the material whenever its table knows the material's name.
    class WaveVelocity : public param::LeafInput<datatype::Velocity>
    {
        ZOR_PARAM_TYPE_NAMES(Part::WaveVelocity, param::LeafInput<datatype::Velocity>)

    public:
        using param::LeafInput<datatype::Velocity>::setValue;

        WaveVelocity(Part* parent, const QString& name, double defaultValue, const VelocityTable* table);
        ~WaveVelocity() override;

        WidgetProps widgetProperties() const override;
        TType defaultValue() const override;
        TType min() const override;
        TType max() const override;
        TType step() const override;
        void notifyDependencyAffected(const Param* dependency) override;
        bool setValue(const TType& value) override;

        // Limits shared by both velocities (mm/µs).
        static const double minimum;
        static const double maximum;
        static const double stepSize;

    private:
        Part* m_part;
        double m_default;
        const VelocityTable* m_table;
    };

    class LongWaveVelocity : public WaveVelocity
    {
        ZOR_PARAM_TYPE_NAMES(Part::LongWaveVelocity, WaveVelocity)

    public:
        LongWaveVelocity(Part* parent, const QString& name);
        QString uiNameShort() const override;
        QString uiNameLong() const override;
        QString helpString() const override;
        QString helpFile() const override;
    };

    class ShearWaveVelocity : public WaveVelocity
    {
        ZOR_PARAM_TYPE_NAMES(Part::ShearWaveVelocity, WaveVelocity)

    public:
        ShearWaveVelocity(Part* parent, const QString& name);
        QString uiNameShort() const override;
        QString uiNameLong() const override;
        QString helpString() const override;
        QString helpFile() const override;
    };

    // Shown and edited only while the part has a weld.
    class HeatAffectedZone : public param::LeafInput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(Part::HeatAffectedZone, param::LeafInput<datatype::Length>)

    public:
        HeatAffectedZone(Part* parent, const QString& name);
        ZOR_PARAM_CLASS_TEXTS
        TType defaultValue() const override;
        TType min() const override;
        TType max() const override;
        TType step() const override;
        bool isShown() const override;
        bool isUiEnabled() const override;

    private:
        bool hasWeld() const;

        Part* m_part;
    };

    class CalBlockType : public TextInput
    {
        ZOR_PARAM_TYPE_NAMES(Part::CalBlockType, TextInput)

    public:
        using TextInput::TextInput;
        ZOR_PARAM_CLASS_TEXTS
        ChoiceList enumValues(bool onlyInRange) const override;
    };

    class CalBlockSerial : public TextInput
    {
        ZOR_PARAM_TYPE_NAMES(Part::CalBlockSerial, TextInput)

    public:
        using TextInput::TextInput;
        ZOR_PARAM_CLASS_TEXTS
    };

    class DGSMatAtt : public param::LeafInput<datatype::GainPerLength>
    {
        ZOR_PARAM_TYPE_NAMES(Part::DGSMatAtt, param::LeafInput<datatype::GainPerLength>)

    public:
        using param::LeafInput<datatype::GainPerLength>::LeafInput;
        ZOR_PARAM_CLASS_TEXTS
        TType defaultValue() const override;
        TType min() const override;
        TType max() const override;
        TType step() const override;
        int decimals() const override;
    };

    class PartGeometry : public param::LeafInput<PartGeometryValue>
    {
        ZOR_PARAM_TYPE_NAMES(Part::PartGeometry, param::LeafInput<PartGeometryValue>)

    public:
        using LeafInput::LeafInput;
        ZOR_PARAM_CLASS_TEXTS
        // "Inside Pipe" is refused while the configuration has a linear scan.
        bool isInRange(const TType& value) const override;

        bool isPipe() const;
        bool isPlate() const;
        bool isOutsidePipe() const;
        bool isInsidePipe() const;
    };

    // Version 1 stored the direction as an angle.
    class StreamDirection : public param::LeafInput<PartStreamValue>
    {
        ZOR_PARAM_TYPE_NAMES(Part::StreamDirection, param::LeafInput<PartStreamValue>)

    public:
        StreamDirection(Part* parent, const QString& name);
        ZOR_PARAM_CLASS_TEXTS
        bool isShown() const override;
        void fromElement(const QDomElement& element) override;
        unsigned elementVersion() const override;

    private:
        Part* m_part;
    };

    class Diameter : public param::LeafInput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(Part::Diameter, param::LeafInput<datatype::Length>)

    public:
        Diameter(Part* parent, const QString& name);
        ZOR_PARAM_CLASS_TEXTS
        TType defaultValue() const override;
        TType min() const override;
        TType max() const override;
        TType step() const override;
        int decimals() const override;
        bool isShown() const override;

    private:
        Part* m_part;
    };

    // Half the diameter; a stored value is ignored.
    class Radius : public param::LeafOutput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(Part::Radius, param::LeafOutput<datatype::Length>)

    public:
        Radius(Part* part, const QString& name);

        bool isShown() const override;
        bool recalculate() const override;

    private:
        Part* m_part;
    };

    // On a pipe the wall must leave a bore.
    class Thickness : public param::LeafInput<datatype::Length>
    {
        ZOR_PARAM_TYPE_NAMES(Part::Thickness, param::LeafInput<datatype::Length>)

    public:
        using param::LeafInput<datatype::Length>::setValue;

        Thickness(Part* parent, const QString& name);
        ZOR_PARAM_CLASS_TEXTS
        TType defaultValue() const override;
        TType min() const override;
        TType max() const override;
        TType step() const override;
        bool isUiEnabled() const override;
        bool setValue(const TType& value) override;
        // The lowest thickness, when a constant-resolution fan's depth step sets it: that scan's Resolution.
        QString limitNote(bool upper) const override;

    private:
        // The constant-resolution sectorial scan whose depth step is the largest, when one sets the lowest thickness.
        const SScan* steppingScan() const;

        Part* m_part;
        double m_maximum;
    };

    // The faces beams rebound from, held by a ray caster that lives as long as the part.
    class TrueGeometry : public param::Output<i3d::H3DRayCaster*>
    {
        ZOR_PARAM_TYPE_NAMES(Part::TrueGeometry, param::Output<i3d::H3DRayCaster*>)

    public:
        TrueGeometry(Part* parent, const QString& name);
        ~TrueGeometry() override;

        bool recalculate() const override;

    private:
        Part* m_part;
        i3d::H3DRayCaster* m_caster;
    };

    // Hands the preferred number of half-skips to the ray caster; its own value stays 0.
    class NbrSkip : public param::Output<BaseType<int>>
    {
        ZOR_PARAM_TYPE_NAMES(Part::NbrSkip, param::Output<BaseType<int>>)

    public:
        NbrSkip(Part* parent, const QString& name);

        bool recalculate() const override;

    private:
        Part* m_part;
        param::LeafT<BaseType<unsigned int>>* m_halfSkip;
    };

    Part(param::Param* parent, const QString& name);
    ~Part() override;

    TypeE type() const override;
    unsigned elementVersion() const override;
    // Converts the stored forms of older versions on a copy of the element.
    void fromElement(const QDomElement& element) override;

    // The one weld; a change of weld type replaces it, so fetch it each time.
    Weld* weld() const;

    // Longitudinal and shear velocities of common materials by exact name (31 and 30 entries).
    static const VelocityTable* longWaveVelocities();
    static const VelocityTable* shearWaveVelocities();

    Material material;
    Component component;
    PartSerialNumber partSerialNumber;
    LocationRef locationRef;
    LongWaveVelocity longWaveVelocity;
    ShearWaveVelocity shearWaveVelocity;
    HeatAffectedZone haz;
    CalBlockType calBlockType;
    CalBlockSerial calBlockSerial;
    DGSMatAtt dgsMatAtt;
    PartGeometry partGeometry;
    StreamDirection streamDirection;
    Diameter diameter;
    Radius radius;
    Thickness thickness;
    TrueGeometry trueGeometry;
    NbrSkip nbrSkip;
    param::PolyParamHolder<Weld>* weldHolder;
};

} // namespace zor::config
