/*
 * These tests check that a configuration derives its PA, UT or PA_UT mode from the classes of its
 * probes and scans, and that the product limits which modes it accepts. Most of them open a file,
 * fill its probe and scan lists through setUp and read the result back through modeOf. The refusal
 * tests switch the checks on and compare the reported reasons. The limits prefix is tested too, as
 * it follows the mode.
 */
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/InspectionTestKit.h"
#include "config/ScanTestKit.h"

#include "config/inspection/Inspection.h"
#include "config/scan/ScanMono.h"

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Transaction;
using Mode = zor::enums::PAUT;

namespace {

// Reads the mode in a transaction of its own, so callers close theirs first. Nothing is changed,
// so the guard is never committed.
int modeOf(const Config& config)
{
    Transaction guard;
    return int(config.paut().get().value());
}

const QString notSimultaneous = QStringLiteral("This device does not support simultaneous PA and UT.");

} // namespace

TEST(PautTest, modeFollowsTheProbesAndScans)
{
    // Probes and scans each contribute, and the mode is their union: ProbeMono with Conventional
    // gives UT, and adding an LScan brings in PA, hence PA_UT. The last two rows leave one list
    // empty to show that the other decides alone.
    const struct
    {
        QStringList probes;
        QStringList scans;
        int mode;
    } cases[] = {
        {{"config::Probe1d"}, {"config::SScan"}, Mode::PA},
        {{"config::Probe1d"}, {"config::TOFD"}, Mode::PA_UT},
        {{"config::ProbeMono"}, {"config::Conventional"}, Mode::UT},
        {{"config::ProbeMono"}, {"config::Conventional", "config::LScan"}, Mode::PA_UT},
        {{"config::ProbeMonoCircular", "config::Probe2d"}, {}, Mode::PA_UT},
        {{}, {"config::TOFD"}, Mode::UT},
    };
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Config& config = open.file->config();
    EXPECT_EQ(modeOf(config), Mode::PA);
    // The cases share one configuration, so each also tests the change from the mode the previous
    // one left.
    for (const auto& c : cases) {
        setUp(config, c.probes, c.scans);
        EXPECT_EQ(modeOf(config), c.mode)
            << c.probes.join(',').toStdString() << " / " << c.scans.join(',').toStdString();
    }
}

TEST(PautTest, withoutProbesAndScansTheModeStays)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Config& config = open.file->config();
    // UT is set first because a newly opened file is in PA: a fall back to the initial mode would
    // show once the lists are empty.
    setUp(config, {"config::ProbeMono"}, {"config::Conventional"});
    EXPECT_EQ(modeOf(config), Mode::UT);
    setUp(config, {}, {});
    EXPECT_EQ(modeOf(config), Mode::UT);
}

TEST(PautTest, scanOfUnsettledClassCountsAsPhasedArray)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Config& config = open.file->config();
    setUp(config, {"config::ProbeMono"}, {});
    {
        Transaction guard;
        // A direct change of the list is bracketed, so that the list tells its dependents of it.
        config.scans().beginModifyChildren();
        // The scan is created directly as a ScanMono, not by class name as addNamedChild does, and
        // the list is its parent.
        new ScanMono(&config.scans(), QStringLiteral("unsettled"));
        config.scans().endModifyChildren();
    }
    // The mono probe accounts for UT, so the PA part can only come from the unsettled scan.
    EXPECT_EQ(modeOf(config), Mode::PA_UT);
}

TEST(PautTest, bothModesAtOnceAreRefusedOnlyWhereTheProductCannot)
{
    const OpenFile lumet(QStringLiteral("file1"), QStringLiteral("lumet"));
    const OpenFile plus(QStringLiteral("file2"), QStringLiteral("arvixplus"));
    for (const OpenFile* open : {&lumet, &plus}) {
        setChecks(*open->file, true);
        Config& config = open->file->config();
        // These children are added to what the opened file already holds, which gives PA. The mono
        // probes and the TOFD scan bring UT, so the outcome is PA_UT if the product accepts it.
        const QString refusal = refusalOf([&] {
            auto* tx = static_cast<Probe*>(
                config.probes().addNamedChild(QStringLiteral("mono"), QStringLiteral("config::ProbeMono")));
            auto* rx = static_cast<Probe*>(
                config.probes().addNamedChild(QStringLiteral("receiver"), QStringLiteral("config::ProbeMono")));
            pairForTofd(static_cast<Scan*>(
                            config.scans().addNamedChild(QStringLiteral("tofd"), QStringLiteral("config::TOFD"))),
                        tx, rx);
        });
        if (open == &lumet) {
            EXPECT_EQ(refusal, notSimultaneous);
            // The refused change must leave the mode as it was, without the UT part.
            EXPECT_EQ(modeOf(config), Mode::PA);
        } else {
            EXPECT_TRUE(refusal.isNull()) << refusal.toStdString();
            EXPECT_EQ(modeOf(config), Mode::PA_UT);
        }
    }
    Transaction guard;
    const PAUT& lumetMode = lumet.file->config().paut();
    const PAUT& plusMode = plus.file->config().paut();
    // Either mode alone is in range for both products; only the combination tells them apart.
    for (const PAUT* mode : {&lumetMode, &plusMode}) {
        EXPECT_TRUE(mode->isInRange(PAUTValue(Mode::PA)));
        EXPECT_TRUE(mode->isInRange(PAUTValue(Mode::UT)));
    }
    EXPECT_FALSE(lumetMode.isInRange(PAUTValue(Mode::PA_UT)));
    EXPECT_TRUE(plusMode.isInRange(PAUTValue(Mode::PA_UT)));
}

TEST(PautTest, changeOfProductChecksTheModeAgain)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Config& config = open.file->config();
    setUp(config, {"config::Probe1d", "config::ProbeMono", "config::ProbeMono"}, {"config::SScan", "config::TOFD"});
    {
        Transaction guard;
        // The indexes follow the order given to setUp: scan 1 is the TOFD, probes 1 and 2 are the
        // two mono probes.
        pairForTofd(config.scans()[1u], config.probes()[1u], config.probes()[2u]);
        guard.validateAndCommitOrCancel();
    }
    setChecks(*open.file, true);
    Inspection::Device& device = config.inspection().device;
    QString plusRefused;
    {
        Transaction guard;
        // The expected text is built before the product change is tried, from the names of the
        // device parameter and of the hardware chosen at that point.
        plusRefused = QStringLiteral("%1: \"%2\" cannot be chosen here.")
                          .arg(device.uiNameShort(), localUts()[device.get().value()]->uiNameShort());
    }
    // The product that cannot run both modes does not take this hardware either: both refuse.
    const Refusals toLumet =
        refusalsOf([&] { config.productId().setValue(zor::BaseType<QString>(QStringLiteral("lumet"))); },
                   {&config.paut(), &device});
    EXPECT_EQ(toLumet.reasons, (QSet<QString>{notSimultaneous, plusRefused}));
    // Two parameters refuse but one reason is reported; the test accepts either.
    EXPECT_TRUE(toLumet.reasons.contains(toLumet.reported)) << toLumet.reported.toStdString();
    // Offline hardware suits every product; this one describes the hardware the set-up was made on, so that the
    // mode alone decides.
    const ExtraUt offline(QStringLiteral("file_rec_001"), QStringLiteral("arvixplus"),
                          zor::enums::Device::Type::OFFLINE);
    {
        Transaction guard;
        zor::param::ParamDoc doc;
        doc.fromByteArray(
            zor::param::ParamDoc(localUts()[device.get().value()], zor::param::ParamDoc::extended).toByteArray());
        doc.applyTo(offline.ut);
        // Set after applyTo, since the applied document describes the current hardware and could
        // bring its type along.
        offline.ut->type->setValue(
            zor::param::EnumValueOf<zor::enums::Device::Type>(zor::enums::Device::Type::OFFLINE));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const Refusals to1664 = refusalsOf(
        [&] {
            // Product and device change together, so the new product is judged with the offline
            // hardware and not with the one chosen before.
            config.productId().setValue(zor::BaseType<QString>(QStringLiteral("arvix1664")));
            device.setValue(QStringLiteral("file_rec_001"));
        },
        {&config.paut(), &device});
    EXPECT_TRUE(to1664.reported.isNull()) << to1664.reported.toStdString();
    EXPECT_TRUE(to1664.reasons.isEmpty());
    Transaction guard;
    // This is the prefix of PA_UT, so the mode has survived the change of product.
    EXPECT_EQ(config.limitsPrefix(), QStringLiteral("limits/"));
}

TEST(PautTest, limitsPrefixFollowsTheMode)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Config& config = open.file->config();
    // A single mode has a prefix of its own, while PA_UT, here from Probe1d with TOFD, uses the
    // plain one.
    const struct
    {
        QStringList probes;
        QStringList scans;
        const char* prefix;
    } cases[] = {{{"config::Probe1d"}, {"config::SScan"}, "limitsPA/"},
                 {{"config::ProbeMono"}, {"config::TOFD"}, "limitsUT/"},
                 {{"config::Probe1d"}, {"config::TOFD"}, "limits/"}};
    for (const auto& c : cases) {
        setUp(config, c.probes, c.scans);
        Transaction guard;
        EXPECT_EQ(config.limitsPrefix(), QLatin1String(c.prefix));
    }
}
