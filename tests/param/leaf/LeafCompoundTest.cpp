/*
 * Pins how leaves holding a point, a size or a date-time turn text and QVariants into values and
 * back, and how they compare, range-check and validate those values. The text tables build a fresh
 * leaf with a known starting value for each row, feed it one string, then read back the value and
 * the captured error log. A refused text must leave the starting value in place, so that value is
 * chosen to differ from what an accepted row yields. Leaves whose error message is checked hang
 * under a root parameter, because the message contains their path.
 */
#include "param/LeafTestKit.h"

#include "param/leaf/LeafT.h"
#include "param/Transaction.h"

#include <QDateTime>
#include <QVector2D>
#include <QVector3D>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zor;
using namespace zor::param;
using zor::param::leaftest::ErrorLog;
using zor::param::leaftest::largest;

namespace {

// Stops right after the opening quote, so a test can append the rejected text and a closing quote
// to match the whole value. The path ties it to a leaf named "leaf" directly under the root.
const char* const refusal = "Error in Leaf::fromString of /leaf, cannot load value \"";

} // namespace

TEST(LeafCompoundTest, pointTextsReadThreeNumbersWithAnySeparator)
{
    struct Case
    {
        const char* text;
        bool accepted;
        double x, y, z;
    };
    // Blanks are skipped and then one character of any kind serves as separator: in "1 2 3" the 2
    // is used up that way, so x is 1, y is 3 and z is 0. Components that cannot be read become 0
    // without a refusal, while anything left over after the third number, even a single blank,
    // refuses the text.
    const Case cases[] = {
        {"1.5,-2,3e2", true, 1.5, -2, 300},
        {"1 2 3", true, 1, 3, 0},
        {"(1,2,3)", true, 0, 0, 0},
        {"1,2", true, 1, 2, 0},
        {"", true, 0, 0, 0},
        {"abc", true, 0, 0, 0},
        {"1;2;3", true, 1, 2, 3},
        {" 1 , 2 , 3", true, 1, 2, 3},
        {"1e400,2,3", true, largest, 0, 0},
        {"1,2,3\n", false, 9, 9, 9},
        {"1,2,3 ", false, 9, 9, 9},
        {"1,2,3,4", false, 9, 9, 9},
    };
    for (const Case& c : cases) {
        // Declared ahead of the parameters, so it is destroyed after them.
        Transaction guard;
        Param root(nullptr, QStringLiteral("root"));
        LeafT<datatype::Point> leaf(&root, QStringLiteral("leaf"), datatype::Point(9, 9, 9));
        const QString text = QString::fromLatin1(c.text);
        ErrorLog log;
        leaf.fromString(text);
        const std::string logged = log.take();
        // Acceptance is judged by the log here, not by the return value, and the message must
        // quote the complete text.
        EXPECT_EQ(logged.find(refusal + text.toStdString() + "\"") != std::string::npos, !c.accepted) << c.text;
        const datatype::Point p = leaf.get();
        EXPECT_EQ(p.x, c.x) << c.text;
        EXPECT_EQ(p.y, c.y) << c.text;
        EXPECT_EQ(p.z, c.z) << c.text;
    }
}

TEST(LeafCompoundTest, pointTextRoundTrip)
{
    Transaction guard;
    LeafT<datatype::Point> leaf(nullptr, QStringLiteral("p"), datatype::Point(0.123456789, 1, 2));
    // Each component keeps six significant digits, so 0.123456789 is written as 0.123457 and the
    // copy below matches the shortened number, not the one it started from.
    EXPECT_EQ(leaf.toString(), QStringLiteral("0.123457,1,2"));
    LeafT<datatype::Point> copy(nullptr, QStringLiteral("copy"));
    EXPECT_TRUE(copy.fromString(leaf.toString()));
    EXPECT_EQ(copy.get().x, 0.123457);
    LeafT<datatype::Point> rounded(nullptr, QStringLiteral("r"), datatype::Point(2.5, -2.5, 0.4));
    // The shown text rounds every component to a whole number, halves going away from zero, while
    // toString keeps the fractions.
    EXPECT_EQ(rounded.valueString(), QStringLiteral("3,-3,0"));
    EXPECT_EQ(rounded.toString(), QStringLiteral("2.5,-2.5,0.4"));
    EXPECT_FALSE(rounded.traits(false).isValid());
    EXPECT_FALSE(rounded.equals(datatype::Point(1, 2, 3), datatype::Point(1, 2, 3.6)));
    LeafT<datatype::Point> nan(nullptr, QStringLiteral("n"), datatype::Point(std::nan(""), 0, 0));
    QString reason(QLatin1String(""));
    // NaN does not lower the result for a point, whereas the size leaf holding NaN in a later test
    // gets 0 and a reason.
    EXPECT_EQ(nan.validate(reason), 2);
}

TEST(LeafCompoundTest, sizeTextsAreTwoNumbersAndOneComma)
{
    struct Case
    {
        const char* text;
        bool accepted;
    };
    // Stricter than a point: exactly two numbers with one comma between them. Blanks around the
    // numbers are fine, but a missing, extra or different separator refuses the text.
    const Case cases[] = {
        {"640,480", true},  {" 640 , 480 ", true}, {"640", false}, {"640,480,1", false},
        {"640;480", false}, {"640,", false},       {"a,b", false}, {"", false},
    };
    for (const Case& c : cases) {
        Transaction guard;
        Param root(nullptr, QStringLiteral("root"));
        LeafT<datatype::Size2d> leaf(&root, QStringLiteral("leaf"), datatype::Size2d(1, 1));
        ErrorLog log;
        EXPECT_EQ(leaf.fromString(QString::fromLatin1(c.text)), c.accepted) << c.text;
        const std::string logged = log.take();
        EXPECT_EQ(logged.find(refusal) != std::string::npos, !c.accepted) << c.text;
        EXPECT_EQ(leaf.get().width, c.accepted ? 640.0 : 1.0) << c.text;
    }
}

// A size that sits on a limit in one component only is out of range. With the minimum 1,0 the size
// 1,5 fails, because its width equals the limit while its height is above it, and 1,0 passes as an
// exact match. The upper limit behaves alike: largest,5 fails and largest,largest passes.
TEST(LeafCompoundTest, sizeRangeNeedsBothComponentsOnTheSameSide)
{
    struct FromOne : LeafT<datatype::Size2d>
    {
        using LeafT::LeafT;
        datatype::Size2d min() const override { return datatype::Size2d(1, 0); }
    };
    Transaction guard;
    FromOne leaf(nullptr, QStringLiteral("box"));
    EXPECT_FALSE(leaf.isInRange(datatype::Size2d(1, 5)));
    EXPECT_TRUE(leaf.isInRange(datatype::Size2d(1, 0)));
    LeafT<datatype::Size2d> plain(nullptr, QStringLiteral("plain"), datatype::Size2d(std::nan(""), 1));
    EXPECT_FALSE(plain.isInRange(datatype::Size2d(largest, 5)));
    EXPECT_TRUE(plain.isInRange(datatype::Size2d(largest, largest)));
    QString reason(QLatin1String(""));
    EXPECT_EQ(plain.validate(reason), 0);
    EXPECT_EQ(reason, QStringLiteral("plain: nan,1 is out of range."));
    // With zero decimals both sizes round to 0,0 and so count as equal.
    EXPECT_TRUE(plain.equals(datatype::Size2d(0.4, 0), datatype::Size2d(0, 0.3)));
    const Leaf::Traits traits = plain.traits(false).value<Leaf::Traits>();
    const QVector2D lower = traits.at(Leaf::Traits::Minimum).value<QVector2D>();
    // QVector2D holds floats, so a limit near the end of the double range has no finite form in
    // this trait.
    EXPECT_TRUE(std::isinf(lower.x()) && lower.x() < 0);
    EXPECT_EQ(traits.at(Leaf::Traits::Step).value<QVector2D>(), QVector2D(0, 0));
    EXPECT_EQ(traits.at(Leaf::Traits::Decimals), QVariant(0));
}

TEST(LeafCompoundTest, dateTimeTextsMatchTheFormatOrAreRefused)
{
    Param root(nullptr, QStringLiteral("root"));
    LeafT<datatype::DateTime> leaf(&root, QStringLiteral("leaf"));
    const QDateTime moment(QDate(2016, 3, 5), QTime(14, 7, 9));
    EXPECT_TRUE(leaf.fromString(QStringLiteral("2016-03-05 14:07:09")));
    EXPECT_EQ(leaf.get().value(), moment);
    {
        ErrorLog log;
        EXPECT_FALSE(leaf.fromString(QStringLiteral("2016-03-05")));
        EXPECT_NE(log.take().find(std::string(refusal) + "2016-03-05\""), std::string::npos);
    }
    EXPECT_EQ(leaf.get().value(), moment) << "an unreadable date leaves the value as it was";
    // The leaf still holds a moment at this point, so the null checks that follow prove that
    // reading the null string replaced it.
    EXPECT_TRUE(leaf.fromString(QString())) << "the stored form of the null date-time";
    EXPECT_TRUE(leaf.get().value().isNull());
    EXPECT_TRUE(leaf.toString().isEmpty());
    EXPECT_TRUE(leaf.contentsString().isEmpty());
    QString reason(QLatin1String(""));
    EXPECT_EQ(leaf.validate(reason), 2);
}

TEST(LeafCompoundTest, dateTimeReadingMembers)
{
    Transaction guard;
    const QDateTime moment(QDate(2021, 3, 3), QTime(14, 5, 3, 250));
    LeafT<datatype::DateTime> leaf(nullptr, QStringLiteral("date"), datatype::DateTime(moment));
    EXPECT_EQ(leaf.toString(), QStringLiteral("2021-03-03 14:05:03"));
    EXPECT_EQ(leaf.valueString(), QStringLiteral("2021-03-03 14:05:03"));
    EXPECT_EQ(leaf.oldValueString(), QStringLiteral("2021-03-03 14:05:03"));
    // Texts stop at whole seconds and drop the 250 ms, yet equality tells moments one millisecond
    // apart.
    EXPECT_FALSE(leaf.equals(datatype::DateTime(moment), datatype::DateTime(moment.addMSecs(1))));
    EXPECT_EQ(leaf.decimals(), 50);
    // Year -5 lies below the year 1 minimum reported by the traits checked next and still passes,
    // so that minimum does not restrict the value.
    EXPECT_TRUE(leaf.isInRange(datatype::DateTime(QDate(-5, 1, 1).startOfDay())));
    EXPECT_EQ(leaf.traits(true).value<Leaf::Traits>(),
              Leaf::Traits(QVariant(QDate(1, 1, 1).startOfDay()), QVariant(QDate(1000000, 1, 1).startOfDay()),
                           QVariant(QDateTime()), QVariant(QDateTime()), QVariant(50)));
    LeafT<datatype::DateTime> empty(nullptr, QStringLiteral("empty"));
    // An int has no date-time form and converts to a null one, which equals the empty leaf but not
    // the leaf holding a moment.
    EXPECT_TRUE(empty.equalsValue(QVariant(3)));
    EXPECT_FALSE(leaf.equalsValue(QVariant(3)));
    EXPECT_TRUE(leaf.equalsValue(QVariant(moment)));
}

TEST(LeafCompoundTest, variantsOfTheVectorAndDateTypesAreTaken)
{
    Transaction guard;
    LeafT<datatype::Point> point(nullptr, QStringLiteral("p"));
    EXPECT_TRUE(point.setValue(QVariant(QVector3D(1, 2, 3))));
    EXPECT_EQ(point.get().z, 3.0);
    // fromString would read this text, but setValue does not parse strings for a point.
    EXPECT_FALSE(point.setValue(QVariant(QStringLiteral("1,2,3"))));
    EXPECT_FALSE(point.setValue(QVariant()));
    LeafT<datatype::Point> tenth(nullptr, QStringLiteral("t"), datatype::Point(0.1, 0, 0));
    // The variant carries floats, so the stored double 0.1 must be narrowed before comparing; as
    // doubles, 0.1 and 0.1f differ.
    EXPECT_TRUE(tenth.equalsValue(QVariant(QVector3D(0.1f, 0, 0))));
    EXPECT_EQ(tenth.value(), QVariant(QVector3D(0.1f, 0, 0)));

    LeafT<datatype::Size2d> size(nullptr, QStringLiteral("s"));
    EXPECT_TRUE(size.setValue(QVariant(QVector2D(640, 480))));
    EXPECT_EQ(size.get().height, 480.0);

    LeafT<datatype::DateTime> date(nullptr, QStringLiteral("d"));
    const QDateTime moment(QDate(2020, 1, 2), QTime(3, 4, 5));
    EXPECT_TRUE(date.setValue(QVariant(moment)));
    EXPECT_EQ(date.get().value(), moment);
    EXPECT_FALSE(date.setValue(QVariant(QStringLiteral("not a date"))));
    EXPECT_FALSE(date.setValue(QVariant(3)));
    // Both refused variants must leave the earlier moment untouched.
    EXPECT_EQ(date.get().value(), moment);
}
