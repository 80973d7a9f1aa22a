/*
 * Numbers the reference, the curve method and the reflector that a calibration wizard works with,
 * each set counted from 0 and closed by its size.
 */
#pragma once

#include "param/enums/EnumStrings.h"

#include <QMetaType>

// Enumerations of the calibration wizards.

namespace zor::enums::wizard {

struct ReferenceType
{
    enum E : int { THICKNESS, RADIUS, DEPTH_SDH, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct TcgWizardType
{
    enum E : int { AUTOMATED, MANUAL, CONSTANT_DB, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct VelocityReflector
{
    // The value is one less than the ordinal: FIRST_REFLECTOR is 0 and SECOND_REFLECTOR is 1.
    enum E : int { FIRST_REFLECTOR, SECOND_REFLECTOR, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

} // namespace zor::enums::wizard

Q_DECLARE_METATYPE(zor::enums::wizard::ReferenceType::E)
Q_DECLARE_METATYPE(zor::enums::wizard::TcgWizardType::E)
Q_DECLARE_METATYPE(zor::enums::wizard::VelocityReflector::E)
