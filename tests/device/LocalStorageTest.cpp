#include "device/DeviceTestUtil.h"

#include "device/AgentLocalStorage.h"
#include "device/Device.h"
#include "device/Storage.h"
#include "param/Transaction.h"
#include "support/ThreadKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <gtest/gtest.h>

using namespace zor::device;
using zor::param::Transaction;

namespace {

class LocalStorageTest : public zor::device::test::DeviceTree
{
protected:
    static Storage* internal()
    {
        Transaction guard;
        return List::localDevice()->storage->internal();
    }
    static void pointAt(Storage* medium, const QString& folder)
    {
        Transaction guard;
        medium->mountPoint->setValue(zor::BaseType<QString>(folder));
        agent::LocalStorage::refresh(medium);
    }
};

} // namespace

TEST_F(LocalStorageTest, localDeviceHasAnInternalMediumMadeUnderTheUsersDataLocation)
{
    build();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_TRUE(folder.startsWith(home.path())) << folder.toStdString();
    Storage* medium = internal();
    Transaction guard;
    EXPECT_EQ(List::localDevice()->storage->children().size(), 1);
    EXPECT_EQ(medium->mountPoint->get().value(), folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(medium->isMounted->get().value());
    EXPECT_FALSE(medium->isReadOnly->get().value());
    EXPECT_EQ(medium->uiNameShort(), QStringLiteral("Internal"));
}

TEST_F(LocalStorageTest, sizesAreThoseOfTheDiskThatHoldsTheFolder)
{
    build();
    Storage* medium = internal();
    Transaction guard;
    const QStorageInfo disk(medium->mountPoint->get().value());
    const double size = medium->size->get().value();
    const double available = medium->available->get().value();
    EXPECT_EQ(size, double(disk.bytesTotal()));
    EXPECT_GT(available, 0.0);
    EXPECT_LE(available, size);
    // Other processes write meanwhile: the free space read again is near, not equal.
    EXPECT_NEAR(available, double(disk.bytesAvailable()), 1e9);
    EXPECT_EQ(medium->lowDiskSpace->get().value(), available < Storage::lowSpaceLimit);
}

TEST_F(LocalStorageTest, aMissingFolderIsAnUnmountedMediumWithNoRoom)
{
    build();
    Storage* medium = internal();
    for (const QString& folder : {home.path() + QStringLiteral("/gone"), QString()}) {
        pointAt(medium, folder);
        Transaction guard;
        EXPECT_FALSE(medium->isMounted->get().value()) << folder.toStdString();
        EXPECT_EQ(medium->available->get().value(), 0.0);
        EXPECT_EQ(medium->size->get().value(), 0.0);
        EXPECT_TRUE(medium->lowDiskSpace->get().value());
    }
    pointAt(medium, home.path());
    Transaction guard;
    EXPECT_TRUE(medium->isMounted->get().value());
    EXPECT_GT(medium->available->get().value(), 0.0);
}

TEST_F(LocalStorageTest, aFolderThatCannotBeMadeLeavesTheMediumUnmounted)
{
    build();
    // A file where the data location's folders should go.
    const QString blocker = home.path() + QStringLiteral("/blocker");
    ASSERT_TRUE(QFile(blocker).open(QIODevice::WriteOnly));
    {
        Transaction guard;
        List::localDevice()->storage->removeChild(List::localDevice()->storage->internal());
    }
    Storage* medium = agent::LocalStorage::addInternal(blocker + QStringLiteral("/data"));
    Transaction guard;
    EXPECT_EQ(internal(), medium);
    EXPECT_FALSE(medium->isMounted->get().value());
    EXPECT_EQ(medium->available->get().value(), 0.0);
}

TEST_F(LocalStorageTest, eachTickReadsTheFreeSpaceAgain)
{
    build();
    Storage* medium = internal();
    {
        Transaction guard;
        medium->available->setValue(zor::datatype::DataSize(1));
    }
    // Listed by the manager thread before the list was built; the tick runs in that thread, as its timer's does.
    Agent* agent = nullptr;
    for (Agent* candidate : qAsConst(Agent::registry())) {
        if (candidate->objectName() == QStringLiteral("DeviceAgentLocalStorage"))
            agent = candidate;
    }
    ASSERT_NE(agent, nullptr);
    ASSERT_TRUE(zor::test::callBlocking(agent, [agent] { agent->timerCallback(); }));
    Transaction guard;
    EXPECT_GT(medium->available->get().value(), Storage::lowSpaceLimit);
    EXPECT_FALSE(medium->lowDiskSpace->get().value());
}
