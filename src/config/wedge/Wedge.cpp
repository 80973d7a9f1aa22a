/*
 * Keeps the geometry of a probe's wedge consistent while single settings change, and derives the
 * centre, the transforms and the flc setup from it. Settings react through
 * notifyDependencyAffected(), computed values through recalculate(); the Wedge constructor wires
 * both kinds of link. On a single-element probe the refracted angle drives the cut angle and the
 * exit-point offset sizes the wedge, each behind an m_updating flag that stops its own writes from
 * coming back. On an array probe the cut and the dimensions are given directly. The angular, flat
 * and empty kinds share the base class and differ in their centre, their sizing and which settings
 * are enabled. Elements below version 5 are rewritten step by step before the group reads them.
 */
#include "config/wedge/Wedge.h"

#include "config/Config.h"
#include "config/probe/FlcProbeWedge3D.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/wedge/WedgeAngular.h"
#include "config/wedge/WedgeFlat.h"
#include "config/wedge/WedgeNone.h"
#include "config/wedge/WedgePosition.h"
#include "flc/ProbeSetup.h"
#include "math/NumericUtilities.h"
#include "math/GeometryUtilities.h"
#include "param/leaf/LeafOutputImpl.h"
#include "param/leaf/LeafTEnumImpl.h"
#include "param/ParamDoc.h"
#include "param/list/PolymorphicParamGroupImpl.h"
#include "param/Transaction.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QLocale>
#include <QMatrix4x4>
#include <QVector3D>

#include <cmath>
#include <stdexcept>

namespace zor::param {

// Maps a stored type number to the class that the group has to build. The numbers are the ones
// that classType() is compared with throughout: 0 no wedge, 1 angular, 2 flat. Any other number
// gives a null string, so a new kind needs a case here as well as its own constructor value.
template <>
QString PolymorphicParamGroup<config::WedgeTypeValue>::familyClassName(int value)
{
    switch (value) {
    case 0:
        return config::WedgeNone::staticTypeName();
    case 1:
        return config::WedgeAngular::staticTypeName();
    case 2:
        return config::WedgeFlat::staticTypeName();
    default:
        return QString();
    }
}

// This instantiation has to stay below the specialization above. C++ requires an explicit
// specialization to be declared before the first use that would instantiate the member.
template class PolymorphicParamGroup<config::WedgeTypeValue>;

} // namespace zor::param

namespace zor::config {

namespace {

// The comma expression runs FactoryT<Wedge>::instance() while this translation unit's statics are
// initialised; the constant exists only to trigger that call, hence the attribute against the
// unused warning.
[[maybe_unused]] const bool wedgeRegistryBuilt = (param::FactoryT<Wedge>::instance(), true);

constexpr double wedgePi = 3.141592653589793;
using P = param::Param;
constexpr int wedgeShortMenu = P::WP_SHORTMENU_VISIBLE;
constexpr int wedgeLive = P::WP_LIVE_UPDATED;

constexpr ParamTexts wedgeTypeTexts{
    "Parameter::Type", nullptr, "Wedge Type", "The shape of the wedge (if any).", "help/en/wedge_wedge_type.html", -1};
constexpr ParamTexts wedgeManufacturerTexts{
    "Parameter::Manufacturer",        "Manufacturer", nullptr, "Wedge manufacturing company. Printed in the report.",
    "help/en/wedge_identifiers.html", wedgeShortMenu};
constexpr ParamTexts wedgeModelTexts{"Parameter::Model",
                                     "Model #",
                                     nullptr,
                                     "Model number or brand of the wedge. Printed in the report.",
                                     "help/en/wedge_identifiers.html",
                                     wedgeShortMenu};
constexpr ParamTexts wedgeSerialTexts{"Parameter::Serial",
                                      "Serial #",
                                      nullptr,
                                      "Serial number of the wedge. Printed in the report.",
                                      "help/en/wedge_identifiers.html",
                                      wedgeShortMenu};
constexpr ParamTexts lwVelocityTexts{"Parameter::LWVelocity",
                                     "Wedge Velocity LW",
                                     nullptr,
                                     "Adjusts LW velocity of the wedge material. Typical perspex, plexiglas, and ultem "
                                     ": 2.2 to 2.8 mm/\u00b5s. Water is 1.48 mm/\u00b5s.",
                                     "help/en/wedge_velocity_lw.html",
                                     -1};
constexpr ParamTexts wedgeWaveModeTexts{
    "Parameter::WaveMode",
    "Wave Mode",
    nullptr,
    "Tells the system which material wave mode to use: Longitudinal (LW) or Shear (SW). "
    "For mono-element, set before setting Refracted Angle below.",
    "help/en/wedge_wave_mode.html",
    -1};
constexpr ParamTexts contactSurfaceTexts{"Parameter::ContactSurface",
                                         "Contact Surface",
                                         nullptr,
                                         "Planar, axial or circumferential wedge interface. Parallel weld on pipe = "
                                         "axial. Seam weld = circumferential.",
                                         "help/en/wedge_contact_surface.html",
                                         -1};
constexpr ParamTexts cutAngleTexts{"Parameter::CutAngle",
                                   "Cut Angle",
                                   nullptr,
                                   "Defines actual machined angle of the wedge, excluding roof angle.",
                                   "help/en/wedge_cut_angle.html",
                                   wedgeLive};
constexpr ParamTexts refractedAngleTexts{"Parameter::RefractedAngle",
                                         "Refracted Angle",
                                         nullptr,
                                         "Defines the refracted angle of the beam in part (using part velocity).",
                                         "help/en/wedge_refracted_angle.html",
                                         -1};
constexpr ParamTexts customizeWedgeTexts{
    "Parameter::CustomizeWedge",
    "Customize Wedge?",
    nullptr,
    "Allow specification of the entire wedge geometry (only useful for 3d representation).",
    "help/en/wedge_customize.html",
    -1};
constexpr ParamTexts probeCenterFromBackTexts{
    "Parameter::ProbeCenterFromBack",
    "Probe Center",
    "Probe Center From Wedge Back",
    "Probe offset on wedge, referenced from the probe elements center to the back of the wedge.",
    nullptr,
    wedgeLive};
constexpr ParamTexts probeBackDistanceTexts{"Parameter::ProbeBackDistance",
                                            "Probe Back Dist",
                                            "Probe Back Distance",
                                            "Probe offset on wedge, referenced from the back of the wedge.",
                                            "help/en/wedge_probe_back_distance_side_distance.html",
                                            wedgeLive};
constexpr ParamTexts diameterTexts{
    "Parameter::Diameter",         "Diameter", nullptr, "The diameter of curvature of the wedge.",
    "help/en/wedge_diameter.html", -1};
constexpr ParamTexts widthTexts{"Parameter::Width",
                                "Width",
                                nullptr,
                                "Length of the wedge front. In most cases, this is the shortest dimension.",
                                "help/en/wedge_width_length.html",
                                wedgeLive};
constexpr ParamTexts lengthTexts{"Parameter::Length",
                                 "Length",
                                 nullptr,
                                 "Length of the wedge side. In most cases, this is the longest dimension.",
                                 "help/en/wedge_width_length.html",
                                 wedgeLive};
constexpr ParamTexts heightTexts{"Parameter::Height",
                                 "Height",
                                 nullptr,
                                 "Height of the wedge.",
                                 "help/en/wedge_back_height_front_height_height.html",
                                 wedgeLive};
// Shares the translation context of heightTexts, so both labels are looked up in the same place;
// heightTextsOf() chooses between them by the wedge's class.
constexpr ParamTexts frontHeightTexts{"Parameter::Height",
                                      "Front Height",
                                      nullptr,
                                      "Height of the wedge.",
                                      "help/en/wedge_back_height_front_height_height.html",
                                      wedgeLive};
constexpr ParamTexts backHeightTexts{"Parameter::BackHeight",
                                     "Back Height",
                                     nullptr,
                                     "Height of the Side-Left corner of the wedge.",
                                     "help/en/wedge_back_height_front_height_height.html",
                                     wedgeLive};
constexpr ParamTexts roofAngleTexts{
    "Parameter::RoofAngle",          "Roof Angle", nullptr, "Defines actual machined angle of the roof angle.",
    "help/en/wedge_roof_angle.html", wedgeLive};
constexpr ParamTexts probeSideDistanceTexts{"Parameter::ProbeSideDistance",
                                            "Probe Side Dist",
                                            "Probe Side Distance",
                                            "Probe offset on wedge,referenced from the side of the wedge.",
                                            "help/en/wedge_probe_back_distance_side_distance.html",
                                            wedgeLive};
constexpr ParamTexts xOffsetTexts{
    "Parameter::XOffset",         "X Offset", nullptr, "The distance between the exit point and the wedge front.",
    "help/en/wedge_xoffset.html", wedgeLive};
constexpr ParamTexts probeInsetTexts{
    "Parameter::ProbeInset",          "Probe Inset", nullptr, "Depth of the probe insertion in the wedge.",
    "help/en/wedge_probe_inset.html", wedgeLive};

// Reads through get() with a Transaction held until the value has been taken. get() can be
// overridden, as CustomizeWedge does, so it may answer differently from the stored field.
template <class Leaf>
double valueOf(const Leaf& leaf)
{
    param::Transaction guard;
    return leaf.get().value();
}

// A numeric child's stored text, "0.0" when absent, read in the neutral format.
double storedNumber(const QDomElement& element, const QString& key)
{
    // A missing child yields a null element, whose attribute() returns the default, so an absent
    // element and an absent attribute both read as 0.
    const QString text =
        element.firstChildElement(key).attribute(QStringLiteral("leafValue"), QStringLiteral("0.0")).trimmed();
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // Unparsable text, infinities and NaN all become 0, which keeps the arithmetic of the version
    // upgrade finite.
    return ok && std::isfinite(value) ? value : 0.0;
}

// The document is passed by value, but QDomDocument is a shared handle, so the new element belongs
// to the caller's document. It is not inserted anywhere yet; the caller chooses its place.
QDomElement leafElement(QDomDocument document, const QString& key, const QString& value)
{
    QDomElement element = document.createElement(key);
    element.setAttribute(QStringLiteral("leafValue"), value);
    element.setAttribute(QStringLiteral("ver"), QStringLiteral("1"));
    return element;
}

} // namespace

ZOR_PARAM_TEXTS_DEFINE(Wedge::Manufacturer, Child, wedgeManufacturerTexts)
ZOR_PARAM_TEXTS_DEFINE(Wedge::Model, Child, wedgeModelTexts)
ZOR_PARAM_TEXTS_DEFINE(Wedge::Serial, Child, wedgeSerialTexts)
ZOR_PARAM_TEXTS_DEFINE(Wedge::LWVelocity, Child, lwVelocityTexts)
ZOR_PARAM_TEXTS_DEFINE(Wedge::WaveMode, Child, wedgeWaveModeTexts)
ZOR_PARAM_TEXTS_DEFINE(Wedge::ContactSurface, Child, contactSurfaceTexts)
ZOR_PARAM_TEXTS_DEFINE(Wedge::CutAngleInput, Child, cutAngleTexts)
ZOR_PARAM_TEXTS_DEFINE(Wedge::Diameter, Child, diameterTexts)
ZOR_PARAM_TEXTS_DEFINE(Wedge::Width, Child, widthTexts)
ZOR_PARAM_TEXTS_DEFINE(Wedge::Length, Child, lengthTexts)
ZOR_PARAM_TEXTS_DEFINE(Wedge::BackHeight, Child, backHeightTexts)
ZOR_PARAM_TEXTS_DEFINE(Wedge::RoofAngle, Child, roofAngleTexts)
ZOR_PARAM_TEXTS_DEFINE(Wedge::ProbeSideDistance, Child, probeSideDistanceTexts)
ZOR_PARAM_TEXTS_DEFINE(Wedge::XOffset, Child, xOffsetTexts)
ZOR_PARAM_TEXTS_DEFINE(Wedge::ProbeInset, Child, probeInsetTexts)
ZOR_PARAM_TEXTS_DEFINE(Wedge::RefractedAngle, Child, refractedAngleTexts)

// The type's short name is the generic type leaf's.
QString Wedge::Type::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::LeafType", "Type");
}

QString Wedge::Type::uiNameLong() const
{
    return QCoreApplication::translate(wedgeTypeTexts.context, wedgeTypeTexts.longName);
}

ZOR_PARAM_HELP_DEFINE(Wedge::Type, LeafType, wedgeTypeTexts)

bool Wedge::Type::isOffered(const TType& value) const
{
    if (!LeafType::isInRange(value))
        return false;
    const Wedge* w = static_cast<const Wedge*>(const_cast<Type*>(this)->parentParam());
    // Only array probes are limited by the part. With no part to ask, or on a plate, each kind in
    // range is offered; outside a pipe only kind 1; on any other geometry none.
    if (w->isMonoProbe())
        return true;
    const Part* part = nullptr;
    try {
        // Config::configOf() throws for a wedge that stands outside a configuration. That case is
        // treated like a missing part and not passed on to the caller.
        part = w->probe() ? &Config::configOf(w)->part() : nullptr;
    } catch (const zor::Exception&) {
        part = nullptr;
    }
    if (!part || part->partGeometry.isPlate())
        return true;
    if (part->partGeometry.isOutsidePipe())
        return int(value.value()) == 1;
    return false;
}

bool Wedge::Type::isInRange(const TType& value) const
{
    // No endless recursion arises here, because isOffered() calls LeafType::isInRange() by its
    // qualified name and not this override.
    return isOffered(value);
}

// Needed because isOffered() can refuse a kind that already stands: an array probe outside a pipe
// is offered only kind 1, yet it may hold a wedge of class 0. The early return accepts that one
// before the base class checks the value.
int Wedge::Type::validate(QString& reason) const
{
    // The kind the wedge was built as stays valid: new probes get no wedge whatever the part.
    const Wedge* w = static_cast<const Wedge*>(const_cast<Type*>(this)->parentParam());
    {
        param::Transaction guard;
        if (int(get().value()) == w->classType())
            return 2;
    }
    return LeafType::validate(reason);
}

// An angular wedge has a front and a back height.
const ParamTexts& heightTextsOf(const Wedge* wedge)
{
    return wedge->classType() == 1 ? frontHeightTexts : heightTexts;
}

QString Wedge::Height::uiNameShort() const
{
    const ParamTexts& texts = heightTextsOf(wedge());
    return QCoreApplication::translate(texts.context, texts.shortName);
}

QString Wedge::Height::uiNameLong() const
{
    return uiNameShort();
}

// Both sets of height texts carry the same help, so only the visible names depend on the kind.
ZOR_PARAM_HELP_DEFINE(Wedge::Height, Child, heightTexts)

// ---------------------------------------------------------------------------------------------------------------
// Leaves

QDomElement Wedge::WaveMode::toElement(param::ParamDoc& document) const
{
    // An element written for a replacement leaves the wave mode out, so the wedge read from it
    // takes no mode from its predecessor. Shear would not suit a kind other than 1, as isInRange()
    // shows.
    if (document.role() == param::ParamDoc::replacement)
        return QDomElement();
    return LeafInput::toElement(document);
}

namespace {

// The wedge's class value; the group's own answer (an incomplete class) skips every rule on it.
int classOf(const Wedge* wedge)
{
    return wedge->classType();
}

bool isKind(const Wedge* wedge, int kind)
{
    const int c = classOf(wedge);
    // A class value outside 0 to 2 matches no kind at all, even if the caller passes that same
    // value.
    return c >= 0 && c <= 2 && c == kind;
}

bool hasAngles(const Wedge* wedge)
{
    // Written as two exclusions and not as a test for kind 1: a wedge whose class value is outside
    // 0 to 2, as during base construction, still counts as having angles and keeps its angle
    // settings enabled.
    return !isKind(wedge, 0) && !isKind(wedge, 2);
}

// Goes through CustomizeWedge::get(), which answers true wherever that setting is not shown. A
// false result is therefore possible only for a probe that was built as mono-element.
bool customized(const Wedge* wedge)
{
    param::Transaction guard;
    return bool(wedge->customizeWedge.get().value());
}

// Shape value 1 is the circular one; without a probe the answer is false, so callers need no null
// test of their own.
bool circularProbe(const Probe* probe)
{
    param::Transaction guard;
    return probe && int(probe->shape.get().value()) == 1;
}

template <class Leaf>
bool editable(const Leaf& leaf)
{
    return leaf.isEnabled() && !leaf.isLocked();
}

// Returns null both without a probe and outside a configuration. Each caller has to choose its own
// fallback, for instance the default diameter or the planar contact surface.
const Part* partOf(const Wedge* wedge)
{
    try {
        return wedge->probe() ? &Config::configOf(wedge)->part() : nullptr;
    } catch (const zor::Exception&) {
        return nullptr;
    }
}

} // namespace

bool Wedge::WaveMode::isEnabled(const Param* child) const
{
    return hasAngles(wedge()) && LeafInput::isEnabled(child);
}

bool Wedge::WaveMode::isUiEnabled() const
{
    // The mode matters to the user only where the refracted angle is typed in, which is on a
    // mono-element probe; isShown() follows the same condition.
    return wedge()->isMonoProbe() && editable(*this);
}

bool Wedge::WaveMode::isShown() const
{
    return LeafInput::isShown() && isUiEnabled();
}

Wedge::WaveMode::TType Wedge::WaveMode::defaultValue() const
{
    param::Transaction guard;
    // Mode 1 selects the shear velocity in partVelocity(), so an angular wedge starts in shear and
    // the other types in longitudinal mode.
    return TType(enums::WaveMode::E(int(wedge()->type.get().value()) == 1 ? 1 : 0));
}

bool Wedge::WaveMode::isInRange(const TType& value) const
{
    const int v = int(value.value());
    // Shear is accepted only with type 1. The other modes go straight to the base check, whatever
    // the type.
    if (v == 1) {
        param::Transaction guard;
        if (int(wedge()->type.get().value()) != 1)
            return false;
    }
    return LeafInput::isInRange(value);
}

// partVelocity may be null, which is the case for a wedge outside a configuration; recalculate()
// then uses fallbackVelocity. The pointer is borrowed from the part and not owned.
Wedge::CriticalAngle::CriticalAngle(Wedge* wedge, const QString& name, param::LeafT<datatype::Velocity>* partVelocity,
                                    double fallbackVelocity)
    : Child(wedge, name, true)
    , m_partVelocity(partVelocity)
    , m_fallbackVelocity(fallbackVelocity)
{}

bool Wedge::CriticalAngle::recalculate() const
{
    // This is the wedge angle at which the beam in the part would reach 90 degrees. With 2.33 in
    // the wedge and 5.9 in the part, 2.33 / 5.9 = 0.395 gives 23.3 degrees.
    const double w = wedge()->lwVelocity.stored().value();
    const double p = m_partVelocity ? valueOf(*m_partVelocity) : m_fallbackVelocity;
    // A wedge at least as fast as the part has no such limit, so 90 is stored. The test also keeps
    // the ratio within the domain of asin(), where a value above 1 would give NaN; the tolerance
    // catches velocities that are equal but for rounding.
    if (w >= p || math::fuzzyCompare(w, p, 1e-9))
        storedValue() = TType(90);
    else
        storedValue() = TType(std::asin(w / p) * 180 / wedgePi);
    return true;
}

Wedge::CutAngleInput::TType Wedge::CutAngleInput::min() const
{
    // The lower limit drops to 0 while the setting is disabled, so the zero cut that a flat or
    // absent wedge stores stays within range. An enabled cut starts at 1 degree.
    return TType(isEnabled(this) ? 1 : 0);
}

Wedge::CutAngleInput::TType Wedge::CutAngleInput::max() const
{
    // Array probes get a fixed limit of 60. On a mono-element probe the limit is the critical
    // angle of the current wave mode, since a steeper cut would leave no refracted beam of that
    // mode.
    if (!wedge()->isMonoProbe() || !isEnabled())
        return TType(60);
    return TType(wedge()->criticalAngle());
}

bool Wedge::CutAngleInput::isEnabled(const Param* child) const
{
    return hasAngles(wedge()) && LeafInput::isEnabled(child);
}

bool Wedge::CutAngleInput::isShown() const
{
    // A mono probe's user gives the refracted angle instead.
    return LeafInput::isShown() && !wedge()->isMonoProbe();
}

bool Wedge::RefractedAngle::isEnabled(const Param* child) const
{
    return wedge()->isMonoProbe() && hasAngles(wedge()) && LeafRTInput::isEnabled(child);
}

// The cut is written first and the typed angle last. With 2.33 in the wedge and 3.23 in the part,
// 45 degrees gives 0.7071 * 2.33 / 3.23 = 0.510 and so a cut of 30.7 degrees.
bool Wedge::RefractedAngle::setValue(const TType& value)
{
    param::Transaction guard;
    Wedge* w = wedge();
    // The cut notifies this leaf in turn. Without the flag, notifyDependencyAffected() would
    // derive the refracted angle from the new cut and call setValue() again from inside this call.
    m_updating = true;
    w->cutAngle.setValue(datatype::Angle(w->cutAngleFor(value.value())));
    m_updating = false;
    return LeafRTInput::setValue(value);
}

void Wedge::RefractedAngle::notifyDependencyAffected(const Param* dependency)
{
    Wedge* w = wedge();
    if (!w->isMonoProbe() || m_updating)
        return;
    param::Transaction guard;
    // The direction depends on who changed. A new cut gives a new refracted angle; a change of
    // velocity or wave mode keeps the refracted angle and calculates a new cut for it.
    if (dependency == &w->cutAngle) {
        const double vp = w->partVelocity(int(w->waveMode.stored().value()));
        const double vw = w->lwVelocity.stored().value();
        // Snell's law the other way round. With 2.33 and 3.23, a cut of 60 degrees gives 0.866 *
        // 1.386 = 1.2, so the angle reads 90 and setValue(90) then works out a cut of 46.2
        // degrees. A wedge velocity of 0 or less is treated like k = 1, which avoids the division.
        const double k = vw > 0 ? std::sin(w->cutAngle.get().value() * wedgePi / 180) * vp / vw : 1;
        double r = 0;
        if (k >= 1)
            r = 90;
        else if (k < 0 || math::fuzzyIsNull(k, 1e-9))
            r = 0;
        else
            r = std::asin(k) * 180 / wedgePi;
        setValue(TType(r));
    } else {
        // Writing the unchanged angle is not idle: setValue() recalculates the cut from the new
        // velocities or the new mode.
        setValue(get());
    }
    LeafRTInput::notifyDependencyAffected(dependency);
}

int Wedge::RefractedAngle::validate(QString& reason) const
{
    // The refracted angle is judged by its cut: while the cut is invalid this value is reported as
    // invalid too, with a text that names the physical cause.
    if (wedge()->cutAngle.isValid())
        return LeafRTInput::validate(reason);
    // Text is written only into a string that is not null. A caller that passes a null string gets
    // just the result.
    if (!reason.isNull()) {
        reason = QCoreApplication::translate("Parameter::CutAngleOutput",
                                             "By using this wedge, ultrasounds would not penetrate the current part "
                                             "(Angles, velocities or wave mode incompatible with Snell law).");
    }
    return 0;
}

bool Wedge::RoofAngle::isEnabled(const Param* child) const
{
    return hasAngles(wedge()) && LeafInput::isEnabled(child);
}

bool Wedge::RoofAngle::isUiEnabled() const
{
    // Outside customizing, XOffset::setValue() and the kinds choose the dimensions, so the user is
    // given this field only when the whole geometry is customized. The back height and the height
    // follow the same rule.
    return customized(wedge()) && editable(*this);
}

bool Wedge::RoofAngle::isShown() const
{
    return LeafInput::isShown() && isUiEnabled();
}

bool Wedge::BackHeight::isEnabled(const Param* child) const
{
    return hasAngles(wedge()) && LeafInput::isEnabled(child);
}

bool Wedge::BackHeight::isUiEnabled() const
{
    return customized(wedge()) && editable(*this);
}

bool Wedge::BackHeight::isShown() const
{
    return isUiEnabled() && LeafInput::isShown();
}

bool Wedge::Height::isEnabled(const Param* child) const
{
    // Unlike the back height, which needs an angled wedge, the height also applies to a flat one;
    // only kind 0 switches it off.
    return !isKind(wedge(), 0) && LeafInput::isEnabled(child);
}

bool Wedge::Height::isUiEnabled() const
{
    return customized(wedge()) && editable(*this);
}

bool Wedge::Height::isShown() const
{
    return isUiEnabled() && LeafInput::isShown();
}

bool Wedge::Width::isUiEnabled() const
{
    return customized(wedge()) && editable(*this);
}

bool Wedge::Width::isShown() const
{
    Wedge* w = wedge();
    param::Transaction guard;
    // A flat wedge under a circular probe with contact surface 0 hides its width even when
    // customized. The exception concerns visibility alone; isUiEnabled() does not repeat it.
    if (int(w->type.get().value()) == 2 && circularProbe(probe()) && int(w->contactSurface.get().value()) == 0)
        return false;
    return isUiEnabled() && LeafInput::isShown();
}

bool Wedge::Length::isShown() const
{
    return customized(wedge()) && LeafInput::isShown();
}

bool Wedge::ProbeInset::isUiEnabled() const
{
    return !wedge()->isMonoProbe() && customized(wedge()) && editable(*this);
}

bool Wedge::ProbeInset::isShown() const
{
    return LeafInput::isShown() && isUiEnabled();
}

bool Wedge::ProbeSideDistance::isUiEnabled() const
{
    Wedge* w = wedge();
    if (!customized(w))
        return false;
    // On kinds 0 and 2 a circular probe takes the side distance out of the user's hands. For type
    // 2, notifyDependencyAffected() keeps the probe in the middle instead.
    if ((isKind(w, 2) || isKind(w, 0)) && circularProbe(probe()))
        return false;
    return editable(*this);
}

bool Wedge::ProbeSideDistance::isShown() const
{
    return LeafInput::isShown() && isUiEnabled();
}

void Wedge::ProbeSideDistance::notifyDependencyAffected(const Param* dependency)
{
    Wedge* w = wedge();
    if (Probe* p = probe()) {
        param::Transaction guard;
        const bool custom = customized(w);
        // Centres the probe across the wedge: a width of 29.2 and an element of 12.7 give (29.2 -
        // 12.7) / 2 = 8.25. A customized distance is left alone, except on a flat wedge under a
        // circular probe.
        if (!custom || (int(w->type.get().value()) == 2 && circularProbe(p)))
            setValue(TType((w->width.get().value() - p->elementSizeDim2->get().value()) * 0.5));
    }
    LeafInput::notifyDependencyAffected(dependency);
}

bool Wedge::ContactSurface::isUiEnabled() const
{
    return !isKind(wedge(), 0);
}

bool Wedge::ContactSurface::isInRange(const TType& value) const
{
    if (!LeafInput::isInRange(value))
        return false;
    Wedge* w = wedge();
    // A mono-element probe may use any contact surface in range. An array probe has to match the
    // part: 0 on a plate or without a part, 2 outside a pipe, and nothing on other geometries.
    if (w->isMonoProbe())
        return true;
    const Part* part = partOf(w);
    if (!part)
        return int(value.value()) == 0;
    const int v = int(value.value());
    if (part->partGeometry.isPlate())
        return v == 0;
    if (part->partGeometry.isOutsidePipe())
        return v == 2;
    return false;
}

int Wedge::ContactSurface::validate(QString& reason) const
{
    // With no wedge there is no contact surface to judge, so the value is accepted without
    // comparing it with the part.
    if (!isUiEnabled())
        return 2;
    Wedge* w = wedge();
    if (!w->isMonoProbe()) {
        const Part* part = partOf(w);
        const bool plate = part ? part->partGeometry.isPlate() : true;
        // Comparing the two conditions with != rejects both mismatches: a curved surface on a
        // plate and a planar one on a curved part. A missing part counts as a plate.
        if ((surface() == 0) != plate) {
            if (!reason.isNull()) {
                reason = QCoreApplication::translate("Parameter::Wedge",
                                                     "Wedge must have same contact surface geometry as the part one.");
            }
            return 0;
        }
    }
    return LeafInput::validate(reason);
}

// A convex wedge sits against the inner wall, so the thickness is taken off: radius 100 and
// thickness 10 give 90. Without a part, half the default diameter stands in.
double Wedge::Diameter::partRadius() const
{
    const Part* part = partOf(wedge());
    if (!part)
        return 0.5 * defaultValue().value();
    param::Transaction guard;
    double r = part->radius.get().value();
    if (wedge()->contactSurface.isConvex())
        r -= part->thickness.get().value();
    return r;
}

Wedge::Diameter::TType Wedge::Diameter::min() const
{
    // Off a pipe, min() and max() both return the default, which leaves that one value in range.
    // On a pipe of radius 100 with a concave circumferential surface the range is 180 to 220;
    // other surfaces start at 140.
    const Part* part = partOf(wedge());
    if (!part || !part->partGeometry.isPipe())
        return defaultValue();
    return TType(2 * (wedge()->contactSurface.isCircumferential() ? 0.9 : 0.7) * partRadius());
}

Wedge::Diameter::TType Wedge::Diameter::max() const
{
    const Part* part = partOf(wedge());
    if (!part || !part->partGeometry.isPipe())
        return defaultValue();
    return TType(2 * 1.1 * partRadius());
}

int Wedge::Diameter::validate(QString& reason) const
{
    // A planar surface does not use the diameter, so a value outside the pipe's limits must not
    // make the wedge invalid.
    if (!isUiEnabled())
        return 2;
    return LeafInput::validate(reason);
}

bool Wedge::Diameter::isUiEnabled() const
{
    return !wedge()->contactSurface.isPlanar();
}

bool Wedge::Diameter::isShown() const
{
    return isUiEnabled();
}

void Wedge::Diameter::notifyDependencyAffected(const Param* dependency)
{
    Wedge* w = wedge();
    const Part* part = partOf(w);
    if (dependency == &w->contactSurface) {
        // A diameter that still fits the part survives a change of contact surface. Only an
        // invalid one is replaced, by twice the outer radius for a concave surface or twice the
        // inner radius for a convex one.
        if (part && !isValid()) {
            param::Transaction guard;
            if (w->contactSurface.isConcave())
                setValue(TType(2 * part->radius.get().value()));
            else if (w->contactSurface.isConvex())
                setValue(TType(2 * (part->radius.get().value() - part->thickness.get().value())));
        }
    } else if (part && (dependency == &part->radius || dependency == &part->thickness)) {
        // While the surface is planar the diameter is hidden, so changes of the part's radius or
        // thickness stop here and do not reach the base class.
        if (!isShown())
            return;
    }
    LeafInput::notifyDependencyAffected(dependency);
}

bool Wedge::Radius::recalculate() const
{
    // The diameter is the setting the user edits; the radius is derived from it and is the form
    // that the curved-surface formulas below work with.
    storedValue() = TType(0.5 * wedge()->diameter.stored().value());
    return true;
}

Wedge::Length::TType Wedge::Length::min() const
{
    Wedge* w = wedge();
    // With a flat cut on a mono-element probe the wedge has to be at least as long as the element
    // that stands on it. Class 0 is left out because its length is the probe's own. isMonoProbe()
    // comes before probe() is dereferenced, as it implies that there is a probe.
    const bool flatCut = std::fabs(w->cutAngle.stored().value()) <= 1e-9;
    if (flatCut && wedge()->isMonoProbe() && w->classType() != 0)
        return TType(valueOf(*probe()->elementSizeDim1));
    return TType(0);
}

Wedge::Length::TType Wedge::Length::max() const
{
    Wedge* w = wedge();
    // The length spans the curve as a chord, and no chord of a circle is longer than its diameter.
    if (w->contactSurface.isCircumferential())
        return TType(2 * valueOf(w->radius));
    return TType(500);
}

bool Wedge::HeightOffset::recalculate() const
{
    Wedge* w = wedge();
    const int s = int(w->contactSurface.stored().value());
    // A planar contact has no curve to allow for, and an array probe's angular wedge on surface 2
    // is measured without an offset.
    if (s == 0 || (s == 2 && !wedge()->isMonoProbe() && w->classType() == 1)) {
        storedValue() = TType(0);
        return true;
    }
    const double r = valueOf(w->radius);
    // Half the extent that lies across the curve: the width on an axial surface, the length
    // otherwise. Limiting it to r keeps the square root below real.
    double h = w->contactSurface.isAxial() ? 0.5 * valueOf(w->width) : 0.5 * valueOf(w->length);
    if (h > r)
        h = r;
    // The height of the arc over its chord. Radius 50 and length 60 give h = 30 and 50 - sqrt(2500
    // - 900) = 10. A concave surface stores it as -10, a convex one as 10.
    const double d = r - std::sqrt(r * r - h * h);
    storedValue() = TType(w->contactSurface.isConcave() ? -d : d);
    return true;
}

bool Wedge::XOffset::isEnabled(const Param* child) const
{
    return wedge()->isMonoProbe() && LeafRTInput::isEnabled(child);
}

bool Wedge::XOffset::drives() const
{
    // Disabled (no wedge), the exit point leaves the probe's own seat alone.
    return wedge()->isMonoProbe() && isEnabled();
}

Wedge::XOffset::TType Wedge::XOffset::min() const
{
    Wedge* w = wedge();
    // Under a flat cut the exit point lies below the element's middle, so it needs at least half
    // an element before the front. An element of 12 gives a minimum of 6.
    if (w->cutAngle.stored().value() == 0 && isEnabled())
        return TType(0.5 * valueOf(*probe()->elementSizeDim1));
    return TType(0);
}

Wedge::XOffset::TType Wedge::XOffset::max() const
{
    if (!isEnabled())
        return TType(500);
    Wedge* w = wedge();
    if (w->contactSurface.isCircumferential())
        return TType(0.5 * valueOf(w->radius));
    const double cut = w->cutAngle.stored().value();
    if (customized(w) && cut != 0) {
        const double a = cut * wedgePi / 180;
        const double l = valueOf(w->length);
        const double b = valueOf(w->backHeight) + valueOf(w->heightOffset);
        const double e = valueOf(*probe()->elementSizeDim1);
        // The offset at which the probe's centre lies half an element from the wedge's back; it is
        // the formula of notifyDependencyAffected() with that centre put in. Length 52.3, cut 30
        // degrees, b = 4 and element 12 give 52.3 - (14 / 0.866 - 6.93) = 43.06.
        return TType(l - ((b / std::sin(a) + e / 2) / std::cos(a) - b / std::tan(a)));
    }
    return TType(250);
}

// On a mono-element probe the exit point is the master dimension: length, heights and probe centre
// are derived from it in that order, since the centre at the end needs the final length and back
// height. Without the drive the value is only stored.
bool Wedge::XOffset::setValue(const TType& value)
{
    if (!drives())
        return LeafRTInput::setValue(value);
    param::Transaction guard;
    Wedge* w = wedge();
    // The leaves written below are dependencies of this one. The flag makes
    // notifyDependencyAffected() ignore their echoes, which would otherwise derive a new offset
    // from a half-updated wedge.
    m_updating = true;
    const double x = value.value();
    const double a = w->cutAngle.stored().value() * wedgePi / 180;
    const double e = valueOf(*probe()->elementSizeDim1);
    const double lengthMax = w->length.max().value();
    // Written dimensions are rounded to 0.01, so the later steps read them back through valueOf()
    // and work with what was really stored.
    const auto set = [](auto& leaf, double v) { leaf.setValue(datatype::Length(math::roundToStep(v, 0.01))); };
    // With a flat cut the exit point is the middle of the wedge: x = 10 gives a length of 20 and,
    // unless customized, a height of 10.
    if (a == 0) {
        set(w->length, std::min(lengthMax, 2 * x));
        if (!customized(w))
            set(w->height, 0.5 * valueOf(w->length));
    } else if (!customized(w)) {
        // On a planar surface the sizing never works with less than 5 in front of the exit point,
        // so a tiny offset does not shrink the wedge to nothing. The caller's x itself stays
        // unchanged.
        const double m = w->contactSurface.isPlanar() ? 5 : 0;
        const double xm = std::max(x, m);
        const double t = std::tan((wedgePi / 2 - a) * 0.5);
        // p is the larger of half the element and what the offset asks for, and h the matching
        // half length. Cut 30 degrees, x = 10 and e = 12 give t = 0.577, p = max(6, 5.77) = 6 and
        // h = 10.39, so the length is 20.78 and, with no height offset, the back height 6.
        const double p = std::max(e / 2, xm * t);
        const double h = std::min(lengthMax / 2, p / t);
        set(w->length, 2 * h);
        set(w->backHeight, std::max(0.0, p - valueOf(w->heightOffset)));
        // Below the floor of 5 the slope runs over the full length 2h. Otherwise the front rises
        // only by the stretch of slope that is needed: in the example above 6 + 0.5 * (12 + 6) =
        // 15.
        if (x < m)
            set(w->height, valueOf(w->backHeight) + 2 * std::tan(a) * h);
        else
            set(w->height, valueOf(w->backHeight) + std::sin(a) * (2 * p + e / 2));
    }
    // On a curved surface the exit point is kept at the middle of the length. This follows the
    // branches above because it replaces the length they may have set, and it applies to
    // customized wedges as well.
    if (!w->contactSurface.isPlanar())
        set(w->length, 2 * x);
    const double l = valueOf(w->length);
    // Where the probe's centre must sit along the slope for the beam to leave at x. Length 20.78,
    // x = 10, cut 30 degrees and b = 6 give 0.866 * (10.39 + 10.78) - 12 = 6.34. For a flat cut it
    // is simply length minus x. Negative results are stored as 0.
    double v = l - x;
    if (a != 0) {
        const double b = valueOf(w->backHeight) + valueOf(w->heightOffset);
        v = std::cos(a) * (b / std::tan(a) + l - x) - b / std::sin(a);
    }
    set(w->probeCenterFromBack, std::max(0.0, v));
    m_updating = false;
    return LeafRTInput::setValue(value);
}

void Wedge::XOffset::notifyDependencyAffected(const Param* dependency)
{
    // Echoes of setValue()'s own writes end here, and so does each notification on an array probe,
    // where the exit point drives nothing.
    if (m_updating || !wedge()->isMonoProbe())
        return;
    if (drives()) {
        param::Transaction guard;
        Wedge* w = wedge();
        // A moved probe centre is turned back into an offset by the inverse of the formula in
        // setValue(): centre 6.34, length 20.78, cut 30 degrees and b = 6 give 20.78 - 18.34 /
        // 0.866 + 10.39 = 10 again.
        if (dependency == &w->probeCenterFromBack) {
            const double a = w->cutAngle.get().value() * wedgePi / 180;
            const double l = valueOf(w->length);
            const double pc = valueOf(w->probeCenterFromBack);
            double x = l - pc;
            if (a != 0) {
                const double b = valueOf(w->heightOffset) + valueOf(w->backHeight);
                x = l - (pc + b / std::sin(a)) / std::cos(a) + b / std::tan(a);
            }
            setValue(TType(x));
        } else if (dependency == &w->length) {
            // A new length puts the exit point at its middle, whatever the cut, and setValue()
            // then sizes the rest of the wedge around it.
            setValue(TType(0.5 * valueOf(w->length)));
        } else if (dependency != &w->backHeight || w->cutAngle.stored().value() != 0) {
            // Under a flat cut the back height sizes nothing: a height the user gives stays.
            setValue(get());
        }
    }
    LeafRTInput::notifyDependencyAffected(dependency);
}

bool Wedge::XOffsetCorrected::recalculate() const
{
    Wedge* w = wedge();
    const double x = valueOf(w->xOffset);
    // The plain offset is stored first and remains the value for array probes and for other
    // surfaces than 2.
    storedValue() = TType(x);
    if (!wedge()->isMonoProbe() || int(w->contactSurface.stored().value()) != 2)
        return false;
    const double r = valueOf(w->radius);
    // Measures the offset along the curve and not along the chord: r = 50 and x = 10 give 50 *
    // asin(0.2) = 10.07. A real result needs x to be no larger than r.
    storedValue() = TType(r * std::asin(x / r));
    return true;
}

namespace {

// Half the active aperture plus the element offset: where the aperture's centre lies from the probe's back.
double apertureCentre(const Probe* p)
{
    if (!p)
        return 0;
    const double n = valueOf(*p->nbElementsDim1);
    const double pitch = valueOf(*p->elementPitchDim1);
    const double size = valueOf(*p->elementSizeDim1);
    // The active length counts n elements and the n - 1 gaps between them. 16 elements of 0.5 at a
    // pitch of 0.6 give 15 * 0.1 + 8 = 9.5, so the centre lies at 4.75 plus the offset.
    // ProbeBackDistance uses this in both directions, which keeps its reading and its writing in
    // step.
    return ((n - 1) * (pitch - size) + n * size) * 0.5 + valueOf(*p->elementOffsetDim1);
}

} // namespace

bool Wedge::Center::recalculate() const
{
    Wedge* w = wedge();
    math::Point3d c;
    // computeCenter() is the part that differs by kind. The base version declines, and then
    // nothing is stored.
    if (!w->computeCenter(c))
        return false;
    // On a curved surface the contact lies at the top or bottom of the arc, which is the middle of
    // the width or of the length, so the kind's own coordinate is replaced. An array probe's
    // angular wedge keeps its coordinate.
    if (wedge()->isMonoProbe() || w->classType() == 2) {
        if (w->contactSurface.isAxial())
            c.y() = 0.5 * valueOf(w->width);
        else if (w->contactSurface.isCircumferential())
            c.x() = 0.5 * valueOf(w->length);
    }
    // The height computed by the kind is overwritten in each case; the arc of the contact surface
    // decides it.
    c.z() = valueOf(w->heightOffset);
    storedValue() = TType(c.x(), c.y(), c.z());
    return true;
}

param::Transform* Wedge::Matrix::parentTransform(param::Context /*context*/) const
{
    // The wedge position's rotation, then its translation onto the part.
    const Wedge* w = static_cast<const Wedge*>(const_cast<Matrix*>(this)->parentParam());
    const Probe* p = w->probe();
    // Without a probe or a wedge position the chain ends in the identity, and the wedge stays in
    // its own frame.
    return p && p->wedgePos ? &p->wedgePos->rotate : param::TransformStack::identity().head();
}

bool Wedge::Matrix::recalculate() const
{
    const Wedge* w = static_cast<const Wedge*>(const_cast<Matrix*>(this)->parentParam());
    datatype::Point c;
    {
        param::Transaction guard;
        c = w->centerPrivate.get();
    }
    matrix().setToIdentity();
    // Shifts the wedge so that its centre becomes the origin, the point at which the parent
    // transform then places it on the part.
    matrix().translate(-c.x, -c.y, -c.z);
    return true;
}

bool Wedge::ProbeMatrix::recalculate() const
{
    const Wedge* w = static_cast<const Wedge*>(const_cast<ProbeMatrix*>(this)->parentParam());
    const double cut = w->cutAngle.stored().value();
    const double roof = w->roofAngle.stored().value();
    param::Matrix4d& m = matrix();
    m.setToIdentity();
    // Raising to the back height, tilting by the cut, turning by the roof angle and shifting along
    // the face do not commute, so their order is part of the geometry.
    m.translate(0, 0, valueOf(w->backHeight));
    m.rotate(cut, 0, -1, 0);
    QMatrix4x4 axisMatrix;
    axisMatrix.rotate(float(cut), 0, 1, 0);
    // The roof axis is the x axis turned about +y by the cut: for 30 degrees it is (0.866, 0,
    // -0.5).
    const QVector3D axis = axisMatrix.map(QVector3D(1, 0, 0));
    m.rotate(roof, axis.x(), axis.y(), axis.z());
    const Probe* p = w->probe();
    // The distances are measured to the probe's back and side edges, and half its length and width
    // lead on to its middle. The inset is negative because it sinks the probe into the wedge.
    m.translate(valueOf(w->probeBackDistance) + (p ? 0.5 * valueOf(*p->length) : 0),
                valueOf(w->probeSideDistance) + (p ? 0.5 * valueOf(*p->width) : 0), -valueOf(w->probeInset));
    return true;
}

param::Transform* Wedge::ProbeMatrix::parentTransform(param::Context /*context*/) const
{
    Wedge* w = static_cast<Wedge*>(const_cast<ProbeMatrix*>(this)->parentParam());
    // Chaining onto the wedge's matrix makes the probe follow the wedge wherever the wedge is
    // placed.
    return &w->matrix;
}

bool Wedge::ProbeCenter::recalculate() const
{
    // The transform maps at single precision.
    const math::Point3d c = wedge()->matrixProbeTranslate.map(math::Point3d::Zero());
    storedValue() = TType(c.x(), c.y(), c.z());
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// The group

Wedge::WedgeNotFoundException::WedgeNotFoundException(const QString& probeName)
    : zor::Exception(QStringLiteral("Probe %1 currently has no wedge!").arg(probeName), zor::Exception::StorageError)
{}

Wedge::WedgeNotFoundException::~WedgeNotFoundException() = default;

namespace {

// The wedge's holder, and not the wedge itself, is the child of the probe. Under any other parent
// the cast gives null, and the wedge then works without a probe.
Probe* owningProbe(param::Param* holder)
{
    return holder ? dynamic_cast<Probe*>(holder->parentParam()) : nullptr;
}

// The part's velocity leaf of that wave mode, null outside a configuration.
param::LeafT<datatype::Velocity>* partVelocityLeaf(param::Param* holder, bool shear)
{
    Probe* probe = owningProbe(holder);
    if (!probe)
        return nullptr;
    try {
        Part& part = Config::configOf(probe)->part();
        // The casts give both branches of the conditional operator one common pointer type.
        return shear ? static_cast<param::LeafT<datatype::Velocity>*>(&part.shearWaveVelocity)
                     : static_cast<param::LeafT<datatype::Velocity>*>(&part.longWaveVelocity);
    } catch (const zor::Exception&) {
        return nullptr;
    }
}

} // namespace

// C++ initialises members in the order the class declares them, so m_probe has to be declared
// ahead of customizeWedge, whose initial value reads it. That value is false only for a probe
// built as mono-element. The kind is passed in because the derived class is not constructed yet
// and cannot be asked; it picks shear for kind 1.
Wedge::Wedge(param::Param* parent, const QString& name, int kind)
    : PolymorphicParamGroup(parent, name)
    , m_probe(owningProbe(parent))
    , index(this, QStringLiteral("index"))
    , type(this, QStringLiteral("type"))
    , manufacturer(this, QStringLiteral("manufacturer"), BaseType<QString>(QStringLiteral("Dravik")))
    , model(this, QStringLiteral("model"))
    , serial(this, QStringLiteral("serial"))
    , customizeWedge(this, QStringLiteral("customizeWedge"), BaseType<bool>(!(m_probe && m_probe->isBuiltMono())))
    , lwVelocity(this, QStringLiteral("lwVelocity"), datatype::Velocity(2.33), true)
    , waveMode(this, QStringLiteral("waveMode"), WaveModeValue(enums::WaveMode::E(kind == 1 ? 1 : 0)))
    , criticalAngleLw(this, QStringLiteral("criticalAngleLw"), partVelocityLeaf(parent, false),
                      Part::defaultLongWaveVelocity)
    , criticalAngleSw(this, QStringLiteral("criticalAngleSw"), partVelocityLeaf(parent, true),
                      Part::defaultShearWaveVelocity)
    , contactSurface(this, QStringLiteral("contactSurface"))
    , cutAngle(this, QStringLiteral("cutAngle"), datatype::Angle(35), true)
    , refractedAngle(this, QStringLiteral("refractedAngle"), datatype::Angle(0), true)
    , diameter(this, QStringLiteral("diameter"), datatype::Length(100), true)
    , radius(this, QStringLiteral("radius"), true)
    , width(this, QStringLiteral("width"), datatype::Length(29.2), true)
    , length(this, QStringLiteral("length"), datatype::Length(52.3), true)
    , heightOffset(this, QStringLiteral("heightOffset"))
    , height(this, QStringLiteral("height"), datatype::Length(26), true)
    , backHeight(this, QStringLiteral("backHeight"), datatype::Length(4), true)
    , roofAngle(this, QStringLiteral("roofAngle"), datatype::Angle(0), true)
    , probeCenterFromBack(this, QStringLiteral("probeCenterFromBack"), datatype::Length(0), true)
    , probeBackDistance(this, QStringLiteral("probeBackDistance"), true)
    , probeSideDistance(this, QStringLiteral("probeSideDistance"), datatype::Length(0), true)
    , xOffset(this, QStringLiteral("xOffset"), datatype::Length(10), true)
    , xOffsetCorrected(this, QStringLiteral("xOffsetCorrected"), true)
    , probeInset(this, QStringLiteral("probeInset"), datatype::Length(0), true)
    , centerPrivate(this, QStringLiteral("centerPrivate"))
    , matrix(this, QStringLiteral("matrix"))
    , center(this, QStringLiteral("center"), &centerPrivate, QLatin1String(""), false, false, true)
    , matrixProbeTranslate(this, QStringLiteral("matrixProbeTranslate"))
    , probeCenter(this, QStringLiteral("probeCenter"))
{
    // While this body runs, virtual calls such as classType() and computeCenter() do not reach the
    // derived kind. What depends on the kind therefore belongs in the constructors of the kinds,
    // further below.
    param::Transaction guard;
    // The initial angles and exit point go through their own setters, which already couple the cut and, on a
    // mono probe, size the wedge.
    refractedAngle.setValue(datatype::Angle(45));
    xOffset.setValue(datatype::Length(10));

    Part* part = nullptr;
    if (m_probe) {
        try {
            part = &Config::configOf(this)->part();
        } catch (const zor::Exception&) {
            part = nullptr;
        }
    }
    // Two sorts of link are made from here on: addInput() lists what a computed leaf is
    // recalculated from, addDependency() lists whose changes an editable leaf is told about. A
    // formula that starts to read another leaf needs that leaf added here, or its result goes
    // stale.
    criticalAngleLw.addInput(&lwVelocity);
    criticalAngleSw.addInput(&lwVelocity);
    if (part) {
        criticalAngleLw.addInput(&part->longWaveVelocity);
        criticalAngleSw.addInput(&part->shearWaveVelocity);
    }
    cutAngle.addDependency(&criticalAngleLw);
    cutAngle.addDependency(&criticalAngleSw);
    diameter.addDependency(&contactSurface);
    width.addDependency(&customizeWedge);
    width.addDependency(&contactSurface);
    length.addDependency(&customizeWedge);
    length.addDependency(&contactSurface);
    length.addDependency(&radius);
    height.addDependency(&customizeWedge);
    roofAngle.addDependency(&customizeWedge);
    // Every notification under no wedge sets the centre back to 0; the type's brings the reset of a new one.
    probeCenterFromBack.addDependency(&customizeWedge);
    probeCenterFromBack.addDependency(&type);
    probeSideDistance.addDependency(&type);
    probeSideDistance.addDependency(&customizeWedge);
    probeSideDistance.addDependency(&width);
    // Several of these leaves are also written by XOffset::setValue(), so the links form a loop
    // that only its m_updating flag breaks.
    for (param::Param* dependency : std::initializer_list<param::Param*>{
             &customizeWedge, &cutAngle, &length, &backHeight, &probeCenterFromBack, &contactSurface, &radius})
        xOffset.addDependency(dependency);
    if (part) {
        diameter.addDependency(&part->radius);
        diameter.addDependency(&part->thickness);
    }

    radius.addInput(&diameter);
    for (param::Param* input : {static_cast<param::Param*>(&contactSurface), static_cast<param::Param*>(&width),
                                static_cast<param::Param*>(&length), static_cast<param::Param*>(&radius)})
        heightOffset.addInput(input);
    for (param::Param* input : {static_cast<param::Param*>(&xOffset), static_cast<param::Param*>(&radius),
                                static_cast<param::Param*>(&contactSurface)})
        xOffsetCorrected.addInput(input);
    probeBackDistance.addInput(&customizeWedge);
    probeBackDistance.addInput(&probeCenterFromBack);
    // The union of what the kinds' computeCenter() versions and Center::recalculate() read from
    // the wedge; the probe's width and length are added below once there is a probe.
    for (param::Param* input : std::initializer_list<param::Param*>{
             &xOffset, &width, &length, &type, &cutAngle, &roofAngle, &probeBackDistance, &probeSideDistance,
             &probeInset, &radius, &contactSurface, &heightOffset})
        centerPrivate.addInput(input);
    matrix.addInput(&centerPrivate);
    for (param::Param* input : std::initializer_list<param::Param*>{&probeBackDistance, &probeSideDistance, &probeInset,
                                                                    &backHeight, &cutAngle, &roofAngle})
        matrixProbeTranslate.addInput(input);
    probeCenter.addInput(&matrixProbeTranslate);
    // The transform's own refresh notifies nobody: the centre watches what the transform watches.
    for (param::Param* input : std::initializer_list<param::Param*>{&probeBackDistance, &probeSideDistance, &probeInset,
                                                                    &backHeight, &cutAngle, &roofAngle})
        probeCenter.addInput(input);

    // Links to the probe exist only for a wedge that has one. An isolated wedge keeps the links
    // above and runs on its own values.
    if (m_probe) {
        contactSurface.addDependency(&m_probe->userType);
        width.addDependency(&m_probe->shape);
        length.addDependency(m_probe->elementSizeDim1);
        backHeight.addDependency(m_probe->elementSizeDim1);
        probeSideDistance.addDependency(m_probe->elementSizeDim2);
        probeSideDistance.addDependency(&m_probe->shape);
        xOffset.addDependency(m_probe->elementSizeDim1);
        probeBackDistance.addInput(m_probe->elementOffsetDim1);
        probeBackDistance.addInput(m_probe->elementSizeDim1);
        probeBackDistance.addInput(m_probe->elementPitchDim1);
        probeBackDistance.addInput(m_probe->nbElementsDim1);
        centerPrivate.addInput(m_probe->width);
        centerPrivate.addInput(m_probe->length);
        matrixProbeTranslate.addInput(m_probe->length);
        matrixProbeTranslate.addInput(m_probe->width);
        probeCenter.addInput(m_probe->length);
        probeCenter.addInput(m_probe->width);
        // The probe's 3D model is built from the wedge as well, so changes of these leaves have to
        // refresh it.
        for (param::Param* input : std::initializer_list<param::Param*>{
                 &type, &radius, &contactSurface, &height, &width, &length, &probeSideDistance, &probeBackDistance,
                 &lwVelocity, &probeInset, &centerPrivate, &backHeight, &cutAngle, &roofAngle})
            m_probe->flcProbeWedge3D->addInput(input);
        // The placement on the part depends on how the wedge touches it, so a new contact surface
        // has to reach each of the six position leaves.
        if (WedgePosition* position = m_probe->wedgePos) {
            for (param::Param* placement : std::initializer_list<param::Param*>{
                     &position->translateX, &position->translateY, &position->translateZ, &position->rotationX,
                     &position->rotationY, &position->rotationZ})
                placement->addDependency(&contactSurface);
        }
        // Only a mono-element probe derives its cut from the refracted angle and so has to follow
        // velocities, wave mode and cut. Wiring this for an array probe would gain nothing, as
        // RefractedAngle ignores notifications there.
        if (m_probe->isMono()) {
            if (part) {
                refractedAngle.addDependency(&part->longWaveVelocity);
                refractedAngle.addDependency(&part->shearWaveVelocity);
            }
            refractedAngle.addDependency(&lwVelocity);
            refractedAngle.addDependency(&waveMode);
            refractedAngle.addDependency(&cutAngle);
            refractedAngle.setValue(datatype::Angle(45));
        }
    }
}

Wedge::~Wedge() = default;

bool Wedge::isMonoProbe() const
{
    // A true result also implies that there is a probe. Length::min() and the XOffset limits rely
    // on this when they dereference probe() without a test.
    return m_probe && m_probe->isMono();
}

double Wedge::partVelocity(int mode) const
{
    // A wedge outside a configuration couples to the part's default material.
    const Config* config = nullptr;
    try {
        config = m_probe ? Config::configOf(this) : nullptr;
    } catch (const zor::Exception&) {
        config = nullptr;
    }
    // Mode 1 means shear and any other mode longitudinal, both here and for the live part below.
    if (!config)
        return mode == 1 ? Part::defaultShearWaveVelocity : Part::defaultLongWaveVelocity;
    param::Transaction guard;
    const Part& part = config->part();
    return mode == 1 ? part.shearWaveVelocity.get().value() : part.longWaveVelocity.get().value();
}

double Wedge::criticalAngle() const
{
    param::Transaction guard;
    // The wave mode decides which limit counts: the slower shear wave allows a steeper cut than
    // the longitudinal wave of the same part.
    return int(waveMode.stored().value()) == 1 ? criticalAngleSw.get().value() : criticalAngleLw.get().value();
}

double Wedge::cutAngleFor(double refracted) const
{
    return cutAngleFor(refracted, lwVelocity.stored().value(), partVelocity(int(waveMode.stored().value())));
}

double Wedge::cutAngleFor(double refracted, double wedgeVelocity, double partVelocity)
{
    // Snell's law, kept finite: no real arcsine reads as the largest cut.
    if (!(partVelocity > 0) || !std::isfinite(refracted) || !std::isfinite(wedgeVelocity))
        return 89;
    const double k = std::sin(refracted * wedgePi / 180) * wedgeVelocity / partVelocity;
    // A wedge at 2.8, a part at 2.0 and 60 degrees give 0.866 * 1.4 = 1.21, which has no arcsine.
    // Staying at 89 and not 90 also keeps the cosine of the cut above 0, by which the XOffset
    // formulas divide.
    if (k >= 1)
        return 89;
    if (k < 0 || std::fabs(k) <= 1e-9)
        return 0;
    return std::asin(k) * 180 / wedgePi;
}

QString Wedge::uiNameShort() const
{
    QString index;
    QString kind;
    {
        param::Transaction guard;
        // A wedge without a probe is labelled with index 0, so the name can be built in either
        // case.
        index = m_probe ? QString::number(m_probe->index.get().value()) : QStringLiteral("0");
        kind = type.contentsString();
    }
    return QCoreApplication::translate("Parameter::Wedge", "W%1 - %2").arg(index, kind);
}

void Wedge::fromElement(const QDomElement& stored)
{
    const unsigned version = stored.attribute(QStringLiteral("ver"), QStringLiteral("1")).toUInt();
    // Without the attribute the element counts as version 1, the oldest. Text that is no number
    // makes toUInt() return 0, and such an element is read as it stands, like a current one.
    if (version >= 5 || version == 0) {
        PolymorphicParamGroup::fromElement(stored);
        return;
    }
    // The upgrade works on a deep copy, so the caller's element stays as it was.
    QDomElement element = stored.cloneNode(true).toElement();
    QDomDocument document = element.ownerDocument();
    const QString leafValue = QStringLiteral("leafValue");
    auto child = [&element](const char* key) { return element.firstChildElement(QLatin1String(key)); };

    // Version 1 gave the probe's back edge and the refracted angle; the current layout stores the
    // aperture's centre and the cut. The probe's own leaves are needed for this, so the probe's
    // values have to be in place before its wedge is read.
    if (version == 1) {
        const double b = storedNumber(element, QStringLiteral("probeBackDistance"));
        double offset = 0, size = 0, pitch = 0, n = 0;
        if (m_probe) {
            offset = valueOf(*m_probe->elementOffsetDim1);
            size = valueOf(*m_probe->elementSizeDim1);
            pitch = valueOf(*m_probe->elementPitchDim1);
            n = valueOf(*m_probe->nbElementsDim1);
        }
        QDomElement customize = leafElement(document, QStringLiteral("customizeWedge"), QStringLiteral("true"));
        if (child("lwVelocity").isNull())
            element.appendChild(customize);
        else
            element.insertBefore(customize, child("lwVelocity"));
        QDomElement center = leafElement(document, QStringLiteral("probeCenterFromBack"), QString());
        // A back distance of 3 with a half aperture of 4.75 and no offset becomes a centre of
        // 7.75, the same sum as in ProbeBackDistance::setValue().
        center.setAttribute(leafValue, ((n - 1) * (pitch - size) + n * size) * 0.5 + (b + offset));
        QDomElement back = child("probeBackDistance");
        if (back.isNull()) {
            element.appendChild(center);
        } else {
            // The old element marks the position of the new one, so it can be removed only after
            // the insertion.
            element.insertBefore(center, back);
            element.removeChild(back);
        }
        QDomElement refracted = child("refractedAngle");
        if (!refracted.isNull() && refracted.hasAttribute(leafValue)) {
            // Read into a local value: the stored mode only chooses the velocity of the cut, and the setting
            // itself may be disabled for this kind.
            WaveModeValue mode = waveMode.defaultValue();
            const QDomElement modeElement = child("waveMode");
            if (!modeElement.isNull())
                param::leafdetail::enumFromName(modeElement.attribute(leafValue), mode);
            // The inputs come from the stored element and not from this wedge's leaves, which
            // still hold their earlier values. The refracted angle is read here, before its
            // element is removed below.
            const double k =
                cutAngleFor(storedNumber(element, QStringLiteral("refractedAngle")),
                            storedNumber(element, QStringLiteral("lwVelocity")), partVelocity(int(mode.value())));
            QDomElement cut = leafElement(document, QStringLiteral("cutAngle"), QString());
            cut.setAttribute(leafValue, k);
            const QDomElement after = child("backHeight");
            if (after.isNull())
                element.appendChild(cut);
            else
                element.insertAfter(cut, after);
            element.removeChild(refracted);
        }
    }
    // Up to version 2 the number under diameter is taken as a radius, so it only changes its name
    // here. The step further down then doubles it: 50 becomes radius 50 and finally diameter 100.
    // The two steps have to run in this order.
    if (version <= 2) {
        QDomElement old = child("diameter");
        if (!old.isNull()) {
            QDomElement r =
                leafElement(document, QStringLiteral("radius"), old.attribute(leafValue, QStringLiteral("0.0")));
            element.appendChild(r);
            element.removeChild(old);
        }
    }
    // Version 1 has already received this element above, and the null test avoids a second one.
    if (version <= 3 && child("customizeWedge").isNull())
        element.appendChild(leafElement(document, QStringLiteral("customizeWedge"), QStringLiteral("1")));
    // The copy is stamped with the current version, since its content now follows the current
    // layout.
    element.setAttribute(QStringLiteral("ver"), QString::number(elementVersion()));
    QDomElement r = child("radius");
    if (!r.isNull()) {
        // The radius is read and doubled before its element is removed. Six significant digits are
        // kept.
        QDomElement d = leafElement(document, QStringLiteral("diameter"),
                                    QString::number(2 * storedNumber(element, QStringLiteral("radius")), 'g', 6));
        element.removeChild(r);
        element.appendChild(d);
    }
    PolymorphicParamGroup::fromElement(element);
}

int Wedge::validate(QString& reason) const
{
    // Only contact surface 2 needs the geometric test below; other surfaces pass at this point.
    if (int(contactSurface.stored().value()) != 2)
        return 1;
    double l = 0, r = 0, back = 0, cut = 0;
    {
        param::Transaction guard;
        l = length.get().value();
        r = radius.get().value();
        back = backHeight.get().value();
        cut = cutAngle.get().value() * wedgePi / 180;
    }
    bool clear = false;
    try {
        // Lays a circle of the contact radius through both ends of the base, then follows the
        // slope from the back height in the direction of the cut. If the slope meets the circle,
        // the contact curve would cut through the face that carries the probe, and the wedge is
        // refused.
        const math::Point3d p =
            math::findCircleCenter(math::Point3d(0, 0, 0), math::Point3d(l, 0, 0), r, math::Point3d(0, 0, -l));
        clear = !math::rayCircleIntersection(math::Vector2d(p.x(), p.z()), r, math::Vector2d(0, back),
                                             math::Vector2d(std::cos(cut), std::sin(cut)))
                     .has_value();
    } catch (const std::runtime_error&) {
        // A runtime error from the helpers means that no such figure could be built, which counts
        // as bad geometry and not as a failure of the validation.
        clear = false;
    }
    if (clear)
        return 1;
    if (!reason.isNull())
        reason =
            QCoreApplication::translate("Parameter::Wedge", "Wedge has bad geometry. Please review its parameters.");
    return 0;
}

bool Wedge::computeCenter(math::Point3d& /*center*/) const
{
    // Declining is the answer for a wedge without a kind of its own; Center::recalculate() passes
    // it on and stores nothing.
    return false;
}

// The leaves are tested before the first write, but the centre only after the other fields are
// filled. A false result can therefore leave the setup half written, and the caller must not use
// it.
bool Wedge::fillFlcWedge(flc::ProbeSetup& setup) const
{
    param::Transaction guard;
    for (const param::Param* leaf :
         std::initializer_list<const param::Param*>{&contactSurface, &height, &width, &length, &probeBackDistance,
                                                    &probeSideDistance, &radius, &lwVelocity, &probeInset}) {
        if (!leaf->isValid())
            return false;
    }
    flc::WedgeSetup& w = setup.wedge;
    w.contactSurface = qint32(contactSurface.get().value());
    w.height = height.get().value();
    // For a wedge without slope both heights are equal. WedgeAngular::fillFlcWedge() replaces this
    // value with its own back height afterwards.
    w.backHeight = w.height;
    w.width = width.get().value();
    w.length = length.get().value();
    w.probeBackDistance = probeBackDistance.get().value();
    w.probeSideDistance = probeSideDistance.get().value();
    w.radius = radius.get().value();
    w.wedgeVelocity = lwVelocity.get().value();
    w.probeInset = probeInset.get().value();
    w.hasWedge = classType() != 0;
    if (!centerPrivate.isValid())
        return false;
    const datatype::Point c = centerPrivate.get();
    w.centre = math::Point3d(c.x, c.y, c.z);
    return true;
}

param::TransformStack Wedge::probeTransform(param::Context context) const
{
    return param::TransformStack(const_cast<ProbeMatrix*>(&matrixProbeTranslate), context);
}

param::TransformStack Wedge::transform(param::Context context) const
{
    return param::TransformStack(const_cast<Matrix*>(&matrix), context);
}

unsigned Wedge::elementVersion() const
{
    // fromElement() tests for the literal 5 and stamps this number on upgraded elements. A new
    // layout has to change both and add its own conversion step.
    return 5;
}

void Wedge::forceZero(Child<param::LeafInput<datatype::Angle>>& leaf)
{
    param::Transaction guard;
    // A locked angle keeps its value, and one that is already zero within 1e-9 is not written
    // again, so no needless change is announced.
    if (leaf.isLocked() || std::fabs(leaf.stored().value()) <= 1e-9)
        return;
    // The qualified call goes directly to LeafT's setter and passes by any override in the classes
    // derived from it.
    leaf.param::LeafT<datatype::Angle>::setValue(datatype::Angle(0));
}

// Called at the end of each kind's constructor, when virtual calls already reach that kind, so
// that whatever was concluded about the type during base construction is worked out anew.
void Wedge::invalidateType()
{
    param::Transaction guard;
    type.invalidate();
    type.markAffected();
}

// ---------------------------------------------------------------------------------------------------------------
// Kinds

WedgeAngular::WedgeAngular(param::Param* parent, const QString& name)
    : Wedge(parent, name, 1)
{
    invalidateType();
}

WedgeAngular::~WedgeAngular() = default;

bool WedgeAngular::computeCenter(math::Point3d& center) const
{
    param::Transaction guard;
    // For an array probe, or without any probe, the reference is the front edge at half the width.
    // Only a mono-element probe has a single exit point to calculate.
    if (!probe() || !isMonoProbe()) {
        center = math::Point3d(length.get().value(), 0.5 * width.get().value(), 0);
        return true;
    }
    const double cut = cutAngle.get().value();
    // The probe's middle in the coordinates of the sloped face, with the inset pointing into the
    // wedge.
    const QVector3D p(float(probeBackDistance.get().value() + 0.5 * probe()->length->get().value()),
                      float(probeSideDistance.get().value() + 0.5 * probe()->width->get().value()),
                      float(-probeInset.get().value()));
    QMatrix4x4 m;
    m.rotate(float(-cut), 0, 1, 0);
    m.rotate(float(roofAngle.get().value()), 1, 0, 0);
    const QVector3D q = m.map(p);
    const double h = backHeight.get().value() + double(q.z());
    // From the turned probe centre the beam runs at right angles to the face down to the base. Cut
    // 30 degrees, back height 6 and a centre 6.34 up the slope give q.x = 5.49 and h = 9.17, so x
    // = 5.49 + 5.29 = 10.78. For a wedge 20.78 long that leaves the exit-point offset of 10.
    center = math::Point3d(double(q.x()) + std::tan(cut * wedgePi / 180) * h, double(q.y()), 0);
    return true;
}

bool WedgeAngular::fillFlcWedge(flc::ProbeSetup& setup) const
{
    // The base class runs first because it sets backHeight to the front height; the sloped values
    // below have to come after it.
    if (!Wedge::fillFlcWedge(setup))
        return false;
    param::Transaction guard;
    if (!backHeight.isValid())
        return false;
    setup.wedge.backHeight = backHeight.get().value();
    if (!cutAngle.isValid())
        return false;
    // The leaves hold degrees while the setup takes radians: 30 becomes 0.524. The roof angle is
    // converted in the same way.
    setup.wedge.cutAngle = cutAngle.get().value() * wedgePi / 180;
    if (!roofAngle.isValid())
        return false;
    setup.wedge.roofAngle = roofAngle.get().value() * wedgePi / 180;
    return true;
}

// Serves both the flat wedge and, through the kind argument, WedgeNone. The angles go to zero
// first, then the links to height and length are made, and only then is the wedge sized, so that
// the new height and length already reach notifyDependencyAffected().
WedgeFlat::WedgeFlat(param::Param* parent, const QString& name, int kind)
    : Wedge(parent, name, kind)
{
    param::Transaction guard;
    if (probe()) {
        addDependency(probe()->width);
        addDependency(probe()->length);
        addDependency(&probe()->shape);
    }
    forceZero(cutAngle);
    refractedAngle.setValue(datatype::Angle(0));
    forceZero(roofAngle);
    backHeight.setValue(height.get());
    addDependency(&height);
    addDependency(&length);
    invalidateType();
    if (!customizeWedge.get().value() && probe() && isMonoProbe()) {
        // Leaves a margin of 1 on each side of the probe: a probe of 10 by 8 gets a wedge of 12 by
        // 10 with a height of 5.
        width.setValue(datatype::Length(probe()->width->get().value() + 2));
        length.setValue(datatype::Length(probe()->length->get().value() + 2));
        height.setValue(datatype::Length(5));
    }
}

WedgeFlat::~WedgeFlat() = default;

void WedgeFlat::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    // A customized wedge keeps the sizes the user gave. As customizeWedge reads true for array
    // probes, the resizing concerns mono-element probes that are not customized.
    if (!customizeWedge.get().value() && probe()) {
        // Repeats the sizing of the constructor, so a wedge follows its probe with the same
        // margin. The new height then comes back as a notification of its own and sets the back
        // height.
        if (isMonoProbe() && (dependency == probe()->width || dependency == probe()->length)) {
            width.setValue(datatype::Length(probe()->width->get().value() + 2));
            length.setValue(datatype::Length(probe()->length->get().value() + 2));
            height.setValue(datatype::Length(5));
        } else if (dependency == &height) {
            backHeight.setValue(height.get());
        } else if (dependency == &length && int(probe()->shape.get().value()) == 1) {
            width.setValue(length.get());
        }
    }
    Wedge::notifyDependencyAffected(dependency);
}

bool WedgeFlat::computeCenter(math::Point3d& center) const
{
    param::Transaction guard;
    // The beam leaves a flat wedge straight below a mono-element probe, so the centre is the
    // probe's middle. Array probes, or no probe at all, take the middle of the wedge.
    if (probe() && isMonoProbe()) {
        center = math::Point3d(probeBackDistance.get().value() + 0.5 * probe()->length->get().value(),
                               probeSideDistance.get().value() + 0.5 * probe()->width->get().value(), 0);
    } else {
        center = math::Point3d(0.5 * length.get().value(), 0.5 * width.get().value(), 0);
    }
    return true;
}

// Runs after the flat constructor and overwrites its margin and height: without a wedge the seat
// is as large as the probe and has no height.
WedgeNone::WedgeNone(param::Param* parent, const QString& name)
    : WedgeFlat(parent, name, 0)
{
    param::Transaction guard;
    probeBackDistance.setValue(datatype::Length(0));
    probeSideDistance.setValue(datatype::Length(0));
    if (probe()) {
        length.setValue(probe()->length->get());
        width.setValue(probe()->width->get());
    }
    height.setValue(datatype::Length(0));
    probeInset.setValue(datatype::Length(0));
    // Repeated although WedgeFlat's constructor has done it, because virtual calls made there did
    // not yet reach WedgeNone.
    invalidateType();
}

WedgeNone::~WedgeNone() = default;

void WedgeNone::notifyDependencyAffected(const Param* dependency)
{
    if (probe() && (dependency == probe()->width || dependency == probe()->length)) {
        // Also on a mono probe: a bare seat is the probe itself, never the flat sizing around it.
        param::Transaction guard;
        length.setValue(probe()->length->get());
        width.setValue(probe()->width->get());
        Wedge::notifyDependencyAffected(dependency);
        return;
    }
    WedgeFlat::notifyDependencyAffected(dependency);
}

bool WedgeNone::isEnabled(const Param* child) const
{
    // These settings describe a body that does not exist here. Children that are not listed, and a
    // call without a child, get the answer of the flat wedge.
    for (const Param* off : std::initializer_list<const Param*>{
             &manufacturer, &model, &serial, &height, &probeInset, &length, &width, &probeBackDistance,
             &probeSideDistance, &xOffset, &customizeWedge, &lwVelocity, &contactSurface, &radius}) {
        if (child == off)
            return false;
    }
    return WedgeFlat::isEnabled(child);
}

} // namespace zor::config

// ---------------------------------------------------------------------------------------------------------------
// The probe's placement on its wedge

using namespace zor;
using namespace zor::config;

ZOR_PARAM_TEXTS_DEFINE(CustomizeWedge, LeafInput, customizeWedgeTexts)
ZOR_PARAM_TEXTS_DEFINE(ProbeCenterFromBack, LeafInput, probeCenterFromBackTexts)
ZOR_PARAM_TEXTS_DEFINE(ProbeBackDistance, LeafOutput, probeBackDistanceTexts)

CustomizeWedge::~CustomizeWedge() = default;

Wedge* CustomizeWedge::wedge() const
{
    return static_cast<Wedge*>(const_cast<CustomizeWedge*>(this)->parentParam());
}

bool CustomizeWedge::isShown() const
{
    return wedge()->probe() && wedge()->probe()->isBuiltMono();
}

// The override reports true for a setting that is not shown, without touching the stored value.
// Code that asks whether the geometry is customized has to go through here and not through
// storedValue().
CustomizeWedge::TType CustomizeWedge::get() const
{
    if (!isShown())
        return TType(true);
    return LeafInput::get();
}

QString CustomizeWedge::toString() const
{
    // Writes the stored value and not what get() reports, so a hidden setting that holds false is
    // still written as false.
    return QVariant(bool(storedValue().value())).toString();
}

ProbeCenterFromBack::~ProbeCenterFromBack() = default;

Wedge* ProbeCenterFromBack::wedge() const
{
    return static_cast<Wedge*>(const_cast<ProbeCenterFromBack*>(this)->parentParam());
}

bool ProbeCenterFromBack::isEnabled(const Param* child) const
{
    // With kind 0 there is no wedge back to measure from, so the setting is off, in line with the
    // reset to 0 below.
    return !isKind(wedge(), 0) && LeafInput::isEnabled(child);
}

bool ProbeCenterFromBack::isShown() const
{
    return !wedge()->isMonoProbe() && customized(wedge()) && LeafInput::isShown();
}

void ProbeCenterFromBack::notifyDependencyAffected(const Param* dependency)
{
    {
        // The inner block ends the transaction before the base class is told about the change.
        param::Transaction guard;
        if (int(wedge()->type.get().value()) == 0)
            setValue(defaultValue());
    }
    LeafInput::notifyDependencyAffected(dependency);
}

ProbeBackDistance::~ProbeBackDistance() = default;

Wedge* ProbeBackDistance::wedge() const
{
    return static_cast<Wedge*>(const_cast<ProbeBackDistance*>(this)->parentParam());
}

bool ProbeBackDistance::recalculate() const
{
    // The inverse of setValue(): a centre at 7.75 with an aperture centre of 4.75 gives 3. If the
    // aperture would reach beyond the wedge's back, as with a centre at 2, the distance reads 0
    // while the centre keeps its value.
    const double value = valueOf(wedge()->probeCenterFromBack) - apertureCentre(wedge()->probe());
    storedValue() = TType(value < 0 ? 0 : value);
    return true;
}

bool ProbeBackDistance::setValue(const TType& value)
{
    param::Transaction guard;
    // Writes the centre and not this leaf: typing 3 with an aperture centre of 4.75 stores 7.75.
    // The displayed distance then follows through recalculate(), since the centre is one of its
    // inputs.
    return wedge()->probeCenterFromBack.setValue(datatype::Length(apertureCentre(wedge()->probe()) + value.value()));
}

bool ProbeBackDistance::isEnabled(const Param* child) const
{
    // On a mono-element probe the exit point places the probe, so a typed back distance would
    // compete with XOffset::setValue().
    if (wedge()->isMonoProbe())
        return false;
    return customized(wedge()) && LeafOutput::isEnabled(child);
}

bool ProbeBackDistance::isShown() const
{
    return !wedge()->isMonoProbe() && LeafOutput::isShown();
}
