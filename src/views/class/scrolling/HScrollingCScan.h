#pragma once

#include "views/class/HCScanExtractionSettingsHandler.h"
#include "views/class/scrolling/HScrollingStripe.h"

// The live strip chart of the gated value of every beam (view type 19, "C-Scan View"): one line of one stripe per
// beam for each frame, coloured by amplitude or, in depth mode, by the depth of the detection. The gates come from
// the C-scan gate settings; unlike the other stripe views, no colouring threshold is taken from the master cursor.
class HScrollingCScan : public HScrollingStripe
{
    Q_OBJECT

public:
    HScrollingCScan(const QString& fileKey, const QString& scanId, const QString& masterCursorName);
    ~HScrollingCScan() override;

    void subscribeToParamSys() override;
    HCScanExtractionSettingsHandler& extractionSettingsHandler() { return mHandler; }

public Q_SLOTS:
    // Under the data-feed lock: the base measure update, the scale and the buffers anew, then a render.
    void updateParamSysMeasure() override;

protected:
    void horizontalLimits(float& start, float& end) const override;
    void verticalLimits(float& start, float& end) const override;
    void cursorPosToPixel(const zor::session::CursorPos* position, int& x, int& y, bool raw = false) override;
    void addColouringCallback() override;
    void fillExtractorSettings(const zor::param::Transaction& transaction,
                               zor::datasource::ExtractorSettings& settings) override;

private:
    HCScanExtractionSettingsHandler mHandler;
};
