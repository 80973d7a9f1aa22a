#include "config/ConfigEnvironment.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/wedge/Wedge.h"
#include "param/ParamDoc.h"

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::datatype::TravelLength;
using zor::param::Param;
using zor::param::Transaction;

namespace {

class ScanWindowTest : public ::testing::Test
{
protected:
    ScanWindowTest()
        : open(QStringLiteral("windowFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {
        setChecks(*open.file, true);
    }

    // One scan of that kind over one probe of that class.
    Scan* only(const QString& probeClass, const QString& scanClass)
    {
        setUp(config, {probeClass}, {scanClass});
        return scanAt(config, 0);
    }

    void setVelocities(double longWave, double shearWave)
    {
        Transaction guard;
        config.part().longWaveVelocity.setValue(zor::datatype::Velocity(longWave));
        config.part().shearWaveVelocity.setValue(zor::datatype::Velocity(shearWave));
        guard.validateAndCommitOrCancel();
    }

    const OpenFile open;
    Config& config;
};

double valueOf(const zor::param::LeafT<TravelLength>& leaf)
{
    Transaction guard;
    return leaf.get().value();
}

} // namespace

TEST_F(ScanWindowTest, newScanRecordsFromZeroOverSixtyMillimetres)
{
    for (const char* kind : {"config::SScan", "config::LScan", "config::Conventional", "config::TOFD"}) {
        const bool pa = QLatin1String(kind) == QLatin1String("config::SScan") ||
                        QLatin1String(kind) == QLatin1String("config::LScan");
        Scan* scan = only(pa ? QStringLiteral("config::Probe1d") : QStringLiteral("config::ProbeMono"), kind);
        Transaction guard;
        EXPECT_DOUBLE_EQ(scan->startPath.get().value(), 0) << kind;
        EXPECT_DOUBLE_EQ(scan->startPath.defaultValue().value(), 0) << kind << ": the default is where it starts";
        EXPECT_DOUBLE_EQ(scan->rangePath.get().value(), 60) << kind;
        EXPECT_DOUBLE_EQ(scan->stopPath.get().value(), 60) << kind;
        EXPECT_DOUBLE_EQ(scan->translate.get().value(), 0) << kind;
        EXPECT_NE(scan->startPath.uiLeaf(), &scan->startPath) << kind;
        EXPECT_NE(scan->rangePath.uiLeaf(), &scan->rangePath) << kind;
        EXPECT_NE(scan->translate.uiLeaf(), &scan->translate) << kind;
        EXPECT_EQ(scan->travelMode.uiLeaf(), &scan->travelMode) << kind;
    }
}

TEST_F(ScanWindowTest, limitsAndStepsOfTheWindow)
{
    Scan* scan = only(QStringLiteral("config::Probe1d"), QStringLiteral("config::SScan"));
    Transaction guard;
    EXPECT_DOUBLE_EQ(scan->startPath.min().value(), 0);
    EXPECT_DOUBLE_EQ(scan->startPath.max().value(), 32000);
    EXPECT_DOUBLE_EQ(scan->startPath.step().value(), 0.25);
    EXPECT_DOUBLE_EQ(scan->rangePath.max().value(), 32000.1);
    EXPECT_DOUBLE_EQ(scan->rangePath.step().value(), 0.25);
    EXPECT_DOUBLE_EQ(scan->rangePath.defaultValue().value(), 60);
    EXPECT_DOUBLE_EQ(scan->stopPath.min().value(), 0.1);
    EXPECT_DOUBLE_EQ(scan->stopPath.max().value(), 32000.1);
    EXPECT_DOUBLE_EQ(scan->stopPath.step().value(), 0.25);
    EXPECT_DOUBLE_EQ(scan->translate.min().value(), -400);
    EXPECT_DOUBLE_EQ(scan->translate.max().value(), 400);
    EXPECT_DOUBLE_EQ(scan->translate.step().value(), 0.1);
    EXPECT_EQ(int(scan->travelMode.get().value()), zor::enums::TravelMode::HALF_PATH);
    EXPECT_EQ(int(scan->travelMode.defaultValue().value()), zor::enums::TravelMode::HALF_PATH);
}

TEST_F(ScanWindowTest, startPathWithinToleranceChangesNothing)
{
    Scan* scan = only(QStringLiteral("config::Probe1d"), QStringLiteral("config::SScan"));
    Transaction guard;
    ASSERT_TRUE(scan->startPath.setValue(TravelLength(10)));
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
    EXPECT_FALSE(scan->startPath.setValue(TravelLength(10 + 1e-10)));
    EXPECT_FALSE(scan->startPath.isInAffectedList());
    EXPECT_DOUBLE_EQ(scan->startPath.get().value(), 10);
    EXPECT_FALSE(scan->rangePath.setValue(TravelLength(60 - 1e-10)));
    EXPECT_TRUE(scan->rangePath.setValue(TravelLength(40)));
    EXPECT_DOUBLE_EQ(scan->stopPath.get().value(), 50);
}

TEST_F(ScanWindowTest, setterStoresOutOfRangeValuesThatTheTransactionThenRefuses)
{
    Scan* scan = only(QStringLiteral("config::ProbeMono"), QStringLiteral("config::Conventional"));
    setVelocities(5.9, 3.2);
    EXPECT_FALSE(refusalOf([&] { EXPECT_TRUE(scan->rangePath.setValue(TravelLength(5.8))); }).isNull());
    EXPECT_DOUBLE_EQ(valueOf(scan->rangePath), 60);
    EXPECT_TRUE(refusalOf([&] { scan->rangePath.setValue(TravelLength(5.9)); }).isNull());
    EXPECT_DOUBLE_EQ(valueOf(scan->rangePath), 5.9);
    // The window's ends; a long window is also bound by the samples that it takes.
    Transaction guard;
    EXPECT_TRUE(scan->rangePath.isInRange(TravelLength(32000.1)));
    EXPECT_FALSE(scan->rangePath.isInRange(TravelLength(32000.2)));
    EXPECT_TRUE(scan->startPath.isInRange(TravelLength(32000)));
    EXPECT_FALSE(scan->startPath.isInRange(TravelLength(32000.25)));
    EXPECT_FALSE(scan->startPath.isInRange(TravelLength(-0.25)));
    guard.validateAndCommitOrCancel();
    EXPECT_FALSE(refusalOf([&] { scan->startPath.setValue(TravelLength(-1)); }).isNull());
}

TEST_F(ScanWindowTest, rangeMinimumFollowsTheVelocityOfTheWaveMode)
{
    Scan* scan = only(QStringLiteral("config::ProbeMono"), QStringLiteral("config::Conventional"));
    setVelocities(5.9, 3.2);
    {
        Transaction guard;
        // Shear waves need a cut wedge; 10 degrees let both modes into the part.
        Probe* probe = probeAt(config, 0);
        probe->wedgeHolder->replaceChild(probe->wedge(), QStringLiteral("config::WedgeAngular"));
        probe->wedge()->cutAngle.setValue(zor::datatype::Angle(10));
        EXPECT_DOUBLE_EQ(scan->rangePath.min().value(), 5.9);
        scan->waveMode.setValue(Scan::WaveModeValue(zor::enums::WaveMode::SW_VELOCITY));
        EXPECT_DOUBLE_EQ(scan->rangePath.min().value(), 3.2);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    setVelocities(6.1, 3.2);
    Transaction guard;
    EXPECT_DOUBLE_EQ(scan->velocity.get().value(), 3.2);
    guard.validateAndCommitOrCancel();
    setVelocities(6.1, 3.3);
    EXPECT_DOUBLE_EQ(scan->velocity.get().value(), 3.3);
    EXPECT_TRUE(scan->velocity.helpString().startsWith(QLatin1String("The current material velocity")));
}

TEST_F(ScanWindowTest, interfaceFollowerZeroesAndDisablesTheStartPath)
{
    Scan* scan = only(QStringLiteral("config::Probe1d"), QStringLiteral("config::SScan"));
    {
        Transaction guard;
        scan->startPath.setValue(TravelLength(12));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    EXPECT_TRUE(scan->startPath.isEnabled());
    scan->iftActive.setValue(zor::BaseType<bool>(true));
    EXPECT_DOUBLE_EQ(scan->startPath.get().value(), 0);
    EXPECT_FALSE(scan->startPath.isEnabled());
    EXPECT_FALSE(scan->startPath.uiLeaf()->isEnabled());
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
    scan->iftActive.setValue(zor::BaseType<bool>(false));
    EXPECT_DOUBLE_EQ(scan->startPath.get().value(), 0);
    EXPECT_TRUE(scan->startPath.isEnabled());
}

TEST_F(ScanWindowTest, lockedStartPathKeepsItsValue)
{
    Scan* scan = only(QStringLiteral("config::Probe1d"), QStringLiteral("config::SScan"));
    Transaction guard;
    scan->startPath.setValue(TravelLength(8));
    scan->startPath.setLockState(Param::LOCKED);
    EXPECT_FALSE(scan->startPath.setValue(TravelLength(9)));
    scan->iftActive.setValue(zor::BaseType<bool>(true));
    EXPECT_DOUBLE_EQ(scan->startPath.get().value(), 8);
    scan->startPath.setLockState(Param::NOT_SET);
    guard.validateAndCommitOrCancel();
}

TEST_F(ScanWindowTest, pathsAreShownAsTimesAndFullPathsThroughTheTravelMode)
{
    Scan* scan = only(QStringLiteral("config::ProbeMono"), QStringLiteral("config::Conventional"));
    setVelocities(5, 3.2);
    Transaction guard;
    scan->startPath.setValue(TravelLength(10));
    struct Case
    {
        zor::enums::TravelMode::E mode;
        double shown;
    };
    for (const Case& c : {Case{zor::enums::TravelMode::FULL_TIME, 4}, Case{zor::enums::TravelMode::HALF_TIME, 2},
                          Case{zor::enums::TravelMode::FULL_PATH, 20}, Case{zor::enums::TravelMode::HALF_PATH, 10}}) {
        scan->travelMode.setValue(zor::param::EnumValueOf<zor::enums::TravelMode>(c.mode));
        EXPECT_NEAR(scan->startPath.uiLeaf()->value().toDouble(), c.shown, 1e-9) << c.mode;
    }
    guard.validateAndCommitOrCancel();
}

TEST_F(ScanWindowTest, windowInputsAreLiveUpdatedOnlyOnSingleElementScans)
{
    const int paFlags = Param::WP_SHORTMENU_VISIBLE | Param::WP_PLAYMODE_ENABLED;
    for (const char* kind : {"config::SScan", "config::LScan", "config::Conventional", "config::TOFD"}) {
        const bool pa = QLatin1String(kind) == QLatin1String("config::SScan") ||
                        QLatin1String(kind) == QLatin1String("config::LScan");
        Scan* scan = only(pa ? QStringLiteral("config::Probe1d") : QStringLiteral("config::ProbeMono"), kind);
        Transaction guard;
        const int expected = pa ? paFlags : paFlags | Param::WP_LIVE_UPDATED;
        EXPECT_EQ(int(scan->startPath.widgetProperties()), expected) << kind;
        EXPECT_EQ(int(scan->rangePath.widgetProperties()), expected) << kind;
        EXPECT_EQ(int(scan->stopPath.widgetProperties()), int(Param::WP_SHORTMENU_VISIBLE)) << kind;
        EXPECT_EQ(int(scan->travelMode.widgetProperties()),
                  Param::WP_PLAYMODE_ENABLED | Param::WP_PAUSEMODE_ENABLED | Param::WP_ANALYSISMODE_ENABLED)
            << kind;
    }
}

TEST_F(ScanWindowTest, translateIsHiddenOnTofdAndOnPulseEchoOverAOneDimensionalWedgedProbe)
{
    Scan* tofd = only(QStringLiteral("config::ProbeMono"), QStringLiteral("config::TOFD"));
    {
        Transaction guard;
        EXPECT_FALSE(tofd->translate.isShown());
        Probe* probe = probeAt(config, 0);
        probe->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::E(0)));
        EXPECT_FALSE(tofd->translate.isShown());
        probe->wedgeHolder->removeChild();
        EXPECT_TRUE(tofd->translate.isShown());
        guard.validateAndCommitOrCancel();
    }
    Scan* sectorial = only(QStringLiteral("config::Probe1d"), QStringLiteral("config::SScan"));
    {
        Transaction guard;
        EXPECT_FALSE(sectorial->translate.isShown());
        sectorial->pitchCatch.setValue(zor::BaseType<bool>(true));
        EXPECT_TRUE(sectorial->translate.isShown());
        guard.validateAndCommitOrCancel();
    }
    Scan* matrix = only(QStringLiteral("config::Probe2d"), QStringLiteral("config::SScan"));
    {
        Transaction guard;
        Probe* probe = probeAt(config, 0);
        probe->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::E(1)));
        ASSERT_EQ(probe->wedge()->classType(), 1);
        EXPECT_TRUE(matrix->translate.isShown());
        probe->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::E(0)));
        EXPECT_FALSE(matrix->translate.isShown());
        guard.validateAndCommitOrCancel();
    }
}

TEST_F(ScanWindowTest, windowTextsAndHelpPages)
{
    Scan* scan = only(QStringLiteral("config::Probe1d"), QStringLiteral("config::SScan"));
    Transaction guard;
    EXPECT_EQ(scan->startPath.uiNameShort(), QLatin1String("Start Path"));
    EXPECT_EQ(scan->rangePath.uiNameLong(), QLatin1String("Range Path"));
    EXPECT_EQ(scan->stopPath.uiNameShort(), QLatin1String("Stop Path"));
    EXPECT_EQ(scan->travelMode.uiNameShort(), QLatin1String("Travel Mode"));
    EXPECT_EQ(scan->translate.uiNameShort(), QLatin1String("Translate"));
    EXPECT_EQ(scan->startPath.helpFile(), QLatin1String("help/en/scan_start_range_stop_path.html"));
    EXPECT_EQ(scan->rangePath.helpFile(), QLatin1String("help/en/scan_start_range_stop_path.html"));
    EXPECT_EQ(scan->travelMode.helpFile(), QLatin1String("help/en/scan_travel_mode.html"));
    EXPECT_TRUE(scan->travelMode.helpString().contains(QLatin1String("interpreted.  Half")));
    EXPECT_TRUE(scan->translate.helpString().startsWith(QLatin1String("Translation of the reference plane")));
}

TEST_F(ScanWindowTest, scanTypeAndProbeTexts)
{
    Scan* scan = only(QStringLiteral("config::Probe1d"), QStringLiteral("config::SScan"));
    Transaction guard;
    EXPECT_EQ(scan->type.uiNameShort(), QLatin1String("Type"));
    EXPECT_EQ(scan->type.uiNameLong(), QLatin1String("Scan Type"));
    EXPECT_EQ(scan->type.helpFile(), QLatin1String("help/en/scan_type.html"));
    EXPECT_EQ(int(scan->type.widgetProperties()), int(Param::WP_SHORTMENU_VISIBLE));
    EXPECT_EQ(scan->userType.uiNameShort(), QLatin1String("Type"));
    EXPECT_EQ(scan->pitchCatch.uiNameLong(), QLatin1String("Pitch and Catch"));
    EXPECT_EQ(scan->probeNameTx.uiNameShort(), QLatin1String("Probe TX/RX"));
    scan->pitchCatch.setValue(zor::BaseType<bool>(true));
    EXPECT_EQ(scan->probeNameTx.uiNameShort(), QLatin1String("Probe TX"));
    EXPECT_EQ(scan->probeNameTx.uiNameLong(), QLatin1String("Probe TX"));
    EXPECT_EQ(scan->probeNameTx.uiNameMedium(), QLatin1String("Probe TX"));
    EXPECT_EQ(scan->probeNameRx.uiNameShort(), QLatin1String("Probe RX"));
    EXPECT_EQ(int(scan->probeNameRx.widgetProperties()), int(Param::WP_SHORTMENU_VISIBLE));
    EXPECT_EQ(scan->probeNameTx.helpFile(), QLatin1String("help/en/scan_probe_tx_probe_rx.html"));
    guard.validateAndCommitOrCancel();
    Scan::ItemSelection selection(&config, QStringLiteral("scanSelector"), &config.scans(),
                                  zor::enums::Scan::TypeFilter::ALL);
    EXPECT_EQ(selection.uiNameShort(), QLatin1String("Scan"));
    EXPECT_EQ(int(selection.widgetProperties()), Param::WP_SHORTMENU_VISIBLE | Param::WP_PLAYMODE_ENABLED);
}
