/*
 * Builds a double U groove from a root gap and four curved bevels that are set independently, one
 * for each corner of the joint. Limits run in one direction: the root gap bounds a bevel's radius
 * from below, the radius bounds both offsets from above, and radius and X offset together give the
 * least width. The height is not entered but computed from radius and offset. Each leaf registers
 * the values its limits or its result read, so that a change upstream reaches it. The root gap,
 * the faces and the total widths get their code from macros that take the class name.
 */
#include "config/part/WeldAsymetricalDoubleU.h"

#include "config/part/Part.h"
#include "config/part/WeldBevelMath.h"
#include "param/Transaction.h"

#include <QCoreApplication>

namespace zor::config {

namespace {

using Length = datatype::Length;
using weldbevel::leafFlags;
using weldbevel::partThickness;

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Root gap and bevel location

ZOR_WELD_ROOT_GAP_AND_LOCATION_DEFINE(WeldAsymetricalDoubleU, CurveBevel)

// ---------------------------------------------------------------------------------------------------------------
// Curved bevel

// The texts of a bevel's child, "%1" being the bevel's location.
#define ZOR_CURVE_BEVEL_TEXTS(Name, context, shortName, longName, help, page)                                          \
    QString WeldAsymetricalDoubleU::CurveBevel::Name::uiNameShort() const                                              \
    {                                                                                                                  \
        return QCoreApplication::translate(context, shortName).arg(m_bevel->locationName());                           \
    }                                                                                                                  \
    QString WeldAsymetricalDoubleU::CurveBevel::Name::uiNameLong() const                                               \
    {                                                                                                                  \
        return QCoreApplication::translate(context, longName).arg(m_bevel->locationName());                            \
    }                                                                                                                  \
    QString WeldAsymetricalDoubleU::CurveBevel::Name::helpString() const                                               \
    {                                                                                                                  \
        return QCoreApplication::translate(context, help);                                                             \
    }                                                                                                                  \
    QString WeldAsymetricalDoubleU::CurveBevel::Name::helpFile() const                                                 \
    {                                                                                                                  \
        return QCoreApplication::translate(context, page);                                                             \
    }                                                                                                                  \
    param::Param::WidgetProps WeldAsymetricalDoubleU::CurveBevel::Name::widgetProperties() const                       \
    {                                                                                                                  \
        return WidgetProps(leafFlags);                                                                                 \
    }                                                                                                                  \
    WeldAsymetricalDoubleU::CurveBevel::Name::~Name() = default;

ZOR_CURVE_BEVEL_TEXTS(Radius, "Parameter::Radius", "%1 Radius", "%1 Bevel Radius",
                      "Bevel angle calculated from root gap side.", "help/en/part_weld_radius.html")
ZOR_CURVE_BEVEL_TEXTS(OffsetCenter, "Parameter::OffsetCenter", "%1 Height Offset", "%1 Bevel Height Offset",
                      "Bevel height offset.", "help/en/part_weld_height_offset.html")
ZOR_CURVE_BEVEL_TEXTS(OffsetCenterX, "Parameter::OffsetCenterX", "%1 X Offset", "%1 Bevel X Offset", "Bevel X offset.",
                      "help/en/part_weld_x_offset.html")
ZOR_CURVE_BEVEL_TEXTS(Height, "Parameter::Height", "%1 Height", "%1 Bevel Height",
                      "Bevel height calculated from root to part surface.", "help/en/part_weld_height.html")
ZOR_CURVE_BEVEL_TEXTS(Width, "Parameter::Width", "%1 Width", "%1 Bevel Width",
                      "Length from root gap center to the weld side.", "help/en/part_weld_width.html")

#undef ZOR_CURVE_BEVEL_TEXTS

WeldAsymetricalDoubleU::CurveBevel::Radius::Radius(CurveBevel* bevel, const QString& name)
    : LeafInput(bevel, name, Length(0), true)
    , m_bevel(bevel)
{
    // The base starts at 0 because its constructor cannot reach this class's defaultValue(); the
    // body then sets the real default. The guard puts this and the registration below into one
    // transaction.
    param::Transaction guard;
    setValue(defaultValue());
    // min() reads the root gap, so the radius has to hear when the gap changes.
    addDependency(&bevel->weld().rootGap);
}

Length WeldAsymetricalDoubleU::CurveBevel::Radius::defaultValue() const
{
    // With both offsets at 0, a radius of 5 gives a height of 5 - 0 = 5 and a least width of 5 + 0
    // = 5, which is just the width's default. Changing one of these defaults alone can put a new
    // bevel outside its own limits.
    return Length(5);
}

Length WeldAsymetricalDoubleU::CurveBevel::Radius::min() const
{
    // A root gap of 3 gives a least radius of 1.5. The limit follows the gap as it is now and is
    // not stored, so a radius accepted earlier can fall below it when the gap grows.
    return Length(m_bevel->weld().rootGap.get().value() * 0.5);
}

Length WeldAsymetricalDoubleU::CurveBevel::Radius::max() const
{
    return Length(10000);
}

Length WeldAsymetricalDoubleU::CurveBevel::Radius::step() const
{
    return Length(0.5);
}

WeldAsymetricalDoubleU::CurveBevel::OffsetCenter::OffsetCenter(CurveBevel* bevel, const QString& name)
    : LeafInput(bevel, name, Length(0), true)
    , m_bevel(bevel)
{
    param::Transaction guard;
    setValue(defaultValue());
    // max() needs the part's thickness. A weld outside a part has none to depend on, so only the
    // radius is registered for it.
    if (Part* part = bevel->weld().part())
        addDependency(&part->thickness);
    // The radius is the other half of the upper limit: a larger radius leaves less room for the
    // offset.
    addDependency(&bevel->radius);
}

Length WeldAsymetricalDoubleU::CurveBevel::OffsetCenter::defaultValue() const
{
    return Length(0);
}

Length WeldAsymetricalDoubleU::CurveBevel::OffsetCenter::min() const
{
    return Length(-4000);
}

Length WeldAsymetricalDoubleU::CurveBevel::OffsetCenter::max() const
{
    param::Transaction guard;
    double thickness = 0.0;
    // When no thickness can be had, the upper limit is 0, so only offsets from -4000 to 0 remain,
    // and the default of 0 is still among them. The name passed in is the text of this method's
    // own name and has to be kept in step when it is renamed.
    if (!partThickness(m_bevel->weld(), "WeldAsymetricalDoubleU::CurveBevel::OffsetCenter::max", thickness))
        return Length(0);
    // A thickness of 20 and a radius of 5 allow an offset of up to 15. A radius larger than the
    // thickness makes the limit negative: 20 - 25 = -5, which then excludes the default of 0.
    return Length(thickness - m_bevel->radius.get().value());
}

Length WeldAsymetricalDoubleU::CurveBevel::OffsetCenter::step() const
{
    return Length(0.5);
}

WeldAsymetricalDoubleU::CurveBevel::OffsetCenterX::OffsetCenterX(CurveBevel* bevel, const QString& name)
    : LeafInput(bevel, name, Length(0), true)
    , m_bevel(bevel)
{
    param::Transaction guard;
    setValue(defaultValue());
    // The upper limit is the radius itself, so a change there moves it. The thickness plays no
    // part in this direction.
    addDependency(&bevel->radius);
}

Length WeldAsymetricalDoubleU::CurveBevel::OffsetCenterX::defaultValue() const
{
    return Length(0);
}

Length WeldAsymetricalDoubleU::CurveBevel::OffsetCenterX::min() const
{
    return Length(-4000);
}

Length WeldAsymetricalDoubleU::CurveBevel::OffsetCenterX::max() const
{
    // At this limit the least width in Width::min() is twice the radius: a radius of 5 with an X
    // offset of 5 asks for a width of 10.
    return m_bevel->radius.get();
}

Length WeldAsymetricalDoubleU::CurveBevel::OffsetCenterX::step() const
{
    return Length(0.5);
}

WeldAsymetricalDoubleU::CurveBevel::Height::Height(CurveBevel* bevel, const QString& name)
    : LeafOutput(bevel, name, true)
    , m_bevel(bevel)
{
    param::Transaction guard;
    // The offset and the radius are what recalculate() reads. They go in as inputs and not as
    // dependencies, since this leaf derives its value from them and does not just take its limits
    // from them.
    addInput(&bevel->offset);
    addInput(&bevel->radius);
    addInput(&bevel->weld().rootGap);
}

Length WeldAsymetricalDoubleU::CurveBevel::Height::defaultValue() const
{
    return Length(0);
}

Length WeldAsymetricalDoubleU::CurveBevel::Height::min() const
{
    return Length(0);
}

Length WeldAsymetricalDoubleU::CurveBevel::Height::max() const
{
    return LeafOutput::max();
}

Length WeldAsymetricalDoubleU::CurveBevel::Height::step() const
{
    return Length(0.5);
}

bool WeldAsymetricalDoubleU::CurveBevel::Height::recalculate() const
{
    param::Transaction guard;
    // A positive offset lowers the height and a negative one raises it: radius 5 gives 3 with
    // offset 2 and 7 with offset -2. The method is const, so the result is written through
    // storedValue() and not through a setter.
    storedValue() = Length(m_bevel->radius.get().value() - m_bevel->offset.get().value());
    return true;
}

WeldAsymetricalDoubleU::CurveBevel::Width::Width(CurveBevel* bevel, const QString& name)
    : LeafInput(bevel, name, Length(0), true)
    , m_bevel(bevel)
{
    param::Transaction guard;
    setValue(defaultValue());
    // Of the four leaves registered here, the radius and the X offset set the lower limit in
    // min(). Leaving one of those two out would keep the width from hearing that its limit has
    // moved.
    addDependency(&bevel->weld().rootGap);
    addDependency(&bevel->radius);
    addDependency(&bevel->offset);
    addDependency(&bevel->offsetX);
}

Length WeldAsymetricalDoubleU::CurveBevel::Width::defaultValue() const
{
    return Length(5);
}

Length WeldAsymetricalDoubleU::CurveBevel::Width::min() const
{
    param::Transaction guard;
    // A radius of 5 with an X offset of -2 gives a least width of 3, and with an X offset of 2 it
    // gives 7. Both values are read under one guard.
    return Length(m_bevel->radius.get().value() + m_bevel->offsetX.get().value());
}

Length WeldAsymetricalDoubleU::CurveBevel::Width::max() const
{
    return Length(10000);
}

Length WeldAsymetricalDoubleU::CurveBevel::Width::step() const
{
    return Length(0.5);
}

bool WeldAsymetricalDoubleU::CurveBevel::Width::isUiEnabled() const
{
    return LeafInput::isUiEnabled();
}

void WeldAsymetricalDoubleU::CurveBevel::Width::notifyDependencyAffected(const Param* dependency)
{
    LeafInput::notifyDependencyAffected(dependency);
}

// The children's constructors go through weld() and take the addresses of sibling leaves, so the
// weld pointer has to be set before them. The location passed in tells the four bevels of a weld
// apart and gives their texts the corner's name.
WeldAsymetricalDoubleU::CurveBevel::CurveBevel(WeldAsymetricalDoubleU* weld, const QString& name,
                                               enums::Weld::BevelLocation::E where)
    : Param(weld, name)
    , m_weld(weld)
    , location(this, QStringLiteral("location"), BevelLocationValue(where))
    , radius(this, QStringLiteral("radius"))
    , offset(this, QStringLiteral("offset"))
    , offsetX(this, QStringLiteral("offsetX"))
    , height(this, QStringLiteral("height"))
    , width(this, QStringLiteral("width"))
{
    param::Transaction guard;
    // Comes last, when all the leaves exist, so that a dependent reacting to it finds a complete
    // bevel.
    markAffected();
}

WeldAsymetricalDoubleU::CurveBevel::~CurveBevel() = default;

param::Param::TypeE WeldAsymetricalDoubleU::CurveBevel::type() const
{
    return GROUP;
}

QString WeldAsymetricalDoubleU::CurveBevel::locationName() const
{
    // Read from the location leaf at each call, so the texts of the children follow its current
    // value and need no update of their own.
    return location.get().toUiString();
}

// ---------------------------------------------------------------------------------------------------------------
// Root faces and widths across the groove

ZOR_WELD_FACES_AND_WIDTHS_DEFINE(WeldAsymetricalDoubleU)

// ---------------------------------------------------------------------------------------------------------------
// The weld

WeldAsymetricalDoubleU::WeldAsymetricalDoubleU(param::Param* parent, const QString& name)
    : Weld(parent, name)
    , rootGap(this, QStringLiteral("rootGap"))
    , topLeftBevel(this, QStringLiteral("topLeftBevel"), enums::Weld::BevelLocation::TOP_LEFT)
    , topRightBevel(this, QStringLiteral("topRightBevel"), enums::Weld::BevelLocation::TOP_RIGHT)
    , bottomLeftBevel(this, QStringLiteral("bottomLeftBevel"), enums::Weld::BevelLocation::BOTTOM_LEFT)
    , bottomRightBevel(this, QStringLiteral("bottomRightBevel"), enums::Weld::BevelLocation::BOTTOM_RIGHT)
    , faceRight(this, QStringLiteral("faceRight"))
    , faceLeft(this, QStringLiteral("faceLeft"))
    , bottomWidth(this, QStringLiteral("bottomWidth"))
    , topWidth(this, QStringLiteral("topWidth"))
{
    // The Weld constructor has already done this, but at that time classType() still answered 0.
    // Without the second call the type leaf could go on showing the base kind.
    refreshKind();
}

WeldAsymetricalDoubleU::~WeldAsymetricalDoubleU() = default;

int WeldAsymetricalDoubleU::classType() const
{
    // The type leaf takes its value from here, so this number decides which entry of the type list
    // the weld appears under.
    return enums::Weld::Type::DOUBLE_U;
}

} // namespace zor::config
