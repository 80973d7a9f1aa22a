#include "hcl/FrameData.h"
#include "hcl/ScanHeader.h"

#include <QByteArray>
#include <QVector>
#include <QtEndian>

#include <gtest/gtest.h>

#include <limits>

using zor::hcl::FrameData;
using zor::hcl::ScanBlock;
using zor::hcl::ScanHeader;

namespace {

ScanHeader::Fields scanFields(quint32 scanIndex, quint32 scanCount, quint32 beams, quint32 samples,
                              quint32 decimation = 0)
{
    ScanHeader::Fields f;
    f.scanIndex = scanIndex;
    f.scanCount = scanCount;
    f.beamCount = beams;
    f.sampleCount = samples;
    f.decimation = decimation;
    return f;
}

// A zero-filled record of the given scans; sample j of beam b of scan s holds s * 1000 + b * 100 + j.
QByteArray buildRecord(const QVector<ScanHeader::Fields>& scans)
{
    QByteArray record(int(FrameData::recordSize(scans)), '\0');
    auto* bytes = reinterpret_cast<uchar*>(record.data());
    quint64 offset = 0;
    for (const ScanHeader::Fields& scan : scans) {
        ScanHeader::write(bytes + offset, scan);
        const quint32 perBeam = scan.sampleCount / (scan.decimation + 1);
        uchar* samples = bytes + offset + ScanHeader::size + ScanHeader::beamHeaderSize * scan.beamCount;
        for (quint32 b = 0; b < scan.beamCount; ++b)
            for (quint32 j = 0; j < perBeam; ++j)
                qToLittleEndian<qint16>(qint16(scan.scanIndex * 1000 + b * 100 + j), samples + 2 * (b * perBeam + j));
        offset += ScanHeader::blockSize(scan.beamCount, scan.sampleCount, scan.decimation);
    }
    return record;
}

uchar* headerOf(QByteArray& record, int offset = 0)
{
    return reinterpret_cast<uchar*>(record.data()) + offset;
}

} // namespace

TEST(FrameLayoutTest, oneScanOfOneBeamWithHundredSamplesIs472Bytes)
{
    EXPECT_EQ(FrameData::recordSize({scanFields(0, 1, 1, 100)}), 472u);
    const QByteArray record = buildRecord({scanFields(0, 1, 1, 100)});
    EXPECT_EQ(FrameData(record).recordSize(), 472);
}

TEST(FrameLayoutTest, decimationDividesTheSampleCountRoundingDown)
{
    QByteArray record = buildRecord({scanFields(0, 1, 3, 101, 1)});
    const ScanHeader header(headerOf(record));
    EXPECT_EQ(header.decimation(), 1u);
    EXPECT_EQ(header.sampleCount(), 101u);
    EXPECT_EQ(header.samplesPerBeam(), 50u);
    EXPECT_EQ(record.size(), 256 + 3 * (16 + 2 * 50));
}

TEST(FrameLayoutTest, samplesLieBeamAfterBeamBehindTheBeamHeaders)
{
    const QByteArray record = buildRecord({scanFields(0, 1, 3, 8)});
    const ScanBlock block = FrameData(record).scan(0);
    ASSERT_FALSE(block.isNull());
    const auto* base = reinterpret_cast<const uchar*>(record.constData());
    EXPECT_EQ(block.beamSamples(2), base + 256 + 16 * 3 + 2 * (2 * 8));
    EXPECT_EQ(block.sample(2, 5), 205);
    EXPECT_EQ(block.beamSamples(3), nullptr);
}

TEST(ScanHeaderTest, widestBeamCountAndScanIndexKeepTheNeighbouringBits)
{
    uchar h[ScanHeader::size] = {};
    // Reserved bits set beforehand must survive the write.
    h[3] = 0xC0;
    h[19] = 0x98; // bits 3-4 and 7
    h[20] = 0x7C; // bits 2-6
    h[21] = 0x80;
    h[26] = 0xE0;
    h[30] = 0xE0;
    ScanHeader::Fields f = scanFields(65535, 1, 2047, 0x1FFFFF, 255);
    f.clockFrequency = 3;
    f.configurationBits = 3;
    f.start = 0x1FFFFF;
    ScanHeader::write(h, f);

    const ScanHeader header(h);
    EXPECT_EQ(header.beamCount(), 2047u);
    EXPECT_EQ(header.scanIndex(), 65535u);
    EXPECT_EQ(header.clockFrequency(), 3u);
    EXPECT_EQ(header.configurationBits(), 3u);
    EXPECT_EQ(header.decimation(), 255u);
    EXPECT_EQ(header.start(), 0x1FFFFFu);
    EXPECT_EQ(header.sampleCount(), 0x1FFFFFu);
    EXPECT_EQ(h[3] & 0xC0, 0xC0);
    EXPECT_EQ(h[19] & 0x98, 0x98);
    EXPECT_EQ(h[20] & 0x7C, 0x7C);
    EXPECT_EQ(h[21] & 0x80, 0x80);
    EXPECT_EQ(h[26] & 0xE0, 0xE0);
    EXPECT_EQ(h[30] & 0xE0, 0xE0);
    EXPECT_EQ(header.marker(), 1);
}

TEST(ScanHeaderTest, smallFieldsDoNotLeakIntoEachOther)
{
    struct Case
    {
        quint32 beams, index, clock, config, decimation;
    };
    const Case cases[] = {{2047, 0, 0, 0, 0}, {0, 65535, 0, 0, 0}, {0, 0, 3, 0, 0},         {0, 0, 0, 3, 0},
                          {0, 0, 0, 0, 255},  {1, 1, 1, 1, 1},     {1024, 32768, 2, 2, 128}};
    for (const Case& c : cases) {
        uchar h[ScanHeader::size] = {};
        ScanHeader::Fields f = scanFields(c.index, 1, c.beams, 0, c.decimation);
        f.clockFrequency = c.clock;
        f.configurationBits = c.config;
        ScanHeader::write(h, f);
        const ScanHeader::Fields back = ScanHeader(h).fields();
        EXPECT_EQ(back.beamCount, c.beams);
        EXPECT_EQ(back.scanIndex, c.index);
        EXPECT_EQ(back.clockFrequency, c.clock);
        EXPECT_EQ(back.configurationBits, c.config);
        EXPECT_EQ(back.decimation, c.decimation);
    }
}

TEST(ScanHeaderTest, frameNumberWrapsAfter2To30FramesAndKeepsTheTopBitsOfByte3)
{
    EXPECT_EQ(ScanHeader::frameNumberOfId(1), 0u);
    EXPECT_EQ(ScanHeader::frameNumberOfId((quint64(1) << 30)), 0x3FFFFFFFu);
    EXPECT_EQ(ScanHeader::frameNumberOfId((quint64(1) << 30) + 1), 0u);
    EXPECT_EQ(ScanHeader::frameNumberOfId((quint64(1) << 30) + 6), 5u);

    uchar h[ScanHeader::size] = {};
    h[3] = 0x80;
    ScanHeader::Fields f;
    f.frameNumber = 0xFFFFFFFF;
    ScanHeader::write(h, f);
    EXPECT_EQ(ScanHeader(h).frameNumber(), 0x3FFFFFFFu);
    EXPECT_EQ(h[3], 0xBF);
}

TEST(ScanHeaderTest, encoderPositionsAreSignedThousandths)
{
    QByteArray record = buildRecord({scanFields(0, 1, 1, 4)});
    ScanHeader::Fields f = scanFields(0, 1, 1, 4);
    f.scanEncoder = -1500;
    f.indexEncoder = 250;
    f.frameInterval = 0x123456789ULL;
    ScanHeader::write(headerOf(record), f);
    const FrameData frame(record);
    EXPECT_EQ(qFromLittleEndian<qint32>(record.constData() + 8), -1500);
    EXPECT_DOUBLE_EQ(frame.scanAxisPosition(), -1.5);
    EXPECT_DOUBLE_EQ(frame.indexAxisPosition(), 0.25);
    EXPECT_EQ(frame.frameInterval(), 0x123456789ULL);
}

TEST(FindScanTest, findsEachScanOfAMultiScanFrame)
{
    const QByteArray record =
        buildRecord({scanFields(0, 3, 2, 10), scanFields(1, 3, 1, 20, 1), scanFields(2, 3, 4, 6)});
    const FrameData frame(record);
    EXPECT_EQ(frame.recordSize(), record.size());
    for (quint32 k = 0; k < 3; ++k) {
        const ScanBlock block = frame.scan(k);
        ASSERT_FALSE(block.isNull()) << k;
        EXPECT_EQ(block.header().scanIndex(), k);
        EXPECT_EQ(block.sample(block.beamCount() - 1, 1), qint16(k * 1000 + (block.beamCount() - 1) * 100 + 1));
    }
}

TEST(FindScanTest, scanAbsentFromTheFrameIsNotFound)
{
    const QByteArray record = buildRecord({scanFields(0, 2, 1, 10), scanFields(1, 2, 1, 10)});
    EXPECT_TRUE(FrameData(record).scan(2).isNull());
    // Scans 0 and 2: asking for 1 stops at 2.
    const QByteArray gap = buildRecord({scanFields(0, 2, 1, 10), scanFields(2, 2, 1, 10)});
    EXPECT_TRUE(FrameData(gap).scan(1).isNull());
    EXPECT_FALSE(FrameData(gap).scan(2).isNull());
}

TEST(FindScanTest, nullShortOrMiscountedFramesAreNotFound)
{
    QByteArray record = buildRecord({scanFields(0, 2, 2, 10), scanFields(1, 2, 2, 10)});
    struct Case
    {
        const char* what;
        FrameData frame;
    };
    const auto* bytes = reinterpret_cast<const uchar*>(record.constData());
    QByteArray zeroCount = record;
    qToLittleEndian<quint32>(0, headerOf(zeroCount) + 4);
    QByteArray nineScans = record;
    qToLittleEndian<quint32>(9, headerOf(nineScans) + 4);
    const Case cases[] = {
        {"null", FrameData()},
        {"empty", FrameData(bytes, 0)},
        {"shorter than a header", FrameData(bytes, 255)},
        {"first block cut", FrameData(bytes, 256 + 2 * (16 + 20) - 1)},
        {"second header cut", FrameData(bytes, 256 + 2 * (16 + 20) + 100)},
        {"second block cut", FrameData(bytes, record.size() - 1)},
        {"scan count 0", FrameData(zeroCount)},
        {"scan count 9", FrameData(nineScans)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.frame.scan(1).isNull()) << c.what;
        EXPECT_EQ(c.frame.recordSize(), 0) << c.what;
    }
    EXPECT_FALSE(FrameData(bytes, 256 + 2 * (16 + 20)).scan(0).isNull());
}

TEST(FindScanTest, hostileHeadersNeverLeadBeyondTheFrame)
{
    QByteArray record = buildRecord({scanFields(0, 8, 1, 10)});
    record.append(QByteArray(4096, '\0'));
    // The first block claims the widest beams and samples: far more than the frame holds.
    ScanHeader::write(headerOf(record), scanFields(0, 8, 2047, 0x1FFFFF));
    EXPECT_TRUE(FrameData(record).scan(0).isNull());
    EXPECT_TRUE(FrameData(record).scan(7).isNull());
    EXPECT_EQ(FrameData(record).recordSize(), 0);

    // Every block says scan 0 of 8: the walk stops after the announced count, inside the bytes.
    QByteArray stuck(8 * 256 + 100, '\0');
    for (int i = 0; i < 8; ++i)
        ScanHeader::write(headerOf(stuck, i * 256), scanFields(0, 8, 0, 0));
    EXPECT_FALSE(FrameData(stuck).scan(0).isNull());
    EXPECT_TRUE(FrameData(stuck).scan(1).isNull());
    EXPECT_EQ(FrameData(stuck).recordSize(), 8 * 256);
}

TEST(FindScanTest, sizeFromAByteArrayBoundsTheWalk)
{
    const QByteArray record = buildRecord({scanFields(0, 2, 1, 10), scanFields(1, 2, 1, 10)});
    const QByteArray head = record.left(record.size() - 2);
    EXPECT_FALSE(FrameData(head).scan(0).isNull());
    EXPECT_TRUE(FrameData(head).scan(1).isNull());
}
