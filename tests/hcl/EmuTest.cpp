#include "hcl/Emu.h"

#include "hcl/EncoderTrigConfig.h"
#include "hcl/HclTestUtil.h"
#include "hcl/SampleFile.h"
#include "hcl/ScanAcqConfig.h"
#include "hcl/ScanHeader.h"
#include "ptwutils/lib/Exception.h"
#include "support/ZorTestUtil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using zor::hcl::Device;
using zor::hcl::Emu;
using zor::hcl::FrameData;
using zor::hcl::SampleFile;
using zor::hcl::ScanAcqConfig;
using zor::hcl::ScanBaseConfig;
using zor::hcl::test::codedSample;
using zor::hcl::test::FrameReader;
using zor::hcl::test::scanConfig;
using zor::hcl::test::threadCount;
using zor::hcl::test::writeSampleFile;
using zor::test::waitFor;

namespace {

// Sample files in a folder of their own, which is the only place the emulator looks.
class EmuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = SampleFile::searchFolders();
        SampleFile::setSearchFolders({m_dir.path() + "/"});
    }
    void TearDown() override { SampleFile::setSearchFolders(m_saved); }

    QString samplePath() const { return m_dir.path() + "/" + SampleFile::fileName; }
    void writeSamples(qint32 rows, qint32 columns, qint32 frames,
                      const std::function<qint16(int, int, int)>& value = codedSample)
    {
        ASSERT_TRUE(writeSampleFile(samplePath(), rows, columns, frames, value));
    }
    void writeRaw(const QByteArray& bytes)
    {
        QFile file(samplePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Acquires in mode 0 at a high rate until the reader has count frames, then stops.
    QVector<FrameReader::Seen> acquire(Emu& emu, int count)
    {
        FrameReader reader(emu);
        emu.setTrigMode(0);
        emu.setSrf(1000.0f);
        emu.beginTrig();
        EXPECT_TRUE(waitFor([&] { return reader.frames.size() >= count; }));
        emu.stopTrig();
        EXPECT_TRUE(waitFor([&] { return emu.status() == Device::Idle; }));
        return reader.frames;
    }

    QTemporaryDir m_dir;
    QStringList m_saved;
};

qint16 sampleOf(const QByteArray& frame, int scanOffset, int beams, int perBeam, int beam, int j)
{
    return qFromLittleEndian<qint16>(frame.constData() + scanOffset + 256 + 16 * beams + 2 * (beam * perBeam + j));
}

void expectRun(const QByteArray& frame, int beams, int perBeam, int beam, int sampleFrame, int row, int firstColumn)
{
    for (int j = 0; j < perBeam; ++j)
        ASSERT_EQ(sampleOf(frame, 0, beams, perBeam, beam, j), codedSample(sampleFrame, row, firstColumn + j))
            << "beam " << beam << " sample " << j;
}

} // namespace

TEST_F(EmuTest, framesCycleThroughAllButTheLastSampleFrame)
{
    writeSamples(3, 200, 4);
    Emu emu("emu-t", "t");
    emu.addScan(scanConfig(1, 100));
    EXPECT_EQ(emu.frameSize(), 472u);
    const auto frames = acquire(emu, 5);
    ASSERT_GE(frames.size(), 5);
    const int expected[] = {1, 2, 0, 1, 2};
    for (int i = 0; i < 5; ++i) {
        const QByteArray& bytes = frames[i].bytes;
        ASSERT_EQ(bytes.size(), 472);
        const zor::hcl::ScanHeader header(reinterpret_cast<const uchar*>(bytes.constData()));
        EXPECT_EQ(header.frameNumber(), quint32(i));
        EXPECT_EQ(header.scanCount(), 1u);
        EXPECT_EQ(header.beamCount(), 1u);
        EXPECT_EQ(header.sampleCount(), 100u);
        EXPECT_EQ(header.marker(), 1);
        expectRun(bytes, 1, 100, 0, expected[i], 1, 0);
    }
}

TEST_F(EmuTest, oneSampleFrameIsUsedForEveryFrame)
{
    writeSamples(3, 200, 1);
    Emu emu("emu-t", "t");
    emu.addScan(scanConfig(1, 100));
    for (const auto& frame : acquire(emu, 3))
        expectRun(frame.bytes, 1, 100, 0, 0, 1, 0);
}

TEST_F(EmuTest, beamsTakeConsecutiveRowsFromTheOffsetDroppingItsFraction)
{
    writeSamples(5, 200, 2);
    Emu emu("emu-t", "t");
    emu.addScan(scanConfig(2, 100, 1, -1.7f)); // rows 5/2 - 1 = 1 and 2; 50 samples each
    ScanAcqConfig acquisition;
    acquisition.start = 30;
    emu.setScanConfig(0, acquisition);
    const auto frames = acquire(emu, 1);
    ASSERT_FALSE(frames.isEmpty());
    expectRun(frames[0].bytes, 2, 50, 0, 0, 1, 30);
    expectRun(frames[0].bytes, 2, 50, 1, 0, 2, 30);
    const zor::hcl::ScanHeader header(reinterpret_cast<const uchar*>(frames[0].bytes.constData()));
    EXPECT_EQ(header.decimation(), 1u);
    EXPECT_EQ(header.start(), 30u);
}

TEST_F(EmuTest, everyScanOfTheFrameGetsItsBlock)
{
    writeSamples(9, 300, 3);
    Emu emu("emu-t", "t");
    auto first = scanConfig(1, 20);
    first.clockFrequency = 5;
    first.headerBits = 0x6;
    emu.addScan(first);
    emu.addScan(scanConfig(3, 40, 0, 2.0f));
    const auto frames = acquire(emu, 1);
    ASSERT_FALSE(frames.isEmpty());
    const FrameData frame(frames[0].bytes);
    EXPECT_EQ(frame.recordSize(), qint64(emu.frameSize()));
    const auto second = frame.scan(1);
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(second.header().scanCount(), 2u);
    EXPECT_EQ(second.beamCount(), 3u);
    EXPECT_EQ(frame.scan(0).header().clockFrequency(), 1u);
    EXPECT_EQ(frame.scan(0).header().configurationBits(), 2u);
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ(second.sample(quint32(b), 5), codedSample(1, 4 + 2 + b, 5));
}

TEST_F(EmuTest, samplesOutsideTheFileStayZero)
{
    writeSamples(3, 50, 2);
    Emu emu("emu-t", "t");
    emu.addScan(scanConfig(3, 40, 0, 0.0f)); // rows 1, 2 and 3: row 3 does not exist
    ScanAcqConfig acquisition;
    acquisition.start = 20; // 40 samples from column 20: only 30 exist
    emu.setScanConfig(0, acquisition);
    emu.addScan(scanConfig(1, 10, 0, std::numeric_limits<float>::quiet_NaN()));
    const auto frames = acquire(emu, 1);
    ASSERT_FALSE(frames.isEmpty());
    const QByteArray& bytes = frames[0].bytes;
    for (int j = 0; j < 40; ++j) {
        EXPECT_EQ(sampleOf(bytes, 0, 3, 40, 0, j), j < 30 ? codedSample(0, 1, 20 + j) : 0) << j;
        EXPECT_EQ(sampleOf(bytes, 0, 3, 40, 2, j), 0) << j;
    }
    const int secondScan = 256 + 3 * (16 + 80);
    for (int j = 0; j < 10; ++j)
        EXPECT_EQ(sampleOf(bytes, secondScan, 1, 10, 0, j), 0);
}

TEST_F(EmuTest, firstFrameHasNoIntervalLaterOnesTheMillisecondsBetweenBuilds)
{
    writeSamples(3, 200, 2);
    Emu emu("emu-t", "t");
    emu.addScan(scanConfig(1, 100));
    FrameReader reader(emu);
    emu.setTrigMode(0);
    emu.setSrf(50.0f); // 20 ms
    emu.beginTrig();
    ASSERT_TRUE(waitFor([&] { return reader.frames.size() >= 3; }));
    emu.stopTrig();
    ASSERT_TRUE(waitFor([&] { return emu.status() == Device::Idle; }));
    EXPECT_EQ(FrameData(reader.frames[0].bytes).frameInterval(), 0u);
    for (int i = 1; i < 3; ++i) {
        const quint64 interval = FrameData(reader.frames[i].bytes).frameInterval();
        EXPECT_GE(interval, 19u);
        EXPECT_LE(interval, 60u);
    }
}

TEST_F(EmuTest, encoderPresetsAppearInEveryScanHeader)
{
    writeSamples(3, 200, 2);
    Emu emu("emu-t", "t");
    emu.addScan(scanConfig(1, 100));
    emu.addScan(scanConfig(1, 10));
    zor::hcl::EncoderTrigConfig config;
    config.scan.preset = 1500;
    config.index.preset = -200;
    emu.setEncoderTrigConfig(config);
    int scan = 0, index = 0;
    emu.encoderPositions(&scan, &index);
    EXPECT_EQ(scan, 1500);
    EXPECT_EQ(index, -200);
    const auto frames = acquire(emu, 2);
    ASSERT_GE(frames.size(), 2);
    for (const auto& seen : frames) {
        const FrameData frame(seen.bytes);
        for (quint32 s = 0; s < 2; ++s) {
            EXPECT_EQ(frame.scan(s).header().scanEncoder(), 1500);
            EXPECT_EQ(frame.scan(s).header().indexEncoder(), -200);
        }
    }
    const int moved = -20000;
    emu.setEncoderPositions(&moved, nullptr);
    emu.encoderPositions(&scan, &index);
    EXPECT_EQ(scan, -20000);
    EXPECT_EQ(index, -200);
}

TEST_F(EmuTest, framePeriodIsTheRoundedFrameTime)
{
    Emu emu("emu-t", "t");
    emu.addScan(scanConfig(1, 10));
    for (const auto& [seconds, ms] : {std::pair{0.0104, 10}, std::pair{0.0106, 11}}) {
        ScanAcqConfig acquisition;
        acquisition.minimumBeamPeriod = seconds;
        emu.setScanConfig(0, acquisition);
        emu.setTrigMode(0); // recomputes
        EXPECT_EQ(emu.framePeriodMs(), ms) << seconds;
    }
}

TEST_F(EmuTest, withoutASampleFileNothingStarts)
{
    Emu emu("emu-t", "t");
    emu.addScan(scanConfig(1, 100));
    try {
        emu.beginTrig();
        ADD_FAILURE() << "no exception";
    } catch (const zor::Exception& failure) {
        EXPECT_TRUE(failure.message().startsWith("Error opening RAW data file.")) << qPrintable(failure.message());
        EXPECT_EQ(failure.severity(), 5);
    }
    EXPECT_EQ(emu.status(), Device::Idle);
}

TEST_F(EmuTest, sampleFilesThatDoNotHoldTheirFramesAreRefused)
{
    const auto header = [](qint32 rows, qint32 columns, qint32 frames, int extraBytes) {
        QByteArray bytes(12 + extraBytes, '\0');
        qToLittleEndian<qint32>(rows, bytes.data());
        qToLittleEndian<qint32>(columns, bytes.data() + 4);
        qToLittleEndian<qint32>(frames, bytes.data() + 8);
        return bytes;
    };
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"short header", QByteArray(7, '\1')},
        {"no frames", header(3, 200, 0, 1200)},
        {"negative rows", header(-3, 200, 1, 1200)},
        {"one byte short", header(3, 200, 1, 1199)},
        {"frames beyond the file", header(3, 200, 2, 1200)},
        {"overflowing dimensions", header(0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 16)},
    };
    for (const auto& c : cases) {
        writeRaw(c.bytes);
        Emu emu("emu-t", "t");
        emu.addScan(scanConfig(1, 10));
        EXPECT_THROW(emu.beginTrig(), zor::Exception) << c.name;
        EXPECT_EQ(emu.status(), Device::Idle) << c.name;
    }
    writeRaw(header(3, 200, 1, 1200));
    SampleFile file;
    ASSERT_TRUE(file.open());
    EXPECT_EQ(file.frames(), 1);
    EXPECT_EQ(file.row(1, 0), nullptr);
    EXPECT_EQ(file.row(0, 3), nullptr);
    EXPECT_NE(file.row(0, 2), nullptr);
}

TEST_F(EmuTest, releaseThenTriggerKeepsFramesComing)
{
    writeSamples(3, 200, 2);
    Emu emu("emu-t", "t");
    emu.addScan(scanConfig(1, 100));
    emu.setTrigMode(1);
    emu.setSrf(1000.0f);
    FrameReader reader(emu, true);
    emu.beginTrig();
    emu.softwareTrig();
    EXPECT_TRUE(waitFor([&] { return reader.frames.size() >= 10; }));
    for (int i = 0; i < reader.frames.size(); ++i)
        EXPECT_EQ(reader.frames[i].id, quint64(i + 1));
    emu.stopTrig();
    EXPECT_TRUE(waitFor([&] { return emu.status() == Device::Idle; }));
}

TEST_F(EmuTest, aReaderThatFallsBehindIsNeverOverwritten)
{
    writeSamples(3, 200, 4);
    Emu emu("emu-t", "t");
    auto big = scanConfig(1000, 16000); // 32 MB: a ring of 2 frames
    big.clockFrequency = 5;
    emu.addScan(big);
    ScanAcqConfig fast;
    fast.minimumBeamPeriod = 1e-7;
    emu.setScanConfig(0, fast);
    EXPECT_EQ(emu.bufferFrameQty(), 2u);
    // Triggered a frame at a time: the third is asked for once the reader holds the first two, however late it
    // read them (in free run the ring went round before a late reader took its place).
    emu.setTrigMode(1);
    emu.setSrf(1000.0f);
    FrameReader reader(emu, false, false);
    emu.beginTrig();
    emu.softwareTrig();
    emu.softwareTrig();
    ASSERT_TRUE(waitFor([&] { return reader.frames.size() == 2; }));
    // It would go into the first frame's slot at once.
    emu.softwareTrig();
    QThread::msleep(50);
    EXPECT_EQ(emu.latestCompletedFrameId(), 2u);
    const FrameData held = emu.frame(1);
    ASSERT_FALSE(held.isNull());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(held.data()), int(held.size())), reader.frames[0].bytes);
    emu.stopTrig();
    emu.releaseReader();
    EXPECT_TRUE(waitFor([&] { return emu.status() == Device::Idle; }));
}

// One scan of 100 samples, triggered by the scan axis's encoder.
static void triggerOnTheScanEncoder(Emu& emu)
{
    emu.addScan(scanConfig(1, 100));
    emu.setTrigMode(3);
    zor::hcl::EncoderTrigConfig config;
    config.scan.enabled = 1;
    config.scan.trigger = 1;
    emu.setEncoderTrigConfig(config);
}

TEST_F(EmuTest, encoderModeDeliversSporadicFrames)
{
    writeSamples(3, 200, 2);
    Emu emu("emu-t", "t");
    triggerOnTheScanEncoder(emu);
    FrameReader reader(emu);
    emu.beginTrig();
    // Each wait either completes (15 per cent) or times out after 300 ms and completes on the next.
    EXPECT_TRUE(waitFor([&] { return reader.frames.size() >= 3; }, 4000));
    emu.stopTrig();
    EXPECT_TRUE(waitFor([&] { return emu.status() == Device::Idle; }));
}

// Unpaced, the encoder modes trigger as a hardware encoder does: every move of the scan axis gives a frame at its
// position at once, instead of after the sporadic waits of about 300 ms, and standing still gives only the time-outs'.
TEST_F(EmuTest, unpacedEncoderModeGivesAFrameAtEveryMoveAndNoneBetween)
{
    writeSamples(3, 200, 2);
    Emu emu("emu-t", "t");
    triggerOnTheScanEncoder(emu);
    struct Unpaced
    {
        Unpaced() { Emu::setUnpaced(true); }
        ~Unpaced() { Emu::setUnpaced(false); }
    } unpaced;
    FrameReader reader(emu);
    const auto lastPosition = [&] {
        return reader.frames.isEmpty() ? -1 : FrameData(reader.frames.last().bytes).scanEncoder();
    };
    QElapsedTimer clock;
    clock.start();
    emu.beginTrig();
    ASSERT_TRUE(waitFor([&] { return lastPosition() == 0; }, 4000));
    const int moves = 30;
    for (int i = 1; i <= moves; ++i) {
        const int position = i * 100;
        emu.setEncoderPositions(&position, nullptr);
        ASSERT_TRUE(waitFor([&] { return lastPosition() == position; }, 4000)) << "a frame at " << position;
    }
    const qint64 elapsed = clock.elapsed();
    emu.stopTrig();
    EXPECT_TRUE(waitFor([&] { return emu.status() == Device::Idle; }));
    // The sporadic frames would take about 30 x 255 ms.
    EXPECT_LT(elapsed, moves * 150);
    // One frame a move and the first, and at most one a time-out of 300 ms while the test looked.
    EXPECT_LE(reader.frames.size(), moves + 1 + int(elapsed / 300) + 1);
}

TEST_F(EmuTest, destroyingAnAcquiringEmulatorEnds)
{
    writeSamples(3, 200, 2);
    const int before = threadCount();
    auto emu = std::make_unique<Emu>("emu-t", "t");
    emu->addScan(scanConfig(1, 100));
    emu->setTrigMode(2);
    emu->beginTrig();
    emu->frame(1);
    emu.reset(); // must not hang or leave a thread behind
    QCoreApplication::processEvents();
    // The kernel may list a joined thread a moment longer.
    EXPECT_TRUE(waitFor([&] { return threadCount() <= before; }));
}

TEST_F(EmuTest, stoppedEmulatorsWorkerIsJoinedByTheEventLoop)
{
    struct ProbedEmu : Emu
    {
        using Emu::Emu;
        using Master::workerJoinable;
    };
    writeSamples(3, 200, 2);
    ProbedEmu emu("emu-t", "t");
    emu.addScan(scanConfig(1, 100));
    for (int cycle = 0; cycle < 3; ++cycle) {
        acquire(emu, 2);
        EXPECT_TRUE(waitFor([&] { return !emu.workerJoinable(); }, 2000)) << cycle;
    }
}

TEST(EmuSampleFileTest, theGeneratedSampleFileIsFoundAndHoldsPlausibleAScans)
{
    SampleFile file;
    ASSERT_TRUE(file.open()) << "search folders: " << qPrintable(SampleFile::searchFolders().join(", "));
    EXPECT_EQ(file.rows(), 256);
    EXPECT_EQ(file.columns(), 4096);
    EXPECT_GE(file.frames(), 2);
    // The initial pulse dominates the start of every row, noise the quiet parts, and some echo stands out later.
    const auto* row = file.row(1, 128);
    ASSERT_NE(row, nullptr);
    const auto at = [&](int c) { return qAbs(int(qFromLittleEndian<qint16>(row + 2 * c))); };
    int pulse = 0, quiet = 0, echo = 0;
    for (int c = 0; c < 120; ++c)
        pulse = qMax(pulse, at(c));
    for (int c = 300; c < 400; ++c)
        quiet = qMax(quiet, at(c));
    for (int c = 1000; c < 4096; ++c)
        echo = qMax(echo, at(c));
    EXPECT_GT(pulse, 15000);
    EXPECT_LT(quiet, 1500);
    EXPECT_GT(echo, 3 * quiet);
}
