#include "commonUI/ParamItemDelegate.h"

#include "commonUI/HelpPage.h"
#include "commonUI/MessageBox.h"
#include "commonUI/ParamSpinBox.h"

#include "math/NumericUtilities.h"
#include "param/leaf/Leaf.h"
#include "param/model/Model.h"
#include "param/model/Units.h"
#include "param/Param.h"
#include "param/System.h"
#include "param/Transaction.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QStyle>
#include <QHelpEvent>
#include <QTimer>
#include <QToolBox>
#include <QToolTip>

#include <algorithm>
#include <cmath>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initCommonUiResources()
{
    Q_INIT_RESOURCE(commonUI);
}

namespace zor::param {

namespace {

Leaf* leafOf(const QModelIndex& index)
{
    return dynamic_cast<Leaf*>(index.data(Model::ParamRole).value<Param*>());
}

bool isCategory(const Param* p)
{
    return p->widgetProperties() & Param::WP_MENU_CATEGORY;
}

bool hasChoices(const Leaf* leaf)
{
    return leaf->isEnumerable() || !leaf->enumValues(true).isEmpty();
}

bool isNumeric(const Leaf* leaf)
{
    const int type = leaf->valueMetaType();
    return type == QVariant::Int || type == QVariant::UInt || type == QVariant::ULongLong || type == QVariant::Double;
}

bool isEditable(const QModelIndex& index)
{
    return index.model() && (index.flags() & Qt::ItemIsEditable);
}

QString notAvailable()
{
    return QCoreApplication::translate("Parameter::ParamList", "N/A",
                                       "text shown when item is unavailable in the choice list");
}

QString listMember(const QString& name)
{
    return QCoreApplication::translate("List_Member", name.toUtf8().constData());
}

QString delegateTr(const char* text)
{
    return QCoreApplication::translate("ParamItemDelegate", text);
}

// A number as the spin box shows it, with its unit.
QString shown(const QDoubleSpinBox* spin, double value)
{
    return spin->textFromValue(value) + spin->suffix();
}

// The leaf a row shows: a display companion ("_ui") shows its parent's value in the user's unit.
const Leaf* storedOf(const Leaf* row)
{
    if (row->objectName().endsWith(QLatin1String("_ui")))
        if (const auto* stored = dynamic_cast<const Leaf*>(row->parentParam()))
            return stored;
    return row;
}

// The factor from one unit to another of the same kind, for the units a change of the unit system swaps; 0 when
// the two are not of one kind.
double unitFactor(int from, int to)
{
    using namespace datatype;
    struct Size
    {
        int kind;
        double size; // in the kind's first unit
    };
    const auto sizeOf = [](int code) -> Size {
        switch (code) {
        case Millimetre:
            return {1, 1};
        case Inch:
            return {1, 25.4};
        case Metre:
            return {1, 1000};
        case Foot:
            return {1, 304.8};
        case SquareMillimetre:
            return {2, 1};
        case SquareInch:
            return {2, 645.16};
        case MillimetrePerMicrosecond:
            return {3, 1};
        case InchPerMicrosecond:
            return {3, 25.4};
        case MillimetrePerSecond:
            return {3, 1e-6};
        case InchPerSecond:
            return {3, 25.4e-6};
        case MetrePerSecond:
            return {3, 1e-3};
        case DecibelPerMillimetre:
            return {4, 1};
        case DecibelPerInch:
            return {4, 1 / 25.4};
        case DecibelPerMetre:
            return {4, 1e-3};
        case TicksPerMillimetre:
            return {5, 1};
        case TicksPerInch:
            return {5, 1 / 25.4};
        case SamplesPerMillimetre:
            return {6, 1};
        case SamplesPerInch:
            return {6, 1 / 25.4};
        default:
            return {0, 0};
        }
    };
    if (from == to)
        return 1;
    const Size a = sizeOf(from);
    const Size b = sizeOf(to);
    return a.kind != 0 && a.kind == b.kind ? a.size / b.size : 0;
}

// The row as the tree shows it.
QString rowName(const QModelIndex& index, const Leaf* leaf)
{
    const QString label = index.siblingAtColumn(0).data(Qt::DisplayRole).toString();
    return label.isEmpty() ? leaf->uiNameLong() : label;
}

// Why the number typed is not taken, in words; empty when it is.
QString refusalText(const QString& name, const Leaf* leaf, const ParamSpinBox* spin)
{
    const ParamSpinBox::Typed typed = spin->typed();
    const QString as = typed.text + spin->suffix();
    const QString kept = leaf->contentsString();
    switch (typed.problem) {
    case ParamSpinBox::Typed::NoNumber:
        return delegateTr("%1: \"%2\" is not a number. The value stays %3.").arg(name, typed.text, kept);
    case ParamSpinBox::Typed::Comma:
        return delegateTr("%1: %2 is not a number here: the decimal sign is a point, as in 1.5, and digits are not "
                          "grouped. The value stays %3.")
            .arg(name, as, kept);
    case ParamSpinBox::Typed::TooFine:
        if (spin->decimals() == 0)
            return delegateTr("%1: %2 is not a whole number, and the setting keeps no decimals. The value stays %3.")
                .arg(name, as, kept);
        return delegateTr("%1: %2 has more decimals than the setting keeps (%3). The value stays %4.")
            .arg(name, as, QString::number(spin->decimals()), kept);
    case ParamSpinBox::Typed::OtherUnit:
        if (spin->suffix().trimmed().isEmpty())
            return delegateTr("%1: %2 has a unit, and the setting takes a plain number. The value stays %3.")
                .arg(name, typed.text, kept);
        return delegateTr("%1: %2 is not in %3, the unit this setting takes: type the number in %3. The value stays "
                          "%4.")
            .arg(name, typed.text, spin->suffix().trimmed(), kept);
    case ParamSpinBox::Typed::None:
        break;
    }
    if (spin->isAllowed(typed.value))
        return QString();
    // The limits told are themselves allowed: rounded inwards to the decimals shown.
    const QString lowest = gui::hasNoLimit(leaf, Leaf::Traits::Minimum)
                               ? QString()
                               : gui::limitText(spin->allowedMinimum(), spin->decimals(), false);
    const QString highest = gui::hasNoLimit(leaf, Leaf::Traits::Maximum)
                                ? QString()
                                : gui::limitText(spin->allowedMaximum(), spin->decimals(), true);
    const bool low = typed.value < spin->allowedMinimum();
    QString sentence;
    if (!lowest.isEmpty() && !highest.isEmpty())
        sentence = delegateTr("%1: %2 is outside the allowed range, %3 to %4.")
                       .arg(name, as, lowest + spin->suffix(), highest + spin->suffix());
    else if (low && lowest.isEmpty())
        sentence = delegateTr("%1: %2 is too low for this setting.").arg(name, as);
    else if (low)
        sentence = delegateTr("%1: %2 is below the lowest allowed value, %3.").arg(name, as, lowest + spin->suffix());
    else if (highest.isEmpty())
        sentence = delegateTr("%1: %2 is too high for this setting.").arg(name, as);
    else
        sentence = delegateTr("%1: %2 is above the highest allowed value, %3.").arg(name, as, highest + spin->suffix());
    // What sets the limit crossed, when another setting does.
    const QString note = storedOf(leaf)->limitNote(!low);
    if (!note.isEmpty())
        sentence += QLatin1Char(' ') + note;
    return sentence + QLatin1Char(' ') + delegateTr("The value stays %1.").arg(kept);
}

// The branch a write of the row can reach: its file, else the root's child that holds it.
Param* scopeOf(Param* row)
{
    QList<Param*> chain;
    for (Param* p = row; p; p = p->parentParam())
        chain.prepend(p);
    const int depth = chain.size() > 2 && chain.at(1)->objectName() == filesName ? 2 : 1;
    return chain.value(std::min(depth, int(chain.size()) - 1));
}

// The parameters below marked affected in the open transaction; subtrees whose checks are off (measurements,
// results) cannot refuse and are left out.
void collectAffected(Param* branch, QList<QPointer<Param>>& affected)
{
    for (Param* child : branch->children()) {
        if (child->checkState() == 2)
            continue;
        if (child->isAffected())
            affected.append(child);
        collectAffected(child, affected);
    }
}

// The value a row shows, as its value cell draws it: a choice by its name in the list offered, else "N/A".
QString shownValue(const Leaf* leaf)
{
    if (!leaf->isEnumerable())
        return leaf->contentsString();
    const QString name = Leaf::translatedListMember(leaf->enumValues(true), leaf->value());
    return name.isNull() ? notAvailable() : name;
}

// The page of a tool box a view lies on; empty when none.
QString pageOf(const QAbstractItemView* view)
{
    const QToolBox* box = nullptr;
    for (const QWidget* w = view; w && !box; w = w->parentWidget())
        box = qobject_cast<const QToolBox*>(w);
    if (!box)
        return QString();
    for (const QWidget* w = view; w && w != box; w = w->parentWidget()) {
        const int page = box->indexOf(const_cast<QWidget*>(w));
        if (page >= 0)
            return box->itemText(page);
    }
    return QString();
}

// Where a setting is on the window's pages: its row's name there and, for a row on a page of a tool box, the page's
// name. Empty when no page of a shown window offers the row to edit (hidden, off, or on no page at all).
struct PagePlace
{
    QString row;
    QString page;
    const QAbstractItemView* view = nullptr;
};

bool findRow(const QAbstractItemModel* model, const QModelIndex& parent, const Param* leaf, QModelIndex& found)
{
    // Rows not fetched yet are left: a page shows what it has fetched.
    const int rows = model->rowCount(parent);
    for (int r = 0; r < rows; ++r) {
        const QModelIndex at = model->index(r, 0, parent);
        const auto* shown = dynamic_cast<const Leaf*>(at.data(Model::ParamRole).value<Param*>());
        if (shown && storedOf(shown) == leaf && (at.siblingAtColumn(1).flags() & Qt::ItemIsEditable)) {
            found = at;
            return true;
        }
        if (findRow(model, at, leaf, found))
            return true;
    }
    return false;
}

PagePlace placeOnAPage(const Param* leaf)
{
    PagePlace place;
    for (QWidget* widget : QApplication::allWidgets()) {
        const auto* view = qobject_cast<const QAbstractItemView*>(widget);
        if (!view || !view->model() || !view->window()->isVisible() ||
            !qobject_cast<const ParamItemDelegate*>(view->itemDelegateForColumn(1)))
            continue;
        QModelIndex row;
        if (!findRow(view->model(), view->rootIndex(), leaf, row))
            continue;
        place.row = row.data(Qt::DisplayRole).toString();
        place.page = pageOf(view);
        place.view = view;
        return place;
    }
    return place;
}

// Whether a number lies within both of two ranges: the setting can first be given a value its present limits take
// and the limits the edit brings take too.
bool rangesMeet(const QVariant& traitsNow, const QVariant& traitsAfter)
{
    if (!traitsNow.canConvert<Leaf::Traits>() || !traitsAfter.canConvert<Leaf::Traits>())
        return true;
    const Leaf::Traits now = traitsNow.value<Leaf::Traits>();
    const Leaf::Traits after = traitsAfter.value<Leaf::Traits>();
    bool ok[4] = {};
    const double lowNow = now.at(Leaf::Traits::Minimum).toDouble(&ok[0]);
    const double highNow = now.at(Leaf::Traits::Maximum).toDouble(&ok[1]);
    const double lowAfter = after.at(Leaf::Traits::Minimum).toDouble(&ok[2]);
    const double highAfter = after.at(Leaf::Traits::Maximum).toDouble(&ok[3]);
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3])
        return true;
    return std::max(lowNow, lowAfter) <= std::min(highNow, highAfter) + 1e-9;
}

bool choicesMeet(const Leaf::ChoiceList& now, const Leaf::ChoiceList& after)
{
    if (now.isEmpty() || after.isEmpty())
        return true;
    for (const Leaf::Choice& choice : now)
        if (Leaf::indexOfChoice(after, choice.second) >= 0)
            return true;
    return false;
}

// The reason a setting gives, named as its page names it: "Max PRF: ..." reads "Max Pulse Repetition Freq: ..."
// when the page shows that name, with the page's name when it lies on another page than the row edited.
QString reasonAsPaged(const Leaf* leaf, const QString& reason, const PagePlace& place,
                      const QAbstractItemView* editedIn)
{
    QString name = place.row;
    if (!place.page.isEmpty() && (!editedIn || pageOf(editedIn) != place.page))
        name = delegateTr("%1 on the %2 page").arg(place.row, place.page);
    for (const QString& own : {leaf->uiNameShort(), leaf->uiNameLong()}) {
        if (!own.isEmpty() && reason.startsWith(own + QLatin1Char(':')))
            return name + reason.mid(own.size());
    }
    return reason;
}

} // namespace

QList<ParamItemDelegate::Broken> ParamItemDelegate::tryValue(Leaf* row, const QVariant& value)
{
    QList<Broken> found;
    if (!row || !value.isValid() || Transaction::depth() != 0)
        return found;
    struct Trial
    {
        QPointer<Param> param;
        QString reason;
        QVariant traits;
        Leaf::ChoiceList choices;
    };
    QList<Trial> broken;
    {
        Transaction guard;
        Param* scope = scopeOf(row);
        // Within a subtree whose checks are off (cursors, boxes) nothing refuses, and their views follow a write as
        // it happens: nothing to try there.
        for (const Param* p = row; p && p != scope; p = p->parentParam())
            if (p->checkState() == 2)
                return found;
        const Param* own = storedOf(row);
        row->setValue(value);
        QList<QPointer<Param>> affected;
        collectAffected(scope, affected);
        if (own->isValid()) {
            for (const QPointer<Param>& p : qAsConst(affected)) {
                // Settings only: a result that no longer computes stands and is told in the status bar.
                const auto* leaf = dynamic_cast<const Leaf*>(p.data());
                if (!leaf || p.data() == own || p->parentParam() == own || leaf->leafType() != Leaf::Input)
                    continue;
                QString reason(QLatin1String(""));
                if (!leaf->isValid(reason))
                    broken.append({p, reason, leaf->traits(false), leaf->enumValues(true)});
            }
        }
        Transaction::cancel();
    }
    Transaction guard;
    QStringList reasons;
    for (const Trial& trial : qAsConst(broken)) {
        const auto* leaf = dynamic_cast<const Leaf*>(trial.param.data());
        // Out of its limits already before: not this value's doing.
        if (!leaf || leaf->isDying() || !leaf->isValid() || reasons.contains(trial.reason))
            continue;
        reasons.append(trial.reason);
        Broken b;
        b.param = trial.param;
        b.reason = trial.reason;
        const PagePlace place = placeOnAPage(leaf);
        if (place.row.isEmpty() || !leaf->isShown() || !leaf->isUiEnabled())
            b.kind = Broken::Hidden;
        else if (!rangesMeet(leaf->traits(false), trial.traits) || !choicesMeet(leaf->enumValues(true), trial.choices))
            b.kind = Broken::Linked;
        else
            b.kind = Broken::Refusing;
        b.row = place.row;
        b.page = place.page;
        b.limitsAfter = trial.traits;
        found.append(b);
    }
    return found;
}

namespace {

// Why the value would be refused through another setting: the reasons of the settings it would put out of their
// limits while the row keeps within its own and that the user can change first on a page, each once, one a line;
// empty when there is none. A setting hidden, on no page, or whose limits the edit moves past every value it takes
// now (the wedge's diameter follows the pipe's), cannot be changed first: the edit is taken, and the setting follows
// or is marked with its reason.
QString brokenElsewhere(Leaf* row, const QVariant& value, const QAbstractItemView* editedIn)
{
    QStringList reasons;
    const QList<ParamItemDelegate::Broken> broken = ParamItemDelegate::tryValue(row, value);
    Transaction guard;
    for (const ParamItemDelegate::Broken& b : broken) {
        const auto* leaf = dynamic_cast<const Leaf*>(b.param.data());
        if (b.kind == ParamItemDelegate::Broken::Refusing && leaf)
            reasons.append(reasonAsPaged(leaf, b.reason, {b.row, b.page, nullptr}, editedIn));
    }
    return reasons.join(QLatin1Char('\n'));
}

// The refusal of a value that other settings' limits do not take.
QString refusedElsewhereText(const QString& name, const QString& as, const Leaf* row, const QString& reasons)
{
    const int count = int(reasons.count(QLatin1Char('\n'))) + 1;
    const QString joined = QString(reasons).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (count > 1)
        return delegateTr("%1: %2 is refused: it would put other settings out of their limits. %3 Change those "
                          "settings first. The value stays %4.")
            .arg(name, as, joined, shownValue(row));
    return delegateTr("%1: %2 is refused: it would put another setting out of its limits. %3 Change that setting "
                      "first. The value stays %4.")
        .arg(name, as, joined, shownValue(row));
}

// The row's parameter by path: the write may replace the parameter itself (a probe's type rebuilds the probe).
QString pathOf(const QModelIndex& index)
{
    Transaction guard;
    const Param* param = index.data(Model::ParamRole).value<Param*>();
    return param ? param->path() : QString();
}

Leaf::Traits traitsOf(const QModelIndex& index)
{
    const QVariant traits = index.data(Model::TraitsRole);
    return traits.canConvert<Leaf::Traits>() ? traits.value<Leaf::Traits>() : Leaf::Traits();
}

} // namespace

ParamItemDelegate::ParamItemDelegate(QObject* parent, int rowHeight)
    : QStyledItemDelegate(parent)
    , m_rowHeight(rowHeight)
{
    initCommonUiResources();
    const QString icon = QStringLiteral(":/icons/menus/invalid.png");
    m_invalidIcon.addFile(icon, QSize(), QIcon::Normal, QIcon::Off);
    m_invalidIcon.addFile(icon, QSize(), QIcon::Disabled, QIcon::Off);
    m_invalidIcon.addFile(icon, QSize(), QIcon::Active, QIcon::Off);
    connect(this, &QAbstractItemDelegate::closeEditor, this, &ParamItemDelegate::notifyEditorClosing);
}

ParamItemDelegate::~ParamItemDelegate()
{
    // An editor that outlives its edit must not keep the file's undo stack held.
    releaseHold();
}

void ParamItemDelegate::setEditorPalette(const QPalette& palette)
{
    if (m_editorPalette)
        *m_editorPalette = palette;
    else
        m_editorPalette = std::make_unique<QPalette>(palette);
}

QSize ParamItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_rowHeight);
}

bool ParamItemDelegate::isBoolLeaf(const Leaf* leaf) const
{
    return leaf && leaf->valueMetaType() == QVariant::Bool;
}

QComboBox* ParamItemDelegate::createComboBox(QWidget* parent) const
{
    return new QComboBox(parent);
}

QDoubleSpinBox* ParamItemDelegate::createDoubleSpinBox(QWidget* parent) const
{
    return new ParamSpinBox(parent);
}

// -----------------------------------------------------------------------------------------------------------------
// Display

void ParamItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_index.isValid() && index == m_index)
        option->state |= QStyle::State_Editing;
    if (!isEditable(index))
        option->state &= ~QStyle::State_Enabled;
    Transaction guard;
    const Leaf* leaf = leafOf(index);
    if (!leaf || leaf->type() != Param::LEAF || option->version < 4)
        return;
    const bool category = isCategory(leaf);
    if (category) {
        option->text.clear();
    } else if (isBoolLeaf(leaf)) {
        option->text.clear();
        option->features |= QStyleOptionViewItem::HasCheckIndicator;
        option->state &= ~QStyle::State_NoChange;
        const bool on = leaf->value().toBool();
        option->state &= ~(on ? QStyle::State_Off : QStyle::State_On);
        option->state |= on ? QStyle::State_On : QStyle::State_Off;
        option->checkState = on ? Qt::Checked : Qt::Unchecked;
    } else if (leaf->isEnumerable()) {
        const QString name = Leaf::translatedListMember(leaf->enumValues(true), leaf->value());
        option->text = name.isNull() ? notAvailable() : name;
    } else {
        option->text = leaf->contentsString();
    }
    bool invalid = index.data(Model::ValidRole).isValid() && !index.data(Model::ValidRole).toBool();
    if (isBlamedRow(leaf))
        invalid = true;
    if (!invalid && category && index.model()) {
        const QModelIndex first = index.model()->index(0, 0, index.sibling(index.row(), 0));
        invalid = first.isValid() &&
                  !index.model()->match(first, Model::ValidRole, QVariant(false), 1, Qt::MatchExactly).isEmpty();
    }
    if (invalid) {
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->icon = m_invalidIcon;
        const QList<QSize> sizes = m_invalidIcon.availableSizes(QIcon::Normal, QIcon::Off);
        if (!sizes.isEmpty())
            option->decorationSize = sizes.first();
    }
}

// -----------------------------------------------------------------------------------------------------------------
// Editors

QWidget* ParamItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    m_typing = false;
    QWidget* editor = nullptr;
    {
        Transaction guard;
        const Leaf* leaf = leafOf(index);
        if (leaf && leaf->type() == Param::LEAF) {
            if (isCategory(leaf) || isBoolLeaf(leaf))
                return nullptr;
            if (hasChoices(leaf)) {
                QComboBox* combo = createComboBox(parent);
                connect(combo, SIGNAL(activated(int)), this, SLOT(commitComboSelection()));
                editor = combo;
            } else if (isNumeric(leaf)) {
                editor = createDoubleSpinBox(parent);
            }
        }
    }
    if (!editor && index.data(Qt::EditRole).isValid())
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor) {
        m_index = index;
        m_watched = editor;
        watchEditor(editor);
    }
    return editor;
}

void ParamItemDelegate::watchEditor(QWidget* editor) const
{
    connect(editor, &QObject::destroyed, this, &ParamItemDelegate::editorDestroyed, Qt::UniqueConnection);
}

void ParamItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* typed = qobject_cast<ParamSpinBox*>(editor))
        takeTypedAcrossUnits(typed, index);
    Transaction guard;
    const Leaf* leaf = leafOf(index);
    if (!leaf || leaf->type() != Param::LEAF) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    editor->setEnabled(isEditable(index));
    const QVariant value = leaf->value();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const bool closed = leaf->isEnumerable();
        const QSignalBlocker blocker(combo);
        combo->clear();
        combo->setEditable(true);
        combo->lineEdit()->setReadOnly(closed);
        const Leaf::ChoiceList choices = leaf->enumValues(true);
        QPersistentModelIndex current;
        for (const Leaf::Choice& choice : choices) {
            combo->addItem(listMember(choice.first), choice.second);
            if (!current.isValid() && leaf->equalsValue(choice.second))
                current = combo->model()->index(combo->count() - 1, 0);
        }
        if (!closed)
            combo->model()->sort(0, Qt::AscendingOrder);
        if (!choices.isEmpty() && current.isValid()) {
            combo->setCurrentIndex(current.row());
        } else {
            combo->setCurrentIndex(-1);
            if (closed) {
                combo->addItem(notAvailable(), value);
                combo->setCurrentIndex(-1);
            } else {
                combo->setEditText(leaf->contentsString());
            }
        }
        if (closed)
            combo->showPopup();
        startLiveEdit(combo, leaf, SIGNAL(currentIndexChanged(int)));
        return;
    }
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
        const Leaf::Traits traits = traitsOf(index);
        const double minimum = traits.at(Leaf::Traits::Minimum).toDouble();
        const double maximum = traits.at(Leaf::Traits::Maximum).toDouble();
        const double step = traits.at(Leaf::Traits::Step).toDouble();
        const int decimals = std::max(0, traits.at(Leaf::Traits::Decimals).toInt());
        const QSignalBlocker blocker(spin);
        auto* typed = qobject_cast<ParamSpinBox*>(spin);
        if (typed) {
            typed->setAllowedRange(minimum, maximum);
            // What the user typed stays until the edit ends: a change of the row meanwhile (its limits, another
            // setting's write) does not put the stored value over it.
            if (typed->isEdited() && index == m_index) {
                startLiveEdit(spin, leaf, SIGNAL(valueChanged(double)));
                return;
            }
        } else {
            if (spin->minimum() != minimum)
                spin->setMinimum(minimum);
            if (spin->maximum() != maximum)
                spin->setMaximum(maximum);
        }
        if (spin->singleStep() != step)
            spin->setSingleStep(step);
        if (spin->decimals() != decimals)
            spin->setDecimals(decimals);
        if (!math::fuzzyCompare(value.toDouble(), spin->value(), 1e-9))
            spin->setValue(value.toDouble());
        const QString suffix = datatype::unitSymbol(leaf->unit(), true);
        if (spin->suffix() != suffix)
            spin->setSuffix(suffix);
        if (typed)
            typed->clearEdited();
        if (index == m_index)
            m_editorUnit = leaf->unit();
        startLiveEdit(spin, leaf, SIGNAL(valueChanged(double)));
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        QStyledItemDelegate::setEditorData(editor, index);
        const int length = traitsOf(index).at(Leaf::Traits::Decimals).toInt();
        if (length > 0)
            line->setMaxLength(length);
        startLiveEdit(line, leaf, SIGNAL(textEdited(QString)));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void ParamItemDelegate::startLiveEdit(QWidget* editor, const Leaf* leaf, const char* changeSignal) const
{
    if (!(leaf->widgetProperties() & Param::WP_LIVE_UPDATED) || m_savedValue.isValid())
        return;
    connect(editor, changeSignal, this, SLOT(scheduleLiveUpdate()), Qt::QueuedConnection);
    m_savedValue = leaf->value();
    m_heldBranch = Transaction::suspendUndoOnBranch(const_cast<Leaf*>(leaf), true, true);
    m_editor = editor;
}

void ParamItemDelegate::takeTypedAcrossUnits(ParamSpinBox* spin, const QModelIndex& index) const
{
    if (!spin->isEdited() || index != m_index || m_editorUnit < 0)
        return;
    QString refusal;
    QString path;
    Leaf* target = nullptr;
    QVariant value;
    QString name;
    QString as;
    {
        Transaction guard;
        const Leaf* leaf = leafOf(index);
        if (!leaf || leaf->unit() == m_editorUnit)
            return;
        target = const_cast<Leaf*>(storedOf(leaf));
        name = rowName(index, leaf);
        const ParamSpinBox::Typed typed = spin->typed();
        as = typed.text + spin->suffix();
        // Judged as typed: the editor still holds the limits, decimals and unit it was typed with.
        refusal = refusalText(name, leaf, spin);
        // The typed number in the stored unit, times what the row's display adds beyond its unit (a travel shown as
        // its full path stores half of it), which the unit does not change.
        const double factor = unitFactor(m_editorUnit, target->unit());
        const double shown = unitFactor(leaf->unit(), target->unit());
        double beyond = shown > 0 ? leaf->storedPerShown() / shown : 0;
        if (std::abs(beyond - std::round(beyond * 2) / 2) < 1e-12)
            beyond = std::round(beyond * 2) / 2;
        if (refusal.isEmpty() && factor > 0 && beyond > 0)
            value = typed.value * factor * beyond;
        else if (refusal.isEmpty())
            refusal = delegateTr("%1: %2 was typed in a unit the setting no longer shows, and is not taken. The value "
                                 "stays %3.")
                          .arg(name, as, leaf->contentsString());
        path = target->path();
    }
    // Taken or refused in words, the text gives way to the value in the new unit.
    spin->clearEdited();
    if (refusal.isEmpty()) {
        const QString reasons = brokenElsewhere(target, value, qobject_cast<const QAbstractItemView*>(parent()));
        if (!reasons.isEmpty()) {
            Transaction guard;
            if (const Leaf* row = leafOf(index))
                refusal = refusedElsewhereText(name, as, row, reasons);
        }
    }
    if (!refusal.isEmpty()) {
        refuse(spin, refusal);
        return;
    }
    {
        Transaction guard;
        target->setValue(value);
    }
    Q_EMIT valueWritten(path);
}

void ParamItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (m_inSetModelData || !editor || !model)
        return;
    m_inSetModelData = true;
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_inSetModelData};
    QVariant value;
    QString refusal;
    // The value as the editor shows it, for a refusal's words.
    QString asShown;
    bool useBase = false;
    [&] {
        Transaction guard;
        const Leaf* leaf = leafOf(index);
        if (!leaf || leaf->type() != Param::LEAF) {
            useBase = true;
            return;
        }
        // Whether the editor shows what the stored value shows, and what the live edit's opening value shows.
        bool same = false;
        bool opening = false;
        const QVariant saved = m_savedValue;
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (leaf->isEnumerable()) {
                value = combo->itemData(combo->currentIndex(), Qt::UserRole);
            } else {
                const QString text = combo->currentText();
                value = text;
                for (const Leaf::Choice& choice : leaf->enumValues(false)) {
                    if (listMember(choice.first) == text)
                        value = choice.second;
                }
            }
            same = value.isValid() && leaf->equalsValue(value);
            opening = saved.isValid() && value == saved;
            asShown = combo->currentText();
        } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
            const double typed = spin->value();
            if (auto* checked = qobject_cast<ParamSpinBox*>(spin)) {
                // The row's limits now: they may have moved while the editor was open.
                const Leaf::Traits traits = traitsOf(index);
                checked->setAllowedRange(traits.at(Leaf::Traits::Minimum).toDouble(),
                                         traits.at(Leaf::Traits::Maximum).toDouble());
                refusal = refusalText(rowName(index, leaf), leaf, checked);
                // The number as typed, every digit of it.
                value = checked->typed().value;
                asShown = checked->typed().text + checked->suffix();
            } else {
                // A plain spin box keeps to the row's present limits.
                const Leaf::Traits traits = traitsOf(index);
                const double minimum = traits.at(Leaf::Traits::Minimum).toDouble();
                value = std::clamp(typed, minimum, std::max(minimum, traits.at(Leaf::Traits::Maximum).toDouble()));
            }
            same = shown(spin, leaf->value().toDouble()) == shown(spin, value.toDouble());
            if (asShown.isNull())
                asShown = shown(spin, value.toDouble());
            opening = saved.isValid() && shown(spin, saved.toDouble()) == shown(spin, value.toDouble());
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            value = line->text();
            asShown = line->text();
            same = index.data(Qt::EditRole).toString() == line->text();
            opening = saved.isValid() && saved.toString() == line->text();
        } else {
            useBase = true;
            return;
        }
        if (!refusal.isEmpty())
            return;
        // Back to the opening value exactly, not as the editor rounds it; as stored, nothing is written.
        if (opening)
            value = saved;
        if (same)
            value = QVariant();
    }();
    if (useBase) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    if (!refusal.isEmpty()) {
        // A live write waits for the end of the edit; a commit that ends it says why nothing was written.
        if (!m_inLiveUpdate) {
            refuse(editor, refusal);
            gui::MessageBox::postMessage(QMessageBox::Warning, refusal, delegateTr("Value refused"));
        }
        return;
    }
    // A value within its own limits that another setting's refuse: nothing is written, and the editor says why. Not
    // tried at every live write, which would cost each twice.
    if (value.isValid() && !m_inLiveUpdate) {
        const QString reasons = brokenElsewhere(leafOf(index), value, qobject_cast<const QAbstractItemView*>(parent()));
        if (!reasons.isEmpty()) {
            QString message;
            {
                Transaction guard;
                if (const Leaf* leaf = leafOf(index))
                    message = refusedElsewhereText(rowName(index, leaf), asShown, leaf, reasons);
            }
            refuse(editor, message);
            gui::MessageBox::postMessage(QMessageBox::Warning, message, delegateTr("Value refused"));
            return;
        }
    }
    // Heard also when the model answers false: a write that leaves the set-up invalid may still stand.
    if (value.isValid()) {
        const QString path = pathOf(index);
        model->setData(index, value, Qt::EditRole);
        Q_EMIT valueWritten(path);
    }
}

void ParamItemDelegate::setBlamed(Param* param, const QString& reason)
{
    m_blamed = param;
    m_blamedReason = param ? reason : QString();
}

Param* ParamItemDelegate::blamed() const
{
    return m_blamed.data();
}

bool ParamItemDelegate::isBlamedRow(const Param* row) const
{
    // The row shows the parameter, or the companion that shows it in the user's unit.
    return row && m_blamed &&
           (row == m_blamed.data() ||
            (row->parentParam() == m_blamed.data() && row->objectName().endsWith(QLatin1String("_ui"))));
}

bool ParamItemDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                  const QModelIndex& index)
{
    bool blamedRow = false;
    if (event->type() == QEvent::ToolTip && m_blamed) {
        Transaction guard;
        blamedRow = isBlamedRow(index.data(Model::ParamRole).value<Param*>());
    }
    if (blamedRow) {
        QToolTip::showText(event->globalPos(), m_blamedReason, view->viewport());
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void ParamItemDelegate::refuse(QWidget* editor, const QString& message) const
{
    if (auto* spin = qobject_cast<ParamSpinBox*>(editor))
        spin->setRefused(true);
    QWidget* area = editor->parentWidget();
    if (area) {
        if (!m_refusal || m_refusal->parentWidget() != area) {
            delete m_refusal.data();
            m_refusal = new QLabel(area);
            m_refusal->setObjectName(QStringLiteral("refusal"));
            m_refusal->setWordWrap(true);
            m_refusal->setMargin(4);
            m_refusal->setFrameShape(QFrame::Box);
            m_refusal->setAutoFillBackground(true);
            QPalette look = m_refusal->palette();
            look.setColor(QPalette::Window, look.color(QPalette::ToolTipBase));
            look.setColor(QPalette::WindowText, look.color(QPalette::ToolTipText));
            m_refusal->setPalette(look);
        }
        m_refusal->setText(message);
        const QRect at = editor->geometry();
        const int width = std::max(at.width(), area->width() - at.left());
        const int height = m_refusal->heightForWidth(width);
        // Below the editor, above it where the area ends.
        const int top = at.bottom() + 1 + height <= area->height() ? at.bottom() + 1 : std::max(0, at.top() - height);
        m_refusal->setGeometry(at.left(), top, width, height);
        m_refusal->show();
        m_refusal->raise();
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor))
            connect(spin->findChild<QLineEdit*>(), &QLineEdit::textEdited, m_refusal.data(), &QWidget::hide,
                    Qt::UniqueConnection);
    }
    Q_EMIT valueRefused(message);
}

void ParamItemDelegate::hideRefusal() const
{
    if (m_refusal)
        m_refusal->hide();
}

bool ParamItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index)
{
    const QEvent::Type type = event->type();
    const bool mouse =
        type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    const bool key = type == QEvent::KeyPress && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space ||
                                                  static_cast<QKeyEvent*>(event)->key() == Qt::Key_Select);
    if ((!mouse && !key) || !model || !isEditable(index))
        return false;
    QVariant flipped;
    {
        Transaction guard;
        const Leaf* leaf = leafOf(index);
        if (!leaf || !isBoolLeaf(leaf))
            return false;
        flipped = QVariant(!leaf->value().toBool());
    }
    if (mouse) {
        // As Qt's views do: only the check box flips, by a release of the left button on it; a press or a double
        // click on the box is the box's too, anywhere else in the cell nothing happens.
        const auto* click = static_cast<QMouseEvent*>(event);
        if (click->button() != Qt::LeftButton)
            return false;
        QStyleOptionViewItem look(option);
        initStyleOption(&look, index);
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        if (!style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &look, widget).contains(click->pos()))
            return false;
        if (type != QEvent::MouseButtonRelease)
            return true;
    }
    const QString path = pathOf(index);
    model->setData(index, flipped, Qt::EditRole);
    Q_EMIT valueWritten(path);
    return true;
}

// -----------------------------------------------------------------------------------------------------------------
// Live updates

void ParamItemDelegate::scheduleLiveUpdate()
{
    if (m_liveTimer) {
        m_liveTimer->start();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    liveUpdate();
    if (clock.elapsed() >= 26 && !m_liveTimer) {
        m_liveTimer = new QTimer(this);
        m_liveTimer->setSingleShot(true);
        m_liveTimer->setInterval(100);
        connect(m_liveTimer, &QTimer::timeout, this, &ParamItemDelegate::liveUpdate);
    }
}

void ParamItemDelegate::liveUpdate()
{
    // The editor may be gone by the time a queued change arrives.
    if (m_index.isValid() && !m_typing && m_editor) {
        m_inLiveUpdate = true;
        setModelData(m_editor, const_cast<QAbstractItemModel*>(m_index.model()), m_index);
        m_inLiveUpdate = false;
    }
    if (m_liveTimer) {
        m_liveTimer->deleteLater();
        m_liveTimer = nullptr;
    }
}

bool ParamItemDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        if (auto* combo = qobject_cast<QComboBox*>(object)) {
            Q_EMIT closeEditor(combo, NoHint);
            return true;
        }
    }
    bool consume = false;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* spin = qobject_cast<ParamSpinBox*>(object);
        if (spin && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
            // A number refused keeps its editor open, marked, with the reason under it, and the text as typed: it is
            // judged before the spin box reads it (and rewrites it to its decimals).
            QString message;
            Leaf* leaf = nullptr;
            {
                Transaction guard;
                leaf = leafOf(m_index);
                if (leaf)
                    message = refusalText(rowName(m_index, leaf), leaf, spin);
            }
            // Within its own limits, and refused through another setting's.
            const QString reasons =
                message.isEmpty() && leaf
                    ? brokenElsewhere(leaf, spin->typed().value, qobject_cast<const QAbstractItemView*>(parent()))
                    : QString();
            if (!reasons.isEmpty()) {
                Transaction guard;
                if ((leaf = leafOf(m_index)))
                    message = refusedElsewhereText(rowName(m_index, leaf), spin->typed().text + spin->suffix(), leaf,
                                                   reasons);
            }
            if (!message.isEmpty()) {
                refuse(spin, message);
                return true;
            }
            spin->interpretText();
        }
        if ((key >= Qt::Key_0 && key <= Qt::Key_Colon) || key == Qt::Key_Plus || key == Qt::Key_Comma ||
            key == Qt::Key_Period || key == Qt::Key_Less || key == Qt::Key_Backspace || key == Qt::Key_Delete) {
            m_typing = true;
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_typing = true;
            consume = m_index.isValid();
        } else {
            m_typing = false;
        }
    }
    if (QStyledItemDelegate::eventFilter(object, event))
        return true;
    return consume;
}

void ParamItemDelegate::notifyEditorClosing(QWidget*, QAbstractItemDelegate::EndEditHint hint)
{
    if (hint == RevertModelCache && m_index.isValid() && m_savedValue.isValid())
        const_cast<QAbstractItemModel*>(m_index.model())->setData(m_index, m_savedValue, Qt::EditRole);
    endEdit();
}

void ParamItemDelegate::editorDestroyed(QObject* editor)
{
    // Gone without closeEditor (its row removed, its view destroyed): the edit ends and its writes stay.
    if (editor == m_watched)
        endEdit();
}

void ParamItemDelegate::endEdit() const
{
    hideRefusal();
    releaseHold();
    m_savedValue = QVariant();
    m_index = QPersistentModelIndex();
    m_editorUnit = -1;
    delete m_liveTimer;
    m_liveTimer = nullptr;
    m_editor = nullptr;
    m_watched = nullptr;
}

void ParamItemDelegate::releaseHold() const
{
    if (Param* branch = m_heldBranch.data()) {
        m_heldBranch = nullptr;
        Transaction::suspendUndoOnBranch(branch, false, false);
    }
}

void ParamItemDelegate::commitComboSelection()
{
    if (auto* combo = qobject_cast<QComboBox*>(sender())) {
        Q_EMIT commitData(combo);
        Q_EMIT closeEditor(combo, NoHint);
    }
}

} // namespace zor::param
