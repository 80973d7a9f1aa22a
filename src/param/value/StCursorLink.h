#pragma once

#include <QtGlobal>

namespace zor::cursor {

// One link between the axis leaves of two cursors, as a view layout keeps it.
struct StCursorLink
{
    qint32 cursorLayoutId = -1;         // the cursor that owns the leaf's position (-1: none)
    qint32 pointIndex = -1;             // the position's index in that cursor's points (-1: not found)
    qint32 previousCursorLayoutId = -1; // the same for the previous leaf of the chain
    qint32 previousPointIndex = -1;
    qint32 axisType = 0; // a zor::enums::Axis::E value
};

} // namespace zor::cursor
