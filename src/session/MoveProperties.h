#pragma once

#include "session/Axis.h"

namespace zor::cursor {

// How a cursor moves: its horizontal and vertical axes, the lock-in-scan-area default and whether the screen axes
// are mirrored.
class MoveProperties
{
public:
    MoveProperties(const Axis& horizontal = Axis(enums::Axis::X), const Axis& vertical = Axis(enums::Axis::Z),
                   bool lockInScanArea = false, bool mirrorH = false, bool mirrorV = false);

    // On the plane of X and Z a point moves to a place and reads the beam under it; on other axes each axis moves
    // the point along itself, by one step at least unless `wholeStep` is false (Axis::offset).
    void offsetHorizontal(session::CursorPos* position, double amount, bool wholeStep = true) const;
    void offsetVertical(session::CursorPos* position, double amount, bool wholeStep = true) const;
    // Both axes' values at once.
    void setValues(session::CursorPos* position, double horizontal, double vertical) const;
    bool movesInThePlane() const;
    // 1 the horizontal axis, any other the vertical one.
    const Axis& axis(int which) const;

    Axis horizontal;
    Axis vertical;
    bool lockInScanArea;
    bool mirrorH;
    bool mirrorV;
};

} // namespace zor::cursor
