/*
 * Puts a frame round one child item and otherwise stands in for it: ids, view information, close
 * questions and focus go to the child, with a fallback when there is none. setChild takes
 * ownership and links the child's signals to the container's own, so the holder of the container
 * need not know the child. The frame line is drawn in the palette's window text colour.
 */
#include "layout/core/LayoutContainer.h"

#include <QPainter>
#include <qdrawutil.h>
#include <QVBoxLayout>

LayoutContainer::LayoutContainer(QWidget* parent)
    : LayoutItem(parent)
    , m_box(new QVBoxLayout(this))
{
    m_box->setSpacing(0);
    m_box->setContentsMargins(0, 0, 0, 0);
    // paintEvent draws its own line only for exactly this pair of style flags; with another one
    // the base class paints.
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    setLineWidth(1);
    setMidLineWidth(3);
    setMinimumSize(10, 10);
    setFocusPolicy(Qt::ClickFocus);
}

LayoutContainer::~LayoutContainer()
{
    if (m_focused)
        clearFocus();
    // Deleted here, while the container's slots still exist, rather than later by QWidget's
    // destructor.
    delete m_child;
    m_child = nullptr;
}

const QString& LayoutContainer::viewId() const
{
    return m_child ? m_child->viewId() : LayoutItem::viewId();
}

const QString& LayoutContainer::fileId() const
{
    return m_child ? m_child->fileId() : LayoutItem::fileId();
}

const QString& LayoutContainer::cursorId() const
{
    return m_child ? m_child->cursorId() : LayoutItem::cursorId();
}

QPixmap LayoutContainer::getPicture()
{
    QPixmap picture = LayoutItem::getPicture();
    if (m_child) {
        const QPixmap childPicture = m_child->getPicture();
        QPainter painter(&picture);
        // The child's geometry is relative to the container, so its picture lands in place within
        // the frame, scaled if the sizes differ.
        painter.drawPixmap(m_child->geometry(), childPicture, childPicture.rect());
    }
    return picture;
}

void LayoutContainer::loadViewInfo(StViewInfo* info, const StLayoutContext& context)
{
    if (m_child)
        m_child->loadViewInfo(info, context);
}

void LayoutContainer::saveViewInfo(StViewInfo* info)
{
    if (m_child)
        m_child->saveViewInfo(info);
}

bool LayoutContainer::isContainer() const
{
    return true;
}

void LayoutContainer::setFocused(bool focused)
{
    m_focused = focused;
    if (m_child)
        m_child->setFocused(focused);
}

int LayoutContainer::dependentViewCount() const
{
    return m_child ? m_child->dependentViewCount() : 0;
}

bool LayoutContainer::confirmClose()
{
    return m_child ? m_child->confirmClose() : true;
}

bool LayoutContainer::confirmLayoutDrop()
{
    return m_child ? m_child->confirmLayoutDrop() : true;
}

// The present child is deleted at once, so pass a different item or null, and not from a handler
// of that child's own signals.
void LayoutContainer::setChild(LayoutItem* item)
{
    if (m_child) {
        m_box->removeWidget(m_child);
        delete m_child;
    }
    m_child = item;
    if (!item)
        return;
    item->setParent(this);
    // Focus goes through slots that drop the child's pointer, so the container gives its own
    // notification; the cursor and min/max signals are passed on as they are.
    connect(item, &LayoutItem::signalFocusIn, this, &LayoutContainer::slotFocusIn);
    connect(item, &LayoutItem::signalFocusOut, this, &LayoutContainer::slotFocusOut);
    connect(item, &LayoutItem::signalCursorGotFocus, this, &LayoutItem::signalCursorGotFocus);
    connect(item, &LayoutItem::signalCursorListChanged, this, &LayoutItem::signalCursorListChanged);
    connect(item, &LayoutItem::signalMinMaxEvent, this, &LayoutItem::signalMinMaxEvent);
    connect(item, &LayoutItem::signalUnmaximize, this, &LayoutItem::signalUnmaximize);
    connect(item, &LayoutItem::signalCloseEvent, this, &LayoutContainer::slotCloseEvent);
    m_box->insertWidget(0, item, 0);
}

void LayoutContainer::slotCloseEvent(bool force)
{
    // Only asks: the child stays until the holder of the container acts on the signal.
    Q_EMIT signalCloseEvent(force);
}

void LayoutContainer::slotFocusIn(LayoutItem*)
{
    notifyFocusIn();
}

void LayoutContainer::slotFocusOut(LayoutItem*)
{
    notifyFocusOut();
}

void LayoutContainer::paintEvent(QPaintEvent* event)
{
    // Styles draw a styled panel in their own colours; the cell's line must show the palette's window text, which
    // is what tells the focused cell from the others.
    if (frameStyle() != (QFrame::StyledPanel | QFrame::Plain)) {
        LayoutItem::paintEvent(event);
        return;
    }
    QPainter painter(this);
    qDrawPlainRect(&painter, frameRect(), palette().color(QPalette::WindowText), lineWidth());
}
