/*
 * These tests check the quantity limits and the add permissions that the products functions derive
 * for an open configuration file. Each test opens files with OpenFile and then queries by file
 * name, so the name selects the configuration whose product, probes and mode are consulted. The
 * expected numbers equal the built-in profile values that ProductsTest checks.
 */
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"

#include "config/ProductLimits.h"
#include "param/ChildNotFoundException.h"

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
namespace products = zor::products;
using zor::param::Transaction;

namespace {

void setAnalysis(Config& config, bool on)
{
    // The new value takes effect when the guard goes out of scope, so callers can query the limits
    // right after the call.
    Transaction guard;
    config.analysis().setValue(zor::BaseType<bool>(on));
}

} // namespace

TEST(ProductLimitsTest, productWithoutSimultaneousModesIsLimitedByItsMode)
{
    const OpenFile open(QStringLiteral("lumetFile"), QStringLiteral("lumet"));
    const QString id = QStringLiteral("lumetFile");
    EXPECT_EQ(products::maxProbeQty(id), 1);
    EXPECT_FALSE(products::probeQtyAdjustable(id));
    EXPECT_EQ(products::maxScanQty(id), 1);
    EXPECT_FALSE(products::scanQtyAdjustable(id));
    setUp(open.file->config(), {"config::ProbeMono"}, {"config::Conventional"});
    // With a ProbeMono the limits equal lumet's limitsUT values, 4 probes and 2 scans, where the
    // freshly opened file gave the limitsPA value of 1 for both.
    EXPECT_EQ(products::maxProbeQty(id), 4);
    EXPECT_TRUE(products::probeQtyAdjustable(id));
    EXPECT_EQ(products::maxScanQty(id), 2);
    EXPECT_EQ(products::limit(id, QStringLiteral("prfMax"), QStringLiteral("beamQtyMax")), 1500);
    setUp(open.file->config(), {"config::Probe1d", "config::ProbeMono"}, {});
    EXPECT_EQ(products::maxProbeQty(id), 4);
    // With both probe kinds present the second key applies: limits/beamQtyMax is 128, while the
    // mono setup above took limitsUT/prfMax, 1500.
    EXPECT_EQ(products::limit(id, QStringLiteral("prfMax"), QStringLiteral("beamQtyMax")), 128);
}

TEST(ProductLimitsTest, productWithSimultaneousModesIsLimitedByItsTotals)
{
    const OpenFile open(QStringLiteral("plusFile"), QStringLiteral("arvixplus"));
    const QString id = QStringLiteral("plusFile");
    const QStringList probeSets[] = {
        {"config::Probe1d"}, {"config::ProbeMono"}, {"config::Probe1d", "config::ProbeMono"}};
    for (const QStringList& probes : probeSets) {
        setUp(open.file->config(), probes, {});
        // A ProbeMono alone would give 4 by limitsUT; 6 shows that limits/probeQtyTotalMax is used
        // whichever probes are present.
        EXPECT_EQ(products::maxProbeQty(id), 6) << probes.join(',').toStdString();
        EXPECT_EQ(products::maxScanQty(id), 6);
        EXPECT_TRUE(products::canAddProbe(id));
    }
}

TEST(ProductLimitsTest, noScanIsAddedAtTheLimitOrInAnalysis)
{
    const OpenFile lumet(QStringLiteral("lumetFile"), QStringLiteral("lumet"));
    const OpenFile plus(QStringLiteral("plusFile"), QStringLiteral("arvixplus"));
    EXPECT_FALSE(products::canAddScan(QStringLiteral("lumetFile")));
    EXPECT_TRUE(products::canAddScan(QStringLiteral("plusFile")));
    setAnalysis(plus.file->config(), true);
    // Nothing but the analysis flag changed since the previous check, so the refusal cannot come
    // from a quantity limit.
    EXPECT_FALSE(products::canAddScan(QStringLiteral("plusFile")));
    EXPECT_FALSE(products::canAddProbe(QStringLiteral("plusFile")));
    EXPECT_FALSE(products::scanQtyAdjustable(QStringLiteral("plusFile")));
    setAnalysis(plus.file->config(), false);
    EXPECT_TRUE(products::canAddProbe(QStringLiteral("plusFile")));
}

TEST(ProductLimitsTest, unknownFileIsAMissingChild)
{
    EXPECT_THROW(products::maxProbeQty(QStringLiteral("noSuchFile")), zor::param::ChildNotFoundException);
    EXPECT_THROW(products::canAddScan(QStringLiteral("noSuchFile")), zor::param::ChildNotFoundException);
}
