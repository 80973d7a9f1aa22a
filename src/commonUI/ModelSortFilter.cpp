/*
 * Turns a list of parameter paths into a two-level proxy tree over a parameter model. The setters
 * build a tree of Items; updateRecursive resolves their paths to source rows, and updateItem
 * inserts, removes or refreshes the proxy row. Proxy indexes carry an Item pointer, and
 * m_sourceToItems leads back from a source row to the entries standing on it. A data change in one
 * source row is handled at once through that hash, while inserted, removed or reset rows queue one
 * full pass. Entries outlive their rows: a hidden one keeps its place in the list with row -1.
 */
#include "commonUI/ModelSortFilter.h"

#include "param/model/Model.h"
#include "param/Param.h"
#include "param/Transaction.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QRegularExpression>

namespace zor::param {

namespace {

const QString rootText = QStringLiteral("-ROOT-");

// The list "a", ">b" gives the lines "-ROOT-", "|a" and "||b".
void describe(const ModelSortFilter::Item& item, int depth, QStringList& lines)
{
    lines << QString(depth, QLatin1Char('|')) + item.text;
    for (const auto& child : item.children)
        describe(*child, depth + 1, lines);
}

// Emits nothing, so the caller must wrap it in a row removal or a model reset. The found flag may
// stay as it is: an invalid source index alone makes updateRecursive resolve the entry again. The
// row of the item passed in is kept, which matters for the root.
void forgetBelow(ModelSortFilter::Item& item)
{
    item.shownCount = 0;
    for (auto& child : item.children) {
        child->row = -1;
        child->sourceIndex = QPersistentModelIndex();
        forgetBelow(*child);
    }
}

} // namespace

ModelSortFilter::Item::Item(const QString& itemText)
    : text(itemText)
{}

ModelSortFilter::Item::Item(const Item& other)
    : text(other.text)
    , row(other.row)
    , shownCount(other.shownCount)
    , found(other.found)
{
    // A deep copy: each child is rebuilt and pointed at its new parent, as the old pointer would
    // lead into the other tree. The parent of the topmost copy stays null until the caller sets
    // it.
    children.reserve(other.children.size());
    for (const auto& child : other.children) {
        children.push_back(std::make_unique<Item>(*child));
        children.back()->parent = this;
    }
}

ModelSortFilter::ModelSortFilter(QObject* parent, const QString& objectName, Model* sourceModel)
    : QAbstractProxyModel(parent)
    , m_root(rootText)
{
    setObjectName(objectName);
    setSourceModel(sourceModel);
}

ModelSortFilter::~ModelSortFilter()
{
    // The source is often this proxy's child: its destruction must not call back into a half-destroyed proxy.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
}

// -----------------------------------------------------------------------------------------------------------------
// Entry list

void ModelSortFilter::setParams(const QStringList& paths)
{
    // Scratch tree, copied by setTree. "A", ">B", "C" becomes A with the child B, followed by C.
    // Its own text is not taken over.
    Item tree(QStringLiteral("StringList to Item Tree"));
    Item* top = nullptr;
    for (const QString& path : paths) {
        if (path.startsWith(QLatin1Char('>'))) {
            // A sub-entry before any top-level entry has nothing to belong to.
            if (!top)
                continue;
            // Only the first ">" is taken off and top does not move, so the tree never gets deeper
            // than two levels: ">>B" is a sub-entry with the text ">B".
            top->children.push_back(std::make_unique<Item>(path.mid(1)));
            top->children.back()->parent = top;
        } else {
            tree.children.push_back(std::make_unique<Item>(path));
            top = tree.children.back().get();
            top->parent = &tree;
        }
    }
    setTree(tree);
}

void ModelSortFilter::setParams(const QString& paths)
{
    static const QRegularExpression separators(QStringLiteral("[;\\s:,]"));
    // Skipping empty parts lets separators follow each other: "A; >B" gives "A" and ">B" with no
    // empty path between them.
    setParams(paths.split(separators, Qt::SkipEmptyParts));
}

void ModelSortFilter::appendParams(const QStringList& paths)
{
    for (const QString& path : paths) {
        // The vector may reallocate here, but the Items stay where they are behind their
        // unique_ptr. Proxy indexes and the hash hold their raw addresses and depend on that.
        m_root.children.push_back(std::make_unique<Item>(path));
        Item* item = m_root.children.back().get();
        item->parent = &m_root;
        // The root starts with row -1, for which rowCount answers 0. A list built by appending
        // alone would stay invisible without this.
        m_root.row = 0;
        updateRecursive(item);
        // Inside the loop, so three appended paths give three signals, each with the tree as it
        // stands then.
        emitParamsChanged();
    }
}

void ModelSortFilter::setTree(const Item& tree)
{
    // The old rows are announced as removed before their Items are deleted. The hash has to go
    // with them, as it holds raw pointers to the same Items.
    if (m_root.shownCount > 0) {
        beginRemoveRows(QModelIndex(), 0, m_root.shownCount - 1);
        m_root.children.clear();
        m_root.shownCount = 0;
        m_sourceToItems.clear();
        endRemoveRows();
    }
    // Still needed after the block above: when no entry was shown there were no rows to remove,
    // yet the hidden entries are there.
    m_root.children.clear();
    m_sourceToItems.clear();
    for (const auto& child : tree.children) {
        m_root.children.push_back(std::make_unique<Item>(*child));
        m_root.children.back()->parent = &m_root;
    }
    m_root.row = 0;
    m_root.text = rootText;
    // The new entries start without rows; this pass resolves them and announces each shown one as
    // an insertion.
    updateAllRecursive();
    emitParamsChanged();
}

void ModelSortFilter::emitParamsChanged()
{
    // Building the text walks the whole tree, so it is left out when nobody listens.
    static const QMetaMethod signal = QMetaMethod::fromSignal(&ModelSortFilter::paramsChanged);
    if (!isSignalConnected(signal))
        return;
    QStringList lines;
    describe(m_root, 0, lines);
    Q_EMIT paramsChanged(lines.join(QLatin1Char('\n')));
}

// -----------------------------------------------------------------------------------------------------------------
// Evaluation

void ModelSortFilter::updateAllRecursive()
{
    if (m_root.children.empty())
        return;
    // A source without rows cannot resolve a path. The rows go, but the entries stay and are tried
    // again at the next update.
    if (!m_model || !m_model->hasChildren(QModelIndex())) {
        clearAll();
        return;
    }
    // Rebuilt by the walk, which lists every entry with a valid source index again. This also
    // drops keys of source rows that are gone.
    m_sourceToItems.clear();
    updateRecursive(&m_root);
}

void ModelSortFilter::clearAll()
{
    // A shown sub-entry keeps its parent shown, so a count of 0 at the root means that there is no
    // row at any level.
    if (m_root.shownCount <= 0)
        return;
    // One removal of the top-level rows covers the rows below them too.
    beginRemoveRows(QModelIndex(), 0, m_root.shownCount - 1);
    m_sourceToItems.clear();
    forgetBelow(m_root);
    endRemoveRows();
}

void ModelSortFilter::updateRecursive(Item* item)
{
    if (!m_model) {
        clearAll();
        return;
    }
    if (item != &m_root) {
        const void* oldKey = item->sourceIndex.isValid() ? item->sourceIndex.internalPointer() : nullptr;
        // A resolved entry keeps its persistent index, which follows the source row when it moves.
        // Only a lost index or a path that was not fully found is looked up again.
        if (!item->sourceIndex.isValid() || !item->found) {
            bool found = false;
            // The lookup can make the source insert rows. The flag makes srcRowsInserted ignore
            // them; otherwise resolving would keep queueing further full updates.
            m_resolving = true;
            const QModelIndex resolved = m_model->indexFromPath(item->text, &found, 0);
            m_resolving = false;
            item->sourceIndex = resolved;
            item->found = found;
        }
        // Also set for a path that was only partly found: the entry is then listed under the
        // deepest parameter reached, so a change of that parameter makes srcDataChanged try the
        // path again.
        const void* newKey = item->sourceIndex.isValid() ? item->sourceIndex.internalPointer() : nullptr;
        const bool listed = oldKey && m_sourceToItems.contains(oldKey, item);
        if (!listed || oldKey != newKey) {
            if (listed)
                m_sourceToItems.remove(oldKey, item);
            if (newKey)
                m_sourceToItems.insert(newKey, item);
        }
        // The entry comes before its sub-entries. A menu category with none shown is hidden here,
        // and the first sub-entry that appears brings it back through the forced call in
        // updateItem.
        updateItem(item, false);
    }
    // Children may be added by appendParams while the walk runs: index, not iterators.
    for (size_t i = 0; i < item->children.size(); ++i)
        updateRecursive(item->children[i].get());
}

// Brings an entry's row in line with its source and announces the change. With force the entry is
// shown whatever its source says; a sub-entry uses this on its parent before it appears itself.
void ModelSortFilter::updateItem(Item* item, bool force)
{
    if (item == &m_root || !item)
        return;
    bool show = true;
    if (!force) {
        const QModelIndex source = item->sourceIndex;
        if (!source.isValid() || !item->found || source.data(Model::HiddenRole).toBool())
            show = false;
        else if (item->shownCount == 0 && source.data(Model::MenuCategoryRole).toBool())
            show = false;
        // An entry stays while one of its sub-entries is shown, so that they never lose their parent row.
        if (item->shownCount > 0)
            show = true;
    }
    Item* parent = item->parent;
    if (!show) {
        if (item->row < 0)
            return;
        // An entry with shown sub-entries does not get here, so no child rows are lost. With A, B,
        // C at rows 0, 1, 2, removing B moves C to 1 and the parent's count from 3 to 2.
        beginRemoveRows(indexForItem(parent), item->row, item->row);
        for (auto& sibling : parent->children) {
            if (sibling->row > item->row)
                --sibling->row;
        }
        item->row = -1;
        --parent->shownCount;
        endRemoveRows();
        // A menu category whose last shown entry went goes too.
        updateItem(parent, false);
        return;
    }
    if (item->row < 0) {
        // The new row is the number of shown siblings that come earlier in the list. With A at 0
        // and C at 1, a B listed between them gets row 1 and C moves to 2.
        int row = 0;
        for (const auto& sibling : parent->children) {
            if (sibling.get() == item)
                break;
            if (sibling->row >= 0)
                ++row;
        }
        // Must come before beginInsertRows: a hidden parent has no valid index, and the insertion
        // would be announced under the root instead.
        updateItem(parent, true);
        beginInsertRows(indexForItem(parent), row, row);
        for (auto& sibling : parent->children) {
            if (sibling->row >= row)
                ++sibling->row;
        }
        item->row = row;
        ++parent->shownCount;
        endInsertRows();
        return;
    }
    // The entry was shown and stays shown. The whole row is reported as changed, without a check
    // whether anything differs.
    const QModelIndex parentIndex = indexForItem(parent);
    const int columns = columnCount();
    if (columns > 0)
        Q_EMIT dataChanged(index(item->row, 0, parentIndex), index(item->row, columns - 1, parentIndex));
}

void ModelSortFilter::srcDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    if (m_root.children.empty())
        return;
    // Only a change within one source row is narrowed down to its entries. A range of rows, or the
    // invalid default indexes, leads to a full update.
    if (topLeft.isValid() && bottomRight.isValid() && topLeft.row() == bottomRight.row() &&
        topLeft.parent() == bottomRight.parent()) {
        // A list of its own, not a view of the hash, because updateRecursive may remove and insert
        // hash entries during the loop.
        const QList<Item*> items = itemsForSource(topLeft);
        for (Item* item : items)
            updateRecursive(item);
        return;
    }
    updateAllRecursive();
}

void ModelSortFilter::srcRowsInserted()
{
    if (!m_resolving)
        scheduleUpdateAll();
}

void ModelSortFilter::scheduleUpdateAll()
{
    // Resolving brings rows into the source: never while it is still telling its listeners of a change, so that a
    // view over the source hears of every change in order. Until then a row whose parameter went keeps its place
    // (and an open editor its row) with no data; one refresh for a burst of changes.
    if (m_updatePending)
        return;
    m_updatePending = true;
    // With this as context object, the queued call is dropped if the proxy is destroyed before it
    // runs.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the update, so that a change arriving while it runs can queue the
            // next one.
            m_updatePending = false;
            updateAllRecursive();
        },
        Qt::QueuedConnection);
}

// -----------------------------------------------------------------------------------------------------------------
// Source model

void ModelSortFilter::setSourceModel(QAbstractItemModel* source)
{
    if (QAbstractItemModel* old = sourceModel())
        disconnect(old, nullptr, this, nullptr);
    // A model of another type gives null here and leaves the proxy without a source.
    auto* model = qobject_cast<Model*>(source);
    // The entries survive the change of source, but their rows and source indexes do not. The
    // reset ends with no rows, and the update at the end of this method inserts them again from
    // the new source.
    beginResetModel();
    m_root.shownCount = 0;
    forgetBelow(m_root);
    m_sourceToItems.clear();
    m_model = model;
    QAbstractProxyModel::setSourceModel(model);
    endResetModel();
    if (model) {
        connect(model, &QObject::destroyed, this, &ModelSortFilter::modelDestroyed);
        connect(model, &QAbstractItemModel::modelReset, this, &ModelSortFilter::scheduleUpdateAll);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ModelSortFilter::scheduleUpdateAll);
        connect(model, &QAbstractItemModel::rowsInserted, this, &ModelSortFilter::srcRowsInserted);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &ModelSortFilter::scheduleUpdateAll);
        connect(model, &QAbstractItemModel::columnsAboutToBeInserted, this,
                &ModelSortFilter::srcColumnAboutToBeInserted);
        connect(model, &QAbstractItemModel::columnsInserted, this, &ModelSortFilter::srcColumnInserted);
        connect(model, &QAbstractItemModel::columnsAboutToBeRemoved, this, &ModelSortFilter::srcColumnAboutToBeRemoved);
        connect(model, &QAbstractItemModel::columnsRemoved, this, &ModelSortFilter::srcColumnRemoved);
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                    srcDataChanged(topLeft, bottomRight);
                });
    }
    updateAllRecursive();
}

void ModelSortFilter::modelDestroyed()
{
    // On destroyed, the Model part of the source no longer exists. The pointer is cleared first
    // because removing the rows makes views call back into this proxy, for example for
    // columnCount.
    m_model = nullptr;
    clearAll();
    QAbstractProxyModel::setSourceModel(nullptr);
    updateAllRecursive();
}

void ModelSortFilter::srcColumnAboutToBeInserted(const QModelIndex& parent, int first, int last)
{
    // Opens a change that srcColumnInserted closes, so the two connections belong together. Column
    // numbers pass unchanged; a parent that is not a shown entry maps to the root. Removal works
    // the same way.
    beginInsertColumns(mapFromSource(parent), first, last);
}

void ModelSortFilter::srcColumnInserted()
{
    endInsertColumns();
}

void ModelSortFilter::srcColumnAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    beginRemoveColumns(mapFromSource(parent), first, last);
}

void ModelSortFilter::srcColumnRemoved()
{
    endRemoveColumns();
}

void ModelSortFilter::srcChangeNotSupported() {}

// -----------------------------------------------------------------------------------------------------------------
// Mapping

ModelSortFilter::Item* ModelSortFilter::itemOf(const QModelIndex& index) const
{
    // An invalid index stands for the root. Any other must come from this proxy: the internal
    // pointer of a source index is not an Item.
    if (!index.isValid())
        return const_cast<Item*>(&m_root);
    return static_cast<Item*>(index.internalPointer());
}

QList<ModelSortFilter::Item*> ModelSortFilter::itemsForSource(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    return m_sourceToItems.values(index.internalPointer());
}

ModelSortFilter::Item* ModelSortFilter::itemForSource(const QModelIndex& index) const
{
    const QList<Item*> items = itemsForSource(index);
    // Hidden entries and those that only reached part of their path are passed over, as they do
    // not stand for this source row. If a path is listed twice, the first match from the hash
    // represents both.
    for (Item* item : items) {
        if (item->row >= 0 && item->found)
            return item;
    }
    return nullptr;
}

QModelIndex ModelSortFilter::indexForItem(Item* item) const
{
    if (!item || item == &m_root || item->row < 0)
        return QModelIndex();
    return createIndex(item->row, 0, item);
}

QModelIndex ModelSortFilter::index(int row, int column, const QModelIndex& parent) const
{
    // Rows hang under the first column only, as their parent() answers.
    if (parent.column() > 0)
        return QModelIndex();
    const Item* item = itemOf(parent);
    if (row < 0 || row >= item->shownCount || column < 0 || column >= columnCount())
        return QModelIndex();
    // Searched by row because hidden entries stay in the vector: with A hidden and B shown, row 0
    // is the second child.
    for (const auto& child : item->children) {
        if (child->row == row)
            return createIndex(row, column, child.get());
    }
    return QModelIndex();
}

QModelIndex ModelSortFilter::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return QModelIndex();
    Item* parentItem = itemOf(child)->parent;
    // Column 0 whatever the child's column: Qt moves persistent indexes only under an equal parent, so an edited
    // value cell must find the same parent as its row's name cell when a sibling appears above it.
    return indexForItem(parentItem);
}

int ModelSortFilter::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    const Item* item = itemOf(parent);
    return item->row < 0 ? 0 : item->shownCount;
}

int ModelSortFilter::columnCount(const QModelIndex&) const
{
    return m_model ? m_model->columnCount(QModelIndex()) : 0;
}

bool ModelSortFilter::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0 && columnCount(parent) > 0;
}

QModelIndex ModelSortFilter::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !m_model)
        return QModelIndex();
    const Item* item = itemOf(proxyIndex);
    if (!item->sourceIndex.isValid())
        return QModelIndex();
    // The stored index is in column 0, so the proxy's column is put in here. An entry whose source
    // row has gone returned above, and its cell shows no data.
    return item->sourceIndex.sibling(item->sourceIndex.row(), proxyIndex.column());
}

QModelIndex ModelSortFilter::mapFromSource(const QModelIndex& sourceIndex) const
{
    Item* item = itemForSource(sourceIndex);
    if (!item)
        return QModelIndex();
    // The hash key is the same for every column of a source row, so any cell finds its entry and
    // keeps its own column.
    return createIndex(item->row, sourceIndex.column(), item);
}

QVariant ModelSortFilter::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Columns pass through unchanged, with rows or without.
    if (orientation == Qt::Horizontal)
        return m_model ? m_model->headerData(section, orientation, role) : QVariant();
    return QAbstractProxyModel::headerData(section, orientation, role);
}

bool ModelSortFilter::canFetchMore(const QModelIndex&) const
{
    // The rows of this proxy are its entries: the source's rows are fetched by resolving them, never by a view.
    return false;
}

// Overridden because the base class would pass the request on to the source.
void ModelSortFilter::fetchMore(const QModelIndex&) {}

QMimeData* ModelSortFilter::mimeData(const QModelIndexList& indexes) const
{
    if (!m_model)
        return nullptr;
    QModelIndexList mapped;
    mapped.reserve(indexes.size());
    // The source can only read its own indexes. An entry without a source row is passed on as an
    // invalid index.
    for (const QModelIndex& index : indexes)
        mapped << mapToSource(index);
    return m_model->mimeData(mapped);
}

QVariant ModelSortFilter::data(const QModelIndex& index, int role) const
{
    // Only the help of a menu category is made here, from the entries listed under it; other
    // requests go to the source through the base class.
    if (role == Model::HelpFileRole && index.isValid() && mapToSource(index).data(Model::MenuCategoryRole).toBool())
        return categoryHelpPage(index);
    return QAbstractProxyModel::data(index, role);
}

QVariant ModelSortFilter::categoryHelpPage(const QModelIndex& index) const
{
    // Held until the page is returned, so it spans every use of the raw Param pointers below.
    Transaction guard;
    const Param* category = index.data(Model::ParamRole).value<Param*>();
    if (!category)
        return QVariant();
    QString page = QStringLiteral(
        "<html><head><style type=\"text/css\">span.f_Heading1{ font-size: 14pt; font-weight: bold; color: "
        "#000000;}</style></head><body><table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"5\" "
        "bgcolor=\"#d8d8d8\"><tr style=\"background-color: #d8d8d8\" valign=\"middle\"><td align=\"left\" "
        "style=\"background-color: #d8d8d8\"><p class=\"p_Heading1\"><span class=\"f_Heading1\">");
    page += QCoreApplication::translate("ModelSortFilter", "Category: %1").arg(category->uiNameLong());
    page += QStringLiteral("</span></p></td></tr></table><i><ul>");
    // Counts shown rows, so hidden sub-entries do not appear in the page and the others keep the
    // order of the list.
    const int rows = rowCount(index);
    for (int row = 0; row < rows; ++row) {
        const Param* entry = this->index(row, 0, index).data(Model::ParamRole).value<Param*>();
        if (entry)
            page += QStringLiteral("<li>") + entry->uiNameLong() + QStringLiteral("</li>");
    }
    page += QStringLiteral("</ul></i></body></html>");
    return page;
}

} // namespace zor::param
