/*
 * Tests the manager thread that List::create() starts for the device agents: the agents exist once
 * create() returns, destroy() and stopManager() end them, and exceptions from set-up or population
 * reach the calling thread. The failure tests replace the global Agent::creator() and have to put
 * the old one back, or later tests would build the wrong agents.
 */
#include "device/DeviceTestUtil.h"

#include "device/Agent.h"
#include "device/AgentHcl.h"
#include "device/List.h"
#include "device/UtList.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"

#include <QThread>

#include <gtest/gtest.h>

#include <functional>

using namespace zor::device;

// Gives these tests a suite name of their own while keeping the fixture's set-up and clean-up.
class DeviceManagerTest : public zor::device::test::DeviceTree
{
};

TEST_F(DeviceManagerTest, agentsExistInTheManagerThreadWhenCreateReturns)
{
    build();
    const QList<Agent*> agents = Agent::registry();
    ASSERT_EQ(agents.size(), 2);
    EXPECT_EQ(agents.first()->objectName(), QStringLiteral("DeviceAgentHcl"));
    EXPECT_EQ(agents.last()->objectName(), QStringLiteral("DeviceAgentLocalStorage"));
    EXPECT_EQ(agents.last()->thread(), agents.first()->thread());
    QThread* manager = agents.first()->thread();
    EXPECT_NE(manager, QThread::currentThread());
    EXPECT_EQ(manager->objectName(), QStringLiteral("DeviceManager"));
    EXPECT_TRUE(manager->isRunning());
    EXPECT_EQ(manager->priority(), QThread::LowPriority);
}

TEST_F(DeviceManagerTest, destroyStopsTheManagerAndItsAgents)
{
    build();
    List::destroy();
    // TearDown() calls List::destroy() whenever list is set, so clearing it prevents a second
    // destroy.
    list = nullptr;
    EXPECT_TRUE(Agent::registry().isEmpty());
}

TEST_F(DeviceManagerTest, stopManagerTwiceIsHarmless)
{
    build();
    // list stays set, so TearDown() still runs List::destroy() with the manager already stopped.
    List::stopManager();
    EXPECT_NO_THROW(List::stopManager());
    EXPECT_TRUE(Agent::registry().isEmpty());
}

// An agent that cannot be built after one that could.
class FailingAgents
{
public:
    // The old creator is saved before it is replaced, and the destructor puts it back even when an
    // expectation or exception ends the scope early.
    FailingAgents()
        : m_saved(Agent::creator())
    {
        Agent::creator() = [](QObject* parent) {
            // This agent exists when the exception is thrown, so the failed set-up has something
            // to clean away.
            new agent::Hcl(parent);
            throw zor::Exception(QStringLiteral("agent refused"), zor::Exception::StorageError);
        };
    }
    ~FailingAgents() { Agent::creator() = m_saved; }

private:
    std::function<void(QObject*)> m_saved;
};

TEST_F(DeviceManagerTest, failureOfTheManagersSetUpReachesTheCallerAndLeavesNothingRunning)
{
    zor::hcl::init();
    root = new zor::param::Param(nullptr, QStringLiteral("System"));
    {
        // The scope restores the real creator before create() is tried again below.
        FailingAgents failing;
        try {
            List::create(root, QStringLiteral("dev"));
            ADD_FAILURE() << "no exception";
        } catch (const zor::Exception& e) {
            EXPECT_EQ(e.message(), QStringLiteral("agent refused"));
        }
    }
    EXPECT_FALSE(zor::param::Transaction::isOpen()) << "the parameter lock is free again";
    EXPECT_TRUE(Agent::registry().isEmpty());
    EXPECT_EQ(List::instance(), nullptr);
    // The half-made "dev" branch must be gone from the root as well, since the second create()
    // uses the same name.
    EXPECT_EQ(root->findChild(QStringLiteral("dev")), nullptr);
    EXPECT_THROW(List::localDevice(), zor::Exception);

    list = List::create(root, QStringLiteral("dev"));
    zor::param::Transaction guard;
    EXPECT_EQ(List::localDevice()->ut->children().size(), 4);
}

TEST_F(DeviceManagerTest, failingPopulationReachesTheCallerAndStopsTheManager)
{
    // Construction succeeds and populate() throws, so the failure comes at a later stage than with
    // FailingAgents.
    struct Refusing : Agent
    {
        explicit Refusing(QObject* parent)
            : Agent(parent, QStringLiteral("Refusing"), 0)
        {}
        void populate() override
        {
            throw zor::Exception(QStringLiteral("populate refused"), zor::Exception::StorageError);
        }
    };
    const std::function<void(QObject*)> saved = Agent::creator();
    Agent::creator() = [](QObject* parent) { new Refusing(parent); };
    zor::hcl::init();
    root = new zor::param::Param(nullptr, QStringLiteral("System"));
    try {
        List::create(root, QStringLiteral("dev"));
        ADD_FAILURE() << "no exception";
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("populate refused"));
    }
    // Restored by hand here. list was never assigned, so TearDown() only has the root and the
    // hardware layer to clean up.
    Agent::creator() = saved;
    EXPECT_TRUE(Agent::registry().isEmpty());
    EXPECT_EQ(List::instance(), nullptr);
}
