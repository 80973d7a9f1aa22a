#pragma once

#include "param/model/Model.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace zor::param {
class Leaf;
class Param;
} // namespace zor::param

// The annotations of the parameter tree for the annotation table: one row per annotation box, one column per
// measure switched on in the annotation preferences. The columns follow the preferences whenever they change.
class AnnotationModel : public zor::param::Model
{
    Q_OBJECT

public:
    // The annotation's parameter name, in the Name column.
    static constexpr int AnnotationNameRole = Qt::UserRole + 12;

    class CustomColumn : public zor::param::Model::Column
    {
    public:
        explicit CustomColumn(zor::param::Leaf* pref);
        QVariant header() const override;
        QVariant data(const zor::param::Param* row, int role) const override;
        bool setData(zor::param::Param* row, const QVariant& value, int role) override;
        Qt::ItemFlags flags(const zor::param::Param* row) const override;
        // The text of the group row above the header: the preference's group.
        virtual QVariant groupHeaderData() const;

    protected:
        QPointer<zor::param::Leaf> m_pref;
    };

    class LockColumn : public CustomColumn
    {
    public:
        LockColumn();
        QVariant header() const override;
        QVariant data(const zor::param::Param* row, int role) const override;
        bool setData(zor::param::Param* row, const QVariant& value, int role) override;
        Qt::ItemFlags flags(const zor::param::Param* row) const override;
    };

    class NameColumn : public CustomColumn
    {
    public:
        NameColumn();
        QVariant header() const override;
        QVariant data(const zor::param::Param* row, int role) const override;
    };

    class ViewColumn : public CustomColumn
    {
    public:
        using CustomColumn::CustomColumn;
        QVariant data(const zor::param::Param* row, int role) const override;
        QVariant groupHeaderData() const override;
    };

    class TypeColumn : public CustomColumn
    {
    public:
        using CustomColumn::CustomColumn;
        QVariant data(const zor::param::Param* row, int role) const override;
        QVariant groupHeaderData() const override;
    };

    class NoteColumn : public CustomColumn
    {
    public:
        NoteColumn(zor::param::Leaf* pref, int index);
        QVariant data(const zor::param::Param* row, int role) const override;
        bool setData(zor::param::Param* row, const QVariant& value, int role) override;
        Qt::ItemFlags flags(const zor::param::Param* row) const override;
        QVariant groupHeaderData() const override;

    private:
        int m_index;
    };

    AnnotationModel(zor::param::Param* root, QObject* parent, const QString& objectName);
    ~AnnotationModel() override;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

public Q_SLOTS:
    void setColumnsList();

private:
    QList<CustomColumn*> m_customColumns;
};
