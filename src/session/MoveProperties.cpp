/*
 * Moves a cursor point along a view's two axes. When the axes are X and Z in either order, a move
 * becomes one new place for the point as a whole; otherwise each axis changes its own coordinate.
 * movesInThePlane makes that choice for the offsets and for setValues.
 */
#include "session/MoveProperties.h"

#include "param/Transaction.h"
#include "session/CursorPos.h"

namespace zor::cursor {

MoveProperties::MoveProperties(const Axis& horizontal, const Axis& vertical, bool lockInScanArea, bool mirrorH,
                               bool mirrorV)
    : horizontal(horizontal)
    , vertical(vertical)
    , lockInScanArea(lockInScanArea)
    , mirrorH(mirrorH)
    , mirrorV(mirrorV)
{}

bool MoveProperties::movesInThePlane() const
{
    const enums::Axis::E h = horizontal.type();
    const enums::Axis::E v = vertical.type();
    return (h == enums::Axis::X && v == enums::Axis::Z) || (h == enums::Axis::Z && v == enums::Axis::X);
}

namespace {

// The point's place with one or two of its X and Z coordinates replaced; the point then reads the beam under it.
void placeInPlane(session::CursorPos* position, const Axis* first, double a, const Axis* second, double b)
{
    param::Transaction guard;
    // All three coordinates are read first so that those not replaced keep their value: from (10,
    // 5, 3), an X of 12 gives (12, 5, 3).
    double where[3] = {position->scanCoordinate(0), position->scanCoordinate(1), position->scanCoordinate(2)};
    where[first->type() == enums::Axis::X ? 0 : 2] = a;
    if (second)
        where[second->type() == enums::Axis::X ? 0 : 2] = b;
    position->moveToPlace(where[0], where[1], where[2]);
}

} // namespace

void MoveProperties::offsetHorizontal(session::CursorPos* position, double amount, bool wholeStep) const
{
    // A null point or a zero amount is left to the axis to handle. On the in-plane path wholeStep
    // has no effect.
    if (!position || amount == 0.0 || !movesInThePlane()) {
        horizontal.offset(position, amount, wholeStep);
        return;
    }
    placeInPlane(position, &horizontal, horizontal.value(position) + amount, nullptr, 0.0);
}

void MoveProperties::offsetVertical(session::CursorPos* position, double amount, bool wholeStep) const
{
    if (!position || amount == 0.0 || !movesInThePlane()) {
        vertical.offset(position, amount, wholeStep);
        return;
    }
    placeInPlane(position, &vertical, vertical.value(position) + amount, nullptr, 0.0);
}

void MoveProperties::setValues(session::CursorPos* position, double h, double v) const
{
    if (!position)
        return;
    if (!movesInThePlane()) {
        horizontal.setValue(position, h);
        vertical.setValue(position, v);
        return;
    }
    // Both coordinates go in together, so the point is never placed at the new horizontal with the
    // old vertical.
    placeInPlane(position, &horizontal, h, &vertical, v);
}

const Axis& MoveProperties::axis(int which) const
{
    // Any value other than 1 selects the vertical axis.
    return which == 1 ? horizontal : vertical;
}

} // namespace zor::cursor
