#include "views/class/HViewWidget.h"

#include "ptwutils/lib/HLogger.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/HView.h"
#include "views/class/HViewFrame.h"

#include <QPainter>
#include <QResizeEvent>
#include <QVariant>

HViewWidget::HViewWidget(QWidget* parent)
    : QWidget(parent)
    , mFrame(qobject_cast<HViewFrame*>(parent))
{
    setAttribute(Qt::WA_MouseTracking);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setContentsMargins(0, 0, 0, 0);
}

HViewWidget::~HViewWidget() = default;

void HViewWidget::markDestroying()
{
    if (mFrame)
        mFrame->setProperty("destroying", true);
}

bool HViewWidget::isDestroying() const
{
    return !mFrame || mFrame->property("destroying").toBool();
}

void HViewWidget::setVisible(bool visible)
{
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
    if (mView->isDrawingSuspended() || testAttribute(Qt::WA_UpdatesDisabled)) {
        HLogger::warn(QStringLiteral("HViewWidget::paintEvent cancelled"));
        return;
    }
    QPainter painter(this);
    mView->paint(&painter);
}

void HViewWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!mView)
        return;
    mView->setResizing(true);
    {
        DatafeedMutexLocker locker(mView);
        mView->resize(event->size().width(), event->size().height(), this);
    }
    mView->setResizing(false);
}
