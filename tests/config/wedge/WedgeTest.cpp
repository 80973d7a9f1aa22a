/*
 * Exercises the wedge a probe carries: its kinds, geometry, angles, limits, visibility, XML
 * loading and the data it hands to focal-law computation. A typical test opens a file, optionally
 * replaces the probes through setUp, opens a Transaction, picks a kind with wedgeOf, edits leaves
 * and reads back the values derived from them. Because leaves recompute one another, the order of
 * the setValue calls is part of what is tested: a surface change can reset the diameter, and a cut
 * can move the refracted angle. Many expected numbers follow from Snell's law, right-triangle
 * geometry or the element layout of useSixteenElements. Tables use raw integers for kinds and
 * surfaces, where kind 0 is no wedge, 1 angular and 2 flat.
 */
#include "config/ConfigEnvironment.h"
#include "config/ProbeTestKit.h"

#include "config/probe/FlcProbeWedge3D.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/wedge/WedgeAngular.h"
#include "config/wedge/WedgeFlat.h"
#include "config/wedge/WedgeNone.h"
#include "config/wedge/WedgePosition.h"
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
    probe->wedge()->type.setValue(WedgeTypeValue(kind));
    // Asks the probe for its wedge again instead of reusing an earlier pointer, because the class
    // follows the type: after the change typeName goes from config::WedgeNone to
    // config::WedgeAngular, for example. Callers should work with the returned pointer and drop
    // one they took before the change.
    return probe->wedge();
}

// Geometry goes in first, then the dimensions. A diameter or thickness of 0, the default, leaves
// the part's present value alone, so a plate can be chosen without giving sizes.
void setGeometry(Config& config, zor::enums::Part::Geometry::E geometry, double diameter = 0, double thickness = 0)
{
    Part& part = config.part();
    part.partGeometry.setValue(PartGeometryValue(geometry));
    if (diameter > 0)
        part.diameter.setValue(Length(diameter));
    if (thickness > 0)
        part.thickness.setValue(Length(thickness));
}

// Takes a plain int so that tables and loops can name a surface by number. The tests here pass 0
// to 4: 0 is the planar face, 1 and 2 give concave faces, 3 and 4 convex ones. The cast does no
// range check of its own.
void setSurface(Wedge* wedge, int surface)
{
    wedge->contactSurface.setValue(WedgeContactSurfaceValue(zor::enums::Wedge::ContactSurface::E(surface)));
}

// 16 elements of 0.5 at pitch 0.6 behind an offset of 1: an aperture centre 5.75 from the probe's back.
void useSixteenElements(Probe* probe)
{
    // The centre is the offset, plus half the span between the first and last element centres,
    // plus half an element: 1 + 15 * 0.6 / 2 + 0.5 / 2 = 5.75. Tests that convert between back
    // distance and centre distance depend on this number, so changing a value here changes their
    // expectations.
    probe->nbElementsDim1->setValue(zor::BaseType<unsigned int>(16u));
    probe->elementPitchDim1->setValue(Length(0.6));
    probe->elementSizeDim1->setValue(Length(0.5));
    probe->elementOffsetDim1->setValue(Length(1));
}

// Collects child names in the order children() yields them, which lets a caller compare order as
// well as content.
QStringList childKeys(const zor::param::Param& param)
{
    QStringList keys;
    for (const zor::param::Param* child : param.children()) {
        const QString name = child->objectName();
        // Helper children are left out by name pattern: the inputWatcher_ prefix and the _ui and
        // _world suffixes. A new stored child whose name matches one of these patterns would go
        // unnoticed by the order test.
        if (!name.startsWith(QLatin1String("inputWatcher_")) && !name.endsWith(QLatin1String("_ui")) &&
            !name.endsWith(QLatin1String("_world")))
            keys << name;
    }
    return keys;
}

// Matches the exact object name among the direct children and does not descend further. Returns
// null when nothing matches, so a caller that dereferences the result has to check it first.
const zor::param::Param* childNamed(const zor::param::Param& param, const QString& key)
{
    for (const zor::param::Param* child : param.children()) {
        if (child->objectName() == key)
            return child;
    }
    return nullptr;
}

} // namespace

// QStringList equality compares position by position, so a child that is added, removed, renamed
// or moved makes this fail. The probe still has its initial wedge here, which means the full list
// of children exists even for the kind without a wedge.
TEST(WedgeGroupTest, childrenFollowTheStoredOrder)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    // The file is declared before the transaction, and C++ destroys locals in reverse order, so
    // the transaction object goes away while the file still exists. The other tests keep the same
    // order.
    Transaction guard;
    EXPECT_EQ(childKeys(*probeAt(open.file->config(), 0)->wedge()), (QStringList{"index",
                                                                                 "type",
                                                                                 "manufacturer",
                                                                                 "model",
                                                                                 "serial",
                                                                                 "customizeWedge",
                                                                                 "lwVelocity",
                                                                                 "waveMode",
                                                                                 "criticalAngleLw",
                                                                                 "criticalAngleSw",
                                                                                 "contactSurface",
                                                                                 "cutAngle",
                                                                                 "refractedAngle",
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
                                                                                 "center",
                                                                                 "matrixProbeTranslate",
                                                                                 "probeCenter"}));
}

// Walks one probe through none, angular and flat in a single transaction, to show that values
// belonging to one kind do not leak into the next.
TEST(WedgeKindsTest, newProbeHasNoWedgeAndKindsKeepTheirOwnAnglesAndWaveMode)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    EXPECT_EQ(probe->wedge()->typeName(), QStringLiteral("config::WedgeNone"));
    EXPECT_EQ(probe->wedge()->waveMode.get().value(), zor::enums::WaveMode::LW_VELOCITY);

    Wedge* angular = wedgeOf(probe, Kind(1));
    EXPECT_EQ(angular->typeName(), QStringLiteral("config::WedgeAngular"));
    // Snell's law with the starting values: asin(2.33 / 3.24 * sin 45) = asin(0.508506) =
    // 30.564353 degrees, where 2.33 is the wedge velocity and 3.24 the shear velocity of the part.
    EXPECT_NEAR(angular->cutAngle.get().value(), 30.564353, 1e-6);
    EXPECT_EQ(angular->waveMode.get().value(), zor::enums::WaveMode::SW_VELOCITY);
    // A non-zero roof is set on purpose, so that the 0 read from the flat wedge further down
    // proves the roof was not carried over.
    angular->roofAngle.setValue(Angle(5));

    Wedge* flat = wedgeOf(probe, Kind(2));
    EXPECT_EQ(flat->typeName(), QStringLiteral("config::WedgeFlat"));
    EXPECT_DOUBLE_EQ(flat->cutAngle.get().value(), 0);
    EXPECT_DOUBLE_EQ(flat->refractedAngle.get().value(), 0);
    EXPECT_DOUBLE_EQ(flat->roofAngle.get().value(), 0);
    // With neither cut nor roof the top is parallel to the base, so back and front heights have to
    // agree.
    EXPECT_DOUBLE_EQ(flat->backHeight.get().value(), flat->height.get().value());
    EXPECT_EQ(flat->waveMode.get().value(), zor::enums::WaveMode::LW_VELOCITY);
    guard.validateAndCommitOrCancel();
}

// With no wedge, the seat takes its length and width from the probe and has no height. The length
// is compared again after the element layout changes, which shows that it is followed and not
// copied once.
TEST(WedgeKindsTest, bareSeatFollowsTheArrayProbe)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    Wedge* none = probe->wedge();
    EXPECT_DOUBLE_EQ(none->length.get().value(), probe->length->get().value());
    EXPECT_DOUBLE_EQ(none->width.get().value(), probe->width->get().value());
    EXPECT_DOUBLE_EQ(none->height.get().value(), 0);
    useSixteenElements(probe);
    EXPECT_DOUBLE_EQ(none->length.get().value(), probe->length->get().value());
    // Sixteen elements give 1 + 15 * 0.6 + 0.5 + 1 = 11.5, the offset counting at both ends. The
    // fixed number guards against both sides of the previous comparison being wrong together.
    EXPECT_NEAR(none->length.get().value(), 11.5, 1e-9);
    guard.validateAndCommitOrCancel();
}

// Covers the same rule on a mono probe, where customizeWedge starts as false, and then checks that
// the back height of a flat wedge moves along when its height is set to 12.
TEST(WedgeKindsTest, monoProbeBareSeatIsTheProbeAndFlatSeatFollowsItsHeight)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    setUp(open.file->config(), {QStringLiteral("config::ProbeMono")}, {});
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    Wedge* none = probe->wedge();
    EXPECT_FALSE(none->customizeWedge.get().value());
    EXPECT_DOUBLE_EQ(none->length.get().value(), probe->length->get().value());
    EXPECT_DOUBLE_EQ(none->width.get().value(), probe->width->get().value());
    EXPECT_DOUBLE_EQ(none->height.get().value(), 0);
    EXPECT_DOUBLE_EQ(none->backHeight.get().value(), 0);

    Wedge* flat = wedgeOf(probe, Kind(2));
    flat->height.setValue(Length(12));
    EXPECT_DOUBLE_EQ(flat->backHeight.get().value(), 12);
    guard.validateAndCommitOrCancel();
}

// Three probes are needed so that the number in the name can be told apart from a count of wedges:
// the third probe yields W2 although its neighbour in the middle was left untouched. The height
// label depends on the kind, since an angular wedge has a distinct back height.
TEST(WedgeNamesTest, shortNamesCountProbesFromZeroAndHeightIsFrontOnlyWhenAngular)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    setUp(open.file->config(),
          {QStringLiteral("config::Probe1d"), QStringLiteral("config::Probe1d"), QStringLiteral("config::Probe1d")},
          {});
    Transaction guard;
    Wedge* first = wedgeOf(probeAt(open.file->config(), 0), Kind(1));
    Wedge* third = wedgeOf(probeAt(open.file->config(), 2), Kind(2));
    EXPECT_EQ(first->uiNameShort(), QStringLiteral("W0 - Angular"));
    EXPECT_EQ(third->uiNameShort(), QStringLiteral("W2 - Flat"));
    EXPECT_EQ(first->height.uiNameShort(), QStringLiteral("Front Height"));
    EXPECT_EQ(third->height.uiNameShort(), QStringLiteral("Height"));
    guard.validateAndCommitOrCancel();
}

// Maps type values to class names without needing a probe or an open file. The value 3 lies one
// past the flat wedge and has to raise an exception instead of yielding a fallback class.
TEST(WedgeNamesTest, classNamesByValueAndNoneBeyondFlat)
{
    EXPECT_EQ(Wedge::classNameOf(WedgeTypeValue(Kind(0))), QStringLiteral("config::WedgeNone"));
    EXPECT_EQ(Wedge::classNameOf(WedgeTypeValue(Kind(1))), QStringLiteral("config::WedgeAngular"));
    EXPECT_EQ(Wedge::classNameOf(WedgeTypeValue(Kind(2))), QStringLiteral("config::WedgeFlat"));
    try {
        Wedge::classNameOf(WedgeTypeValue(Kind(3)));
        // Reached when the call returns normally. The try block is used in place of EXPECT_THROW
        // because the text of the exception is checked as well.
        ADD_FAILURE() << "no exception";
    } catch (const zor::Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no class defined for enum value \""))) << e.what();
    }
}

// Takes the XML of a current wedge, relabels it with an older version number, reshapes the
// children that matter and loads it back into the same wedge. The rows cover a position stored as
// back distance, a radius stored under the key diameter, a radius under its own key, and a current
// element.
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
    // Version 1 has no centre, so 10 from the back plus the 5.75 aperture centre gives 15.75.
    // Versions 2 and 4 carry a radius, so 60 becomes a diameter of 120, although version 2 stores
    // it under the key diameter. Version 5 already means a diameter and keeps 60.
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
        // Not each key in the table is written by the current format, so a missing child is
        // created before its value is set.
        if (leaf.isNull())
            leaf = element.appendChild(doc.createElement(QString::fromLatin1(c.key))).toElement();
        leaf.setAttribute(QStringLiteral("leafValue"), QString::fromLatin1(c.value));
        // Without this removal the element would hold a current diameter next to the older value,
        // and the result would not show which of the two had been used. The centre is removed
        // below for the same reason.
        if (QByteArray(c.key) != "diameter")
            element.removeChild(element.firstChildElement(QStringLiteral("diameter")));
        if (c.centerFromBack >= 0)
            element.removeChild(element.firstChildElement(QStringLiteral("probeCenterFromBack")));
        // Has to be read before the load, since it is the expected value for the rows that do not
        // touch the centre.
        const double centerBefore = wedge->probeCenterFromBack.get().value();
        wedge->fromElement(element);
        // QDomElement copies refer to the same node, so an upgrade made in place would show up in
        // the caller's element. The old version number and the old key must both still be there
        // after the load.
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

// Removes the stored cut from a version 1 element, so that the load has to compute it from the
// refracted angle, the wedge velocity in the element and the shear velocity of the part. The part
// is therefore set before the load.
TEST(WedgeStorageTest, versionOneCutComesFromTheRefractedAngleAndIsNeverNan)
{
    struct Case
    {
        const char* refracted;
        const char* lwVelocity;
        double partShear;
        double cut;
    };
    // Row one is asin(2.33 / 3.24 * sin 45). Equal velocities in row two do not bend the beam, so
    // 45 stays 45. In row three 6 / 3.24 exceeds 1, the arcsine has no solution, and the cut is
    // capped at 89. A velocity that is not a number gives 0, as does a refracted angle of 0.
    const Case cases[] = {{"45", "2.33", 3.24, 30.564353},
                          {"45", "2.33", 2.33, 45},
                          {"90", "6", 3.24, 89},
                          {"45", "nan", 3.24, 0},
                          {"0", "2.33", 3.24, 0}};
    for (const Case& c : cases) {
        const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
        Transaction guard;
        open.file->config().part().shearWaveVelocity.setValue(zor::datatype::Velocity(c.partShear));
        Wedge* wedge = wedgeOf(probeAt(open.file->config(), 0), Kind(1));
        ParamDoc doc(wedge);
        QDomElement element = doc.documentElement();
        element.setAttribute(QStringLiteral("ver"), QStringLiteral("1"));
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

// A mono probe is required, because on an array probe customizeWedge reads true whatever is stored
// and the versions could not be told apart.
TEST(WedgeStorageTest, aMissingCustomizeReadsCustomizedOnlyUpToVersionThree)
{
    // A version-4 mono wedge without the switch keeps following its probe's size.
    const std::pair<const char*, bool> cases[] = {{"1", true}, {"2", true}, {"3", true}, {"4", false}};
    for (const auto& [version, customized] : cases) {
        const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
        setUp(open.file->config(), {QStringLiteral("config::ProbeMono")}, {});
        Transaction guard;
        Wedge* wedge = wedgeOf(probeAt(open.file->config(), 0), Kind(1));
        // Establishes that the switch is false before the load, so a true afterwards can only come
        // from the upgrade of versions 1 to 3.
        EXPECT_FALSE(wedge->customizeWedge.get().value());
        ParamDoc doc(wedge);
        QDomElement element = doc.documentElement();
        element.setAttribute(QStringLiteral("ver"), QLatin1String(version));
        element.removeChild(element.firstChildElement(QStringLiteral("customizeWedge")));
        wedge->fromElement(element);
        EXPECT_EQ(bool(wedge->customizeWedge.get().value()), customized) << version;
        guard.cancel();
    }
}

// Flat and absent wedges do not accept the shear mode, yet a version 1 element may name it. The
// load has to use that mode for computing the cut and leave the stored mode of the wedge as it
// was; otherwise the validation at the end would meet a value outside the allowed range.
TEST(WedgeStorageTest, versionOneShearModeOfAWedgeWithoutAnglesOnlyChoosesTheVelocityOfTheCut)
{
    for (const Kind kind : {Kind(2), Kind(0)}) {
        const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
        setUp(open.file->config(), {QStringLiteral("config::ProbeMono")}, {});
        setChecks(*open.file, true);
        Transaction guard;
        open.file->config().part().shearWaveVelocity.setValue(zor::datatype::Velocity(3.24));
        Wedge* wedge = wedgeOf(probeAt(open.file->config(), 0), kind);
        // The setup is committed first, so that the load runs in a transaction of its own and can
        // be validated and cancelled separately. ASSERT is used because the rest means nothing if
        // the starting state is refused.
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        const int modeBefore = int(wedge->waveMode.stored().value());
        ParamDoc doc(wedge);
        QDomElement element = doc.documentElement();
        element.setAttribute(QStringLiteral("ver"), QStringLiteral("1"));
        element.removeChild(element.firstChildElement(QStringLiteral("cutAngle")));
        element.firstChildElement(QStringLiteral("lwVelocity")).setAttribute(QStringLiteral("leafValue"), "2.33");
        QDomElement mode = element.firstChildElement(QStringLiteral("waveMode"));
        if (mode.isNull())
            mode = element.appendChild(doc.createElement(QStringLiteral("waveMode"))).toElement();
        mode.setAttribute(QStringLiteral("leafValue"), QStringLiteral("SW Velocity"));
        QDomElement refracted = element.appendChild(doc.createElement(QStringLiteral("refractedAngle"))).toElement();
        refracted.setAttribute(QStringLiteral("leafValue"), QStringLiteral("45"));
        Transaction load;
        wedge->fromElement(element);
        // Compares stored values and not get(), because a getter may answer for the kind or the
        // probe instead of returning what was stored, as customizeWedge does on an array probe.
        EXPECT_EQ(int(wedge->waveMode.stored().value()), modeBefore) << kind;
        QString reason(QLatin1String(""));
        EXPECT_TRUE(Transaction::Validate(reason)) << kind << reason.toStdString();
        Transaction::cancel();
        setChecks(*open.file, false);
    }
}

// validate returns 1 for an accepted wedge and 0 for a refused one, with the message in reason.
// Surface 1 accepts a diameter of 40 where surface 2 refuses it: the first curves across the
// width, the second along the length, and the angular wedge is 52.3 long, wider than a 40
// cylinder.
TEST(WedgeValidationTest, concaveBottomNarrowerThanTheWedgeIsBadGeometry)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Wedge* wedge = wedgeOf(probeAt(open.file->config(), 0), Kind(1));
    QString reason(QLatin1String(""));
    setSurface(wedge, 1);
    wedge->diameter.setValue(Length(40));
    EXPECT_EQ(wedge->validate(reason), 1);
    setSurface(wedge, 2);
    // Set again after the surface change, because changing the surface can replace a diameter that
    // is out of range for the new face. Without this line the check might run on another value.
    wedge->diameter.setValue(Length(40));
    EXPECT_EQ(wedge->validate(reason), 0);
    EXPECT_EQ(reason, QStringLiteral("Wedge has bad geometry. Please review its parameters."));
    wedge->diameter.setValue(Length(400));
    // Cleared so that a failure prints the text of this call and not the message left by the
    // refused one.
    reason = QLatin1String("");
    EXPECT_EQ(wedge->validate(reason), 1) << reason.toStdString();
    guard.cancel();
}

// Surface 4 is convex and circumferential. Checking the opposite predicates too catches one that
// answers true for more than its own surfaces.
TEST(WedgeValidationTest, contactSurfacePredicates)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Wedge* wedge = probeAt(open.file->config(), 0)->wedge();
    setSurface(wedge, 4);
    EXPECT_TRUE(wedge->contactSurface.isConvex());
    EXPECT_TRUE(wedge->contactSurface.isCircumferential());
    EXPECT_FALSE(wedge->contactSurface.isConcave());
    EXPECT_FALSE(wedge->contactSurface.isAxial());
    EXPECT_FALSE(wedge->contactSurface.isPlanar());
    guard.cancel();
}

// Follows the wedge into the focal-law setup. Having no wedge is a success with hasWedge false,
// whereas a wedge with an invalid radius makes fillFlcWedge return false, so callers must look at
// the return value and the flag separately.
TEST(WedgeFocalLawTest, blockFollowsTheKindAndRefusesAnInvalidRadius)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    zor::flc::ProbeSetup none;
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
    // The leaves hold degrees and the focal-law block radians, hence the factor of pi / 180 here
    // and for the roof.
    EXPECT_NEAR(setup.wedge.cutAngle, 30.564353 * M_PI / 180, 1e-8);
    EXPECT_NEAR(setup.wedge.roofAngle, 5 * M_PI / 180, 1e-12);
    // For an angular wedge the reference centre lies at the front end, so its x equals the wedge
    // length of 52.3 and not half of it.
    EXPECT_NEAR(setup.wedge.centre.x(), 52.3, 1e-9);

    // The leaf takes the negative value without complaint, and the fault shows in the radius
    // derived from it. That gives an invalid radius without having to set the radius directly.
    angular->diameter.setValue(Length(-1));
    EXPECT_FALSE(angular->radius.isValid());
    zor::flc::ProbeSetup refused;
    EXPECT_FALSE(angular->fillFlcWedge(refused));
    guard.cancel();
}

// Drives a table of leaves through string input, as text typed by a user would arrive. Limits that
// vary with the probe, the cut or the velocities are left as null in the table, since a constant
// could not describe them; other tests cover those.
TEST(WedgeLimitsTest, textsAndConstantLimitsOfEachChild)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Wedge* w = wedgeOf(probeAt(open.file->config(), 0), Kind(1));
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
    // The rows hold pointers to leaves of this one wedge, so the kind must not change until the
    // loop is done. Height is listed as Front Height because the wedge is angular.
    const Row rows[] = {
        {&w->manufacturer, "Manufacturer", "Manufacturer", "help/en/wedge_identifiers.html", 9999, "", "Dravik",
         nullptr, nullptr},
        {&w->model, "Model #", "Model #", "help/en/wedge_identifiers.html", 9999, "", "", nullptr, nullptr},
        {&w->serial, "Serial #", "Serial #", "help/en/wedge_identifiers.html", 9999, "", "", nullptr, nullptr},
        {&w->refractedAngle, "Refracted Angle", "Refracted Angle", "help/en/wedge_refracted_angle.html", 2, "2", "45",
         nullptr, "89.1"},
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
            // Null means that the row has no constant limit on that side, for instance the upper
            // end of the cut, which depends on the probe and the velocities.
            if (!text)
                continue;
            r.leaf->fromString(QString::fromUtf8(text));
            EXPECT_FALSE(r.leaf->isValid()) << key << " " << text;
        }
        // The refused text stays in the leaf after the checks, so an accepted value is put back
        // before the next row. Otherwise a leaf computed from this one could be judged on a bad
        // input.
        r.leaf->fromString(QString::fromUtf8(r.highest));
    }
    EXPECT_EQ(w->type.uiNameShort(), QStringLiteral("Type"));
    EXPECT_EQ(w->type.uiNameLong(), QStringLiteral("Wedge Type"));
    EXPECT_EQ(w->type.defaultValue().value(), Kind(1));
    EXPECT_EQ(w->manufacturer.defaultValue().value(), QStringLiteral("Dravik"));
    EXPECT_TRUE(w->model.defaultValue().value().isEmpty());
    EXPECT_TRUE(w->cutAngle.widgetProperties().testFlag(zor::param::Param::WP_LIVE_UPDATED));
    EXPECT_TRUE(w->manufacturer.widgetProperties().testFlag(zor::param::Param::WP_SHORTMENU_VISIBLE));
    EXPECT_FALSE(w->radius.isShown());
    EXPECT_FALSE(w->heightOffset.isEnabled());

    // A cut forced to 0 on a flat wedge is in range.
    Wedge* flat = wedgeOf(probeAt(open.file->config(), 0), Kind(2));
    // The table above refuses 0.5 for the cut of an angular wedge, so the lower limit has to
    // depend on the kind for this 0 to be valid.
    EXPECT_DOUBLE_EQ(flat->cutAngle.get().value(), 0);
    EXPECT_TRUE(flat->cutAngle.isValid());
    guard.cancel();
}

// The sagitta is R - sqrt(R * R - h * h), where h is half the wedge's extent across the curve. The
// sign tells the direction: negative on concave surface 1, positive on the convex ones.
TEST(WedgeGeometryTest, heightOffsetIsTheSagittaOfTheCurvedFace)
{
    struct Case
    {
        Kind kind;
        int surface;
        double diameter;
        double offset;
    };
    // With R = 50, surface 1 uses half the width, 14.6, giving 50 - 47.820916 = 2.179084. Surface
    // 4 uses half the length, 26.15, giving 7.383366. At diameter 20 the half extent is larger
    // than the radius of 10, the root has no real value, and the offset stops at the radius. The
    // angular wedge on surface 2 stays at 0 in spite of its curved face.
    const Case cases[] = {
        {Kind(2), 0, 100, 0}, {Kind(2), 1, 100, -2.179084}, {Kind(2), 4, 100, 7.383366},
        {Kind(2), 3, 20, 10}, {Kind(1), 2, 100, 0},
    };
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    for (const Case& c : cases) {
        Wedge* w = wedgeOf(probeAt(open.file->config(), 0), c.kind);
        w->width.setValue(Length(29.2));
        w->length.setValue(Length(52.3));
        setSurface(w, c.surface);
        // Comes after the surface, since choosing a surface can reset a diameter that does not
        // suit it.
        w->diameter.setValue(Length(c.diameter));
        EXPECT_NEAR(w->heightOffset.get().value(), c.offset, 1e-6) << c.surface;
    }
    guard.cancel();
}

// Runs the same flat wedge on a mono and on an array probe, so that the probe class is the sole
// difference between the two results.
TEST(WedgeGeometryTest, correctedXOffsetIsAnArcOnlyOnAMonoConcaveCircumference)
{
    const char* classes[] = {"config::ProbeMono", "config::Probe1d"};
    // An offset of 10 on a radius of 50 covers an arc of 50 * asin(10 / 50) = 10.067896. The array
    // probe keeps the straight 10.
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

// Places the probe centre 10 along the top face, 6 across and 1 below it, on a wedge with a back
// height of 4, and then tilts that face by the cut and by the roof.
TEST(WedgeGeometryTest, probeCentreFollowsSeatCutAndRoof)
{
    struct Case
    {
        Kind kind; // a flat wedge has neither cut nor roof
        double cut;
        double roof;
        double x, y, z;
    };
    // Flat: z = 4 - 1 = 3. Cut 30: x = 10 cos 30 + 1 sin 30 = 9.160254 and z = 4 + 10 sin 30 - 1
    // cos 30 = 8.133975. The roof then turns y and the height above the back edge: y = 6 cos 5 -
    // 4.133975 sin 5 = 5.616869 and z = 4 + 6 sin 5 + 4.133975 cos 5 = 8.641178.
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
        // The 10 to the centre less the 5.75 from the probe's back to its aperture centre leaves
        // 4.25.
        EXPECT_NEAR(w->probeBackDistance.get().value(), 4.25, 1e-9);
        // The side distance is measured to the edge of the probe, so half the probe width is taken
        // off to bring its centre to 6.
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

// The reference centre of a flat wedge is the middle of its base, lowered or raised by the height
// offset; that of an angular wedge lies at the front end, half the width across.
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
    EXPECT_NEAR(c.x, 26.15, 1e-9);
    EXPECT_NEAR(c.y, 14.6, 1e-9);
    EXPECT_NEAR(c.z, -2.179084, 1e-6);
    // A translation that brings a point to the origin carries the negated coordinates in its last
    // column, which is why the three values below mirror the centre with opposite signs.
    const zor::param::Matrix4d m = flat->matrix.get();
    EXPECT_NEAR(m(0, 3), -26.15, 1e-9);
    EXPECT_NEAR(m(1, 3), -14.6, 1e-9);
    EXPECT_NEAR(m(2, 3), 2.179084, 1e-6);

    Wedge* angular = wedgeOf(probe, Kind(1));
    angular->width.setValue(Length(29.2));
    angular->length.setValue(Length(52.3));
    setSurface(angular, 0);
    const zor::datatype::Point a = angular->centerPrivate.get();
    EXPECT_NEAR(a.x, 52.3, 1e-9);
    EXPECT_NEAR(a.y, 14.6, 1e-9);
    EXPECT_NEAR(a.z, 0, 1e-9);
    guard.cancel();
}

// Covers three kinds on two probe classes with six probes: i % 3 picks the kind, and the first
// three probes are arrays. The second file gets no setUp, so its probes and wedges have to come
// from the saved XML.
TEST(WedgeStorageTest, eachKindOnArrayAndMonoProbesRoundTripsThroughParameterXml)
{
    const OpenFile first(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    const OpenFile second(QStringLiteral("file2"), QStringLiteral("arvixplus"));
    const QStringList classes{"config::Probe1d",   "config::Probe1d",   "config::Probe1d",
                              "config::ProbeMono", "config::ProbeMono", "config::ProbeMono"};
    setUp(first.file->config(), classes, {});
    {
        // The transaction lives in its own block, so the changes are committed and the guard is
        // gone before the file is saved.
        Transaction guard;
        for (int i = 0; i < 6; ++i) {
            Wedge* w = wedgeOf(probeAt(first.file->config(), unsigned(i)), Kind(i % 3));
            w->model.setValue(zor::BaseType<QString>(QStringLiteral("W-%1").arg(i)));
            w->probeInset.setValue(Length(0.5));
        }
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const QByteArray saved = savedXml(first.file->config());
    EXPECT_TRUE(applyXml(saved, second.file->config()));
    Transaction guard;
    for (int i = 0; i < 6; ++i) {
        Wedge* w = probeAt(second.file->config(), unsigned(i))->wedge();
        EXPECT_EQ(w->classType(), i % 3) << i;
        // Every wedge was given an inset of 0.5, but without a wedge the inset reads 0, both
        // before saving and after loading.
        EXPECT_DOUBLE_EQ(w->probeInset.get().value(), i % 3 == 0 ? 0 : 0.5) << i;
    }
    // Saving the loaded file again and comparing the bytes catches differences in children that
    // the loop does not look at.
    EXPECT_EQ(ParamDoc(&second.file->config(), ParamDoc::normal).toByteArray(), saved);
}

// The critical angles are asin(wedge velocity / part velocity) for the longitudinal and the shear
// wave. They are computed for both probe classes, but limit the cut on the mono probe alone.
TEST(WedgeAnglesTest, criticalAnglesBoundTheCutOnMonoProbesOnly)
{
    const char* classes[] = {"config::Probe1d", "config::ProbeMono"};
    // The array probe has a fixed limit of 60. The mono probe stops at the shear critical angle:
    // asin(2.33 / 3.24) = 45.983177.
    const double maxima[] = {60, 45.983177};
    for (int i = 0; i < 2; ++i) {
        const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
        setUp(open.file->config(), {QString::fromLatin1(classes[i])}, {});
        Transaction guard;
        Wedge* w = wedgeOf(probeAt(open.file->config(), 0), Kind(1));
        EXPECT_NEAR(w->criticalAngleLw.get().value(), 23.302510, 1e-6);
        EXPECT_NEAR(w->criticalAngleSw.get().value(), 45.983177, 1e-6);
        EXPECT_NEAR(w->cutAngle.max().value(), maxima[i], 1e-6) << classes[i];
        // A wedge velocity of 6 is above both velocities of the part, so the ratio exceeds 1 and
        // no critical angle exists. The leaves then report 90 and not a failed arcsine.
        w->lwVelocity.setValue(zor::datatype::Velocity(6));
        EXPECT_DOUBLE_EQ(w->criticalAngleLw.get().value(), 90);
        EXPECT_DOUBLE_EQ(w->criticalAngleSw.get().value(), 90);
        guard.cancel();
    }
}

// Sets the refracted angle last, after the mode and the wedge velocity, because it is this
// assignment whose effect on the cut is checked. It works on an array probe although the leaf is
// disabled there.
TEST(WedgeAnglesTest, refractedAngleSetsTheCutBySnellsLaw)
{
    struct Case
    {
        int waveMode;
        double lwVelocity;
        double refracted;
        double cut;
    };
    // Mode 1 is shear and uses 3.24. Mode 0 is longitudinal and faster in the part, so the same 45
    // degrees needs a smaller cut of 16.243575. A velocity of 6 at 90 degrees has no arcsine and
    // ends at the cap of 89.
    const Case cases[] = {{1, 2.33, 45, 30.564353}, {0, 2.33, 45, 16.243575}, {1, 6, 90, 89}, {1, 2.33, 0, 0}};
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Wedge* w = wedgeOf(probeAt(open.file->config(), 0), Kind(1));
    for (const Case& c : cases) {
        w->waveMode.setValue(WaveModeValue(zor::enums::WaveMode::E(c.waveMode)));
        w->lwVelocity.setValue(zor::datatype::Velocity(c.lwVelocity));
        w->refractedAngle.setValue(Angle(c.refracted));
        EXPECT_NEAR(w->cutAngle.get().value(), c.cut, 1e-6) << c.refracted << " mode " << c.waveMode;
    }
    guard.cancel();
}

// On a mono probe the two angles are tied in both directions, so setting one moves the other. The
// steps build on each other and cannot be reordered.
TEST(WedgeAnglesTest, monoProbeRefractedAngleFollowsTheCutUpToTheCriticalAngle)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    setUp(open.file->config(), {QStringLiteral("config::ProbeMono")}, {});
    Transaction guard;
    Wedge* w = wedgeOf(probeAt(open.file->config(), 0), Kind(1));
    EXPECT_NEAR(w->refractedAngle.get().value(), 45, 1e-9);
    EXPECT_NEAR(w->cutAngle.get().value(), 30.564353, 1e-6);
    w->cutAngle.setValue(Angle(30));
    // The inverse of the earlier formula: asin(3.24 / 2.33 * sin 30) = asin(0.695279) = 44.049452.
    // The cut is read again on the next line to show that the round trip does not disturb it.
    EXPECT_NEAR(w->refractedAngle.get().value(), 44.049452, 1e-6);
    EXPECT_NEAR(w->cutAngle.get().value(), 30, 1e-9);
    EXPECT_TRUE(w->refractedAngle.isValid());

    w->cutAngle.setValue(Angle(50));
    // A cut of 50 is beyond the critical 45.983177, so the refracted beam runs along the surface
    // at 90 and the cut is pulled back to the critical angle. The refracted leaf is then invalid,
    // because 90 is past its upper limit.
    EXPECT_DOUBLE_EQ(w->refractedAngle.get().value(), 90);
    EXPECT_NEAR(w->cutAngle.get().value(), 45.983177, 1e-6);
    EXPECT_FALSE(w->refractedAngle.isValid());

    // The wave mode keeps the refracted angle and moves the cut.
    w->refractedAngle.setValue(Angle(45));
    w->waveMode.setValue(WaveModeValue(zor::enums::WaveMode::LW_VELOCITY));
    EXPECT_NEAR(w->refractedAngle.get().value(), 45, 1e-9);
    EXPECT_NEAR(w->cutAngle.get().value(), 16.243575, 1e-6);
    guard.cancel();
}

// Shows that the refracted angle is judged by the cut it leads to: 1 degree is refused with a
// message about penetration.
TEST(WedgeAnglesTest, incompatibleCutRefusesTheRefractedAngleWithTheSnellMessage)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    setUp(open.file->config(), {QStringLiteral("config::ProbeMono")}, {});
    Transaction guard;
    Wedge* w = wedgeOf(probeAt(open.file->config(), 0), Kind(1));
    // A beam this flat needs a cut below the angular wedge's least one.
    w->refractedAngle.setValue(Angle(1));
    // The cut becomes asin(2.33 / 3.24 * sin 1), about 0.72 degrees. The leaf keeps that value and
    // reports it as invalid instead of raising it to the limit.
    EXPECT_FALSE(w->cutAngle.isValid());
    QString reason(QLatin1String(""));
    EXPECT_FALSE(w->refractedAngle.isValid(reason));
    EXPECT_TRUE(reason.startsWith(QStringLiteral("By using this wedge, ultrasounds would not penetrate")))
        << reason.toStdString();
    guard.cancel();
}

// The default mode and the allowed modes both change with the kind, and are asked on the same mono
// probe so that the probe class plays no part.
TEST(WedgeAnglesTest, shearWavesOnlyThroughAnAngularWedge)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    setUp(open.file->config(), {QStringLiteral("config::ProbeMono")}, {});
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    Wedge* angular = wedgeOf(probe, Kind(1));
    EXPECT_EQ(angular->waveMode.defaultValue().value(), zor::enums::WaveMode::SW_VELOCITY);
    EXPECT_TRUE(angular->waveMode.isInRange(WaveModeValue(zor::enums::WaveMode::SW_VELOCITY)));
    Wedge* flat = wedgeOf(probe, Kind(2));
    EXPECT_EQ(flat->waveMode.defaultValue().value(), zor::enums::WaveMode::LW_VELOCITY);
    EXPECT_FALSE(flat->waveMode.isInRange(WaveModeValue(zor::enums::WaveMode::SW_VELOCITY)));
    EXPECT_TRUE(flat->waveMode.isInRange(WaveModeValue(zor::enums::WaveMode::LW_VELOCITY)));
    guard.cancel();
}

namespace {

// Expected outer dimensions of a wedge and the position of the probe on it, gathered so that one
// call can check them together.
struct Sizing
{
    // A negative backHeight means that the back height is not checked; the flat case uses -1 for
    // this.
    double length, backHeight, height, centerFromBack;
};

// The text in what is printed with a failure, since the line reported by the test framework lies
// in this helper and does not tell which sizing was wrong.
void expectSizing(const Wedge* w, const Sizing& s, const std::string& what)
{
    EXPECT_NEAR(w->length.get().value(), s.length, 1e-9) << what;
    if (s.backHeight >= 0) {
        EXPECT_NEAR(w->backHeight.get().value(), s.backHeight, 1e-9) << what;
    }
    EXPECT_NEAR(w->height.get().value(), s.height, 1e-9) << what;
    EXPECT_NEAR(w->probeCenterFromBack.get().value(), s.centerFromBack, 1e-9) << what;
}

} // namespace

// On a mono probe that is not customized, the exit point xOffset decides the length, the heights
// and the probe position. The test then goes the other way, from length and centre back to the
// exit point.
TEST(WedgeExitPointTest, monoExitPointSizesTheWedgeAroundTheProbe)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    setUp(open.file->config(), {QStringLiteral("config::ProbeMono")}, {});
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    probe->elementSizeDim1->setValue(Length(10));

    Wedge* flat = wedgeOf(probe, Kind(2));
    flat->xOffset.setValue(Length(10));
    expectSizing(flat, {20, -1, 10, 10}, "cut 0, x 10");
    // The lower limit is half of the element length of 10, and the upper one half of the 500 that
    // a wedge may be long.
    EXPECT_NEAR(flat->xOffset.min().value(), 5, 1e-9);
    EXPECT_NEAR(flat->xOffset.max().value(), 250, 1e-9);

    Wedge* angular = wedgeOf(probe, Kind(1));
    angular->cutAngle.setValue(Angle(30));
    ASSERT_NEAR(angular->cutAngle.get().value(), 30, 1e-9);
    angular->xOffset.setValue(Length(10));
    // The back height is 10 * tan 30 = 5.7735, kept as 5.77. The centre is then solved from the
    // rounded 5.77, giving 5.77525 and so 5.78 after rounding, not 5.77. The derived sizes are
    // held to two decimals, which is why the tight tolerance in expectSizing still works.
    expectSizing(angular, {20, 5.77, 14.04, 5.78}, "cut 30, x 10");
    angular->xOffset.setValue(Length(3));
    // Here 3 * tan 30 would be just 1.73, and the back height comes out as 5. The length is 20 cos
    // 30 = 17.32, and the front rises to 5 + 17.32 * tan 30 = 15.
    expectSizing(angular, {17.32, 5, 15, 9.9}, "cut 30, x 3");

    // The length and the centre give the exit point back.
    angular->length.setValue(Length(30));
    // Without customizing, the exit point lies at half the length, so 30 gives 15.
    EXPECT_NEAR(angular->xOffset.get().value(), 15, 1e-9);
    angular->customizeWedge.setValue(zor::BaseType<bool>(true));
    // Length and back height are read back and not assumed, because the steps above may have
    // resized and rounded them.
    const double l = angular->length.get().value();
    const double b = angular->backHeight.get().value();
    const double a = 30 * M_PI / 180;
    angular->probeCenterFromBack.setValue(Length(4));
    // The beam leaves the probe centre at right angles to the cut face and meets the base. The
    // expression simplifies to l - 4 / cos a - b * tan a, the distance from that point to the
    // front end.
    EXPECT_NEAR(angular->xOffset.get().value(), l - (4 + b / std::sin(a)) / std::cos(a) + b / std::tan(a), 1e-9);
    // The looser tolerance of half a hundredth allows for the rounding to two decimals. The length
    // must stay exactly as it was, because a customized wedge is moved under the probe and not
    // resized.
    EXPECT_NEAR(angular->probeCenterFromBack.get().value(), 4, 0.005);
    EXPECT_DOUBLE_EQ(angular->length.get().value(), l);

    // A curved face spans twice the exit point.
    setSurface(angular, 1);
    angular->xOffset.setValue(Length(12));
    EXPECT_NEAR(angular->length.get().value(), 24, 1e-9);
    setSurface(angular, 2);
    angular->diameter.setValue(Length(100));
    EXPECT_DOUBLE_EQ(angular->xOffset.min().value(), 0);
    // On surface 2 the limits come from the curve and not from the probe: with a diameter of 100
    // the range runs from 0 to 25.
    EXPECT_DOUBLE_EQ(angular->xOffset.max().value(), 25);
    guard.cancel();
}

// Counterpart of the mono case: on an array probe the leaf still takes a value, but the wedge
// keeps its length of 52.3.
TEST(WedgeExitPointTest, arrayProbeExitPointIsDisabledAndSizesNothing)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Wedge* w = wedgeOf(probeAt(open.file->config(), 0), Kind(1));
    EXPECT_FALSE(w->xOffset.isEnabled());
    EXPECT_FALSE(w->refractedAngle.isEnabled());
    EXPECT_TRUE(w->cutAngle.isShown());
    w->xOffset.setValue(Length(20));
    EXPECT_DOUBLE_EQ(w->length.get().value(), 52.3);
    EXPECT_DOUBLE_EQ(w->xOffset.max().value(), 500);
    guard.cancel();
}

// Both leaves describe one position and differ by the distance from the probe's back to its
// aperture centre. Setting the back distance works by writing the centre, so its return value
// reflects whether the centre could be changed.
TEST(WedgePlacementTest, backDistanceAndCentreFromBackStayInStep)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    useSixteenElements(probe);
    Wedge* w = wedgeOf(probe, Kind(1));
    w->probeCenterFromBack.setValue(Length(10));
    EXPECT_NEAR(w->probeBackDistance.get().value(), 4.25, 1e-9);
    w->probeCenterFromBack.setValue(Length(12));
    // The centre was moved to 12 just before, so the back distance no longer stands at 4.25 and
    // this call is a real change.
    EXPECT_TRUE(w->probeBackDistance.setValue(Length(4.25)));
    EXPECT_NEAR(w->probeCenterFromBack.get().value(), 10, 1e-9);
    w->probeCenterFromBack.setValue(Length(2));
    // A centre at 2 would put the probe's back at 2 - 5.75 = -3.75, and the back distance stops at
    // 0.
    EXPECT_DOUBLE_EQ(w->probeBackDistance.get().value(), 0);

    // 32 elements of 0.5 at pitch 0.6 behind an offset of 1.
    probe->nbElementsDim1->setValue(zor::BaseType<unsigned int>(32u));
    EXPECT_TRUE(w->probeBackDistance.setValue(Length(10)));
    // With 32 elements the aperture centre is at 1 + 31 * 0.6 / 2 + 0.25 = 10.55, so a back
    // distance of 10 puts the centre at 20.55.
    EXPECT_NEAR(w->probeCenterFromBack.get().value(), 20.55, 1e-9);
    // Repeating the same value changes nothing, and this is reported as false.
    EXPECT_FALSE(w->probeBackDistance.setValue(Length(10)));
    w->probeCenterFromBack.setLockState(zor::param::Param::LOCKED);
    // The lock is on the centre, yet it blocks the back distance, because that leaf has no
    // position of its own to change.
    EXPECT_FALSE(w->probeBackDistance.setValue(Length(12)));
    w->probeCenterFromBack.setLockState(zor::param::Param::NOT_SET);

    Wedge* none = wedgeOf(probe, Kind(0));
    EXPECT_FALSE(none->probeCenterFromBack.isEnabled());
    EXPECT_DOUBLE_EQ(none->probeCenterFromBack.get().value(), 0);
    guard.cancel();
}

// Runs the same steps on an array and a mono probe. Visibility is complementary: the mono probe
// shows the switch, the array probe shows the two placement leaves.
TEST(WedgePlacementTest, customizeIsTheMonoProbesChoiceOnly)
{
    const char* classes[] = {"config::Probe1d", "config::ProbeMono"};
    for (int i = 0; i < 2; ++i) {
        const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
        setUp(open.file->config(), {QString::fromLatin1(classes[i])}, {});
        Transaction guard;
        Wedge* w = wedgeOf(probeAt(open.file->config(), 0), Kind(1));
        const bool mono = i == 1;
        EXPECT_EQ(w->customizeWedge.isShown(), mono);
        w->customizeWedge.setValue(zor::BaseType<bool>(false));
        // On an array probe get() answers true although false was just set, while toString on the
        // next line still gives the false that was written. Code that needs the effective value
        // has to use get().
        EXPECT_EQ(bool(w->customizeWedge.get().value()), !mono) << classes[i];
        EXPECT_EQ(w->customizeWedge.toString(), QStringLiteral("false"));
        EXPECT_EQ(w->probeCenterFromBack.isShown(), !mono);
        EXPECT_EQ(w->probeBackDistance.isShown(), !mono);
        EXPECT_TRUE(w->probeBackDistance.isUiEnabled());
        guard.cancel();
    }
}

// A circular probe needs a round seat, so setting the length to 17 is enough and the width follows
// without being set.
TEST(WedgeKindsTest, circularProbesFlatSeatIsAsWideAsItIsLong)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    setUp(open.file->config(), {QStringLiteral("config::ProbeMonoCircular")}, {});
    Transaction guard;
    Wedge* round = wedgeOf(probeAt(open.file->config(), 0), Kind(2));
    round->length.setValue(Length(17));
    EXPECT_DOUBLE_EQ(round->width.get().value(), 17);
    guard.cancel();
}

// Checks computeCenter against a beam traced by hand. The wedge is customized first, so that the
// back height and the placement set below are kept and not sized from the exit point.
TEST(WedgeKindsTest, monoAngularCentreLiesUnderTheTiltedProbe)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    setUp(open.file->config(), {QStringLiteral("config::ProbeMono")}, {});
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    probe->elementSizeDim1->setValue(Length(10));
    probe->elementSizeDim2->setValue(Length(10));
    Wedge* w = wedgeOf(probe, Kind(1));
    w->customizeWedge.setValue(zor::BaseType<bool>(true));
    w->cutAngle.setValue(Angle(10));
    w->roofAngle.setValue(Angle(0));
    w->backHeight.setValue(Length(20));
    w->probeInset.setValue(Length(0));
    w->probeSideDistance.setValue(Length(5));
    w->probeCenterFromBack.setValue(Length(15));
    // The 10 element is centred at 15, so its back edge lies at 15 - 5 = 10. These ASSERT lines
    // confirm the inputs before the centre is computed from them.
    ASSERT_NEAR(w->probeBackDistance.get().value(), 10, 1e-9);
    ASSERT_NEAR(w->cutAngle.get().value(), 10, 1e-9);
    zor::math::Point3d c;
    ASSERT_TRUE(w->computeCenter(c));
    // The beam meets the base at 15 / cos 10 + 20 * tan 10 = 15.231 + 3.527 = 18.758 from the
    // back. Across the wedge, the side distance of 5 plus half the element gives 10.
    EXPECT_NEAR(c.x(), 18.758, 1e-3);
    EXPECT_NEAR(c.y(), 10, 1e-5);
    EXPECT_DOUBLE_EQ(c.z(), 0);
    guard.cancel();
}

// Starts with a pipe of diameter 100 and wall 10 and changes the wedge surface step by step. A
// change keeps the wedge diameter if the new face allows it and replaces it otherwise.
TEST(WedgeGeometryTest, diameterFollowsThePipeAndSideDistanceCentresTheElement)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    setUp(open.file->config(), {QStringLiteral("config::ProbeMono")}, {});
    Transaction guard;
    Config& config = open.file->config();
    setGeometry(config, zor::enums::Part::Geometry::OUTSIDE_PIPE, 100, 10);
    Wedge* w = wedgeOf(probeAt(config, 0), Kind(2));
    // In range on the new face: kept.
    setSurface(w, 1);
    // On surface 1 the range runs from 70 to 110 percent of the outer pipe diameter, so the
    // present 100 stays.
    EXPECT_NEAR(w->diameter.min().value(), 70, 1e-9);
    EXPECT_NEAR(w->diameter.max().value(), 110, 1e-9);
    EXPECT_DOUBLE_EQ(w->diameter.get().value(), 100);
    // Out of range: reset to the part's outer curvature less its wall.
    setSurface(w, 4);
    // On convex surface 4 the wedge sits inside the pipe, whose inner diameter is 100 - 2 * 10 =
    // 80. The range is 10 percent either way, 72 to 88; the former 100 is outside it and is reset
    // to 80.
    EXPECT_NEAR(w->diameter.min().value(), 72, 1e-9);
    EXPECT_NEAR(w->diameter.max().value(), 88, 1e-9);
    EXPECT_DOUBLE_EQ(w->diameter.get().value(), 80);

    // Goes through the planar face while the pipe is enlarged to 400, so that the next choice of
    // surface 1 has to settle on a diameter for the new pipe.
    setSurface(w, 0);
    setGeometry(config, zor::enums::Part::Geometry::OUTSIDE_PIPE, 400, 10);
    setSurface(w, 1);
    EXPECT_DOUBLE_EQ(w->diameter.get().value(), 400);
    EXPECT_TRUE(w->diameter.isShown());
    setSurface(w, 0);
    EXPECT_FALSE(w->diameter.isShown());
    QString reason;
    // The result 2 is neither accepted nor refused: on a planar face the diameter has no meaning
    // and is hidden.
    EXPECT_EQ(w->diameter.validate(reason), 2);

    probeAt(config, 0)->elementSizeDim2->setValue(Length(10));
    w->width.setValue(Length(29.2));
    // The element is centred across the wedge: (29.2 - 10) / 2 = 9.6.
    EXPECT_NEAR(w->probeSideDistance.get().value(), 9.6, 1e-9);
    guard.cancel();
}

// Asks the range check of each surface and kind, and compares the accepted sets for an array probe
// and a mono probe on the same part. The mono probe accepts the full set whatever the part is.
TEST(WedgeAvailabilityTest, arrayProbeWedgeTakesThePartsOwnFace)
{
    using Geometry = zor::enums::Part::Geometry;
    struct Case
    {
        Geometry::E geometry;
        QList<int> surfaces;
        QList<int> kinds;
    };
    // For the array probe a plate allows the planar face and all three kinds. An outside pipe
    // allows surface 2 and the angular kind. An inside pipe allows nothing, although wedgeOf can
    // still set the kind, because a leaf accepts a value that is out of range.
    const Case cases[] = {
        {Geometry::PLATE, {0}, {0, 1, 2}}, {Geometry::OUTSIDE_PIPE, {2}, {1}}, {Geometry::INSIDE_PIPE, {}, {}}};
    for (const Case& c : cases) {
        const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
        setUp(open.file->config(), {QStringLiteral("config::Probe1d"), QStringLiteral("config::ProbeMono")}, {});
        Transaction guard;
        setGeometry(open.file->config(), c.geometry, 400, 10);
        for (int p = 0; p < 2; ++p) {
            Wedge* w = wedgeOf(probeAt(open.file->config(), unsigned(p)), Kind(1));
            QList<int> surfaces, kinds;
            for (int v = 0; v < 5; ++v) {
                if (w->contactSurface.isInRange(WedgeContactSurfaceValue(zor::enums::Wedge::ContactSurface::E(v))))
                    surfaces << v;
            }
            for (int v = 0; v < 3; ++v) {
                if (w->type.isInRange(WedgeTypeValue(Kind(v))))
                    kinds << v;
            }
            EXPECT_EQ(surfaces, p == 0 ? c.surfaces : (QList<int>{0, 1, 2, 3, 4})) << c.geometry << " " << p;
            EXPECT_EQ(kinds, p == 0 ? c.kinds : (QList<int>{0, 1, 2})) << c.geometry << " " << p;
        }
        guard.cancel();
    }
}

// The face of an array probe's wedge is compared with the part. On an outside pipe, the planar
// face of a new angular wedge is refused until surface 2 is chosen.
TEST(WedgeAvailabilityTest, arrayProbeFaceMustMatchThePartUnlessItHasNoWedge)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    setGeometry(open.file->config(), zor::enums::Part::Geometry::OUTSIDE_PIPE, 400, 10);
    Probe* probe = probeAt(open.file->config(), 0);
    QString reason(QLatin1String(""));
    // Without a wedge there is no face to compare, so the check answers 2 and the wedge as a whole
    // stays valid on a curved part.
    EXPECT_EQ(probe->wedge()->contactSurface.validate(reason), 2);
    EXPECT_TRUE(probe->wedge()->isValid());
    Wedge* w = wedgeOf(probe, Kind(1));
    EXPECT_EQ(w->contactSurface.validate(reason), 0);
    EXPECT_EQ(reason, QStringLiteral("Wedge must have same contact surface geometry as the part one."));
    setSurface(w, 2);
    reason = QLatin1String("");
    // Tests for not refused instead of a particular code, so both 1 and 2 pass. The reason was
    // emptied before, so a failure prints just the text of this call.
    EXPECT_NE(w->contactSurface.validate(reason), 0) << reason.toStdString();
    guard.cancel();
}

// Compares three flags per leaf for each kind on an array probe, a free mono probe and a
// customized mono probe. The three flags are independent: the cut on a mono probe is enabled and
// editable but not shown, written as E-U.
TEST(WedgeAvailabilityTest, childrenAreEnabledShownAndEditableByKindProbeAndCustomize)
{
    // Each row: enabled, shown, editable, for none, flat and angular wedges.
    struct Row
    {
        const char* key;
        const char* array;    // on an array probe (customized)
        const char* monoFree; // on a mono probe, customize false
        const char* monoFull; // on a mono probe, customize true
    };
    // Three letters per kind (None, Flat, Angular): E enabled, S shown, U editable, '-' not.
    const Row rows[] = {
        {"cutAngle", "--- --- ESU", "--- --- E-U", "--- --- E-U"},
        {"roofAngle", "--- --- ESU", "--- --- E--", "--- --- ESU"},
        {"backHeight", "--- --- ESU", "--- --- E--", "--- --- ESU"},
        {"waveMode", "--- --- E--", "--- --- ESU", "--- --- ESU"},
        {"refractedAngle", "--- --- ---", "--- --- ESU", "--- --- ESU"},
        {"height", "--- ESU ESU", "--- E-- E--", "--- ESU ESU"},
        {"xOffset", "--- --- ---", "--- ESU ESU", "--- ESU ESU"},
        {"probeInset", "--- ESU ESU", "--- E-- E--", "--- E-- E--"},
        {"width", "--- ESU ESU", "--- E-- E--", "--- ESU ESU"},
        {"length", "--- ESU ESU", "--- E-U E-U", "--- ESU ESU"},
        {"probeSideDistance", "--- ESU ESU", "--- E-- E--", "--- ESU ESU"},
        {"contactSurface", "--- ESU ESU", "--- ESU ESU", "--- ESU ESU"},
    };
    const char* classes[] = {"config::Probe1d", "config::ProbeMono", "config::ProbeMono"};
    for (int p = 0; p < 3; ++p) {
        const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
        setUp(open.file->config(), {QString::fromLatin1(classes[p])}, {});
        Transaction guard;
        for (int kind = 0; kind < 3; ++kind) {
            Wedge* w = wedgeOf(probeAt(open.file->config(), 0), Kind(kind));
            // False is written on the array probe as well, yet customizeWedge still reads true
            // there, which is the state its column describes.
            w->customizeWedge.setValue(zor::BaseType<bool>(p == 2));
            for (const Row& r : rows) {
                const char* flags = p == 0 ? r.array : p == 1 ? r.monoFree : r.monoFull;
                // The table lists none, flat, angular, while the kinds are numbered none, angular,
                // flat. Kinds 1 and 2 therefore swap columns.
                const int column = kind == 0 ? 0 : kind == 2 ? 1 : 2;
                // A group takes three letters and a blank, so column 2 starts at character 8: for
                // waveMode on a free mono probe, mid(8, 3) picks ESU.
                const QString expected = QString::fromLatin1(flags).mid(4 * column, 3);
                const zor::param::Param* leaf = childNamed(*w, QString::fromLatin1(r.key));
                // Stops the test before a null pointer is dereferenced, if a key in the table does
                // not match a child.
                ASSERT_TRUE(leaf) << r.key;
                const QString got = QString::fromLatin1(leaf->isEnabled() ? "E" : "-") +
                                    QString::fromLatin1(leaf->isShown() ? "S" : "-") +
                                    QString::fromLatin1(leaf->isUiEnabled() ? "U" : "-");
                EXPECT_EQ(got, expected) << r.key << " probe " << p << " kind " << kind;
            }
        }
        guard.cancel();
    }
}

// A point given in probe coordinates is first placed on the seat by matrixProbeTranslate and then
// moved by the wedge matrix, which puts the reference centre at the origin.
TEST(WedgeTransformTest, probePointsPassTheSeatThenTheWedgeFrame)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    Wedge* w = wedgeOf(probe, Kind(2));
    const zor::param::TransformStack stack = probe->transform(0);
    // The addresses are compared, because the chain has to refer to the leaves of this wedge and
    // not to matrices with equal contents.
    EXPECT_EQ(stack.head(), &w->matrixProbeTranslate);
    EXPECT_EQ(w->matrixProbeTranslate.parentTransform(0), &w->matrix);
    const zor::math::Point3d origin = stack.map(zor::math::Point3d(0, 0, 0));
    const zor::datatype::Point seat = w->probeCenter.get();
    const zor::datatype::Point centre = w->centerPrivate.get();
    // The probe origin lands on the seat centre, and the wedge matrix then subtracts the reference
    // centre, so the difference of the two points is expected.
    EXPECT_NEAR(origin.x(), seat.x - centre.x, 1e-4);
    EXPECT_NEAR(origin.y(), seat.y - centre.y, 1e-4);
    EXPECT_NEAR(origin.z(), seat.z - centre.z, 1e-4);
    EXPECT_EQ(w->center.get().x, centre.x);
    guard.cancel();
}

// The probe output recomputes when one of its watched inputs changes. A leaf missing from that set
// would leave an outdated geometry after an edit, so the inputs are checked by name.
TEST(WedgeGroupTest, wedgeGeometryFeedsTheProbeOnWedgeOutput)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    Wedge* w = wedgeOf(probe, Kind(1));
    const QSet<zor::param::Param*> inputs = probe->flcProbeWedge3D->inputWatcher().dependencies();
    for (const char* key :
         {"type", "radius", "contactSurface", "height", "width", "length", "probeSideDistance", "probeBackDistance",
          "lwVelocity", "probeInset", "centerPrivate", "backHeight", "cutAngle", "roofAngle"})
        EXPECT_TRUE(inputs.contains(const_cast<zor::param::Param*>(childNamed(*w, QString::fromLatin1(key))))) << key;
    guard.cancel();
}

// Two outcomes are covered: an old element that lacks children is still loaded with usable values,
// while an element of a later version is refused with an exception.
TEST(WedgeStorageTest, damagedOrNewerElementsLoadAsUpgradedOrFailWhole)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    setUp(open.file->config(), {QStringLiteral("config::ProbeMono")}, {});
    Transaction guard;
    Wedge* wedge = wedgeOf(probeAt(open.file->config(), 0), Kind(1));

    // A first version that lost the children the upgrade reads: found by tag, missing ones count as 0.
    ParamDoc doc(wedge);
    QDomElement old = doc.documentElement();
    old.setAttribute(QStringLiteral("ver"), QStringLiteral("1"));
    for (const char* key : {"lwVelocity", "backHeight", "probeBackDistance", "cutAngle", "customizeWedge"})
        old.removeChild(old.firstChildElement(QString::fromLatin1(key)));
    QDomElement refracted = old.appendChild(doc.createElement(QStringLiteral("refractedAngle"))).toElement();
    refracted.setAttribute(QStringLiteral("leafValue"), QStringLiteral("nan"));
    // The refracted angle is not a number and the velocity is gone, so a plain Snell computation
    // would give no finite cut. The finite value checked below shows that the load handles this.
    // The switch reads true because version 1 elements without one count as customized.
    EXPECT_NO_THROW(wedge->fromElement(old));
    EXPECT_TRUE(std::isfinite(wedge->cutAngle.get().value()));
    EXPECT_TRUE(bool(wedge->customizeWedge.get().value()));

    // A wedge from a newer program refuses the probe that holds it.
    Probe* probe = probeAt(open.file->config(), 0);
    ParamDoc newer(probe);
    QDomElement element = newer.documentElement();
    // Descends from the probe's wedge child to the element inside it, which carries the version.
    // The number 6 is one above the 5 that loads unchanged in the upgrade test.
    element.firstChildElement(QStringLiteral("wedge"))
        .firstChildElement()
        .setAttribute(QStringLiteral("ver"), QStringLiteral("6"));
    // The load starts at the probe, which shows that the exception from the nested wedge is passed
    // on and not swallowed on the way up.
    EXPECT_THROW(probe->fromElement(element), zor::Exception);
    guard.cancel();
}

// The wedge is customized first, because otherwise a mono probe's wedge would hide or lock these
// leaves for another reason. What remains is the effect of the circular probe.
TEST(WedgeAvailabilityTest, circularProbesFlatSeatHasNoSideDistanceAndNoWidthOnAPlanarFace)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    setUp(open.file->config(), {QStringLiteral("config::ProbeMonoCircular")}, {});
    Transaction guard;
    Wedge* flat = wedgeOf(probeAt(open.file->config(), 0), Kind(2));
    flat->customizeWedge.setValue(zor::BaseType<bool>(true));
    EXPECT_FALSE(flat->probeSideDistance.isUiEnabled());
    EXPECT_FALSE(flat->width.isShown());
    // A curved face needs a width of its own and a diameter, so both appear once surface 1 is
    // chosen.
    setSurface(flat, 1);
    EXPECT_TRUE(flat->width.isShown());
    EXPECT_TRUE(flat->diameter.isShown());
    EXPECT_TRUE(flat->diameter.isUiEnabled());
    flat->diameter.setLockState(zor::param::Param::LOCKED);
    // Locking the value does not take away its editable state: isUiEnabled answers from the kind,
    // the surface and the probe, and not from the lock.
    EXPECT_TRUE(flat->diameter.isUiEnabled());
    guard.cancel();
}

// These leaves report type names without the config:: prefix that the wedge classes carry, so the
// names and the end of the type path are fixed here. The texts and limits are read with no wedge
// chosen, which shows that they do not depend on the kind.
TEST(WedgeGroupTest, placementLeavesAreTheGlobalClasses)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Wedge* w = probeAt(open.file->config(), 0)->wedge();
    EXPECT_EQ(w->customizeWedge.typeName(), QStringLiteral("CustomizeWedge"));
    EXPECT_EQ(w->probeCenterFromBack.typeName(), QStringLiteral("ProbeCenterFromBack"));
    EXPECT_EQ(w->probeBackDistance.typeName(), QStringLiteral("ProbeBackDistance"));
    EXPECT_TRUE(w->probeBackDistance.typePath().endsWith(QStringLiteral("[ProbeBackDistance]")));
    EXPECT_EQ(w->customizeWedge.uiNameShort(), QStringLiteral("Customize Wedge?"));
    EXPECT_EQ(w->probeCenterFromBack.uiNameLong(), QStringLiteral("Probe Center From Wedge Back"));
    EXPECT_EQ(w->probeBackDistance.helpFile(), QStringLiteral("help/en/wedge_probe_back_distance_side_distance.html"));
    EXPECT_DOUBLE_EQ(w->probeBackDistance.defaultValue().value(), 1);
    EXPECT_DOUBLE_EQ(w->probeCenterFromBack.max().value(), 500);
    guard.cancel();
}
