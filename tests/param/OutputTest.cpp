// Computed values: lazy recalculation, input checks, the reasons of a refusal, transactions and kinds.
#include "param/Output.h"

#include "param/leaf/LeafInput.h"
#include "param/LeafTestKit.h"
#include "param/OutputTestKit.h"
#include "param/ParamDoc.h"

#include <QMatrix4x4>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::param;
using zor::param::leaftest::AffectedCounter;
using namespace zor::param::outputtest;

namespace {

using LengthInput = LeafInput<datatype::Length>;

// sum = a + b, with a dependent counter after it.
class OutputTest : public ::testing::Test
{
protected:
    // Declared first because the initializers below pass its address. The other parameters are its
    // children, which is why the fixture deletes none of them.
    Param root{nullptr, QStringLiteral("root")};
    LengthInput* a = new LengthInput(&root, QStringLiteral("a"), datatype::Length(1.0));
    LengthInput* b = new LengthInput(&root, QStringLiteral("b"), datatype::Length(2.0));
    LengthSum* sum = new LengthSum(&root, QStringLiteral("sum"));
    NotifiedCounter* after = new NotifiedCounter(&root, QStringLiteral("after"));

    // Links the chain from a and b through sum to after, so after->count shows how many
    // notifications sum has passed on.
    void SetUp() override
    {
        sum->watch(a);
        sum->watch(b);
        after->addDependency(sum);
    }

    // Reads inside a transaction of its own. The result is taken before the guard closes it.
    double read()
    {
        Transaction guard;
        return sum->get();
    }
};

} // namespace

// The first read computes 1 + 2 = 3; the second returns the stored value, so the count stays at 1.
TEST_F(OutputTest, newOutputRecalculatesOnceAtItsFirstRead)
{
    EXPECT_TRUE(sum->isDirty());
    EXPECT_EQ(read(), 3.0);
    EXPECT_EQ(sum->calculations, 1);
    EXPECT_FALSE(sum->isDirty());
    EXPECT_EQ(read(), 3.0);
    EXPECT_EQ(sum->calculations, 1);
}

// The first read leaves sum clean with one calculation. Two writes to a then pass two
// notifications on, but only get() computes, and just once, from the last value: 20 + 2 = 22.
// Closing the transaction and reading again finds nothing left to do, so the count ends at 2.
TEST_F(OutputTest, changesMakeItDirtyAndItRecalculatesOncePerRead)
{
    read();
    const quint64 before = sum->lastModified(false, false);
    {
        Transaction guard;
        a->setValue(datatype::Length(10.0));
        a->setValue(datatype::Length(20.0));
        EXPECT_TRUE(sum->isDirty());
        EXPECT_EQ(after->count, 2) << "both changes got through and were passed on";
        EXPECT_GT(sum->lastModified(false, false), before);
        EXPECT_EQ(sum->calculations, 1) << "nothing is recalculated while notifications travel";
        EXPECT_EQ(sum->get(), 22.0);
    }
    EXPECT_EQ(sum->calculations, 2);
    EXPECT_EQ(read(), 22.0);
    EXPECT_EQ(sum->calculations, 2);
}

// A refresh moves the watcher's stamp past those of the inputs. An input announced again with its
// old stamp therefore does not count as changed, and sum neither turns dirty nor notifies after.
TEST_F(OutputTest, refreshRearmsTheWatcherPastEveryInput)
{
    read();
    EXPECT_GT(sum->inputWatcher().lastModified(false, false), a->lastModified(false, false));
    EXPECT_FALSE(sum->inputWatcher().modified());
    {
        Transaction guard;
        a->markAffected(false); // announced again, unchanged
    }
    EXPECT_FALSE(sum->isDirty());
    EXPECT_EQ(after->count, 0);
}

// Change is judged by the modification stamp, not by comparing values, so a newer stamp is enough
// to invalidate the sum.
TEST_F(OutputTest, anEqualNewValueStillInvalidates)
{
    read();
    auto* text = new LeafInput<BaseType<QString>>(&root, QStringLiteral("text"), QStringLiteral("x"));
    sum->addInput(text);
    Transaction guard;
    // Takes a new stamp and is announced, but the text is the same one.
    text->setModificationStamp(Param::nextModificationStamp());
    text->markAffected(false);
    EXPECT_TRUE(sum->isDirty());
    EXPECT_EQ(after->count, 1);
}

// A refusing input stops the refresh before the calculation, so the count stays 0 and the output
// stays dirty. Setting verdict->valid is a plain field write that notifies nobody; the next read
// succeeds because a dirty output tries again.
TEST_F(OutputTest, invalidInputPreventsTheRecalculation)
{
    auto* verdict = new Verdict(&root, QStringLiteral("verdict"), false, QStringLiteral("verdict refuses"));
    sum->addInput(verdict);
    EXPECT_EQ(read(), 0.0) << "the value stored last, the default before any success";
    EXPECT_EQ(sum->calculations, 0);
    EXPECT_TRUE(sum->isDirty());
    EXPECT_FALSE(sum->isValid());

    verdict->valid = true;
    EXPECT_EQ(read(), 3.0);
    EXPECT_EQ(sum->calculations, 1);
}

// A failure keeps the last good value, 1 + 2 = 3, and leaves the output dirty, so each later read
// makes one new attempt until one succeeds.
TEST_F(OutputTest, failedRecalculationStaysDirtyAndIsRetried)
{
    read();
    sum->fails = true;
    a->setValue(datatype::Length(5.0)); // the transaction's validation cancels it: the output cannot follow
    EXPECT_EQ(a->get().value(), 1.0);
    EXPECT_TRUE(sum->isDirty());
    // Taken here instead of assuming a number, since closing the refused change has already made
    // attempts of its own.
    const int tries = sum->calculations;
    EXPECT_EQ(read(), 3.0);
    EXPECT_EQ(sum->calculations, tries + 1);
    EXPECT_TRUE(sum->inputWatcher().modified()) << "not re-armed after a failure";
    sum->fails = false;
    EXPECT_EQ(read(), 3.0);
    EXPECT_FALSE(sum->isDirty());
}

// What a refused validation appends, by what the output and its inputs know.
TEST(OutputReasonTest, reasonsFollowTheirPrecedence)
{
    // The last resort, used only when neither the failed calculation nor an input nor the caller
    // supplies any text. It begins with the output's UI name.
    const QString message = QStringLiteral("Total tried to recalculate but failed, most likely one of the inputs is "
                                           "invalid");
    struct Case
    {
        const char* what;
        // Null when the failed calculation gives no explanation; otherwise it takes precedence
        // over whatever the inputs would say.
        QString failText;
        QString inputText; // null: every input valid
        // What the caller passes in. It is empty but not null where there is no earlier text,
        // because a null reason asks for none.
        QString reasonBefore;
        QString expected;
        // False still allows the single question that refresh puts to each input; true requires at
        // least one.
        bool inputsAsked;
    };
    // The two kinds of text are joined differently: a failure text is appended directly, so
    // "before; " becomes "before; no law fits", while the inputs' reasons start a new line, so
    // "before." becomes "before.\nbad input.".
    const Case cases[] = {
        {"the failure text, and the inputs are not asked", QStringLiteral("no law fits"), QStringLiteral("bad input"),
         QStringLiteral(""), QStringLiteral("no law fits"), false},
        {"the failure text after what the caller had", QStringLiteral("no law fits"), QString(),
         QStringLiteral("before; "), QStringLiteral("before; no law fits"), false},
        {"the inputs' reasons", QString(), QStringLiteral("bad input"), QStringLiteral(""), QStringLiteral("bad input"),
         true},
        {"the message when no input says anything", QString(), QStringLiteral(""), QStringLiteral(""), message, true},
        {"the message when every input is valid", QString(), QString(), QStringLiteral(""), message, true},
        {"no message after the caller's own text", QString(), QStringLiteral(""), QStringLiteral("before"),
         QStringLiteral("before"), true},
        {"the inputs' reasons on a line of their own after the caller's text", QString(), QStringLiteral("bad input."),
         QStringLiteral("before."), QStringLiteral("before.\nbad input."), true},
    };
    // Each case builds its own tree, so no failure text or stamp is carried over to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Param root(nullptr, QStringLiteral("root"));
        LengthSum sum(&root, QStringLiteral("total"));
        sum.setUiName(QStringLiteral("Total"));
        Verdict input(&root, QStringLiteral("input"), c.inputText.isNull(), c.inputText);
        sum.addInput(&input);
        // The recalculation fails also when the input is valid; invalid inputs stop it earlier.
        sum.fails = true;
        sum.failText = c.failText;
        // The failure text is recorded only by a calculation that really runs, and a refusing
        // input would prevent that. The input is therefore made valid for one refresh and then set
        // back to what the case asks for.
        if (!c.failText.isNull()) {
            input.valid = true;
            Transaction guard;
            sum.refresh(); // records the failure text
            input.valid = c.inputText.isNull();
        }
        // Leaves out the questions asked by the preparing refresh, so that only those of
        // validate() are counted.
        input.asked = 0;
        QString reason = c.reasonBefore;
        Transaction guard;
        EXPECT_EQ(sum.validate(reason), 0);
        EXPECT_EQ(reason, c.expected);
        // refresh asks the inputs once (reason-less); the reasons are a second round
        if (!c.inputsAsked)
            EXPECT_LE(input.asked, 1);
        else
            EXPECT_GE(input.asked, 1);
    }
}

// Several refused inputs: one sentence each on a line of its own, in a fixed order, a repeated one once.
TEST(OutputReasonTest, eachRefusedInputGivesItsOwnLine)
{
    Param root(nullptr, QStringLiteral("root"));
    LengthSum sum(&root, QStringLiteral("sum"));
    Verdict offset(&root, QStringLiteral("offset"), false, QStringLiteral("X Offset: 49.94 mm is out of range."));
    Verdict probe(&root, QStringLiteral("probe"), false, QStringLiteral("Probe: \"P0\" cannot be chosen here."));
    Verdict again(&root, QStringLiteral("again"), false, QStringLiteral("Probe: \"P0\" cannot be chosen here."));
    sum.addInput(&offset);
    sum.addInput(&probe);
    sum.addInput(&again);
    // Empty but not null, which is how a caller asks for the reasons.
    QString reason(QLatin1String(""));
    Transaction guard;
    EXPECT_EQ(sum.validate(reason), 0);
    // Three refusals give two lines, since again repeats the sentence of probe. The order is not
    // that of adding: offset was added first and comes last.
    EXPECT_EQ(reason, QStringLiteral("Probe: \"P0\" cannot be chosen here.\nX Offset: 49.94 mm is out of range."));
}

// A null reason means the caller wants only the verdict, so validate() still answers 0 but
// composes nothing.
TEST(OutputReasonTest, nullReasonGetsNoText)
{
    Param root(nullptr, QStringLiteral("root"));
    LengthSum sum(&root, QStringLiteral("sum"));
    Verdict input(&root, QStringLiteral("input"), false, QStringLiteral("bad"));
    sum.addInput(&input);
    QString reason;
    Transaction guard;
    EXPECT_EQ(sum.validate(reason), 0);
    EXPECT_TRUE(reason.isNull());
}

// With no inputs and no failure set, the output can be brought up to date. validate() then answers
// 1 and leaves the reason as it was.
TEST(OutputReasonTest, cleanOutputLeavesTheDecisionToItsChildren)
{
    Param root(nullptr, QStringLiteral("root"));
    LengthSum sum(&root, QStringLiteral("sum"));
    QString reason(QLatin1String(""));
    Transaction guard;
    EXPECT_EQ(sum.validate(reason), 1);
    EXPECT_TRUE(reason.isEmpty());
}

// The first read gives 1 + 2 + 1 = 4. Writing 5 to a opens and closes a transaction of its own,
// whose validation refreshes both outputs, so the later read finds 5 + 2 + 1 = 8 ready and sum has
// been calculated only twice.
TEST_F(OutputTest, chainIsBroughtUpToDateFromItsSources)
{
    PlusOne plus(&root, QStringLiteral("plus"), sum);
    {
        Transaction guard;
        EXPECT_EQ(plus.get(), 4.0);
    }
    EXPECT_EQ(sum->calculations, 1);
    a->setValue(datatype::Length(5.0));
    EXPECT_FALSE(plus.isDirty()) << "validated, so recalculated, when the change closed";
    {
        Transaction guard;
        EXPECT_EQ(plus.get(), 8.0);
    }
    EXPECT_EQ(sum->calculations, 2);
}

// Inside the transaction the sum is 7 + 2 = 9; cancelling puts a back to 1, so that result no
// longer holds.
TEST_F(OutputTest, cancelLeavesItDirtyWithAFreshStampAndItFollowsTheRestoredInputs)
{
    read();
    quint64 stampInTransaction = 0;
    {
        Transaction guard;
        a->setValue(datatype::Length(7.0));
        EXPECT_EQ(sum->get(), 9.0);
        stampInTransaction = sum->lastModified(false, false);
        Transaction::cancel();
    }
    EXPECT_TRUE(sum->isDirty());
    // The stamp has to be newer than the one seen with the value 9. Otherwise a dependent that had
    // already read 9 would take it for current.
    EXPECT_GT(sum->lastModified(false, false), stampInTransaction);
    EXPECT_EQ(read(), 3.0);
}

// The get() computes 7 + 2 once, and the write to b makes the sum dirty again. An explicit commit
// leaves it so, unlike the closing of a transaction, which validates.
TEST_F(OutputTest, commitSignalsOnceAndRecalculatesNothing)
{
    AffectedCounter emitted(*sum);
    {
        Transaction guard;
        a->setValue(datatype::Length(7.0));
        sum->get();
        b->setValue(datatype::Length(8.0));
        EXPECT_EQ(sum->calculations, 1);
        Transaction::commit();
        EXPECT_EQ(sum->calculations, 1);
        EXPECT_TRUE(sum->isDirty());
    }
    // Checked after the guard has closed: two changes and an explicit commit give one signal, and
    // the closing adds none.
    EXPECT_EQ(emitted.count, 1);
}

// Removing an input also takes the watcher out of that input's dependents, so the write of 4 to a
// no longer reaches sum.
TEST_F(OutputTest, removedInputNoLongerInvalidates)
{
    read();
    sum->removeInput(a);
    EXPECT_FALSE(a->dependents().contains(&sum->inputWatcher()));
    a->setValue(datatype::Length(4.0));
    EXPECT_FALSE(sum->isDirty());

    // Adding the same input twice leaves one entry, so the watcher depends on b and a, two in all.
    sum->ensureInput(a);
    sum->ensureInput(a);
    EXPECT_EQ(sum->inputWatcher().dependencies().size(), 2);
    // Making the watcher an input of its own output would have it depend on itself, so the request
    // has no effect.
    sum->ensureInput(&sum->inputWatcher());
    EXPECT_FALSE(sum->inputWatcher().dependencies().contains(&sum->inputWatcher()))
        << "the output already depends on its watcher";
}

// The generic QVariant access is closed in both directions: value() gives an invalid variant and
// setValue() refuses. The one child is the watcher, named after the output, and the output depends
// on it to learn of changes in its inputs.
TEST_F(OutputTest, outputIsNeverShownEditedStoredOrWritten)
{
    EXPECT_EQ(sum->type(), Param::OUTPUT);
    EXPECT_FALSE(sum->isEnabled());
    EXPECT_FALSE(sum->isEnabled(a));
    EXPECT_FALSE(sum->isShown());
    EXPECT_FALSE(sum->isUiEnabled());
    EXPECT_FALSE(sum->isStored());
    EXPECT_FALSE(sum->value().isValid());
    EXPECT_FALSE(sum->setValue(QVariant(4.0)));
    EXPECT_EQ(sum->children().size(), 1);
    EXPECT_EQ(sum->children().first(), &sum->inputWatcher());
    EXPECT_EQ(sum->inputWatcher().objectName(), QStringLiteral("inputWatcher_sum"));
    EXPECT_TRUE(sum->dependencies().contains(&sum->inputWatcher()));
}

// Creation inside a transaction counts as a change, so closing validates the output and calculates
// it once. Outside one it is not affected and stays dirty until somebody reads it.
TEST(OutputKindTest, newOutputInATransactionIsAffectedAndLaterValidated)
{
    Param root(nullptr, QStringLiteral("root"));
    LengthSum* sum = nullptr;
    {
        Transaction guard;
        sum = new LengthSum(&root, QStringLiteral("sum"));
        EXPECT_TRUE(sum->isAffected());
    }
    EXPECT_EQ(sum->calculations, 1) << "validated when the transaction closed";

    LengthSum outside(&root, QStringLiteral("outside"));
    EXPECT_FALSE(outside.isAffected());
    EXPECT_TRUE(outside.isDirty());
}

TEST(OutputKindTest, matrixOutputNamesAndDefault)
{
    Param root(nullptr, QStringLiteral("root"));
    Output<QMatrix4x4> matrix(&root, QStringLiteral("matrix"));
    EXPECT_EQ(matrix.typeName(), QStringLiteral("param::Output<QMatrix4x4>"));
    EXPECT_EQ(matrix.typePath(), QStringLiteral("[QObject][Param][param::OutputBase][param::Output<QMatrix4x4>]"));
    EXPECT_EQ(OutputBase::staticTypeName(), QStringLiteral("param::OutputBase"));
    EXPECT_EQ(OutputBase::staticTypePath(), QStringLiteral("[QObject][Param][param::OutputBase]"));
    Transaction guard;
    // A default-constructed QMatrix4x4 is the identity, so that is the value of an output that has
    // been given no other.
    EXPECT_TRUE(matrix.get().isIdentity());
}

// When the block ends, the output and its watcher must leave both the dependents of a and the
// children of root, where only a remains.
TEST(OutputKindTest, destroyingAnOutputDetachesItFromItsInputs)
{
    Param root(nullptr, QStringLiteral("root"));
    LengthInput a(&root, QStringLiteral("a"), datatype::Length(1.0));
    {
        LengthSum sum(&root, QStringLiteral("sum"));
        sum.watch(&a);
        EXPECT_EQ(a.dependents().size(), 1);
    }
    EXPECT_TRUE(a.dependents().isEmpty());
    EXPECT_EQ(root.children().size(), 1);
    // Has no check of its own: the write would notify a destroyed object if a still listed the
    // watcher.
    a.setValue(datatype::Length(2.0));
}
