/*
 * Runs a fake acquisition device through the base class's limits, ring bookkeeping, start checks
 * and worker lifecycle. TestMaster supplies the device hooks: acquireFrame stamps a ring slot with
 * the coming frame id, waitFrame completes that id or throws a timeout, and pace sleeps briefly.
 * Limit and ring tests work without a worker and call the setters or frameCompleted directly.
 * Lifecycle tests start a worker with beginTrig, stop it with stopTrig and wait for Idle, which a
 * reader that has fetched frames can hold back until it releases. The worker is joined as a
 * separate step after Idle, so several tests watch workerJoinable as well as status.
 */
#include "hcl/Master.h"

#include "hcl/EncoderTrigConfig.h"
#include "hcl/HclTestUtil.h"
#include "hcl/ScanAcqConfig.h"
#include "ptwutils/lib/CancelStateGuard.h"
#include "ptwutils/lib/Exception.h"
#include "support/ZorTestUtil.h"

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

using zor::hcl::Device;
using zor::hcl::EncoderTrigConfig;
using zor::hcl::FrameData;
using zor::hcl::Master;
using zor::hcl::ScanAcqConfig;
using zor::hcl::test::scanConfig;
using zor::hcl::test::threadCount;
using zor::test::waitFor;

namespace {

// Sleeps, then lets a pending cancellation through. Not cancelled inside usleep: the thread sanitizer loses every
// later hand-over of a thread cancelled there, those of the worker's clean-up too.
void sleepThenTestCancel(useconds_t microseconds)
{
    {
        // The guard lives in its own block so that the earlier cancel state is back before the
        // explicit cancellation point below; with cancellation still disabled, that call would do
        // nothing.
        zor::sync::CancelStateGuard disabled(PTHREAD_CANCEL_DISABLE);
        usleep(microseconds);
    }
    pthread_testcancel();
}

// A device whose frames take no time: each acquisition fills its slot with the frame's id.
class TestMaster : public Master
{
public:
    explicit TestMaster(quint32 memory = 67108864, const QString& name = QStringLiteral("test-master"))
        : Master(name, QStringLiteral("profile"))
        , m_memory(memory)
    {}
    // The worker calls this class's overrides and writes its members, so it has to be ended here.
    // Once this body returns, m_ring is destroyed and virtual calls no longer reach TestMaster.
    ~TestMaster() override
    {
        shutdownAcquisition();
        // Taken after the shutdown and stored outside the object, so a test can read the result
        // when the device is gone.
        if (joinableAtEnd)
            *joinableAtEnd = workerJoinable();
    }

    void setEncoderPositions(const int*, const int*) override {}
    void encoderPositions(int*, int*) const override {}
    QString type() const override { return QStringLiteral("test"); }
    quint32 memorySize() const override { return m_memory; }

    // Atomic because the worker counts up while the test thread polls. It counts acquisitions that
    // got through acquireFrame, whether or not their frame was completed.
    std::atomic<int> acquired{0};
    // The last timeout handed to waitFrame; -1 means that waitFrame has not run yet.
    std::atomic<int> waitTimeoutMs{-1};
    // Milliseconds slept by pace, in place of the period it is given, so test runs stay short at
    // any configured frequency.
    int paceMs = 1;
    bool acquireWaitsForSlot = true;
    // The number of the acquisition that throws, counted from 1; 0 turns failures off. It is a
    // plain int, so set it before beginTrig.
    int failAt = 0;

    // Where the destructor reports whether a worker was still joinable. The target must outlive
    // the device; null skips the report.
    bool* joinableAtEnd = nullptr;

    using Master::checkStart;
    using Master::workerJoinable;

protected:
    void acquireFrame() override
    {
        // Checked before the count goes up: with failAt 3, two acquisitions pass, the third
        // throws, and acquired stays at 2.
        if (failAt > 0 && acquired + 1 >= failAt)
            throw std::runtime_error("acquisition failed");
        // Comes before the slot is written, because the slot of the next frame may still hold one
        // that the reader has not released.
        if (acquireWaitsForSlot)
            waitForRingSlot();
        // The latest id moves on in waitFrame, not here, so this is the same id that waitFrame
        // will complete.
        const quint64 next = latestCompletedFrameId() + 1;
        m_ring.resize(int(std::min<quint32>(bufferFrameQty(), 1024)));
        // Ids start at 1 and slots at 0. With 4 slots, frame 6 goes to (6 - 1) % 4 = 1, and frame
        // 5 shares slot 0 with frame 1.
        if (!m_ring.isEmpty())
            m_ring[int((next - 1) % quint64(m_ring.size()))] = QByteArray::number(next);
        // Last, so that a test which sees the new count knows the slot has been filled.
        ++acquired;
    }
    void waitFrame(int timeoutMs) override
    {
        waitTimeoutMs = timeoutMs;
        // Modes 3 and 4 report a timeout and complete no frame, mode 5 completes one after a
        // millisecond, and other modes complete one at once.
        if (trigMode() >= 3 && trigMode() <= 5) {
            sleepThenTestCancel(1000);
            if (trigMode() != 5)
                throw int(waitTimeout);
        }
        // Not reached in modes 3 and 4, where the latest id therefore stays put while acquired
        // goes on growing.
        frameCompleted(latestCompletedFrameId() + 1);
    }
    void pace(double) override { sleepThenTestCancel(useconds_t(paceMs) * 1000); }
    FrameData frameAt(unsigned slot) override
    {
        // Lets the ring tests check which slot an id was mapped to.
        m_lastSlot = slot;
        // Static, so the pointer handed out stays valid after the return. The content does not
        // matter: callers look at whether the frame is null.
        static const uchar marker = 0;
        return FrameData(&marker, 1);
    }

public:
    unsigned m_lastSlot = 0;
    QVector<QByteArray> m_ring;
    using Master::frameCompleted;

private:
    quint32 m_memory;
};

// Compares the start of the message only, so text after the expected part is accepted. An
// exception of another type is not caught here and fails the test through gtest.
void expectThrowsWithMessage(const std::function<void()>& call, const QString& message)
{
    try {
        call();
        ADD_FAILURE() << "no exception; expected " << qPrintable(message);
    } catch (const zor::Exception& failure) {
        EXPECT_TRUE(failure.message().startsWith(message)) << qPrintable(failure.message());
        EXPECT_EQ(failure.severity(), 5);
    }
}

// The smallest setup with an axis trigger: the scan axis is both enabled and chosen as the trigger
// source.
EncoderTrigConfig scanAxisTrigger()
{
    EncoderTrigConfig config;
    config.scan.enabled = 1;
    config.scan.trigger = 1;
    return config;
}

} // namespace

TEST(MasterLimitsTest, ringCapacityIsMemoryOverFrameSize)
{
    TestMaster master;
    EXPECT_EQ(master.frameSize(), 0u);
    // Without scans a frame has 0 bytes, and the capacity is the largest quint32 instead of the
    // result of a division by zero.
    EXPECT_EQ(master.bufferFrameQty(), 4294967295u);
    QSignalSpy capacity(&master, &Device::bufferFrameQtyChanged);
    EXPECT_EQ(master.addScan(scanConfig(1, 100)), 0);
    EXPECT_EQ(master.frameSize(), 472u);
    // 67108864 / 472 = 142179.8, rounded down because a partial frame cannot be stored.
    EXPECT_EQ(master.bufferFrameQty(), 142179u);
    ASSERT_EQ(capacity.count(), 1);
    EXPECT_EQ(capacity.at(0).at(0).toUInt(), 142179u);
    master.clearScans();
    EXPECT_EQ(master.bufferFrameQty(), 4294967295u);
}

TEST(MasterLimitsTest, scanListHoldsAtMostEightScans)
{
    TestMaster master;
    // addScan returns the index of the new scan, so eight calls give 0 to 7 and the ninth is
    // refused without being stored.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(master.addScan(scanConfig(1, 100)), i);
    expectThrowsWithMessage([&] { master.addScan(scanConfig(1, 100)); }, "HCL max scan quantity exceeded");
    EXPECT_EQ(master.scans().size(), 8u);
}

TEST(MasterLimitsTest, scanWithoutBeamsOrSamplesFailsTheSanityChecks)
{
    TestMaster master;
    expectThrowsWithMessage([&] { master.addScan(scanConfig(0, 100)); }, "Sanity checks on scan base config 0 failed");
    // Gets index 0, as the refused scan before it left nothing behind. The messages below name
    // index 1, the place the refused scan would have taken.
    master.addScan(scanConfig(2, 100));
    expectThrowsWithMessage([&] { master.addScan(scanConfig(1, 0)); }, "Sanity checks on scan base config 1 failed");
    // Wider than the header fields that carry them.
    expectThrowsWithMessage([&] { master.addScan(scanConfig(2048, 10)); },
                            "Sanity checks on scan base config 1 failed");
    expectThrowsWithMessage([&] { master.addScan(scanConfig(1, 0x200000)); },
                            "Sanity checks on scan base config 1 failed");
    EXPECT_EQ(master.scans().size(), 1u);
}

TEST(MasterLimitsTest, setSrfAcceptsOnlyFrequenciesUpTo100kHz)
{
    TestMaster master;
    // The upper bound itself is accepted: 1 / 100000 Hz is a period of 10 us.
    master.setSrf(100000.0f);
    EXPECT_NEAR(master.period(), 0.00001, 1e-12);
    master.setSrf(25.0f);
    EXPECT_NEAR(master.period(), 0.04, 1e-12);
    const struct
    {
        float frequency;
        const char* text;
    } refused[] = {
        {0.0f, "test-master.setSrf freq '0' out of range"},
        {100001.0f, "test-master.setSrf freq '100001' out of range"},
        {-5.0f, "test-master.setSrf freq '-5' out of range"},
        {std::numeric_limits<float>::quiet_NaN(), "test-master.setSrf freq 'nan' out of range"},
        {std::numeric_limits<float>::infinity(), "test-master.setSrf freq 'inf' out of range"},
    };
    // NaN needs its own case because it compares false with any bound, so a test such as f >
    // 100000 would let it through.
    for (const auto& c : refused) {
        expectThrowsWithMessage([&] { master.setSrf(c.frequency); }, QString::fromLatin1(c.text));
        // A refused frequency leaves the period of the last accepted one, 1 / 25 Hz = 0.04 s.
        EXPECT_NEAR(master.period(), 0.04, 1e-12);
    }
}

TEST(MasterLimitsTest, bufferFrameQtyMustFitInMemory)
{
    // Room for exactly ten frames of 472 bytes, so 4 is a valid smaller ring and 11 is one more
    // than fits.
    TestMaster master(4720);
    master.addScan(scanConfig(1, 100));
    EXPECT_EQ(master.bufferFrameQty(), 10u);
    master.setBufferFrameQty(4);
    EXPECT_EQ(master.bufferFrameQty(), 4u);
    expectThrowsWithMessage([&] { master.setBufferFrameQty(11); },
                            "setBufferFrameQty(11): cannot fit this many frames in memory");
    // The refused call keeps the earlier choice of 4 and does not fall back to the maximum of 10.
    EXPECT_EQ(master.bufferFrameQty(), 4u);
}

TEST(MasterLimitsTest, frameTimeSumsTheScansBeamTimes)
{
    TestMaster master;
    // The 1000 samples count together with the start of 500 set below, which gives the 1500 clock
    // ticks in the expected time.
    auto config = scanConfig(4, 1000);
    config.clockFrequency = 3; // 10 ns
    master.addScan(config);
    ScanAcqConfig acquisition;
    acquisition.start = 500;
    acquisition.firingsPerBeam = 2;
    // Shorter than the 15 us that sampling takes, so the sampling time decides here and not this
    // minimum.
    acquisition.minimumBeamPeriod = 1e-6;
    master.setScanConfig(0, acquisition);
    // max(1 us, 10 ns x 1500) x 4 beams x 2 firings
    EXPECT_NEAR(master.frameTime(), 15e-6 * 8, 1e-12);
    expectThrowsWithMessage([&] { master.setScanConfig(1, acquisition); }, "test-master.setScanConfig no scan 1");
}

TEST(MasterLimitsTest, encoderLoopTimeoutIsTwiceTheFrameTimeAndAtLeast300ms)
{
    TestMaster master;
    auto config = scanConfig(1, 10);
    master.addScan(config);
    ScanAcqConfig acquisition;
    // Without an axis trigger there is no encoder timeout, and the result is 0.
    EXPECT_EQ(master.encoderLoopTimeoutMs(), 0);
    master.setEncoderTrigConfig(scanAxisTrigger());
    // With one beam the long minimum period sets the frame time. Twice 0.1 s is 200 ms, raised to
    // the floor of 300, while twice 0.2 s gives 400 ms.
    for (const auto& [seconds, expected] : {std::pair{0.1, 300}, std::pair{0.2, 400}}) {
        acquisition.minimumBeamPeriod = seconds;
        master.setScanConfig(0, acquisition);
        EXPECT_EQ(master.encoderLoopTimeoutMs(), expected) << seconds;
    }
}

// The range is lopsided: a value of 120 may go down to -120 but has no upper bound below the
// largest int.
TEST(MasterLimitsTest, valueLimitsAreMinusValueToIntMax)
{
    TestMaster master;
    int min = 0, max = 0;
    master.valueLimits(7, 120, &min, &max);
    EXPECT_EQ(min, -120);
    EXPECT_EQ(max, std::numeric_limits<int>::max());
}

TEST(MasterRingTest, readerMayFetchOnlyFramesAfterItsPositionUpToTheLatest)
{
    TestMaster master;
    master.addScan(scanConfig(1, 100));
    master.setBufferFrameQty(4);
    // Called straight from the test, with no worker running, to put the latest id at 6.
    master.frameCompleted(6);
    master.setReaderPosition(2);
    // Frames used are the latest id minus the reader's position: 6 - 2 = 4, which fills this ring.
    EXPECT_EQ(master.bufferFrameUsed(), 4u);
    ASSERT_FALSE(master.frame(3).isNull());
    // Frame 3 maps to (3 - 1) % 4 = 2. Frame 6, fetched below, wraps round to (6 - 1) % 4 = 1.
    EXPECT_EQ(master.m_lastSlot, 2u);
    // Both ends of the window are tested: 2 is already released and 7 is not completed yet.
    EXPECT_TRUE(master.frame(2).isNull());
    EXPECT_TRUE(master.frame(7).isNull());
    master.frame(6);
    EXPECT_EQ(master.m_lastSlot, 1u);
}

TEST(MasterRingTest, framesOlderThanTheRingAreGone)
{
    TestMaster master;
    master.addScan(scanConfig(1, 100));
    master.setBufferFrameQty(4);
    // Four slots and a latest id of 10 leave frames 7 to 10; the slot of frame 6 was taken over by
    // frame 10.
    master.frameCompleted(10);
    master.setReaderPosition(0); // no reader: nothing held back the writer
    EXPECT_TRUE(master.frame(6).isNull());
    EXPECT_FALSE(master.frame(7).isNull());
}

TEST(MasterRingTest, firstFetchMakesTheCallerTheReader)
{
    TestMaster master;
    master.addScan(scanConfig(1, 100));
    master.setReaderPosition(0);
    QSignalSpy used(&master, &Device::bufferFrameUsedChanged);
    // No frame exists yet, so the fetch returns null, but it still registers the caller as the
    // reader. The signal counted below shows it.
    EXPECT_TRUE(master.frame(1).isNull());
    ASSERT_EQ(used.count(), 1);
    EXPECT_EQ(used.at(0).at(0).toUInt(), 0u);
    master.frameCompleted(1);
    EXPECT_FALSE(master.frame(1).isNull());
    EXPECT_EQ(master.bufferFrameUsed(), 1u);
    // With no reader no frame counts as in use, although frame 1 is still in the ring and can be
    // fetched again.
    master.releaseReader();
    EXPECT_EQ(master.bufferFrameUsed(), 0u);
    // The next fetch starts a new reader that has released nothing.
    EXPECT_FALSE(master.frame(1).isNull());
}

TEST(MasterStartTest, refusesWhatCannotBeAcquired)
{
    TestMaster empty;
    expectThrowsWithMessage([&] { empty.beginTrig(); }, "Master::beginTrig refused: no scan is configured");

    TestMaster small(400);
    small.addScan(scanConfig(1, 100));
    // 400 / 472 rounds down to 0. The capacity itself raises no error; the refusal comes at the
    // start.
    EXPECT_EQ(small.bufferFrameQty(), 0u);
    expectThrowsWithMessage([&] { small.beginTrig(); },
                            "Master::beginTrig refused: a frame of 472 bytes does not fit in the frame memory of 400 "
                            "bytes");

    TestMaster encoder;
    encoder.addScan(scanConfig(1, 100));
    for (int mode : {3, 4}) {
        encoder.setTrigMode(mode);
        expectThrowsWithMessage([&] { encoder.beginTrig(); },
                                "Invalid configuration: no encoder trig enabled while in encoder or CKM trig mode");
    }
    // The status is checked after all the refusals, since a start that throws must leave the
    // device Idle and ready for another try.
    for (const Master* m : {static_cast<Master*>(&empty), static_cast<Master*>(&small), static_cast<Master*>(&encoder)})
        EXPECT_EQ(m->status(), Device::Idle);
}

// Modes 3 and 4 need an axis trigger to start, mode 5 does not. The test device completes frames
// in mode 5, so the latest id climbs.
TEST(MasterStartTest, mode5StartsWithoutAnAxisTrigger)
{
    TestMaster master;
    master.addScan(scanConfig(1, 100));
    master.setTrigMode(5);
    master.beginTrig();
    EXPECT_EQ(master.status(), Device::Running);
    EXPECT_TRUE(waitFor([&] { return master.latestCompletedFrameId() >= 3; }));
    master.stopTrig();
    master.releaseReader();
    EXPECT_TRUE(waitFor([&] { return master.status() == Device::Idle; }));
}

TEST(MasterLifecycleTest, runsFramesFromOneAndStopsAfterTheReaderReleases)
{
    TestMaster master;
    master.addScan(scanConfig(1, 100));
    master.setTrigMode(0);
    // Taken down in the thread that signals, this one's or the worker's; the worker signals the end after the status
    // can already be read.
    std::mutex statesMutex;
    // Both threads touch this list, because the direct connection below runs its slot in whichever
    // thread emits. Read it through statesSeen, which copies it under the mutex.
    QVector<int> states;
    const auto statesSeen = [&] {
        const std::lock_guard<std::mutex> locker(statesMutex);
        return states;
    };
    QObject context;
    QObject::connect(
        &master, &Device::statusChanged, &context,
        [&](Device::Status s) {
            const std::lock_guard<std::mutex> locker(statesMutex);
            states << int(s);
        },
        Qt::DirectConnection);
    zor::hcl::test::FrameReader reader(master);
    // Keeps the reader registered after it has seen the end, so that the test can hold the device
    // in Stopping and release it by hand.
    reader.releaseAtEnd = false;
    master.beginTrig();
    EXPECT_EQ(master.status(), Device::Running);
    // Announcements reach the reader through a queued connection, so its list grows only while
    // this thread handles events.
    ASSERT_TRUE(waitFor([&] { return reader.frames.size() >= 5; }));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(reader.frames[i].id, quint64(i + 1));
    master.stopTrig();
    EXPECT_EQ(master.status(), Device::Stopping);
    ASSERT_TRUE(waitFor([&] { return reader.ended; }));
    // Here the wait is meant to run out: for 200 ms the device must not leave Stopping, as its
    // reader has not released.
    EXPECT_FALSE(waitFor([&] { return master.status() != Device::Stopping; }, 200));
    master.releaseReader();
    ASSERT_TRUE(waitFor([&] { return master.status() == Device::Idle; }));
    // Going Idle resets the latest id to 0, and the next acquisition counts from 1 again.
    EXPECT_EQ(master.latestCompletedFrameId(), 0u);
    // Frame 1 was written to slot 0. The ring has no lock, so it is read only after the device is
    // Idle.
    EXPECT_EQ(master.m_ring.value(0), QByteArray::number(1));
    waitFor([&] { return statesSeen().size() >= 3; });
    EXPECT_EQ(statesSeen(), (QVector<int>{Device::Running, Device::Stopping, Device::Idle}));
}

// Covers two ways a loop can rest, a pause in mode 0 and a missing trigger in mode 2; stopTrig has
// to wake the worker from either.
TEST(MasterLifecycleTest, stopEndsALoopThatIsPausedOrWaitsForATrigger)
{
    for (int mode : {0, 2}) {
        TestMaster master;
        master.addScan(scanConfig(1, 100));
        master.setTrigMode(mode);
        master.beginTrig();
        if (mode == 0)
            master.pauseTrig();
        // Mode 2 without software triggers waits on its semaphore.
        QThread::msleep(30);
        const int acquired = master.acquired;
        QThread::msleep(30);
        // One more acquisition is allowed, for a frame that was already under way when the count
        // was read.
        EXPECT_LE(master.acquired - acquired, 1) << mode;
        master.stopTrig();
        EXPECT_TRUE(waitFor([&] { return master.status() == Device::Idle; })) << mode;
    }
}

TEST(MasterLifecycleTest, softwareTriggersDriveModeTwoAndNothingInModeZero)
{
    TestMaster master;
    master.addScan(scanConfig(1, 100));
    master.setTrigMode(0);
    // The return value tells whether the trigger was taken: false in mode 0, which has no use for
    // it.
    EXPECT_FALSE(master.softwareTrig());
    master.setTrigMode(2);
    master.beginTrig();
    for (int i = 0; i < 3; ++i)
        master.softwareTrig();
    EXPECT_TRUE(waitFor([&] { return master.latestCompletedFrameId() == 3; }));
    // The wait above ends as soon as the third frame is there; this pause would reveal a fourth.
    QThread::msleep(20);
    EXPECT_EQ(master.latestCompletedFrameId(), 3u);
    EXPECT_TRUE(master.softwareTrig()); // the loop had no trigger pending
    master.stopTrig();
    EXPECT_TRUE(waitFor([&] { return master.status() == Device::Idle; }));
}

TEST(MasterLifecycleTest, writerWaitsWhileTheReaderHoldsTheWholeRing)
{
    TestMaster master;
    master.addScan(scanConfig(1, 100));
    master.setTrigMode(2);
    master.setBufferFrameQty(4); // after the trigger mode, which recomputes the capacity
    master.beginTrig();
    EXPECT_TRUE(master.frame(1).isNull()); // now there is a reader, which has released nothing
    // More triggers than the ring has slots. After six frames four triggers are still pending, so
    // what stops the writer both times is the reader and not a lack of triggers.
    for (int i = 0; i < 10; ++i)
        master.softwareTrig();
    ASSERT_TRUE(waitFor([&] { return master.latestCompletedFrameId() == 4; })) << master.latestCompletedFrameId();
    QThread::msleep(50);
    EXPECT_EQ(master.latestCompletedFrameId(), 4u);
    EXPECT_EQ(master.bufferFrameUsed(), 4u);
    for (quint64 id = 1; id <= 4; ++id)
        EXPECT_FALSE(master.frame(id).isNull()) << id;
    // Releasing frames 1 and 2 frees two slots, so the writer gets from 4 to 6 and then waits
    // again.
    master.setReaderPosition(2);
    EXPECT_TRUE(waitFor([&] { return master.latestCompletedFrameId() == 6; }));
    QThread::msleep(30);
    EXPECT_EQ(master.latestCompletedFrameId(), 6u);
    EXPECT_TRUE(master.frame(2).isNull());
    // With 6 as the latest id, the four slots hold frames 3 to 6, so the oldest frame not released
    // is still intact.
    EXPECT_FALSE(master.frame(3).isNull());
    // The worker is waiting for a slot at this point, so the stop and the release have to get it
    // out of that wait.
    master.stopTrig();
    master.releaseReader();
    EXPECT_TRUE(waitFor([&] { return master.status() == Device::Idle; }));
}

TEST(MasterLifecycleTest, aSecondBeginIsRefusedAndLeavesTheAcquisitionRunning)
{
    TestMaster master;
    master.addScan(scanConfig(1, 100));
    master.setTrigMode(0);
    master.beginTrig();
    expectThrowsWithMessage([&] { master.beginTrig(); }, "Master::beginTrig refused: the device is not idle");
    // The refusal must not touch the worker that is running; the frames awaited next show that it
    // goes on.
    EXPECT_EQ(master.status(), Device::Running);
    EXPECT_TRUE(waitFor([&] { return master.latestCompletedFrameId() >= 2; }));
    master.stopTrig();
    EXPECT_TRUE(waitFor([&] { return master.status() == Device::Idle; }));
    // Started again at once, before the queued reaping of the first worker.
    master.beginTrig();
    EXPECT_TRUE(waitFor([&] { return master.latestCompletedFrameId() >= 2; }));
    master.stopTrig();
    EXPECT_TRUE(waitFor([&] { return master.status() == Device::Idle; }));
}

TEST(MasterLifecycleTest, stopOnAnIdleDeviceDoesNothing)
{
    TestMaster master;
    QSignalSpy status(&master, &Device::statusChanged);
    master.stopTrig();
    EXPECT_EQ(master.status(), Device::Idle);
    // No Stopping or Idle signal may be sent for an acquisition that was not running.
    EXPECT_EQ(status.count(), 0);
}

TEST(MasterLifecycleTest, configurationIsRefusedWhileAcquiring)
{
    TestMaster master;
    master.addScan(scanConfig(1, 100));
    master.setTrigMode(0);
    master.beginTrig();
    // Pairs each setter with its name, as the refusal message contains the name of the called
    // method.
    const struct
    {
        const char* method;
        std::function<void()> call;
    } calls[] = {
        {"clearScans", [&] { master.clearScans(); }},
        {"addScan", [&] { master.addScan(scanConfig(1, 10)); }},
        {"setScanConfig", [&] { master.setScanConfig(0, ScanAcqConfig()); }},
        {"setTrigMode", [&] { master.setTrigMode(2); }},
        {"setSrf", [&] { master.setSrf(10.0f); }},
        {"setEncoderTrigConfig", [&] { master.setEncoderTrigConfig(EncoderTrigConfig()); }},
        {"setNamedSettings", [&] { master.setNamedSettings({}); }},
        {"setBufferFrameQty", [&] { master.setBufferFrameQty(2); }},
    };
    for (const auto& c : calls)
        expectThrowsWithMessage(c.call, QStringLiteral("test-master.%1 refused while acquiring").arg(c.method));
    // Checks that the refused calls changed nothing: clearScans and addScan left one scan, and
    // setTrigMode left mode 0.
    EXPECT_EQ(master.scans().size(), 1u);
    EXPECT_EQ(master.trigMode(), 0);
    master.stopTrig();
    EXPECT_TRUE(waitFor([&] { return master.status() == Device::Idle; }));
    // The same setter is accepted as soon as the device is Idle.
    master.setTrigMode(2);
    EXPECT_EQ(master.trigMode(), 2);
}

TEST(MasterLifecycleTest, releaseStopsARunningAcquisition)
{
    TestMaster master;
    master.addScan(scanConfig(1, 100));
    master.setTrigMode(0);
    master.hold(QStringLiteral("A"));
    master.beginTrig();
    // There is no stopTrig here: giving up the hold must itself end the acquisition. No frame was
    // fetched, so no reader delays Idle.
    master.release();
    EXPECT_FALSE(master.isHeld());
    EXPECT_TRUE(waitFor([&] { return master.status() == Device::Idle; }));
}

TEST(MasterLifecycleTest, destroyingADeviceWhoseWorkerWaitsForItsReaderEnds)
{
    // Counted before the device exists, so that a thread left behind shows up as a higher count at
    // the end.
    const int before = threadCount();
    auto master = std::make_unique<TestMaster>();
    master->addScan(scanConfig(1, 100));
    master->setTrigMode(0);
    zor::hcl::test::FrameReader reader(*master);
    reader.releaseAtEnd = false;
    master->beginTrig();
    ASSERT_TRUE(waitFor([&] { return reader.frames.size() >= 2; }));
    master->stopTrig();
    EXPECT_EQ(master->status(), Device::Stopping);
    // Starts as true, so a false at the end proves that the destructor wrote it after joining the
    // worker.
    bool joinable = true;
    master->joinableAtEnd = &joinable;
    master.reset(); // must not hang or leave a thread behind
    // Delivers announcements still queued for the reader, which outlives the device. Its guarded
    // pointer is null by now, so it ignores them.
    QCoreApplication::processEvents();
    EXPECT_FALSE(joinable);
    // The kernel may list a joined thread a moment longer.
    EXPECT_TRUE(waitFor([&] { return threadCount() <= before; }));
}

TEST(MasterLifecycleTest, destroyingARunningDeviceEnds)
{
    const int before = threadCount();
    auto master = std::make_unique<TestMaster>();
    master->addScan(scanConfig(1, 100));
    master->setTrigMode(2);
    master->beginTrig();
    // Registers a reader even if the frame is not there yet and the result is null.
    master->frame(1); // a reader that never releases
    bool joinable = true;
    master->joinableAtEnd = &joinable;
    // Destroyed while Running, with no stopTrig before: the shutdown has to stop the loop, cope
    // with the reader that holds on, and join the worker.
    master.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(joinable);
    // The kernel may list a joined thread a moment longer.
    EXPECT_TRUE(waitFor([&] { return threadCount() <= before; }));
}

// Whichever the owner thread sees first, the queued reaping or the idle status, the event loop joins the
// finished worker: none is left to the next start or to the destructor.
TEST(MasterLifecycleTest, finishedWorkerIsJoinedByTheEventLoopInEveryCycle)
{
    const int before = threadCount();
    TestMaster master;
    master.addScan(scanConfig(1, 100));
    master.setTrigMode(2);
    for (int cycle = 0; cycle < 300; ++cycle) {
        master.beginTrig();
        // A started worker stays joinable until it is joined, even if it has already finished, so
        // this check does not depend on timing.
        EXPECT_TRUE(master.workerJoinable());
        master.stopTrig();
        ASSERT_TRUE(waitFor([&] { return master.status() == Device::Idle; })) << cycle;
        // Idle can be seen before the queued reaping has run, so the join is awaited separately,
        // still in the same cycle.
        ASSERT_TRUE(waitFor([&] { return !master.workerJoinable(); }, 2000)) << cycle;
    }
    // The kernel may list a joined thread a moment longer.
    EXPECT_TRUE(waitFor([&] { return threadCount() <= before; }));
}

// A reaping queued by an earlier worker leaves a newer one that runs alone.
TEST(MasterLifecycleTest, lateReapingOfAnEarlierWorkerLeavesARunningOneAlone)
{
    TestMaster master;
    master.addScan(scanConfig(1, 100));
    master.setTrigMode(2);
    master.beginTrig();
    master.stopTrig();
    // Without the event loop, so that the queued reaping stays queued.
    for (int i = 0; i < 5000 && master.status() != Device::Idle; ++i)
        QThread::msleep(1);
    // From here the first worker has finished but not been joined, and its reaping is waiting in
    // this thread's event queue.
    ASSERT_EQ(master.status(), Device::Idle);
    // Started again before the queued reaping ran: the start joins the finished worker itself.
    master.beginTrig();
    EXPECT_TRUE(master.workerJoinable());
    // Delivers the first worker's reaping while the second one runs. Joining the second here would
    // block this thread, since nobody has told that worker to stop.
    QCoreApplication::processEvents();
    EXPECT_TRUE(master.workerJoinable());
    EXPECT_EQ(master.status(), Device::Running);
    master.stopTrig();
    ASSERT_TRUE(waitFor([&] { return master.status() == Device::Idle; }));
    EXPECT_TRUE(waitFor([&] { return !master.workerJoinable(); }));
}

// A new setting waits for the finished worker to return: the worker's settings stay its own until then.
TEST(MasterLifecycleTest, aSettingAfterTheStopJoinsTheFinishedWorkerBeforeItsQueuedReaping)
{
    TestMaster master;
    master.addScan(scanConfig(1, 100));
    master.setTrigMode(1);
    master.setSrf(1000.0f);
    master.beginTrig();
    master.stopTrig();
    // Without the event loop, so that the queued reaping stays queued.
    for (int i = 0; i < 5000 && master.status() != Device::Idle; ++i)
        QThread::msleep(1);
    ASSERT_EQ(master.status(), Device::Idle);
    // Idle alone does not join the worker. This confirms that the setting below really has one
    // left to join.
    ASSERT_TRUE(master.workerJoinable());
    // Any frequency in range would do; what matters is that the setter joins the worker before it
    // changes the period.
    master.setSrf(500.0f);
    EXPECT_FALSE(master.workerJoinable());
    // The reaping that comes later finds nothing to join.
    QCoreApplication::processEvents();
    EXPECT_FALSE(master.workerJoinable());
    master.beginTrig();
    EXPECT_EQ(master.status(), Device::Running);
    master.stopTrig();
    ASSERT_TRUE(waitFor([&] { return master.status() == Device::Idle; }));
    EXPECT_TRUE(waitFor([&] { return !master.workerJoinable(); }));
}

TEST(MasterLifecycleTest, encoderLoopAcquiresAfterEachTimeout)
{
    TestMaster master;
    master.addScan(scanConfig(1, 100));
    master.setTrigMode(3);
    master.setEncoderTrigConfig(scanAxisTrigger());
    // The test device throws 11 in mode 3; the encoder loop acquires and goes on.
    master.beginTrig();
    // Counts acquisitions and not completed frames, because in mode 3 waitFrame throws before it
    // completes one.
    EXPECT_TRUE(waitFor([&] { return master.acquired >= 3; }));
    // The frame time of this small scan is far below 150 ms, so twice that time is raised to the
    // floor of 300.
    EXPECT_EQ(master.waitTimeoutMs.load(), 300);
    EXPECT_EQ(master.status(), Device::Running);
    master.stopTrig();
    EXPECT_TRUE(waitFor([&] { return master.status() == Device::Idle; }));
}

TEST(MasterLifecycleTest, failureInTheLoopEndsTheAcquisitionWithoutAStop)
{
    TestMaster master;
    master.addScan(scanConfig(1, 100));
    master.setTrigMode(0);
    master.failAt = 3;
    // This reader keeps its default of releasing at the end, so a frame it fetched does not hold
    // the failed acquisition back from Idle.
    zor::hcl::test::FrameReader reader(master);
    master.beginTrig();
    ASSERT_TRUE(waitFor([&] { return master.status() == Device::Idle; }));
    // The third call threw before it was counted.
    EXPECT_EQ(master.acquired, 2);
    // A failure resets the latest id just as a normal stop does.
    EXPECT_EQ(master.latestCompletedFrameId(), 0u);
    // A reader slower than the failing loop may find the frames gone already, never more of them.
    QCoreApplication::processEvents();
    EXPECT_LE(reader.frames.size(), 2);
}
