#include "config/ConfigTestKit.h"
#include "config/InspectionTestKit.h"
#include "config/ProbeTestKit.h"

#include "param/leaf/LeafInput.h"
#include "ptwutils/lib/HLogger.h"
#include "param/model/Units.h"

#include <QDomDocument>
#include <QDomElement>

#include <gtest/gtest.h>

#include <memory>

using namespace zor::config;
using namespace zor::config::test;
using zor::BaseType;
using zor::param::Param;
using zor::param::Transaction;
using Preset = zor::enums::Inspection::IOConfigPreset;
using Signal = zor::enums::UserSignal;
using Alarm = zor::enums::Inspection::AlarmDestination;

namespace {

// A measurement of the pool that a test can hide.
class Measurement : public zor::param::LeafInput<zor::datatype::Length>
{
public:
    Measurement(Param* pool, const QString& name, double value)
        : LeafInput(pool, name, TType(value), true)
    {}
    QString uiNameShort() const override { return QStringLiteral("Name of ") + objectName(); }
    bool isShown() const override { return shown; }

    bool shown = true;
};

// A leaf's element with its stored text and, unless null, its version.
QDomElement leafElement(QDomDocument& doc, const char* tag, const char* value, const char* version)
{
    QDomElement e = doc.createElement(QString::fromLatin1(tag));
    e.setAttribute(QStringLiteral("leafValue"), QString::fromLatin1(value));
    if (version)
        e.setAttribute(QStringLiteral("ver"), QString::fromLatin1(version));
    return e;
}

QDomElement elementOf(QDomDocument& doc, const QString& text)
{
    EXPECT_TRUE(doc.setContent(text));
    return doc.documentElement();
}

class MeasurementBarTest : public ::testing::Test
{
protected:
    MeasurementBarTest()
        : open(QStringLiteral("barFile"), QStringLiteral("arvixplus"))
        , bar(open.file->config().inspection().measurementBarItem)
        , pool(open.file->measurementsPool())
    {}

    Measurement* addMeasurement(const QString& name, double value)
    {
        Transaction guard;
        pool.beginModifyChildren();
        auto* m = new Measurement(&pool, name, value);
        pool.endModifyChildren();
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
        return m;
    }

    Inspection::MeasurementBarItem* item(int i) { return bar[unsigned(i)]; }

    bool choose(int i, const QString& name)
    {
        Transaction guard;
        item(i)->select.setValue(BaseType<QString>(name));
        return guard.validateAndCommitOrCancel();
    }

    QString text(int i)
    {
        Transaction guard;
        return item(i)->value.get();
    }

    bool load(const QString& xml)
    {
        QDomDocument doc;
        const QDomElement element = elementOf(doc, xml);
        Transaction guard;
        bar.fromElement(element);
        return guard.validateAndCommitOrCancel();
    }

    const OpenFile open;
    Inspection::MeasurementBarList& bar;
    File::MeasurementsPool& pool;
};

} // namespace

TEST_F(MeasurementBarTest, barHasOnePositionPerProductSlotStartingWithNoMeasurement)
{
    Transaction guard;
    ASSERT_EQ(bar.children().size(), 6);
    for (int i = 0; i < 6; ++i) {
        Inspection::MeasurementBarItem* position = item(i);
        EXPECT_EQ(position->objectName(), QStringLiteral("Measure%1").arg(i + 1));
        EXPECT_EQ(position->index.get().value(), unsigned(i));
        EXPECT_TRUE(QString(position->select.get()).isEmpty());
        EXPECT_EQ(QString(position->value.get()), QStringLiteral("--"));
        EXPECT_TRUE(position->value.uiNameShort().isEmpty());
        EXPECT_EQ(position->select.uiNameShort(), QStringLiteral("Measurement %1").arg(i + 1));
    }
    EXPECT_EQ(item(0)->select.elementVersion(), 2u);
}

TEST_F(MeasurementBarTest, barFollowsTheProductLimitAndEmptiesWithoutOne)
{
    Config& config = open.file->config();
    const auto limitTo = [&](const QVariant& limit) {
        Transaction guard;
        if (limit.isValid())
            setProfile(config, {{QStringLiteral("limits/measurement"), limit}});
        else
            const_cast<ProductMapValue&>(config.productMap().get()).remove(QStringLiteral("limits/measurement"));
        config.productMap().markAffected();
        return guard.validateAndCommitOrCancel();
    };
    ASSERT_TRUE(choose(1, QStringLiteral("kept")));
    ASSERT_TRUE(limitTo(8));
    {
        Transaction guard;
        ASSERT_EQ(bar.children().size(), 8);
        EXPECT_EQ(bar.children().at(7)->objectName(), QStringLiteral("Measure8"));
        EXPECT_EQ(QString(item(1)->select.get()), QStringLiteral("kept"));
    }
    ASSERT_TRUE(limitTo(5));
    {
        Transaction guard;
        EXPECT_EQ(bar.children().size(), 5);
    }
    ASSERT_TRUE(limitTo(QVariant()));
    Transaction guard;
    EXPECT_EQ(bar.children().size(), 0);
}

TEST_F(MeasurementBarTest, aProductAskingForMillionsOfPositionsGetsSixtyFourAndALogLine)
{
    Config& config = open.file->config();
    const int level = HLogger::runTimeLevel();
    HLogger::setRunTimeLevel(HLogger::Warn);
    ErrorStreamCapture log;
    {
        Transaction guard;
        setProfile(config, {{QStringLiteral("limits/measurement"), 4000000000u}});
        config.productMap().markAffected();
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    HLogger::setRunTimeLevel(level);
    Transaction guard;
    EXPECT_EQ(bar.children().size(), 64);
    EXPECT_EQ(bar.children().last()->objectName(), QStringLiteral("Measure64"));
    EXPECT_NE(log.text().find("only the first 64 are kept"), std::string::npos) << log.text();
}

TEST_F(MeasurementBarTest, storedPositionsBeyondTheLimitAreDroppedAndCommentsAreNoPositions)
{
    QString eight;
    for (int i = 1; i <= 8; ++i)
        eight += QStringLiteral("<Measure%1><select ver=\"2\" leafValue=\"m%1\"/></Measure%1>").arg(i);
    ASSERT_TRUE(load(QStringLiteral("<measurementBarItem>") + eight + QStringLiteral("</measurementBarItem>")));
    {
        Transaction guard;
        ASSERT_EQ(bar.children().size(), 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(QString(item(i)->select.get()), QStringLiteral("m%1").arg(i + 1));
    }
    // Six positions and a comment: counting child nodes would drop the last position.
    QString six;
    for (int i = 1; i <= 6; ++i)
        six += QStringLiteral("<Measure%1><select ver=\"2\" leafValue=\"c%1\"/></Measure%1>").arg(i);
    six.insert(six.indexOf(QLatin1String("<Measure3>")), QStringLiteral("<!-- edited by hand -->"));
    ASSERT_TRUE(load(QStringLiteral("<measurementBarItem>") + six + QStringLiteral("</measurementBarItem>")));
    {
        Transaction guard;
        EXPECT_EQ(QString(item(5)->select.get()), QStringLiteral("c6"));
    }
    // A shorter stored bar leaves the further positions as they are.
    ASSERT_TRUE(load(QStringLiteral("<measurementBarItem><Measure1><select ver=\"2\" leafValue=\"s1\"/></Measure1>"
                                    "</measurementBarItem>")));
    Transaction guard;
    ASSERT_EQ(bar.children().size(), 6);
    EXPECT_EQ(QString(item(0)->select.get()), QStringLiteral("s1"));
    EXPECT_EQ(QString(item(5)->select.get()), QStringLiteral("c6"));
}

TEST_F(MeasurementBarTest, versionOneChoicesTakeTheNewMeasurementNames)
{
    const struct
    {
        const char* stored;
        const char* version;
        const char* loaded;
    } cases[] = {
        {"scan1_Depth", "1", "scan1_DepthNonCorr"},
        {"DepthA_TrueDepth", nullptr, "DepthA_DepthCorr"},
        {"Depth_indicationRating", "1", "Depth_awsD"},
        {"scan1_DepthMax", "1", "scan1_DepthMax"},
        {"scan1_depth", "1", "scan1_depth"},
        {"scan1_Depth", "2", "scan1_Depth"},
        {"x_indicationRating", "2", "x_indicationRating"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        QDomDocument doc;
        Transaction guard;
        item(0)->select.fromElement(leafElement(doc, "select", c.stored, c.version));
        EXPECT_EQ(QString(item(0)->select.get()), QString::fromLatin1(c.loaded));
        Transaction::cancel();
    }
}

TEST_F(MeasurementBarTest, choicesEndWithNoneAndOnlyOfferShownMeasurementsWhenAskedForAllowedOnes)
{
    addMeasurement(QStringLiteral("depth"), 12.5);
    Measurement* hidden = addMeasurement(QStringLiteral("hidden"), 3);
    hidden->shown = false;
    Transaction guard;
    // The pool also holds the scans' gains: only the last entries are this test's.
    const auto lastNames = [](const zor::param::Leaf::ChoiceList& choices, int n) {
        QStringList all;
        for (const auto& c : choices)
            all << c.first + QLatin1Char('=') + c.second.toString();
        return all.mid(all.size() - n);
    };
    EXPECT_EQ(item(0)->select.enumValues(false).size(), pool.children().size() + 1);
    EXPECT_EQ(lastNames(item(0)->select.enumValues(false), 3),
              (QStringList{"Name of depth=depth", "Name of hidden=hidden", "None="}));
    EXPECT_EQ(lastNames(item(0)->select.enumValues(true), 2), (QStringList{"Name of depth=depth", "None="}));
}

TEST_F(MeasurementBarTest, textIsTheMeasurementInTheUsersUnitsDashesWhileHiddenAndEmptyOnceGone)
{
    Measurement* depth = addMeasurement(QStringLiteral("depth"), 12.5);
    ASSERT_TRUE(choose(2, QStringLiteral("depth")));
    {
        Transaction guard;
        EXPECT_EQ(text(2), depth->uiLeaf()->contentsString());
        EXPECT_FALSE(text(2).isEmpty());
        EXPECT_EQ(item(2)->value.uiNameShort(), QStringLiteral("Name of depth"));
    }
    {
        Transaction guard;
        depth->setValue(zor::datatype::Length(20));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        EXPECT_EQ(text(2), depth->uiLeaf()->contentsString()) << "follows the measurement";
    }
    {
        Transaction guard;
        depth->shown = false;
        depth->markAffected();
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        EXPECT_EQ(text(2), QStringLiteral("--"));
    }
    {
        Transaction guard;
        pool.removeChild(depth);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    Transaction guard;
    EXPECT_EQ(text(2), QString());
    EXPECT_EQ(item(2)->value.uiNameShort(), QStringLiteral("N/A"));
}

TEST(MeasurementBarOutsideFileTest, aConfigurationOnNoFileHasNoPositionsAndIgnoresStoredOnes)
{
    Transaction guard;
    auto root = std::make_unique<Param>(nullptr, QStringLiteral("root"));
    auto* config = new Config(root.get(), QStringLiteral("config"), QStringLiteral("arvixplus"));
    Inspection::MeasurementBarList& bar = config->inspection().measurementBarItem;
    EXPECT_EQ(bar.children().size(), 0);
    QDomDocument doc;
    bar.fromElement(elementOf(doc, QStringLiteral("<measurementBarItem><Measure1/></measurementBarItem>")));
    EXPECT_EQ(bar.children().size(), 0);
}

// ---------------------------------------------------------------------------------------------------------------
// Connector outputs

namespace {

class OutputsTest : public ::testing::Test
{
protected:
    OutputsTest()
        : open(QStringLiteral("outputsFile"), QStringLiteral("arvix1664"))
        , inspection(open.file->config().inspection())
        , hardware(QStringLiteral("hw-outputs"), QStringLiteral("nothing-known"), zor::enums::Device::Type::HARDWARE)
        , ut(hardware.ut)
    {}

    void SetUp() override
    {
        ASSERT_TRUE(committed([&] { inspection.device.setValue(QStringLiteral("hw-outputs")); }));
        Transaction guard;
        ASSERT_EQ(inspection.device.item(), ut);
    }

    void setCounts(int lines, int proportional)
    {
        EXPECT_TRUE(committed([&] {
            ut->nbGpio->setValue(BaseType<int>(lines));
            ut->nbPropOut->setValue(BaseType<int>(proportional));
        }));
    }

    bool choosePreset(Preset::E preset)
    {
        Transaction guard;
        inspection.gpioConfigPreset.setValue(IOConfigPresetValue(preset));
        return guard.validateAndCommitOrCancel();
    }

    QList<Inspection::GPIOOutputItem*> outputs() const
    {
        QList<Inspection::GPIOOutputItem*> all;
        Transaction guard;
        for (Param* item : inspection.gpioOutput.children())
            all << static_cast<Inspection::GPIOOutputItem*>(item);
        return all;
    }

    QList<int> signalsNow()
    {
        QList<int> all;
        Transaction guard;
        for (Inspection::GPIOOutputItem* output : outputs())
            all << int(output->signal.get().value());
        return all;
    }

    const OpenFile open;
    Inspection& inspection;
    const ExtraUt hardware;
    zor::device::UT* const ut;
};

} // namespace

TEST_F(OutputsTest, roltrakPresetFixesTheSignalsAndShowsThreeLeds)
{
    setCounts(4, 0);
    EXPECT_EQ(signalsNow(),
              (QList<int>{Signal::GATE_ALARM_1, Signal::GATE_ALARM_2, Signal::RECORD_STATE, Signal::NONE}));
    Transaction guard;
    const QList<Inspection::GPIOOutputItem*> outputs = this->outputs();
    ASSERT_EQ(outputs.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(outputs.at(i)->objectName(), QStringLiteral("GPIOOutputItem%1").arg(i + 1));
        EXPECT_EQ(outputs.at(i)->signal.objectName(), QStringLiteral("item%1").arg(i));
        EXPECT_EQ(outputs.at(i)->signal.isShown(), i < 3);
        EXPECT_FALSE(outputs.at(i)->signal.isUiEnabled());
    }
    EXPECT_EQ(outputs.at(0)->signal.uiNameShort(), QStringLiteral("LED 1"));
    EXPECT_EQ(outputs.at(2)->signal.helpString(), QStringLiteral("Signal or status used to trigger LED 3."));
    EXPECT_EQ(outputs.at(2)->signal.helpFile(), QStringLiteral("help/en/inspection_led_1_2_3.html"));
}

TEST_F(OutputsTest, customPresetShowsAndKeepsEveryChoiceUntilRoltrakPutsThemBack)
{
    setCounts(4, 0);
    ASSERT_TRUE(choosePreset(Preset::CUSTOM));
    {
        Transaction guard;
        for (Inspection::GPIOOutputItem* output : outputs()) {
            EXPECT_TRUE(output->signal.isShown());
            EXPECT_TRUE(output->signal.isUiEnabled());
            output->signal.setValue(UserSignalValue(Signal::SCAN_TRIG));
        }
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        EXPECT_EQ(outputs().at(3)->signal.uiNameShort(), QStringLiteral("Output 4"));
        EXPECT_EQ(outputs().at(3)->signal.helpFile(), QStringLiteral("help/en/inspection_output_1_2_3_4.html"));
    }
    EXPECT_EQ(signalsNow(), (QList<int>{Signal::SCAN_TRIG, Signal::SCAN_TRIG, Signal::SCAN_TRIG, Signal::SCAN_TRIG}));
    ASSERT_TRUE(choosePreset(Preset::ROLTRAK_2));
    EXPECT_EQ(signalsNow(),
              (QList<int>{Signal::GATE_ALARM_1, Signal::GATE_ALARM_2, Signal::RECORD_STATE, Signal::NONE}));
}

TEST_F(OutputsTest, linesComeBeforeProportionalOutputsAndTheirPositionsRunOn)
{
    setCounts(2, 2);
    EXPECT_EQ(signalsNow(),
              (QList<int>{Signal::GATE_ALARM_1, Signal::GATE_ALARM_2, Signal::RECORD_STATE, Signal::NONE}));
    Transaction guard;
    QStringList names;
    for (Inspection::GPIOOutputItem* output : outputs())
        names << output->objectName() + QLatin1Char('/') + output->signal.objectName();
    EXPECT_EQ(names, (QStringList{"GPIOOutputItem1/item0", "GPIOOutputItem2/item1", "ProportionalOutputItem1/item2",
                                  "ProportionalOutputItem2/item3"}));
}

TEST_F(OutputsTest, aHardwareClaimingThousandsOfOutputsGetsSixtyFourAndALogLine)
{
    const int level = HLogger::runTimeLevel();
    HLogger::setRunTimeLevel(HLogger::Warn);
    ErrorStreamCapture log;
    setCounts(1000, 1000);
    HLogger::setRunTimeLevel(level);
    Transaction guard;
    EXPECT_EQ(inspection.gpioOutput.children().size(), 64);
    EXPECT_EQ(inspection.gpioOutput.children().last()->objectName(), QStringLiteral("GPIOOutputItem64"));
    EXPECT_NE(log.text().find("only the first 64 outputs are kept"), std::string::npos) << log.text();
    ut->nbGpio->setValue(BaseType<int>(-5));
    ut->nbPropOut->setValue(BaseType<int>(3));
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
    EXPECT_EQ(inspection.gpioOutput.children().size(), 3) << "a negative count is none";
}

TEST(GateAlarmStateTest, versionOneOffLoadsAsOffAndOtherNamesUnchanged)
{
    const OpenFile open(QStringLiteral("alarmFile"), QStringLiteral("arvixplus"));
    Inspection::GateAlarmState& state = open.file->config().inspection().gateAlarmState;
    const struct
    {
        const char* stored;
        const char* version;
        int loaded;
    } cases[] = {
        {"off", nullptr, Alarm::OFF},
        {"off", "1", Alarm::OFF},
        {"Visual", "1", Alarm::VISUAL},
        {"Remote", "2", Alarm::REMOTE},
        {"Visual+remote", nullptr, Alarm::VISUAL_REMOTE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        QDomDocument doc;
        Transaction guard;
        state.setValue(AlarmDestinationValue(Alarm::REMOTE));
        state.fromElement(leafElement(doc, "gateAlarmState", c.stored, c.version));
        EXPECT_EQ(int(state.get().value()), c.loaded);
        Transaction::cancel();
    }
    // Version 2 files are read as stored: "off" is no rewrite there.
    QDomDocument doc;
    Transaction guard;
    state.setValue(AlarmDestinationValue(Alarm::VISUAL));
    state.fromElement(leafElement(doc, "gateAlarmState", "off", "2"));
    EXPECT_NE(int(state.get().value()), Alarm::OFF);
    Transaction::cancel();
}

// ---------------------------------------------------------------------------------------------------------------
// Annotation windows

TEST(AnnotationSettingsTest, newInspectionJudgesDefectsInWideWindowsInPercent)
{
    const OpenFile open(QStringLiteral("annotationFile"), QStringLiteral("arvixplus"));
    const Inspection& inspection = open.file->config().inspection();
    Transaction guard;
    EXPECT_DOUBLE_EQ(inspection.annotationMinDepth.get().value(), 0);
    EXPECT_DOUBLE_EQ(inspection.annotationMaxDepth.get().value(), 15);
    EXPECT_DOUBLE_EQ(inspection.annotationMinAmpl.get().value(), 0);
    EXPECT_DOUBLE_EQ(inspection.annotationMaxAmpl.get().value(), 200);
    EXPECT_DOUBLE_EQ(inspection.annotationdbAtt.get().value(), 50.11872336272722);
    EXPECT_EQ(inspection.annotationdbAtt.uiLeaf()->unit(), int(zor::datatype::Decibel));
    EXPECT_EQ(inspection.annotationdbAtt.uiLeaf()->valueString(), QStringLiteral("-6.0"));
    EXPECT_EQ(int(inspection.annotationDefectAmplDef.get().value()),
              int(zor::enums::Inspection::AnnotationDefectDetectMode::PERCENT));
    EXPECT_FALSE(inspection.annotationAmplAbsolute.get().value());
    EXPECT_FALSE(inspection.annotationDbInverted.get().value());
}

TEST(AnnotationSettingsTest, eachBoundOfAWindowIsLimitedByTheOther)
{
    const OpenFile open(QStringLiteral("annotationFile"), QStringLiteral("arvixplus"));
    setChecks(*open.file, true);
    Inspection& inspection = open.file->config().inspection();
    using zor::datatype::Length;
    using zor::datatype::Percent;
    EXPECT_FALSE(committed([&] { inspection.annotationMaxDepth.setValue(Length(20000)); }));
    EXPECT_FALSE(committed([&] { inspection.annotationMinDepth.setValue(Length(16)); }));
    EXPECT_TRUE(committed([&] { inspection.annotationMaxDepth.setValue(Length(9999)); }));
    EXPECT_TRUE(committed([&] { inspection.annotationMinDepth.setValue(Length(16)); }));
    EXPECT_FALSE(committed([&] { inspection.annotationMaxDepth.setValue(Length(10)); }));
    EXPECT_FALSE(committed([&] { inspection.annotationMaxAmpl.setValue(Percent(250)); }));
    EXPECT_TRUE(committed([&] { inspection.annotationMinAmpl.setValue(Percent(200)); }));
    EXPECT_FALSE(committed([&] { inspection.annotationMaxAmpl.setValue(Percent(150)); }));
    Transaction guard;
    EXPECT_DOUBLE_EQ(inspection.annotationMinAmpl.get().value(), 200);
    EXPECT_DOUBLE_EQ(inspection.annotationMaxAmpl.get().value(), 200);
}

TEST_F(OutputsTest, aStoredOutputOfAnotherClassRefusesTheWholeList)
{
    setCounts(4, 0);
    QDomDocument doc;
    const QDomElement element =
        elementOf(doc, QStringLiteral("<gpioOutput><a><item0 leafValue=\"Scan Trig\"/></a><b/><c/><d/>"
                                      "<e class=\"config::Inspection::MeasurementBarItem\"/></gpioOutput>"));
    Transaction guard;
    EXPECT_THROW(inspection.gpioOutput.fromElement(element), zor::Exception);
    Transaction::cancel();
    EXPECT_EQ(inspection.gpioOutput.children().size(), 4);
    EXPECT_EQ(int(outputs().at(0)->signal.get().value()), int(Signal::GATE_ALARM_1));
}

TEST_F(OutputsTest, storedChoicesGoToTheSelectedHardwaresOutputsAndAtMostSixtyFourAreRead)
{
    setCounts(2, 2);
    ASSERT_TRUE(choosePreset(Preset::CUSTOM));
    QString stored = QStringLiteral("<gpioOutput>");
    for (int i = 0; i < 100; ++i)
        stored += QStringLiteral("<o%1><item%1 leafValue=\"Scan Trig\"/></o%1>").arg(i);
    QDomDocument doc;
    const QDomElement element = elementOf(doc, stored + QStringLiteral("</gpioOutput>"));
    Transaction guard;
    inspection.gpioOutput.fromElement(element);
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
    EXPECT_EQ(inspection.gpioOutput.children().size(), 64);
    EXPECT_EQ(outputs().at(2)->objectName(), QStringLiteral("ProportionalOutputItem1"));
    EXPECT_EQ(int(outputs().at(2)->signal.get().value()), int(Signal::SCAN_TRIG));
}
