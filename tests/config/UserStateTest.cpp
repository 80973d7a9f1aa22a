/*
 * Checks how the acquisition state of a configuration drives the validation of its file. Setting
 * the state switches the file's check state, 2 while stopped and 0 while playing, paused or
 * recording, and this happens inside the setter, ahead of the commit. Leaving STOP also validates
 * the whole configuration, and a refusal leaves the state and the checks as they were. The fixture
 * opens one file and wraps its reads and changes in short transactions, so its helpers are called
 * with none open.
 */
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/InspectionTestKit.h"

#include "config/Config.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Param;
using zor::param::Transaction;
using State = zor::enums::UserState;

namespace {

// A parameter whose check fails on demand, by a refusal or by an exception.
class FailingCheck : public Param
{
public:
    using Param::Param;
    // Starts at Accept, so adding the parameter disturbs nothing until a test changes the mode.
    enum { Accept, Refuse, Throw } mode = Accept;
    int validate(QString& reason) const override
    {
        if (mode == Throw)
            throw zor::Exception(QStringLiteral("check broke"), zor::Exception::Misuse);
        // A null reason means that the caller wants no text, so it is left untouched. The return
        // value carries the verdict: 0 refuses and 2 accepts.
        if (mode == Refuse) {
            if (!reason.isNull())
                reason = QStringLiteral("broken on purpose");
            return 0;
        }
        return 2;
    }
};

// Members are initialised in declaration order: the medium before the file, and the file before
// the references into its configuration. Reordering them would bind config and state to a file not
// yet opened.
class UserStateTest : public ::testing::Test
{
protected:
    UserStateTest()
        : open(QStringLiteral("file1"), QStringLiteral("lumet"))
        , config(open.file->config())
        , state(config.userState())
    {}

    int checkState() const
    {
        Transaction guard;
        return open.file->checkState();
    }
    int value() const
    {
        Transaction guard;
        return int(state.get().value());
    }
    // Sets the state in a transaction of its own; answers the refusal, null when it was taken.
    QString request(State::E wanted)
    {
        return refusalOf([&] { state.setValue(UserStateValue(wanted)); });
    }
    // Adds a mono probe and a TOFD scan, which the device opened here cannot combine with phased
    // array. The tests call it while the file is stopped.
    void makeInvalid()
    {
        Transaction guard;
        config.probes().addNamedChild(QStringLiteral("mono"), QStringLiteral("config::ProbeMono"));
        config.scans().addNamedChild(QStringLiteral("tofd"), QStringLiteral("config::TOFD"));
    }

    // Recording goes to the local device's own medium, on a folder of the test.
    const InternalStorageAt medium;
    const OpenFile open;
    Config& config;
    Config::UserState& state;
};

const QString userStateNotSimultaneous = QStringLiteral("This device does not support simultaneous PA and UT.");

} // namespace

TEST_F(UserStateTest, stoppedFileHasItsChecksOff)
{
    EXPECT_EQ(value(), State::STOP);
    EXPECT_EQ(checkState(), 2);
}

TEST_F(UserStateTest, leavingStopSwitchesTheChecksOnBeforeTheTransactionValidates)
{
    {
        Transaction guard;
        EXPECT_TRUE(state.setValue(UserStateValue(State::PLAY)));
        // Read before the commit on purpose: if the checks came on only afterwards, the validation
        // below would run with them off.
        EXPECT_EQ(open.file->checkState(), 0);
        EXPECT_TRUE(open.file->isCheckEnabled());
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }
    EXPECT_EQ(value(), State::PLAY);
    EXPECT_TRUE(request(State::PAUSE).isNull());
    EXPECT_EQ(checkState(), 0);
    EXPECT_TRUE(request(State::RECORD).isNull());
    EXPECT_EQ(checkState(), 0);
    EXPECT_TRUE(request(State::STOP).isNull());
    EXPECT_EQ(checkState(), 2);
}

TEST_F(UserStateTest, settingTheHeldValueStillAppliesTheCheckState)
{
    setChecks(*open.file, true);
    Transaction guard;
    // The setter answers false because STOP is already held, yet the check state forced on above
    // returns to 2.
    EXPECT_FALSE(state.setValue(UserStateValue(State::STOP)));
    EXPECT_EQ(open.file->checkState(), 2);
}

TEST_F(UserStateTest, lockedStateRefusesAndLeavesTheChecksAlone)
{
    {
        Transaction guard;
        state.setLockState(Param::LOCKED);
    }
    {
        Transaction guard;
        EXPECT_FALSE(state.setValue(UserStateValue(State::PLAY)));
        EXPECT_EQ(open.file->checkState(), 2);
    }
    EXPECT_EQ(value(), State::STOP);
    Transaction guard;
    state.setLockState(Param::NOT_SET);
}

TEST_F(UserStateTest, lockedStateAskedForTheValueItHoldsAppliesItsChecks)
{
    {
        Transaction guard;
        state.setLockState(Param::LOCKED);
    }
    setChecks(*open.file, true);
    {
        Transaction guard;
        // The lock does not get in the way here: the answer is false, but the checks still go back
        // to 2, unlike a locked request for PLAY, which leaves them alone.
        EXPECT_FALSE(state.setValue(UserStateValue(State::STOP)));
        EXPECT_EQ(open.file->checkState(), 2);
    }
    Transaction guard;
    state.setLockState(Param::NOT_SET);
}

TEST_F(UserStateTest, invalidConfigurationCannotStart)
{
    makeInvalid();
    EXPECT_EQ(request(State::PLAY), QStringLiteral("Cannot start acquisition: ") + userStateNotSimultaneous);
    EXPECT_EQ(value(), State::STOP);
    EXPECT_EQ(checkState(), 2);
    {
        Transaction guard;
        // The analysis flag changes only the opening words of the refusal; the cause that follows
        // is the same.
        config.analysis().setValue(zor::BaseType<bool>(true));
    }
    EXPECT_EQ(request(State::RECORD), QStringLiteral("Cannot start analysis: ") + userStateNotSimultaneous);
    EXPECT_EQ(value(), State::STOP);
    EXPECT_EQ(checkState(), 2);
}

TEST_F(UserStateTest, validConfigurationStartsWithoutCheckingTheStateTwice)
{
    EXPECT_TRUE(request(State::PLAY).isNull());
    EXPECT_EQ(value(), State::PLAY);
    Transaction guard;
    QString reason(QLatin1String(""));
    EXPECT_EQ(state.validate(reason), 2);
    EXPECT_TRUE(config.isValid(reason));
}

TEST_F(UserStateTest, failedCheckOfTheConfigurationLeavesLaterValidationsWorking)
{
    FailingCheck* check = nullptr;
    {
        Transaction guard;
        // As a child of the configuration, it is reached when the state's own check validates the
        // configuration.
        check = new FailingCheck(&config, QStringLiteral("failingCheck"));
    }
    Transaction guard;
    state.setValue(UserStateValue(State::PLAY));
    check->mode = FailingCheck::Throw;
    QString reason(QLatin1String(""));
    // The exception passes through the state's check. The refusal and the commit that follow show
    // that nothing remains set which would make later validations skip the configuration.
    EXPECT_THROW(state.validate(reason), zor::Exception);
    check->mode = FailingCheck::Refuse;
    EXPECT_EQ(state.validate(reason), 0);
    EXPECT_EQ(reason, QStringLiteral("Cannot start acquisition: broken on purpose"));
    check->mode = FailingCheck::Accept;
    EXPECT_TRUE(guard.validateAndCommitOrCancel());
    delete check;
}

TEST(UserStateOutsideFileTest, configurationOnNoFileKeepsAPlainState)
{
    Transaction guard;
    auto root = std::make_unique<Param>(nullptr, QStringLiteral("root"));
    auto* config = new Config(root.get(), QStringLiteral("config"), QStringLiteral("arvixplus"));
    EXPECT_EQ(root->checkState(), 0);
    EXPECT_TRUE(config->userState().setValue(UserStateValue(State::PLAY)));
    // With no file above it, the state changes to PLAY but the root's check state stays 0.
    EXPECT_EQ(root->checkState(), 0);
    EXPECT_EQ(config->userState().enumValues(false).size(), 4);
}
