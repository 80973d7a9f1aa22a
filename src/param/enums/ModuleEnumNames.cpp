/*
 * Defines the texts behind the enumerations of inspection, views, devices and a few scan settings,
 * and lets a caller request all of them in one pass. Each definition hands a small function to its
 * EnumStrings object, and that function returns the texts in the order of the enumerators. The
 * link between value and text is the position alone, so list and enumeration have to be changed
 * together. The function at the end calls list() on each object defined here.
 */
#include "param/enums/EnumNames.h"

#include "param/enums/EnumsAnnotation.h"
#include "param/enums/EnumsDevice.h"
#include "param/enums/EnumsInspection.h"
#include "param/enums/EnumsScan.h"
#include "param/enums/EnumsView.h"

// The names lists of the enumerations that belong to the configuration, session and device code.
// They are kept here, below those libraries, with the other lists. Files store these texts: never change them.

namespace zor::enums {

// The function returns a fresh list and captures nothing, so it does not depend on when it is
// called. Position 0 is the text of ROLTRAK_2 and position 1 that of CUSTOM.
const EnumStrings<Inspection::IOConfigPreset::E> Inspection::IOConfigPreset::strings([] {
    // The three dots belong to the text of CUSTOM, so a comparison with plain "Custom" fails.
    return QStringList{QStringLiteral("Roltrak 2"), QStringLiteral("Custom...")};
});
// The texts follow OFF, VISUAL, VISUAL_REMOTE and REMOTE. Value 2 therefore reads "Visual+remote"
// and value 3 "Remote"; swapping the last two would still compile and exchange their meaning.
const EnumStrings<Inspection::AlarmDestination::E> Inspection::AlarmDestination::strings([] {
    return QStringList{QStringLiteral("Off"), QStringLiteral("Visual"), QStringLiteral("Visual+remote"),
                       QStringLiteral("Remote")};
});
const EnumStrings<Inspection::EncodedAxisReference::E> Inspection::EncodedAxisReference::strings([] {
    return QStringList{QStringLiteral("Wedge Reference"), QStringLiteral("Part Reference")};
});
const EnumStrings<Inspection::AnnotationDefectDetectMode::E> Inspection::AnnotationDefectDetectMode::strings([] {
    // The second text is all lower case, unlike the "dB" of the beam levels below, so an exact
    // comparison has to use this spelling.
    return QStringList{QStringLiteral("Percent"), QStringLiteral("db")};
});
const EnumStrings<Inspection::AnnotationColumnIncrement::E> Inspection::AnnotationColumnIncrement::strings([] {
    return QStringList{QStringLiteral("None"), QStringLiteral("Index"), QStringLiteral("Scan")};
});
const EnumStrings<Inspection::AnnotationMeasureType::E> Inspection::AnnotationMeasureType::strings([] {
    // The list goes by order alone: the third text, "Length", is position 2.
    return QStringList{QStringLiteral("Depth"), QStringLiteral("Amplitude"), QStringLiteral("Length"),
                       QStringLiteral("Height"), QStringLiteral("Position")};
});
const EnumStrings<Inspection::AnnotationTableSize::E> Inspection::AnnotationTableSize::strings([] {
    return QStringList{QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large"),
                       QStringLiteral("Full")};
});
// Seven texts for the seven values from NONE to SCAN_TRIG. The line breaks of the list carry no
// meaning; "Reject State", which starts the second row, is position 3.
const EnumStrings<UserSignal::E> UserSignal::strings([] {
    return QStringList{QStringLiteral("None"),         QStringLiteral("Gate Alarm 1"), QStringLiteral("Gate Alarm 2"),
                       QStringLiteral("Reject State"), QStringLiteral("Record State"), QStringLiteral("Pulse Trig"),
                       QStringLiteral("Scan Trig")};
});
// The longest list: 46 texts, at positions 0 to 45. Its own length, not _E_COUNT, is the limit for
// an index into it.
const EnumStrings<View2dType::E> View2dType::strings([] {
    // To find the text of a value, count from 0: "S/L-scan" is SL_SCAN, "Top" is position 14,
    // "Merged C-Scan" is 36 and "Wedge Delay Curve" is 45. Because "Thickness B-Scan" stands at
    // both 4 and 5, that text alone cannot lead back to one value. Removing one of the two would
    // shift each later text by one place. The spelling is mixed as well, "B-scan" next to
    // "Thickness B-Scan", so exact comparisons must respect the case.
    return QStringList{QStringLiteral("S/L-scan"),
                       QStringLiteral("A-scan"),
                       QStringLiteral("B-scan"),
                       QStringLiteral("B-scan Corrected"),
                       QStringLiteral("Thickness B-Scan"),
                       QStringLiteral("Thickness B-Scan"),
                       QStringLiteral("Scrolling Thickness B-Scan"),
                       QStringLiteral("C-scan"),
                       QStringLiteral("D-scan"),
                       QStringLiteral("L-scan"),
                       QStringLiteral("Cumul Frame"),
                       QStringLiteral("Corrected Cumul Frame"),
                       QStringLiteral("Cumul FL"),
                       QStringLiteral("Cumul Sample"),
                       QStringLiteral("Top"),
                       QStringLiteral("Side"),
                       QStringLiteral("End"),
                       QStringLiteral("Non-corrected S-scan"),
                       QStringLiteral("Scrolling B-scan"),
                       QStringLiteral("Scrolling C-scan"),
                       QStringLiteral("Scrolling End"),
                       QStringLiteral("Scrolling Top"),
                       QStringLiteral("Scrolling D-scan"),
                       QStringLiteral("Scrolling TOFD"),
                       QStringLiteral("Encoded B-scan"),
                       QStringLiteral("Encoded C-scan"),
                       QStringLiteral("Encoded D-scan"),
                       QStringLiteral("Encoded TOFD"),
                       QStringLiteral("Encoded Top"),
                       QStringLiteral("Encoded End"),
                       QStringLiteral("Conventional"),
                       QStringLiteral("TOFD"),
                       QStringLiteral("Frame Object"),
                       QStringLiteral("Inspection3D"),
                       QStringLiteral("TX Delay Histogram"),
                       QStringLiteral("RX Delay Histogram"),
                       QStringLiteral("Merged C-Scan"),
                       QStringLiteral("Merged Top"),
                       QStringLiteral("Merged End"),
                       QStringLiteral("Merged Side"),
                       QStringLiteral("Merged C-Scan Encoded"),
                       QStringLiteral("Merged Top Encoded"),
                       QStringLiteral("Merged End Encoded"),
                       QStringLiteral("Sensitivity Curve"),
                       QStringLiteral("TCG Calibration Curve"),
                       QStringLiteral("Wedge Delay Curve")};
});
// The first text has a slash where the enumerator PA_UT has an underscore; texts are written out
// and not derived from the enumerator names.
const EnumStrings<PAUT::E> PAUT::strings([] {
    return QStringList{QStringLiteral("PA/UT"), QStringLiteral("PA"), QStringLiteral("UT")};
});
const EnumStrings<Scan::RejectMode::E> Scan::RejectMode::strings([] {
    return QStringList{QStringLiteral("Disabled"), QStringLiteral("Linear"), QStringLiteral("Suppressive")};
});
// "None" at position 0 is the text of NONE, and the strengths follow in rising order up to "High"
// at 3.
const EnumStrings<Scan::Smoothing::E> Scan::Smoothing::strings([] {
    return QStringList{QStringLiteral("None"), QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High")};
});
// Eight texts, two to a row, are read row by row: "Fully Charged" is position 4 and "Pending
// Charge" position 5.
const EnumStrings<Device::BatteryState::E> Device::BatteryState::strings([] {
    return QStringList{QStringLiteral("Unknown"),           QStringLiteral("Charging"),
                       QStringLiteral("Discharging"),       QStringLiteral("Empty"),
                       QStringLiteral("Fully Charged"),     QStringLiteral("Pending Charge"),
                       QStringLiteral("Pending Discharge"), QStringLiteral("Absent")};
});
const EnumStrings<Inspection::OperatorQualification::E> Inspection::OperatorQualification::strings([] {
    // This first entry holds the place of NONE. Without it each later text would move up by one,
    // and LEVEL_I, value 1, would read "Level II".
    return QStringList{QStringLiteral(""),
                       QStringLiteral("Level I"),
                       QStringLiteral("Level II"),
                       QStringLiteral("Level III"),
                       QStringLiteral("ACCP Level II"),
                       QStringLiteral("ACCP Level III"),
                       QStringLiteral("ASNT NDT Level III"),
                       QStringLiteral("CGSB"),
                       QStringLiteral("CNSC"),
                       QStringLiteral("CSWIP"),
                       QStringLiteral("EN-473"),
                       QStringLiteral("JSNDI"),
                       QStringLiteral("PCN")};
});
// The order is that of Device::Type, so value 1 reads "Hardware". The Type structs of other
// namespaces have lists of their own.
const EnumStrings<Device::Type::E> Device::Type::strings([] {
    return QStringList{QStringLiteral("Emulator"), QStringLiteral("Hardware"), QStringLiteral("Offline")};
});
const EnumStrings<Encoder::Coverage::E> Encoder::Coverage::strings([] {
    return QStringList{QStringLiteral("Spots"), QStringLiteral("Span")};
});
const EnumStrings<Model3D::DisplayMode::E> Model3D::DisplayMode::strings([] {
    // Three texts to a row, read row by row: "Beam View" is position 3, the value of BEAM_VIEW,
    // and "Live View" is position 7.
    return QStringList{QStringLiteral("Wedge View"),   QStringLiteral("Probe View"), QStringLiteral("Plan View"),
                       QStringLiteral("Beam View"),    QStringLiteral("Part View"),  QStringLiteral("Geometry View"),
                       QStringLiteral("Overall View"), QStringLiteral("Live View")};
});
const EnumStrings<Model3D::ViewOrientation::E> Model3D::ViewOrientation::strings([] {
    return QStringList{QStringLiteral("Top"), QStringLiteral("Side"), QStringLiteral("End"), QStringLiteral("Custom")};
});
// The minus sign and the decimal point exist only in the text, since an enumerator name cannot
// contain them: DB_MINUS_1_5 is 1 and reads "-1.5 dB".
const EnumStrings<Model3D::BeamDivergenceCoefficient::E> Model3D::BeamDivergenceCoefficient::strings([] {
    return QStringList{QStringLiteral("0 dB"), QStringLiteral("-1.5 dB"), QStringLiteral("-3 dB"),
                       QStringLiteral("-6 dB"), QStringLiteral("-12 dB")};
});
// VIEW_3D, value 2, reads "3D View"; the text can start with a digit, the enumerator cannot.
const EnumStrings<ViewType::E> ViewType::strings([] {
    return QStringList{QStringLiteral("No Type"), QStringLiteral("View"), QStringLiteral("3D View")};
});
// The extra text comes last, at position 4, so the texts of STOP to RECORD keep positions 0 to 3.
// Anything placed before it has to be a state of the enumeration.
const EnumStrings<UserState::E> UserState::strings([] {
    return QStringList{QStringLiteral("Stop"), QStringLiteral("Play"), QStringLiteral("Pause"),
                       QStringLiteral("Record"), QStringLiteral("Analysis")};
});

// Calls list() on each object above and drops the result, so the calls matter only for what list()
// does inside. It needs no state of its own and returns nothing to check. A names list added to
// this file needs a line here too, or this pass leaves it out.
void buildModuleNameLists()
{
    // The 21 calls follow the order of the definitions above, which makes it easy to compare the
    // two and spot a missing one.
    Inspection::IOConfigPreset::strings.list();
    Inspection::AlarmDestination::strings.list();
    Inspection::EncodedAxisReference::strings.list();
    Inspection::AnnotationDefectDetectMode::strings.list();
    Inspection::AnnotationColumnIncrement::strings.list();
    Inspection::AnnotationMeasureType::strings.list();
    Inspection::AnnotationTableSize::strings.list();
    UserSignal::strings.list();
    View2dType::strings.list();
    PAUT::strings.list();
    Scan::RejectMode::strings.list();
    Scan::Smoothing::strings.list();
    Device::BatteryState::strings.list();
    Inspection::OperatorQualification::strings.list();
    Device::Type::strings.list();
    Encoder::Coverage::strings.list();
    Model3D::DisplayMode::strings.list();
    Model3D::ViewOrientation::strings.list();
    Model3D::BeamDivergenceCoefficient::strings.list();
    ViewType::strings.list();
    UserState::strings.list();
}

} // namespace zor::enums
