#pragma once

#include "param/enums/EnumsView.h"

#include <QColor>

#include <memory>

namespace zor::param {
class Leaf;
}

namespace zor::session {
class CursorPos;
}

namespace zor::cursor {

// What the depth axis asks of the view that shows a cursor: a value of the slice at an index, 0.0 for none.
class SliceValueSource
{
public:
    virtual ~SliceValueSource();
    virtual double sliceValue(int index) const = 0;
};

// The behaviour of one axis kind on a cursor position: which leaf holds its value, which leaf shows it, how two
// positions are linked on it and its smallest move.
class AxisImpl
{
public:
    AxisImpl(enums::Axis::E kind, double step, int color);
    virtual ~AxisImpl();
    virtual std::unique_ptr<AxisImpl> clone() const;

    enums::Axis::E type() const { return m_kind; }
    // The unit code of the axis's labels.
    virtual int valueType() const;
    virtual double value(session::CursorPos* position) const;
    virtual void setValue(session::CursorPos* position, double value) const;
    virtual param::Leaf* displayLeaf(session::CursorPos* position) const;
    virtual void link(session::CursorPos* a, session::CursorPos* b) const;
    // The smallest move along the axis at the position; 0 or less for none.
    virtual double step(const session::CursorPos* position) const;

    QColor color;
    bool hasLabels = true;
    bool secondFlag = false;

private:
    enums::Axis::E m_kind;
    double m_step;
};

// The metal-path axis: its step is one sample of the position's scan; linking joins the depth coordinates.
class AxisMP : public AxisImpl
{
public:
    AxisMP();
    std::unique_ptr<AxisImpl> clone() const override;
    double step(const session::CursorPos* position) const override;
};

// The depth axis: a non-zero slice value of the cursor's view stands for the depth.
class AxisZ : public AxisImpl
{
public:
    AxisZ();
    std::unique_ptr<AxisImpl> clone() const override;
    double value(session::CursorPos* position) const override;
};

// A copyable handle on one axis kind. Kinds 1 (Y) and 9 (Other) have no implementation: using such an axis on a
// position logs an error and changes nothing.
class Axis
{
public:
    explicit Axis(enums::Axis::E kind = enums::Axis::X);
    Axis(const Axis& other);
    Axis& operator=(const Axis& other);
    ~Axis();

    enums::Axis::E type() const;
    bool hasImplementation() const { return bool(m_impl); }
    int valueType() const;
    double value(session::CursorPos* position) const;
    void setValue(session::CursorPos* position, double value) const;
    param::Leaf* displayLeaf(session::CursorPos* position) const;
    // Links the two positions' leaves of this axis, in a transaction.
    void link(session::CursorPos* a, session::CursorPos* b) const;
    double step(const session::CursorPos* position) const;
    // Moves the position by the amount; a move shorter than one step is one step (a key's), 0 moves nothing. A
    // pointer's move (`wholeStep` false) goes by the amount, the value rounding to its nearest step.
    void offset(session::CursorPos* position, double amount, bool wholeStep = true) const;

    QColor color() const;
    QColor darkColor() const { return color().darker(200); }
    bool hasLabels() const;
    void setSecondFlag(bool flag);
    bool secondFlag() const;

private:
    bool usable(const char* operation) const;

    enums::Axis::E m_kind;
    std::unique_ptr<AxisImpl> m_impl;
};

} // namespace zor::cursor
