/*
 * Builds the HTML help page of one settings row and holds the rules by which limits and owners are
 * worded. A row is first traced to what it stands for: storedOf() goes from a display companion to
 * its stored parameter, and referenced() goes from a reading to the leaf it points at. Owner and
 * point names then come from climbing the parent chain from there. Limits pass through
 * isUnbounded() and hasNoLimit() before they are printed, so that placeholder numbers read as no
 * limit.
 */
#include "commonUI/HelpPage.h"

#include "config/file/File.h"
#include "config/inspection/LeafMeasurementDiff.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "config/wedge/Wedge.h"
#include "math/NumericUtilities.h"
#include "param/leaf/Leaf.h"
#include "param/leaf/LeafRef.h"
#include "param/model/Units.h"
#include "param/Param.h"
#include "param/enums/EnumsView.h"
#include "session/Box.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/view/View.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>
#include <limits>

namespace zor::gui {

namespace {

// These are free functions without a tr() of their own, so the translation context is named here;
// changing it would orphan the existing translations of these texts.
QString pageTr(const char* text)
{
    return QCoreApplication::translate("HelpPage", text);
}

// Both texts are escaped here, so callers pass plain text. The two-argument arg() fills both
// places in one pass, so a label that itself contains "%2" is left intact.
QString line(const QString& label, const QString& value)
{
    return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>\n").arg(label.toHtmlEscaped(), value.toHtmlEscaped());
}

// The parameter a display companion ("_ui") shows.
const param::Param* storedOf(const param::Param* row)
{
    // A companion is the child of the parameter it shows, so the suffix alone is not enough:
    // without a parent the row stands for itself. Null comes back as null. Callers compare the
    // result with the row to learn whether it is a companion.
    if (row && row->objectName().endsWith(QLatin1String("_ui")) && row->parentParam())
        return row->parentParam();
    return row;
}

// The limit of settings that have none: a number no user could reach, never one to tell.
constexpr double standInLimit = 1e9;

// The leaf a reading of the measurement pool stands for.
const param::Param* referenced(const param::Param* row)
{
// LeafRef is a template, so the cast is tried once for each value type in the list. A type missing
// from that list is not recognised as a reading, and its owner and point are then looked up from
// the row itself.
#define ZOR_HELP_REFERENCED(Type)                                                                                      \
    if (const auto* reference = dynamic_cast<const param::LeafRef<Type>*>(row))                                        \
        return reference->target();
    ZOR_LEAF_REF_VALUE_TYPES(ZOR_HELP_REFERENCED)
#undef ZOR_HELP_REFERENCED
    return nullptr;
}

// Which point of its cursor the row belongs to, where the cursor has more than one; empty otherwise.
QString pointName(const param::Param* row)
{
    // The companion is resolved before the reading, so the "_ui" row of a reading also reaches the
    // referenced leaf. With no target the row is kept and its own parents are climbed.
    if (const param::Param* target = referenced(storedOf(row)))
        row = target;
    for (const param::Param* p = row; p; p = p->parentParam()) {
        const auto* point = dynamic_cast<const session::CursorPos*>(p);
        if (!point)
            continue;
        const session::Cursor* cursor = point->myCursor();
        // A missing cursor counts as 0 points, so the return below is taken before the cursor is
        // dereferenced.
        const int count = cursor ? int(cursor->pointQty.get().value()) : 0;
        const int index = point->pointIndex();
        if (count < 2 || index < 0)
            return QString();
        const int kind = int(cursor->cursorType.get().value());
        // Two-point gates name their ends; the rest count from 1, so index 2 of 4 reads "Point 3
        // of 4", or "Corner 3 of 4" for a box.
        if ((kind == enums::CursorType::GATE || kind == enums::CursorType::IFT_GATE) && count == 2)
            return index == 0 ? pageTr("Start") : pageTr("End");
        if (dynamic_cast<const session::Box*>(cursor))
            return pageTr("Corner %1 of %2").arg(index + 1).arg(count);
        return pageTr("Point %1 of %2").arg(index + 1).arg(count);
    }
    return QString();
}

// Only these types get a range and a default on the page; a text or a bool leaf gets neither.
bool isNumeric(int type)
{
    return type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::UInt ||
           type == QMetaType::ULongLong || type == QMetaType::LongLong;
}

} // namespace

// The variant's type decides which extremes count: 2147483647 is unbounded as an int but an
// ordinary limit as a double. Pass a limit in its own type rather than converted. An invalid
// variant counts as no limit, and 1e9 of either sign does so in every type.
bool isUnbounded(const QVariant& bound)
{
    if (!bound.isValid() || std::abs(bound.toDouble()) == standInLimit)
        return true;
    switch (bound.userType()) {
    case QMetaType::Int:
        return bound.toInt() == std::numeric_limits<int>::max() || bound.toInt() == std::numeric_limits<int>::min();
    case QMetaType::UInt:
        // Zero is a real minimum for unsigned types, so only the top value counts.
        return bound.toUInt() == std::numeric_limits<unsigned>::max();
    case QMetaType::LongLong:
        return bound.toLongLong() == std::numeric_limits<qlonglong>::max() ||
               bound.toLongLong() == std::numeric_limits<qlonglong>::min();
    case QMetaType::ULongLong:
        return bound.toULongLong() == std::numeric_limits<qulonglong>::max();
    default: {
        // The threshold is far below the largest double, so an extreme bound is still caught after
        // a unit conversion has scaled it.
        const double value = bound.toDouble();
        return !std::isfinite(value) || std::abs(value) >= 1e15;
    }
    }
}

// A row that is not a leaf has no limits to read and answers true.
bool hasNoLimit(const param::Param* row, int entry)
{
    const auto* leaf = dynamic_cast<const param::Leaf*>(row);
    if (!leaf)
        return true;
    const QVariant traits = leaf->traits(true);
    if (traits.canConvert<param::Leaf::Traits>() && isUnbounded(traits.value<param::Leaf::Traits>().at(entry)))
        return true;
    // The user's unit turns a stand-in into another number: the stored leaf tells it.
    const auto* stored = dynamic_cast<const param::Leaf*>(storedOf(row));
    // Without a companion there is no second unit to check, so the first answer stands.
    if (!stored || stored == leaf)
        return false;
    // For example, a stored 1e9 shown in a unit 25.4 times larger becomes about 39370079, which
    // passes the first test as a real limit; the stored traits still hold 1e9.
    const QVariant own = stored->traits(false);
    return own.canConvert<param::Leaf::Traits>() && isUnbounded(own.value<param::Leaf::Traits>().at(entry));
}

// With one decimal, 1.26 reads "1.3" as a minimum and "1.2" as a maximum. Rounding to the nearest
// would show a maximum of 1.3, which the setting does not allow.
QString limitText(double bound, int decimals, bool upper)
{
    if (isUnbounded(QVariant(bound)))
        return QString();
    const int d = std::max(0, decimals);
    return QString::number(math::roundLimitInwards(bound, d, upper), 'f', d);
}

QString ownerName(const param::Param* row)
{
    // A reading is its cursor's, not the file's that lists it; a difference is of the two it is taken between.
    if (const param::Param* target = referenced(storedOf(row)))
        row = target;
// A difference asks for the owners of both its operands by recursion. Owners "A" and "B" give "A
// and B", the same owner twice gives it once, and a single known owner stands alone. If neither
// has one, control falls through to the climb below.
#define ZOR_HELP_DIFFERENCE(Type)                                                                                      \
    if (const auto* difference = dynamic_cast<const config::LeafMeasurementDiff<Type>*>(storedOf(row))) {              \
        const QString first = difference->a() ? ownerName(difference->a()) : QString();                                \
        const QString second = difference->b() ? ownerName(difference->b()) : QString();                               \
        if (!first.isEmpty() && !second.isEmpty() && first != second)                                                  \
            return pageTr("%1 and %2").arg(first, second);                                                             \
        if (!first.isEmpty() || !second.isEmpty())                                                                     \
            return first.isEmpty() ? second : first;                                                                   \
    }
    ZOR_LEAF_MEASUREMENT_DIFF_TYPES(ZOR_HELP_DIFFERENCE)
#undef ZOR_HELP_DIFFERENCE
    for (const param::Param* owner = storedOf(row) ? storedOf(row)->parentParam() : nullptr; owner;
         owner = owner->parentParam()) {
        // A point hands over to its cursor within the same pass, so the cursor test below sees it
        // at once and the climb goes on from the cursor's parent, not the point's.
        if (const auto* point = dynamic_cast<const session::CursorPos*>(owner)) {
            if (const session::Cursor* cursor = point->myCursor())
                owner = cursor;
        }
        if (const auto* cursor = dynamic_cast<const session::Cursor*>(owner)) {
            // As the views label it; a cursor they draw without a name is known by its long name, if any.
            const QString name = cursor->shortName.get().value();
            if (!name.isEmpty())
                return name;
            if (!cursor->longName.get().value().isEmpty())
                return cursor->longName.get().value();
            // A nameless cursor does not end the search: the next parent that has a name, such as
            // a view or the file, answers instead.
            continue;
        }
        if (const auto* view = dynamic_cast<const session::View*>(owner)) {
            const QString title = view->title.get().value().trimmed();
            if (!title.isEmpty())
                return title;
            continue;
        }
        // As their lists in the tool box title them.
        if (dynamic_cast<const config::Scan*>(owner) || dynamic_cast<const config::Probe*>(owner) ||
            dynamic_cast<const config::Wedge*>(owner))
            return owner->uiNameShort();
        // The file, as the window's title names it; nothing above it is the row's.
        if (const auto* file = dynamic_cast<const config::File*>(owner)) {
            // A file without a name yet borrows the main window's own translation context, so both
            // show the same words.
            const QString name = file->get().fileName();
            return name.isEmpty() ? QCoreApplication::translate("ZentrelMainWindow", "New File") : name;
        }
    }
    return QString();
}

// Name, owner and traits stay unset, so the page looks them up from the parameter itself.
QString helpPageHtml(const param::Param* row, const QString& category)
{
    HelpRow help;
    help.param = row;
    help.category = category;
    return helpPageHtml(help);
}

QString helpPageHtml(const HelpRow& row)
{
    const param::Param* p = row.param;
    QString name = row.name;
    // An explicit row label wins, then the long name, then the short one. A null parameter is
    // allowed and leaves a page with the given name and category only.
    if (name.isEmpty() && p)
        name = p->uiNameLong().isEmpty() ? p->uiNameShort() : p->uiNameLong();
    QString html = QStringLiteral("<html>\n<head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                  "charset=utf-8\"><title>%1</title></head>\n<body>\n<h2>%1</h2>\n")
                       .arg(name.toHtmlEscaped());
    QString help = p ? p->helpString() : QString();
    // A companion without a help text of its own shows that of the parameter behind it.
    if (help.isEmpty() && p && storedOf(p) != p)
        help = storedOf(p)->helpString();
    if (!help.isEmpty())
        html += QStringLiteral("<p>%1</p>\n").arg(help.toHtmlEscaped());
    html += QStringLiteral("<table cellspacing=\"4\">\n");
    if (!row.category.isEmpty())
        html += line(pageTr("Settings page"), row.category);
    const auto* leaf = dynamic_cast<const param::Leaf*>(p);
    if (row.withValues && p) {
        const QString owner = row.owner.isEmpty() ? ownerName(p) : row.owner;
        if (!owner.isEmpty())
            html += line(pageTr("Belongs to"), owner);
        // The rows of each point of a cursor share their names: the page tells which point it is.
        const QString point = pointName(p);
        if (!point.isEmpty())
            html += line(pageTr("Point"), point);
    }
    if (row.withValues && leaf) {
        const QString unit = datatype::unitSymbol(leaf->unit(), false);
        if (!unit.isEmpty())
            html += line(pageTr("Unit"), unit);
        // The editor's limits take precedence over the leaf's. Traits that cannot be converted
        // fall back to a default-constructed set.
        const QVariant traitsValue = row.traits.isValid() ? row.traits : leaf->traits(true);
        const param::Leaf::Traits traits = traitsValue.canConvert<param::Leaf::Traits>()
                                               ? traitsValue.value<param::Leaf::Traits>()
                                               : param::Leaf::Traits();
        const int decimals = std::max(0, traits.at(param::Leaf::Traits::Decimals).toInt());
        const bool isDouble = leaf->valueMetaType() == QMetaType::Double;
        const auto* stored = dynamic_cast<const param::Leaf*>(storedOf(p));
        const auto standIn = [&](int entry) { return hasNoLimit(p, entry); };
        // A limit as the editor keeps it: a double rounded inwards to the decimals shown, a whole number as it is.
        // A computed value is typed by no one: its limit reads as the value does, to the nearest.
        const bool typedIn = stored && stored->isStored();
        // An empty text means no limit on that side. With one decimal, a maximum of 2.47 reads
        // "2.4" for a typed value and "2.5" for a computed one.
        const auto bound = [&](int entry, bool upper) {
            const QVariant value = traits.at(entry);
            if (isUnbounded(value) || standIn(entry))
                return QString();
            if (!isDouble)
                return leaf->withUnit(value.toString());
            return leaf->withUnit(typedIn ? limitText(value.toDouble(), decimals, upper)
                                          : QString::number(value.toDouble(), 'f', decimals));
        };
        const param::Leaf::ChoiceList choices = leaf->enumValues(true);
        // An enumerable leaf is kept out of the range branch even when its list is empty, so its
        // numeric codes are not shown as a range. Choices with an empty text are skipped.
        if (!choices.isEmpty() || leaf->isEnumerable()) {
            QStringList names;
            for (const param::Leaf::Choice& choice : choices)
                if (!choice.first.isEmpty())
                    names << QCoreApplication::translate("List_Member", choice.first.toUtf8().constData());
            if (!names.isEmpty())
                html += line(pageTr("Choices"), names.join(QStringLiteral(", ")));
        } else if (isNumeric(leaf->valueMetaType())) {
            const QString minimum = bound(param::Leaf::Traits::Minimum, false);
            const QString maximum = bound(param::Leaf::Traits::Maximum, true);
            QString range;
            if (!minimum.isEmpty() && !maximum.isEmpty())
                range = pageTr("%1 to %2").arg(minimum, maximum);
            else if (!minimum.isEmpty())
                range = pageTr("from %1, no upper limit").arg(minimum);
            else if (!maximum.isEmpty())
                range = pageTr("up to %1, no lower limit").arg(maximum);
            else
                range = pageTr("no limits");
            html += line(pageTr("Range"), range);
            // A default outside its own range is none a user could keep; a computed value or a reading has none.
            const QVariant byDefault =
                stored && stored->isStored() ? traits.at(param::Leaf::Traits::Default) : QVariant();
            const QVariant minimumValue = traits.at(param::Leaf::Traits::Minimum);
            const QVariant maximumValue = traits.at(param::Leaf::Traits::Maximum);
            if (byDefault.isValid() && !isUnbounded(byDefault)) {
                const double value = byDefault.toDouble();
                // An unbounded side accepts any default, since its placeholder number is no real
                // limit. The comparison uses unrounded values: with limits 0 and 10 a default of
                // 12 gets no line, while 10 does.
                const bool inside = (isUnbounded(minimumValue) || standIn(param::Leaf::Traits::Minimum) ||
                                     value >= minimumValue.toDouble()) &&
                                    (isUnbounded(maximumValue) || standIn(param::Leaf::Traits::Maximum) ||
                                     value <= maximumValue.toDouble());
                if (inside)
                    html += line(pageTr("Default"), leaf->withUnit(isDouble ? QString::number(value, 'f', decimals)
                                                                            : byDefault.toString()));
            }
        }
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    return html;
}

} // namespace zor::gui
