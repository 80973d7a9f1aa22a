/*
 * Checks the wedge position as a parameter group: what it stores, its type names and texts, how it
 * reads older and newer XML, and which rotations it accepts. The XML tests build an element with
 * positionElement() and pass it to fromElement(), then read the leaves. The rotation tests set a
 * value inside a transaction and ask refusal() for the reason. Range and validation are separate
 * checks here: a value can lie in the range and still be refused, or lie outside it and pass.
 */
#include "config/ConfigEnvironment.h"
#include "config/PartTestKit.h"
#include "config/ProbeTestKit.h"
#include "config/WedgePositionTestKit.h"

#include "param/ParamDoc.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/VersionException.h"

#include <QDomDocument>
#include <QDomElement>
#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::ParamDoc;
using zor::param::Transaction;
using Angle = zor::datatype::Angle;
using Geometry = zor::enums::Part::Geometry;
using Surface = zor::enums::Wedge::ContactSurface;
using WedgeKind = zor::enums::Wedge::Type;

namespace {

// A wedge position element of that version holding these leaf values.
QDomElement positionElement(QDomDocument& document, const QString& version,
                            const QList<QPair<QString, QString>>& leaves)
{
    QDomElement element = document.createElement(QStringLiteral("wedgePos"));
    // An empty version leaves the attribute out altogether, which is how the tests build an
    // element without a version.
    if (!version.isEmpty())
        element.setAttribute(QStringLiteral("ver"), version);
    for (const auto& leaf : leaves) {
        QDomElement child = document.createElement(leaf.first);
        child.setAttribute(QStringLiteral("leafValue"), leaf.second);
        element.appendChild(child);
    }
    document.appendChild(element);
    return element;
}

QString refusal(const zor::param::Param& param)
{
    // validate() returns 0 for a refused value and writes its reason here. An accepted value gives
    // a null string, so a test expects QString() for it.
    QString reason(QLatin1String(""));
    Transaction guard;
    return param.validate(reason) == 0 ? reason : QString();
}

} // namespace

TEST(WedgePositionGroupTest, storesSelectionModeOffsetsAndRotationUnderVersionTwo)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Probe* probe = probeAt(open.file->config(), 0);
    {
        Transaction guard;
        place(*probe->wedgePos, 12, -7, 45);
        guard.validateAndCommitOrCancel();
    }
    Transaction guard;
    // Only the inputs are written: the spacing is run-time state, the rest is computed.
    EXPECT_EQ(ParamDoc(probe->wedgePos, ParamDoc::normal).toByteArray(),
              QByteArray("<!DOCTYPE NorrelParameters>\n"
                         "<wedgePos ver=\"2\">\n"
                         " <masterProbeName leafValue=\"\"/>\n"
                         " <slavePositionMode leafValue=\"Facing\"/>\n"
                         " <indexOffset leafValue=\"12\"/>\n"
                         " <scanOffset leafValue=\"-7\"/>\n"
                         " <rotationZ leafValue=\"45\"/>\n"
                         "</wedgePos>\n"));
    // The tree lists the rotation about z before the one about y.
    const QStringList keys = keysOf(*probe->wedgePos);
    // Position in the list counts, not only presence: the two keys must stand directly next to
    // each other.
    EXPECT_EQ(keys.indexOf(QStringLiteral("rotationZ")) + 1, keys.indexOf(QStringLiteral("rotationY")));
}

TEST(WedgePositionGroupTest, eachChildClassHasItsOwnTypeName)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    const WedgePosition& p = *probeAt(open.file->config(), 0)->wedgePos;
    // The names are compared as text because each nested class needs a name of its own; one that
    // inherits its base's name would fail here.
    const QList<QPair<const zor::param::Param*, const char*>> cases{
        {&p, "config::WedgePosition"},
        {&p.masterProbeName, "config::WedgePosition::MasterProbeName"},
        {&p.slavePositionMode, "config::WedgePosition::SlavePositionMode"},
        {&p.probeCenterSpacing, "config::WedgePosition::ProbeCenterSpacing"},
        {&p.indexOffset, "config::WedgePosition::IndexOffset"},
        {&p.scanOffset, "config::WedgePosition::ScanOffset"},
        {&p.translateX, "config::WedgePosition::TranslateX"},
        {&p.translateY, "config::WedgePosition::TranslateY"},
        {&p.translateZ, "config::WedgePosition::TranslateZ"},
        {&p.rotationX, "config::WedgePosition::RotationX"},
        {&p.rotationZ, "config::WedgePosition::RotationZ"},
        {&p.rotationY, "config::WedgePosition::RotationY"},
        {&p.translate, "config::WedgePosition::MatrixTranslate"},
        {&p.rotate, "config::WedgePosition::MatrixRot"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.first->typeName(), QLatin1String(c.second));
    // The path is that of the base input leaf with the class name added in square brackets.
    EXPECT_EQ(p.rotationZ.typePath(),
              zor::param::LeafInput<Angle>::staticTypePath() + QStringLiteral("[config::WedgePosition::RotationZ]"));
}

TEST(WedgePositionGroupTest, textsNumberTheProbeFromOne)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    setUp(config, {"config::Probe1d", "config::Probe1d"}, {});
    // The second probe has index 1 and must appear as "W2" or "Wedge 2" in the texts.
    const WedgePosition& p = *probeAt(config, 1)->wedgePos;
    using P = zor::param::Param;
    const int shortLive = P::WP_SHORTMENU_VISIBLE | P::WP_LIVE_UPDATED;
    struct Case
    {
        const P* param;
        const char* shortName;
        const char* longName;
        // A null page means that the help file is not checked for that row.
        const char* page;
        int flags;
    };
    const Case cases[] = {
        {&p.masterProbeName, "W2 Follows", "W2 Follows", "help/en/geometry_follows.html", P::WP_SHORTMENU_VISIBLE},
        {&p.slavePositionMode, "Positioning", "Positioning Mode", nullptr, P::WP_SHORTMENU_VISIBLE},
        {&p.probeCenterSpacing, "W2 Spacing/PCS", "W2 Probe Center Spacing", "help/en/geometry_pcs.html", shortLive},
        {&p.indexOffset, "W2 Index Off.", "Wedge 2 Index Offset", "help/en/geometry_probe_scan_index_offset.html",
         shortLive},
        {&p.scanOffset, "W2 Scan Off.", "Wedge 2 Scan Offset", "help/en/geometry_probe_scan_index_offset.html",
         shortLive},
        {&p.translateX, "Translate X", "Translate X", "help/en/geometry_probe_scan_index_offset.html", shortLive},
        {&p.translateZ, "Translate Z", "Translate Z", "help/en/geometry_probe_scan_index_offset.html",
         P::WP_LIVE_UPDATED},
        {&p.rotationX, "X Rotation", "X Rotation", "help/en/geometry_probe_rotation.html", P::WP_LIVE_UPDATED},
        {&p.rotationZ, "W2 Rotation", "Wedge 2 Rotation", "help/en/geometry_probe_rotation.html", shortLive},
        {&p.rotationY, "Y Rotation", "Y Rotation", "help/en/geometry_probe_rotation.html", P::WP_LIVE_UPDATED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortName);
        EXPECT_EQ(c.param->uiNameShort(), QString::fromUtf8(c.shortName));
        EXPECT_EQ(c.param->uiNameLong(), QString::fromUtf8(c.longName));
        if (c.page) {
            EXPECT_EQ(c.param->helpFile(), QLatin1String(c.page));
        }
        // The whole set of flags is compared, so an extra flag fails just as a missing one does.
        // Translate Z, for instance, is live but not in the short menu, unlike Translate X.
        EXPECT_EQ(int(c.param->widgetProperties()), c.flags);
    }
    EXPECT_EQ(p.masterProbeName.helpString(), QStringLiteral("The probe to follow."));
    EXPECT_EQ(p.rotationZ.decimals(), 1);
    EXPECT_EQ(p.rotationY.decimals(), 2);
}

TEST(WedgePositionXmlTest, versionOneTranslationsBecomeTheOffsetsAndItsRotationsAreIgnored)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    WedgePosition& p = *probeAt(open.file->config(), 0)->wedgePos;
    // The decimal point is read as a point whatever the user's locale.
    const QLocale previous;
    // German writes a decimal comma, so reading 12.5 through the default locale could fail or give
    // another number. The old locale is put back right after the load because it applies to the
    // whole program.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QDomDocument document;
    // Version 1 stored results rather than inputs. Its x and y translations become the index and
    // scan offsets and its z rotation is kept, while the 9, 30 and 40 are dropped and computed
    // anew, giving 0 on a plate.
    const QDomElement element = positionElement(document, QStringLiteral("1"),
                                                {{"translateX", "12.5"},
                                                 {"translateY", "-3"},
                                                 {"translateZ", "9"},
                                                 {"rotationX", "30"},
                                                 {"rotationY", "40"},
                                                 {"rotationZ", "45"}});
    Transaction guard;
    p.fromElement(element);
    QLocale::setDefault(previous);
    EXPECT_DOUBLE_EQ(valueOf(p.indexOffset), 12.5);
    EXPECT_DOUBLE_EQ(valueOf(p.scanOffset), -3);
    EXPECT_DOUBLE_EQ(valueOf(p.rotationZ), 45);
    EXPECT_DOUBLE_EQ(valueOf(p.translateX), 12.5);
    EXPECT_DOUBLE_EQ(valueOf(p.translateZ), 0);
    EXPECT_DOUBLE_EQ(valueOf(p.rotationX), 0);
    EXPECT_DOUBLE_EQ(valueOf(p.rotationY), 0);
    // The stored document is not changed.
    EXPECT_TRUE(element.firstChildElement(QStringLiteral("indexOffset")).isNull());
    EXPECT_FALSE(element.firstChildElement(QStringLiteral("translateX")).isNull());
}

TEST(WedgePositionXmlTest, versionOneTranslationThatIsNoNumberReadsZero)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    WedgePosition& p = *probeAt(open.file->config(), 0)->wedgePos;
    Transaction guard;
    // Starts from offsets other than zero, so that a zero afterwards proves the bad text was read
    // as zero and not skipped.
    place(p, 5, 6, 90);
    // An element without a version is treated like version 1, so both take the same conversion.
    for (const QString& version : {QStringLiteral("1"), QString()}) {
        QDomDocument document;
        // "nan" needs its own row: number parsers can accept it, and a NaN offset would spread
        // into the computed values.
        p.fromElement(positionElement(document, version, {{"translateX", "twelve"}, {"translateY", "nan"}}));
        EXPECT_DOUBLE_EQ(valueOf(p.indexOffset), 0);
        EXPECT_DOUBLE_EQ(valueOf(p.scanOffset), 0);
    }
}

TEST(WedgePositionXmlTest, laterVersionAppliesUnchangedAloneButIsRefusedInAProbe)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Probe* probe = probeAt(open.file->config(), 0);
    WedgePosition& p = *probe->wedgePos;
    Transaction guard;
    QDomDocument document;
    // Both names are present on purpose. The conversion from version 1 would turn the 12.5 into
    // the index offset; a later version skips it, so the stored 4 counts.
    p.fromElement(positionElement(document, QStringLiteral("3"), {{"translateX", "12.5"}, {"indexOffset", "4"}}));
    EXPECT_DOUBLE_EQ(valueOf(p.indexOffset), 4);

    const ParamDoc probeDocument(probe, ParamDoc::normal);
    QDomElement probeElement = probeDocument.documentElement();
    // The probe's document is otherwise valid, and only the version of the nested position is
    // raised. The exception must therefore come from that child and pass out through the probe's
    // own fromElement().
    probeElement.firstChildElement(QStringLiteral("wedgePos")).setAttribute(QStringLiteral("ver"), QStringLiteral("3"));
    EXPECT_THROW(probe->fromElement(probeElement), zor::VersionException);
}

TEST(WedgePositionXmlTest, versionThatIsNoNumberReadsAsTheFirstVersion)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    WedgePosition& p = *probeAt(open.file->config(), 0)->wedgePos;
    Transaction guard;
    QDomDocument document;
    // The level is shared by the whole program, so it is saved here and restored after the
    // capture.
    const int level = HLogger::runTimeLevel();
    HLogger::setRunTimeLevel(HLogger::Trace);
    {
        const ErrorCapture errors;
        p.fromElement(positionElement(document, QStringLiteral("two"), {{"translateX", "4"}}));
        // Exactly one message: the bad version is reported once and the load goes on.
        EXPECT_EQ(errors.count("could not resolve version attribute of DOM element"), 1);
    }
    HLogger::setRunTimeLevel(level);
    // The 4 was given as translateX, so finding it in the index offset shows that the element was
    // converted as version 1.
    EXPECT_DOUBLE_EQ(valueOf(p.indexOffset), 4);
}

TEST(WedgePositionGroupTest, translationsOffsetsAndSpacingMoveInHalfMillimetres)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    const WedgePosition& p = *probeAt(open.file->config(), 0)->wedgePos;
    Transaction guard;
    // The casts to the common base give the list a single element type, which the three different
    // leaf classes would not have.
    for (const WedgePosition::Translation* leaf : {static_cast<const WedgePosition::Translation*>(&p.translateX),
                                                   static_cast<const WedgePosition::Translation*>(&p.translateY),
                                                   static_cast<const WedgePosition::Translation*>(&p.translateZ)}) {
        SCOPED_TRACE(leaf->objectName().toStdString());
        EXPECT_DOUBLE_EQ(leaf->defaultValue().value(), 0);
        EXPECT_DOUBLE_EQ(leaf->min().value(), -1000);
        EXPECT_DOUBLE_EQ(leaf->max().value(), 1000);
        EXPECT_DOUBLE_EQ(leaf->step().value(), 0.5);
    }
    EXPECT_DOUBLE_EQ(p.indexOffset.step().value(), 0.5);
    EXPECT_DOUBLE_EQ(p.scanOffset.step().value(), 0.5);
    EXPECT_DOUBLE_EQ(p.indexOffset.defaultValue().value(), 0);
    EXPECT_DOUBLE_EQ(p.probeCenterSpacing.defaultValue().value(), 0);
    // A spacing is a distance and starts at 0, while the offsets may go either way.
    EXPECT_DOUBLE_EQ(p.probeCenterSpacing.min().value(), 0);
    EXPECT_DOUBLE_EQ(p.probeCenterSpacing.step().value(), 0.5);
    // The mode concerns a following probe only, and this one has no master.
    EXPECT_FALSE(p.slavePositionMode.isShown());
}

TEST(WedgeRotationTest, plateRotationIsNinetyWithinPlusOrMinus359InHalfDegrees)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    const WedgePosition& p = *probeAt(open.file->config(), 0)->wedgePos;
    Transaction guard;
    EXPECT_DOUBLE_EQ(valueOf(p.rotationZ), 90);
    EXPECT_DOUBLE_EQ(p.rotationZ.min().value(), -359);
    EXPECT_DOUBLE_EQ(p.rotationZ.max().value(), 359);
    EXPECT_DOUBLE_EQ(p.rotationZ.step().value(), 0.5);
    // The ends of the range allow a deviation of 5e-10, so rounding does not push an end value
    // out, while 359.1 is clearly outside.
    EXPECT_TRUE(p.rotationZ.isInRange(Angle(359 + 5e-10)));
    EXPECT_TRUE(p.rotationZ.isInRange(Angle(-359 - 5e-10)));
    EXPECT_FALSE(p.rotationZ.isInRange(Angle(359.1)));
    EXPECT_DOUBLE_EQ(valueOf(p.indexOffset), 0);
    EXPECT_DOUBLE_EQ(valueOf(p.scanOffset), 0);
    EXPECT_DOUBLE_EQ(p.indexOffset.max().value(), 1000);
    EXPECT_DOUBLE_EQ(p.scanOffset.min().value(), -1000);
}

TEST(WedgeRotationTest, pipeRotationFollowsTheWeldAndTheWedgeFace)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Config& config = open.file->config();
    Probe* probe = probeAt(config, 0);
    WedgePosition& p = *probe->wedgePos;
    // The two texts belong to the two rotation families: across the pipe for a circumferential
    // face, along it for an axial one.
    const QString across = QStringLiteral("%1° is an invalid value. Rotation must be -90° or 90°.");
    const QString along = QStringLiteral("%1° is an invalid value. Rotation must be 0°, -180° or 180°.");
    Transaction guard;
    shapePart(config, Geometry::OUTSIDE_PIPE);
    fitWedge(probe, WedgeKind::ANGULAR, Surface::CIRCUMFERENCE_CONCAVE);
    EXPECT_DOUBLE_EQ(p.rotationZ.defaultValue().value(), 90);
    EXPECT_DOUBLE_EQ(p.rotationZ.min().value(), -90);
    EXPECT_DOUBLE_EQ(p.rotationZ.max().value(), 90);
    // A step of 180 leads straight from -90 to 90, so stepping does not stop at a value that would
    // be refused.
    EXPECT_DOUBLE_EQ(p.rotationZ.step().value(), 180);
    // 270 is the same direction as -90, and -270 the same as 90. They validate although they lie
    // beyond the range of -90 to 90.
    for (const double accepted : {90.0, -90.0, 270.0, -270.0}) {
        p.rotationZ.setValue(Angle(accepted));
        EXPECT_EQ(refusal(p.rotationZ), QString()) << accepted;
    }
    p.rotationZ.setValue(Angle(0));
    EXPECT_EQ(refusal(p.rotationZ), across.arg(0));

    fitWedge(probe, WedgeKind::ANGULAR, Surface::AXIAL_CONCAVE);
    EXPECT_DOUBLE_EQ(p.rotationZ.defaultValue().value(), 0);
    EXPECT_DOUBLE_EQ(p.rotationZ.min().value(), -180);
    EXPECT_DOUBLE_EQ(p.rotationZ.max().value(), 180);
    // Both signs of 180 are the same direction, and both are accepted.
    for (const double accepted : {0.0, 180.0, -180.0}) {
        p.rotationZ.setValue(Angle(accepted));
        EXPECT_EQ(refusal(p.rotationZ), QString()) << accepted;
    }
    p.rotationZ.setValue(Angle(90));
    EXPECT_EQ(refusal(p.rotationZ), along.arg(90));

    // A planar wedge keeps the plate's range, but the weld still decides what validates.
    fitWedge(probe, WedgeKind::ANGULAR, Surface::PLANAR);
    EXPECT_DOUBLE_EQ(p.rotationZ.max().value(), 359);
    EXPECT_TRUE(p.rotationZ.isInRange(Angle(45)));
    p.rotationZ.setValue(Angle(45));
    // The axial weld asks for a rotation across the pipe, so 45 is refused with that text even
    // though isInRange() has just accepted it.
    EXPECT_EQ(refusal(p.rotationZ), across.arg(45));
}

TEST(WedgeRotationTest, refusedRotationLeavesTheStoredValueAndReportsTheReason)
{
    const CheckedFile checked;
    Config& config = checked.file->config();
    Probe* probe = probeAt(config, 0);
    {
        Transaction guard;
        shapePart(config, Geometry::OUTSIDE_PIPE);
        fitWedge(probe, WedgeKind::FLAT, Surface::CIRCUMFERENCE_CONCAVE);
        // The valid state is committed first, so the refused change that follows has a stored
        // value of 90 to fall back to.
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // The display companion is checked too and may give its own reason first; so may the sectorial scan, which
    // the turn no longer lays across the pipe.
    const QString reason = refusalOf([&] { probe->wedgePos->rotationZ.setValue(Angle(0)); });
    EXPECT_TRUE(reason.contains(QStringLiteral("is an invalid value")) ||
                reason.contains(QStringLiteral("Rotation: 0.0° is not an allowed value.")) ||
                reason == QStringLiteral("Phased Array is not supported with these surface and wedge shapes"))
        << reason.toStdString();
    // A refusal must undo the change and not only report it.
    EXPECT_DOUBLE_EQ(valueOf(probe->wedgePos->rotationZ), 90);
}

TEST(WedgeRotationTest, predicatesNameTheRotationFamiliesWithinOneNanodegree)
{
    const OpenFile open(QStringLiteral("file1"), QString());
    Probe* probe = probeAt(open.file->config(), 0);
    WedgePosition& p = *probe->wedgePos;
    struct Case
    {
        double rotation;
        // The first four flags are single directions, taken modulo a full turn. The last two
        // combine them: across is plus or minus 90, along is 0 or 180. At 45 none of them holds.
        bool plus90, minus90, zero, half, across, along;
    };
    // Each value near a member follows one far from it, so that it is stored as it stands.
    const Case cases[] = {
        {45, false, false, false, false, false, false},        {90 + 5e-10, true, false, false, false, true, false},
        {-270, true, false, false, false, true, false},        {270 - 5e-10, false, true, false, false, true, false},
        {-90, false, true, false, false, true, false},         {0, false, false, true, false, false, true},
        {180, false, false, false, true, false, true},         {-180, false, false, false, true, false, true},
        {90 + 2e-9, false, false, false, false, false, false},
    };
    Transaction guard;
    fitWedge(probe, WedgeKind::ANGULAR, Surface::CIRCUMFERENCE_CONCAVE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        // The qualified call runs LeafT's own setValue and bypasses an override in a derived
        // class, so the tiny deviations are set directly.
        p.rotationZ.zor::param::LeafT<Angle>::setValue(Angle(c.rotation));
        EXPECT_EQ(p.isRotationPlus90(), c.plus90);
        EXPECT_EQ(p.isRotationMinus90(), c.minus90);
        EXPECT_EQ(p.isRotationZero(), c.zero);
        EXPECT_EQ(p.isRotation180(), c.half);
        EXPECT_EQ(p.isRotationAcross(), c.across);
        EXPECT_EQ(p.isRotationAlong(), c.along);
        // With a circumferential concave wedge only the rotation is left to decide, and -90 counts
        // as well as 90 despite the name.
        EXPECT_EQ(p.isCircumferentialConcaveAt90(), c.across);
    }
    fitWedge(probe, WedgeKind::ANGULAR, Surface::AXIAL_CONCAVE);
    p.rotationZ.setValue(Angle(90));
    // The rotation fits but the face is axial: the predicate needs both conditions.
    EXPECT_FALSE(p.isCircumferentialConcaveAt90());
}
