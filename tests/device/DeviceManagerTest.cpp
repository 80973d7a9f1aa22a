#include "device/DeviceTestUtil.h"

#include "device/Agent.h"
#include "device/List.h"

#include <QThread>

#include <gtest/gtest.h>

using namespace zor::device;

class DeviceManagerTest : public zor::device::test::DeviceTree
{
};

TEST_F(DeviceManagerTest, agentsExistInTheManagerThreadWhenCreateReturns)
{
    build();
    const QList<Agent*> agents = Agent::registry();
    ASSERT_EQ(agents.size(), 1);
    EXPECT_EQ(agents.first()->objectName(), QStringLiteral("DeviceAgentHcl"));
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
    list = nullptr;
    EXPECT_TRUE(Agent::registry().isEmpty());
}

TEST_F(DeviceManagerTest, stopManagerTwiceIsHarmless)
{
    build();
    List::stopManager();
    EXPECT_NO_THROW(List::stopManager());
    EXPECT_TRUE(Agent::registry().isEmpty());
}
