/*
 * Passes view type 29 to the shared top view code, selecting its depth projection.
 */
#include "views/class/encoded/HEndViewEnc.h"

HEndViewEnc::HEndViewEnc(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HTopViewEnc(29, fileKey, scanId, masterCursorName)
{}

HEndViewEnc::~HEndViewEnc()
{
    disconnectDataFeed();
}
