/*
 * Checks how snapshots are pushed, dropped and applied on branches that are enabled for undo. The
 * fixture builds a root with the branch "config", enables undo on it and connects a counter to its
 * stack signal. The helpers commit a value or read the depth, each in a transaction of its own.
 * Snapshots are taken when a transaction closes, so the tests change values in a block and look at
 * the stack after it. Signals are counted only once signals_() has run the event loop.
 */
#include "param/ContainerTestKit.h"
#include "param/ParamDoc.h"
#include "param/TestParams.h"
#include "ptwutils/lib/Exception.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace zor::param {
namespace {

using testkit::Item;

// A branch "config" with one stored value and one that refuses whatever the test forbids, enabled for undo.
class RefusingLeaf : public LeafT<BaseType<int>>
{
public:
    using LeafT::LeafT;
    bool isInRange(const TType& v) const override { return int(v) != forbidden; }
    // Static and therefore shared by all tests, so a test that changes it has to set it back to
    // -1.
    static inline int forbidden = -1;
};

class UndoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Transaction t;
        root = std::make_unique<Param>(nullptr, QStringLiteral("root"));
        branch = new Item(root.get(), QStringLiteral("config"));
        picky = new RefusingLeaf(branch, QStringLiteral("picky"), BaseType<int>(0));
        // Commits the new tree before undo is enabled, so building it is not a step to undo and
        // the stack starts with one snapshot.
        t.validateAndCommitOrCancel();
        Transaction::enableUndoOnBranch(*branch);
        Transaction::connectStackChangedToSlot(*branch, &counter,
                                               SLOT(transactionUndoStackChanged(zor::param::Param*)));
    }
    void TearDown() override
    {
        Transaction t;
        // Has to come before the reset, since the branch goes away together with root.
        Transaction::disableUndoOnBranch(*branch);
        root.reset();
    }
    void commitValue(int v)
    {
        Transaction t;
        branch->number.setValue(BaseType<int>(v));
    }
    int signals_()
    {
        QCoreApplication::processEvents();
        return counter.count;
    }
    unsigned depth()
    {
        Transaction t;
        return Transaction::undoStackDepth(*branch);
    }

    std::unique_ptr<Param> root;
    Item* branch = nullptr;
    RefusingLeaf* picky = nullptr;
    testkit::StackSignalCounter counter;
};

TEST_F(UndoTest, enablingGivesOneSnapshotAndUndoAtOneDoesNothing)
{
    Transaction t;
    // SetUp() has already enabled this branch; a second call must not add a snapshot. A single
    // snapshot is the present state, so there is nothing to go back to.
    Transaction::enableUndoOnBranch(*branch);
    EXPECT_EQ(Transaction::undoStackDepth(*branch), 1u);
    EXPECT_FALSE(Transaction::undoLastOnBranch(*branch));
}

TEST_F(UndoTest, eachCommittedChangeRecordsOneSnapshotAndSignals)
{
    commitValue(1);
    EXPECT_EQ(depth(), 2u);
    EXPECT_EQ(signals_(), 1);
    EXPECT_EQ(counter.last, branch);
    {
        // Changed and set back before the close: nothing new.
        Transaction t;
        branch->number.setValue(BaseType<int>(5));
        branch->number.setValue(BaseType<int>(1));
    }
    EXPECT_EQ(depth(), 2u);
    EXPECT_EQ(signals_(), 1);
}

TEST_F(UndoTest, stackKeepsTheNewestTwentyFive)
{
    for (int i = 1; i <= 30; ++i)
        commitValue(i);
    // The first snapshot and 30 commits make 31, of which the newest 25 stay, holding 6 to 30. The
    // 24 undos below leave one, so the value ends at 6.
    EXPECT_EQ(depth(), 25u);
    for (int i = 0; i < 24; ++i) {
        Transaction t;
        ASSERT_TRUE(Transaction::undoLastOnBranch(*branch));
    }
    Transaction t;
    EXPECT_EQ(int(branch->number.get()), 6);
}

TEST_F(UndoTest, undoAtDepthThreeAppliesSecondSnapshotWithoutSignal)
{
    commitValue(1);
    commitValue(2);
    ASSERT_EQ(depth(), 3u);
    // Also delivers the signals of the two commits, so that a later increase could only come from
    // the undo.
    const int before = signals_();
    {
        Transaction t;
        // The stack holds the start value, 1 and 2. Undo drops the 2 and applies the 1 below it.
        EXPECT_TRUE(Transaction::undoLastOnBranch(*branch));
    }
    EXPECT_EQ(depth(), 2u);
    EXPECT_EQ(signals_(), before);
    Transaction t;
    EXPECT_EQ(int(branch->number.get()), 1);
}

// The newest snapshot must stay when the undo is cancelled, or the file would look unmodified.
TEST_F(UndoTest, cancelledUndoKeepsNewestSnapshot)
{
    for (int v : {1, 2}) {
        Transaction t;
        picky->setValue(BaseType<int>(v));
    }
    ASSERT_EQ(depth(), 3u);
    // 1 is the value that undo would bring back, so applying that snapshot is refused and the
    // current 2 has to stay.
    RefusingLeaf::forbidden = 1;
    {
        Transaction t;
        EXPECT_FALSE(Transaction::undoLastOnBranch(*branch));
    }
    EXPECT_EQ(depth(), 3u);
    {
        Transaction t;
        EXPECT_EQ(int(picky->get()), 2);
    }
    RefusingLeaf::forbidden = -1;
    Transaction t;
    EXPECT_TRUE(Transaction::undoLastOnBranch(*branch));
    EXPECT_EQ(Transaction::undoStackDepth(*branch), 2u);
    EXPECT_EQ(int(picky->get()), 1);
}

TEST_F(UndoTest, suspendedBranchCatchesUpOnce)
{
    {
        Transaction t;
        // Any parameter inside the branch will do: the call finds the enclosing branch with a
        // stack and returns it.
        EXPECT_EQ(Transaction::suspendUndoOnBranch(&branch->number, true, true), branch);
    }
    for (int i = 1; i <= 10; ++i)
        commitValue(i);
    EXPECT_EQ(depth(), 1u);
    {
        Transaction t;
        EXPECT_EQ(Transaction::suspendUndoOnBranch(branch, false, false), branch);
    }
    // The ten commits made while suspended count as one step, with one snapshot and one signal.
    EXPECT_EQ(depth(), 2u);
    EXPECT_EQ(signals_(), 1);
    Transaction t;
    // root lies above the enabled branch and has no stack of its own, hence null.
    EXPECT_EQ(Transaction::suspendUndoOnBranch(root.get(), true, true), nullptr);
}

TEST_F(UndoTest, branchWithoutStackFailsWithItsPath)
{
    Transaction t;
    try {
        Transaction::undoStackDepth(*root);
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        // The message begins with the full signature of the function, so a change to its name or
        // parameters changes the expected text.
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("static unsigned int zor::param::Transaction::undoStackDepth(zor::param::Param&) ") +
            root->path() + QStringLiteral(" is not \"undo\" enabled")));
    }
    try {
        Transaction::disableUndoOnBranch(*root);
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        EXPECT_NE(e.message().indexOf(QStringLiteral("branch ") + root->path() +
                                      QStringLiteral(" was not found in the undo stacks list")),
                  -1);
    }
}

TEST_F(UndoTest, commitTouchingTwoBranchesPushesOnEach)
{
    Item* other = nullptr;
    {
        Transaction t;
        other = new Item(root.get(), QStringLiteral("other"));
        // As in SetUp(), the new branch is committed before undo is enabled, so each stack gains
        // just one snapshot when the guard closes.
        t.validateAndCommitOrCancel();
        Transaction::enableUndoOnBranch(*other);
        branch->number.setValue(BaseType<int>(3));
        other->number.setValue(BaseType<int>(4));
    }
    Transaction t;
    EXPECT_EQ(Transaction::undoStackDepth(*branch), 2u);
    EXPECT_EQ(Transaction::undoStackDepth(*other), 2u);
    // TearDown() disables only the fixture's own branch, so this one is taken off the list here,
    // before root is deleted.
    Transaction::disableUndoOnBranch(*other);
}

} // namespace
} // namespace zor::param
