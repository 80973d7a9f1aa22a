#pragma once

#include "views/class/HNCView.h"

// The non-encoded top view of a phased-array file: each frame's data inside the measuring box projected onto the
// index (X) direction as one line of bucket stripes, the frames side by side.
class HTopView : public HNCView
{
    Q_OBJECT

public:
    HTopView(const QString& fileKey, const QString& scanId, const QString& masterCursorName);
    ~HTopView() override;

    QList<zor::cursor::AxisDescriptor> linkableAxes() const override;
    void subscribeToParamSys() override;
    // A cursor's cell across the box: one per stripe of the box.
    int zoneResolution() const override { return mViewState.samplesPerLine; }

    using HView::exportToCSV;

public Q_SLOTS:
    void updateParamSysCritical() override;
    // Amplitudes of the slices shown; in depth mode the top view's thickness grid.
    void exportToCSV(QString fileName) override;

protected:
    HTopView(int viewType, int projectionAxis, const QString& fileKey, const QString& scanId,
             const QString& masterCursorName);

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

    bool isEndView() const { return mViewType == 16; }

private:
    void frameAxisLimits(float& start, float& end) const;
    void projectionAxisLimits(float& start, float& end) const;
};
