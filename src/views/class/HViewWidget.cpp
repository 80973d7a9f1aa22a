/*
 * Connects a view to Qt: painting, resizing, gestures, mouse and keys arrive here and are passed
 * on to mView, and without a view they have little or no effect. Mouse presses, releases and wheel
 * turns end zoom mode before the view handles them. A key press is offered to viewKey and then to
 * cursorKey, which accept the event if they use it. The frame holds the destroying flag and is
 * repainted when focus comes or goes.
 */
#include "views/class/HViewWidget.h"

#include "ptwutils/lib/HLogger.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/class/HViewFrame.h"

#include <QApplication>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVariant>

// A parent that is no HViewFrame leaves mFrame null; isDestroying() then returns true and focus
// changes are not handled.
HViewWidget::HViewWidget(QWidget* parent)
    : QWidget(parent)
    , mFrame(qobject_cast<HViewFrame*>(parent))
{
    setWindowFlags(Qt::WindowFlags());
    grabGesture(Qt::PinchGesture);
    grabGesture(Qt::PanGesture);
    setAttribute(Qt::WA_MouseTracking);
    // Key presses reach only a widget with focus; this policy lets it take focus by click as well
    // as by tab.
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer erases the background before a paint, so paintEvent has to cover the whole area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setContentsMargins(0, 0, 0, 0);
}

HViewWidget::~HViewWidget() = default;

void HViewWidget::markDestroying()
{
    if (mFrame)
        mFrame->setDestroying(true);
}

bool HViewWidget::isDestroying() const
{
    return !mFrame || mFrame->isDestroying();
}

void HViewWidget::setVisible(bool visible)
{
    // The base class acts first, so the view is told afterwards. A repeated call with the same
    // value tells it again.
    QWidget::setVisible(visible);
    if (!mView)
        return;
    if (visible)
        mView->widgetShown();
    else
        mView->widgetHidden();
}

void HViewWidget::paintEvent(QPaintEvent* event)
{
    event->accept();
    if (!mView)
        return;
    // Nothing is drawn in this case, not even the black background.
    if (mView->isDrawingSuspended() || testAttribute(Qt::WA_UpdatesDisabled)) {
        HLogger::warn(QStringLiteral("HViewWidget::paintEvent cancelled"));
        return;
    }
    QPainter painter(this);
    // An opaque widget shows what its backing store held until the view has a picture: black instead.
    if (!mView->drawer())
        painter.fillRect(rect(), Qt::black);
    mView->paint(&painter);
}

void HViewWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!mView)
        return;
    // The locker reports a resize from a thread that owns the Transaction, and resizes all the same. The rendering
    // thread reads the flag under this lock: marked outside it, the picture the resize asks for, taken up between the
    // unlock and the flag's reset, would be refused and never asked for again.
    DatafeedMutexLocker locker(mView);
    mView->setResizing(true);
    mView->resize(event->size().width(), event->size().height(), this);
    // The locker lives until the function returns, so this reset still happens under the lock.
    mView->setResizing(false);
}

bool HViewWidget::event(QEvent* event)
{
    // QWidget has no separate handler for gestures, so they are picked out here before the general
    // dispatch.
    if (event->type() == QEvent::Gesture)
        return gestureEvent(static_cast<QGestureEvent*>(event));
    return QWidget::event(event);
}

bool HViewWidget::gestureEvent(QGestureEvent* event)
{
    // One event can carry both gestures, hence two separate tests.
    if (QGesture* pinch = event->gesture(Qt::PinchGesture))
        pinchTriggered(static_cast<QPinchGesture*>(pinch));
    if (QGesture* pan = event->gesture(Qt::PanGesture))
        panTriggered(static_cast<QPanGesture*>(pan));
    return true;
}

void HViewWidget::pinchTriggered(QPinchGesture* gesture)
{
    if (mView)
        mView->pinch(gesture);
}

void HViewWidget::panTriggered(QPanGesture* gesture)
{
    if (mView)
        mView->pan(gesture);
}

void HViewWidget::mousePressEvent(QMouseEvent* event)
{
    if (!mView) {
        // Ignored, the press goes on to the parent widget.
        event->ignore();
        return;
    }
    mView->setZoomMode(false);
    mView->mousePress(this, event);
}

void HViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!mView)
        return;
    mView->mouseMove(this, event);
    // Only a move with a button held, such as a drag, requests a repaint here; plain hovering
    // leaves that to the view.
    if (event->buttons() != Qt::NoButton)
        update();
    event->accept();
}

void HViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mView)
        return;
    mView->setZoomMode(false);
    mView->mouseRelease(this, event);
    event->accept();
}

void HViewWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!mView)
        return;
    mView->mouseDoubleClick(this, event);
    event->accept();
}

void HViewWidget::wheelEvent(QWheelEvent* event)
{
    if (!mView)
        return;
    mView->setZoomMode(false);
    mView->wheel(this, event);
    event->accept();
}

void HViewWidget::leaveEvent(QEvent* event)
{
    if (mView)
        mView->mouseLeave(this, event);
}

void HViewWidget::keyPressEvent(QKeyEvent* event)
{
    // A key press that arrives while another is still being handled is dropped, so the handlers
    // are not entered twice.
    if (mInKeyPress)
        return;
    mInKeyPress = true;
    // Key events arrive accepted. Starting from ignored lets the handlers mark the keys they use,
    // while the rest go on to the parent.
    event->ignore();
    if (mView) {
        viewKey(event);
        // A key that viewKey does not use ends zoom mode. Page Up, for example, first leaves zoom
        // mode and then selects the previous cursor below.
        if (!event->isAccepted())
            mView->setZoomMode(false);
        // Runs even if viewKey accepted the event; the two share no key, so no key acts twice.
        cursorKey(event);
    }
    update();
    mInKeyPress = false;
}

void HViewWidget::viewKey(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    // Ctrl zooms one step; outside zoom mode the view enters it for that step only.
    const auto zoomStep = [this](bool forward) {
        // If zoom mode is already on, it stays on after the step.
        if (mView->zoomMode()) {
            mView->wheelStep(forward);
            return;
        }
        mView->setZoomMode(true);
        mView->wheelStep(forward);
        mView->setZoomMode(false);
    };
    switch (event->key()) {
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        if (ctrl)
            zoomStep(true);
        else
            mView->wheelStep(true);
        break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        if (ctrl)
            zoomStep(false);
        else
            mView->wheelStep(false);
        break;
    case Qt::Key_Down:
        // Arrows with the keypad modifier act like the wheel, Down in the same direction as plus.
        // Other arrows go to stepKey, with 2 for the vertical pair, 1 for the horizontal pair and
        // the sign as direction.
        if (keypad)
            mView->wheelStep(true);
        else
            mView->stepKey(1, 2);
        break;
    case Qt::Key_Up:
        if (keypad)
            mView->wheelStep(false);
        else
            mView->stepKey(-1, 2);
        break;
    case Qt::Key_Right:
        mView->stepKey(1, 1);
        break;
    case Qt::Key_Left:
        mView->stepKey(-1, 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        mView->toggleAction();
        break;
    case Qt::Key_Z:
    case Qt::Key_F17:
        // The first press toggles zoom mode; holding the key down brings repeats, which switch the
        // mode off again after zoomKeyRepeat().
        if (event->isAutoRepeat()) {
            mView->zoomKeyRepeat();
            mView->setZoomMode(false);
        } else {
            mView->toggleZoomMode();
        }
        break;
    default:
        // Returns past the accept() below, which tells keyPressEvent that the key was not used.
        return;
    }
    event->accept();
}

void HViewWidget::cursorKey(QKeyEvent* event)
{
    HViewCursorManager& cursors = mView->cursorManager();
    switch (event->key()) {
    case Qt::Key_Delete:
        cursors.deleteCurrentCursor();
        // Delete counts as used whether or not there is a cursor.
        event->accept();
        break;
    case Qt::Key_C:
    case Qt::Key_PageDown:
    case Qt::Key_F12:
        // Without cursors the event stays ignored and goes on to the parent.
        if (cursors.count() > 0) {
            cursors.selectNextCursor();
            event->accept();
        }
        break;
    case Qt::Key_PageUp:
        if (cursors.count() > 0) {
            cursors.selectPreviousCursor();
            event->accept();
        }
        break;
    default:
        break;
    }
}

void HViewWidget::keyReleaseEvent(QKeyEvent* event)
{
    event->ignore();
    // A held arrow key also sends releases marked as repeats. Skipping them means endStepping()
    // runs only at the real release, after all the steps.
    if (!mView || event->isAutoRepeat())
        return;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        mView->cursorManager().endStepping();
        break;
    default:
        break;
    }
}

void HViewWidget::focusInEvent(QFocusEvent* event)
{
    if (!mFrame)
        return;
    // Focus gained by a click or given with frameFocusReason repaints frame and view; for other
    // reasons, such as the tab key, the event is only ignored.
    if (event->reason() == Qt::MouseFocusReason || event->reason() == frameFocusReason) {
        mFrame->update();
        update();
    } else {
        event->ignore();
    }
}

void HViewWidget::focusOutEvent(QFocusEvent*)
{
    if (!mFrame)
        return;
    // Focus that moves to the frame's parent does not count as leaving: the interaction goes on
    // and nothing is repainted.
    if (QApplication::focusWidget() == mFrame->parentWidget())
        return;
    mFrame->update();
    if (mView)
        mView->leaveInteraction();
}
