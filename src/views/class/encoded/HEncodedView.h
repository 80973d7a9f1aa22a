#pragma once

#include "views/class/HNCView.h"

// The base of the views laid out along encoder positions instead of frames: one stripe of the image per scan-axis
// position, drawn once the position's data came. It never zooms. Its buffers: indexMap holds one entry per image
// line across the stripes (the image height for orientation 0-1, the width for 2-3), positionPending one byte per
// scan position (non-zero until the position's data came), and the layout record's accumulation the samples of
// every position (sized by the derived bases' allocateAccumulation). A requested Record state empties the
// accumulation, so that the next acquisition starts on an empty picture.
class HEncodedView : public HNCView
{
    Q_OBJECT

public:
    HEncodedView(int viewType, const QString& fileKey, const QString& scanId, bool encoded, bool lockInScanArea,
                 const zor::cursor::Axis& firstAxis, const zor::cursor::Axis& secondAxis,
                 const QString& masterCursorName, const QList<zor::datasource::StepCreator*>& stepCreators);
    ~HEncodedView() override;

public Q_SLOTS:
    void updateParamSysState() override;
    // The new colours reach the positions already drawn, not only those still to come.
    void updatePalette() override;

protected:
    // Under the data-feed lock: the frame index map, then the stripe map and every position pending again.
    void clearBuffers() override;
    // 16-bit data only: the colours of the current position's samples.
    void addColouringCallback() override;
    // The band painter along the orientation's scan direction; nothing above orientation 3.
    void addLineCallback() override;

    // The encoder-axis limits of the encoded views: the index columns when both axes are encoded and the columns do
    // not follow the scan axis, the scan axis when they do; otherwise the limits stay.
    void encoderAxisLimits(float& start, float& end) const;
};
