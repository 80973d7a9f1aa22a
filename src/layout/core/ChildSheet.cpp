/*
 * Builds and reshapes a binary tree of splitters in which a leaf shows one LayoutItem and a branch
 * holds two further sheets. split turns a leaf into a branch by pushing its item down into a new
 * first child; removeChild pulls the surviving sibling's item or children up again. A taken item
 * or sheet stays a child widget of its old sheet until it is set elsewhere. Focus and min/max
 * signals reach the leaf, which adds its uuid or itself, and the branches relay them unchanged.
 */
#include "layout/core/ChildSheet.h"

#include "layout/core/LayoutItem.h"
#include "ptwutils/lib/HLogger.h"
#include "session/LayoutId.h"

#include <QFocusEvent>

ChildSheet::ChildSheet(QWidget* parent, int uuid)
    : QSplitter(parent)
    , m_uuid(uuid)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAcceptDrops(true);
}

ChildSheet::ChildSheet(QWidget* parent, int uuid, LayoutItem* content)
    : QSplitter(parent)
    , m_uuid(uuid)
{
    // A virtual call in a constructor runs ChildSheet's own setContent, not the override of a
    // derived class.
    if (content)
        setContent(content);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setAcceptDrops(true);
}

ChildSheet::~ChildSheet()
{
    // QWidget's destructor hides us first, which moves the focus out of a cell: that signal must not reach
    // this sheet, of which only the QWidget is left by then.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
}

LayoutItem* ChildSheet::content() const
{
    return m_isLeaf ? m_content : nullptr;
}

ChildSheet* ChildSheet::parentSheet() const
{
    return qobject_cast<ChildSheet*>(parentWidget());
}

// Setting the present item again deletes nothing: its connections to this sheet are cut and made
// anew. Null is ignored, so this cannot empty a leaf.
void ChildSheet::setContent(LayoutItem* item)
{
    if (!m_isLeaf) {
        HLogger::error(QStringLiteral("cannot set content of a child sheet that is a branch"));
        return;
    }
    if (!item)
        return;
    if (m_content && m_content != item) {
        LayoutItem* old = m_content;
        // Cut off and forgotten before it loses focus and parent, so that signals sent on the way
        // do not reach this sheet.
        disconnect(old, nullptr, this, nullptr);
        m_content = nullptr;
        old->setUpdatesEnabled(false);
        old->setFocused(false);
        old->setParent(nullptr);
        delete old;
    }
    if (QObject* owner = item->parent())
        disconnect(item, nullptr, owner, nullptr);
    item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_content = item;
    addWidget(item);
    connectContent();
    item->setVisible(true);
    setFocusPolicy(Qt::StrongFocus);
}

// The item keeps this sheet as its parent widget: deleting the sheet before the item is set
// elsewhere would delete the item too.
LayoutItem* ChildSheet::takeContent()
{
    if (!m_isLeaf)
        return nullptr;
    disconnectContent();
    LayoutItem* taken = m_content;
    m_content = nullptr;
    return taken;
}

void ChildSheet::clear()
{
    setUpdatesEnabled(false);
    QList<QWidget*> widgets;
    for (int i = 0; i < count(); ++i) {
        QWidget* w = widget(i);
        w->setUpdatesEnabled(false);
        w->setProperty("destroying", true);
        widgets << w;
    }
    // Every cell below goes too, and the views they show may be rendering right now.
    for (LayoutItem* item : findChildren<LayoutItem*>())
        item->setDestroying(true);
    // setContent refuses a branch and deletes an item it finds in place, so the sheet has to be an
    // empty leaf before the default content goes in.
    m_isLeaf = true;
    m_content = nullptr;
    m_first = nullptr;
    m_second = nullptr;
    for (QWidget* w : widgets) {
        w->setParent(nullptr);
        delete w;
    }
    setAcceptDrops(true);
    setContent(createDefaultContent());
    setUpdatesEnabled(true);
}

ChildSheet* ChildSheet::createChildSheet(ChildSheet* parent, int uuid, LayoutItem* content)
{
    return new ChildSheet(parent, uuid, content);
}

LayoutItem* ChildSheet::createDefaultContent()
{
    return new LayoutItem(this);
}

void ChildSheet::connectContent()
{
    if (!m_content)
        return;
    const auto unique = Qt::UniqueConnection;
    connect(m_content, &LayoutItem::signalFocusIn, this, &ChildSheet::slotContentGotFocus, unique);
    connect(m_content, &LayoutItem::signalFocusOut, this, &ChildSheet::slotContentFocusOut, unique);
    connect(m_content, &LayoutItem::signalCursorGotFocus, this, &ChildSheet::signalCursorGotFocus, unique);
    connect(m_content, &LayoutItem::signalCursorListChanged, this, &ChildSheet::signalCursorListChanged, unique);
    // Queued: the content that asks is touched only after its own handler has returned.
    const auto queued = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
    connect(m_content, &LayoutItem::signalMinMaxEvent, this, &ChildSheet::slotMinMaxEvent, queued);
    connect(m_content, &LayoutItem::signalUnmaximize, this, &ChildSheet::slotUnmaximize, queued);
    connect(m_content, &LayoutItem::signalCloseEvent, this, &ChildSheet::closeContent, queued);
}

void ChildSheet::disconnectContent()
{
    if (!m_content)
        return;
    disconnect(m_content, &LayoutItem::signalFocusIn, this, &ChildSheet::slotContentGotFocus);
    disconnect(m_content, &LayoutItem::signalFocusOut, this, &ChildSheet::slotContentFocusOut);
    disconnect(m_content, &LayoutItem::signalCursorGotFocus, this, &ChildSheet::signalCursorGotFocus);
    disconnect(m_content, &LayoutItem::signalCursorListChanged, this, &ChildSheet::signalCursorListChanged);
    disconnect(m_content, &LayoutItem::signalMinMaxEvent, this, &ChildSheet::slotMinMaxEvent);
    disconnect(m_content, &LayoutItem::signalUnmaximize, this, &ChildSheet::slotUnmaximize);
    disconnect(m_content, &LayoutItem::signalCloseEvent, this, &ChildSheet::closeContent);
}

// These connections are not unique, so a child should be linked to a branch only once; the take
// functions cut them before a child moves on.
void ChildSheet::forwardChildSignals(ChildSheet* child)
{
    connect(child, &ChildSheet::signalContentGotFocus, this, &ChildSheet::signalContentGotFocus);
    connect(child, &ChildSheet::signalCursorGotFocus, this, &ChildSheet::signalCursorGotFocus);
    connect(child, &ChildSheet::signalCursorListChanged, this, &ChildSheet::signalCursorListChanged);
    connect(child, &ChildSheet::signalContentFocusOut, this, &ChildSheet::signalContentFocusOut);
    connect(child, &ChildSheet::signalLoadLayout, this, &ChildSheet::signalLoadLayout);
    connect(child, &ChildSheet::signalMinMaxEvent, this, &ChildSheet::signalMinMaxEvent);
    connect(child, &ChildSheet::signalUnmaximize, this, &ChildSheet::signalUnmaximize);
}

void ChildSheet::discardSheet(ChildSheet* sheet)
{
    sheet->setUpdatesEnabled(false);
    sheet->setParent(nullptr);
    delete sheet;
}

void ChildSheet::setFirstChild(ChildSheet* child)
{
    ChildSheet* old = m_first;
    if (child) {
        m_first = child;
        insertWidget(0, child);
        forwardChildSignals(child);
        setFocusPolicy(Qt::NoFocus);
    } else {
        m_first = nullptr;
    }
    if (old && old != child)
        discardSheet(old);
}

void ChildSheet::setSecondChild(ChildSheet* child)
{
    ChildSheet* old = m_second;
    if (child) {
        m_second = child;
        // Appended at the end, whereas a first child goes in at index 0, so the two may be set in
        // either order.
        addWidget(child);
        forwardChildSignals(child);
        setFocusPolicy(Qt::NoFocus);
    } else {
        m_second = nullptr;
    }
    if (old && old != child)
        discardSheet(old);
}

ChildSheet* ChildSheet::takeFirstChild()
{
    ChildSheet* old = m_first;
    if (old)
        disconnect(old, nullptr, this, nullptr);
    // Emptied first, or setFirstChild would discard the sheet being handed out. A new leaf fills
    // the gap, so the branch keeps two children.
    m_first = nullptr;
    const int id = zor::session::nextLayoutId();
    setFirstChild(createChildSheet(this, id, createDefaultContent()));
    return old;
}

ChildSheet* ChildSheet::takeSecondChild()
{
    ChildSheet* old = m_second;
    if (old)
        disconnect(old, nullptr, this, nullptr);
    m_second = nullptr;
    const int id = zor::session::nextLayoutId();
    setSecondChild(createChildSheet(this, id, createDefaultContent()));
    return old;
}

// The first child inherits this sheet's uuid along with the item, and the branch gets a new one:
// leaf 7, with 8 and 9 as the next ids, becomes branch 9 over leaves 7 and 8.
void ChildSheet::split(Qt::Orientation orientation)
{
    if (!m_isLeaf)
        return;
    setUpdatesEnabled(false);
    Q_EMIT signalUnmaximize(this);
    setOrientation(orientation);
    // Measured before takeContent clears m_content. A width of 801 gives 400 and 400; a width of 0
    // or 1 gives 1 and 1.
    int measured = 0;
    if (m_content)
        measured = orientation == Qt::Horizontal ? m_content->width() : m_content->height();
    LayoutItem* old = takeContent();
    setFirstChild(createChildSheet(this, m_uuid, old));
    const int secondId = zor::session::nextLayoutId();
    setSecondChild(createChildSheet(this, secondId, createDefaultContent()));
    m_uuid = zor::session::nextLayoutId();
    const int half = measured > 1 ? measured / 2 : 1;
    m_savedSizes = {half, half};
    QSplitter::setSizes(m_savedSizes);
    m_isLeaf = false;
    setAcceptDrops(false);
    setUpdatesEnabled(true);
}

// Deletes the child and lets its sibling take over this sheet, whose uuid stays. With A on the
// left and B over C on the right, removing A turns this sheet into B over C; with only an item B
// on the right, it becomes a leaf showing B.
void ChildSheet::removeChild(ChildSheet* child)
{
    setUpdatesEnabled(false);
    if (m_isLeaf || !child || (child != m_first && child != m_second)) {
        setUpdatesEnabled(true);
        return;
    }
    ChildSheet* sibling = child == m_first ? m_second : m_first;
    if (sibling->isLeaf()) {
        LayoutItem* survivor = sibling->takeContent();
        if (survivor) {
            // Set first, since setContent refuses a branch. That call also moves the survivor out
            // of the sibling before the sibling is deleted.
            m_isLeaf = true;
            setContent(survivor);
            ChildSheet* first = m_first;
            ChildSheet* second = m_second;
            m_first = nullptr;
            m_second = nullptr;
            discardSheet(second);
            discardSheet(first);
            setAcceptDrops(true);
        }
    } else {
        setOrientation(sibling->orientation());
        // The removed child's slot is filled first, which deletes that child. Filling the other
        // slot discards the sibling itself, so it has to wait until both of the sibling's children
        // have been taken; only their placeholders go with it.
        if (child == m_first) {
            setFirstChild(sibling->takeFirstChild());
            setSecondChild(sibling->takeSecondChild());
        } else {
            setSecondChild(sibling->takeSecondChild());
            setFirstChild(sibling->takeFirstChild());
        }
    }
    setUpdatesEnabled(true);
}

void ChildSheet::switchContents(ChildSheet* other)
{
    if (!m_isLeaf || !other || !other->isLeaf()) {
        HLogger::error(QStringLiteral("cannot switch contents of a child sheet that is a branch"));
        return;
    }
    if (other == this)
        return;
    setUpdatesEnabled(false);
    // Both items are taken before either is set, as setContent deletes an item it finds in place.
    // The uuids stay with the sheets.
    if (m_content && other->m_content) {
        LayoutItem* mine = takeContent();
        LayoutItem* theirs = other->takeContent();
        setContent(theirs);
        other->setContent(mine);
    }
    setUpdatesEnabled(true);
}

// Item requests arrive through a queued connection, so the sheet may have been split in the
// meantime; a branch ignores them. removeChild deletes this very sheet, so no member may be
// touched after that call. A sheet without a parent sheet stays and gets default content instead.
void ChildSheet::closeContent()
{
    if (!m_isLeaf)
        return;
    Q_EMIT signalUnmaximize(this);
    ChildSheet* parent = parentSheet();
    if (!parent)
        setContent(createDefaultContent());
    else if (!parent->isLeaf())
        parent->removeChild(this);
}

QList<int> ChildSheet::sizes() const
{
    const QList<int> current = QSplitter::sizes();
    // Qt 5 spreads the sizes of a splitter that was never shown over its default geometry rather than leaving
    // them 0: until it is shown, the sizes it was given are the true ones.
    if (current.size() == 2 && ((current.at(0) == 0 && current.at(1) == 0) || !m_laidOut))
        return m_savedSizes;
    return current;
}

void ChildSheet::setSizes(const QList<int>& sizes)
{
    // Dragging the handle does not update these, so savedSizes() can differ from sizes() once the
    // sheet has been shown.
    m_savedSizes = sizes;
    QSplitter::setSizes(sizes);
}

void ChildSheet::slotContentGotFocus(LayoutItem* item)
{
    Q_EMIT signalContentGotFocus(item, unsigned(m_uuid));
}

void ChildSheet::slotContentFocusOut(LayoutItem* item)
{
    Q_EMIT signalContentFocusOut(item, unsigned(m_uuid));
}

void ChildSheet::slotMinMaxEvent()
{
    Q_EMIT signalMinMaxEvent(this);
}

void ChildSheet::slotUnmaximize()
{
    Q_EMIT signalUnmaximize(this);
}

void ChildSheet::showEvent(QShowEvent* event)
{
    // Not reset on hiding, so a sheet hidden later still reports the splitter's own sizes unless
    // both are 0.
    m_laidOut = true;
    QSplitter::showEvent(event);
}

void ChildSheet::focusInEvent(QFocusEvent* event)
{
    // Only a leaf with an item passes the focus on; the reason goes with it, so the item can tell
    // a click from a tab step.
    if (m_content && !m_content->hasFocus()) {
        m_content->setFocus(event->reason());
        event->accept();
    }
}
