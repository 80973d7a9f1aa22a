#pragma once

#include "views/draw/HGateCursor.h"

// The interface gate of an A-scan: the on-screen form of the scan's interface-trigger settings. It is placed in
// sound path from the scan's start, without the interface shift, from the start, range and threshold settings, and
// writes them back when the user moves it. Its search ignores the view's sample offset.
class HIFTGateCursor : public HGateCursor
{
    Q_OBJECT

public:
    HIFTGateCursor(int layoutId, HView* view, const zor::cursor::MoveProperties& moveProperties);
    ~HIFTGateCursor() override;

    bool isPlacedFromScan() const { return mPlacedFromScan; }
    bool isMovedByUser() const { return mMovedByUser; }

    void updateGeometry() override;
    void setPosFromData() override;
    void moveByStep(int direction, int axis) override;
    void stepAlongMoveAxis(bool forward) override;
    void startMouseMove(int x, int y, int pointIndex) override;
    void mouseMoveTo(const int& part, int x, int y, int pointIndex) override;
    void horizontalLimits(float& min, float& max) const override;
    void verticalLimits(float& min, float& max) const override;
    void pixelOfPosition(zor::session::CursorPos* position, int& x, int& y) override;
    void offsetHorizontal(zor::session::Cursor* cursor, zor::session::CursorPos* point, double amount) override;
    void offsetVertical(zor::session::Cursor* cursor, zor::session::CursorPos* point, double amount) override;

public Q_SLOTS:
    // Places the gate from the scan's interface-trigger settings.
    void iftParamChanged();

private:
    // Writes the points into the scan's settings that are unlocked and differ.
    void writeBackToScan();
    // What a dragged value along that direction needs to go from the view's shifted axis to the gate's raw one.
    double dragShift(bool horizontal) const;

    bool mPlacedFromScan = false;
    // False at first: a setting changed before the first refresh is shown, not overwritten by the first placement.
    bool mMovedByUser = false;
    // Set while the base drag runs: its amounts come from the view's interface-shifted axis.
    bool mDragging = false;
};
