/*
 * Checks wedges, the parts that seat a probe, from their child order and names to their geometry
 * and stored form. Most tests open a file, start a transaction, choose the wedge kind of a probe,
 * set a few leaves and read the derived ones back, then often cancel the transaction. The storage
 * tests edit the wedge's XML to look like an older version and read it again, or carry whole
 * configurations from one file to another. Expected numbers are worked out from the geometry, so a
 * change to a formula shows up as a numeric difference.
 */
#include "config/ConfigEnvironment.h"
#include "config/ProbeTestKit.h"

#include "config/Part.h"
#include "config/Probe.h"
#include "config/WedgeAngular.h"
#include "config/WedgeFlat.h"
#include "config/WedgeNone.h"
#include "flc/ProbeSetup.h"
#include "param/ParamDoc.h"

#include <QDomElement>

#include <gtest/gtest.h>

#include <cmath>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::ParamDoc;
using zor::param::Transaction;
using Length = zor::datatype::Length;
using Angle = zor::datatype::Angle;
using Kind = zor::enums::Wedge::Type::E;

namespace {

// The wedge of the probe after its type became that kind, in the open transaction.
Wedge* wedgeOf(Probe* probe, Kind kind)
{
    // A C++ object cannot change its class, so another kind means another Wedge object. The wedge
    // is therefore fetched again after the change, and a pointer taken before it must no longer be
    // used.
    probe->wedge()->type.setValue(WedgeTypeValue(kind));
    return probe->wedge();
}

void setSurface(Wedge* wedge, int surface)
{
    // Takes a plain number so that tables can list surfaces: the tests use 0 for the flat face, 1
    // and 2 for concave and 3 and 4 for convex ones. No range check is made here.
    wedge->contactSurface.setValue(WedgeContactSurfaceValue(zor::enums::Wedge::ContactSurface::E(surface)));
}

// 16 elements of 0.5 at pitch 0.6 behind an offset of 1: an aperture centre 5.75 from the probe's back.
void useSixteenElements(Probe* probe)
{
    // The elements span 15 * 0.6 + 0.5 = 9.5, so their centre lies at 1 + 9.5 / 2 = 5.75. With the
    // same offset at the far end the probe is 11.5 long, and other tests rely on both numbers.
    probe->nbElementsDim1->setValue(zor::BaseType<unsigned int>(16u));
    probe->elementPitchDim1->setValue(Length(0.6));
    probe->elementSizeDim1->setValue(Length(0.5));
    probe->elementOffsetDim1->setValue(Length(1));
}

QStringList childKeys(const zor::param::Param& param)
{
    QStringList keys;
    for (const zor::param::Param* child : param.children()) {
        const QString name = child->objectName();
        // Helper children are left out by name, so that the list holds just the wedge's own
        // parameters in child order.
        if (!name.startsWith(QLatin1String("inputWatcher_")) && !name.endsWith(QLatin1String("_ui")))
            keys << name;
    }
    return keys;
}

} // namespace

TEST(WedgeGroupTest, childrenFollowTheStoredOrder)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    // The comparison is strict about order as well as content: a child that is inserted, moved or
    // renamed fails it.
    EXPECT_EQ(childKeys(*probeAt(open.file->config(), 0)->wedge()), (QStringList{"index",
                                                                                 "type",
                                                                                 "manufacturer",
                                                                                 "model",
                                                                                 "serial",
                                                                                 "customizeWedge",
                                                                                 "lwVelocity",
                                                                                 "waveMode",
                                                                                 "contactSurface",
                                                                                 "cutAngle",
                                                                                 "diameter",
                                                                                 "radius",
                                                                                 "width",
                                                                                 "length",
                                                                                 "heightOffset",
                                                                                 "height",
                                                                                 "backHeight",
                                                                                 "roofAngle",
                                                                                 "probeCenterFromBack",
                                                                                 "probeBackDistance",
                                                                                 "probeSideDistance",
                                                                                 "xOffset",
                                                                                 "xOffsetCorrected",
                                                                                 "probeInset",
                                                                                 "centerPrivate",
                                                                                 "matrix",
                                                                                 "matrixProbeTranslate",
                                                                                 "probeCenter"}));
}

TEST(WedgeKindsTest, newProbeHasNoWedgeAndKindsKeepTheirOwnAnglesAndWaveMode)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    EXPECT_EQ(probe->wedge()->typeName(), QStringLiteral("config::WedgeNone"));
    EXPECT_EQ(probe->wedge()->waveMode.get().value(), zor::enums::WaveMode::LW_VELOCITY);

    Wedge* angular = wedgeOf(probe, Kind(1));
    EXPECT_EQ(angular->typeName(), QStringLiteral("config::WedgeAngular"));
    // Follows from refraction: asin(2.33 * sin 45° / 3.24) = 30.564353°, the same figure that the
    // version 1 upgrade gives for these velocities.
    EXPECT_NEAR(angular->cutAngle.get().value(), 30.564353, 1e-6);
    EXPECT_EQ(angular->waveMode.get().value(), zor::enums::WaveMode::SW_VELOCITY);
    // Set just before the change to flat, so that the zero roof angle expected below shows that
    // the flat wedge does not take it over.
    angular->roofAngle.setValue(Angle(5));

    Wedge* flat = wedgeOf(probe, Kind(2));
    EXPECT_EQ(flat->typeName(), QStringLiteral("config::WedgeFlat"));
    EXPECT_DOUBLE_EQ(flat->cutAngle.get().value(), 0);
    EXPECT_DOUBLE_EQ(flat->roofAngle.get().value(), 0);
    // A flat wedge has one height, so front and back must agree.
    EXPECT_DOUBLE_EQ(flat->backHeight.get().value(), flat->height.get().value());
    EXPECT_EQ(flat->waveMode.get().value(), zor::enums::WaveMode::LW_VELOCITY);
    guard.validateAndCommitOrCancel();
}

TEST(WedgeKindsTest, bareSeatFollowsTheArrayProbe)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    Wedge* none = probe->wedge();
    EXPECT_DOUBLE_EQ(none->length.get().value(), probe->length->get().value());
    EXPECT_DOUBLE_EQ(none->width.get().value(), probe->width->get().value());
    EXPECT_DOUBLE_EQ(none->height.get().value(), 0);
    // The probe is changed while the same wedge stays in place, which shows that the seat's length
    // is derived from the probe and not copied once. The new length is 1 + 9.5 + 1 = 11.5.
    useSixteenElements(probe);
    EXPECT_DOUBLE_EQ(none->length.get().value(), probe->length->get().value());
    EXPECT_NEAR(none->length.get().value(), 11.5, 1e-9);
    guard.validateAndCommitOrCancel();
}

TEST(WedgeKindsTest, monoProbeBareSeatIsTheProbeAndFlatSeatFollowsItsHeight)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    setUp(open.file->config(), {QStringLiteral("config::ProbeMono")}, {});
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    Wedge* none = probe->wedge();
    // Without customisation the bare seat takes its length and width from the mono probe and adds
    // no height.
    EXPECT_FALSE(none->customizeWedge.get().value());
    EXPECT_DOUBLE_EQ(none->length.get().value(), probe->length->get().value());
    EXPECT_DOUBLE_EQ(none->width.get().value(), probe->width->get().value());
    EXPECT_DOUBLE_EQ(none->height.get().value(), 0);
    EXPECT_DOUBLE_EQ(none->backHeight.get().value(), 0);

    Wedge* flat = wedgeOf(probe, Kind(2));
    // Only the front height is set; the back height must follow to 12 by itself.
    flat->height.setValue(Length(12));
    EXPECT_DOUBLE_EQ(flat->backHeight.get().value(), 12);
    guard.validateAndCommitOrCancel();
}

TEST(WedgeNamesTest, shortNamesCountProbesFromZeroAndHeightIsFrontOnlyWhenAngular)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    setUp(open.file->config(),
          {QStringLiteral("config::Probe1d"), QStringLiteral("config::Probe1d"), QStringLiteral("config::Probe1d")},
          {});
    Transaction guard;
    // The first and third probes are used, so the number in the name is the probe's index in the
    // list and not a count of fitted wedges: index 2 gives W2.
    Wedge* first = wedgeOf(probeAt(open.file->config(), 0), Kind(1));
    Wedge* third = wedgeOf(probeAt(open.file->config(), 2), Kind(2));
    EXPECT_EQ(first->uiNameShort(), QStringLiteral("W0 - Angular"));
    EXPECT_EQ(third->uiNameShort(), QStringLiteral("W2 - Flat"));
    EXPECT_EQ(first->height.uiNameShort(), QStringLiteral("Front Height"));
    EXPECT_EQ(third->height.uiNameShort(), QStringLiteral("Height"));
    guard.validateAndCommitOrCancel();
}

TEST(WedgeNamesTest, classNamesByValueAndNoneBeyondFlat)
{
    EXPECT_EQ(Wedge::classNameOf(WedgeTypeValue(Kind(0))), QStringLiteral("config::WedgeNone"));
    EXPECT_EQ(Wedge::classNameOf(WedgeTypeValue(Kind(1))), QStringLiteral("config::WedgeAngular"));
    EXPECT_EQ(Wedge::classNameOf(WedgeTypeValue(Kind(2))), QStringLiteral("config::WedgeFlat"));
    try {
        // Kind 3 lies one past the last wedge type, so there is no class to name and an exception
        // is required. The failure line after it is reached only if none is thrown.
        Wedge::classNameOf(WedgeTypeValue(Kind(3)));
        ADD_FAILURE() << "no exception";
    } catch (const zor::Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no class defined for enum value \""))) << e.what();
    }
}

TEST(WedgeStorageTest, olderVersionsAreUpgradedWhenRead)
{
    struct Case
    {
        const char* version;
        const char* key;
        const char* value;
        double diameter;
        double centerFromBack; // below 0: left as it was
    };
    // Version 1 has no centre, so it is rebuilt from the back distance: 10 + 5.75 = 15.75. In
    // version 2 the leaf called diameter held a radius, and in version 4 the leaf was called
    // radius, so 60 becomes 120 in both. Version 5 already holds a true diameter and keeps 60.
    const Case cases[] = {
        {"1", "probeBackDistance", "10", 100, 15.75},
        {"2", "diameter", "60", 120, -1},
        {"4", "radius", "60", 120, -1},
        {"5", "diameter", "60", 60, -1},
    };
    for (const Case& c : cases) {
        const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
        Transaction guard;
        Probe* probe = probeAt(open.file->config(), 0);
        useSixteenElements(probe);
        Wedge* wedge = wedgeOf(probe, Kind(1));
        ParamDoc doc(wedge);
        QDomElement element = doc.documentElement();
        element.setAttribute(QStringLiteral("ver"), QString::fromLatin1(c.version));
        QDomElement leaf = element.firstChildElement(QString::fromLatin1(c.key));
        // A current wedge may not write the older key, so the leaf is created when it is absent.
        if (leaf.isNull())
            leaf = element.appendChild(doc.createElement(QString::fromLatin1(c.key))).toElement();
        leaf.setAttribute(QStringLiteral("leafValue"), QString::fromLatin1(c.value));
        // The current diameter is removed when the case stores another key; otherwise it would sit
        // beside the older value and blur which of the two was read. QByteArray makes this a
        // comparison of text and not of pointers.
        if (QByteArray(c.key) != "diameter")
            element.removeChild(element.firstChildElement(QStringLiteral("diameter")));
        if (c.centerFromBack >= 0)
            element.removeChild(element.firstChildElement(QStringLiteral("probeCenterFromBack")));
        // Taken before reading, because cases marked -1 expect the centre to come through
        // unchanged.
        const double centerBefore = wedge->probeCenterFromBack.get().value();
        wedge->fromElement(element);
        // QDomElement is a shared handle, so an upgrade made directly on it would be visible here.
        // The version and the old key must still be there, which means that reading leaves the
        // caller's element as it was.
        EXPECT_EQ(element.attribute(QStringLiteral("ver")), QString::fromLatin1(c.version));
        EXPECT_FALSE(element.firstChildElement(QString::fromLatin1(c.key)).isNull()) << c.version;
        EXPECT_NEAR(wedge->diameter.get().value(), c.diameter, 1e-9) << c.version;
        EXPECT_NEAR(wedge->probeCenterFromBack.get().value(), c.centerFromBack >= 0 ? c.centerFromBack : centerBefore,
                    1e-9)
            << c.version;
        if (c.centerFromBack >= 0)
            EXPECT_NEAR(wedge->probeBackDistance.get().value(), 10, 1e-9);
        guard.cancel();
    }
}

TEST(WedgeStorageTest, versionOneCutComesFromTheRefractedAngleAndIsNeverNan)
{
    struct Case
    {
        const char* refracted;
        const char* lwVelocity;
        double partShear;
        double cut;
    };
    // The cut is asin(lwVelocity * sin(refracted) / partShear). Equal velocities give back 45. For
    // 90° and 6 / 3.24 the sine would be 1.85, which has no arcsine, and 89 is expected. A
    // velocity that is not a number gives 0.
    const Case cases[] = {{"45", "2.33", 3.24, 30.564353},
                          {"45", "2.33", 2.33, 45},
                          {"90", "6", 3.24, 89},
                          {"45", "nan", 3.24, 0},
                          {"0", "2.33", 3.24, 0}};
    for (const Case& c : cases) {
        const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
        Transaction guard;
        // Set before the element is read, because the upgrade takes the part's shear velocity as
        // the divisor.
        open.file->config().part().shearWaveVelocity.setValue(zor::datatype::Velocity(c.partShear));
        Wedge* wedge = wedgeOf(probeAt(open.file->config(), 0), Kind(1));
        ParamDoc doc(wedge);
        QDomElement element = doc.documentElement();
        element.setAttribute(QStringLiteral("ver"), QStringLiteral("1"));
        // Version 1 had no cut angle, only the refracted angle. The first is removed and the
        // second added, so the result can come only from the conversion.
        element.removeChild(element.firstChildElement(QStringLiteral("cutAngle")));
        element.firstChildElement(QStringLiteral("lwVelocity"))
            .setAttribute(QStringLiteral("leafValue"), QString::fromLatin1(c.lwVelocity));
        QDomElement refracted = element.appendChild(doc.createElement(QStringLiteral("refractedAngle"))).toElement();
        refracted.setAttribute(QStringLiteral("leafValue"), QString::fromLatin1(c.refracted));
        wedge->fromElement(element);
        EXPECT_NEAR(wedge->cutAngle.get().value(), c.cut, 1e-6) << c.refracted << " " << c.lwVelocity;
        guard.cancel();
    }
}

TEST(WedgeStorageTest, versionThreeWithoutCustomizeReadsCustomized)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    setUp(open.file->config(), {QStringLiteral("config::ProbeMono")}, {});
    Transaction guard;
    Wedge* wedge = wedgeOf(probeAt(open.file->config(), 0), Kind(1));
    // False before reading, so the true below must come from the upgrade of an element that lacks
    // the leaf, and not from the value already held.
    EXPECT_FALSE(wedge->customizeWedge.get().value());
    ParamDoc doc(wedge);
    QDomElement element = doc.documentElement();
    element.setAttribute(QStringLiteral("ver"), QStringLiteral("3"));
    element.removeChild(element.firstChildElement(QStringLiteral("customizeWedge")));
    wedge->fromElement(element);
    EXPECT_TRUE(wedge->customizeWedge.get().value());
    guard.cancel();
}

TEST(WedgeValidationTest, concaveBottomNarrowerThanTheWedgeIsBadGeometry)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Wedge* wedge = wedgeOf(probeAt(open.file->config(), 0), Kind(1));
    wedge->diameter.setValue(Length(40));
    QString reason(QLatin1String(""));
    // The small diameter alone is accepted; it matters only once the face is made concave. The
    // verdict is 1 for a usable wedge and 0 for a refused one.
    EXPECT_EQ(wedge->validate(reason), 1);
    setSurface(wedge, 2);
    EXPECT_EQ(wedge->validate(reason), 0);
    EXPECT_EQ(reason, QStringLiteral("Wedge has bad geometry. Please review its parameters."));
    wedge->diameter.setValue(Length(400));
    // Emptied again so that the text printed on a failure belongs to the second check and is not
    // left over from the first.
    reason = QLatin1String("");
    EXPECT_EQ(wedge->validate(reason), 1) << reason.toStdString();
    guard.cancel();
}

TEST(WedgeValidationTest, contactSurfacePredicates)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Wedge* wedge = probeAt(open.file->config(), 0)->wedge();
    // Surface 4 is convex and circumferential, so each opposite must be denied, which catches
    // predicates that overlap.
    setSurface(wedge, 4);
    EXPECT_TRUE(wedge->contactSurface.isConvex());
    EXPECT_TRUE(wedge->contactSurface.isCircumferential());
    EXPECT_FALSE(wedge->contactSurface.isConcave());
    EXPECT_FALSE(wedge->contactSurface.isAxial());
    EXPECT_FALSE(wedge->contactSurface.isPlanar());
    guard.cancel();
}

TEST(WedgeFocalLawTest, blockFollowsTheKindAndRefusesAnInvalidRadius)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    zor::flc::ProbeSetup none;
    // Having no wedge is not a failure: the call succeeds and leaves hasWedge false.
    ASSERT_TRUE(probe->wedge()->fillFlcWedge(none));
    EXPECT_FALSE(none.wedge.hasWedge);

    Wedge* angular = wedgeOf(probe, Kind(1));
    angular->roofAngle.setValue(Angle(5));
    angular->backHeight.setValue(Length(4));
    zor::flc::ProbeSetup setup;
    ASSERT_TRUE(angular->fillFlcWedge(setup));
    EXPECT_TRUE(setup.wedge.hasWedge);
    EXPECT_DOUBLE_EQ(setup.wedge.height, 26);
    EXPECT_DOUBLE_EQ(setup.wedge.backHeight, 4);
    // The focal law side takes radians, so the expected degrees are converted. The tolerance of
    // 1e-8 allows for the cut being written with six decimals, whose rounding is worth up to about
    // 9e-9 rad.
    EXPECT_NEAR(setup.wedge.cutAngle, 30.564353 * M_PI / 180, 1e-8);
    EXPECT_NEAR(setup.wedge.roofAngle, 5 * M_PI / 180, 1e-12);
    EXPECT_NEAR(setup.wedge.centre.x(), 52.3, 1e-9);

    // The radius is derived from the diameter, so a negative diameter makes it invalid, and the
    // block is then refused.
    angular->diameter.setValue(Length(-1));
    EXPECT_FALSE(angular->radius.isValid());
    zor::flc::ProbeSetup refused;
    EXPECT_FALSE(angular->fillFlcWedge(refused));
    guard.cancel();
}

TEST(WedgeLimitsTest, textsAndConstantLimitsOfEachChild)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Wedge* w = wedgeOf(probeAt(open.file->config(), 0), Kind(1));
    // One leaf with its texts, its decimals and values on either side of its limits. Values are
    // given as text because they go through fromString, the same route for numbers, choices and
    // strings.
    struct Row
    {
        zor::param::Leaf* leaf;
        const char* shortName;
        const char* longName;
        const char* page;
        int decimals;
        const char* lowest;  // in range
        const char* highest; // in range
        const char* below;   // out of range, null when none
        const char* above;
    };
    // The rows point at leaves of w, so they are of use only until the probe's wedge is changed to
    // flat near the end of the test.
    const Row rows[] = {
        {&w->manufacturer, "Manufacturer", "Manufacturer", "help/en/wedge_identifiers.html", 9999, "", "Dravik",
         nullptr, nullptr},
        {&w->model, "Model #", "Model #", "help/en/wedge_identifiers.html", 9999, "", "", nullptr, nullptr},
        {&w->serial, "Serial #", "Serial #", "help/en/wedge_identifiers.html", 9999, "", "", nullptr, nullptr},
        {&w->lwVelocity, "Wedge Velocity LW", "Wedge Velocity LW", "help/en/wedge_velocity_lw.html", 3, "1", "7", "0.9",
         "7.1"},
        {&w->waveMode, "Wave Mode", "Wave Mode", "help/en/wedge_wave_mode.html", 0, "0", "1", nullptr, nullptr},
        {&w->contactSurface, "Contact Surface", "Contact Surface", "help/en/wedge_contact_surface.html", 0, "0", "4",
         nullptr, nullptr},
        {&w->cutAngle, "Cut Angle", "Cut Angle", "help/en/wedge_cut_angle.html", 2, "1", "30", "0.5", nullptr},
        {&w->width, "Width", "Width", "help/en/wedge_width_length.html", 2, "0", "500", "-0.1", "500.1"},
        {&w->length, "Length", "Length", "help/en/wedge_width_length.html", 2, "0", "500", "-0.1", "500.1"},
        {&w->height, "Front Height", "Front Height", "help/en/wedge_back_height_front_height_height.html", 2, "0",
         "500", "-0.1", "500.1"},
        {&w->backHeight, "Back Height", "Back Height", "help/en/wedge_back_height_front_height_height.html", 2, "0",
         "500", "-0.1", "500.1"},
        {&w->roofAngle, "Roof Angle", "Roof Angle", "help/en/wedge_roof_angle.html", 2, "-45", "45", "-45.1", "45.1"},
        {&w->probeSideDistance, "Probe Side Dist", "Probe Side Distance",
         "help/en/wedge_probe_back_distance_side_distance.html", 2, "-500", "500", "-500.1", "500.1"},
        {&w->xOffset, "X Offset", "X Offset", "help/en/wedge_xoffset.html", 2, "0", "10", nullptr, nullptr},
        {&w->probeInset, "Probe Inset", "Probe Inset", "help/en/wedge_probe_inset.html", 2, "0", "100", "-0.1",
         "100.1"},
    };
    for (const Row& r : rows) {
        const std::string key = r.leaf->objectName().toStdString();
        EXPECT_EQ(r.leaf->uiNameShort(), QString::fromUtf8(r.shortName)) << key;
        EXPECT_EQ(r.leaf->uiNameLong(), QString::fromUtf8(r.longName)) << key;
        EXPECT_EQ(r.leaf->helpFile(), QString::fromUtf8(r.page)) << key;
        EXPECT_EQ(r.leaf->decimals(), r.decimals) << key;
        for (const char* text : {r.lowest, r.highest}) {
            r.leaf->fromString(QString::fromUtf8(text));
            EXPECT_TRUE(r.leaf->isValid()) << key << " " << text;
        }
        for (const char* text : {r.below, r.above}) {
            // A null entry means that no value outside that side is tried.
            if (!text)
                continue;
            r.leaf->fromString(QString::fromUtf8(text));
            EXPECT_FALSE(r.leaf->isValid()) << key << " " << text;
        }
        // Leaves the leaf on a value in range, so that an invalid one does not influence the rows
        // after it.
        r.leaf->fromString(QString::fromUtf8(r.highest));
    }
    EXPECT_EQ(w->type.uiNameShort(), QStringLiteral("Type"));
    EXPECT_EQ(w->type.uiNameLong(), QStringLiteral("Wedge Type"));
    EXPECT_EQ(w->type.defaultValue().value(), Kind(1));
    EXPECT_EQ(w->manufacturer.defaultValue().value(), QStringLiteral("Dravik"));
    EXPECT_TRUE(w->model.defaultValue().value().isEmpty());
    EXPECT_TRUE(w->cutAngle.widgetProperties().testFlag(zor::param::Param::WP_LIVE_UPDATED));
    EXPECT_TRUE(w->manufacturer.widgetProperties().testFlag(zor::param::Param::WP_SHORTMENU_VISIBLE));
    // Both are derived from other leaves: the radius is hidden and the height offset cannot be
    // edited.
    EXPECT_FALSE(w->radius.isShown());
    EXPECT_FALSE(w->heightOffset.isEnabled());

    // A cut forced to 0 on a flat wedge is in range.
    Wedge* flat = wedgeOf(probeAt(open.file->config(), 0), Kind(2));
    // Entering 0.5 is out of range for the angular wedge above, but the flat wedge's fixed 0 has
    // to pass.
    EXPECT_DOUBLE_EQ(flat->cutAngle.get().value(), 0);
    EXPECT_TRUE(flat->cutAngle.isValid());
    guard.cancel();
}

TEST(WedgeGeometryTest, heightOffsetIsTheSagittaOfTheCurvedFace)
{
    struct Case
    {
        Kind kind;
        int surface;
        double diameter;
        double offset;
    };
    // The offset is r - sqrt(r² - h²), negative on concave faces. Surface 1 uses half the width:
    // 50 - sqrt(2500 - 14.6²) = 2.179084. Surface 4 uses half the length, 26.15, and gives
    // 7.383366. With radius 10 even the half width is larger than the radius, so the offset stops
    // at 10. The concave angular wedge gets 0.
    const Case cases[] = {
        {Kind(2), 0, 100, 0}, {Kind(2), 1, 100, -2.179084}, {Kind(2), 4, 100, 7.383366},
        {Kind(2), 3, 20, 10}, {Kind(1), 2, 100, 0},
    };
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    for (const Case& c : cases) {
        Wedge* w = wedgeOf(probeAt(open.file->config(), 0), c.kind);
        // Repeated for each case because the kind may have changed, and a new wedge object would
        // not be sure to have these dimensions.
        w->width.setValue(Length(29.2));
        w->length.setValue(Length(52.3));
        setSurface(w, c.surface);
        w->diameter.setValue(Length(c.diameter));
        EXPECT_NEAR(w->heightOffset.get().value(), c.offset, 1e-6) << c.surface;
    }
    guard.cancel();
}

TEST(WedgeGeometryTest, correctedXOffsetIsAnArcOnlyOnAMonoConcaveCircumference)
{
    const char* classes[] = {"config::ProbeMono", "config::Probe1d"};
    // On a mono probe the offset is turned from a chord into the arc along the circle of radius
    // 50: 50 * asin(10 / 50) = 10.067896. On an array probe the 10 stays as entered.
    const double expected[] = {10.067896, 10};
    for (int i = 0; i < 2; ++i) {
        const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
        setUp(open.file->config(), {QString::fromLatin1(classes[i])}, {});
        Transaction guard;
        Wedge* w = wedgeOf(probeAt(open.file->config(), 0), Kind(2));
        setSurface(w, 2);
        w->diameter.setValue(Length(100));
        w->xOffset.setValue(Length(10));
        EXPECT_NEAR(w->xOffsetCorrected.get().value(), expected[i], 1e-6) << classes[i];
        guard.cancel();
    }
}

TEST(WedgeGeometryTest, probeCentreFollowsSeatCutAndRoof)
{
    struct Case
    {
        Kind kind; // a flat wedge has neither cut nor roof
        double cut;
        double roof;
        double x, y, z;
    };
    // With distance 10, side 6, back height 4 and inset 1, the flat centre is (10, 6, 4 - 1). A
    // cut of 30° gives x = 10 cos 30° + sin 30° = 9.160254 and z = 4 + 10 sin 30° - cos 30° =
    // 8.133975. The roof then turns this about the x axis at the back height: y = 6 cos 5° -
    // 4.133975 sin 5° = 5.616869 and z = 4 + 6 sin 5° + 4.133975 cos 5° = 8.641178. The x value is
    // unaffected.
    const Case cases[] = {{Kind(2), 0, 0, 10, 6, 3},
                          {Kind(1), 30, 0, 9.160254, 6, 8.133975},
                          {Kind(1), 30, 5, 9.160254, 5.616869, 8.641178}};
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    useSixteenElements(probe);
    for (const Case& c : cases) {
        Wedge* w = wedgeOf(probe, c.kind);
        w->probeCenterFromBack.setValue(Length(10));
        // The back distance follows from the centre: 10 - 5.75 = 4.25.
        EXPECT_NEAR(w->probeBackDistance.get().value(), 4.25, 1e-9);
        // The leaf measures to the probe's side, so half the probe's width is taken off to put its
        // centre at y = 6.
        w->probeSideDistance.setValue(Length(6 - 0.5 * probe->width->get().value()));
        w->backHeight.setValue(Length(4));
        w->probeInset.setValue(Length(1));
        w->cutAngle.setValue(Angle(c.cut));
        w->roofAngle.setValue(Angle(c.roof));
        const zor::datatype::Point p = w->probeCenter.get();
        EXPECT_NEAR(p.x, c.x, 1e-5) << c.cut << " " << c.roof;
        EXPECT_NEAR(p.y, c.y, 1e-5) << c.cut << " " << c.roof;
        EXPECT_NEAR(p.z, c.z, 1e-5) << c.cut << " " << c.roof;
    }
    guard.cancel();
}

TEST(WedgeGeometryTest, wedgeMatrixMovesTheReferenceCentreToTheOrigin)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    Wedge* flat = wedgeOf(probe, Kind(2));
    flat->width.setValue(Length(29.2));
    flat->length.setValue(Length(52.3));
    setSurface(flat, 1);
    flat->diameter.setValue(Length(100));
    const zor::datatype::Point c = flat->centerPrivate.get();
    // The flat wedge's reference is the middle of its face, half of 52.3 and half of 29.2, at the
    // height of the curved surface.
    EXPECT_NEAR(c.x, 26.15, 1e-9);
    EXPECT_NEAR(c.y, 14.6, 1e-9);
    EXPECT_NEAR(c.z, -2.179084, 1e-6);
    const zor::param::Matrix4d m = flat->matrix.get();
    // Column 3 holds the translation. It is the centre with its signs reversed, so applying the
    // matrix brings the centre to the origin.
    EXPECT_NEAR(m(0, 3), -26.15, 1e-9);
    EXPECT_NEAR(m(1, 3), -14.6, 1e-9);
    EXPECT_NEAR(m(2, 3), 2.179084, 1e-6);

    Wedge* angular = wedgeOf(probe, Kind(1));
    angular->width.setValue(Length(29.2));
    angular->length.setValue(Length(52.3));
    setSurface(angular, 0);
    const zor::datatype::Point a = angular->centerPrivate.get();
    // The angular wedge is referred to the end of its length, the full 52.3 and not half of it,
    // but still to the middle of its width. The flat face gives z = 0.
    EXPECT_NEAR(a.x, 52.3, 1e-9);
    EXPECT_NEAR(a.y, 14.6, 1e-9);
    EXPECT_NEAR(a.z, 0, 1e-9);
    guard.cancel();
}

TEST(WedgeStorageTest, eachKindOnArrayAndMonoProbesRoundTripsThroughParameterXml)
{
    const OpenFile first(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    const OpenFile second(QStringLiteral("file2"), QStringLiteral("arvixplus"));
    // Three probes of each class together with i % 3 for the kind cover the six pairs: probes 0 to
    // 2 are arrays with no, angular and flat wedge, and probes 3 to 5 are mono with the same.
    const QStringList classes{"config::Probe1d",   "config::Probe1d",   "config::Probe1d",
                              "config::ProbeMono", "config::ProbeMono", "config::ProbeMono"};
    setUp(first.file->config(), classes, {});
    {
        Transaction guard;
        for (int i = 0; i < 6; ++i) {
            Wedge* w = wedgeOf(probeAt(first.file->config(), unsigned(i)), Kind(i % 3));
            w->model.setValue(zor::BaseType<QString>(QStringLiteral("W-%1").arg(i)));
            w->probeInset.setValue(Length(0.5));
        }
        // Must succeed before the XML is saved, since later checks would mean little on a rejected
        // configuration. The block then closes this transaction ahead of the saving and loading.
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const QByteArray saved = savedXml(first.file->config());
    EXPECT_TRUE(applyXml(saved, second.file->config()));
    Transaction guard;
    for (int i = 0; i < 6; ++i) {
        Wedge* w = probeAt(second.file->config(), unsigned(i))->wedge();
        EXPECT_EQ(w->classType(), i % 3) << i;
        // An inset of 0.5 was set on each of the wedges, but WedgeNone must give 0 after loading,
        // so probes 0 and 3 differ from the rest.
        EXPECT_DOUBLE_EQ(w->probeInset.get().value(), i % 3 == 0 ? 0 : 0.5) << i;
    }
    // Comparing the bytes covers what the loop does not look at, such as the model names, and also
    // the order in which children are written.
    EXPECT_EQ(ParamDoc(&second.file->config(), ParamDoc::normal).toByteArray(), saved);
}
