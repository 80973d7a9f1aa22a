#pragma once

#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "hreports/hreportmaker/HReportMaker.h"

#include <QDir>
#include <QFile>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace zor::report::test {

inline QString sampleFile(const char* name)
{
    return QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QLatin1String(name));
}

inline QPixmap filled(int width, int height, const QColor& colour)
{
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return pixmap;
}

inline bool near(QRgb pixel, const QColor& colour, int tolerance = 6)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// One word of a PDF page as pdftotext places it, in points from the page's top left.
struct PdfWord
{
    int page = 0;
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

inline QList<PdfWord> pdfWords(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    QList<PdfWord> words;
    int page = 0;
    static const QRegularExpression token(
        QStringLiteral("<page |<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" "
                       "yMax=\"([-\\d.]+)\">([^<]*)</word>"));
    auto it = token.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        PdfWord word;
        word.page = page;
        word.xMin = match.captured(1).toDouble();
        word.yMin = match.captured(2).toDouble();
        word.xMax = match.captured(3).toDouble();
        word.yMax = match.captured(4).toDouble();
        word.text = match.captured(5)
                        .replace(QLatin1String("&amp;"), QLatin1String("&"))
                        .replace(QLatin1String("&lt;"), QLatin1String("<"))
                        .replace(QLatin1String("&gt;"), QLatin1String(">"))
                        .replace(QLatin1String("&quot;"), QLatin1String("\""));
        words.append(word);
    }
    return words;
}

inline int pdfPageCount(const QString& pdf)
{
    int pages = 0;
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    for (int at = html.indexOf(QLatin1String("<page ")); at >= 0; at = html.indexOf(QLatin1String("<page "), at + 1))
        ++pages;
    return pages;
}

// The words of one page joined by blanks, in the order pdftotext reads them.
inline QString pageText(const QList<PdfWord>& words, int page)
{
    QStringList texts;
    for (const PdfWord& word : words)
        if (word.page == page)
            texts.append(word.text);
    return texts.join(QLatin1Char(' '));
}

// The words of one page line by line, top to bottom, each line's words left to right joined by blanks.
inline QStringList pageLines(const QList<PdfWord>& words, int page)
{
    QList<PdfWord> onPage;
    for (const PdfWord& word : words)
        if (word.page == page)
            onPage.append(word);
    std::stable_sort(onPage.begin(), onPage.end(), [](const PdfWord& a, const PdfWord& b) {
        if (std::abs(a.yMin - b.yMin) > 1.0)
            return a.yMin < b.yMin;
        return a.xMin < b.xMin;
    });
    QStringList lines;
    double top = -100;
    for (const PdfWord& word : onPage) {
        if (std::abs(word.yMin - top) > 1.0) {
            lines.append(word.text);
            top = word.yMin;
        } else {
            lines.last() += QLatin1Char(' ') + word.text;
        }
    }
    return lines;
}

// One page rendered at that resolution.
inline QImage pdfPage(const QString& pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                               QString::number(page), QStringLiteral("-l"), QString::number(page),
                                               QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
    process.waitForFinished(30000);
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// A maker painting into a PDF of a temporary folder, with the conversions between the maker's page coordinates and
// the places poppler reads.
class PaintedReport
{
public:
    explicit PaintedReport(const QString& fileId = QString(), const QString& scanName = QString())
        : maker(fileId, scanName)
    {
        path = dir.filePath(QStringLiteral("report.pdf"));
    }

    void measurePage()
    {
        origin = maker.printer->pageRect(QPrinter::DevicePixel).toRect().topLeft() + QPoint(10, 10);
        resolution = maker.printer->resolution();
        width = maker.pageWidth();
        height = maker.pageHeight();
    }

    // Paints with the function between the start and the end of the painting.
    bool paint(const std::function<void(HReportMaker&)>& draw)
    {
        if (!maker.beginPainting(path))
            return false;
        measurePage();
        draw(maker);
        maker.endPainting();
        words = pdfWords(path);
        return true;
    }

    // Writes the whole report through the maker; false when it refused.
    bool create()
    {
        measurePage();
        if (!maker.createReport(path))
            return false;
        words = pdfWords(path);
        return true;
    }

    // Page coordinates of the maker from points of the PDF page: the page's W by H units are drawn into the
    // printable area from 10 pixels in, reduced to W - 10 by H - 10 pixels.
    double toX(double points) const { return (points * resolution / 72.0 - origin.x()) * width / double(width - 10); }
    double toY(double points) const { return (points * resolution / 72.0 - origin.y()) * height / double(height - 10); }
    // The device pixel of the page coordinates.
    QPoint toDevice(double x, double y) const
    {
        return QPoint(int(origin.x() + x * (width - 10) / width), int(origin.y() + y * (height - 10) / height));
    }

    const PdfWord* word(const QString& text, int page = 1, int nth = 0) const
    {
        for (const PdfWord& w : words)
            if (w.page == page && w.text == text && nth-- == 0)
                return &w;
        return nullptr;
    }

    // The highest word of that text on the page.
    const PdfWord* topWord(const QString& text, int page = 1) const
    {
        const PdfWord* top = nullptr;
        for (const PdfWord& w : words)
            if (w.page == page && w.text == text && (!top || w.yMin < top->yMin))
                top = &w;
        return top;
    }

    // The page rendered at the printer's resolution, with the maker's page coordinates at (x, y) at
    // pixel(x + origin.x, y + origin.y).
    QImage image(int page = 1) const { return pdfPage(path, page, resolution); }
    QRgb pixel(const QImage& picture, int x, int y) const { return picture.pixel(toDevice(x + 0.5, y + 0.5)); }

    // The printable area in points of the PDF page.
    QRectF printable() const { return maker.printer->pageRect(QPrinter::Point); }

    QTemporaryDir dir;
    QString path;
    HReportMaker maker;
    QPoint origin;
    int resolution = 96;
    int width = 0;
    int height = 0;
    QList<PdfWord> words;
};

// One of the files the build recorded, opened as the program opens it.
class SampleFixture : public ::testing::Test
{
protected:
    explicit SampleFixture(const char* name = "plate.duzozi", const char* id = "reportSample")
        : m_name(name)
        , open(QString::fromLatin1(id), QString())
    {}

    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(sampleFile(m_name))) << m_name;
        open.file->load(sampleFile(m_name), true);
    }

    QString fileId() const { return open.file->objectName(); }

private:
    const char* m_name;

protected:
    const config::test::OpenFile open;
};

} // namespace zor::report::test
