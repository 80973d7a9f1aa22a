/*
 * Shows parameter pages as an animated tree whose menu category rows open and close with a stored
 * boolean. A root and a file id go to the source model, path lists go to the proxy model, and the
 * view reads the rows back through item roles. Opening or closing a category writes its leaf, and
 * inserted or changed rows read the leaf again, so view and leaf follow each other. Mouse events
 * that arrive during an animation are queued and replayed by a timer. Both model pointers start
 * out null, so a subclass has to set them before it passes on a root, a file id or paths.
 */
#include "commonUI/BaseTreeView.h"

#include "commonUI/ModelSortFilter.h"
#include "config/ConfigModel.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "param/leaf/Leaf.h"
#include "param/model/Model.h"
#include "param/Param.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QPainter>
#include <QPaintEvent>

using zor::param::Model;
using zor::param::Param;
using zor::param::Transaction;

namespace {

// Null for an invalid index or a row without the role, since an empty QVariant converts to a null
// pointer; callers test the result.
Param* paramOf(const QModelIndex& index)
{
    return index.data(Model::ParamRole).value<Param*>();
}

bool isCategoryRow(const QModelIndex& index)
{
    return index.isValid() && index.data(Model::MenuCategoryRole).toBool();
}

// More than a user clicks while one opening animates; beyond it the oldest are dropped.
constexpr std::size_t maxHeldClicks = 16;

} // namespace

BaseTreeView::BaseTreeView(QWidget* parent, const QString& objectName)
    : QTreeView(parent)
{
    setObjectName(objectName);
    setEditTriggers(EditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed));
    setSelectionBehavior(SelectItems);
    setAttribute(Qt::WA_MouseTracking, true);
    setAnimated(true);
    setHeaderHidden(true);
    // Column -1 means no sort column, so the rows keep the order of the model.
    sortByColumn(-1, Qt::AscendingOrder);
    // A double click can also emit activated, and slotActivated toggles the category; with Qt's
    // own expansion on as well, the two would undo each other.
    setExpandsOnDoubleClick(false);
    connect(this, &QAbstractItemView::activated, this, &BaseTreeView::slotActivated);
    connect(this, &QTreeView::collapsed, this, &BaseTreeView::slotCollapsed);
    connect(this, &QTreeView::expanded, this, &BaseTreeView::slotExpanded);
    // Runs only while clicks are held: holdWhileAnimating starts it and replayHeldClicks stops it
    // once the queue is empty.
    m_replayTimer = new QTimer(this);
    m_replayTimer->setInterval(10);
    connect(m_replayTimer, &QTimer::timeout, this, &BaseTreeView::replayHeldClicks);
}

// Defined here because the held events are unique_ptrs to QMouseEvent, which the header only
// forward-declares; deleting them needs the full type.
BaseTreeView::~BaseTreeView() = default;

void BaseTreeView::setFileId(const QString& id)
{
    // An empty id is still looked up: only null means no file.
    if (id == m_fileId && id.isNull() == m_fileId.isNull())
        return;
    // Stored before the lookup, so fileId() returns the id even when no open file has it.
    m_fileId = id;
    if (id.isNull()) {
        m_sourceModel->setConfig(nullptr);
        return;
    }
    zor::config::Config* config = nullptr;
    {
        Transaction guard;
        if (zor::config::File* file = zor::config::findOpenFile(id))
            config = &file->config();
    }
    if (!config)
        HLogger::error(
            QStringLiteral("%1 %2 fileId:\"%3\" not found").arg(objectName(), QStringLiteral("setFileId"), id));
    m_sourceModel->setConfig(config);
}

void BaseTreeView::setRoot(Param* root, bool followFile)
{
    // Stays open to the end, so the Transaction that setFileId opens is nested in this one.
    Transaction guard;
    if (root != m_sourceModel->root()) {
        m_sourceModel->setRoot(root);
        // The page's entries resolve against the new root now, not only once the event loop runs.
        m_proxyModel->updateAllRecursive();
    }
    // Without followFile the view keeps the file id it had, whatever file the new root is in.
    if (!followFile)
        return;
    QString id;
    try {
        id = zor::config::File::fileOf(root)->objectName();
    } catch (const zor::Exception&) {
        // A root outside every file follows no file.
    }
    setFileId(id);
}

// Replaces the page and moves the current row to its top, whereas appendParams leaves the current
// row alone.
void BaseTreeView::setParams(const QStringList& paths)
{
    m_proxyModel->setParams(paths);
    selectFirst();
}

void BaseTreeView::appendParams(const QStringList& paths)
{
    m_proxyModel->appendParams(paths);
}

void BaseTreeView::selectFirst()
{
    if (!hasItems())
        return;
    const QModelIndex first = model()->index(0, 0);
    setCurrentIndex(first);
    scrollTo(first, EnsureVisible);
}

// True in every case, so the result does not tell whether the current row changed.
bool BaseTreeView::selectPrevious()
{
    setCurrentIndex(moveCursor(MoveUp, Qt::NoModifier));
    return true;
}

bool BaseTreeView::selectNext()
{
    setCurrentIndex(moveCursor(MoveDown, Qt::NoModifier));
    return true;
}

bool BaseTreeView::hasItems() const
{
    return model() && model()->rowCount() > 0;
}

bool BaseTreeView::editCurrent()
{
    if (!hasItems())
        return false;
    // AllEditTriggers makes Qt skip its check of the configured triggers; the item must still be
    // enabled and editable for an editor to open.
    return edit(currentIndex(), AllEditTriggers, nullptr);
}

// Walks the model and not the visible rows, so rows inside closed categories are found too. A row
// is tested before its children, which makes the topmost match win.
QModelIndex BaseTreeView::findRow(const std::function<bool(const QModelIndex&)>& accept) const
{
    if (!model())
        return QModelIndex();
    std::function<QModelIndex(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        const int rows = model()->rowCount(parent);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = model()->index(row, 0, parent);
            if (accept(index))
                return index;
            const QModelIndex below = walk(index);
            if (below.isValid())
                return below;
        }
        return QModelIndex();
    };
    return walk(QModelIndex());
}

// A row without validity data counts as valid, and so does an empty tree.
bool BaseTreeView::allValid() const
{
    return !findRow([](const QModelIndex& index) {
                const QVariant valid = index.data(Model::ValidRole);
                return valid.isValid() && !valid.toBool();
            }).isValid();
}

QString BaseTreeView::firstInvalidReason() const
{
    const QModelIndex invalid = findRow([](const QModelIndex& index) {
        const QVariant valid = index.data(Model::ValidRole);
        return valid.isValid() && !valid.toBool();
    });
    return invalid.isValid() ? invalid.data(Model::InvalidReasonRole).toString() : QString();
}

// The pending value comes first, then the second column of the current row, then the last text
// currentChanged recorded. With nothing pending and a current row whose text is empty, the
// recorded text is returned.
QString BaseTreeView::currentValue() const
{
    if (!m_pendingValue.isEmpty())
        return m_pendingValue;
    const QModelIndex current = currentIndex();
    const QString text = current.isValid() ? current.sibling(current.row(), 1).data().toString() : QString();
    return text.isEmpty() ? m_lastValue : text;
}

// Kept until the view next gets the focus; focusInEvent then selects the matching row and clears
// the value, found or not.
void BaseTreeView::setPendingValue(const QString& value)
{
    m_pendingValue = value;
}

// Compares the text of the second column exactly. When several rows show the same text, the first
// one in depth-first order is taken; without a match the current row stays.
bool BaseTreeView::selectByValue(const QString& text)
{
    const QModelIndex found =
        findRow([&text](const QModelIndex& index) { return index.sibling(index.row(), 1).data().toString() == text; });
    if (!found.isValid())
        return false;
    setCurrentIndex(found);
    scrollTo(found, EnsureVisible);
    return true;
}

// -----------------------------------------------------------------------------------------------------------------
// Activation and menu categories

void BaseTreeView::slotActivated(const QModelIndex& index)
{
    bool category = false;
    {
        // Closed before the row is toggled, because the toggle runs slotCollapsed or slotExpanded,
        // and these open a Transaction of their own to write the leaf.
        Transaction guard;
        const Param* p = paramOf(index);
        category = p && (p->widgetProperties() & Param::WP_MENU_CATEGORY);
    }
    if (category)
        setExpanded(index, !isExpanded(index));
    else if (model() && (model()->flags(index) & Qt::ItemIsEditable))
        edit(index, AllEditTriggers, nullptr);
}

// Keeps the leaf equal to what the view shows. If the write comes back through dataChanged,
// restoreExpansion asks for the state the row already has, which emits nothing, so the exchange
// ends there.
void BaseTreeView::slotCollapsed(const QModelIndex& index)
{
    if (!isCategoryRow(index))
        return;
    Transaction guard;
    if (auto* leaf = dynamic_cast<zor::param::Leaf*>(paramOf(index)))
        leaf->setValue(QVariant(false));
}

void BaseTreeView::slotExpanded(const QModelIndex& index)
{
    if (!isCategoryRow(index))
        return;
    {
        Transaction guard;
        if (auto* leaf = dynamic_cast<zor::param::Leaf*>(paramOf(index)))
            leaf->setValue(QVariant(true));
    }
    // The order of the two scrolls matters, as the later one wins when both rows cannot fit. With
    // 30 children in a view ten rows high, the first call brings row 29 into sight and the second
    // goes back up to the heading.
    if (index == currentIndex()) {
        // As much of the opened page as fits, its heading still in sight.
        const int rows = model()->rowCount(index);
        if (rows > 0)
            scrollTo(model()->index(rows - 1, 0, index), EnsureVisible);
        scrollTo(index, EnsureVisible);
    }
}

// Both ends of the range are included. An invalid index gives the range -1 to -1: the single pass
// gets an invalid index and skips it.
void BaseTreeView::restoreExpansion(const QModelIndex& parent, int first, int last)
{
    if (!model())
        return;
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, parent);
        if (!isCategoryRow(index))
            continue;
        bool open = false;
        {
            Transaction guard;
            const auto* leaf = dynamic_cast<const zor::param::Leaf*>(paramOf(index));
            open = leaf && leaf->value().toBool();
        }
        setExpanded(index, open);
    }
    // Rows opened or closed above the current one shift it, so it is brought back into sight.
    scrollTo(currentIndex(), EnsureVisible);
}

void BaseTreeView::rowsInserted(const QModelIndex& parent, int first, int last)
{
    // The base class goes first, so that the view knows the new rows before they are expanded.
    QTreeView::rowsInserted(parent, first, last);
    restoreExpansion(parent, first, last);
}

void BaseTreeView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles)
{
    QTreeView::dataChanged(topLeft, bottomRight, roles);
    restoreExpansion(topLeft.model() ? topLeft.parent() : QModelIndex(), topLeft.row(), bottomRight.row());
}

// -----------------------------------------------------------------------------------------------------------------
// Current row, help and painting

void BaseTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Also called with an invalid index, as from focusInEvent on an empty tree, so an
    // implementation of showHelp must accept one.
    showHelp(current);
    // An invalid current row leaves the recorded text alone; currentValue can then still return it
    // after the row is gone.
    if (current.isValid())
        m_lastValue = (current.column() == 1 ? current : current.sibling(current.row(), 1)).data().toString();
    QTreeView::currentChanged(current, previous);
}

void BaseTreeView::focusInEvent(QFocusEvent* event)
{
    if (!m_pendingValue.isEmpty()) {
        selectByValue(m_pendingValue);
        m_pendingValue = QString(QLatin1String(""));
    }
    // Reached without a current row when nothing was pending or the pending value matched no row;
    // the first row then takes its place.
    if (!currentIndex().isValid() && hasItems())
        setCurrentIndex(model()->index(0, 0));
    showHelp(currentIndex());
    QTreeView::focusInEvent(event);
}

void BaseTreeView::mousePressEvent(QMouseEvent* event)
{
    if (!holdWhileAnimating(event))
        QTreeView::mousePressEvent(event);
}

void BaseTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!holdWhileAnimating(event))
        QTreeView::mouseReleaseEvent(event);
}

void BaseTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!holdWhileAnimating(event))
        QTreeView::mouseDoubleClickEvent(event);
}

// True means the event was queued and the caller must not pass it to QTreeView, which would handle
// it out of turn.
bool BaseTreeView::holdWhileAnimating(QMouseEvent* event)
{
    // Once one is held, the later ones wait behind it, so that a press and its release keep their order.
    if (state() != AnimatingState && m_heldClicks.empty())
        return false;
    // Makes room before the push, so the queue never exceeds 16 events. A single click takes two
    // of them, press and release, and a double click four.
    if (m_heldClicks.size() >= maxHeldClicks)
        m_heldClicks.erase(m_heldClicks.begin());
    // Qt's event does not outlive the handler, so a copy is kept, with its positions, buttons and
    // modifiers, to act on the same point later.
    m_heldClicks.push_back(std::make_unique<QMouseEvent>(event->type(), event->localPos(), event->windowPos(),
                                                         event->screenPos(), event->button(), event->buttons(),
                                                         event->modifiers(), event->source()));
    event->accept();
    m_replayTimer->start();
    return true;
}

void BaseTreeView::replayHeldClicks()
{
    while (!m_heldClicks.empty() && state() != AnimatingState) {
        // Taken off the queue before its handler runs, so a handler that gets back into this class
        // does not meet the same event again.
        const std::unique_ptr<QMouseEvent> held = std::move(m_heldClicks.front());
        m_heldClicks.erase(m_heldClicks.begin());
        switch (held->type()) {
        case QEvent::MouseButtonPress:
            // The base handler is called directly: the override would see the events still waiting
            // and queue this one again behind them.
            QTreeView::mousePressEvent(held.get());
            break;
        case QEvent::MouseButtonRelease:
            QTreeView::mouseReleaseEvent(held.get());
            break;
        // Only the three mouse handlers fill the queue, so what is left here is a double click.
        default:
            QTreeView::mouseDoubleClickEvent(held.get());
            break;
        }
    }
    // A replayed double click may open another category: the rest waits for that animation too.
    if (m_heldClicks.empty())
        m_replayTimer->stop();
}

void BaseTreeView::paintEvent(QPaintEvent* event)
{
    if (hasItems()) {
        QTreeView::paintEvent(event);
        return;
    }
    event->accept();
    // A scroll area gets the paint events of its viewport here, so the painter has to be opened on
    // the viewport and not on the view.
    QPainter painter(viewport());
    QFont italic = font();
    italic.setItalic(true);
    italic.setWeight(QFont::Normal);
    painter.setFont(italic);
    painter.setPen(QPen(palette().color(QPalette::Inactive, QPalette::Text), 1, Qt::SolidLine));
    painter.drawText(QRect(QPoint(0, 0), size()), Qt::AlignCenter, tr("No items"));
}
