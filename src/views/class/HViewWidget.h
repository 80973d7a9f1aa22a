#pragma once

#include <QWidget>

class HView;
class HViewFrame;
class QGestureEvent;
class QPanGesture;
class QPinchGesture;

// The widget that shows a view inside its frame: it paints the view, lays it out for its size under the view's
// data-feed lock, hands the view the mouse, wheel, keys, focus and gestures, and carries the frame's going mark that
// the view's rendering thread reads before it renders. Every handler does only the widget's own housekeeping without a
// view.
class HViewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit HViewWidget(QWidget* parent = nullptr);
    ~HViewWidget() override;

    HView* view() const { return mView; }
    void setView(HView* view) { mView = view; }
    HViewFrame* frame() const { return mFrame; }

    // Marks the frame as going; nothing without a frame.
    void markDestroying();
    // True without a frame, else the frame's going mark; safe on the rendering thread.
    bool isDestroying() const;

    void setVisible(bool visible) override;

    // The focus reason the frame uses when it hands its focus to the widget.
    static constexpr Qt::FocusReason frameFocusReason = Qt::FocusReason(9);

protected:
    virtual bool gestureEvent(QGestureEvent* event);
    virtual void pinchTriggered(QPinchGesture* gesture);
    virtual void panTriggered(QPanGesture* gesture);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The key stages; each accepts the event when it handled the key.
    void viewKey(QKeyEvent* event);
    void cursorKey(QKeyEvent* event);

    HView* mView = nullptr;
    bool mInKeyPress = false;
    HViewFrame* const mFrame;
};
