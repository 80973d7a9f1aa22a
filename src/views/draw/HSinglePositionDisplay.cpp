#include "views/draw/HSinglePositionDisplay.h"

#include "config/scan/Scan.h"
#include "config/file/File.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Axis.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/IndexReading.h"
#include "session/Session.h"
#include "views/class/HView.h"
#include "views/draw/HViewCursor.h"
#include "views/draw/MeasurementLeaves.h"
#include "views/process/ViewLookups.h"

#include <algorithm>

using namespace zor;

HSinglePositionDisplay::HSinglePositionDisplay(HViewCursor* cursor, const QString& name, session::CursorPos* position,
                                               int direction, int kind, bool prefixed)
    : HLabelDisplay(cursor)
    , mName(name)
    , mPosition(position)
    , mDirection(direction)
    , mKind(kind)
    , mPrefixed(prefixed)
{}

HSinglePositionDisplay::~HSinglePositionDisplay() = default;

QString HSinglePositionDisplay::text(session::Cursor& cursor) const
{
    QString value;
    session::CursorPos* position = mPosition.data();
    if (position && position->isPositionValid()) {
        param::Leaf* leaf = nullptr;
        switch (mKind) {
        case 1:
            leaf = &position->userCoordinateLeaf(1);
            break;
        case 9:
            if (int(cursor.cursorType.get().value()) == enums::CursorType::FREEHAND)
                leaf = &cursor.abs3dLength;
            break;
        default:
            if (mKind >= 0 && mKind <= 8)
                leaf = cursor::Axis(enums::Axis::E(mKind)).displayLeaf(position);
            break;
        }
        double spread = 0.0;
        if (mKind == enums::Axis::X && mCursor && mCursor->view() && mCursor->view()->spreadsBeamsOverExits() &&
            session::spreadBeamReading(*position, spread))
            return prefixedText(cursor, session::positionText(*position, spread));
        // Kind 2's corrected depth needs a view that answers a slice value; none does yet, so Z stays plain.
        // In the user's unit, as the tags show it.
        if (leaf)
            value = view::measurement::displayLeaf(*leaf)->contentsString();
    }
    return prefixedText(cursor, value);
}

QString HSinglePositionDisplay::prefixedText(session::Cursor& cursor, const QString& value) const
{
    if (!mPrefixed)
        return value;
    // A reading without a value says so, as the info bar and the measurement lists do.
    const QString shortName = cursor.shortName.get().value();
    return shortName + QStringLiteral(": ") + (value.isEmpty() ? view::measurement::missingReading : value);
}

QPoint HSinglePositionDisplay::origin() const
{
    HView* view = mCursor->view();
    const int w = view->viewState().imageWidth;
    const int h = view->viewState().imageHeight;
    const QPoint p = mCursor->position();
    const QPoint p3 = mCursor->position3();
    int tx = 0;
    int ty = 0;
    switch (mDirection) {
    case 0:
        if (mCursor->cursorType() == enums::CursorType::ANGULAR) {
            tx = p3.x();
            if (view->viewDataDims().scanType == 0 && !(w / 2 <= p3.x() && p3.x() < w - 60))
                tx = std::max(0, p3.x() - 60);
            ty = p3.y() + 18;
        } else {
            tx = p.x() - 60 < 0 ? p.x() + 5 : p.x() - 60;
            ty = h - 1;
        }
        break;
    case 1:
        tx = 1;
        ty = p.y() + 28 > h ? p.y() - 18 : p.y() + 28;
        break;
    case 2:
        tx = p.x() + 64 >= w ? p.x() - 65 : p.x() + 5;
        // Above the point where it stands whole below the picture's top; else below it: moved down onto the picture
        // it would lie across the cursor's horizontal line.
        ty = labelBox(0, p.y() - 10, QStringLiteral("0")).top() < 0 ? p.y() + 28 : p.y() - 5;
        // Below the point it would stand on the row of the cursor's label at the left edge: one line further down.
        if (ty == p.y() + 28 && p.y() + 28 <= h && mCursor->verticalDisplay() && mCursor->verticalDisplay() != this)
            ty += lineHeight();
        break;
    default:
        Q_ASSERT_X(false, "HSinglePositionDisplay::Draw", "direction");
        break;
    }
    return QPoint(tx + 7, ty - 5);
}

void HSinglePositionDisplay::Draw(QPainter* painter)
{
    QString label;
    try {
        param::Transaction guard;
        HView* view = mCursor->view();
        auto& session = static_cast<session::Session&>(view::viewFile(view->viewDataDims()).session());
        session::Cursor* cursor = session.cursorByName(mName);
        if (!cursor)
            return;
        if (!mPosition) {
            HLogger::error(QStringLiteral("NULL in HSinglePositionDisplay::Draw"));
            return;
        }
        label = text(*cursor);
    } catch (const param::ChildNotFoundException&) {
        return;
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception caught in HSinglePositionDisplay: ") + e.message());
        return;
    }
    // The peak's reading stands beside the cursor's point: moved, it keeps off the cursor's horizontal line.
    const QPoint at = clearOfDrawnLabels(origin(), label, mDirection == 2 ? mCursor->position().y() : -1);
    drawLabel(painter, at.x(), at.y(), label);
}
