#pragma once

#include "views/class/scrolling/HScrollingStripe.h"

// The live strip chart of the master box seen from the top (view type 21, "Top View"): each frame's data inside
// the box projected onto the index (X) direction as one line of bucket stripes. Moving the box's corners 0 or 3,
// or its level, runs the measure update.
class HScrollingTop : public HScrollingStripe
{
    Q_OBJECT

public:
    HScrollingTop(const QString& fileKey, const QString& scanId, const QString& masterCursorName);
    ~HScrollingTop() override;

    void subscribeToParamSys() override;

protected:
    // View type 20 projects onto depth (Z) instead.
    HScrollingTop(int viewType, const QString& fileKey, const QString& scanId, const QString& masterCursorName);

    void horizontalLimits(float& start, float& end) const override;
    void verticalLimits(float& start, float& end) const override;
    void cursorPosToPixel(const zor::session::CursorPos* position, int& x, int& y, bool raw = false) override;
    void addColouringCallback() override;
    void fillExtractorSettings(const zor::param::Transaction& transaction,
                               zor::datasource::ExtractorSettings& settings) override;

    bool isEndView() const { return mViewType == 20; }
};
