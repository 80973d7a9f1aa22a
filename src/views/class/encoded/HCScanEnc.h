#pragma once

#include "views/class/HCScanExtractionSettingsHandler.h"
#include "views/class/encoded/HStripeViewEnc.h"

// The C-scan of an encoded phased-array file: one column per encoder position, filled from the frame acquired
// there, over the beams of its gates' extraction, coloured by amplitude or, in depth mode, by depth. It has no
// data-position pixels (overlays collapse to the corner; cursors place themselves) and no CSV export.
class HCScanEnc : public HStripeViewEnc
{
    Q_OBJECT

public:
    HCScanEnc(const QString& fileKey, const QString& scanId, const QString& masterCursorName);
    ~HCScanEnc() override;

    QList<zor::cursor::AxisDescriptor> linkableAxes() const override;
    void subscribeToParamSys() override;
    HCScanExtractionSettingsHandler& extractionSettingsHandler() { return mHandler; }

protected:
    void computeIndexScale() override;
    void horizontalLimits(float& start, float& end) const override;
    void verticalLimits(float& start, float& end) const override;
    void cursorPosToPixel(const zor::session::CursorPos* position, int& x, int& y, bool raw = false) override;
    QPoint dataToPixel(const int& column, const int& row) override;
    void addColouringCallback() override;
    // The gates' extraction, not the measuring box, then the stripes and buffers it gives.
    void fillExtractorSettings(const zor::param::Transaction& transaction,
                               zor::datasource::ExtractorSettings& settings) override;

private:
    HCScanExtractionSettingsHandler mHandler;
};
