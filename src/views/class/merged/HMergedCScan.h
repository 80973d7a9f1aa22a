#pragma once

#include "datasource/slice/SliceList.h"
#include "views/class/HCScanExtractionSettingsHandler.h"
#include "views/class/HNCView.h"

#include <QPointer>
#include <QString>

class QProgressDialog;

// One C-scan of a whole raster inspection: every pass of the file at its index-encoder position, the beams of a
// frame spread over the span of their exits, the larger magnitude winning where passes overlap. A conventional or
// TOFD scan gives one bucket a frame and is drawn once the file is cumulated. The export runs the file once more
// through a pipeline of its own, at one cell per beam and index frame.
class HMergedCScan : public HNCView
{
    Q_OBJECT

public:
    HMergedCScan(const QString& fileKey, const QString& scanId, const QString& masterCursorName);
    ~HMergedCScan() override;

    // The beam whose data the picture spreads under that pixel, at the point's index position.
    int beamUnderPixel(const zor::session::CursorPos& position, int x, int y) const override;
    // The index line (pass) whose band the picture shows at that pixel.
    bool indexPositionUnderPixel(int x, int y, double& index) const override;
    bool nextBeamAcross(double& index, int& beam, int towards) const override;
    int beamAtPixelOfLine(double index, int x, int y) const override;
    bool beamPixelOfLine(double index, int beam, int& pixel) const override;
    qint64 beamCellOfLine(double index, int beam) const override;
    bool spreadsBeamsOverExits() const override { return true; }

    QList<zor::cursor::AxisDescriptor> linkableAxes() const override;
    void subscribeToParamSys() override;
    // The cells across the index direction.
    int zoneResolution() const override { return mViewState.samplesPerLine; }
    bool isExporting() const { return mExporting; }
    QString depthModeRefusal() const override { return stripeDepthRefusal(); }
    using HView::exportToCSV;

public Q_SLOTS:
    // An empty name asks where, under "Merged C-Scan". Refused while an export runs.
    void exportToCSV(QString fileName) override;
    // The cumulated export; ignored when empty or when no export runs.
    void exportSliceList(zor::datasource::SliceList list);
    void slicesProcess(int processed);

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
    // The gates and the spreading of the beams, without touching the view's layout.
    void fillMergedExtractor(zor::datasource::ExtractorSettings& settings);
    void closeProgress();

    HCScanExtractionSettingsHandler mHandler;
    QPointer<QProgressDialog> mProgressDialog;
    QString mExportFileName;
    bool mExporting = false;
    // The running export's scan positions, and its cells of one index line (one per beam; 0: the image's cells).
    qint32 mExportPositions = 0;
    qint32 mExportBeams = 0;
};
