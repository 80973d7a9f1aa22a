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
};
