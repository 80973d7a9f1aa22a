/*
 * Fixes the exact texts of plain values, whose form must not depend on the user's locale or on
 * noise in the last binary digits. Reals keep fifteen significant digits, the components of points
 * and sizes six. The last two tests cover the tolerance of the <= comparison and the access to an
 * Optional that holds nothing.
 */
#include "param/value/BaseType.h"
#include "param/value/DateTime.h"
#include "param/value/Optional.h"
#include "param/value/Point.h"
#include "param/value/Size2d.h"

#include <QDateTime>
#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace zor;
using zor::datatype::Point;
using zor::datatype::Size2d;

namespace {

// Formats under a locale with a decimal comma, to show that stored texts never follow the user's locale.
class DecimalCommaLocale
{
public:
    // The default locale belongs to the whole process, so it is saved first, in the initialiser,
    // and then replaced. The destructor puts it back however the test ends, or later tests would
    // run with a decimal comma.
    DecimalCommaLocale()
        : m_previous(QLocale())
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    ~DecimalCommaLocale() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

} // namespace

TEST(PlainValueTextTest, realValuesKeepFifteenSignificantDigits)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // 0.1 + 0.2 is 0.30000000000000004, and fifteen digits drop the tail. 1e9 is written out
    // because it needs no more than fifteen digits, while the number with eighteen digits is
    // rounded and gets an exponent.
    const Case cases[] = {
        {0.1 + 0.2, "0.3"}, {1e9, "1000000000"}, {5e6, "5000000"},
        {-2.5, "-2.5"},     {1e-7, "1e-07"},     {123456789012345678.0, "1.23456789012346e+17"},
        {0.0, "0"},
    };
    DecimalCommaLocale comma;
    for (const Case& c : cases)
        EXPECT_EQ(BaseType<double>(c.value).toString().toStdString(), c.text) << c.value;
}

TEST(PlainValueTextTest, otherPlainValuesGiveTheirUsualText)
{
    EXPECT_EQ(BaseType<bool>(true).toString(), QStringLiteral("true"));
    EXPECT_EQ(BaseType<bool>(false).toString(), QStringLiteral("false"));
    EXPECT_EQ(BaseType<int>(-3).toString(), QStringLiteral("-3"));
    // The largest 32-bit value would come out as -1 if it passed through a signed int on its way.
    EXPECT_EQ(BaseType<unsigned int>(4294967295u).toString(), QStringLiteral("4294967295"));
    EXPECT_EQ(BaseType<QString>(QStringLiteral("Δ Scan, 1")).toString(), QStringLiteral("Δ Scan, 1"));
}

TEST(PlainValueTextTest, dateTimesUseTheStoredFormat)
{
    const QDateTime when(QDate(2016, 3, 5), QTime(14, 7, 9));
    EXPECT_EQ(BaseType<QDateTime>(when).toString(), QStringLiteral("2016-03-05 14:07:09"));
    EXPECT_EQ(datatype::DateTime(when).toString(), QStringLiteral("2016-03-05 14:07:09"));
    // At midnight the time is still written, as 00:00:00, so the text has the same form at every
    // hour.
    EXPECT_EQ(datatype::DateTime(QDateTime(QDate(2016, 3, 5), QTime(0, 0, 0))).toString(),
              QStringLiteral("2016-03-05 00:00:00"));
    EXPECT_TRUE(datatype::DateTime().toString().isEmpty()) << "an invalid date-time";
}

TEST(PlainValueTextTest, pointsAndSizesKeepSixSignificantDigitsPerComponent)
{
    DecimalCommaLocale comma;
    EXPECT_EQ(Point(0, 0, 0).toString(), QStringLiteral("0,0,0"));
    EXPECT_EQ(Point(0.1, -2.5, 1e-7).toString(), QStringLiteral("0.1,-2.5,1e-07"));
    // The whole part alone has seven digits, so the text stands for 1234570 and not 1234567.8. The
    // decimals are lost as well.
    EXPECT_EQ(Point(1234567.8, 1, 1).toString(), QStringLiteral("1.23457e+06,1,1"));
    EXPECT_EQ(Point(1234567, 0.5, -2).toString(), QStringLiteral("1.23457e+06,0.5,-2"));
    EXPECT_EQ(Point(1, 2, 3).toString(), QStringLiteral("1,2,3")) << "x, y, z in that order";
    EXPECT_EQ(Size2d(640, 480).toString(), QStringLiteral("640,480"));
    EXPECT_EQ(Size2d(0.333333333, 12345678).toString(), QStringLiteral("0.333333,1.23457e+07"));
}

TEST(PlainValueTextTest, realLessOrEqualToleratesOneBillionth)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double a;
        double b;
        bool expected;
    };
    // The tolerance is absolute and does not grow with the values: 1e-9 <= 0 holds and 2e-9 <= 0
    // does not, nor does 1e12 + 1e-3 <= 1e12. With NaN on either side the answer is false.
    const Case cases[] = {
        {1e-9, 0, true}, {2e-9, 0, false},     {5, 5, true},
        {-1, 1, true},   {1, -1, false},       {nan, 0, false},
        {0, nan, false}, {1 + 5e-10, 1, true}, {1e12 + 1e-3, 1e12, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BaseType<double>(c.a) <= BaseType<double>(c.b), c.expected) << c.a << " <= " << c.b;
}

TEST(PlainValueTextTest, anAbsentOptionalThrowsAStandardError)
{
    const Optional<double> absent;
    EXPECT_FALSE(absent.isDefined());
    // The error is caught as std::runtime_error, so a caller can handle it without knowing a type
    // of this library.
    try {
        absent.value();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Optional value not defined");
    }

    const Optional<Point> present(Point(1, 2, 3));
    EXPECT_TRUE(present.isDefined());
    EXPECT_EQ(present.value().y, 2.0);
    // Equal addresses from two calls show that value() returns a reference into the Optional. Such
    // a reference must not outlive it.
    EXPECT_EQ(&present.value(), &present.value()) << "the held value, not a copy";
}
