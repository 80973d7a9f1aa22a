/*
 * Gives a parameter tree its table form through three column classes that have no fields of their
 * own. Each call gets its row as an argument, so one column object serves all rows.
 */
#pragma once

#include "param/model/Model.h"

// The annotation preferences as a tree of check boxes: the column's name, its check box and its definition.
class AnnotationPrefsModel : public zor::param::Model
{
    Q_OBJECT

public:
    class NameColumn : public Column
    {
    public:
        QVariant header() const override;
        QVariant data(const zor::param::Param* row, int role) const override;
        bool setData(zor::param::Param* row, const QVariant& value, int role) override;
        Qt::ItemFlags flags(const zor::param::Param* row) const override;
    };

    // Only boolean leaves have a check state to show; the flags are the same for each row.
    class ValueColumn : public Column
    {
    public:
        QVariant header() const override;
        QVariant data(const zor::param::Param* row, int role) const override;
        bool setData(zor::param::Param* row, const QVariant& value, int role) override;
        Qt::ItemFlags flags(const zor::param::Param* row) const override;
    };

    // Takes setData and flags from ValueColumn, but its data gives text only.
    class HelpColumn : public ValueColumn
    {
    public:
        QVariant header() const override;
        QVariant data(const zor::param::Param* row, int role) const override;
    };

    AnnotationPrefsModel(zor::param::Param* root, QObject* parent, const QString& objectName);
    ~AnnotationPrefsModel() override;
};
