#pragma once

#include "views/class/scrolling/HScrollingView.h"

// The live strip chart of one beam's A-scan (view type 22, titled "D-Scan View"): one line of samples per frame,
// along the sound path or, with the Depth/Path option, the depth. The beam follows the master cursor's first point
// while that point lies in the scan area and stays where it was otherwise.
class HScrollingBScan : public HScrollingView
{
public:
    HScrollingBScan(const QString& fileKey, const QString& scanId, const QString& masterCursorName);
    ~HScrollingBScan() override;

    QList<zor::cursor::AxisDescriptor> linkableAxes() const override;
    zor::cursor::Axis horizontalAxis() const override;
    zor::cursor::Axis verticalAxis() const override;

protected:
    // The frame axis in pixels, the sound path of the samples shown.
    void horizontalLimits(float& start, float& end) const override;
    void verticalLimits(float& start, float& end) const override;
    void cursorPosToPixel(const zor::session::CursorPos* position, int& x, int& y, bool raw = false) override;
    // Under the data-feed lock: the scrolling base's, then pixel i shows sample trunc(i x samplesPerBeam / n).
    void clearBuffers() override;
    void fillExtractorSettings(const zor::param::Transaction& transaction,
                               zor::datasource::ExtractorSettings& settings) override;
};
