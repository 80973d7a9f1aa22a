/*
 * Lists the choices for encoders, alarms, annotations, operator levels and user signals as
 * integers counted from 0. A value is also a position in the names list, so an enumerator added in
 * the middle moves those after it, and its text has to go in at the same place.
 */
#pragma once

#include "param/enums/EnumStrings.h"

#include <QMetaType>

// Enumerations of the encoders, the inspection settings and the user signals.

namespace zor::enums::Encoder {

struct AxisId
{
    enum E : int { SCAN, INDEX, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct Setup
{
    enum E : int { TIME_BASED, SCAN_AXIS_ONLY, SCAN_AND_INDEX_AXES, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct Trigger
{
    enum E : int { GRID_POSITION, PRF, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct Type
{
    enum E : int { QUADRATURE, DIFFERENTIAL, MANUAL, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct AxisName
{
    // One numbering covers several naming schemes, from X at 0 to EAST at 14. The numbers hold for
    // this enumeration only: AXIAL is 5 here but 1 in Weld::Direction.
    enum E : int {
        X,
        Y,
        Z,
        UPSTREAM,
        DOWNSTREAM,
        AXIAL,
        CIRCUMFERENCE,
        LATITUDE,
        LONGITUDE,
        U,
        V,
        NORTH,
        SOUTH,
        WEST,
        EAST,
        _E_COUNT
    };
    ZOR_ENUM_STRINGS(E, strings)
};

struct Coverage
{
    enum E : int { SPOTS, SPAN, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

} // namespace zor::enums::Encoder

namespace zor::enums::Inspection {

struct IOConfigPreset
{
    enum E : int { ROLTRAK_2, CUSTOM, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct AlarmDestination
{
    // OFF is 0 here but 4 in GateAlarmState, so a test against 0 cannot be carried over.
    enum E : int { OFF, VISUAL, VISUAL_REMOTE, REMOTE, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct EncodedAxisReference
{
    enum E : int { WEDGE_REFERENCE, PART_REFERENCE, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct AnnotationDefectDetectMode
{
    // The order is the reverse of ScanDACUnits, where DB is 0 and PERCENT is 1; convert by name,
    // not by number.
    enum E : int { PERCENT, DB, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct OperatorQualification
{
    // NONE holds position 0, which puts LEVEL_I at 1 and PCN, the last, at 12.
    enum E : int {
        NONE,
        LEVEL_I,
        LEVEL_II,
        LEVEL_III,
        ACCP_LEVEL_II,
        ACCP_LEVEL_III,
        ASNT_NDT_LEVEL_III,
        CGSB,
        CNSC,
        CSWIP,
        EN_473,
        JSNDI,
        PCN,
        _E_COUNT
    };
    ZOR_ENUM_STRINGS(E, strings)
};

} // namespace zor::enums::Inspection

namespace zor::enums {

struct UserSignal
{
    // With NONE at 0, the value of a gate alarm equals its alarm number, 1 or 2.
    enum E : int { NONE, GATE_ALARM_1, GATE_ALARM_2, REJECT_STATE, RECORD_STATE, PULSE_TRIG, SCAN_TRIG, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

} // namespace zor::enums

// The order of these lines has no effect on the values, so it need not follow the order of the
// structs.
Q_DECLARE_METATYPE(zor::enums::Encoder::AxisId::E)
Q_DECLARE_METATYPE(zor::enums::Encoder::Setup::E)
Q_DECLARE_METATYPE(zor::enums::Encoder::Trigger::E)
Q_DECLARE_METATYPE(zor::enums::Encoder::Type::E)
Q_DECLARE_METATYPE(zor::enums::Encoder::AxisName::E)
Q_DECLARE_METATYPE(zor::enums::Inspection::IOConfigPreset::E)
Q_DECLARE_METATYPE(zor::enums::Inspection::AlarmDestination::E)
Q_DECLARE_METATYPE(zor::enums::Inspection::EncodedAxisReference::E)
Q_DECLARE_METATYPE(zor::enums::Inspection::AnnotationDefectDetectMode::E)
Q_DECLARE_METATYPE(zor::enums::UserSignal::E)
Q_DECLARE_METATYPE(zor::enums::Inspection::OperatorQualification::E)
Q_DECLARE_METATYPE(zor::enums::Encoder::Coverage::E)
