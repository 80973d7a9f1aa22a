#pragma once

#include "views/class/HNCView.h"

// The TOFD view of a recording: the A-scan of every frame of the view's window side by side on a true-depth axis,
// the lateral-wave straightening window and removal zone as bands, the hyperbolic cursors. On a scan that is not a
// TOFD scan it says so once and shows nothing.
class HTOFDView : public HNCView
{
    Q_OBJECT

public:
    HTOFDView(const QString& fileKey, const QString& scanId, const QString& masterCursorName);
    ~HTOFDView() override;

    QList<zor::cursor::AxisDescriptor> linkableAxes() const override;
    QString addHyperbolicCursor(int layoutId) override;
    bool soundPathUnderPixel(int x, int y, double& path) const override;
    // Whether the view's scan is a TOFD scan, as the subscription found it.
    bool hasTofdScan() const { return mTofdScan; }

public Q_SLOTS:
    void subscribeToParamSys() override;
    // Nothing for a scan that is not a TOFD scan: the view's pipeline gets no settings.
    void updateViewThreadSettings() override;

protected:
    void computeIndexScale() override;
    void horizontalLimits(float& start, float& end) const override;
    void verticalLimits(float& start, float& end) const override;
    void cursorPosToPixel(const zor::session::CursorPos* position, int& x, int& y, bool raw = false) override;
    QPoint dataToPixel(const int& column, const int& row) override;
    // Under the data-feed lock: one stripe of samplesPerBeam per frame column (row).
    void clearBuffers() override;
    void addColouringCallback() override;
    // The bands instead of the grid.
    void addFinishCallback() override;
    // frameQty frames of the master cursor's index line from the window's first frame, as the D-scan reads.
    void fillReaderSettings(const zor::param::Transaction& transaction,
                            zor::datasource::ReaderSettings& settings) override;
    // The base's settings with the straightening gate, and the bands its indicators ask for.
    void fillExtractorSettings(const zor::param::Transaction& transaction,
                               zor::datasource::ExtractorSettings& settings) override;
    void fillCumulatorSettings(const zor::param::Transaction& transaction,
                               zor::datasource::CumulatorSettings& settings) override;

private:
    // Reads whether the scan is a TOFD scan; the first time it is not, one error line names the view and scan.
    bool checkTofdScan();

    bool mTofdScan = false;
    bool mNotTofdReported = false;
};
