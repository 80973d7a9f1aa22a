// The computed leaf: lazy recalculation, refused writes, transactions and its inputs.
#include "param/leaf/LeafOutput.h"

#include "param/leaf/LeafInput.h"
#include "param/LeafTestKit.h"
#include "param/OutputTestKit.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <functional>

using namespace zor;
using namespace zor::param;
using zor::param::leaftest::AffectedCounter;
using zor::param::leaftest::ErrorLog;
using namespace zor::param::outputtest;

namespace {

using LengthInput = LeafInput<datatype::Length>;

// Each test gets a fresh graph in which doubled computes twice the value of input, so the leaf
// reads 2.0 until a test changes something. SetUp leaves the leaf computed once and clean, and the
// expected calculation counts below start from that one.
class LeafOutputTest : public ::testing::Test
{
protected:
    // Declared first on purpose: input takes the address of journal and of root while it is being
    // constructed, and members are destroyed in reverse order, so the journal outlives the root.
    QStringList journal;
    Param root{nullptr, QStringLiteral("root")};
    JournalLength* input = new JournalLength(&root, QStringLiteral("input"), 1.0, &journal);
    // Null until SetUp, because the leaf has to be built while a transaction is open and a member
    // initializer has none.
    DoubledLength* doubled = nullptr;

    // Built in a transaction, as owners build theirs: its validation has computed the leaf once when it closed.
    void SetUp() override
    {
        Transaction guard;
        doubled = new DoubledLength(&root, QStringLiteral("doubled"), input, &journal);
    }
};

// A computed leaf of any value type that holds what a test puts in it.
template <class T>
class Fixed : public LeafOutput<T>
{
public:
    using LeafOutput<T>::LeafOutput;
    // Reports success without touching the value, so the refusal cases can use any value type
    // without an input to compute from.
    bool recalculate() const override { return true; }
};

// Counts occurrences that do not overlap, since the search resumes behind the last match: "aa" is
// found twice in "aaaa". The part must not be empty, or the position would never advance.
int countOf(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

} // namespace

TEST(LeafOutputReadTest, newLeafRecalculatesOnceAtItsFirstRead)
{
    Param root(nullptr, QStringLiteral("root"));
    LengthInput input(&root, QStringLiteral("input"), datatype::Length(1.0));
    // Stays open for the whole test, because the validation at its close would compute the leaf
    // and spoil the count of 0 below. As it is declared before the leaf, it also closes after the
    // leaf is gone.
    Transaction guard;
    DoubledLength doubled(&root, QStringLiteral("doubled"), &input);
    EXPECT_TRUE(doubled.isDirty());
    EXPECT_TRUE(doubled.isAffected());
    EXPECT_EQ(doubled.calculations, 0);
    EXPECT_EQ(doubled.get().value(), 2.0);
    EXPECT_EQ(doubled.calculations, 1);
    EXPECT_FALSE(doubled.isDirty());
    // The second read and the text form both use the value kept by the first read, so the count
    // stays at 1.
    EXPECT_EQ(doubled.get().value(), 2.0);
    EXPECT_EQ(doubled.toString(), QStringLiteral("2"));
    EXPECT_EQ(doubled.calculations, 1);
}

TEST(LeafOutputReadTest, firstReadBeforeAnySuccessGivesZero)
{
    Param root(nullptr, QStringLiteral("root"));
    LengthInput input(&root, QStringLiteral("input"), datatype::Length(1.0));
    Transaction guard;
    DoubledLength doubled(&root, QStringLiteral("doubled"), &input);
    // With no earlier success there is no good value to fall back on, so the read yields the
    // type's zero and not the 2.0 that the input would give.
    doubled.fails = true;
    EXPECT_EQ(doubled.get().value(), 0.0);
    // A failed attempt does not count as computed: the leaf stays dirty and will try again.
    EXPECT_TRUE(doubled.isDirty());
    doubled.fails = false;
}

TEST_F(LeafOutputTest, failedRecalculationKeepsTheLastGoodValueAndIsRetried)
{
    EXPECT_EQ(doubled->get().value(), 2.0);
    // Takes effect at the next recalculation. The leaf is clean at this point, so its kept 2.0 is
    // the last good value.
    doubled->fails = true;
    {
        Transaction guard;
        input->setValue(datatype::Length(4.0));
        EXPECT_EQ(doubled->get().value(), 2.0);
        EXPECT_EQ(doubled->get().value(), 2.0);
        // One calculation comes from SetUp and one from each of the two failed reads. The read
        // before the transaction added none, as the leaf was clean.
        EXPECT_EQ(doubled->calculations, 3);
        EXPECT_TRUE(doubled->isDirty());
        // Has to be switched back before the guard closes, so that the validation at the close can
        // compute 8.0 from the input's 4.0.
        doubled->fails = false;
    }
    EXPECT_EQ(doubled->get().value(), 8.0);
    EXPECT_FALSE(doubled->isDirty());
}

TEST_F(LeafOutputTest, changeOfAnInputInvalidatesAndNotifiesDependents)
{
    doubled->get();
    NotifiedCounter after(&root, QStringLiteral("after"));
    after.addDependency(doubled);
    const quint64 before = doubled->lastModified(false, false);
    {
        // Holding the transaction open keeps the intermediate state visible; the validation at its
        // close would read the leaf and make it clean again.
        Transaction guard;
        input->setValue(datatype::Length(3.0));
        EXPECT_TRUE(doubled->isDirty());
        EXPECT_TRUE(doubled->isAffected());
        // The stamp moves as soon as the leaf becomes dirty, before any new value exists. Whoever
        // compares stamps therefore sees the change without forcing a calculation.
        EXPECT_GT(doubled->lastModified(false, false), before);
        EXPECT_EQ(after.count, 1);
        EXPECT_EQ(doubled->calculations, 1) << "nothing is recalculated on the way";
    }
    EXPECT_EQ(doubled->get().value(), 6.0);
}

// The input announces a change although its stamp is no newer than the watcher's. The watcher sits
// between the input and the leaf and passes on newer inputs, so a bare announcement costs no
// recalculation.
TEST_F(LeafOutputTest, inputThatIsNotNewerThanTheWatcherDoesNotInvalidate)
{
    doubled->get();
    {
        Transaction guard;
        input->markAffected(false); // unchanged since the watcher was built
    }
    EXPECT_FALSE(doubled->isDirty());
}

TEST_F(LeafOutputTest, refusesEveryWriteWithOneErrorLineAndChangesNothing)
{
    doubled->get();
    const quint64 stamp = doubled->lastModified(false, false);
    // The part of the log line that follows the leaf's path. The value appears as 12.5 whichever
    // way the write came in, so one text serves the typed, the variant and the string write.
    const std::string line = ".param::LeafOutput<datatype::Length>::setValue(12.5) called!";
    ErrorLog log;
    EXPECT_FALSE(doubled->setValue(datatype::Length(12.5)));
    EXPECT_FALSE(doubled->setValue(QVariant(12.5)));
    EXPECT_FALSE(doubled->fromString(QStringLiteral("12.5")));
    const std::string text = log.take();
    // Three refused writes must give three lines. The line break in the searched text also makes
    // sure that nothing follows the message.
    EXPECT_EQ(countOf(text, "/doubled" + line + "\n"), 3) << text;
    EXPECT_EQ(doubled->get().value(), 2.0);
    // An unmoved stamp matters as much as the unmoved value: a newer one would make dependents
    // treat the refused write as a change.
    EXPECT_EQ(doubled->lastModified(false, false), stamp);
    EXPECT_FALSE(doubled->isDirty());
    EXPECT_FALSE(doubled->isAffected());
}

TEST(LeafOutputRefusalTest, refusedValueIsWrittenInTheTypesTextForm)
{
    struct Case
    {
        // Builds a leaf under the given parent, writes to it and returns the result of the write.
        // The leaf is a temporary, so it is gone again when the function returns.
        std::function<bool(Param*)> write;
        // The end of the log line, starting at the leaf's own name; whatever the log puts before
        // it is not compared.
        std::string expected;
    };
    const Case cases[] = {
        {[](Param* p) { return Fixed<BaseType<bool>>(p, QStringLiteral("x")).setValue(BaseType<bool>(true)); },
         "/x.param::LeafOutput<BaseType<bool> >::setValue(true) called!"},
        {[](Param* p) {
             return Fixed<BaseType<QString>>(p, QStringLiteral("x")).setValue(BaseType<QString>(QStringLiteral("a b")));
         },
         "/x.param::LeafOutput<BaseType<QString> >::setValue(a b) called!"},
        {[](Param* p) {
             // Larger than the greatest signed 32-bit value, 2147483647, so a conversion by way of
             // int would show up as a wrong number.
             return Fixed<BaseType<unsigned int>>(p, QStringLiteral("x")).setValue(BaseType<unsigned int>(4000000000u));
         },
         "/x.param::LeafOutput<BaseType<unsigned int> >::setValue(4000000000) called!"},
        {[](Param* p) {
             return Fixed<datatype::IntegerIndex>(p, QStringLiteral("x")).setValue(datatype::IntegerIndex(-3));
         },
         "/x.param::LeafOutput<datatype::IntegerIndex>::setValue(-3) called!"},
        {[](Param* p) {
             // The time is built in UTC, so the logged hour does not depend on the time zone of
             // the machine. The text itself carries no zone.
             return Fixed<datatype::DateTime>(p, QStringLiteral("x"))
                 .setValue(datatype::DateTime(QDateTime(QDate(2020, 2, 3), QTime(4, 5, 6), Qt::UTC)));
         },
         "/x.param::LeafOutput<datatype::DateTime>::setValue(2020-02-03 04:05:06) called!"},
        {[](Param* p) {
             // Coordinates are joined by commas without blanks, and whole numbers lose their
             // decimals: -2.0 becomes -2.
             return Fixed<datatype::Point>(p, QStringLiteral("x")).setValue(datatype::Point(1.5, -2.0, 3.0));
         },
         "/x.param::LeafOutput<datatype::Point>::setValue(1.5,-2,3) called!"},
        {[](Param* p) { return Fixed<datatype::Gain>(p, QStringLiteral("x")).setValue(datatype::Gain(-12.25)); },
         "/x.param::LeafOutput<datatype::Gain>::setValue(-12.25) called!"},
        {[](Param* p) {
             using Trigger = EnumValueOf<enums::Encoder::Trigger>;
             // This value is logged as the enum's type name and number, marked BAD, where the two
             // enum cases below give a readable text.
             return Fixed<Trigger>(p, QStringLiteral("x")).setValue(Trigger(enums::Encoder::Trigger::E(2)));
         },
         "/x.param::LeafOutput<Enum<enums::Encoder::Trigger::E, (enums::Encoder::Trigger::E)2, "
         "&enums::Encoder::Trigger::strings> >"
         "::setValue(enums::Encoder::Trigger::E::2(BAD)) called!"},
        {[](Param* p) {
             using Mode = EnumValueOf<enums::TravelMode>;
             // The log shows the display text "Half Time", not the enumerator's identifier.
             return Fixed<Mode>(p, QStringLiteral("x")).setValue(Mode(enums::TravelMode::HALF_TIME));
         },
         "/x.param::LeafOutput<Enum<enums::TravelMode::E, (enums::TravelMode::E)4, &enums::TravelMode::strings> >"
         "::setValue(Half Time) called!"},
        {[](Param* p) {
             using Averaging = enums::Scan::Averaging::EClass;
             // Here the value type has a class name of its own, so the message shows that name and
             // not the expanded Enum template of the two cases above.
             return Fixed<Averaging>(p, QStringLiteral("x")).setValue(Averaging(enums::Scan::Averaging::E(1)));
         },
         "/x.param::LeafOutput<enums::Scan::Averaging::EClass>::setValue(over 2) called!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // A new root for each case lets them all use the name x without meeting one another.
        Param root(nullptr, QStringLiteral("root"));
        ErrorLog log;
        EXPECT_FALSE(c.write(&root));
        const std::string text = log.take();
        EXPECT_EQ(countOf(text, c.expected + "\n"), 1) << text;
    }
}

// The object is a DoubledLength, yet the message names the LeafOutput template, so a log search
// for the template's name also finds refusals by derived leaves.
TEST_F(LeafOutputTest, derivedClassIsRefusedUnderTheTemplatesName)
{
    ErrorLog log;
    doubled->setValue(datatype::Length(1.0));
    EXPECT_NE(log.take().find("param::LeafOutput<datatype::Length>::setValue(1)"), std::string::npos);
}

TEST_F(LeafOutputTest, cancelRollsItBackLastAndLeavesItDirty)
{
    EXPECT_EQ(doubled->get().value(), 2.0);
    {
        Transaction guard;
        input->setValue(datatype::Length(5.0));
        // Read inside the transaction on purpose: the leaf now holds 10.0, computed from a 5.0
        // that is about to be taken back.
        EXPECT_EQ(doubled->get().value(), 10.0);
        EXPECT_FALSE(doubled->isDirty());
        Transaction::cancel();
    }
    // The input has to be restored before the leaf that is computed from it. The leaf does not get
    // its old number back as valid; it is left dirty, and the next read computes 2.0 from the
    // restored 1.0.
    EXPECT_EQ(journal, (QStringList{QStringLiteral("rollback:input"), QStringLiteral("rollback:doubled")}));
    EXPECT_TRUE(doubled->isDirty());
    EXPECT_EQ(doubled->get().value(), 2.0) << "follows the restored input";
}

TEST_F(LeafOutputTest, cancelLeavesAnUnaffectedLeafClean)
{
    doubled->get();
    {
        Transaction guard;
        // Nothing connects this input to the doubled leaf, so cancelling its change must not cost
        // the leaf its computed value.
        auto* other = new LengthInput(&root, QStringLiteral("other"), datatype::Length(1.0));
        other->setValue(datatype::Length(2.0));
        Transaction::cancel();
    }
    EXPECT_FALSE(doubled->isDirty());
}

TEST_F(LeafOutputTest, commitSignalsOnceWithoutRecalculating)
{
    doubled->get();
    // Attached after the first read, so it counts just the signals of the transaction below.
    AffectedCounter emitted(*doubled);
    {
        Transaction guard;
        input->setValue(datatype::Length(5.0));
        input->setValue(datatype::Length(6.0));
        // An explicit commit announces the change but does not read the leaf. The count therefore
        // stays at the one calculation from SetUp, and the leaf is still dirty after the guard has
        // closed.
        Transaction::commit();
    }
    // Two writes to the input in one transaction are merged into a single signal.
    EXPECT_EQ(emitted.count, 1);
    EXPECT_EQ(doubled->calculations, 1);
    EXPECT_TRUE(doubled->isDirty());
    EXPECT_EQ(doubled->oldValueString(), QStringLiteral("0")) << "the committed value is never written";
}

TEST_F(LeafOutputTest, addInputWatchesOnlyWhatItDoesNotDependOnAlready)
{
    LengthInput direct(&root, QStringLiteral("direct"), datatype::Length(1.0));
    LengthInput watched(&root, QStringLiteral("watched"), datatype::Length(1.0));
    doubled->addDependency(&direct);
    {
        Transaction guard;
        // The leaf already depends on this input directly, so the call changes nothing. Watching
        // it as well would bring the same change in by two routes.
        doubled->addInput(&direct);
        EXPECT_FALSE(doubled->isDirty());
        EXPECT_FALSE(doubled->isAffected());
        EXPECT_FALSE(doubled->inputWatcher().dependencies().contains(&direct));

        doubled->addInput(&watched);
        EXPECT_TRUE(doubled->inputWatcher().dependencies().contains(&watched));
        // A new input can change the result, so taking it on makes the leaf dirty at once,
        // although no value has changed yet.
        EXPECT_TRUE(doubled->isDirty());
    }
    {
        Transaction guard;
        // A direct input is not filtered by the watcher: even an unchanged one invalidates.
        direct.markAffected(false);
        EXPECT_TRUE(doubled->isDirty());
    }
}

TEST_F(LeafOutputTest, invalidateMakesItDirtyAndTellsTheDependents)
{
    doubled->get();
    NotifiedCounter after(&root, QStringLiteral("after"));
    after.addDependency(doubled);
    {
        Transaction guard;
        // Has the effect of a changed input without one: the leaf gives up its value and its
        // dependent hears of it once, while the input stays as it was.
        doubled->invalidate();
        EXPECT_TRUE(doubled->isDirty());
        EXPECT_EQ(after.count, 1);
    }
}

TEST(LeafOutputKindTest, kindsFlagsAndChildren)
{
    Param root(nullptr, QStringLiteral("root"));
    // A null input is enough here, since the test looks at kind, flags and structure and never
    // asks for the value.
    DoubledLength leaf(&root, QStringLiteral("x"), nullptr);
    EXPECT_EQ(leaf.leafType(), Leaf::Output);
    EXPECT_EQ(leaf.type(), Param::LEAF);
    EXPECT_FALSE(leaf.isStored());
    EXPECT_FALSE(leaf.isUiEnabled());
    EXPECT_EQ(leaf.contentsPrefix(), QStringLiteral("Output:double"));
    // The single child is the watcher, which the leaf creates itself and names after itself. The
    // leaf depends on it, and that is the route by which watched inputs reach the leaf.
    ASSERT_EQ(leaf.children().size(), 1);
    EXPECT_EQ(leaf.children().first()->objectName(), QStringLiteral("inputWatcher_x"));
    EXPECT_TRUE(leaf.dependencies().contains(&leaf.inputWatcher()));
    EXPECT_EQ(leaf.uiLeaf(), &leaf);

    // Without a name the leaf gets a placeholder, but the watcher's name is made from the name as
    // it was passed in and so ends at the underscore.
    DoubledLength unnamed(&root, QString(), nullptr);
    EXPECT_EQ(unnamed.objectName(), QStringLiteral("un-named_object"));
    EXPECT_EQ(unnamed.inputWatcher().objectName(), QStringLiteral("inputWatcher_"));
}

TEST(LeafOutputKindTest, validationReadsThroughTheRecalculation)
{
    Param root(nullptr, QStringLiteral("root"));
    LengthInput input(&root, QStringLiteral("input"), datatype::Length(1.0));
    DoubledLength doubled(&root, QStringLiteral("doubled"), &input);
    // Doubled, the input's highest value is out of the length's range.
    input.setValue(datatype::Length(6e8));
    EXPECT_EQ(input.get().value(), 1.0) << "the computed value refused, so the change was cancelled";
    // Doubled this gives 8e8, which is still within the range, so the write stands.
    input.setValue(datatype::Length(4e8));
    EXPECT_EQ(doubled.get().value(), 8e8);
}
