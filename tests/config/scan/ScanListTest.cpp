/*
 * Checks which scans a configuration accepts, which user types a scan may switch to, and how the
 * product's limits reach sample counts and pulse rates. Limits are written with setProfile, probes
 * and scans are built with setUp, and the result is read back as a refusal text, a range or a
 * maximum. Whole scan lists go through refusalOf with the file's checks switched on. Questions put
 * straight to the list or to a parameter run in a transaction that is cancelled at the end, so
 * trial scans and values do not stay.
 */
#include "config/ConfigEnvironment.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/part/Part.h"
#include "config/wedge/WedgePosition.h"

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Transaction;
using UserType = zor::enums::Scan::UserType;

namespace {

// Opens a file for each test and works on its configuration. The reference config is bound from
// open.file, so open has to stay declared before config: members are initialised in the order of
// their declaration.
class ScanListTest : public ::testing::Test
{
protected:
    ScanListTest()
        : open(QStringLiteral("listFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {}

    // The reason the list refuses these scans for, a null text when it takes them.
    std::string refusalOf(const QStringList& scans)
    {
        // Checks are on only while the list is being built. The destructor of off switches them
        // back on every way out of the function, an exception included, so the setUp calls that
        // follow run with checks off again.
        setChecks(*open.file, true);
        const struct Off
        {
            File& file;
            ~Off() { setChecks(file, false); }
        } off{*open.file};
        // The qualified name is needed: inside the class the plain name finds this member and
        // hides the helper of the namespace.
        return zor::config::test::refusalOf([&] {
                   while (!config.scans().children().isEmpty())
                       config.scans().removeChild();
                   // Each mono-element scan on a probe of its own on a transmitting connector: two on one probe are
                   // refused.
                   QStringList monoProbes;
                   for (zor::param::Param* p : config.probes().children()) {
                       if (static_cast<Probe*>(p)->isMono())
                           monoProbes.append(p->objectName());
                   }
                   // The counter n makes the names s1, s2 and so on, while mono is the next unused
                   // entry of monoProbes. For a conventional and a TOFD scan on three mono probes,
                   // the first scan takes probe 0 and channel A, the TOFD scan takes probe 1 and
                   // channel B, and probe 2 becomes its receiver.
                   int n = 0;
                   int mono = 0;
                   for (const QString& c : scans) {
                       auto* scan = static_cast<Scan*>(config.scans().addNamedChild(QStringLiteral("s%1").arg(++n), c));
                       if (scan->isUT() && mono < monoProbes.size()) {
                           auto* probe = static_cast<Probe*>(config.probes()[monoProbes.at(mono++)]);
                           // The index was already raised on the line before, so 1 means the first
                           // mono probe. The transmitters of two scans thus land on different
                           // channels.
                           probe->connector.setValue(
                               ProbeConnectorValue(mono == 1 ? zor::enums::Probe::Connector::CH_A_TX_RX
                                                             : zor::enums::Probe::Connector::CH_B_TX_RX));
                           scan->probeNameTx.setValue(probe->objectName());
                           // A TOFD scan receives on the next one.
                           if (scan->classType() == zor::enums::Scan::Type::TOFD && mono < monoProbes.size())
                               pairForTofd(scan, probe, static_cast<Probe*>(config.probes()[monoProbes.at(mono++)]));
                       }
                   }
               })
            .toStdString();
    }

    QList<int> offeredTypes(Scan* scan)
    {
        // Asks the range about each user type without setting it, so the scan keeps its type. The
        // answer is in ascending order, which lets callers compare it with a plain list. Called
        // inside an open transaction, it sees that transaction's pending values.
        Transaction guard;
        QList<int> offered;
        for (int v = 0; v < UserType::_E_COUNT; ++v) {
            if (scan->userType.isInRange(ScanUserTypeValue(UserType::E(v))))
                offered.append(v);
        }
        return offered;
    }

    const OpenFile open;
    Config& config;
};

const QString listSectorial = QStringLiteral("config::SScan");
const QString listLinear = QStringLiteral("config::LScan");
const QString listConventional = QStringLiteral("config::Conventional");
const QString listTofd = QStringLiteral("config::TOFD");
const QString bothModes = QStringLiteral("This device does not support simultaneous PA and UT.");

} // namespace

TEST_F(ScanListTest, profileWithoutLimitsTakesFourPhasedArrayTwoMonoAndFourInAllButNeverBothTogether)
{
    // No scan limit keys; the probes' pulse width needs its own.
    setProfile(config, {{"limitsPA/maxPulsewidth", 500}, {"limitsUT/maxPulsewidth", 500}}, true);
    setUp(config, {"config::Probe1d"}, {});
    EXPECT_EQ(refusalOf({listSectorial, listSectorial, listLinear, listLinear}), "");
    EXPECT_EQ(refusalOf({listSectorial, listSectorial, listLinear, listLinear, listSectorial}),
              "Quantity of PA scans is over the limit of 4.");
    // Three mono probes are just enough here: one for the conventional scan and a transmitting and
    // receiving pair for the TOFD scan.
    setUp(config, {"config::ProbeMono", "config::ProbeMono", "config::ProbeMono"}, {});
    EXPECT_EQ(refusalOf({listConventional, listTofd}), "");
    // A third mono-element scan has no probe and connector left that its own checks take: the list is asked.
    Transaction guard;
    while (!config.scans().children().isEmpty())
        config.scans().removeChild();
    for (const QString& c : {listConventional, listTofd, listConventional})
        config.scans().addNewItem(c);
    QString over(QLatin1String(""));
    EXPECT_FALSE(config.scans().validateList(false, over));
    EXPECT_EQ(over, QLatin1String("Quantity of Mono-Element(incl. TOFD) scans is over the limit of 2."));
    // The list refuses the mix by itself, whatever the probes.
    while (!config.scans().children().isEmpty())
        config.scans().removeChild();
    // Two phased array scans and one TOFD scan stay within the limits of four, two and four in
    // all, so the mix is the only ground left for refusing.
    for (const QString& c : {listSectorial, listSectorial, listTofd})
        config.scans().addNewItem(c);
    QString reason(QLatin1String(""));
    EXPECT_FALSE(config.scans().validateList(false, reason));
    EXPECT_EQ(reason, bothModes);
    Transaction::cancel();
}

TEST_F(ScanListTest, phasedArrayLimitIsToldBeforeTheTotal)
{
    setUp(config, {"config::Probe1d", "config::ProbeMono", "config::ProbeMono"}, {});
    // Two scans break both limits of 1 at once, so the text shows which of them is tested first.
    setProfile(config, {{"limitsPA/scanQtyMax", 1}, {"limits/scanQtyTotalMax", 1}});
    EXPECT_EQ(refusalOf({listSectorial, listSectorial}), "Quantity of PA scans is over the limit of 1.");
    // Simultaneous use has to be allowed here, or the mix itself would be a reason to refuse. Two
    // phased array scans fit their limit of 4, and the three scans together exceed the total of 2.
    setProfile(config, {{"limitsPA/scanQtyMax", 4}, {"limits/scanQtyTotalMax", 2}, {"limits/simultaneousPAUT", true}});
    EXPECT_EQ(refusalOf({listSectorial, listSectorial, listTofd}), "Quantity of scans is over the limit of 2.");
}

TEST_F(ScanListTest, cancelledProductChangeRestoresTheListLimit)
{
    EXPECT_EQ(config.scans().maxQty(), 6u);
    {
        Transaction guard;
        config.productId().setValue(zor::BaseType<QString>(QStringLiteral("lumet")));
        config.productMap().get();
        // The new limit already applies inside the open transaction, before anything is committed.
        // Cancelling must bring back both the product and the limit that follows from it.
        EXPECT_EQ(config.scans().maxQty(), 2u);
        Transaction::cancel();
    }
    EXPECT_EQ(config.scans().maxQty(), 6u);
}

TEST_F(ScanListTest, probeAndScanLimitsTakeUserTypesOutOfRange)
{
    setUp(config, {"config::Probe1d"}, {listSectorial});
    Scan* scan = scanAt(config, 0);
    EXPECT_EQ(offeredTypes(scan), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    // Each step puts the limit of the step before back to a roomy value, so one limit at a time
    // narrows the range. A single phased array probe rules out types 1 and 3, and a single mono
    // probe rules out 5 and 6.
    setProfile(config, {{"limitsPA/probeQtyMax", 1}});
    EXPECT_EQ(offeredTypes(scan), (QList<int>{0, 2, 4, 5, 6}));
    setProfile(config, {{"limitsPA/probeQtyMax", 4}, {"limitsUT/probeQtyMax", 1}});
    EXPECT_EQ(offeredTypes(scan), (QList<int>{0, 1, 2, 3, 4}));
    // A scan limit of 0 removes a whole family: types 4 to 6 go with the mono-element limit, types
    // 0 to 3 with the phased array one.
    setProfile(config, {{"limitsUT/probeQtyMax", 4}, {"limitsUT/scanQtyMax", 0}});
    EXPECT_EQ(offeredTypes(scan), (QList<int>{0, 1, 2, 3}));
    setProfile(config, {{"limitsUT/scanQtyMax", 2}, {"limitsPA/scanQtyMax", 0}});
    EXPECT_EQ(offeredTypes(scan), (QList<int>{4, 5, 6}));
}

TEST_F(ScanListTest, circumferentialPlacementOnAPipeLeavesOnlySectorialPulseEchoAmongArrayTypes)
{
    setUp(config, {"config::Probe1d"}, {listSectorial});
    Scan* scan = scanAt(config, 0);
    Probe* probe = probeAt(config, 0);
    Transaction guard;
    config.part().partGeometry.setValue(PartGeometryValue(zor::enums::Part::Geometry::E(1)));
    probe->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::E(2)));
    probe->wedge()->contactSurface.setValue(WedgeContactSurfaceValue(zor::enums::Wedge::ContactSurface::E(2)));
    probe->wedgePos->rotationZ.setValue(zor::datatype::Angle(90));
    // The part, the wedge and the rotation must all be set before this holds, and the offered
    // types below depend on it. Turning the probe back to 0 degrees is enough to end it.
    ASSERT_TRUE(scan->isCircumferentialOnPipe());
    EXPECT_TRUE(scan->isCurvedPA());
    EXPECT_EQ(offeredTypes(scan), (QList<int>{0, 4, 5, 6}));
    probe->wedgePos->rotationZ.setValue(zor::datatype::Angle(0));
    EXPECT_FALSE(scan->isCircumferentialOnPipe());
    Transaction::cancel();
}

TEST_F(ScanListTest, samplesPerBeamAndPulseRateAreBoundByTheProduct)
{
    setUp(config, {"config::Probe1d", "config::ProbeMono"}, {listSectorial, listTofd});
    setProfile(config, {}, true);
    Scan* pa = scanAt(config, 0);
    Scan* ut = scanAt(config, 1);
    Transaction guard;
    EXPECT_EQ(pa->bucketsPerBeam.max().value(), 8192u);
    // The theoretical sample count is not held to the product's cap: its maximum is the largest
    // 32-bit unsigned value, 2^32 - 1.
    EXPECT_EQ(pa->theoBucketsPerBeam.max().value(), 4294967295u);
    // Only the mono-element keys are written, so the phased array scan must keep its 8192 samples
    // and, further down, its rate of 5000.
    setProfile(config, {{"limitsUT/bucketsPerBeamMax", 4096}, {"limitsUT/prfMax", 2000.0}});
    EXPECT_EQ(ut->bucketsPerBeam.max().value(), 4096u);
    EXPECT_EQ(pa->bucketsPerBeam.max().value(), 8192u);
    // With no pulse period worked out yet, the product's cap is the rate.
    pa->maxPrf.invalidate();
    ut->maxPrf.invalidate();
    EXPECT_DOUBLE_EQ(pa->maxPrf.get().value(), 5000);
    EXPECT_DOUBLE_EQ(ut->maxPrf.get().value(), 2000);
    Transaction::cancel();
}
