/*
 * Gives a layout cell its default behaviour: a minimal view record, no objection to closing, and a
 * frame palette that follows focus and the palette preference. Qt focus events and filtered mouse
 * presses meet in notifyFocusIn and notifyFocusOut, which emit the signals and swap the palette.
 * The m_focused flag runs separately, through setFocused.
 */
#include "layout/core/LayoutItem.h"

#include "layout/doc/StViewInfo.h"
#include "layout/style/UiPalettes.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/leaf/Leaf.h"
#include "param/model/Prefs.h"

#include <QEvent>
#include <QPainter>

namespace {

zor::param::Param* uiPaletteLeaf()
{
    zor::param::Param* root = zor::param::System::instance();
    zor::param::Param* prefs = (*root)[QStringLiteral("prefs")];
    return (*prefs)[QStringLiteral("uiPalette")];
}

int uiPaletteValue()
{
    zor::param::Transaction guard;
    // A leaf of another type gives 0, which itemFramePalette maps to the dark pair.
    auto* leaf = dynamic_cast<zor::param::Prefs::UIPalette*>(uiPaletteLeaf());
    return leaf ? int(leaf->get().value()) : 0;
}

// The frame palette of the current preference: the light pair for value 1, the dark pair for any other.
const QPalette& itemFramePalette(bool focusedPalette)
{
    if (uiPaletteValue() == 1)
        return focusedPalette ? zor::gui::lightFocusPalette() : zor::gui::lightPalette();
    return focusedPalette ? zor::gui::darkFocusPalette() : zor::gui::darkPalette();
}

} // namespace

LayoutItem::LayoutItem(QWidget* parent)
    : QFrame(parent)
{
    {
        zor::param::Transaction guard;
        uiPaletteLeaf()->connectAffected(this, SLOT(slotUIPaletteChanged()));
    }
    // The block above has ended its transaction; this call opens its own and gives a new item its
    // palette without waiting for a preference change.
    slotUIPaletteChanged();
}

void LayoutItem::setDestroying(bool destroying)
{
    // Pairs with the acquire load in isDestroying: a thread that sees true also sees what was
    // written before this store.
    m_destroying.store(destroying, std::memory_order_release);
    setProperty("destroying", destroying);
}

LayoutItem::~LayoutItem()
{
    // The object is still a LayoutItem here, so losing the keyboard focus now still reaches
    // focusOutEvent and emits signalFocusOut; in the QWidget destructor it would be too late.
    if (m_focused)
        clearFocus();
}

const QString& LayoutItem::viewId() const
{
    return m_viewId;
}

const QString& LayoutItem::fileId() const
{
    return m_fileId;
}

const QString& LayoutItem::cursorId() const
{
    return m_cursorId;
}

QPixmap LayoutItem::getPicture()
{
    QPixmap picture(size());
    render(&picture, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return picture;
}

const int& LayoutItem::number() const
{
    return m_number;
}

void LayoutItem::loadViewInfo(StViewInfo* info, const StLayoutContext&)
{
    m_cursorId = QString();
    m_subType = info->subType;
}

void LayoutItem::saveViewInfo(StViewInfo* info)
{
    // The record's id is left alone, because LayoutTree::save sets it before this call.
    info->scanId = -1;
    info->className = m_className;
    info->subType = m_subType;
    info->noDataCursor = true;
    info->options = QDomDocument();
}

bool LayoutItem::isContainer() const
{
    return false;
}

void LayoutItem::setFocused(bool focused)
{
    // LayoutTreeQObj clears the flag on the previous item and sets it on the new one; neither
    // palette nor keyboard focus changes here.
    m_focused = focused;
}

void LayoutItem::setMaximized(bool) {}

int LayoutItem::dependentViewCount() const
{
    return 0;
}

bool LayoutItem::confirmClose()
{
    return true;
}

bool LayoutItem::confirmLayoutDrop()
{
    return confirmClose();
}

void LayoutItem::notifyFocusIn()
{
    Q_EMIT signalFocusIn(this);
    // Read after signalFocusIn, so an id changed by a directly connected slot is the one
    // announced.
    const QString id = m_cursorId;
    Q_EMIT signalCursorGotFocus(id);
    setPalette(itemFramePalette(true));
}

void LayoutItem::notifyFocusOut()
{
    Q_EMIT signalFocusOut(this);
    setPalette(itemFramePalette(false));
}

QString LayoutItem::title() const
{
    if (!m_title.isEmpty())
        return m_title;
    zor::param::Transaction guard;
    zor::param::Param* root = zor::param::System::instance();
    // For file f1 and view v2 the path is files, f1, session, views, v2, title.
    zor::param::Param* file = (*(*root)[QStringLiteral("files")])[m_fileId];
    zor::param::Param* view = (*(*(*file)[QStringLiteral("session")])[QStringLiteral("views")])[m_viewId];
    zor::param::Param* title = (*view)[QStringLiteral("title")];
    if (auto* leaf = dynamic_cast<zor::param::Leaf*>(title))
        return leaf->toString();
    return title->value().toString();
}

void LayoutItem::slotCursorGotFocus(QString id)
{
    m_cursorId = id;
    Q_EMIT signalCursorGotFocus(m_cursorId);
}

void LayoutItem::slotUIPaletteChanged()
{
    setPalette(itemFramePalette(false));
}

void LayoutItem::focusInEvent(QFocusEvent* event)
{
    notifyFocusIn();
    QWidget::focusInEvent(event);
}

void LayoutItem::focusOutEvent(QFocusEvent* event)
{
    notifyFocusOut();
    QWidget::focusOutEvent(event);
}

bool LayoutItem::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        notifyFocusIn();
    else if (type == QEvent::FocusOut)
        notifyFocusOut();
    if (watched == this)
        return QObject::eventFilter(watched, event);
    // False lets the watched object still receive the event.
    return false;
}
