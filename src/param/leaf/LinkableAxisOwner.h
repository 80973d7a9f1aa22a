#pragma once

#include <QString>

namespace zor::cursor {

// What a linkable axis leaf asks of the cursor position above it (zor::session::CursorPos implements it: the
// position's library stands above this one).
class LinkableAxisOwner
{
public:
    virtual ~LinkableAxisOwner();

    // -1 without a cursor.
    virtual int cursorLayoutId() const = 0;
    // -1 without a cursor, or when the position is not in the cursor's points.
    virtual int pointIndex() const = 0;
    // True without a cursor.
    virtual bool cursorWasPositioned() const = 0;
    virtual void setCursorWasPositioned(bool positioned) = 0;
    // Whether the cursor was placed along one coordinate (a zor::enums::Axis::E value): by default whenever it was
    // placed. A cursor whose view moves it along one coordinate of the plane places only that one; the others it
    // holds are its partners' to give.
    virtual bool cursorWasPositionedAlong(int axisType) const { return (void)axisType, cursorWasPositioned(); }
    // Whether both cursors use one scan (by the scans' object names).
    virtual bool checkIfSameScan(const LinkableAxisOwner& other) const = 0;
    // The help text of one of the position's coordinates.
    virtual QString coordinateHelp(const QString& name) const = 0;
};

} // namespace zor::cursor
