#include "session/MoveProperties.h"

namespace zor::cursor {

MoveProperties::MoveProperties(const Axis& horizontal, const Axis& vertical, bool lockInScanArea, bool mirrorH,
                               bool mirrorV)
    : horizontal(horizontal)
    , vertical(vertical)
    , lockInScanArea(lockInScanArea)
    , mirrorH(mirrorH)
    , mirrorV(mirrorV)
{}

void MoveProperties::offsetHorizontal(session::CursorPos* position, double amount) const
{
    horizontal.offset(position, amount);
}

void MoveProperties::offsetVertical(session::CursorPos* position, double amount) const
{
    vertical.offset(position, amount);
}

const Axis& MoveProperties::axis(int which) const
{
    return which == 1 ? horizontal : vertical;
}

} // namespace zor::cursor
