/*
 * Checks what an Inspection of a newly opened file presents and enforces: names, help texts,
 * widget flags, defaults, limits, serialised type names and the rules for triggering at the pulse
 * rate. Tests of display texts list their expectations as rows and pass them to one comparing
 * helper. Values are read while a Transaction guard is open, whereas changes that must be taken or
 * refused as a whole go through committed(). A test that needs both makes its committed changes
 * first and opens its guard afterwards. The trigger tests validate by hand inside the guard and
 * cancel at the end.
 */
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/InspectionTestKit.h"

#include "config/inspection/EncodersConfig.h"
#include "config/inspection/Inspection.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/Scan.h"
#include "param/ParamDoc.h"

#include <QDomElement>

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Param;
using zor::param::Transaction;

namespace {

// One row of expectations for expectTexts(). A null help or page means that text is not compared;
// it does not mean that the parameter must lack one.
struct Texts
{
    // Borrowed from the inspection under test and dereferenced without a check, so a row must
    // point to an existing parameter.
    const Param* param;
    // Expected for both the short and the medium name; a parameter whose medium name differs from
    // its short one cannot be described by a row.
    const char* shortName;
    const char* longName;
    const char* help;
    const char* page;
    // The complete widgetProperties() value as an integer. It is compared for equality, so gaining
    // or losing a single property makes the row fail.
    int flags;
};

// GoogleTest builds this fixture anew for each test, so a test starts with its own opened file and
// not with the settings an earlier test left in one.
class InspectionConstantsTest : public ::testing::Test
{
protected:
    // Must stay the first member: members are initialised in declaration order, and the two
    // references below are bound through this one. They are valid only as long as it keeps the
    // file open.
    const OpenFile open{QStringLiteral("file1"), QStringLiteral("arvix16128")};
    Config& config = open.file->config();
    Inspection& inspection = config.inspection();
};

// Compares one parameter with its row. The checks are EXPECT, not ASSERT, so one run shows all the
// differences of a parameter and the caller's loop goes on to the next row. Callers hold an open
// Transaction while they call it.
void expectTexts(const Texts& row)
{
    // Adds the parameter's object name to failure messages, which would otherwise point to the
    // same few lines here for all the rows.
    SCOPED_TRACE(row.param->objectName().toStdString());
    EXPECT_EQ(row.param->uiNameShort(), QString::fromUtf8(row.shortName));
    EXPECT_EQ(row.param->uiNameMedium(), QString::fromUtf8(row.shortName));
    EXPECT_EQ(row.param->uiNameLong(), QString::fromUtf8(row.longName));
    // Without this test a null would become a null QString, and the comparison would then demand
    // an empty help text instead of skipping it.
    if (row.help) {
        EXPECT_EQ(row.param->helpString(), QString::fromUtf8(row.help));
    }
    if (row.page) {
        EXPECT_EQ(row.param->helpFile(), QString::fromUtf8(row.page));
    }
    // Cast to int so that a failure prints the two numbers, which can be matched directly with the
    // literals in the rows.
    EXPECT_EQ(int(row.param->widgetProperties()), row.flags);
}

} // namespace

// Seven of these eight parameters share the flag value 94. The exception is lockSetup with 31, so
// a change that treats the whole group alike shows up in that row.
TEST_F(InspectionConstantsTest, identificationFieldsAndPreferencesShowTheirTextsAndFlags)
{
    Transaction guard;
    // The six identification fields share this one help page, while lockSetup and shortMenu have
    // pages of their own.
    const char* ids = "help/en/inspection_identifiers.html";
    const Texts rows[] = {
        {&inspection.jobCustomerName, "Job/Customer", "Job/Customer",
         "Describes the type of job, or the customer name. Printed in the report.", ids, 94},
        {&inspection.site, "Site", "Site", "Describes the site/location of the job. Printed in the report.", ids, 94},
        {&inspection.operatorName, "Operator", "Operator", "Name of the operator/inspector. Printed in the report.",
         ids, 94},
        {&inspection.operatorQualification, "Qualification", "Qualification",
         "Qualification(s) of the operator/inspector. Printed in the report.", ids, 94},
        {&inspection.procedureRef, "Procedure Ref", "Procedure Reference",
         "Custom Procedure Reference identifier. Printed in the report.", ids, 94},
        {&inspection.couplantName, "Couplant", "Couplant",
         "Couplant brand and type used for this inspection. Printed in the report.", ids, 94},
        {&inspection.lockSetup, "Lock Setup", "Lock Setup",
         "If set, locks the entire inspection configuration, except for measurement tools.",
         "help/en/inspection_lock_setup.html", 31},
        {&inspection.shortMenu, "Short Menu", "Short Menu", "If set, shows most frequently used menu parameters.",
         "help/en/inspection_short_menu.html", 94},
    };
    for (const Texts& row : rows)
        expectTexts(row);
}

TEST_F(InspectionConstantsTest, acquisitionDeviceAndAlarmSettingsShowTheirTextsAndFlags)
{
    Transaction guard;
    // Flags of a default-constructed WidgetProps. Rows using it state that the parameter has no
    // special properties, and they follow along if the default itself changes, unlike the rows
    // with literal numbers.
    const int plain = int(Param::WidgetProps());
    // maxFrameRate and encoderTrigger are pointer members of Inspection and go in as they are; the
    // others are direct members and need their address taken. scanQty leaves its help text
    // unchecked and recordingDeviceReady its help page.
    const Texts rows[] = {
        {inspection.maxFrameRate, "Target Enc. Rate", "Target Encoding Rate",
         "Limits acquisition rate for encoderless inspections. This helps save battery life, but can limit the PRF.",
         "help/en/target_encoder_rate.html", 2},
        {&inspection.dataRes, "Data Res", "Data Resolution", "8 bit (256) or 16 bit (65536).",
         "help/en/inspection_data_res.html", plain},
        {&inspection.encodedFileSize, "Data File Size", "Data File Size", "The resulting file size.",
         "help/en/encoder_data_file_size.html", plain},
        {&inspection.encodingSpeedPhysicMax, "Max Phys. Enc. Speed", "Max Physical Encoding Speed",
         "Evaluation of the maximal encoding speed based on physics, when working at 100% duty cycle.",
         "help/en/encoder_max_enc_speed.html", plain},
        {&inspection.probeQty, "Probe Qty", "Probe Qty",
         "Choose the number of probes you are using. For a pulse-echo setup, choose 1. For a pitch-&-catch or "
         "tandem setup, choose 2.",
         "help/en/inspection_probe_qty.html", 2},
        {&inspection.scanQty, "Scan Qty", "Scan Qty", nullptr, "help/en/inspection_scanqty.html", 2},
        {inspection.encoderTrigger, "Trigger at", "Trigger at",
         "Trigger scan continuously or according to the encoder position.",
         "help/en/encoder_scan_index_trigger_at.html", 2},
        {&inspection.encodedAxisReference, "Encoded Axis Ref.", "Encoded Axis Reference",
         "Choose the reference of the encoded axis.", "help/en/inspection_encoded_axis_ref.html", 87},
        {&inspection.recordingDevice, "Rec. Device", "Recording Device", "Select the device to use for recording.",
         "help/en/inspection_rec_device.html", plain},
        {&inspection.recordingDeviceReady, "Rec. Dev. Ready", "Recording Device Ready",
         "Is the currently selected device ready for recording?", nullptr, plain},
        {&inspection.gateAlarmState, "Alarms", "Alarms", "Type of alarm indicator.", "help/en/inspection_alarm.html",
         5},
        {&inspection.gpioConfigPreset, "I/O Connector", "I/O Connector", "Select I/O connector behaviour.",
         "help/en/inspection_io_connector.html", 94},
    };
    for (const Texts& row : rows)
        expectTexts(row);
    // These states belong to a newly opened file: nothing has been configured yet, so the alarm
    // indicator is disabled and the damping watcher hidden.
    EXPECT_FALSE(inspection.gateAlarmState.isUiEnabled());
    EXPECT_FALSE(inspection.dampingWatcher->isShown());
    EXPECT_TRUE(inspection.maxFrameRate->isEnumerable());
}

TEST_F(InspectionConstantsTest, measurementBarPositionsShowTheirTextsAndFlags)
{
    Transaction guard;
    // Fatal on purpose: the next line takes the child at index 2, which exists only if there are
    // at least three.
    ASSERT_GE(inspection.measurementBarItem.children().size(), 3);
    // Indexes start at 0 while the displayed positions start at 1, so index 2 is the item that
    // must call itself "Measurement 3".
    Inspection::MeasurementBarItem* third = inspection.measurementBarItem[2u];
    expectTexts({&third->select, "Measurement 3", "Measurement 3 select",
                 "Select which measurement you want at position 3 in the measurement bar.",
                 "help/en/inspection_select_measures.html", 87});
    EXPECT_EQ(third->select.uiNameMedium(), QStringLiteral("Measurement 3"));
    EXPECT_EQ(third->select.elementVersion(), 2u);
    EXPECT_EQ(int(third->value.widgetProperties()), 83);
    // A precondition for the last check: it is about a position with no measurement selected,
    // whose value must still count as valid. If a default selection were introduced, the test
    // would stop here instead of proving something else.
    ASSERT_TRUE(QString(third->select.get()).isEmpty());
    EXPECT_TRUE(third->value.isValid());
}

// The output items depend on the selected device, so the test first has to provide a device with
// output lines. It then checks the flags of the signal in each resulting item.
TEST_F(InspectionConstantsTest, connectorOutputSignalsShowTheirFlags)
{
    // A hardware description that exists for this test only. It is declared before the guard
    // further down, so the guard is destroyed first and the device goes after it.
    const ExtraUt hardware(QStringLiteral("hw-lines"), QStringLiteral("nothing-known"),
                           zor::enums::Device::Type::HARDWARE);
    ASSERT_TRUE(committed([&] { inspection.device.setValue(QStringLiteral("hw-lines")); }));
    // The line count is changed on the device after it has been selected, and the inspection has
    // to follow: a count of 4 must give exactly four children in gpioOutput.
    ASSERT_TRUE(committed([&] { hardware.ut->nbGpio->setValue(zor::BaseType<int>(4)); }));
    Transaction guard;
    ASSERT_EQ(inspection.gpioOutput.children().size(), 4);
    // children() yields plain Param pointers. The static_cast checks nothing at run time, so it
    // relies on gpioOutput holding GPIOOutputItem objects only.
    for (Param* item : inspection.gpioOutput.children()) {
        SCOPED_TRACE(item->objectName().toStdString());
        EXPECT_EQ(int(static_cast<Inspection::GPIOOutputItem*>(item)->signal.widgetProperties()), 94);
    }
}

// Covers the annotation settings in two steps: first texts and flags by row, then defaults,
// limits, step and decimals by direct comparison. The attenuation is kept as a ratio in percent,
// not in decibels; its expected default 50.1187... equals 100 x 10^(-6/20), which is a drop of 6
// dB.
TEST_F(InspectionConstantsTest, annotationSettingsShowTheirTextsFlagsAndLimits)
{
    Transaction guard;
    const Texts rows[] = {
        {&inspection.annotationMinAmpl, "Min Amplitude", "Minimum Amplitude",
         "Choose the annotation's Minimum amplitude.", nullptr, 118},
        {&inspection.annotationMaxAmpl, "Max Amplitude", "Maximum Amplitude",
         "Choose the annotation's Maximum amplitude.", nullptr, 118},
        {&inspection.annotationMinDepth, "Min Depth", "Minimum Depth", "Choose the annotation's Minimum depth.",
         nullptr, 118},
        {&inspection.annotationMaxDepth, "Max Depth", "Maximum Depth", "Choose the annotation's Maximum depth.",
         nullptr, 118},
        {&inspection.annotationDefectAmplDef, "Defect Detect Mode", "Defect Detection Mode", nullptr, nullptr, 87},
        {&inspection.annotationAmplAbsolute, "Absolute Logic", "Absolute Logic",
         "Process all amplitudes as absolute (positive).", nullptr, int(Param::WidgetProps())},
        {&inspection.annotationdbAtt, "dB attenuation", "dB attenuation", "Choose the dB attenuation.", nullptr, 87},
        {&inspection.annotationDbInverted, "Invert logic", "Invert logic", "Invert dB defect detection logic.", nullptr,
         int(Param::WidgetProps())},
        {&inspection.bondingRatioReference, "Bonding Ratio Ref.", "Bonding Ratio Reference",
         "Choose the reference of the bonding ratio.", nullptr, 87},
    };
    for (const Texts& row : rows)
        expectTexts(row);

    // The windows' and the attenuation's starting values are the annotation tests' (InspectionReadoutsTest).
    EXPECT_DOUBLE_EQ(inspection.annotationdbAtt.defaultValue().value(), 50.11872336272722);
    // Both ends are ratios in percent. 0 is a legal lower end although it has no finite logarithm,
    // and 200 allows a ratio above 100.
    EXPECT_DOUBLE_EQ(inspection.annotationdbAtt.min().value(), 0);
    EXPECT_DOUBLE_EQ(inspection.annotationdbAtt.max().value(), 200);
    // get() reads the current value and not defaultValue(), so this also shows that a new file
    // starts at 50.
    EXPECT_DOUBLE_EQ(inspection.bondingRatioReference.get().value(), 50);
    EXPECT_DOUBLE_EQ(inspection.bondingRatioReference.min().value(), 0);
    // Amplitudes are shown with one decimal and depths with two; one end of each window is
    // checked.
    EXPECT_EQ(inspection.annotationMinAmpl.decimals(), 1);
    EXPECT_DOUBLE_EQ(inspection.annotationMaxAmpl.step().value(), 1);
    EXPECT_EQ(inspection.annotationMaxDepth.decimals(), 2);
    EXPECT_DOUBLE_EQ(inspection.annotationMaxDepth.max().value(), 9999);
}

// The steps build on each other: a bound is judged against the other end as last committed, so
// reordering the lines changes which of them must be refused.
TEST_F(InspectionConstantsTest, eachEndOfAnAnnotationWindowIsBoundedByTheOther)
{
    // Comes before the first change because the test depends on refusals, and those are expected
    // with the file's checks turned on.
    setChecks(*open.file, true);
    EXPECT_TRUE(committed([&] { inspection.annotationMaxAmpl.setValue(zor::datatype::Percent(80)); }));
    // The limit is inclusive: with the maximum at 80, a minimum of 80 is accepted, while 80.5 on
    // the next line is refused.
    EXPECT_TRUE(committed([&] { inspection.annotationMinAmpl.setValue(zor::datatype::Percent(80)); }));
    EXPECT_FALSE(committed([&] { inspection.annotationMinAmpl.setValue(zor::datatype::Percent(80.5)); }));
    // Lowers the minimum to 30 so that the opposite direction can be tried: a maximum of 29.9
    // would fall below it and is refused.
    EXPECT_TRUE(committed([&] { inspection.annotationMinAmpl.setValue(zor::datatype::Percent(30)); }));
    EXPECT_FALSE(committed([&] { inspection.annotationMaxAmpl.setValue(zor::datatype::Percent(29.9)); }));
    // The fixed outer limits are inclusive as well: 9999 passes and 10000 does not, just as an
    // attenuation of 200 passes and 200.5 does not.
    EXPECT_TRUE(committed([&] { inspection.annotationMaxDepth.setValue(zor::datatype::Length(9999)); }));
    EXPECT_FALSE(committed([&] { inspection.annotationMaxDepth.setValue(zor::datatype::Length(10000)); }));
    EXPECT_TRUE(committed([&] { inspection.annotationdbAtt.setValue(zor::datatype::RelativePercent(200)); }));
    EXPECT_FALSE(committed([&] { inspection.annotationdbAtt.setValue(zor::datatype::RelativePercent(200.5)); }));
    // No attenuation at all is allowed, and its display in decibels stays finite.
    EXPECT_TRUE(committed([&] { inspection.annotationdbAtt.setValue(zor::datatype::RelativePercent(0)); }));
    // Opened only now, because the changes above are committed one by one. The text is read from
    // the leaf used for display, with the ratio of 0 still in place.
    Transaction guard;
    EXPECT_FALSE(inspection.annotationdbAtt.uiLeaf()->valueString().isEmpty());
}

TEST_F(InspectionConstantsTest, quantitiesHaveTheirDefaultAndMinimum)
{
    Transaction guard;
    EXPECT_EQ(inspection.probeQty.defaultValue().value(), 1u);
    EXPECT_EQ(inspection.scanQty.min().value(), 1u);
    // Zero scans are turned down twice: by the range test, and by setValue() itself, which returns
    // false at once without waiting for a commit.
    EXPECT_FALSE(inspection.scanQty.isInRange(zor::BaseType<unsigned int>(0)));
    EXPECT_FALSE(inspection.scanQty.setValue(zor::BaseType<unsigned int>(0)));
    // The refused 0 must not have removed the scans that exist already.
    EXPECT_FALSE(config.scans().children().isEmpty());
}

// The two limits are separate maxima, one over the phased array probes and one over the
// conventional ones. With widths of 0.1 for the Probe1d and 0.2 and 0.05 for the ProbeMono pair,
// the results must be 0.1 and 0.2.
TEST_F(InspectionConstantsTest, pulseWidthLimitsAreTheLongestWidthOfEachProbeKind)
{
    setUp(config, {"config::Probe1d", "config::ProbeMono", "config::ProbeMono"},
          {"config::SScan", "config::Conventional", "config::Conventional"});
    // Looks the probe up at each call instead of keeping pointers, so the lookups happen inside
    // the committed change below.
    const auto probe = [&](unsigned i) { return config.probes()[i]; };
    ASSERT_TRUE(committed([&] {
        // A failure here leaves only the lambda, not the test, but it does so before the three
        // lookups that need the probes.
        ASSERT_EQ(config.probes().children().size(), 3);
        probe(0)->pulseWidth->setValue(zor::datatype::Lapse(0.1));
        // The longest conventional width is deliberately not the last one: taking the last probe
        // would give 0.05, and mixing the two kinds would give 0.2 for the phased array limit too.
        probe(1)->pulseWidth->setValue(zor::datatype::Lapse(0.2));
        probe(2)->pulseWidth->setValue(zor::datatype::Lapse(0.05));
    }));
    Transaction guard;
    EXPECT_DOUBLE_EQ(inspection.maxPulseWidthPA->get().value(), 0.1);
    EXPECT_DOUBLE_EQ(inspection.maxPulseWidthUT->get().value(), 0.2);
}

// Pins the names and versions that reach saved documents. A type path lists the classes from the
// base down, each in square brackets, so renaming a class or inserting a base class changes these
// strings.
TEST_F(InspectionConstantsTest, classesNameTheirTypesAsFilesExpect)
{
    Transaction guard;
    EXPECT_EQ(inspection.operatorName.typeName(), QStringLiteral("config::Inspection::OperatorName"));
    EXPECT_EQ(inspection.operatorName.typePath(), zor::param::LeafInput<zor::BaseType<QString>>::staticTypePath() +
                                                      QStringLiteral("[config::Inspection::OperatorName]"));
    EXPECT_EQ(inspection.typePath(), QStringLiteral("[QObject][Param][config::Inspection]"));
    // frameDutyCycle has no class of its own: it reports the name and path of the plain
    // LeafOutput, unlike operatorName, which has a named subclass.
    EXPECT_EQ(inspection.frameDutyCycle->typeName(), zor::param::LeafOutput<zor::datatype::Percent>::staticTypeName());
    EXPECT_EQ(inspection.frameDutyCycle->typePath(), zor::param::LeafOutput<zor::datatype::Percent>::staticTypePath());
    // The path is put together from LeafT's path, LeafInput's type name and the subclass, which
    // shows LeafInput sitting directly between the other two.
    EXPECT_EQ(inspection.encodedFileSize.typePath(),
              zor::param::LeafT<zor::datatype::DataSize>::staticTypePath() + QLatin1Char('[') +
                  zor::param::LeafInput<zor::datatype::DataSize>::staticTypeName() +
                  QStringLiteral("][config::Inspection::EncodedFileSize]"));
    // Reads the versions from a generated document and not from the objects. If an element or
    // attribute were absent, QDom would return a null element or an empty string, and the
    // comparison would fail without a crash.
    const zor::param::ParamDoc doc(&config, zor::param::ParamDoc::normal);
    const QDomElement element = doc.documentElement().firstChildElement(QStringLiteral("inspection"));
    EXPECT_EQ(element.attribute(QStringLiteral("ver")), QStringLiteral("2"));
    EXPECT_EQ(element.firstChildElement(QStringLiteral("gateAlarmState")).attribute(QStringLiteral("ver")),
              QStringLiteral("2"));
}

// "PRF" with the set-up and the first scan: accepted, or refused with which reason.
TEST_F(InspectionConstantsTest, triggerAtThePulseRateNeedsOneAxisAndOneSingleRectifiedConventionalScan)
{
    // The two possible refusals. When a set-up breaks both rules the one about the scan is
    // reported, as the case "two axes, averaged" shows.
    const QString scanRule = QStringLiteral("\"At PRF\" only works using a single non-averaged rectified UT scan");
    const QString axisRule = QStringLiteral("\"At PRF\" is restricted to single axis encoding (Scan Axis Only).");
    using Setup = zor::enums::Encoder::Setup;
    using Rectification = zor::enums::Scan::SignalRectification;
    // Each case changes one thing against "one conventional", which is accepted, except "time
    // based" and the last one. The time based case breaks every scan condition and still passes,
    // so the rules apply to encoder based set-ups only.
    const struct
    {
        const char* name;
        Setup::E setup;
        QStringList scans;
        unsigned reprocessing;
        Rectification::E rectification;
        // A null string means that the trigger is accepted; otherwise this is the exact reason
        // expected.
        QString refusal;
    } cases[] = {
        {"time based", Setup::TIME_BASED, {"config::SScan", "config::SScan"}, 2, Rectification::NONE, QString()},
        {"one conventional", Setup::SCAN_AXIS_ONLY, {"config::Conventional"}, 1, Rectification::FULL, QString()},
        {"not rectified", Setup::SCAN_AXIS_ONLY, {"config::Conventional"}, 1, Rectification::NONE, scanRule},
        {"averaged", Setup::SCAN_AXIS_ONLY, {"config::Conventional"}, 2, Rectification::FULL, scanRule},
        {"phased array", Setup::SCAN_AXIS_ONLY, {"config::SScan"}, 1, Rectification::FULL, scanRule},
        {"two scans",
         Setup::SCAN_AXIS_ONLY,
         {"config::Conventional", "config::Conventional"},
         1,
         Rectification::FULL,
         scanRule},
        {"two axes", Setup::SCAN_AND_INDEX_AXES, {"config::Conventional"}, 1, Rectification::FULL, axisRule},
        {"two axes, averaged", Setup::SCAN_AND_INDEX_AXES, {"config::Conventional"}, 2, Rectification::FULL, scanRule},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList probes;
        // Gives each scan a probe of the fitting kind, at the same position in the list: Probe1d
        // for an SScan, ProbeMono for a conventional scan.
        for (const QString& scan : c.scans)
            probes << (scan == QStringLiteral("config::SScan") ? QStringLiteral("config::Probe1d")
                                                               : QStringLiteral("config::ProbeMono"));
        // Done before the guard is opened; only the settings below belong to the transaction that
        // is cancelled at the end of the round.
        setUp(config, probes, c.scans);
        Transaction guard;
        config.encoders().setup.setValue(EncoderSetupValue(c.setup));
        // The cast relies on the list holding scans, and first() on it not being empty; every case
        // names at least one scan.
        Scan* first = static_cast<Scan*>(config.scans().children().first());
        first->signalReprocessingQty.setValue(zor::BaseType<unsigned int>(c.reprocessing));
        first->signalRectification.setValue(Scan::SignalRectificationValue(c.rectification));
        inspection.encoderTrigger->setValue(EncoderTriggerValue(zor::enums::Encoder::Trigger::PRF));
        // Holds for all the cases, refused ones included: with the trigger at the pulse rate, the
        // coverage of the scan axis reads SPAN.
        EXPECT_EQ(int(config.encoders().scanAxis.coverage.get().value()), int(zor::enums::Encoder::Coverage::SPAN));
        QString reason(QLatin1String(""));
        const int answer = inspection.encoderTrigger->validate(reason);
        // validate() answers 0 for a refusal, so the case is right when a zero answer and an
        // expected reason occur together. The next line also demands that an accepted trigger
        // leaves the reason as it was passed in.
        EXPECT_EQ(answer == 0, !c.refusal.isNull());
        EXPECT_EQ(reason, c.refusal.isNull() ? QString(QLatin1String("")) : c.refusal);
        // Drops the trigger and scan settings of this case, so an invalid combination is never
        // committed and the next case does not inherit it.
        Transaction::cancel();
    }
}

// Two axes at the pulse rate are refused when there is a conventional scan. Without scans the same
// choice must pass, which shows that the rules are skipped and only the range counts.
TEST_F(InspectionConstantsTest, triggerWithoutScansChecksOnlyItsRangeAndFollowsTheCoverage)
{
    Transaction guard;
    // Asks for the children again in each round, because every removal changes the list.
    while (!config.scans().children().isEmpty())
        config.scans().removeChild();
    config.encoders().setup.setValue(EncoderSetupValue(zor::enums::Encoder::Setup::SCAN_AND_INDEX_AXES));
    inspection.encoderTrigger->setValue(EncoderTriggerValue(zor::enums::Encoder::Trigger::PRF));
    QString reason(QLatin1String(""));
    // 2 is the answer for a fully acceptable value, in contrast to the 0 of a refusal.
    EXPECT_EQ(inspection.encoderTrigger->validate(reason), 2);
    EncodersConfig::Encoder::Coverage& coverage = config.encoders().scanAxis.coverage;
    // First compares both states as they are, then hides the coverage and expects the trigger to
    // vanish with it, which rules out a mere coincidence.
    EXPECT_EQ(inspection.encoderTrigger->isShown(), coverage.isShown());
    EXPECT_EQ(inspection.encoderTrigger->isUiEnabled(), coverage.isUiEnabled());
    coverage.setShown(false);
    EXPECT_FALSE(inspection.encoderTrigger->isShown());
    Transaction::cancel();
}
