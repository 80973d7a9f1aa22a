/*
 * Keeps the ordered array of cursors drawn on one view, decides which is current and which is
 * being dragged, and turns mouse and key-step input into calls on them. New cursors pass through
 * initCursor, and single deletions end in removeCursor. Both change the array under the data-feed
 * lock and emit their signals after releasing it. A press runs hitAt, selects the cursor found and
 * may start a drag that later moves feed until release. Where the data-feed lock and a
 * param::Transaction are both needed, the lock comes first, so deletions close their Transaction
 * before removing anything.
 */
#include "views/class/HViewCursorManager.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "ptwutils/lib/MessageQueue.h"
#include "ptwutils/lib/QueuedCall.h"
#include "session/Cursor.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/HView.h"
#include "views/draw/HLabelDisplay.h"
#include "views/draw/Crosshair.h"
#include "views/draw/HAngularCursor.h"
#include "views/draw/HCCursor.h"
#include "views/draw/HCartExtractorCursor.h"
#include "views/draw/HCartesianCursor.h"
#include "views/draw/HFrameExtractor.h"
#include "views/draw/HFreeHandCursor.h"
#include "views/draw/HGateCursor.h"
#include "views/draw/HIFTGateCursor.h"
#include "views/draw/curve/HCurveCursorDGS.h"
#include "views/draw/curve/HCurveCursorDac.h"
#include "views/draw/curve/HCurveCursorTcg.h"
#include "views/draw/HViewCursor.h"
#include "views/draw/HyperbolicCursor.h"
#include "views/draw/box/HAngularBox.h"
#include "views/draw/box/HSquareBox.h"
#include "views/process/ViewLookups.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QWidget>

#include <cxxabi.h>

#include <cmath>
#include <optional>
#include <vector>
#include <mutex>

using namespace zor;

namespace {

// Throws instead of returning null, so callers deal with a missing session cursor in one catch
// block. Each caller here opens a param::Transaction before the lookup and reads the parameters
// while it is still open.
session::Cursor& managerSessionCursorOf(const HView& view, const QString& name)
{
    auto& session = static_cast<session::Session&>(view::viewFile(view.viewDataDims()).session());
    session::Cursor* cursor = session.cursorByName(name);
    if (!cursor)
        throw param::ChildNotFoundException(name + QStringLiteral(" is not a cursor"));
    return *cursor;
}

// One remembered pointer position for the whole process, as every view shares the one mouse.
std::optional<QPoint>& managerLastMousePosition()
{
    static std::optional<QPoint> position;
    return position;
}

// The position is stored on every call, whatever the result. The first call returns false because
// there is nothing to compare with, and so does an event that repeats the last position.
bool managerMouseHasMoved(const QMouseEvent* event)
{
    std::optional<QPoint>& last = managerLastMousePosition();
    const bool moved = last.has_value() && *last != event->pos();
    last = event->pos();
    return moved;
}

// Swaps the codes in pairs (4 and 6, 7 and 10, 8 and 9) and passes other codes through. Applying
// it twice gives back the original code. Swapping 7 and 10 also changes the diagonal
// setPointerShape chooses, while 4 and 6 share one shape.
int managerMirroredCode(int code)
{
    switch (code) {
    case 4:
        return 6;
    case 6:
        return 4;
    case 7:
        return 10;
    case 10:
        return 7;
    case 8:
        return 9;
    case 9:
        return 8;
    default:
        return code;
    }
}

void managerLogCaught(const char* where, const QString& text)
{
    // Both texts go into a single arg() call, which fills the markers in one pass. With chained
    // calls, a "%1" or "%2" inside the exception's message could be taken for a marker.
    HLogger::error(QStringLiteral("Exception received in HViewCursorManager::%1 : %2").arg(QLatin1String(where), text));
}

} // namespace

// The axis frame built here is handed to the cursors created later that take one, until
// setAxisFrame replaces it.
HViewCursorManager::HViewCursorManager(HView* view, bool lockInScanArea, const cursor::Axis& horizontal,
                                       const cursor::Axis& vertical)
    : QObject(view)
    , mView(view)
    , mContext(cursor::MoveProperties(horizontal, vertical, lockInScanArea, false, false))
{}

HViewCursorManager::~HViewCursorManager()
{
    deleteAllCursors();
}

// ---- Adding

QString HViewCursorManager::addCartesianCursor(int layoutId)
{
    return initCursor(new HCartesianCursor(layoutId, mView, mContext.axisFrame, enums::CursorType::CARTESIAN));
}

QString HViewCursorManager::addCCursor(int layoutId)
{
    return initCursor(new HCCursor(layoutId, mView, mContext.axisFrame));
}

QString HViewCursorManager::addAngularCursor(int layoutId)
{
    return initCursor(new HAngularCursor(layoutId, mView));
}

QString HViewCursorManager::addFreeHandCursor(int layoutId)
{
    return initCursor(new HFreeHandCursor(layoutId, mView, mContext.axisFrame, enums::CursorType::FREEHAND));
}

QString HViewCursorManager::addGateCursor(int layoutId)
{
    return initCursor(new HGateCursor(layoutId, mView, mContext.axisFrame, enums::CursorType::GATE));
}

QString HViewCursorManager::addFrameExtractor(int layoutId)
{
    return initCursor(new HFrameExtractor(layoutId, mView, mContext.axisFrame));
}

QString HViewCursorManager::addCartExtractorCursor(int layoutId)
{
    // At most one extraction cursor exists per manager, and only in analysis mode. Otherwise the
    // empty name tells the caller that nothing was added.
    if (hasCursorOfKind(enums::CursorType::CARTESIAN_EXTRACTOR) || !mView->isAnalysisMode())
        return QString();
    return initCursor(new HCartExtractorCursor(layoutId, mView, mContext.axisFrame));
}

QString HViewCursorManager::addHyperbolicCursor(int layoutId)
{
    return initCursor(new HyperbolicCursor(layoutId, mView, mContext.axisFrame));
}

QString HViewCursorManager::addSquareBox(int layoutId, bool annotation)
{
    return initCursor(new HSquareBox(layoutId, mView, mContext.axisFrame, annotation));
}

QString HViewCursorManager::addAngularBox(int layoutId)
{
    return initCursor(new HAngularBox(layoutId, mView));
}

void HViewCursorManager::addCrosshair()
{
    // Input handling finds the crosshair by its kind, so a second one would never be reached by
    // updateCrosshair or hideCrosshair.
    if (hasCursorOfKind(enums::CursorType::CROSS_HAIR) || !mView->isAnalysisMode())
        return;
    initCursor(new Crosshair(mView, mContext.axisFrame, enums::CursorType::CROSS_HAIR));
}

// Types other than TCG, DAC and DGS fall to the default and read the IFT setting, so callers
// should pass only the four kinds that addActivatedCursor handles.
bool HViewCursorManager::scanSettingActive(int type) const
{
    param::Transaction guard;
    config::Scan& scan = view::viewScan(mView->viewDataDims());
    switch (type) {
    case enums::CursorType::TCG_CURSOR:
        return scan.tcg.active.get().value();
    case enums::CursorType::DAC_CURSOR:
        return scan.dacActive.get().value();
    case enums::CursorType::DGS_CURSOR:
        return scan.dgsActive.get().value();
    default:
        return scan.iftActive.get().value();
    }
}

// Shared path for the four cursors that depend on a scan setting. An existing cursor of the kind
// ends it silently, and an inactive setting ends it with a log line; both return an empty name.
// These cursors have no layout id from the caller and are built with -1.
QString HViewCursorManager::addActivatedCursor(int type)
{
    if (hasCursorOfKind(type))
        return QString();
    if (!scanSettingActive(type)) {
        switch (type) {
        case enums::CursorType::TCG_CURSOR:
            HLogger::info(QStringLiteral("Adding TCG cursor cancelled, TCG not active."));
            break;
        case enums::CursorType::DAC_CURSOR:
            HLogger::info(QStringLiteral("Adding DAC cursor cancelled, DAC not active."));
            break;
        case enums::CursorType::DGS_CURSOR:
            HLogger::info(QStringLiteral("Adding DGS cursor cancelled, DGS not active."));
            break;
        default:
            HLogger::info(QStringLiteral("Adding HIFTGateCursor cancelled, IFT not active."));
            break;
        }
        return QString();
    }
    if (type == enums::CursorType::IFT_GATE)
        return initCursor(new HIFTGateCursor(-1, mView, mContext.axisFrame));
    if (type == enums::CursorType::DAC_CURSOR)
        return initCursor(new HCurveCursorDac(-1, mView, mContext.axisFrame));
    if (type == enums::CursorType::TCG_CURSOR)
        return initCursor(new HCurveCursorTcg(-1, mView, mContext.axisFrame));
    return initCursor(new HCurveCursorDGS(-1, mView, mContext.axisFrame));
}

QString HViewCursorManager::addTcgCursor()
{
    return addActivatedCursor(enums::CursorType::TCG_CURSOR);
}

QString HViewCursorManager::addDacCursor()
{
    return addActivatedCursor(enums::CursorType::DAC_CURSOR);
}

QString HViewCursorManager::addDgsCursor()
{
    return addActivatedCursor(enums::CursorType::DGS_CURSOR);
}

QString HViewCursorManager::addIftGateCursor()
{
    return addActivatedCursor(enums::CursorType::IFT_GATE);
}

// Takes ownership of the cursor on every path: it is either stored in the list or deleted here
// when the list is full. Callers must therefore use the returned name and not the pointer, and
// treat an empty name as a refusal.
QString HViewCursorManager::initCursor(HViewCursor* cursor)
{
    if (!cursor) {
        HLogger::errorf("thread:\"%s\" - Received a NULL cursor in HViewCursorManager::initCursor()",
                        HLogger::threadName());
        return QString();
    }
    if (mCount >= maxCursors) {
        HLogger::errorf("thread:\"%s\" - Can't add cursor: Too many cursors in HViewCursorManager::initCursor()",
                        HLogger::threadName());
        delete cursor;
        return QString();
    }
    // Runs before the cursor enters the array, so code that walks the list under the data-feed
    // lock does not meet one that is not yet initialized.
    cursor->initialize();
    int index = 0;
    {
        DatafeedMutexLocker locker(mView);
        // The slot is noted under the lock, and the selection and signal below wait until the lock
        // is released, so slots connected to the signals do not run while it is held.
        index = mCount;
        mCursors[mCount++] = cursor;
    }
    if (cursor->isSelectable())
        setCurrentCursor(index);
    Q_EMIT cursorListChanged(cursor);
    return cursor->name();
}

// ---- Reading the list

HViewCursor* HViewCursorManager::cursorAt(int index) const
{
    // The range test lets a caller pass the -1 of indexOfCursor straight in and get nullptr back,
    // as deleteCursorByName does.
    return index >= 0 && index < mCount ? mCursors[index] : nullptr;
}

QString HViewCursorManager::currentCursorName() const
{
    return mContext.current ? mContext.current->name() : QString();
}

int HViewCursorManager::indexOfCursor(const QString& name) const
{
    for (int i = 0; i < mCount; ++i) {
        if (mCursors[i]->name() == name)
            return i;
    }
    return -1;
}

// Searches by name, not by pointer. Without a current cursor the result is -1, which makes
// selectNextCursor start at index 0.
int HViewCursorManager::currentCursorIndex() const
{
    return mContext.current ? indexOfCursor(mContext.current->name()) : -1;
}

bool HViewCursorManager::hasCursorOfKind(int type) const
{
    return cursorOfKind(type) != nullptr;
}

HViewCursor* HViewCursorManager::cursorOfKind(int type) const
{
    // Walks from the end, so when several cursors share a kind the one added last is returned.
    for (int i = mCount - 1; i >= 0; --i) {
        if (mCursors[i]->cursorType() == type)
            return mCursors[i];
    }
    return nullptr;
}

// Finds the topmost handle under a point: the highest part code wins over all cursors. The index
// returned is a position in the array, so it holds only until a cursor is removed.
HViewCursorManager::Hit HViewCursorManager::hitAt(const QPoint& position) const
{
    Hit best;
    param::Transaction guard;
    for (int i = 0; i < mCount; ++i) {
        HViewCursor* cursor = mCursors[i];
        // The regions are read under the cursor's own mutex, taken inside the Transaction.
        // handleCodeAt uses the same order, and new code that needs both should keep it.
        const std::lock_guard locker(cursor->cursorMutex());
        for (const HitRegion& region : cursor->hitRegions()) {
            if (!region.area.containsPoint(position, Qt::OddEvenFill))
                continue;
            // On equal codes the current cursor wins, otherwise the earlier one. Example: cursors
            // 0 and 1 both offer part 2 here. Cursor 0 is kept if 1 is not current; if 1 is
            // current, the second test replaces index 0 by 1.
            if (region.part > best.code || (region.part == best.code && cursor == mContext.current)) {
                best.code = region.part;
                best.id = region.pointIndex;
                best.index = i;
            }
        }
    }
    return best;
}

QString HViewCursorManager::cursorNameAt(const QPoint& position) const
{
    try {
        const Hit hit = hitAt(position);
        return hit.index >= 0 ? mCursors[hit.index]->name() : QString();
    } catch (const Exception& e) {
        managerLogCaught("cursorNameAt", e.message());
    }
    return QString();
}

// ---- Current cursor

void HViewCursorManager::setCurrentCursor(int index)
{
    if (mCount == 0) {
        // With an empty list the signal still goes out with an empty name, so listeners learn that
        // nothing is selected. removeCursor relies on this after the last selectable cursor goes.
        Q_EMIT currentCursorChanged(QString());
        return;
    }
    // Wraps one step past either end. With 3 cursors, any negative index becomes 2 and index 3
    // becomes 0. A larger index such as 5 is not wrapped and leads to the first selectable cursor
    // instead.
    if (index < 0)
        index = mCount - 1;
    else if (index == mCount)
        index = 0;
    // The old cursor is told before the new one is stored, and it loses its point mode too, so
    // togglePointMode does not carry over to a cursor that is selected again later.
    if (HViewCursor* current = mContext.current) {
        current->setLastPointActive(false);
        current->setCurrent(false);
    }
    if (index < mCount) {
        HViewCursor* cursor = mCursors[index];
        mContext.current = cursor;
        cursor->setCurrent(true);
        Q_EMIT currentCursorChanged(cursor->name());
        mView->askForWidgetUpdate();
    } else {
        selectNextSelectable(0, true);
    }
}

// Tests cursors one by one from start, wrapping at both ends, and selects the first that allows
// it. If none does, the current cursor stays as it was.
void HViewCursorManager::selectNextSelectable(int start, bool forward)
{
    int index = start;
    // The list holds at most maxCursors entries, so this many tries reach every slot and still end
    // when no cursor is selectable.
    for (int tries = 0; tries < maxCursors && mCount > 0; ++tries) {
        if (index >= mCount)
            index = 0;
        else if (index < 0)
            index = mCount - 1;
        if (mCursors[index]->isSelectable()) {
            setCurrentCursor(index);
            return;
        }
        index += forward ? 1 : -1;
    }
}

void HViewCursorManager::selectNextCursor()
{
    selectNextSelectable(currentCursorIndex() + 1, true);
}

void HViewCursorManager::selectPreviousCursor()
{
    // From the first cursor this passes -1, which wraps to the last one. With nothing current the
    // search starts at the last cursor.
    selectNextSelectable(mContext.current ? currentCursorIndex() - 1 : mCount - 1, false);
}

void HViewCursorManager::selectFirstCursor()
{
    selectNextSelectable(0, true);
}

// Takes the first selectable cursor of the kind in list order, not the one following the current
// cursor. When the kind has none, the first selectable cursor of another kind is chosen.
void HViewCursorManager::selectNextOfKind(int type)
{
    if (mCount == 0) {
        return;
    }
    for (int i = 0; i < maxCursors && i < mCount; ++i) {
        if (mCursors[i]->isSelectable() && mCursors[i]->cursorType() == type) {
            setCurrentCursor(i);
            return;
        }
    }
    selectNextSelectable(0, true);
}

// ---- Deleting

void HViewCursorManager::removeCursor(HViewCursor* cursor)
{
    bool wasSelectable = false;
    bool wasCurrent = false;
    {
        DatafeedMutexLocker locker(mView);
        int index = -1;
        for (int i = 0; i < mCount; ++i) {
            if (mCursors[i] == cursor) {
                index = i;
                break;
            }
        }
        if (index < 0)
            return;
        // Closes the gap and keeps the order. Removing index 1 of 4 moves entries 2 and 3 to 1 and
        // 2, clears slot 3 and leaves mCount at 3.
        for (int i = index; i < mCount - 1; ++i)
            mCursors[i] = mCursors[i + 1];
        mCursors[--mCount] = nullptr;
        if (mContext.dragged == cursor)
            mContext.dragged = nullptr;
        // Having no current cursor counts as well, so a removal then also tries to select one of
        // those left.
        wasCurrent = mContext.current == cursor || !mContext.current;
        // Cleared before a new selection is made, because setCurrentCursor would otherwise call
        // into the cursor that is leaving.
        if (mContext.current == cursor)
            mContext.current = nullptr;
        wasSelectable = cursor->isSelectable();
    }
    if (mCount == 0) {
        if (wasSelectable)
            setCurrentCursor(0);
    } else if (wasCurrent) {
        // Only the current cursor's going chooses another; any other leaves the current one current.
        selectNextOfKind(cursor->cursorType());
    }
    // Deleted only now because the selection above still asks for its type. The signal that
    // follows carries nullptr, as the pointer is no longer valid.
    delete cursor;
    Q_EMIT cursorListChanged(nullptr);
}

// Applies the rules that keep a cursor in place before handing it to removeCursor. A locked cursor
// is left without a message here; the commands that act for the user call tellLocked beforehand.
void HViewCursorManager::DeleteCursor(HViewCursor* cursor)
{
    if (!cursor)
        return;
    try {
        param::Transaction guard;
        session::Cursor& session = managerSessionCursorOf(*mView, cursor->name());
        if (session.locked.get().value())
            return;
        // Before the extractor test, which a view's own extractor always passes: its box would name another reason.
        if (int(session.cursorType.get().value()) == enums::CursorType::CARTESIAN_EXTRACTOR) {
            HLogger::info(QStringLiteral("Can't delete CARTESIANEXTRACTOR cursors.  Cancelling..."));
            gui::postMessage(gui::MessageQueue::Information,
                             QCoreApplication::translate("HViewCursorManager",
                                                         "The extraction cursor can't be deleted: the view always "
                                                         "keeps it to choose what the other views extract."),
                             QCoreApplication::translate("HViewCursorManager", "Deleting cursor"));
            return;
        }
        if (session.isExtractor.get().value()) {
            gui::postMessage(
                gui::MessageQueue::Critical,
                QCoreApplication::translate(
                    "HViewCursorManager", "This cursor can't be deleted since a view is extracted from its position."),
                QCoreApplication::translate("HViewCursorManager", "Error deleting cursor."));
            return;
        }
    } catch (const param::ChildNotFoundException& e) {
        // A missing session cursor is logged but does not stop the deletion: control leaves the
        // catch block and the view's cursor is still removed.
        HLogger::warn(QStringLiteral("HViewCursorManager::DeleteCursor failed : ") + e.message());
        HLogger::warn(QStringLiteral(" THIS IS NOT SUPPOSED TO HAPPEN! "));
        HLogger::warn(QStringLiteral("PLEASE REPORT THIS FAILURE TO THE MAINTAINERS! PLEASE REPORT THIS FAILURE TO THE "
                                     "MAINTAINERS! PLEASE REPORT THIS FAILURE TO THE MAINTAINERS! PLEASE REPORT THIS "
                                     "FAILURE TO THE MAINTAINERS! PLEASE REPORT THIS FAILURE TO THE MAINTAINERS!"));
    }
    // The Transaction is closed: the data-feed lock may be taken.
    removeCursor(cursor);
}

namespace {

// The delete commands are the user's: a locked cursor or annotation says why it stays.
void tellLocked(bool annotation)
{
    gui::postMessage(
        gui::MessageQueue::Information,
        annotation ? QCoreApplication::translate("HViewCursorManager",
                                                 "This annotation is locked: clear \"Lock\" in its menu to delete it.")
                   : QCoreApplication::translate("HViewCursorManager",
                                                 "This cursor is locked: clear \"Lock\" in its menu to delete it."),
        annotation ? QCoreApplication::translate("HViewCursorManager", "Deleting annotation")
                   : QCoreApplication::translate("HViewCursorManager", "Deleting cursor"));
}

} // namespace

void HViewCursorManager::deleteCursorByName(const QString& name)
{
    HViewCursor* cursor = cursorAt(indexOfCursor(name));
    if (!cursor)
        return;
    // The flags are copied out so that the Transaction ends with the try block, before a message
    // is posted or DeleteCursor takes over.
    bool locked = false;
    bool annotation = false;
    try {
        param::Transaction guard;
        locked = managerSessionCursorOf(*mView, name).locked.get().value();
        annotation =
            static_cast<session::Session&>(view::viewFile(mView->viewDataDims()).session()).annotations.hasChild(name);
    } catch (const param::ChildNotFoundException&) {
        return;
    }
    if (locked) {
        tellLocked(annotation);
        return;
    }
    DeleteCursor(cursor);
}

void HViewCursorManager::createDefaultLinksOf(const QString& name)
{
    for (int i = mCount - 1; i >= 0; --i) {
        if (mCursors[i]->name() == name) {
            mCursors[i]->createDefaultLinks();
            return;
        }
    }
}

void HViewCursorManager::deleteCursorsOfKind(int type)
{
    // Going backwards means the entries shifted down by a removal have already been visited. The
    // bound is tested again because the list may have become shorter during DeleteCursor. Cursors
    // that DeleteCursor refuses stay in the list.
    for (int i = mCount - 1; i >= 0; --i) {
        if (i < mCount && mCursors[i]->cursorType() == type)
            DeleteCursor(mCursors[i]);
    }
}

// What the delete command does depends on the kind: it may remove the cursor, remove one point of
// a curve, or refuse. The lock is tested first, so a locked curve keeps its points as well.
void HViewCursorManager::deleteCurrentCursor()
{
    HViewCursor* current = mContext.current;
    if (!current)
        return;
    int type = 0;
    bool inCalibration = false;
    bool locked = false;
    bool annotation = false;
    try {
        param::Transaction guard;
        const session::Cursor& cursor = managerSessionCursorOf(*mView, current->name());
        type = int(cursor.cursorType.get().value());
        locked = cursor.locked.get().value();
        annotation = static_cast<session::Session&>(view::viewFile(mView->viewDataDims()).session())
                         .annotations.hasChild(current->name());
        inCalibration = view::viewModel(mView->viewDataDims()).options.viewInCalibration.get().value();
    } catch (const param::ChildNotFoundException&) {
        return;
    }
    if (locked) {
        tellLocked(annotation);
        return;
    }
    switch (type) {
    case enums::CursorType::GATE:
        if (inCalibration)
            HLogger::info(QStringLiteral("Deleting gate cursors not allowed"));
        else
            DeleteCursor(current);
        break;
    case enums::CursorType::TCG_CURSOR:
    case enums::CursorType::DAC_CURSOR:
        // A curve cursor stays; its selected point goes.
        if (auto* curve = dynamic_cast<HCurveCursor*>(current))
            curve->removeCurrentPoint();
        break;
    case enums::CursorType::DGS_CURSOR:
    case enums::CursorType::IFT_GATE:
        HLogger::info(QStringLiteral("Deleting DGS or IFT cursors not allowed"));
        break;
    default:
        DeleteCursor(current);
        break;
    }
}

// Empties the list in one locked step and passes ownership to the caller, last cursor first.
// Current and dragged are reset too, so nothing in the context points at cursors about to be
// deleted.
std::vector<HViewCursor*> HViewCursorManager::takeAllCursors()
{
    std::vector<HViewCursor*> taken;
    DatafeedMutexLocker locker(mView);
    while (mCount > 0) {
        taken.push_back(mCursors[--mCount]);
        mCursors[mCount] = nullptr;
    }
    mContext.current = nullptr;
    mContext.dragged = nullptr;
    return taken;
}

void HViewCursorManager::deleteAllCursors()
{
    const std::vector<HViewCursor*> taken = takeAllCursors();
    // One commit removes them all, taken after the data-feed lock: one each would notify the session's followers once
    // per cursor.
    param::Transaction guard;
    for (HViewCursor* cursor : taken)
        delete cursor;
}

// ---- Drawing and data

void HViewCursorManager::drawCursors(QPainter* painter)
{
    mDrawnLabels.clear();
    mTextsOver = mTextsOverPicture ? mTextsOverPicture() : QVector<QRect>();
    // The view's note drawn over the picture after the cursors, where its line recorded no frame, when the picture
    // leaves a row of labels above or below it: a note over the whole picture hides them wherever they stand.
    if (!mView->missingFrameNote().isEmpty() && painter && painter->device()) {
        // Example with a line height of 15, so row is 30, and h of 400: a note from 100 to 140
        // leaves 100 pixels above and is added. One from 10 to 389 leaves 10 above and 10 below
        // and is not.
        const int h = painter->device()->height();
        const QRect note = HView::noteBox(painter->font(), painter->device()->width(), h, mView->missingFrameNote());
        const int row = 2 * HLabelDisplay::lineHeight();
        if (note.top() >= row || h - 1 - note.bottom() >= row)
            mTextsOver.append(note);
    }
    mDrawingCursors = true;
    // The destructor clears the flag however the function is left, so an exception from a cursor's
    // draw does not leave mDrawingCursors set.
    struct Drawn
    {
        bool& drawing;
        ~Drawn() { drawing = false; }
    } drawn{mDrawingCursors};
    for (int i = 0; i < mCount; ++i) {
        HViewCursor* cursor = mCursors[i];
        if (cursor->isVisible() && cursor != mContext.current)
            cursor->draw(painter);
    }
    // The current cursor was skipped in the loop and is drawn last, so it lies over the others.
    if (mContext.current && mContext.current->isVisible())
        mContext.current->draw(painter);
}

// Each cursor has its own try block, so one that fails is logged and the rest are still
// calculated. The two type arguments are references shared by all cursors in list order.
void HViewCursorManager::calculatePeaks(const datasource::SliceList& slices, int& extractorType, int& cumulatorType)
{
    for (int i = 0; i < mCount; ++i) {
        try {
            mCursors[i]->calculatePeaks(slices, extractorType, cumulatorType);
        } catch (const abi::__forced_unwind&) {
            // The GNU C++ runtime uses this exception to unwind a cancelled thread. It must be
            // passed on: swallowing it in the catch-all below would abort the process.
            throw;
        } catch (const Exception& e) {
            managerLogCaught("calculatePeaks", e.message());
        } catch (...) {
            managerLogCaught("calculatePeaks", QStringLiteral("unknown exception"));
        }
    }
}

void HViewCursorManager::refreshCursorsFromData()
{
    // The cursors' geometry is the GUI thread's: a call from elsewhere is made there.
    if (QThread::currentThread() != thread()) {
        zor::sync::invokeQueued(this, [this] { refreshCursorsFromData(); });
        return;
    }
    // Fresh data ends a run of key steps, so the next step starts again from factor 1.
    mStepFactor = 1.0;
    mContext.stepping = false;
    for (int i = 0; i < mCount; ++i) {
        mCursors[i]->updateGeometry();
        mCursors[i]->setPosFromData();
    }
}

void HViewCursorManager::setAxisFrame(const cursor::MoveProperties& frame)
{
    if (QThread::currentThread() != thread()) {
        // The frame is captured by value because the caller's reference may be gone by the time
        // the queued call runs.
        zor::sync::invokeQueued(this, [this, frame] { setAxisFrame(frame); });
        return;
    }
    // Stored as well as passed on, since cursors added later are built from this copy.
    mContext.axisFrame = frame;
    for (int i = 0; i < mCount; ++i) {
        mCursors[i]->setMoveProperties(mContext.axisFrame);
        mCursors[i]->setPosFromData();
    }
}

// ---- Input

bool HViewCursorManager::mousePressEvent(QWidget* widget, QMouseEvent* event)
{
    try {
        const Hit hit = hitAt(event->pos());
        mContext.handleCode = hit.code;
        mContext.handleId = hit.id;
        if (hit.code == 0 || hit.index < 0) {
            mContext.dragged = nullptr;
        } else {
            setCurrentCursor(hit.index);
            // Code 1 selects without dragging, and so does any button but the left one.
            if (hit.code > 1 && event->button() == Qt::LeftButton && mContext.current) {
                mContext.dragged = mContext.current;
                mContext.dragged->startMouseMove(event->x(), event->y(), hit.id);
            } else {
                mContext.dragged = nullptr;
            }
        }
        updateCrosshair(event, true, hit.code);
    } catch (const Exception& e) {
        managerLogCaught("mousePressEvent", e.message());
    }
    Q_UNUSED(widget);
    return mContext.dragged != nullptr;
}

// Gives the code that decides the pointer's shape. Unlike hitAt it passes over locked cursors, so
// these can be selected by a press but show no handle shape.
int HViewCursorManager::handleCodeAt(QMouseEvent* event)
{
    int best = 0;
    param::Transaction guard;
    const bool mirrored = mView->orientation() == 1;
    for (int i = 0; i < mCount; ++i) {
        HViewCursor* cursor = mCursors[i];
        try {
            if (managerSessionCursorOf(*mView, cursor->name()).locked.get().value())
                continue;
        } catch (const param::ChildNotFoundException&) {
            // A cursor whose session cursor is gone is skipped like a locked one.
            continue;
        }
        const std::lock_guard locker(cursor->cursorMutex());
        for (const HitRegion& region : cursor->hitRegions()) {
            if (region.part > best && region.area.containsPoint(event->pos(), Qt::OddEvenFill))
                best = mirrored ? managerMirroredCode(region.part) : region.part;
        }
    }
    return best;
}

void HViewCursorManager::setPointerShape(QWidget* widget, int code)
{
    if (!widget)
        return;
    // Mirroring one axis turns a rising diagonal into a falling one, and mirroring both turns it
    // back. Only the equality of the two flags matters for the diagonal shapes.
    const bool sameMirror = mView->isHorizontalAxisMirrored() == mView->isVerticalAxisMirrored();
    switch (code) {
    case 0:
    case 1:
        widget->unsetCursor();
        break;
    case 2:
    case 11:
        widget->setCursor(Qt::SizeAllCursor);
        break;
    case 3:
    case 5:
        widget->setCursor(Qt::SizeVerCursor);
        break;
    case 4:
    case 6:
        widget->setCursor(Qt::SizeHorCursor);
        break;
    case 7:
    case 9:
        widget->setCursor(sameMirror ? Qt::SizeBDiagCursor : Qt::SizeFDiagCursor);
        break;
    case 8:
    case 10:
        widget->setCursor(sameMirror ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
        break;
    default:
        break;
    }
}

void HViewCursorManager::mouseMoveEvent(QWidget* widget, QMouseEvent* event)
{
    try {
        // Called before the drag test so that the remembered position also follows the pointer
        // during a drag.
        const bool moved = managerMouseHasMoved(event);
        if (mContext.dragged) {
            mContext.dragged->mouseMoveTo(mContext.handleCode, event->x(), event->y(), mContext.handleId);
            return;
        }
        const int code = handleCodeAt(event);
        setPointerShape(widget, code);
        updateCrosshair(event, moved, code);
    } catch (const Exception& e) {
        managerLogCaught("mouseMoveEvent", e.message());
    }
}

void HViewCursorManager::mouseReleaseEvent(QWidget* widget, QMouseEvent* event)
{
    // Cleared before the crosshair is updated, which stays hidden as long as something is dragged.
    mContext.dragged = nullptr;
    try {
        const int code = handleCodeAt(event);
        setPointerShape(widget, code);
        updateCrosshair(event, true, code);
    } catch (const Exception& e) {
        managerLogCaught("mouseReleaseEvent", e.message());
    }
}

void HViewCursorManager::mouseDoubleClickEvent(QWidget*, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !mContext.current)
        return;
    const int type = mContext.current->cursorType();
    if (type == enums::CursorType::FREEHAND || type == enums::CursorType::GATE || type == enums::CursorType::IFT_GATE)
        return;
    mContext.current->Maximize(event->x(), event->y());
}

void HViewCursorManager::hoverEvent(QWidget* widget, QMouseEvent* event)
{
    mouseMoveEvent(widget, event);
}

void HViewCursorManager::updateCrosshair(QMouseEvent* event, bool moved, int code)
{
    HViewCursor* crosshair = cursorOfKind(enums::CursorType::CROSS_HAIR);
    if (!crosshair)
        return;
    // The crosshair shows only over empty picture (0) or a code 2 region, after real movement and
    // outside a drag. Presses and releases pass moved as true, so a click can bring it up without
    // movement.
    const bool show = (code == 0 || code == 2) && moved && !mContext.dragged;
    crosshair->setVisible(show);
    if (!show)
        return;
    // The flag is set just for the move below and then cleared. It is true for a plain move with
    // no button held, and false when a press or release places the crosshair.
    crosshair->setPointerPassing(event->type() == QEvent::MouseMove && event->buttons() == Qt::NoButton);
    crosshair->mouseMoveTo(2, event->x(), event->y(), 0);
    crosshair->setPointerPassing(false);
}

void HViewCursorManager::hideCrosshair()
{
    if (HViewCursor* crosshair = cursorOfKind(enums::CursorType::CROSS_HAIR))
        crosshair->setVisible(false);
}

void HViewCursorManager::crosshairAction(int, int) {}

void HViewCursorManager::moveCurrentByStep(int steps, int axis)
{
    if (!mContext.current)
        return;
    mContext.stepping = true;
    // The factor grows before it is used, so the first step of a run is already accelerated. The
    // limit is tested before multiplying, so the last growth may pass maxStepFactor.
    if (mStepFactor < maxStepFactor)
        mStepFactor *= stepAcceleration;
    // Truncation goes towards zero, which keeps both directions alike: at a factor of 1.5, 3 steps
    // become 4 and -3 become -4.
    mContext.current->moveByStep(int(std::trunc(mStepFactor * steps)), axis);
}

void HViewCursorManager::stepCurrent(bool forward)
{
    if (mContext.current)
        mContext.current->stepAlongMoveAxis(forward);
}

// Unlike resetAcceleration, this also drops a drag in progress.
void HViewCursorManager::endStepping()
{
    mContext.dragged = nullptr;
    mContext.stepping = false;
    mStepFactor = 1.0;
}

void HViewCursorManager::togglePointMode()
{
    if (mContext.current)
        mContext.current->setLastPointActive(!mContext.current->lastPointActive());
}

// Raises the factor without moving anything. A following moveCurrentByStep raises it once more
// before using it.
void HViewCursorManager::accelerate()
{
    mContext.stepping = true;
    if (mStepFactor < maxStepFactor)
        mStepFactor *= stepAcceleration;
}

void HViewCursorManager::resetAcceleration()
{
    mContext.stepping = false;
    mStepFactor = 1.0;
}
