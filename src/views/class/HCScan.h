#pragma once

#include "views/class/HCScanExtractionSettingsHandler.h"
#include "views/class/HNCView.h"

// The C-scan of a phased-array file: one gated value per beam and frame, the frames side by side, coloured by
// amplitude or, in depth mode, by the depth of the detection.
class HCScan : public HNCView
{
    Q_OBJECT

public:
    HCScan(const QString& fileKey, const QString& scanId, const QString& masterCursorName);
    ~HCScan() override;

    QList<zor::cursor::AxisDescriptor> linkableAxes() const override;
    void subscribeToParamSys() override;
    HCScanExtractionSettingsHandler& extractionSettingsHandler() { return mHandler; }
    // The axis across the beams: a sectorial scan's beams fan out from about one exit point, so across them a C-scan
    // reads each beam's refracted angle (its focal law), where a linear scan's beams stand side by side along X.
    static zor::cursor::Axis beamAxis(const QString& fileKey, const QString& scanId);
    QString depthModeRefusal() const override { return stripeDepthRefusal(); }
    using HView::exportToCSV;

public Q_SLOTS:
    // Amplitudes of the slices shown; in depth mode their depths, from the start path unless a reference gate is set.
    void exportToCSV(QString fileName) override;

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
    HCScanExtractionSettingsHandler mHandler;
};
