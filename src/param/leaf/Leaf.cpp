/*
 * Supplies the fallback answers of a leaf without a value, and builds display texts, choice
 * lookups and text entry on top of the virtual methods. contentsString takes valueString and adds
 * the unit, and outOfRangeReason puts contentsString into a sentence, so a derived class that
 * overrides valueString and unit changes both. Text typed by a user runs from fromUiString through
 * enumValues to setValue, under one Transaction. No value is kept here.
 */
#include "param/leaf/Leaf.h"

#include "param/enums/Enum.h"
#include "param/Transaction.h"
#include "param/model/Units.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>
#include <QDataStream>

#include <exception>

namespace zor::param {

// The order must follow TypeE, because a name is found by its enum value: RunTimeInput is 2 and so
// reads the third entry.
const EnumStrings<Leaf::TypeE> Leaf::typeNames([] {
    return QStringList{
        QStringLiteral("Basic"),  QStringLiteral("Input"), QStringLiteral("RunTime-Input"),
        QStringLiteral("Output"), QStringLiteral("Ref"),   QStringLiteral("UI"),
    };
});

namespace {

// Looser than variantsEqual for built-in types: QVariant may convert before comparing, so an entry
// holding the int 3 matches a value holding the double 3.0.
bool choiceMatches(const QVariant& entry, const QVariant& value)
{
    if (entry.userType() >= QMetaType::User || value.userType() >= QMetaType::User)
        return Leaf::variantsEqual(entry, value);
    return entry == value;
}

// The bytes hold the value without its type, so callers compare the types first. The type needs
// stream operators known to QMetaType, or nothing is written.
QByteArray streamBytes(const QVariant& value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    QMetaType::save(stream, value.userType(), value.constData());
    return bytes;
}

} // namespace

// Five invalid variants, so that reading at Minimum to Decimals stays within bounds even when a
// leaf has no limits.
Leaf::Traits::Traits()
    : QVector<QVariant>(5)
{}

Leaf::Traits::Traits(const QVariant& minimum, const QVariant& maximum, const QVariant& defaultValue,
                     const QVariant& step, const QVariant& decimals)
{
    reserve(5);
    // The appends must keep the order of Index: step goes in fourth because Step is 3.
    append(minimum);
    append(maximum);
    append(defaultValue);
    append(step);
    append(decimals);
}

Leaf::Leaf(Param* parent, const QString& name)
    : Param(parent, name)
{}

Leaf::~Leaf() = default;

Param::TypeE Leaf::type() const
{
    return LEAF;
}

bool Leaf::isStored() const
{
    return true;
}

QString Leaf::uiNamePlusContents() const
{
    return uiNameShort() + QLatin1Char('\n') + contentsString();
}

bool Leaf::fromString(const QString& /*text*/)
{
    return false;
}

QString Leaf::toString() const
{
    return QString();
}

QString Leaf::oldValueString() const
{
    return QString();
}

int Leaf::decimals() const
{
    return 0;
}

int Leaf::unit() const
{
    return 0;
}

bool Leaf::equalsValue(const QVariant& /*value*/) const
{
    return false;
}

bool Leaf::isEnumerable() const
{
    return false;
}

QString Leaf::contentsString() const
{
    const QString text = valueString();
    // Without a unit the text may be the name of a list member, so it is looked up for
    // translation; a text that has no translation comes back as it was.
    if (unit() == datatype::NoUnit)
        return QCoreApplication::translate("List_Member", text.toUtf8().constData());
    return withUnit(text);
}

QString Leaf::outOfRangeReason(const QString& minimum, const QString& maximum) const
{
    // One arg call each: a name may hold a "%1" of its own.
    const QString name = uiNameShort();
    const QString value = contentsString();
    // Both limits are tested first, so the later branches know that one is missing: an empty
    // minimum with a maximum of "10 mm" ends in "allowed up to 10 mm".
    if (!minimum.isEmpty() && !maximum.isEmpty())
        return QCoreApplication::translate("Leaf", "%1: %2 is out of range, allowed from %3 to %4.")
            .arg(name, value, minimum, maximum);
    if (!maximum.isEmpty())
        return QCoreApplication::translate("Leaf", "%1: %2 is out of range, allowed up to %3.")
            .arg(name, value, maximum);
    if (!minimum.isEmpty())
        return QCoreApplication::translate("Leaf", "%1: %2 is out of range, allowed from %3.")
            .arg(name, value, minimum);
    return QCoreApplication::translate("Leaf", "%1: %2 is out of range.").arg(name, value);
}

QString Leaf::limitNote(bool /*upper*/) const
{
    return QString();
}

double Leaf::storedPerShown() const
{
    return 1.0;
}

QString Leaf::withUnit(const QString& text) const
{
    const int u = unit();
    if (u == datatype::NoUnit)
        return text;
    const QString symbol = datatype::unitSymbol(u, false);
    // Percent and degree symbols follow the number directly, others after a space, as in "5 mm".
    // Both patterns are translatable, so a language can space them differently.
    const bool attached = u == datatype::PercentUnit || u == datatype::Degree || u == datatype::DegreeCelsius;
    const QString pattern = attached ? QCoreApplication::translate("zor::param::Leaf", "%1%2")
                                     : QCoreApplication::translate("zor::param::Leaf", "%1 %2");
    // One call: a value text that holds a "%1" of its own is not taken for the symbol's place.
    return pattern.arg(text, symbol);
}

QString Leaf::valueString() const
{
    return QString();
}

QVariant Leaf::traits(bool /*ui*/) const
{
    return QVariant::fromValue(Traits());
}

Leaf::ChoiceList Leaf::enumValues(bool /*onlyInRange*/) const
{
    return ChoiceList();
}

Leaf* Leaf::uiLeaf()
{
    return this;
}

const Leaf* Leaf::uiLeaf() const
{
    return this;
}

Leaf::TypeE Leaf::leafType() const
{
    return Basic;
}

QVariant Leaf::uiTraits() const
{
    return traits(true);
}

QString Leaf::translatedListMember(const ChoiceList& choices, const QVariant& value)
{
    const int index = indexOfChoice(choices, value);
    if (index < 0)
        return QString();
    return QCoreApplication::translate("List_Member", choices.at(index).first.toUtf8().constData());
}

int Leaf::indexOfChoice(const ChoiceList& choices, const QVariant& value)
{
    // The first match wins, so of two entries with equal values the earlier one gives the name.
    for (int i = 0; i < choices.size(); ++i) {
        if (choiceMatches(choices.at(i).second, value))
            return i;
    }
    return -1;
}

QVariant Leaf::choiceValue(const ChoiceList& choices, const QString& name, const QVariant& fallback)
{
    for (const Choice& choice : choices) {
        if (choice.first == name)
            return choice.second;
    }
    return fallback;
}

bool Leaf::variantsEqual(const QVariant& a, const QVariant& b)
{
    // Without this test QVariant could convert one side, and an int 1 would equal a double 1.0.
    if (a.userType() != b.userType())
        return false;
    // Comparing the streamed form needs no comparison registered for the user type.
    if (a.userType() >= QMetaType::User)
        return streamBytes(a) == streamBytes(b);
    return a == b;
}

void Leaf::moveToFront(QStringList& list, const QStringList& items)
{
    // Runs backwards because each prepend goes before the last: for the list a, b, c and the items
    // c, b, first b moves, giving b, a, c, then c, giving c, b, a.
    for (int i = items.size() - 1; i >= 0; --i) {
        const QString& item = items.at(i);
        // An item that the list lacks is not added, and one it holds several times is left once,
        // at the front.
        if (list.removeAll(item) > 0)
            list.prepend(item);
    }
}

void Leaf::fromUiString(const QString& text)
{
    // This is a slot, and an exception must not travel through Qt's signal delivery, so a failed
    // write ends as a log line.
    try {
        Transaction guard;
        // The names are asked for without the range restriction, which leaves it to setValue to
        // judge a choice that does not apply now.
        const ChoiceList choices = enumValues(false);
        for (const Choice& choice : choices) {
            if (choice.first == text) {
                setValue(choice.second);
                return;
            }
        }
        setValue(QVariant(text));
    } catch (const std::exception& e) {
        HLogger::error(QStringLiteral("Exception received in zor::param::Leaf::fromUiString ") +
                       QString::fromLocal8Bit(e.what()));
    }
}

} // namespace zor::param
