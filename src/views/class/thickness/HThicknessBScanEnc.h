#pragma once

#include "views/class/encoded/HSinglePassEncodedView.h"
#include "views/class/thickness/ThicknessLines.h"

// The wall thickness along the scan of an encoded live acquisition: each encoder position's slice is placed in its
// column once and its four thickness values extend the lines from the previous position, over the current beam's
// B-scan or over an empty background. Depth is shown; with a reference gate the depth axis counts from the
// reference echo.
class HThicknessBScanEnc : public HSinglePassEncodedView
{
    Q_OBJECT

public:
    HThicknessBScanEnc(const QString& fileKey, const QString& scanId, const QString& masterCursorName);
    ~HThicknessBScanEnc() override;

    QList<zor::cursor::AxisDescriptor> linkableAxes() const override;
    zor::cursor::Axis horizontalAxis() const override { return depthPathHorizontalAxis(); }
    zor::cursor::Axis verticalAxis() const override { return depthPathVerticalAxis(); }
    bool hasReferenceGate() const override { return mDataDims.thicknessGateSet; }
    bool showBScan() const { return mLines.showBScan(); }
    // The base subscription, then the gates and line options watched again.
    void subscribeToParamSys() override;

public Q_SLOTS:
    void updateParamSysBasic() override;
    // Under the data-feed lock.
    void updateParamSysCritical() override;
    // Re-registers the watched gates and options and asks for new settings; a reference gate that came or went
    // runs the critical update once.
    void reconnectGatesOptions();
    void changingBScanViewMode();

protected:
    void computeIndexScale() override;
    void horizontalLimits(float& start, float& end) const override;
    void verticalLimits(float& start, float& end) const override;
    void cursorPosToPixel(const zor::session::CursorPos* position, int& x, int& y, bool raw = false) override;
    QPoint dataToPixel(const int& column, const int& row) override;
    // Under the data-feed lock: the single-pass maps, each position's first pixel, then the data size.
    void clearBuffers() override;
    void addPrepareCallback() override;
    void addColouringCallback() override;
    // Without the B-scan the columns keep the background.
    void addLineCallback() override;
    void addFinishCallback() override;
    void orientationChanged(int orientation) override;
    void fillExtractorSettings(const zor::param::Transaction& transaction,
                               zor::datasource::ExtractorSettings& settings) override;

private:
    // The sample window's depth, from 0 with a reference gate.
    void depthLimits(float& start, float& end) const;

    ThicknessLines mLines;
};
