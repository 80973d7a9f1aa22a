/*
 * Checks how a scan keeps its probe selection, active elements and aperture consistent, and how
 * its gain, velocity and beam count follow other settings. Most tests build probes of chosen sizes
 * with scanOverProbes or setUp, then change leaves inside a transaction and read what the
 * dependent leaves became. Setting a leaf and judging it are separate steps: a value that breaks a
 * rule can be stored, and validate or isValid refuses it afterwards. The limits come from the
 * device chosen in the fixture, with 16 active channels, so the expected numbers change with that
 * device.
 */
#include "config/ConfigEnvironment.h"
#include "config/InspectionTestKit.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/inspection/Inspection.h"
#include "config/scan/LScan.h"
#include "config/part/Part.h"
#include "config/prefs/Prefs.h"
#include "param/leaf/LeafRef.h"
#include "param/ParamDoc.h"

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Transaction;
using Count = zor::BaseType<unsigned int>;
using Index = zor::datatype::Index;
using Name = zor::BaseType<QString>;
using Flag = zor::BaseType<bool>;
using Gain = zor::datatype::Gain;
using GainReference = zor::param::LeafRef<Gain>;

namespace {

// A file on hardware with 16 active and 128 virtual phased-array channels.
class ScanElementsTest : public ::testing::Test
{
protected:
    ScanElementsTest()
        : open(QStringLiteral("elementsFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {
        // Committed rather than left open, so the device is still in place when a test cancels its
        // own transaction.
        Transaction guard;
        config.inspection().device.setValue(QStringLiteral("emu-tarnwing"));
        guard.validateAndCommitOrCancel();
    }

    // Array probes of these element counts ("big", "small", ...), then one scan of that class over the first.
    Scan* scanOverProbes(const QString& scanClass, const QList<QPair<QString, unsigned>>& probes)
    {
        // Empties the probes and scans first, so that index 0 is the scan added below. Like the
        // other setUp calls here, it runs with no transaction open.
        setUp(config, {}, {});
        Transaction guard;
        for (const auto& p : probes) {
            auto* probe =
                static_cast<Probe*>(config.probes().addNamedChild(p.first, QStringLiteral("config::Probe1d")));
            probe->nbElementsDim1->setValue(Count(p.second));
        }
        // Added after the probes because the scan takes the first of them as its transmit probe;
        // with none present it would start without a selection.
        config.scans().addNamedChild(QStringLiteral("scan"), scanClass);
        // The scan is committed before it is returned, so callers open their own transaction and
        // can cancel it without losing the scan.
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
        return scanAt(config, 0);
    }

    static unsigned value(const Scan::FirstActiveElementTx& leaf)
    {
        Transaction guard;
        return leaf.get().value();
    }

    // Must be declared before config, whose reference is bound through the opened file.
    const OpenFile open;
    Config& config;
};

QString refusalOfScan(Scan* scan)
{
    // Also called while a test holds its own transaction, so this guard may be nested. A valid
    // scan gives a null string, which compares equal to QString().
    Transaction guard;
    QString reason(QLatin1String(""));
    return scan->isValid(reason) ? QString() : reason;
}

} // namespace

// Later tests rest on both numbers: a sectorial aperture may use at most 16 elements, while 128
// leaves room for a linear scan to use all 64 elements of a probe.
TEST_F(ScanElementsTest, hardwareOfTheFixtureHasSixteenActiveChannels)
{
    Transaction guard;
    EXPECT_EQ(config.inspection().paAllowedActiveChannelQty->get().value(), 16u);
    EXPECT_EQ(config.inspection().paAllowedVirtualChannelQty->get().value(), 128u);
}

// Elements are counted from 0. The last one starts at the lower of the probe's end (63) and the
// channel limit (15), and the count is last - first + 1 = 16. Its maximum is the probe's end, not
// the channel limit, so a linear scan can be moved up to 63.
TEST_F(ScanElementsTest, lastElementStartsAtTheChannelLimitAndFollowsAProbeChangeOnlyFromItsMaximum)
{
    Scan* scan = scanOverProbes(QStringLiteral("config::LScan"), {{"big", 64}, {"small", 32}});
    Transaction guard;
    ASSERT_EQ(scan->probeNameTx.get().value(), QLatin1String("big"));
    EXPECT_EQ(scan->lastActiveElementTx.get().value(), 15u);
    EXPECT_EQ(scan->lastActiveElementTx.max().value(), 63u);
    EXPECT_EQ(scan->nbElementsUsedTx.get().value(), 16u);

    // Below its maximum the last element stays where it is on a probe with fewer elements.
    scan->probeNameTx.setValue(Name(QStringLiteral("small")));
    EXPECT_EQ(scan->lastActiveElementTx.get().value(), 15u);

    // At its maximum it follows the new probe's maximum.
    scan->probeNameTx.setValue(Name(QStringLiteral("big")));
    // Puts the element on its maximum, the condition for following: the same probe change that
    // left 15 alone now moves it from 63 to 31.
    scan->lastActiveElementTx.setValue(Index(63u));
    scan->probeNameTx.setValue(Name(QStringLiteral("small")));
    EXPECT_EQ(scan->lastActiveElementTx.get().value(), 31u);
    EXPECT_EQ(scan->nbElementsUsedTx.get().value(), 32u);
    // ... and keeps following it when the probe's element count changes.
    probeAt(config, 1)->nbElementsDim1->setValue(Count(40u));
    EXPECT_EQ(scan->lastActiveElementTx.get().value(), 39u);
    Transaction::cancel();
}

// A sectorial scan fires its whole aperture at once: a last element at its maximum follows a growing probe only as
// far as the active channels allow, so that the scan stays valid and keeps its focal laws.
TEST_F(ScanElementsTest, aSectorialApertureFollowingAGrowingProbeStopsAtTheActiveChannels)
{
    Scan* scan = scanOverProbes(QStringLiteral("config::SScan"), {{"small", 16}});
    Transaction guard;
    ASSERT_EQ(scan->lastActiveElementTx.get().value(), 15u);
    // The case needs an element that sits on its maximum: the 16 elements end at 15, which is also
    // the last the channels allow.
    ASSERT_EQ(scan->lastActiveElementTx.max().value(), 15u);
    ASSERT_GT(scan->focalLawList.get().size(), 0);

    probeAt(config, 0)->nbElementsDim1->setValue(Count(64u));
    // The probe now ends at 63, but the element takes the lower of 63 and 15. Following the probe
    // all the way would use 64 elements on 16 channels, and the scan would be refused.
    EXPECT_EQ(scan->lastActiveElementTx.get().value(), 15u);
    EXPECT_EQ(scan->nbElementsUsedTx.get().value(), 16u);
    EXPECT_EQ(refusalOfScan(scan), QString());
    EXPECT_GT(scan->focalLawList.get().size(), 0) << "the fan is computed";

    // Still following: a smaller probe pulls it down, a larger one back up to the channels.
    probeAt(config, 0)->nbElementsDim1->setValue(Count(8u));
    EXPECT_EQ(scan->lastActiveElementTx.get().value(), 7u);
    probeAt(config, 0)->nbElementsDim1->setValue(Count(32u));
    // 32 elements end at 31, again cut to 15 by the active channels.
    EXPECT_EQ(scan->lastActiveElementTx.get().value(), 15u);
    Transaction::cancel();
}

TEST_F(ScanElementsTest, lastElementBelowItsMaximumIsPulledDownOnlyWhenTheMaximumDropsUnderIt)
{
    Scan* scan = scanOverProbes(QStringLiteral("config::SScan"), {{"big", 64}, {"tiny", 8}});
    Transaction guard;
    // Chosen above the small probe's end, so both elements have to move: its 8 elements end at 7,
    // the last element drops from 15 to 7, and a first element left at 10 would lie beyond it.
    scan->firstActiveElementTx.setValue(Index(10u));
    scan->probeNameTx.setValue(Name(QStringLiteral("tiny")));
    EXPECT_EQ(scan->lastActiveElementTx.get().value(), 7u);
    // The first element is brought back under the new last one.
    EXPECT_EQ(scan->firstActiveElementTx.get().value(), 7u);
    Transaction::cancel();
}

// Pitch and catch separates the two sides. While it is on, the receive leaves hold their own
// values; turning it off overwrites them with the transmit values and locks them, and from then on
// each transmit change is copied across.
TEST_F(ScanElementsTest, withoutPitchCatchTheReceiveSideCopiesTheTransmitSide)
{
    Scan* scan = scanOverProbes(QStringLiteral("config::SScan"), {{"big", 64}, {"small", 32}});
    Transaction guard;
    scan->pitchCatch.setValue(Flag(true));
    EXPECT_TRUE(scan->probeNameRx.isEnabled());
    EXPECT_TRUE(scan->lastActiveElementRx.isUiEnabled());
    scan->probeNameRx.setValue(Name(QStringLiteral("small")));
    scan->firstActiveElementRx.setValue(Index(2u));
    scan->lastActiveElementRx.setValue(Index(7u));
    scan->firstActiveElementTx.setValue(Index(4u));
    // The transmit side moved to 4 but the receive side keeps its 2, since the copying is
    // suspended here.
    EXPECT_EQ(scan->firstActiveElementRx.get().value(), 2u);

    // The receive values chosen above are lost at this point: "small" becomes "big" and 2 becomes
    // 4.
    scan->pitchCatch.setValue(Flag(false));
    EXPECT_EQ(scan->probeNameRx.get().value(), QLatin1String("big"));
    EXPECT_EQ(scan->firstActiveElementRx.get().value(), 4u);
    EXPECT_EQ(scan->lastActiveElementRx.get().value(), scan->lastActiveElementTx.get().value());
    EXPECT_FALSE(scan->probeNameRx.isEnabled());
    EXPECT_FALSE(scan->probeNameRx.isShown());
    EXPECT_FALSE(scan->lastActiveElementRx.isUiEnabled());
    EXPECT_FALSE(scan->firstActiveElementRx.isUiEnabled());

    // The transmit side's later changes reach the receive side too.
    scan->probeNameTx.setValue(Name(QStringLiteral("small")));
    EXPECT_EQ(scan->probeNameRx.get().value(), QLatin1String("small"));
    scan->lastActiveElementTx.setValue(Index(9u));
    EXPECT_EQ(scan->lastActiveElementRx.get().value(), 9u);
    Transaction::cancel();
}

// The differing name is accepted by setValue and refused by validate, so a caller that only sets
// the name gets no warning until validation.
TEST_F(ScanElementsTest, receiveProbeOtherThanTheTransmitProbeWithoutPitchCatchIsRefused)
{
    Scan* scan = scanOverProbes(QStringLiteral("config::SScan"), {{"big", 64}, {"small", 32}});
    Transaction guard;
    scan->probeNameRx.setValue(Name(QStringLiteral("small")));
    ASSERT_EQ(scan->probeNameRx.get().value(), QLatin1String("small"));
    QString reason(QLatin1String(""));
    EXPECT_EQ(scan->probeNameRx.validate(reason), 0);
    EXPECT_EQ(reason, QLatin1String("probeNameRx cannot be different than ../probeNameTx when pitch and catch is "
                                    "disabled"));
    // A default-constructed QString is null. The refusal still returns 0, but leaves the null
    // string as it is instead of writing a message.
    QString none;
    EXPECT_EQ(scan->probeNameRx.validate(none), 0);
    EXPECT_TRUE(none.isNull());
    scan->pitchCatch.setValue(Flag(true));
    // Named again after the switch, so the check does not depend on what switching did to the
    // selection.
    scan->probeNameRx.setValue(Name(QStringLiteral("small")));
    reason = QLatin1String("");
    EXPECT_NE(scan->probeNameRx.validate(reason), 0) << reason.toStdString();
    Transaction::cancel();
}

TEST_F(ScanElementsTest, emptyProbeSelectionsAreRefusedWithTheNoProbeMessage)
{
    // A scan with no probe in the configuration has nothing to select on either side.
    setUp(config, {}, {"config::SScan"});
    Scan* scan = scanAt(config, 0);
    Transaction guard;
    QString reason(QLatin1String(""));
    EXPECT_FALSE(scan->validateProbeRx(reason));
    EXPECT_EQ(reason, QLatin1String("No probe selected or no appropriate probe available."));
    reason = QLatin1String("");
    EXPECT_EQ(scan->probeNameTx.validate(reason), 0);
    EXPECT_EQ(reason, QLatin1String("No probe selected or no appropriate probe available."));
    QString none;
    EXPECT_FALSE(scan->validateProbeTx(none));
    EXPECT_TRUE(none.isNull());
    // Without a probe nothing bounds the last element.
    EXPECT_EQ(scan->lastActiveElementTx.max().value(), 4294967295u);
}

TEST_F(ScanElementsTest, pitchCatchScanTypeKeepsTheReceiveProbeChosen)
{
    Scan* scan = scanOverProbes(QStringLiteral("config::SScan"), {{"big", 64}, {"small", 32}});
    {
        Transaction guard;
        // The type is set before the receive probe: without pitch and catch, two different probes
        // would be refused and the commit would fail.
        scan->userType.setValue(ScanUserTypeValue(zor::enums::Scan::UserType::SECTORIAL_PC));
        scan->probeNameRx.setValue(Name(QStringLiteral("small")));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // A second transaction, so the names are read as they stand after the commit.
    Transaction guard;
    EXPECT_EQ(scan->probeNameRx.get().value(), QLatin1String("small"));
    EXPECT_EQ(scan->probeNameTx.get().value(), QLatin1String("big"));
}

TEST_F(ScanElementsTest, sectorialApertureAboveTheActiveChannelsIsRefused)
{
    Scan* scan = scanOverProbes(QStringLiteral("config::SScan"), {{"big", 64}});
    Transaction guard;
    scan->lastActiveElementTx.setValue(Index(31u));
    EXPECT_EQ(scan->nbElementsUsedTx.get().value(), 32u);
    // Without pitch and catch the receive side copies the transmit side, so one change makes both
    // counts 31 - 0 + 1 = 32 and both must be refused, with the same text.
    for (const Scan::NbElementsUsed* used : {&scan->nbElementsUsedTx, &scan->nbElementsUsedRx}) {
        QString reason(QLatin1String(""));
        EXPECT_FALSE(used->isValid(reason)) << used->objectName().toStdString();
        EXPECT_EQ(reason, QLatin1String("Number of elements used cannot be higher than 16 when sectorial scan is "
                                        "used."));
        QString none;
        EXPECT_FALSE(used->isValid(none));
        EXPECT_TRUE(none.isNull());
    }
    // Exactly 16 elements: the limit itself is allowed.
    scan->lastActiveElementTx.setValue(Index(15u));
    EXPECT_TRUE(scan->nbElementsUsedTx.isValid());
    Transaction::cancel();
}

// The last element is still below 20, and the count is held at 0. Plain unsigned arithmetic would
// give 15 - 20 + 1, which wraps to 4294967292. Moving the first element does not push the last one
// along; the scan is refused on both leaves instead.
TEST_F(ScanElementsTest, firstElementBeyondTheLastCountsNoElementAndIsRefused)
{
    Scan* scan = scanOverProbes(QStringLiteral("config::SScan"), {{"big", 64}});
    Transaction guard;
    scan->firstActiveElementTx.setValue(Index(20u));
    EXPECT_EQ(scan->nbElementsUsedTx.get().value(), 0u);
    EXPECT_FALSE(scan->nbElementsUsedTx.isValid());
    EXPECT_FALSE(scan->firstActiveElementTx.isValid());
    Transaction::cancel();
}

TEST_F(ScanElementsTest, linearApertureIsBoundByTheSmallerSideAndTheActiveChannels)
{
    Scan* scan = scanOverProbes(QStringLiteral("config::LScan"), {{"big", 64}, {"other", 64}});
    Transaction guard;
    EXPECT_TRUE(scan->activatedElements.isEnabled());
    EXPECT_EQ(scan->activatedElements.get().value(), 8u);
    scan->pitchCatch.setValue(Flag(true));
    scan->probeNameRx.setValue(Name(QStringLiteral("other")));
    scan->lastActiveElementTx.setValue(Index(31u));
    scan->lastActiveElementRx.setValue(Index(15u));
    EXPECT_EQ(scan->nbElementsUsedTx.get().value(), 32u);
    EXPECT_EQ(scan->nbElementsUsedRx.get().value(), 16u);
    // The smaller of 32 and 16 elements used; here this equals the number of active channels, so
    // the second half of the test tells the two limits apart.
    EXPECT_EQ(scan->activatedElements.max().value(), 16u);
    // A linear pulse-echo scan uses up to the virtual channels; the aperture stays within the active ones.
    scan->pitchCatch.setValue(Flag(false));
    scan->lastActiveElementTx.setValue(Index(63u));
    // The probe's 64 elements are the limit here, being fewer than the 128 virtual channels.
    EXPECT_EQ(scan->nbElementsUsedTx.max().value(), 64u);
    EXPECT_TRUE(scan->nbElementsUsedTx.isValid());
    // Both sides now use 64 elements, so this 16 can only come from the active channels.
    EXPECT_EQ(scan->activatedElements.max().value(), 16u);
    scan->activatedElements.setValue(Count(20u));
    // The value is stored as given, not cut to the maximum of 16; the refusal comes from isValid.
    EXPECT_EQ(scan->activatedElements.get().value(), 20u);
    EXPECT_FALSE(scan->activatedElements.isValid());
    Transaction::cancel();
}

// A sectorial scan has no aperture of its own to choose: the leaf is disabled and follows the
// elements used, here 11 - 0 + 1 = 12.
TEST_F(ScanElementsTest, sectorialScanKeepsItsApertureAtItsMaximum)
{
    Scan* scan = scanOverProbes(QStringLiteral("config::SScan"), {{"big", 64}});
    Transaction guard;
    EXPECT_FALSE(scan->activatedElements.isEnabled());
    scan->lastActiveElementTx.setValue(Index(11u));
    EXPECT_EQ(scan->activatedElements.get().value(), 12u);
    Transaction::cancel();
}

// A single-element probe leaves no choice: the last element's maximum is 0, and the count, its
// maximum and the aperture are all 1.
TEST_F(ScanElementsTest, conventionalScanUsesOneElement)
{
    setUp(config, {"config::ProbeMono"}, {"config::Conventional"});
    Scan* scan = scanAt(config, 0);
    Transaction guard;
    EXPECT_EQ(scan->nbElementsUsedTx.get().value(), 1u);
    EXPECT_EQ(scan->nbElementsUsedTx.max().value(), 1u);
    EXPECT_EQ(scan->activatedElements.get().value(), 1u);
    EXPECT_EQ(scan->activatedElements.defaultValue().value(), 1u);
    EXPECT_EQ(scan->lastActiveElementTx.max().value(), 0u);
    EXPECT_FALSE(scan->activatedElements.isEnabled());
}

// The scan is put on the second probe with both elements away from their starting values, so a
// reload that applied the leaves but let the default selection or the follow rules overwrite them
// would show.
TEST_F(ScanElementsTest, apertureSurvivesASaveAndReloadWithTwoProbes)
{
    Scan* scan = scanOverProbes(QStringLiteral("config::SScan"), {{"big", 64}, {"small", 32}});
    {
        Transaction guard;
        scan->probeNameTx.setValue(Name(QStringLiteral("small")));
        scan->firstActiveElementTx.setValue(Index(3u));
        scan->lastActiveElementTx.setValue(Index(12u));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const QByteArray saved = savedXml(config);
    // Clears the configuration, so what is read below comes from the saved XML. The old scan
    // pointer must not be used after this, hence the new scanAt below.
    setUp(config, {}, {});
    ASSERT_TRUE(applyXml(saved, config));
    scan = scanAt(config, 0);
    Transaction guard;
    EXPECT_EQ(scan->probeNameTx.get().value(), QLatin1String("small"));
    EXPECT_EQ(scan->probeNameRx.get().value(), QLatin1String("small"));
    EXPECT_EQ(scan->firstActiveElementTx.get().value(), 3u);
    EXPECT_EQ(scan->lastActiveElementTx.get().value(), 12u);
    EXPECT_EQ(scan->lastActiveElementRx.get().value(), 12u);
    // Saving again must give the same bytes, which also covers the leaves not read one by one
    // above.
    EXPECT_EQ(savedXml(config), saved);
}

namespace {

QList<GainReference*> gainReferencesOf(File* file)
{
    Transaction guard;
    QList<GainReference*> found;
    for (zor::param::Param* item : file->measurementsPool().children()) {
        // The pool can hold other kinds of parameters, which the cast skips. The returned pointers
        // are borrowed: a reference disappears with its scan, so they must not be used after the
        // scan is removed.
        if (auto* reference = dynamic_cast<GainReference*>(item))
            found.append(reference);
    }
    return found;
}

using DisplayRange = zor::param::EnumValueOf<zor::enums::Prefs::AScanDisplayRange>;

} // namespace

// The scan's gain appears in the file's measurement pool as a read-only reference. The reference
// stores no gain of its own: setting 13 on the scan is read back through it at once.
TEST_F(ScanElementsTest, scanOfAnOpenFilePublishesItsGainUnderItsShortName)
{
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    Scan* scan = scanAt(config, 0);
    QList<GainReference*> references = gainReferencesOf(open.file);
    ASSERT_EQ(references.size(), 1);
    GainReference* reference = references.first();
    {
        Transaction guard;
        EXPECT_EQ(reference->objectName(), scan->objectName() + QLatin1String("_Gain"));
        EXPECT_EQ(scan->gain.referenceName(), reference->objectName());
        EXPECT_EQ(reference->target(), &scan->gain);
        EXPECT_TRUE(reference->isReadOnly());
        EXPECT_EQ(reference->uiNameShort(), QLatin1String("S1 - Sectorial PE Gain"));
        scan->gain.setValue(Gain(13));
        EXPECT_DOUBLE_EQ(reference->get().value(), 13);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // The name follows the scan's short name.
    ASSERT_TRUE(
        committed([&] { scan->userType.setValue(ScanUserTypeValue(zor::enums::Scan::UserType::SECTORIAL_PC)); }));
    // Read through the pointer fetched at the start: a change of type within the same scan class
    // renames the reference instead of making a new one.
    EXPECT_EQ(reference->uiNameShort(), QLatin1String("S1 - Sectorial P&C Gain"));
    // A scan removed takes its reference with it.
    setUp(config, {"config::Probe1d"}, {});
    EXPECT_TRUE(gainReferencesOf(open.file).isEmpty());
}

TEST_F(ScanElementsTest, replacedScanLeavesOneGainReferenceNamedAfterTheNewScan)
{
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    ASSERT_TRUE(committed(
        [&] { scanAt(config, 0)->userType.setValue(ScanUserTypeValue(zor::enums::Scan::UserType::LINEAR_PE)); }));
    // Fetched again because going from sectorial to linear puts a scan of another class in the
    // slot. The reference has to point to the new scan's gain, and the old one must not be left
    // behind.
    Scan* scan = scanAt(config, 0);
    ASSERT_EQ(scan->classType(), 1);
    const QList<GainReference*> references = gainReferencesOf(open.file);
    ASSERT_EQ(references.size(), 1);
    Transaction guard;
    EXPECT_EQ(references.first()->target(), &scan->gain);
    EXPECT_EQ(references.first()->uiNameShort(), QLatin1String("S1 - Linear PE Gain"));
}

// Uses no fixture, because the fixture opens its file. The File is created directly, and its scan
// then has an empty reference name and the pool stays empty.
TEST(ScanGainOutsideAFileTest, configurationOnNoOpenFileMakesNoGainReference)
{
    // Declared outside the block because creation and deletion happen in two separate
    // transactions, with setUp between them.
    File* file = nullptr;
    {
        Transaction guard;
        file = new File(nullptr, QStringLiteral("loose"), QStringLiteral("arvixplus"));
    }
    setUp(file->config(), {"config::Probe1d"}, {"config::SScan"});
    {
        Transaction guard;
        ASSERT_EQ(file->config().scans().children().size(), 1);
        EXPECT_TRUE(scanAt(file->config(), 0)->gain.referenceName().isEmpty());
    }
    EXPECT_TRUE(gainReferencesOf(file).isEmpty());
    Transaction guard;
    delete file;
}

// Two resets are covered. Leaving analysis sets the software gain back to 0, while setting it to
// true again does not. A change of the scan's gain clears the transfer loss unless DGS is active,
// in which case the 4 stays.
TEST_F(ScanElementsTest, analysisEndResetsTheSoftwareGainAndAGainChangeWithoutDgsResetsTheTransferLoss)
{
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    Scan* scan = scanAt(config, 0);
    Transaction guard;
    config.analysis().setValue(Flag(true));
    scan->softwareGain.setValue(Gain(6));
    // Analysis is already on, so this must not count as an end: the 6 has to survive.
    config.analysis().setValue(Flag(true));
    EXPECT_DOUBLE_EQ(scan->softwareGain.get().value(), 6);
    config.analysis().setValue(Flag(false));
    EXPECT_DOUBLE_EQ(scan->softwareGain.get().value(), 0);

    EXPECT_FALSE(scan->transferLoss.isEnabled());
    scan->transferLoss.setValue(Gain(4));
    scan->gain.setValue(Gain(12));
    EXPECT_DOUBLE_EQ(scan->transferLoss.get().value(), 0);
    // From here the transfer loss is in use, so the next gain change must leave it alone.
    scan->dgsActive.setValue(Flag(true));
    EXPECT_TRUE(scan->transferLoss.isEnabled());
    scan->transferLoss.setValue(Gain(4));
    scan->gain.setValue(Gain(14));
    EXPECT_DOUBLE_EQ(scan->transferLoss.get().value(), 4);
    Transaction::cancel();
}

// The limit follows a display preference, 100 or 150, and the stored amplitude is not cut when the
// limit drops: 120 becomes invalid under 100 and valid again under 150.
TEST_F(ScanElementsTest, referenceAmplitudeIsBoundByTheDisplayRange)
{
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    Scan* scan = scanAt(config, 0);
    auto* prefs = dynamic_cast<Prefs*>(zor::param::Prefs::instance());
    ASSERT_NE(prefs, nullptr);
    Transaction guard;
    const DisplayRange previous = prefs->aScanDisplayRange.get();
    // setValue returns whether something changed, and 80 is already the value; the 120 after it is
    // a change.
    EXPECT_FALSE(scan->refAmplitude.setValue(zor::datatype::Amplitude(80)));
    EXPECT_TRUE(scan->refAmplitude.setValue(zor::datatype::Amplitude(120)));
    prefs->aScanDisplayRange.setValue(DisplayRange(zor::enums::Prefs::AScanDisplayRange::E(0)));
    EXPECT_DOUBLE_EQ(scan->refAmplitude.max().value(), 100);
    EXPECT_FALSE(scan->refAmplitude.isValid());
    prefs->aScanDisplayRange.setValue(DisplayRange(zor::enums::Prefs::AScanDisplayRange::E(1)));
    EXPECT_DOUBLE_EQ(scan->refAmplitude.max().value(), 150);
    EXPECT_TRUE(scan->refAmplitude.isValid());
    // The preferences are a shared instance, not part of this test's file, so the earlier range is
    // put back for whatever runs next.
    prefs->aScanDisplayRange.setValue(previous);
    Transaction::cancel();
}

TEST_F(ScanElementsTest, velocityFollowsThePartVelocityOfItsWaveModeOnly)
{
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    Scan* scan = scanAt(config, 0);
    Transaction guard;
    config.part().longWaveVelocity.setValue(zor::datatype::Velocity(5.9));
    EXPECT_DOUBLE_EQ(scan->velocity.get().value(), 5.9);
    // The stamp shows that the leaf was not touched at all; comparing values alone would miss a
    // rewrite with the same 5.9.
    const quint64 stamp = scan->velocity.lastModified(false, false);
    config.part().shearWaveVelocity.setValue(zor::datatype::Velocity(3.1));
    EXPECT_EQ(scan->velocity.lastModified(false, false), stamp);
    EXPECT_DOUBLE_EQ(scan->velocity.get().value(), 5.9);
    scan->waveMode.setValue(Scan::WaveModeValue(zor::enums::WaveMode::SW_VELOCITY));
    // The shear velocity set earlier is picked up when the wave mode changes, without being set
    // again.
    EXPECT_DOUBLE_EQ(scan->velocity.get().value(), 3.1);
    EXPECT_EQ(scan->velocity.uiNameShort(), QLatin1String("Velocity SW"));
    Transaction::cancel();
}

// A phased-array scan has one beam per focal law, with a maximum of 1024; a conventional scan has
// one beam without any laws.
TEST_F(ScanElementsTest, beamCountIsTheNumberOfLawsOfAPhasedArrayScanAndOneOtherwise)
{
    Scan* sectorial = scanOverProbes(QStringLiteral("config::SScan"), {{"big", 64}});
    {
        Transaction guard;
        EXPECT_EQ(sectorial->beamQty.get().value(), unsigned(sectorial->focalLawList.get().size()));
        EXPECT_GT(sectorial->beamQty.get().value(), 0u);
        EXPECT_EQ(sectorial->beamQty.max().value(), 1024u);
    }
    // Replaces the sectorial scan, so its pointer is not used beyond this line.
    setUp(config, {"config::ProbeMono"}, {"config::Conventional"});
    Transaction guard;
    EXPECT_EQ(scanAt(config, 0)->beamQty.get().value(), 1u);
}

// With no probe there is nothing to compute laws from, so the count falls to 0 instead of the
// single beam of a conventional scan, and 0 beams are refused.
TEST_F(ScanElementsTest, phasedArrayScanWithoutLawsHasNoBeamAndIsRefused)
{
    setUp(config, {}, {"config::SScan"});
    Scan* scan = scanAt(config, 0);
    Transaction guard;
    EXPECT_TRUE(scan->focalLawList.get().isEmpty());
    EXPECT_EQ(scan->beamQty.get().value(), 0u);
    EXPECT_FALSE(scan->beamQty.isValid());
}
