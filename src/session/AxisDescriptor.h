#pragma once

#include "param/enums/EnumsView.h"

#include <QString>

namespace zor::cursor {

// One cursor axis a view offers for linking.
struct AxisDescriptor
{
    bool skip = false;
    enums::Axis::E axis = enums::Axis::X;
    // The data file's key under "files".
    QString fileKey;
    QString cursorName;
    int pointIndex = 0;
    int extra = 0;
};

} // namespace zor::cursor
