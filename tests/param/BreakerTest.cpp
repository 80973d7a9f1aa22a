// Breakers: one-shot latches that collapse notifications until their consumer resets them.
#include "param/Breaker.h"

#include "param/leaf/LeafInput.h"
#include "param/LeafTestKit.h"
#include "param/OutputTestKit.h"
#include "param/ValueChangedBreaker.h"

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::param;
using zor::param::leaftest::AffectedCounter;
using zor::param::outputtest::NotifiedCounter;

namespace {

using LengthInput = LeafInput<datatype::Length>;
using TextInput = LeafInput<BaseType<QString>>;

// A consumer's breaker outside the tree, watching two inputs, with a dependent after it.
class BreakerTest : public ::testing::Test
{
protected:
    // Members are destroyed in reverse order, so the breaker and its dependent go before root and
    // the inputs below it.
    Param root{nullptr, QStringLiteral("root")};
    LengthInput* a = new LengthInput(&root, QStringLiteral("a"), datatype::Length(1.0));
    LengthInput* b = new LengthInput(&root, QStringLiteral("b"), datatype::Length(2.0));
    Breaker breaker{nullptr, QStringLiteral("breaker"), false};
    NotifiedCounter after{nullptr, QStringLiteral("after")};

    void SetUp() override
    {
        // The chain is a and b, then breaker, then after: a change of an input can reach the
        // counter only by passing through the breaker.
        breaker.addDependency(a);
        breaker.addDependency(b);
        after.addDependency(&breaker);
    }
    bool tripped() const { return breaker.get().value(); }
};

} // namespace

TEST_F(BreakerTest, tripsOnceAndPassesOneNotificationOn)
{
    AffectedCounter emitted(breaker);
    {
        Transaction guard;
        // Three changes on two inputs, but only the first finds the breaker at false. The other
        // two stop there, so after.count is 1 and not 3.
        a->setValue(datatype::Length(5.0));
        b->setValue(datatype::Length(6.0));
        a->setValue(datatype::Length(7.0));
        EXPECT_TRUE(tripped());
        EXPECT_EQ(after.count, 1);
    }
    EXPECT_EQ(emitted.count, 1);
    a->setValue(datatype::Length(8.0));
    EXPECT_EQ(after.count, 1) << "a tripped breaker swallows everything";
    EXPECT_EQ(emitted.count, 1);
}

TEST_F(BreakerTest, resetIsSilentButResetAndTripInOneTransactionSignals)
{
    // This first trip accounts for the one notification that after still shows below the reset.
    a->setValue(datatype::Length(5.0));
    ASSERT_TRUE(tripped());
    AffectedCounter emitted(breaker);
    {
        Transaction guard;
        // The answer tells whether the value changed: true to false does, while the second reset
        // finds false already there and answers false.
        EXPECT_TRUE(breaker.setValue(BaseType<bool>(false)));
        EXPECT_TRUE(breaker.isAffected());
        EXPECT_FALSE(breaker.setValue(BaseType<bool>(false)));
    }
    EXPECT_EQ(after.count, 1) << "the reset told nobody";
    EXPECT_EQ(emitted.count, 0);

    // The silent reset did arm the breaker again: the next change trips it, which brings emitted
    // to 1 and after to 2.
    a->setValue(datatype::Length(6.0));
    ASSERT_TRUE(tripped());
    EXPECT_EQ(emitted.count, 1);
    {
        Transaction guard;
        // The value goes from true to false and back to true, so it ends where it began. It still
        // counts as a signal, because the consumer has taken the first one: emitted goes from 1 to
        // 2 and after from 2 to 3.
        EXPECT_TRUE(breaker.setValue(BaseType<bool>(false)));
        a->setValue(datatype::Length(4.0));
        EXPECT_TRUE(tripped());
    }
    EXPECT_EQ(emitted.count, 2);
    EXPECT_EQ(after.count, 3);
}

TEST_F(BreakerTest, lockedBreakerIsNotTrippedButCanBeReset)
{
    // The lock closes both ways to true, the notification from a dependency and a direct
    // setValue(true), and nothing is passed on to after.
    breaker.setLockState(Param::LOCKED);
    a->setValue(datatype::Length(5.0));
    EXPECT_FALSE(tripped());
    EXPECT_FALSE(breaker.setValue(BaseType<bool>(true)));
    EXPECT_EQ(after.count, 0);

    breaker.setLockState(Param::NOT_SET);
    // The input took 5.0 while the breaker was locked, so it needs another length here to send a
    // new notification.
    a->setValue(datatype::Length(6.0));
    EXPECT_TRUE(tripped());
    breaker.setLockState(Param::LOCKED);
    // The lock stops only the tripping: a consumer can still clear a breaker that has tripped.
    EXPECT_TRUE(breaker.setValue(BaseType<bool>(false)));
    EXPECT_FALSE(tripped());
}

TEST_F(BreakerTest, cancelRestoresTheCommittedState)
{
    {
        Transaction guard;
        a->setValue(datatype::Length(5.0));
        EXPECT_TRUE(tripped());
        // Takes back the length as well as the trip it caused. That is why the same 5.0 is a
        // change again below and can trip the breaker a second time.
        Transaction::cancel();
    }
    EXPECT_FALSE(tripped());
    a->setValue(datatype::Length(5.0));
    ASSERT_TRUE(tripped());
    {
        Transaction guard;
        // The opposite direction: a cancelled reset leaves the breaker tripped, so the consumer
        // does not lose the signal.
        breaker.setValue(BaseType<bool>(false));
        Transaction::cancel();
    }
    EXPECT_TRUE(tripped());
}

TEST(BreakerKindTest, namesAndKind)
{
    // The last argument is the starting value: true here, false in the fixture above.
    Breaker breaker(nullptr, QStringLiteral("b"), true);
    EXPECT_TRUE(breaker.get().value());
    EXPECT_EQ(breaker.type(), Param::LEAF);
    EXPECT_EQ(breaker.leafType(), Leaf::RunTimeInput);
    EXPECT_FALSE(breaker.isStored());
    EXPECT_EQ(breaker.uiLeaf(), &breaker);
    EXPECT_EQ(breaker.typeName(), QStringLiteral("param::Breaker"));
    EXPECT_EQ(breaker.typePath(), QStringLiteral("[QObject][Param][param::Leaf][param::LeafT<BaseType<bool> >]"
                                                 "[param::LeafRTInput<BaseType<bool> >][param::Breaker]"));
    ValueChangedBreaker changed(nullptr, QStringLiteral("c"));
    EXPECT_EQ(changed.typeName(), QStringLiteral("param::ValueChangedBreaker"));
    EXPECT_EQ(changed.typePath(), Breaker::staticTypePath() + QStringLiteral("[param::ValueChangedBreaker]"));
}

namespace {

// A value-changed breaker watching a text, a length and a group that is no leaf.
class ValueChangedBreakerTest : public ::testing::Test
{
protected:
    Param root{nullptr, QStringLiteral("root")};
    TextInput* text = new TextInput(&root, QStringLiteral("text"), QStringLiteral("one"));
    LengthInput* length = new LengthInput(&root, QStringLiteral("length"), datatype::Length(1.0));
    NotifiedCounter* group = new NotifiedCounter(&root, QStringLiteral("group"));
    ValueChangedBreaker breaker{nullptr, QStringLiteral("breaker")};

    void SetUp() override
    {
        breaker.addDependency(text);
        breaker.addDependency(length);
        breaker.addDependency(group);
    }
    bool tripped() const { return breaker.get().value(); }
    // Notifies the dependents of p without touching its value: the new stamp makes p look modified
    // and markAffected() passes that on. The tests need this to tell a mere notification from a
    // changed text.
    void announce(Param* p)
    {
        Transaction guard;
        p->setModificationStamp(Param::nextModificationStamp());
        p->markAffected(false);
    }
};

} // namespace

TEST_F(ValueChangedBreakerTest, startsTrippedAndTripsOnlyOnChangedLeafTexts)
{
    EXPECT_TRUE(tripped());
    // The reset also records the current texts of the dependencies, and later notifications are
    // judged against that record.
    EXPECT_TRUE(breaker.setValue(BaseType<bool>(false)));

    announce(text);
    announce(length);
    EXPECT_FALSE(tripped()) << "announced, but the texts are the same";
    announce(group);
    EXPECT_FALSE(tripped()) << "a non-leaf dependency never trips it";

    text->setValue(BaseType<QString>(QStringLiteral("two")));
    EXPECT_TRUE(tripped());
}

TEST_F(ValueChangedBreakerTest, dependencyAddedAfterTheResetTripsItAtTheNextNotification)
{
    breaker.setValue(BaseType<bool>(false));
    // A local with root as its parent: it is destroyed when the test body ends, before the
    // fixture's root, and so is not deleted twice.
    LengthInput late(&root, QStringLiteral("late"), datatype::Length(3.0));
    // Adding a dependency compares nothing yet. The next notification does, even one from the
    // unchanged group, and finds a text for late that the reset never recorded.
    breaker.addDependency(&late);
    EXPECT_FALSE(tripped());
    announce(group);
    EXPECT_TRUE(tripped());
}

TEST_F(ValueChangedBreakerTest, resettingAnArmedBreakerRefreshesTheTexts)
{
    breaker.setValue(BaseType<bool>(false));
    {
        Transaction guard;
        // Changed and reset in one go: the reset records the new text.
        length->setValue(datatype::Length(2.0));
        EXPECT_TRUE(tripped());
    }
    // Records the text of 2.0, so the announcement that follows finds no difference.
    EXPECT_TRUE(breaker.setValue(BaseType<bool>(false)));
    announce(length);
    EXPECT_FALSE(tripped());

    // Armed already: false is answered, but the new text is recorded.
    {
        Transaction guard;
        // The lock lets length move on to 3.0 while the breaker stays false. Only so can the later
        // reset meet an armed breaker whose recorded text is out of date.
        breaker.setLockState(Param::LOCKED);
        length->setValue(datatype::Length(3.0)); // a locked breaker does not trip
        breaker.setLockState(Param::NOT_SET);
        EXPECT_FALSE(breaker.setValue(BaseType<bool>(false)));
    }
    // This would trip if the record still held the text of 2.0.
    announce(length);
    EXPECT_FALSE(tripped());
    length->setValue(datatype::Length(4.0));
    EXPECT_TRUE(tripped());
}

TEST_F(ValueChangedBreakerTest, removedDependencyStaysInTheSnapshot)
{
    breaker.setValue(BaseType<bool>(false));
    // Nothing but the set of dependencies differs from the record, and the unchanged text is
    // enough to start the comparison.
    breaker.removeDependency(group);
    announce(text);
    EXPECT_TRUE(tripped()) << "the fresh texts lack an entry the recorded ones have";
}
