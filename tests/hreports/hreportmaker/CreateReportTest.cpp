/*
 * Creates whole reports from the sample file and reads the finished PDF back: its words give the
 * order and place of the parts, its rendered page the place of the picture. A test sets images and
 * contents on the maker, calls create, and then works out the expected rows from the maker's own
 * font, printer and page width. Changes to the open file, such as the user state, the measurement
 * item or an added rule, are committed in a transaction before the report that should show them.
 * The failure tests check that neither a report nor a picture is left behind.
 */
#include "hreports/hreportmaker/HReportMaker.h"

#include "hreports/hreportmaker/ReportTestKit.h"

#include "config/Config.h"
#include "config/inspection/Inspection.h"
#include "config/rules/GeneralRulesGroup.h"
#include "config/rules/Rule.h"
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
        // Twice as wide as it is high, so across the full page its height is half the page width.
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
    // No flags: the short form, which has to fit on one page.
    report.maker.setContents({}, nullptr, 0);
    ASSERT_TRUE(report.create());
    ASSERT_EQ(pdfPageCount(report.path), 1);

    QString recorded;
    {
        zor::param::Transaction guard;
        // The report prints day and time separated by a space, and the PDF gives them back as two
        // words, so the text is split below.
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
    // Occurrence 0 is the end of File Vers., 1 the end of Data File Vers.
    const PdfWord* dataVersion = report.word(QStringLiteral("Vers."), 1, 1);
    ASSERT_TRUE(version && dataVersion);
    const int row = indexOf(report.words, QStringLiteral("plate.duzozi"));
    ASSERT_GE(row, 0);
    // The two words after the file name are its values. The positions then tie each to its column:
    // left of the right edge of its own header, and for the second also right of the previous one.
    EXPECT_EQ(report.words.at(row + 1).text, QStringLiteral("8"));
    EXPECT_EQ(report.words.at(row + 2).text, QStringLiteral("1"));
    EXPECT_LT(report.words.at(row + 1).xMin, version->xMax);
    EXPECT_GT(report.words.at(row + 2).xMin, version->xMax);
    EXPECT_LT(report.words.at(row + 2).xMin, dataVersion->xMax);

    // Legend at the left, inspection summary at 210, encoder and part summaries in the right column one above the
    // other, the scan summary below them.
    const int width = report.maker.pageWidth();
    // The right column starts at 0.6275 of the width plus 5: 632 on a page 1000 wide.
    const int rightX = int(0.6275 * width + 5);
    const PdfWord* legend = report.word(QStringLiteral("Legend"));
    // The third occurrence; the Inspection Date header of the file table already holds the word.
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
    // y grows downwards. The picture is half the page width high and lies between the file table
    // and the legend, so the distance has to be more than that.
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
    // PNG keeps the pixels unchanged, so the images can be compared as equal once both are in the
    // same format.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), picture.toImage().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(QDir(report.dir.path()).entryList(QDir::Files).size(), 2);

    const int width = report.maker.pageWidth();
    // Header, the file table's two rows, then 10 units down.
    const int rowHeight = QFontMetrics(report.maker.font, report.maker.printer).height() + 5;
    // The content starts at 76, under the page header. With rows 20 high the picture begins at 76
    // + 40 + 10 = 126.
    const int top = 76 + 2 * rowHeight + 10;
    const int height = width / 2;
    const QImage page = report.image();
    // The points lie just above and inside the top edge, on both sides of the border between red
    // and blue, near the lower right corner and just below the picture, so a shifted, mirrored or
    // wrongly scaled picture fails.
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
    // With no name there is nothing to write, which counts as success, and the painter is not left
    // active.
    EXPECT_TRUE(maker.createReport(QString()));
    EXPECT_FALSE(maker.painter->isActive());
}

// No fixture is needed, since the file id is meant to match no open file. A picture is set so that
// a saved copy would show: the folder must hold neither it nor the report, hidden working files
// included.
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
    // The folder made above is the single entry left: neither a working file nor the picture
    // beside the report remains.
    EXPECT_EQ(QDir(blocked.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("report.pdf")});
}

class CreateReportPartsTest : public CreateReportTest
{
protected:
    // The state is committed before this returns, so a report created afterwards sees it. A failed
    // assertion ends this method, not the test that called it.
    void setUserState(int state)
    {
        zor::param::Transaction guard;
        open.file->config().userState().setValue(zor::config::UserStateValue(zor::enums::UserState::E(state)));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
};

TEST_F(CreateReportPartsTest, anExpandedReportWithEveryPartOffStillGivesTheGeometryOnASecondPage)
{
    PaintedReport report(fileId());
    report.maker.setImages(QPixmap(), sheet(), QPixmap(), QPixmap());
    report.maker.setContents({}, nullptr, HReportMaker::Expanded);
    ASSERT_TRUE(report.create());
    ASSERT_EQ(pdfPageCount(report.path), 2);
    const QStringList first = pageLines(report.words, 1);
    const QStringList second = pageLines(report.words, 2);
    // The (End) mark stands on the last page alone, so the first must end without it.
    EXPECT_TRUE(first.last().endsWith(QLatin1String("Page 1"))) << qPrintable(first.join(QLatin1Char('|')));
    EXPECT_TRUE(second.last().endsWith(QLatin1String("Page 2 (End)"))) << qPrintable(second.join(QLatin1Char('|')));
    // Under the page header: the geometry section alone.
    ASSERT_GE(second.size(), 4);
    // The first two lines of the page are its header, so index 2 is the first line of content; the
    // footer closes the list.
    EXPECT_EQ(second.at(2), QStringLiteral("Geometry"));
    const QString text = second.mid(2).join(QLatin1Char('\n'));
    for (const char* absent : {"Inspection", "Encoder parameters", "Probe", "Wedge", "Scan S1"})
        EXPECT_FALSE(text.contains(QLatin1String(absent))) << absent;
    const PdfWord* geometry = report.word(QStringLiteral("Geometry"), 2);
    ASSERT_TRUE(geometry);
    EXPECT_GT(report.toY(geometry->yMin), 76 + 5);
    EXPECT_LT(report.toY(geometry->yMin), 76 + 5 + 10);
}

TEST_F(CreateReportPartsTest, theSectionsOfTheExpandedPartFollowInTheirOrder)
{
    PaintedReport report(fileId());
    report.maker.setImages(QPixmap(), sheet(), QPixmap(), QPixmap());
    // Geometry has no flag here and still appears, between the scan and the encoder.
    report.maker.setContents({}, nullptr,
                             HReportMaker::Expanded | HReportMaker::InspectionSection | HReportMaker::PartSection |
                                 HReportMaker::ProbeSections | HReportMaker::WedgeSections |
                                 HReportMaker::ScanSections | HReportMaker::EncoderSection | HReportMaker::DgsSections |
                                 HReportMaker::Warnings);
    ASSERT_TRUE(report.create());
    // Takes the section titles from page 2 on, because the first page's summaries use the same
    // words. The first word is kept, so Encoder parameters becomes Encoder. DGS and warning titles
    // are matched too, so that one turning up would break the comparison.
    QStringList titles;
    for (int page = 2; page <= pdfPageCount(report.path); ++page)
        for (const QString& line : pageLines(report.words, page))
            if (line == QLatin1String("Inspection") || line == QLatin1String("Part") ||
                line.startsWith(QLatin1String("Probe P")) || line.startsWith(QLatin1String("Wedge P")) ||
                QRegularExpression(QStringLiteral("^Scan S\\d+( |$)")).match(line).hasMatch() ||
                line == QLatin1String("Geometry") || line == QLatin1String("Encoder parameters") ||
                line.startsWith(QLatin1String("DGS")) || line.startsWith(QLatin1String("Warning")))
                titles.append(line.section(QLatin1Char(' '), 0, 0));
    // No DGS on the sample, and no broken rule.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Inspection"), QStringLiteral("Part"), QStringLiteral("Probe"),
                                   QStringLiteral("Wedge"), QStringLiteral("Scan"), QStringLiteral("Geometry"),
                                   QStringLiteral("Encoder")}));
}

TEST_F(CreateReportPartsTest, theMeasurementBarStandsUnderTheFileTableOnlyWhilePlayingOrPaused)
{
    QString header;
    QString value;
    {
        zor::param::Transaction guard;
        auto* item = static_cast<zor::config::Inspection::MeasurementBarItem*>(
            open.file->config().inspection().measurementBarItem.children().value(0));
        ASSERT_TRUE(item);
        // Picks the first choice with a text, so that the bar has something to show whatever the
        // item held before.
        const zor::param::Leaf::ChoiceList choices = item->select.enumValues(true);
        for (const zor::param::Leaf::Choice& choice : choices)
            if (!choice.second.toString().isEmpty()) {
                static_cast<zor::param::Leaf&>(item->select).setValue(choice.second);
                break;
            }
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        zor::param::Transaction guard;
        auto* item = static_cast<zor::config::Inspection::MeasurementBarItem*>(
            open.file->config().inspection().measurementBarItem.children().value(0));
        // Read in a second transaction, after the choice is committed, so that header and value
        // belong to the chosen item.
        header = item->value.uiNameShort();
        value = item->value.get().value();
    }
    ASSERT_FALSE(header.isEmpty());
    // States 1 and 2 are the ones that show the bar; 0 and 3 must leave it out.
    for (int state : {0, 1, 2, 3}) {
        setUserState(state);
        PaintedReport report(fileId());
        report.maker.setImages(QPixmap(), sheet(), QPixmap(), QPixmap());
        report.maker.setContents({}, nullptr, 0);
        ASSERT_TRUE(report.create());
        const QStringList lines = pageLines(report.words, 1);
        const int files = int(lines.indexOf(QRegularExpression(QStringLiteral("^plate\\.duzozi .*"))));
        ASSERT_GE(files, 0);
        const bool shown = state == 1 || state == 2;
        // When the bar is shown, the line under the file's values is its header and the line after
        // that its value.
        EXPECT_EQ(lines.value(files + 1).startsWith(header), shown)
            << state << qPrintable(lines.join(QLatin1Char('|')));
        if (shown)
            EXPECT_TRUE(lines.value(files + 2).startsWith(value)) << qPrintable(lines.value(files + 2));
        // The picture moves down by the bar's two rows.
        const int rowHeight = QFontMetrics(report.maker.font, report.maker.printer).height() + 5;
        // With rows 20 high the picture starts at 126 without the bar and at 166 with it.
        const int top = 76 + 2 * rowHeight + 10 + (shown ? 2 * rowHeight : 0);
        const QImage page = report.image();
        EXPECT_TRUE(near(report.pixel(page, 3, top - 3), Qt::white)) << state;
        EXPECT_TRUE(near(report.pixel(page, 3, top + 2), Qt::red)) << state;
    }
}

// A rule that is broken, with a message for the file, for the scan and for the probe of those names.
class BrokenRule : public zor::config::Rule
{
public:
    BrokenRule(zor::param::Param* parent, const QString& scan, const QString& probe)
        : Rule(parent, QStringLiteral("brokenForTheTest"))
        , m_scan(scan)
        , m_probe(probe)
    {}
    bool recalculate() const override
    {
        storedValue() = BaseType<bool>(false);
        return true;
    }
    QStringList messages() const override { return {QStringLiteral("general one"), QStringLiteral("general two")}; }
    // Scans and probes are asked for by name, and other names get an empty list, so just the
    // matching one adds a line.
    QStringList scanMessages(const QString& name) const override
    {
        return name == m_scan ? QStringList{QStringLiteral("scan note")} : QStringList();
    }
    QStringList probeMessages(const QString& name) const override
    {
        return name == m_probe ? QStringList{QStringLiteral("probe note")} : QStringList();
    }

private:
    QString m_scan;
    QString m_probe;
};

TEST_F(CreateReportPartsTest, warningsListTheFileScanAndProbeMessagesNumberingEveryProbeAndNothingWithoutOne)
{
    PaintedReport none(fileId());
    int afterNone = 0;
    ASSERT_TRUE(none.paint([&](HReportMaker& maker) {
        // drawWarnings is called here without createReport, so the scans and probes have to be
        // collected first.
        maker.collectScansAndProbes();
        maker.currentY = 100;
        maker.drawWarnings(0, 105);
        afterNone = maker.currentY;
    }));
    EXPECT_TRUE(none.words.isEmpty());
    // currentY stays at 100 although 105 was passed: without a message not even the title is
    // drawn.
    EXPECT_EQ(afterNone, 100);

    QString scanName;
    QString scanShort;
    {
        zor::param::Transaction guard;
        zor::param::Param* scan = open.file->config().scans().children().value(0);
        ASSERT_TRUE(scan);
        scanName = scan->objectName();
        scanShort = scan->uiNameShort();
        // The rule answers to the scan's object name, while the report prints its short name. It
        // stays in the file from here on, so the report without warnings had to come first.
        auto* rule = new BrokenRule(&open.file->rules(), scanName, QStringLiteral("second"));
        open.file->rules().addRule(rule);
        guard.validateAndCommitOrCancel();
    }
    PaintedReport report(fileId());
    ASSERT_TRUE(report.paint([&](HReportMaker& maker) {
        maker.collectScansAndProbes();
        // Replaces the collected names. The first probe has no message but still counts, so the
        // second is printed as Probe 2.
        maker.probeNames = QStringList{QStringLiteral("first"), QStringLiteral("second")};
        maker.drawWarnings(0, 100);
    }));
    EXPECT_EQ(
        pageLines(report.words, 1),
        (QStringList{QStringLiteral("Warning Messages Value"), QStringLiteral("general one"),
                     QStringLiteral("general two"), QStringLiteral("Scan ") + scanShort + QStringLiteral(" scan note"),
                     QStringLiteral("Probe 2 probe note")}));
    // Both report forms end with it.
    for (int form : {0, int(HReportMaker::Expanded)}) {
        PaintedReport whole(fileId());
        whole.maker.setImages(QPixmap(), sheet(), QPixmap(), QPixmap());
        whole.maker.setContents({}, nullptr, form | HReportMaker::Warnings);
        ASSERT_TRUE(whole.create());
        // The number of pages depends on the form, so the last page is found through the page
        // count.
        const QStringList last = pageLines(whole.words, pdfPageCount(whole.path));
        EXPECT_TRUE(last.contains(QStringLiteral("Warning Messages Value"))) << form;
    }
}

} // namespace
