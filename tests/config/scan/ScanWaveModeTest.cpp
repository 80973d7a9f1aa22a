#include "config/ConfigEnvironment.h"
#include "config/FileTestKit.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/part/Part.h"
#include "config/wedge/Wedge.h"

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::datatype::Angle;
using zor::datatype::Velocity;
using zor::param::Param;
using zor::param::ParamDoc;
using zor::param::Transaction;
using Mode = zor::enums::WaveMode;

namespace {

const char* const noPenetration = "the refracted beam doesn't penetrate material.";

class ScanWaveModeTest : public ::testing::Test
{
protected:
    ScanWaveModeTest()
        : open(QStringLiteral("waveModeFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {
        setChecks(*open.file, true);
    }

    // One scan of that kind on one probe, with its probe's first wedge or an angular one (shear waves on a
    // mono-element scan, whose longitudinal critical angle the angular wedge's cut passes).
    Scan* only(const char* scanClass, bool angular)
    {
        const QString kind = QLatin1String(scanClass);
        const bool pa = kind == QLatin1String("config::SScan") || kind == QLatin1String("config::LScan");
        setUp(config, {pa ? QStringLiteral("config::Probe1d") : QStringLiteral("config::ProbeMono")}, {kind});
        Scan* scan = scanAt(config, 0);
        if (angular) {
            const QString reason = refusalOf([&] {
                Probe* probe = probeAt(config, 0);
                probe->wedgeHolder->replaceChild(probe->wedge(), QStringLiteral("config::WedgeAngular"));
                if (!pa)
                    scan->waveMode.setValue(Scan::WaveModeValue(Mode::SW_VELOCITY));
            });
            EXPECT_TRUE(reason.isNull()) << reason.toStdString();
        }
        return scan;
    }

    Wedge* wedge() { return probeAt(config, 0)->wedge(); }

    // Takes the probe's wedge away, with the checks, which refuse a probe without one, off from then on.
    void withoutWedge()
    {
        setChecks(*open.file, false);
        Transaction guard;
        probeAt(config, 0)->wedgeHolder->removeChild();
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }

    static QString refusalOfMode(Scan* scan, Mode::E mode)
    {
        return refusalOf([&] { scan->waveMode.setValue(Scan::WaveModeValue(mode)); });
    }

    int mode(Scan* scan) const
    {
        Transaction guard;
        return int(scan->waveMode.get().value());
    }

    const OpenFile open;
    Config& config;
};

} // namespace

TEST_F(ScanWaveModeTest, shearWavesNeedACutWedge)
{
    for (const char* kind : {"config::Conventional", "config::SScan"}) {
        SCOPED_TRACE(kind);
        Scan* scan = only(kind, false);
        {
            Transaction guard;
            ASSERT_DOUBLE_EQ(wedge()->cutAngle.get().value(), 0);
            EXPECT_FALSE(scan->waveMode.isInRange(Scan::WaveModeValue(Mode::SW_VELOCITY)));
            EXPECT_TRUE(scan->waveMode.isInRange(Scan::WaveModeValue(Mode::LW_VELOCITY)));
        }
        EXPECT_FALSE(refusalOfMode(scan, Mode::SW_VELOCITY).isNull());
        EXPECT_EQ(mode(scan), Mode::LW_VELOCITY);
        EXPECT_TRUE(refusalOfMode(scan, Mode::LW_VELOCITY).isNull());
    }
}

TEST_F(ScanWaveModeTest, aCutAtTheCriticalAngleRefusesThatModeOnAMonoElementScanNamingTheWedge)
{
    Scan* scan = only("config::Conventional", true);
    double critical = 0;
    QString wedgeName;
    {
        Transaction guard;
        critical = wedge()->criticalAngleLw.get().value();
        wedgeName = wedge()->uiNameShort();
        ASSERT_LT(critical, wedge()->criticalAngleSw.get().value());
    }
    // Shear waves, whose critical angle is larger, pass that cut.
    ASSERT_TRUE(refusalOf([&] { wedge()->cutAngle.setValue(Angle(critical)); }).isNull());
    const QString reason = refusalOfMode(scan, Mode::LW_VELOCITY);
    ASSERT_FALSE(reason.isNull());
    EXPECT_TRUE(reason.contains(QStringLiteral("Using selected wave mode, given the current wedge (%1) and the part "
                                               "velocities, the refracted beam doesn't penetrate material.")
                                    .arg(wedgeName)))
        << reason.toStdString();
    EXPECT_EQ(mode(scan), Mode::SW_VELOCITY);
    // Just below the critical angle the longitudinal beam enters the part.
    ASSERT_TRUE(refusalOf([&] { wedge()->cutAngle.setValue(Angle(critical - 0.5)); }).isNull());
    EXPECT_TRUE(refusalOfMode(scan, Mode::LW_VELOCITY).isNull());
    EXPECT_FALSE(refusalOf([&] { wedge()->cutAngle.setValue(Angle(critical)); }).isNull());
}

TEST_F(ScanWaveModeTest, phasedArrayScansAndScansWithoutWedgeAreNotCheckedAgainstTheCriticalAngle)
{
    only("config::SScan", true);
    double critical = 0;
    {
        Transaction guard;
        critical = wedge()->criticalAngleLw.get().value();
    }
    const QString reason = refusalOf([&] { wedge()->cutAngle.setValue(Angle(critical + 1)); });
    EXPECT_FALSE(reason.contains(QLatin1String(noPenetration))) << reason.toStdString();

    Scan* conventional = only("config::Conventional", false);
    withoutWedge();
    // A probe without wedge is refused by the probe list's own checks: the mode's rules alone accept both modes.
    Transaction guard;
    for (const Mode::E m : {Mode::SW_VELOCITY, Mode::LW_VELOCITY}) {
        conventional->waveMode.setValue(Scan::WaveModeValue(m));
        QString message(QLatin1String(""));
        EXPECT_TRUE(conventional->waveMode.isInRange(Scan::WaveModeValue(m))) << m;
        EXPECT_NE(conventional->waveMode.validate(message), 0) << m;
        EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    }
    Transaction::cancel();
}

TEST_F(ScanWaveModeTest, choicesShowThePartVelocitiesAndFollowThem)
{
    Scan* scan = only("config::Conventional", false);
    Part& part = config.part();
    {
        Transaction guard;
        const zor::param::Leaf::ChoiceList choices = scan->waveMode.enumValues(false);
        ASSERT_EQ(choices.size(), 2);
        EXPECT_EQ(choices.at(0).first, QStringLiteral("LW %1").arg(part.longWaveVelocity.uiLeaf()->contentsString()));
        EXPECT_EQ(choices.at(1).first, QStringLiteral("SW %1").arg(part.shearWaveVelocity.uiLeaf()->contentsString()));
        EXPECT_EQ(choices.at(1).second.value<Mode::E>(), Mode::SW_VELOCITY);
    }
    Transaction guard;
    part.shearWaveVelocity.setValue(Velocity(3.1));
    EXPECT_TRUE(scan->waveMode.isAffected());
    const QString shear = scan->waveMode.enumValues(false).at(1).first;
    EXPECT_EQ(shear, QStringLiteral("SW %1").arg(part.shearWaveVelocity.uiLeaf()->contentsString()));
    EXPECT_TRUE(shear.contains(QLatin1String("3.1"))) << shear.toStdString();
    Transaction::cancel();
}

TEST_F(ScanWaveModeTest, aModeChangeAsksASyncAndMovesTheVelocityCalibrationWatch)
{
    Scan* scan = only("config::SScan", true);
    deliveredSyncRequests(*open.file);
    const int before = deliveredSyncRequests(*open.file);
    EXPECT_TRUE(refusalOfMode(scan, Mode::LW_VELOCITY).isNull());
    EXPECT_EQ(deliveredSyncRequests(*open.file), before);
    EXPECT_TRUE(refusalOfMode(scan, Mode::SW_VELOCITY).isNull());
    EXPECT_GT(deliveredSyncRequests(*open.file), before);
    Transaction guard;
    const QSet<Param*> watched = scan->velocityWizard.velocityCalibrationStatus.guard().dependencies();
    EXPECT_TRUE(watched.contains(&config.part().shearWaveVelocity));
    EXPECT_FALSE(watched.contains(&config.part().longWaveVelocity));
}

TEST_F(ScanWaveModeTest, textsAndAReplacementDocumentWithoutTheValue)
{
    Scan* scan = only("config::SScan", true);
    ASSERT_TRUE(refusalOfMode(scan, Mode::SW_VELOCITY).isNull());
    Transaction guard;
    EXPECT_EQ(scan->waveMode.uiNameShort(), QLatin1String("Wave Mode"));
    EXPECT_EQ(scan->waveMode.helpFile(), QLatin1String("help/en/scan_wave_mode.html"));
    EXPECT_TRUE(
        scan->waveMode.helpString().startsWith(QLatin1String("Tells the system which material wave mode to use : ")));
    EXPECT_EQ(int(scan->waveMode.widgetProperties()), int(Param::WP_PLAYMODE_ENABLED));
    ParamDoc replacement(&scan->waveMode, ParamDoc::replacement);
    EXPECT_FALSE(replacement.toByteArray().contains("leafValue")) << replacement.toByteArray().toStdString();
    ParamDoc normal(&scan->waveMode, ParamDoc::normal);
    EXPECT_TRUE(normal.toByteArray().contains("leafValue=\"SW Velocity\"")) << normal.toByteArray().toStdString();
}
