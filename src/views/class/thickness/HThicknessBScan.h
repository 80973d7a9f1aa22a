#pragma once

#include "views/class/HNCView.h"
#include "views/class/thickness/ThicknessLines.h"

#include <memory>

// The wall thickness along the scan of a recording: per frame of the index line, the data gate's echo less the
// reference gate's (or the data gate's echo alone) on the current beam, and the least, greatest and mean over the
// beams, drawn as up to four coloured lines over the B-scan of the current beam or over an empty background.
// Depth is shown; with a reference gate the depth axis counts from the reference echo.
class HThicknessBScan : public HNCView
{
    Q_OBJECT

public:
    HThicknessBScan(const QString& fileKey, const QString& scanId, const QString& masterCursorName);
    ~HThicknessBScan() override;

    QList<zor::cursor::AxisDescriptor> linkableAxes() const override;
    zor::cursor::Axis horizontalAxis() const override;
    zor::cursor::Axis verticalAxis() const override;
    bool hasReferenceGate() const override { return mDataDims.thicknessGateSet; }
    // The thickness of the stored column as a depth in millimetres; 0 for none.
    double sliceValue(int index) const override;
    // The reference echo of a stored column over its samples: 0 beyond the columns or without a reference gate,
    // NaN for a column without a record.
    double columnReferenceOffset(int column) const;
    bool showBScan() const { return mLines.showBScan(); }
    using HView::exportToCSV;

public Q_SLOTS:
    void updateParamSysBasic() override;
    void updateParamSysCritical() override;
    // Re-registers the watched gates and options and asks for new settings; a reference gate that came or went
    // runs the critical update once.
    void reconnectGatesOptions();
    void changingBScanViewMode();
    // The stored columns' samples with their depth row; an empty name asks where, under "Thickness B-Scan".
    void exportToCSV(QString fileName) override;

protected:
    void computeIndexScale() override;
    void horizontalLimits(float& start, float& end) const override;
    void verticalLimits(float& start, float& end) const override;
    void cursorPosToPixel(const zor::session::CursorPos* position, int& x, int& y, bool raw = false) override;
    QPoint dataToPixel(const int& column, const int& row) override;
    void clearBuffers() override;
    void addClearCallback() override;
    void addColouringCallback() override;
    void addFinishCallback() override;
    void fillReaderSettings(const zor::param::Transaction& transaction,
                            zor::datasource::ReaderSettings& settings) override;
    void fillExtractorSettings(const zor::param::Transaction& transaction,
                               zor::datasource::ExtractorSettings& settings) override;
    void fillTransformerSettings(const zor::param::Transaction& transaction,
                                 zor::datasource::TransformerSettings& settings) override;
    void fillCumulatorSettings(const zor::param::Transaction& transaction,
                               zor::datasource::CumulatorSettings& settings) override;

private:
    zor::cursor::Axis shownAxis(const zor::cursor::Axis& axis) const;
    // The depth limits of the sampled range, from 0 with a reference gate.
    void depthLimits(float& start, float& end) const;

    ThicknessLines mLines;
};
