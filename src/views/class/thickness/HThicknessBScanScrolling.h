#pragma once

#include "views/class/scrolling/HScrollingView.h"
#include "views/class/thickness/ThicknessLines.h"

// The wall thickness of a live acquisition as a strip chart: every frame is one more line of the current beam's
// B-scan (or a blank line) and its four thickness values extend the lines from the previous frame; the lines
// scroll with the picture. Depth is shown; with a reference gate the depth axis counts from the reference echo.
class HThicknessBScanScrolling : public HScrollingView
{
    Q_OBJECT

public:
    HThicknessBScanScrolling(const QString& fileKey, const QString& scanId, const QString& masterCursorName);
    ~HThicknessBScanScrolling() override;

    QList<zor::cursor::AxisDescriptor> linkableAxes() const override;
    zor::cursor::Axis horizontalAxis() const override { return depthPathHorizontalAxis(); }
    zor::cursor::Axis verticalAxis() const override { return depthPathVerticalAxis(); }
    bool hasReferenceGate() const override { return mDataDims.thicknessGateSet; }
    bool showBScan() const { return mLines.showBScan(); }
    // The base subscription, then the gates and line options watched again.
    void subscribeToParamSys() override;

public Q_SLOTS:
    void updateParamSysBasic() override;
    // Under the data-feed lock.
    void updateParamSysCritical() override;
    // Re-registers the watched gates and options and asks for new settings; a reference gate that came or went
    // runs the critical update once.
    void reconnectGatesOptions();
    void changingBScanViewMode();

protected:
    // The stripe scale; the lines start again.
    void computeIndexScale() override;
    // The frames in pixels across the lines, the sample window's depth along them.
    void horizontalLimits(float& start, float& end) const override;
    void verticalLimits(float& start, float& end) const override;
    void cursorPosToPixel(const zor::session::CursorPos* position, int& x, int& y, bool raw = false) override;
    // Under the data-feed lock: the scrolling base's, then pixel i shows sample trunc(i x samplesPerBeam / n).
    void clearBuffers() override;
    // The B-scan's colours, or a blank line without it.
    void addColouringCallback() override;
    // The scroll painter, then the lines into the scrolled picture, under the grid.
    void addLineCallback() override;
    void fillExtractorSettings(const zor::param::Transaction& transaction,
                               zor::datasource::ExtractorSettings& settings) override;

private:
    static void depthLimits(const ViewDataDims& dims, ViewState& state, float& start, float& end);

    ThicknessLines mLines;
};
