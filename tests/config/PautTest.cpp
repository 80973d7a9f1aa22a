#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/ScanTestKit.h"

#include "config/scan/ScanMono.h"

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Transaction;
using Mode = zor::enums::PAUT;

namespace {

int modeOf(const Config& config)
{
    Transaction guard;
    return int(config.paut().get().value());
}

const QString notSimultaneous = QStringLiteral("This device does not support simultaneous PA and UT.");

} // namespace

TEST(PautTest, modeFollowsTheProbesAndScans)
{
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
        new ScanMono(&config.scans(), QStringLiteral("unsettled"));
        config.scans().endModifyChildren();
    }
    EXPECT_EQ(modeOf(config), Mode::PA_UT);
}

TEST(PautTest, bothModesAtOnceAreRefusedOnlyWhereTheProductCannot)
{
    const OpenFile lumet(QStringLiteral("file1"), QStringLiteral("lumet"));
    const OpenFile plus(QStringLiteral("file2"), QStringLiteral("arvixplus"));
    for (const OpenFile* open : {&lumet, &plus}) {
        setChecks(*open->file, true);
        Config& config = open->file->config();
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
            EXPECT_EQ(modeOf(config), Mode::PA);
        } else {
            EXPECT_TRUE(refusal.isNull()) << refusal.toStdString();
            EXPECT_EQ(modeOf(config), Mode::PA_UT);
        }
    }
    Transaction guard;
    const PAUT& lumetMode = lumet.file->config().paut();
    const PAUT& plusMode = plus.file->config().paut();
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
        pairForTofd(config.scans()[1u], config.probes()[1u], config.probes()[2u]);
        guard.validateAndCommitOrCancel();
    }
    setChecks(*open.file, true);
    EXPECT_EQ(refusalOf([&] { config.productId().setValue(zor::BaseType<QString>(QStringLiteral("lumet"))); }),
              notSimultaneous);
    EXPECT_EQ(refusalOf([&] { config.productId().setValue(zor::BaseType<QString>(QStringLiteral("arvix1664"))); }),
              QString());
    Transaction guard;
    EXPECT_EQ(config.limitsPrefix(), QStringLiteral("limits/"));
}

TEST(PautTest, limitsPrefixFollowsTheMode)
{
    const OpenFile open(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    Config& config = open.file->config();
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
