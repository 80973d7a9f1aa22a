/*
 * Draws single parts of a report with HReportMaker, reads the resulting PDF back as words and as
 * an image, and checks where each part landed. Most tests build a PaintedReport for a file id, run
 * a callback on its maker through paint(), then look up words with word() or colours with pixel(),
 * using toX() and toY() to return to the maker's units. Running state such as currentY and
 * pageNumber is usually captured inside the callback, because each drawing call moves it on for
 * the next. Expected positions are worked out from font metrics and page size where they depend on
 * them, and are fixed numbers where the layout is fixed.
 */
#include "hreports/hreportmaker/HReportMaker.h"

#include "hreports/hreportmaker/ReportTestKit.h"

#include "config/prefs/Prefs.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/leaf/Leaf.h"

#include <QFontMetrics>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPrinter>

using namespace zor::report::test;

namespace {

// Looks at the maker straight after construction, with nothing painted: page 1, y at 0 and no scan
// names, while the measure columns are already filled in.
TEST(ReportPrinterTest, printsLetterColourPdfInTheReportFontFromThePageStart)
{
    HReportMaker maker(QStringLiteral("none"), QString());
    EXPECT_EQ(maker.printer->outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(maker.printer->pageLayout().pageSize().id(), QPageSize::Letter);
    EXPECT_FALSE(maker.printer->fullPage());
    EXPECT_EQ(maker.printer->colorMode(), QPrinter::Color);
    EXPECT_EQ(maker.font.family(), QStringLiteral("Arial"));
    EXPECT_EQ(maker.font.pointSize(), 7);
    EXPECT_EQ(maker.pageNumber, 1);
    EXPECT_EQ(maker.currentY, 0);
    EXPECT_TRUE(maker.scanNames.isEmpty());
    EXPECT_FALSE(maker.measureColumns.isEmpty());
}

// The baseline of a word from its top as poppler places it, with the font it was drawn in.
double baselineOf(const PaintedReport& report, const PdfWord& word, const QFont& font)
{
    // The word box gives only the top of the text, so the ascent is added to reach the baseline.
    // The metrics are taken for the printer, because ascents measured for the screen would be in
    // another resolution than the maker's coordinates.
    return report.toY(word.yMin) + QFontMetricsF(font, report.maker.printer).ascent();
}

// Builds the font a text is expected to have, so that baselineOf adds the right ascent; size and
// weight must match what the maker drew with. 75 is QFont::Bold on the integer scale that
// setWeight takes here.
QFont reportFont(int points, bool bold)
{
    QFont font(QStringLiteral("Arial"), points);
    if (bold)
        font.setWeight(75);
    return font;
}

// Adds nothing to SampleFixture; it gives these tests their own suite name and access to fileId(),
// which stands for a file with real header data, unlike the plain "none" used elsewhere.
class ReportHeaderTest : public SampleFixture
{
};

// The header has to end at y 76, a number the page break tests below rely on as the top of the
// content. It also leaves the painter in bold 7 point, so code drawing after it must set its own
// font if it wants another.
TEST_F(ReportHeaderTest, titleAndSoftwareLineStandAtTheirBaselinesAndTheContentStartsBelow)
{
    PaintedReport report(fileId());
    int afterHeader = -1;
    QFont after;
    ASSERT_TRUE(report.paint([&](HReportMaker& maker) {
        maker.drawHeader();
        afterHeader = maker.currentY;
        after = maker.painter->font();
    }));
    EXPECT_EQ(afterHeader, 76);
    EXPECT_TRUE(after.bold());
    EXPECT_EQ(after.pointSize(), 7);
    const PdfWord* title = report.word(QStringLiteral("Inspection"));
    ASSERT_NE(title, nullptr);
    EXPECT_NE(report.word(QStringLiteral("Report")), nullptr);
    // Finds the leftmost word whose top lies above the bottom of "Inspection", which is the start
    // of the title line whatever word comes first there. The software line begins further left but
    // lower down, so the height test keeps it out.
    const PdfWord* first = nullptr;
    for (const PdfWord& word : report.words)
        if (!first || word.xMin < first->xMin)
            if (word.yMin < title->yMax)
                first = &word;
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(report.toX(first->xMin), 94, 1.5);
    EXPECT_NEAR(baselineOf(report, *title, reportFont(18, true)), 41, 1.5);
    const PdfWord* software = report.word(QStringLiteral("Software:"));
    ASSERT_NE(software, nullptr);
    EXPECT_NEAR(report.toX(software->xMin), 0, 1.5);
    EXPECT_NEAR(baselineOf(report, *software, reportFont(9, true)), 74, 1.5);
    // Words are split at spaces, so a missing software version would show up as "N/A," with its
    // comma, as in the fallback text of the next test. A missing serial number has no comma and
    // would not be caught here.
    EXPECT_EQ(report.word(QStringLiteral("N/A,")), nullptr) << qPrintable(pageText(report.words, 1));
}

// The file id matches no open file, yet painting must still succeed. Comparing the end of the page
// text also shows that the header writes nothing after the serial number.
TEST(ReportHeaderFallbackTest, aFileThatIsNotOpenReadsNotAvailable)
{
    PaintedReport report(QStringLiteral("noSuchFile"));
    ASSERT_TRUE(report.paint([](HReportMaker& maker) { maker.drawHeader(); }));
    EXPECT_TRUE(pageText(report.words, 1).endsWith(QStringLiteral("Software: N/A, Unit serial #: N/A")))
        << qPrintable(pageText(report.words, 1));
}

// The start of a PNG file whose header declares an image of that size, with a few bytes of data behind it.
QByteArray pngDeclaring(quint32 width, quint32 height)
{
    // Bitwise CRC-32 as PNG uses it: start with all ones, shift right, apply the reflected
    // polynomial when the low bit is set, invert at the end. The cast to quint8 matters where char
    // is signed: a byte of 0x80 or more would otherwise be sign-extended and flip the upper 24
    // bits.
    const auto crc = [](const QByteArray& bytes) {
        quint32 c = 0xffffffffu;
        for (const char byte : bytes) {
            c ^= quint8(byte);
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? (c >> 1) ^ 0xedb88320u : c >> 1;
        }
        return c ^ 0xffffffffu;
    };
    // PNG stores its integers with the highest byte first. 20000 is 0x4E20, so it becomes the
    // bytes 00 00 4E 20.
    const auto be = [](quint32 v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = char(v >> (24 - 8 * i));
        return b;
    };
    // The length 5 has to be given, because the literal contains zero bytes and would otherwise
    // end after the second one. The bytes declare 8 bits per channel in RGB, with the standard
    // compression and filter and no interlacing.
    const QByteArray header = QByteArray("IHDR") + be(width) + be(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    // The 13 counts only the data of the header chunk, 4 + 4 + 5 bytes, while the CRC also covers
    // the type "IHDR". Only the header has to be readable, so the data chunk is 16 filler bytes
    // followed by a zero in place of a CRC.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + be(13) + header + be(crc(header)) + be(16) + QByteArray("IDAT") +
           QByteArray(16, '\x78') + be(0);
}

// Works on three settings that outlive a single report: the productBranding search path,
// XDG_DATA_HOME and the logo preference. They are set before the first header is drawn and put
// back at the end, so that later tests see the earlier state.
TEST(ReportHeaderLogoTest, vendorLogoTopLeftAndCustomLogoTopRightOnlyForABareExistingName)
{
    QTemporaryDir branding;
    QDir(branding.path()).mkpath(QStringLiteral("images"));
    ASSERT_TRUE(filled(32, 32, Qt::red).save(branding.filePath(QStringLiteral("images/vendor_logo.png"))));
    const QStringList searchPaths = QDir::searchPaths(QStringLiteral("productBranding"));
    QDir::setSearchPaths(QStringLiteral("productBranding"), {branding.path()});
    QTemporaryDir data;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const QString logoFolder = zor::config::Prefs::ReportLogoFile::folder();
    // Must hold before anything is written: it shows that the logo folder follows the redirected
    // XDG_DATA_HOME, so the pictures go into the temporary directory and not into the user's own
    // data.
    ASSERT_TRUE(logoFolder.startsWith(data.path())) << qPrintable(logoFolder);
    ASSERT_TRUE(filled(20, 40, Qt::blue).save(logoFolder + QStringLiteral("logo.png")));

    zor::param::Param* prefs = zor::param::System::instance()->findChild(QStringLiteral("prefs"));
    ASSERT_NE(prefs, nullptr);
    auto* logo = static_cast<zor::param::Leaf*>((*prefs)[QStringLiteral("logo")]);
    // Sets the preference inside a Transaction and returns the outcome of the commit, so a caller
    // can tell a rejected name from a logo that was accepted here and left out when drawing.
    const auto setLogo = [&](const QString& name) {
        zor::param::Transaction guard;
        logo->setValue(name);
        return guard.validateAndCommitOrCancel();
    };
    ASSERT_TRUE(setLogo(QStringLiteral("logo.png")));
    PaintedReport report(QStringLiteral("none"));
    ASSERT_TRUE(report.paint([](HReportMaker& maker) { maker.drawHeader(); }));
    const QImage page = report.image();
    const int width = report.maker.pageWidth();
    // The vendor logo is only 32 by 32, so red at both 2 and 61 shows that it is scaled up to fill
    // its box of 64.
    EXPECT_TRUE(near(report.pixel(page, 32, 32), Qt::red));
    EXPECT_TRUE(near(report.pixel(page, 2, 2), Qt::red));
    EXPECT_TRUE(near(report.pixel(page, 61, 61), Qt::red));
    // 20 by 40 scaled into 64 by 64 is 32 by 64, centred in the top right box.
    EXPECT_TRUE(near(report.pixel(page, width - 32, 32), Qt::blue));
    // The 32 wide logo has (64 - 32) / 2 = 16 units of margin on each side, so offset 18 is just
    // inside it and offset 12 is still white.
    EXPECT_TRUE(near(report.pixel(page, width - 64 + 18, 32), Qt::blue));
    EXPECT_TRUE(near(report.pixel(page, width - 64 + 12, 32), Qt::white));

    // A logo whose header claims 20000 by 20000 pixels (1.6 GB decoded) is left out, not decoded.
    {
        QFile huge(logoFolder + QStringLiteral("huge.png"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        huge.write(pngDeclaring(20000, 20000));
    }
    // Reading the size needs only the header. This proves that the file is recognised as a PNG
    // with these dimensions, so the white box below cannot come from a file that is simply
    // unreadable.
    EXPECT_EQ(QImageReader(logoFolder + QStringLiteral("huge.png")).size(), QSize(20000, 20000));
    ASSERT_TRUE(setLogo(QStringLiteral("huge.png")));
    PaintedReport large(QStringLiteral("none"));
    ASSERT_TRUE(large.paint([](HReportMaker& maker) { maker.drawHeader(); }));
    EXPECT_TRUE(near(large.pixel(large.image(), width - 32, 32), Qt::white));
    EXPECT_TRUE(near(large.pixel(large.image(), 32, 32), Qt::red));

    // This path leads back to the same logo.png that was drawn before, so the file exists and can
    // be read. The preference accepts the value; it is the drawing that leaves the logo out
    // because the name contains a path.
    ASSERT_TRUE(setLogo(QStringLiteral("../") + QDir(logoFolder).dirName() + QStringLiteral("/logo.png")));
    PaintedReport refused(QStringLiteral("none"));
    ASSERT_TRUE(refused.paint([](HReportMaker& maker) { maker.drawHeader(); }));
    EXPECT_TRUE(near(refused.pixel(refused.image(), width - 32, 32), Qt::white));

    // If XDG_DATA_HOME was not set before, oldData is empty, and the XDG rules treat an empty
    // value like an unset one.
    setLogo(QString());
    qputenv("XDG_DATA_HOME", oldData);
    QDir::setSearchPaths(QStringLiteral("productBranding"), searchPaths);
}

// The first footer is drawn as an ordinary one and the second as the last, which alone adds
// "(End)". newPage() counts the page up and draws the header too, so currentY stands at 76 on page
// 2.
TEST(ReportFooterTest, pageNumberEndsAtTheRightEdgeAndTheFileNameStartsAtTheLeft)
{
    PaintedReport report(QStringLiteral("none"));
    ASSERT_TRUE(report.paint([](HReportMaker& maker) {
        maker.painter->setFont(maker.font);
        maker.drawFooter(false);
        maker.newPage();
        maker.drawFooter(true);
    }));
    const int width = report.maker.pageWidth();
    const int height = report.maker.pageHeight();
    const QFont font = reportFont(7, false);
    const QFontMetricsF metrics(font, report.maker.printer);
    EXPECT_EQ(report.maker.pageNumber, 2);
    EXPECT_EQ(report.maker.currentY, 76);
    const PdfWord* one = report.word(QStringLiteral("1"), 1);
    ASSERT_NE(one, nullptr);
    EXPECT_NEAR(report.toX(one->xMax), width - 1, 1.5);
    // The footer's baseline lies one line height plus 1 above the bottom of the page, so it
    // depends on the metrics of the 7 point font set in the callback.
    EXPECT_NEAR(baselineOf(report, *one, font), height - metrics.height() - 1, 1.5);
    const PdfWord* name = report.word(QStringLiteral("report.pdf"), 1);
    ASSERT_NE(name, nullptr);
    EXPECT_NEAR(report.toX(name->xMin), 0, 1.5);
    EXPECT_EQ(report.word(QStringLiteral("(End)"), 1), nullptr);
    const PdfWord* end = report.word(QStringLiteral("(End)"), 2);
    ASSERT_NE(end, nullptr);
    EXPECT_NEAR(report.toX(end->xMax), width - 1, 1.5);
    EXPECT_NE(report.word(QStringLiteral("2"), 2), nullptr);
    EXPECT_EQ(pdfPageCount(report.path), 2);
}

// A 200 by 100 picture at full width is width / 2 high and stays under the limit. A 100 by 200 one
// would be twice as high as the page is wide, so its height is cut to 475 and its width follows as
// 237, centred. currentY moves by the drawn height alone, with no gap.
TEST(ReportImageTest, sheetImageIsFullWidthOrAtMost475HighAndCentred)
{
    PaintedReport report(QStringLiteral("none"));
    int width = 0;
    int afterWide = 0;
    int afterTall = 0;
    ASSERT_TRUE(report.paint([&](HReportMaker& maker) {
        width = maker.pageWidth();
        maker.drawSheetImage(filled(200, 100, Qt::red));
        afterWide = maker.currentY;
        maker.drawSheetImage(filled(100, 200, Qt::blue));
        afterTall = maker.currentY;
    }));
    EXPECT_EQ(afterWide, width / 2);
    EXPECT_EQ(afterTall, afterWide + 475);
    const QImage page = report.image();
    EXPECT_TRUE(near(report.pixel(page, 2, 2), Qt::red));
    EXPECT_TRUE(near(report.pixel(page, width - 14, afterWide - 3), Qt::red));
    const int drawnWidth = int(475 / 2.0);
    const int left = (width - drawnWidth) / 2;
    EXPECT_TRUE(near(report.pixel(page, left + 3, afterWide + 240), Qt::blue));
    EXPECT_TRUE(near(report.pixel(page, left + drawnWidth - 3, afterWide + 240), Qt::blue));
    EXPECT_TRUE(near(report.pixel(page, left - 4, afterWide + 240), Qt::white));
    EXPECT_TRUE(near(report.pixel(page, left + drawnWidth + 4, afterWide + 240), Qt::white));
}

// A 100 by 50 picture drawn 400 wide is 200 high, and with 5 above and below it takes 210. In the
// pair each picture is scaled to half the page width and the taller one sets the height of the
// row.
TEST(ReportImageTest, oneImageIs400WideCentredAndAPairTakesHalfThePageEach)
{
    PaintedReport report(QStringLiteral("none"));
    int width = 0;
    int afterOne = 0;
    int afterPair = 0;
    ASSERT_TRUE(report.paint([&](HReportMaker& maker) {
        width = maker.pageWidth();
        maker.drawImage(filled(100, 50, Qt::red));
        afterOne = maker.currentY;
        maker.drawImagePair(filled(100, 100, Qt::green), filled(100, 50, Qt::blue));
        afterPair = maker.currentY;
    }));
    EXPECT_EQ(afterOne, 5 + 200 + 5);
    const int half = width / 2;
    EXPECT_EQ(afterPair, afterOne + 5 + half + 5);
    const QImage page = report.image();
    const int left = (width - 400) / 2;
    EXPECT_TRUE(near(report.pixel(page, left + 3, 100), Qt::red));
    EXPECT_TRUE(near(report.pixel(page, left + 397, 100), Qt::red));
    EXPECT_TRUE(near(report.pixel(page, left - 4, 100), Qt::white));
    EXPECT_TRUE(near(report.pixel(page, 3, afterOne + 5 + half - 3), Qt::green));
    // The right picture is half as high as it is wide and is aligned to the top, so blue stops at
    // half / 2 and the rest of the row beside the green one stays white.
    EXPECT_TRUE(near(report.pixel(page, half + 3, afterOne + 5 + half / 2 - 3), Qt::blue));
    EXPECT_TRUE(near(report.pixel(page, half + 3, afterOne + 5 + half / 2 + 4), Qt::white));
}

// A null picture takes no space at all, not even the gaps, so currentY stays at 0 after three
// calls. With one null in a pair the row height comes from the other picture, which keeps its own
// side instead of moving to the centre.
TEST(ReportImageTest, nullPicturesAreNotDrawnAndAPairWithOneNullDrawsTheOtherInItsHalf)
{
    PaintedReport report(QStringLiteral("none"));
    int width = 0;
    int afterNulls = -1;
    int afterPair = -1;
    ASSERT_TRUE(report.paint([&](HReportMaker& maker) {
        width = maker.pageWidth();
        maker.drawSheetImage(QPixmap());
        maker.drawImage(QPixmap());
        maker.drawImagePair(QPixmap(), QPixmap());
        afterNulls = maker.currentY;
        maker.drawImagePair(QPixmap(), filled(100, 100, Qt::blue));
        afterPair = maker.currentY;
    }));
    EXPECT_EQ(afterNulls, 0);
    EXPECT_EQ(afterPair, 5 + width / 2 + 5);
    const QImage page = report.image();
    EXPECT_TRUE(near(report.pixel(page, width / 2 + 5, 20), Qt::blue));
    EXPECT_TRUE(near(report.pixel(page, width / 2 - 5, 20), Qt::white));
}

TEST(ReportImageTest, anImageThatDoesNotFitStartsANewPage)
{
    PaintedReport report(QStringLiteral("none"));
    int pageAfter = 0;
    int yAfter = 0;
    ASSERT_TRUE(report.paint([&](HReportMaker& maker) {
        // Leaves 200 units on the page, while the picture needs 200 plus its gaps. On the new page
        // it follows the header at 76, and the expected end at 281 includes one gap of 5, not two.
        maker.currentY = maker.pageHeight() - 200;
        maker.drawImage(filled(100, 50, Qt::red));
        pageAfter = maker.pageNumber;
        yAfter = maker.currentY;
    }));
    EXPECT_EQ(pageAfter, 2);
    EXPECT_EQ(yAfter, 76 + 200 + 5);
    EXPECT_TRUE(near(report.pixel(report.image(2), report.maker.pageWidth() / 2, 76 + 100), Qt::red));
}

TEST(ReportPixmapInRectTest, keepsTheAspectRatioCentredInTheBox)
{
    PaintedReport report(QStringLiteral("none"));
    ASSERT_TRUE(report.paint([&](HReportMaker& maker) {
        // QRect includes both corner points, so this box is 100 by 100. The 40 by 20 picture grows
        // to 100 by 50 and is centred with 25 above it, covering rows 125 to 174: 127 is red, 122
        // and 178 are white.
        maker.drawPixmapInRect(filled(40, 20, Qt::red), QRect(QPoint(100, 100), QPoint(199, 199)));
    }));
    const QImage page = report.image();
    EXPECT_TRUE(near(report.pixel(page, 150, 150), Qt::red));
    EXPECT_TRUE(near(report.pixel(page, 102, 127), Qt::red));
    EXPECT_TRUE(near(report.pixel(page, 150, 122), Qt::white));
    EXPECT_TRUE(near(report.pixel(page, 150, 178), Qt::white));
}

// One call of elideToWidth: fits is the expected return value, and shortened tells whether the
// text must have been changed. The two differ for a text that fits as it is.
struct ElideCase
{
    const char* text;
    int boxWidth;
    bool fits;
    bool shortened;
};

// elideToWidth changes its argument in place, but must leave it as it was when it returns false: a
// width of 1 has no room even for the dots. The third box is exactly as wide as "Amp...", so a
// text as wide as the box counts as fitting.
TEST(ElideToWidthTest, shortensWithAnEllipsisUntilTheTextFits)
{
    const QFontMetrics metrics(QFont(QStringLiteral("Arial"), 7));
    const QString longText = QStringLiteral("Amplitude of the peak");
    const ElideCase cases[] = {
        {"A", 1, false, false},
        {"Amplitude of the peak", 1000, true, false},
        {"Amplitude of the peak", metrics.boundingRect(QStringLiteral("Amp...")).width(), true, true},
        {"Amplitude of the peak", 1, false, false},
    };
    for (const ElideCase& c : cases) {
        QString text = QString::fromLatin1(c.text);
        const QRect box(0, 0, c.boxWidth, 20);
        EXPECT_EQ(elideToWidth(text, box, metrics), c.fits) << c.text << " " << c.boxWidth;
        if (c.shortened) {
            EXPECT_TRUE(text.endsWith(QStringLiteral("...")));
            EXPECT_LE(metrics.boundingRect(text).width(), c.boxWidth);
            // Without its three dots the result must be a beginning of the original text. How many
            // letters remain is left open, as long as the width holds.
            EXPECT_TRUE(longText.startsWith(text.chopped(3)));
        } else {
            EXPECT_EQ(text, QString::fromLatin1(c.text));
        }
    }
}

// The fills that the table tests look for: the darker grey lies behind shaded headers, the lighter
// one behind body cells and unshaded headers.
const QColor shaded(160, 160, 160);
const QColor cell(224, 224, 224);

// What drawTable reported and what is needed to predict it. height starts at -1 so that a 0 can
// only come from the call, and line and natural are measured while painting because they depend on
// the painter's font.
struct DrawnTable
{
    int height = -1;
    int y = -1;
    int yBefore = 0;
    int currentY = 0;
    int line = 0;
    QList<int> natural;
};

// Draws one table at height y on a fresh report and collects the results. The natural width of a
// column is its widest text, header included, plus 5; it is measured with the same painter and
// font as the drawing, so tests can derive column edges from it. currentY is set to y first, so
// both start from the same place.
DrawnTable drawTable(PaintedReport& report, QList<QStringList> columns, int width, int y, bool shade = true)
{
    DrawnTable drawn;
    report.paint([&](HReportMaker& maker) {
        maker.painter->setFont(maker.font);
        drawn.line = maker.painter->fontMetrics().height();
        for (const QStringList& column : columns) {
            int widest = 0;
            for (const QString& text : column)
                widest = std::max(widest, maker.painter->fontMetrics().horizontalAdvance(text));
            drawn.natural.append(widest + 5);
        }
        drawn.y = y;
        drawn.yBefore = y;
        maker.currentY = y;
        maker.drawTable(columns, width, &drawn.height, 0, &drawn.y, true, shade);
        drawn.currentY = maker.currentY;
    });
    return drawn;
}

// Each row takes a line height plus 5, its last unit being the white line. Columns are separated
// by one unit: the first covers 0 to first - 1, the gap is at first, and the second starts at
// first + 1.
TEST(ReportTableTest, naturalWidthsShadedHeadersAndGreyCellsOneRowBelowTheOther)
{
    PaintedReport report(QStringLiteral("none"));
    const DrawnTable drawn = drawTable(
        report, {{QStringLiteral("Head"), QStringLiteral("a")}, {QStringLiteral("Wider header"), QStringLiteral("b")}},
        0, 100);
    const int row = drawn.line + 5;
    EXPECT_EQ(drawn.height, 2 * row);
    EXPECT_EQ(drawn.y, 100);
    EXPECT_EQ(drawn.currentY, 100 + 2 * row);
    const QImage page = report.image();
    const int first = drawn.natural.at(0);
    const int second = drawn.natural.at(1);
    EXPECT_TRUE(near(report.pixel(page, 1, 101), shaded));
    EXPECT_TRUE(near(report.pixel(page, 1, 100 + row + 1), cell));
    EXPECT_TRUE(near(report.pixel(page, first - 2, 100 + row + 1), cell));
    EXPECT_TRUE(near(report.pixel(page, first, 100 + row + 1), Qt::white, 40));
    EXPECT_TRUE(near(report.pixel(page, first + 2, 100 + row + 1), cell));
    EXPECT_TRUE(near(report.pixel(page, first + 1 + second - 2, 100 + row + 1), cell));
    EXPECT_TRUE(near(report.pixel(page, first + 1 + second + 2, 100 + row + 1), Qt::white));
    // The line between the rows is left white.
    EXPECT_TRUE(near(report.pixel(page, 1, 100 + row - 1), Qt::white, 40));
    const PdfWord* header = report.word(QStringLiteral("Head"));
    const PdfWord* text = report.word(QStringLiteral("b"));
    ASSERT_NE(header, nullptr);
    ASSERT_NE(text, nullptr);
    // The header is centred over the filled part of its column, which runs from 0 to first - 1.
    EXPECT_NEAR((report.toX(header->xMin) + report.toX(header->xMax)) / 2, (first - 1) / 2.0, 1.5);
    EXPECT_GT(report.toY(text->yMin), 100 + row - 1);
}

TEST(ReportTableTest, aGivenWidthIsSharedSoThatColumnsAndGapsFillIt)
{
    PaintedReport report(QStringLiteral("none"));
    const DrawnTable drawn = drawTable(report,
                                       {{QStringLiteral("A"), QStringLiteral("1")},
                                        {QStringLiteral("BB"), QStringLiteral("2")},
                                        {QStringLiteral("CCC"), QStringLiteral("3")}},
                                       500, 100);
    // Three columns have two gaps of 1, so 498 of the 500 units are shared in proportion to the
    // natural widths. The division rounds down and the last column takes what is left: natural
    // widths of 20, 30 and 40 give 110, 166 and 222, where rounding the last one down too would
    // leave a unit uncovered.
    const int total = drawn.natural.at(0) + drawn.natural.at(1) + drawn.natural.at(2);
    const int w0 = 498 * drawn.natural.at(0) / total;
    const int w1 = 498 * drawn.natural.at(1) / total;
    const int w2 = 498 - w0 - w1;
    EXPECT_EQ(w0 + w1 + w2 + 2, 500);
    const QImage page = report.image();
    const int y = 100 + drawn.line + 5 + 2;
    EXPECT_TRUE(near(report.pixel(page, w0 - 2, y), cell));
    EXPECT_TRUE(near(report.pixel(page, w0 + 2, y), cell));
    EXPECT_TRUE(near(report.pixel(page, w0 + 1 + w1 + 1 + w2 - 2, y), cell));
    EXPECT_TRUE(near(report.pixel(page, 500 + 2, y), Qt::white));
}

// An empty header extends the header before it, but the first column has none before it, so its
// header area stays white.
TEST(ReportTableTest, aHeaderSpansTheEmptyHeadersAfterItAndEmptyHeaderCellsStayUndrawn)
{
    PaintedReport report(QStringLiteral("none"));
    const DrawnTable drawn = drawTable(report,
                                       {{QString(), QStringLiteral("x")},
                                        {QStringLiteral("Peak"), QStringLiteral("1")},
                                        {QString(), QStringLiteral("2")},
                                        {QString(), QStringLiteral("3")}},
                                       0, 100);
    const QImage page = report.image();
    const int w0 = drawn.natural.at(0);
    const int w1 = drawn.natural.at(1);
    const int w2 = drawn.natural.at(2);
    const int w3 = drawn.natural.at(3);
    // The first header cell is not drawn; its column's cells are.
    EXPECT_TRUE(near(report.pixel(page, w0 / 2, 102), Qt::white));
    // The second row starts at drawn.line + 5 below the top; 2 more lands safely inside the cell.
    EXPECT_TRUE(near(report.pixel(page, w0 / 2, 100 + drawn.line + 7), cell));
    // "Peak" covers its column, the next two and the gaps between them.
    const int spanEnd = w0 + 1 + w1 + 1 + w2 + 1 + w3;
    EXPECT_TRUE(near(report.pixel(page, w0 + 1 + w1, 102), shaded));
    EXPECT_TRUE(near(report.pixel(page, spanEnd - 2, 102), shaded));
    EXPECT_TRUE(near(report.pixel(page, spanEnd + 2, 102), Qt::white));
    const PdfWord* peak = report.word(QStringLiteral("Peak"));
    ASSERT_NE(peak, nullptr);
    // The text is centred over the whole span, from w0 + 1 to spanEnd - 1, and not over its own
    // column.
    EXPECT_NEAR((report.toX(peak->xMin) + report.toX(peak->xMax)) / 2, (w0 + 1 + spanEnd - 1) / 2.0, 1.5);
}

TEST(ReportTableTest, unshadedHeadersAreGreyLikeTheCells)
{
    PaintedReport report(QStringLiteral("none"));
    drawTable(report, {{QStringLiteral("Head"), QStringLiteral("a")}}, 0, 100, false);
    EXPECT_TRUE(near(report.pixel(report.image(), 1, 101), cell));
}

// Without columns the height is still written, as 0, and currentY stays put. Otherwise the longest
// column sets the number of rows, here 3, and the missing cells of a shorter one are filled with
// grey but carry no text.
TEST(ReportTableTest, noColumnDrawsNothingAndShortColumnsHaveEmptyCells)
{
    PaintedReport report(QStringLiteral("none"));
    const DrawnTable none = drawTable(report, {}, 0, 100);
    EXPECT_EQ(none.height, 0);
    EXPECT_EQ(none.currentY, 100);
    PaintedReport ragged(QStringLiteral("none"));
    const DrawnTable drawn = drawTable(
        ragged, {{QStringLiteral("One")}, {QStringLiteral("Two"), QStringLiteral("a"), QStringLiteral("b")}}, 0, 100);
    EXPECT_EQ(drawn.height, 3 * (drawn.line + 5));
    EXPECT_NE(ragged.word(QStringLiteral("b")), nullptr);
    EXPECT_TRUE(near(ragged.pixel(ragged.image(), 2, 100 + 2 * (drawn.line + 5) + 2), cell));
}

TEST(ReportTableTest, aTableThatDoesNotFitStartsTheNextPageBelowItsHeader)
{
    PaintedReport report(QStringLiteral("none"));
    QList<QStringList> columns{{QStringLiteral("Head"), QStringLiteral("a"), QStringLiteral("b")}};
    int y = 0;
    int height = 0;
    int pageNumber = 0;
    int currentY = 0;
    int line = 0;
    ASSERT_TRUE(report.paint([&](HReportMaker& maker) {
        line = maker.painter->fontMetrics().height();
        // Leaves room for exactly two rows above the 30 units kept free at the bottom. The table
        // has three, so it moves as a whole: page 1 gets no header row, and y comes back through
        // the pointer as 76, the start of the content on page 2.
        y = maker.pageHeight() - 30 - 2 * (line + 5);
        maker.currentY = y;
        maker.drawTable(columns, 0, &height, 0, &y, false, true);
        pageNumber = maker.pageNumber;
        currentY = maker.currentY;
    }));
    EXPECT_EQ(pageNumber, 2);
    EXPECT_EQ(y, 76);
    EXPECT_EQ(height, 3 * (line + 5));
    EXPECT_EQ(currentY, 76 + height);
    EXPECT_EQ(report.word(QStringLiteral("Head"), 1), nullptr);
    EXPECT_NE(report.word(QStringLiteral("Head"), 2), nullptr);
}

// With 151 rows the table cannot fit on one page, so it is split instead of moved. The header
// drawn first gives it the same start at 76 that following pages have.
TEST(ReportTableTest, aTableTallerThanAPageGoesOnOverPagesWithItsHeaderRepeated)
{
    PaintedReport report(QStringLiteral("none"));
    QStringList first{QStringLiteral("Name")};
    QStringList second{QStringLiteral("Value")};
    for (int i = 0; i < 150; ++i) {
        first.append(QStringLiteral("row%1").arg(i));
        second.append(QString::number(i));
    }
    QList<QStringList> columns{first, second};
    int pages = 0;
    int height = 0;
    int y = 0;
    int currentY = 0;
    ASSERT_TRUE(report.paint([&](HReportMaker& maker) {
        maker.drawHeader();
        y = maker.currentY;
        maker.drawTable(columns, 0, &height, 0, &y, false, true);
        pages = maker.pageNumber;
        currentY = maker.currentY;
        maker.drawFooter(true);
    }));
    EXPECT_GE(pages, 2);
    EXPECT_EQ(pdfPageCount(report.path), pages);
    // y and height are updated through their pointers. Together they must lead to currentY on the
    // last page, although the table began on an earlier one.
    EXPECT_EQ(y + height, currentY);
    const int pageHeight = report.maker.pageHeight();
    for (int page = 1; page <= pages; ++page) {
        EXPECT_NE(report.word(QStringLiteral("Name"), page), nullptr) << page;
        for (const PdfWord& word : report.words)
            if (word.page == page && word.text.startsWith(QLatin1String("row"))) {
                // Rows must end above the bottom 30 units, which keeps them clear of the footer.
                EXPECT_LE(report.toY(word.yMax), pageHeight - 30) << qPrintable(word.text);
            }
    }
    EXPECT_NE(report.word(QStringLiteral("row0"), 1), nullptr);
    // No row may get lost where the table breaks. Whole words are compared, so "row1" is not
    // satisfied by "row10", and the names are used because a bare number could also be the page
    // number in the footer.
    for (int i = 0; i < 150; ++i) {
        bool seen = false;
        for (const PdfWord& word : report.words)
            seen = seen || word.text == QStringLiteral("row%1").arg(i);
        EXPECT_TRUE(seen) << i;
    }
}

} // namespace
