#pragma once

#include <QWidget>

class HView;
class HViewFrame;

// The widget that shows a view inside its frame: it paints the view, lays it out for its size under the view's
// data-feed lock and carries the frame's "destroying" mark that the view reads before it renders.
class HViewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit HViewWidget(QWidget* parent = nullptr);
    ~HViewWidget() override;

    HView* view() const { return mView; }
    void setView(HView* view) { mView = view; }
    HViewFrame* frame() const { return mFrame; }

    // Sets the frame's "destroying" property; nothing without a frame.
    void markDestroying();
    // True without a frame, else the frame's "destroying" property.
    bool isDestroying() const;

    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    HView* mView = nullptr;
    HViewFrame* const mFrame;
};
