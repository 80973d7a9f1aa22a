/*
 * Checks how a UT description takes in text and XML and what it derives from them: clock frequency
 * sets, voltage limits from power laws, upgraded older layouts, filter centres and channel counts.
 * Each test writes the inputs inside a Transaction and reads the derived parameters back with
 * get(). The suites that load a hardware profile or a versioned description call zor::hcl::init()
 * before their first test and cleanup() after their last.
 */
#include "device/UT.h"
#include "hcl/Hcl.h"
#include "param/ParamDoc.h"
#include "param/ParamList.h"
#include "param/Transaction.h"

#include <QDomDocument>
#include <QFile>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace zor::device;
using zor::enums::ClockFrequency;
using zor::param::Transaction;

namespace {

// Parses into the caller's document and returns its root. A text that does not parse is recorded
// as a failure but does not stop the test, because EXPECT_TRUE carries on.
QDomElement element(QDomDocument& doc, const QString& text)
{
    EXPECT_TRUE(doc.setContent(text));
    return doc.documentElement();
}

} // namespace

// The parameters are the clock text, the set it should give, and whether it is read without a
// failure text.
class AcqFreqsTest : public ::testing::TestWithParam<std::tuple<const char*, QSet<ClockFrequency::E>, bool>>
{
};

TEST_P(AcqFreqsTest, clockTextGivesItsSet)
{
    const auto& [text, expected, ok] = GetParam();
    Transaction guard;
    UT::SubCircuit circuit(nullptr, QStringLiteral("pa"));
    // Only the text is written; the set and its failure text are worked out from it when read
    // below.
    circuit.acqFreqsStr->setValue(zor::BaseType<QString>(QString::fromUtf8(text)));
    EXPECT_EQ(circuit.acqFreqs->get(), expected);
    EXPECT_EQ(circuit.acqFreqs->failureText().isEmpty(), ok);
    // The quoted entry keeps its leading blank, which shows that the text is split at the commas
    // without trimming. The message can be fixed here because the table has a single failing case.
    if (!ok)
        EXPECT_EQ(circuit.acqFreqs->failureText(),
                  QStringLiteral("virtual bool zor::device::UT::AcqFreqs::recalculate() const encountered bad "
                                 "ClockFrequency enum string \" 100 MHz\""));
}

// Empty entries are skipped, so "50 MHz,,200 MHz" gives two frequencies and "" an empty set, both
// without failure. In "50 MHz, 100 MHz" the second entry is bad, yet the 50 MHz read before it
// stays in the set.
INSTANTIATE_TEST_SUITE_P(
    Texts, AcqFreqsTest,
    ::testing::Values(
        std::make_tuple("50 MHz,100 MHz",
                        QSet<ClockFrequency::E>{ClockFrequency::CLOCK_50_MHZ, ClockFrequency::CLOCK_100_MHZ}, true),
        std::make_tuple("125 MHz", QSet<ClockFrequency::E>{ClockFrequency::CLOCK_125_MHZ}, true),
        std::make_tuple("50 MHz,,200 MHz",
                        QSet<ClockFrequency::E>{ClockFrequency::CLOCK_50_MHZ, ClockFrequency::CLOCK_200_MHZ}, true),
        std::make_tuple("", QSet<ClockFrequency::E>{}, true),
        std::make_tuple("50 MHz, 100 MHz", QSet<ClockFrequency::E>{ClockFrequency::CLOCK_50_MHZ}, false)));

TEST(MaxVoltageAlgoTest, lawsAreValidatedWithTheirTexts)
{
    // A law is two comma-separated numbers. "1,2,3" and "9644.6712" fail on their count of 3 and
    // 1, while "abc,-0.5" and "9644.6712,x" have the right count and fail on the first and second
    // number. A valid law leaves the reason empty.
    const struct
    {
        const char* law;
        bool valid;
        const char* message;
    } cases[] = {
        {"1,2,3", false, "Incorrect number of argument for power function, found 3, need 2"},
        {"9644.6712", false, "Incorrect number of argument for power function, found 1, need 2"},
        {"abc,-0.5", false, "Invalid value string"},
        {"9644.6712,x", false, "Invalid value string"},
        {"9644.6712,-0.483960", true, ""},
    };
    Transaction guard;
    for (const auto& c : cases) {
        UT::Power::MaxVoltageAlgo law(nullptr, QStringLiteral("damping_50_OHM"));
        law.setValue(zor::BaseType<QString>(QString::fromUtf8(c.law)));
        QString reason(QLatin1String(""));
        EXPECT_EQ(law.validate(reason) != 0, c.valid) << c.law;
        EXPECT_EQ(reason, QString::fromUtf8(c.message)) << c.law;
    }
}

// Loads a complete UT from a hardware profile, then asks its laws for the highest voltage allowed
// at a given pulse width and damping choice.
class MaxVoltageTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { zor::hcl::init(); }
    static void TearDownTestSuite() { zor::hcl::cleanup(); }
    void SetUp() override
    {
        // The ":/" prefix reads from the resources built into the program. A fatal failure here
        // keeps the test body from running, so damping is not used while still null.
        QFile file(QStringLiteral(":/hwprofiles/tarnwing.xml"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        zor::param::ParamDoc doc;
        doc.fromByteArray(file.readAll());
        doc.applyTo(&ut);
        damping = new zor::param::LeafT<zor::BaseType<QString>>(&selections, QStringLiteral("damping"));
    }
    // The law is found by joining the selection's name and value: "damping" with "_50_OHM" gives
    // "damping_50_OHM". The name given to the leaf in SetUp() must therefore match the start of
    // the laws' names.
    double maxVoltage(const char* choice, double width)
    {
        damping->setValue(zor::BaseType<QString>(QString::fromUtf8(choice)));
        return ut.ut->power->maxVoltageAlgos->maxVoltage(width, selections);
    }
    // Declared first so that the transaction is open before ut and selections are constructed and
    // closes after they are destroyed.
    Transaction guard;
    UT ut{nullptr, QStringLiteral("u")};
    zor::param::ParamList selections{nullptr, QStringLiteral("sel")};
    zor::param::LeafT<zor::BaseType<QString>>* damping = nullptr;
};

TEST_F(MaxVoltageTest, lawsRoundToTheStepAndNeverExceedVoltageMax)
{
    // With 50 ohm the limit falls as the pulse widens: 360 at 0.5 and 250 at 1.0. At 0.1 the law
    // would go beyond the ceiling of 450, which holds it; the two higher dampings already meet
    // that ceiling at 0.5.
    EXPECT_DOUBLE_EQ(maxVoltage("_50_OHM", 0.5), 360.0);
    EXPECT_DOUBLE_EQ(maxVoltage("_50_OHM", 1.0), 250.0);
    EXPECT_DOUBLE_EQ(maxVoltage("_50_OHM", 0.1), 450.0);
    EXPECT_DOUBLE_EQ(maxVoltage("_400_OHM", 0.5), 450.0);
    EXPECT_DOUBLE_EQ(maxVoltage("_1000_OHM", 0.5), 450.0);
}

TEST_F(MaxVoltageTest, degenerateInputsStayFinite)
{
    // A width of zero, NaN or infinity gives the ceiling of 450, so no infinite or undefined
    // voltage reaches the caller.
    EXPECT_DOUBLE_EQ(maxVoltage("_50_OHM", 0.0), 450.0);
    EXPECT_DOUBLE_EQ(maxVoltage("_50_OHM", std::numeric_limits<double>::quiet_NaN()), 450.0);
    EXPECT_DOUBLE_EQ(maxVoltage("_50_OHM", std::numeric_limits<double>::infinity()), 450.0);
    // Rounding to a step needs a positive one. With a step of 0 or -10, the width of 0.5 that gave
    // 360 above yields the ceiling instead.
    ut.ut->voltageStep->setValue(zor::datatype::ElectricPotential(0));
    EXPECT_DOUBLE_EQ(maxVoltage("_50_OHM", 0.5), 450.0);
    ut.ut->voltageStep->setValue(zor::datatype::ElectricPotential(-10));
    EXPECT_DOUBLE_EQ(maxVoltage("_50_OHM", 0.5), 450.0);
}

TEST_F(MaxVoltageTest, smallerOfTwoLawsOfOneNameWins)
{
    // The list accepts a second child of the same name, so two laws now match the one choice.
    auto* extra = static_cast<UT::Power::MaxVoltageAlgo*>(
        ut.ut->power->maxVoltageAlgos->addNamedChild(QStringLiteral("damping_50_OHM")));
    // A factor of 100 with exponent 0 gives 100 at any width, which is below the 360 of the
    // profile's own law and so decides the result.
    extra->setValue(zor::BaseType<QString>(QStringLiteral("100,0")));
    EXPECT_DOUBLE_EQ(maxVoltage("_50_OHM", 0.5), 100.0);
}

// Starts each test from a UT with default values and loads a small XML description of a given
// version into it.
class UtUpgradeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { zor::hcl::init(); }
    static void TearDownTestSuite() { zor::hcl::cleanup(); }
    Transaction guard;
    UT ut{nullptr, QStringLiteral("u")};
    QDomDocument doc;
};

TEST_F(UtUpgradeTest, versionOneFlatLayoutMovesIntoSubCircuits)
{
    // In version 1 the values of both sub-circuits lie side by side, told apart by their names:
    // gainMaxPA goes to pa and voltageMaxUT to ut. The type text "Mono" becomes HARDWARE.
    ut.fromElement(element(doc, "<u ver=\"1\"><gainMaxPA leafValue=\"80\"/><voltageMaxUT leafValue=\"350\"/>"
                                "<type leafValue=\"Mono\"/><bfSerial leafValue=\"B-17\"/>"
                                "<monoSerial leafValue=\"M-4\"/></u>"));
    EXPECT_DOUBLE_EQ(ut.pa->gainMax->get().value(), 80.0);
    EXPECT_DOUBLE_EQ(ut.ut->voltageMax->get().value(), 350.0);
    EXPECT_EQ(ut.type->get(), zor::enums::Device::Type::HARDWARE);
    EXPECT_EQ(ut.pa->activeChannelQty->get().value(), 16u);
    // One old serial fills two places: bfSerial is used for the whole device and for pa, while
    // monoSerial goes to ut alone.
    EXPECT_EQ(ut.serial->get().value(), QStringLiteral("B-17"));
    EXPECT_EQ(ut.pa->serial->get().value(), QStringLiteral("B-17"));
    EXPECT_EQ(ut.ut->serial->get().value(), QStringLiteral("M-4"));
    // The XML has neither duty cycles nor latencies. The upgrade supplies 100 for the duty cycle,
    // whereas a version 3 description that lacks it is left at 0.
    for (const UT::SubCircuit* c : {ut.pa, ut.ut}) {
        EXPECT_DOUBLE_EQ(c->maxDutyCycle->get().value(), 100.0);
        EXPECT_EQ(c->firmwareLatency->dspClockLatency->get().value(), 0u);
        EXPECT_DOUBLE_EQ(c->firmwareLatency->scanReadyDelay->get().value(), 0.0);
    }
    EXPECT_DOUBLE_EQ(ut.sampleCost->get().value(), 0.0024);
}

TEST_F(UtUpgradeTest, versionThreeGetsZeroLatenciesAndKeepsItsDutyCycle)
{
    // Here pa brings its own values, 70 and 5, which the upgrade must not overwrite. The ut part
    // is absent: its latency reads 0 and its duty cycle also stays 0, since filling in 100 applies
    // to the older layouts.
    ut.fromElement(element(doc, "<u ver=\"3\"><pa><maxDutyCycle leafValue=\"70\"/>"
                                "<firmwareLatency><dspClockLatency leafValue=\"5\"/></firmwareLatency></pa></u>"));
    EXPECT_DOUBLE_EQ(ut.pa->maxDutyCycle->get().value(), 70.0);
    EXPECT_EQ(ut.pa->firmwareLatency->dspClockLatency->get().value(), 5u);
    EXPECT_EQ(ut.ut->firmwareLatency->dspClockLatency->get().value(), 0u);
    EXPECT_DOUBLE_EQ(ut.ut->maxDutyCycle->get().value(), 0.0);
}

TEST_F(UtUpgradeTest, versionTwoGetsFullDutyCycle)
{
    // Version 2 already has the nested layout, so gainMax is read in place. The full duty cycle is
    // given to both sub-circuits, including pa, which this XML does not mention.
    ut.fromElement(element(doc, "<u ver=\"2\"><ut><gainMax leafValue=\"90\"/></ut></u>"));
    EXPECT_DOUBLE_EQ(ut.ut->gainMax->get().value(), 90.0);
    EXPECT_DOUBLE_EQ(ut.pa->maxDutyCycle->get().value(), 100.0);
    EXPECT_DOUBLE_EQ(ut.ut->maxDutyCycle->get().value(), 100.0);
}

TEST_F(UtUpgradeTest, newerVersionLoadsAsCurrent)
{
    // Version 5 is above the 4 that is written today; it is read with the current layout instead
    // of being refused.
    EXPECT_NO_THROW(ut.fromElement(element(doc, "<u ver=\"5\"><nbGpio leafValue=\"3\"/></u>")));
    EXPECT_EQ(ut.nbGpio->get().value(), 3);
}

TEST_F(UtUpgradeTest, writtenDescriptionCarriesCurrentVersions)
{
    auto* stage = static_cast<UT::Feature*>(ut.pa->features->addNamedChild("f", "device::UT::FilterStage"));
    stage->settings().addNamedChild("s", "device::UT::FilterSetting");
    // Versions belong to the element's class, not to the document: the root carries 4 and the
    // filter setting inside it 3.
    zor::param::ParamDoc written(&ut);
    const QDomElement root = written.documentElement();
    EXPECT_EQ(root.attribute("ver"), QStringLiteral("4"));
    // The tags follow the names of the nested parameters. A missing step gives a null element,
    // whose attribute is empty, so a broken path shows up in the comparison below.
    const QDomElement setting = root.firstChildElement("pa")
                                    .firstChildElement("features")
                                    .firstChildElement("f")
                                    .firstChildElement("settings")
                                    .firstChildElement("s");
    EXPECT_EQ(setting.attribute("ver"), QStringLiteral("3"));
}

TEST(FilterSettingTest, missingCentreIsFilledFromTheEdges)
{
    // The centre is the mean of the edges, (220000 + 690000) / 2 = 455000. A missing edge counts
    // as 0, so 700000 alone gives 350000. A centre present in the XML is kept: 7 stays although
    // the edges would give 0.5.
    const struct
    {
        const char* xml;
        double centre;
    } cases[] = {
        {"<s><lowCutFreq leafValue=\"220000\"/><highCutFreq leafValue=\"690000\"/></s>", 455000},
        {"<s><lowCutFreq leafValue=\"700000\"/></s>", 350000},
        {"<s/>", 0},
        {"<s><lowCutFreq leafValue=\"1\"/><centerFreq leafValue=\"7\"/></s>", 7},
    };
    Transaction guard;
    for (const auto& c : cases) {
        QDomDocument doc;
        UT::FilterSetting setting(nullptr, QStringLiteral("s"));
        setting.fromElement(element(doc, QString::fromUtf8(c.xml)));
        EXPECT_DOUBLE_EQ(setting.centerFreq->get().value(), c.centre) << c.xml;
    }
}

TEST(VirtualChannelQtyTest, followsItsInputsAtOnce)
{
    Transaction guard;
    UT::SubCircuit circuit(nullptr, QStringLiteral("pa"));
    // The count is 1 before any input is set, then the product of channels and multiplexer
    // positions, 16 · 8 = 128.
    EXPECT_EQ(circuit.virtualChannelQty->get().value(), 1u);
    circuit.activeChannelQty->setValue(zor::BaseType<unsigned int>(16u));
    circuit.muxPosQty->setValue(zor::BaseType<unsigned int>(8u));
    EXPECT_EQ(circuit.virtualChannelQty->get().value(), 128u);
}

TEST(UtRegistrationTest, classesAreCreatedByName)
{
    Transaction guard;
    zor::param::ParamListT<UT> list(nullptr, QStringLiteral("l"));
    EXPECT_TRUE(dynamic_cast<UT*>(list.addNamedChild(QStringLiteral("a"), QStringLiteral("device::UT"))));
    // The registered name spells out the nesting of the classes but leaves out the outer namespace
    // zor.
    EXPECT_EQ(UT::Power::MaxVoltageAlgo::staticTypeName(), QStringLiteral("device::UT::Power::MaxVoltageAlgo"));
}
