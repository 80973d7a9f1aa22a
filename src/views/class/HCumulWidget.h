#pragma once

#include <QFrame>
#include <QRect>

// A thin bar standing for the integers 0..maximum with a sub-interval drawn as an inner rectangle: dragging the
// rectangle moves the interval, dragging an edge resizes it, a double click selects the whole range. Every change
// by the user is announced with insideRectChanged.
class HCumulWidget : public QFrame
{
    Q_OBJECT

public:
    explicit HCumulWidget(QWidget* parent = nullptr);
    ~HCumulWidget() override;

    void setMaximum(int maximum);
    int maximum() const { return mMaximum; }
    int left() const { return mLeft; }
    int right() const { return mRight; }
    // Empty while the range or the width is 0.
    QRect innerRect() const { return mInnerRect; }
    int dragMode() const { return mDragMode; }

    // Stores the flag and repaints; the bar draws the same either way.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return mHighlighted; }

Q_SIGNALS:
    void insideRectChanged(int left, int right);

public Q_SLOTS:
    // Sets the interval without announcing it.
    void setRectInterval(int left, int right);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum DragMode { NoDrag = 0, MoveDrag = 1, LeftDrag = 2, RightDrag = 3 };

    void updateInnerRect();
    bool canMap() const;
    int valueDistance(int pixels) const;
    bool inHeight(int y) const;
    bool inLeftZone(int x, int y) const;
    bool inRightZone(int x, int y) const;
    bool inMiddleZone(int x, int y) const;
    void followCursor(int x, int y);

    int mMaximum = 0;
    int mLeft = 10;
    int mRight = 30;
    QRect mInnerRect = QRect(QPoint(10, 0), QPoint(39, 15));
    int mDragMode = NoDrag;
    int mLastX = 0;
    int mTop = 0;
    int mBottom = 15;
    bool mHighlighted = false;
};
