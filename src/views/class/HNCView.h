#pragma once

#include "views/class/HView.h"

namespace zor::config {
class CSVDoc;
}

// The base of the 2D views laid out along the acquisition order of the frames: a frame window that zooms and
// scrolls with the wheel, the mouse, the gestures and the frame's scroll requests, the per-pixel index map of its
// colouring, the scale record, and a rendering thread at high priority.
class HNCView : public HView
{
    Q_OBJECT

public:
    HNCView(int viewType, const QString& fileKey, const QString& scanId, bool encoded, bool lockInScanArea,
            const zor::cursor::Axis& firstAxis, const zor::cursor::Axis& secondAxis, const QString& masterCursorName,
            const QList<zor::datasource::StepCreator*>& stepCreators);
    ~HNCView() override;

    void start() override;

    // The frame under a pixel of the widget, within [firstFrame, firstFrame + frameQty].
    int frameAt(int x, int y) const;
    // Moves the window's first frame by delta frames, within 0 and its maximum; a locked start stays.
    void scrollFrames(int delta);
    // Zooms in (direction > 1) or out by 5 % keeping the frame under the pointer; an invalid zoom changes nothing.
    virtual void zoomAt(int frame, double direction);

    void mousePress(QWidget* widget, QMouseEvent* event) override;
    void mouseMove(QWidget* widget, QMouseEvent* event) override;
    void mouseRelease(QWidget* widget, QMouseEvent* event) override;
    void wheel(QWidget* widget, QWheelEvent* event) override;
    void pinch(QGesture* gesture) override;
    void pan(QGesture* gesture) override;
    bool isPanning() const { return mDragging; }

public Q_SLOTS:
    void updateParamSysRuntime() override;
    void subscribeToParamSys() override;

protected:
    void horizontalLimits(float& start, float& end) const override;
    void verticalLimits(float& start, float& end) const override;
    void clearBuffers() override;
    void paintOverlay(QPainter* painter) override;
    void scrollVertical(double delta) override;
    void scrollHorizontal(double delta) override;
    void createExtendedProperties() override;
    void addColouringCallback() override;
    void addFinishCallback() override;
    void orientationChanged(int orientation) override;

    // The reader replays frameQty frames of the index line the master cursor stands on, from the window's first
    // frame; an encoded file may also move the view to the cursor's encoder position.
    void fillIndexLineFrames(zor::datasource::ReaderSettings& settings, bool setEncoderPosition);
    // The frames fillIndexLineFrames hands the reader, [first, end); false while the master cursor has no point.
    bool indexLineFrames(long long& first, long long& end, double* index = nullptr, double* scan = nullptr);
    // An export of the view's rows covers the frames of the index line it shows, not the whole recording.
    void coverIndexLine(zor::config::CSVDoc& doc);
    // The reader replays every frame of the file in file order (the merged views); an encoded file moves the view
    // to the master cursor's encoder position.
    void fillEveryFrame(zor::datasource::ReaderSettings& settings);
    // The merged views' limits: the scan range along one direction and the index range with the exits along the
    // other; nothing when the file or scan is missing, or for orientations above 3.
    void mergedAxisLimits(bool horizontal, float& start, float& end) const;
    // After a critical update of the stripe views: the data layout, every stripe shown and the master's level.
    void relayStripes();

    bool isTurned() const { return mViewState.orientation == 2 || mViewState.orientation == 3; }
    // The views of one stripe of samples per frame (a column; a row when turned): the pixel of a sample of a frame
    // stripe, mirrored, and the index map of the stripes.
    QPoint frameStripePixel(int column, int row);
    void mapFrameStripes();

private:
    void createNCExtendedProperties();
};
