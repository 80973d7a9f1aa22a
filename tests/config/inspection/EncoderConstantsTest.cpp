/*
 * Pins the fixed properties of the encoder settings: their texts, help pages, widget flags,
 * limits, steps and decimals, and the conditions under which a value is checked at all. Texts are
 * compared through tables of rows that one helper walks. Limits are tested by setting a value
 * inside a transaction, asking the parameter to validate it, and cancelling, so that a refused
 * value does not reach the next case. Whether a value is checked depends on the encoder setup and,
 * for the index reset position, on the encoder type, so those are set before validating.
 */
#include "config/EncodersTestKit.h"

#include "config/inspection/EncodersConfig.h"

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Param;
using zor::param::Transaction;
using Setup = zor::enums::Encoder::Setup;

namespace {

// One row of expected texts for a parameter it points to but does not own. A null help or page and
// a negative flags value mean that this property is not compared; the three names are compared in
// every row.
struct Texts
{
    const Param* param;
    const char* shortName;
    const char* mediumName;
    const char* longName;
    const char* help;
    const char* page;
    int flags;
};

void expectTexts(const Texts& row)
{
    // Adds the parameter's path to a failure message, since all rows fail at the same source
    // lines.
    SCOPED_TRACE(row.param->path().toStdString());
    EXPECT_EQ(row.param->uiNameShort(), QString::fromUtf8(row.shortName));
    EXPECT_EQ(row.param->uiNameMedium(), QString::fromUtf8(row.mediumName));
    EXPECT_EQ(row.param->uiNameLong(), QString::fromUtf8(row.longName));
    if (row.help) {
        EXPECT_EQ(row.param->helpString(), QString::fromUtf8(row.help));
    }
    if (row.page) {
        EXPECT_EQ(row.param->helpFile(), QString::fromUtf8(row.page));
    }
    if (row.flags >= 0) {
        EXPECT_EQ(int(row.param->widgetProperties()), row.flags);
    }
}

// Turns the result of validate, where 0 means refused, into a count of 1 for refused and 0 for
// accepted, which the case tables can state directly.
int refusals(Param& param)
{
    QString reason(QLatin1String(""));
    return param.validate(reason) == 0 ? 1 : 0;
}

} // namespace

TEST(EncoderConstantsTest, encodersSettingsShowTheirTextsAndFlags)
{
    const CheckedEncodersFile open;
    EncodersConfig& e = open.encoders();
    Transaction guard;
    // The rows point at members of the open file, which therefore has to outlive the table. Flags
    // are compared as the plain integer of the whole flag set, so an extra flag fails as much as a
    // missing one.
    const Texts rows[] = {
        {&e.name, "Enc. Name", "Enc. Name", "Encoder Name",
         "The name of the encoders setup. For identification purposes only.", "help/en/encoder_encoders_name.html", 2},
        {&e.setup, "Encoding Setup", "Encoding Setup", "Encoding Setup", "The encoding setup used.",
         "help/en/encoder_encoder_setup.html", 2},
        {&e.encodingAreaCenterLinePosition, "Enc. Area CL Pos", "Encoder Area CL Pos",
         "Encoder Area Center Line Position",
         "The offset of the encoding area origin on the center line axis, from the part datum.",
         "help/en/geometry_enc_area_cl_pos.html", 32},
        {&e.encodingAreaCenterLineOffset, "Enc. Area CL Offset", "Encoder Area CL Offset",
         "Encoder Area Center Line Offset", "The offset of the encoding area origin away from the center line.",
         "help/en/geometry_enc_area_cl_offset.html", 32},
        {&e.encodingAreaRotation, "Enc. Area Rotation", "Encoder Area Rotation", "Encoder Area Rotation",
         "The angle of the encoding area scan axis relative to the center line axis.",
         "help/en/geometry_enc_area_rotation.html", 32},
        {&e.timedRecording, "Timed recording", "Timed recording", "Timed recording",
         "Enables recording time-based timer.", "help/en/timed_recording.html", 2},
        {&e.recordingDuration, "Recording duration", "Recording duration", "Recording duration",
         "Set the time of recording in seconds. The timer ends then the recording stops.",
         "help/en/time_limited_recording.html", 2},
    };
    for (const Texts& row : rows)
        expectTexts(row);
    // The type path is the path of the base type followed by the parameter's own type name in
    // brackets.
    EXPECT_EQ(e.nullCtxMatrix.typePath(), EncodersConfig::ContextMatrix::staticTypePath() +
                                              QStringLiteral("[config::EncodersConfig::NullContextMatrix]"));
    EXPECT_EQ(e.recordingDuration.typeName(), QStringLiteral("config::EncodersConfig::RecordingDuration"));
}

TEST(EncoderConstantsTest, recordingLastsFromOneSecondToOneHourInWholeSeconds)
{
    const CheckedEncodersFile open;
    EncodersConfig::RecordingDuration& duration = open.encoders().recordingDuration;
    {
        Transaction guard;
        // Durations count microseconds: 10000000 is 10 seconds, and the step of 1000000 is one
        // second.
        EXPECT_DOUBLE_EQ(duration.get().value(), 10000000);
        EXPECT_DOUBLE_EQ(duration.defaultValue().value(), 10000000);
        EXPECT_DOUBLE_EQ(duration.step().value(), 1000000);
        EXPECT_EQ(duration.decimals(), 0);
    }
    // Both limits belong to the range: 1000000 is one second and 3600000000 is 3600 seconds. A
    // single microsecond beyond either end is refused.
    const struct
    {
        double value;
        bool valid;
    } cases[] = {{1000000, true}, {3600000000.0, true}, {999999, false}, {3600000001.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Transaction guard;
        duration.setValue(zor::datatype::Lapse(c.value));
        // Setting stores the value even when it is out of range; the refusal comes from validating
        // it.
        EXPECT_EQ(refusals(duration), c.valid ? 0 : 1);
        // Takes back the value, so that the guard has no refused duration left to commit and the
        // next case starts from the default.
        Transaction::cancel();
    }
}

TEST(EncoderConstantsTest, everyAxisTextNamesItsAxis)
{
    const CheckedEncodersFile open;
    EncodersConfig::Encoder& scan = open.encoders().scanAxis;
    EncodersConfig::Encoder& index = open.encoders().indexAxis;
    Transaction guard;
    // Both axes share one type and build their texts from the axis name, so rows for Scan and
    // Index are mixed here to cover both. The flags differ between rows too: start, distance, stop
    // and reset position of the index axis have 3, while the scan step has 2.
    const Texts rows[] = {
        {&scan.encoderType, "Scan Enc Type", "Scan Enc Type", "Scan Encoder Type", "The type of encoder for axis Scan",
         "help/en/encoder_scan_index_encoder_type.html", 2},
        {&index.resolution, "Index Enc Resol.", "Index Enc Resol.", "Index Encoder Resolution",
         "The encoder's resolution (ticks/mm) or (ticks/inch)", "help/en/encoder_scan_index_encoder_resolution.html",
         2},
        {&scan.axisName, "Scan Axis Name", "Scan Axis Name", "Scan Axis Name",
         "The name of the Scan axis. For identification purposes only.", "help/en/encoder_scan_index_axis_name.html",
         2},
        {&index.start, "Index Start Pos", "Index Start Pos", "Index Start Position",
         "The first acquisition location on axis Index (refering to part datum).",
         "help/en/encoder_scan_index_start_position.html", 3},
        {&scan.step, "Scan Step", "Scan Step", "Scan Step", "The distance between each acquired scan (grid).",
         "help/en/encoder_scan_index_step.html", 2},
        {&index.distance, "Index Distance", "Index Distance", "Index Distance",
         "The acquisition distance on axis Index, refering to (Axis Index Start)",
         "help/en/encoder_scan_index_distance.html", 3},
        {&scan.invert, "Scan Invert Dir", "Scan Invert Dir", "Scan Invert Dir",
         "The invert axis Scan parameter indicates if the encoder axis Scan direction should be reversed.",
         "help/en/encoder_scan_index_invert_dir.html", 30},
        {&index.resetPositionTo, "Index Reset Pos", "Index Reset Pos", "Index Reset Position",
         "The position of the encoder on reset, on axis Index (refering to part datum).",
         "help/en/encoder_scan_index_reset_position.html", 3},
        {&scan.inCalibration, "Scan in cal.", "Scan in calibration", "Scan in cal.", nullptr, nullptr, -1},
        {&scan.id, "Axis ID", "Axis ID", "Axis ID", "Index of the axis/encoder", nullptr, -1},
        {&scan.tickWidth, "Scan tick width", "Scan tick width", "Scan Encoder tick width",
         "How large each tick increments the axis position", "help/en/encoder_scan_index_encoder_resolution.html", 2},
        {&index.stop, "Index Stop Pos", "Index Stop Pos", "Index Stop Pos",
         "The first acquisition location on axis Index (refering to part datum).",
         "help/en/encoder_scan_index_stop_position.html", 3},
        {&scan.encodingSpeedBFMax, "Max BF Encod Speed", "Max BF Encod Speed", "Max Beamformer Encoding Speed",
         "Maximum encoding speed (estimated) based on hardware limitation, 25% of duty cycle on beam former.", "", -1},
    };
    for (const Texts& row : rows)
        expectTexts(row);
    // Here the base is the generic input leaf for a bool, again with the parameter's own type name
    // appended in brackets.
    EXPECT_EQ(scan.inCalibration.typePath(), zor::param::LeafInput<zor::BaseType<bool>>::staticTypePath() +
                                                 QStringLiteral("[config::EncodersConfig::Encoder::InCalibration]"));
}

TEST(EncoderConstantsTest, axisLimitsStepsAndDecimals)
{
    const CheckedEncodersFile open;
    EncodersConfig::Encoder& scan = open.encoders().scanAxis;
    Transaction guard;
    // The limits are read with no setup chosen by the test, so these are the figures of a newly
    // opened file.
    EXPECT_DOUBLE_EQ(scan.resolution.defaultValue().value(), 14);
    EXPECT_DOUBLE_EQ(scan.resolution.min().value(), 0.004);
    EXPECT_DOUBLE_EQ(scan.resolution.max().value(), 16384000);
    EXPECT_DOUBLE_EQ(scan.resolution.step().value(), 0.05);
    EXPECT_EQ(scan.resolution.decimals(), 4);
    EXPECT_DOUBLE_EQ(scan.start.min().value(), -500000);
    EXPECT_DOUBLE_EQ(scan.start.max().value(), 500000);
    EXPECT_DOUBLE_EQ(scan.start.step().value(), 0.25);
    EXPECT_DOUBLE_EQ(scan.step.max().value(), 1000);
    EXPECT_DOUBLE_EQ(scan.step.step().value(), 0.1);
    EXPECT_DOUBLE_EQ(scan.distance.defaultValue().value(), 100);
    EXPECT_DOUBLE_EQ(scan.distance.max().value(), 500000);
    EXPECT_DOUBLE_EQ(scan.distance.step().value(), 1);
    // The default of 5 is a property of the parameter and not its current reading: the width that
    // get returns is worked out from the resolution.
    EXPECT_DOUBLE_EQ(scan.tickWidth.defaultValue().value(), 5);
    EXPECT_DOUBLE_EQ(scan.tickWidth.min().value(), 0.0001);
    EXPECT_FALSE(scan.tickWidth.isShown());
    EXPECT_DOUBLE_EQ(scan.stop.defaultValue().value(), 14);
    // The stop has the same bounds as the start, 500000 to either side of 0.
    EXPECT_DOUBLE_EQ(scan.stop.min().value(), -500000);
    EXPECT_DOUBLE_EQ(scan.stop.max().value(), 500000);
    QString reason(QLatin1String(""));
    // The estimated speed is a computed figure, and it must count as valid in a newly opened file.
    EXPECT_TRUE(scan.encodingSpeedBFMax.isValid(reason));
}

// An out-of-range value is refused only if the setup uses its axis. A resolution of 0.001 lies
// below the minimum of 0.004 and passes on a time-based setup but not with the scan axis. An index
// start of 600000 exceeds 500000 and passes until the index axis is in use.
TEST(EncoderConstantsTest, axisValuesAreCheckedOnlyWhileTheAxisCounts)
{
    const CheckedEncodersFile open;
    EncodersConfig& e = open.encoders();
    const struct
    {
        const char* name;
        Setup::E setup;
        // Selects which value the case spoils: the index start if true, the scan resolution if
        // false.
        bool index;
        int refusals;
    } cases[] = {
        {"time based, scan resolution", Setup::TIME_BASED, false, 0},
        {"scan axis only, scan resolution", Setup::SCAN_AXIS_ONLY, false, 1},
        {"scan axis only, index start", Setup::SCAN_AXIS_ONLY, true, 0},
        {"both axes, index start", Setup::SCAN_AND_INDEX_AXES, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Transaction guard;
        // The setup comes first because it decides whether the value set next is checked.
        setSetup(e, c.setup);
        if (c.index) {
            e.indexAxis.start.setValue(zor::datatype::Position(600000));
            EXPECT_EQ(refusals(e.indexAxis.start), c.refusals);
        } else {
            e.scanAxis.resolution.setValue(zor::datatype::TickPerLength(0.001));
            EXPECT_EQ(refusals(e.scanAxis.resolution), c.refusals);
        }
        Transaction::cancel();
    }
    Transaction guard;
    setSetup(e, Setup::SCAN_AND_INDEX_AXES);
    // Even with both axes in use, the coverage can be chosen for the scan axis but not for the
    // index axis.
    EXPECT_FALSE(e.indexAxis.coverage.isEnabled());
    EXPECT_TRUE(e.scanAxis.coverage.isEnabled());
    Transaction::cancel();
}

TEST(EncoderConstantsTest, aManualIndexAxisResetPositionIsDisabledAndUnchecked)
{
    const CheckedEncodersFile open;
    EncodersConfig& e = open.encoders();
    Transaction guard;
    setSetup(e, Setup::SCAN_AND_INDEX_AXES);
    // Far beyond the range, so whether it is refused shows whether the check runs at all.
    const zor::datatype::Position beyond(2e9);
    e.scanAxis.resetPositionTo.setValue(beyond);
    e.indexAxis.resetPositionTo.setValue(beyond);
    EXPECT_TRUE(e.indexAxis.resetPositionTo.isEnabled());
    // Shows first that the value is refused with the encoder type unchanged; without this, the
    // acceptance further down would prove nothing.
    EXPECT_EQ(refusals(e.indexAxis.resetPositionTo), 1);
    e.indexAxis.encoderType.setValue(EncoderTypeValue(zor::enums::Encoder::Type::MANUAL));
    EXPECT_FALSE(e.indexAxis.resetPositionTo.isEnabled());
    // The value is still the same 2e9. The change of encoder type alone switched the check off.
    EXPECT_EQ(refusals(e.indexAxis.resetPositionTo), 0);
    // The scan axis keeps the default rule.
    EXPECT_TRUE(e.scanAxis.resetPositionTo.isEnabled());
    EXPECT_EQ(refusals(e.scanAxis.resetPositionTo), 1);
    // Both axes still hold the excessive position, so the changes are dropped before the guard
    // ends.
    Transaction::cancel();
}
