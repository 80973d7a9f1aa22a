// Where a box publishes its maximum and minimum: the scan frame of a slice, the peak records of the zone
// extractors, and the error a failing placement logs.
#include "views/draw/box/HBox.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/scan/Scan.h"
#include "flc/FocalLawTxRx.h"
#include "session/Box.h"
#include "views/draw/CursorTestKit.h"
#include "views/draw/box/BoxTestKit.h"
#include "views/process/ViewLookups.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

constexpr int sliceCount = 20;

// A slice of one cell as the gated zone extractor writes it: its beam and the two gated buckets.
datasource::Slice gatedCell(int beam, int start, int peak, int value = 8188)
{
    datasource::Slice slice = datasource::Slice::owning(1, hcl::Bucket(value));
    datasource::SliceData& data = slice.data();
    data.sourceBuckets = {beam};
    data.referenceGatePositions = {start};
    data.dataGatePositions = {peak};
    return slice;
}

const QString updateSignature = QStringLiteral(
    "void HBox::updateSessionBox(const zor::datasource::SliceList&, const zor::datasource::ExtractorType&, const "
    "BoxStats&, const DefectStats&, bool, unsigned int) unable to report peak position: ");

class HBoxPeakTest : public CursorFixture
{
protected:
    HBoxPeakTest()
    {
        box = new StatsBox(&view);
        view.cursorManager().initCursor(box);
    }

    session::Box& boxOf() { return dynamic_cast<session::Box&>(*session().cursorByName(box->name())); }
    config::EncodersConfig& encoders()
    {
        return const_cast<config::EncodersConfig&>(view::viewFile(view.viewDataDims()).config().encoders());
    }
    config::Scan& scan() { return const_cast<config::Scan&>(view::viewScan(view.viewDataDims())); }

    // An encoded scan axis of one unit a frame over 100 frames, or the time-based set-up.
    void encode(bool encoded)
    {
        Transaction guard;
        config::EncodersConfig& e = encoders();
        e.setup.setValue(config::EncoderSetupValue(encoded ? enums::Encoder::Setup::SCAN_AXIS_ONLY
                                                           : enums::Encoder::Setup::TIME_BASED));
        if (encoded) {
            e.scanAxis.start.setValue(datatype::Position(0.0));
            e.scanAxis.step.setValue(datatype::Length(1.0));
            // Spots at both ends: 99 mm gives 100 frames.
            e.scanAxis.distance.setValue(datatype::Length(99.0));
        }
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // The whole view in the box: frames 0..1000, depths 0..100.
    void spanTheView()
    {
        Transaction guard;
        session::Box& b = boxOf();
        b.point[0u]->setScanFrame(0);
        b.point[0u]->setScanCoordinate(2, 0.0);
        b.point[3u]->setScanFrame(1000);
        b.point[3u]->setScanCoordinate(2, 100.0);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    CursorTestView view{QStringLiteral("file1"), 16};
    StatsBox* box = nullptr;
};

} // namespace

TEST_F(HBoxPeakTest, theScanFrameOfASliceCountsFromTheViewsFirstFrameAndWrapsOnAnEncodedAxis)
{
    const struct
    {
        bool encoded;
        int firstFrame;
        int slice;
        int frame;
    } cases[] = {{false, 0, 10, 10}, {false, 95, 10, 105}, {true, 0, 10, 10}, {true, 95, 10, 5}, {true, 90, 10, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.encoded << " first frame " << c.firstFrame);
        encode(c.encoded);
        if (c.encoded) {
            Transaction guard;
            ASSERT_EQ(encoders().scanAxis.frameQty.get().value(), 100u);
        }
        view.setFirstFrame(c.firstFrame);
        EXPECT_EQ(box->frameOfSlice(c.slice), c.frame);
    }
}

TEST_F(HBoxPeakTest, aMaximumInSliceTenOfAViewFromFrameNinetyFivePeaksAtFrameFiveOfAHundredEncodedFrames)
{
    encode(true);
    view.setFirstFrame(95);
    // The view over the 100 encoded frames: slice 10 lies at 52.5.
    view.horizontalEnd = 100.0f;
    spanTheView();
    box->calculatePeaks(boxTestSlices([](int k, int i) { return k == 10 && i == 4 ? 16000 : 100; }), 1, 2);
    Transaction guard;
    session::Box& b = boxOf();
    ASSERT_TRUE(b.maxDepthValue.isPositionValid());
    // The frame is published as its scan position: frame 5 of one millimetre steps from 0.
    EXPECT_DOUBLE_EQ(b.maxDepthValue.scanEncoder(), 5.0);
    EXPECT_NEAR(b.maxDepthValue.amplitude(), 16000 * 200.0 / 32752, 1e-9);
}

TEST_F(HBoxPeakTest, theZoneExtractorsRecordsReadTheAbsoluteBucketOrTheGatedBucketsOfTheSample)
{
    // Absolute bucket 3 x 64 + 17: focal law 3, sample 17; the merged view's sample names its own line, any other
    // view's lies on the line it shows.
    datasource::Slice slice = datasource::Slice::owning(4, 0);
    slice.data().sourceBuckets = {0, 0, 3 * 64 + 17, 0};
    slice.data().indexSteps = {0, 0, 9, 0};
    PeakRecord r = HBox::peakRecordFromBucket(slice, 2, 7, 16376.9, false, 64);
    EXPECT_TRUE(r.found);
    EXPECT_FALSE(r.physical);
    EXPECT_EQ(r.sample, 17);
    EXPECT_EQ(r.focalLaw, 3);
    EXPECT_EQ(r.indexFrame, 0);
    EXPECT_EQ(r.scanFrame, 7);
    EXPECT_EQ(HBox::peakRecordFromBucket(slice, 2, 7, 0, false, 64, 1).indexFrame, 1);
    EXPECT_NEAR(r.amplitude, 16376 * 200.0 / 32752, 1e-9);
    EXPECT_EQ(HBox::peakRecordFromBucket(slice, 2, 7, 0, true, 64).indexFrame, 9);
    EXPECT_THROW(HBox::peakRecordFromBucket(slice, 2, 7, 0, false, 0), Exception);

    // Gated: beam 5, start bucket 40, peak bucket 95: the peak lies 55 samples past the start.
    r = HBox::peakRecordFromGateBuckets(gatedCell(5, 40, 95), 0, 3, -8188, false);
    EXPECT_FALSE(r.physical);
    EXPECT_EQ(r.sample, 55);
    EXPECT_EQ(r.focalLaw, 5);
    EXPECT_EQ(r.scanFrame, 3);
    EXPECT_NEAR(r.amplitude, -50.0, 1e-9);
    // A cell without its gated buckets has no record, never a read past the vectors.
    datasource::Slice bare = datasource::Slice::owning(2, 100);
    EXPECT_THROW(HBox::peakRecordFromGateBuckets(bare, 1, 0, 100, false), Exception);
    EXPECT_THROW(HBox::peakRecordFromGateBuckets(gatedCell(5, 40, 95), 1, 0, 100, false), Exception);
}

TEST_F(HBoxPeakTest, thePhysicalRecordTakesTheExitPointOfItsFocalLawAndTheGatedFractionOfItsBeam)
{
    Transaction guard;
    const config::Scan& s = scan();
    const QVector<flc::FocalLawTxRx> laws = s.focalLawList.get();
    const QVector<config::Scan::InterExitPoint> exits = s.interExitPointList.get();
    const int n = int(s.bucketsPerBeam.get().value());
    ASSERT_GE(laws.size(), 2);
    ASSERT_GE(exits.size(), 2);
    ASSERT_GT(n, 4);
    const int beam = int(laws.size()) - 1;
    // The peak a quarter of the beam before the start: the fraction is the distance's magnitude.
    const PeakRecord r = HBox::peakRecordPhysical(gatedCell(beam, n / 2, n / 2 - n / 4), 0, 4, 8188, false, n, s);
    const double f = double(n / 4) / n;
    EXPECT_TRUE(r.physical);
    EXPECT_DOUBLE_EQ(r.x, laws[beam].tx.exitPoint.x());
    EXPECT_DOUBLE_EQ(r.y, laws[beam].tx.exitPoint.y());
    EXPECT_NEAR(r.z, exits[beam].startPoint.z() + (exits[beam].stopPoint.z() - exits[beam].startPoint.z()) * f, 1e-9);
    EXPECT_EQ(r.scanFrame, 4);
    EXPECT_NEAR(r.amplitude, 50.0, 1e-9);
    EXPECT_THROW(HBox::peakRecordPhysical(gatedCell(int(laws.size()), 0, 1), 0, 0, 1, false, n, s), Exception);
    EXPECT_THROW(HBox::peakRecordPhysical(gatedCell(-1, 0, 1), 0, 0, 1, false, n, s), Exception);
}

TEST_F(HBoxPeakTest, theGatedZoneExtractorPlacesItsMaximumOnTheGatedBucketOfItsBeam)
{
    spanTheView();
    datasource::SliceList list;
    for (int k = 0; k < sliceCount; ++k)
        list.slices.append(k == 6 ? gatedCell(1, 10, 14, 16000) : gatedCell(0, 10, 12, 100));
    box->calculatePeaks(list, 4, 2);
    Transaction guard;
    session::Box& b = boxOf();
    ASSERT_TRUE(b.maxDepthValue.isPositionValid());
    EXPECT_EQ(b.maxDepthValue.focalLaw(), 1);
    EXPECT_EQ(b.maxDepthValue.sample(), 4);
    const double step = encoders().scanAxis.step.get().value();
    const double start = encoders().scanAxis.start.get().value();
    EXPECT_DOUBLE_EQ(b.maxDepthValue.scanEncoder(), start + 6 * step);
}

TEST_F(HBoxPeakTest, aFailingPeakPlacementLogsTheUpdatesSignatureAndTheReasonAndKeepsTheStatistics)
{
    spanTheView();
    LogCapture log;
    // Slices without gated buckets: the statistics stand, the peak cannot be placed.
    box->calculatePeaks(boxTestSlices([](int k, int i) { return k == 6 && i == 2 ? 16000 : 100; }), 4, 2);
    const QString text = QString::fromStdString(log.take());
    EXPECT_TRUE(text.contains(updateSignature + QStringLiteral("no peak bucket at sample 2"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("ERROR"))) << qPrintable(text);
    Transaction guard;
    session::Box& b = boxOf();
    ASSERT_TRUE(b.boxMaxValue.hasResult());
    EXPECT_NEAR(b.boxMaxValue.get().value(), 16000 * 200.0 / 32752, 1e-9);
    EXPECT_FALSE(b.maxDepthValue.isPositionValid());
}
