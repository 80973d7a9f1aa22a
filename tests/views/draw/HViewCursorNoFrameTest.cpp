// A cursor over a frame the line did not record (or one the file lost) reads no peak and writes no ERROR line: the
// view already says "recorded no frame", and the C-scan cursor's label drawn beside it reads "--" in place of the
// amplitude. A slice that holds samples but lacks the positions its extractor keeps is still an error and is logged.
#include "views/draw/HViewCursor.h"

#include "config/Config.h"
#include "config/scan/Scan.h"
#include "datasource/extractor/ExtractorType.h"
#include "param/enums/EnumsView.h"
#include "views/class/HViewCursorManager.h"
#include "views/draw/CursorTestKit.h"
#include "views/draw/HLabelDisplay.h"
#include "views/process/ViewLookups.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// The C-scan as the program makes it: its cursor reads the gated zone's envelope through a cumulator, so the
// cursor's peak label, drawn beside it when it is the current one, reads the peak's amplitude.
class GatedCScanView : public CursorTestView
{
public:
    GatedCScanView()
        : CursorTestView(QStringLiteral("file1"), int(enums::View2dType::C_SCAN))
    {
        mExtractorKind = int(datasource::ExtractorType::SpaceGatedZoneEnvelope);
        mCumulatorKind = 2;
    }
};

// How a label's words read on a picture of the view's cursors: the words rendered alone where the label stands, in
// the labels' font; the pixels their glyphs cover whole (`glyphs`) and how many of them the picture shows black
// (`black`, the labels' ink on their half-white box), and the pixels of the words' box no glyph touches that the
// picture shows black as well (`stray`, the ink of other words).
struct LabelRead
{
    int glyphs = 0;
    int black = 0;
    int stray = 0;
    // Those words begin the label drawn there.
    bool begins() const { return glyphs > 10 && black >= glyphs - 1; }
    // Those words, and no more, are the label drawn there.
    bool reads() const { return begins() && stray <= 1; }
};

LabelRead labelOn(const QImage& picture, const QPoint& origin, const QString& words)
{
    LabelRead read;
    QImage alone(picture.size(), QImage::Format_ARGB32);
    alone.fill(Qt::transparent);
    {
        QPainter painter(&alone);
        QFont font;
        font.setPointSize(10);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(origin, words);
    }
    const QRect box = HLabelDisplay::labelBox(origin.x(), origin.y(), words) & picture.rect();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb shown = picture.pixel(x, y);
            const bool ink = std::max({qRed(shown), qGreen(shown), qBlue(shown)}) <= 60;
            const int coverage = qAlpha(alone.pixel(x, y));
            if (coverage >= 224) {
                ++read.glyphs;
                read.black += ink ? 1 : 0;
            } else if (coverage == 0) {
                read.stray += ink ? 1 : 0;
            }
        }
    return read;
}

std::string traceOf(const LabelRead& read)
{
    return "glyphs " + std::to_string(read.glyphs) + ", black " + std::to_string(read.black) + ", stray " +
           std::to_string(read.stray);
}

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

    // The view's cursors as the view paints them over a black picture; where the cursor's label that begins with
    // `name` stands (its baseline origin), or (-1, -1).
    static QImage paintedCursors(CursorTestView& view, const QString& name, QPoint& label)
    {
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(0xFF000000u);
        {
            QPainter painter(&picture);
            view.cursorManager().drawCursors(&painter);
        }
        label = QPoint(-1, -1);
        for (const HViewCursorManager::DrawnLabel& drawn : view.cursorManager().labelsOfLastPaint())
            if (drawn.text.startsWith(name + QStringLiteral(": ")))
                label = drawn.origin;
        return picture;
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
    GatedCScanView cScan;
    cScan.show();
    TestCursor* cursor = placedCursor(cScan);
    cursor->setCurrent(true);
    QString name;
    {
        Transaction guard;
        name = cursor->session().shortName.get().value();
    }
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
    // The label beside the cursor, as the view paints it, reads the amplitude.
    cursor->updatePeakFlankPos();
    QPoint label;
    QImage picture = paintedCursors(cScan, name, label);
    ASSERT_NE(label, QPoint(-1, -1)) << "the C-scan's cursor draws no peak label";
    const QString amplitude = name + QStringLiteral(": 50.0");
    EXPECT_TRUE(labelOn(picture, label, amplitude).begins()) << traceOf(labelOn(picture, label, amplitude));
    // The next frame was not recorded on the line: the reading goes, without an ERROR line.
    cursor->updatePeakFlankPos();
    zor::test::ErrorLog none(HLogger::Info);
    cursor->calculatePeaks(listOf(datasource::Slice()), int(datasource::ExtractorType::SpaceGatedZoneEnvelope), 2);
    EXPECT_EQ(errorLines(none.take()), "");
    EXPECT_FALSE(cursor->peakRecord().found);
    // The label says so: "--" where the amplitude stood, no number left on the picture.
    cursor->updatePeakFlankPos();
    picture = paintedCursors(cScan, name, label);
    ASSERT_NE(label, QPoint(-1, -1)) << "the C-scan's cursor draws no peak label";
    const QString missing = name + QStringLiteral(": --");
    EXPECT_TRUE(labelOn(picture, label, missing).reads()) << traceOf(labelOn(picture, label, missing));
    EXPECT_FALSE(labelOn(picture, label, amplitude).begins()) << traceOf(labelOn(picture, label, amplitude));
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
