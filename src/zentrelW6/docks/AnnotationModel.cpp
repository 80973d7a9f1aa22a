/*
 * Shows the parameters of a tree as table rows, with one column object per kind of cell. A column
 * holds no row data: it casts the row it is given to a cursor or an annotation box, reads the
 * value on request and passes roles it does not handle to CustomColumn. The annotation preferences
 * decide which columns exist, and a change among them runs setColumnsList(), which builds the
 * whole list anew. m_customColumns repeats the list handed to the base model, so that group titles
 * can be found by section.
 */
#include "zentrelW6/docks/AnnotationModel.h"

#include "config/prefs/Prefs.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/enums/EnumsView.h"
#include "param/leaf/Leaf.h"
#include "session/AnnotationBox.h"
#include "session/AnnotationMeasures.h"

#include <QCoreApplication>

using zor::param::Param;
using zor::param::Transaction;
using Prefs = zor::config::Prefs;

namespace {

constexpr int leftAligned = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int rightAligned = Qt::AlignRight | Qt::AlignVCenter;
constexpr int centred = Qt::AlignCenter;
// Longer comments are cut in the cell; the editor keeps the whole text.
constexpr int shownNoteLength = 256;

// Null for a row that is not a cursor; the columns then answer with an empty value.
const zor::session::Cursor* rowCursor(const Param* row)
{
    return dynamic_cast<const zor::session::Cursor*>(row);
}

// The row as an annotation box: a cursor of the box type that is an annotation.
const zor::session::AnnotationBox* rowAnnotation(const Param* row)
{
    const zor::session::Cursor* cursor = rowCursor(row);
    if (!cursor || int(cursor->cursorType.get().value()) != zor::enums::CursorType::BOX)
        return nullptr;
    return dynamic_cast<const zor::session::AnnotationBox*>(cursor);
}

// A comment as one plain line.
QString shownNote(QString text)
{
    // The pair goes first, so that a Windows line break becomes one space and not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // A text of 300 characters is shown as its first 256 and an ellipsis; one of exactly 256 is
    // left whole.
    if (text.size() > shownNoteLength)
        text = text.left(shownNoteLength) + QChar(0x2026);
    return text;
}

} // namespace

// One measurement of the annotation's box.
class CustomNumericColumn : public AnnotationModel::CustomColumn
{
public:
    // The preference supplies the header and help text, the function pointer the formatted value,
    // so one class serves all the measurements.
    CustomNumericColumn(zor::param::Leaf* pref, QString (*text)(const zor::session::Box&))
        : CustomColumn(pref)
        , m_text(text)
    {}

    QVariant data(const Param* row, int role) const override
    {
        // Rows that are not annotation boxes get an empty cell. Alignment and tips come from the
        // base column, which sets numbers to the right.
        if (role == Qt::DisplayRole) {
            const zor::session::AnnotationBox* box = rowAnnotation(row);
            return box ? QVariant(m_text(*box)) : QVariant();
        }
        return CustomColumn::data(row, role);
    }

private:
    QString (*m_text)(const zor::session::Box&);
};

// ---------------------------------------------------------------------------------------------------------------
// Columns

AnnotationModel::CustomColumn::CustomColumn(zor::param::Leaf* pref)
    : m_pref(pref)
{}

QVariant AnnotationModel::CustomColumn::header() const
{
    Transaction guard;
    return m_pref ? QVariant(m_pref->uiNameLong()) : QVariant();
}

QVariant AnnotationModel::CustomColumn::data(const Param* /*row*/, int role) const
{
    switch (role) {
    case Qt::ToolTipRole:
    case Qt::StatusTipRole: {
        Transaction guard;
        return m_pref ? QVariant(m_pref->helpString()) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return rightAligned;
    default:
        return QVariant();
    }
}

bool AnnotationModel::CustomColumn::setData(Param* /*row*/, const QVariant& /*value*/, int /*role*/)
{
    return true;
}

Qt::ItemFlags AnnotationModel::CustomColumn::flags(const Param* /*row*/) const
{
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

// The title is the name of the preference group that holds the column's own preference, so columns
// of one group answer with the same title.
QVariant AnnotationModel::CustomColumn::groupHeaderData() const
{
    Transaction guard;
    if (!m_pref)
        return QVariant();
    const Param* group = m_pref->parentParam();
    return group ? QVariant(group->uiNameLong()) : QVariant();
}

// There is no preference behind this column, so it overrides header(), and its tips and group
// title stay empty.
AnnotationModel::LockColumn::LockColumn()
    : CustomColumn(nullptr)
{}

QVariant AnnotationModel::LockColumn::header() const
{
    return QCoreApplication::translate("AnnotationModel", "Lock");
}

QVariant AnnotationModel::LockColumn::data(const Param* row, int role) const
{
    if (role == Qt::CheckStateRole) {
        const zor::session::Cursor* cursor = rowCursor(row);
        if (!cursor)
            return QVariant();
        return cursor->locked.get().value() ? Qt::Checked : Qt::Unchecked;
    }
    return CustomColumn::data(row, role);
}

bool AnnotationModel::LockColumn::setData(Param* row, const QVariant& value, int role)
{
    auto* cursor = dynamic_cast<zor::session::Cursor*>(row);
    if ((role != Qt::EditRole && role != Qt::CheckStateRole) || !cursor)
        return false;
    // The value has to be a Qt::CheckState: 2 locks, while 0 and 1 unlock.
    const bool locked = value.toInt() == Qt::Checked;
    Transaction guard;
    // A leaf locked against changes keeps its value; the edit still counts as handled.
    if (!cursor->locked.isLocked() && cursor->locked.get().value() != locked)
        cursor->locked.setValue(zor::BaseType<bool>(locked));
    return true;
}

Qt::ItemFlags AnnotationModel::LockColumn::flags(const Param* /*row*/) const
{
    return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
}

AnnotationModel::NameColumn::NameColumn()
    : CustomColumn(nullptr)
{}

QVariant AnnotationModel::NameColumn::header() const
{
    return QCoreApplication::translate("AnnotationModel", "Name");
}

QVariant AnnotationModel::NameColumn::data(const Param* row, int role) const
{
    const zor::session::Cursor* cursor = rowCursor(row);
    switch (role) {
    case Qt::DisplayRole:
        return cursor ? QVariant(cursor->shortName.get().value()) : QVariant();
    // The cell shows the short name, while AnnotationNameRole gives the object name, so code that
    // has to identify the cursor does not depend on the shown text.
    case AnnotationNameRole:
        return cursor ? QVariant(cursor->objectName()) : QVariant();
    case Qt::TextAlignmentRole:
        return leftAligned;
    default:
        return CustomColumn::data(row, role);
    }
}

QVariant AnnotationModel::ViewColumn::data(const Param* row, int role) const
{
    if (role == Qt::DisplayRole) {
        const zor::session::AnnotationBox* box = rowAnnotation(row);
        return box ? QVariant(zor::session::annotationViewTitle(*box)) : QVariant();
    }
    if (role == Qt::TextAlignmentRole)
        return leftAligned;
    return CustomColumn::data(row, role);
}

// Leaves out the group title that CustomColumn would take from the preference's parent, as the
// type and note columns do too.
QVariant AnnotationModel::ViewColumn::groupHeaderData() const
{
    return QVariant();
}

QVariant AnnotationModel::TypeColumn::data(const Param* row, int role) const
{
    if (role == Qt::DisplayRole) {
        // Needs just a cursor, not an annotation box, so other cursor types are named here while
        // their view cell stays empty.
        const zor::session::Cursor* cursor = rowCursor(row);
        return cursor ? QVariant(zor::session::cursorTypeName(int(cursor->cursorType.get().value()))) : QVariant();
    }
    if (role == Qt::TextAlignmentRole)
        return centred;
    return CustomColumn::data(row, role);
}

QVariant AnnotationModel::TypeColumn::groupHeaderData() const
{
    return QVariant();
}

// The index says which of the box's comments the column reads and writes; it is the position of
// the comment's preference, not of the column.
AnnotationModel::NoteColumn::NoteColumn(zor::param::Leaf* pref, int index)
    : CustomColumn(pref)
    , m_index(index)
{}

QVariant AnnotationModel::NoteColumn::data(const Param* row, int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const zor::session::AnnotationBox* box = rowAnnotation(row);
        if (!box)
            return QVariant();
        const QString text = box->annotationText(m_index);
        return role == Qt::DisplayRole ? shownNote(text) : text;
    }
    if (role == Qt::TextAlignmentRole)
        return leftAligned;
    return CustomColumn::data(row, role);
}

bool AnnotationModel::NoteColumn::setData(Param* row, const QVariant& value, int role)
{
    // rowAnnotation() has checked the type by a dynamic cast, which is what makes the static cast
    // below valid.
    if (role != Qt::EditRole || !rowAnnotation(row))
        return false;
    Transaction guard;
    static_cast<zor::session::AnnotationBox*>(row)->setAnnotationText(value.toString(), m_index);
    return true;
}

Qt::ItemFlags AnnotationModel::NoteColumn::flags(const Param* /*row*/) const
{
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

QVariant AnnotationModel::NoteColumn::groupHeaderData() const
{
    return QVariant();
}

// ---------------------------------------------------------------------------------------------------------------
// The model

AnnotationModel::AnnotationModel(Param* root, QObject* parent, const QString& objectName)
    : Model(root, parent, objectName)
{
    Transaction guard;
    // The connection covers the whole preference group, so switching any column on or off rebuilds
    // the list.
    if (auto* prefs = dynamic_cast<Prefs*>(zor::param::System::instance()->findChild(QStringLiteral("prefs"))))
        prefs->annotationPrefs.connectAffectedRecursive(this, SLOT(setColumnsList()));
    setColumnsList();
}

AnnotationModel::~AnnotationModel() = default;

QVariant AnnotationModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The user role carries the group title above a column. A section outside the list gives an
    // empty value; other roles go to the base model.
    if (role == Qt::UserRole)
        return section >= 0 && section < m_customColumns.size() ? m_customColumns.at(section)->groupHeaderData()
                                                                : QVariant();
    return Model::headerData(section, orientation, role);
}

void AnnotationModel::setColumnsList()
{
    // Lock and name come first and depend on no preference, so the list is never empty.
    QList<CustomColumn*> list{new LockColumn, new NameColumn};
    {
        Transaction guard;
        auto* prefs = dynamic_cast<Prefs*>(zor::param::System::instance()->findChild(QStringLiteral("prefs")));
        if (prefs) {
            Prefs::AnnotationPrefs& p = prefs->annotationPrefs;
            auto& general = p.generalPrefs;
            // The order of the appends is the order of the columns in the table.
            if (general.generalViewPref.get().value())
                list.append(new ViewColumn(&general.generalViewPref));
            if (general.generalTypePref.get().value())
                list.append(new TypeColumn(&general.generalTypePref));
            for (const zor::session::AnnotationMeasure& measure : zor::session::annotationMeasures(p))
                if (measure.pref->get().value())
                    list.append(new CustomNumericColumn(measure.pref, measure.text));
            // The index is kept when earlier comments are hidden: with comments 0 and 2 switched
            // on, the second note column still edits comment 2. A null preference is skipped.
            for (int i = 0; i < general.commentPrefCount(); ++i)
                if (Prefs::AnnotationPrefsItem* comment = general.commentPref(i); comment && comment->get().value())
                    list.append(new NoteColumn(comment, i));
        }
    }
    // A list of derived pointers does not convert to a list of base pointers, so they are copied
    // one by one.
    QList<Column*> columns;
    for (CustomColumn* column : list)
        columns.append(column);
    // Emptied before the swap and filled after it, so that a group title asked for in between gets
    // an empty value instead of reaching a replaced column.
    m_customColumns.clear();
    setColumns(columns);
    m_customColumns = list;
    Q_EMIT dataChanged(QModelIndex(), QModelIndex());
    // Sections count from 0, so the last one is the size less one; with lock and name alone that
    // is 1.
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_customColumns.size() - 1);
}
