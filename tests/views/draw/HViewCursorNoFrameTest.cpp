// A cursor over a frame the line did not record (or one the file lost) reads no peak and writes no ERROR line: the
// view already says "recorded no frame". A slice that holds samples but lacks the positions its extractor keeps is
// still an error and is logged.
#include "views/draw/HViewCursor.h"

#include "config/Config.h"
#include "config/scan/Scan.h"
#include "datasource/extractor/ExtractorType.h"
#include "param/enums/EnumsView.h"
#include "views/draw/CursorTestKit.h"
#include "views/process/ViewLookups.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

class HViewCursorNoFrameTest : public CursorFixture
{
protected:
    // A cursor of the view, on its scan's middle beam at sample 20 and X 20 mm, its master cursor spanning X
    // 10..30 mm and Z 10..30 mm over a zone of 20 cells (a top or end view reads its cell there), marked placed.
    TestCursor* placedCursor(CursorTestView& view)
    {
        auto* cursor = new TestCursor(&view, enums::CursorType::CARTESIAN);
        view.cursorManager().initCursor(cursor);
        view.zone = 20;
        Transaction guard;
        session::Cursor* master = view.masterCursor();
        master->pointQty.setValue(BaseType<unsigned>(3));
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
        master->point[0u]->setScanCoordinate(0, 10.0);
        master->point[1u]->setScanCoordinate(0, 30.0);
        master->point[2u]->setScanCoordinate(0, 30.0);
        master->point[0u]->setScanCoordinate(2, 10.0);
        master->point[1u]->setScanCoordinate(2, 30.0);
        master->point[2u]->setScanCoordinate(2, 30.0);
        session::CursorPos* point = cursor->session().point[0u];
        const int beams = int(view::viewScan(view.viewDataDims()).beamQty.get().value());
        point->calculateFromUTPos(20, beams / 2);
        point->setScanCoordinate(0, 20.0);
        point->setScanCoordinate(2, 20.0);
        cursor->session().wasPositioned.storeDirectly(true);
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
        return cursor;
    }

    static datasource::SliceList listOf(const datasource::Slice& slice)
    {
        datasource::SliceList list;
        list.slices.append(slice);
        return list;
    }

    // The ERROR lines of what the logger wrote.
    static std::string errorLines(const std::string& log)
    {
        std::string errors;
        std::size_t at = 0;
        while (at < log.size()) {
            const std::size_t end = std::min(log.find('\n', at), log.size());
            if (log.compare(at, 5, "ERROR") == 0)
                errors += log.substr(at, end - at) + "\n";
            at = end + 1;
        }
        return errors;
    }
};

} // namespace

// Every view type the program knows, with every extractor a view reads its slice through: the slice of a frame the
// line did not record holds no sample, and the cursor over it reads "not found" without an ERROR line.
TEST_F(HViewCursorNoFrameTest, aCursorOverAFrameWithoutSamplesReadsNoPeakAndLogsNoError)
{
    for (int type = 0; type < int(enums::View2dType::_E_COUNT); ++type) {
        CursorTestView view(QStringLiteral("file1"), type);
        TestCursor* cursor = placedCursor(view);
        for (int extractor = int(datasource::ExtractorType::Scan);
             extractor <= int(datasource::ExtractorType::SpaceGatedZoneEnvelope); ++extractor) {
            SCOPED_TRACE("view type " + std::to_string(type) + ", extractor " + std::to_string(extractor));
            cursor->updatePeakFlankPos();
            zor::test::ErrorLog log(HLogger::Info);
            cursor->calculatePeaks(listOf(datasource::Slice()), extractor, 2);
            EXPECT_EQ(errorLines(log.take()), "");
            EXPECT_FALSE(cursor->peakRecord().found);
        }
    }
}

// The C-scan's cursor reads its beam's cell with the gates' positions beside it; a slice with samples whose
// gate positions are missing is a fault of its extractor, logged, and read as no peak.
TEST_F(HViewCursorNoFrameTest, aGatedSliceWithSamplesButNoGatePositionsIsStillAnError)
{
    const struct
    {
        int type;
        const char* name;
    } views[] = {{int(enums::View2dType::C_SCAN), "C-scan"}, {int(enums::View2dType::MERGED_C_SCAN), "merged C-scan"}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        CursorTestView view(QStringLiteral("file1"), v.type);
        TestCursor* cursor = placedCursor(view);
        const int beams = view.viewDataDims().beamCount > 0 ? view.viewDataDims().beamCount : 64;
        datasource::Slice slice = datasource::Slice::owning(quint32(beams), 8188);
        cursor->updatePeakFlankPos();
        zor::test::ErrorLog log(HLogger::Info);
        cursor->calculatePeaks(listOf(slice), int(datasource::ExtractorType::SpaceGatedZoneEnvelope), 2);
        EXPECT_NE(errorLines(log.take()).find("Slice does not contain reference or data gate positions"),
                  std::string::npos);
        EXPECT_FALSE(cursor->peakRecord().found);
    }
    // With its gates' positions the C-scan's cursor reads its beam's cell: 50 % of full screen height.
    CursorTestView cScan(QStringLiteral("file1"), int(enums::View2dType::C_SCAN));
    TestCursor* cursor = placedCursor(cScan);
    const int beams = 64;
    datasource::Slice slice = datasource::Slice::owning(quint32(beams), 8188);
    slice.data().referenceGatePositions.fill(0, beams);
    slice.data().dataGatePositions.fill(40, beams);
    cursor->updatePeakFlankPos();
    {
        zor::test::ErrorLog log(HLogger::Info);
        cursor->calculatePeaks(listOf(slice), int(datasource::ExtractorType::SpaceGatedZoneEnvelope), 2);
        EXPECT_EQ(errorLines(log.take()), "");
    }
    EXPECT_TRUE(cursor->peakRecord().found);
    EXPECT_DOUBLE_EQ(cursor->peakRecord().amplitude, 50.0);
    // The next frame was not recorded on the line: the reading goes, without an ERROR line.
    cursor->updatePeakFlankPos();
    zor::test::ErrorLog none(HLogger::Info);
    cursor->calculatePeaks(listOf(datasource::Slice()), int(datasource::ExtractorType::SpaceGatedZoneEnvelope), 2);
    EXPECT_EQ(errorLines(none.take()), "");
    EXPECT_FALSE(cursor->peakRecord().found);
}

// The top and end views' cursors read the peak's place in their cell; a slice with samples but without those
// places is a fault of its extractor, logged.
TEST_F(HViewCursorNoFrameTest, aZoneSliceWithSamplesButNoPeakPlacesIsStillAnError)
{
    for (const int type : {int(enums::View2dType::TOP), int(enums::View2dType::END)}) {
        SCOPED_TRACE("view type " + std::to_string(type));
        CursorTestView view(QStringLiteral("file1"), type);
        TestCursor* cursor = placedCursor(view);
        cursor->updatePeakFlankPos();
        zor::test::ErrorLog log(HLogger::Info);
        cursor->calculatePeaks(listOf(datasource::Slice::owning(20, 8188)),
                               int(datasource::ExtractorType::SpaceEnvelopeZone), 2);
        EXPECT_NE(errorLines(log.take()).find("Slice does not contain thirdAxisPosXZ data"), std::string::npos);
        EXPECT_FALSE(cursor->peakRecord().found);
    }
}
