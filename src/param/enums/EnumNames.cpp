/*
 * Defines the name lists through which enumeration values become text and gives one function that
 * goes through them all. A name's position is its value: Enum::toString uses the value as an index
 * into the list, and toUiString translates the result. Reordering or inserting a name therefore
 * changes what existing values mean, and a new enumerator needs its name at the matching position.
 * A default-constructed Enum holds 0 and so reads as the first name. Each list defined here also
 * has its line in buildNameLists.
 */
#include "param/enums/EnumNames.h"

#include "param/enums/EnumsGeometry.h"
#include "param/enums/EnumsInspection.h"
#include "param/enums/EnumsPrefs.h"
#include "param/enums/EnumsScan.h"
#include "param/enums/EnumsView.h"
#include "param/enums/EnumsWizard.h"
#include "param/enums/XmlCursorTypes.h"

namespace zor::enums {

// The names in value order. Parameter and layout files store these texts: never change them.

const EnumStrings<ClockFrequency::E> ClockFrequency::strings([] {
    // The value is a position, not a frequency: 3 reads "100 MHz". There is no name for 6, so
    // Enum::toString answers the out-of-range text ending in "::6(BAD)".
    return QStringList{QStringLiteral("50 MHz"),  QStringLiteral("62.5 MHz"), QStringLiteral("65 MHz"),
                       QStringLiteral("100 MHz"), QStringLiteral("125 MHz"),  QStringLiteral("200 MHz")};
});
// From 0 to 7, value k reads 1:2^k, so 5 gives "1:32". "Auto" at 8 leaves that rule: code
// computing 1 << k has to treat it apart, or it would get 256.
const EnumStrings<Scan::SubSampling::E> Scan::SubSampling::strings([] {
    return QStringList{QStringLiteral("1:1"),  QStringLiteral("1:2"),   QStringLiteral("1:4"),
                       QStringLiteral("1:8"),  QStringLiteral("1:16"),  QStringLiteral("1:32"),
                       QStringLiteral("1:64"), QStringLiteral("1:128"), QStringLiteral("Auto")};
});
// Value k averages 2^k waveforms, so 3 reads "over 8" and 5 reads "over 32". "Disabled" fits the
// rule too, since 2^0 is a single waveform. Averaging::EClass uses this same list.
const EnumStrings<Scan::Averaging::E> Scan::Averaging::strings([] {
    return QStringList{QStringLiteral("Disabled"), QStringLiteral("over 2"),  QStringLiteral("over 4"),
                       QStringLiteral("over 8"),   QStringLiteral("over 16"), QStringLiteral("over 32")};
});
const EnumStrings<Scan::SignalReprocessing::E> Scan::SignalReprocessing::strings([] {
    return QStringList{QStringLiteral("Averaging"), QStringLiteral("Keep Max")};
});
const EnumStrings<Scan::IftGateType::E> Scan::IftGateType::strings([] {
    return QStringList{QStringLiteral("Absolute"), QStringLiteral("Positive"), QStringLiteral("Negative")};
});
// Two choices are packed into one value: the upper bit picks path or time, the lower bit full or
// half. So 3, binary 11, is "Half Time", and 1 is "Half Path".
const EnumStrings<TravelMode::E> TravelMode::strings([] {
    return QStringList{QStringLiteral("Full Path"), QStringLiteral("Half Path"), QStringLiteral("Full Time"),
                       QStringLiteral("Half Time")};
});
const EnumStrings<Part::Geometry::E> Part::Geometry::strings([] {
    return QStringList{QStringLiteral("Plate"), QStringLiteral("Outside Pipe"), QStringLiteral("Inside Pipe")};
});
const EnumStrings<Part::Stream::E> Part::Stream::strings([] {
    return QStringList{QStringLiteral("Up Stream"), QStringLiteral("Down Stream")};
});
// Channel A takes 1 and 2, channel B 3 and 4, with TX/RX before RX in both. Adding 2 to a channel
// A value gives its channel B counterpart: 2, "Ch. A RX", becomes 4, "Ch. B RX".
const EnumStrings<Probe::Connector::E> Probe::Connector::strings([] {
    return QStringList{QStringLiteral("Phased Array"), QStringLiteral("Ch. A TX/RX"), QStringLiteral("Ch. A RX"),
                       QStringLiteral("Ch. B TX/RX"), QStringLiteral("Ch. B RX")};
});
// Rows come first, then columns, with the corners in the same order in both halves. Value 1 is
// "Bottom Right Row" and 1 + 4 = 5 is "Bottom Right Column"; the value modulo 4 gives the corner.
// The lower-case "left" at 6 is part of the text, so a search for it has to match that spelling.
const EnumStrings<Probe::ElementLayout::E> Probe::ElementLayout::strings([] {
    return QStringList{QStringLiteral("Bottom Left Row"),    QStringLiteral("Bottom Right Row"),
                       QStringLiteral("Top Left Row"),       QStringLiteral("Top Right Row"),
                       QStringLiteral("Bottom Left Column"), QStringLiteral("Bottom Right Column"),
                       QStringLiteral("Top left Column"),    QStringLiteral("Top Right Column")};
});
// These texts are written like identifiers, without spaces, unlike those of Probe::UserType below.
const EnumStrings<Probe::Class::E> Probe::Class::strings([] {
    return QStringList{QStringLiteral("Probe"), QStringLiteral("Probe1d"), QStringLiteral("Probe2d"),
                       QStringLiteral("ProbeMono"), QStringLiteral("ProbeMonoCircular")};
});
// The positions do not line up with Probe::Class: 3 is "Mono Square" here but "ProbeMono" there.
// Converting between the two needs an explicit mapping, not a cast.
const EnumStrings<Probe::UserType::E> Probe::UserType::strings([] {
    return QStringList{QStringLiteral("Phased-Array 1D"), QStringLiteral("Phased-Array 2D"),
                       QStringLiteral("Mono Circular"), QStringLiteral("Mono Square"), QStringLiteral("Dual Crystal")};
});
const EnumStrings<Probe::Shape::E> Probe::Shape::strings([] {
    return QStringList{QStringLiteral("Rectangular"), QStringLiteral("Circular"), QStringLiteral("Wheel")};
});
const EnumStrings<Probe::PulseType::E> Probe::PulseType::strings([] {
    return QStringList{QStringLiteral("Spike"), QStringLiteral("Square-Wave")};
});
// The order is the reverse of Wedge::Configuration: "Facing" is 0 here and 1 there. Carrying the
// integer from one to the other would swap the meaning, and the texts differ as well, "Sider"
// against "Siders".
const EnumStrings<Probe::SlavePositionMode::E> Probe::SlavePositionMode::strings([] {
    return QStringList{QStringLiteral("Facing"), QStringLiteral("Sider")};
});
const EnumStrings<Wedge::Type::E> Wedge::Type::strings([] {
    return QStringList{QStringLiteral("None"), QStringLiteral("Angular"), QStringLiteral("Flat")};
});
const EnumStrings<Wedge::Configuration::E> Wedge::Configuration::strings([] {
    return QStringList{QStringLiteral("Siders"), QStringLiteral("Facing")};
});
// After "Planar" at 0, the odd values are axial and the even ones circumference, with concave at 1
// and 2 and convex at 3 and 4. So 4 is "Circumference Convex".
const EnumStrings<Wedge::ContactSurface::E> Wedge::ContactSurface::strings([] {
    return QStringList{QStringLiteral("Planar"), QStringLiteral("Axial Concave"),
                       QStringLiteral("Circumference Concave"), QStringLiteral("Axial Convex"),
                       QStringLiteral("Circumference Convex")};
});
// Only the first three positions agree with Encoder::AxisName: 2 is "Z" in both, but 3 is "Focal
// Law" here and "Upstream" there.
const EnumStrings<Axis::E> Axis::strings([] {
    return QStringList{QStringLiteral("X"),
                       QStringLiteral("Y"),
                       QStringLiteral("Z"),
                       QStringLiteral("Focal Law"),
                       QStringLiteral("Metal Path"),
                       QStringLiteral("Amplitude"),
                       QStringLiteral("Scan Encoder"),
                       QStringLiteral("Index Encoder"),
                       QStringLiteral("Frame"),
                       QStringLiteral("Other")};
});
const EnumStrings<Encoder::AxisId::E> Encoder::AxisId::strings([] {
    return QStringList{QStringLiteral("Scan"), QStringLiteral("Index")};
});
// The ampersand is part of the text. XML output has to escape it, and a Qt button label would take
// a single one as a shortcut marker.
const EnumStrings<Encoder::Setup::E> Encoder::Setup::strings([] {
    return QStringList{QStringLiteral("Time Based"), QStringLiteral("Scan Axis Only"),
                       QStringLiteral("Scan & Index Axes")};
});
const EnumStrings<Encoder::Trigger::E> Encoder::Trigger::strings([] {
    return QStringList{QStringLiteral("Grid Position"), QStringLiteral("PRF")};
});
const EnumStrings<Encoder::Type::E> Encoder::Type::strings([] {
    return QStringList{QStringLiteral("Quadrature"), QStringLiteral("Differential"), QStringLiteral("Manual")};
});
// The "u" and "v" at 9 and 10 are lower case, while "X", "Y" and "Z" are upper case; a comparison
// by text has to keep the case.
const EnumStrings<Encoder::AxisName::E> Encoder::AxisName::strings([] {
    return QStringList{QStringLiteral("X"),
                       QStringLiteral("Y"),
                       QStringLiteral("Z"),
                       QStringLiteral("Upstream"),
                       QStringLiteral("Downstream"),
                       QStringLiteral("Axial"),
                       QStringLiteral("Circumference"),
                       QStringLiteral("Latitude"),
                       QStringLiteral("Longitude"),
                       QStringLiteral("u"),
                       QStringLiteral("v"),
                       QStringLiteral("North"),
                       QStringLiteral("South"),
                       QStringLiteral("West"),
                       QStringLiteral("East")};
});
// These values are not those of Scan::UserType or Scan::TypeFilter: "TOFD" is 3 here, 6 in both of
// the others.
const EnumStrings<Scan::Type::E> Scan::Type::strings([] {
    return QStringList{QStringLiteral("Sectorial"), QStringLiteral("Linear"), QStringLiteral("Conventional"),
                       QStringLiteral("TOFD")};
});
// PE and P&C alternate within each family, so halving the value gives the family: 2 and 3 are both
// linear, 3 / 2 = 1. "TOFD" at 6 stands alone, without a partner at 7.
const EnumStrings<Scan::UserType::E> Scan::UserType::strings([] {
    return QStringList{QStringLiteral("Sectorial PE"), QStringLiteral("Sectorial P&C"), QStringLiteral("Linear PE"),
                       QStringLiteral("Linear P&C"),   QStringLiteral("Mono PE"),       QStringLiteral("Mono P&C"),
                       QStringLiteral("TOFD")};
});
// Some texts contain a comma, such as "PA, Full Rectified", so a comma-joined list of these names
// could not be split again. The values are filter choices and not scan types: "Sectorial" is 2
// here but 0 in Scan::Type.
const EnumStrings<Scan::TypeFilter::E> Scan::TypeFilter::strings([] {
    return QStringList{QStringLiteral("All"),
                       QStringLiteral("Phased-Array"),
                       QStringLiteral("Sectorial"),
                       QStringLiteral("Linear"),
                       QStringLiteral("Mono"),
                       QStringLiteral("Conventional"),
                       QStringLiteral("TOFD"),
                       QStringLiteral("No TOFD"),
                       QStringLiteral("PA, Full Rectified"),
                       QStringLiteral("Mono, Full Rectified"),
                       QStringLiteral("No TOFD, Full Rectified"),
                       QStringLiteral("PA, Full Rectified with Wedge")};
});
// The order is not a scale of progress, since "Failure" at 2 lies above "Partial" at 1. A test
// such as "at least Partial" would let a failure through; compare with the exact value.
const EnumStrings<CalibrationStatus::E> CalibrationStatus::strings([] {
    return QStringList{QStringLiteral("None"), QStringLiteral("Partial"), QStringLiteral("Failure"),
                       QStringLiteral("Accepted")};
});
// "Disabled" comes last here, at 3, whereas Averaging and ScanSmoothing have it at 0. A zero value
// therefore means "TCG", and testing for non-zero does not tell whether a curve is on.
const EnumStrings<Scan::CurveType::E> Scan::CurveType::strings([] {
    return QStringList{QStringLiteral("TCG"), QStringLiteral("DAC"), QStringLiteral("DGS"), QStringLiteral("Disabled")};
});
const EnumStrings<ScanDACUnits::E> ScanDACUnits::strings([] {
    return QStringList{QStringLiteral("dB"), QStringLiteral("Percent")};
});
// The first two positions match ScanDACUnits, so 0 and 1 read the same in both lists. "ERS" at 2
// exists only here and would be out of range there.
const EnumStrings<ScanDGSUnits::E> ScanDGSUnits::strings([] {
    return QStringList{QStringLiteral("dB"), QStringLiteral("Percent"), QStringLiteral("ERS")};
});
// The names with "Constant" fill 1 to 4. "Natural" at 5 lies outside that run, so a range test for
// the constant kinds must end at 4.
const EnumStrings<Scan::Focalisation::E> Scan::Focalisation::strings([] {
    return QStringList{QStringLiteral("None"),
                       QStringLiteral("Constant Path"),
                       QStringLiteral("Constant Depth"),
                       QStringLiteral("Constant Offset"),
                       QStringLiteral("Constant Resolution"),
                       QStringLiteral("Natural")};
});
// The trailing sign is the only difference between the texts at 2 and 3, so stripping punctuation
// would make them equal.
const EnumStrings<Scan::SignalRectification::E> Scan::SignalRectification::strings([] {
    return QStringList{QStringLiteral("None"), QStringLiteral("Full"), QStringLiteral("Unipolar+"),
                       QStringLiteral("Unipolar-")};
});
// The linear kinds run from slow to fast at 2, 3 and 4; "PeakHold" at 1 is not a weaker step of
// the same scale.
const EnumStrings<ScanSmoothing::E> ScanSmoothing::strings([] {
    return QStringList{QStringLiteral("Disabled"), QStringLiteral("PeakHold"), QStringLiteral("Linear Slow"),
                       QStringLiteral("Linear Medium"), QStringLiteral("Linear Fast")};
});
const EnumStrings<WaveMode::E> WaveMode::strings([] {
    return QStringList{QStringLiteral("LW Velocity"), QStringLiteral("SW Velocity")};
});
// "Negative" is 0 and "Positive" is 1, so the value is not a sign to multiply by.
const EnumStrings<LWPeakPolarity::E> LWPeakPolarity::strings([] {
    return QStringList{QStringLiteral("Negative"), QStringLiteral("Positive")};
});
// The value is not a width: 0 reads "8 bits" and 1 reads "16 bits". The width follows as 8 <<
// value.
const EnumStrings<DataResolution::E> DataResolution::strings([] {
    return QStringList{QStringLiteral("8 bits"), QStringLiteral("16 bits")};
});
// The order is not alphabetical: "English" leads as value 0 and "Russian" closes the list at 9. A
// new language belongs at the end, because inserting it between others would shift the values
// after it.
const EnumStrings<Prefs::Language::E> Prefs::Language::strings([] {
    return QStringList{QStringLiteral("English"),    QStringLiteral("Chinese"),   QStringLiteral("French"),
                       QStringLiteral("German"),     QStringLiteral("Hungarian"), QStringLiteral("Italian"),
                       QStringLiteral("Portuguese"), QStringLiteral("Slovak"),    QStringLiteral("Spanish"),
                       QStringLiteral("Russian")};
});
const EnumStrings<Prefs::UIPalette::E> Prefs::UIPalette::strings([] {
    return QStringList{QStringLiteral("Normal"), QStringLiteral("High Contrast")};
});
const EnumStrings<Prefs::UnitSystem::E> Prefs::UnitSystem::strings([] {
    return QStringList{QStringLiteral("Metric"), QStringLiteral("Imperial")};
});
// These are names, not format patterns. Qt's date formatting expects lower-case y and d, so
// passing "YY-MM-DD" to it would fill in only the month.
const EnumStrings<Prefs::DateFormat::E> Prefs::DateFormat::strings([] {
    return QStringList{QStringLiteral("YY-MM-DD"), QStringLiteral("MM-DD-YY"), QStringLiteral("DD-MM-YY")};
});
const EnumStrings<Prefs::NameGeneration::E> Prefs::NameGeneration::strings([] {
    return QStringList{QStringLiteral("Incremental"), QStringLiteral("Date Stamped"),
                       QStringLiteral("Encoder Stamped")};
});
const EnumStrings<Prefs::ReportType::E> Prefs::ReportType::strings([] {
    return QStringList{QStringLiteral("Expanded"), QStringLiteral("Shortened")};
});
const EnumStrings<Prefs::CsvExportMode::E> Prefs::CsvExportMode::strings([] {
    return QStringList{QStringLiteral("Config"), QStringLiteral("Data")};
});
// The probe filters sit together at 4, 5 and 6, with the one for all probes before the two
// narrower ones.
const EnumStrings<Prefs::BrowserFilter::E> Prefs::BrowserFilter::strings([] {
    return QStringList{QStringLiteral("All files"),   QStringLiteral("zudav"),       QStringLiteral("duzozi"),
                       QStringLiteral("Report"),      QStringLiteral("All Probe"),   QStringLiteral("UT Probe"),
                       QStringLiteral("PA Probe"),    QStringLiteral("Wedge"),       QStringLiteral("Screenshot"),
                       QStringLiteral("Image files"), QStringLiteral("Ref. A-Scan"), QStringLiteral("CSV File")};
});
const EnumStrings<Prefs::BrowserOrder::E> Prefs::BrowserOrder::strings([] {
    return QStringList{QStringLiteral("File Type"), QStringLiteral("Date modified"), QStringLiteral("File name"),
                       QStringLiteral("File path")};
});
const EnumStrings<Prefs::BrowserActionType::E> Prefs::BrowserActionType::strings([] {
    return QStringList{QStringLiteral("Copy To"), QStringLiteral("Move To"), QStringLiteral("Save")};
});
// The percentage follows from the value as 100 + 50 * value, so 2 gives "200%".
const EnumStrings<Prefs::AScanDisplayRange::E> Prefs::AScanDisplayRange::strings([] {
    return QStringList{QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%")};
});
// Three broad kinds, with numbers of their own: "Gate" is 1 here but 5 in CursorType below, and
// "Box" is 2 here but 6 there.
const EnumStrings<Cursors::Type::E> Cursors::Type::strings([] {
    return QStringList{QStringLiteral("Cursor"), QStringLiteral("Gate"), QStringLiteral("Box")};
});
// Seventeen names, so the last valid value is 16, "Cross hair". The box kinds are 6, 7 and 8 and
// the extractors 10 and 11; code that tests such a range depends on these runs staying together.
const EnumStrings<CursorType::E> CursorType::strings([] {
    return QStringList{
        QStringLiteral("Master"),     QStringLiteral("Cartesian"),       QStringLiteral("Corrected"),
        QStringLiteral("Angular"),    QStringLiteral("Freehand"),        QStringLiteral("Gate"),
        QStringLiteral("Box"),        QStringLiteral("Angular Box"),     QStringLiteral("Corrected Box"),
        QStringLiteral("Hyperbolic"), QStringLiteral("Frame Extractor"), QStringLiteral("Cartesian Extractor"),
        QStringLiteral("TCG Cursor"), QStringLiteral("DAC Cursor"),      QStringLiteral("DGS Cursor"),
        QStringLiteral("IFT Gate"),   QStringLiteral("Cross hair")};
});
// "Off" is the last value, 4, and 0 reads "Alarm 1 On". A zeroed or default-constructed value is
// therefore not the off state.
const EnumStrings<GateAlarmState::E> GateAlarmState::strings([] {
    return QStringList{QStringLiteral("Alarm 1 On"), QStringLiteral("Alarm 1 Inverted"), QStringLiteral("Alarm 2 On"),
                       QStringLiteral("Alarm 2 Inverted"), QStringLiteral("Off")};
});
// The last two, at 12 and 13, name roles and not a fixed colour, so code that turns a value into a
// colour needs a case of its own for them.
const EnumStrings<Color::E> Color::strings([] {
    return QStringList{QStringLiteral("Black"),      QStringLiteral("Brown"),      QStringLiteral("Red"),
                       QStringLiteral("Orange"),     QStringLiteral("Yellow"),     QStringLiteral("Green"),
                       QStringLiteral("Blue"),       QStringLiteral("Light Blue"), QStringLiteral("Purple"),
                       QStringLiteral("Gray"),       QStringLiteral("White"),      QStringLiteral("Pink"),
                       QStringLiteral("Foreground"), QStringLiteral("Background")};
});
// The V shapes take 1 to 3 and the U shapes 4 to 6, each group as single, double, custom. Adding 3
// moves from one group to the other: "Double V" at 2 becomes "Double U" at 5.
const EnumStrings<Weld::Type::E> Weld::Type::strings([] {
    return QStringList{QStringLiteral("None"),           QStringLiteral("Single V"), QStringLiteral("Double V"),
                       QStringLiteral("Custom V/Bevel"), QStringLiteral("Single U"), QStringLiteral("Double U"),
                       QStringLiteral("Custom U/J")};
});
const EnumStrings<Weld::Direction::E> Weld::Direction::strings([] {
    return QStringList{QStringLiteral("None"), QStringLiteral("Axial"), QStringLiteral("Circumference")};
});
// The corners start at the top here, but at the bottom in Probe::ElementLayout: 0 is "Top Left"
// here and "Bottom Left Row" there.
const EnumStrings<Weld::BevelLocation::E> Weld::BevelLocation::strings([] {
    return QStringList{QStringLiteral("Top Left"), QStringLiteral("Top Right"), QStringLiteral("Bottom Left"),
                       QStringLiteral("Bottom Right")};
});
const EnumStrings<wizard::ReferenceType::E> wizard::ReferenceType::strings([] {
    return QStringList{QStringLiteral("Thickness"), QStringLiteral("Radius"), QStringLiteral("Depth SDH")};
});
// The first text is "Automated", not the "Automatic" of PaletteAdjust and PRFControl, so a shared
// comparison by text would miss it.
const EnumStrings<wizard::TcgWizardType::E> wizard::TcgWizardType::strings([] {
    return QStringList{QStringLiteral("Automated"), QStringLiteral("Manual"), QStringLiteral("Constant dB")};
});
const EnumStrings<wizard::VelocityReflector::E> wizard::VelocityReflector::strings([] {
    return QStringList{QStringLiteral("First reflector"), QStringLiteral("Second reflector")};
});
const EnumStrings<viewoptions::DataColors::E> viewoptions::DataColors::strings([] {
    return QStringList{QStringLiteral("No data"), QStringLiteral("No interface"), QStringLiteral("Filtered")};
});
// "Depth Mode" is value 1 here and in DepthPath below. The text alone does not tell which of the
// two settings it belongs to.
const EnumStrings<viewoptions::DepthAmplitude::E> viewoptions::DepthAmplitude::strings([] {
    return QStringList{QStringLiteral("Amplitude Mode"), QStringLiteral("Depth Mode")};
});
const EnumStrings<viewoptions::DepthPath::E> viewoptions::DepthPath::strings([] {
    return QStringList{QStringLiteral("Path Mode"), QStringLiteral("Depth Mode")};
});
// The sides are numbered differently from Rulers: "Left" is 1 here and 3 there, "Top" is 3 here
// and 1 there.
const EnumStrings<viewoptions::LayoutPosition::E> viewoptions::LayoutPosition::strings([] {
    return QStringList{QStringLiteral("None"), QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Top"),
                       QStringLiteral("Bottom")};
});
// The upper bit tells horizontal from vertical: 0 and 1 are horizontal, 2 and 3 vertical.
const EnumStrings<viewoptions::Orientation::E> viewoptions::Orientation::strings([] {
    return QStringList{QStringLiteral("Horizontal Left"), QStringLiteral("Horizontal Right"),
                       QStringLiteral("Vertical Top"), QStringLiteral("Vertical Bottom")};
});
const EnumStrings<viewoptions::ScrollingMode::E> viewoptions::ScrollingMode::strings([] {
    return QStringList{QStringLiteral("Stacking"), QStringLiteral("Smooth")};
});
const EnumStrings<viewoptions::EncodedScrollingMode::E> viewoptions::EncodedScrollingMode::strings([] {
    return QStringList{QStringLiteral("Scroll"), QStringLiteral("Fit")};
});
const EnumStrings<viewoptions::PaletteAdjust::E> viewoptions::PaletteAdjust::strings([] {
    return QStringList{QStringLiteral("Automatic"), QStringLiteral("Manual")};
});
// The values are not flags to be combined. "Top" is 1 and "Bottom" 2, but 1 | 2 = 3 reads "Left";
// the pairs have entries of their own, such as "Top-Left" at 5, and "All" is 11.
const EnumStrings<viewoptions::Rulers::E> viewoptions::Rulers::strings([] {
    return QStringList{QStringLiteral("None"),       QStringLiteral("Top"),         QStringLiteral("Bottom"),
                       QStringLiteral("Left"),       QStringLiteral("Right"),       QStringLiteral("Top-Left"),
                       QStringLiteral("Top-Right"),  QStringLiteral("Bottom-Left"), QStringLiteral("Bottom-Right"),
                       QStringLiteral("Horizontal"), QStringLiteral("Vertical"),    QStringLiteral("All")};
});
// From 0 to 3 the values behave like two bits, with "All" at 3 as horizontal 1 plus vertical 2.
// "Dots" at 4 is a separate style and sets neither bit. "All" is 3 here but 11 in Rulers.
const EnumStrings<viewoptions::Grids::E> viewoptions::Grids::strings([] {
    return QStringList{QStringLiteral("None"), QStringLiteral("Horizontal"), QStringLiteral("Vertical"),
                       QStringLiteral("All"), QStringLiteral("Dots")};
});
const EnumStrings<Scan::DGSRefType::E> Scan::DGSRefType::strings([] {
    return QStringList{QStringLiteral("Back Wall"), QStringLiteral("Side Drilled Hole"),
                       QStringLiteral("Flat Bottom Hole"), QStringLiteral("Spherical Shaped Hole")};
});
// The texts and values equal those of PaletteAdjust, but the types differ, so neither list can
// stand in for the other's strings member.
const EnumStrings<Scan::PRFControl::E> Scan::PRFControl::strings([] {
    return QStringList{QStringLiteral("Automatic"), QStringLiteral("Manual")};
});
const EnumStrings<Side::E> Side::strings([] {
    return QStringList{QStringLiteral("TX side"), QStringLiteral("RX side")};
});
// Value 0 is "Peak", which is thus what a default-constructed Enum of this type reads.
const EnumStrings<GateTriggerReferenceType::E> GateTriggerReferenceType::strings([] {
    return QStringList{QStringLiteral("Peak"), QStringLiteral("Leading Flank")};
});

// Asks each table above for its list once, in the order of their definitions. The returned lists
// are dropped, so the calls matter only for what list() does when called. A table added above
// needs its line here too; leaving it out raises no compile error.
void buildNameLists()
{
    ClockFrequency::strings.list();
    Scan::SubSampling::strings.list();
    Scan::Averaging::strings.list();
    Scan::SignalReprocessing::strings.list();
    Scan::IftGateType::strings.list();
    TravelMode::strings.list();
    Part::Geometry::strings.list();
    Part::Stream::strings.list();
    Probe::Connector::strings.list();
    Probe::ElementLayout::strings.list();
    Probe::Class::strings.list();
    Probe::UserType::strings.list();
    Probe::Shape::strings.list();
    Probe::PulseType::strings.list();
    Probe::SlavePositionMode::strings.list();
    Wedge::Type::strings.list();
    Wedge::Configuration::strings.list();
    Wedge::ContactSurface::strings.list();
    Axis::strings.list();
    Encoder::AxisId::strings.list();
    Encoder::Setup::strings.list();
    Encoder::Trigger::strings.list();
    Encoder::Type::strings.list();
    Encoder::AxisName::strings.list();
    Scan::Type::strings.list();
    Scan::UserType::strings.list();
    Scan::TypeFilter::strings.list();
    CalibrationStatus::strings.list();
    Scan::CurveType::strings.list();
    ScanDACUnits::strings.list();
    ScanDGSUnits::strings.list();
    Scan::Focalisation::strings.list();
    Scan::SignalRectification::strings.list();
    ScanSmoothing::strings.list();
    WaveMode::strings.list();
    LWPeakPolarity::strings.list();
    DataResolution::strings.list();
    Prefs::Language::strings.list();
    Prefs::UIPalette::strings.list();
    Prefs::UnitSystem::strings.list();
    Prefs::DateFormat::strings.list();
    Prefs::NameGeneration::strings.list();
    Prefs::ReportType::strings.list();
    Prefs::CsvExportMode::strings.list();
    Prefs::BrowserFilter::strings.list();
    Prefs::BrowserOrder::strings.list();
    Prefs::BrowserActionType::strings.list();
    Prefs::AScanDisplayRange::strings.list();
    Cursors::Type::strings.list();
    CursorType::strings.list();
    GateAlarmState::strings.list();
    Color::strings.list();
    Weld::Type::strings.list();
    Weld::Direction::strings.list();
    Weld::BevelLocation::strings.list();
    wizard::ReferenceType::strings.list();
    wizard::TcgWizardType::strings.list();
    wizard::VelocityReflector::strings.list();
    viewoptions::DataColors::strings.list();
    viewoptions::DepthAmplitude::strings.list();
    viewoptions::DepthPath::strings.list();
    viewoptions::LayoutPosition::strings.list();
    viewoptions::Orientation::strings.list();
    viewoptions::ScrollingMode::strings.list();
    viewoptions::EncodedScrollingMode::strings.list();
    viewoptions::PaletteAdjust::strings.list();
    viewoptions::Rulers::strings.list();
    viewoptions::Grids::strings.list();
    Scan::DGSRefType::strings.list();
    Scan::PRFControl::strings.list();
    Side::strings.list();
    GateTriggerReferenceType::strings.list();
    // The cursor type table comes from a function and not from a strings member, so it has to be
    // called separately. Its result is dropped as well.
    xmlCursorTypes();
}

} // namespace zor::enums
