#include "session/SessionTestKit.h"

#include "config/inspection/Inspection.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "hcl/Device.h"
#include "hcl/Hcl.h"
#include "hcl/Master.h"

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::session;
using namespace zor::session::test;
using config::test::OpenFile;
using param::Transaction;
using UserState = enums::UserState::E;

namespace {

class LiveTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(session.connectNewFrame(&frames, SLOT(collect(zor::session::Frame)))); }

    void TearDown() override
    {
        setUserState(*open.file, UserState::STOP);
        waitFor([&] { return session.deviceIsFree(); });
    }

    // The configuration's scan 0.
    config::Scan& scan() const
    {
        Transaction guard;
        return *open.file->config().scans()[0u];
    }

    hcl::Device* emu() const
    {
        Transaction guard;
        return hcl::devices().value(
            config::Inspection::selectedDevice(&open.file->config().inspection())->objectName());
    }

    bool play()
    {
        if (!setUserState(*open.file, UserState::PLAY))
            return false;
        return waitFor([&] { return frames.count() >= 3; });
    }

    const SampleFileAt samples;
    MessageCatcher messages;
    const OpenFile open{QStringLiteral("file1"), QString()};
    Session& session = sessionOf(*open.file);
    FrameCollector frames;
};

} // namespace

TEST_F(LiveTest, playDeliversEveryFrameInOrderWithTheScansBeamsAndSamples)
{
    ASSERT_TRUE(play());
    hcl::Device* device = session.device();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device, emu());
    EXPECT_EQ(device->status(), hcl::Device::Running);
    EXPECT_EQ(device->holder(), QStringLiteral("file1"));
    unsigned beams = 0;
    unsigned samplesPerBeam = 0;
    {
        Transaction guard;
        beams = unsigned(scan().focalLawList.get().size());
        samplesPerBeam = scan().samplesPerBeam.get().value();
    }
    const QList<Frame> got = frames.frames();
    for (int i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got.at(i).id(), quint64(i + 1));
        const hcl::FrameData* record = got.at(i).rawFrame();
        EXPECT_EQ(record->size(), qint64(device->frameSize()));
        ASSERT_TRUE(record->isValid());
        EXPECT_EQ(record->scan(0).beamCount(), beams);
        EXPECT_EQ(record->scan(0).samplesPerBeam(), samplesPerBeam);
        EXPECT_EQ(got.at(i).device(), device);
    }
    EXPECT_GE(session.lastFrame().id(), quint64(got.size()));
}

TEST_F(LiveTest, stopDeliversTheEndFrameOnceAndReleasesTheIdleDevice)
{
    ASSERT_TRUE(play());
    hcl::Device* device = session.device();
    ASSERT_TRUE(setUserState(*open.file, UserState::STOP));
    ASSERT_TRUE(waitFor([&] { return frames.endFrames() == 1; }));
    ASSERT_TRUE(waitFor([&] { return !device->isHeld(); }));
    EXPECT_EQ(device->status(), hcl::Device::Idle);
    EXPECT_EQ(session.device(), nullptr);
    // Late announcements of the stopped acquisition deliver nothing more.
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_EQ(frames.endFrames(), 1);
    EXPECT_EQ(frames.frames().last().id(), 0u);
}

TEST_F(LiveTest, pauseKeepsTheLastFrameAndPlayResumes)
{
    ASSERT_TRUE(play());
    ASSERT_TRUE(setUserState(*open.file, UserState::PAUSE));
    QThread::msleep(100);
    QCoreApplication::processEvents();
    const int paused = frames.count();
    const quint64 last = session.lastFrame().id();
    QThread::msleep(150);
    QCoreApplication::processEvents();
    EXPECT_LE(frames.count(), paused + 1);
    EXPECT_GE(session.lastFrame().id(), last);
    EXPECT_EQ(session.device()->status(), hcl::Device::Running);
    ASSERT_TRUE(setUserState(*open.file, UserState::PLAY));
    EXPECT_TRUE(waitFor([&] { return frames.count() > paused + 3; }));
    EXPECT_EQ(frames.endFrames(), 0);
}
