/*
 * Checks the byte table a TCGCurveList builds from its curves, and how the list follows the
 * settings of its scan. Most tests put points on a law through the list object, ask for the gain
 * table, and compare its 13-byte records with ones computed here through QDataStream,
 * independently of writeRecord. The helpers that reach the curves open a Transaction and update
 * the list before touching its object. Expected positions are samples times the sub-sampling, less
 * the point correction, and never below 0.
 */
#include "config/CurveTestKit.h"

#include "config/curve/CurveListObject.h"
#include "config/inspection/Inspection.h"
#include "config/curve/TCGCurveList.h"
#include "config/curve/TcgCurve.h"
#include "config/curve/TcgCurveData.h"
#include "device/UT.h"

#include <QDataStream>

#include <gtest/gtest.h>

#include <cstring>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Transaction;
using Point = Curve::Point;
using Mode = zor::enums::wizard::TcgWizardType;
using Params = zor::config::wizard::tcg::common::Params;

namespace {

// Four bytes of packed position and gain, one flag byte and eight bytes of slope, with no padding
// between them.
constexpr int recordSize = 13;

// Copies one record out of the table. The blocks of the laws lie blockSize bytes apart and the
// records of a block follow one another from its start, so law and index must both lie inside the
// table.
QByteArray record(const uchar* table, unsigned law, int index)
{
    return QByteArray(reinterpret_cast<const char*>(table) + law * CurveList::blockSize + index * recordSize,
                      recordSize);
}

// The record worked out apart from the list: position plus 2^21 times the 11-bit gain code, then the flag, then
// the slope's IEEE bytes, all little-endian.
QByteArray expectedRecord(qint64 position, int tenths, double slope)
{
    // Adding 2048 before the modulo gives a negative gain its 11-bit two's complement code: -33
    // becomes 2015, while 123 stays 123.
    const quint32 gainCode = quint32((tenths + 2048) % 2048);
    const quint32 word = quint32(position) + gainCode * 2097152u;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    out << word << quint8(1) << slope;
    return bytes;
}

class TCGCurveListTest : public CurveScanTest
{
protected:
    // The scan class is a parameter so that a derived fixture can run the same set-up on another
    // kind of scan. The sample count is set before the first update, so the list starts out from
    // 100 samples.
    explicit TCGCurveListTest(const QString& scanClass = QStringLiteral("config::Conventional"))
        : CurveScanTest(scanClass)
        , list(scan->tcgCurveList)
    {
        setSamples(100);
        Transaction guard;
        list.update();
    }

    void setMode(Mode::E mode)
    {
        commit([&] { scan->tcg.wizardType.setValue(Params::WizardTypeValue(mode)); });
    }

    void setConstantSlope(double dbPerMm)
    {
        commit([&] { scan->tcg.constantGainSlope.setValue(zor::datatype::GainPerTravelLength(dbPerMm)); });
    }

    // A curve of law 0 with these points, unchanged by the placement rules.
    void setCurve(unsigned law, const QList<Point>& points)
    {
        Transaction guard;
        // The update has to come before the points are set, because an update can itself rewrite
        // the curves, as it does in constant dB mode.
        list.update();
        list.object().setCurve(law, points);
    }

    // Returns the points of a law after an update. A law without a curve and a curve without
    // points both give an empty list.
    QList<Point> curveOf(unsigned law)
    {
        Transaction guard;
        list.update();
        const QSharedPointer<Curve> c = list.object().curveOf(law);
        return c ? c->points : QList<Point>();
    }

    qint64 correction()
    {
        Transaction guard;
        return qint64(list.data()->tcgPointCorrection());
    }

    // Counts the records whose flag, byte 4 after the packed word, is 1. An unused record is all
    // zeros, so it does not count.
    int usedRecords(const uchar* table, unsigned law)
    {
        int n = 0;
        for (int i = 0; i < 16; ++i)
            n += record(table, law, i).at(4) == 1 ? 1 : 0;
        return n;
    }

    TCGCurveList& list;
};

class TCGCurveListSectorialTest : public TCGCurveListTest
{
protected:
    TCGCurveListSectorialTest()
        : TCGCurveListTest(QStringLiteral("config::SScan"))
    {
        // Three beams, so laws 0 to 2 exist and a higher law lies outside the scan.
        setLaws(3);
    }
};

} // namespace

TEST(TCGCurveListRecordTest, aRecordPacksPositionAndGainIntoOneWordThenTheFlagAndTheSlope)
{
    uchar bytes[recordSize] = {};
    TCGCurveList::writeRecord(bytes, 1000, 12.3, 0);
    // 12.3 dB is 123 tenths; 123 shifted left by 21 bits is 0x0f600000, and position 1000 adds
    // 0x3e8. Little-endian that reads e8 03 60 0f, followed by the flag 01.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes), 5).toHex(' '), QByteArray("e8 03 60 0f 01"));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes), recordSize), expectedRecord(1000, 123, 0));

    TCGCurveList::writeRecord(bytes, 7, -3.25, 0.5);
    quint32 word = 0;
    std::memcpy(&word, bytes, 4);
    // -3.25 dB is -32.5 tenths, which rounds away from zero to -33 and is stored as 2048 - 33 =
    // 2015.
    EXPECT_EQ(word >> 21, 2015u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes) + 5, 8).toHex(' '),
              QByteArray("00 00 00 00 00 00 e0 3f"));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes), recordSize), expectedRecord(7, -33, 0.5));
}

TEST(TCGCurveListRecordTest, valuesBeyondTheirFieldsAreClampedNotWrapped)
{
    // The position has 21 bits, so it ends at 2097151, and the gain runs from -1024 to 1023
    // tenths. Without the clamp, position 2^21 would carry into the gain code and read as 0.1 dB
    // at position 0.
    const struct
    {
        qint64 position;
        double gain;
        qint64 storedPosition;
        int storedTenths;
    } cases[] = {{1 << 21, 0, (1 << 21) - 1, 0},
                 {qint64(1) << 40, 0, (1 << 21) - 1, 0},
                 {-5, 0, 0, 0},
                 {10, 102.3, 10, 1023},
                 {10, 150, 10, 1023},
                 {10, -102.4, 10, -1024},
                 {10, -200, 10, -1024}};
    for (const auto& c : cases) {
        uchar bytes[recordSize] = {};
        TCGCurveList::writeRecord(bytes, c.position, c.gain, 0);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes), recordSize),
                  expectedRecord(c.storedPosition, c.storedTenths, 0))
            << c.position << " " << c.gain;
    }
}

TEST_F(TCGCurveListTest, aFirstPointAfterTheStartGetsALeadingRecordAndSlopesFollowTheSubSampling)
{
    commit([&] {
        scan->subSamplingSelector.setValue(
            zor::param::EnumValueOf<zor::enums::Scan::SubSampling>(zor::enums::Scan::SubSampling::RATIO_1_2));
        // The longer range leaves more than 201 buckets, so the point on sample 200 stays clear of
        // the last sample, where a point gets no record.
        scan->rangePath.setValue(zor::datatype::TravelLength(scan->rangePath.get().value() * 5));
    });
    Transaction guard;
    ASSERT_EQ(list.data()->subSampling(), 2);
    ASSERT_GT(list.data()->bucketsPerBeam(), 201);
    setCurve(0, {{10, 100, 0}, {20, 200, 10}});
    const uchar* table = list.gainTable();
    EXPECT_EQ(record(table, 0, 0), expectedRecord(0, 0, 0));
    // Sample 100 at sub-sampling 2 is position 200. The slope counts tenths of a dB per position:
    // 100 tenths over 200 positions gives 0.5.
    EXPECT_EQ(record(table, 0, 1), expectedRecord(std::max<qint64>(200 - correction(), 0), 0, 0.5));
    EXPECT_EQ(record(table, 0, 1).mid(5).toHex(' '), QByteArray("00 00 00 00 00 00 e0 3f"));
    EXPECT_EQ(record(table, 0, 2), expectedRecord(std::max<qint64>(400 - correction(), 0), 100, 0));
    EXPECT_EQ(record(table, 0, 3), QByteArray(recordSize, '\0'));
}

TEST_F(TCGCurveListTest, pointsCloserThanTheSpacingArePushedApart)
{
    Transaction guard;
    ASSERT_EQ(list.data()->subSampling(), 1);
    // With a spacing of 3, samples 10, 11 and 12 become 10, 13 and 16. The slopes use the moved
    // positions, hence 10 tenths over 3 and not over 1. The leading record takes the first point's
    // gain, so the gain is flat up to that point.
    setCurve(0, {{1, 10, 1}, {2, 11, 2}, {3, 12, 3}});
    const uchar* table = list.gainTable();
    const qint64 c = correction();
    const auto at = [c](qint64 s) { return std::max<qint64>(s - c, 0); };
    EXPECT_EQ(record(table, 0, 0), expectedRecord(0, 10, 0));
    EXPECT_EQ(record(table, 0, 1), expectedRecord(at(10), 10, 10.0 * 1 / 3));
    EXPECT_EQ(record(table, 0, 2), expectedRecord(at(13), 20, 10.0 * 1 / 3));
    EXPECT_EQ(record(table, 0, 3), expectedRecord(at(16), 30, 0));

    // Sample 2 is nearer to the start than the spacing of 3, so the point itself becomes the
    // record at position 0.
    setCurve(0, {{0, 2, 5}, {5, 50, 5}});
    table = list.gainTable();
    EXPECT_EQ(record(table, 0, 0), expectedRecord(0, 50, 0)) << "moved to sample 0, no leading record";
    EXPECT_EQ(record(table, 0, 1), expectedRecord(at(50), 50, 0));
    EXPECT_EQ(usedRecords(table, 0), 2);
}

TEST_F(TCGCurveListTest, aBlockHoldsSixteenRecordsAndEndsBeforeTheLastSample)
{
    QList<Point> twenty;
    for (int i = 0; i < 20; ++i)
        twenty.append({double(i), 4 + 4 * i, double(i)});
    Transaction guard;
    setCurve(0, twenty);
    const uchar* table = list.gainTable();
    EXPECT_EQ(usedRecords(table, 0), 16);
    EXPECT_EQ(record(table, 0, 0), expectedRecord(0, 0, 0)) << "leading record";
    // The leading record takes one of the sixteen places, so the last one holds point 14: sample 4
    // + 4 * 14 = 60 at 14 dB. The other five points are dropped. Just the word and the flag are
    // compared, not the slope.
    EXPECT_EQ(record(table, 0, 15).left(5),
              expectedRecord(std::max<qint64>(4 + 4 * 14 - correction(), 0), 140, 0).left(5));

    const int n = list.data()->bucketsPerBeam();
    // The third point sits on the last sample, n - 1, and gets no record. The first is on sample 0
    // and needs no leading record, which leaves two.
    setCurve(0, {{0, 0, 1}, {5, 50, 2}, {9, n - 1, 3}});
    table = list.gainTable();
    EXPECT_EQ(usedRecords(table, 0), 2);
}

TEST_F(TCGCurveListSectorialTest, constantDbRisesFromZeroToEachLawsLargestGain)
{
    setHeadroom(20);
    setConstantSlope(0.5);
    setMode(Mode::CONSTANT_DB);
    for (unsigned law = 0; law < 3; ++law) {
        double minGain = 0;
        double maxGain = 0;
        list.gainRange(law, &minGain, &maxGain);
        ASSERT_DOUBLE_EQ(maxGain, 20);
        const QList<Point> points = curveOf(law);
        ASSERT_EQ(points.size(), 2) << law;
        EXPECT_DOUBLE_EQ(points.at(0).path, 0);
        EXPECT_EQ(points.at(0).sample, data->sampleAtPath(0));
        EXPECT_DOUBLE_EQ(points.at(0).amplitude, 0);
        // The curve ends where the slope reaches the largest gain: 20 dB at 0.5 dB per mm is 40
        // mm.
        EXPECT_DOUBLE_EQ(points.at(1).path, 40);
        EXPECT_EQ(points.at(1).sample, data->sampleAtPath(40));
        EXPECT_DOUBLE_EQ(points.at(1).amplitude, 20);
    }
    setMode(Mode::MANUAL);
    EXPECT_EQ(curveOf(2).size(), 2) << "other modes keep the curves";
    setMode(Mode::CONSTANT_DB);
    // A slope of 0 would never reach the largest gain, so the update leaves the list empty instead
    // of placing an end point.
    setConstantSlope(0);
    Transaction guard;
    list.update();
    EXPECT_TRUE(list.object().isEmpty());
}

TEST_F(TCGCurveListSectorialTest, lawsBeyondTheScansBeamsGetNoBlock)
{
    Transaction guard;
    setCurve(1, {{1, 10, 1}, {2, 50, 2}});
    setCurve(5, {{1, 10, 1}, {2, 50, 2}});
    const uchar* table = list.gainTable();
    // Two points plus the leading record, as the first point is on sample 10.
    EXPECT_EQ(usedRecords(table, 1), 3);
    EXPECT_EQ(usedRecords(table, 0), 0);
    EXPECT_EQ(usedRecords(table, 5), 0);
}

TEST_F(TCGCurveListTest, theScanHandsTheTableOverWhileTcgIsOn)
{
    commit([&] { scan->dacOrTcgSelection.setValue(Scan::CurveTypeValue(zor::enums::Scan::CurveType::TCG)); });
    setBool(scan->tcg.active, true);
    Transaction guard;
    EXPECT_EQ(scan->activeCurveTable(), list.gainTableData());
}

TEST_F(TCGCurveListTest, theListIsCalibratedOnlyWhileTheTcgStatusIsAccepted)
{
    using Status = zor::enums::CalibrationStatus;
    // A partial calibration counts as none: of these four states, ACCEPTED alone makes the list
    // calibrated.
    for (Status::E s : {Status::NONE, Status::PARTIAL, Status::FAILURE, Status::ACCEPTED}) {
        commit([&] { scan->tcg.calStatus.setValue(CalibrationStatusValue(s)); });
        Transaction guard;
        EXPECT_EQ(list.isCalibrated(), s == Status::ACCEPTED) << int(s);
    }
}
