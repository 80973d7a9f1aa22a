// The report as a file: written whole or not at all, with the reason; the modes of new and replaced reports; and
// everything it draws inside the printable area of the page, read back from the PDF.
#include "hreports/hreportmaker/HReportMaker.h"
#include "hreports/hreportmaker/ReportFile.h"
#include "hreports/hreportmaker/ReportTestKit.h"

#include "support/ErrorLog.h"
#include "support/FileSizeLimit.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

using namespace zor::report::test;

namespace {

// A picture that compresses badly, so that its PNG is large.
QPixmap noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed seed gives the same pixels in every run, so the size of the PNG, which a test
    // compares with a limit, does not change from run to run.
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    return QPixmap::fromImage(image);
}

// Gives an empty array for a file that cannot be opened as well as for an empty one. Comparing
// with a text that is not empty therefore also proves that the file is still there.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The mode is set by chmod after the write because the umask does not apply to chmod: 0664 comes
// out as 0664 under any umask. A failed ASSERT leaves only this helper, and the calling test goes
// on.
void writeBytes(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// The mask drops the file type and keeps the permission bits, so a regular file's 0100640 reads as
// 0640. A file that cannot be examined gives 0, which equals none of the expected modes.
mode_t modeOf(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Hidden entries are listed too, so that a temporary file left beside a report shows up. The
// sorting by name lets a test compare the whole list.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Sets the umask for the life of the object.
class Umask
{
public:
    // One call of umask both sets the new mask and returns the old one. The mask belongs to the
    // whole process, so the object should live only around the write under test.
    explicit Umask(mode_t mask)
        : m_previous(::umask(mask))
    {}
    // Runs also when a failed ASSERT leaves the block early, so later cases and tests get the
    // former mask back.
    ~Umask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

class ReportWriteTest : public SampleFixture
{
protected:
    // Writes the sample's report, with every part, to the path.
    bool write(const QString& path, const QPixmap& sheet, QString* error = nullptr, QString* warning = nullptr)
    {
        // Each call makes its own maker, so the error and the warning read below belong to this
        // one report.
        HReportMaker maker(fileId(), QString());
        maker.setImages(filled(66, 44, Qt::green), sheet, QPixmap(), QPixmap());
        maker.setContents({}, nullptr, 0x1D77F);
        const bool written = maker.createReport(path);
        if (error)
            *error = maker.errorString();
        if (warning)
            *warning = maker.warningString();
        return written;
    }

    // Googletest builds a new fixture for each test, so each starts with an empty folder, which is
    // removed together with its contents afterwards.
    QTemporaryDir dir;
};

} // namespace

struct FullDiskCase
{
    const char* name;
    bool largePicture;
    // In bytes, compared below with the size of the encoded picture.
    rlim_t limit;
};

// The PDF alone too large for the disk, and a picture too large for it (which the PDF holds as well): the report
// fails with the reason, and the older report and picture stay as they were.
TEST_F(ReportWriteTest, aReportThatDoesNotFitTheDiskFailsWithTheReasonAndLeavesTheOlderReportAsItWas)
{
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    const QString picture = path + QStringLiteral(".png");
    ASSERT_TRUE(write(dir.filePath(QStringLiteral("whole.pdf")), filled(40, 20, Qt::red)));
    // The limits are derived from a report that was really written, so they follow the size of the
    // PDF. If it had 60000 bytes, the first case would allow 30000 and the second 120000: the
    // small report fails in the first, and only the noise picture passes the second.
    const qint64 wholeSize = QFileInfo(dir.filePath(QStringLiteral("whole.pdf"))).size();
    // Both files of the trial run have to go, because the end of each case expects exactly two
    // entries in the folder.
    QFile::remove(dir.filePath(QStringLiteral("whole.pdf")));
    QFile::remove(dir.filePath(QStringLiteral("whole.pdf.png")));
    const FullDiskCase cases[] = {
        {"the report", false, rlim_t(wholeSize / 2)},
        {"the picture", true, rlim_t(wholeSize * 2)},
    };
    for (const FullDiskCase& c : cases) {
        writeBytes(path, "an older report", 0640);
        writeBytes(picture, "an older picture", 0640);
        const QPixmap sheet = c.largePicture ? noise(800, 600) : filled(40, 20, Qt::red);
        // The case holds what it claims: the picture alone passes the limit, or not.
        QByteArray png;
        // Encoding into memory gives the picture's size before any limit is in force.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        sheet.save(&buffer, "PNG", 100);
        ASSERT_EQ(rlim_t(png.size()) > c.limit, c.largePicture) << c.name;

        QString error;
        QString warning;
        bool written = true;
        {
            // The limit lives only in this block, around the write. The results are read, and the
            // next case's older files are written, after it has ended.
            zor::test::FileSizeLimit limit(c.limit);
            written = write(path, sheet, &error, &warning);
        }
        // The expected text comes from the same strerror call for the error number, so it does not
        // depend on the wording or language of the system.
        const QString reason = QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EFBIG));
        // The report holds the picture too: it does not fit either, and fails for itself.
        EXPECT_FALSE(written) << c.name;
        EXPECT_EQ(error, QFileInfo(path).absoluteFilePath() + reason) << c.name;
        EXPECT_EQ(bytesOf(path), QByteArray("an older report")) << c.name;
        if (c.largePicture)
            EXPECT_EQ(warning, QStringLiteral("The picture of the sheet beside the report was not saved: ") +
                                   QFileInfo(picture).absoluteFilePath() + reason);
        EXPECT_EQ(bytesOf(picture), QByteArray("an older picture")) << c.name;
        EXPECT_EQ(modeOf(path), mode_t(0640)) << c.name << ": a replaced report keeps its mode";
        // A partly written temporary file would appear here as a third entry.
        EXPECT_EQ(entries(dir.path()), (QStringList{QStringLiteral("report.pdf"), QStringLiteral("report.pdf.png")}))
            << c.name;
    }
}

TEST_F(ReportWriteTest, aFolderThatTakesNoFileFailsWithTheReasonAndLeavesNothing)
{
    const QString folder = dir.filePath(QStringLiteral("readonly"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    // The superuser writes into any folder of its own; a folder of the kernel's takes no file from anyone.
    const QString target = (::geteuid() == 0 ? QStringLiteral("/sys") : folder) + QStringLiteral("/report.pdf");
    QString error;
    EXPECT_FALSE(write(target, filled(40, 20, Qt::red), &error));
    EXPECT_EQ(error, target + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(EACCES)));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".png")));
    EXPECT_TRUE(entries(folder).isEmpty());

    // Here the parent folder does not exist, so the reason changes to ENOENT. The maker is
    // expected to report that and not to create the folder.
    const QString missing = dir.filePath(QStringLiteral("missing/report.pdf"));
    EXPECT_FALSE(write(missing, filled(40, 20, Qt::red), &error));
    EXPECT_EQ(error, missing + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(ENOENT)));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

TEST_F(ReportWriteTest, aFailedReportIsLoggedAtErrorWithItsReason)
{
    // Set up before the write, so that the message logged during the failure can be taken
    // afterwards.
    zor::test::ErrorLog log;
    QString error;
    EXPECT_FALSE(write(dir.filePath(QStringLiteral("missing/report.pdf")), QPixmap(), &error));
    const std::string text = log.take();
    EXPECT_NE(text.find("ERROR "), std::string::npos) << text;
    EXPECT_NE(text.find(("HReportMaker::createReport failed... " + error).toStdString()), std::string::npos) << text;
}

struct ModeCase
{
    const char* name;
    mode_t umask;
    mode_t older; // 0: no older report
    mode_t expected;
};

TEST_F(ReportWriteTest, aNewReportAndItsPictureTakeTheUmaskAndAReplacedOneKeepsItsMode)
{
    // A new file starts from 0666 less the umask: 022 leaves 0644 and 027 leaves 0640. In the
    // replacing cases the umask alone would give another mode, 0600 under 077 and 0644 under 022,
    // so 0664 and 0600 can only come from the older file.
    const ModeCase cases[] = {
        {"new, umask 022", 022, 0, 0644},
        {"new, umask 027", 027, 0, 0640},
        {"replacing a shared report", 077, 0664, 0664},
        {"replacing a private report", 022, 0600, 0600},
    };
    for (const ModeCase& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        const QString picture = path + QStringLiteral(".png");
        if (c.older) {
            writeBytes(path, "older", c.older);
            writeBytes(picture, "older", c.older);
        }
        {
            Umask mask(c.umask);
            ASSERT_TRUE(write(path, filled(40, 20, Qt::red))) << c.name;
        }
        // The older file held the text "older", so this start also proves that it was replaced.
        EXPECT_TRUE(bytesOf(path).startsWith("%PDF-")) << c.name;
        EXPECT_FALSE(QImage(picture).isNull()) << c.name;
        EXPECT_EQ(modeOf(path), c.expected) << c.name;
        EXPECT_EQ(modeOf(picture), c.expected) << c.name;
    }
    // Four cases with a PDF and a picture each make eight entries; one more would be a leftover.
    EXPECT_EQ(entries(dir.path()).size(), 8);
}

TEST_F(ReportWriteTest, onlyAWholePdfPassesTheCheck)
{
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(write(path, filled(40, 20, Qt::red)));
    const QByteArray whole = bytesOf(path);
    ASSERT_TRUE(zor::report::isWholePdf(whole));
    const int end = whole.lastIndexOf("%%EOF");
    const int middle = whole.indexOf(" 0 obj", whole.size() / 2);
    ASSERT_GT(middle, 0);
    // With an object header at 20000, the lost block leaves out bytes 15904 to 19999 and the lost
    // byte is number 19980. Start and end mark stay intact in both, but the objects behind the gap
    // no longer lie at the offsets the cross-reference table gives.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } broken[] = {
        {"empty", QByteArray()},
        {"cut in half", whole.left(whole.size() / 2)},
        {"cut before the end mark", whole.left(end)},
        {"cut in the cross-reference table", whole.left(whole.lastIndexOf("\nxref") + 40)},
        {"a block lost in the middle", whole.left(middle - 4096) + whole.mid(middle)},
        {"one byte lost in an object", whole.left(middle - 20) + whole.mid(middle - 19)},
        {"an end mark after a cut", whole.left(whole.size() / 2) + "\nstartxref\n100\n%%EOF\n"},
    };
    for (const auto& b : broken)
        EXPECT_FALSE(zor::report::isWholePdf(b.bytes)) << b.name;
}

// What the page holds, texts and pixels, stays inside the printable area, also the full-width tables, the right
// half of a picture pair and the page number.
TEST_F(ReportWriteTest, everythingDrawnLiesInsideThePrintableArea)
{
    PaintedReport report(fileId());
    report.maker.setImages(filled(66, 44, Qt::green), filled(800, 300, Qt::blue), filled(300, 200, Qt::red),
                           filled(300, 200, Qt::red));
    report.maker.setContents({}, nullptr, 0x1D77F);
    ASSERT_TRUE(report.create());
    const QRectF area = report.printable();
    const int pages = pdfPageCount(report.path);
    ASSERT_GE(pages, 2);
    // The largest right and bottom edges are gathered over all pages and compared once, while left
    // and top are checked word by word.
    double right = 0;
    double bottom = 0;
    for (const PdfWord& word : report.words) {
        right = std::max(right, word.xMax);
        bottom = std::max(bottom, word.yMax);
        EXPECT_GE(word.xMin, area.left()) << qPrintable(word.text);
        EXPECT_GE(word.yMin, area.top()) << qPrintable(word.text);
    }
    EXPECT_LE(right, area.right());
    EXPECT_LE(bottom, area.bottom());
    // The page number ends at the right edge of the area, not 10 pixels short of it nor past it.
    EXPECT_GT(right, area.right() - 3);

    // Pixels: nothing but white outside the area; the right 3D picture and the full-width tables reach its edge.
    const double scale = report.resolution / 72.0;
    // The pages are rendered at the printer's resolution, so points turn into pixels by this
    // scale: at 96 dpi, 540 points become pixel 720.
    const int areaRight = int(area.right() * scale);
    const int areaBottom = int(area.bottom() * scale);
    for (int page = 1; page <= pages; ++page) {
        const QImage image = report.image(page);
        ASSERT_FALSE(image.isNull());
        int outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((x > areaRight || y > areaBottom) && image.pixel(x, y) != qRgb(255, 255, 255))
                    ++outside;
        EXPECT_EQ(outside, 0) << "page " << page;
        // The second page carries the red pair. The column two pixels inside the edge allows for
        // rounding, and one red pixel in it is enough.
        if (page == 2) {
            bool redAtTheEdge = false;
            for (int y = 0; y < image.height(); ++y)
                redAtTheEdge = redAtTheEdge || near(image.pixel(areaRight - 2, y), Qt::red);
            EXPECT_TRUE(redAtTheEdge);
        }
    }
}

TEST_F(ReportWriteTest, aLongFileNameInTheFooterIsShortenedToTheRoomLeftOfThePageNumber)
{
    // Five of the 181 letters are exchanged for the five of "start", so the length stays 181, and
    // the ending makes it 185.
    const QString name = QString(181, QLatin1Char('n')).replace(0, 5, QStringLiteral("start")) + QStringLiteral(".pdf");
    ASSERT_EQ(name.size(), 185);
    PaintedReport report(fileId());
    // The path has to be changed before create(), which writes to it and reads the words back from
    // it.
    report.path = report.dir.filePath(name);
    report.maker.setImages(QPixmap(), QPixmap(), QPixmap(), QPixmap());
    report.maker.setContents({}, nullptr, 0x1);
    ASSERT_TRUE(report.create());
    for (int page = 1; page <= 2; ++page) {
        const PdfWord* number = report.word(QStringLiteral("Page"), page);
        const PdfWord* footerName = nullptr;
        for (const PdfWord& word : report.words)
            if (word.page == page && word.text.startsWith(QLatin1String("start")))
                footerName = &word;
        ASSERT_TRUE(number && footerName) << page;
        EXPECT_LT(footerName->xMax, number->xMin) << page;
        // The PDF's points are converted back to the maker's page units, where 0 is the left edge
        // of the page.
        EXPECT_NEAR(report.toX(footerName->xMin), 0, 1.5);
        EXPECT_TRUE(footerName->text.endsWith(QLatin1String(".pdf"))) << qPrintable(footerName->text);
        // The character is the ellipsis. As the name still begins with "start" and ends with
        // ".pdf", the part left out lies in the middle.
        EXPECT_TRUE(footerName->text.contains(QChar(0x2026))) << qPrintable(footerName->text);
    }
    EXPECT_NE(report.word(QStringLiteral("(End)"), 2), nullptr);
}
