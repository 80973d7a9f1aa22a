/*
 * Gives LeafT<T> its behaviour by sorting T into a Family at compile time and choosing, with if
 * constexpr, that family's branch for conversion, comparison, rounding and limits. Writes arrive
 * as a T, a variant or a text; the last two are converted first, and all end in setValue(const
 * TType&), which refuses locked leaves and unchanged values before it stores, stamps and marks. A
 * leaf holds its current value beside the committed one: commit copies the first over the second,
 * and rollback copies it back. It may also own a second LeafT, its companion for display; without
 * one, m_companion points to the leaf itself. Range is not checked on writing but by validate,
 * against min() and max().
 */
#pragma once

// The members of LeafT<T>, included only by the units that instantiate it.

#include "param/leaf/LeafT.h"

#include "math/NumericUtilities.h"
#include "param/DemangleTypeName.h"
#include "param/enums/Enum.h"
#include "param/leaf/LeafTEnumImpl.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>
#include <QDate>
#include <QVector2D>
#include <QVector3D>

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <typeinfo>

namespace zor::param {

namespace leafdetail {

// Several functions below end in a plain else that serves the remaining families, so a new family
// would silently fall into it. Go through each of them when adding one.
enum class Family { Text, Flag, Whole, Real, Point, Size, DateTime, Enum };

// The order is of no consequence for exact types, but note the two kinds of test: a class derived
// from Measured<double> is still Real, whereas a class derived from Point or Size2d is not
// recognised as one.
template <class T>
constexpr Family familyOf()
{
    if constexpr (std::is_same_v<T, BaseType<QString>>)
        return Family::Text;
    else if constexpr (std::is_same_v<T, BaseType<bool>>)
        return Family::Flag;
    else if constexpr (std::is_same_v<T, BaseType<int>> || std::is_same_v<T, BaseType<unsigned int>> ||
                       std::is_base_of_v<datatype::Measured<int>, T> ||
                       std::is_base_of_v<datatype::Measured<unsigned int>, T>)
        return Family::Whole;
    else if constexpr (std::is_base_of_v<datatype::Measured<double>, T>)
        return Family::Real;
    else if constexpr (std::is_same_v<T, datatype::Point>)
        return Family::Point;
    else if constexpr (std::is_same_v<T, datatype::Size2d>)
        return Family::Size;
    else if constexpr (isEnumValue<T>)
        return Family::Enum;
    else {
        // The condition depends on T, so it fails only when a value type that matches no branch is
        // really instantiated.
        static_assert(std::is_same_v<T, datatype::DateTime>, "a value type without leaf rules");
        return Family::DateTime;
    }
}

// Applies to Real values only: for deciding whether a write changes anything, for range checks,
// for equals() and for recognising a built-in limit. Points and sizes are compared exactly.
inline constexpr double tolerance = 1e-9;
// Writing and reading share this format, so that a stored text can be read back. It has no
// milliseconds and no time zone: the former are lost in the text, and the latter is taken as local
// time on reading.
inline constexpr const char* dateTimeFormat = "yyyy-MM-dd hh:mm:ss";

// Equal within the tolerance, bound included; a NaN, or two infinities, never are.
inline bool within(double a, double b)
{
    return math::fuzzyCompare(a, b, tolerance);
}

// Half away from zero to a multiple of 10^-decimals. A value whose count of steps does not fit the unsigned 64-bit
// count (huge values, the unbounded limits) and NaN or infinities are left as they are: they have no nearer multiple
// to be shown.
inline double roundToDecimals(double value, int decimals)
{
    const double step = std::pow(10.0, -decimals);
    if (step == 0.0)
        return std::numeric_limits<double>::max();
    if (!std::isfinite(value))
        return value;
    const double sign = value < 0.0 ? -1.0 : 1.0;
    // Works on the magnitude, so that halves go away from zero for both signs. With 2 decimals,
    // 1.237 gives (1.237 + 0.005) / 0.01, about 124.2, which is cut to 124 and returned as 1.24.
    // With 0 decimals, -2.5 gives 3 steps and returns -3.
    const double steps = (value * sign + step * 0.5) / step;
    // The bound is 2 to the power of 64. Converting a larger double to quint64 is undefined, and
    // the division may even have given infinity, so this test must come before the cast.
    if (!(steps < 18446744073709551616.0))
        return value;
    const quint64 count = quint64(steps);
    return sign * (step * double(count));
}

// Points and sizes leave as float vectors, so a variant carries only about seven significant
// digits of each coordinate. An enumeration keeps its own metatype, which is the one that
// fromVariant takes back for any value.
template <class T>
QVariant toVariant(const T& v)
{
    constexpr Family f = familyOf<T>();
    if constexpr (f == Family::Point)
        return QVariant(QVector3D(float(v.x), float(v.y), float(v.z)));
    else if constexpr (f == Family::Size)
        return QVariant(QVector2D(float(v.width), float(v.height)));
    else if constexpr (f == Family::Enum)
        return enumToVariant(v);
    else
        return QVariant(v.value());
}

// Numbers are formatted through BaseType of the bare value, so a toString() of the measured class
// plays no part. A null date-time gives the empty text, which fromString reads back as null.
template <class T>
QString textOf(const T& v)
{
    constexpr Family f = familyOf<T>();
    if constexpr (f == Family::Point || f == Family::Size || f == Family::Enum)
        return v.toString();
    else if constexpr (f == Family::Real)
        return BaseType<double>(v.value()).toString();
    else if constexpr (f == Family::DateTime)
        return v.value().toString(QLatin1String(dateTimeFormat));
    else
        return BaseType<typename T::ValueType>(v.value()).toString();
}

// Plain == on each part: a point with a NaN coordinate does not even equal itself, so writing it
// again counts as a change.
template <class T>
bool exactlyEqual(const T& a, const T& b)
{
    constexpr Family f = familyOf<T>();
    if constexpr (f == Family::Point)
        return a.x == b.x && a.y == b.y && a.z == b.z;
    else if constexpr (f == Family::Size)
        return a.width == b.width && a.height == b.height;
    else
        return a.value() == b.value();
}

// Whether a write counts as no change.
template <class T>
bool sameValue(const T& a, const T& b)
{
    if constexpr (familyOf<T>() == Family::Real)
        return within(a.value(), b.value());
    else
        return exactlyEqual(a, b);
}

// The variant as a value of the type; false when it does not convert (nothing is then stored).
template <class T>
bool fromVariant(const QVariant& variant, T& out)
{
    constexpr Family f = familyOf<T>();
    if constexpr (f == Family::Enum) {
        return enumFromVariant(variant, out);
    } else if constexpr (f == Family::Point || f == Family::Size) {
        const int wanted = f == Family::Point ? int(QMetaType::QVector3D) : int(QMetaType::QVector2D);
        QVariant converted(variant);
        // canConvert looks only at the types, while convert tells whether this particular value
        // converted, so both are needed. The work is done on a copy, since the caller's variant is
        // const.
        if (variant.userType() != wanted && (!variant.canConvert(wanted) || !converted.convert(wanted)))
            return false;
        if constexpr (f == Family::Point) {
            const QVector3D v = converted.value<QVector3D>();
            out = T(v.x(), v.y(), v.z());
        } else {
            const QVector2D v = converted.value<QVector2D>();
            out = T(v.x(), v.y());
        }
        return true;
    } else if constexpr (f == Family::DateTime) {
        // A variant that already is a date-time is taken even when null, which is how a leaf is
        // emptied through a variant. Anything else must convert to a valid date-time, so an
        // unreadable text is refused and does not clear the leaf.
        if (variant.userType() == QMetaType::QDateTime) {
            out = T(variant.toDateTime());
            return true;
        }
        QVariant converted(variant);
        if (!variant.canConvert(QMetaType::QDateTime) || !converted.convert(QMetaType::QDateTime) ||
            !converted.toDateTime().isValid())
            return false;
        out = T(converted.toDateTime());
        return true;
    } else if constexpr (f == Family::Text || f == Family::Flag) {
        // A string variant becomes a flag by Qt's rule, under which the empty text, "0" and
        // "false" in any case are false and all else is true. This matches what fromString does
        // with the same text.
        const int wanted = f == Family::Text ? int(QMetaType::QString) : int(QMetaType::Bool);
        QVariant converted(variant);
        if (variant.userType() != wanted && (!variant.canConvert(wanted) || !converted.convert(wanted)))
            return false;
        out = T(converted.value<typename T::ValueType>());
        return true;
    } else {
        using Rep = typename T::ValueType;
        constexpr int wanted = std::is_same_v<Rep, double> ? int(QMetaType::Double)
                               : std::is_same_v<Rep, int>  ? int(QMetaType::Int)
                                                           : int(QMetaType::UInt);
        if (!variant.canConvert(wanted))
            return false;
        // The text "12" passes with ok set; "abc" has a convertible type too, and only ok shows
        // that it holds no number.
        bool ok = false;
        Rep number;
        if constexpr (std::is_same_v<Rep, double>)
            number = variant.toDouble(&ok);
        else if constexpr (std::is_same_v<Rep, int>)
            number = variant.toInt(&ok);
        else
            number = variant.toUInt(&ok);
        if (!ok)
            return false;
        out = T(number);
        return true;
    }
}

// The value type's name where the value is stored, for the type signature.
template <class T>
QString storageTypeName()
{
    // Points and sizes report a fixed matrix name instead of their own class, so this part of the
    // signature does not change with the compiler's type names.
    constexpr Family f = familyOf<T>();
    if constexpr (f == Family::Point)
        return QStringLiteral("Eigen::Matrix<double, 3, 1, 2, 3, 1>");
    else if constexpr (f == Family::Size)
        return QStringLiteral("Eigen::Matrix<double, 2, 1, 2, 2, 1>");
    else if constexpr (f == Family::Enum)
        return demangleTypeName(typeid(typename T::EnumType).name(), false);
    else
        return demangleTypeName(typeid(typename T::ValueType).name(), false);
}

} // namespace leafdetail

// The initial value is stored directly, with no range check, no stamp and no mark. It also becomes
// the committed value, so a rollback before the first commit has something to return to. withUi
// counts only for value types that have a display companion.
template <class T>
LeafT<T>::LeafT(Param* parent, const QString& name, const TType& initial, bool withUi)
    : Leaf(parent, name)
    , m_companion(this)
{
    if constexpr (hasDisplayCompanion<T>) {
        if (withUi)
            m_companion = buildDisplayCompanion<T>(this);
    } else {
        Q_UNUSED(withUi);
    }
    // The companion is complete before the value is set.
    m_value = initial;
    m_committed = initial;
}

// A separate companion is owned by the leaf. The comparison with this is essential: a leaf without
// one would otherwise delete itself from its own destructor.
template <class T>
LeafT<T>::~LeafT()
{
    if (m_companion && m_companion != this)
        delete m_companion;
}

// Takes ownership of the companion; null goes back to having none. Passing the present companion
// again must not delete it, or the pointer stored next would dangle.
template <class T>
void LeafT<T>::setCompanion(LeafT* companion)
{
    if (m_companion != this && m_companion != companion)
        delete m_companion;
    m_companion = companion ? companion : this;
}

// --------------------------------------------------------------------------------------------------------------
// Writing

template <class T>
T LeafT<T>::get() const
{
    // The returned copy is made before the guard is destroyed, so the value is read entirely
    // inside the transaction.
    Transaction guard;
    return m_value;
}

// Returns true only when a new value was stored, so false means locked or unchanged. An
// out-of-range value is stored all the same; validate reports it afterwards.
template <class T>
bool LeafT<T>::setValue(const TType& value)
{
    Transaction guard;
    if (isLocked())
        return false;
    // An unchanged write must leave before the stamp and the mark, or it would look like a
    // modification. For a Real leaf at 5.0, writing 5.000000000001 ends here and the old value
    // stays.
    if (leafdetail::sameValue(m_value, value))
        return false;
    m_value = value;
    setModificationStamp(nextModificationStamp());
    markAffected(false);
    return true;
}

// False covers both a variant that does not convert and a value that setValue declined; a caller
// cannot tell them apart.
template <class T>
bool LeafT<T>::setValue(const QVariant& value)
{
    TType converted;
    if (!leafdetail::fromVariant(value, converted))
        return false;
    return setValue(converted);
}

template <class T>
void LeafT<T>::logUnreadableText(const QString& text) const
{
    HLogger::error(QStringLiteral("Error in Leaf::fromString of %1, cannot load value \"%2\"").arg(path()).arg(text));
}

// The way back from a stored text, which returns false for a write that changed nothing as well as
// for a refused text. Only the latter is logged, so the result alone is no sign of an error.
template <class T>
bool LeafT<T>::fromString(const QString& text)
{
    using leafdetail::Family;
    constexpr Family f = leafdetail::familyOf<T>();
    if constexpr (f == Family::Text) {
        return setValue(TType(text));
    } else if constexpr (f == Family::Enum) {
        TType named;
        if (!leafdetail::enumFromName(text, named)) {
            logUnreadableText(text);
            return false;
        }
        return setValue(named);
    } else if constexpr (f == Family::Flag) {
        const QString lower = text.toLower();
        // Only these three texts mean false, so any other word, "no" included, sets the flag.
        return setValue(TType(!(lower.isEmpty() || lower == QLatin1String("0") || lower == QLatin1String("false"))));
    } else if constexpr (f == Family::Whole || f == Family::Real) {
        // The number starts at 0, which is therefore what gets written if fromText leaves it
        // alone.
        typename T::ValueType number = 0;
        datatype::fromText(number, text);
        return setValue(TType(number));
    } else if constexpr (f == Family::Point) {
        // Three numbers, each followed by any one separator character; the text must end after the third.
        std::istringstream stream(text.toLatin1().toStdString());
        // Keeps the point as decimal sign whatever the program's global locale is; a locale with a
        // decimal comma would swallow the separators.
        stream.imbue(std::locale::classic());
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        char separator = 0;
        stream >> x >> separator >> y >> separator >> z;
        char extra = 0;
        // Reading one more character succeeds only if text is left after the third number, so
        // "1,2,3" passes and "1,2,3 " with its trailing space is refused.
        if (stream.get(extra)) {
            logUnreadableText(text);
            return false;
        }
        return setValue(TType(x, y, z));
    } else if constexpr (f == Family::Size) {
        const QStringList parts = text.split(QLatin1Char(','));
        // ok is carried through: the height is parsed only if the width was, so a later success
        // cannot hide an earlier failure. "640,480" gives 640 by 480, while "640" and "640,480,1"
        // fail on the number of parts.
        bool ok = parts.size() == 2;
        const double width = ok ? parts.at(0).toDouble(&ok) : 0.0;
        const double height = ok ? parts.at(1).toDouble(&ok) : 0.0;
        if (!ok) {
            logUnreadableText(text);
            return false;
        }
        return setValue(TType(width, height));
    } else {
        // The empty text is the stored form of the null date-time; any other text must match the format.
        if (text.isEmpty())
            return setValue(TType());
        const QDateTime read = QDateTime::fromString(text, QLatin1String(leafdetail::dateTimeFormat));
        if (!read.isValid()) {
            logUnreadableText(text);
            return false;
        }
        return setValue(TType(read));
    }
}

template <class T>
void LeafT<T>::commit()
{
    m_committed = get();
    Leaf::commit();
}

// The value is restored directly and not through setValue, so a lock does not prevent it. It gets
// a fresh stamp, not the earlier one, so that whoever compares stamps notices the return.
// isAffected() is asked before the base class is rolled back.
template <class T>
void LeafT<T>::rollback()
{
    if (isAffected()) {
        m_value = m_committed;
        setModificationStamp(nextModificationStamp());
    }
    Leaf::rollback();
}

// Works only for a separate companion whose class overrides acceptForcedUnit, since the version
// below throws for every call. Both cases raise the same Misuse message, with the path of the leaf
// that threw it.
template <class T>
void LeafT<T>::forceCompanionUnit(const int& unitCode)
{
    if (m_companion == this)
        throw Exception(path() + QStringLiteral(" has no LeafUI instance"), Exception::Misuse);
    m_companion->acceptForcedUnit(unitCode);
}

template <class T>
void LeafT<T>::acceptForcedUnit(const int& /*unitCode*/)
{
    throw Exception(path() + QStringLiteral(" has no LeafUI instance"), Exception::Misuse);
}

// --------------------------------------------------------------------------------------------------------------
// Reading

template <class T>
int LeafT<T>::valueMetaType() const
{
    using leafdetail::Family;
    // Has to name the same types that toVariant produces, so that value() and this id agree.
    constexpr Family f = leafdetail::familyOf<T>();
    if constexpr (f == Family::Point)
        return QMetaType::QVector3D;
    else if constexpr (f == Family::Size)
        return QMetaType::QVector2D;
    else if constexpr (f == Family::Enum)
        return leafdetail::enumMetaType<T>();
    else
        return qMetaTypeId<typename T::ValueType>();
}

template <class T>
QVariant LeafT<T>::value() const
{
    return leafdetail::toVariant(get());
}

template <class T>
QString LeafT<T>::contentsPrefix() const
{
    const QString kind = Enum<Leaf::TypeE, Leaf::TypeE(6), &Leaf::typeNames>(leafType()).toString();
    // Depends on T alone and is worked out once for all leaves of the type, while the kind before
    // the colon is asked of each leaf. A point's prefix ends in ":Eigen::Matrix<double, 3, 1, 2,
    // 3, 1>".
    static const QString storage = leafdetail::storageTypeName<T>();
    return kind + QLatin1Char(':') + storage;
}

template <class T>
int LeafT<T>::validate(QString& reason) const
{
    return validateValue(reason, true);
}

template <class T>
int LeafT<T>::validateOwnValue(QString& reason) const
{
    return validateValue(reason, false);
}

// Returns 2 for an allowed value and 0 for a refused one. A null reason means that the caller
// wants no text; to get one, pass a string that is not null, such as an empty literal.
template <class T>
int LeafT<T>::validateValue(QString& reason, bool askCompanion) const
{
    using leafdetail::Family;
    constexpr Family f = leafdetail::familyOf<T>();
    if (isInRange(get()))
        return 2;
    if (reason.isNull())
        return 0;
    // The companion speaks first, so that the reason is given in terms of the value as displayed.
    // If it finds nothing wrong, the leaf goes on to word its own reason.
    if (askCompanion && m_companion != this && m_companion->validate(reason) == 0)
        return 0;
    // The qualified call skips any override of isInRange. If this plain check passes, the value
    // lies within the limits and was refused by a stricter rule, so quoting the limits would
    // explain nothing.
    if (LeafT<T>::isInRange(get())) {
        reason =
            QCoreApplication::translate("Leaf", "%1: %2 is not an allowed value.").arg(uiNameShort(), contentsString());
        return 0;
    }
    const TType lo = min();
    const TType hi = max();
    // Limits as the value is shown, rounded to its decimals towards the inside: a limit told is itself allowed.
    const auto limitText = [this](const TType& bound, bool upper) {
        // With 2 decimals, a lower bound of 0.126 is told as 0.13 and an upper one as 0.12.
        if constexpr (f == Family::Real) {
            const int d = decimals() < 0 ? 0 : decimals();
            return withUnit(QString::number(math::roundLimitInwards(bound.value(), d, upper), 'f', d));
        } else {
            Q_UNUSED(upper);
            return withUnit(leafdetail::textOf(bound));
        }
    };
    QString minText = limitText(lo, false);
    QString maxText = limitText(hi, true);
    const auto isBuiltIn = [](const TType& bound, const TType& builtIn) {
        if constexpr (f == Family::Real)
            return leafdetail::within(bound.value(), builtIn.value());
        else
            return leafdetail::exactlyEqual(bound, builtIn);
    };
    // A type's own limit is no limit a user is told about.
    if (isBuiltIn(lo, builtInMin()) && leafdetail::textOf(lo).size() > 6)
        minText.clear();
    // Both conditions matter: an unsigned leaf with its built-in limits still tells its minimum,
    // "0", but drops 4294967295, which is longer than 6 characters.
    if (isBuiltIn(hi, builtInMax()) && leafdetail::textOf(hi).size() > 6)
        maxText.clear();
    reason = outOfRangeReason(minText, maxText);
    return 0;
}

template <class T>
bool LeafT<T>::areChildrenValid(QString& /*reason*/) const
{
    return true;
}

template <class T>
QString LeafT<T>::toString() const
{
    return leafdetail::textOf(get());
}

// Reads the member itself, because get() gives the current value; the two differ between a write
// and the next commit or rollback.
template <class T>
QString LeafT<T>::oldValueString() const
{
    Transaction guard;
    return leafdetail::textOf(m_committed);
}

// For text this is the greatest length in characters, used by isInRange and normalise, and not a
// number of digits. Callers that format numbers treat a negative result as 0.
template <class T>
int LeafT<T>::decimals() const
{
    using leafdetail::Family;
    constexpr Family f = leafdetail::familyOf<T>();
    if constexpr (f == Family::Text)
        return 9999;
    else if constexpr (f == Family::DateTime)
        return 50;
    else if constexpr (f == Family::Real)
        return T::decimals;
    else
        return 0;
}

template <class T>
int LeafT<T>::unit() const
{
    if constexpr (leafdetail::familyOf<T>() == leafdetail::Family::Real)
        return T::unit;
    else
        return datatype::NoUnit;
}

// Stricter than equals(): nothing is rounded, and a Real is compared with == and no tolerance.
// Points and sizes are compared as float vectors, so differences beyond float precision vanish.
template <class T>
bool LeafT<T>::equalsValue(const QVariant& value) const
{
    using leafdetail::Family;
    constexpr Family f = leafdetail::familyOf<T>();
    if constexpr (f == Family::Enum)
        return leafdetail::exactlyEqual(get(), leafdetail::enumComparedValue<T>(value));
    else if constexpr (f == Family::Point || f == Family::Size)
        return this->value() == value;
    else if constexpr (f == Family::Text)
        return get().value() == value.toString();
    else if constexpr (f == Family::DateTime)
        return get().value() == value.toDateTime();
    else
        return get().value() == value.value<typename T::ValueType>();
}

// Must stay in step with staticEnumValues, which fills its list for the same two families.
template <class T>
bool LeafT<T>::isEnumerable() const
{
    constexpr leafdetail::Family f = leafdetail::familyOf<T>();
    return f == leafdetail::Family::Flag || f == leafdetail::Family::Enum;
}

template <class T>
QString LeafT<T>::contentsString() const
{
    if constexpr (leafdetail::familyOf<T>() == leafdetail::Family::Flag) {
        // The stored value itself: a computed flag is not recalculated to be shown.
        bool stored = false;
        {
            Transaction guard;
            stored = m_value.value();
        }
        return QCoreApplication::translate("List_Member", stored ? "Yes" : "No");
    } else {
        return Leaf::contentsString();
    }
}

// Unlike toString, this shows the normalised value with a fixed number of decimals: 1.237 at 2
// decimals reads "1.24". A point at the default of 0 decimals turns (1.6, 2.2, 3) into "2,2,3", a
// form that fromString accepts.
template <class T>
QString LeafT<T>::valueString() const
{
    using leafdetail::Family;
    constexpr Family f = leafdetail::familyOf<T>();
    const int d = decimals();
    const TType v = normalise(get());
    if constexpr (f == Family::Real) {
        return QString::number(v.value(), 'f', d < 0 ? 0 : d);
    } else if constexpr (f == Family::Point) {
        return QStringLiteral("%1,%2,%3")
            .arg(v.x, d, 'f', d, QLatin1Char('0'))
            .arg(v.y, d, 'f', d, QLatin1Char('0'))
            .arg(v.z, d, 'f', d, QLatin1Char('0'));
    } else if constexpr (f == Family::Size) {
        return QStringLiteral("%1,%2")
            .arg(v.width, d, 'f', d, QLatin1Char('0'))
            .arg(v.height, d, 'f', d, QLatin1Char('0'));
    } else {
        return leafdetail::textOf(v);
    }
}

// Points have no traits and give an invalid variant, which callers must expect. The ui flag
// changes only the two limits, and those differ only where uiMin or uiMax departs from min or max.
template <class T>
QVariant LeafT<T>::traits(bool ui) const
{
    if constexpr (leafdetail::familyOf<T>() == leafdetail::Family::Point) {
        Q_UNUSED(ui);
        return QVariant();
    } else {
        const QVariant decimalsVariant(decimals());
        const QVariant stepVariant = leafdetail::toVariant(step());
        const QVariant defaultVariant = leafdetail::toVariant(defaultValue());
        QVariant upper;
        QVariant lower;
        if (ui) {
            upper = leafdetail::toVariant(uiMax());
            lower = leafdetail::toVariant(uiMin());
        } else {
            upper = leafdetail::toVariant(max());
            lower = leafdetail::toVariant(min());
        }
        return QVariant::fromValue(Traits(lower, upper, defaultVariant, stepVariant, decimalsVariant));
    }
}

// Built on first use and shared by all leaves of the type; it stays empty for families other than
// Enum and Flag. The names "No" and "Yes" are left untranslated here, whereas contentsString
// translates them.
template <class T>
const Leaf::ChoiceList& LeafT<T>::staticEnumValues()
{
    static const ChoiceList choices = [] {
        ChoiceList list;
        if constexpr (leafdetail::familyOf<T>() == leafdetail::Family::Enum)
            list = leafdetail::enumChoices<T>();
        if constexpr (leafdetail::familyOf<T>() == leafdetail::Family::Flag) {
            list.append(Choice(QStringLiteral("No"), QVariant(false)));
            list.append(Choice(QStringLiteral("Yes"), QVariant(true)));
        }
        return list;
    }();
    return choices;
}

template <class T>
Leaf::ChoiceList LeafT<T>::enumValues(bool onlyInRange) const
{
    static const ChoiceList& all = staticEnumValues();
    if constexpr (leafdetail::familyOf<T>() == leafdetail::Family::Text)
        return all;
    if (!onlyInRange)
        return all;
    Transaction guard;
    ChoiceList allowed = all;
    // Runs backwards so that a removal does not shift the entries still to be visited: with
    // choices 0 to 3 and 1 and 2 refused, 2 goes first, then 1, leaving 0 and 3. The removals
    // touch a copy, never the shared list.
    for (int i = allowed.size() - 1; i >= 0; --i) {
        TType candidate{};
        if (!leafdetail::fromVariant(allowed.at(i).second, candidate))
            candidate = TType{};
        if (!isInRange(candidate))
            allowed.removeAt(i);
    }
    return allowed;
}

// Without a separate companion this is the leaf itself, so deleting the result or taking it for a
// different object would be wrong.
template <class T>
LeafT<T>* LeafT<T>::uiLeaf()
{
    return m_companion;
}

template <class T>
const LeafT<T>* LeafT<T>::uiLeaf() const
{
    return m_companion;
}

// The limits of the type, whatever the leaf's own min() says. For text both ends are the empty
// string, since its range is a length; for points and date-times they exist only to be reported,
// as isInRange accepts every value.
template <class T>
T LeafT<T>::builtInMin()
{
    using leafdetail::Family;
    constexpr Family f = leafdetail::familyOf<T>();
    constexpr double largest = std::numeric_limits<double>::max();
    if constexpr (f == Family::Text)
        return TType();
    else if constexpr (f == Family::Flag)
        return TType(false);
    else if constexpr (f == Family::Whole)
        return TType(std::numeric_limits<typename T::ValueType>::lowest());
    else if constexpr (f == Family::Real)
        return TType(T::minimum);
    else if constexpr (f == Family::Point)
        return TType(-largest, -largest, -largest);
    else if constexpr (f == Family::Size)
        return TType(-largest, -largest);
    else if constexpr (f == Family::Enum)
        return TType(typename T::EnumType(0));
    else
        return TType(QDate(1, 1, 1).startOfDay());
}

// An enumeration ends at its count less one: a count of 5 gives the value 4.
template <class T>
T LeafT<T>::builtInMax()
{
    using leafdetail::Family;
    constexpr Family f = leafdetail::familyOf<T>();
    constexpr double largest = std::numeric_limits<double>::max();
    if constexpr (f == Family::Text)
        return TType();
    else if constexpr (f == Family::Flag)
        return TType(true);
    else if constexpr (f == Family::Whole)
        return TType(std::numeric_limits<typename T::ValueType>::max());
    else if constexpr (f == Family::Real)
        return TType(T::maximum);
    else if constexpr (f == Family::Point)
        return TType(largest, largest, largest);
    else if constexpr (f == Family::Size)
        return TType(largest, largest);
    else if constexpr (f == Family::Enum)
        return TType(typename T::EnumType(int(T::count) - 1));
    else
        return TType(QDate(1000000, 1, 1).startOfDay());
}

template <class T>
T LeafT<T>::defaultValue() const
{
    return TType{};
}

template <class T>
T LeafT<T>::max() const
{
    return builtInMax();
}

template <class T>
T LeafT<T>::min() const
{
    return builtInMin();
}

// Follows max() and not builtInMax(), so a leaf that overrides only max() has the same limit in
// the user interface.
template <class T>
T LeafT<T>::uiMax() const
{
    return max();
}

template <class T>
T LeafT<T>::uiMin() const
{
    return min();
}

// Only flags, numbers and enumerations have a real step, of one; for the other families this is a
// default-constructed value that merely fills the place in the traits.
template <class T>
T LeafT<T>::step() const
{
    using leafdetail::Family;
    constexpr Family f = leafdetail::familyOf<T>();
    if constexpr (f == Family::Flag)
        return TType(true);
    else if constexpr (f == Family::Whole || f == Family::Real)
        return TType(1);
    else if constexpr (f == Family::Enum)
        return TType(typename T::EnumType(1));
    else
        return TType{};
}

template <class T>
bool LeafT<T>::isInRange(const TType& value) const
{
    using leafdetail::Family;
    constexpr Family f = leafdetail::familyOf<T>();
    if constexpr (f == Family::Text) {
        return value.value().size() <= decimals();
    } else if constexpr (f == Family::Point || f == Family::DateTime) {
        Q_UNUSED(value);
        return true;
    } else if constexpr (f == Family::Size) {
        const TType lo = min();
        const TType hi = max();
        // A limit is allowed only as a whole; any other size must lie strictly inside it on both
        // sides. With a minimum of (1, 1), the sizes (1, 1) and (2, 2) pass and (1, 2) does not.
        const bool lower = leafdetail::exactlyEqual(value, lo) || (value.width > lo.width && value.height > lo.height);
        const bool upper = leafdetail::exactlyEqual(value, hi) || (value.width < hi.width && value.height < hi.height);
        return lower && upper;
    } else if constexpr (f == Family::Real) {
        const double v = value.value();
        const double lo = min().value();
        // Written as a negation so that NaN, for which every comparison is false, is refused. The
        // tolerance lets a value pass that misses a limit by a rounding error: 10.0000000005 is
        // within a maximum of 10.
        if (!(v >= lo || leafdetail::within(lo, v)))
            return false;
        const double hi = max().value();
        return hi >= v || leafdetail::within(v, hi);
    } else {
        if (value.value() < min().value())
            return false;
        return value.value() <= max().value();
    }
}

// Asks whether two values look the same once rounded: at 2 decimals, 1.237 and 1.241 are equal,
// both being 1.24. setValue would still store one over the other. Texts are compared in full,
// without being cut to length.
template <class T>
bool LeafT<T>::equals(const TType& a, const TType& b) const
{
    using leafdetail::Family;
    constexpr Family f = leafdetail::familyOf<T>();
    if constexpr (f == Family::Text) {
        return a.value() == b.value();
    } else {
        const TType nb = normalise(b);
        const TType na = normalise(a);
        if constexpr (f == Family::Real)
            return leafdetail::within(na.value(), nb.value());
        else
            return leafdetail::exactlyEqual(na, nb);
    }
}

// Returns the value as it is shown and leaves the stored one alone. Whole numbers, flags,
// enumerations and date-times pass through unchanged.
template <class T>
T LeafT<T>::normalise(const TType& value) const
{
    using leafdetail::Family;
    constexpr Family f = leafdetail::familyOf<T>();
    if constexpr (f == Family::Text) {
        QString text = value.value();
        const int maximum = decimals();
        if (text.size() > maximum)
            text.truncate(maximum < 0 ? 0 : maximum);
        return TType(text);
    } else if constexpr (f == Family::Real) {
        return TType(leafdetail::roundToDecimals(value.value(), decimals()));
    } else if constexpr (f == Family::Point) {
        const int d = decimals();
        return TType(leafdetail::roundToDecimals(value.x, d), leafdetail::roundToDecimals(value.y, d),
                     leafdetail::roundToDecimals(value.z, d));
    } else if constexpr (f == Family::Size) {
        const int d = decimals();
        return TType(leafdetail::roundToDecimals(value.width, d), leafdetail::roundToDecimals(value.height, d));
    } else {
        return value;
    }
}

// Exact, with neither rounding nor tolerance: a leaf that holds 0.1 + 0.2 is not == 0.3, although
// equals() would accept the pair.
template <class T>
bool LeafT<T>::operator==(const TType& value) const
{
    return leafdetail::exactlyEqual(get(), value);
}

} // namespace zor::param
