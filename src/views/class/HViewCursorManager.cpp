#include "views/class/HViewCursorManager.h"

using namespace zor;

HViewCursorManager::HViewCursorManager(HView* view, bool lockInScanArea, const cursor::Axis& horizontal,
                                       const cursor::Axis& vertical)
    : mView(view)
    , mAxisFrame(horizontal, vertical, lockInScanArea, false, false)
{}

HViewCursorManager::~HViewCursorManager()
{
    deleteAllCursors();
}

QString HViewCursorManager::addCartesianCursor(int)
{
    return QString();
}

QString HViewCursorManager::addCCursor(int)
{
    return QString();
}

QString HViewCursorManager::addAngularCursor(int)
{
    return QString();
}

QString HViewCursorManager::addFreeHandCursor(int)
{
    return QString();
}

QString HViewCursorManager::addGateCursor(int)
{
    return QString();
}

QString HViewCursorManager::addFrameExtractor(int)
{
    return QString();
}

QString HViewCursorManager::addCartExtractorCursor(int)
{
    return QString();
}

QString HViewCursorManager::addHyperbolicCursor(int)
{
    return QString();
}

QString HViewCursorManager::addSquareBox(int, bool)
{
    return QString();
}

QString HViewCursorManager::addAngularBox(int)
{
    return QString();
}

void HViewCursorManager::addCrosshair() {}

QString HViewCursorManager::addTcgCursor()
{
    return QString();
}

QString HViewCursorManager::addDacCursor()
{
    return QString();
}

QString HViewCursorManager::addDgsCursor()
{
    return QString();
}

QString HViewCursorManager::addIftGateCursor()
{
    return QString();
}

HViewCursor* HViewCursorManager::cursorAt(int index) const
{
    return index >= 0 && index < mCount ? mCursors[index] : nullptr;
}

QString HViewCursorManager::currentCursorName() const
{
    return QString();
}

int HViewCursorManager::indexOfCursor(const QString&) const
{
    return -1;
}

bool HViewCursorManager::hasCursorOfKind(int) const
{
    return false;
}

HViewCursor* HViewCursorManager::cursorOfKind(int) const
{
    return nullptr;
}

QString HViewCursorManager::cursorNameAt(const QPoint&) const
{
    return QString();
}

void HViewCursorManager::setCurrentCursor(int) {}

void HViewCursorManager::selectNextCursor() {}

void HViewCursorManager::selectPreviousCursor() {}

void HViewCursorManager::DeleteCursor(HViewCursor*) {}

void HViewCursorManager::deleteCursorByName(const QString&) {}

void HViewCursorManager::createDefaultLinksOf(const QString&) {}

void HViewCursorManager::deleteCursorsOfKind(int) {}

void HViewCursorManager::deleteCurrentCursor() {}

void HViewCursorManager::deleteAllCursors()
{
    mCurrent = nullptr;
    mCount = 0;
}

void HViewCursorManager::drawCursors(QPainter*) {}

void HViewCursorManager::calculatePeaks(const datasource::SliceList&, int&, int&) {}

void HViewCursorManager::refreshCursorsFromData()
{
    mStepFactor = 1.0;
}

void HViewCursorManager::setAxisFrame(const cursor::MoveProperties& frame)
{
    mAxisFrame = frame;
}

bool HViewCursorManager::mousePressEvent(QWidget*, QMouseEvent*)
{
    return false;
}

void HViewCursorManager::mouseMoveEvent(QWidget*, QMouseEvent*) {}

void HViewCursorManager::mouseReleaseEvent(QWidget*, QMouseEvent*) {}

void HViewCursorManager::mouseDoubleClickEvent(QWidget*, QMouseEvent*) {}

void HViewCursorManager::hoverEvent(QWidget*, QMouseEvent*) {}

void HViewCursorManager::hideCrosshair() {}

void HViewCursorManager::crosshairAction(int, int) {}

void HViewCursorManager::moveCurrentByStep(int, int) {}

void HViewCursorManager::stepCurrent(bool) {}

void HViewCursorManager::endStepping()
{
    mStepFactor = 1.0;
}

void HViewCursorManager::togglePointMode() {}
