/*
 * Reuses the top view's code, passing its own constructor arguments 16 and 2.
 */
#include "views/class/HEndView.h"

HEndView::HEndView(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HTopView(16, 2, fileKey, scanId, masterCursorName)
{}

HEndView::~HEndView()
{
    disconnectDataFeed();
}
