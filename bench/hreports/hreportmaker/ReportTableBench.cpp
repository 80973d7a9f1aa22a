// A table of ten columns by 300 rows drawn by the report maker, pages breaking on the way, beside its yardstick in
// the same run: the same cell texts filled and drawn at rectangles computed beforehand, on the same printer.
#include "config/file/File.h"
#include "hreports/hreportmaker/HReportMaker.h"
#include "kit/YardstickRatio.h"
#include "views/ViewsBenchEnvironment.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times a report table's drawing against a plain replay of its cells. The same texts feed both
// sides: placedCells turns them into rectangles page by page before the timing starts, the timed
// loop hands them to drawTable, and the yardstick only fills and draws the finished rectangles.
// The start height of 76 is written in both places and has to stay equal for the layouts to match.
constexpr int columnQty = 10;
constexpr int rowQty = 300;

QTemporaryDir& outputDir()
{
    // Built on first use and removed with its PDFs at normal exit.
    static QTemporaryDir dir;
    return dir;
}

QList<QStringList> tableTexts()
{
    QList<QStringList> columns;
    for (int c = 0; c < columnQty; ++c) {
        QStringList column{QStringLiteral("Column %1").arg(c + 1)};
        // Row 150 of column 3 gives 1050 % 1000, so "50.3 mm".
        for (int r = 0; r < rowQty; ++r)
            column.append(QStringLiteral("%1.%2 mm").arg(r * 7 % 1000).arg(c));
        columns.append(column);
    }
    return columns;
}

struct Cell
{
    QRect box;
    // Borrowed from the list given to placedCells, which must outlive the cells unchanged.
    const QString* text;
    bool header;
};

// The cells of the same table at their places, a new page where the maker starts one.
QList<QList<Cell>> placedCells(HReportMaker& maker, const QList<QStringList>& columns)
{
    // The painter must already be active on the printer, so the caller begins painting first.
    const QFontMetrics metrics = maker.painter->fontMetrics();
    const int line = metrics.height();
    QList<int> widths;
    for (const QStringList& column : columns) {
        int widest = 0;
        for (const QString& text : column)
            widest = std::max(widest, metrics.horizontalAdvance(text));
        widths.append(widest + 5);
    }
    QList<QList<Cell>> pages{{}};
    int top = 76;
    const int bottom = maker.pageHeight() - 30;
    // Inclusive, since row 0 is the header above the 300 data rows.
    for (int r = 0; r <= rowQty; ++r) {
        // With a line of 20 and a bottom of 970, rows start 25 apart from 76; the 35th at 926
        // still fits, the 36th at 951 would end at 976 and opens a new page.
        if (top + line + 5 > bottom) {
            pages.append(QList<Cell>());
            top = 76;
        }
        int left = 0;
        for (int c = 0; c < columns.size(); ++c) {
            pages.last().append(Cell{QRect(left, top, widths.at(c), line + 4), &columns.at(c).at(r), r == 0});
            left += widths.at(c) + 1;
        }
        top += line + 5;
    }
    return pages;
}

void reportTable(benchmark::State& state)
{
    const QList<QStringList> texts = tableTexts();
    const QString path = outputDir().filePath(QStringLiteral("table.pdf"));
    const QString yardstickPath = outputDir().filePath(QStringLiteral("yardstick.pdf"));
    HReportMaker placer(zor::views::bench::benchFile().objectName(), QString());
    placer.beginPainting(yardstickPath);
    const QList<QList<Cell>> pages = placedCells(placer, texts);
    placer.endPainting();
    const QBrush header(QColor(160, 160, 160));
    const QBrush cell(QColor(224, 224, 224));

    zor::bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state) {
        HReportMaker maker(zor::views::bench::benchFile().objectName(), QString());
        if (!maker.beginPainting(path)) {
            state.SkipWithError("the PDF cannot be written");
            break;
        }
        // A fresh copy each pass keeps the texts the cells point into untouched by drawTable.
        QList<QStringList> columns = texts;
        int height = 0;
        int y = 76;
        maker.currentY = y;
        maker.drawTable(columns, 0, &height, 0, &y, true, true);
        maker.endPainting();
    }
    ratio.report("fillAndDrawText", [&] {
        HReportMaker maker(zor::views::bench::benchFile().objectName(), QString());
        maker.beginPainting(yardstickPath);
        for (int p = 0; p < pages.size(); ++p) {
            // Painting begins on a first page, so only later ones are requested.
            if (p > 0)
                maker.printer->newPage();
            for (const Cell& c : pages.at(p)) {
                maker.painter->fillRect(c.box, c.header ? header : cell);
                maker.painter->drawText(c.box, Qt::AlignVCenter | Qt::AlignHCenter, *c.text);
            }
        }
        maker.endPainting();
    });
}

BENCHMARK(reportTable)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before the environment exists, because Qt reads it when the application starts; a value
    // already given wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zor::views::bench::ViewsBenchEnvironment environment(argc, argv);
    return zor::views::bench::ViewsBenchEnvironment::runBenchmarks(argc, argv);
}
