/*
 * Checks the probe kinds of a configuration and what a probe computes: presets, user type, limits
 * from the product profile, transform, focal-law block, element points and the reading of older
 * elements. Apart from the check of class names, the tests open a file for one product, replace or
 * edit its probes, and read the results back while a Transaction is open. A change is visible to
 * later reads in the same transaction, so derived values can be checked before a commit. An uneven
 * wedge, registered with the wedge factory, serves to provoke a refused geometry, and the log
 * level is raised around the tests that count logged errors.
 */
#include "config/ConfigEnvironment.h"
#include "config/ProbeTestKit.h"

#include "config/probe/FlcProbeWedge3D.h"
#include "config/part/Part.h"
#include "config/probe/Probe1d.h"
#include "config/probe/Probe2d.h"
#include "config/probe/ProbeMono.h"
#include "config/probe/ProbeMonoCircular.h"
#include "config/wedge/WedgePosition.h"
#include "flc/ProbeSetup.h"
#include "param/FactoryT.h"
#include "param/ParamDoc.h"
#include "ptwutils/lib/HLogger.h"

#include <QDomDocument>
#include <QDomElement>

#include <gtest/gtest.h>

#include <cmath>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::ParamDoc;
using zor::param::Transaction;
using Length = zor::datatype::Length;

namespace {

// Returns the children's object names in child order, leaving out those that start with
// inputWatcher_ or end with _ui. The caller compares with an ordered list, so an added child, a
// lost one and a changed order all show as a difference.
QStringList storedKeys(const zor::param::Param& param)
{
    QStringList keys;
    for (const zor::param::Param* child : param.children()) {
        const QString name = child->objectName();
        if (!name.startsWith(QLatin1String("inputWatcher_")) && !name.endsWith(QLatin1String("_ui")))
            keys << name;
    }
    return keys;
}

// Opens a transaction of its own for the read. The tests call it while their own guard is alive,
// so the two nest, and the number is copied out before the inner one ends.
double lengthOf(const Probe& probe)
{
    Transaction guard;
    return probe.length->get().value();
}

double widthOf(const Probe& probe)
{
    Transaction guard;
    return probe.width->get().value();
}

// A wedge whose two heights differ without a cut angle, which the focal-law library refuses.
class UnevenWedge : public Wedge
{
    ZOR_PARAM_TYPE_NAMES(UnevenWedge, Wedge)

public:
    using Wedge::Wedge;
    int classType() const override { return 2; }
    // Returns true although the heights 10 and 5 disagree, so the probe goes on to build its
    // geometry and the refusal arises there rather than in the wedge.
    bool fillFlcWedge(zor::flc::ProbeSetup& setup) const override
    {
        setup.wedge.height = 10;
        setup.wedge.backHeight = 5;
        return true;
    }
};

// The comma expression registers the class during static initialisation and then yields true,
// which gives the constant its value. Without the registration the wedge holder could not make an
// UnevenWedge from its type name, as refusedGeometryIsLoggedAndLeavesNoPoints asks it to.
[[maybe_unused]] const bool unevenRegistered =
    (zor::param::FactoryT<Wedge>::instance().registerClass(UnevenWedge::staticTypeName(),
                                                           &zor::param::createParam<UnevenWedge>),
     true);

} // namespace

TEST(ProbeKindsTest, newConfigurationHoldsOneNamedLinearArray)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    EXPECT_EQ(probe->typeName(), QStringLiteral("config::Probe1d"));
    EXPECT_EQ(probe->nbElementsDim1->get().value(), 32u);
    EXPECT_EQ(probe->nbElementsDim2->get().value(), 1u);
    EXPECT_EQ(probe->nbElements->get().value(), 32u);
    // Length and width are derived values, compared with a tolerance of 1e-9 because they come
    // from floating-point sums.
    EXPECT_NEAR(lengthOf(*probe), 31.962, 1e-9);
    EXPECT_NEAR(widthOf(*probe), 29.2, 1e-9);
    EXPECT_EQ(probe->uiNameShort(), QStringLiteral("P0 - Phased-Array 1D"));
    EXPECT_EQ(probe->manufacturer.get().value(), QStringLiteral("Dravik"));
    // The comparison covers the order as well as the names: rotationZ stands before rotationY, and
    // translate and rotate come after the single components.
    EXPECT_EQ(storedKeys(*probe->wedgePos),
              (QStringList{"masterProbeName", "slavePositionMode", "probeCenterSpacing", "indexOffset", "scanOffset",
                           "translateX", "translateY", "translateZ", "rotationX", "rotationZ", "rotationY", "translate",
                           "rotate"}));
    EXPECT_DOUBLE_EQ(probe->wedgePos->rotationZ.get().value(), 90);
    EXPECT_TRUE(probe->isValid());
}

TEST(ProbeKindsTest, eachKindMakesItsPresets)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Config& config = open.file->config();
    setUp(config, {"config::Probe2d", "config::ProbeMono", "config::ProbeMonoCircular"}, {});
    Transaction guard;
    Probe* matrix = probeAt(config, 0);
    EXPECT_EQ(matrix->nbElements->get().value(), 64u);
    EXPECT_NEAR(matrix->elementPitchDim2->get().value(), 12, 1e-12);
    // The matrix has twice the 32 elements of the new file's linear array, and its width exceeds
    // that array's 29.2 by exactly one second-dimension pitch: 29.2 + 12 = 41.2.
    EXPECT_NEAR(widthOf(*matrix), 41.2, 1e-9);
    EXPECT_TRUE(matrix->is2d());
    EXPECT_FALSE(matrix->isMono());

    Probe* mono = probeAt(config, 1);
    EXPECT_TRUE(mono->isMono());
    EXPECT_EQ(mono->nbElementsDim1->get().value(), 1u);
    // With both offsets at zero there is no margin around the single element, so the probe's
    // length and width below are bare element sizes, 0.762 by 12.
    EXPECT_DOUBLE_EQ(mono->elementOffsetDim1->get().value(), 0);
    EXPECT_DOUBLE_EQ(mono->elementOffsetDim2->get().value(), 0);
    EXPECT_DOUBLE_EQ(mono->elementPitchDim1->get().value(), 0);
    EXPECT_NEAR(lengthOf(*mono), 0.762, 1e-12);
    EXPECT_NEAR(widthOf(*mono), 12, 1e-12);

    Probe* circular = probeAt(config, 2);
    EXPECT_EQ(int(circular->shape.get().value()), 1);
    // A circular element is as wide as it is long: the width is 0.762 here, where the plain
    // single-element probe has 12. The first size is therefore labelled as a diameter.
    EXPECT_NEAR(widthOf(*circular), 0.762, 1e-12);
    EXPECT_EQ(circular->elementSizeDim1->uiNameShort(), QStringLiteral("Elmt Diameter"));
    EXPECT_EQ(mono->elementSizeDim1->uiNameShort(), QStringLiteral("Elmt Size Dim 1"));
}

TEST(ProbeKindsTest, circularSecondSizeFollowsTheFirstUnlessLockedOrTooClose)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Config& config = open.file->config();
    setUp(config, {"config::ProbeMonoCircular"}, {});
    Transaction guard;
    Probe* probe = probeAt(config, 0);
    probe->elementSizeDim1->setValue(Length(6.35));
    EXPECT_DOUBLE_EQ(probe->elementSizeDim2->get().value(), 6.35);
    // A step of 5e-10 is too small to be passed on, so the second size stays at 6.35.
    // EXPECT_DOUBLE_EQ can tell the two apart, since it allows only a few units in the last place,
    // about 1e-15 at this magnitude.
    probe->elementSizeDim1->setValue(Length(6.35 + 5e-10));
    EXPECT_DOUBLE_EQ(probe->elementSizeDim2->get().value(), 6.35);
    // Once locked, the second size no longer follows: the first goes to 3 and the second keeps
    // 6.35.
    probe->elementSizeDim2->setLockState(zor::param::Param::LOCKED);
    probe->elementSizeDim1->setValue(Length(3));
    EXPECT_DOUBLE_EQ(probe->elementSizeDim2->get().value(), 6.35);
}

TEST(ProbeKindsTest, dualCrystalReplacesTheProbeInPlaceOnce)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Config& config = open.file->config();
    // The array to be replaced stands between two others, so a replacement appended at the end, or
    // given a new name, would be noticed.
    setUp(config, {"config::ProbeMono", "config::Probe1d", "config::ProbeMono"}, {});
    {
        Transaction guard;
        EXPECT_TRUE(
            probeAt(config, 1)->userType.setValue(ProbeUserTypeValue(zor::enums::Probe::UserType::DUAL_CRYSTAL)));
        // The change is committed and its block closed before the probe is looked up again. The
        // probe must be fetched anew by index, because the object at that place is now of another
        // class.
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    Probe* probe = probeAt(config, 1);
    // The replacement keeps the name and the index of the probe it took over from, while its
    // class, shape and element count are those of a circular single-element probe.
    EXPECT_EQ(probe->objectName(), QStringLiteral("probe2"));
    EXPECT_EQ(probe->typeName(), QStringLiteral("config::ProbeMonoCircular"));
    EXPECT_TRUE(bool(probe->isMonoDualCrystal.get()));
    EXPECT_EQ(int(probe->shape.get().value()), 1);
    EXPECT_EQ(probe->nbElements->get().value(), 1u);
    EXPECT_EQ(int(probe->userType.get().value()), zor::enums::Probe::UserType::DUAL_CRYSTAL);
    // After the replacement both further requests are turned down: the same type again, and a
    // change to a matrix array.
    EXPECT_FALSE(probe->userType.setValue(ProbeUserTypeValue(zor::enums::Probe::UserType::DUAL_CRYSTAL)));
    EXPECT_FALSE(probe->userType.setValue(ProbeUserTypeValue(zor::enums::Probe::UserType::PHASED_ARRAY_2D)));
}

TEST(ProbeKindsTest, offeredUserTypesFollowTheProductQuantities)
{
    struct Case
    {
        QHash<QString, QVariant> profile;
        QList<int> offered;
    };
    // The numbers are the user types on offer. A phased-array quantity of zero removes 0, a
    // conventional quantity of zero removes 2, 3 and 4, and an empty profile leaves the four of
    // them.
    const Case cases[] = {
        {{}, {0, 2, 3, 4}},
        {{{"limitsPA/probeQtyMax", 0}}, {2, 3, 4}},
        {{{"limitsUT/probeQtyMax", 0}}, {0}},
    };
    for (const Case& c : cases) {
        const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
        Config& config = open.file->config();
        setProfile(config, c.profile, true);
        Transaction guard;
        QList<int> offered;
        for (const auto& choice : probeAt(config, 0)->userType.enumValues(true))
            offered << int(choice.second.value<zor::enums::Probe::UserType::E>());
        // The lists are compared in order, and the profile keys are printed on failure to tell
        // which case it was.
        EXPECT_EQ(offered, c.offered) << c.profile.keys().join(',').toStdString();
    }
}

TEST(ProbeKindsTest, matrixProbeIsValidAndNamedByItsPosition)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Config& config = open.file->config();
    setChecks(*open.file, true);
    setUp(config, {"config::Probe2d"}, {});
    Transaction guard;
    Probe* probe = probeAt(config, 0);
    EXPECT_EQ(probe->typeName(), QStringLiteral("config::Probe2d"));
    // Built from an empty literal, the string starts as empty but not null; the check may then
    // fill it with the reason that is printed on failure.
    QString reason(QLatin1String(""));
    EXPECT_TRUE(probe->userType.isValid(reason)) << reason.toStdString();
    // A matrix probe is named by its position alone, whereas the linear array at the same position
    // reads "P0 - Phased-Array 1D".
    EXPECT_EQ(probe->uiNameShort(), QStringLiteral("P0"));
    setChecks(*open.file, false);
}

TEST(ProbeKindsTest, productWithoutAModeRefusesItsProbes)
{
    struct Case
    {
        const char* key;
        const char* probeClass;
        QString refusal;
    };
    // A null refusal marks a case in which the probe is accepted. Each limit is paired with a
    // probe of its own mode and one of the other, which shows that a scan quantity of zero refuses
    // only the mode it belongs to.
    const Case cases[] = {
        {"limitsPA/scanQtyMax", "config::Probe1d", "This product does not support Phased Array setups."},
        {"limitsPA/scanQtyMax", "config::ProbeMono", QString()},
        {"limitsUT/scanQtyMax", "config::ProbeMono", "This product does not support Mono Element setups."},
        {"limitsUT/scanQtyMax", "config::Probe1d", QString()},
    };
    for (const Case& c : cases) {
        const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
        Config& config = open.file->config();
        // The probe is made before the profile is limited, so what is tested is how an existing
        // probe judges itself afterwards.
        setUp(config, {QString::fromLatin1(c.probeClass)}, {});
        setProfile(config, {{QString::fromLatin1(c.key), 0}});
        Transaction guard;
        QString reason(QLatin1String(""));
        const int answer = probeAt(config, 0)->validate(reason);
        EXPECT_EQ(answer, c.refusal.isNull() ? 1 : 0) << c.key << " " << c.probeClass;
        EXPECT_EQ(reason, c.refusal.isNull() ? QString(QLatin1String("")) : c.refusal);
    }
}

TEST(ProbeTest, probeWithoutWedgeThrowsAndTransformsByTheIdentity)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    // With its wedge in place the probe answers normally; the exception further down is thus due
    // to the removal alone.
    EXPECT_NO_THROW(probe->wedge());
    probe->wedgeHolder->removeChild();
    try {
        probe->wedge();
        FAIL() << "no exception";
    } catch (const Wedge::WedgeNotFoundException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Probe %1 currently has no wedge!").arg(probe->objectName()));
        EXPECT_EQ(e.severity(), 4);
    }
    const int level = HLogger::runTimeLevel();
    // The level is lowered to Trace while messages are counted. The previous level is put back
    // after the capture's block has ended.
    HLogger::setRunTimeLevel(HLogger::Trace);
    {
        ErrorCapture errors;
        const zor::param::TransformStack stack = probe->transform(0);
        EXPECT_EQ(stack.head(), zor::param::TransformStack::identity().head());
        // A second call must log again: the expected count of 2 shows that the message is not
        // limited to its first occurrence.
        probe->transform(0);
        EXPECT_EQ(
            errors.count("zor::config::Probe::transform(zor::param::Context) const could not get my wedge object"), 2);
    }
    HLogger::setRunTimeLevel(level);
    guard.validateAndCommitOrCancel();
}

TEST(ProbeTest, classNamesByValue)
{
    EXPECT_EQ(Probe::classNameOf(ProbeClassValue(zor::enums::Probe::Class::PROBE)), QStringLiteral("config::Probe"));
    EXPECT_EQ(Probe::classNameOf(ProbeClassValue(zor::enums::Probe::Class::PROBE_MONO_CIRCULAR)),
              QStringLiteral("config::ProbeMonoCircular"));
    try {
        // The value 5 has no class assigned. The lookup throws with severity 5 and quotes the
        // value's own text in the message instead of returning an empty name.
        Probe::classNameOf(ProbeClassValue(zor::enums::Probe::Class::E(5)));
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.severity(), 5);
        EXPECT_TRUE(e.message().contains(QStringLiteral(" no class defined for enum value \"") +
                                         ProbeClassValue(zor::enums::Probe::Class::E(5)).toString() + QLatin1Char('"')))
            << e.message().toStdString();
    }
}

TEST(ProbeTest, focalLawBlockRefusesAnInvalidFrequencyAndWritesMegahertz)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    zor::flc::ProbeSetup setup;
    ASSERT_TRUE(probe->fillFlcProbe(setup));
    EXPECT_DOUBLE_EQ(setup.frequency, 5);
    EXPECT_EQ(setup.nbElements, 32u);
    // The gap is what the pitch leaves beside an element: 0.8 - 0.762 = 0.038.
    EXPECT_NEAR(setup.gapDim1, 0.8 - 0.762, 1e-12);
    EXPECT_DOUBLE_EQ(setup.elementOffsetDim2, 8.6);
    probe->frequency.setValue(zor::datatype::Frequency(100));
    zor::flc::ProbeSetup refused;
    // 7 is a marker. Finding it unchanged after the refusal shows that a probe with an invalid
    // frequency leaves the caller's block as it was.
    refused.nbElements = 7;
    EXPECT_FALSE(probe->fillFlcProbe(refused));
    EXPECT_EQ(refused.nbElements, 7u);
    guard.validateAndCommitOrCancel();
}

TEST(ProbeTest, probeOnWedgeGeometryHasOnePointPerElement)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    EXPECT_EQ(probe->flcProbeWedge3D->get().elements.size(), 32);
    QString reason(QLatin1String(""));
    EXPECT_NE(probe->flcProbeWedge3D->validate(reason), 0) << reason.toStdString();
    // Changing the element count makes the stored points out of date, and the next read, still in
    // the same transaction, gives 16 of them instead of 32.
    probe->nbElementsDim1->setValue(zor::BaseType<unsigned int>(16u));
    EXPECT_EQ(probe->flcProbeWedge3D->get().elements.size(), 16);
    guard.validateAndCommitOrCancel();
}

TEST(ProbeTest, refusedGeometryIsLoggedAndLeavesNoPoints)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Transaction guard;
    Probe* probe = probeAt(open.file->config(), 0);
    // Establishes that the points exist first, so the empty list found later is known to come from
    // the exchanged wedge.
    ASSERT_EQ(probe->flcProbeWedge3D->get().elements.size(), 32);
    const int level = HLogger::runTimeLevel();
    HLogger::setRunTimeLevel(HLogger::Trace);
    {
        ErrorCapture errors;
        probe->wedgeHolder->replaceChild(probe->wedge(), UnevenWedge::staticTypeName());
        // This read triggers the recalculation that fails, so it has to happen while the capture
        // is alive. The failure is logged and yields an empty list; it does not reach the reader
        // as an exception.
        EXPECT_TRUE(probe->flcProbeWedge3D->get().elements.isEmpty());
        EXPECT_EQ(errors.count("virtual bool FlcProbeWedge3D::recalculate() constHFlcProbe ctor exception: "), 1)
            << errors.text();
        // Unlike the read above, this call needs a last element and throws when there are no
        // points.
        EXPECT_THROW(probe->lastElementOnCurvedContact(), zor::Exception);
    }
    HLogger::setRunTimeLevel(level);
    QString reason(QLatin1String(""));
    EXPECT_EQ(probe->flcProbeWedge3D->validate(reason), 0);
    EXPECT_EQ(reason, QStringLiteral("Probe or Wedge is not valid."));
    guard.validateAndCommitOrCancel();
}

TEST(ProbeTest, lastElementIsCarriedOntoTheCircleOfThePartRadius)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Config& config = open.file->config();
    Transaction guard;
    config.part().diameter.setValue(Length(200));
    Probe* probe = probeAt(config, 0);
    probe->wedge()->length.setValue(Length(40));
    const zor::math::Point3d last = probe->flcProbeWedge3D->get().elements.last().centre;
    const zor::math::Point3d onCircle = probe->lastElementOnCurvedContact();
    // The circle has the part's radius, 200 / 2 = 100, and its centre lies above the middle of the
    // 40 long wedge, at x = 20. Its height is sqrt(10000 - 400), about 97.98, which makes the
    // circle pass through both ends of the wedge's base at x = 0 and x = 40.
    const zor::math::Point3d centre(20, last.y(), std::sqrt(100.0 * 100.0 - 20.0 * 20.0));
    EXPECT_NEAR((onCircle - centre).norm(), 100, 1e-9);
    EXPECT_DOUBLE_EQ(onCircle.y(), last.y());
    // On the ray from the centre through the element.
    EXPECT_NEAR((onCircle - centre).normalized().dot((last - centre).normalized()), 1, 1e-12);
    guard.validateAndCommitOrCancel();
}

TEST(ProbeTest, oldMonoProbeMovesItsSideOffsetIntoTheWedge)
{
    struct Case
    {
        const char* probeClass;
        const char* version;
        double sideDistance;
        double offset;
    };
    // The stored side distance is 10 and the stored offset 5. A single-element probe of version 2
    // adds them, giving 15 and an offset of 0. From version 3 on the distance stays 10 and the
    // stored offset is not taken over. An array keeps both values as they are, even at version 2.
    const Case cases[] = {
        {"config::ProbeMono", "2", 15, 0},
        {"config::ProbeMono", "3", 10, 0},
        {"config::ProbeMono", "4", 10, 0},
        {"config::Probe1d", "2", 10, 5},
    };
    for (const Case& c : cases) {
        const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
        Config& config = open.file->config();
        setUp(config, {QString::fromLatin1(c.probeClass)}, {});
        Transaction guard;
        Probe* probe = probeAt(config, 0);
        // A bare probe's wedge has no side distance to keep.
        probe->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::E(2)));
        ParamDoc doc(probe);
        QDomElement element = doc.documentElement();
        element.setAttribute(QStringLiteral("ver"), QString::fromLatin1(c.version));
        // A disabled leaf writes no element: older files had one.
        QDomElement offset = element.firstChildElement(QStringLiteral("elementOffsetDim2"));
        if (offset.isNull())
            offset = element.appendChild(doc.createElement(QStringLiteral("elementOffsetDim2"))).toElement();
        offset.setAttribute(QStringLiteral("leafValue"), QStringLiteral("5"));
        // The element below "wedge" is taken by position, so its name does not matter.
        QDomElement side = element.firstChildElement(QStringLiteral("wedge"))
                               .firstChildElement()
                               .firstChildElement(QStringLiteral("probeSideDistance"));
        // Setting an attribute on a null element has no effect in Qt, so a missing side distance
        // has to stop the test here.
        ASSERT_FALSE(side.isNull());
        side.setAttribute(QStringLiteral("leafValue"), QStringLiteral("10"));
        // Reads the edited element back into the very probe it was written from; the version
        // attribute decides whether the offset is moved.
        probe->fromElement(element);
        EXPECT_DOUBLE_EQ(probe->wedge()->probeSideDistance.get().value(), c.sideDistance) << c.probeClass << c.version;
        EXPECT_DOUBLE_EQ(probe->elementOffsetDim2->get().value(), c.offset) << c.probeClass << c.version;
        guard.validateAndCommitOrCancel();
    }
}
