/*
 * Builds one table through which many different enum leaf classes can be handled alike. Each row
 * joins hand-written facts about an enumeration, namely its registered name, count and stored type
 * name, with a demangled name, the list of strings and function pointers taken from a helper
 * template for the same type. A caller picks a row, lets it make a leaf and passes that leaf back
 * to the other functions of the same row, which downcast it without a check. The table is built on
 * the first request and is not changed afterwards.
 */
#pragma once

// Every enum leaf instance, with its count and its type name as parameter files store it.

#include "param/DemangleTypeName.h"
#include "param/leaf/Leaf.h"
#include "param/leaf/LeafTEnum.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace zor::param::enumleaftest {

// The typed members of one instance, reached through a Leaf.
struct EnumLeafRow
{
    // Has the full "zor::" scope and the trailing "::E", for example zor::enums::Axis::E, whereas
    // typeName and valueTypeText leave "zor::" out. It points to a string literal in the table, so
    // nobody has to free it.
    const char* metaTypeName; // the registered name of the enumeration
    // Written by hand in the table and not taken from the class, which makes it an independent
    // figure to hold against the class. In the rows made by ENUM_LEAF_ROW the same number occurs
    // again inside typeName, as in 10 and (enums::Axis::E)10, so both have to change together.
    int count;
    // Names the whole leaf class, not just the enumeration. It is a literal, so it keeps its
    // spelling when a type is renamed or a compiler prints templates differently. Spaces and casts
    // are part of the name: "> >" and ">>" are different texts.
    const char* typeName;
    // Held as a QString by the row itself, because it is computed while the row is built and has
    // no literal behind it. For Axis it is enums::Axis::E, a piece that also occurs inside
    // typeName.
    QString valueTypeText; // the enumeration's name without "zor::"
    // Borrowed from the enum class, never owned by the row. The list must live as long as the
    // table, and copies of a row point to the same list.
    const QStringList* names;
    // Call this first: the leaf it returns is of the class that the six functions below expect.
    // The row stores a function and not a leaf, so it remains copyable, which filling a
    // std::vector from a braced list requires.
    std::unique_ptr<Leaf> (*make)(Param* parent, const QString& name);
    // Values cross this interface as plain int, so rows for different enumerations have identical
    // field types and fit into one vector. The pointers get, min, max and defaultValue share this
    // exact type, so swapping two of them in the initialiser would still compile.
    int (*get)(const Leaf& leaf);
    // Passes on the result of the leaf's setValue. It is the only function of the row that takes
    // an existing leaf as non-const.
    bool (*set)(Leaf& leaf, int value);
    // Asked of the leaf on each call and not stored in the row, so the answer can be compared with
    // the hand-written count instead of being derived from it.
    int (*min)(const Leaf& leaf);
    int (*max)(const Leaf& leaf);
    int (*defaultValue)(const Leaf& leaf);
    // Asks about a number without setting it, so a value such as count itself, 10 for Axis, can be
    // tried while the leaf keeps what it holds.
    bool (*isInRange)(const Leaf& leaf, int value);
};

// Bridges the gap between Leaf and the typed interface of LeafT<T>. Each T yields its own set of
// static functions, but their signatures do not mention T, so their addresses fit the pointers in
// EnumLeafRow. T has to offer EnumType, construction from an EnumType and value(); enumLeafRow
// also needs a static strings().
template <class T>
struct Typed
{
    using E = typename T::EnumType;
    // A static_cast makes no run-time check, so the leaf must really be a LeafT<T>, as one from
    // make of the same row is. Passing a leaf made by the Color row to a function of the Axis row
    // compiles but is undefined behaviour. The result refers to the same leaf and copies nothing.
    static const LeafT<T>& of(const Leaf& leaf) { return static_cast<const LeafT<T>&>(leaf); }
    // The concrete class is fixed by T here, while the caller sees only a Leaf. No initial value
    // is passed, so the new leaf starts with whatever LeafT<T> chooses when given just a parent
    // and a name.
    static std::unique_ptr<Leaf> make(Param* parent, const QString& name)
    {
        // The pointer to the derived class converts to one holding a Leaf. The caller owns the
        // leaf through it, also when a parent was given, so the leaf is destroyed together with
        // the returned pointer.
        return std::make_unique<LeafT<T>>(parent, name);
    }
    // Unwraps in steps: get() gives the wrapped value, value() gives the enumerator and the
    // explicit cast gives its number, so an enumerator numbered 3 comes back as 3. The explicit
    // int() works for scoped and unscoped enumerations alike.
    static int get(const Leaf& leaf) { return int(of(leaf).get().value()); }
    // Goes the opposite way to get: 3 becomes E(3), then a T, and that is handed to setValue.
    // Nothing here checks the number, so the handling of one beyond the enumeration is left to T
    // and LeafT. It casts by itself because of() returns a const reference, and it makes the same
    // demand on the class of the leaf.
    static bool set(Leaf& leaf, int value) { return static_cast<LeafT<T>&>(leaf).setValue(T(E(value))); }
    // The result is the number of an enumerator, converted as in get, and not a position in the
    // list of names.
    static int min(const Leaf& leaf) { return int(of(leaf).min().value()); }
    static int max(const Leaf& leaf) { return int(of(leaf).max().value()); }
    static int defaultValue(const Leaf& leaf) { return int(of(leaf).defaultValue().value()); }
    // Wraps the number exactly as set does, so for the same int both functions hand the leaf the
    // same T and their answers can be compared.
    static bool isInRange(const Leaf& leaf, int value) { return of(leaf).isInRange(T(E(value))); }
};

// T occurs in no parameter, so it cannot be deduced and must be spelled out in the call. The three
// arguments are copied into the row as they are. Nothing here compares them with T, so a mistyped
// count or name compiles and shows only when a user of the table checks it against the class.
template <class T>
EnumLeafRow enumLeafRow(const char* metaTypeName, int count, const char* typeName)
{
    using E = typename T::EnumType;
    // The values are matched to the fields by position, so a field added to EnumLeafRow or moved
    // within it needs the same change here. typeid is applied to the enumeration E, not to the
    // class T around it. For the names only the address of the list is kept, so strings().list()
    // has to return a reference to an object that lasts.
    return EnumLeafRow{metaTypeName,
                       count,
                       typeName,
                       demangleTypeName(typeid(E).name(), false),
                       &T::strings().list(),
                       &Typed<T>::make,
                       &Typed<T>::get,
                       &Typed<T>::set,
                       &Typed<T>::min,
                       &Typed<T>::max,
                       &Typed<T>::defaultValue,
                       &Typed<T>::isInRange};
}

// Uses Scope twice, once as a type and once as text through #Scope, so the template argument and
// the registered name cannot drift apart. ENUM_LEAF_ROW(Device::Type, 3, ...) becomes
// enumLeafRow<EnumValueOf<enums::Device::Type>>("zor::enums::Device::Type::E", 3, ...). The type
// name stays a separate argument and does not follow a change of Scope. The macro is undefined
// after the table, so it does not reach the including files.
#define ENUM_LEAF_ROW(Scope, count, typeName)                                                                          \
    enumLeafRow<EnumValueOf<enums::Scope>>("zor::enums::" #Scope "::E", count, typeName)

// A new enumeration needs its row added here by hand, as nothing collects them. Where a type name
// is split over several literals, the compiler joins them without a separator, so the space after
// a comma must stand inside one of the pieces, as in "(enums::WaveMode::E)2, ". The last row, for
// Averaging, calls enumLeafRow directly: its class is enums::Scan::Averaging::EClass and not an
// EnumValueOf, and its type name contains that class in place of the Enum<...> arguments and hence
// no count.
inline const std::vector<EnumLeafRow>& enumLeafRows()
{
    // Built once, when the function is first called, and C++ guards that first call against
    // concurrent threads. Demangling the names and asking the classes for their strings therefore
    // happen at that moment, not when the header is included. As the function is inline, all
    // source files of the program that include it share this one vector.
    static const std::vector<EnumLeafRow> rows = {
        ENUM_LEAF_ROW(Axis, 10, "param::LeafT<Enum<enums::Axis::E, (enums::Axis::E)10, &enums::Axis::strings> >"),
        ENUM_LEAF_ROW(CalibrationStatus, 4,
                      "param::LeafT<Enum<enums::CalibrationStatus::E, (enums::CalibrationStatus::E)4, "
                      "&enums::CalibrationStatus::strings> >"),
        ENUM_LEAF_ROW(ClockFrequency, 6,
                      "param::LeafT<Enum<enums::ClockFrequency::E, (enums::ClockFrequency::E)6, "
                      "&enums::ClockFrequency::strings> >"),
        ENUM_LEAF_ROW(Color, 14, "param::LeafT<Enum<enums::Color::E, (enums::Color::E)14, &enums::Color::strings> >"),
        ENUM_LEAF_ROW(
            CursorType, 17,
            "param::LeafT<Enum<enums::CursorType::E, (enums::CursorType::E)17, &enums::CursorType::strings> >"),
        ENUM_LEAF_ROW(DataResolution, 2,
                      "param::LeafT<Enum<enums::DataResolution::E, (enums::DataResolution::E)2, "
                      "&enums::DataResolution::strings> >"),
        ENUM_LEAF_ROW(Device::BatteryState, 8,
                      "param::LeafT<Enum<enums::Device::BatteryState::E, (enums::Device::BatteryState::E)8, "
                      "&enums::Device::BatteryState::strings> >"),
        ENUM_LEAF_ROW(
            Device::Type, 3,
            "param::LeafT<Enum<enums::Device::Type::E, (enums::Device::Type::E)3, &enums::Device::Type::strings> >"),
        ENUM_LEAF_ROW(Encoder::AxisId, 2,
                      "param::LeafT<Enum<enums::Encoder::AxisId::E, (enums::Encoder::AxisId::E)2, "
                      "&enums::Encoder::AxisId::strings> >"),
        ENUM_LEAF_ROW(Encoder::Coverage, 2,
                      "param::LeafT<Enum<enums::Encoder::Coverage::E, (enums::Encoder::Coverage::E)2, "
                      "&enums::Encoder::Coverage::strings> >"),
        ENUM_LEAF_ROW(Encoder::Setup, 3,
                      "param::LeafT<Enum<enums::Encoder::Setup::E, (enums::Encoder::Setup::E)3, "
                      "&enums::Encoder::Setup::strings> >"),
        ENUM_LEAF_ROW(Encoder::Trigger, 2,
                      "param::LeafT<Enum<enums::Encoder::Trigger::E, (enums::Encoder::Trigger::E)2, "
                      "&enums::Encoder::Trigger::strings> >"),
        ENUM_LEAF_ROW(
            Encoder::Type, 3,
            "param::LeafT<Enum<enums::Encoder::Type::E, (enums::Encoder::Type::E)3, &enums::Encoder::Type::strings> >"),
        ENUM_LEAF_ROW(GateAlarmState, 5,
                      "param::LeafT<Enum<enums::GateAlarmState::E, (enums::GateAlarmState::E)5, "
                      "&enums::GateAlarmState::strings> >"),
        ENUM_LEAF_ROW(GateTriggerReferenceType, 2,
                      "param::LeafT<Enum<enums::GateTriggerReferenceType::E, (enums::GateTriggerReferenceType::E)2, "
                      "&enums::GateTriggerReferenceType::strings> >"),
        ENUM_LEAF_ROW(Inspection::AlarmDestination, 4,
                      "param::LeafT<Enum<enums::Inspection::AlarmDestination::E, "
                      "(enums::Inspection::AlarmDestination::E)4, &enums::Inspection::AlarmDestination::strings> >"),
        ENUM_LEAF_ROW(Inspection::AnnotationDefectDetectMode, 2,
                      "param::LeafT<Enum<enums::Inspection::AnnotationDefectDetectMode::E, "
                      "(enums::Inspection::AnnotationDefectDetectMode::E)2, "
                      "&enums::Inspection::AnnotationDefectDetectMode::strings> >"),
        ENUM_LEAF_ROW(
            Inspection::EncodedAxisReference, 2,
            "param::LeafT<Enum<enums::Inspection::EncodedAxisReference::E, "
            "(enums::Inspection::EncodedAxisReference::E)2, &enums::Inspection::EncodedAxisReference::strings> >"),
        ENUM_LEAF_ROW(Inspection::IOConfigPreset, 2,
                      "param::LeafT<Enum<enums::Inspection::IOConfigPreset::E, "
                      "(enums::Inspection::IOConfigPreset::E)2, &enums::Inspection::IOConfigPreset::strings> >"),
        ENUM_LEAF_ROW(LWPeakPolarity, 2,
                      "param::LeafT<Enum<enums::LWPeakPolarity::E, (enums::LWPeakPolarity::E)2, "
                      "&enums::LWPeakPolarity::strings> >"),
        ENUM_LEAF_ROW(
            Model3D::BeamDivergenceCoefficient, 5,
            "param::LeafT<Enum<enums::Model3D::BeamDivergenceCoefficient::E, "
            "(enums::Model3D::BeamDivergenceCoefficient::E)5, &enums::Model3D::BeamDivergenceCoefficient::strings> >"),
        ENUM_LEAF_ROW(Model3D::DisplayMode, 8,
                      "param::LeafT<Enum<enums::Model3D::DisplayMode::E, (enums::Model3D::DisplayMode::E)8, "
                      "&enums::Model3D::DisplayMode::strings> >"),
        ENUM_LEAF_ROW(Model3D::ViewOrientation, 4,
                      "param::LeafT<Enum<enums::Model3D::ViewOrientation::E, (enums::Model3D::ViewOrientation::E)4, "
                      "&enums::Model3D::ViewOrientation::strings> >"),
        ENUM_LEAF_ROW(PAUT, 3, "param::LeafT<Enum<enums::PAUT::E, (enums::PAUT::E)3, &enums::PAUT::strings> >"),
        ENUM_LEAF_ROW(Part::Geometry, 3,
                      "param::LeafT<Enum<enums::Part::Geometry::E, (enums::Part::Geometry::E)3, "
                      "&enums::Part::Geometry::strings> >"),
        ENUM_LEAF_ROW(
            Part::Stream, 2,
            "param::LeafT<Enum<enums::Part::Stream::E, (enums::Part::Stream::E)2, &enums::Part::Stream::strings> >"),
        ENUM_LEAF_ROW(Prefs::AScanDisplayRange, 3,
                      "param::LeafT<Enum<enums::Prefs::AScanDisplayRange::E, (enums::Prefs::AScanDisplayRange::E)3, "
                      "&enums::Prefs::AScanDisplayRange::strings> >"),
        ENUM_LEAF_ROW(Prefs::BrowserFilter, 12,
                      "param::LeafT<Enum<enums::Prefs::BrowserFilter::E, (enums::Prefs::BrowserFilter::E)12, "
                      "&enums::Prefs::BrowserFilter::strings> >"),
        ENUM_LEAF_ROW(Prefs::BrowserOrder, 4,
                      "param::LeafT<Enum<enums::Prefs::BrowserOrder::E, (enums::Prefs::BrowserOrder::E)4, "
                      "&enums::Prefs::BrowserOrder::strings> >"),
        ENUM_LEAF_ROW(Prefs::CsvExportMode, 2,
                      "param::LeafT<Enum<enums::Prefs::CsvExportMode::E, (enums::Prefs::CsvExportMode::E)2, "
                      "&enums::Prefs::CsvExportMode::strings> >"),
        ENUM_LEAF_ROW(Prefs::DateFormat, 3,
                      "param::LeafT<Enum<enums::Prefs::DateFormat::E, (enums::Prefs::DateFormat::E)3, "
                      "&enums::Prefs::DateFormat::strings> >"),
        ENUM_LEAF_ROW(Prefs::Language, 10,
                      "param::LeafT<Enum<enums::Prefs::Language::E, (enums::Prefs::Language::E)10, "
                      "&enums::Prefs::Language::strings> >"),
        ENUM_LEAF_ROW(Prefs::NameGeneration, 3,
                      "param::LeafT<Enum<enums::Prefs::NameGeneration::E, (enums::Prefs::NameGeneration::E)3, "
                      "&enums::Prefs::NameGeneration::strings> >"),
        ENUM_LEAF_ROW(Prefs::ReportType, 2,
                      "param::LeafT<Enum<enums::Prefs::ReportType::E, (enums::Prefs::ReportType::E)2, "
                      "&enums::Prefs::ReportType::strings> >"),
        ENUM_LEAF_ROW(Prefs::UIPalette, 2,
                      "param::LeafT<Enum<enums::Prefs::UIPalette::E, (enums::Prefs::UIPalette::E)2, "
                      "&enums::Prefs::UIPalette::strings> >"),
        ENUM_LEAF_ROW(Prefs::UnitSystem, 2,
                      "param::LeafT<Enum<enums::Prefs::UnitSystem::E, (enums::Prefs::UnitSystem::E)2, "
                      "&enums::Prefs::UnitSystem::strings> >"),
        ENUM_LEAF_ROW(
            Probe::Class, 5,
            "param::LeafT<Enum<enums::Probe::Class::E, (enums::Probe::Class::E)5, &enums::Probe::Class::strings> >"),
        ENUM_LEAF_ROW(Probe::Connector, 5,
                      "param::LeafT<Enum<enums::Probe::Connector::E, (enums::Probe::Connector::E)5, "
                      "&enums::Probe::Connector::strings> >"),
        ENUM_LEAF_ROW(Probe::ElementLayout, 8,
                      "param::LeafT<Enum<enums::Probe::ElementLayout::E, (enums::Probe::ElementLayout::E)8, "
                      "&enums::Probe::ElementLayout::strings> >"),
        ENUM_LEAF_ROW(Probe::PulseType, 2,
                      "param::LeafT<Enum<enums::Probe::PulseType::E, (enums::Probe::PulseType::E)2, "
                      "&enums::Probe::PulseType::strings> >"),
        ENUM_LEAF_ROW(
            Probe::Shape, 3,
            "param::LeafT<Enum<enums::Probe::Shape::E, (enums::Probe::Shape::E)3, &enums::Probe::Shape::strings> >"),
        ENUM_LEAF_ROW(Probe::SlavePositionMode, 2,
                      "param::LeafT<Enum<enums::Probe::SlavePositionMode::E, (enums::Probe::SlavePositionMode::E)2, "
                      "&enums::Probe::SlavePositionMode::strings> >"),
        ENUM_LEAF_ROW(Probe::UserType, 5,
                      "param::LeafT<Enum<enums::Probe::UserType::E, (enums::Probe::UserType::E)5, "
                      "&enums::Probe::UserType::strings> >"),
        ENUM_LEAF_ROW(Scan::CurveType, 4,
                      "param::LeafT<Enum<enums::Scan::CurveType::E, (enums::Scan::CurveType::E)4, "
                      "&enums::Scan::CurveType::strings> >"),
        ENUM_LEAF_ROW(Scan::DGSRefType, 4,
                      "param::LeafT<Enum<enums::Scan::DGSRefType::E, (enums::Scan::DGSRefType::E)4, "
                      "&enums::Scan::DGSRefType::strings> >"),
        ENUM_LEAF_ROW(Scan::Focalisation, 6,
                      "param::LeafT<Enum<enums::Scan::Focalisation::E, (enums::Scan::Focalisation::E)6, "
                      "&enums::Scan::Focalisation::strings> >"),
        ENUM_LEAF_ROW(Scan::IftGateType, 3,
                      "param::LeafT<Enum<enums::Scan::IftGateType::E, (enums::Scan::IftGateType::E)3, "
                      "&enums::Scan::IftGateType::strings> >"),
        ENUM_LEAF_ROW(Scan::PRFControl, 2,
                      "param::LeafT<Enum<enums::Scan::PRFControl::E, (enums::Scan::PRFControl::E)2, "
                      "&enums::Scan::PRFControl::strings> >"),
        ENUM_LEAF_ROW(Scan::RejectMode, 3,
                      "param::LeafT<Enum<enums::Scan::RejectMode::E, (enums::Scan::RejectMode::E)3, "
                      "&enums::Scan::RejectMode::strings> >"),
        ENUM_LEAF_ROW(Scan::SignalRectification, 4,
                      "param::LeafT<Enum<enums::Scan::SignalRectification::E, (enums::Scan::SignalRectification::E)4, "
                      "&enums::Scan::SignalRectification::strings> >"),
        ENUM_LEAF_ROW(Scan::SignalReprocessing, 2,
                      "param::LeafT<Enum<enums::Scan::SignalReprocessing::E, (enums::Scan::SignalReprocessing::E)2, "
                      "&enums::Scan::SignalReprocessing::strings> >"),
        ENUM_LEAF_ROW(Scan::Smoothing, 4,
                      "param::LeafT<Enum<enums::Scan::Smoothing::E, (enums::Scan::Smoothing::E)4, "
                      "&enums::Scan::Smoothing::strings> >"),
        ENUM_LEAF_ROW(Scan::SubSampling, 9,
                      "param::LeafT<Enum<enums::Scan::SubSampling::E, (enums::Scan::SubSampling::E)9, "
                      "&enums::Scan::SubSampling::strings> >"),
        ENUM_LEAF_ROW(
            Scan::Type, 4,
            "param::LeafT<Enum<enums::Scan::Type::E, (enums::Scan::Type::E)4, &enums::Scan::Type::strings> >"),
        ENUM_LEAF_ROW(Scan::UserType, 7,
                      "param::LeafT<Enum<enums::Scan::UserType::E, (enums::Scan::UserType::E)7, "
                      "&enums::Scan::UserType::strings> >"),
        ENUM_LEAF_ROW(
            ScanDACUnits, 2,
            "param::LeafT<Enum<enums::ScanDACUnits::E, (enums::ScanDACUnits::E)2, &enums::ScanDACUnits::strings> >"),
        ENUM_LEAF_ROW(
            ScanDGSUnits, 3,
            "param::LeafT<Enum<enums::ScanDGSUnits::E, (enums::ScanDGSUnits::E)3, &enums::ScanDGSUnits::strings> >"),
        ENUM_LEAF_ROW(
            TravelMode, 4,
            "param::LeafT<Enum<enums::TravelMode::E, (enums::TravelMode::E)4, &enums::TravelMode::strings> >"),
        ENUM_LEAF_ROW(
            UserSignal, 7,
            "param::LeafT<Enum<enums::UserSignal::E, (enums::UserSignal::E)7, &enums::UserSignal::strings> >"),
        ENUM_LEAF_ROW(UserState, 4,
                      "param::LeafT<Enum<enums::UserState::E, (enums::UserState::E)4, &enums::UserState::strings> >"),
        ENUM_LEAF_ROW(
            View2dType, 47,
            "param::LeafT<Enum<enums::View2dType::E, (enums::View2dType::E)47, &enums::View2dType::strings> >"),
        ENUM_LEAF_ROW(ViewType, 3,
                      "param::LeafT<Enum<enums::ViewType::E, (enums::ViewType::E)3, &enums::ViewType::strings> >"),
        ENUM_LEAF_ROW(WaveMode, 2,
                      "param::LeafT<Enum<enums::WaveMode::E, (enums::WaveMode::E)2, &enums::WaveMode::strings> >"),
        ENUM_LEAF_ROW(Wedge::ContactSurface, 5,
                      "param::LeafT<Enum<enums::Wedge::ContactSurface::E, (enums::Wedge::ContactSurface::E)5, "
                      "&enums::Wedge::ContactSurface::strings> >"),
        ENUM_LEAF_ROW(
            Wedge::Type, 3,
            "param::LeafT<Enum<enums::Wedge::Type::E, (enums::Wedge::Type::E)3, &enums::Wedge::Type::strings> >"),
        ENUM_LEAF_ROW(Weld::BevelLocation, 4,
                      "param::LeafT<Enum<enums::Weld::BevelLocation::E, (enums::Weld::BevelLocation::E)4, "
                      "&enums::Weld::BevelLocation::strings> >"),
        ENUM_LEAF_ROW(Weld::Direction, 3,
                      "param::LeafT<Enum<enums::Weld::Direction::E, (enums::Weld::Direction::E)3, "
                      "&enums::Weld::Direction::strings> >"),
        ENUM_LEAF_ROW(
            Weld::Type, 7,
            "param::LeafT<Enum<enums::Weld::Type::E, (enums::Weld::Type::E)7, &enums::Weld::Type::strings> >"),
        ENUM_LEAF_ROW(viewoptions::DepthAmplitude, 2,
                      "param::LeafT<Enum<enums::viewoptions::DepthAmplitude::E, "
                      "(enums::viewoptions::DepthAmplitude::E)2, &enums::viewoptions::DepthAmplitude::strings> >"),
        ENUM_LEAF_ROW(viewoptions::DepthPath, 2,
                      "param::LeafT<Enum<enums::viewoptions::DepthPath::E, (enums::viewoptions::DepthPath::E)2, "
                      "&enums::viewoptions::DepthPath::strings> >"),
        ENUM_LEAF_ROW(
            viewoptions::EncodedScrollingMode, 2,
            "param::LeafT<Enum<enums::viewoptions::EncodedScrollingMode::E, "
            "(enums::viewoptions::EncodedScrollingMode::E)2, &enums::viewoptions::EncodedScrollingMode::strings> >"),
        ENUM_LEAF_ROW(viewoptions::Grids, 5,
                      "param::LeafT<Enum<enums::viewoptions::Grids::E, (enums::viewoptions::Grids::E)5, "
                      "&enums::viewoptions::Grids::strings> >"),
        ENUM_LEAF_ROW(viewoptions::LayoutPosition, 5,
                      "param::LeafT<Enum<enums::viewoptions::LayoutPosition::E, "
                      "(enums::viewoptions::LayoutPosition::E)5, &enums::viewoptions::LayoutPosition::strings> >"),
        ENUM_LEAF_ROW(viewoptions::Orientation, 4,
                      "param::LeafT<Enum<enums::viewoptions::Orientation::E, (enums::viewoptions::Orientation::E)4, "
                      "&enums::viewoptions::Orientation::strings> >"),
        ENUM_LEAF_ROW(viewoptions::PaletteAdjust, 2,
                      "param::LeafT<Enum<enums::viewoptions::PaletteAdjust::E, "
                      "(enums::viewoptions::PaletteAdjust::E)2, &enums::viewoptions::PaletteAdjust::strings> >"),
        ENUM_LEAF_ROW(viewoptions::Rulers, 12,
                      "param::LeafT<Enum<enums::viewoptions::Rulers::E, (enums::viewoptions::Rulers::E)12, "
                      "&enums::viewoptions::Rulers::strings> >"),
        ENUM_LEAF_ROW(viewoptions::ScrollingMode, 2,
                      "param::LeafT<Enum<enums::viewoptions::ScrollingMode::E, "
                      "(enums::viewoptions::ScrollingMode::E)2, &enums::viewoptions::ScrollingMode::strings> >"),
        ENUM_LEAF_ROW(wizard::ReferenceType, 3,
                      "param::LeafT<Enum<enums::wizard::ReferenceType::E, (enums::wizard::ReferenceType::E)3, "
                      "&enums::wizard::ReferenceType::strings> >"),
        ENUM_LEAF_ROW(wizard::TcgWizardType, 3,
                      "param::LeafT<Enum<enums::wizard::TcgWizardType::E, (enums::wizard::TcgWizardType::E)3, "
                      "&enums::wizard::TcgWizardType::strings> >"),
        ENUM_LEAF_ROW(wizard::VelocityReflector, 2,
                      "param::LeafT<Enum<enums::wizard::VelocityReflector::E, (enums::wizard::VelocityReflector::E)2, "
                      "&enums::wizard::VelocityReflector::strings> >"),
        enumLeafRow<enums::Scan::Averaging::EClass>("zor::enums::Scan::Averaging::E", 6,
                                                    "param::LeafT<enums::Scan::Averaging::EClass>"),
    };
    // Returned by reference, so no rows are copied. The vector is const and cannot grow, so
    // references and pointers to single rows stay valid until static objects are destroyed at
    // program exit.
    return rows;
}

#undef ENUM_LEAF_ROW

} // namespace zor::param::enumleaftest
