#include "param/model/Model.h"

#include "param/leaf/Leaf.h"
#include "param/Param.h"
#include "param/ParamDoc.h"
#include "param/Proxy.h"
#include "param/Transaction.h"

#include <QDataStream>
#include <QMetaProperty>
#include <QMimeData>
#include <QSet>
#include <QStringList>

namespace zor::param {

namespace {

int positionOf(const QObject* object)
{
    const QObject* parent = object ? object->parent() : nullptr;
    return parent ? parent->children().indexOf(const_cast<QObject*>(object)) : -1;
}

Proxy* childProxy(const Proxy* proxy, int row)
{
    const QObjectList& kids = proxy->children();
    if (row < 0 || row >= kids.size())
        return nullptr;
    return static_cast<Proxy*>(kids.at(row));
}

const Leaf* asLeaf(const Param* p)
{
    return dynamic_cast<const Leaf*>(p);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Columns

Model::Column::~Column() = default;

QVariant Model::Column::header() const
{
    return QStringLiteral("NULL");
}

QVariant Model::Column::data(const Param* p, int role) const
{
    switch (role) {
    case Qt::ToolTipRole: {
        QString reason(QLatin1String(""));
        if (p->isValid(reason))
            return p->property("helpString");
        return reason;
    }
    case Qt::StatusTipRole:
        return p->property("helpString");
    case HiddenRole:
        return !p->isShown();
    case ValidRole:
        return p->property("isValid").toBool();
    case UiEnabledRole:
        return p->isUiEnabled();
    case UiNameShortRole:
        return p->uiNameShort();
    case InvalidReasonRole: {
        QString reason(QLatin1String(""));
        p->isValid(reason);
        return reason;
    }
    case ContentsStringRole:
        if (const Leaf* leaf = asLeaf(p))
            return leaf->contentsString();
        return QVariant();
    case TraitsRole:
        if (const Leaf* leaf = asLeaf(p)) {
            const QVariant traits = leaf->traits(true);
            if (traits.isValid())
                return traits;
        }
        return QVariant();
    case HelpStringRole:
        return p->property("helpString").toString();
    case HelpFileRole: {
        const QString file = p->property("helpFile").toString();
        return file.isEmpty() ? QVariant() : QVariant(file);
    }
    case WidgetHintRole: {
        const Param::WidgetProps wp = p->widgetProperties();
        WidgetHint hint = WH_NONE;
        if (wp & Param::WP_ACTION) {
            hint = WH_ACTION;
        } else if (wp & Param::WP_MENU_CATEGORY || p->type() != Param::LEAF) {
            hint = WH_NONE;
        } else {
            const int type = p->valueMetaType();
            const Leaf* leaf = asLeaf(p);
            if (type == QVariant::Int || type == QVariant::UInt || type == QVariant::ULongLong ||
                type == QVariant::Double)
                hint = WH_NUMBER;
            else if (leaf && leaf->isEnumerable())
                hint = WH_CHOICE;
            else if (leaf && !leaf->enumValues(true).isEmpty())
                hint = WH_CHOICE;
            else
                hint = WH_TEXT;
        }
        return QVariant::fromValue(hint);
    }
    case MenuCategoryRole:
        return bool(p->widgetProperties() & Param::WP_MENU_CATEGORY);
    default:
        return QVariant();
    }
}

bool Model::Column::setData(Param*, const QVariant&, int)
{
    return false;
}

Qt::ItemFlags Model::Column::flags(const Param*) const
{
    return Qt::NoItemFlags;
}

QVariant Model::ParamColumn::header() const
{
    return QStringLiteral("Param");
}

QVariant Model::ParamColumn::data(const Param* p, int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return p->value();
    return Column::data(p, role);
}

bool Model::ParamColumn::setData(Param* p, const QVariant& value, int role)
{
    if (role != Qt::EditRole)
        return false;
    return p->setValue(value);
}

Qt::ItemFlags Model::ParamColumn::flags(const Param* p) const
{
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled;
    const Param::WidgetProps wp = p->widgetProperties();
    if (p->isUiEnabled() && (p->value().isValid() || (wp & Param::WP_ACTION) || (wp & Param::WP_MENU_CATEGORY)))
        f |= Qt::ItemIsEditable;
    return f;
}

Model::PropertyColumn::PropertyColumn(const QByteArray& property, const QString& title)
    : m_property(property)
    , m_title(title.isNull() ? QString::fromLatin1(property.constData()) : title)
{}

QVariant Model::PropertyColumn::header() const
{
    return m_title;
}

QVariant Model::PropertyColumn::data(const Param* p, int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return p->property(m_property.constData());
    return Column::data(p, role);
}

bool Model::PropertyColumn::setData(Param* p, const QVariant& value, int role)
{
    if (role != Qt::EditRole)
        return false;
    return p->setProperty(m_property.constData(), value);
}

Qt::ItemFlags Model::PropertyColumn::flags(const Param* p) const
{
    Qt::ItemFlags f = Qt::ItemIsSelectable;
    const int index = p->metaObject()->indexOfProperty(m_property.constData());
    if (index < 0)
        return f;
    f |= Qt::ItemIsEnabled;
    if (p->isUiEnabled() && p->metaObject()->property(index).isWritable() && p->type() == Param::LEAF)
        f |= Qt::ItemIsEditable;
    return f;
}

// ---------------------------------------------------------------------------------------------------------------
// Model

Model::Model(Param* root, QObject* parent, const QString& name)
    : QAbstractItemModel(parent)
{
    m_root = new Proxy(root ? root : Transaction::staticNullParam(), this, this);
    m_columns.append(new ParamColumn);
    setObjectName(name);
    Transaction guard;
    // Without a preferences branch there is nothing to follow.
    if (Param* units = Param::findByPath(QStringLiteral("/prefs/unitSystem")))
        units->connectAffected(this, SLOT(emitRefreshAll()));
}

Model::~Model()
{
    clearColumns();
}

void Model::emitRefreshAll()
{
    emitChangedBelow(m_root, QModelIndex());
}

void Model::emitChangedBelow(Proxy* proxy, const QModelIndex& parent)
{
    // Valid ranges, one per fetched parent: a sort or filter proxy drops a change of invalid indexes.
    if (!proxy->isPopulated() || m_columns.isEmpty())
        return;
    const int rows = proxy->children().size();
    if (rows == 0)
        return;
    Q_EMIT dataChanged(index(0, 0, parent), index(rows - 1, m_columns.size() - 1, parent));
    for (int row = 0; row < rows; ++row)
        emitChangedBelow(static_cast<Proxy*>(proxy->children().at(row)), index(row, 0, parent));
}

void Model::setRoot(Param* root)
{
    const int n = m_root->children().size();
    if (n > 0)
        beginRemoveRows(QModelIndex(), 0, n - 1);
    delete m_root;
    m_root = new Proxy(root ? root : Transaction::staticNullParam(), this, this);
    if (n > 0)
        endRemoveRows();
    emitRefreshAll();
    Q_EMIT rootChanged(root ? root->path() : QStringLiteral("NULL"));
}

void Model::setRoot(const QString& path)
{
    Transaction guard;
    if (path.contains(QLatin1Char(' ')))
        return;
    Param* found = Param::findByPath(path);
    if (found && found != m_root->target())
        setRoot(found);
}

Param* Model::root() const
{
    return m_root->target();
}

Proxy* Model::proxyForIndex(const QModelIndex& index) const
{
    if (!index.isValid())
        return m_root;
    return static_cast<Proxy*>(index.internalPointer());
}

Param* Model::paramForIndex(const QModelIndex& index) const
{
    return proxyForIndex(index)->target();
}

QModelIndex Model::indexForProxy(Proxy* proxy, int column) const
{
    if (!proxy || !proxy->parent() || proxy == m_root)
        return QModelIndex();
    return createIndex(positionOf(proxy), column, proxy);
}

QModelIndex Model::indexFromPath(const QString& path, bool* complete, int column)
{
    Transaction guard;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    Proxy* r = m_root;
    bool done = true;
    for (const QString& part : parts) {
        // Announced as fetchMore does, so that a view over this model sees the rows that the lookup brought in.
        if (!r->isPopulated())
            fetchMore(indexForProxy(r, 0));
        const QObjectList& kids = r->children();
        if (part.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint k = part.mid(1).toUInt(&ok, 10);
            if (!ok || k >= uint(kids.size())) {
                done = false;
                break;
            }
            r = static_cast<Proxy*>(kids.at(int(k)));
        } else if (part.startsWith(QLatin1Char('@'))) {
            for (QObject* kid : kids) {
                if (kid->objectName().endsWith(QLatin1String("_ui"))) {
                    r = static_cast<Proxy*>(kid);
                    break;
                }
            }
        } else if (part == QLatin1String(".")) {
            continue;
        } else {
            Proxy* next = nullptr;
            for (QObject* kid : kids) {
                if (kid->objectName() == part) {
                    next = static_cast<Proxy*>(kid);
                    break;
                }
            }
            if (!next) {
                done = false;
                break;
            }
            r = next;
        }
    }
    if (complete)
        *complete = done;
    return indexForProxy(r, column);
}

void Model::proxyUpdated(Proxy* proxy)
{
    QModelIndex r;
    {
        Transaction guard;
        if (proxy->hasTarget()) {
            r = indexForProxy(proxy, 0);
            if (proxy->isPopulated()) {
                const QList<Param*>& kids = proxy->target()->children();
                const QObjectList& proxies = proxy->children();
                bool match = kids.size() == proxies.size();
                for (int i = 0; match && i < kids.size(); ++i)
                    match = static_cast<Proxy*>(proxies.at(i))->target() == kids.at(i);
                if (!match) {
                    const int m = proxies.size();
                    if (m > 0)
                        beginRemoveRows(r, 0, m - 1);
                    proxy->depopulate();
                    if (m > 0)
                        endRemoveRows();
                }
            }
        }
    }
    if (!proxy->hasTarget() || !r.isValid())
        emitRefreshAll();
    else
        Q_EMIT dataChanged(r, indexForProxy(proxy, m_columns.size() - 1));
}

// ---------------------------------------------------------------------------------------------------------------
// Columns of the model

void Model::addColumn(Column* column, int position)
{
    if (position < 0 || position > m_columns.size())
        position = m_columns.size();
    beginInsertColumns(QModelIndex(), position, position);
    m_columns.insert(position, column);
    endInsertColumns();
}

void Model::addColumns(QList<Column*>& columns, int position)
{
    if (columns.isEmpty())
        return;
    if (position < 0 || position > m_columns.size())
        position = m_columns.size();
    beginInsertColumns(QModelIndex(), position, position + columns.size() - 1);
    while (!columns.isEmpty())
        m_columns.insert(position++, columns.takeFirst());
    endInsertColumns();
}

void Model::clearColumns()
{
    if (m_columns.isEmpty())
        return;
    beginRemoveColumns(QModelIndex(), 0, m_columns.size() - 1);
    while (!m_columns.isEmpty())
        delete m_columns.takeLast();
    m_displayOption = -1;
    endRemoveColumns();
}

void Model::setColumns(QList<Column*> columns)
{
    clearColumns();
    addColumns(columns, 0);
    if (m_displayOption < 0)
        m_displayOption = 0;
}

void Model::setPropertyColumns(const QList<QByteArray>& names)
{
    QList<Column*> list;
    for (const QByteArray& name : names)
        list.append(new PropertyColumn(name, QString()));
    setColumns(list);
}

void Model::setDisplayOption(int option)
{
    if (option == m_displayOption)
        return;
    m_displayOption = option;
    emitRefreshAll();
}

// ---------------------------------------------------------------------------------------------------------------
// QAbstractItemModel

QModelIndex Model::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    Proxy* child = childProxy(proxyForIndex(parent), row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex Model::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return QModelIndex();
    auto* q = static_cast<Proxy*>(proxyForIndex(child)->parent());
    if (!q || q == m_root)
        return QModelIndex();
    return createIndex(positionOf(q), 0, q);
}

int Model::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    Transaction guard;
    Proxy* p = proxyForIndex(parent);
    if (p->isPopulated())
        return p->children().size();
    if (!p->hasTarget())
        return 0;
    if (p->target()->children().isEmpty())
        p->populate();
    // Rows not fetched yet count 0, not -1: QSortFilterProxyModel sizes its mapping from the count and crashes on
    // -1. hasChildren and canFetchMore still show the row as expandable.
    return 0;
}

int Model::columnCount(const QModelIndex&) const
{
    return m_columns.size();
}

bool Model::hasChildren(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return false;
    Transaction guard;
    Proxy* p = proxyForIndex(parent);
    if (p->isPopulated())
        return !p->children().isEmpty();
    return p->hasTarget() && !p->target()->children().isEmpty();
}

QVariant Model::data(const QModelIndex& index, int role) const
{
    if (role == ParamRole)
        return QVariant::fromValue(paramForIndex(index));
    if (!index.isValid() || index.column() >= m_columns.size())
        return QVariant();
    Transaction guard;
    const Param* p = paramForIndex(index);
    if (!p || p->isDying())
        return QVariant();
    const QVariant v = m_columns.at(index.column())->data(p, role);
    return v.isValid() ? v : QVariant();
}

bool Model::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return false;
    Transaction guard;
    Param* p = paramForIndex(index);
    if (!p || p->isDying())
        return false;
    return m_columns.at(index.column())->setData(p, value, role);
}

QVariant Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns.at(section)->header();
    return QAbstractItemModel::headerData(section, orientation, role);
}

QMimeData* Model::mimeData(const QModelIndexList& indexes) const
{
    QByteArray documents;
    QString text;
    QStringList paths;
    {
        Transaction guard;
        QSet<Param*> params;
        for (const QModelIndex& index : indexes) {
            if (Param* p = paramForIndex(index))
                params.insert(p);
        }
        for (Param* p : qAsConst(params)) {
            ParamDoc doc(p, ParamDoc::debug, 0);
            doc.removeAttributes({QStringLiteral("valid"), QStringLiteral("leafOldValue")});
            documents += doc.toByteArray(1);
            text += p->uiNameLong();
            if (const Leaf* leaf = asLeaf(p))
                text += QStringLiteral(": ") + leaf->contentsString();
            text += QLatin1Char('\n');
            paths << p->path();
        }
    }
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("application/x-param-document"), documents);
    mime->setText(text);
    QByteArray pathBytes;
    QDataStream stream(&pathBytes, QIODevice::WriteOnly);
    stream << paths;
    mime->setData(QStringLiteral("application/x-layout-parampath"), pathBytes);
    return mime;
}

void Model::fetchMore(const QModelIndex& parent)
{
    Proxy* p = proxyForIndex(parent);
    if (p->isPopulated())
        return;
    Transaction guard;
    if (!p->hasTarget())
        return;
    const int n = p->target()->children().size();
    if (n > 0)
        beginInsertRows(parent, 0, n - 1);
    p->populate();
    if (n > 0)
        endInsertRows();
}

bool Model::canFetchMore(const QModelIndex& parent) const
{
    return !proxyForIndex(parent)->isPopulated();
}

Qt::ItemFlags Model::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return Qt::NoItemFlags;
    Transaction guard;
    const Param* p = paramForIndex(index);
    if (!p || p->isDying())
        return Qt::NoItemFlags;
    return m_columns.at(index.column())->flags(p) | Qt::ItemIsDragEnabled;
}

} // namespace zor::param
