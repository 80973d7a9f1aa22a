/*
 * Turns each row of the preference tree into a name, a check box and a definition text. The
 * columns store nothing: each read goes to the row's parameter, and a tick goes through
 * ValueColumn::setData into the boolean leaf. Rows that are not boolean leaves show only their
 * name.
 */
#include "zentrelW6/docks/AnnotationPrefsModel.h"

#include "param/Param.h"
#include "param/Transaction.h"
#include "param/leaf/LeafInput.h"
#include "param/value/BaseType.h"

#include <QCoreApplication>

namespace {

using BoolLeaf = zor::param::LeafInput<zor::BaseType<bool>>;

// Gives null for a row that is not a boolean leaf, which the callers turn into an empty cell or a
// skipped write.
const BoolLeaf* boolLeafOf(const zor::param::Param* row)
{
    return dynamic_cast<const BoolLeaf*>(row);
}

} // namespace

QVariant AnnotationPrefsModel::NameColumn::header() const
{
    return QCoreApplication::translate("AnnotationPrefsModel", "Column");
}

QVariant AnnotationPrefsModel::NameColumn::data(const zor::param::Param* row, int role) const
{
    return role == Qt::DisplayRole ? QVariant(row->uiNameLong()) : QVariant();
}

bool AnnotationPrefsModel::NameColumn::setData(zor::param::Param* /*row*/, const QVariant& /*value*/, int /*role*/)
{
    // The value is dropped. flags() leaves out Qt::ItemIsEditable, so the views open no editor
    // here.
    return true;
}

Qt::ItemFlags AnnotationPrefsModel::NameColumn::flags(const zor::param::Param* /*row*/) const
{
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

QVariant AnnotationPrefsModel::ValueColumn::header() const
{
    return QCoreApplication::translate("AnnotationPrefsModel", "Check");
}

QVariant AnnotationPrefsModel::ValueColumn::data(const zor::param::Param* row, int role) const
{
    if (role != Qt::CheckStateRole)
        return QVariant();
    const BoolLeaf* leaf = boolLeafOf(row);
    return leaf ? QVariant(leaf->get().value() ? Qt::Checked : Qt::Unchecked) : QVariant();
}

bool AnnotationPrefsModel::ValueColumn::setData(zor::param::Param* row, const QVariant& value, int role)
{
    if (role != Qt::EditRole && role != Qt::CheckStateRole)
        return false;
    // The const_cast only gives back the write access that row already had before boolLeafOf took
    // it as const.
    if (auto* leaf = const_cast<BoolLeaf*>(boolLeafOf(row))) {
        zor::param::Transaction guard;
        // Qt::Checked is 2, so a tick arriving as 2 gives true and a cleared box arriving as 0
        // gives false.
        const bool on = value.toInt() == Qt::Checked;
        // A locked leaf, or one that already holds the value, is not written.
        if (!leaf->isLocked() && leaf->get().value() != on)
            leaf->setValue(zor::BaseType<bool>(on));
    }
    return true;
}

Qt::ItemFlags AnnotationPrefsModel::ValueColumn::flags(const zor::param::Param* /*row*/) const
{
    return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
}

QVariant AnnotationPrefsModel::HelpColumn::header() const
{
    return QCoreApplication::translate("AnnotationPrefsModel", "Definition");
}

QVariant AnnotationPrefsModel::HelpColumn::data(const zor::param::Param* row, int role) const
{
    // Qt::CheckStateRole gets no value here, so no check box is drawn although flags() is
    // inherited from ValueColumn.
    if (role != Qt::DisplayRole)
        return QVariant();
    const BoolLeaf* leaf = boolLeafOf(row);
    return leaf ? QVariant(leaf->helpString()) : QVariant();
}

AnnotationPrefsModel::AnnotationPrefsModel(zor::param::Param* root, QObject* parent, const QString& objectName)
    : Model(root, parent, objectName)
{
    setColumns({new NameColumn, new ValueColumn, new HelpColumn});
}

AnnotationPrefsModel::~AnnotationPrefsModel() = default;
