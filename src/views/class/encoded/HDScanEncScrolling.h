#pragma once

#include "views/class/encoded/HSinglePassEncodedView.h"

// The D-scan of a live acquisition with encoders (view type 26, titled "Encoded D-Scan View"): the A-scan of the
// master cursor's beam at every scan-encoder position, along the sound path or, with the Depth/Path option, the
// depth. It scrolls with the probe, three pixels a position ("Scroll"), or fits the whole scan axis ("Fit").
// Every B- or D-scan a live layout with encoders asks for becomes this view.
class HDScanEncScrolling : public HSinglePassEncodedView
{
    Q_OBJECT

public:
    HDScanEncScrolling(const QString& fileKey, const QString& scanId, const QString& masterCursorName);
    ~HDScanEncScrolling() override;

    QList<zor::cursor::AxisDescriptor> linkableAxes() const override;
    // With the Depth/Path option the sound path is reported as "Z".
    zor::cursor::Axis horizontalAxis() const override;
    zor::cursor::Axis verticalAxis() const override;

public Q_SLOTS:
    // Under the data-feed lock.
    void updateParamSysCritical() override;

protected:
    void computeIndexScale() override;
    // The scan direction: the scrolling window, or in "Fit" the scan axis (a time-based set-up leaves it); the
    // other direction: the sound path of the samples shown.
    void horizontalLimits(float& start, float& end) const override;
    void verticalLimits(float& start, float& end) const override;
    void cursorPosToPixel(const zor::session::CursorPos* position, int& x, int& y, bool raw = false) override;
    QPoint dataToPixel(const int& column, const int& row) override;
    void clearBuffers() override;
    void createExtendedProperties() override;
    void addPrepareCallback() override;
    void addLineCallback() override;
    void orientationChanged(int orientation) override;
    // The base's settings, the master cursor's beam while it lies in the scan area, then the Depth/Path axes.
    void fillExtractorSettings(const zor::param::Transaction& transaction,
                               zor::datasource::ExtractorSettings& settings) override;
    // The cursors follow the data.
    void prepareSlicesForCursors(const zor::datasource::SliceList& list) override;

private:
    void scanLimits(float& start, float& end) const;
};
