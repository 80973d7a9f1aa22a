/*
 * Checks the ways of writing a leaf, as typed value, text, variant or UI text, and what a write
 * does to the stamp, the affected mark and the committed value. Where a test holds a Transaction
 * open, the write stays pending and the state in between can be read. Without one, the write is
 * committed or cancelled before setValue() returns. The result of setValue() tells whether the
 * leaf took a new value, not whether that value passed validation.
 */
#include "param/LeafTestKit.h"

#include "param/leaf/LeafT.h"
#include "param/Transaction.h"

#include <QDateTime>
#include <QSize>
#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zor;
using namespace zor::param;
using zor::param::leaftest::AffectedCounter;

namespace {

using LengthLeaf = LeafT<datatype::Length>;
using TextLeaf = LeafT<BaseType<QString>>;
using IntLeaf = LeafT<BaseType<int>>;
using UnsignedLeaf = LeafT<BaseType<unsigned int>>;
using BoolLeaf = LeafT<BaseType<bool>>;

// Records every typed write, whatever form the value came in.
class RecordingLeaf : public LeafT<datatype::Gain>
{
public:
    using LeafT::LeafT;
    using LeafT::setValue;
    // Counts before it calls the base, so a write that changes nothing would count as well. The
    // using-declaration for setValue is needed because this override would otherwise hide the
    // overload taking a variant.
    bool setValue(const datatype::Gain& value) override
    {
        ++writes;
        return LeafT::setValue(value);
    }
    int writes = 0;
};

} // namespace

// Writes the held value 5.0 in three forms. All are turned into the typed value before they are
// compared, so none of them marks the leaf or takes a new stamp.
TEST(LeafWriteTest, equalValueIsNoChangeAndKeepsTheStamp)
{
    Transaction guard;
    LengthLeaf leaf(nullptr, QStringLiteral("length"), datatype::Length(5.0));
    const quint64 stamp = leaf.lastModified(false, false);
    EXPECT_FALSE(leaf.setValue(datatype::Length(5.0)));
    EXPECT_FALSE(leaf.isAffected());
    EXPECT_EQ(leaf.lastModified(false, false), stamp);
    EXPECT_FALSE(leaf.fromString(QStringLiteral("5")));
    EXPECT_FALSE(leaf.setValue(QVariant(5.0)));
    EXPECT_FALSE(leaf.isAffected());
}

// A leaf without a lock state of its own follows its parent, so locking the root is enough to
// refuse the first three writes.
TEST(LeafWriteTest, lockedLeafRefusesEveryForm)
{
    Param root(nullptr, QStringLiteral("root"));
    IntLeaf leaf(&root, QStringLiteral("count"), BaseType<int>(1));
    root.setLockState(Param::LOCKED);
    EXPECT_FALSE(leaf.setValue(BaseType<int>(2)));
    EXPECT_FALSE(leaf.fromString(QStringLiteral("3")));
    EXPECT_FALSE(leaf.setValue(QVariant(4)));
    EXPECT_EQ(leaf.get().value(), 1);

    leaf.setLockState(Param::UNLOCKED);
    EXPECT_TRUE(leaf.setValue(BaseType<int>(2))) << "its own state wins over the parent's";
    EXPECT_EQ(leaf.get().value(), 2);

    leaf.setLockState(Param::LOCKED);
    {
        // The inner block ends the transaction and with it the exemption from the lock. The 3
        // written inside is kept, the 4 written afterwards is refused.
        Transaction guard;
        leaf.unlockForCurrentTransaction();
        EXPECT_TRUE(leaf.setValue(BaseType<int>(3)));
    }
    EXPECT_FALSE(leaf.setValue(BaseType<int>(4))) << "unlocked for that transaction only";
    EXPECT_EQ(leaf.get().value(), 3);
}

TEST(LeafWriteTest, writingBackWithinOneTransactionStampsTwiceAndSignalsOnce)
{
    // The leaf is made before the transaction opens, so 1.0 is the committed value that
    // oldValueString() still gives after both writes.
    LengthLeaf leaf(nullptr, QStringLiteral("length"), datatype::Length(1.0));
    AffectedCounter counter(leaf);
    quint64 first = 0;
    quint64 second = 0;
    {
        Transaction guard;
        const quint64 before = leaf.lastModified(false, false);
        EXPECT_TRUE(leaf.setValue(datatype::Length(2.0)));
        first = leaf.lastModified(false, false);
        EXPECT_TRUE(leaf.setValue(datatype::Length(1.0))) << "compared with the current value, not the committed one";
        second = leaf.lastModified(false, false);
        EXPECT_GT(first, before);
        EXPECT_GT(second, first);
        EXPECT_TRUE(leaf.isAffected());
        EXPECT_EQ(leaf.oldValueString(), QStringLiteral("1"));
    }
    // Both writes took a stamp, but the signal comes once, at the commit, and it comes even though
    // the value is back at 1.0.
    EXPECT_EQ(counter.count, 1);
    EXPECT_FALSE(leaf.isAffected());
    EXPECT_EQ(leaf.get().value(), 1.0);
}

// With no transaction open, the write of 400 is validated and undone within setValue(). The caller
// sees true as the result, yet reads 10 afterwards, and the counter gets no signal. Code that
// needs to know the outcome has to read the value back.
TEST(LeafWriteTest, outOfRangeWriteAtOutermostLevelEndsCancelled)
{
    LeafT<datatype::Angle> leaf(nullptr, QStringLiteral("angle"), datatype::Angle(10.0));
    AffectedCounter counter(leaf);
    const quint64 stamp = leaf.lastModified(false, false);
    EXPECT_TRUE(leaf.setValue(datatype::Angle(400.0))) << "the write itself makes no range check";
    EXPECT_EQ(leaf.get().value(), 10.0);
    EXPECT_EQ(leaf.toString(), leaf.oldValueString());
    EXPECT_EQ(counter.count, 0);
    EXPECT_FALSE(leaf.isAffected());
    EXPECT_GT(leaf.lastModified(false, false), stamp) << "the restore takes a stamp of its own";
}

// The write is committed at once, so the old value is already "WORD": oldValueString() means the
// last committed value, not the one before the last write.
TEST(LeafWriteTest, commitMakesTheValueTheCommittedOne)
{
    TextLeaf leaf(nullptr, QStringLiteral("name"), BaseType<QString>(QStringLiteral("word")));
    AffectedCounter counter(leaf);
    EXPECT_TRUE(leaf.setValue("WORD")) << "texts compare case-sensitively";
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(leaf.oldValueString(), QStringLiteral("WORD"));
    EXPECT_TRUE(leaf == BaseType<QString>(QStringLiteral("WORD")));
}

// There is nothing to restore, so no stamp is taken. A rollback after a real change does take one,
// as the cancelled write of 400 shows.
TEST(LeafWriteTest, rollbackOfAnUntouchedLeafChangesNothing)
{
    Transaction guard;
    IntLeaf leaf(nullptr, QStringLiteral("count"), BaseType<int>(7));
    const quint64 stamp = leaf.lastModified(false, false);
    leaf.rollback();
    EXPECT_EQ(leaf.get().value(), 7);
    EXPECT_EQ(leaf.lastModified(false, false), stamp);
}

TEST(LeafWriteTest, realValuesWithinTheToleranceAreNoChange)
{
    struct Case
    {
        double held;
        double written;
        bool changed;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The limit is 1e-9: from 0.0 a step of 1e-9 is no change, one of 2e-9 is. NaN differs even
    // from itself. Writing infinity over infinity counts as a change as well, which fits a test on
    // the difference, since inf - inf is NaN.
    const Case cases[] = {
        {1.0, 1.0 + 1e-10, false}, {0.0, 1e-9, false}, {0.0, 2e-9, true}, {5.0, 5.0000000004, false},
        {0.0, nan, true},          {nan, nan, true},   {inf, inf, true},  {1.0, 1.1, true},
    };
    for (const Case& c : cases) {
        Transaction guard;
        LeafT<datatype::Double> leaf(nullptr, QStringLiteral("d"), datatype::Double(c.held));
        EXPECT_EQ(leaf.setValue(datatype::Double(c.written)), c.changed) << c.held << " <- " << c.written;
        // If a write within the tolerance replaced the stored value, a series of tiny steps could
        // move it far without a single change being reported.
        if (!c.changed) {
            EXPECT_EQ(leaf.get().value(), c.held) << "the stored value stays exactly as it was";
        }
    }
}

// The tolerance for reals does not reach into points: a difference of 1e-12 in z is a change,
// though it would be none for a Double leaf. A date leaf made without a value holds an invalid
// date-time, so writing another invalid one changes nothing.
TEST(LeafWriteTest, wholeNumbersAndPointsCompareExactly)
{
    Transaction guard;
    LeafT<datatype::IntegerIndex> index(nullptr, QStringLiteral("i"), datatype::IntegerIndex(5));
    EXPECT_FALSE(index.setValue(datatype::IntegerIndex(5)));
    EXPECT_TRUE(index.setValue(datatype::IntegerIndex(6)));
    LeafT<datatype::Point> point(nullptr, QStringLiteral("p"), datatype::Point(1, 2, 3));
    EXPECT_FALSE(point.setValue(datatype::Point(1, 2, 3)));
    EXPECT_TRUE(point.setValue(datatype::Point(1, 2, 3 + 1e-12)));
    LeafT<datatype::DateTime> date(nullptr, QStringLiteral("d"));
    EXPECT_FALSE(date.setValue(datatype::DateTime(QDateTime())));
}

// A subclass that overrides the typed setter relies on this: text, variant and UI text all pass
// through it, once per write. The three writes use different values, 3, 4 and 5, so that each is a
// real change.
TEST(LeafWriteTest, everyFormEndsInTheTypedSetter)
{
    Transaction guard;
    RecordingLeaf leaf(nullptr, QStringLiteral("gain"));
    EXPECT_TRUE(leaf.fromString(QStringLiteral("3")));
    EXPECT_TRUE(leaf.setValue(QVariant(4.0)));
    leaf.fromUiString(QStringLiteral("5"));
    EXPECT_EQ(leaf.writes, 3);
    EXPECT_EQ(leaf.get().value(), 5.0);
}

// A variant that cannot be converted must leave the leaf as it was, rather than write the zero
// that a failed conversion yields. The count therefore still reads 3 after three refusals.
TEST(LeafWriteTest, variantThatDoesNotConvertIsRefused)
{
    Transaction guard;
    UnsignedLeaf count(nullptr, QStringLiteral("count"), BaseType<unsigned int>(3));
    EXPECT_FALSE(count.setValue(QVariant(QStringLiteral("abc"))));
    EXPECT_FALSE(count.setValue(QVariant()));
    EXPECT_FALSE(count.setValue(QVariant(QDateTime::currentDateTime())));
    EXPECT_EQ(count.get().value(), 3u);
    EXPECT_FALSE(count.isAffected());
    EXPECT_TRUE(count.setValue(QVariant(QStringLiteral("12"))));
    EXPECT_EQ(count.get().value(), 12u);

    LengthLeaf length(nullptr, QStringLiteral("length"), datatype::Length(1.0));
    // A decimal comma is not read as a number, so "1,5" does not end up as 1 or 15.
    EXPECT_FALSE(length.setValue(QVariant(QStringLiteral("1,5"))));
    EXPECT_FALSE(length.setValue(QVariant()));
    EXPECT_TRUE(length.setValue(QVariant(12.5)));
    EXPECT_EQ(length.get().value(), 12.5);

    TextLeaf text(nullptr, QStringLiteral("text"));
    EXPECT_TRUE(text.setValue(QVariant(5)));
    EXPECT_EQ(text.toString(), QStringLiteral("5"));
    // A number has a text form and is taken as "5" above, but a QSize has none and is refused.
    EXPECT_FALSE(text.setValue(QVariant(QSize(1, 2))));

    BoolLeaf flag(nullptr, QStringLiteral("flag"));
    // The variant's own conversion to bool decides here, which takes a text such as "yes" as true.
    // It is not a match with the choice name "Yes".
    EXPECT_TRUE(flag.setValue(QVariant(QStringLiteral("yes"))));
    EXPECT_TRUE(flag.get().value());
}

// A bool leaf looks the text up among the names of its choices. A text leaf takes the same word as
// plain content, with the blanks around it kept.
TEST(LeafWriteTest, uiTextPicksTheChoiceByName)
{
    Transaction guard;
    BoolLeaf flag(nullptr, QStringLiteral("flag"));
    flag.fromUiString(QStringLiteral("Yes"));
    EXPECT_TRUE(flag.get().value());
    flag.fromUiString(QStringLiteral("No"));
    EXPECT_FALSE(flag.get().value());
    TextLeaf text(nullptr, QStringLiteral("text"));
    text.fromUiString(QStringLiteral(" Yes "));
    EXPECT_EQ(text.toString(), QStringLiteral(" Yes "));
}

// A leaf waiting for deletion still takes values and stamps, but the transaction does not list it
// as affected.
TEST(LeafWriteTest, leafOnDeathRowTakesTheValueButIsNotMarked)
{
    Transaction guard;
    LengthLeaf leaf(nullptr, QStringLiteral("length"));
    leaf.putOnDeathRow();
    const quint64 stamp = leaf.lastModified(false, false);
    EXPECT_TRUE(leaf.setValue(datatype::Length(3.0)));
    EXPECT_GT(leaf.lastModified(false, false), stamp);
    EXPECT_FALSE(leaf.isAffected());
    EXPECT_FALSE(Transaction::isAffected(&leaf));
    // The leaf is taken off death row again before it goes out of scope, which happens before the
    // guard ends.
    leaf.leaveDeathRow();
}

// Callers can use uiLeaf() without a null check: with no companion it returns the leaf itself,
// also when called through a const Leaf. Asking for it creates no child.
TEST(LeafWriteTest, leafWithoutCompanionIsItsOwnUiLeaf)
{
    Transaction guard;
    LeafT<datatype::Velocity> leaf(nullptr, QStringLiteral("speed"));
    EXPECT_EQ(leaf.uiLeaf(), &leaf);
    EXPECT_EQ(static_cast<const Leaf&>(leaf).uiLeaf(), &leaf);
    EXPECT_TRUE(leaf.children().isEmpty());
}
