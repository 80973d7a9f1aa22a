#pragma once

#include "views/class/scrolling/HScrollingTop.h"

// The live strip chart of the master box seen from the end (view type 20, "End View"): the scrolling top view's
// twin projected onto depth (Z).
class HScrollingEnd : public HScrollingTop
{
    Q_OBJECT

public:
    HScrollingEnd(const QString& fileKey, const QString& scanId, const QString& masterCursorName);
    ~HScrollingEnd() override;
};
