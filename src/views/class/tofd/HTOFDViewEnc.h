#pragma once

#include "views/class/encoded/HSinglePassEncodedView.h"

// The TOFD view of an encoded acquisition: the TOFD A-scan of every scan-encoder position, three pixels a
// position, scrolling with the acquisition ("Scroll") or fitted to the whole encoder range ("Fit"), on a true-depth
// axis, with the hyperbolic cursors. Straightening aligns the lateral wave on its theoretical arrival.
class HTOFDViewEnc : public HSinglePassEncodedView
{
    Q_OBJECT

public:
    HTOFDViewEnc(const QString& fileKey, const QString& scanId, const QString& masterCursorName);
    ~HTOFDViewEnc() override;

    QList<zor::cursor::AxisDescriptor> linkableAxes() const override;
    QString addHyperbolicCursor(int layoutId) override;
    bool soundPathUnderPixel(int x, int y, double& path) const override;

public Q_SLOTS:
    void subscribeToParamSys() override;
    // Under the data-feed lock.
    void updateParamSysCritical() override;

protected:
    void computeIndexScale() override;
    void horizontalLimits(float& start, float& end) const override;
    void verticalLimits(float& start, float& end) const override;
    void cursorPosToPixel(const zor::session::CursorPos* position, int& x, int& y, bool raw = false) override;
    QPoint dataToPixel(const int& column, const int& row) override;
    // Under the data-feed lock: the single-pass maps, each position's first pixel, the data size, then the held
    // positions painted again (a resize or turn during an acquisition keeps them).
    void clearBuffers() override;
    // The scrolling layout's three pixels per position.
    void createExtendedProperties() override;
    void addPrepareCallback() override;
    void addColouringCallback() override;
    void addLineCallback() override;
    void orientationChanged(int orientation) override;
    // The base's settings; while the scan straightens, the window round the measured lateral wave with the
    // reference at the theoretical arrival (depth 0).
    void fillExtractorSettings(const zor::param::Transaction& transaction,
                               zor::datasource::ExtractorSettings& settings) override;
    // The cursors follow the data.
    void prepareSlicesForCursors(const zor::datasource::SliceList& list) override;

private:
    void encoderLimits(float& start, float& end) const;
    bool isScrolling() const { return isEncodedScrollStacking(); }
};
