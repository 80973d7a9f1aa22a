/*
 * Builds a table of expectations with one row per enum type: the type's meta-type name and id, a
 * pointer to its live names list, and the size and end entries written out by hand. The rows are
 * made on the first call of enumRows(), through ENUM_ROW where type and list follow the E and
 * strings naming, and through enumRow directly where they do not. Because the literals are
 * independent of the lists, a list that gains, loses or renames an end entry stops agreeing with
 * its row. Nothing is compared here; the table only supplies both sides.
 */
#pragma once

// Every registered enum type with the size and the first and last entry of its names list.

#include "param/enums/Enums.h"
#include "param/leaf/Leaf.h"
#include "param/Param.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <vector>

namespace zor::test {

// Holds both sides of a comparison: typeId and names come from the program, while count, first and
// last are literals. Only the ends of a list are kept, so swapping two entries in its middle
// leaves a row that still agrees.
struct EnumRow
{
    // Points at a string literal, so the row owns nothing and the text lives as long as the
    // program. For the first row it reads "zor::enums::ClockFrequency::E".
    const char* metaTypeName;
    // Given out by Qt at run time for such types, so the number may differ between runs and is no
    // substitute for the name.
    int typeId;
    // Borrowed, not copied: the list has to outlive the table, and a reader sees its present
    // content.
    const QStringList* names;
    // Written by hand, as 6 for ClockFrequency. Taking it from names->size() would make the list
    // agree with itself whatever it held.
    int count;
    // The expected text of entry 0.
    const char* first;
    // The expected text of entry count - 1, so for ClockFrequency "200 MHz" belongs at index 5. A
    // new entry at the end of a list changes both this and count.
    const char* last;
};

// E appears in no parameter, so it cannot be deduced and must be named by the caller. The address
// of names is kept in the row, so pass a list with static lifetime; a temporary would leave the
// pointer dangling as soon as the call's full expression ends.
template <class E>
EnumRow enumRow(const char* metaTypeName, const QStringList& names, int count, const char* first, const char* last)
{
    // qMetaTypeId registers the type if that has not happened yet, and fails to compile for an
    // enum that was never declared as a meta-type. The values are matched to the fields by
    // position, and first and last have the same type, so exchanging them would compile unnoticed.
    return EnumRow{metaTypeName, qMetaTypeId<E>(), &names, count, first, last};
}

// Takes the type, its name and its list from one argument so that they cannot drift apart.
// ENUM_ROW(zor::enums::Axis, 10, "X", "Other") gives
// enumRow<zor::enums::Axis::E>("zor::enums::Axis::E", zor::enums::Axis::strings, 10, "X",
// "Other"). The name is the argument exactly as spelled, so the scope must be written in full from
// zor on, even though a shorter form would compile inside this namespace.
#define ENUM_ROW(Scope, count, first, last) enumRow<Scope::E>(#Scope "::E", Scope::strings, count, first, last)

// Being inline, the function and its table are one and the same in every source file that includes
// the header.
inline const std::vector<EnumRow>& enumRows()
{
    // Filled on the first call, so no type is registered before somebody asks for the rows.
    // Similar names are separate types with lists of their own: ScanSmoothing has 5 entries and
    // Scan::Smoothing has 4. The last two rows bypass the macro because their enum is called TypeE
    // and their list typeNames.
    static const std::vector<EnumRow> rows = {
        ENUM_ROW(zor::enums::ClockFrequency, 6, "50 MHz", "200 MHz"),
        ENUM_ROW(zor::enums::Scan::SubSampling, 9, "1:1", "Auto"),
        ENUM_ROW(zor::enums::Scan::Averaging, 6, "Disabled", "over 32"),
        ENUM_ROW(zor::enums::Scan::SignalReprocessing, 2, "Averaging", "Keep Max"),
        ENUM_ROW(zor::enums::Scan::IftGateType, 3, "Absolute", "Negative"),
        ENUM_ROW(zor::enums::TravelMode, 4, "Full Path", "Half Time"),
        ENUM_ROW(zor::enums::Part::Geometry, 3, "Plate", "Inside Pipe"),
        ENUM_ROW(zor::enums::Part::Stream, 2, "Up Stream", "Down Stream"),
        ENUM_ROW(zor::enums::Probe::Connector, 5, "Phased Array", "Ch. B RX"),
        ENUM_ROW(zor::enums::Probe::ElementLayout, 8, "Bottom Left Row", "Top Right Column"),
        ENUM_ROW(zor::enums::Probe::Class, 5, "Probe", "ProbeMonoCircular"),
        ENUM_ROW(zor::enums::Probe::UserType, 5, "Phased-Array 1D", "Dual Crystal"),
        ENUM_ROW(zor::enums::Probe::Shape, 3, "Rectangular", "Wheel"),
        ENUM_ROW(zor::enums::Probe::PulseType, 2, "Spike", "Square-Wave"),
        ENUM_ROW(zor::enums::Probe::SlavePositionMode, 2, "Facing", "Sider"),
        ENUM_ROW(zor::enums::Wedge::Type, 3, "None", "Flat"),
        ENUM_ROW(zor::enums::Wedge::Configuration, 2, "Siders", "Facing"),
        ENUM_ROW(zor::enums::Wedge::ContactSurface, 5, "Planar", "Circumference Convex"),
        ENUM_ROW(zor::enums::Axis, 10, "X", "Other"),
        ENUM_ROW(zor::enums::Encoder::AxisId, 2, "Scan", "Index"),
        ENUM_ROW(zor::enums::Encoder::Setup, 3, "Time Based", "Scan & Index Axes"),
        ENUM_ROW(zor::enums::Encoder::Trigger, 2, "Grid Position", "PRF"),
        ENUM_ROW(zor::enums::Encoder::Type, 3, "Quadrature", "Manual"),
        ENUM_ROW(zor::enums::Encoder::AxisName, 15, "X", "East"),
        ENUM_ROW(zor::enums::Scan::Type, 4, "Sectorial", "TOFD"),
        ENUM_ROW(zor::enums::Scan::UserType, 7, "Sectorial PE", "TOFD"),
        ENUM_ROW(zor::enums::Scan::TypeFilter, 12, "All", "PA, Full Rectified with Wedge"),
        ENUM_ROW(zor::enums::CalibrationStatus, 4, "None", "Accepted"),
        ENUM_ROW(zor::enums::Scan::CurveType, 4, "TCG", "Disabled"),
        ENUM_ROW(zor::enums::ScanDACUnits, 2, "dB", "Percent"),
        ENUM_ROW(zor::enums::ScanDGSUnits, 3, "dB", "ERS"),
        ENUM_ROW(zor::enums::Scan::Focalisation, 6, "None", "Natural"),
        ENUM_ROW(zor::enums::Scan::SignalRectification, 4, "None", "Unipolar-"),
        ENUM_ROW(zor::enums::ScanSmoothing, 5, "Disabled", "Linear Fast"),
        ENUM_ROW(zor::enums::WaveMode, 2, "LW Velocity", "SW Velocity"),
        ENUM_ROW(zor::enums::LWPeakPolarity, 2, "Negative", "Positive"),
        ENUM_ROW(zor::enums::DataResolution, 2, "8 bits", "16 bits"),
        ENUM_ROW(zor::enums::Prefs::Language, 10, "English", "Russian"),
        ENUM_ROW(zor::enums::Prefs::UIPalette, 2, "Normal", "High Contrast"),
        ENUM_ROW(zor::enums::Prefs::UnitSystem, 2, "Metric", "Imperial"),
        ENUM_ROW(zor::enums::Prefs::DateFormat, 3, "YY-MM-DD", "DD-MM-YY"),
        ENUM_ROW(zor::enums::Prefs::NameGeneration, 3, "Incremental", "Encoder Stamped"),
        ENUM_ROW(zor::enums::Prefs::ReportType, 2, "Expanded", "Shortened"),
        ENUM_ROW(zor::enums::Prefs::CsvExportMode, 2, "Config", "Data"),
        ENUM_ROW(zor::enums::Prefs::BrowserFilter, 12, "All files", "CSV File"),
        ENUM_ROW(zor::enums::Prefs::BrowserOrder, 4, "File Type", "File path"),
        ENUM_ROW(zor::enums::Prefs::BrowserActionType, 3, "Copy To", "Save"),
        ENUM_ROW(zor::enums::Prefs::AScanDisplayRange, 3, "100%", "200%"),
        ENUM_ROW(zor::enums::Cursors::Type, 3, "Cursor", "Box"),
        ENUM_ROW(zor::enums::CursorType, 17, "Master", "Cross hair"),
        ENUM_ROW(zor::enums::GateAlarmState, 5, "Alarm 1 On", "Off"),
        ENUM_ROW(zor::enums::Color, 14, "Black", "Background"),
        ENUM_ROW(zor::enums::Weld::Type, 7, "None", "Custom U/J"),
        ENUM_ROW(zor::enums::Weld::Direction, 3, "None", "Circumference"),
        ENUM_ROW(zor::enums::Weld::BevelLocation, 4, "Top Left", "Bottom Right"),
        ENUM_ROW(zor::enums::wizard::ReferenceType, 3, "Thickness", "Depth SDH"),
        ENUM_ROW(zor::enums::wizard::TcgWizardType, 3, "Automated", "Constant dB"),
        ENUM_ROW(zor::enums::wizard::VelocityReflector, 2, "First reflector", "Second reflector"),
        ENUM_ROW(zor::enums::viewoptions::DataColors, 3, "No data", "Filtered"),
        ENUM_ROW(zor::enums::viewoptions::DepthAmplitude, 2, "Amplitude Mode", "Depth Mode"),
        ENUM_ROW(zor::enums::viewoptions::DepthPath, 2, "Path Mode", "Depth Mode"),
        ENUM_ROW(zor::enums::viewoptions::LayoutPosition, 5, "None", "Bottom"),
        ENUM_ROW(zor::enums::viewoptions::Orientation, 4, "Horizontal Left", "Vertical Bottom"),
        ENUM_ROW(zor::enums::viewoptions::ScrollingMode, 2, "Stacking", "Smooth"),
        ENUM_ROW(zor::enums::viewoptions::EncodedScrollingMode, 2, "Scroll", "Fit"),
        ENUM_ROW(zor::enums::viewoptions::PaletteAdjust, 2, "Automatic", "Manual"),
        ENUM_ROW(zor::enums::viewoptions::Rulers, 12, "None", "All"),
        ENUM_ROW(zor::enums::viewoptions::Grids, 5, "None", "Dots"),
        ENUM_ROW(zor::enums::Scan::DGSRefType, 4, "Back Wall", "Spherical Shaped Hole"),
        ENUM_ROW(zor::enums::Scan::PRFControl, 2, "Automatic", "Manual"),
        ENUM_ROW(zor::enums::Side, 2, "TX side", "RX side"),
        ENUM_ROW(zor::enums::GateTriggerReferenceType, 2, "Peak", "Leading Flank"),
        ENUM_ROW(zor::enums::Inspection::IOConfigPreset, 2, "Roltrak 2", "Custom..."),
        ENUM_ROW(zor::enums::Inspection::AlarmDestination, 4, "Off", "Remote"),
        ENUM_ROW(zor::enums::Inspection::EncodedAxisReference, 2, "Wedge Reference", "Part Reference"),
        ENUM_ROW(zor::enums::Inspection::AnnotationDefectDetectMode, 2, "Percent", "db"),
        ENUM_ROW(zor::enums::UserSignal, 7, "None", "Scan Trig"),
        ENUM_ROW(zor::enums::View2dType, 46, "S/L-scan", "Wedge Delay Curve"),
        ENUM_ROW(zor::enums::PAUT, 3, "PA/UT", "UT"),
        ENUM_ROW(zor::enums::Scan::RejectMode, 3, "Disabled", "Suppressive"),
        ENUM_ROW(zor::enums::Scan::Smoothing, 4, "None", "High"),
        ENUM_ROW(zor::enums::Device::BatteryState, 8, "Unknown", "Absent"),
        ENUM_ROW(zor::enums::Inspection::OperatorQualification, 13, "", "PCN"),
        ENUM_ROW(zor::enums::Device::Type, 3, "Emulator", "Offline"),
        ENUM_ROW(zor::enums::Encoder::Coverage, 2, "Spots", "Span"),
        ENUM_ROW(zor::enums::Model3D::DisplayMode, 8, "Wedge View", "Live View"),
        ENUM_ROW(zor::enums::Model3D::ViewOrientation, 4, "Top", "Custom"),
        ENUM_ROW(zor::enums::Model3D::BeamDivergenceCoefficient, 5, "0 dB", "-12 dB"),
        ENUM_ROW(zor::enums::ViewType, 3, "No Type", "3D View"),
        ENUM_ROW(zor::enums::UserState, 5, "Stop", "Analysis"),
        enumRow<param::Param::TypeE>("zor::param::Param::TypeE", param::Param::typeNames, 9, "un-typed Param",
                                     "Dependency Forwarder"),
        enumRow<param::Leaf::TypeE>("zor::param::Leaf::TypeE", param::Leaf::typeNames, 6, "Basic", "UI"),
    };
    // The reference stays valid until static objects are destroyed, so callers may keep pointers
    // to single rows.
    return rows;
}

#undef ENUM_ROW

} // namespace zor::test
