/*
 * Supplies what the user interface shows and accepts for the encoder parameters: names, help,
 * widget flags, decimals, defaults, ranges and steps. The group's own inputs take their texts from
 * constant tables through one macro; the axis leaves use a second macro that passes patterns with
 * %1 to axisText(), so one class can serve more than one axis. The tables and patterns hold
 * untranslated literals. Several axis leaves hand their validation to validateWhileEnabled(), and
 * a few enabling rules that depend on the axis and its encoder type stand here too.
 */
#include "config/inspection/EncodersConfig.h"

#include "param/Transaction.h"

#include <QCoreApplication>

namespace zor::config {

namespace {

using Length = datatype::Length;
using Position = datatype::Position;

// These constants fill the flags entry of the text tables and of the axis macro. In the axis macro
// a value of 0 or more is taken as a real set of flags, and only a value below 0 falls back to the
// core's answer, so a new combination must not come out negative.
constexpr int shortMenu = param::Param::WP_SHORTMENU_VISIBLE;
// Shared by the axis leaves Start, Distance, ResetPositionTo and Stop; a change here reaches all
// four.
constexpr int unlockedShortMenu = param::Param::WP_UNLOCKED | param::Param::WP_SHORTMENU_VISIBLE;
// Invert is the one leaf that takes this combination.
constexpr int liveShortMenu = param::Param::WP_ALL_LIVEMODES_ENABLED | param::Param::WP_SHORTMENU_VISIBLE;
// Used by the three encoding area leaves; unlike the other sets it does not name the short menu
// flag.
constexpr int live = param::Param::WP_LIVE_UPDATED;

// The entries are translation context, short name, long name, help text, help page and widget
// flags. QT_TRANSLATE_NOOP only marks a literal for the translation tools and leaves it unchanged,
// so the table can be built before a translator is installed. The context stands in the first
// entry and again in each marker: Qt looks a text up by context and source together, so if the two
// differ the English source is shown.
const ParamTexts nameTexts{
    "Parameter::Name",
    QT_TRANSLATE_NOOP("Parameter::Name", "Enc. Name"),
    QT_TRANSLATE_NOOP("Parameter::Name", "Encoder Name"),
    QT_TRANSLATE_NOOP("Parameter::Name", "The name of the encoders setup. For identification purposes only."),
    QT_TRANSLATE_NOOP("Parameter::Name", "help/en/encoder_encoders_name.html"),
    shortMenu};
// The help page is marked for translation like the names, so a translation can lead to a page
// outside help/en.
const ParamTexts setupTexts{"Parameter::Setup",
                            QT_TRANSLATE_NOOP("Parameter::Setup", "Encoding Setup"),
                            QT_TRANSLATE_NOOP("Parameter::Setup", "Encoding Setup"),
                            QT_TRANSLATE_NOOP("Parameter::Setup", "The encoding setup used."),
                            QT_TRANSLATE_NOOP("Parameter::Setup", "help/en/encoder_encoder_setup.html"),
                            shortMenu};
// This position runs along the center line, clOffsetTexts is the distance away from it and
// rotationTexts the angle to it; the three together place the encoding area on the part. The
// medium name has no entry in the table and comes from uiNameMedium() further down.
const ParamTexts clPosTexts{
    "Parameter::EncAreaCLPos",
    QT_TRANSLATE_NOOP("Parameter::EncAreaCLPos", "Enc. Area CL Pos"),
    QT_TRANSLATE_NOOP("Parameter::EncAreaCLPos", "Encoder Area Center Line Position"),
    QT_TRANSLATE_NOOP("Parameter::EncAreaCLPos",
                      "The offset of the encoding area origin on the center line axis, from the part datum."),
    QT_TRANSLATE_NOOP("Parameter::EncAreaCLPos", "help/en/geometry_enc_area_cl_pos.html"),
    live};
// Measured away from the center line, where clPosTexts is measured along it. The short names of
// the two differ in their last word only, so a rewording must keep that word distinct.
const ParamTexts clOffsetTexts{
    "Parameter::EncAreaCLOffset",
    QT_TRANSLATE_NOOP("Parameter::EncAreaCLOffset", "Enc. Area CL Offset"),
    QT_TRANSLATE_NOOP("Parameter::EncAreaCLOffset", "Encoder Area Center Line Offset"),
    QT_TRANSLATE_NOOP("Parameter::EncAreaCLOffset",
                      "The offset of the encoding area origin away from the center line."),
    QT_TRANSLATE_NOOP("Parameter::EncAreaCLOffset", "help/en/geometry_enc_area_cl_offset.html"),
    live};
// The angle is taken between the area's scan axis and the center line axis, so at 0 the two are
// parallel.
const ParamTexts rotationTexts{
    "Parameter::EncAreaRotation",
    QT_TRANSLATE_NOOP("Parameter::EncAreaRotation", "Enc. Area Rotation"),
    QT_TRANSLATE_NOOP("Parameter::EncAreaRotation", "Encoder Area Rotation"),
    QT_TRANSLATE_NOOP("Parameter::EncAreaRotation",
                      "The angle of the encoding area scan axis relative to the center line axis."),
    QT_TRANSLATE_NOOP("Parameter::EncAreaRotation", "help/en/geometry_enc_area_rotation.html"),
    live};
// The null stands in the place of the long name. It has to stay: without it each later entry would
// move up one field, with the help text landing in the long name.
const ParamTexts timedRecordingTexts{
    "Parameter::TimedRecording",
    QT_TRANSLATE_NOOP("Parameter::TimedRecording", "Timed recording"),
    nullptr,
    QT_TRANSLATE_NOOP("Parameter::TimedRecording", "Enables recording time-based timer."),
    QT_TRANSLATE_NOOP("Parameter::TimedRecording", "help/en/timed_recording.html"),
    shortMenu};
// The long name is null here as well. The help text speaks of seconds, while the leaf's limits are
// given in microseconds: 1 s is 1000000.
const ParamTexts recordingDurationTexts{
    "Parameter::RecordingDuration",
    QT_TRANSLATE_NOOP("Parameter::RecordingDuration", "Recording duration"),
    nullptr,
    QT_TRANSLATE_NOOP("Parameter::RecordingDuration",
                      "Set the time of recording in seconds. The timer ends then the recording stops."),
    QT_TRANSLATE_NOOP("Parameter::RecordingDuration", "help/en/time_limited_recording.html"),
    shortMenu};

} // namespace

// An axis class's texts: a null medium or long name is the short one; a null help, a null page or flags below 0
// keep the core's answer.
#define ZOR_ENCODER_AXIS_TEXTS_DEFINE(Class, context, shortName, mediumName, longName, help, page, flags)              \
    QString Class::uiNameShort() const                                                                                 \
    {                                                                                                                  \
        return axisText(context, shortName);                                                                           \
    }                                                                                                                  \
    QString Class::uiNameMedium() const                                                                                \
    {                                                                                                                  \
        const char* const text = mediumName;                                                                           \
        return text ? axisText(context, text) : uiNameShort();                                                         \
    }                                                                                                                  \
    QString Class::uiNameLong() const                                                                                  \
    {                                                                                                                  \
        const char* const text = longName;                                                                             \
        return text ? axisText(context, text) : uiNameShort();                                                         \
    }                                                                                                                  \
    QString Class::helpString() const                                                                                  \
    {                                                                                                                  \
        const char* const text = help;                                                                                 \
        return text ? axisText(context, text) : Child::helpString();                                                   \
    }                                                                                                                  \
    QString Class::helpFile() const                                                                                    \
    {                                                                                                                  \
        const char* const text = page;                                                                                 \
        if (!text)                                                                                                     \
            return Child::helpFile();                                                                                  \
        /* An empty page names none: nothing to translate. */                                                          \
        return *text ? QCoreApplication::translate(context, text) : QString(QLatin1String(""));                        \
    }                                                                                                                  \
    Class::WidgetProps Class::widgetProperties() const                                                                 \
    {                                                                                                                  \
        return (flags) >= 0 ? WidgetProps(flags) : Child::widgetProperties();                                          \
    }

// Each line ties a leaf class to its table, so a new input of the group needs both. This macro
// does not define uiNameMedium(), which is why the three area leaves can define their own below
// without a duplicate definition.
ZOR_PARAM_TEXTS_DEFINE(EncodersConfig::Name, LeafInput, nameTexts)
ZOR_PARAM_TEXTS_DEFINE(EncodersConfig::Setup, LeafInput, setupTexts)
ZOR_PARAM_TEXTS_DEFINE(EncodersConfig::EncAreaCLPos, LeafInput, clPosTexts)
ZOR_PARAM_TEXTS_DEFINE(EncodersConfig::EncAreaCLOffset, LeafInput, clOffsetTexts)
ZOR_PARAM_TEXTS_DEFINE(EncodersConfig::EncAreaRotation, LeafInput, rotationTexts)
ZOR_PARAM_TEXTS_DEFINE(EncodersConfig::TimedRecording, LeafInput, timedRecordingTexts)
ZOR_PARAM_TEXTS_DEFINE(EncodersConfig::RecordingDuration, LeafInput, recordingDurationTexts)

QString EncodersConfig::EncAreaCLPos::uiNameMedium() const
{
    // The literal goes straight into translate(), where the translation tools find it without a
    // marker. The context is the one of clPosTexts, which keeps all names of this leaf together
    // for the translator.
    return QCoreApplication::translate("Parameter::EncAreaCLPos", "Encoder Area CL Pos");
}

QString EncodersConfig::EncAreaCLOffset::uiNameMedium() const
{
    // Shortens the table's long name: "Center Line" becomes "CL", and the rest stays the same.
    return QCoreApplication::translate("Parameter::EncAreaCLOffset", "Encoder Area CL Offset");
}

QString EncodersConfig::EncAreaRotation::uiNameMedium() const
{
    // Same words and same context as the long name in rotationTexts, so one translation serves
    // both. If only one of them is reworded, the other needs a translation of its own.
    return QCoreApplication::translate("Parameter::EncAreaRotation", "Encoder Area Rotation");
}

int EncodersConfig::RecordingDuration::decimals() const
{
    // Default, limits and step are all whole seconds, so there is no fraction to show.
    return 0;
}

datatype::Lapse EncodersConfig::RecordingDuration::defaultValue() const
{
    // 10 s: 10 x 1000000, which is nine steps above min().
    return TType(10000000);
}

datatype::Lapse EncodersConfig::RecordingDuration::max() const
{
    // 3600 s, or one hour: 3600 x 1000000. The number is above 2147483647, the largest 32-bit int,
    // so it must not pass through an int on its way here.
    return TType(3600000000.0);
}

datatype::Lapse EncodersConfig::RecordingDuration::min() const
{
    // One second, so a duration of 0 lies outside the range.
    return TType(1000000);
}

datatype::Lapse EncodersConfig::RecordingDuration::step() const
{
    // Equal to min(), so stepping up from the minimum gives 1 s, 2 s, 3 s and stays on the whole
    // seconds that decimals() shows.
    return TType(1000000);
}

// ---------------------------------------------------------------------------------------------------------------
// Axis inputs

ZOR_ENCODER_AXIS_TEXTS_DEFINE(EncodersConfig::Encoder::Type, "Parameter::Type",
                              QT_TRANSLATE_NOOP("Parameter::Type", "%1 Enc Type"),
                              QT_TRANSLATE_NOOP("Parameter::Type", "%1 Enc Type"),
                              QT_TRANSLATE_NOOP("Parameter::Type", "%1 Encoder Type"),
                              QT_TRANSLATE_NOOP("Parameter::Type", "The type of encoder for axis %1"),
                              QT_TRANSLATE_NOOP("Parameter::Type", "help/en/encoder_scan_index_encoder_type.html"),
                              shortMenu)

ZOR_ENCODER_AXIS_TEXTS_DEFINE(
    EncodersConfig::Encoder::Resolution, "Parameter::Resolution",
    QT_TRANSLATE_NOOP("Parameter::Resolution", "%1 Enc Resol."),
    QT_TRANSLATE_NOOP("Parameter::Resolution", "%1 Enc Resol."),
    QT_TRANSLATE_NOOP("Parameter::Resolution", "%1 Encoder Resolution"),
    QT_TRANSLATE_NOOP("Parameter::Resolution", "The encoder's resolution (ticks/mm) or (ticks/inch)"),
    QT_TRANSLATE_NOOP("Parameter::Resolution", "help/en/encoder_scan_index_encoder_resolution.html"), shortMenu)

ZOR_ENCODER_AXIS_TEXTS_DEFINE(
    EncodersConfig::Encoder::AxisName, "Parameter::AxisName", QT_TRANSLATE_NOOP("Parameter::AxisName", "%1 Axis Name"),
    QT_TRANSLATE_NOOP("Parameter::AxisName", "%1 Axis Name"), QT_TRANSLATE_NOOP("Parameter::AxisName", "%1 Axis Name"),
    QT_TRANSLATE_NOOP("Parameter::AxisName", "The name of the %1 axis. For identification purposes only."),
    QT_TRANSLATE_NOOP("Parameter::AxisName", "help/en/encoder_scan_index_axis_name.html"), shortMenu)

ZOR_ENCODER_AXIS_TEXTS_DEFINE(
    EncodersConfig::Encoder::Start, "Parameter::Start", QT_TRANSLATE_NOOP("Parameter::Start", "%1 Start Pos"),
    QT_TRANSLATE_NOOP("Parameter::Start", "%1 Start Pos"), QT_TRANSLATE_NOOP("Parameter::Start", "%1 Start Position"),
    QT_TRANSLATE_NOOP("Parameter::Start", "The first acquisition location on axis %1 (refering to part datum)."),
    QT_TRANSLATE_NOOP("Parameter::Start", "help/en/encoder_scan_index_start_position.html"), unlockedShortMenu)

ZOR_ENCODER_AXIS_TEXTS_DEFINE(EncodersConfig::Encoder::Step, "Parameter::Step",
                              QT_TRANSLATE_NOOP("Parameter::Step", "%1 Step"),
                              QT_TRANSLATE_NOOP("Parameter::Step", "%1 Step"),
                              QT_TRANSLATE_NOOP("Parameter::Step", "%1 Step"),
                              QT_TRANSLATE_NOOP("Parameter::Step", "The distance between each acquired scan (grid)."),
                              QT_TRANSLATE_NOOP("Parameter::Step", "help/en/encoder_scan_index_step.html"), shortMenu)

ZOR_ENCODER_AXIS_TEXTS_DEFINE(
    EncodersConfig::Encoder::Distance, "Parameter::Distance", QT_TRANSLATE_NOOP("Parameter::Distance", "%1 Distance"),
    nullptr, QT_TRANSLATE_NOOP("Parameter::Distance", "%1 Distance"),
    QT_TRANSLATE_NOOP("Parameter::Distance", "The acquisition distance on axis %1, refering to (Axis %1 Start)"),
    QT_TRANSLATE_NOOP("Parameter::Distance", "help/en/encoder_scan_index_distance.html"), unlockedShortMenu)

ZOR_ENCODER_AXIS_TEXTS_DEFINE(
    EncodersConfig::Encoder::Invert, "Parameter::Invert", QT_TRANSLATE_NOOP("Parameter::Invert", "%1 Invert Dir"),
    QT_TRANSLATE_NOOP("Parameter::Invert", "%1 Invert Dir"), QT_TRANSLATE_NOOP("Parameter::Invert", "%1 Invert Dir"),
    QT_TRANSLATE_NOOP("Parameter::Invert", "The invert axis %1 parameter indicates if the encoder axis %1 direction "
                                           "should be reversed."),
    QT_TRANSLATE_NOOP("Parameter::Invert", "help/en/encoder_scan_index_invert_dir.html"), liveShortMenu)

ZOR_ENCODER_AXIS_TEXTS_DEFINE(
    EncodersConfig::Encoder::ResetPositionTo, "Parameter::ResetPositionTo",
    QT_TRANSLATE_NOOP("Parameter::ResetPositionTo", "%1 Reset Pos"),
    QT_TRANSLATE_NOOP("Parameter::ResetPositionTo", "%1 Reset Pos"),
    QT_TRANSLATE_NOOP("Parameter::ResetPositionTo", "%1 Reset Position"),
    QT_TRANSLATE_NOOP("Parameter::ResetPositionTo",
                      "The position of the encoder on reset, on axis %1 (refering to part datum)."),
    QT_TRANSLATE_NOOP("Parameter::ResetPositionTo", "help/en/encoder_scan_index_reset_position.html"),
    unlockedShortMenu)

QString EncodersConfig::Encoder::InCalibration::uiNameShort() const
{
    // Written out rather than made with the axis macro, which would also define the long name, the
    // help text, the help page and the widget flags for this leaf.
    return axisText("Parameter::InCalibration", QT_TRANSLATE_NOOP("Parameter::InCalibration", "%1 in cal."));
}

QString EncodersConfig::Encoder::InCalibration::uiNameMedium() const
{
    // Spells out the "in cal." of the short name. The %1 has to stay in the pattern, and in its
    // translations, or the axis cannot appear in the name.
    return axisText("Parameter::InCalibration", QT_TRANSLATE_NOOP("Parameter::InCalibration", "%1 in calibration"));
}

// Start, Step, Distance, Stop and ResetPositionTo delegate in the same way, so a change in
// validateWhileEnabled() reaches all six. The encoder type does not go through it, because it has
// a check of its own against the other axis.
int EncodersConfig::Encoder::Resolution::validate(QString& reason) const
{
    return validateWhileEnabled(reason);
}

int EncodersConfig::Encoder::Resolution::decimals() const
{
    // The minimum of 0.004 would read 0.00 with two decimals; with four it reads 0.0040.
    return 4;
}

datatype::TickPerLength EncodersConfig::Encoder::Resolution::defaultValue() const
{
    // Read as ticks/mm, one tick is then 1 / 14, or about 0.071 mm, wide.
    return TType(14);
}

datatype::TickPerLength EncodersConfig::Encoder::Resolution::max() const
{
    // At this end one tick is about 0.00000006 mm wide, read as ticks/mm, so code that rounds or
    // prints a tick width must expect very small values.
    return TType(16384000);
}

datatype::TickPerLength EncodersConfig::Encoder::Resolution::min() const
{
    // Above 0, so the inverse, the length per tick, stays finite: at most 1 / 0.004 = 250.
    return TType(0.004);
}

datatype::TickPerLength EncodersConfig::Encoder::Resolution::step() const
{
    // Coarser than the minimum: one step up from 0.004 gives 0.054. A value such as 0.01 is not
    // reached by stepping, neither from there nor from the default of 14.
    return TType(0.05);
}

int EncodersConfig::Encoder::Start::validate(QString& reason) const
{
    return validateWhileEnabled(reason);
}

Position EncodersConfig::Encoder::Start::max() const
{
    // The same limit as Stop::max(). Change the two together, or a position could be accepted as
    // one end of the axis range and refused as the other.
    return TType(500000);
}

Position EncodersConfig::Encoder::Start::min() const
{
    // Positions are taken from the part datum and may lie on either side of it, so the range is
    // centred on 0 and 1000000 wide.
    return TType(-500000);
}

Position EncodersConfig::Encoder::Start::step() const
{
    // 0.25 is exact as a binary double, so repeated steps gather no rounding error: four steps
    // from 0 give exactly 1.
    return TType(0.25);
}

int EncodersConfig::Encoder::Step::validate(QString& reason) const
{
    return validateWhileEnabled(reason);
}

Length EncodersConfig::Encoder::Step::max() const
{
    // Caps the grid spacing far below the largest Distance: with both at their maximum the axis
    // still has 500000 / 1000 = 500 intervals.
    return TType(1000);
}

Length EncodersConfig::Encoder::Step::step() const
{
    // 0.1 has no exact binary form: ten such steps added up as doubles give 0.9999999999999999, so
    // compare stepped values with a tolerance.
    return TType(0.1);
}

int EncodersConfig::Encoder::Distance::validate(QString& reason) const
{
    return validateWhileEnabled(reason);
}

Length EncodersConfig::Encoder::Distance::defaultValue() const
{
    // With a Step of 1 this makes 100 intervals, or 101 grid positions counting both ends.
    return TType(100);
}

Length EncodersConfig::Encoder::Distance::max() const
{
    // Measured from Start, this length reaches exactly Stop::max() when the start is 0; from a
    // start of 100000 only 400000 remain before that limit.
    return TType(500000);
}

Length EncodersConfig::Encoder::Distance::step() const
{
    // Ten times the increment of the Step leaf, whose step() is 0.1.
    return TType(1);
}

// ---------------------------------------------------------------------------------------------------------------
// Axis outputs

ZOR_ENCODER_AXIS_TEXTS_DEFINE(EncodersConfig::Encoder::Id, "Parameter::Id",
                              QT_TRANSLATE_NOOP("Parameter::Id", "Axis ID"), nullptr,
                              QT_TRANSLATE_NOOP("Parameter::Id", "Axis ID"),
                              QT_TRANSLATE_NOOP("Parameter::Id", "Index of the axis/encoder"), nullptr, -1)

ZOR_ENCODER_AXIS_TEXTS_DEFINE(
    EncodersConfig::Encoder::TickWidth, "Parameter::LengthPerTick",
    QT_TRANSLATE_NOOP("Parameter::LengthPerTick", "%1 tick width"),
    QT_TRANSLATE_NOOP("Parameter::LengthPerTick", "%1 tick width"),
    QT_TRANSLATE_NOOP("Parameter::LengthPerTick", "%1 Encoder tick width"),
    QT_TRANSLATE_NOOP("Parameter::LengthPerTick", "How large each tick increments the axis position"),
    QT_TRANSLATE_NOOP("Parameter::LengthPerTick", "help/en/encoder_scan_index_encoder_resolution.html"), shortMenu)

ZOR_ENCODER_AXIS_TEXTS_DEFINE(
    EncodersConfig::Encoder::Stop, "Parameter::Stop", QT_TRANSLATE_NOOP("Parameter::Stop", "%1 Stop Pos"),
    QT_TRANSLATE_NOOP("Parameter::Stop", "%1 Stop Pos"), QT_TRANSLATE_NOOP("Parameter::Stop", "%1 Stop Pos"),
    QT_TRANSLATE_NOOP("Parameter::Stop", "The first acquisition location on axis %1 (refering to part datum)."),
    QT_TRANSLATE_NOOP("Parameter::Stop", "help/en/encoder_scan_index_stop_position.html"), unlockedShortMenu)

ZOR_ENCODER_AXIS_TEXTS_DEFINE(EncodersConfig::Encoder::EncodingSpeedBFMax, "Parameter::EncodingSpeedBFMax",
                              QT_TRANSLATE_NOOP("Parameter::EncodingSpeedBFMax", "Max BF Encod Speed"), nullptr,
                              QT_TRANSLATE_NOOP("Parameter::EncodingSpeedBFMax", "Max Beamformer Encoding Speed"),
                              QT_TRANSLATE_NOOP("Parameter::EncodingSpeedBFMax",
                                                "Maximum encoding speed (estimated) based on hardware "
                                                "limitation, 25% of duty cycle on beam former."),
                              "", -1)

bool EncodersConfig::Encoder::Stop::isUiEnabled() const
{
    // Both conditions are needed: a stop that is enabled but locked is not offered for editing.
    // The null argument names no child in particular.
    return isEnabled(nullptr) && !isLocked();
}

// Stop stands among the outputs but has a range, and it is checked through the same helper as the
// inputs Start and Distance.
int EncodersConfig::Encoder::Stop::validate(QString& reason) const
{
    return validateWhileEnabled(reason);
}

Position EncodersConfig::Encoder::Stop::defaultValue() const
{
    return TType(14);
}

Position EncodersConfig::Encoder::Stop::max() const
{
    // Equal to Start::max(); a lower limit here would refuse stops close to starts that Start
    // itself accepts.
    return TType(500000);
}

Position EncodersConfig::Encoder::Stop::min() const
{
    // Equal to Start::min(), so a range wholly on the negative side, say from -300 to -200, has
    // both ends within the limits.
    return TType(-500000);
}

bool EncodersConfig::Encoder::ResetPositionTo::isEnabled(const Param* child) const
{
    // Opened first, so that the encoder type is read and the base class answers inside one
    // transaction.
    param::Transaction guard;
    const Encoder& encoder = axis();
    // For an index axis of MANUAL type the reset position is not set by the user:
    // notifyDependencyAffected() of this class fills it from the start. On a scan axis the first
    // test fails and the base class decides; MANUAL is out of range there, as Type::isInRange()
    // shows.
    if (encoder.isIndexAxis() && int(encoder.encoderType.get().value()) == enums::Encoder::Type::MANUAL)
        return false;
    return Child::isEnabled(child);
}

int EncodersConfig::Encoder::ResetPositionTo::validate(QString& reason) const
{
    return validateWhileEnabled(reason);
}

// Answers true for each value and leaves the reason untouched: the speed is an estimate according
// to its help text, so none of its values counts as an error. The parameter's name is commented
// out because it is not read.
bool EncodersConfig::Encoder::EncodingSpeedBFMax::isValid(QString& /*reason*/) const
{
    return true;
}

} // namespace zor::config
