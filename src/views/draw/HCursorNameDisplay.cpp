/*
 * Looks up the session cursor by name at each draw, so a changed short name shows at the next
 * repaint, and works out the label's place from the box's two pixel corners. The text is copied
 * out first and painted after the transaction has ended; a failed lookup draws nothing.
 */
#include "views/draw/HCursorNameDisplay.h"

#include "config/file/File.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "session/Cursor.h"
#include "session/Session.h"
#include "views/class/HView.h"
#include "views/draw/HViewCursor.h"
#include "views/process/ViewLookups.h"

#include <algorithm>

using namespace zor;

HCursorNameDisplay::HCursorNameDisplay(HViewCursor* cursor, const QString& name)
    : HLabelDisplay(cursor)
    , mName(name)
{}

HCursorNameDisplay::~HCursorNameDisplay() = default;

void HCursorNameDisplay::Draw(QPainter* painter)
{
    QString shortName;
    int tx = 0;
    int ty = 0;
    try {
        param::Transaction guard;
        auto& session = static_cast<session::Session&>(view::viewFile(mCursor->view()->viewDataDims()).session());
        session::Cursor* cursor = session.cursorByName(mName);
        if (!cursor)
            return;
        shortName = cursor->shortName.get().value();
        if (int(cursor->cursorType.get().value()) == enums::CursorType::BOX) {
            const QPoint p2 = mCursor->position2();
            const QPoint p3 = mCursor->position3();
            tx = std::max(0, std::max(p2.x(), p3.x()) - 40);
            const int top = std::min(p2.y(), p3.y());
            // Too near the image's top the label moves down: a top of 100 gives 95, a top of 20
            // gives 43, inside the box, and a top of 3 gives 18.
            ty = top - 5 < 0 ? 18 : (top - 5 > 17 ? top - 5 : top + 23);
        }
    } catch (const Exception&) {
        return;
    }
    const QPoint at = clearOfDrawnLabels(QPoint(tx + 7, ty - 5), shortName);
    drawLabel(painter, at.x(), at.y(), shortName);
}
