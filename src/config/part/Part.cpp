/*
 * Holds the description of the inspected part, with its material, velocities, shape and weld, and
 * derives the surfaces used for ray casting. A new material sets both wave velocities from fixed
 * tables. The diameter gives the radius, which limits the thickness; thickness, shape and radius
 * together rebuild the surfaces in TrueGeometry, and NbrSkip then applies the preferred skip count
 * to the same ray caster. The members register with each other while being built, so the order of
 * their construction matters. Part::fromElement() first brings stored data of older versions up to
 * the present layout, then hands it to the base class.
 */
#include "config/part/Part.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/prefs/Prefs.h"
#include "config/scan/SScan.h"
#include "i3d/geometry/Cylinder.h"
#include "i3d/geometry/H3DRayCaster.h"
#include "i3d/geometry/Plane.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace zor::config {

namespace {

using Length = datatype::Length;
using Flags = param::Param::WidgetProps;
// Leaves with this set lack the analysis-mode flag that the next set adds.
constexpr int partShortMenu = param::Param::WP_SHORTMENU_VISIBLE;
constexpr int analysisFlags = param::Param::WP_SHORTMENU_VISIBLE | param::Param::WP_ANALYSISMODE_ENABLED;

// The tables exist before main, as the part's velocities keep pointers to them.
[[maybe_unused]] const Part::VelocityTable* const longTable = Part::longWaveVelocities();
[[maybe_unused]] const Part::VelocityTable* const shearTable = Part::shearWaveVelocities();

// The tolerance keeps rounding noise from counting as an edit: 5.89 and 5.8900000001 are equal
// here. The negated form makes a NaN count as different.
bool differs(double a, double b)
{
    return !(std::abs(a - b) <= 1e-9);
}

// The same untranslated name serves as label and as stored value, so renaming an entry also
// changes what is written to and matched against stored data.
param::Leaf::ChoiceList namesAsChoices(const char* const* names, int count)
{
    param::Leaf::ChoiceList choices;
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(names[i]);
        choices.append({name, QVariant(name)});
    }
    return choices;
}

// A number stored by an older version: C locale, anything unreadable reads as 0.
double storedNumber(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

// An empty leaf name means that the child itself carries the value, as with "rootGap". A missing
// element has no attribute, so it reads as 0 and needs no check by the caller.
double leafNumber(const QDomElement& group, const QString& child, const QString& leaf)
{
    QDomElement element = group.firstChildElement(child);
    if (!leaf.isEmpty())
        element = element.firstChildElement(leaf);
    return storedNumber(element.attribute(QStringLiteral("leafValue")));
}

// The document is passed by value, but QDomDocument copies share one tree, so the element is
// created in the caller's document. It still has to be appended to become part of the tree.
QDomElement valueElement(QDomDocument document, const QString& key, const QString& value)
{
    QDomElement element = document.createElement(key);
    element.setAttribute(QStringLiteral("leafValue"), value);
    return element;
}

// Builds one bevel group with the children location, width and angle. The values arrive as text,
// so the caller decides on their precision.
void appendBevel(QDomElement& group, const QString& key, const QString& location, const QString& width,
                 const QString& angle)
{
    QDomDocument document = group.ownerDocument();
    QDomElement bevel = document.createElement(key);
    bevel.appendChild(valueElement(document, QStringLiteral("location"), location));
    bevel.appendChild(valueElement(document, QStringLiteral("width"), width));
    bevel.appendChild(valueElement(document, QStringLiteral("angle"), angle));
    group.appendChild(bevel);
}

// Gives the shortest text that reads back as exactly the same double, so that copied bevel values
// do not drift: 0.1 stays "0.1".
QString fullPrecision(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Older files knew three weld classes that are now kinds of the present ones with bevels of their own.
void upgradeWeld(QDomElement& part)
{
    const QDomElement holder = part.firstChildElement(QStringLiteral("weld"));
    if (holder.isNull())
        return;
    // The holder wraps a single weld, so its first child element is the weld group whatever its
    // tag is called.
    QDomElement group = holder.firstChildElement();
    if (group.isNull())
        return;
    const QString className = group.attribute(QStringLiteral("class"));
    const QString bottomLeft = BevelLocationValue(enums::Weld::BevelLocation::BOTTOM_LEFT).toString();
    const QString bottomRight = BevelLocationValue(enums::Weld::BevelLocation::BOTTOM_RIGHT).toString();
    const QString width = QStringLiteral("width");
    const QString angle = QStringLiteral("angle");
    const QString topLeft = QStringLiteral("topLeftBevel");
    const QString topRight = QStringLiteral("topRightBevel");
    // The mirrored weld stored only its top bevel. The bottom one becomes explicit as a copy of
    // the top left width and angle, and the class name is changed to the kind that has both.
    if (className == QLatin1String("config::WeldMirrorDoubleV")) {
        group.setAttribute(QStringLiteral("class"), QStringLiteral("config::WeldDoubleV"));
        appendBevel(group, QStringLiteral("bottomLeftBevel"), bottomLeft,
                    fullPrecision(leafNumber(group, topLeft, width)), fullPrecision(leafNumber(group, topLeft, angle)));
    } else if (className == QLatin1String("config::WeldAsymetricalMirrorDoubleV")) {
        // Here left and right differ, so each bottom bevel copies the top bevel of its own side.
        group.setAttribute(QStringLiteral("class"), QStringLiteral("config::WeldAsymetricalDoubleV"));
        appendBevel(group, QStringLiteral("bottomLeftBevel"), bottomLeft,
                    fullPrecision(leafNumber(group, topLeft, width)), fullPrecision(leafNumber(group, topLeft, angle)));
        appendBevel(group, QStringLiteral("bottomRightBevel"), bottomRight,
                    fullPrecision(leafNumber(group, topRight, width)),
                    fullPrecision(leafNumber(group, topRight, angle)));
    } else if (className == QLatin1String("config::WeldAsymetricalSingleV")) {
        group.setAttribute(QStringLiteral("class"), QStringLiteral("config::WeldAsymetricalDoubleV"));
        // The single V had no bottom bevels. Each side gets half the root gap as width, at 45
        // degrees: a gap of 3 gives two bevels 1.5 wide.
        const QString half = fullPrecision(0.5 * leafNumber(group, QStringLiteral("rootGap"), QString()));
        appendBevel(group, QStringLiteral("bottomLeftBevel"), bottomLeft, half, QStringLiteral("45"));
        appendBevel(group, QStringLiteral("bottomRightBevel"), bottomRight, half, QStringLiteral("45"));
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Texts

ZOR_PARAM_CLASS_TEXTS_DEFINE(Part::Material, "Parameter::Material", "Material", "Material",
                             "Material currently inspected.", "help/en/part_material.html", partShortMenu)
ZOR_PARAM_CLASS_TEXTS_DEFINE(Part::Component, "Parameter::Component", "Component", "Component",
                             "Identifier for the component currently being inspected. Printed in the report.",
                             "help/en/part_identifiers.html", partShortMenu)
ZOR_PARAM_CLASS_TEXTS_DEFINE(Part::PartSerialNumber, "Parameter::PartSerialNumber", "Serial #", "Serial #",
                             "Serial number of the part currently being inspected. Printed in the report.",
                             "help/en/part_identifiers.html", partShortMenu)
ZOR_PARAM_CLASS_TEXTS_DEFINE(Part::LocationRef, "Parameter::LocationRef", "Location Ref", "Location Reference",
                             "Describes the specific location on the part. Printed in the report.",
                             "help/en/part_identifiers.html", partShortMenu)
ZOR_PARAM_CLASS_TEXTS_DEFINE(Part::HeatAffectedZone, "Parameter::HeatAffectedZone", "HAZ", "Heat Affected Zone",
                             "Heat Affected Zone of the inspected part.", "help/en/part_haz.html", analysisFlags)
ZOR_PARAM_CLASS_TEXTS_DEFINE(Part::CalBlockType, "Parameter::CalBlockType", "Cal. Block Type", "Calibration Block Type",
                             "Type of calibration block being used. Printed in the report.",
                             "help/en/part_cal_block_type.html", partShortMenu)
ZOR_PARAM_CLASS_TEXTS_DEFINE(Part::CalBlockSerial, "Parameter::CalBlockSerial", "Cal. Block Serial #",
                             "Calibration Block Serial #",
                             "Serial number of the calibration block. Printed in the report.",
                             "help/en/part_cal_block_type.html", partShortMenu)
ZOR_PARAM_CLASS_TEXTS_DEFINE(Part::DGSMatAtt, "Parameter::DGSMatAtt", "Mat. Attenuation", "Material Attenuation",
                             "Material Attenuation.", "help/en/material_att.html",
                             param::Param::WP_UNLOCKED | param::Param::WP_SHORTMENU_VISIBLE |
                                 param::Param::WP_PAUSEMODE_ENABLED | param::Param::WP_ANALYSISMODE_ENABLED)
ZOR_PARAM_CLASS_TEXTS_DEFINE(Part::PartGeometry, "Parameter::PartGeometry", "Part Geometry", "Part Geometry",
                             "Shape of the part to inspect.", "help/en/part_geometry.html", partShortMenu)
ZOR_PARAM_CLASS_TEXTS_DEFINE(Part::StreamDirection, "Parameter::StreamDirection", "Stream Direction",
                             "Stream Direction", "Flow direction in the pipe.", "help/en/part_streamdirection.html",
                             analysisFlags)
ZOR_PARAM_CLASS_TEXTS_DEFINE(Part::Diameter, "Parameter::Diameter", "Outside Diameter", "Outside Diameter",
                             "Outside diameter of the pipe.", "help/en/part_outsidediameter.html", partShortMenu)
ZOR_PARAM_CLASS_TEXTS_DEFINE(Part::Thickness, "Parameter::Thickness", "Thickness", "Thickness",
                             "Thickness of the inspected part.", "help/en/part_thickness.html",
                             param::Param::WP_SHORTMENU_VISIBLE | param::Param::WP_PLAYMODE_ENABLED |
                                 param::Param::WP_ANALYSISMODE_ENABLED)

// ---------------------------------------------------------------------------------------------------------------
// Material and identifiers

param::Leaf::ChoiceList Part::Material::enumValues(bool /*onlyInRange*/) const
{
    // Built on the first call and shared afterwards. These names are also the lookup keys of the
    // two velocity tables, so a name changed here must be changed there in the same way.
    static const ChoiceList choices = [] {
        static const char* const names[] = {
            "Air",      "Aluminum", "AL 1100-0",  "AL 2014",        "AL 2024-T4", "AL 2117-T4",    "Berylium",
            "Brass",    "Bronze",   "Cadmium",    "Graphite/Epoxy", "Copper",     "Glass (plate)", "Glycerine",
            "Gold",     "Inconel",  "Iron",       "Iron, cast",     "Lead",       "Magnesium",     "Nickel",
            "Silver",   "Steel",    "Steel, 302", "Steel, 347",     "Steel, 410", "Steel, 1020",   "Steel, 1095",
            "Titanium", "Zinc",     "Zirconium"};
        return namesAsChoices(names, int(sizeof(names) / sizeof(names[0])));
    }();
    return choices;
}

Part::Material::TType Part::Material::defaultValue() const
{
    // Must be one of the names in enumValues(), and is a key of both velocity tables.
    return TType(QStringLiteral("Steel"));
}

int Part::Component::decimals() const
{
    return 100;
}

param::Leaf::ChoiceList Part::CalBlockType::enumValues(bool /*onlyInRange*/) const
{
    static const ChoiceList choices = [] {
        static const char* const names[] = {"IIW A2",
                                            "IIW-Type 1",
                                            "IIW-Type 2",
                                            "Mini IIW-2",
                                            "DC",
                                            "SC",
                                            "DS",
                                            "DSC",
                                            "4-Step",
                                            "5-Step",
                                            "10-Step",
                                            "Tipsy Step",
                                            "IOW Beam Profile",
                                            "AWS Resolution",
                                            "Type MAB Mini Angle Beam",
                                            "Navships Test",
                                            "Mini Resolution",
                                            "V1/5 (A2) Calibration",
                                            "V2 (A4) Calibration",
                                            "30 FBH Resolution Block",
                                            "ASTM E317, Hori & Verti. Lin.",
                                            "ASTM E317, Resolution",
                                            "K1 EN12223",
                                            "K2 EN 27963/ISO 7963",
                                            "VW"};
        return namesAsChoices(names, int(sizeof(names) / sizeof(names[0])));
    }();
    return choices;
}

// ---------------------------------------------------------------------------------------------------------------
// Velocities

const double Part::WaveVelocity::minimum = 0.001;
const double Part::WaveVelocity::maximum = 20.0;
const double Part::WaveVelocity::stepSize = 0.01;

// The table is kept by pointer and not copied, so it must outlive the leaf; the function-local
// statics passed in do. The material must already be constructed, as the dependency is registered
// on it here.
Part::WaveVelocity::WaveVelocity(Part* parent, const QString& name, double defaultValue, const VelocityTable* table)
    : LeafInput(parent, name, datatype::Velocity(defaultValue), true)
    , m_part(parent)
    , m_default(defaultValue)
    , m_table(table)
{
    param::Transaction guard;
    addDependency(&parent->material);
}

Part::WaveVelocity::~WaveVelocity() = default;

param::Param::WidgetProps Part::WaveVelocity::widgetProperties() const
{
    return WidgetProps(analysisFlags);
}

datatype::Velocity Part::WaveVelocity::defaultValue() const
{
    return datatype::Velocity(m_default);
}

datatype::Velocity Part::WaveVelocity::min() const
{
    return datatype::Velocity(minimum);
}

datatype::Velocity Part::WaveVelocity::max() const
{
    return datatype::Velocity(maximum);
}

datatype::Velocity Part::WaveVelocity::step() const
{
    return datatype::Velocity(stepSize);
}

// Choosing a material overwrites the velocity, including one typed in by hand. From Aluminum to
// Steel, for example, both velocities are replaced by the Steel entries of their tables.
void Part::WaveVelocity::notifyDependencyAffected(const Param* dependency)
{
    // A material about to be deleted is no reason to change the velocity.
    if (dependency && dependency->isOnDeathRow())
        return;
    param::Transaction guard;
    const auto found = m_table->constFind(m_part->material.get().value());
    // A material without an entry keeps the current velocity: Air is in the longitudinal table but
    // not in the shear table, so choosing it changes only the longitudinal one.
    if (found != m_table->constEnd())
        setValue(datatype::Velocity(found.value()));
}

bool Part::WaveVelocity::setValue(const TType& value)
{
    param::Transaction guard;
    // An unchanged value returns early, so that it neither requests a session sync nor counts as a
    // change. Velocities set by a material change pass through here as well.
    if (!differs(get().value(), value.value()))
        return false;
    File::requestSessionSync(this);
    return LeafInput::setValue(value);
}

// The two velocity classes differ only in default, table and texts; limits, step and the reaction
// to a material change come from WaveVelocity.
Part::LongWaveVelocity::LongWaveVelocity(Part* parent, const QString& name)
    : WaveVelocity(parent, name, defaultLongWaveVelocity, longWaveVelocities())
{}

QString Part::LongWaveVelocity::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::LongWaveVelocity", "Velocity LW");
}

QString Part::LongWaveVelocity::uiNameLong() const
{
    return QCoreApplication::translate("Parameter::LongWaveVelocity", "Velocity LW");
}

QString Part::LongWaveVelocity::helpString() const
{
    return QCoreApplication::translate("Parameter::LongWaveVelocity", "Longitudinal wave velocity (mm/µs or in/µs).");
}

QString Part::LongWaveVelocity::helpFile() const
{
    return QCoreApplication::translate("Parameter::LongWaveVelocity", "help/en/part_velocity_lw_sw.html");
}

// Takes the shear default and table, so one material change gives the two velocity leaves
// different values.
Part::ShearWaveVelocity::ShearWaveVelocity(Part* parent, const QString& name)
    : WaveVelocity(parent, name, defaultShearWaveVelocity, shearWaveVelocities())
{}

QString Part::ShearWaveVelocity::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::ShearWaveVelocity", "Velocity SW");
}

QString Part::ShearWaveVelocity::uiNameLong() const
{
    return QCoreApplication::translate("Parameter::ShearWaveVelocity", "Velocity SW");
}

QString Part::ShearWaveVelocity::helpString() const
{
    return QCoreApplication::translate("Parameter::ShearWaveVelocity",
                                       "Shear or transverse wave velocity (mm/µs or in/µs).");
}

QString Part::ShearWaveVelocity::helpFile() const
{
    return QCoreApplication::translate("Parameter::ShearWaveVelocity", "help/en/part_velocity_lw_sw.html");
}

// ---------------------------------------------------------------------------------------------------------------
// Heat-affected zone and attenuation

Part::HeatAffectedZone::HeatAffectedZone(Part* parent, const QString& name)
    : LeafInput(parent, name, Length(0), true)
    , m_part(parent)
{}

Length Part::HeatAffectedZone::defaultValue() const
{
    return Length(5);
}

Length Part::HeatAffectedZone::min() const
{
    return Length(0);
}

Length Part::HeatAffectedZone::max() const
{
    return Length(1000);
}

Length Part::HeatAffectedZone::step() const
{
    return Length(1);
}

// Both tests of the holder must come before weld(), which dereferences it and takes its first
// child. The holder is null while the part is being built and torn down, and it can be empty.
bool Part::HeatAffectedZone::hasWeld() const
{
    param::Transaction guard;
    if (!m_part->weldHolder || m_part->weldHolder->children().isEmpty())
        return false;
    return m_part->weld()->weldType.get().value() != enums::Weld::Type::NONE;
}

// The zone lies beside a weld, so without one the leaf is neither shown nor editable.
bool Part::HeatAffectedZone::isShown() const
{
    return hasWeld();
}

bool Part::HeatAffectedZone::isUiEnabled() const
{
    return hasWeld();
}

datatype::GainPerLength Part::DGSMatAtt::defaultValue() const
{
    return datatype::GainPerLength(0);
}

datatype::GainPerLength Part::DGSMatAtt::min() const
{
    return datatype::GainPerLength(0);
}

datatype::GainPerLength Part::DGSMatAtt::max() const
{
    return datatype::GainPerLength(50);
}

datatype::GainPerLength Part::DGSMatAtt::step() const
{
    return datatype::GainPerLength(0.01);
}

int Part::DGSMatAtt::decimals() const
{
    // Two digits finer than the step of 0.01, so a typed value such as 0.0125 remains visible in
    // full.
    return 4;
}

// ---------------------------------------------------------------------------------------------------------------
// Geometry

bool Part::PartGeometry::isInRange(const TType& value) const
{
    if (!LeafInput::isInRange(value))
        return false;
    // Only the inside of a pipe has an extra condition, so the configuration is not looked up for
    // other shapes.
    if (value.value() != enums::Part::Geometry::INSIDE_PIPE)
        return true;
    try {
        // A configuration with a linear scan rules this shape out. If the lookup throws, as for a
        // part outside a configuration, there is no scan to conflict with and the value is
        // accepted.
        return !Config::configOf(this)->hasLinearScan();
    } catch (const zor::Exception&) {
        return true;
    }
}

// Counts both pipe shapes. The diameter, the stream direction, the upper thickness limit and the
// surfaces all depend on this answer.
bool Part::PartGeometry::isPipe() const
{
    param::Transaction guard;
    const int g = int(get().value());
    return g == enums::Part::Geometry::OUTSIDE_PIPE || g == enums::Part::Geometry::INSIDE_PIPE;
}

bool Part::PartGeometry::isPlate() const
{
    param::Transaction guard;
    return get().value() == enums::Part::Geometry::PLATE;
}

bool Part::PartGeometry::isOutsidePipe() const
{
    param::Transaction guard;
    return get().value() == enums::Part::Geometry::OUTSIDE_PIPE;
}

bool Part::PartGeometry::isInsidePipe() const
{
    param::Transaction guard;
    return get().value() == enums::Part::Geometry::INSIDE_PIPE;
}

// Depends on the shape because isShown() does: switching between plate and pipe shows or hides
// this leaf.
Part::StreamDirection::StreamDirection(Part* parent, const QString& name)
    : LeafInput(parent, name)
    , m_part(parent)
{
    param::Transaction guard;
    addDependency(&parent->partGeometry);
}

bool Part::StreamDirection::isShown() const
{
    return m_part->partGeometry.isPipe();
}

void Part::StreamDirection::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    const unsigned version = versionAttribute(element);
    // Data of the present version needs no conversion and skips the copy.
    if (version == 2) {
        LeafInput::fromElement(element);
        return;
    }
    // QDom elements are handles to shared nodes, so editing the argument would alter the caller's
    // tree; the conversion works on a deep clone.
    QDomElement copy = element.cloneNode(true).toElement();
    const QString key = QStringLiteral("leafValue");
    // Versions up to 1 stored an angle. "0", "90" and "270" become upstream; other texts, such as
    // "180", are passed on as they are.
    if (version <= 1 && copy.hasAttribute(key)) {
        const QString angle = copy.attribute(key);
        if (angle == QLatin1String("0") || angle == QLatin1String("90") || angle == QLatin1String("270"))
            copy.setAttribute(key, PartStreamValue(enums::Part::Stream::UP_STREAM).toString());
    }
    LeafInput::fromElement(copy);
}

unsigned Part::StreamDirection::elementVersion() const
{
    // Must stay equal to the version that fromElement() accepts without conversion. When the
    // stored form changes, raise both and add a conversion step.
    return 2;
}

// The shape must be constructed before this leaf. It is a dependency because a diameter is shown
// for pipes only.
Part::Diameter::Diameter(Part* parent, const QString& name)
    : LeafInput(parent, name, Length(0), true)
    , m_part(parent)
{
    param::Transaction guard;
    addDependency(&parent->partGeometry);
}

Length Part::Diameter::defaultValue() const
{
    return Length(100);
}

Length Part::Diameter::min() const
{
    return Length(1);
}

Length Part::Diameter::max() const
{
    return Length(10000);
}

Length Part::Diameter::step() const
{
    return Length(10);
}

int Part::Diameter::decimals() const
{
    return 1;
}

bool Part::Diameter::isShown() const
{
    return m_part->partGeometry.isPipe();
}

// A helper value that is never shown: it follows the diameter and serves as input for the
// thickness limit and the surfaces.
Part::Radius::Radius(Part* part, const QString& name)
    : LeafOutput(part, name, true)
    , m_part(part)
{
    param::Transaction guard;
    addInput(&part->diameter);
}

bool Part::Radius::isShown() const
{
    return false;
}

bool Part::Radius::recalculate() const
{
    param::Transaction guard;
    // A diameter of 100 gives a radius of 50.
    storedValue() = Length(m_part->diameter.get().value() * 0.5);
    return true;
}

// Depends on the radius because max() does: a smaller pipe can push the present thickness out of
// range.
Part::Thickness::Thickness(Part* parent, const QString& name)
    : LeafInput(parent, name, Length(0), true)
    , m_part(parent)
    , m_maximum(4000.0)
{
    param::Transaction guard;
    addDependency(&parent->radius);
}

Length Part::Thickness::defaultValue() const
{
    return Length(10);
}

// Finds the constant-resolution fan with the largest depth step, or null if there is none. With
// steps of 0.5 and 2 it is the second, whose step is then the lower limit for the thickness.
const SScan* Part::Thickness::steppingScan() const
{
    // A part thinner than the depth step of a constant-resolution fan leaves that step out of range; the other
    // fans do not step in depth, whatever their (unseen) step holds.
    const SScan* largest = nullptr;
    param::Transaction guard;
    try {
        const param::Param* scans = Config::configOf(this)->findChild(QStringLiteral("scans"));
        // A missing "scans" child is treated as an empty list. Children that are not sectorial
        // scans fail the cast and are skipped.
        for (const param::Param* scan : scans ? scans->children() : QList<param::Param*>()) {
            const auto* sectorial = dynamic_cast<const SScan*>(scan);
            if (sectorial && sectorial->isConstantResolutionFocalisation() &&
                (!largest || sectorial->depthResolution.get().value() > largest->depthResolution.get().value()))
                largest = sectorial;
        }
    } catch (const zor::Exception&) {
        // A part outside a configuration keeps its own limit.
    }
    return largest;
}

Length Part::Thickness::min() const
{
    param::Transaction guard;
    const SScan* scan = steppingScan();
    // 0.25 is the floor whatever the scans hold: a step of 0.1 still gives 0.25, while a step of
    // 0.5 raises the limit to 0.5.
    return Length(std::max(0.25, scan ? scan->depthResolution.get().value() : 0.0));
}

QString Part::Thickness::limitNote(bool upper) const
{
    param::Transaction guard;
    // Only the lower limit comes from a scan, so no note is given for the upper one.
    const SScan* scan = upper ? nullptr : steppingScan();
    // The note appears only if the fan really raises the limit. The 0.25 must match the floor in
    // min(), or the text would name the wrong cause.
    if (!scan || !(scan->depthResolution.get().value() > 0.25))
        return QString();
    const param::Leaf* step = scan->depthResolution.uiLeaf();
    // The display leaf is preferred, so that the step is written as the user sees it; the leaf
    // itself is the fallback.
    return QCoreApplication::translate("Parameter::Thickness",
                                       "The lowest is the depth step of the constant-resolution fan of scan \"%1\": "
                                       "its Resolution, %2, on the Scan page.")
        .arg(scan->uiNameShort(), (step ? step : &scan->depthResolution)->contentsString());
}

// In a pipe the wall must stay 0.1 thinner than the radius, so that a bore remains: with a
// diameter of 100 the limit is 50 - 0.1 = 49.9. A plate has only the fixed maximum.
Length Part::Thickness::max() const
{
    param::Transaction guard;
    if (!m_part->partGeometry.isPipe())
        return Length(m_maximum);
    return Length(std::min(m_maximum, m_part->radius.get().value() - 0.1));
}

Length Part::Thickness::step() const
{
    return Length(0.1);
}

bool Part::Thickness::isUiEnabled() const
{
    param::Transaction guard;
    try {
        const Config* config = Config::configOf(this);
        // In analysis mode the thickness is fixed while a constant-resolution scan exists. Outside
        // a configuration the lookup throws, and the ordinary conditions below decide.
        if (config->analysis().get().value() && config->hasConstantResolutionScan())
            return false;
    } catch (const zor::Exception&) {
    }
    return isEnabled(nullptr) && !isLocked();
}

bool Part::Thickness::setValue(const TType& value)
{
    param::Transaction guard;
    // As with the velocities, a value equal within the tolerance is no change and requests no
    // session sync.
    if (!differs(get().value(), value.value()))
        return false;
    File::requestSessionSync(this);
    return LeafInput::setValue(value);
}

// ---------------------------------------------------------------------------------------------------------------
// True geometry and skip count

Part::TrueGeometry::TrueGeometry(Part* parent, const QString& name)
    : Output(parent, name, nullptr)
    , m_part(parent)
    , m_caster(new i3d::H3DRayCaster())
{
    param::Transaction guard;
    // The output value is the caster's address and stays the same for the life of this object.
    // recalculate() refills the caster, so holders of the pointer see the new surfaces without
    // fetching it again.
    currentValue() = m_caster;
    addInput(&parent->thickness);
    addInput(&parent->partGeometry);
    addInput(&parent->radius);
}

Part::TrueGeometry::~TrueGeometry()
{
    // The caster belongs to this object; pointers obtained through get() must not be used after
    // this.
    delete m_caster;
}

// Rebuilds the surfaces from scratch on each run. In every shape the wall facing the probe passes
// through y = 0 and the part extends towards negative y.
bool Part::TrueGeometry::recalculate() const
{
    param::Transaction guard;
    const double thickness = m_part->thickness.get().value();
    const float t = float(thickness);
    QVector<i3d::Surface*> surfaces;
    if (!m_part->partGeometry.isPipe()) {
        // A plate of thickness 10 lies between the planes y = 0 and y = -10.
        surfaces << new i3d::Plane(math::Point3f(0, 0, 0), math::Point3f(0, -1, 0))
                 << new i3d::Plane(math::Point3f(0, -t, 0), math::Point3f(0, 1, 0));
    } else {
        const double radius = m_part->radius.get().value();
        const bool inside = m_part->partGeometry.isInsidePipe();
        // The height of the pipe axis puts the entry wall at y = 0. For radius 50 and thickness
        // 10, inspection from outside gives -50, so the outer wall tops out at 0 and the inner one
        // at -10. From inside it gives 40, so the bore's lowest line is at 0 and the outer wall's
        // at -10.
        const float h = float(inside ? radius - thickness : -radius);
        // Stays false without a weld, which leaves the axis along z. The holder is tested first
        // for the same reason as in HeatAffectedZone::hasWeld().
        bool circumferential = false;
        if (m_part->weldHolder && !m_part->weldHolder->children().isEmpty())
            circumferential = m_part->weld()->direction.get().value() == enums::Weld::Direction::CIRCUMFERENCE;
        const math::Point3f origin(0, h, 0);
        // Both axis points have the same height h, so the second one only sets the direction:
        // along x for a circumferential weld, otherwise along z.
        const math::Point3f end = circumferential ? math::Point3f(1000, h, 0) : math::Point3f(0, h, 1000);
        auto* outer = new i3d::Cylinder(origin, end, float(radius));
        outer->setFarIntersection(true);
        // A wall as thick as the radius or thicker leaves no bore. The inner cylinder is then left
        // out, as its radius would be zero or negative.
        if (radius - thickness > 0) {
            auto* inner = new i3d::Cylinder(origin, end, float(radius - thickness));
            // With two walls, the one through y = 0 comes first, as it does for the plate: the
            // inner one from inside, the outer one from outside.
            if (inside)
                surfaces << inner << outer;
            else
                surfaces << outer << inner;
        } else {
            surfaces << outer;
        }
    }
    m_caster->setSurfaces(surfaces, thickness);
    return true;
}

// This output carries no value of its own: it exists to apply the preferred half-skip count to the
// caster of TrueGeometry. It must be built after trueGeometry, which it registers as an input.
Part::NbrSkip::NbrSkip(Part* parent, const QString& name)
    : Output(parent, name)
    , m_part(parent)
    , m_halfSkip(nullptr)
{
    param::Transaction guard;
    // Without preferences (a tree built for a tool or a test) the caster keeps its count.
    if (param::Param* root = param::System::instance()) {
        // Every step of this lookup may fail, and m_halfSkip then stays null, which recalculate()
        // accepts.
        if (auto* prefs = dynamic_cast<Prefs*>(root->findChild(QStringLiteral("prefs"))))
            m_halfSkip = &prefs->halfSkip;
    }
    if (m_halfSkip)
        addInput(m_halfSkip);
    addInput(&parent->trueGeometry);
}

bool Part::NbrSkip::recalculate() const
{
    param::Transaction guard;
    // -1 stands for no preference and leaves the caster's count alone. A preference of 0 is a real
    // count and is applied.
    const int wanted = m_halfSkip ? int(m_halfSkip->get().value()) : -1;
    // Fetching the caster through get() makes this leaf work on the same object that TrueGeometry
    // fills.
    i3d::H3DRayCaster* caster = m_part->trueGeometry.get();
    // The setter is skipped when the count already matches, so a run caused by the geometry alone
    // does not touch it.
    if (wanted >= 0 && caster->halfSkipCount() != wanted)
        caster->setHalfSkipCount(wanted);
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// The part

Part::Part(param::Param* parent, const QString& name)
    : Param(parent, name)
    , material(this, QStringLiteral("material"))
    , component(this, QStringLiteral("component"))
    , partSerialNumber(this, QStringLiteral("partSerialNumber"))
    , locationRef(this, QStringLiteral("locationRef"))
    , longWaveVelocity(this, QStringLiteral("longWaveVelocity"))
    , shearWaveVelocity(this, QStringLiteral("shearWaveVelocity"))
    , haz(this, QStringLiteral("haz"))
    , calBlockType(this, QStringLiteral("calBlockType"))
    , calBlockSerial(this, QStringLiteral("calBlockSerial"))
    , dgsMatAtt(this, QStringLiteral("dgsMatAtt"), datatype::GainPerLength(0), true)
    , partGeometry(this, QStringLiteral("partGeometry"))
    , streamDirection(this, QStringLiteral("streamDirection"))
    , diameter(this, QStringLiteral("diameter"))
    , radius(this, QStringLiteral("radius"))
    , thickness(this, QStringLiteral("thickness"))
    , trueGeometry(this, QStringLiteral("trueGeometry"))
    , nbrSkip(this, QStringLiteral("nbrSkip"))
    , weldHolder(nullptr)
{
    // The haz, diameter and thickness leaves are constructed with 0, which is below the minimum of
    // the last two, so their starting values are set here. They repeat the defaultValue() of each
    // class and should be changed together with it.
    param::Transaction guard;
    material.setValue(material.defaultValue());
    haz.setValue(Length(5));
    diameter.setValue(Length(100));
    thickness.setValue(Length(10));
    // Created last, when all the other members exist. Until then the pointer is null, which
    // hasWeld() and TrueGeometry::recalculate() test for.
    weldHolder = new param::PolyParamHolder<Weld>(this, QStringLiteral("weld"));
}

Part::~Part()
{
    param::Transaction guard;
    // The destructor body runs before the members are destroyed, so the weld goes while the rest
    // of the part still exists. The pointer is then cleared so that later null tests do not meet a
    // deleted holder.
    delete weldHolder;
    weldHolder = nullptr;
}

Part::TypeE Part::type() const
{
    return GROUP;
}

unsigned Part::elementVersion() const
{
    // Must equal the version that fromElement() passes on unchanged.
    return 4;
}

// The conversion steps add up: data of version 1 gets a shape, an upgraded weld and a diameter,
// while version 3 needs only the diameter. A new step needs its own upper version bound, with
// elementVersion() raised to match.
void Part::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    const unsigned version = versionAttribute(element);
    if (version == 4) {
        Param::fromElement(element);
        return;
    }
    // The steps edit a deep clone, as QDom handles share their nodes with the caller's tree. New
    // elements come from the original's document, to which the clone also belongs.
    QDomElement copy = element.cloneNode(true).toElement();
    QDomDocument document = element.ownerDocument();
    if (version <= 1) {
        // Data this old carries no shape and is read as a plate.
        copy.appendChild(valueElement(document, QStringLiteral("partGeometry"),
                                      PartGeometryValue(enums::Part::Geometry::PLATE).toString()));
    }
    if (version <= 2)
        upgradeWeld(copy);
    // Up to version 3 the radius was stored, while the diameter is now the input and the radius
    // follows from it. A stored radius of 25.4 becomes a diameter of "50.8", written with six
    // significant digits. Without a stored radius no diameter is added.
    if (version <= 3) {
        const QDomElement stored = element.firstChildElement(QStringLiteral("radius"));
        if (!stored.isNull()) {
            const double r = storedNumber(stored.attribute(QStringLiteral("leafValue"), QStringLiteral("0.0")));
            copy.appendChild(valueElement(document, QStringLiteral("diameter"), QString::number(2.0 * r, 'g', 6)));
        }
    }
    Param::fromElement(copy);
}

// Needs a holder that exists and is not empty. The users in this class test both beforehand.
Weld* Part::weld() const
{
    return (*weldHolder)[0u];
}

// Longitudinal velocities by material name; the returned pointer stays valid until the program
// ends, which WaveVelocity relies on. The Steel entry uses the same constant as the leaf's
// default, so choosing Steel gives the default velocity again.
const Part::VelocityTable* Part::longWaveVelocities()
{
    static const VelocityTable table{
        {QStringLiteral("Air"), 3.3},
        {QStringLiteral("Aluminum"), 6.32},
        {QStringLiteral("AL 1100-0"), 6.35},
        {QStringLiteral("AL 2014"), 6.32},
        {QStringLiteral("AL 2024-T4"), 6.38},
        {QStringLiteral("AL 2117-T4"), 6.5},
        {QStringLiteral("Berylium"), 12.9},
        {QStringLiteral("Brass"), 4.39},
        {QStringLiteral("Bronze"), 3.53},
        {QStringLiteral("Cadmium"), 2.77},
        {QStringLiteral("Graphite/Epoxy"), 2.97},
        {QStringLiteral("Copper"), 4.66},
        {QStringLiteral("Glass (plate)"), 5.77},
        {QStringLiteral("Glycerine"), 1.93},
        {QStringLiteral("Gold"), 3.25},
        {QStringLiteral("Inconel"), 5.82},
        {QStringLiteral("Iron"), 5.89},
        {QStringLiteral("Iron, cast"), 3.5},
        {QStringLiteral("Lead"), 2.16},
        {QStringLiteral("Magnesium"), 5.84},
        {QStringLiteral("Nickel"), 5.64},
        {QStringLiteral("Silver"), 4.62},
        {QStringLiteral("Steel"), defaultLongWaveVelocity},
        {QStringLiteral("Steel, 302"), 5.66},
        {QStringLiteral("Steel, 347"), 5.74},
        {QStringLiteral("Steel, 410"), 5.39},
        {QStringLiteral("Steel, 1020"), 5.89},
        {QStringLiteral("Steel, 1095"), 5.9},
        {QStringLiteral("Titanium"), 6.07},
        {QStringLiteral("Zinc"), 4.17},
        {QStringLiteral("Zirconium"), 4.65},
    };
    return &table;
}

// Shear velocities by material name, looked up by exact text. Air and Glycerine have no entry, and
// choosing one of them keeps the previous shear velocity.
const Part::VelocityTable* Part::shearWaveVelocities()
{
    static const VelocityTable table{
        {QStringLiteral("Aluminum"), 3.13},    {QStringLiteral("AL 1100-0"), 3.1},
        {QStringLiteral("AL 2014"), 3.07},     {QStringLiteral("AL 2024-T4"), 3.16},
        {QStringLiteral("AL 2117-T4"), 3.12},  {QStringLiteral("Berylium"), 8.88},
        {QStringLiteral("Brass"), 2.12},       {QStringLiteral("Bronze"), 2.23},
        {QStringLiteral("Cadmium"), 1.5},      {QStringLiteral("Graphite/Epoxy"), 1.95},
        {QStringLiteral("Copper"), 2.26},      {QStringLiteral("Glass (plate)"), 3.43},
        {QStringLiteral("Glass"), 3.43},       {QStringLiteral("Gold"), 1.19},
        {QStringLiteral("Inconel"), 3.02},     {QStringLiteral("Iron"), 3.23},
        {QStringLiteral("Iron, cast"), 2.2},   {QStringLiteral("Lead"), 0.7},
        {QStringLiteral("Magnesium"), 3.05},   {QStringLiteral("Nickel"), 2.97},
        {QStringLiteral("Silver"), 1.59},      {QStringLiteral("Steel"), defaultShearWaveVelocity},
        {QStringLiteral("Steel, 302"), 3.12},  {QStringLiteral("Steel, 347"), 3.09},
        {QStringLiteral("Steel, 410"), 2.99},  {QStringLiteral("Steel, 1020"), 3.24},
        {QStringLiteral("Steel, 1095"), 3.19}, {QStringLiteral("Titanium"), 3.31},
        {QStringLiteral("Zinc"), 2.41},        {QStringLiteral("Zirconium"), 2.22},
    };
    return &table;
}

} // namespace zor::config
