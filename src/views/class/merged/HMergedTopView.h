#pragma once

#include "views/class/HNCView.h"

// The top view of a whole raster inspection: inside the zone of the master gate, each beam's envelope projected
// onto the index direction, every pass at its index-encoder position within the index travel and the exits' span,
// the larger magnitude winning where passes overlap.
class HMergedTopView : public HNCView
{
    Q_OBJECT

public:
    HMergedTopView(const QString& fileKey, const QString& scanId, const QString& masterCursorName);
    ~HMergedTopView() override;

    QList<zor::cursor::AxisDescriptor> linkableAxes() const override;
    void subscribeToParamSys() override;
    // The index position of the line whose pass the picture shows under that pixel; false beside every pass.
    bool indexPositionUnderPixel(int x, int y, double& index) const override;
    // The cells across the index direction.
    int zoneResolution() const override { return mViewState.samplesPerLine; }
    // The master gate's level in raw units, as the colouring thresholds it.
    qint16 rawAmplitudeThreshold() const { return mViewState.amplitudeThreshold; }

public Q_SLOTS:
    void updateParamSysCritical() override;

protected:
    void computeIndexScale() override;
    void horizontalLimits(float& start, float& end) const override;
    void verticalLimits(float& start, float& end) const override;
    void cursorPosToPixel(const zor::session::CursorPos* position, int& x, int& y, bool raw = false) override;
    QPoint dataToPixel(const int& column, const int& row) override;
    void addColouringCallback() override;
    void fillReaderSettings(const zor::param::Transaction& transaction,
                            zor::datasource::ReaderSettings& settings) override;
    void fillExtractorSettings(const zor::param::Transaction& transaction,
                               zor::datasource::ExtractorSettings& settings) override;
    void fillCumulatorSettings(const zor::param::Transaction& transaction,
                               zor::datasource::CumulatorSettings& settings) override;

private:
    // The last extractor settings cut the master box into stripes: a frame then gives no slice only without data.
    bool mBoxStripes = false;
};
