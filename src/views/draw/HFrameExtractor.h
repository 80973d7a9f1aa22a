#pragma once

#include "views/draw/HViewCursor.h"

// Marks one position of the scan-encoder axis, the frame extracted views take, by a dashed line across the view.
// It moves along that axis only and publishes no readings; on a view with no scan-encoder axis it is neither drawn
// nor picked.
class HFrameExtractor : public HViewCursor
{
    Q_OBJECT

public:
    HFrameExtractor(int layoutId, HView* view, const zor::cursor::MoveProperties& axisFrame);
    ~HFrameExtractor() override;

    void draw(QPainter* painter) override;
    // The middle of the scan axis for a cursor never positioned.
    void updateGeometry() override;
    void setPosFromData() override;
    void stepAlongMoveAxis(bool forward) override;
    void Minimize() override {}

public Q_SLOTS:
    void rebuildMeasurementList() override;

private:
    // Which of the cursor's move axes is the scan encoder: 1 horizontal, 2 vertical, 0 neither.
    int scanEncoderAxis() const;
    // The views that place frames by their number (the D-scan) read the point's scan frame: on an encoded file it
    // follows the scan-encoder position, as the frame acquired there.
    void keepFrameAtScanPosition();
};
