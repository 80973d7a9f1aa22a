/*
 * Builds a double V groove from a root gap and four straight bevels, each with its own width and
 * angle. Both are entered by the user; the height of a bevel follows from them and from the root
 * gap, through the formula in weldbevel. Each bevel leads its leaves to the weld, where the shared
 * root gap lives, so one change of the gap concerns all four bevels at once. The root gap, the
 * faces and the total widths get their code from macros that take the class name.
 */
#include "config/part/WeldAsymetricalDoubleV.h"

#include "config/part/Part.h"
#include "config/part/WeldBevelMath.h"
#include "param/Transaction.h"

#include <QCoreApplication>

namespace zor::config {

namespace {

using Length = datatype::Length;
using weldbevel::leafFlags;

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Root gap and bevel location

ZOR_WELD_ROOT_GAP_AND_LOCATION_DEFINE(WeldAsymetricalDoubleV, Bevel)

// ---------------------------------------------------------------------------------------------------------------
// Bevel

WeldAsymetricalDoubleV::Bevel::Width::Width(Bevel* bevel, const QString& name)
    : LeafInput(bevel, name, Length(0), true)
    , m_bevel(bevel)
{
    // The base is started at 0, since its constructor cannot reach this class's defaultValue(),
    // and is then set to 5. The guard covers this and the registration.
    param::Transaction guard;
    setValue(defaultValue());
    // min() is half the root gap, so the width has to hear when the gap changes.
    addDependency(&bevel->weld().rootGap);
}

WeldAsymetricalDoubleV::Bevel::Width::~Width() = default;

QString WeldAsymetricalDoubleV::Bevel::Width::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::Width", "%1 Width").arg(m_bevel->locationName());
}

QString WeldAsymetricalDoubleV::Bevel::Width::uiNameLong() const
{
    return QCoreApplication::translate("Parameter::Width", "%1 Bevel Width").arg(m_bevel->locationName());
}

QString WeldAsymetricalDoubleV::Bevel::Width::helpString() const
{
    return QCoreApplication::translate("Parameter::Width", "Length from root gap center to the weld side.");
}

QString WeldAsymetricalDoubleV::Bevel::Width::helpFile() const
{
    return QCoreApplication::translate("Parameter::Width", "help/en/part_weld_width.html");
}

param::Param::WidgetProps WeldAsymetricalDoubleV::Bevel::Width::widgetProperties() const
{
    return WidgetProps(leafFlags);
}

Length WeldAsymetricalDoubleV::Bevel::Width::defaultValue() const
{
    return Length(5);
}

Length WeldAsymetricalDoubleV::Bevel::Width::min() const
{
    // The width counts from the centre of the gap, so half the gap is already used up before the
    // bevel begins. A gap of 3 gives a least width of 1.5, at which the bevel itself has no extent
    // left; at the default width of 5 it extends over 3.5.
    return Length(m_bevel->weld().rootGap.get().value() * 0.5);
}

Length WeldAsymetricalDoubleV::Bevel::Width::max() const
{
    return Length(10000);
}

Length WeldAsymetricalDoubleV::Bevel::Width::step() const
{
    return Length(0.5);
}

WeldAsymetricalDoubleV::Bevel::Angle::Angle(Bevel* bevel, const QString& name)
    : LeafInput(bevel, name, datatype::Angle(0), true)
    , m_bevel(bevel)
{
    // Nothing is registered here, because the limits of the angle are constants and depend on no
    // other leaf.
    setValue(defaultValue());
}

WeldAsymetricalDoubleV::Bevel::Angle::~Angle() = default;

QString WeldAsymetricalDoubleV::Bevel::Angle::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::Angle", "%1 Angle").arg(m_bevel->locationName());
}

QString WeldAsymetricalDoubleV::Bevel::Angle::uiNameLong() const
{
    return QCoreApplication::translate("Parameter::Angle", "%1 Bevel Angle").arg(m_bevel->locationName());
}

QString WeldAsymetricalDoubleV::Bevel::Angle::helpString() const
{
    return QCoreApplication::translate("Parameter::Angle", "Bevel angle calculated from root gap side.");
}

QString WeldAsymetricalDoubleV::Bevel::Angle::helpFile() const
{
    return QCoreApplication::translate("Parameter::Angle", "help/en/part_weld_angle.html");
}

param::Param::WidgetProps WeldAsymetricalDoubleV::Bevel::Angle::widgetProperties() const
{
    return WidgetProps(leafFlags);
}

datatype::Angle WeldAsymetricalDoubleV::Bevel::Angle::defaultValue() const
{
    return datatype::Angle(30);
}

datatype::Angle WeldAsymetricalDoubleV::Bevel::Angle::min() const
{
    // Together with the upper limit of 89 this keeps the angle off 0 and 90. At those ends a
    // straight face degenerates: its height either vanishes or has no finite value.
    return datatype::Angle(1);
}

datatype::Angle WeldAsymetricalDoubleV::Bevel::Angle::max() const
{
    return datatype::Angle(89);
}

datatype::Angle WeldAsymetricalDoubleV::Bevel::Angle::step() const
{
    return datatype::Angle(0.25);
}

WeldAsymetricalDoubleV::Bevel::Height::Height(Bevel* bevel, const QString& name)
    : LeafOutput(bevel, name, true)
    , m_bevel(bevel)
{
    param::Transaction guard;
    // These three are exactly what recalculate() reads. A new term in the formula needs its leaf
    // added here too, or the height would keep an old value when that leaf changes.
    addInput(&bevel->angle);
    addInput(&bevel->width);
    addInput(&bevel->weld().rootGap);
}

WeldAsymetricalDoubleV::Bevel::Height::~Height() = default;

QString WeldAsymetricalDoubleV::Bevel::Height::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::Height", "%1 Height").arg(m_bevel->locationName());
}

QString WeldAsymetricalDoubleV::Bevel::Height::uiNameLong() const
{
    return QCoreApplication::translate("Parameter::Height", "%1 Bevel Height").arg(m_bevel->locationName());
}

QString WeldAsymetricalDoubleV::Bevel::Height::helpString() const
{
    return QCoreApplication::translate("Parameter::Height", "Bevel height calculated from root to part surface.");
}

QString WeldAsymetricalDoubleV::Bevel::Height::helpFile() const
{
    return QCoreApplication::translate("Parameter::Height", "help/en/part_weld_height.html");
}

param::Param::WidgetProps WeldAsymetricalDoubleV::Bevel::Height::widgetProperties() const
{
    return WidgetProps(leafFlags);
}

Length WeldAsymetricalDoubleV::Bevel::Height::step() const
{
    return Length(0.5);
}

bool WeldAsymetricalDoubleV::Bevel::Height::recalculate() const
{
    param::Transaction guard;
    // The three arguments are bare numbers in the order width, root gap, angle, so the compiler
    // cannot notice two of them swapped. The whole gap is passed, not half of it as in
    // Width::min(). A new bevel goes in with width 5 and angle 30.
    storedValue() = Length(weldbevel::straightBevelHeight(
        m_bevel->width.get().value(), m_bevel->weld().rootGap.get().value(), m_bevel->angle.get().value()));
    return true;
}

// The constructors of width and height reach the root gap through weld(), so the weld pointer has
// to be set before these leaves are built, and the weld's root gap has to exist before its bevels.
WeldAsymetricalDoubleV::Bevel::Bevel(WeldAsymetricalDoubleV* weld, const QString& name,
                                     enums::Weld::BevelLocation::E where)
    : Param(weld, name)
    , m_weld(weld)
    , location(this, QStringLiteral("location"), BevelLocationValue(where))
    , width(this, QStringLiteral("width"))
    , angle(this, QStringLiteral("angle"))
    , height(this, QStringLiteral("height"))
{
    param::Transaction guard;
    // Done once all the leaves are in place, so that a dependent reacting to it does not meet a
    // half-built bevel.
    markAffected();
}

WeldAsymetricalDoubleV::Bevel::~Bevel() = default;

param::Param::TypeE WeldAsymetricalDoubleV::Bevel::type() const
{
    return GROUP;
}

QString WeldAsymetricalDoubleV::Bevel::locationName() const
{
    // Taken from the location leaf at each call; the names of width, angle and height put it in
    // place of their "%1".
    return location.get().toUiString();
}

// ---------------------------------------------------------------------------------------------------------------
// Root faces and widths across the groove

ZOR_WELD_FACES_AND_WIDTHS_DEFINE(WeldAsymetricalDoubleV)

// ---------------------------------------------------------------------------------------------------------------
// The weld

WeldAsymetricalDoubleV::WeldAsymetricalDoubleV(param::Param* parent, const QString& name)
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
    // Needed again after the call in Weld's constructor, which ran while classType() still gave
    // the base's 0. From here on the type leaf can read this class's value.
    refreshKind();
}

WeldAsymetricalDoubleV::~WeldAsymetricalDoubleV() = default;

int WeldAsymetricalDoubleV::classType() const
{
    // A kind of its own in the type list: unlike a symmetrical double V, this weld lets the four
    // corners differ.
    return enums::Weld::Type::CUSTOM_V_BEVEL;
}

} // namespace zor::config
