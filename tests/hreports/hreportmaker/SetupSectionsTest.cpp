#include "hreports/hreportmaker/HReportMaker.h"

#include "hreports/hreportmaker/ReportTestKit.h"

#include <QFontMetrics>
#include <QImage>

using namespace zor::report::test;

namespace {

// Rows "r1", "r2" ... without parameters: each reads its label and "N/A".
ReportTable labelledRows(int count)
{
    ReportTable rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back(ReportRow{QStringLiteral("r%1").arg(i), {}});
    return rows;
}

int rowHeight(const PaintedReport& report)
{
    return QFontMetrics(report.maker.font, report.maker.printer).height() + 5;
}

struct PairLayout
{
    int rows;
    // The pair each row lands in, from 0, and its line in the pair.
    QList<int> pair;
    QList<int> line;
};

class SetupSectionsTest : public ::testing::TestWithParam<PairLayout>
{
};

TEST_P(SetupSectionsTest, rowsFillThePairsColumnByColumnUnderOneTitle)
{
    const PairLayout layout = GetParam();
    PaintedReport report;
    int height = 0;
    int y = 200;
    const int width = 600;
    const int pairs = layout.rows > 5 ? 3 : 2;
    const int perPair = (layout.rows + pairs - 1) / pairs;
    ASSERT_TRUE(report.paint([&](HReportMaker& maker) {
        maker.currentY = y;
        maker.drawSection(width, &height, 0, &y, pairs, perPair, 5, labelledRows(layout.rows), QStringLiteral("Probe"));
    }));
    const int line = rowHeight(report);
    EXPECT_EQ(height, perPair * line);
    EXPECT_EQ(y, 200 + line);
    const PdfWord* title = report.word(QStringLiteral("Probe"));
    ASSERT_TRUE(title);
    const int pairWidth = width / pairs;
    for (int i = 0; i < layout.rows; ++i) {
        const PdfWord* word = report.word(QStringLiteral("r%1").arg(i + 1));
        ASSERT_TRUE(word) << i;
        const double left = report.toX(word->xMin);
        const double top = report.toY(word->yMin);
        EXPECT_GT(left, layout.pair.at(i) * (pairWidth + 1)) << i;
        EXPECT_LT(left, (layout.pair.at(i) + 1) * (pairWidth + 1) - pairWidth / 2) << i;
        EXPECT_GT(top, 200 + line * (1 + layout.line.at(i))) << i;
        EXPECT_LT(top, 200 + line * (2 + layout.line.at(i))) << i;
    }
    // The title cell spans every pair, shaded; the rows are light, the gaps between pairs white.
    const QImage page = report.image();
    const int pairTableWidth = pairWidth - 5 + 1;
    EXPECT_TRUE(near(report.pixel(page, 2, 202), QColor(160, 160, 160)));
    EXPECT_TRUE(near(report.pixel(page, width - 4, 202), QColor(160, 160, 160)));
    EXPECT_TRUE(near(report.pixel(page, 2, 202 + line), QColor(224, 224, 224)));
    EXPECT_TRUE(near(report.pixel(page, pairTableWidth + 2, 202 + line), Qt::white));
    // Filled to the same number of rows in every pair: the last pair's last line is a cell, empty or not.
    EXPECT_TRUE(near(report.pixel(page, width - 4, 202 + line * perPair), QColor(224, 224, 224)));
    EXPECT_TRUE(near(report.pixel(page, 2, 202 + line * (perPair + 1) + 1), Qt::white));
}

INSTANTIATE_TEST_SUITE_P(RowCounts, SetupSectionsTest,
                         ::testing::Values(PairLayout{4, {0, 0, 1, 1}, {0, 1, 0, 1}},
                                           PairLayout{5, {0, 0, 0, 1, 1}, {0, 1, 2, 0, 1}},
                                           PairLayout{6, {0, 0, 1, 1, 2, 2}, {0, 1, 0, 1, 0, 1}},
                                           PairLayout{7, {0, 0, 0, 1, 1, 1, 2}, {0, 1, 2, 0, 1, 2, 0}}));

TEST(SetupSectionPageTest, aSectionThatDoesNotFitStartsTheNextPageWithItsTitle)
{
    PaintedReport report;
    int height = 0;
    int y = 0;
    int pageAfter = 0;
    ASSERT_TRUE(report.paint([&](HReportMaker& maker) {
        const int line = QFontMetrics(maker.font, maker.printer).height() + 5;
        // Room for the title and two rows, not for the third.
        y = maker.pageHeight() - 30 - 3 * line + 2;
        maker.currentY = y;
        maker.drawSection(maker.pageWidth(), &height, 0, &y, 2, 3, 5, labelledRows(5), QStringLiteral("Scan"));
        pageAfter = maker.pageNumber;
    }));
    EXPECT_EQ(pageAfter, 2);
    const PdfWord* title = report.word(QStringLiteral("Scan"), 2);
    ASSERT_TRUE(title);
    EXPECT_FALSE(report.word(QStringLiteral("Scan"), 1));
    EXPECT_TRUE(report.word(QStringLiteral("r1"), 2));
    EXPECT_GT(report.toY(title->yMin), 76);
    EXPECT_LT(report.toY(title->yMin), 76 + rowHeight(report));
}

class SetupSectionsSampleTest : public SampleFixture
{
};

TEST_F(SetupSectionsSampleTest, theEncoderSectionAlwaysTakesThreePairsAndRepeatedSectionsFollowFiveUnitsApart)
{
    PaintedReport report(fileId());
    int encoderHeight = 0;
    int probeY = 0;
    int afterProbe = 0;
    int afterWedge = 0;
    int height = 0;
    ASSERT_TRUE(report.paint([&](HReportMaker& maker) {
        maker.collectScansAndProbes();
        maker.currentY = 100;
        maker.drawEncoderSection(maker.pageWidth(), &encoderHeight, 0, 100);
        probeY = maker.currentY + 5;
        maker.drawProbeSections(maker.pageWidth(), &height, 0, probeY);
        afterProbe = maker.currentY;
        maker.drawWedgeSections(maker.pageWidth(), &height, 0, afterProbe + 5);
        afterWedge = maker.currentY;
        maker.drawDgsSections(maker.pageWidth(), &height, 0, afterWedge + 5);
    }));
    const int line = rowHeight(report);
    std::unique_ptr<ReportTable> encoderRows(report.maker.encoderTable());
    const int rows = int(encoderRows->size());
    EXPECT_EQ(encoderHeight, (rows + 2) / 3 * line);
    // The third pair holds encoder rows: the pairs split into thirds of the page.
    const int third = report.maker.pageWidth() / 3;
    bool inThirdPair = false;
    for (const PdfWord& word : report.words)
        if (word.page == 1 && report.toY(word.yMin) > 100 + line && report.toY(word.yMin) < 100 + 2 * line &&
            report.toX(word.xMin) > 2 * (third + 1))
            inThirdPair = true;
    EXPECT_TRUE(inThirdPair);
    // The section titles, the highest of their words on the page (pdftotext may read a row first).
    const PdfWord* probe = report.topWord(QStringLiteral("Probe"));
    const PdfWord* wedge = report.topWord(QStringLiteral("Wedge"));
    ASSERT_TRUE(probe && wedge) << qPrintable(pageText(report.words, 1));
    EXPECT_NEAR(report.toY(probe->yMin), probeY + 2, 3);
    EXPECT_NEAR(report.toY(wedge->yMin), afterProbe + 5 + 2, 3);
    // The sample has no DGS: no section, nothing drawn below the wedge.
    EXPECT_FALSE(report.word(QStringLiteral("DGS")));
    EXPECT_EQ(report.maker.currentY, afterWedge);
}

class GeometrySectionTofdTest : public SampleFixture
{
protected:
    GeometrySectionTofdTest()
        : SampleFixture("tofdplate.duzozi", "reportTofd")
    {}
};

TEST_F(GeometrySectionTofdTest, theTofdSamplesPairReadsEachWedgesPlaceAndTheReceiverFollowingTheTransmitter)
{
    PaintedReport report(fileId());
    int height = 0;
    ASSERT_TRUE(report.paint([&](HReportMaker& maker) {
        maker.collectScansAndProbes();
        maker.currentY = 100;
        maker.drawGeometrySection(maker.pageWidth(), &height, 0, 100);
    }));
    const QString text = pageLines(report.words, 1).join(QLatin1Char('\n'));
    // The transmitter where it was put, the receiver as set: following it at the pair's spacing, its own offsets
    // and rotation hidden as on the geometry page.
    for (const char* row : {"W1 Index Off. -30.00 mm", "W1 Scan Off. 0.00 mm", "W1 Rotation 90.0°",
                            "W2 Follows P0 - Mono Square Ch. A TX/RX", "W2 Spacing/PCS 60.00 mm"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(row))) << row << "\n" << qPrintable(text);
    for (const char* hidden : {"W2 Index Off.", "W2 Scan Off.", "W2 Rotation"})
        EXPECT_FALSE(text.contains(QLatin1String(hidden))) << hidden << "\n" << qPrintable(text);
}

} // namespace
