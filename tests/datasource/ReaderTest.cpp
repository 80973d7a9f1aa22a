#include "datasource/reader/DuZoziFileReader.h"
#include "datasource/reader/HCLReader.h"

#include "datasource/DatasourceTestUtil.h"
#include "ptwutils/lib/Exception.h"
#include "storage/Storage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zor::datasource;

namespace {

class ReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        storage = std::make_unique<zor::Storage>(dir.filePath("data.duzozi"), zor::Storage::ReadWriteTruncate);
        for (quint64 id : {2, 3, 5})
            storage->writeFrame(id, frameOfId(id));
        settings.storage = storage.get();
        QObject::connect(&reader, qOverload<const zor::hcl::FrameData&>(&AbstractStepQObject::output), &receiver,
                         &zor::test::StepReceiver::receiveFrame);
    }

    // A frame whose one sample is its id.
    static QByteArray frameOfId(quint64 id) { return zor::test::frameOf(zor::test::TestGroup{1, 2, {qint16(id), 0}}); }

    QTemporaryDir dir;
    std::unique_ptr<zor::Storage> storage;
    ReaderSettings settings;
    DuZoziFileReader reader;
    zor::test::StepReceiver receiver;
};

} // namespace

TEST_F(ReaderTest, emitsNothingWithoutIdsOrWithAClosedStorage)
{
    reader.setSettings(settings);
    reader.execute();
    settings.frameIds = {2, 3};
    storage->close(false);
    reader.setSettings(settings);
    reader.execute();
    EXPECT_TRUE(receiver.frames.isEmpty());
    HCLReader live(nullptr, settings);
    live.execute();
}

TEST_F(ReaderTest, emitsOneFramePerIdInListOrderAndTheEmptyFrameForAMissingOne)
{
    settings.frameIds = {5, 5, 7, 2};
    reader.setSettings(settings);
    reader.execute();
    EXPECT_EQ(receiver.frames, (QList<QByteArray>{frameOfId(5), frameOfId(5), QByteArray(), frameOfId(2)}));
}

TEST_F(ReaderTest, deliversOnlyValidFrames)
{
    QByteArray noGroups = frameOfId(3);
    noGroups[4] = 0; // group count 0
    storage->writeFrame(3, noGroups);
    settings.frameIds = {3, 2};
    reader.setSettings(settings);
    reader.execute();
    EXPECT_EQ(receiver.frames, (QList<QByteArray>{QByteArray(), frameOfId(2)}));
}

TEST_F(ReaderTest, aDownstreamFailureGivesTheEmptyFrameOnceAndTheNextFrameStillComes)
{
    int calls = 0;
    QObject::connect(&reader, qOverload<const zor::hcl::FrameData&>(&AbstractStepQObject::output),
                     [&calls](const zor::hcl::FrameData& frame) {
                         if (++calls == 2 && !frame.isNull())
                             throw zor::Exception(QStringLiteral("downstream"), 2);
                     });
    settings.frameIds = {2, 3, 5};
    reader.setSettings(settings);
    reader.execute();
    EXPECT_EQ(receiver.frames, (QList<QByteArray>{frameOfId(2), frameOfId(3), QByteArray(), frameOfId(5)}));
}

TEST_F(ReaderTest, aCancelCheckThatTurnsTrueStopsBeforeTheNextFrameUntilTheNextExecute)
{
    settings.frameIds = {2, 3, 5, 2};
    reader.setSettings(settings);
    int asked = 0;
    reader.setCancelCheck([&] { return ++asked > 2; });
    reader.execute();
    EXPECT_EQ(receiver.frames, (QList<QByteArray>{frameOfId(2), frameOfId(3)}));
    EXPECT_TRUE(reader.stoppedEarly());
    reader.setCancelCheck({});
    receiver.frames.clear();
    reader.execute();
    EXPECT_EQ(receiver.frames.size(), 4);
    EXPECT_FALSE(reader.stoppedEarly());
}
