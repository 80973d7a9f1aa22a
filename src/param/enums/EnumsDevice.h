/*
 * Numbers the battery states and device types from 0, so that a value is also the position of its
 * text in the names list.
 */
#pragma once

#include "param/enums/EnumStrings.h"

#include <QMetaType>

// Enumerations of the acquisition devices.

namespace zor::enums::Device {

struct BatteryState
{
    enum E : int {
        UNKNOWN,
        CHARGING,
        DISCHARGING,
        EMPTY,
        FULLY_CHARGED,
        PENDING_CHARGE,
        PENDING_DISCHARGE,
        ABSENT,
        _E_COUNT
    };
    ZOR_ENUM_STRINGS(E, strings)
};

struct Type
{
    enum E : int { EMULATOR, HARDWARE, OFFLINE, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

} // namespace zor::enums::Device

// Stands outside the namespace because the macro specialises a Qt template.
Q_DECLARE_METATYPE(zor::enums::Device::BatteryState::E)
Q_DECLARE_METATYPE(zor::enums::Device::Type::E)
