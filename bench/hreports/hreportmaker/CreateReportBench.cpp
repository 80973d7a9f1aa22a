// The sample recording's whole report (every part, its sheet picture, thumbnail, views and cursors) written by
// createReport, beside its yardstick in the same run: a PDF on the same printer with as many pages, the sheet picture
// drawn once, the report's texts filled and drawn at the places the report gave them, and the PNG saved once.
#include "config/Config.h"
#include "config/file/File.h"
#include "config/scan/ScanList.h"
#include "hreports/hreportmaker/HReportMaker.h"
#include "kit/YardstickRatio.h"
#include "param/Transaction.h"
#include "param/enums/EnumsView.h"
#include "session/Cursor.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/ViewsBenchEnvironment.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using zor::enums::CursorType;
using zor::enums::View2dType;

QTemporaryDir& outputDir()
{
    static QTemporaryDir dir;
    return dir;
}

// A picture of a sheet's size with gradients and lines, so that the PNG compresses as a real grab would.
QPixmap sheetPicture()
{
    QImage image(1240, 900, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1240, 900);
    gradient.setColorAt(0, Qt::blue);
    gradient.setColorAt(0.5, Qt::green);
    gradient.setColorAt(1, Qt::red);
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 400; ++i) {
        painter.setPen(QColor::fromHsv(i * 7 % 360, 200, 200));
        painter.drawLine(i * 3, 0, 1240 - i * 2, 900);
    }
    painter.end();
    return QPixmap::fromImage(image);
}

struct BenchView
{
    View2dType::E type;
    QList<CursorType::E> cursors;
};

// The sample opened in the bench file with these views and their cursors, named after the prefix.
QList<ReportViewEntry> openSample(const QString& prefix, const QList<BenchView>& views)
{
    zor::config::File& file = zor::views::bench::benchFile();
    static const bool loaded =
        (file.load(QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QStringLiteral("plate.duzozi")), true), true);
    Q_UNUSED(loaded);
    zor::param::Transaction guard;
    auto& session = static_cast<zor::session::Session&>(file.session());
    QList<ReportViewEntry> entries;
    int number = 0;
    for (const BenchView& view : views) {
        const QString name = prefix + QStringLiteral("View%1").arg(++number);
        auto* data = new zor::session::View2dData(&session.views, name);
        data->viewType.setValue(zor::session::View2dData::View2dTypeValue(view.type));
        data->setScan(file.config().scans()[0u]);
        ReportViewEntry entry;
        entry.viewType = view.type;
        entry.viewName = name;
        entry.viewNumber = number;
        for (CursorType::E type : view.cursors) {
            const QString cursorName = name + QStringLiteral("cursor%1").arg(entry.cursorNames.size() + 1);
            zor::session::Cursor* cursor = type == CursorType::GATE
                                               ? new zor::session::Gate(&session.cursors, cursorName, -1, type,
                                                                        zor::cursor::MoveProperties(), name)
                                               : new zor::session::Cursor(&session.cursors, cursorName, -1, type,
                                                                          zor::cursor::MoveProperties(), name);
            cursor->shortName.setValue(zor::BaseType<QString>(QStringLiteral("K%1").arg(entry.cursorNames.size() + 1)));
            entry.cursorNames.append(cursorName);
        }
        entries.append(entry);
    }
    guard.validateAndCommitOrCancel();
    return entries;
}

// A sectorial, an A-scan and a C-scan view with a few cursors each.
QList<ReportViewEntry> sampleViews()
{
    return openSample(QStringLiteral("report"),
                      {{View2dType::SL_SCAN, {CursorType::CARTESIAN, CursorType::CARTESIAN, CursorType::ANGULAR}},
                       {View2dType::A_SCAN, {CursorType::GATE, CursorType::GATE, CursorType::CARTESIAN}},
                       {View2dType::C_SCAN, {CursorType::CARTESIAN, CursorType::CARTESIAN}}});
}

// One C-scan view with that many Cartesian cursors: every pair of them gets a delta row.
QList<ReportViewEntry> manyCursors(int count)
{
    QList<CursorType::E> cursors;
    for (int i = 0; i < count; ++i)
        cursors.append(CursorType::CARTESIAN);
    return openSample(QStringLiteral("many%1").arg(count), {{View2dType::C_SCAN, cursors}});
}

// One text of the report at its place, as poppler reads the PDF's lines.
struct PlacedText
{
    int page;
    QRect box;
    QString text;
};

QList<PlacedText> placedTexts(const QString& pdf, int resolution, int* pages)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression token(QStringLiteral("<page |<line xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" "
                                                         "xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">|>([^<]+)</word>"));
    QList<PlacedText> texts;
    *pages = 0;
    const double scale = resolution / 72.0;
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(0).startsWith(QLatin1String("<page"))) {
            ++*pages;
        } else if (match.captured(0).startsWith(QLatin1String("<line"))) {
            texts.append(PlacedText{*pages,
                                    QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()) * scale,
                                           QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()) * scale)
                                        .toRect()
                                        .adjusted(-2, -2, 2, 2),
                                    QString()});
        } else if (!texts.isEmpty()) {
            QString& text = texts.last().text;
            text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + match.captured(5);
        }
    }
    return texts;
}

// Writes the report of the entries with every part, timed against its yardstick.
void benchReport(benchmark::State& state, const QList<ReportViewEntry>& entries)
{
    const QPixmap sheet = sheetPicture();
    const QPixmap thumbnail = sheetPicture().scaled(66, 44);
    const QString fileId = zor::views::bench::benchFile().objectName();
    const QString path = outputDir().filePath(QStringLiteral("report.pdf"));
    const QString yardstickPath = outputDir().filePath(QStringLiteral("yardstick.pdf"));
    const QStringList annotations;
    const int everything = 0x1D77F;
    const auto writeReport = [&] {
        HReportMaker maker(fileId, QString());
        maker.setImages(thumbnail, sheet, QPixmap(), QPixmap());
        maker.setContents(entries, &annotations, everything);
        return maker.createReport(path);
    };
    if (!writeReport()) {
        state.SkipWithError("the report cannot be written");
        return;
    }
    int pages = 0;
    int resolution = 0;
    int width = 0;
    {
        HReportMaker probe(fileId, QString());
        resolution = probe.printer->resolution();
        width = probe.pageWidth();
    }
    const QList<PlacedText> texts = placedTexts(path, resolution, &pages);
    state.counters["pages"] = pages;
    state.counters["texts"] = texts.size();
    const QBrush cell(QColor(224, 224, 224));
    const QRect sheetBox(0, 150, width, width * sheet.height() / sheet.width());

    zor::bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state)
        benchmark::DoNotOptimize(writeReport());
    ratio.report("pagesOfPlacedTexts", [&] {
        HReportMaker maker(fileId, QString());
        maker.beginPainting(yardstickPath);
        int page = 1;
        maker.painter->drawPixmap(sheetBox, sheet);
        for (const PlacedText& text : texts) {
            for (; page < text.page; ++page)
                maker.printer->newPage();
            maker.painter->fillRect(text.box, cell);
            maker.painter->drawText(text.box, Qt::AlignCenter, text.text);
        }
        for (; page < pages; ++page)
            maker.printer->newPage();
        maker.endPainting();
        sheet.save(yardstickPath + QStringLiteral(".png"), "PNG", 100);
    });
}

void createReport(benchmark::State& state)
{
    static const QList<ReportViewEntry> entries = sampleViews();
    benchReport(state, entries);
}

// The cursor tables grow with the square of the cursors; the time per page stays that of the yardstick.
void createReportOfManyCursors(benchmark::State& state)
{
    static QHash<int, QList<ReportViewEntry>> entries;
    const int count = int(state.range(0));
    if (!entries.contains(count))
        entries.insert(count, manyCursors(count));
    state.counters["cursors"] = count;
    benchReport(state, entries.value(count));
}

BENCHMARK(createReport)->Unit(benchmark::kMillisecond);
BENCHMARK(createReportOfManyCursors)->Arg(30)->Arg(120)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zor::views::bench::ViewsBenchEnvironment environment(argc, argv);
    return zor::views::bench::ViewsBenchEnvironment::runBenchmarks(argc, argv);
}
