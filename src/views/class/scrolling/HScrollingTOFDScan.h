#pragma once

#include "views/class/scrolling/HScrollingView.h"

// The live strip chart of a TOFD scan's A-scan (view type 23, "TOFD View"): one line per frame, the samples along a
// depth axis that follows the TOFD time-to-depth law, so a cursor stands at the depth fraction the law gives, not
// linearly in time. Moving the lateral wave or changing the part's thickness runs the measure update.
class HScrollingTOFDScan : public HScrollingView
{
public:
    HScrollingTOFDScan(const QString& fileKey, const QString& scanId, const QString& masterCursorName);
    ~HScrollingTOFDScan() override;

    void subscribeToParamSys() override;
    QString addHyperbolicCursor(int layoutId) override;

protected:
    // The frame axis in pixels, the depths at the ends of the time window; a scan without the TOFD law leaves
    // the depth limits as they were.
    void horizontalLimits(float& start, float& end) const override;
    void verticalLimits(float& start, float& end) const override;
    // The point's scan frame across the frame axis and the TOFD law's fraction of its depth along the other; a
    // scan without the law, or a fraction that is not a number, leaves the pixel unchanged.
    void cursorPosToPixel(const zor::session::CursorPos* position, int& x, int& y, bool raw = false) override;
    // Under the data-feed lock: the scrolling base's, then pixel i shows sample trunc(i x samplesPerBeam / n).
    void clearBuffers() override;
};
