#pragma once

#include <QAbstractProxyModel>
#include <QMultiHash>
#include <QPersistentModelIndex>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace zor::param {

class Model;

// Shows a list of parameter paths of a parameter item model as a two-level tree, in the order of the list: each
// entry is a row while its path resolves to a shown parameter; an entry beginning with ">" is a row under the last
// top-level entry before it. Every entry is kept, shown or not, and evaluated again as the source changes.
class ModelSortFilter : public QAbstractProxyModel
{
    Q_OBJECT

public:
    // One entry of the path list, or the root.
    struct Item
    {
        Item() = default;
        explicit Item(const QString& text);
        // Copies the subtree without its resolution: a copy resolves again.
        Item(const Item& other);
        Item& operator=(const Item&) = delete;

        std::vector<std::unique_ptr<Item>> children;
        QString text;
        Item* parent = nullptr;
        // The row among the shown siblings; -1 while not shown.
        int row = -1;
        int shownCount = 0;
        bool found = false;
        // Column 0 of the row the text resolved to, or of the deepest parameter reached while found is false.
        QPersistentModelIndex sourceIndex;
    };

    ModelSortFilter(QObject* parent, const QString& objectName, Model* sourceModel);
    ~ModelSortFilter() override;

    // Appends top-level entries (no ">" rule), each resolved and shown at once.
    void appendParams(const QStringList& paths);

    void setSourceModel(QAbstractItemModel* sourceModel) override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

Q_SIGNALS:
    // The entry tree as text, one line per entry, depth first, each led by one "|" per level.
    void paramsChanged(const QString& tree);

public Q_SLOTS:
    void setParams(const QStringList& paths);
    // The entries separated by ";", ":", "," or white space.
    void setParams(const QString& paths);
    void srcDataChanged(const QModelIndex& topLeft = QModelIndex(), const QModelIndex& bottomRight = QModelIndex());
    void updateAllRecursive();
    void srcColumnAboutToBeInserted(const QModelIndex& parent, int first, int last);
    void srcColumnInserted();
    void srcColumnAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    void srcColumnRemoved();
    void srcChangeNotSupported();
    void modelDestroyed();

private Q_SLOTS:
    void srcRowsInserted();
    void scheduleUpdateAll();

private:
    void setTree(const Item& tree);
    void updateRecursive(Item* item);
    void updateItem(Item* item, bool force);
    void clearAll();
    QList<Item*> itemsForSource(const QModelIndex& index) const;
    Item* itemForSource(const QModelIndex& index) const;
    QModelIndex indexForItem(Item* item) const;
    Item* itemOf(const QModelIndex& index) const;
    void emitParamsChanged();
    QVariant categoryHelpPage(const QModelIndex& index) const;

    Item m_root;
    // Keyed by the source row's internal pointer, which stays with the row whatever its position: every column of
    // a row of the parameter model carries its row's proxy.
    QMultiHash<const void*, Item*> m_sourceToItems;
    Model* m_model = nullptr;
    // Rows that the source announces while this proxy resolves a path: its own lookups, which add no parameter.
    bool m_resolving = false;
    bool m_updatePending = false;
};

} // namespace zor::param
