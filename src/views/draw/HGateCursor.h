#pragma once

#include "views/draw/HFreeHandCursor.h"

namespace zor::config {
class Scan;
}

// The ultrasonic gate of an A-scan: a segment along the sound path at the threshold level inside which the peak
// and the leading flank of every rendered beam are found. Point 0 carries the start and the level, point 1 the stop;
// the two levels are linked. It can follow the peak, moving itself and, adaptively, its level.
class HGateCursor : public HFreeHandCursor
{
    Q_OBJECT

public:
    HGateCursor(int layoutId, HView* view, const zor::cursor::MoveProperties& moveProperties,
                const zor::enums::CursorType::E& type);
    ~HGateCursor() override;

    QPoint mirrorStart() const { return mMirrorStart; }
    QPoint mirrorStop() const { return mMirrorStop; }

    void createDefaultLinks() override;
    void draw(QPainter* painter) override;
    // Places a gate never positioned: three per level at a quarter, a half and three quarters of the range.
    void updateGeometry() override;
    void setPosFromData() override;
    void calculatePeaks(const zor::datasource::SliceList& slices, const int& extractorType,
                        const int& cumulatorType) override;
    void stepAlongMoveAxis(bool forward) override;
    // A key step of a gate's end along the sound path stops at the other end and at the beam's recorded range.
    void moveByStep(int direction, int axis) override;
    // A gate (not an interface-following one) follows the pointer from where it was pressed: by its body both ends
    // along the sound path and the level across it, by an end square that end alone; an end never passes the other
    // and the gate never leaves its beam.
    void startMouseMove(int x, int y, int pointIndex) override;
    void mouseMoveTo(const int& part, int x, int y, int pointIndex) override;
    void Maximize(int, int) override {}
    void Minimize() override {}

public Q_SLOTS:
    void rebuildPosWidgets() override;
    // The base readings, then the gate's flank, threshold, ends, width, weld-rating and reflector-size readings.
    void rebuildMeasurementList() override;

protected:
    // The point's sample from its sound path (clamped to the beam): a move along the sound path writes the path,
    // while the pixels and the search read the sample.
    static void sampleFollowsPath(const zor::config::Scan& scan, zor::session::CursorPos& point);

    // The A-scan's pixels of the negated level at the start and the stop; set on an A-scan only.
    QPoint mMirrorStart;
    QPoint mMirrorStop;
    bool mMirrorSet = false;

private:
    // The press of a drag: its pixel and the gate's ends and level along the view's axes then.
    struct Grab
    {
        bool valid = false;
        QPoint press;
        double start = 0.0;
        double stop = 0.0;
        double level = 0.0;
    };
    Grab mGrab;
};
