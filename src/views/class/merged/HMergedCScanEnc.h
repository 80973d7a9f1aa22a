#pragma once

#include "views/class/HCScanExtractionSettingsHandler.h"
#include "views/class/encoded/HStripeViewEnc.h"

// The merged C-scan while an encoded acquisition runs: each frame's gate amplitudes, one bucket per beam, as the
// stripe of its scan position across the span of the beams' exits. A conventional or TOFD scan fills each
// position's band in one colour.
class HMergedCScanEnc : public HStripeViewEnc
{
    Q_OBJECT

public:
    HMergedCScanEnc(const QString& fileKey, const QString& scanId, const QString& masterCursorName);
    ~HMergedCScanEnc() override;

    // The beam whose data the picture spreads under that pixel, at the point's index position.
    int beamUnderPixel(const zor::session::CursorPos& position, int x, int y) const override;
    // The index line (pass) whose band the picture shows at that pixel.
    bool indexPositionUnderPixel(int x, int y, double& index) const override;
    bool nextBeamAcross(double& index, int& beam, int towards) const override;
    int beamAtPixelOfLine(double index, int x, int y) const override;
    bool beamPixelOfLine(double index, int beam, int& pixel) const override;

    QList<zor::cursor::AxisDescriptor> linkableAxes() const override { return {}; }
    void subscribeToParamSys() override;

protected:
    void computeIndexScale() override;
    void horizontalLimits(float& start, float& end) const override;
    void verticalLimits(float& start, float& end) const override;
    void cursorPosToPixel(const zor::session::CursorPos* position, int& x, int& y, bool raw = false) override;
    QPoint dataToPixel(const int& column, const int& row) override;
    void addColouringCallback() override;
    void addLineCallback() override;
    void fillExtractorSettings(const zor::param::Transaction& transaction,
                               zor::datasource::ExtractorSettings& settings) override;
    // Every index line keeps its positions: the picture holds a band per line, which a resize or a turn draws
    // again from what was held.
    void addPrepareCallback() override;
    void allocateAccumulation() override;

private:
    // The encoded lines' layout, keeping what every line held when the size stays.
    void dataSizeChangedEveryIndexLine();
    long long heldPositions() const;

    HCScanExtractionSettingsHandler mHandler;
};
