#include "views/class/HViewFrame.h"

#include "ptwutils/lib/HLogger.h"
#include "views/class/HView.h"
#include "views/class/HViewWidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>

HViewFrame::HViewFrame(QWidget* parent)
    : LayoutItem(parent)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    mViewWidget = new HViewWidget(this);
    layout->addWidget(mViewWidget, 3, 3);
    mViewWidget->installEventFilter(this);
    m_className = QStringLiteral("HViewFrame");
    m_containerClassName = QStringLiteral("LayoutContainerViewData2D");
}

HViewFrame::~HViewFrame()
{
    setUpdatesEnabled(false);
    disconnect(this, nullptr, nullptr, nullptr);
    mViewWidget->setView(nullptr);
    // The view stops its thread first; its notifications must not reach a frame that is going.
    if (mView)
        mView->setFrameNotifier(nullptr);
    delete mView;
    mView = nullptr;
    delete mViewWidget;
    mViewWidget = nullptr;
}

void HViewFrame::setView(HView* view)
{
    mView = view;
    mViewWidget->setView(view);
    if (!view)
        return;
    view->setFrameNotifier([this](int code) { ViewNotify(this, nullptr, code); });
    view->setWidget(mViewWidget);
    m_viewId = view->viewName();
    m_fileId = view->fileKey();
}

void HViewFrame::ViewNotify(void* frame, void*, int code)
{
    auto* self = static_cast<HViewFrame*>(frame);
    int type = 0;
    switch (code) {
    case 0:
    case 1:
    case 2:
        if (self->mRulersUpdatePending.exchange(true))
            return;
        type = code == 0 ? AdjustRulersEvent : code == 1 ? AdjustLeftRulersEvent : AdjustTopRulersEvent;
        break;
    case 4:
        return;
    case 5:
        type = RulerVisibilityEvent;
        break;
    case 6:
        type = ResizePassEvent;
        break;
    case 7:
        type = HideWidgetEvent;
        break;
    case 8:
        type = ShowWidgetEvent;
        break;
    case 9:
        type = RulerIndicatorEvent;
        break;
    default:
        HLogger::error(QStringLiteral("ViewNotify: notification not handled"));
        return;
    }
    QCoreApplication::postEvent(self, new QEvent(QEvent::Type(type)));
}

void HViewFrame::customEvent(QEvent* event)
{
    switch (int(event->type())) {
    case AdjustRulersEvent:
    case AdjustTopRulersEvent:
    case AdjustLeftRulersEvent:
        mRulersUpdatePending = false;
        break;
    case HideWidgetEvent:
        mViewWidget->hide();
        break;
    case ShowWidgetEvent:
        mViewWidget->show();
        break;
    default:
        break;
    }
}
