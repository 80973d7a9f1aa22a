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
        ty = p.y() - 5 <= 4 ? p.y() + 28 : p.y() - 5;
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

QPoint HSinglePositionDisplay::besideOther(const QPoint& at, const QString& label, const QRect& other) const
{
    const QRect own = labelBox(at.x(), at.y(), label);
    if (other.isEmpty() || !own.intersects(other))
        return at;
    HView* view = mCursor->view();
    const QRect picture(0, 0, view->viewState().imageWidth, view->viewState().imageHeight);
    const int up = own.bottom() - other.top() + 2;
    const int down = other.bottom() - own.top() + 2;
    // Above or below the other label, then right of it, whichever first lies whole on the picture.
    for (const QPoint& tried :
         {at - QPoint(0, up), at + QPoint(0, down), QPoint(other.right() + 3 - own.left() + at.x(), at.y())}) {
        const QRect box = labelBox(tried.x(), tried.y(), label);
        if (picture.contains(box) && !box.intersects(other))
            return tried;
    }
    return at;
}

void HSinglePositionDisplay::Draw(QPainter* painter)
{
    QString label;
    QRect other;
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
        // The peak beside the point keeps clear of the cursor's label across the index, which a low view puts on
        // the same rows.
        if (mDirection == 2) {
            auto* across = dynamic_cast<HSinglePositionDisplay*>(mCursor->verticalDisplay());
            if (across && across != this && across->direction() == 1) {
                const QString acrossText = across->text(*cursor);
                const QPoint at = across->origin();
                if (!acrossText.isEmpty())
                    other = labelBox(at.x(), at.y(), acrossText);
            }
        }
    } catch (const param::ChildNotFoundException&) {
        return;
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception caught in HSinglePositionDisplay: ") + e.message());
        return;
    }
    const QPoint at = clearOfDrawnLabels(besideOther(origin(), label, other), label);
    drawLabel(painter, at.x(), at.y(), label);
}
