#pragma once

#include "views/draw/HViewCursor.h"

#include <QRgb>
#include <QVector>

#include <atomic>

namespace zor::config {
class CurveList;
}

namespace zor::session {
class Gate;
}

// The base of the cursors that show a calibration curve of the view's scan for the beam of the view's data gate:
// the point markers and the selected point, the painting of one curve level, and the interface sample of scans
// with interface triggering. Tied to a session gate, so that a peak and a flank can be recorded for it.
class HCurveCursor : public HViewCursor
{
    Q_OBJECT

public:
    ~HCurveCursor() override;

    void draw(QPainter* painter) override;
    // Finds the interface sample; no peak.
    void calculatePeaks(const zor::datasource::SliceList& slices, const int& extractorType,
                        const int& cumulatorType) override;
    // Every press of the toggle selects the next point; the cursor is never whole-selected.
    void setLastPointActive(bool active) override;
    void moveByStep(int direction, int axis) override;
    void startMouseMove(int x, int y, int pointIndex) override;
    void Maximize(int x, int y) override;
    void Minimize() override;

    bool isCurveCursor() const { return true; }
    // Whether the curve may be edited from this cursor now.
    virtual bool isEditable() = 0;
    // The scan's list of the cursor's kind, or null; inside the caller's Transaction.
    virtual zor::config::CurveList* curveList() = 0;

    // Removes the selected point of the beam's curve while the view is in calibration and the curve editable, then
    // selects the point before it.
    void removeCurrentPoint();
    void selectNextPoint();
    void selectPreviousPoint();
    int currentPoint() const { return mCurrentPoint; }
    void setCurrentPoint(int index) { mCurrentPoint = index; }
    // The focal law of the data gate's first point; 0 when a parameter on the way is missing.
    int focalLaw() const;
    // The first gate of the file's session owned by this view, or null; inside the caller's Transaction.
    zor::session::Gate* referenceGate() const;
    void setActive(bool active) { mActive = active; }
    bool isActive() const { return mActive; }
    // Selecting the cursor selects its first point; leaving it, none.
    void setCurrent(bool current) override;
    int interfaceSample() const { return mInterfaceSample; }
    bool isIftCulling() const { return mIftCulling; }
    bool isRefreshNeeded() const { return mRefreshNeeded; }
    bool isInterpolated() const { return mInterpolated; }
    const QVector<QPoint>& markerPoints() const { return mMarkerPoints; }

public Q_SLOTS:
    void needToRefresh();

protected:
    HCurveCursor(int layoutId, HView* view, const zor::cursor::MoveProperties& moveProperties,
                 zor::enums::CursorType::E type);

    // One curve level: its markers, the current point's square when current, and the line through the points or
    // the separate line, dashed (or in pieces) for an interpolated curve.
    void drawCurve(QPainter* painter, const QVector<QPoint>& points, bool current, QRgb colour,
                   const QVector<QPoint>* line);

    bool mViewInCalibration = false;
    // Both threads touch these.
    std::atomic<bool> mActive{false};
    std::atomic<bool> mInterpolated{false};
    std::atomic<bool> mIftCulling{false};
    std::atomic<bool> mRefreshNeeded{true};
    std::atomic<int> mInterfaceSample{0};
    int mCurrentPoint = -1;
    QVector<QPoint> mMarkerPoints;
    QVector<QPoint> mCurrentPointPositions;
};
