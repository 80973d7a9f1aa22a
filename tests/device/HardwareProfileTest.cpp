#include "device/UT.h"
#include "hcl/Hcl.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"

#include <QDomDocument>
#include <QFile>

#include <gtest/gtest.h>

using namespace zor::device;
using zor::param::Transaction;

namespace {

QByteArray builtIn(const QString& name)
{
    QFile file(QStringLiteral(":/hwprofiles/%1.xml").arg(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void apply(UT& ut, const QByteArray& bytes)
{
    zor::param::ParamDoc doc;
    doc.fromByteArray(bytes);
    doc.applyTo(&ut);
}

// One row of the profile tables.
struct ProfileRow
{
    const char* name;
    const char* productId;
    double sampleCost, pciBeamCost, scanDelay;
    int nbGpio, nbPropOut;
    unsigned paActive, paMux, paVirtual;
    bool paFullAperture;
    double paGainMax, paVMin, paVMax, paVStep;
    const char* paClocks;
    double paLoad, paPsMaxPwr, paClipRes, paVFwd, paClipMaxPwr;
    unsigned paDsp, paTrigClock;
    double paTrigMin, paScanReady;
    double utGainMax, utVMax, utSlope, utLoad, utPsMaxPwr, utDuty;
    unsigned utDsp;
    double utTrigMin;
    int utPoints100;
    QStringList paFeatures, utFeatures, encoderSettings;
};

class ProfileTableTest : public ::testing::TestWithParam<ProfileRow>
{
protected:
    static void SetUpTestSuite() { zor::hcl::init(); }
    static void TearDownTestSuite() { zor::hcl::cleanup(); }
};

QStringList names(const zor::param::Param& list)
{
    QStringList out;
    for (const zor::param::Param* p : list.children())
        out << p->objectName();
    return out;
}

} // namespace

TEST_P(ProfileTableTest, builtInProfileHoldsTheTableValues)
{
    const ProfileRow& row = GetParam();
    const QByteArray bytes = builtIn(QLatin1String(row.name));
    ASSERT_FALSE(bytes.isEmpty());
    QDomDocument dom;
    ASSERT_TRUE(dom.setContent(bytes));
    EXPECT_EQ(dom.doctype().name(), QStringLiteral("NorrelParameters"));
    EXPECT_EQ(dom.documentElement().tagName(), QLatin1String(row.name));
    EXPECT_EQ(dom.documentElement().attribute("docrole"), QStringLiteral("extended"));
    EXPECT_EQ(dom.documentElement().attribute("ver"), QStringLiteral("2"));

    Transaction guard;
    UT ut(nullptr, QStringLiteral("u"));
    apply(ut, bytes);
    EXPECT_EQ(ut.productId->get().value(), QLatin1String(row.productId));
    EXPECT_DOUBLE_EQ(ut.sampleCost->get().value(), row.sampleCost);
    EXPECT_DOUBLE_EQ(ut.pciBeamCost->get().value(), row.pciBeamCost);
    EXPECT_DOUBLE_EQ(ut.scanDelay->get().value(), row.scanDelay);
    EXPECT_EQ(ut.nbGpio->get().value(), row.nbGpio);
    EXPECT_EQ(ut.nbPropOut->get().value(), row.nbPropOut);
    const UT::SubCircuit& pa = *ut.pa;
    EXPECT_EQ(pa.activeChannelQty->get().value(), row.paActive);
    EXPECT_EQ(pa.muxPosQty->get().value(), row.paMux);
    EXPECT_EQ(pa.virtualChannelQty->get().value(), row.paVirtual);
    EXPECT_EQ(pa.fullAperturePR->get().value(), row.paFullAperture);
    EXPECT_DOUBLE_EQ(pa.gainMax->get().value(), row.paGainMax);
    EXPECT_DOUBLE_EQ(pa.voltageMin->get().value(), row.paVMin);
    EXPECT_DOUBLE_EQ(pa.voltageMax->get().value(), row.paVMax);
    EXPECT_DOUBLE_EQ(pa.voltageStep->get().value(), row.paVStep);
    EXPECT_EQ(pa.acqFreqsStr->get().value(), QLatin1String(row.paClocks));
    EXPECT_DOUBLE_EQ(pa.power->load->get().value(), row.paLoad);
    EXPECT_DOUBLE_EQ(pa.power->psMaxPwr->get().value(), row.paPsMaxPwr);
    EXPECT_DOUBLE_EQ(pa.power->clipRes->get().value(), row.paClipRes);
    EXPECT_DOUBLE_EQ(pa.power->vFwd->get().value(), row.paVFwd);
    EXPECT_DOUBLE_EQ(pa.power->clipMaxPwr->get().value(), row.paClipMaxPwr);
    EXPECT_DOUBLE_EQ(pa.maxDutyCycle->get().value(), 100.0);
    EXPECT_EQ(pa.firmwareLatency->dspClockLatency->get().value(), row.paDsp);
    EXPECT_EQ(pa.firmwareLatency->triggerReadyClockLatency->get().value(), row.paTrigClock);
    EXPECT_DOUBLE_EQ(pa.firmwareLatency->triggerReadyMinTimeCost->get().value(), row.paTrigMin);
    EXPECT_DOUBLE_EQ(pa.firmwareLatency->scanReadyDelay->get().value(), row.paScanReady);
    const UT::SubCircuit& conv = *ut.ut;
    EXPECT_EQ(conv.virtualChannelQty->get().value(), 1u);
    EXPECT_DOUBLE_EQ(conv.gainMax->get().value(), row.utGainMax);
    EXPECT_DOUBLE_EQ(conv.voltageMin->get().value(), 100.0);
    EXPECT_DOUBLE_EQ(conv.voltageMax->get().value(), row.utVMax);
    EXPECT_DOUBLE_EQ(conv.voltageStep->get().value(), 10.0);
    EXPECT_EQ(conv.acqFreqsStr->get().value(), QStringLiteral("50 MHz,100 MHz,200 MHz"));
    EXPECT_DOUBLE_EQ(conv.tcgGainSlopeMax->get().value(), row.utSlope);
    EXPECT_DOUBLE_EQ(conv.power->load->get().value(), row.utLoad);
    EXPECT_DOUBLE_EQ(conv.power->psMaxPwr->get().value(), row.utPsMaxPwr);
    EXPECT_DOUBLE_EQ(conv.maxDutyCycle->get().value(), row.utDuty);
    EXPECT_EQ(conv.firmwareLatency->dspClockLatency->get().value(), row.utDsp);
    EXPECT_DOUBLE_EQ(conv.firmwareLatency->triggerReadyMinTimeCost->get().value(), row.utTrigMin);
    EXPECT_DOUBLE_EQ(conv.firmwareLatency->scanReadyDelay->get().value(), 0.4);
    EXPECT_EQ(conv.tcgcorrections->pointCorrection(100000000), row.utPoints100);
    EXPECT_EQ(names(*pa.features), row.paFeatures);
    EXPECT_EQ(names(*conv.features), row.utFeatures);
    ASSERT_EQ(names(*ut.features), QStringList{"encoder"});
    const UT::Feature* encoder = (*ut.features)[QStringLiteral("encoder")];
    EXPECT_TRUE(encoder->global->get().value());
    EXPECT_EQ(names(encoder->settings()), row.encoderSettings);
    EXPECT_TRUE(ut.tcgcorrections->children().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    BuiltIn, ProfileTableTest,
    ::testing::Values(ProfileRow{"arvix1664",
                                 "140277",
                                 0.0024,
                                 2.29,
                                 7.212,
                                 4,
                                 0,
                                 16,
                                 4,
                                 64,
                                 false,
                                 84.5,
                                 50,
                                 100,
                                 10,
                                 "50 MHz,100 MHz",
                                 50,
                                 10,
                                 150,
                                 2,
                                 0.5,
                                 131,
                                 512,
                                 3.6,
                                 100,
                                 102,
                                 400,
                                 50,
                                 50,
                                 5,
                                 100,
                                 103,
                                 9.43,
                                 25,
                                 {"digitalFir", "dampFilter"},
                                 {"analog"},
                                 {"SE", "DF"}},
                      ProfileRow{"arvix16128",
                                 "140303  ",
                                 0.0024,
                                 2.29,
                                 7.212,
                                 4,
                                 0,
                                 16,
                                 8,
                                 128,
                                 false,
                                 84.5,
                                 50,
                                 130,
                                 10,
                                 "50 MHz,100 MHz",
                                 50,
                                 10,
                                 150,
                                 2,
                                 0.5,
                                 131,
                                 512,
                                 3.6,
                                 100,
                                 102,
                                 400,
                                 50,
                                 50,
                                 5,
                                 100,
                                 103,
                                 9.43,
                                 25,
                                 {"digitalFir", "dampFilter"},
                                 {"analog"},
                                 {"SE", "DF"}},
                      ProfileRow{
                          "arvixplus", "140308",    0.00224, 3.58, 8.712,
                          4,           0,           32,      4,    128,
                          true,        80,          50,      100,  10,
                          "125 MHz",   50,          8,       1,    1,
                          99999999999, 265,         0,       6.62, 10.1,
                          102,         400,         50,      50,   5,
                          100,         109,         9.43,    25,   {"freq", "freq_width", "debugDigitalFirOverride"},
                          {"analog"},  {"SE", "DF"}},
                      ProfileRow{"tarnwing",
                                 "",
                                 0.0112,
                                 5.84,
                                 32.5,
                                 2,
                                 2,
                                 16,
                                 4,
                                 64,
                                 false,
                                 76,
                                 25,
                                 75,
                                 5,
                                 "65 MHz",
                                 50,
                                 3.2,
                                 475000,
                                 20,
                                 999999,
                                 178,
                                 0,
                                 33.6,
                                 200,
                                 100,
                                 450,
                                 60,
                                 25,
                                 2.025,
                                 50,
                                 160,
                                 2.64,
                                 31,
                                 {"digitalFir"},
                                 {"digitalFir", "analog", "damping"},
                                 {"SE"}}),
    [](const ::testing::TestParamInfo<ProfileRow>& info) { return std::string(info.param.name); });

class ProfileDetailTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { zor::hcl::init(); }
    static void TearDownTestSuite() { zor::hcl::cleanup(); }
    void load(const char* name) { apply(ut, builtIn(QLatin1String(name))); }
    Transaction guard;
    UT ut{nullptr, QStringLiteral("u")};
};

TEST_F(ProfileDetailTest, bandsWithoutCentreGetTheMiddle)
{
    load("arvix1664");
    auto* stage = dynamic_cast<UT::FilterStage*>((*ut.pa->features)[QStringLiteral("digitalFir")]);
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->method->get().value(), QStringLiteral("Finite impulse response"));
    EXPECT_EQ(stage->type->get().value(), QStringLiteral("band-pass"));
    auto* half = dynamic_cast<UT::FilterSetting*>(stage->settings()[QStringLiteral("_0.5_MHz")]);
    ASSERT_TRUE(half);
    EXPECT_DOUBLE_EQ(half->centerFreq->get().value(), 455000.0);
    auto* automatic = dynamic_cast<UT::FilterSetting*>(stage->settings()[0u]);
    ASSERT_TRUE(automatic);
    EXPECT_EQ(automatic->objectName(), QStringLiteral("auto"));
    EXPECT_DOUBLE_EQ(automatic->centerFreq->get().value(), 0.0);
    EXPECT_DOUBLE_EQ(automatic->highCutFreq->get().value(), std::numeric_limits<double>::max());
    auto* analog = dynamic_cast<UT::FilterStage*>((*ut.ut->features)[QStringLiteral("analog")]);
    ASSERT_TRUE(analog);
    auto* ut225 = dynamic_cast<UT::FilterSetting*>(analog->settings()[QStringLiteral("_2.25_MHz")]);
    ASSERT_TRUE(ut225);
    EXPECT_DOUBLE_EQ(ut225->lowCutFreq->get().value(), 2250000.0);
    EXPECT_FALSE(analog->settings().hasChild(QStringLiteral("None")));
    auto* damp = (*ut.pa->features)[QStringLiteral("dampFilter")];
    EXPECT_TRUE(damp->isVolatile->get().value());
    EXPECT_FALSE(damp->settings().isShown());
}

TEST_F(ProfileDetailTest, arvixplusBandsKeepTheirGivenCentres)
{
    load("arvixplus");
    auto* freq = (*ut.pa->features)[QStringLiteral("freq")];
    auto* s225 = dynamic_cast<UT::FilterSetting*>(freq->settings()[QStringLiteral("_2.25_MHz")]);
    ASSERT_TRUE(s225);
    EXPECT_DOUBLE_EQ(s225->lowCutFreq->get().value(), 844000.0);
    EXPECT_DOUBLE_EQ(s225->centerFreq->get().value(), 2250000.0);
    auto* wideLow = dynamic_cast<UT::FilterSetting*>(freq->settings()[QStringLiteral("wide_low")]);
    ASSERT_TRUE(wideLow);
    EXPECT_TRUE(wideLow->prioritize->get().value());
    EXPECT_TRUE(wideLow->isMaxScore->get().value());
    EXPECT_EQ(freq->settings()[QStringLiteral("_15-20_MHz")]->uiNameShort(), QStringLiteral("[15-20] MHz"));
    EXPECT_EQ(ut.pa->tcgcorrections->pointCorrection(125000000), 10);
}

TEST_F(ProfileDetailTest, tarnwingDampingLawsAndFeature)
{
    load("tarnwing");
    const auto& laws = *ut.ut->power->maxVoltageAlgos;
    ASSERT_EQ(laws.children().size(), 2);
    EXPECT_EQ(laws[QStringLiteral("damping_50_OHM")]->get().value(), QStringLiteral("8441.75489,-0.50727"));
    const UT::Feature* damping = (*ut.ut->features)[QStringLiteral("damping")];
    EXPECT_EQ(damping->typeName(), QStringLiteral("device::UT::Feature"));
    EXPECT_TRUE(damping->global->get().value());
    EXPECT_EQ(names(damping->settings()), (QStringList{"_50_OHM", "_400_OHM"}));
    EXPECT_EQ(ut.ut->tcgcorrections->pointCorrection(200000000), 62);
}

TEST_F(ProfileDetailTest, firmwareTimingHelpers)
{
    load("arvix1664");
    EXPECT_NEAR(ut.pa->firmwareLatency->triggerReadyTime(100000000), 10.03, 1e-9);
    EXPECT_DOUBLE_EQ(ut.pa->firmwareLatency->effectiveScanReadyDelay(true), 100.0);
    EXPECT_DOUBLE_EQ(ut.pa->firmwareLatency->effectiveScanReadyDelay(false), 0.0);
    EXPECT_EQ(ut.ut->tcgcorrections->pointCorrection(100000000), 25);
    EXPECT_EQ(ut.pa->tcgcorrections->pointCorrection(200000000), 0);
}
