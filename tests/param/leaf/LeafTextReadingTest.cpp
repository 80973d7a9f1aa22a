/*
 * Writes texts into typed leaves and checks the value each leaf ends up with, for whole and real
 * numbers, flags and plain strings. The tables go through one helper that starts the leaf at a
 * value other than the expected one, so a reader that did nothing would be noticed. Numbers are
 * read leniently: the leading part counts, and a text without a number gives zero instead of an
 * error. The signed and real number tables run under a comma locale, which must make no
 * difference. The other tests use leaves directly to check return values, the log and the written
 * text.
 */
#include "param/LeafTestKit.h"

#include "param/leaf/LeafT.h"
#include "param/value/MeasuredTypes.h"
#include "param/Transaction.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace zor;
using namespace zor::param;
using zor::param::leaftest::CommaLocale;
using zor::param::leaftest::ErrorLog;
using zor::param::leaftest::largest;

namespace {

// Gives back what a leaf holds after reading the text. The result of fromString is ignored, since
// it tells whether the value changed and not whether the text was valid. The guard is created
// before the leaf and so outlives it, and the value is copied out before both are destroyed.
template <class Leaf, class Value>
Value readInto(const QString& text, Value initial)
{
    Transaction guard;
    Leaf leaf(nullptr, QStringLiteral("leaf"), typename Leaf::TType(initial));
    leaf.fromString(text);
    return leaf.get().value();
}

} // namespace

TEST(LeafTextReadingTest, signedNumbersReadLikeStreamInput)
{
    struct Case
    {
        const char* text;
        int expected;
    };
    // Reading stops at the first character that does not fit: "1e3" gives 1, "3.9" gives 3 and
    // "0x10" gives 0. A leading zero does not mean octal, so "010" is 10. Numbers beyond the range
    // stop at its limits. The lowest int is written as a subtraction, because 2147483648 itself
    // does not fit an int.
    const Case cases[] = {
        {"", 0},
        {"  -42", -42},
        {"42 apples", 42},
        {"apples", 0},
        {"2147483648", 2147483647},
        {"-2147483649", -2147483647 - 1},
        {"1e3", 1},
        {"3.9", 3},
        {"+7", 7},
        {"0x10", 0},
        {"010", 10},
    };
    CommaLocale comma;
    for (const Case& c : cases) {
        EXPECT_EQ((readInto<LeafT<BaseType<int>>>(QString::fromLatin1(c.text), 99)), c.expected) << c.text;
        EXPECT_EQ((readInto<LeafT<datatype::IntegerIndex>>(QString::fromLatin1(c.text), 99)), c.expected) << c.text;
    }
}

TEST(LeafTextReadingTest, unsignedNumbersWrapAMinusAndSaturate)
{
    struct Case
    {
        const char* text;
        unsigned int expected;
    };
    // A minus wraps round, so "-1" becomes 4294967295, while a number that is too large stops at
    // that same maximum. The two rows agree for different reasons.
    const Case cases[] = {
        {"-1", 4294967295u}, {"4294967296", 4294967295u}, {"7.5", 7u}, {"-0", 0u}, {"12abc", 12u}, {"", 0u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((readInto<LeafT<BaseType<unsigned int>>>(QString::fromLatin1(c.text), 99u)), c.expected) << c.text;
        EXPECT_EQ((readInto<LeafT<datatype::Index>>(QString::fromLatin1(c.text), 99u)), c.expected) << c.text;
    }
}

TEST(LeafTextReadingTest, realNumbersReadInTheClassicNotationInAnyLocale)
{
    struct Case
    {
        const char* text;
        double expected;
    };
    // A unit behind the number is ignored, but an exponent without digits spoils the whole number:
    // "42.5mm" gives 42.5 and "1e" gives 0, not 1. The comma ends the number, so "1,5" is 1. Too
    // large a number stops at the largest finite value of its sign, while the words inf and nan
    // give 0.
    const Case cases[] = {
        {"42.5", 42.5}, {"  42.5", 42.5}, {"42.5mm", 42.5},   {"42.5 mm", 42.5},    {"+7", 7},      {".5", 0.5},
        {"5.", 5},      {"1e3", 1000},    {"2.5E-3", 0.0025}, {"1,5", 1},           {"1.2.3", 1.2}, {"", 0},
        {"   ", 0},     {"abc", 0},       {"inf", 0},         {"nan", 0},           {"-", 0},       {".", 0},
        {"1e", 0},      {"2E+", 0},       {"1e400", largest}, {"-1e400", -largest},
    };
    CommaLocale comma;
    // Copied into a byte array, because a later setlocale call may overwrite the text that the
    // returned pointer refers to.
    const QByteArray previous = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C.utf8");
    for (const Case& c : cases) {
        EXPECT_EQ((readInto<LeafT<datatype::Length>>(QString::fromLatin1(c.text), 3.0)), c.expected) << c.text;
        EXPECT_EQ((readInto<LeafT<datatype::Double>>(QString::fromLatin1(c.text), 3.0)), c.expected) << c.text;
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow. The
    // checks in the loop do not abort, so this line is reached even when one fails.
    std::setlocale(LC_NUMERIC, previous.constData());
}

TEST(LeafTextReadingTest, fromTextLeavesTheNumberAloneForABlankText)
{
    double value = 8.0;
    // A blank text leaves the number alone, whereas other text without a number sets it to 0. Both
    // return true, so the result does not tell them apart.
    EXPECT_TRUE(datatype::fromText(value, QStringLiteral("  ")));
    EXPECT_EQ(value, 8.0);
    EXPECT_TRUE(datatype::fromText(value, QStringLiteral("x")));
    EXPECT_EQ(value, 0.0);
}

TEST(LeafTextReadingTest, realTextReportsAChangeOnlyWhenTheNumberDiffers)
{
    Transaction guard;
    LeafT<datatype::Gain> gain(nullptr, QStringLiteral("gain"), datatype::Gain(3.0));
    ErrorLog log;
    EXPECT_TRUE(gain.fromString(QString()));
    EXPECT_EQ(gain.get().value(), 0.0);
    // False means that nothing changed, not that the text was bad: the null text above had already
    // taken the gain from 3 to 0.
    EXPECT_FALSE(gain.fromString(QStringLiteral("abc"))) << "already 0";
    EXPECT_EQ(log.take(), std::string()) << "lenient readers log nothing";
}

TEST(LeafTextReadingTest, flagsReadLikeAVariantOfTheText)
{
    struct Case
    {
        const char* text;
        bool expected;
    };
    // Just the empty text, "0" and "false" in any case mean false. The text is neither trimmed nor
    // read as a number, so " false" and "0.0" are true, and so is "no".
    const Case cases[] = {
        {"", false}, {"0", false},  {"false", false}, {"FALSE", false}, {"False", false}, {"true", true},
        {"1", true}, {"yes", true}, {"no", true},     {"off", true},    {"0.0", true},    {" false", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ((readInto<LeafT<BaseType<bool>>>(QString::fromLatin1(c.text), !c.expected)), c.expected) << c.text;
}

TEST(LeafTextReadingTest, textIsTakenAsItIs)
{
    Transaction guard;
    LeafT<BaseType<QString>> text(nullptr, QStringLiteral("text"), BaseType<QString>(QStringLiteral("x")));
    EXPECT_TRUE(text.fromString(QStringLiteral(" a ")));
    EXPECT_EQ(text.toString(), QStringLiteral(" a "));
    // A null text is accepted as a value and leaves the leaf empty.
    EXPECT_TRUE(text.fromString(QString()));
    EXPECT_TRUE(text.toString().isEmpty());
}

TEST(LeafTextReadingTest, savedTextsReadBack)
{
    Transaction guard;
    // As a double this sum is slightly more than 0.3. The text is rounded to 0.3, so the copy
    // holds exactly 0.3 and not the original's last digits: the saved text is what survives.
    LeafT<datatype::Frequency> frequency(nullptr, QStringLiteral("f"), datatype::Frequency(0.1 + 0.2));
    LeafT<datatype::Frequency> copy(nullptr, QStringLiteral("copy"));
    EXPECT_EQ(frequency.toString(), QStringLiteral("0.3"));
    copy.fromString(frequency.toString());
    EXPECT_EQ(copy.get().value(), 0.3);
    LeafT<datatype::Frequency> big(nullptr, QStringLiteral("big"), datatype::Frequency(5e6));
    // Written out in full, without an exponent.
    EXPECT_EQ(big.toString(), QStringLiteral("5000000"));
}
