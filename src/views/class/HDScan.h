#pragma once

#include "views/class/HNCView.h"

// The D-scan of a recording: the A-scan of the beam under the data gate in every frame of the view's window, one
// column (orientation 2-3: one row) of samples per frame, along the sound path or, in depth mode, the depth. The
// beam follows the gate while the gate's first point lies in the scan area.
class HDScan : public HNCView
{
    Q_OBJECT

public:
    HDScan(const QString& fileKey, const QString& scanId, const QString& masterCursorName);
    ~HDScan() override;

    QList<zor::cursor::AxisDescriptor> linkableAxes() const override;
    // The orientation's axis; in depth mode a frame axis without encoder and a depth axis for the sound path.
    zor::cursor::Axis horizontalAxis() const override;
    zor::cursor::Axis verticalAxis() const override;
    using HView::exportToCSV;

public Q_SLOTS:
    // The amplitudes of the frames shown, with their depth row; an empty name asks where, under "D-scan".
    void exportToCSV(QString fileName) override;

protected:
    void computeIndexScale() override;
    void horizontalLimits(float& start, float& end) const override;
    void verticalLimits(float& start, float& end) const override;
    void cursorPosToPixel(const zor::session::CursorPos* position, int& x, int& y, bool raw = false) override;
    QPoint dataToPixel(const int& column, const int& row) override;
    // Under the data-feed lock: one stripe of samplesPerBeam per frame column (row).
    void clearBuffers() override;
    void addColouringCallback() override;
    void fillReaderSettings(const zor::param::Transaction& transaction,
                            zor::datasource::ReaderSettings& settings) override;
    void fillExtractorSettings(const zor::param::Transaction& transaction,
                               zor::datasource::ExtractorSettings& settings) override;
    void fillCumulatorSettings(const zor::param::Transaction& transaction,
                               zor::datasource::CumulatorSettings& settings) override;
};
