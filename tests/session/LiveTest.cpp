/*
 * Plays acquisitions on the emulator and checks what a session does with its device, frames and
 * messages through start, pause, stop, suspension, restart and refusal. The fixture connects one
 * collector before a test plays; tests commit a user state, wait for its effect while events are
 * handled, then compare the collected frames, the device's state and the posted messages. An end
 * frame with id 0 closes an acquisition, and the next one numbers from 1 again. Tests that take
 * the device's hold or change the registry undo that themselves, as TearDown just stops the
 * session and waits for the device.
 */
#include "session/SessionTestKit.h"

#include "config/inspection/EncodersConfig.h"
#include "config/inspection/Inspection.h"
#include "config/InspectionTestKit.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "hcl/FrameData.h"
#include "hcl/Device.h"
#include "hcl/Emu.h"
#include "hcl/Hcl.h"
#include "hcl/Master.h"
#include "session/AcquisitionRate.h"
#include "support/ThreadKit.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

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
    // Connected before a test can play, so the collector sees an acquisition from frame 1 on.
    void SetUp() override { ASSERT_TRUE(session.connectNewFrame(&frames, SLOT(collect(zor::session::Frame)))); }

    void TearDown() override
    {
        setUserState(*open.file, UserState::STOP);
        // The members are destroyed after this, the file among them, and the session should have
        // let go of the device by then.
        waitFor([&] { return session.deviceIsFree(); });
    }

    // The configuration's scan 0.
    config::Scan& scan() const
    {
        // This guard ends on return, while the reference lives on. Callers therefore hold a
        // Transaction of their own around what they read or set through it.
        Transaction guard;
        return *open.file->config().scans()[0u];
    }

    hcl::Device* emu() const
    {
        Transaction guard;
        // Looked up anew at each call, so it gives whatever stands under the configured name. A
        // test that swaps or removes the entry fetches the original first.
        return hcl::devices().value(
            config::Inspection::selectedDevice(&open.file->config().inspection())->objectName());
    }

    bool play()
    {
        if (!setUserState(*open.file, UserState::PLAY))
            return false;
        // Counts what the collector holds since it was last cleared. After an earlier play in the
        // same test this can be true at once, without a frame of the new one.
        return waitFor([&] { return frames.count() >= 3; });
    }

    const SampleFileAt samples;
    MessageCatcher messages;
    const OpenFile open{QStringLiteral("file1"), QString()};
    Session& session = sessionOf(*open.file);
    FrameCollector frames;
};

// An emulator whose stopped acquisition ends only once the test lets it: a worker still ending its last holder's
// acquisition when the next holder asks for a start.
class SlowEndingEmu : public hcl::Emu
{
public:
    using Emu::Emu;
    ~SlowEndingEmu() override
    {
        // Lets a worker that still waits go on; otherwise the shutdown below could last until the
        // 30 seconds of endAcquisition() are over.
        mayEnd.release();
        // While this class's endAcquisition is still the one the worker calls.
        shutdownAcquisition();
    }

    // One release lets one acquisition end, as endAcquisition() takes one unit each time. A
    // further acquisition needs a further release.
    zor::test::Semaphore mayEnd;

protected:
    void endAcquisition() override
    {
        // Holds up the worker before the emulator's own ending, so the device stays in Stopping.
        // After 30 seconds it ends regardless, so that a failed test does not block for good.
        mayEnd.tryAcquire(30000);
        Emu::endAcquisition();
    }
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
    unsigned bucketsPerBeam = 0;
    {
        Transaction guard;
        beams = unsigned(scan().focalLawList.get().size());
        samplesPerBeam = scan().samplesPerBeam.get().value();
        bucketsPerBeam = scan().bucketsPerBeam.get().value();
    }
    // A copy, so the comparisons below work on a fixed list while the device goes on completing
    // frames.
    const QList<Frame> got = frames.frames();
    for (int i = 0; i < got.size(); ++i) {
        // No gap and no repeat from 1 on: the third frame in the list must have id 3.
        EXPECT_EQ(got.at(i).id(), quint64(i + 1));
        const hcl::FrameData* record = got.at(i).rawFrame();
        EXPECT_EQ(record->size(), qint64(device->frameSize()));
        ASSERT_TRUE(record->isValid());
        EXPECT_EQ(record->scan(0).beamCount(), beams);
        // The digitised samples, of which the device keeps the scan's buckets.
        EXPECT_EQ(record->scan(0).header().sampleCount(), samplesPerBeam);
        EXPECT_EQ(record->scan(0).samplesPerBeam(), bucketsPerBeam);
        EXPECT_EQ(got.at(i).device(), device);
    }
    // The session may be ahead of the copied list, as the acquisition is still running.
    EXPECT_GE(session.lastFrame().id(), quint64(got.size()));
}

TEST_F(LiveTest, theDeviceStartsDigitisingAtTheStartPathsTimeOfFlight)
{
    double perSample = 0.0;
    {
        Transaction guard;
        scan().startPath.setValue(datatype::TravelLength(20.0));
        scan().rangePath.setValue(datatype::TravelLength(10.0));
        // The scale is computed after the commit, from the velocity and frequency then in force.
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        // Half the path the sound travels in one clock period.
        perSample = scan().velocity.get().value() * 1000000.0 / (2.0 * scan().acquisitionFreq.get().value());
    }
    ASSERT_TRUE(play());
    const QList<Frame> got = frames.frames();
    ASSERT_FALSE(got.isEmpty());
    const hcl::FrameData* record = got.last().rawFrame();
    ASSERT_TRUE(record->isValid());
    const double startsAt = record->scan(0).header().start() * perSample;
    // The header gives the start as a number of samples, so the path can be off by half a sample
    // from rounding. If one sample were 0.03 of path, 20.0 would be 666.7 samples; the nearest,
    // 667, lies at 20.01, within the 0.015 allowed.
    EXPECT_NEAR(startsAt, 20.0, perSample / 2) << record->scan(0).header().start();
}

TEST_F(LiveTest, stopDeliversTheEndFrameOnceAndReleasesTheIdleDevice)
{
    ASSERT_TRUE(play());
    // Fetched before the stop, because session.device() is null once the device has been given
    // back.
    hcl::Device* device = session.device();
    ASSERT_TRUE(setUserState(*open.file, UserState::STOP));
    ASSERT_TRUE(waitFor([&] { return frames.endFrames() == 1; }));
    // The end frame can arrive before the hold is gone, so the two are awaited separately.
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
    // Frames that were under way when the pause was committed arrive during this time and are
    // counted in paused.
    QThread::msleep(100);
    QCoreApplication::processEvents();
    const int paused = frames.count();
    const quint64 last = session.lastFrame().id();
    QThread::msleep(150);
    QCoreApplication::processEvents();
    // One more frame is allowed for, which may have been in transit when the count was taken. An
    // acquisition that was not paused would add more in 150 ms.
    EXPECT_LE(frames.count(), paused + 1);
    EXPECT_GE(session.lastFrame().id(), last);
    // A pause keeps the device running and held, which is why play goes on without an end frame
    // and without a new start.
    EXPECT_EQ(session.device()->status(), hcl::Device::Running);
    ASSERT_TRUE(setUserState(*open.file, UserState::PLAY));
    // More than the one late frame could account for, so frames are flowing again.
    EXPECT_TRUE(waitFor([&] { return frames.count() > paused + 3; }));
    EXPECT_EQ(frames.endFrames(), 0);
}

namespace {

struct ModeCase
{
    const char* name;
    std::function<void(config::Config&)> setUp;
    int mode;
    double period; // of mode 1
};

} // namespace

TEST_F(LiveTest, theTriggerModeFollowsTheRateAndTheEncoderSetup)
{
    using Setup = enums::Encoder::Setup::E;
    // The cases build on each other, as they change the same file in turn. The encoded case still
    // has the largest rate of the case before it, so its mode shows that the encoder setup decides
    // over the rate.
    const ModeCase cases[] = {
        {"time based at 15 per second",
         [](config::Config& c) { c.inspection().maxFrameRate->setValue(datatype::Frequency(15)); }, 1, 1.0 / 15},
        {"time based at the largest rate",
         [](config::Config& c) {
             c.inspection().maxFrameRate->setValue(datatype::Frequency(std::numeric_limits<double>::max()));
         },
         5, 0},
        {"encoded at grid positions",
         [](config::Config& c) { c.encoders().setup.setValue(config::EncoderSetupValue(Setup::SCAN_AXIS_ONLY)); }, 3,
         0},
    };
    for (const ModeCase& c : cases) {
        {
            Transaction guard;
            c.setUp(open.file->config());
            ASSERT_TRUE(guard.validateAndCommitOrCancel()) << c.name;
        }
        ASSERT_TRUE(setUserState(*open.file, UserState::PLAY)) << c.name;
        // The mode is read as soon as the session has the device; no frame is awaited, as encoded
        // positions that do not move might not bring one.
        ASSERT_TRUE(waitFor([&] { return session.device() && !session.deviceIsFree(); })) << c.name;
        auto* master = dynamic_cast<hcl::Master*>(session.device());
        ASSERT_NE(master, nullptr);
        EXPECT_EQ(master->trigMode(), c.mode) << c.name;
        // The other cases carry 0 as a filler that is not compared. At 15 per second the period is
        // 1 / 15 = 0.0667 seconds.
        if (c.mode == 1)
            EXPECT_NEAR(master->period(), c.period, 1e-6) << c.name;
        ASSERT_TRUE(setUserState(*open.file, UserState::STOP));
        // The next case must not start while this one's device is still held, or its check could
        // see the old mode.
        ASSERT_TRUE(waitFor([&] { return session.device() == nullptr; })) << c.name;
    }
}

TEST_F(LiveTest, framesCarryTheEncoderPositionsIntoTheSessionsEncoderPosition)
{
    ASSERT_TRUE(play());
    const int scan = -1500;
    const int index = 2500;
    session.device()->setEncoderPositions(&scan, &index);
    const int seen = frames.count();
    // Frames already under way may carry the former positions, so three more are awaited before
    // the session's values are read.
    ASSERT_TRUE(waitFor([&] { return frames.count() > seen + 2; }));
    Transaction guard;
    // The device counts in thousandths of the session's unit: -1500 becomes -1.5 and 2500 becomes
    // 2.5.
    EXPECT_DOUBLE_EQ(session.encoderPos.scanAxisActual.get().value(), -1.5);
    EXPECT_DOUBLE_EQ(session.encoderPos.indexAxisActual.get().value(), 2.5);
    // Time based: no grid to round to.
    EXPECT_DOUBLE_EQ(session.encoderPos.scanAxisRounded.get().value(), -1.5);
    const param::Matrix4d& matrix = session.encoderPos.posTransfoMatrix.get();
    // The last column holds the translation. The index axis moves along the first row and the scan
    // axis along the second, so the two must not be swapped.
    EXPECT_DOUBLE_EQ(matrix(0, 3), 2.5);
    EXPECT_DOUBLE_EQ(matrix(1, 3), -1.5);
    EXPECT_DOUBLE_EQ(matrix(2, 3), 0.0);
}

TEST_F(LiveTest, theAcquisitionRateIsMeasuredAgainAfterEachStart)
{
    ASSERT_TRUE(play());
    EXPECT_GT(session.acquisitionRate(), 0.0);
    ASSERT_TRUE(setUserState(*open.file, UserState::STOP));
    ASSERT_TRUE(waitFor([&] { return session.device() == nullptr; }));
    frames.clear();
    ASSERT_TRUE(setUserState(*open.file, UserState::PLAY));
    ASSERT_TRUE(waitFor([&] { return session.device() && session.device()->status() == hcl::Device::Running; }));
    // The first play's figure was above 0, so a rate of 0 shows that the new start does not carry
    // it over.
    EXPECT_EQ(session.acquisitionRate(), 0.0);
}

TEST(AcquisitionRateTest, theLargestIntervalSinceTheResetGivesTheRate)
{
    AcquisitionRate rate;
    rate.setFactor(0.001);
    // Without an interval the rate is 0 rather than a division by zero.
    EXPECT_EQ(rate.rate(), 0.0);
    for (const quint64 interval : {0, 40, 20})
        rate.add(interval);
    // The largest interval counts, not the last or the mean: 40 * 0.001 = 0.04 seconds, thus 1 /
    // 0.04 = 25 per second. The 0 before it and the 20 after it change nothing.
    EXPECT_DOUBLE_EQ(rate.rate(), 25.0);
    rate.reset();
    EXPECT_EQ(rate.rate(), 0.0);
}

TEST_F(LiveTest, aDeviceHeldElsewhereStopsThePlayWithTheHoldersRefusal)
{
    hcl::Device* device = emu();
    device->hold(QStringLiteral("someone else"));
    // The commit itself succeeds. The refusal comes afterwards, when the session asks for the
    // device and sets the state back to STOP.
    ASSERT_TRUE(setUserState(*open.file, UserState::PLAY));
    ASSERT_TRUE(waitFor([&] { return userStateOf(*open.file) == UserState::STOP; }));
    ASSERT_TRUE(waitFor([&] { return !messages.messages.isEmpty(); }));
    EXPECT_TRUE(messages.has(QStringLiteral("Could not obtain the acquisition device: ")))
        << messages.messages.first().text.toStdString();
    EXPECT_EQ(device->holder(), QStringLiteral("someone else"));
    EXPECT_EQ(session.device(), nullptr);
    // This hold belongs to the test, not to the session, so TearDown would leave it in place and
    // the registry's device would stay taken.
    device->release();
}

TEST_F(LiveTest, suspensionStopsAndKeepsTheSessionFromStartingUntilResumed)
{
    ASSERT_TRUE(play());
    hcl::Device* device = session.device();
    session.setSuspended(true);
    // Checked without a wait: when setSuspended(true) returns, the state is STOP and the device
    // idle and released. The end frame is the one thing that may reach the collector later.
    EXPECT_EQ(userStateOf(*open.file), UserState::STOP);
    EXPECT_EQ(device->status(), hcl::Device::Idle);
    EXPECT_FALSE(device->isHeld());
    EXPECT_TRUE(waitFor([&] { return frames.endFrames() == 1; }));
    {
        Transaction guard;
        EXPECT_FALSE(session.enabled.get().value());
    }
    // The state can still be committed while suspended, but the session takes no device for it.
    ASSERT_TRUE(setUserState(*open.file, UserState::PLAY));
    QThread::msleep(100);
    QCoreApplication::processEvents();
    EXPECT_EQ(session.device(), nullptr);
    session.setSuspended(false);
    // The PLAY asked for during the suspension is not made up for on resuming; the user has to ask
    // again.
    EXPECT_EQ(userStateOf(*open.file), UserState::STOP);
    {
        Transaction guard;
        EXPECT_TRUE(session.enabled.get().value());
    }
    ASSERT_TRUE(setUserState(*open.file, UserState::PLAY));
    EXPECT_TRUE(waitFor([&] { return session.device() != nullptr; }));
}

TEST_F(LiveTest, anAsynchronousHardwareErrorIsPostedWithItsDetails)
{
    session.handleAsyncHclError(QStringLiteral("bus fault 7"));
    ASSERT_TRUE(waitFor([&] { return !messages.messages.isEmpty(); }));
    const PostedMessage& message = messages.messages.first();
    EXPECT_EQ(message.icon, gui::MessageQueue::Critical);
    EXPECT_EQ(message.text, QStringLiteral("Acquisition hardware error occured.\nContact support with the detailed "
                                           "information below."));
    EXPECT_EQ(message.details, QStringLiteral("bus fault 7"));
}

TEST_F(LiveTest, aDescriptionWithoutAnHclDeviceStopsThePlayWithItsName)
{
    hcl::Device* device = emu();
    const QString name = device->objectName();
    // The description stays; the layer no longer knows a device of its name.
    hcl::devices().remove(name);
    const bool committed = setUserState(*open.file, UserState::PLAY);
    const bool posted = waitFor([&] { return !messages.messages.isEmpty(); });
    // Put back before the assertions, since a failing ASSERT leaves the test at once and the
    // registry would stay without the device.
    hcl::devices().insert(name, device);
    ASSERT_TRUE(committed);
    ASSERT_TRUE(posted);
    EXPECT_EQ(messages.messages.first().text,
              QStringLiteral("Could not obtain the acquisition device: %1 HCL interface not found").arg(name));
    EXPECT_TRUE(waitFor([&] { return userStateOf(*open.file) == UserState::STOP; }));
    EXPECT_EQ(session.device(), nullptr);
}

TEST_F(LiveTest, aChangedSetUpRestartsTheAcquisitionWithIt)
{
    {
        Transaction guard;
        open.file->config().inspection().maxFrameRate->setValue(datatype::Frequency(15));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_TRUE(play());
    auto* master = dynamic_cast<hcl::Master*>(session.device());
    ASSERT_NE(master, nullptr);
    ASSERT_NEAR(master->period(), 1.0 / 15, 1e-6);
    {
        Transaction guard;
        open.file->config().inspection().maxFrameRate->setValue(datatype::Frequency(25));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    double rate = 0;
    {
        // The rate snaps to one of the product's.
        Transaction guard;
        // Read back after the commit, because the value in force may differ from the 25 that was
        // set; the device's period has to match this one.
        rate = open.file->config().inspection().maxFrameRate->get().value();
    }
    // Unless the new rate differs from the old, the wait for the new period could be satisfied by
    // the first acquisition.
    ASSERT_GT(rate, 15.0);
    ASSERT_TRUE(waitFor([&] { return frames.endFrames() == 1; }));
    ASSERT_TRUE(waitFor([&] {
        // The master pointer from before the restart is still used, as the session takes the same
        // device again.
        return session.device() && session.device()->status() == hcl::Device::Running &&
               std::abs(master->period() - 1.0 / rate) < 1e-6;
    }));
    // The first frame after the old acquisition's end frame (id 0) opens the new one, which numbers from 1 again;
    // it may have come before the device was seen running.
    int end = -1;
    {
        const QList<Frame> got = frames.frames();
        // Stops at the first end frame: for the ids 1, 2, 3, 0, 1 the result is 3, and the frame
        // at 4 opens the new acquisition.
        for (int i = 0; i < got.size() && end < 0; ++i)
            end = got.at(i).id() == 0 ? i : -1;
    }
    ASSERT_GE(end, 0);
    // Two frames after the end frame, so that the index end + 1 surely exists.
    ASSERT_TRUE(waitFor([&] { return frames.count() > end + 2; }));
    EXPECT_EQ(frames.frames().at(end + 1).id(), 1u);
    EXPECT_FALSE(session.isBusy());
}

TEST_F(LiveTest, aSyncRequestWhileStoppedStartsNothing)
{
    session.requestSyncState();
    QThread::msleep(20);
    QCoreApplication::processEvents();
    EXPECT_EQ(session.device(), nullptr);
    EXPECT_TRUE(session.deviceIsFree());
    EXPECT_EQ(frames.count(), 0);
}

TEST_F(LiveTest, anAxisResetGivesTheDeviceTheResetPosition)
{
    {
        Transaction guard;
        config::EncodersConfig& encoders = open.file->config().encoders();
        encoders.setup.setValue(config::EncoderSetupValue(enums::Encoder::Setup::SCAN_AXIS_ONLY));
        encoders.scanAxis.resetPositionTo.setValue(datatype::Position(12.5));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const int before = -4000;
    // A position far from the reset value, so that 12500 can come only from the reset at the
    // start. The null pointer leaves out the index axis.
    emu()->setEncoderPositions(&before, nullptr);
    ASSERT_TRUE(setUserState(*open.file, UserState::PLAY));
    int scan = 0;
    EXPECT_TRUE(waitFor([&] {
        if (!session.device())
            return false;
        session.device()->encoderPositions(&scan, nullptr);
        // 12.5 in the configuration is 12500 at the device, in thousandths. It is polled, as the
        // session gets its device some time after the commit.
        return scan == 12500;
    })) << scan;
}

TEST_F(LiveTest, aPlayWhileTheLastHoldersAcquisitionStillEndsStartsOnceTheDeviceIsIdle)
{
    // Fetched before the swap; afterwards emu() would return the slow device.
    hcl::Device* const original = emu();
    const QString name = original->objectName();
    // In the registry under the configured device's name until the test ends.
    auto slow = std::make_unique<SlowEndingEmu>(name, original->hwProfile());
    // Runs on a failed assertion too, and before slow is destroyed, being declared after it. The
    // order counts: the release lets this file's acquisition end, the session gives the device
    // back, slow goes, and then the original takes the name again.
    const auto restore = qScopeGuard([&] {
        slow->mayEnd.release();
        setUserState(*open.file, UserState::STOP);
        waitFor([&] { return session.device() == nullptr; });
        slow.reset();
        hcl::devices().insert(name, original);
    });
    {
        // Another live file plays on the device and is closed: its acquisition is still ending.
        const OpenFile other{QStringLiteral("file2"), QString()};
        FrameCollector theirs;
        ASSERT_TRUE(sessionOf(*other.file).connectNewFrame(&theirs, SLOT(collect(zor::session::Frame))));
        ASSERT_TRUE(setUserState(*other.file, UserState::PLAY));
        ASSERT_TRUE(waitFor([&] { return theirs.count() >= 1; }));
    }
    // The hold goes while the acquisition is still ending, so a device can be free to take and yet
    // not ready to start.
    ASSERT_TRUE(waitFor([&] { return !slow->isHeld(); }));
    ASSERT_EQ(slow->status(), hcl::Device::Stopping);
    ASSERT_TRUE(setUserState(*open.file, UserState::PLAY));
    // The play was taken up while the device still stops.
    ASSERT_TRUE(waitFor([&] { return session.device() != nullptr || !messages.messages.isEmpty(); }));
    EXPECT_EQ(slow->status(), hcl::Device::Stopping);
    // Lets the first holder's acquisition end. The session must then start on its own, with no
    // further commit, and deliver frames.
    slow->mayEnd.release();
    EXPECT_TRUE(waitFor([&] { return frames.count() >= 3; }));
    EXPECT_EQ(session.device(), slow.get());
    EXPECT_EQ(slow->holder().toStdString(), "file1");
    EXPECT_EQ(userStateOf(*open.file), UserState::PLAY);
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.first().text.toStdString();
}
