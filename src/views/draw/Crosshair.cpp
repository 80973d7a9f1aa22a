/*
 * Places and paints two dashed lines that cross at mPosition and span the whole view image.
 * updateGeometry gives a cursor that was not yet positioned its starting point in the session
 * data. setPosFromData turns that data into mPosition and asks for a repaint, and draw then works
 * from mPosition without reading the session cursor itself.
 */
#include "views/draw/Crosshair.h"

#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/ViewAppearance.h"
#include "views/class/HView.h"
#include "views/draw/HSinglePositionDisplay.h"

#include <QPainter>

#include <mutex>

using namespace zor;

Crosshair::Crosshair(HView* view, const cursor::MoveProperties& moveProperties, const enums::CursorType::E& cursorType)
    : HViewCursor(-1, view, moveProperties, cursorType, 1, false, QStringLiteral("Cursor"), false)
{
    // Starts hidden, so nothing shows before a caller makes it visible.
    setVisible(false);
}

Crosshair::~Crosshair() = default;

void Crosshair::updateGeometry()
{
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        if (cursor.wasPositioned.get().value() || cursor.pointQty.get().value() == 0)
            return;
        placePointsAtViewFractions(cursor, {QPointF(0.5, 0.5)});
    } catch (const Exception&) {
        // Without its session cursor the crosshair stays where it is.
    }
}

void Crosshair::setPosFromData()
{
    // The Transaction before the cursor's lock, as every holder of both takes them.
    const param::Transaction tree;
    const std::lock_guard locker(cursorMutex());
    int x = 0;
    int y = 0;
    // Without a placed first point the last mPosition stays and no repaint is asked for.
    if (!pixelOfPlacedFirstPoint(x, y))
        return;
    mPosition = QPoint(x, y);
    mView->askForWidgetUpdate();
}

void Crosshair::draw(QPainter* painter)
{
    painter->save();
    updateColor();
    painter->setPen(QPen(QColor::fromRgb(mColor), int(viewAppearance.cursorLineWidth), Qt::DashLine));
    painter->setBrush(Qt::NoBrush);
    const int w = mView->viewState().imageWidth;
    const int h = mView->viewState().imageHeight;
    painter->drawLine(mPosition.x(), 0, mPosition.x(), h);
    painter->drawLine(0, mPosition.y(), w, mPosition.y());
    if (mHorizontalDisplay)
        mHorizontalDisplay->Draw(painter);
    if (mVerticalDisplay)
        mVerticalDisplay->Draw(painter);
    // The cast yields null for a missing display as well as for one of another type; in both cases
    // nothing is drawn here.
    if (auto* beside = dynamic_cast<HSinglePositionDisplay*>(mPeakDisplay)) {
        beside->setPrefixed(false);
        beside->Draw(painter);
    }
    painter->restore();
}
