#pragma once

#include "views/class/HNCView.h"

// One frame of a phased-array scan without geometric correction: the beams along one image axis, the samples along
// the other, each pixel taking the sample that falls on it. The frame is the master cursor's.
class HNCSScan : public HNCView
{
    Q_OBJECT

public:
    HNCSScan(const QString& fileKey, const QString& scanId, const QString& masterCursorName);
    ~HNCSScan() override;

protected:
    void computeIndexScale() override;
    void horizontalLimits(float& start, float& end) const override;
    void verticalLimits(float& start, float& end) const override;
    void cursorPosToPixel(const zor::session::CursorPos* position, int& x, int& y, bool raw = false) override;
    QPoint dataToPixel(const int& column, const int& row) override;
    // Orientation 0-1 one row per beam, 2-3 one column per beam; above 3 the zeroed map.
    void clearBuffers() override;
    // In analysis the frame follows the master cursor's scan and index frames, which the analysis bars step.
    void subscribeToParamSys() override;
    // The master cursor's frame: its index frame times the frames of an index line, plus its scan frame.
    void fillReaderSettings(const zor::param::Transaction& transaction,
                            zor::datasource::ReaderSettings& settings) override;

private:
    // The focal laws, each owning the half law on either side, so that a pixel's law reads back as itself.
    void focalLawLimits(float& start, float& end) const;
};
