/*
 * Turns lists of enumerations into code by the X-macro pattern: a list macro takes the name of
 * another macro and applies it to each pair of scope and count. This header runs the joined list
 * twice, first to check every count at compile time, then to declare every leaf extern, so that
 * including units don't instantiate the members themselves. A unit then runs its own group with a
 * macro that writes the explicit instantiation, as LeafTEnumGeometry.cpp does. Scopes are written
 * relative to zor::enums, so the applied macro has to put enums:: in front. An enumeration that is
 * listed but instantiated by no unit compiles and then fails at link time.
 */
#pragma once

// The leaves of enumerated values: LeafT<Enum<E, N, &strings>> for every enumeration that a parameter holds, and
// LeafT<Scan::Averaging::EClass>. Their members are LeafT's own (LeafTImpl.h); the instances are compiled once, in
// the LeafTEnum*.cpp units, one group of enumerations per unit.

#include "param/enums/AveragingEClass.h"
#include "param/enums/Enum.h"
#include "param/enums/Enums.h"
#include "param/leaf/LeafT.h"

namespace zor::param {

// The value type of the leaves of one enumeration: Scope is the struct of zor::enums that holds E and strings.
template <class Scope>
using EnumValueOf = Enum<typename Scope::E, Scope::E::_E_COUNT, &Scope::strings>;

// Being an alias, this names the same type as the extern declarations below, so its users link
// against the instance compiled in the group's unit. The address of strings is part of the type:
// two scopes that shared an E but had different name lists would give two unrelated leaf types.
template <class Scope>
using EnumLeafT = LeafT<EnumValueOf<Scope>>;

// The enumerations with leaves, with their number of values, by the unit that compiles them.
#define ZOR_LEAF_ENUMS_DEVICE_WIZARD(X)                                                                                \
    X(Device::BatteryState, 8)                                                                                         \
    X(Device::Type, 3)                                                                                                 \
    X(wizard::ReferenceType, 3)                                                                                        \
    X(wizard::TcgWizardType, 3)                                                                                        \
    X(wizard::VelocityReflector, 2)

// For LeafTEnumGeometry.cpp the entry X(Probe::Class, 5) becomes "template class
// LeafT<EnumValueOf<enums::Probe::Class>>;". The number plays no part there, because EnumValueOf
// takes _E_COUNT itself. The leaf then allows the values 0 to 4, since its built-in maximum is the
// count less one.
#define ZOR_LEAF_ENUMS_GEOMETRY(X)                                                                                     \
    X(Part::Geometry, 3)                                                                                               \
    X(Part::Stream, 2)                                                                                                 \
    X(Probe::Class, 5)                                                                                                 \
    X(Probe::Connector, 5)                                                                                             \
    X(Probe::ElementLayout, 8)                                                                                         \
    X(Probe::PulseType, 2)                                                                                             \
    X(Probe::Shape, 3)                                                                                                 \
    X(Probe::SlavePositionMode, 2)                                                                                     \
    X(Probe::UserType, 5)                                                                                              \
    X(Wedge::ContactSurface, 5)                                                                                        \
    X(Wedge::Type, 3)                                                                                                  \
    X(Weld::BevelLocation, 4)                                                                                          \
    X(Weld::Direction, 3)                                                                                              \
    X(Weld::Type, 7)

// A scope may be nested, as Encoder::Type is, or stand directly in zor::enums, as UserSignal does;
// both work because the applied macro only writes enums:: before it. With a count of 2,
// Encoder::AxisId accepts the unsigned variants 0 and 1, and enumFromVariant refuses 2.
#define ZOR_LEAF_ENUMS_INSPECTION(X)                                                                                   \
    X(Encoder::AxisId, 2)                                                                                              \
    X(Encoder::Coverage, 2)                                                                                            \
    X(Encoder::Setup, 3)                                                                                               \
    X(Encoder::Trigger, 2)                                                                                             \
    X(Encoder::Type, 3)                                                                                                \
    X(Inspection::AlarmDestination, 4)                                                                                 \
    X(Inspection::AnnotationDefectDetectMode, 2)                                                                       \
    X(Inspection::EncodedAxisReference, 2)                                                                             \
    X(Inspection::IOConfigPreset, 2)                                                                                   \
    X(UserSignal, 7)

// When an enumeration grows, its entry must follow: if the _E_COUNT of Prefs::Language became 11,
// the check below would stop the build until the 10 here was raised. Its list of names has to grow
// at the same position too, because enumFromName takes the index of a name in that list as the
// value.
#define ZOR_LEAF_ENUMS_PREFS(X)                                                                                        \
    X(Prefs::AScanDisplayRange, 3)                                                                                     \
    X(Prefs::BrowserFilter, 12)                                                                                        \
    X(Prefs::BrowserOrder, 4)                                                                                          \
    X(Prefs::CsvExportMode, 2)                                                                                         \
    X(Prefs::DateFormat, 3)                                                                                            \
    X(Prefs::Language, 10)                                                                                             \
    X(Prefs::NameGeneration, 3)                                                                                        \
    X(Prefs::ReportType, 2)                                                                                            \
    X(Prefs::UIPalette, 2)                                                                                             \
    X(Prefs::UnitSystem, 2)

// Entries are separated by nothing but space, so the applied macro must bring its own semicolon.
// An enumeration belongs in one group only: in two, it would be explicitly instantiated by two
// units, which the language forbids. A repeated extern declaration would not reveal this, since
// those may be repeated.
#define ZOR_LEAF_ENUMS_SCAN_COMMON(X)                                                                                  \
    X(CalibrationStatus, 4)                                                                                            \
    X(ClockFrequency, 6)                                                                                               \
    X(DataResolution, 2)                                                                                               \
    X(GateAlarmState, 5)                                                                                               \
    X(GateTriggerReferenceType, 2)                                                                                     \
    X(LWPeakPolarity, 2)                                                                                               \
    X(PAUT, 3)                                                                                                         \
    X(ScanDACUnits, 2)                                                                                                 \
    X(ScanDGSUnits, 3)                                                                                                 \
    X(TravelMode, 4)                                                                                                   \
    X(WaveMode, 2)

// Scan::Averaging::EClass cannot be an entry here, since it is itself the value type of its leaf
// and is not built from a scope by EnumValueOf. It therefore has its own extern declaration at the
// end of this header and passes through none of the count checks.
#define ZOR_LEAF_ENUMS_SCAN(X)                                                                                         \
    X(Scan::CurveType, 4)                                                                                              \
    X(Scan::DGSRefType, 4)                                                                                             \
    X(Scan::Focalisation, 6)                                                                                           \
    X(Scan::IftGateType, 3)                                                                                            \
    X(Scan::PRFControl, 2)                                                                                             \
    X(Scan::RejectMode, 3)                                                                                             \
    X(Scan::SignalRectification, 4)                                                                                    \
    X(Scan::SignalReprocessing, 2)                                                                                     \
    X(Scan::Smoothing, 4)                                                                                              \
    X(Scan::SubSampling, 9)                                                                                            \
    X(Scan::Type, 4)                                                                                                   \
    X(Scan::UserType, 7)

// The count also sets how many choices a leaf offers: enumChoices makes one pair of name and value
// for each number below it, so View2dType gives 47 choices, for the values 0 to 46. The list is
// built once per value type and shared by its leaves.
#define ZOR_LEAF_ENUMS_VIEW(X)                                                                                         \
    X(Axis, 10)                                                                                                        \
    X(Color, 14)                                                                                                       \
    X(CursorType, 17)                                                                                                  \
    X(Model3D::BeamDivergenceCoefficient, 5)                                                                           \
    X(Model3D::DisplayMode, 8)                                                                                         \
    X(Model3D::ViewOrientation, 4)                                                                                     \
    X(UserState, 4)                                                                                                    \
    X(View2dType, 47)                                                                                                  \
    X(ViewType, 3)

// The scope of an entry also serves as text: the count check turns it into a string with #Scope,
// so a wrong number for Grids is reported as "viewoptions::Grids has another number of values".
// That is why entries are written with the qualified name, without any alias.
#define ZOR_LEAF_ENUMS_VIEW_OPTIONS(X)                                                                                 \
    X(viewoptions::DepthAmplitude, 2)                                                                                  \
    X(viewoptions::DepthPath, 2)                                                                                       \
    X(viewoptions::EncodedScrollingMode, 2)                                                                            \
    X(viewoptions::Grids, 5)                                                                                           \
    X(viewoptions::LayoutPosition, 5)                                                                                  \
    X(viewoptions::Orientation, 4)                                                                                     \
    X(viewoptions::PaletteAdjust, 2)                                                                                   \
    X(viewoptions::Rulers, 12)                                                                                         \
    X(viewoptions::ScrollingMode, 2)
// A new group must be added here as well as to a unit. Left out, its leaves would still compile,
// but their counts would go unchecked and no extern declaration would tell other units that the
// instance exists. The group macros are looked up when this one is used, so they only have to be
// defined before that point.
#define ZOR_LEAF_ENUMS(X)                                                                                              \
    ZOR_LEAF_ENUMS_DEVICE_WIZARD(X)                                                                                    \
    ZOR_LEAF_ENUMS_GEOMETRY(X)                                                                                         \
    ZOR_LEAF_ENUMS_INSPECTION(X)                                                                                       \
    ZOR_LEAF_ENUMS_PREFS(X)                                                                                            \
    ZOR_LEAF_ENUMS_SCAN_COMMON(X)                                                                                      \
    ZOR_LEAF_ENUMS_SCAN(X)                                                                                             \
    ZOR_LEAF_ENUMS_VIEW(X)                                                                                             \
    ZOR_LEAF_ENUMS_VIEW_OPTIONS(X)

// The count in the list is the count of the enumeration: a leaf's maximum and type name follow from it.
#define ZOR_LEAF_ENUM_CHECK_COUNT(Scope, count)                                                                        \
    static_assert(int(enums::Scope::E::_E_COUNT) == (count), #Scope " has another number of values");
// Makes one static_assert per entry, evaluated in every unit that includes this header. This is
// the one use of the count argument: the extern and instance macros accept it and ignore it, so
// without this pass a stale number would go unnoticed. The lookup of enums::Scope relies on
// standing inside namespace zor, where enums means zor::enums.
ZOR_LEAF_ENUMS(ZOR_LEAF_ENUM_CHECK_COUNT)
#undef ZOR_LEAF_ENUM_CHECK_COUNT

#define ZOR_LEAF_ENUM_EXTERN(Scope, count) extern template class LeafT<EnumValueOf<enums::Scope>>;
ZOR_LEAF_ENUMS(ZOR_LEAF_ENUM_EXTERN)
#undef ZOR_LEAF_ENUM_EXTERN
extern template class LeafT<enums::Scan::Averaging::EClass>;

} // namespace zor::param
