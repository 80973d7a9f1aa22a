#include "hreports/hreportmaker/HReportMaker.h"

#include "hreports/hreportmaker/ReportTestKit.h"

#include "config/Config.h"
#include "config/scan/ScanList.h"
#include "param/Transaction.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>

using namespace zor::report::test;

namespace {

class CreateReportTest : public SampleFixture
{
protected:
    // The sheet picture: a red left half and a blue right half, so that its place and orientation show on the page.
    static QPixmap sheet()
    {
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(Qt::red);
        for (int y = 0; y < image.height(); ++y)
            for (int x = image.width() / 2; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(0, 0, 255));
        return QPixmap::fromImage(image);
    }

    // Index of the first word equal to the text from that index on the page; -1 when missing.
    static int indexOf(const QList<PdfWord>& words, const QString& text, int from = 0, int page = 1)
    {
        for (int i = from; i < words.size(); ++i)
            if (words.at(i).page == page && words.at(i).text == text)
                return i;
        return -1;
    }
};

TEST_F(CreateReportTest, firstPageHoldsTheFileTableThePictureTheLegendAndTheSummariesInOrder)
{
    PaintedReport report(fileId());
    report.maker.setImages(filled(66, 44, Qt::green), sheet(), QPixmap(), QPixmap());
    report.maker.setContents({}, nullptr, 0);
    ASSERT_TRUE(report.create());
    ASSERT_EQ(pdfPageCount(report.path), 1);

    QString recorded;
    {
        zor::param::Transaction guard;
        recorded = open.file->dateOfRecording().get().value().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    const QString text = pageText(report.words, 1);
    for (const char* expected : {"Component", "Config File Name", "File Vers.", "Data File Vers.", "Operator",
                                 "Procedure Ref", "Inspection Date", "*[Smoothing, Sub-Sampling]", "Page 1 (End)"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << " in " << qPrintable(text);
    // Title above the file table, its values one row under its headers, the recording time in the date column.
    const PdfWord* title = report.word(QStringLiteral("Report"));
    const PdfWord* component = report.word(QStringLiteral("Component"));
    const PdfWord* date = report.word(QStringLiteral("Date"));
    const PdfWord* recordedDay = report.word(recorded.section(QLatin1Char(' '), 0, 0));
    const PdfWord* recordedTime = report.word(recorded.section(QLatin1Char(' '), 1, 1));
    ASSERT_TRUE(title && component && date && recordedDay && recordedTime) << qPrintable(text);
    EXPECT_LT(title->yMax, component->yMin);
    EXPECT_GT(recordedDay->yMin, date->yMax);
    EXPECT_NEAR(recordedTime->yMin, recordedDay->yMin, 0.5);
    EXPECT_GT(recordedTime->xMax, date->xMin);
    // The file table's values stand under their headers: version 8, frame version 1.
    const PdfWord* version = report.word(QStringLiteral("Vers."), 1, 0);
    const PdfWord* dataVersion = report.word(QStringLiteral("Vers."), 1, 1);
    ASSERT_TRUE(version && dataVersion);
    const int row = indexOf(report.words, QStringLiteral("plate.duzozi"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(report.words.at(row + 1).text, QStringLiteral("8"));
    EXPECT_EQ(report.words.at(row + 2).text, QStringLiteral("1"));
    EXPECT_LT(report.words.at(row + 1).xMin, version->xMax);
    EXPECT_GT(report.words.at(row + 2).xMin, version->xMax);
    EXPECT_LT(report.words.at(row + 2).xMin, dataVersion->xMax);

    // Legend at the left, inspection summary at 210, encoder and part summaries in the right column one above the
    // other, the scan summary below them.
    const int width = report.maker.pageWidth();
    const int rightX = int(0.6275 * width + 5);
    const PdfWord* legend = report.word(QStringLiteral("Legend"));
    const PdfWord* inspection = report.word(QStringLiteral("Inspection"), 1, 2);
    const PdfWord* encoder = report.word(QStringLiteral("Encoder"));
    const PdfWord* part = report.word(QStringLiteral("Part"));
    const PdfWord* scan = report.word(QStringLiteral("Value"));
    ASSERT_TRUE(legend && inspection && encoder && part && scan) << qPrintable(text);
    EXPECT_NEAR(report.toX(legend->xMin), 5, 2);
    EXPECT_GT(report.toX(inspection->xMin), 210);
    EXPECT_LT(report.toX(inspection->xMin), rightX);
    EXPECT_GT(report.toX(encoder->xMin), rightX);
    EXPECT_GT(report.toX(part->xMin), rightX);
    EXPECT_NEAR(encoder->yMin, inspection->yMin, 1);
    EXPECT_GT(part->yMin, encoder->yMax);
    EXPECT_GT(scan->yMin, part->yMax);
    EXPECT_GT(report.toX(scan->xMin), rightX);
    EXPECT_GT(report.toY(legend->yMin), report.toY(report.word(QStringLiteral("plate.duzozi"))->yMax) + width / 2);
}

TEST_F(CreateReportTest, theSheetPictureSpansThePageUnderTheFileTableAndIsSavedBesideTheReport)
{
    PaintedReport report(fileId());
    const QPixmap picture = sheet();
    report.maker.setImages(QPixmap(), picture, QPixmap(), QPixmap());
    report.maker.setContents({}, nullptr, 0);
    ASSERT_TRUE(report.create());

    const QImage saved(report.path + QStringLiteral(".png"));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), picture.toImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(QDir(report.dir.path()).entryList(QDir::Files).size(), 2);

    const int width = report.maker.pageWidth();
    // Header, the file table's two rows, then 10 units down.
    const int rowHeight = QFontMetrics(report.maker.font, report.maker.printer).height() + 5;
    const int top = 76 + 2 * rowHeight + 10;
    const int height = width / 2;
    const QImage page = report.image();
    EXPECT_TRUE(near(report.pixel(page, 3, top - 3), Qt::white));
    EXPECT_TRUE(near(report.pixel(page, 3, top + 2), Qt::red));
    EXPECT_TRUE(near(report.pixel(page, width / 2 - 4, top + height / 2), Qt::red));
    EXPECT_TRUE(near(report.pixel(page, width / 2 + 4, top + height / 2), Qt::blue));
    EXPECT_TRUE(near(report.pixel(page, width - 14, top + height - 8), Qt::blue));
    EXPECT_TRUE(near(report.pixel(page, width / 4, top + height + 3), Qt::white));
}

TEST_F(CreateReportTest, anEmptyNameWritesNothingAndSucceeds)
{
    HReportMaker maker(fileId(), QString());
    maker.setImages(QPixmap(), sheet(), QPixmap(), QPixmap());
    EXPECT_TRUE(maker.createReport(QString()));
    EXPECT_FALSE(maker.painter->isActive());
}

TEST(CreateReportFailureTest, aFileThatIsNotOpenFailsAndLeavesNeitherReportNorPicture)
{
    PaintedReport report(QStringLiteral("none"));
    report.maker.setImages(QPixmap(), filled(40, 20, Qt::red), QPixmap(), QPixmap());
    EXPECT_FALSE(report.create());
    EXPECT_FALSE(report.maker.painter->isActive());
    EXPECT_TRUE(QDir(report.dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(CreateReportTest, aMissingFolderOrAFolderInTheWayFailsAndLeavesNoPartialFile)
{
    PaintedReport report(fileId());
    report.maker.setImages(QPixmap(), sheet(), QPixmap(), QPixmap());
    report.path = report.dir.filePath(QStringLiteral("missing/report.pdf"));
    EXPECT_FALSE(report.create());
    EXPECT_FALSE(report.maker.painter->isActive());

    // The report is written whole and then renamed over its name: a folder of that name stops it at the end.
    PaintedReport blocked(fileId());
    blocked.maker.setImages(QPixmap(), sheet(), QPixmap(), QPixmap());
    ASSERT_TRUE(QDir(blocked.dir.path()).mkdir(QStringLiteral("report.pdf")));
    EXPECT_FALSE(blocked.create());
    EXPECT_TRUE(QFileInfo(blocked.path).isDir());
    EXPECT_EQ(QDir(blocked.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("report.pdf")});
}

} // namespace
