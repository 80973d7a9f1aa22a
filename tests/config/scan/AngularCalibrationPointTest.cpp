/*
 * Checks how a calibration point is read from XML, written back, compared and built from plain
 * values. Most tests push a small XML text through the helpers, which parse it into a point or
 * turn a point into one line of XML, and then compare fields exactly. Bad input is expected to
 * give zeros rather than an error, so the tables list the edge values next to their results. The
 * last test replays stored fuzz inputs through the same function that the fuzzer uses.
 */
#include "config/scan/AngularCalibrationCurve.h"

#include "fuzz/AngularPointInput.h"
#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include <QDomDocument>
#include <QDomElement>

#include <gtest/gtest.h>

#include <limits>

using zor::config::AngularCalibrationCurve;
using zor::math::Point3d;
using Point = AngularCalibrationCurve::Point;

namespace {

// Every field starts at 7, so one that readXml leaves untouched shows up as 7 instead of passing
// for a default. The parse check is an EXPECT because a gtest ASSERT can't be used in a function
// that returns a value.
Point read(const QString& xml)
{
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(xml)) << xml.toStdString();
    Point point(7, 7, 7, Point3d(7, 7, 7), Point3d(7, 7, 7));
    point.readXml(doc.documentElement());
    return point;
}

// The text goes into the XML unescaped, so it must not hold markup characters such as < or &.
Point withStartPath(const QString& text)
{
    return read(QStringLiteral("<point><startpath>%1</startpath></point>").arg(text));
}

// An indent of -1 puts no whitespace between the elements, so the result can be compared with a
// one-line string.
QString written(const Point& point)
{
    QDomDocument doc;
    doc.appendChild(point.toElement(doc));
    return doc.toString(-1).trimmed();
}

} // namespace

TEST(AngularCalibrationPointTest, childlessElementReadsAsTheNullDefault)
{
    const Point point = read(QStringLiteral("<point/>"));
    EXPECT_EQ(point, Point());
    EXPECT_TRUE(point.isNull());
    EXPECT_EQ(point.angle, 0);
    EXPECT_EQ(point.startPath, Point::origin());
    EXPECT_EQ(point.stopPath, Point::origin());
}

TEST(AngularCalibrationPointTest, nullnessIgnoresTheAngleOnly)
{
    EXPECT_TRUE(Point(30, 0, 0, Point3d::Zero(), Point3d::Zero()).isNull());
    EXPECT_FALSE(Point(30, 1, 0, Point3d::Zero(), Point3d::Zero()).isNull());
    EXPECT_FALSE(Point(30, 0, 1, Point3d::Zero(), Point3d::Zero()).isNull());
    // Even 1e-300 makes the point non-null: paths are tested against zero without a tolerance.
    EXPECT_FALSE(Point(0, 0, 0, Point3d(0, 0, 1e-300), Point3d::Zero()).isNull());
    EXPECT_FALSE(Point(0, 0, 0, Point3d::Zero(), Point3d(-1, 0, 0)).isNull());
}

TEST(AngularCalibrationPointTest, pathTextsTakeAnyOneSeparatorAndStopAtTheFirstUnreadItem)
{
    // In "1 2 3" the blank is skipped and the 2 is taken as the separator, so 3 becomes y and z
    // stays 0. An item that can't be read, or overflows as 1e999 does, ends the reading: it and
    // the items after it stay 0, while the earlier ones are kept. A fourth number is ignored.
    const struct
    {
        const char* text;
        Point3d expected;
    } cases[] = {
        {"1.5,2,3", {1.5, 2, 3}}, {"1.5;2;3", {1.5, 2, 3}},   {"1.5 , 2 , 3", {1.5, 2, 3}},
        {"1 2 3", {1, 3, 0}},     {"1.5,abc,3", {1.5, 0, 0}}, {"abc", {0, 0, 0}},
        {"", {0, 0, 0}},          {"-4,5e1,6", {-4, 50, 6}},  {"1,1e999,3", {1, 0, 0}},
        {"1,2", {1, 2, 0}},       {"1,2,3,4", {1, 2, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withStartPath(QString::fromLatin1(c.text)).startPath, c.expected) << c.text;
}

TEST(AngularCalibrationPointTest, numbersOutsideTheirFieldsReadAsZero)
{
    // Text out of range gives 0 and is not clamped: 32767 is kept, 40000 is not. Trailing letters
    // or a fraction also void the whole number, so "12abc" is 0 and not 12.
    const struct
    {
        const char* amplitude;
        qint16 expected;
    } cases[] = {{"40000", 0},  {"-120", -120}, {"32767", 32767}, {"-32768", -32768},
                 {"-32769", 0}, {"12abc", 0},   {"1.5", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(
            read(QStringLiteral("<point><amplitude>%1</amplitude></point>").arg(QLatin1String(c.amplitude))).amplitude,
            c.expected)
            << c.amplitude;
    // A negative offset must not wrap round to 4294967295, which is itself a valid value.
    EXPECT_EQ(read(QStringLiteral("<point><offset>-1</offset></point>")).offset, 0u);
    EXPECT_EQ(read(QStringLiteral("<point><offset>4294967295</offset></point>")).offset, 4294967295u);
    EXPECT_EQ(read(QStringLiteral("<point><angle>1,5</angle></point>")).angle, 0);
}

TEST(AngularCalibrationPointTest, childrenComeInAnyOrderAndTheFirstOfTwoCounts)
{
    // The unknown element is skipped, and the absent startpath must still reset the 7s to the
    // origin.
    const Point point = read(QStringLiteral("<point><other/><stoppath>4,5,6</stoppath><offset>9</offset>"
                                            "<angle>45</angle><angle>60</angle><amplitude>-3</amplitude></point>"));
    EXPECT_EQ(point.angle, 45);
    EXPECT_EQ(point.amplitude, -3);
    EXPECT_EQ(point.offset, 9u);
    EXPECT_EQ(point.startPath, Point::origin());
    EXPECT_EQ(point.stopPath, Point3d(4, 5, 6));
}

TEST(AngularCalibrationPointTest, writesSixSignificantDigitsAndReadsItsOwnForm)
{
    const Point point(12.3456789, -120, 42, Point3d(1.5, 2, 3), Point3d(-4, 1234567, 0.0001));
    EXPECT_EQ(written(point).toStdString(), "<point><angle>12.3457</angle><amplitude>-120</amplitude>"
                                            "<offset>42</offset><startpath>1.5,2,3</startpath>"
                                            "<stoppath>-4,1.23457e+06,0.0001</stoppath></point>");
    // The first trip loses digits: 1234567 is written as 1.23457e+06 and comes back as 1234570.
    // Once rounded, a point survives further trips unchanged, which the last check proves.
    const Point back = read(written(point));
    EXPECT_DOUBLE_EQ(back.angle, 12.3457);
    EXPECT_EQ(back.amplitude, -120);
    EXPECT_EQ(back.offset, 42u);
    EXPECT_EQ(back.stopPath, Point3d(-4, 1234570, 0.0001));
    EXPECT_EQ(read(written(back)), back);
}

TEST(AngularCalibrationPointTest, anglesCompareWithinTheRealToleranceAndPathsExactly)
{
    const Point a(10, 5, 3, Point3d(1, 2, 3), Point3d(4, 5, 6));
    Point b = a;
    b.angle += 1e-10;
    EXPECT_EQ(a, b);
    // Set from 10 again, so the earlier nudge doesn't add up. The angle tolerance thus lies
    // between 1e-10 and 1e-8 here.
    b.angle = 10 + 1e-8;
    EXPECT_NE(a, b);
    b = a;
    b.stopPath.z() += 1e-12;
    EXPECT_NE(a, b);
    b = a;
    // NaN is unequal to itself, so a point holding one in a path doesn't even equal itself.
    b.startPath.x() = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(b, b);
}

TEST(AngularCalibrationPointTest, valueConstructorTruncatesTheAmplitudeTowardZero)
{
    EXPECT_EQ(Point(0, 99.9, 0, Point3d::Zero(), Point3d::Zero()).amplitude, 99);
    EXPECT_EQ(Point(0, -99.9, 0, Point3d::Zero(), Point3d::Zero()).amplitude, -99);
    // Unlike text, a number that is too large is clamped here, and NaN gives 0. Converting either
    // straight to a 16-bit integer would be undefined behaviour in C++.
    EXPECT_EQ(Point(0, 1e9, 0, Point3d::Zero(), Point3d::Zero()).amplitude, 32767);
    EXPECT_EQ(Point(0, std::numeric_limits<double>::quiet_NaN(), 0, Point3d::Zero(), Point3d::Zero()).amplitude, 0);
}

TEST(AngularCalibrationPointTest, everyKeptFuzzInputReadsAndWritesBackTheSamePoint)
{
    const int replayed = zor::test::replayFuzzInputs(zor::test::fuzzInputsDir(), QStringLiteral("angular_point"),
                                                     zor::fuzz::angularPointInput);
    // The lower bound keeps the test from passing when the folder is empty or not found.
    EXPECT_GE(replayed, 5);
}
