// The report's measurement table holds a row for each view's master cursor (a view's own one has no short name). In
// a real main window, on a raster of three lines in each layout of the box views and on the plate, the bars moved to
// one frame and then to another (on the raster, of the second line): each such row that prints a scan position reads
// the bars', and its position across the index moves as the bars' index does.
#include "config/file/File.h"
#include "param/Transaction.h"
#include "param/leaf/Leaf.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "views/class/HAScan.h"
#include "views/class/HView.h"
#include "views/class/merged/HMergedCScan.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace reportmasterrow {

using namespace zor;

// The report's measurement rows by the row's name: "5: S1 Merged C-Scan/" (a view's own cursor, which has no short
// name) or "5: S1 Merged C-Scan/E5", each with its cells.
std::map<QString, QString> measurementRows(const QString& report)
{
    std::map<QString, QString> rows;
    const QRegularExpression row(QStringLiteral("(?:^|\\n)([0-9]+: [^/\\n]+/[^ \\n]*) ([^\\n]*)"));
    for (auto found = row.globalMatch(report); found.hasNext();) {
        const QRegularExpressionMatch m = found.next();
        rows.emplace(m.captured(1), m.captured(2).trimmed());
    }
    return rows;
}

// The number after that name in the row ("Scan Axis 27.00 mm" gives 27), NaN where the row prints none.
double numberAfter(const QString& row, const QString& name)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QRegularExpression::escape(name) + QStringLiteral(" (-?[0-9]+\\.[0-9]+)")).match(row);
    return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
}

class SampleReportMasterRowTest : public shelltest::raster::BoxViewsWindow<SampleReportMasterRowTest>
{
protected:
    // The recordings: each box layout's raster, then the build's plate sample (one line).
    static int plate() { return int(std::size(shelltest::raster::boxLayouts)); }
    void SetUp() override
    {
        const int layout = GetParam();
        if (layout == plate()) {
            ASSERT_NO_FATAL_FAILURE(openWithBoxViews(shelltest::samplePath(), QStringLiteral("plate.duzozi")));
            return;
        }
        ASSERT_NO_FATAL_FAILURE(
            openWithBoxViews(recordedOnce(layout, QString::fromLatin1(shelltest::raster::boxLayouts[layout]),
                                          QStringLiteral("rmr%1").arg(layout)),
                             QStringLiteral("raster.duzozi")));
    }
    void TearDown() override
    {
        SheetReport::setFileDialog(nullptr);
        shelltest::raster::BoxViewsWindow<SampleReportMasterRowTest>::TearDown();
    }

    // Where the bars stand, as the A-scan's cursor on their frame reads it in that leaf.
    double aScanReads(const char* name)
    {
        param::Transaction guard;
        session::Cursor* master = session().cursorByName(aScan->masterCursorName());
        auto* leaf = master ? dynamic_cast<param::Leaf*>(master->point[0u]->findChild(QLatin1String(name))) : nullptr;
        return leaf ? shelltest::raster::leadingNumber(leaf->uiLeaf()->contentsString()) : std::nan("");
    }
    // The short names of the views' master cursors as the views name them; a view's own cursor has none.
    QSet<QString> masterShortNames()
    {
        QSet<QString> names{QString()};
        param::Transaction guard;
        for (HView* view : shelltest::viewsOf<HView>(window))
            if (session::Cursor* master = session().cursorByName(view->masterCursorName()))
                names.insert(master->shortName.value().toString());
        return names;
    }

    struct Standing
    {
        double scan = 0;
        double index = 0;
        std::map<QString, QString> rows; // the master cursors' rows
    };
    // The bars on that line and scan frame, the views at rest, and the report's rows of the views' master cursors.
    void reportAt(int line, int frame, Standing& at)
    {
        ASSERT_GE(frame, 0);
        ASSERT_NO_FATAL_FAILURE(shelltest::raster::showFrameOnAScan(window, aScan, line, frame, GetParam() != plate()));
        for (HView* view : shelltest::viewsOf<HView>(window))
            shelltest::raster::stillPicture(view);
        at.scan = aScanReads("scanEncoderUser");
        at.index = aScanReads("indexEncoderUser");
        ASSERT_FALSE(std::isnan(at.scan) || std::isnan(at.index));
        const QString report =
            shelltest::raster::reportText(window, copy.filePath(QStringLiteral("report%1").arg(frame + 1)));
        const QSet<QString> masters = masterShortNames();
        for (const auto& [name, cells] : measurementRows(report))
            if (masters.contains(name.section(QLatin1Char('/'), -1)))
                at.rows.emplace(name, cells);
        ASSERT_FALSE(at.rows.empty()) << qPrintable(report);
    }
};

// Each master row that prints a scan position reads the bars'; its position across the index (its surface
// distance, on its own beam) moves by as much as the bars' index from a frame of the first line to one of the second
// (the plate: from one frame of its line to another, the index kept).
TEST_P(SampleReportMasterRowTest, everyViewsMasterRowReadsTheScanAndIndexPositionsTheBarsStandOn)
{
    const bool raster = GetParam() != plate();
    SCOPED_TRACE(raster ? shelltest::raster::boxLayouts[GetParam()] : "the plate");
    Standing first;
    Standing second;
    const int lastLine = raster ? 1 : 0;
    const int middle = shelltest::raster::middleRecordedFrame(file(), lastLine, raster);
    const int before = raster ? shelltest::raster::middleRecordedFrame(file(), 0) : middle / 2;
    ASSERT_NO_FATAL_FAILURE(reportAt(0, before, first));
    ASSERT_NO_FATAL_FAILURE(reportAt(lastLine, middle, second));
    ASSERT_GT(second.scan, 0.0) << "a frame away from the scan's start";
    ASSERT_NE(second.scan, first.scan);
    if (raster)
        ASSERT_GT(std::abs(second.index - first.index), 1.0);
    int scanRows = 0;
    for (const Standing* at : {&first, &second})
        for (const auto& [name, cells] : at->rows) {
            SCOPED_TRACE(qPrintable(name + QLatin1Char(' ') + cells));
            const double scan = numberAfter(cells, QStringLiteral("Scan Axis"));
            if (!std::isnan(scan)) {
                ++scanRows;
                EXPECT_NEAR(scan, at->scan, 0.005);
            }
        }
    for (const auto& [name, cells] : second.rows) {
        SCOPED_TRACE(qPrintable(name + QLatin1Char(' ') + cells));
        const auto was = first.rows.find(name);
        ASSERT_TRUE(was != first.rows.end()) << "the row is printed on the first line too";
        const double across = numberAfter(cells, QStringLiteral("Surface Dist."));
        const double wasAcross = numberAfter(was->second, QStringLiteral("Surface Dist."));
        // The A-scan's and the end view's master rows print no position across the index.
        if (std::isnan(across) && std::isnan(wasAcross))
            continue;
        EXPECT_NEAR(across - wasAcross, second.index - first.index, 0.005) << qPrintable(was->second);
    }
    // The merged C-scan's own cursor prints the scan position on both lines; in the layout without one the top
    // and end views' master cursor is the sectorial view's box, which has no row.
    if (shelltest::viewOf<HMergedCScan>(window)) {
        QStringList rows;
        for (const auto& [name, cells] : second.rows)
            rows << name + QLatin1Char(' ') + cells;
        EXPECT_GE(scanRows, 2) << qPrintable(rows.join(QLatin1Char('\n')));
    }
}

INSTANTIATE_TEST_SUITE_P(RastersAndPlate, SampleReportMasterRowTest,
                         ::testing::Range(0, int(std::size(shelltest::raster::boxLayouts)) + 1));

} // namespace reportmasterrow
