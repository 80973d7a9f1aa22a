/*
 * Reads one text into leaves of one value type, compares the result with readers written here for
 * the same text, and follows the value through writing and reading again. The first byte picks the
 * type; the rest is tried as UTF-8 and, where that differs, as Latin-1. checkType calls checkOne,
 * which goes through read, and for the XML form through throughFile. read judges the value while
 * its transaction is open and then makes sure that none stayed open. Messages built at run time
 * share one static buffer.
 */
#include "fuzz/LeafTextInput.h"

#include "param/enums/AveragingEClass.h"
#include "param/value/BaseType.h"
#include "param/value/DateTime.h"
#include "param/leaf/LeafT.h"
#include "param/leaf/LeafTEnum.h"
#include "param/leaf/LeafTEnumImpl.h"
#include "param/value/MeasuredTypes.h"
#include "param/ParamDoc.h"
#include "param/value/Point.h"
#include "param/value/Size2d.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include <QByteArray>
#include <QDate>
#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QtGlobal>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <locale.h>
#include <string>
#include <type_traits>

namespace zor::fuzz {

namespace {

using param::LeafT;
using param::Transaction;

QByteArray problemText;

// Turns a built text into the plain pointer the checks return; it is valid until the next call. An
// earlier message may be wrapped in a new one, as checkType does, because the new text is composed
// in full before the buffer is overwritten.
const char* problem(const QString& text)
{
    problemText = text.toUtf8();
    return problemText.constData();
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// These three sort the value types into families, and the templates below pick their branch by
// them. Types derived from Measured count as well.
template <class T>
inline constexpr bool isReal = std::is_base_of_v<datatype::Measured<double>, T>;
template <class T>
inline constexpr bool isWhole =
    std::is_same_v<T, BaseType<int>> || std::is_same_v<T, BaseType<unsigned int>> ||
    std::is_base_of_v<datatype::Measured<int>, T> || std::is_base_of_v<datatype::Measured<unsigned int>, T>;
template <class T>
inline constexpr bool isEnum = param::leafdetail::isEnumValue<T>;

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof(double)) == 0;
}

// Bit for bit: a NaN equals itself, -0 differs from 0.
template <class T>
bool sameStored(const T& a, const T& b)
{
    if constexpr (std::is_same_v<T, datatype::Point>)
        return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
    else if constexpr (std::is_same_v<T, datatype::Size2d>)
        return sameBits(a.width, b.width) && sameBits(a.height, b.height);
    else if constexpr (isReal<T>)
        return sameBits(a.value(), b.value());
    else
        return a.value() == b.value();
}

// Whether the value read back from the written text is the written value up to the digits the text keeps.
bool nearlySame(double a, double b, double relative)
{
    // Must come first: equal infinities and a NaN with the same bits pass here, while their
    // difference below would be NaN and fail.
    if (sameBits(a, b) || a == b)
        return true;
    if (!std::isfinite(a) || !std::isfinite(b))
        return false;
    // The margin scales with the written value: 1234567 read back as 1234570 is off by 3, within
    // 6e-6 of it, about 7.4. A written 0 leaves no margin.
    return std::fabs(a - b) <= relative * std::fabs(a);
}

// Rounding to six significant digits shifts a number by at most 5e-6 of itself, which 6e-6 covers
// for points and sizes. Measured reals are held to 1e-14, or to an absolute 1e-9 near zero.
template <class T>
bool readBackClose(const T& written, const T& read)
{
    if constexpr (std::is_same_v<T, datatype::Point>)
        return nearlySame(written.x, read.x, 6e-6) && nearlySame(written.y, read.y, 6e-6) &&
               nearlySame(written.z, read.z, 6e-6);
    else if constexpr (std::is_same_v<T, datatype::Size2d>)
        return nearlySame(written.width, read.width, 6e-6) && nearlySame(written.height, read.height, 6e-6);
    else if constexpr (isReal<T>)
        return nearlySame(written.value(), read.value(), 1e-14) || std::fabs(written.value() - read.value()) <= 1e-9;
    else
        return written.value() == read.value();
}

// A fixed value that is neither zero nor empty, so that a text is also read into a leaf that
// already holds something.
template <class T>
T someValue()
{
    if constexpr (std::is_same_v<T, BaseType<QString>>)
        return T(QStringLiteral("x"));
    else if constexpr (std::is_same_v<T, BaseType<bool>>)
        return T(true);
    else if constexpr (isWhole<T> || isReal<T>)
        return T(isReal<T> ? 7.25 : 7);
    else if constexpr (std::is_same_v<T, datatype::Point>)
        return T(1.0, 2.0, 3.0);
    else if constexpr (std::is_same_v<T, datatype::Size2d>)
        return T(4.0, 5.0);
    else if constexpr (std::is_same_v<T, datatype::DateTime>)
        return T(QDateTime(QDate(2020, 5, 6), QTime(7, 8, 9)));
    else
        return T(typename T::EnumType(1));
}

// The blanks of the C locale, spelled out so that the process locale has no say.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The value counts even when ok is false: a number beyond the range leaves the largest double
// there, an incomplete one 0.
struct ScannedReal
{
    double value = 0.0;
    bool ok = false; // false: incomplete, nothing there, or beyond the range
    size_t end = 0;  // where a following read starts
};

// The number from pos of the 8-bit text as stored values are read: blanks skipped, a sign, digits with at most one
// point, an exponent only after mantissa digits; incomplete gives 0, beyond the range the largest double.
ScannedReal scanReal(const std::string& s, size_t pos)
{
    ScannedReal r;
    size_t i = pos;
    const size_t n = s.size();
    while (i < n && isBlank(s[i]))
        ++i;
    const size_t start = i;
    if (i < n && (s[i] == '+' || s[i] == '-'))
        ++i;
    int digits = 0;
    while (i < n && isDigit(s[i]))
        ++i, ++digits;
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && isDigit(s[i]))
            ++i, ++digits;
    }
    // Set before the return below, so a failed read also says how far it got: "-x" ends at 1.
    r.end = i;
    if (digits == 0)
        return r;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        // Looks ahead from the letter: "1.5e3,2" gives 1500 and end 5, while "1e+" has no exponent
        // digits and gives 0, not ok, with end 3.
        size_t j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-'))
            ++j;
        int exponentDigits = 0;
        while (j < n && isDigit(s[j]))
            ++j, ++exponentDigits;
        r.end = j;
        if (exponentDigits == 0)
            return r;
        i = j;
    }
    // Made once and kept. With the C locale passed in, a process locale that writes a decimal
    // comma cannot change the result.
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string number = s.substr(start, i - start);
    const double v = strtod_l(number.c_str(), nullptr, classic);
    constexpr double largest = std::numeric_limits<double>::max();
    // strtod answers infinity beyond the range: 1e999 becomes the largest double and -1e999 its
    // negative, both not ok. A number too small for a double stays ok.
    r.ok = !std::isinf(v);
    r.value = std::isinf(v) ? (v < 0 ? -largest : largest) : v;
    return r;
}

double referenceReal(const std::string& s)
{
    return scanReal(s, 0).value;
}

// A point as stored: three numbers, each followed by any one character; a failed read ends the reading with the
// components so far; a character after a third number read whole refuses the text (false).
bool referencePoint(const std::string& s, datatype::Point& out)
{
    // Components that the reading does not reach keep the value of a default point.
    out = datatype::Point();
    double* components[] = {&out.x, &out.y, &out.z};
    size_t pos = 0;
    for (int k = 0; k < 3; ++k) {
        const ScannedReal r = scanReal(s, pos);
        *components[k] = r.value;
        // The component is stored before this test, so a number beyond the range leaves its limit
        // there and ends the reading.
        if (!r.ok)
            return true;
        pos = r.end;
        // "1,2,3" ends exactly at 5 and is accepted; "1,2,3x" has a character left and is refused.
        if (k == 2)
            return pos >= s.size();
        // Blanks are no separator, the next character is: in "1 2 3" the 2 is taken as the
        // separator, which gives x 1, y 3 and a default z.
        while (pos < s.size() && isBlank(s[pos]))
            ++pos;
        if (pos >= s.size())
            return true;
        ++pos;
    }
    return true;
}

// A decimal integer at the start: beyond the range the nearest limit; unsigned: a minus negates modulo 2^32.
template <class Rep>
Rep referenceWhole(const std::string& s)
{
    size_t i = 0;
    const size_t n = s.size();
    while (i < n && isBlank(s[i]))
        ++i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    int digits = 0;
    quint64 magnitude = 0;
    bool huge = false;
    while (i < n && isDigit(s[i])) {
        magnitude = magnitude * 10 + quint64(s[i] - '0');
        // Held at 2^40, beyond both 32-bit ranges, so that ten times it plus a digit fits 64 bits
        // however many digits follow; huge remembers that it was reached.
        if (magnitude > (quint64(1) << 40))
            huge = true, magnitude = quint64(1) << 40;
        ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    if constexpr (std::is_signed_v<Rep>) {
        // The negative side reaches one further: -2147483648 is read as it is, -2147483649 gives
        // the minimum.
        const quint64 limit = negative ? quint64(2147483648u) : quint64(2147483647u);
        if (huge || magnitude > limit)
            return negative ? std::numeric_limits<Rep>::min() : std::numeric_limits<Rep>::max();
        // Negated in 64 bits, because 2147483648 does not fit a signed 32-bit value.
        return negative ? Rep(-qint64(magnitude)) : Rep(magnitude);
    } else {
        // The range is tested on the digits before the sign counts: -1 gives 4294967295, and so
        // does -4294967296, as a number too large.
        if (huge || magnitude > quint64(4294967295u))
            return std::numeric_limits<Rep>::max();
        return negative ? Rep(0u - quint32(magnitude)) : Rep(magnitude);
    }
}

// What the text says, checked against what the leaf made of it: changed is fromString's answer, before and after
// the value around the read (inside the transaction, before validation could roll it back).
template <class T>
const char* checkReading(const QString& text, bool changed, const T& before, const T& after)
{
    if (!changed && !sameStored(before, after))
        return "a text the leaf refused changed its value";
    if (changed && sameStored(before, after))
        return "the leaf reported a change and kept its value";
    if constexpr (isReal<T>) {
        const double expected = referenceReal(text.toLatin1().toStdString());
        if (changed && !sameBits(after.value(), expected))
            return problem(QStringLiteral("the text was read as %1, it says %2")
                               .arg(after.value(), 0, 'g', 17)
                               .arg(expected, 0, 'g', 17));
        // A false answer is right when the leaf already held the value within 1e-9. Written as a
        // negation so that a NaN difference is reported too.
        if (!changed && !(std::fabs(before.value() - expected) <= 1e-9))
            return problem(QStringLiteral("the text, saying %1, was refused").arg(expected, 0, 'g', 17));
    } else if constexpr (isWhole<T>) {
        const auto expected = referenceWhole<typename T::ValueType>(text.toLatin1().toStdString());
        // Holds with or without a change: a leaf that reports none must already hold the number
        // the text says.
        if (after.value() != expected)
            return problem(QStringLiteral("the text was read as %1, it says %2").arg(after.value()).arg(expected));
    } else if constexpr (std::is_same_v<T, BaseType<QString>>) {
        if (after.value() != text)
            return "the text leaf holds another text than it was given";
    } else if constexpr (std::is_same_v<T, BaseType<bool>>) {
        const QString lower = text.toLower();
        // Only an empty text, 0 and false in any letter case mean false; "00" or a blank before
        // the 0 mean true.
        const bool expected = !(lower.isEmpty() || lower == QLatin1String("0") || lower == QLatin1String("false"));
        if (after.value() != expected)
            return "the flag was read as the other value";
    } else if constexpr (std::is_same_v<T, datatype::Point>) {
        datatype::Point expected;
        const bool readable = referencePoint(text.toLatin1().toStdString(), expected);
        if (!readable && changed)
            return "the point leaf took a text with more after its third number";
        const datatype::Point& compared = changed ? after : before;
        // After a change the components must match bit for bit. Without one, plain equality is
        // enough, so a leaf holding 0 may report no change for -0.
        const bool same = changed ? sameStored(after, expected)
                                  : compared.x == expected.x && compared.y == expected.y && compared.z == expected.z;
        if (readable && !same)
            return problem(QStringLiteral("the point text was read as %1, it says %2,%3,%4")
                               .arg(after.toString())
                               .arg(expected.x, 0, 'g', 17)
                               .arg(expected.y, 0, 'g', 17)
                               .arg(expected.z, 0, 'g', 17));
    } else if constexpr (isEnum<T>) {
        // The position in the list stands for the enum's number, and for a name listed twice the
        // later position counts. A text that is no name gives -1.
        const int named = T::strings().list().lastIndexOf(text);
        if (changed && named != int(after.value()))
            return "the enum leaf took a value the text does not name";
        if (!changed && named >= 0 && named != int(before.value()))
            return "the enum leaf refused a name of its values";
    }
    return nullptr;
}

// A leaf without a parent, made and deleted under the lock.
template <class T>
class Owned
{
public:
    // The guard ends with the constructor, so the leaf outlives the transaction it was made in.
    Owned(bool withUi, const T& initial = T())
    {
        Transaction guard;
        leaf = new LeafT<T>(nullptr, QStringLiteral("leaf"), initial, withUi);
    }
    ~Owned()
    {
        Transaction guard;
        delete leaf;
    }
    // A copy would delete the same leaf a second time.
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    LeafT<T>* leaf;
};

// Whether XML can carry the text at all: a parameter file cannot hold other characters, so no leaf read from one does.
bool isXmlText(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        // A surrogate pair is one character beyond 16 bits and is stepped over whole; a surrogate
        // alone fails the test below.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF || (u < 0x20 && u != 0x9 && u != 0xA && u != 0xD))
            return false;
    }
    return true;
}

// Writes the leaf as a parameter file does and loads the bytes into the other leaf; null, or what went wrong.
template <class T>
const char* throughFile(const LeafT<T>& from, LeafT<T>& to)
{
    try {
        // Declared outside the block, so the bytes survive while the writing transaction closes
        // before the loading one opens.
        QByteArray bytes;
        {
            Transaction guard;
            bytes = param::ParamDoc(&from, param::ParamDoc::normal, 0).toByteArray(1);
        }
        param::ParamDoc document;
        document.fromByteArray(bytes);
        Transaction guard;
        document.applyTo(&to);
    } catch (const zor::Exception& e) {
        return problem(QStringLiteral("the written file did not load: ") + e.message());
    } catch (const std::exception& e) {
        return problem(QStringLiteral("loading the written file threw: ") + QString::fromLocal8Bit(e.what()));
    }
    if (Transaction::isOpen())
        return "the transaction stayed open";
    return nullptr;
}

// Reads the text into the leaf in a transaction of its own, as fromString or as the attribute of an element.
template <class T>
const char* read(LeafT<T>& leaf, const QString& text, bool asElement, bool* thrown = nullptr)
{
    try {
        Transaction guard;
        const T before = leaf.get();
        bool changed = false;
        if (asElement) {
            QDomDocument document;
            QDomElement element = document.createElement(QStringLiteral("leaf"));
            element.setAttribute(QStringLiteral("leafValue"), text);
            leaf.fromElement(element);
            // Worked out by comparing the values, so for an element the first two checks of
            // checkReading cannot fail; those on the content still apply.
            changed = !sameStored(before, leaf.get());
        } else {
            changed = leaf.fromString(text);
        }
        // Judged while the guard is alive; returning from here closes the transaction as well.
        if (const char* p = checkReading(text, changed, before, leaf.get()))
            return p;
    } catch (const zor::Exception&) {
        // A zor::Exception is an allowed refusal. A caller that passes no flag learns nothing of
        // it here and has to notice by comparing values.
        if (thrown)
            *thrown = true;
    } catch (const std::exception& e) {
        return problem(QStringLiteral("reading threw: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return "reading threw something unknown";
    }
    if (Transaction::isOpen())
        return "the transaction stayed open";
    return nullptr;
}

template <class T>
T valueOf(const LeafT<T>& leaf)
{
    Transaction guard;
    return leaf.get();
}

// Three leaves read the given text: one through fromString, one through an element, and one that
// already holds a value. Only the first two are compared with each other, since the third may
// rightly keep its own value.
template <class T>
const char* checkOne(const QString& text, bool withUi)
{
    bool thrown = false;
    Owned<T> direct(withUi);
    if (const char* p = read(*direct.leaf, text, false, &thrown))
        return p;
    Owned<T> element(withUi);
    if (const char* p = read(*element.leaf, text, true, &thrown))
        return p;
    Owned<T> holding(withUi, someValue<T>());
    if (const char* p = read(*holding.leaf, text, false, &thrown))
        return p;
    // A text refused with an exception in any of the three reads ends the check here as passed.
    if (thrown)
        return nullptr;
    // How a read value is then shown and judged.
    {
        Transaction guard;
        QString reason(QLatin1String(""));
        direct.leaf->validate(reason);
        (void)direct.leaf->valueString();
        (void)direct.leaf->contentsString();
        (void)direct.leaf->oldValueString();
        (void)direct.leaf->value();
        (void)holding.leaf->valueString();
    }
    // Taken after the transactions have closed, so this is the value that lasted.
    const T value = valueOf(*direct.leaf);
    if (!sameStored(value, valueOf(*element.leaf)))
        return "the element form gave another value than fromString";
    const QString written = direct.leaf->toString();
    if (written != element.leaf->toString())
        return "the element form gave another text than fromString";

    // What a file stores for the leaf, read by a new leaf, and written again.
    Owned<T> second(withUi);
    // No flag is passed: the leaf wrote this text itself, and a refusal has to show in the
    // comparisons below.
    if (const char* p = read(*second.leaf, written, false))
        return p;
    const T readBack = valueOf(*second.leaf);
    const QString rewritten = second.leaf->toString();
    if (!readBackClose(value, readBack))
        return problem(QStringLiteral("\"%1\" was read back as \"%2\"").arg(written, rewritten));
    if (rewritten != written) {
        // A real within the tolerance of the new leaf's value is no change to it.
        bool tolerated = false;
        // A text of 1e-10 may come back as another text, one of 1e-8 may not.
        if constexpr (isReal<T>)
            tolerated = std::fabs(referenceReal(written.toLatin1().toStdString())) <= 1e-9;
        if (!tolerated)
            return problem(QStringLiteral("\"%1\" was read back and written as \"%2\"").arg(written, rewritten));
    }
    if (isXmlText(written)) {
        Owned<T> loaded(withUi);
        if (const char* p = throughFile(*direct.leaf, *loaded.leaf))
            return p;
        // Compared with the rewritten text, not the first one: the loaded leaf starts new like the
        // second and may meet the same tolerance.
        if (loaded.leaf->toString() != rewritten)
            return problem(QStringLiteral("\"%1\" was written to a file and loaded as \"%2\"")
                               .arg(written, loaded.leaf->toString()));
    }
    Owned<T> third(withUi);
    if (const char* p = read(*third.leaf, rewritten, false))
        return p;
    // No tolerance here: a text that has been through a leaf once must come out unchanged from
    // then on.
    if (third.leaf->toString() != rewritten)
        return problem(
            QStringLiteral("the stored text \"%1\" drifted to \"%2\"").arg(rewritten, third.leaf->toString()));
    return nullptr;
}

template <class T>
const char* checkType(const QString& text)
{
    if (const char* p = checkOne<T>(text, false))
        return p;
    // For other types the second run is not even compiled.
    if constexpr (param::hasDisplayCompanion<T>) {
        if (const char* p = checkOne<T>(text, true))
            return problem(QStringLiteral("with the display companion: ") + QString::fromUtf8(p));
    }
    return nullptr;
}

using Check = const char* (*)(const QString&);

// The value types of the leaves, and a few enumerations: one with names beyond its count, one with a name twice.
const Check checks[] = {
#define ZOR_LEAF_TEXT_CHECK(Type) &checkType<Type>,
    ZOR_LEAF_VALUE_TYPES(ZOR_LEAF_TEXT_CHECK)
#undef ZOR_LEAF_TEXT_CHECK
        & checkType<param::EnumValueOf<enums::Prefs::Language>>,
    &checkType<param::EnumValueOf<enums::ClockFrequency>>,
    &checkType<param::EnumValueOf<enums::UserState>>,
    &checkType<param::EnumValueOf<enums::View2dType>>,
    &checkType<param::EnumValueOf<enums::Device::BatteryState>>,
    &checkType<enums::Scan::Averaging::EClass>,
};

// Taken from the array, so a new entry is counted without further change.
constexpr int checkCount = int(sizeof(checks) / sizeof(checks[0]));

} // namespace

int leafTextTypeCount()
{
    return checkCount;
}

const char* leafTextInput(const uint8_t* data, size_t size)
{
    static const bool setUp = [] {
        qInstallMessageHandler(quiet);
        HLogger::setRunTimeLevel(HLogger::NoLogs);
        return true;
    }();
    (void)setUp;
    if (size == 0)
        return nullptr;
    // Relies on the order of the table: an entry put in the middle changes which type a stored
    // input's first byte picks.
    const Check check = checks[data[0] % checkCount];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    const QString utf8 = QString::fromUtf8(bytes);
    if (const char* p = check(utf8))
        return p;
    const QString latin1 = QString::fromLatin1(bytes);
    // Plain ASCII decodes alike both ways and is checked once. A lone byte 0xE9 is a replacement
    // character as UTF-8 but a letter as Latin-1, so it is checked twice.
    if (latin1 != utf8) {
        if (const char* p = check(latin1))
            return problem(QStringLiteral("as Latin-1: ") + QString::fromUtf8(p));
    }
    if (Transaction::isOpen())
        return "the transaction stayed open";
    return nullptr;
}

} // namespace zor::fuzz
