#pragma once

#include "views/class/scrolling/HScrollingView.h"

// The base of the scrolling views that reduce each slice to one line of bucket stripes (the scrolling top, end
// and C-scan views): the first axis is the scan encoder, the cursors are not locked in the scan area by default,
// each pixel of a line shows stripe trunc(i x samplesPerLine / n), and the data gate's level is the colouring
// threshold. Every measure update starts writing at the first line again.
class HScrollingStripe : public HScrollingView
{
    Q_OBJECT

public:
    HScrollingStripe(int viewType, const QString& fileKey, const QString& scanId, const zor::cursor::Axis& secondAxis,
                     const QString& masterCursorName, const QList<zor::datasource::StepCreator*>& stepCreators);
    ~HScrollingStripe() override;

public Q_SLOTS:
    // Under the data-feed lock: the base's critical update, then the measure update.
    void updateParamSysCritical() override;
    // Under the data-feed lock: the threshold from the data gate's level (kept when the gate has no point), the
    // scale and the buffers anew, then a render.
    void updateParamSysMeasure() override;

protected:
    // The scrolling base's, then the line's stripe map.
    void clearBuffers() override;
};
