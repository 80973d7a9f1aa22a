// The global parameter lock and the transaction: nesting, threads, validation, commit, cancel, suspension and
// what happens when a parameter throws.
#include "param/leaf/Leaf.h"
#include "param/Param.h"
#include "param/ParamList.h"
#include "param/TestParams.h"
#include "param/Transaction.h"
#include "support/ZorTestUtil.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace zor::param;
using zor::param::testkit::countOf;
using zor::param::testkit::FailReasonReceiver;
using zor::param::testkit::Journal;
using zor::param::testkit::OutputLeaf;
using zor::param::testkit::ProbeList;
using zor::param::testkit::ProbeParam;
using zor::param::testkit::StderrCapture;

namespace {

using namespace std::chrono_literals;

// Delivers the queued failReason calls.
void deliverQueued()
{
    // The reasons arrive through the event loop, so a test has to call this before it looks at
    // what a receiver collected.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Enters a guard in another thread and reports when it got in.
class GuardInOtherThread
{
public:
    // The thread starts at once and blocks at its guard for as long as another thread holds the
    // lock.
    GuardInOtherThread()
        : m_thread([this] {
            Transaction guard;
            // Stored before the flag, so whoever sees entered() as true also reads the right
            // serial.
            m_serial = Transaction::serial();
            m_entered = true;
        })
    {}
    // Destroying a std::thread that is still joinable ends the program, hence the join. The
    // destroying thread must not hold the lock itself at this point, or the join would never
    // return.
    ~GuardInOtherThread() { join(); }
    void join()
    {
        // Makes a second join() harmless, as when a test joins explicitly and the destructor
        // follows.
        if (m_thread.joinable())
            m_thread.join();
    }
    bool entered() const { return m_entered; }
    quint64 serial() const { return m_serial; }

private:
    // Both atomics are declared before the thread, because members are initialised in this order
    // and the thread writes to them as soon as it starts.
    std::atomic<bool> m_entered{false};
    std::atomic<quint64> m_serial{0};
    std::thread m_thread;
};

// Notes the transaction state while it is asked, committed or rolled back.
class StateProbe : public Param
{
public:
    using Param::Param;
    // Leaves the reason untouched, even when it refuses.
    int validate(QString&) const override
    {
        seen << Transaction::state();
        return refuse ? 0 : 1;
    }
    void commit() override
    {
        seen << Transaction::state();
        Param::commit();
    }
    void rollback() override
    {
        seen << Transaction::state();
        Param::rollback();
    }
    bool refuse = false;
    // One entry per call, in call order; mutable because validate() is const.
    mutable QList<int> seen;
};

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Nesting and threads

TEST(TransactionGuardTest, nestedGuardsShareOneTransactionAndOnlyTheOutermostValidates)
{
    ProbeParam p(nullptr, QStringLiteral("p"));
    // With no transaction open, the serial reads 0, and so does the depth at the end of the test.
    EXPECT_EQ(Transaction::serial(), 0u);
    EXPECT_FALSE(Transaction::isOpen());
    EXPECT_EQ(Transaction::state(), Transaction::CLOSED);
    QList<int> depths;
    quint64 serial = 0;
    {
        Transaction first;
        depths << Transaction::depth();
        serial = Transaction::serial();
        EXPECT_TRUE(Transaction::isOwnedByCurrentThread());
        EXPECT_EQ(Transaction::state(), Transaction::OPEN);
        {
            Transaction second;
            depths << Transaction::depth();
            {
                Transaction third;
                depths << Transaction::depth();
                // Marked at depth 3, the parameter must not be asked when the two inner guards
                // close. Its count is still 0 at depths 2 and 1 and becomes 1 only after first has
                // gone.
                p.markAffected(false);
            }
            depths << Transaction::depth();
            EXPECT_EQ(p.asked, 0);
        }
        depths << Transaction::depth();
        EXPECT_EQ(p.asked, 0);
        EXPECT_EQ(Transaction::serial(), serial);
    }
    depths << Transaction::depth();
    EXPECT_EQ(depths, (QList<int>{1, 2, 3, 2, 1, 0}));
    EXPECT_EQ(p.asked, 1);
    EXPECT_FALSE(Transaction::isOwnedByCurrentThread());
    EXPECT_EQ(Transaction::state(), Transaction::CLOSED);
    Transaction next;
    // Serials count transactions, not guards: the three nested guards above used up one number, so
    // the next transaction gets exactly one more.
    EXPECT_EQ(Transaction::serial(), serial + 1);
}

TEST(TransactionGuardTest, secondThreadWaitsForTheOutermostGuardAndGetsTheNextSerial)
{
    quint64 serial = 0;
    // Declared outside the guarded block because the other thread can finish only after outer has
    // released the lock.
    std::unique_ptr<GuardInOtherThread> other;
    {
        Transaction outer;
        serial = Transaction::serial();
        {
            Transaction inner;
            other = std::make_unique<GuardInOtherThread>();
            // The pause gives a thread that was wrongly let in enough time to set its flag.
            // Without it the check could pass just because the thread had not started yet.
            std::this_thread::sleep_for(100ms);
            EXPECT_FALSE(other->entered());
        }
        std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(other->entered()) << "an inner guard does not release the lock";
    }
    other->join();
    EXPECT_TRUE(other->entered());
    // No other transaction came in between, so the waiting thread opens the one right after this
    // one.
    EXPECT_EQ(other->serial(), serial + 1);
}

TEST(TransactionGuardTest, guardsOfManyThreadsExcludeEachOther)
{
    int unguarded = 0; // only ever touched under the lock
    std::atomic<int> wrongOwner{0};
    std::vector<std::thread> threads;
    // 6 threads with 2000 rounds each make 12000 increments of a plain int. If two guards
    // overlapped, increments could get lost and the total would fall short.
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                Transaction guard;
                Transaction nested;
                // Two guards in this thread must read as depth 2. Nesting left over from another
                // thread would show up here as a different depth.
                if (!Transaction::isOwnedByCurrentThread() || Transaction::depth() != 2)
                    ++wrongOwner;
                ++unguarded;
            }
        });
    }
    // All threads have to be joined before the plain int is read, since the read below takes no
    // lock.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(unguarded, 12000);
    EXPECT_EQ(wrongOwner.load(), 0);
    EXPECT_FALSE(Transaction::isOpen());
}

TEST(TransactionGuardTest, staticNullParamIsOneEmptyParentlessParameter)
{
    Param* null = Transaction::staticNullParam();
    ASSERT_NE(null, nullptr);
    // Both calls must hand out the same object, so its address can serve for comparison.
    EXPECT_EQ(null, Transaction::staticNullParam());
    EXPECT_EQ(null->objectName(), QStringLiteral("staticNullParam"));
    EXPECT_EQ(null->parentParam(), nullptr);
    EXPECT_TRUE(null->children().isEmpty());
}

// ---------------------------------------------------------------------------------------------------------------
// Validation, commit and cancel

TEST(TransactionValidationTest, firstRefusalIsReportedOnceAndEverythingIsRolledBack)
{
    FailReasonReceiver receiver;
    Journal journal;
    Param root(nullptr, QStringLiteral("root"));
    ProbeParam a(&root, QStringLiteral("a"), &journal);
    ProbeParam b(&root, QStringLiteral("b"), &journal);
    ProbeParam fine(&root, QStringLiteral("fine"), &journal);
    a.answer = 0;
    a.refusal = QStringLiteral("a refuses");
    b.answer = 0;
    b.refusal = QStringLiteral("b refuses");
    // Watches the parameter that accepts. It is rolled back along with the two that refuse, and it
    // must not signal a change that never took effect.
    QSignalSpy affected(&fine, &Param::affected);
    {
        Transaction guard;
        a.markAffected(false);
        b.markAffected(false);
        fine.markAffected(false);
    }
    deliverQueued();
    ASSERT_EQ(receiver.reasons.size(), 1);
    // Which of the two is asked first is left open, so either text passes. The size check above
    // makes sure that only one of them was sent.
    EXPECT_TRUE(receiver.reasons[0] == QStringLiteral("a refuses") ||
                receiver.reasons[0] == QStringLiteral("b refuses"));
    EXPECT_EQ(receiver.timeouts, QList<int>{0});
    EXPECT_TRUE(journal.of(QStringLiteral("commit")).isEmpty());
    QStringList rolledBack = journal.of(QStringLiteral("rollback"));
    // The order among ordinary parameters is not fixed either, so the names are sorted before they
    // are compared.
    rolledBack.sort();
    EXPECT_EQ(rolledBack, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("fine")}));
    EXPECT_EQ(affected.count(), 0);
    EXPECT_FALSE(a.isAffected());
}

TEST(TransactionValidationTest, cancelRollsBackListsShallowestFirstThenOthersThenOutputs)
{
    Journal journal;
    Param root(nullptr, QStringLiteral("root"));
    Param x(&root, QStringLiteral("x"));
    Param y(&x, QStringLiteral("y"));
    ProbeList deep(&y, QStringLiteral("deep"), &journal);          // depth 3
    ProbeList shallow(&root, QStringLiteral("shallow"), &journal); // depth 1
    ProbeList middle(&x, QStringLiteral("middle"), &journal);      // depth 2
    ProbeParam plain(&root, QStringLiteral("plain"), &journal);
    ProbeParam other(&y, QStringLiteral("other"), &journal);
    OutputLeaf outLeaf(&root, QStringLiteral("outLeaf"), &journal);
    ProbeParam outParam(&x, QStringLiteral("outParam"), &journal);
    // An ordinary parameter shows that it is an output through type(), a leaf through leafType().
    // Both kinds have to end up in the last group.
    outParam.typeAnswer = Param::OUTPUT;

    Transaction guard;
    // Marked in an order unlike the expected one, with outputs first and the shallowest list last,
    // so that the order of marking alone cannot make the test pass.
    for (Param* p : std::initializer_list<Param*>{&outLeaf, &outParam, &plain, &deep, &other, &middle, &shallow})
        p->markAffected(true);
    Transaction::cancel();
    EXPECT_FALSE(Transaction::hasAffected());
    const QStringList order = journal.of(QStringLiteral("rollback"));
    ASSERT_EQ(order.size(), 7);
    // The lists are compared exactly, since their depths 1, 2 and 3 fix the order. Entries 3 to 4
    // and 5 to 6 are sorted first, because only the group they belong to matters.
    EXPECT_EQ(order.mid(0, 3),
              (QStringList{QStringLiteral("shallow"), QStringLiteral("middle"), QStringLiteral("deep")}));
    QStringList others = order.mid(3, 2);
    others.sort();
    EXPECT_EQ(others, (QStringList{QStringLiteral("other"), QStringLiteral("plain")}));
    QStringList outputs = order.mid(5, 2);
    outputs.sort();
    EXPECT_EQ(outputs, (QStringList{QStringLiteral("outLeaf"), QStringLiteral("outParam")}));
}

TEST(TransactionValidationTest, cancelInsideAGuardLeavesNothingForTheOutermostLeave)
{
    Journal journal;
    ProbeParam p(nullptr, QStringLiteral("p"), &journal);
    // p would refuse if it were asked. The zero count and the empty receiver below therefore show
    // that cancel() emptied the set before the guard closed.
    p.answer = 0;
    FailReasonReceiver receiver;
    {
        Transaction guard;
        p.markAffected(false);
        Transaction::cancel();
        // Cancelling drops the pending changes but does not end the transaction; that still takes
        // the guard's end.
        EXPECT_EQ(Transaction::state(), Transaction::OPEN);
    }
    deliverQueued();
    EXPECT_EQ(p.asked, 0);
    EXPECT_EQ(journal.entries, QStringList{QStringLiteral("rollback:p")});
    EXPECT_TRUE(receiver.reasons.isEmpty());
    EXPECT_EQ(Transaction::state(), Transaction::CLOSED);
}

TEST(TransactionValidationTest, explicitValidateAndCommitOrCancel)
{
    Journal journal;
    ProbeParam p(nullptr, QStringLiteral("p"), &journal);
    Transaction guard;
    p.markAffected(false);
    EXPECT_TRUE(Transaction::hasAffected());
    // One guard can decide several times. This round commits and clears the set, the next one
    // refuses and rolls back, and the transaction stays open in between.
    EXPECT_TRUE(guard.validateAndCommitOrCancel());
    EXPECT_EQ(journal.entries, QStringList{QStringLiteral("commit:p")});
    EXPECT_FALSE(Transaction::hasAffected());
    p.answer = 0;
    p.markAffected(false);
    EXPECT_FALSE(guard.validateAndCommitOrCancel());
    // Only the rollbacks are compared, as the journal still holds the "commit:p" of the first
    // round.
    EXPECT_EQ(journal.of(QStringLiteral("rollback")), QStringList{QStringLiteral("p")});
}

TEST(TransactionValidationTest, validateReportsTheReasonAndRestoresTheState)
{
    StateProbe p(nullptr, QStringLiteral("p"));
    Transaction guard;
    p.markAffected(false);
    EXPECT_TRUE(Transaction::Validate());
    p.refuse = true;
    QString reason(QLatin1String(""));
    EXPECT_FALSE(Transaction::Validate(reason));
    EXPECT_EQ(Transaction::state(), Transaction::OPEN);
    // Commits without asking again: p still refuses at this point, yet the only new entry in seen
    // is COMMITTING.
    Transaction::commit();
    // Marked once more so that cancel() has a parameter to roll back.
    p.markAffected(false);
    Transaction::cancel();
    // The entries match the calls one by one: two times Validate(), then commit(), then cancel().
    // A further VALIDATING would mean that p was asked once too often.
    EXPECT_EQ(p.seen, (QList<int>{Transaction::VALIDATING, Transaction::VALIDATING, Transaction::COMMITTING,
                                  Transaction::CANCELLING}));
}

TEST(TransactionValidationTest, parameterWithChecksOffIsNotAsked)
{
    Journal journal;
    Param branch(nullptr, QStringLiteral("branch"));
    ProbeParam p(&branch, QStringLiteral("p"), &journal);
    p.answer = 0;
    // Set on the branch and not on p, so the test also covers that turning checks off reaches the
    // children. p would refuse, but it is committed without being asked.
    branch.setCheckState(2);
    {
        Transaction guard;
        p.markAffected(false);
    }
    EXPECT_EQ(p.asked, 0);
    EXPECT_EQ(journal.entries, QStringList{QStringLiteral("commit:p")});
}

TEST(TransactionValidationTest, subtreeWithChecksOffDoesNotRefuseItsAskedAncestor)
{
    FailReasonReceiver receiver;
    Param root(nullptr, QStringLiteral("root"));
    Param measurement(&root, QStringLiteral("measurement"));
    ProbeParam noValue(&measurement, QStringLiteral("noValue"));
    noValue.answer = 0;
    Param setting(&root, QStringLiteral("setting"));
    ProbeParam bad(&setting, QStringLiteral("bad"));
    measurement.setCheckState(2);
    Transaction guard;
    // Only root is marked, so the answers of its descendants count through root. noValue would
    // refuse, but it lies below measurement, where checks are off.
    root.markAffected(false);
    EXPECT_TRUE(Transaction::Validate()) << "a value-less measurement is no invalid setting";
    EXPECT_EQ(noValue.asked, 0);
    EXPECT_FALSE(measurement.isValid()) << "asked for itself, the measurement still reports its missing value";
    // bad lies below setting, where checks are still on, so this one change has to turn the result
    // from true to false.
    bad.answer = 0;
    EXPECT_FALSE(Transaction::Validate()) << "the rest of the tree is still asked";
    // Leaves nothing to decide when the guard closes; otherwise the refusing tree would be
    // validated again there.
    Transaction::cancel();
}

TEST(TransactionValidationTest, affectedListIsCheckedForItsCountOnly)
{
    FailReasonReceiver receiver;
    Param root(nullptr, QStringLiteral("root"));
    ProbeList list(&root, QStringLiteral("list"));
    ProbeParam badItem(&list, QStringLiteral("item"));
    badItem.answer = 0;
    {
        Transaction guard;
        list.markAffected(false);
        EXPECT_TRUE(Transaction::Validate()) << "unchanged invalid items do not refuse the list";
        // The field starts as true, so false proves that validateList() was called and told to
        // skip the items.
        EXPECT_FALSE(list.lastCheckItems);
        EXPECT_EQ(badItem.asked, 0);
        // Comes after the check of badItem.asked on purpose, because isValid() does look at the
        // items.
        EXPECT_FALSE(list.isValid()) << "asked for itself, the list checks its items";
        // Changed only after Validate() has accepted, so the one reason received must stem from
        // the check made when the guard closes.
        list.countOk = false;
    }
    deliverQueued();
    EXPECT_EQ(receiver.reasons, QStringList{QStringLiteral("count out of range")});
}

TEST(TransactionValidationTest, failReasonReceiverCanDisconnect)
{
    ProbeParam p(nullptr, QStringLiteral("p"));
    p.answer = 0;
    FailReasonReceiver receiver;
    // The receiver connected itself in its constructor. Its destructor disconnects again, so a
    // repeated disconnect has to be tolerated.
    Transaction::disconnectFailReason(&receiver, SLOT(slotFailReason(QString, int)));
    {
        Transaction guard;
        p.markAffected(false);
    }
    deliverQueued();
    EXPECT_TRUE(receiver.reasons.isEmpty());
}

// ---------------------------------------------------------------------------------------------------------------
// The affected set

TEST(TransactionAffectedTest, onlyTheOwnerMayAskForTheAffectedSet)
{
    Param p(nullptr, QStringLiteral("p"));
    Transaction guard;
    p.markAffected(false);
    EXPECT_TRUE(Transaction::isAffected(&p));
    QString message;
    int severity = 0;
    std::thread other([&] {
        // The name set here is the one the expected message quotes.
        QThread::currentThread()->setObjectName(QStringLiteral("worker"));
        // Caught inside the thread, because an exception that leaves a thread function ends the
        // program.
        try {
            Transaction::isAffected(&p);
        } catch (const zor::Exception& e) {
            message = e.message();
            severity = e.severity();
        }
    });
    // After the join the plain message and severity can be read without a lock.
    other.join();
    // The value started at 0, so 5 also proves that the call threw.
    EXPECT_EQ(severity, 5);
    EXPECT_TRUE(message.startsWith(
        QStringLiteral("\"param::Transaction\" cannot hand out affected list to thread \"worker\" because it is not in "
                       "transaction.\nBacktrace:\n")))
        << message.toStdString();
    EXPECT_GT(message.split(QLatin1Char('\n')).size(), 2) << "at least one back-trace line";
    Transaction::cancel();
}

TEST(TransactionAffectedTest, removingAParameterThatIsNotInTheSetIsLogged)
{
    Param p(nullptr, QStringLiteral("stray"));
    Transaction guard;
    StderrCapture capture;
    // Added twice and removed once, the parameter must be gone, so the set holds it at most once.
    // Only the second removal finds nothing and writes to the log.
    Transaction::addAffected(&p);
    Transaction::addAffected(&p);
    Transaction::removeAffected(&p);
    EXPECT_FALSE(Transaction::hasAffected());
    Transaction::removeAffected(&p);
    const std::string err = capture.take();
    // Exactly one error, so neither the repeated add nor the first removal was logged.
    EXPECT_EQ(countOf(err, "ERROR "), 1);
    EXPECT_NE(err.find("stray trying to remove itself from transaction, but not in affected list"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------------------------
// Suspension

TEST(TransactionSuspendTest, suspendEndsTheTransactionAndResumeRestoresTheDepthWithANewSerial)
{
    Journal journal;
    ProbeParam p(nullptr, QStringLiteral("p"), &journal);
    Transaction first;
    Transaction second;
    Transaction third;
    const quint64 serial = Transaction::serial();
    p.markAffected(false);
    // Decides the pending change and gives up all three levels at once, although the three guards
    // are still in scope.
    Transaction::suspend();
    EXPECT_EQ(journal.entries, QStringList{QStringLiteral("commit:p")}) << "pending changes are decided at once";
    EXPECT_FALSE(Transaction::isOpen());
    EXPECT_FALSE(Transaction::isOwnedByCurrentThread());
    {
        GuardInOtherThread other;
        // Returns only because the lock is really free; if suspend() kept even one level, this
        // would wait for ever.
        other.join();
        EXPECT_TRUE(other.entered()) << "other threads get in while suspended";
    }
    Transaction::resume();
    EXPECT_TRUE(Transaction::isOwnedByCurrentThread());
    // The three guards still have to close one by one, so the depth must be back at 3 for their
    // destructors to match it.
    EXPECT_EQ(Transaction::depth(), 3);
    // The other thread used serial + 1 during the suspension, so resuming opens a transaction
    // numbered serial + 2.
    EXPECT_EQ(Transaction::serial(), serial + 2);
}

TEST(TransactionSuspendTest, eachThreadResumesItsOwnDepth)
{
    // -1 can be told apart from every real depth, so a thread that never got to its resume() would
    // be noticed.
    std::atomic<int> otherDepthAfterResume{-1};
    {
        Transaction first;
        Transaction second;
        Transaction::suspend();
        // Runs while this thread is suspended at depth 2 and suspends itself at depth 3. With one
        // depth shared by all threads, the 3 would overwrite the 2 and the resume below would come
        // back at the wrong level.
        std::thread other([&] {
            Transaction a;
            Transaction b;
            Transaction c;
            Transaction::suspend();
            Transaction::resume();
            otherDepthAfterResume = Transaction::depth();
        });
        // The other thread has to be through before this one resumes, so that both suspensions
        // overlap in full.
        other.join();
        Transaction::resume();
        EXPECT_EQ(Transaction::depth(), 2);
    }
    EXPECT_EQ(otherDepthAfterResume.load(), 3);
    EXPECT_EQ(Transaction::depth(), 0);
    EXPECT_FALSE(Transaction::isOpen());
}

TEST(TransactionSuspendTest, suspendAndResumeWithoutATransactionDoNothing)
{
    // No guard is in scope, so there is no depth to store and none to bring back; resume() must
    // not open a transaction by itself.
    Transaction::suspend();
    Transaction::resume();
    EXPECT_FALSE(Transaction::isOpen());
    EXPECT_FALSE(Transaction::isOwnedByCurrentThread());
}

// ---------------------------------------------------------------------------------------------------------------
// Parameters that throw

namespace {

// Fixture for parameters that throw while being asked, committed or rolled back. Each test checks
// that the failure is logged and reported as a reason; those that let a guard close also check
// that the lock is free again.
class ThrowingTest : public ::testing::Test
{
protected:
    // A closed state alone does not prove that the lock was released, so another thread has to get
    // through it. Call this with no guard in scope; if the lock were still held, the join would
    // hang instead of failing.
    void expectLockFree()
    {
        EXPECT_FALSE(Transaction::isOpen());
        EXPECT_EQ(Transaction::state(), Transaction::CLOSED);
        GuardInOtherThread other;
        other.join();
        EXPECT_TRUE(other.entered());
    }

    // The members are built before the test body and destroyed after it, so the probes declared in
    // a test go before the root and journal they point to.
    FailReasonReceiver receiver;
    Journal journal;
    Param root{nullptr, QStringLiteral("root")};
};

} // namespace

TEST_F(ThrowingTest, validityCheckThatThrowsRefusesTheTransaction)
{
    ProbeParam broken(&root, QStringLiteral("broken"), &journal);
    ProbeParam fine(&root, QStringLiteral("fine"), &journal);
    broken.validateThrows = true;
    // Has to exist before the guard closes, because that is when the failure is logged.
    StderrCapture capture;
    {
        Transaction guard;
        broken.markAffected(false);
        fine.markAffected(false);
    }
    const std::string err = capture.take();
    deliverQueued();
    EXPECT_EQ(countOf(err, "ERROR "), 1);
    // The logged path starts below the root: broken is a child of root, yet only "/broken"
    // appears.
    EXPECT_NE(err.find("Transaction::Validate() failed while asking: /broken exception: cannot tell reason: \"\"\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(receiver.reasons, QStringList{QStringLiteral("cannot tell")});
    EXPECT_TRUE(journal.of(QStringLiteral("commit")).isEmpty());
    // fine is rolled back too, although it raised no objection.
    EXPECT_EQ(journal.of(QStringLiteral("rollback")).size(), 2);
    expectLockFree();
}

TEST_F(ThrowingTest, validityExceptionBecomesTheReason)
{
    ProbeParam broken(&root, QStringLiteral("broken"));
    broken.validateThrows = true;
    Transaction guard;
    StderrCapture capture;
    broken.markAffected(false);
    // Starting with a text shows both effects: the log quotes the old "before", and the text of
    // the exception then replaces it for the caller.
    QString reason(QStringLiteral("before"));
    EXPECT_FALSE(Transaction::Validate(reason));
    EXPECT_EQ(reason, QStringLiteral("cannot tell"));
    EXPECT_NE(capture.take().find("exception: cannot tell reason: \"before\""), std::string::npos);
    // broken would throw again if the closing guard asked it, so the set is emptied first.
    Transaction::cancel();
}

TEST_F(ThrowingTest, foreignExceptionInValidationCancelsReleasesAndReports)
{
    ProbeParam broken(&root, QStringLiteral("broken"), &journal);
    ProbeParam fine(&root, QStringLiteral("fine"), &journal);
    // A std::runtime_error is not caught by a handler for zor::Exception, so this takes a
    // different way through the error handling than validateThrows.
    broken.validateThrowsStd = true;
    StderrCapture capture;
    {
        // The inner guard only marks. The parameters are asked when outer goes out of scope, so
        // the exception has to be turned into a log entry and a reason there instead of leaving
        // the destructor.
        Transaction outer;
        {
            Transaction guard;
            broken.markAffected(false);
            fine.markAffected(false);
        }
    }
    const std::string err = capture.take();
    deliverQueued();
    EXPECT_EQ(countOf(err, "ERROR "), 1);
    EXPECT_NE(err.find("not a zor exception"), std::string::npos);
    EXPECT_EQ(receiver.reasons, QStringList{QStringLiteral("not a zor exception")});
    QStringList rolledBack = journal.of(QStringLiteral("rollback"));
    rolledBack.sort();
    EXPECT_EQ(rolledBack, (QStringList{QStringLiteral("broken"), QStringLiteral("fine")}));
    EXPECT_FALSE(broken.isAffected());
    expectLockFree();
}

TEST_F(ThrowingTest, commitThatThrowsCancelsTheRestAndReleasesTheLock)
{
    ProbeParam broken(&root, QStringLiteral("broken"), &journal);
    ProbeParam fine(&root, QStringLiteral("fine"), &journal);
    broken.commitThrows = true;
    StderrCapture capture;
    {
        Transaction guard;
        broken.markAffected(false);
        fine.markAffected(false);
    }
    const std::string err = capture.take();
    deliverQueued();
    EXPECT_NE(err.find("commit broke"), std::string::npos);
    EXPECT_EQ(receiver.reasons, QStringList{QStringLiteral("commit broke")});
    // The order of commits is not fixed, so fine may or may not have been committed before the
    // throw. Only the rollback of broken is certain, and only that is checked.
    EXPECT_TRUE(journal.of(QStringLiteral("rollback")).contains(QStringLiteral("broken")));
    EXPECT_FALSE(broken.isAffected());
    expectLockFree();
    Transaction guard;
    // Asked inside a fresh transaction: the failed one must not leave parameters behind for the
    // next.
    EXPECT_FALSE(Transaction::hasAffected());
}

TEST_F(ThrowingTest, rollbackThatThrowsStillRollsBackEveryoneAndReleasesTheLock)
{
    ProbeParam refusing(&root, QStringLiteral("refusing"), &journal);
    ProbeParam broken(&root, QStringLiteral("broken"), &journal);
    ProbeParam fine(&root, QStringLiteral("fine"), &journal);
    // The refusal starts the cancel, and broken then throws during that rollback. Two things fail
    // within one close, so both reasons are expected.
    refusing.answer = 0;
    broken.rollbackThrows = true;
    StderrCapture capture;
    {
        Transaction guard;
        refusing.markAffected(false);
        broken.markAffected(false);
        fine.markAffected(false);
    }
    const std::string err = capture.take();
    deliverQueued();
    EXPECT_NE(err.find("rollback broke"), std::string::npos);
    EXPECT_TRUE(receiver.reasons.contains(QStringLiteral("refused")));
    EXPECT_TRUE(receiver.reasons.contains(QStringLiteral("rollback broke")));
    // broken is left out of the checks below; it writes its entry before it throws, so an entry
    // would not prove a finished rollback.
    const QStringList rolledBack = journal.of(QStringLiteral("rollback"));
    EXPECT_TRUE(rolledBack.contains(QStringLiteral("refusing")));
    EXPECT_TRUE(rolledBack.contains(QStringLiteral("fine")));
    EXPECT_FALSE(refusing.isAffected());
    // The throw keeps broken from reaching Param::rollback(), and still its mark must be gone.
    EXPECT_FALSE(broken.isAffected());
    EXPECT_FALSE(fine.isAffected());
    expectLockFree();
    Transaction guard;
    EXPECT_FALSE(Transaction::hasAffected());
}
