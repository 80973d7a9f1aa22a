#pragma once

#include "views/class/HView.h"

// The base of the live strip-chart views: every frame the pipeline delivers becomes one new line of the image (a
// column for orientation 0-1, a row for 2-3) and older lines move away, by the view's "scrollingMode" option:
// 0 "Stacking" writes at an advancing line and moves the picture back by half at the end, 1 "Smooth" moves the whole
// picture one line per frame with the newest line first; other values draw no lines. Lines are written unmirrored;
// the drawer mirrors orientations 1 and 3 when it shows them. No frame window, no zoom, no accumulation: the image
// is the only history. indexMap holds one entry per pixel of a line (image height for 0-1, width for 2-3).
// Each concrete view gives its axis limits and cursor pixels.
class HScrollingView : public HView
{
public:
    // The first construction flag is false: a scrolling view always shows live frames.
    HScrollingView(int viewType, const QString& fileKey, const QString& scanId, bool lockInScanArea,
                   const zor::cursor::Axis& firstAxis, const zor::cursor::Axis& secondAxis,
                   const QString& masterCursorName, const QList<zor::datasource::StepCreator*>& stepCreators);
    ~HScrollingView() override;

protected:
    // The stripe scale, which also returns writing to the first line.
    void computeIndexScale() override;
    void horizontalLimits(float& start, float& end) const override = 0;
    void verticalLimits(float& start, float& end) const override = 0;
    void cursorPosToPixel(const zor::session::CursorPos* position, int& x, int& y, bool raw = false) override = 0;
    QPoint dataToPixel(const int& column, const int& row) override;
    // Under the data-feed lock: the line sizes for the data, then one zero per pixel of a line.
    void clearBuffers() override;
    void createExtendedProperties() override;
    // 16-bit data only: the slice's colours.
    void addColouringCallback() override;
    // The scroll painter of the orientation and the scrolling mode.
    void addLineCallback() override;
    void addFinishCallback() override;

    // The limits of one direction of the picture: the frames in pixels across the lines, `lineLimits` along them,
    // as the orientation places them; orientations above 3 leave them.
    using LineLimits = void (*)(const ViewDataDims&, ViewState&, float&, float&);
    void scrollingLimits(bool horizontal, LineLimits lineLimits, float& start, float& end) const;

private:
    void createScrollingExtendedProperties();
};
