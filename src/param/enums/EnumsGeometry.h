/*
 * Gives the part, probe, wedge and weld choices consecutive numbers from 0, each enumeration
 * inside a struct that also declares its names list. The struct keeps equal enumerators apart, so
 * Wedge::Type::NONE and Weld::Type::NONE can coexist. The declarations at the end make the
 * enumerations known to Qt's meta-type system, so that a QVariant can hold them.
 */
#pragma once

#include "param/enums/EnumStrings.h"

#include <QMetaType>

// Enumerations of the part, probe, wedge and weld geometry.

namespace zor::enums::Part {

struct Geometry
{
    enum E : int { PLATE, OUTSIDE_PIPE, INSIDE_PIPE, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct Stream
{
    enum E : int { UP_STREAM, DOWN_STREAM, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

} // namespace zor::enums::Part

namespace zor::enums::Probe {

struct Connector
{
    enum E : int { PHASED_ARRAY, CH_A_TX_RX, CH_A_RX, CH_B_TX_RX, CH_B_RX, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct ElementLayout
{
    // The corners repeat every four values: value % 4 gives the corner, and values from 4 up are
    // the column layouts. TOP_RIGHT_COLUMN is 7, so its corner is 3, as for TOP_RIGHT_ROW.
    enum E : int {
        BOTTOM_LEFT_ROW,
        BOTTOM_RIGHT_ROW,
        TOP_LEFT_ROW,
        TOP_RIGHT_ROW,
        BOTTOM_LEFT_COLUMN,
        BOTTOM_RIGHT_COLUMN,
        TOP_LEFT_COLUMN,
        TOP_RIGHT_COLUMN,
        _E_COUNT
    };
    ZOR_ENUM_STRINGS(E, strings)
};

struct Class
{
    enum E : int { PROBE, PROBE_1D, PROBE_2D, PROBE_MONO, PROBE_MONO_CIRCULAR, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct UserType
{
    enum E : int { PHASED_ARRAY_1D, PHASED_ARRAY_2D, MONO_CIRCULAR, MONO_SQUARE, DUAL_CRYSTAL, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct Shape
{
    enum E : int { RECTANGULAR, CIRCULAR, WHEEL, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct PulseType
{
    enum E : int { SPIKE, SQUARE_WAVE, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct SlavePositionMode
{
    // FACING is 0 here but 1 in Wedge::Configuration, so a cast between the two would swap the
    // meanings.
    enum E : int { FACING, SIDER, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

} // namespace zor::enums::Probe

namespace zor::enums::Wedge {

struct Type
{
    enum E : int { NONE, ANGULAR, FLAT, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct Configuration
{
    enum E : int { SIDERS, FACING, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct ContactSurface
{
    enum E : int { PLANAR, AXIAL_CONCAVE, CIRCUMFERENCE_CONCAVE, AXIAL_CONVEX, CIRCUMFERENCE_CONVEX, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

} // namespace zor::enums::Wedge

namespace zor::enums::Weld {

struct Type
{
    // NONE takes 0, so the bevel shapes run from 1 to 6 and _E_COUNT is 7.
    enum E : int { NONE, SINGLE_V, DOUBLE_V, CUSTOM_V_BEVEL, SINGLE_U, DOUBLE_U, CUSTOM_U_J, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct Direction
{
    enum E : int { NONE, AXIAL, CIRCUMFERENCE, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct BevelLocation
{
    // The corner order differs from ElementLayout: 0 is TOP_LEFT here and BOTTOM_LEFT_ROW there.
    enum E : int { TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

} // namespace zor::enums::Weld

// Several structs share a short name such as Type, so each line needs the full path to pick the
// right one.
Q_DECLARE_METATYPE(zor::enums::Part::Geometry::E)
Q_DECLARE_METATYPE(zor::enums::Part::Stream::E)
Q_DECLARE_METATYPE(zor::enums::Probe::Connector::E)
Q_DECLARE_METATYPE(zor::enums::Probe::ElementLayout::E)
Q_DECLARE_METATYPE(zor::enums::Probe::Class::E)
Q_DECLARE_METATYPE(zor::enums::Probe::UserType::E)
Q_DECLARE_METATYPE(zor::enums::Probe::Shape::E)
Q_DECLARE_METATYPE(zor::enums::Probe::PulseType::E)
Q_DECLARE_METATYPE(zor::enums::Probe::SlavePositionMode::E)
Q_DECLARE_METATYPE(zor::enums::Wedge::Type::E)
Q_DECLARE_METATYPE(zor::enums::Wedge::Configuration::E)
Q_DECLARE_METATYPE(zor::enums::Wedge::ContactSurface::E)
Q_DECLARE_METATYPE(zor::enums::Weld::Type::E)
Q_DECLARE_METATYPE(zor::enums::Weld::Direction::E)
Q_DECLARE_METATYPE(zor::enums::Weld::BevelLocation::E)
