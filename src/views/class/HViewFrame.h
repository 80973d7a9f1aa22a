#pragma once

#include "layout/core/LayoutItem.h"

#include <atomic>

class HView;
class HViewWidget;

// The layout cell that hosts one 2D view: it owns the view and the widget that shows it and turns the view's
// notifications into events of its own, handled later in the GUI thread.
class HViewFrame : public LayoutItem
{
    Q_OBJECT

public:
    // The events the notification codes post (code 0-2 coalesced while one of them is pending).
    enum EventType {
        AdjustRulersEvent = 1666,
        AdjustTopRulersEvent = 1667,
        AdjustLeftRulersEvent = 1668,
        ResizePassEvent = 1670,
        HideWidgetEvent = 1671,
        ShowWidgetEvent = 1672,
        RulerIndicatorEvent = 1673,
        RulerVisibilityEvent = 1674
    };

    explicit HViewFrame(QWidget* parent = nullptr);
    ~HViewFrame() override;

    HView* view() const { return mView; }
    HViewWidget* viewWidget() const { return mViewWidget; }
    // Takes the view: hands it the widget and the notification entry, and names the view and its file.
    void setView(HView* view);

    // The view's notification: posts the event of the code to the frame. Any thread.
    static void ViewNotify(void* frame, void* unused, int code);

protected:
    void customEvent(QEvent* event) override;

private:
    HView* mView = nullptr;
    HViewWidget* mViewWidget = nullptr;
    std::atomic<bool> mRulersUpdatePending{false};
};
