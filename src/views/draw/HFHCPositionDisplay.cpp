/*
 * Labels a gate with its short name, its level and, once a peak is found, the reading that
 * triggered it. Draw() builds the text inside a transaction, then origin() picks a place from the
 * cursor's pixel points and the image size, and the label is shifted clear of those already drawn
 * before it is painted.
 */
#include "views/draw/HFHCPositionDisplay.h"

#include "param/ChildNotFoundException.h"
#include "config/file/File.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Axis.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "views/class/HView.h"
#include "views/draw/HViewCursor.h"
#include "views/draw/MeasurementLeaves.h"
#include "views/process/ViewLookups.h"

#include <algorithm>

using namespace zor;

HFHCPositionDisplay::HFHCPositionDisplay(HViewCursor* cursor, const QString& name, session::CursorPos* position,
                                         int direction)
    : HSinglePositionDisplay(cursor, name, position, direction, 5, true)
{}

HFHCPositionDisplay::~HFHCPositionDisplay() = default;

namespace {

// A value in the user's unit, as the tags show it.
QString shownText(param::Leaf& leaf)
{
    return view::measurement::displayLeaf(leaf)->contentsString();
}

} // namespace

QString HFHCPositionDisplay::gateText(session::Cursor& cursor) const
{
    auto* gate = dynamic_cast<session::Gate*>(&cursor);
    if (!gate)
        throw param::ChildNotFoundException(mName + QStringLiteral(" is not a gate"));
    // Used without a test, so the caller has to rule out a null position first, as Draw() does.
    session::CursorPos* position = mPosition.data();
    const QString level = shownText(position->amplitudeLeaf());
    QString value = level;
    const int trigger = int(gate->triggeredBy.get().value());
    if (gate->peakFound.get().value()) {
        // Trigger 0 adds the peak's amplitude after "^" and trigger 1 the flank's place after "/".
        // With another trigger, or no peak, the level stands alone.
        if (trigger == 0) {
            value = QStringLiteral("%1 ^ %2").arg(level, shownText(gate->peak.amplitudeLeaf()));
        } else if (trigger == 1) {
            HView* view = mCursor->view();
            cursor::Axis axis = view->horizontalAxis();
            // The flank is read along the axis that is not the amplitude, whichever way round the
            // view shows them.
            if (axis.type() == enums::Axis::AMPLITUDE)
                axis = view->verticalAxis();
            param::Leaf* leaf = axis.displayLeaf(&gate->flank);
            value = QStringLiteral("%1 / %2").arg(level, leaf ? shownText(*leaf) : QString());
        }
    }
    const QString shortName = cursor.shortName.get().value();
    return shortName + QStringLiteral(": ") + (value.isEmpty() ? view::measurement::missingReading : value);
}

QPoint HFHCPositionDisplay::origin() const
{
    HView* view = mCursor->view();
    const int w = view->viewState().imageWidth;
    const int h = view->viewState().imageHeight;
    const QPoint p = mCursor->position();
    const QPoint p2 = mCursor->position2();
    const QPoint p3 = mCursor->position3();
    const bool angular = mCursor->cursorType() == enums::CursorType::ANGULAR;
    switch (mDirection) {
    case 2:
        // An upright gate is labelled below its lower end, or above that end when the image's
        // bottom is near. In an image 500 wide, x = 450 is pulled back to 375 to leave 125 pixels
        // for the text.
        if (p2.x() == p3.x() && p2.y() != p3.y()) {
            const int yMax = std::max(p2.y(), p3.y());
            const int x = std::max(0, p2.x() + 125 < w ? p2.x() : w - 125);
            return QPoint(x + 7, (yMax + 21 < h ? yMax + 3 : yMax - 20) + 12);
        }
        // Two equal points also come here, as the upright case asks for different heights. The
        // label goes past the right end if 125 pixels remain there, otherwise to the left: with a
        // width of 500 and ends at 300 and 480, it starts at 228 + 7 = 235.
        if (p2.y() == p3.y()) {
            const int xMax = std::max(p2.x(), p3.x());
            const int xMin = std::min(p2.x(), p3.x());
            if (xMax + 125 < w)
                return QPoint(std::max(0, xMax) + 7, (p3.y() - 7 >= 0 ? p3.y() - 7 : p3.y() + 2) + 12);
            return QPoint(std::max(0, xMin + 53 < w ? xMin - 72 : w - 125) + 7,
                          (p3.y() - 25 >= 0 ? p3.y() - 25 : p3.y() + 11) + 12);
        }
        return QPoint(7, 12);
    case 0:
    case 1:
        if (angular)
            return w / 2 <= p3.x() && p3.x() + 60 < w ? QPoint(p3.x() + 7, p3.y() + 30)
                                                      : QPoint(p3.x() - 53, p3.y() + 30);
        // This label lies below the image, at h + 11, and moves to the right of the cursor when 60
        // pixels to its left are not available: x = 100 gives 47, x = 40 gives 52.
        if (mDirection == 0)
            return QPoint((p.x() - 60 >= 0 ? p.x() - 60 : p.x() + 5) + 7, h + 11);
        return p.y() + 28 <= h ? QPoint(8, p.y() + 40) : QPoint(8, p.y() - 6);
    default:
        Q_ASSERT_X(false, "HFHCPositionDisplay::Draw", "direction");
        return QPoint(7, 12);
    }
}

void HFHCPositionDisplay::Draw(QPainter* painter)
{
    QString label;
    try {
        param::Transaction guard;
        HView* view = mCursor->view();
        auto& session = static_cast<session::Session&>(view::viewFile(view->viewDataDims()).session());
        session::Cursor* cursor = session.cursorByName(mName);
        if (!cursor || !dynamic_cast<session::Gate*>(cursor))
            return;
        view::viewModel(view->viewDataDims());
        if (!mPosition) {
            HLogger::error(QStringLiteral("NULL in HFHCPositionDisplay::Draw"));
            return;
        }
        label = gateText(*cursor);
    } catch (const Exception&) {
        return;
    }
    const QPoint at = clearOfDrawnLabels(origin(), label);
    drawLabel(painter, at.x(), at.y(), label);
}
