/*
 * Reuses the scrolling top view, passing view type 20 to select the end projection.
 */
#include "views/class/scrolling/HScrollingEnd.h"

HScrollingEnd::HScrollingEnd(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HScrollingTop(20, fileKey, scanId, masterCursorName)
{}

HScrollingEnd::~HScrollingEnd()
{
    disconnectDataFeed();
}
