// The report's measurement table holds a row for each view's master cursor (a view's own one has no short name). In
// a real main window, on a raster of three lines in each layout of the box views and on the plate, the bars moved to
// one frame and then to another (on the raster, of the second line): each such row that prints a scan position reads
// the bars', and its position across the index moves as the bars' index does. The report's first page, as pdftoppm
// draws it, is not blank and shows each view's picture where the view stands in the sheet.
#include "config/file/File.h"
#include "param/Transaction.h"
#include "param/leaf/Leaf.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "views/class/HAScan.h"
#include "views/class/HView.h"
#include "views/class/merged/HMergedCScan.h"
#include "zentrelW6/sheet/Sheet.h"
#include "zentrelW6/shell/RasterKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

// Named, not anonymous: the file is built in one unit with others of its suite.
namespace reportmasterrow {

using namespace zor;

// Page 1 of the report as pdftoppm draws it at 100 dots an inch; null when it draws none.
QImage firstPage(const QString& pdf)
{
    QTemporaryDir folder;
    const QString prefix = folder.filePath(QStringLiteral("page"));
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
                                               QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                               QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
    if (!process.waitForFinished(30000))
        return QImage();
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

bool inked(QRgb pixel)
{
    return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < 240;
}

// The sheet's picture on the page: the tallest run of rows with ink, from its first inked column to its last.
QRect sheetOnPage(const QImage& page)
{
    int best = -1;
    int bestLength = 0;
    for (int y = 0; y < page.height();) {
        int end = y;
        const auto rowInked = [&](int row) {
            for (int x = 0; x < page.width(); ++x)
                if (inked(page.pixel(x, row)))
                    return true;
            return false;
        };
        while (end < page.height() && rowInked(end))
            ++end;
        if (end - y > bestLength) {
            best = y;
            bestLength = end - y;
        }
        y = end + 1;
    }
    if (best < 0)
        return QRect();
    int left = page.width();
    int right = -1;
    for (int y = best; y < best + bestLength; ++y)
        for (int x = 0; x < page.width(); ++x)
            if (inked(page.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return QRect(QPoint(left, best), QPoint(right, best + bestLength - 1));
}

// How far the picture, laid on the page with its top left corner at `at` or up to `reach` pixels from it, differs
// from the page where it lies nearest: the mean difference of its colour channels over every third pixel, 0 to 255.
double nearestDifference(const QImage& page, const QImage& picture, QPoint at, int reach)
{
    double best = 255.0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            double sum = 0.0;
            int n = 0;
            for (int y = 1; y < picture.height() - 1; y += 3)
                for (int x = 1; x < picture.width() - 1; x += 3) {
                    const QPoint p = at + QPoint(dx + x, dy + y);
                    if (!page.rect().contains(p))
                        continue;
                    const QRgb a = page.pixel(p);
                    const QRgb b = picture.pixel(x, y);
                    sum += (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                            std::abs(qBlue(a) - qBlue(b))) / 3.0;
                    ++n;
                }
            if (n > 0)
                best = std::min(best, sum / n);
        }
    return best;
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

    // The report's first page is not blank, and holds the sheet's picture: each view's picture, scaled as the sheet
    // is, stands on the page where the view stands in the sheet.
    void expectViewsOnPage(const QString& pdf)
    {
        const QImage page = firstPage(pdf);
        ASSERT_FALSE(page.isNull()) << "pdftoppm draws page 1";
        int ink = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                ink += inked(page.pixel(x, y)) ? 1 : 0;
        EXPECT_GT(ink, page.width() * page.height() / 10) << "page 1 is blank";
        auto* sheet = window->findChildren<Sheet*>().value(0);
        ASSERT_NE(sheet, nullptr);
        const QRect drawn = sheetOnPage(page);
        ASSERT_TRUE(drawn.isValid()) << "the sheet's picture on page 1";
        const double scale = double(drawn.height()) / sheet->height();
        int views = 0;
        for (HView* view : shelltest::viewsOf<HView>(window)) {
            QWidget* widget = view->widget();
            if (!widget || !widget->isVisible())
                continue;
            ++views;
            const QImage picture = widget->grab().toImage().convertToFormat(QImage::Format_RGB32).scaled(
                QSize(int(widget->width() * scale), int(widget->height() * scale)), Qt::IgnoreAspectRatio,
                Qt::SmoothTransformation);
            const QPoint inSheet = widget->mapTo(sheet, QPoint(0, 0));
            const QPoint at = drawn.topLeft() + QPoint(int(inSheet.x() * scale), int(inSheet.y() * scale));
            const double differs = nearestDifference(page, picture, at, 6);
            // The same picture differs by 8 at the most, drawn again at the page's scale; another view's, by 12 at
            // the least.
            EXPECT_LT(differs, 10.0) << "view type " << view->viewType() << "'s picture on page 1 near " << at.x()
                                     << "," << at.y() << ", the sheet's picture at " << drawn.x() << ","
                                     << drawn.y() << " " << drawn.width() << "x" << drawn.height();
        }
        EXPECT_GE(views, 2) << "the views' pictures";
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
        const QString pdf = copy.filePath(QStringLiteral("report%1").arg(frame + 1));
        const QString report = shelltest::raster::reportText(window, pdf);
        ASSERT_NO_FATAL_FAILURE(expectViewsOnPage(pdf + QStringLiteral(".pdf")));
        const QSet<QString> masters = masterShortNames();
        for (const auto& [name, cells] : shelltest::raster::measurementRows(report))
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
