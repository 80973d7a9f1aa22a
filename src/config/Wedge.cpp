/*
 * Models the wedge between a probe and the part: editable leaves, values derived from them, and
 * the angular, flat and bare kinds. The Wedge constructor wires the derived leaves to their inputs
 * and, when there is a probe, to the probe's leaves too. A change then runs through radius,
 * heightOffset and probeBackDistance to centerPrivate and the matrices, with the kind supplying
 * computeCenter(). The flat and bare constructors run after that wiring and overwrite some
 * defaults. fillFlcWedge() hands the values to the focal law setup, and fromElement() rewrites
 * older stored wedges before the group loads them.
 */
#include "config/Wedge.h"

#include "config/Config.h"
#include "config/FlcProbeWedge3D.h"
#include "config/Part.h"
#include "config/Probe.h"
#include "config/WedgeAngular.h"
#include "config/WedgeFlat.h"
#include "config/WedgeNone.h"
#include "flc/ProbeSetup.h"
#include "math/GeometryUtilities.h"
#include "param/LeafOutputImpl.h"
#include "param/ParamDoc.h"
#include "param/PolymorphicParamGroupImpl.h"
#include "param/Transaction.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QLocale>
#include <QMatrix4x4>
#include <QVector3D>

#include <cmath>
#include <stdexcept>

namespace zor::param {

// Maps the stored type value to the class that implements it; the same numbers come back from
// classType(), so both must change together. An unknown value gives a null string. The
// specialisation has to stand before the explicit instantiation below, which would otherwise use
// the general template.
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

template class PolymorphicParamGroup<config::WedgeTypeValue>;

} // namespace zor::param

namespace zor::config {

namespace {

// The comma expression is there for its side effect: it calls instance() while this unit's statics
// are initialised, then yields true. Nothing reads the constant, hence the attribute.
[[maybe_unused]] const bool registryBuilt = (param::FactoryT<Wedge>::instance(), true);

constexpr double pi = 3.141592653589793;
using P = param::Param;
constexpr int shortMenu = P::WP_SHORTMENU_VISIBLE;
constexpr int live = P::WP_LIVE_UPDATED;

// The fields are the translation context, short name, long name, description, help page and flags.
// A null name is one the table does not supply: Type takes its short name from the generic leaf
// text instead.
constexpr ParamTexts typeTexts{
    "Parameter::Type", nullptr, "Wedge Type", "The shape of the wedge (if any).", "help/en/wedge_wedge_type.html", -1};
constexpr ParamTexts manufacturerTexts{
    "Parameter::Manufacturer",        "Manufacturer", nullptr, "Wedge manufacturing company. Printed in the report.",
    "help/en/wedge_identifiers.html", shortMenu};
constexpr ParamTexts modelTexts{"Parameter::Model",
                                "Model #",
                                nullptr,
                                "Model number or brand of the wedge. Printed in the report.",
                                "help/en/wedge_identifiers.html",
                                shortMenu};
constexpr ParamTexts serialTexts{"Parameter::Serial",
                                 "Serial #",
                                 nullptr,
                                 "Serial number of the wedge. Printed in the report.",
                                 "help/en/wedge_identifiers.html",
                                 shortMenu};
constexpr ParamTexts lwVelocityTexts{"Parameter::LWVelocity",
                                     "Wedge Velocity LW",
                                     nullptr,
                                     "Adjusts LW velocity of the wedge material. Typical perspex, plexiglas, and ultem "
                                     ": 2.2 to 2.8 mm/\u00b5s. Water is 1.48 mm/\u00b5s.",
                                     "help/en/wedge_velocity_lw.html",
                                     -1};
constexpr ParamTexts waveModeTexts{"Parameter::WaveMode",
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
                                   live};
constexpr ParamTexts diameterTexts{
    "Parameter::Diameter",         "Diameter", nullptr, "The diameter of curvature of the wedge.",
    "help/en/wedge_diameter.html", -1};
constexpr ParamTexts widthTexts{"Parameter::Width",
                                "Width",
                                nullptr,
                                "Length of the wedge front. In most cases, this is the shortest dimension.",
                                "help/en/wedge_width_length.html",
                                live};
constexpr ParamTexts lengthTexts{"Parameter::Length",
                                 "Length",
                                 nullptr,
                                 "Length of the wedge side. In most cases, this is the longest dimension.",
                                 "help/en/wedge_width_length.html",
                                 live};
constexpr ParamTexts heightTexts{"Parameter::Height",
                                 "Height",
                                 nullptr,
                                 "Height of the wedge.",
                                 "help/en/wedge_back_height_front_height_height.html",
                                 live};
// Differs from heightTexts in the short name alone. Both keep the context Parameter::Height, under
// which the name is looked up for translation.
constexpr ParamTexts frontHeightTexts{"Parameter::Height",
                                      "Front Height",
                                      nullptr,
                                      "Height of the wedge.",
                                      "help/en/wedge_back_height_front_height_height.html",
                                      live};
constexpr ParamTexts backHeightTexts{"Parameter::BackHeight",
                                     "Back Height",
                                     nullptr,
                                     "Height of the Side-Left corner of the wedge.",
                                     "help/en/wedge_back_height_front_height_height.html",
                                     live};
constexpr ParamTexts roofAngleTexts{
    "Parameter::RoofAngle",          "Roof Angle", nullptr, "Defines actual machined angle of the roof angle.",
    "help/en/wedge_roof_angle.html", live};
constexpr ParamTexts probeSideDistanceTexts{"Parameter::ProbeSideDistance",
                                            "Probe Side Dist",
                                            "Probe Side Distance",
                                            "Probe offset on wedge,referenced from the side of the wedge.",
                                            "help/en/wedge_probe_back_distance_side_distance.html",
                                            live};
constexpr ParamTexts xOffsetTexts{
    "Parameter::XOffset",         "X Offset", nullptr, "The distance between the exit point and the wedge front.",
    "help/en/wedge_xoffset.html", live};
constexpr ParamTexts probeInsetTexts{
    "Parameter::ProbeInset",          "Probe Inset", nullptr, "Depth of the probe insertion in the wedge.",
    "help/en/wedge_probe_inset.html", live};

// Opens its own transaction for the read, so callers need none. It is also called from inside an
// open one, as in ProbeBackDistance::setValue(), so transactions have to nest.
template <class Leaf>
double valueOf(const Leaf& leaf)
{
    param::Transaction guard;
    return leaf.get().value();
}

// A numeric child's stored text, "0.0" when absent, read in the neutral format.
double storedNumber(const QDomElement& element, const QString& key)
{
    const QString text =
        element.firstChildElement(key).attribute(QStringLiteral("leafValue"), QStringLiteral("0.0")).trimmed();
    // Text that does not parse, and text that parses to an infinity or NaN, both read as 0, so the
    // upgrade in fromElement() calculates with finite numbers.
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// The document is a shared handle, so the copy taken here still creates the element in the
// caller's tree document. The element has no parent yet: the caller has to insert it.
QDomElement leafElement(QDomDocument document, const QString& key, const QString& value)
{
    QDomElement element = document.createElement(key);
    element.setAttribute(QStringLiteral("leafValue"), value);
    element.setAttribute(QStringLiteral("ver"), QStringLiteral("1"));
    return element;
}

} // namespace

// Type and Height are missing from this run of definitions because their names are put together in
// code; they take just their help from a table.
ZOR_PARAM_TEXTS_DEFINE(Wedge::Manufacturer, Child, manufacturerTexts)
ZOR_PARAM_TEXTS_DEFINE(Wedge::Model, Child, modelTexts)
ZOR_PARAM_TEXTS_DEFINE(Wedge::Serial, Child, serialTexts)
ZOR_PARAM_TEXTS_DEFINE(Wedge::LWVelocity, Child, lwVelocityTexts)
ZOR_PARAM_TEXTS_DEFINE(Wedge::WaveMode, Child, waveModeTexts)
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

// The type's short name is the generic type leaf's.
QString Wedge::Type::uiNameShort() const
{
    return QCoreApplication::translate("Parameter::LeafType", "Type");
}

QString Wedge::Type::uiNameLong() const
{
    return QCoreApplication::translate(typeTexts.context, typeTexts.longName);
}

ZOR_PARAM_HELP_DEFINE(Wedge::Type, LeafType, typeTexts)

// An angular wedge has a front and a back height.
const ParamTexts& heightTextsOf(const Wedge* wedge)
{
    return wedge->classType() == 1 ? frontHeightTexts : heightTexts;
}

// The table is chosen at each call from the kind of the wedge, so the same leaf reads Front Height
// on an angular wedge and Height on the others.
QString Wedge::Height::uiNameShort() const
{
    const ParamTexts& texts = heightTextsOf(wedge());
    return QCoreApplication::translate(texts.context, texts.shortName);
}

QString Wedge::Height::uiNameLong() const
{
    return uiNameShort();
}

ZOR_PARAM_HELP_DEFINE(Wedge::Height, Child, heightTexts)

// ---------------------------------------------------------------------------------------------------------------
// Leaves

bool Wedge::CustomizeWedge::isShown() const
{
    return wedge()->probe() && wedge()->probe()->isBuiltMono();
}

// While the leaf is hidden the wedge counts as customised, whatever is stored. The automatic
// sizing in WedgeFlat tests this value, so it can act just for a probe built as mono whose stored
// flag is false.
Wedge::CustomizeWedge::TType Wedge::CustomizeWedge::get() const
{
    if (!isShown())
        return TType(true);
    return LeafInput::get();
}

// A document in the replacement role gets a null element, which leaves the wave mode out of it.
QDomElement Wedge::WaveMode::toElement(param::ParamDoc& document) const
{
    if (document.role() == param::ParamDoc::replacement)
        return QDomElement();
    return LeafInput::toElement(document);
}

// An angular wedge needs a real cut of at least 1 degree, whereas the flat and bare kinds, where
// the leaf is disabled, must be able to hold 0.
Wedge::CutAngleInput::TType Wedge::CutAngleInput::min() const
{
    return TType(isEnabled(this) ? 1 : 0);
}

// Kind 1 is the angular wedge. RoofAngle, BackHeight and WaveMode below follow the same rule,
// which is why WedgeNone::isEnabled() does not list these four.
bool Wedge::CutAngleInput::isEnabled(const Param* child) const
{
    return wedge()->classType() == 1 && LeafInput::isEnabled(child);
}

bool Wedge::RoofAngle::isEnabled(const Param* child) const
{
    return wedge()->classType() == 1 && LeafInput::isEnabled(child);
}

bool Wedge::BackHeight::isEnabled(const Param* child) const
{
    return wedge()->classType() == 1 && LeafInput::isEnabled(child);
}

bool Wedge::WaveMode::isEnabled(const Param* child) const
{
    return wedge()->classType() == 1 && LeafInput::isEnabled(child);
}

bool Wedge::Radius::recalculate() const
{
    storedValue() = TType(0.5 * wedge()->diameter.stored().value());
    return true;
}

// An uncut wedge under a mono probe may not be shorter than the probe's element, unless the kind
// is bare. isMonoProbe() is false without a probe, so the probe is read here only when there is
// one. In the remaining cases the minimum is 0.
Wedge::Length::TType Wedge::Length::min() const
{
    Wedge* w = wedge();
    const bool flatCut = std::fabs(w->cutAngle.stored().value()) <= 1e-9;
    if (flatCut && wedge()->isMonoProbe() && w->classType() != 0)
        return TType(valueOf(*probe()->elementSizeDim1));
    return TType(0);
}

Wedge::Length::TType Wedge::Length::max() const
{
    Wedge* w = wedge();
    // On a circumferential surface the length is a chord of the curvature circle and cannot exceed
    // its diameter: a radius of 50 limits it to 100 instead of 500.
    if (w->contactSurface.isCircumferential())
        return TType(2 * valueOf(w->radius));
    return TType(500);
}

// Works out the height of the arc between the curved contact face and its chord. With a radius of
// 50 and a length of 60 on a circumferential surface, h is 30, the root is 40 and the offset is
// 10, or -10 when the surface is concave. An axial surface takes half the width instead of half
// the length. Surface value 0 gives 0, and so does value 2 for an angular wedge without a mono
// probe.
bool Wedge::HeightOffset::recalculate() const
{
    Wedge* w = wedge();
    const int s = int(w->contactSurface.stored().value());
    if (s == 0 || (s == 2 && !wedge()->isMonoProbe() && w->classType() == 1)) {
        storedValue() = TType(0);
        return true;
    }
    const double r = valueOf(w->radius);
    double h = w->contactSurface.isAxial() ? 0.5 * valueOf(w->width) : 0.5 * valueOf(w->length);
    // Keeps the root real when the wedge is wider than the circle: a half width of 60 on a radius
    // of 50 is cut to 50, and the offset is then the whole radius.
    if (h > r)
        h = r;
    const double d = r - std::sqrt(r * r - h * h);
    storedValue() = TType(w->contactSurface.isConcave() ? -d : d);
    return true;
}

bool Wedge::XOffsetCorrected::recalculate() const
{
    Wedge* w = wedge();
    const double x = valueOf(w->xOffset);
    // The plain offset is stored first, so it is in place even when the method returns false just
    // below because no correction applies.
    storedValue() = TType(x);
    if (!wedge()->isMonoProbe() || int(w->contactSurface.stored().value()) != 2)
        return false;
    const double r = valueOf(w->radius);
    // Turns the straight offset into the length along the arc: with a radius of 50 and an offset
    // of 25, the arcsine of 0.5 is 0.5236 and the result is about 26.18.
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
    // Adds n elements and the n - 1 gaps between them, halves the sum and shifts it by the offset.
    // For 16 elements of size 0.5 at pitch 0.6 and an offset of 2, that is (15 * 0.1 + 8) / 2 + 2
    // = 6.75.
    return ((n - 1) * (pitch - size) + n * size) * 0.5 + valueOf(*p->elementOffsetDim1);
}

} // namespace

// The distance is derived, and probeCenterFromBack is what is kept. When the probe's elements
// change, the aperture's centre therefore stays in place and the distance moves. With an aperture
// centre of 6.75, a centre at 20 gives 13.25, while a centre at 5 would give -1.75 and is stored
// as 0.
bool Wedge::ProbeBackDistance::recalculate() const
{
    const double value = valueOf(wedge()->probeCenterFromBack) - apertureCentre(probe());
    storedValue() = TType(value < 0 ? 0 : value);
    return true;
}

// The inverse of recalculate(): the value goes to probeCenterFromBack, not to this leaf. With the
// same aperture, a distance of 10 is kept as 16.75 and is read back as 10.
bool Wedge::ProbeBackDistance::setValue(const TType& value)
{
    param::Transaction guard;
    return wedge()->probeCenterFromBack.setValue(datatype::Length(apertureCentre(probe()) + value.value()));
}

// The kind supplies x and y through computeCenter(); when it has no answer, the stored centre is
// left as it was.
bool Wedge::Center::recalculate() const
{
    Wedge* w = wedge();
    math::Point3d c;
    if (!w->computeCenter(c))
        return false;
    // For a mono probe or a flat wedge, the centre moves to the middle of the curved direction:
    // half the width on an axial surface, half the length on a circumferential one. The other
    // coordinate keeps the kind's value.
    if (wedge()->isMonoProbe() || w->classType() == 2) {
        if (w->contactSurface.isAxial())
            c.y() = 0.5 * valueOf(w->width);
        else if (w->contactSurface.isCircumferential())
            c.x() = 0.5 * valueOf(w->length);
    }
    // Replaces the z of computeCenter(), so the kinds can leave it at 0.
    c.z() = valueOf(w->heightOffset);
    storedValue() = TType(c.x(), c.y(), c.z());
    return true;
}

// Builds the shift that takes the wedge's centre to the origin: a centre at (25, 15, 0) gives a
// translation by (-25, -15, 0). The unchecked cast relies on the matrix being a direct child of a
// Wedge.
bool Wedge::Matrix::recalculate() const
{
    const Wedge* w = static_cast<const Wedge*>(const_cast<Matrix*>(this)->parentParam());
    datatype::Point c;
    {
        param::Transaction guard;
        c = w->centerPrivate.get();
    }
    matrix().setToIdentity();
    matrix().translate(-c.x, -c.y, -c.z);
    return true;
}

// Places the probe on the wedge. The steps are composed in a fixed order: the lift to the back
// height, the cut, the roof, then the offset along the tilted seat. Swapping them would turn the
// offsets or the roof about other axes.
bool Wedge::ProbeMatrix::recalculate() const
{
    const Wedge* w = static_cast<const Wedge*>(const_cast<ProbeMatrix*>(this)->parentParam());
    const double cut = w->cutAngle.stored().value();
    const double roof = w->roofAngle.stored().value();
    param::Matrix4d& m = matrix();
    m.setToIdentity();
    m.translate(0, 0, valueOf(w->backHeight));
    m.rotate(cut, 0, -1, 0);
    QMatrix4x4 axisMatrix;
    // The roof turns about the x axis as the cut has tilted it, not about the wedge's own. At a
    // cut of 30 that axis is about (0.866, 0, -0.5); at a cut of 0 it is plain x.
    axisMatrix.rotate(float(cut), 0, 1, 0);
    const QVector3D axis = axisMatrix.map(QVector3D(1, 0, 0));
    m.rotate(roof, axis.x(), axis.y(), axis.z());
    const Probe* p = w->probe();
    // Moves to the middle of the probe: half its length along the seat, half its width across it,
    // and down by the inset. Without a probe the two halves count as 0.
    m.translate(valueOf(w->probeBackDistance) + (p ? 0.5 * valueOf(*p->length) : 0),
                valueOf(w->probeSideDistance) + (p ? 0.5 * valueOf(*p->width) : 0), -valueOf(w->probeInset));
    return true;
}

// The image of the origin is the probe's centre. With no cut or roof, a back distance of 10, a
// length of 20, a side distance of 5, a width of 10, a back height of 4 and an inset of 1, it is
// (20, 10, 3).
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

// The parent given to a wedge is a holder inside the probe, so the probe is one level further up.
// A null holder, or one that sits in something else, gives null, and the rest of the class has to
// work without a probe.
Probe* owningProbe(param::Param* holder)
{
    return holder ? dynamic_cast<Probe*>(holder->parentParam()) : nullptr;
}

} // namespace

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
    , contactSurface(this, QStringLiteral("contactSurface"))
    , cutAngle(this, QStringLiteral("cutAngle"), datatype::Angle(35), true)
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
    , matrixProbeTranslate(this, QStringLiteral("matrixProbeTranslate"))
    , probeCenter(this, QStringLiteral("probeCenter"))
{
    // The kind argument sets the default wave mode: 1 for an angular wedge, 0 otherwise. It is
    // passed in because a virtual classType() does not reach the derived class while this
    // constructor runs. The customizeWedge default reads m_probe, so m_probe has to be initialised
    // before it.
    param::Transaction guard;
    radius.addInput(&diameter);
    for (param::Param* input : {static_cast<param::Param*>(&contactSurface), static_cast<param::Param*>(&width),
                                static_cast<param::Param*>(&length), static_cast<param::Param*>(&radius)})
        heightOffset.addInput(input);
    for (param::Param* input : {static_cast<param::Param*>(&xOffset), static_cast<param::Param*>(&radius),
                                static_cast<param::Param*>(&contactSurface)})
        xOffsetCorrected.addInput(input);
    probeBackDistance.addInput(&customizeWedge);
    probeBackDistance.addInput(&probeCenterFromBack);
    // The list joins the inputs of all kinds, because computeCenter() differs from kind to kind.
    // The type belongs to it for the same reason, and heightOffset for the z that Center adds.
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

    // These leaves belong to the probe, and the aperture and the half sizes used above are read
    // from them. A wedge without a probe has just its own inputs.
    if (m_probe) {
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
        // Here the link runs the other way: the probe's combined 3D object takes the wedge's
        // leaves as its inputs.
        for (param::Param* input : std::initializer_list<param::Param*>{
                 &type, &radius, &contactSurface, &height, &width, &length, &probeSideDistance, &probeBackDistance,
                 &lwVelocity, &probeInset, &centerPrivate, &backHeight, &cutAngle, &roofAngle})
            m_probe->flcProbeWedge3D->addInput(input);
    }
    // The cut follows a refracted angle of 45 in the part.
    cutAngle.setValue(datatype::Angle(cutAngleFor(45)));
}

Wedge::~Wedge() = default;

bool Wedge::isMonoProbe() const
{
    return m_probe && m_probe->isMono();
}

double Wedge::partVelocity(int mode) const
{
    // A wedge outside a configuration couples to the part's default material.
    const Config* config = nullptr;
    // An exception from the lookup is handled like a missing probe, and the default velocities of
    // Part answer. The constructor already asks for a velocity, so this must not throw there. Mode
    // 1 means shear; any other mode means longitudinal.
    try {
        config = m_probe ? Config::configOf(this) : nullptr;
    } catch (const zor::Exception&) {
        config = nullptr;
    }
    if (!config)
        return mode == 1 ? Part::defaultShearWaveVelocity : Part::defaultLongWaveVelocity;
    param::Transaction guard;
    const Part& part = config->part();
    return mode == 1 ? part.shearWaveVelocity.get().value() : part.longWaveVelocity.get().value();
}

// Uses the stored wedge velocity and wave mode of this wedge; the static overload below takes them
// as arguments, so that fromElement() can calculate with values from the document.
double Wedge::cutAngleFor(double refracted) const
{
    return cutAngleFor(refracted, lwVelocity.stored().value(), partVelocity(int(waveMode.stored().value())));
}

// The test is written as !(partVelocity > 0) so that a NaN is refused along with zero and negative
// velocities.
double Wedge::cutAngleFor(double refracted, double wedgeVelocity, double partVelocity)
{
    // Snell's law, kept finite: no real arcsine reads as the largest cut.
    if (!(partVelocity > 0) || !std::isfinite(refracted) || !std::isfinite(wedgeVelocity))
        return 89;
    // For 45 degrees, a wedge at 2.33 and a part at 3.24, k is 0.7071 * 2.33 / 3.24, about 0.508,
    // and the cut is about 30.6 degrees. With a wedge at 2.7 and a part at 1.48, k is about 1.29
    // and the result is 89.
    const double k = std::sin(refracted * pi / 180) * wedgeVelocity / partVelocity;
    if (k >= 1)
        return 89;
    // A negative refracted angle, or one too close to zero to matter, gives no cut.
    if (k < 0 || std::fabs(k) <= 1e-9)
        return 0;
    return std::asin(k) * 180 / pi;
}

QString Wedge::uiNameShort() const
{
    QString index;
    QString kind;
    {
        param::Transaction guard;
        // This is the number of the probe, not the wedge's own index member, which the local name
        // hides. The wedge of probe 2 is called W2 followed by its type; without a probe the
        // number is 0.
        index = m_probe ? QString::number(m_probe->index.get().value()) : QStringLiteral("0");
        kind = type.contentsString();
    }
    return QCoreApplication::translate("Parameter::Wedge", "W%1 - %2").arg(index, kind);
}

// Brings stored wedges of versions 1 to 4 to the present layout, then lets the group load the
// result. The steps run from the oldest version up, and each leaves what the next one expects. A
// missing version reads as 1; one that is not a number reads as 0 and is loaded unchanged, like
// version 5 and later.
void Wedge::fromElement(const QDomElement& stored)
{
    const unsigned version = stored.attribute(QStringLiteral("ver"), QStringLiteral("1")).toUInt();
    if (version >= 5 || version == 0) {
        PolymorphicParamGroup::fromElement(stored);
        return;
    }
    // The deep copy keeps the caller's element as it was while children are added and removed.
    QDomElement element = stored.cloneNode(true).toElement();
    QDomDocument document = element.ownerDocument();
    const QString leafValue = QStringLiteral("leafValue");
    // Looks the child up again at each call, so it sees the edits made so far.
    auto child = [&element](const char* key) { return element.firstChildElement(QLatin1String(key)); };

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
        // The same sum as in apertureCentre(), with the old back distance added: an aperture
        // centre of 6.75 and a distance of 10 give 16.75. Without a probe the four terms are 0 and
        // the distance is carried over as the centre.
        center.setAttribute(leafValue, ((n - 1) * (pitch - size) + n * size) * 0.5 + (b + offset));
        QDomElement back = child("probeBackDistance");
        if (back.isNull()) {
            element.appendChild(center);
        } else {
            element.insertBefore(center, back);
            element.removeChild(back);
        }
        QDomElement refracted = child("refractedAngle");
        if (!refracted.isNull() && refracted.hasAttribute(leafValue)) {
            const QDomElement modeElement = child("waveMode");
            // When the document names a wave mode, the text is parsed by the leaf itself, which
            // takes the value on before the group is loaded; the comma expression then reads it
            // back. Otherwise the default mode is used.
            const int mode = modeElement.isNull() ? int(waveMode.defaultValue().value())
                                                  : (waveMode.fromString(modeElement.attribute(leafValue)),
                                                     int(waveMode.stored().value()));
            // The wedge velocity comes from the document because the leaf has not been loaded yet.
            // If it is absent it reads as 0, which gives a cut of 0.
            const double k = cutAngleFor(storedNumber(element, QStringLiteral("refractedAngle")),
                                         storedNumber(element, QStringLiteral("lwVelocity")), partVelocity(mode));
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
    if (version <= 2) {
        QDomElement old = child("diameter");
        if (!old.isNull()) {
            // Up to version 2 the element named diameter holds a radius. It is renamed with its
            // number unchanged, and the conversion further down doubles it: a stored 50 ends as a
            // diameter of 100. This step has to run before that conversion.
            QDomElement r =
                leafElement(document, QStringLiteral("radius"), old.attribute(leafValue, QStringLiteral("0.0")));
            element.appendChild(r);
            element.removeChild(old);
        }
    }
    // Wedges stored without the flag load as customised, so the automatic sizing does not replace
    // their dimensions. Version 1 has already received the flag above.
    if (child("customizeWedge").isNull())
        element.appendChild(leafElement(document, QStringLiteral("customizeWedge"), QStringLiteral("1")));
    element.setAttribute(QStringLiteral("ver"), QString::number(elementVersion()));
    QDomElement r = child("radius");
    if (!r.isNull()) {
        // Turns the radius of versions up to 4 into the diameter that is edited now, written with
        // six significant digits: 25.4 becomes 50.8.
        QDomElement d = leafElement(document, QStringLiteral("diameter"),
                                    QString::number(2 * storedNumber(element, QStringLiteral("radius")), 'g', 6));
        element.removeChild(r);
        element.appendChild(d);
    }
    PolymorphicParamGroup::fromElement(element);
}

// Returns 1 for an acceptable wedge and 0 for a refused one. The geometry is checked for contact
// surface value 2 alone; with other surfaces the wedge passes at once.
int Wedge::validate(QString& reason) const
{
    if (int(contactSurface.stored().value()) != 2)
        return 1;
    double l = 0, r = 0, back = 0, cut = 0;
    {
        param::Transaction guard;
        l = length.get().value();
        r = radius.get().value();
        back = backHeight.get().value();
        cut = cutAngle.get().value() * pi / 180;
    }
    bool clear = false;
    try {
        // Works in the x-z plane. The circle is placed on the two ends of the wedge's length, and
        // a ray starts at the back height and rises along the cut. The wedge passes when the ray
        // does not meet the circle.
        const math::Point3d p =
            math::findCircleCenter(math::Point3d(0, 0, 0), math::Point3d(l, 0, 0), r, math::Point3d(0, 0, -l));
        clear = !math::rayCircleIntersection(math::Vector2d(p.x(), p.z()), r, math::Vector2d(0, back),
                                             math::Vector2d(std::cos(cut), std::sin(cut)))
                     .has_value();
    } catch (const std::runtime_error&) {
        // A circle that cannot be placed is refused like one that the ray meets.
        clear = false;
    }
    if (clear)
        return 1;
    // The text is written just when the caller passes a non-null string; a null one means that the
    // answer alone is wanted.
    if (!reason.isNull())
        reason =
            QCoreApplication::translate("Parameter::Wedge", "Wedge has bad geometry. Please review its parameters.");
    return 0;
}

// The fallback for a kind without a centre of its own. The angular and flat kinds override it, and
// the bare kind inherits the flat one.
bool Wedge::computeCenter(math::Point3d& /*center*/) const
{
    return false;
}

bool Wedge::fillFlcWedge(flc::ProbeSetup& setup) const
{
    param::Transaction guard;
    // All these leaves are checked before the first write, so a failure here leaves the setup as
    // it was. The centre is checked after the copying, so a failure there leaves the fields before
    // it filled in.
    for (const param::Param* leaf :
         std::initializer_list<const param::Param*>{&contactSurface, &height, &width, &length, &probeBackDistance,
                                                    &probeSideDistance, &radius, &lwVelocity, &probeInset}) {
        if (!leaf->isValid())
            return false;
    }
    flc::WedgeSetup& w = setup.wedge;
    w.contactSurface = qint32(contactSurface.get().value());
    w.height = height.get().value();
    // A level top is assumed: the back is as high as the front. WedgeAngular::fillFlcWedge()
    // replaces this with its own back height and adds the angles, which are not written here.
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

param::TransformStack Wedge::probeTransform(param::Context /*context*/) const
{
    return param::TransformStack::identity();
}

// This number is written into upgraded elements and matches the limit in fromElement(). A new
// layout needs both raised, together with an upgrade step for version 5.
unsigned Wedge::elementVersion() const
{
    return 5;
}

// Leaves a locked leaf alone and skips the write when the angle is already zero within 1e-9. The
// qualified call goes to LeafT's setValue() directly, past any override in the classes derived
// from it.
void Wedge::forceZero(Child<param::LeafInput<datatype::Angle>>& leaf)
{
    param::Transaction guard;
    if (leaf.isLocked() || std::fabs(leaf.stored().value()) <= 1e-9)
        return;
    leaf.param::LeafT<datatype::Angle>::setValue(datatype::Angle(0));
}

// The kinds call this from their constructors. Virtual calls made during a base constructor stop
// at that base, so a type worked out then could not know the final kind. WedgeNone therefore calls
// it again after WedgeFlat has.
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

// Without a mono probe, the centre is the middle of the front edge. With one, the probe's centre
// is turned onto the tilted seat and then followed along the seat's normal down to the contact
// plane.
bool WedgeAngular::computeCenter(math::Point3d& center) const
{
    param::Transaction guard;
    if (!probe() || !isMonoProbe()) {
        center = math::Point3d(length.get().value(), 0.5 * width.get().value(), 0);
        return true;
    }
    const double cut = cutAngle.get().value();
    const QVector3D p(float(probeBackDistance.get().value() + 0.5 * probe()->length->get().value()),
                      float(probeSideDistance.get().value() + 0.5 * probe()->width->get().value()),
                      float(-probeInset.get().value()));
    QMatrix4x4 m;
    m.rotate(float(-cut), 0, 1, 0);
    m.rotate(float(roofAngle.get().value()), 1, 0, 0);
    const QVector3D q = m.map(p);
    const double h = backHeight.get().value() + double(q.z());
    // With a cut of 30, no roof or inset, a probe centre 20 along the seat and a back height of 4,
    // q is 17.32 along and 10 up, so h is 14. The centre lies at 17.32 + 0.577 * 14, about 25.4.
    center = math::Point3d(double(q.x()) + std::tan(cut * pi / 180) * h, double(q.y()), 0);
    return true;
}

bool WedgeAngular::fillFlcWedge(flc::ProbeSetup& setup) const
{
    // The base class runs first because it sets backHeight to the front height, which is
    // overwritten below. The angles are kept in degrees and handed over in radians: 30 becomes
    // about 0.5236.
    if (!Wedge::fillFlcWedge(setup))
        return false;
    param::Transaction guard;
    if (!backHeight.isValid())
        return false;
    setup.wedge.backHeight = backHeight.get().value();
    if (!cutAngle.isValid())
        return false;
    setup.wedge.cutAngle = cutAngle.get().value() * pi / 180;
    if (!roofAngle.isValid())
        return false;
    setup.wedge.roofAngle = roofAngle.get().value() * pi / 180;
    return true;
}

WedgeFlat::WedgeFlat(param::Param* parent, const QString& name, int kind)
    : Wedge(parent, name, kind)
{
    param::Transaction guard;
    if (probe()) {
        addDependency(probe()->width);
        addDependency(probe()->length);
        addDependency(&probe()->shape);
    }
    // The Wedge constructor has just set a cut for 45 degrees, which a flat wedge must not keep.
    forceZero(cutAngle);
    forceZero(roofAngle);
    backHeight.setValue(height.get());
    // Registered before the sizing below, so that its change of height can come back through
    // notifyDependencyAffected() and carry backHeight along.
    addDependency(&height);
    addDependency(&length);
    invalidateType();
    // A mono probe's wedge that is not customised is fitted to the probe with 2 added each way and
    // a height of 5: a probe 12 long and 10 wide gets a wedge 14 long and 12 wide.
    if (!customizeWedge.get().value() && probe() && isMonoProbe()) {
        width.setValue(datatype::Length(probe()->width->get().value() + 2));
        length.setValue(datatype::Length(probe()->length->get().value() + 2));
        height.setValue(datatype::Length(5));
    }
}

WedgeFlat::~WedgeFlat() = default;

// Keeps a wedge that is not customised in line with its probe; one that reads as customised, or
// has no probe, is left alone. The probe's sizes drive all three dimensions, the height drives the
// back height, and for probe shape 1 the length drives the width, so the two stay equal. The base
// class is notified in each case.
void WedgeFlat::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    if (!customizeWedge.get().value() && probe()) {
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
    if (probe() && isMonoProbe()) {
        // A flat seat has no tilt, so the centre lies straight below the probe's. Otherwise it is
        // the middle of the wedge: 52.3 by 29.2 gives (26.15, 14.6).
        center = math::Point3d(probeBackDistance.get().value() + 0.5 * probe()->length->get().value(),
                               probeSideDistance.get().value() + 0.5 * probe()->width->get().value(), 0);
    } else {
        center = math::Point3d(0.5 * length.get().value(), 0.5 * width.get().value(), 0);
    }
    return true;
}

WedgeNone::WedgeNone(param::Param* parent, const QString& name)
    : WedgeFlat(parent, name, 0)
{
    param::Transaction guard;
    // This goes through ProbeBackDistance::setValue(), so what is stored is the aperture's centre
    // in probeCenterFromBack. The settings from here on replace whatever the WedgeFlat constructor
    // has chosen, so that the wedge has the probe's outline and no height.
    probeBackDistance.setValue(datatype::Length(0));
    probeSideDistance.setValue(datatype::Length(0));
    if (probe()) {
        length.setValue(probe()->length->get());
        width.setValue(probe()->width->get());
    }
    height.setValue(datatype::Length(0));
    probeInset.setValue(datatype::Length(0));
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
        // Calls the handler of Wedge directly, because the one in WedgeFlat could add its margin
        // of 2 and set the height to 5.
        Wedge::notifyDependencyAffected(dependency);
        return;
    }
    WedgeFlat::notifyDependencyAffected(dependency);
}

bool WedgeNone::isEnabled(const Param* child) const
{
    // These leaves have no meaning without a wedge or are dictated by the probe, so they cannot be
    // edited. A null child, which asks about the wedge itself, matches none of them and goes on to
    // the base class.
    for (const Param* off : std::initializer_list<const Param*>{
             &manufacturer, &model, &serial, &height, &probeInset, &length, &width, &probeBackDistance,
             &probeSideDistance, &xOffset, &customizeWedge, &lwVelocity, &contactSurface, &radius}) {
        if (child == off)
            return false;
    }
    return WedgeFlat::isEnabled(child);
}

} // namespace zor::config
