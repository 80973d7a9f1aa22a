#pragma once

#include "param/enums/EnumStrings.h"

#include <QMetaType>

// The enumerations of the inspection's annotation table: how its columns step, what a row measures and how large
// the table is. Their names lists are built and registered at start-up with the other module lists.

namespace zor::enums::Inspection {

struct AnnotationColumnIncrement
{
    enum E : int { NONE, INDEX, SCAN, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct AnnotationMeasureType
{
    enum E : int { DEPTH, AMPLITUDE, LENGTH, HEIGHT, POSITION, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

struct AnnotationTableSize
{
    enum E : int { SMALL, MEDIUM, LARGE, FULL, _E_COUNT };
    ZOR_ENUM_STRINGS(E, strings)
};

} // namespace zor::enums::Inspection

Q_DECLARE_METATYPE(zor::enums::Inspection::AnnotationColumnIncrement::E)
Q_DECLARE_METATYPE(zor::enums::Inspection::AnnotationMeasureType::E)
Q_DECLARE_METATYPE(zor::enums::Inspection::AnnotationTableSize::E)
