/*
 * Scans are built with the checks switched off and then asked directly whether they accept their
 * probes, wedges, part and product profile. The kit helpers put probes and scans into an open
 * file, a transaction holds the changes a case makes, and the scan answers with a verdict plus a
 * text written into the caller's string. Many cases cancel their transaction, so a refused state
 * does not reach the next case. The order runs from shared probe and channel rules through
 * mono-element connectors to sectorial surfaces, and two later tests look at when the sectorial
 * check is asked again. The expected texts are compared in full, so rewording a message breaks
 * tests here.
 */
#include "config/ConfigEnvironment.h"
#include "config/InspectionTestKit.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"
#include "config/WedgePositionTestKit.h"

#include "config/inspection/FullAperturePrAvailable.h"
#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/scan/SScan.h"
#include "config/scan/ScanMono.h"
#include "config/wedge/Wedge.h"
#include "device/UT.h"

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Transaction;
using Name = zor::BaseType<QString>;
using Flag = zor::BaseType<bool>;
using Connector = zor::enums::Probe::Connector;
using Surface = zor::enums::Wedge::ContactSurface;
using Laws = QVector<zor::flc::FocalLawTxRx>;
using Geometry = zor::enums::Part::Geometry;
using WedgeKind = zor::enums::Wedge::Type;
using Angle = zor::datatype::Angle;

namespace {

// Checks off, so that scans a check refuses can be built and asked directly.
class ScanValidationTest : public ::testing::Test
{
protected:
    // Validation is off from the start because several tests set up states that a commit with
    // checks on would refuse.
    ScanValidationTest()
        : open(QStringLiteral("validationFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {
        setChecks(*open.file, false);
    }

    // Gives a null string when the scan accepts and the refusal text otherwise. It opens its own
    // transaction, so callers use it outside theirs.
    static QString scanRefusal(const Scan* scan)
    {
        Transaction guard;
        // Empty but deliberately not null: a check that is handed a null string gives its verdict
        // and leaves the string null, so the text would be lost.
        QString reason(QLatin1String(""));
        return scan->validate(reason) == 0 ? reason : QString();
    }

    // Opens its own transaction, so tests call it before opening theirs. Within an open
    // transaction the connector is set directly instead, as the pulse-echo test does.
    static void connect(Probe* probe, Connector::E connector)
    {
        Transaction guard;
        probe->connector.setValue(ProbeConnectorValue(connector));
    }

    // Must stay declared before config: members are initialised in declaration order, and config
    // is bound to an object reached through open.file.
    const OpenFile open;
    Config& config;
};

// Laws of `count` active elements on both halves.
Laws lawsOf(int lawCount, int count)
{
    // The vector starts with default laws whose halves hold no elements, so both halves are
    // resized before the loop marks elements active. The laws come out identical; a test that
    // needs them to differ silences elements afterwards.
    Laws laws(lawCount);
    for (zor::flc::FocalLawTxRx& law : laws) {
        law.tx.elements.resize(count);
        law.rx.elements.resize(count);
        for (int e = 0; e < count; ++e) {
            law.tx.elements[e].active = true;
            law.rx.elements[e].active = true;
        }
    }
    return laws;
}

// Both texts are named objects because the case table of the plate and pipe test stores a pointer
// to the expected one, with nullptr standing for acceptance.
const QString shapesText = QStringLiteral("Phased Array is not supported with these surface and wedge shapes");
// Expected when the scan already counts as circumferential but its transmit wedge has the wrong
// face. A scan that is not circumferential on a pipe gets the text above instead.
const QString outsidePipeText =
    QStringLiteral("Phased Array is not supported with outside pipe surfaces and wedge not circumferential concave");

// In the open transaction: the part, the probe's wedge face and the probe's turn.
void shape(Config& config, Probe* probe, Geometry::E geometry, Surface::E surface, double rotation)
{
    // Sets all three values without committing, so they can be judged as one change. With checks
    // on this matters: a pipe under a planar wedge is refused even when the wedge is about to be
    // changed.
    shapePart(config, geometry, 200, 10);
    fitWedge(probe, WedgeKind::FLAT, surface);
    probe->wedgePos->rotationZ.setValue(Angle(rotation));
}

// The answer of the scan's own check and the text it appended to "before: ".
std::pair<int, QString> sectorialAnswer(const Scan* scan)
{
    // The prefix shows whether a check appended or replaced. Appended text keeps "before: ", whose
    // 8 characters mid(8) cuts off; replaced text lacks it and is returned whole. An accepted scan
    // leaves just the prefix, so the result is empty and equals QString(), as Qt's comparison does
    // not tell null from empty. No transaction is opened here, so pending values of the caller's
    // are what gets judged.
    QString reason(QLatin1String("before: "));
    const int result = scan->validate(reason);
    // The phased-array checks replace the text.
    return {result, reason.startsWith(QLatin1String("before: ")) ? reason.mid(8) : reason};
}

} // namespace

// Here the refusal is appended, so the text already in the string must survive in front of the
// scan's path.
TEST_F(ScanValidationTest, monoElementScanWithoutProbesNamesItsPathAndAsksForOne)
{
    for (const char* kind : {"config::Conventional", "config::TOFD"}) {
        setUp(config, {}, {kind});
        Scan* scan = scanAt(config, 0);
        Transaction guard;
        QString reason(QLatin1String("before: "));
        EXPECT_EQ(scan->validate(reason), 0) << kind;
        EXPECT_EQ(reason, QLatin1String("before: ") + scan->path() + QLatin1String("\nRequires at least 1 probe"));
        // A null string asks for the verdict alone: the answer is still 0 and no text may be
        // written.
        QString none;
        EXPECT_EQ(scan->validate(none), 0);
        EXPECT_TRUE(none.isNull());
    }
}

// The expected answers follow from splitting an element number by the channel count: the quotient
// is the bank and the remainder the channel. With 16 channels, element 8 is channel 8 of bank 0
// and element 24 is channel 8 of bank 1, which conflicts. Element 0 is channel 0, so transmitting
// on 0-7 and receiving on 24-31 shares no channel. Sharing a channel within one bank is allowed.
TEST_F(ScanValidationTest, muxCheckFindsAChannelDrivenFromTwoBanks)
{
    const struct
    {
        unsigned txFirst, txCount, rxFirst, rxCount, channels;
        bool conflict;
        const char* what;
    } cases[] = {
        {0, 16, 16, 16, 16, true, "same channels, banks 0 and 1"},
        {0, 16, 0, 16, 16, false, "same channels and banks"},
        {0, 32, 32, 32, 16, true, "32 transmit elements on 16 channels"},
        {8, 8, 24, 8, 16, true, "channels 8-15 of banks 0 and 1"},
        {0, 8, 24, 8, 16, false, "channels 0-7 and 8-15"},
        {0, 16, 16, 16, 32, false, "32 channels, one bank"},
        {0, 16, 16, 16, 0, true, "a profile's 0 channels counts as 16"},
    };
    for (const auto& c : cases) {
        // Both halves get the larger of the two counts, so every element that a range covers
        // exists and is active.
        const Laws laws = lawsOf(3, int(std::max(c.txCount, c.rxCount)));
        EXPECT_EQ(Scan::hasMuxConflict(laws, c.txFirst, c.txCount, c.rxFirst, c.rxCount, c.channels), c.conflict)
            << c.what;
    }
    // The ranges are those of the first conflicting case. Without laws no element is active, so
    // the ranges alone must not produce a conflict.
    EXPECT_FALSE(Scan::hasMuxConflict(Laws(), 0, 16, 16, 16, 16)) << "no laws";
}

TEST_F(ScanValidationTest, muxCheckCountsOnlyTheActiveElementsOfTheProbes)
{
    // Both laws start with all 16 elements active, and the steps below build on each other, so
    // their order matters.
    Laws laws = lawsOf(2, 16);
    // The second law's receive half is silent: the first one alone decides.
    for (zor::flc::ElementLaw& e : laws[1].rx.elements)
        e.active = false;
    // Transmit and receive both cover elements 0-15, so they meet on the same channels but in the
    // same bank.
    EXPECT_FALSE(Scan::hasMuxConflict(laws, 0, 16, 0, 16, 16));
    // Now neither law receives. The next check uses ranges in two banks, which would conflict if
    // silent elements were counted.
    for (zor::flc::ElementLaw& e : laws[0].rx.elements)
        e.active = false;
    EXPECT_FALSE(Scan::hasMuxConflict(laws, 0, 16, 16, 16, 16));
    // One element in one law is enough. Receive index 3 with first element 16 is element 19,
    // channel 3 of bank 1, while transmit element 3 is channel 3 of bank 0. The last check cuts
    // the receive count to 3, leaving indexes 0-2, so the conflict goes away.
    laws[1].rx.elements[3].active = true;
    EXPECT_TRUE(Scan::hasMuxConflict(laws, 0, 16, 16, 16, 16));
    // Elements beyond the probe's count are not the probe's.
    EXPECT_FALSE(Scan::hasMuxConflict(laws, 0, 16, 16, 3, 16));
}

// The form without arguments takes ranges and laws from the scan itself. With no probe there is
// nothing to compare, and it has to answer false; the missing probe is reported by validate().
TEST_F(ScanValidationTest, scanWithoutSelectedProbeHasNoMuxConflict)
{
    setUp(config, {}, {"config::SScan"});
    Transaction guard;
    EXPECT_FALSE(scanAt(config, 0)->hasMuxConflict());
}

// A maximum of 0 scans in the profile means the technology is not supported. Each limit must
// affect its own kind of scan and leave the other accepted.
TEST_F(ScanValidationTest, productWithoutATechnologyRefusesItsScans)
{
    setUp(config, {"config::Probe1d", "config::ProbeMono"}, {"config::SScan", "config::Conventional"});
    Scan* sectorial = scanAt(config, 0);
    Scan* conventional = scanAt(config, 1);
    // Both scans are accepted first, so the refusals further down can come only from the changed
    // profile.
    EXPECT_EQ(scanRefusal(sectorial), QString());
    EXPECT_EQ(scanRefusal(conventional), QString());

    setProfile(config, {{QStringLiteral("limitsPA/scanQtyMax"), 0}});
    EXPECT_EQ(scanRefusal(sectorial), QLatin1String("This product does not support Phased Array setups."));
    EXPECT_EQ(scanRefusal(conventional), QString());

    // Gives phased array its limit back while taking the mono-element one away, which also shows
    // that the earlier refusal does not stick to the scan.
    setProfile(config, {{QStringLiteral("limitsPA/scanQtyMax"), 4}, {QStringLiteral("limitsUT/scanQtyMax"), 0}});
    EXPECT_EQ(scanRefusal(sectorial), QString());
    EXPECT_EQ(scanRefusal(conventional), QLatin1String("This product does not support Mono Element setups."));
    setProfile(config, {{QStringLiteral("limitsUT/scanQtyMax"), 2}});
}

// The whole text is this message, unlike the Conventional and TOFD refusal, which names the scan's
// path.
TEST_F(ScanValidationTest, phasedArrayScanWithoutProbeIsRefusedWithTheNoProbeMessage)
{
    setUp(config, {}, {"config::LScan"});
    EXPECT_EQ(scanRefusal(scanAt(config, 0)), QLatin1String("No probe selected or no appropriate probe available."));
}

// Conventional scans: the probes' connectors.
TEST_F(ScanValidationTest, pitchCatchReceiveProbeMustUseTheReceiveConnectorOfTheTransmitChannel)
{
    setUp(config, {"config::ProbeMono", "config::ProbeMono"}, {"config::Conventional"});
    Scan* scan = scanAt(config, 0);
    {
        // The receive check compares two probes here, so pitch-catch is switched on and the second
        // probe is named as receiver before any case runs.
        Transaction guard;
        scan->pitchCatch.setValue(Flag(true));
        scan->probeNameRx.setValue(Name(QStringLiteral("probe2")));
    }
    // The letter of the receive connector has to match that of the transmit connector: A TX/RX
    // goes with A RX, and B TX/RX with B RX. A null refusal marks an accepted pair.
    const struct
    {
        Connector::E tx, rx;
        const char* refusal;
    } cases[] = {
        {Connector::CH_A_TX_RX, Connector::CH_B_RX,
         "TX probe is connected to \"Ch. A TX/RX\", RX probe must be connected to \"Ch. A RX\"."},
        {Connector::CH_A_TX_RX, Connector::CH_A_RX, nullptr},
        {Connector::CH_B_TX_RX, Connector::CH_A_RX,
         "TX probe is connected to \"Ch. B TX/RX\", RX probe must be connected to \"Ch. B RX\"."},
        {Connector::CH_B_TX_RX, Connector::CH_B_RX, nullptr},
    };
    for (const auto& c : cases) {
        // Both connectors are set before the guard below opens, since connect() uses a transaction
        // of its own.
        connect(probeAt(config, 0), c.tx);
        connect(probeAt(config, 1), c.rx);
        Transaction guard;
        QString reason(QLatin1String(""));
        EXPECT_EQ(scan->validateProbeRx(reason), c.refusal == nullptr) << c.tx << " " << c.rx;
        if (c.refusal)
            EXPECT_EQ(reason, QLatin1String(c.refusal));
        // Either TX/RX connector suits the transmit probe, so a mismatched pair is blamed on the
        // receive side alone and this check passes in all four cases.
        EXPECT_TRUE(scan->validateProbeTx(reason)) << reason.toStdString();
    }
}

// With a single probe on a TX/RX connector the receive check passes as well, although that
// connector would be wrong for a separate receive probe.
TEST_F(ScanValidationTest, pulseEchoChecksOnlyTheTransmitConnector)
{
    setUp(config, {"config::ProbeMono"}, {"config::Conventional"});
    Scan* scan = scanAt(config, 0);
    connect(probeAt(config, 0), Connector::CH_B_TX_RX);
    Transaction guard;
    QString reason(QLatin1String(""));
    EXPECT_TRUE(scan->validateProbeTx(reason));
    EXPECT_TRUE(scan->validateProbeRx(reason));
    probeAt(config, 0)->connector.setValue(ProbeConnectorValue(Connector::CH_A_RX));
    EXPECT_FALSE(scan->validateProbeTx(reason));
    EXPECT_EQ(reason, QLatin1String("TX probe must either be connected to \"Ch. A TX/RX\" or \"Ch. B TX/RX\"."));
    // The selection parameter has to give the same verdict as the scan's own check, so that
    // validating the parameter also refuses the connector.
    EXPECT_EQ(scan->probeNameTx.validate(reason), 0);
    QString none;
    EXPECT_FALSE(scan->validateProbeTx(none));
    EXPECT_TRUE(none.isNull());
    // Drops the receive-only connector, so the refused state is not kept.
    Transaction::cancel();
}

TEST_F(ScanValidationTest, twoScansOnOneTransmitProbeAreRefusedAndLinkedToEachOther)
{
    setUp(config, {"config::ProbeMono", "config::ProbeMono"}, {"config::Conventional", "config::Conventional"});
    Scan* first = scanAt(config, 0);
    Scan* second = scanAt(config, 1);
    Transaction guard;
    // The verdict on one selection depends on the value of the other, so each must list the other
    // among its dependencies. A link in one direction would leave one scan unaware of a change to
    // the other.
    EXPECT_TRUE(first->probeNameTx.dependencies().contains(&second->probeNameTx));
    EXPECT_TRUE(second->probeNameTx.dependencies().contains(&first->probeNameTx));
    first->probeNameTx.setValue(Name(QStringLiteral("probe1")));
    second->probeNameTx.setValue(Name(QStringLiteral("probe1")));
    QString reason(QLatin1String(""));
    EXPECT_FALSE(first->validateProbeTx(reason));
    EXPECT_EQ(reason, QLatin1String("Cannot perform 2 mono-element scan on the same mono-channel"));
    // Only the second scan moves away, yet the first one's verdict must change from refused to
    // accepted.
    second->probeNameTx.setValue(Name(QStringLiteral("probe2")));
    EXPECT_TRUE(first->validateProbeTx(reason));
    Transaction::cancel();
}

TEST_F(ScanValidationTest, arrayProbeOnAConventionalScanIsRefusedByName)
{
    setUp(config, {"config::ProbeMono", "config::Probe1d"}, {"config::Conventional"});
    Scan* scan = scanAt(config, 0);
    Transaction guard;
    scan->probeNameTx.setValue(Name(QStringLiteral("probe2")));
    // Setting the name does not guarantee that the selection takes it, so the value is read back.
    // If the probe was not taken, the refusal cannot be provoked and the test is skipped rather
    // than failed.
    if (scan->probeNameTx.get().value() != QLatin1String("probe2"))
        GTEST_SKIP() << "the selection keeps array probes away from a mono-element scan";
    QString reason(QLatin1String(""));
    EXPECT_FALSE(scan->validateProbeTx(reason));
    EXPECT_EQ(reason, QStringLiteral("\"%1\" : Incompatible Probe Selected. Mono-Element scans require mono-element "
                                     "probes.")
                          .arg(probeAt(config, 1)->uiNameShort()));
    QString none;
    EXPECT_FALSE(scan->validateProbeTx(none));
    EXPECT_TRUE(none.isNull());
    Transaction::cancel();
}

// Pitch-catch is switched on so that the receive side needs a probe too. Each check gets a fresh
// string, so the text of the first cannot pass for that of the second.
TEST_F(ScanValidationTest, monoElementScanWithoutProbeIsRefusedByBothChecks)
{
    setUp(config, {}, {"config::Conventional"});
    Scan* scan = scanAt(config, 0);
    Transaction guard;
    scan->pitchCatch.setValue(Flag(true));
    for (const bool transmit : {true, false}) {
        QString reason(QLatin1String(""));
        EXPECT_FALSE(transmit ? scan->validateProbeTx(reason) : scan->validateProbeRx(reason));
        EXPECT_EQ(reason, QLatin1String("No probe selected or no appropriate probe available."));
    }
    Transaction::cancel();
}

TEST_F(ScanValidationTest, monoElementScanDisablesItsElementRange)
{
    setUp(config, {"config::ProbeMono"}, {"config::Conventional"});
    Scan* scan = scanAt(config, 0);
    Transaction guard;
    // The list type is spelled out so that pointers to different parameter types convert to one
    // common base; a bare braced list could not be deduced from mixed types.
    for (const zor::param::Param* child : std::initializer_list<const zor::param::Param*>{
             &scan->firstActiveElementTx, &scan->lastActiveElementTx, &scan->firstActiveElementRx,
             &scan->lastActiveElementRx, &scan->beamQty})
        EXPECT_FALSE(child->isEnabled()) << child->objectName().toStdString();
    // The counterpart: gain stays enabled, so the disabled range is not the effect of the whole
    // scan being switched off.
    EXPECT_TRUE(scan->gain.isEnabled());
}

// Sectorial scans: the part surface and the transmit wedge.
TEST_F(ScanValidationTest, sectorialScanTakesAPlanarWedgeOnAPlateOrACircumferentialConcaveOneAcrossAnOutsidePipe)
{
    // Two combinations are accepted: a planar face on a plate at either turn, and a
    // circumferential concave face on an outside pipe turned across it. The turns 90, -90 and 270
    // all count as across. Each remaining row breaks one of these conditions and expects the same
    // text.
    const struct
    {
        Geometry::E geometry;
        Surface::E surface;
        double rotation;
        const QString* refusal;
    } cases[] = {
        {Geometry::PLATE, Surface::PLANAR, 0, nullptr},
        {Geometry::PLATE, Surface::PLANAR, 90, nullptr},
        {Geometry::PLATE, Surface::AXIAL_CONCAVE, 0, &shapesText},
        {Geometry::PLATE, Surface::CIRCUMFERENCE_CONCAVE, 90, &shapesText},
        {Geometry::INSIDE_PIPE, Surface::PLANAR, 0, &shapesText},
        {Geometry::INSIDE_PIPE, Surface::CIRCUMFERENCE_CONCAVE, 90, &shapesText},
        {Geometry::OUTSIDE_PIPE, Surface::CIRCUMFERENCE_CONCAVE, 90, nullptr},
        {Geometry::OUTSIDE_PIPE, Surface::CIRCUMFERENCE_CONCAVE, -90, nullptr},
        {Geometry::OUTSIDE_PIPE, Surface::CIRCUMFERENCE_CONCAVE, 270, nullptr},
        // Along the pipe the scan is not circumferential: it would need a plate.
        {Geometry::OUTSIDE_PIPE, Surface::CIRCUMFERENCE_CONCAVE, 0, &shapesText},
        {Geometry::OUTSIDE_PIPE, Surface::PLANAR, 90, &shapesText},
        {Geometry::OUTSIDE_PIPE, Surface::AXIAL_CONCAVE, 90, &shapesText},
        {Geometry::OUTSIDE_PIPE, Surface::CIRCUMFERENCE_CONVEX, 90, &shapesText},
    };
    // The scan is built once for all rows. Cancelling at the end of each pass brings the part,
    // wedge and turn back, so no row depends on the one before it.
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    const Scan* scan = scanAt(config, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.geometry) << " " << int(c.surface) << " " << c.rotation);
        Transaction guard;
        shape(config, probeAt(config, 0), c.geometry, c.surface, c.rotation);
        const auto [result, text] = sectorialAnswer(scan);
        EXPECT_EQ(result, c.refusal ? 0 : 1);
        EXPECT_EQ(text, c.refusal ? *c.refusal : QString());
        // Asked again with a null string, which must stay null for accepted and refused shapes
        // alike.
        QString none;
        scan->validate(none);
        EXPECT_TRUE(none.isNull());
        Transaction::cancel();
    }
}

// The two probes play different parts: the turn of the receive probe decides whether the scan is
// circumferential, and the face of the transmit wedge decides whether that scan is accepted.
TEST_F(ScanValidationTest, curvedSectorialScanJudgesTheTransmitWedgeOfAPitchCatchPair)
{
    setUp(config, {"config::Probe1d", "config::Probe1d"}, {"config::SScan"});
    const Scan* scan = scanAt(config, 0);
    Transaction guard;
    scanAt(config, 0)->pitchCatch.setValue(Flag(true));
    scanAt(config, 0)->probeNameRx.setValue(Name(QStringLiteral("probe2")));
    // The receive probe makes the scan circumferential; the transmit wedge must then be concave across the pipe.
    shape(config, probeAt(config, 1), Geometry::OUTSIDE_PIPE, Surface::CIRCUMFERENCE_CONCAVE, 90);
    // None of these faces is concave around the pipe. Since the receive probe already makes the
    // scan circumferential, the refusal is the outside-pipe text and not the general one about
    // shapes.
    for (const Surface::E surface : {Surface::PLANAR, Surface::AXIAL_CONCAVE, Surface::CIRCUMFERENCE_CONVEX}) {
        fitWedge(probeAt(config, 0), WedgeKind::FLAT, surface);
        EXPECT_EQ(sectorialAnswer(scan), std::make_pair(0, outsidePipeText)) << int(surface);
    }
    // Changing the transmit face alone turns the refusal into acceptance, with the receive probe
    // left as it was.
    fitWedge(probeAt(config, 0), WedgeKind::FLAT, Surface::CIRCUMFERENCE_CONCAVE);
    EXPECT_EQ(sectorialAnswer(scan), std::make_pair(1, QString()));
    // A receive probe along the pipe leaves a flat scan, which a pipe never suits.
    probeAt(config, 1)->wedgePos->rotationZ.setValue(Angle(0));
    EXPECT_EQ(sectorialAnswer(scan), std::make_pair(0, shapesText));
    Transaction::cancel();
}

// When the probe or its wedge is absent, the surface check must step aside and leave the answer to
// the phased-array check: a refusal in the first case, acceptance in the second.
TEST_F(ScanValidationTest, sectorialScanThatCannotBeJudgedAnswersAsAPhasedArrayScan)
{
    setUp(config, {}, {"config::SScan"});
    EXPECT_EQ(sectorialAnswer(scanAt(config, 0)),
              std::make_pair(0, QStringLiteral("No probe selected or no appropriate probe available.")));
    // A probe without a wedge on an inside pipe: the surfaces cannot be judged, the phased-array check passes.
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    Transaction guard;
    // An inside pipe is chosen because it is refused with a wedge fitted, as the shape table
    // shows. Acceptance therefore proves that the surfaces were not judged.
    shapePart(config, Geometry::INSIDE_PIPE, 200, 10);
    Probe* probe = probeAt(config, 0);
    probe->wedgeHolder->removeChild(probe->wedge());
    // A wedge left in the holder would make the next check judge its surface after all, so the
    // test stops here if the removal failed.
    ASSERT_TRUE(probe->wedgeHolder->children().isEmpty());
    EXPECT_EQ(sectorialAnswer(scanAt(config, 0)), std::make_pair(1, QString()));
    Transaction::cancel();
}

TEST_F(ScanValidationTest, sectorialScanOnSuitedSurfacesStillAnswersTheChecksOfEveryScan)
{
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    const Scan* scan = scanAt(config, 0);
    {
        Transaction guard;
        shape(config, probeAt(config, 0), Geometry::OUTSIDE_PIPE, Surface::CIRCUMFERENCE_CONCAVE, 90);
        ASSERT_EQ(sectorialAnswer(scan), std::make_pair(1, QString()));
        // Committed rather than cancelled, because the profile changes and checks below run
        // outside this transaction and need the curved shape in place.
        guard.validateAndCommitOrCancel();
    }
    setProfile(config, {{QStringLiteral("limitsPA/scanQtyMax"), 0}});
    EXPECT_EQ(sectorialAnswer(scan),
              std::make_pair(0, QStringLiteral("This product does not support Phased Array setups.")));
    setProfile(config, {{QStringLiteral("limitsPA/scanQtyMax"), 4}});
    // Restoring the limit brings acceptance back, so the refusal came from the profile and not
    // from the shapes.
    EXPECT_EQ(sectorialAnswer(scan), std::make_pair(1, QString()));
}

// With checks on: the sectorial check is asked again as soon as what it judges changes.
TEST_F(ScanValidationTest, partGeometryThatUnsuitsTheSectorialScanIsRefusedAtOnce)
{
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    const Scan* scan = scanAt(config, 0);
    // Switched on after the setup, so that from here a change the scan refuses is turned down when
    // it is made.
    setChecks(*open.file, true);
    Part& part = config.part();
    for (const Geometry::E geometry : {Geometry::OUTSIDE_PIPE, Geometry::INSIDE_PIPE})
        EXPECT_EQ(refusalOf([&] { part.partGeometry.setValue(PartGeometryValue(geometry)); }), shapesText);
    {
        // Both refused geometries must have been rolled back, which leaves the part a plate.
        Transaction guard;
        EXPECT_TRUE(part.partGeometry.isPlate());
    }
    // The part, the wedge and its turn changed together suit a curved scan.
    EXPECT_TRUE(refusalOf([&] {
                    shape(config, probeAt(config, 0), Geometry::OUTSIDE_PIPE, Surface::CIRCUMFERENCE_CONCAVE, 90);
                }).isNull());
    {
        Transaction guard;
        EXPECT_TRUE(scan->isCurvedPA());
    }
    // Back on a plate the wedge no longer suits (the probe selection objects too).
    EXPECT_FALSE(refusalOf([&] { part.partGeometry.setValue(PartGeometryValue(Geometry::PLATE)); }).isNull());
    Transaction guard;
    // The refused return to a plate must leave the pipe in place.
    EXPECT_TRUE(part.partGeometry.isOutsidePipe());
    setChecks(*open.file, false);
}

TEST_F(ScanValidationTest, sectorialScanIsAskedAgainWhenEitherWedgeOrTheProbeSelectionChanges)
{
    setUp(config, {"config::Probe1d", "config::Probe1d", "config::Probe1d"}, {"config::SScan"});
    Scan* scan = scanAt(config, 0);
    {
        // Committed so that the receive probe belongs to the starting state of every question
        // below, and is not itself the change that affects the scan.
        Transaction guard;
        scan->pitchCatch.setValue(Flag(true));
        scan->probeNameRx.setValue(Name(QStringLiteral("probe2")));
        guard.validateAndCommitOrCancel();
    }
    // Applies one change in a transaction, notes whether the scan counts as affected, and cancels.
    // The flag has to be read before the cancel, which withdraws the change; each question thus
    // starts from the same state.
    const auto asked = [&](const auto& change) {
        Transaction guard;
        change();
        const bool affected = scan->isAffected();
        Transaction::cancel();
        return affected;
    };
    // A local reference lets the lambdas below capture the configuration by name. The probe number
    // is captured by value in the inner lambda, as the parameter is gone once the outer one
    // returns.
    Config& file = config;
    const auto face = [&file](unsigned probe) {
        return [&file, probe] {
            probeAt(file, probe)->wedge()->contactSurface.setValue(WedgeContactSurfaceValue(Surface::AXIAL_CONCAVE));
        };
    };
    // An empty transaction must not affect the scan; otherwise the positive answers below would
    // prove nothing.
    EXPECT_FALSE(asked([] {}));
    EXPECT_TRUE(asked(face(0))) << "transmit wedge's face";
    EXPECT_TRUE(asked(face(1))) << "receive wedge's face";
    // The third probe is not selected, so its wedge must leave the scan alone. This shows that the
    // scan follows its own probes and not every wedge in the file.
    EXPECT_FALSE(asked(face(2))) << "a wedge the scan does not use";
    EXPECT_TRUE(asked([&] { fitWedge(probeAt(config, 0), WedgeKind::ANGULAR, Surface::PLANAR); })) << "new wedge";
    EXPECT_TRUE(asked([&] { probeAt(config, 1)->wedgePos->rotationZ.setValue(Angle(0)); })) << "receive turn";
    EXPECT_TRUE(asked([&] { config.part().partGeometry.setValue(PartGeometryValue(Geometry::OUTSIDE_PIPE)); }));
    EXPECT_TRUE(asked([&] { scan->probeNameTx.setValue(Name(QStringLiteral("probe3"))); })) << "selection";
}

TEST_F(ScanValidationTest, pitchCatchLawsDrivingTheSameChannelsFromTwoBanksAreRefused)
{
    // 16 active channels on 128 virtual ones.
    const OpenFile sixteen(QStringLiteral("sixteenFile"), QStringLiteral("arvix16128"));
    // The fixture switched checks off for its own file only, so this second file needs the same.
    // The local config below hides the fixture's member of that name.
    setChecks(*sixteen.file, false);
    Config& config = sixteen.file->config();
    setUp(config, {"config::Probe1d", "config::Probe1d"}, {"config::SScan"});
    Scan* scan = scanAt(config, 0);
    Transaction guard;
    // The conflict depends on these two conditions, so the test stops if the product profile does
    // not provide them.
    ASSERT_EQ(config.inspection().paAllowedActiveChannelQty->get().value(), 16u);
    ASSERT_FALSE(bool(config.fullAperturePrAvailable().get()));
    scan->pitchCatch.setValue(Flag(true));
    scan->probeNameRx.setValue(Name(QStringLiteral("probe2")));
    // Moves the receive probe to start at 16. With 16 channels that is channel 0 of bank 1, while
    // the transmit probe stays in bank 0.
    probeAt(config, 1)->firstElement->setValue(zor::datatype::Index(16u));
    const auto& laws = scan->focalLawList.get();
    ASSERT_FALSE(laws.isEmpty());
    // Each half must drive exactly 16 elements for the ranges to cover all 16 channels of their
    // bank; the count is checked so that the conflict below has a known cause.
    for (const auto* half : {&laws.first().tx, &laws.first().rx}) {
        const auto active = std::count_if(half->elements.cbegin(), half->elements.cend(),
                                          [](const zor::flc::ElementLaw& e) { return e.active; });
        ASSERT_EQ(active, 16);
    }
    // Elements 0-15 of each probe: channels 0-15 of bank 0 for one, of bank 1 for the other.
    EXPECT_TRUE(scan->hasMuxConflict());
    EXPECT_EQ(sectorialAnswer(scan),
              std::make_pair(0, QStringLiteral("Same channel is used as TX and RX but with two different muxes.")));
    // With both probes starting at 0 they share channels within one bank, so the conflict and the
    // refusal disappear together.
    probeAt(config, 1)->firstElement->setValue(zor::datatype::Index(0u));
    EXPECT_FALSE(scan->hasMuxConflict());
    EXPECT_EQ(sectorialAnswer(scan), std::make_pair(1, QString()));
    Transaction::cancel();
}
