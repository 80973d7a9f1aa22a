// Boxes restored from layouts and session files with reversed, equal or out-of-range corners: measured and drawn
// as the same box in order, never reading outside a slice (the sanitizer build runs these too).
#include "views/draw/box/HSquareBox.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/scan/Scan.h"
#include "session/Box.h"
#include "views/draw/CursorTestKit.h"
#include "views/draw/box/BoxTestKit.h"
#include "views/process/ViewLookups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// Slice k of the 20 holds length(k) samples of 8188 (50 %).
datasource::SliceList raggedSlices(const std::function<int(int)>& length)
{
    datasource::SliceList list;
    for (int k = 0; k < 20; ++k) {
        datasource::Slice slice = datasource::Slice::owning(quint32(length(k)), 8188);
        list.slices.append(slice);
    }
    return list;
}

struct Corners
{
    const char* what;
    double s0, z0, s3, z3;
    int count; // samples counted in 20 slices of 10
};

class HBoxRestoredCornersTest : public CursorFixture
{
protected:
    session::Box& boxOf(const QString& name) { return dynamic_cast<session::Box&>(*session().cursorByName(name)); }

    // Corners 0 and 3 as a restored record holds them: scan positions through the scan axis's frames, depths.
    void restore(const QString& name, double s0, double z0, double s3, double z3)
    {
        Transaction guard;
        const config::EncodersConfig& encoders = view::viewFile(view.viewDataDims()).config().encoders();
        const double step = encoders.scanAxis.step.get().value();
        const double start = encoders.scanAxis.start.get().value();
        session::Box& b = boxOf(name);
        const auto frame = [&](double s) {
            return int(std::clamp(std::lround((s - start) / step), -1000000L, 1000000L));
        };
        b.point[0u]->setScanFrame(frame(s0));
        b.point[0u]->setScanCoordinate(2, z0);
        b.point[3u]->setScanFrame(frame(s3));
        b.point[3u]->setScanCoordinate(2, z3);
        b.wasPositioned.storeDirectly(true);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    CursorTestView view{QStringLiteral("file1"), 16};
};

// On the 200 x 100 end view slice k is centred on 10 k + 5 and sample i of 10 on 10 i + 5.
const Corners cartesianCases[] = {
    {"in order", 40, 20, 100, 60, 36},
    {"reversed", 100, 60, 40, 20, 36},
    {"reversed along the scan only", 100, 20, 40, 60, 36},
    {"equal", 55, 35, 55, 35, 1},
    {"far outside on both sides", -1e6, -1e6, 1e6, 1e6, 200},
    {"wholly past the view", 500, 500, 600, 900, 0},
};

} // namespace

TEST_F(HBoxRestoredCornersTest, reversedEqualAndOutOfRangeCornersMeasureTheBoxTheyBoundWithinTheSlices)
{
    auto* box = new StatsBox(&view);
    view.cursorManager().initCursor(box);
    datasource::SliceList full = raggedSlices([](int) { return 10; });
    datasource::SliceList ragged = raggedSlices([](int k) { return k % 7; });
    int raggedTotal = 0;
    for (const datasource::Slice& slice : qAsConst(ragged.slices))
        raggedTotal += int(slice.count());
    for (const Corners& c : cartesianCases) {
        SCOPED_TRACE(c.what);
        restore(box->name(), c.s0, c.z0, c.s3, c.z3);
        BoxStats stats;
        DefectStats defect;
        box->calculateCartesianStats(full, stats, defect, 1);
        EXPECT_EQ(stats.count, c.count);
        if (c.count > 0) {
            EXPECT_NEAR(stats.mean, 50.0, 1e-9);
            EXPECT_GE(defect.area, 0.0);
        }
        // Slices of 0 to 6 samples: every sample of the whole view only for the corners far outside.
        BoxStats short_;
        box->calculateCartesianStats(ragged, short_, defect, 1);
        if (c.count == 200)
            EXPECT_EQ(short_.count, raggedTotal);
        EXPECT_LE(short_.count, raggedTotal);
        // The whole update runs through as well, the session's results included.
        box->calculatePeaks(ragged, 1, 2);
        box->calculatePeaks(full, 3, 2);
    }
}

TEST_F(HBoxRestoredCornersTest, aBoxRestoredWithReversedCornersIsDrawnAsTheBoxInOrder)
{
    // X 0..200 and Z 0..10 over 200 x 100 pixels, inside the depths the test scan's points reach.
    CursorTestView top(QStringLiteral("file1"), 7);
    top.verticalEnd = 10.0f;
    top.show();
    const QString name = top.cursorManager().addSquareBox(-1, false);
    auto* box = dynamic_cast<HSquareBox*>(top.cursorManager().cursorOfKind(enums::CursorType::BOX));
    ASSERT_NE(box, nullptr);
    const auto picture = [&](double x0, double z0, double x3, double z3) {
        {
            Transaction guard;
            session::Box& b = boxOf(name);
            b.point[0u]->setScanCoordinate(0, x0);
            b.point[0u]->setScanCoordinate(2, z0);
            b.point[3u]->setScanCoordinate(0, x3);
            b.point[3u]->setScanCoordinate(2, z3);
            b.wasPositioned.storeDirectly(true);
            EXPECT_TRUE(guard.validateAndCommitOrCancel());
        }
        box->setPosFromData();
        return drawn(box);
    };
    const QImage ordered = picture(40, 2, 160, 8);
    EXPECT_EQ(ordered.pixel(100, 20) & 0xFFFFFF, 0xFF8400u);
    EXPECT_EQ(ordered.pixel(40, 50) & 0xFFFFFF, 0xFF8400u);
    EXPECT_EQ(ordered.pixel(159, 50) & 0xFFFFFF, 0xFF8400u);
    EXPECT_EQ(ordered.pixel(100, 79) & 0xFFFFFF, 0xFF8400u);
    EXPECT_TRUE(picture(160, 8, 40, 2) == ordered);
    EXPECT_TRUE(picture(40, 8, 160, 2) == ordered);
    // Equal corners and corners far outside draw without a fault; the far box's edges lie off the picture.
    picture(100, 5, 100, 5);
    const QImage far = picture(-1e5, -1e5, 1e5, 1e5);
    EXPECT_EQ(far.pixel(100, 50) & 0xFFFFFF, 0u);
}

TEST_F(HBoxRestoredCornersTest, aSectorialBoxWithReversedOrOutOfRangeCornersWalksOnlyTheSamplesOfItsSlice)
{
    CursorTestView fan(QStringLiteral("file1"), 0);
    auto* box = new StatsBox(&fan);
    fan.cursorManager().initCursor(box);
    double minX = 0.0, maxX = 0.0, minZ = 0.0, maxZ = 0.0;
    int beams = 0;
    int n = 0;
    {
        Transaction guard;
        const config::Scan& scan = view::viewScan(fan.viewDataDims());
        const auto exits = scan.interExitPointList.get();
        ASSERT_FALSE(exits.isEmpty());
        beams = std::min(int(scan.beamQty.get().value()), int(exits.size()));
        n = int(scan.bucketsPerBeam.get().value());
        minX = maxX = exits.first().startPoint.x();
        minZ = maxZ = exits.first().startPoint.z();
        for (const auto& e : exits) {
            for (const math::Point3d& p : {e.startPoint, e.stopPoint}) {
                minX = std::min(minX, p.x());
                maxX = std::max(maxX, p.x());
                minZ = std::min(minZ, p.z());
                maxZ = std::max(maxZ, p.z());
            }
        }
    }
    ASSERT_GT(beams, 0);
    ASSERT_GT(n, 0);
    const int all = beams * n;
    const struct
    {
        const char* what;
        double x0, z0, x3, z3;
        bool whole;
    } cases[] = {
        {"around the fan", minX - 1, minZ - 1, maxX + 1, maxZ + 1, true},
        {"reversed", maxX + 1, maxZ + 1, minX - 1, minZ - 1, true},
        {"far outside", -1e9, -1e9, 1e9, 1e9, true},
        {"equal", (minX + maxX) / 2, (minZ + maxZ) / 2, (minX + maxX) / 2, (minZ + maxZ) / 2, false},
        {"past the fan", maxX + 10, maxZ + 10, maxX + 20, maxZ + 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            Transaction guard;
            session::Box& b = dynamic_cast<session::Box&>(*session().cursorByName(box->name()));
            b.point[0u]->setScanCoordinate(0, c.x0);
            b.point[0u]->setScanCoordinate(2, c.z0);
            b.point[3u]->setScanCoordinate(0, c.x3);
            b.point[3u]->setScanCoordinate(2, c.z3);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        // A whole frame, a frame a third as long, and an empty one.
        for (const int size : {all, all / 3, 0}) {
            SCOPED_TRACE(size);
            datasource::SliceList list;
            list.slices.append(datasource::Slice::owning(quint32(size), 8188));
            BoxStats stats;
            DefectStats defect;
            box->calculateSectorialStats(list, stats, defect);
            if (c.whole)
                EXPECT_EQ(stats.count, size);
            else
                EXPECT_LE(stats.count, size);
            box->calculatePeaks(list, 0, 2);
        }
    }
}
