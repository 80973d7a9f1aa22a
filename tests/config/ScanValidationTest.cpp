/*
 * Checks the rules by which a scan accepts or refuses its probes, connectors, product limits and
 * active elements. The fixture opens a file with checks off, so a refused setting can be put in
 * place and the scan asked about it. Tests build probes and scans with setUp, change values inside
 * a Transaction, then compare both the verdict and the text written into the reason argument. The
 * static mux check needs no configuration and is driven with hand-made focal laws.
 */
#include "config/ConfigEnvironment.h"
#include "config/InspectionTestKit.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/Inspection.h"
#include "config/Part.h"
#include "config/SScan.h"
#include "config/ScanMono.h"
#include "config/Wedge.h"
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

namespace {

// Checks off, so that scans a check refuses can be built and asked directly.
class ScanValidationTest : public ::testing::Test
{
protected:
    ScanValidationTest()
        : open(QStringLiteral("validationFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {
        setChecks(*open.file, false);
    }

    // Returns the refusal text when validate answers 0 and a null QString for any other answer, so
    // comparing the result with QString() reads as "accepted".
    static QString scanRefusal(const Scan* scan)
    {
        Transaction guard;
        // The text starts out non-null on purpose: validate writes nothing into a null reason.
        QString reason(QLatin1String(""));
        return scan->validate(reason) == 0 ? reason : QString();
    }

    // The Transaction ends with the call, so in the pitch-catch loop both connectors are set
    // before that loop opens its own.
    static void connect(Probe* probe, Connector::E connector)
    {
        Transaction guard;
        probe->connector.setValue(ProbeConnectorValue(connector));
    }

    // Must stay declared before config: members are initialised in declaration order, and config
    // is bound through open.file.
    const OpenFile open;
    Config& config;
};

// Laws of `count` active elements on both halves.
Laws lawsOf(int lawCount, int count)
{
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

} // namespace

TEST_F(ScanValidationTest, monoElementScanWithoutProbesNamesItsPathAndAsksForOne)
{
    // Both mono-element kinds have to give the same answer, so the loop runs the whole check for
    // each.
    for (const char* kind : {"config::Conventional", "config::TOFD"}) {
        setUp(config, {}, {kind});
        Scan* scan = scanAt(config, 0);
        Transaction guard;
        // The starting text must survive: validate appends the scan's path, a newline and the
        // message to what the caller passed in.
        QString reason(QLatin1String("before: "));
        EXPECT_EQ(scan->validate(reason), 0) << kind;
        EXPECT_EQ(reason, QLatin1String("before: ") + scan->path() + QLatin1String("\nRequires at least 1 probe"));
        // A null reason asks for the verdict only. It must still be null afterwards, while the
        // answer stays 0.
        QString none;
        EXPECT_EQ(scan->validate(none), 0);
        EXPECT_TRUE(none.isNull());
    }
}

TEST_F(ScanValidationTest, muxCheckFindsAChannelDrivenFromTwoBanks)
{
    // First elements count from 0. An element's channel is its index modulo the channel count, and
    // its bank the index divided by it. On 16 channels, transmit 0-15 and receive 16-31 meet on
    // channels 0-15 from banks 0 and 1, a conflict; receive 24-31 lands on channels 8-15, which
    // transmit 0-7 never touches. With 32 transmit elements the conflict already lies within one
    // probe, since elements 0 and 16 share channel 0.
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
        // Both halves get the larger count, so a row with unequal counts would still find an
        // element for each index in its range.
        const Laws laws = lawsOf(3, int(std::max(c.txCount, c.rxCount)));
        EXPECT_EQ(Scan::hasMuxConflict(laws, c.txFirst, c.txCount, c.rxFirst, c.rxCount, c.channels), c.conflict)
            << c.what;
    }
    EXPECT_FALSE(Scan::hasMuxConflict(Laws(), 0, 16, 16, 16, 16)) << "no laws";
}

TEST_F(ScanValidationTest, muxCheckCountsOnlyTheActiveElementsOfTheProbes)
{
    Laws laws = lawsOf(2, 16);
    // The second law's receive half is silent: the first one alone decides.
    for (zor::flc::ElementLaw& e : laws[1].rx.elements)
        e.active = false;
    // Transmit and receive both use elements 0-15 here, so each channel is driven from bank 0
    // only.
    EXPECT_FALSE(Scan::hasMuxConflict(laws, 0, 16, 0, 16, 16));
    for (zor::flc::ElementLaw& e : laws[0].rx.elements)
        e.active = false;
    // These ranges conflict when all elements are active. With both receive halves silent, only
    // transmit elements in bank 0 are left.
    EXPECT_FALSE(Scan::hasMuxConflict(laws, 0, 16, 16, 16, 16));
    // One active element in one law is enough: receive index 3 is element 16 + 3 = 19, channel 3
    // of bank 1, while transmit element 3 drives channel 3 from bank 0. A receive count of 3
    // covers indices 0-2 and leaves it out again.
    laws[1].rx.elements[3].active = true;
    EXPECT_TRUE(Scan::hasMuxConflict(laws, 0, 16, 16, 16, 16));
    // Elements beyond the probe's count are not the probe's.
    EXPECT_FALSE(Scan::hasMuxConflict(laws, 0, 16, 16, 3, 16));
}

TEST_F(ScanValidationTest, scanWithoutSelectedProbeHasNoMuxConflict)
{
    setUp(config, {}, {"config::SScan"});
    Transaction guard;
    // This overload takes its ranges from the scan itself, so it has to cope with there being no
    // probe to read them from.
    EXPECT_FALSE(scanAt(config, 0)->hasMuxConflict());
}

TEST_F(ScanValidationTest, productWithoutATechnologyRefusesItsScans)
{
    setUp(config, {"config::Probe1d", "config::ProbeMono"}, {"config::SScan", "config::Conventional"});
    Scan* sectorial = scanAt(config, 0);
    Scan* conventional = scanAt(config, 1);
    // Both scans must be accepted first; otherwise the refusals below could have a cause other
    // than the profile limits.
    EXPECT_EQ(scanRefusal(sectorial), QString());
    EXPECT_EQ(scanRefusal(conventional), QString());

    // A maximum of 0 scans means the product lacks that technology. Only the phased array scan may
    // be affected.
    setProfile(config, {{QStringLiteral("limitsPA/scanQtyMax"), 0}});
    EXPECT_EQ(scanRefusal(sectorial), QLatin1String("This product does not support Phased Array setups."));
    EXPECT_EQ(scanRefusal(conventional), QString());

    // Raising the PA limit again in the same call shows that the verdict follows the current
    // profile and that the two limits act independently.
    setProfile(config, {{QStringLiteral("limitsPA/scanQtyMax"), 4}, {QStringLiteral("limitsUT/scanQtyMax"), 0}});
    EXPECT_EQ(scanRefusal(sectorial), QString());
    EXPECT_EQ(scanRefusal(conventional), QLatin1String("This product does not support Mono Element setups."));
    // The test ends with a nonzero UT limit in the profile.
    setProfile(config, {{QStringLiteral("limitsUT/scanQtyMax"), 2}});
}

TEST_F(ScanValidationTest, phasedArrayScanWithoutProbeIsRefusedWithTheNoProbeMessage)
{
    setUp(config, {}, {"config::LScan"});
    // The text is compared whole: unlike the mono-element kinds, this refusal carries no scan path
    // in front.
    EXPECT_EQ(scanRefusal(scanAt(config, 0)), QLatin1String("No probe selected or no appropriate probe available."));
}

// Conventional scans: the probes' connectors.
TEST_F(ScanValidationTest, pitchCatchReceiveProbeMustUseTheReceiveConnectorOfTheTransmitChannel)
{
    setUp(config, {"config::ProbeMono", "config::ProbeMono"}, {"config::Conventional"});
    Scan* scan = scanAt(config, 0);
    {
        Transaction guard;
        // Pitch-catch has to be on for the receive connector to matter; the pulse-echo test gets a
        // passing receive check without it.
        scan->pitchCatch.setValue(Flag(true));
        scan->probeNameRx.setValue(Name(QStringLiteral("probe2")));
    }
    // A null refusal marks an accepted pair, and the expected verdict is derived from it. Both
    // transmit channels are tried, so the required receive connector has to follow the transmit
    // side.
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
        connect(probeAt(config, 0), c.tx);
        connect(probeAt(config, 1), c.rx);
        Transaction guard;
        QString reason(QLatin1String(""));
        EXPECT_EQ(scan->validateProbeRx(reason), c.refusal == nullptr) << c.tx << " " << c.rx;
        if (c.refusal)
            EXPECT_EQ(reason, QLatin1String(c.refusal));
        // The transmit side must pass even in the refused rows: a mismatch is charged to the
        // receiving probe alone.
        EXPECT_TRUE(scan->validateProbeTx(reason)) << reason.toStdString();
    }
}

TEST_F(ScanValidationTest, pulseEchoChecksOnlyTheTransmitConnector)
{
    setUp(config, {"config::ProbeMono"}, {"config::Conventional"});
    Scan* scan = scanAt(config, 0);
    connect(probeAt(config, 0), Connector::CH_B_TX_RX);
    Transaction guard;
    QString reason(QLatin1String(""));
    EXPECT_TRUE(scan->validateProbeTx(reason));
    EXPECT_TRUE(scan->validateProbeRx(reason));
    // A receive-only connector cannot transmit, so the check that passed on channel B now fails.
    probeAt(config, 0)->connector.setValue(ProbeConnectorValue(Connector::CH_A_RX));
    EXPECT_FALSE(scan->validateProbeTx(reason));
    EXPECT_EQ(reason, QLatin1String("TX probe must either be connected to \"Ch. A TX/RX\" or \"Ch. B TX/RX\"."));
    // The parameter's own validation must agree with the scan's check, answering 0 for the same
    // state.
    EXPECT_EQ(scan->probeNameTx.validate(reason), 0);
    QString none;
    EXPECT_FALSE(scan->validateProbeTx(none));
    EXPECT_TRUE(none.isNull());
    // The transaction is cancelled while the connector still holds a refused value.
    Transaction::cancel();
}

TEST_F(ScanValidationTest, twoScansOnOneTransmitProbeAreRefusedAndLinkedToEachOther)
{
    setUp(config, {"config::ProbeMono", "config::ProbeMono"}, {"config::Conventional", "config::Conventional"});
    Scan* first = scanAt(config, 0);
    Scan* second = scanAt(config, 1);
    Transaction guard;
    // The verdict on one scan changes with the other's selection, so each parameter must list the
    // other as a dependency.
    EXPECT_TRUE(first->probeNameTx.dependencies().contains(&second->probeNameTx));
    EXPECT_TRUE(second->probeNameTx.dependencies().contains(&first->probeNameTx));
    first->probeNameTx.setValue(Name(QStringLiteral("probe1")));
    second->probeNameTx.setValue(Name(QStringLiteral("probe1")));
    QString reason(QLatin1String(""));
    EXPECT_FALSE(first->validateProbeTx(reason));
    EXPECT_EQ(reason, QLatin1String("Cannot perform 2 mono-element scan on the same mono-channel"));
    // Only the second scan is moved, yet the first one's verdict turns to accepted.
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
    // The name is read back because the selection may not keep it; the checks below would then be
    // asking about another probe.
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

TEST_F(ScanValidationTest, monoElementScanWithoutProbeIsRefusedByBothChecks)
{
    setUp(config, {}, {"config::Conventional"});
    Scan* scan = scanAt(config, 0);
    Transaction guard;
    // Without pitch-catch the receive check would have no reason to demand a probe.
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
    // The list's element type is spelled out because the addresses may be of different parameter
    // classes, from which a bare braced list could not deduce one type.
    for (const zor::param::Param* child : std::initializer_list<const zor::param::Param*>{
             &scan->firstActiveElementTx, &scan->lastActiveElementTx, &scan->firstActiveElementRx,
             &scan->lastActiveElementRx, &scan->beamQty})
        EXPECT_FALSE(child->isEnabled()) << child->objectName().toStdString();
    // Guards against the whole scan being disabled, which would satisfy the loop above just as
    // well.
    EXPECT_TRUE(scan->gain.isEnabled());
}
