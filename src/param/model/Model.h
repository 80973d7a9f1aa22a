#pragma once

#include <QAbstractItemModel>
#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace zor::param {

class Param;
class Proxy;

// A branch of the parameter tree for Qt item views: one row per parameter, mirrored lazily by Proxy objects, so
// that a branch is never walked as a whole. Rows below a parameter count 0 until fetchMore announces them;
// hasChildren and canFetchMore show such a row as expandable.
class Model : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum RoleE {
        ParamRole = Qt::UserRole,
        HiddenRole,
        ValidRole,
        UiEnabledRole,
        UiNameShortRole,
        InvalidReasonRole,
        ContentsStringRole,
        TraitsRole,
        HelpStringRole,
        HelpFileRole,
        WidgetHintRole,
        MenuCategoryRole
    };

    enum WidgetHint : qint32 { WH_NONE = 0, WH_TEXT = 1, WH_CHOICE = 2, WH_NUMBER = 3, WH_ACTION = 4 };

    class Column
    {
    public:
        virtual ~Column();
        virtual QVariant header() const;
        virtual QVariant data(const Param* p, int role) const;
        virtual bool setData(Param* p, const QVariant& value, int role);
        virtual Qt::ItemFlags flags(const Param* p) const;
    };

    class ParamColumn : public Column
    {
    public:
        QVariant header() const override;
        QVariant data(const Param* p, int role) const override;
        bool setData(Param* p, const QVariant& value, int role) override;
        Qt::ItemFlags flags(const Param* p) const override;
    };

    class PropertyColumn : public Column
    {
    public:
        PropertyColumn(const QByteArray& property, const QString& title);
        QVariant header() const override;
        QVariant data(const Param* p, int role) const override;
        bool setData(Param* p, const QVariant& value, int role) override;
        Qt::ItemFlags flags(const Param* p) const override;

    private:
        QByteArray m_property;
        QString m_title;
    };

    Model(Param* root, QObject* parent = nullptr, const QString& name = QString());
    ~Model() override;

    void setRoot(Param* root);
    Param* root() const;
    Param* rootParam() const { return root(); }
    Proxy* rootProxy() const { return m_root; }
    Proxy* proxyForIndex(const QModelIndex& index) const;
    Param* paramForIndex(const QModelIndex& index) const;
    QModelIndex indexForProxy(Proxy* proxy, int column = 0) const;
    QModelIndex indexFromPath(const QString& path, bool* complete = nullptr, int column = 0);
    void proxyUpdated(Proxy* proxy);

    void addColumn(Column* column, int position = -1);
    void addColumns(QList<Column*>& columns, int position = -1);
    void clearColumns();
    void setColumns(QList<Column*> columns);
    void setPropertyColumns(const QList<QByteArray>& names);
    const QList<Column*>& columns() const { return m_columns; }
    void setDisplayOption(int option);
    int displayOption() const { return m_displayOption; }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    void fetchMore(const QModelIndex& parent) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

Q_SIGNALS:
    void rootChanged(const QString& path);

public Q_SLOTS:
    void setRoot(const QString& path);
    void emitRefreshAll();

private:
    // Every fetched row below the proxy, whose index is parent, changed.
    void emitChangedBelow(Proxy* proxy, const QModelIndex& parent);

    Proxy* m_root = nullptr;
    QList<Column*> m_columns;
    int m_displayOption = 0;
};

} // namespace zor::param

Q_DECLARE_METATYPE(zor::param::Model::WidgetHint)
