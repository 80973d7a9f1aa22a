/*
 * Tests random testing at two levels: the set of generators a MainWindowDbg keeps running, and
 * what one RandomTestGenerator does to a leaf. The leaf tests hang a small branch under the open
 * file's configuration and hand that branch to testRandomLeaf, so a draw lands on leaves they made
 * themselves. Results are judged by the leaf's value afterwards or by the captured log lines.
 * Tests whose outcome depends on the draw call MainWindowDbg::seedRandom first, which makes them
 * repeatable.
 */
#include "commonUI/mainwindowdbg/RandomTestGenerator.h"

#include "commonUI/mainwindowdbg/MainWindowDbg.h"
#include "commonUI/ParamRowsKit.h"
#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "config/inspection/Inspection.h"
#include "param/Transaction.h"
#include "param/leaf/LeafInput.h"
#include "param/value/Point.h"
#include "support/ErrorLog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using zor::commonui::test::LengthRow;
using zor::param::Param;
using zor::param::Transaction;
using zor::systemtest::RandomTestGenerator;

namespace {

// Finds the counter by its text. A blank label is accepted as well, because the counter shows
// nothing before the first start; the fallback text keeps a missing label apart from a blank one.
QString threadCount(const MainWindowDbg& window)
{
    for (QLabel* label : window.findChildren<QLabel*>())
        if (label->text().isEmpty() || label->text().startsWith("NbThread"))
            return label->text();
    return QStringLiteral("<no label>");
}

} // namespace

TEST(RandomTestWindowTest, atMostFiveRunAndStopEndsTheNewestFirst)
{
    zor::test::ErrorLog log;
    MainWindowDbg window;
    window.runStopRandomTest();
    EXPECT_EQ(threadCount(window), "") << "a stop with none running changes nothing";
    // Six starts against a limit of five: the sixth must add neither a generator nor a count.
    for (int i = 0; i < 6; ++i)
        window.runStartRandomTest();
    EXPECT_EQ(threadCount(window), "NbThread : 5");
    EXPECT_EQ(window.randomTests().size(), 5);
    // Turns the event loop for a while so that the running generators can tick; the log check at
    // the end covers these ticks too.
    QTest::qWait(30);
    for (int i = 0; i < 5; ++i)
        window.runStopRandomTest();
    // From zero running, two starts and one stop leave one generator. The names tell which:
    // "random 0" surviving means that the stop took the later one, and that numbering begins at 0
    // again once all have ended.
    window.runStartRandomTest();
    window.runStartRandomTest();
    window.runStopRandomTest();
    EXPECT_EQ(threadCount(window), "NbThread : 1");
    ASSERT_EQ(window.randomTests().size(), 1);
    EXPECT_EQ(window.randomTests().first()->objectName(), "random 0");
    QTest::qWait(20);
    EXPECT_EQ(log.take(), "") << "without a file the generators tick silently";
}

namespace {

class RandomLeafTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Transaction guard;
        // The branch sits inside the real configuration, so the file must be open by now; row is
        // made as its child and is reached by testRandomLeaf through target.
        target = new Param(&open.file->config(), QStringLiteral("dbgTarget"));
        row = new LengthRow(target, QStringLiteral("length"), 100);
        guard.validateAndCommitOrCancel();
    }
    void TearDown() override
    {
        Transaction guard;
        // Runs while the file is still open, since the fixture's members are destroyed only after
        // TearDown. The row is not deleted separately: it was made with target as its parent.
        delete target;
        guard.validateAndCommitOrCancel();
    }
    // Sets the leaf to start, runs one random test on its branch and reads the value back within
    // the same transaction. As each call sets start anew, repeated calls do not drift away from
    // it.
    double valueAfterTest(double start)
    {
        Transaction guard;
        row->setValue(QVariant(start));
        generator->testRandomLeaf(target);
        return row->value().toDouble();
    }

    // Made before the file is open: a new generator runs one test at once, which would change a random leaf of the
    // file (and could leave its configuration unfit to play).
    std::unique_ptr<RandomTestGenerator> generator = std::make_unique<RandomTestGenerator>(0);
    zor::config::test::OpenFile open{QStringLiteral("randomLeaf"), QString()};
    Param* target = nullptr;
    LengthRow* row = nullptr;
};

} // namespace

TEST_F(RandomLeafTest, leafAtItsMaximumGetsValuesWithinAHundredStepsBelowOnAHundredthGrid)
{
    MainWindowDbg::seedRandom(3);
    bool moved = false;
    for (int i = 0; i < 60; ++i) {
        const double v = valueAfterTest(100);
        EXPECT_GE(v, 50.0);
        EXPECT_LE(v, 100.0);
        // Checks for whole hundredths: 64.37 gives 6437 and passes, 64.375 gives 6437.5 and is off
        // by 0.5. The tolerance absorbs the binary rounding of decimal fractions.
        EXPECT_NEAR(v * 100, std::round(v * 100), 1e-6) << v;
        moved = moved || v != 100;
    }
    // The bounds above would also hold if the leaf stayed at 100 throughout, so at least one draw
    // must have changed it.
    EXPECT_TRUE(moved);
}

TEST_F(RandomLeafTest, leafWhoseMinimumIsItsMaximumIsLeftAlone)
{
    {
        Transaction guard;
        row->minimum = 5;
        row->maximum = 5;
    }
    // No seed is needed: with 5 as both limits, every draw must give the same result.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(valueAfterTest(5), 5.0);
}

TEST_F(RandomLeafTest, lockedSetupLeavesOnlyUnlockedLeavesTestable)
{
    {
        Transaction guard;
        open.file->config().inspection().lockSetup.setValue(QVariant(true));
        guard.validateAndCommitOrCancel();
    }
    // Each assignment replaces the flags, so the leaf has just one of them at each check: being
    // enabled in play does not count under a locked setup, being unlocked does.
    row->flags = Param::WP_PLAYMODE_ENABLED;
    EXPECT_FALSE(zor::systemtest::isTestableLeaf(row));
    row->flags = Param::WP_UNLOCKED;
    EXPECT_TRUE(zor::systemtest::isTestableLeaf(row));
    Transaction guard;
    open.file->config().inspection().lockSetup.setValue(QVariant(false));
}

namespace {

// A closed choice whose every value its range refuses.
class RefusedChoiceRow : public zor::commonui::test::ChoiceRow
{
public:
    using ChoiceRow::ChoiceRow;
    // The list for values in range is empty while the full list stays intact, so the leaf still
    // counts as a choice and can show its text, yet offers nothing to draw.
    ChoiceList enumValues(bool onlyInRange) const override
    {
        return onlyInRange ? ChoiceList() : ChoiceRow::enumValues(false);
    }
};

// A point: neither a number, a text nor a choice.
class PointRow : public zor::param::LeafInput<zor::datatype::Point>
{
public:
    // The starting point (1, 2, 3) is what the test later expects to find untouched.
    PointRow(Param* parent, const QString& name)
        : LeafInput(parent, name, zor::datatype::Point(1, 2, 3))
    {}
};

// Adds leaves of other kinds to the base fixture. They hang below target, so the base TearDown
// removes them along with it.
class RandomLeafKindsTest : public RandomLeafTest
{
protected:
    // The leaf made alone under a branch of its own, so that every draw picks it.
    template <class Leaf, class... Args>
    Leaf* alone(Args&&... args)
    {
        Transaction guard;
        auto* branch = new Param(target, QStringLiteral("alone"));
        auto* leaf = new Leaf(branch, std::forward<Args>(args)...);
        guard.validateAndCommitOrCancel();
        return leaf;
    }
    // One test on the leaf's branch; answers the lines it logged.
    QString testOnce(zor::param::Leaf* leaf)
    {
        // The capture starts before the transaction opens and is read after it has closed, so
        // lines written while it closes are included.
        zor::test::LogCapture log;
        {
            Transaction guard;
            generator->testRandomLeaf(leaf->parentParam());
        }
        return QString::fromStdString(log.take());
    }
    void setState(zor::enums::UserState::E state)
    {
        Transaction guard;
        open.file->config().userState().setValue(zor::config::UserStateValue(state));
        // A failed ASSERT leaves only this method; the calling test goes on.
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Builds the line expected for a leaf. The type name is filled in before rest is appended, so
    // callers must have replaced the place markers in rest themselves.
    static QString lineOf(zor::param::Leaf* leaf, const QString& rest)
    {
        Transaction guard;
        return QStringLiteral("RANDOM TEST - %1: ").arg(leaf->typeName()) + rest;
    }
};

} // namespace

TEST_F(RandomLeafKindsTest, anEnumerableLeafTakesOneOfItsChoicesAndTheLineNamesItsTextAndValue)
{
    MainWindowDbg::seedRandom(5);
    auto* choice = alone<zor::commonui::test::ChoiceRow>(QStringLiteral("choice"), 1u);
    const QStringList names{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")};
    QSet<unsigned> seen;
    for (int i = 0; i < 30; ++i) {
        QString before;
        {
            // Read before the draw, because the log line quotes the old text next to the new one.
            Transaction guard;
            before = choice->contentsString();
        }
        zor::test::LogCapture log;
        unsigned value = 0;
        {
            Transaction guard;
            generator->testRandomLeaf(choice->parentParam());
            // Read before the commit, which then makes this draw the starting point of the next
            // round.
            value = choice->value().toUInt();
            guard.validateAndCommitOrCancel();
        }
        const QString text = QString::fromStdString(log.take());
        // Must stop the test on failure, since value - 1 is used as an index into names below. A
        // draw of 3 picks "Three" and expects a line ending in --> "Three" (3).
        ASSERT_TRUE(value >= 1 && value <= 3) << value;
        seen.insert(value);
        EXPECT_TRUE(text.contains(
            lineOf(choice, QStringLiteral("\"%1\" --> \"%2\" (%3)").arg(before, names.at(int(value) - 1)).arg(value))))
            << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("RANDOM TEST")), 1) << text.toStdString();
    }
    EXPECT_GT(seen.size(), 1u) << "the choice is drawn";
}

TEST_F(RandomLeafKindsTest, anEnumerableLeafWhoseRangeRefusesEveryChoiceLogsOnceAndEndsTheStep)
{
    auto* choice = alone<RefusedChoiceRow>(QStringLiteral("refused"), 2u);
    QString before;
    {
        Transaction guard;
        before = choice->contentsString();
    }
    const QString text = testOnce(choice);
    // A single line shows that a choice with nothing to draw ends the step, unlike a leaf of an
    // unsuitable type, which leads to further tries.
    EXPECT_EQ(text.count(QStringLiteral("RANDOM TEST")), 1) << "no other leaf tried: " << text.toStdString();
    EXPECT_TRUE(
        text.contains(lineOf(choice, QStringLiteral("\"%1\": CANNOT TEST, choiceList all filtered out").arg(before))))
        << text.toStdString();
    Transaction guard;
    EXPECT_EQ(choice->value().toUInt(), 2u);
}

TEST_F(RandomLeafKindsTest, aLeafOfAnotherTypeLogsCannotTestForEachOfTheFifteenChildrenTried)
{
    auto* point = alone<PointRow>(QStringLiteral("point"));
    const QString text = testOnce(point);
    // The branch has one leaf, so all fifteen tries land on it and the same line must appear
    // fifteen times.
    EXPECT_EQ(text.count(lineOf(point, QStringLiteral("CANNOT TEST (not a numerical, string or enumerable type)"))), 15)
        << text.toStdString();
    Transaction guard;
    EXPECT_EQ(point->contentsString(), zor::datatype::Point(1, 2, 3).toString());
}

TEST_F(RandomLeafKindsTest, inPlayOnlyLeavesEnabledInPlayChange)
{
    setState(zor::enums::UserState::PLAY);
    const struct
    {
        int flags;
        bool changes;
    } cases[] = {
        {Param::WP_PLAYMODE_ENABLED, true},
        {Param::WP_ALWAYS_ENABLED, true},
        {Param::WP_PAUSEMODE_ENABLED | Param::WP_RECMODE_ENABLED | Param::WP_UNLOCKED, false},
        {0, false},
    };
    for (const auto& c : cases) {
        row->flags = c.flags;
        // Seeding again for each case gives all flag sets the same draws, so a different outcome
        // comes from the flags.
        MainWindowDbg::seedRandom(11);
        bool changed = false;
        // One draw may happen to give 50 again, so up to ten are made and the first change ends
        // the loop. A leaf that must not change has to withstand all ten.
        for (int i = 0; i < 10 && !changed; ++i)
            changed = valueAfterTest(50) != 50.0;
        EXPECT_EQ(changed, c.changes) << c.flags;
    }
    // Puts the file back to Stop before TearDown removes the branch.
    setState(zor::enums::UserState::STOP);
}
