/*
 * Produces the PDF inspection report, with its first page laid out here, and saves the sheet image
 * as a PNG beside it. createReport drives the run: it opens the output, gathers scan and probe
 * names, draws from top to bottom, then checks and commits the files. The drawing methods share
 * the painter, the running height currentY and the gathered names, so they belong between
 * beginPainting and endPainting. Tables are built as lists of text columns, each led by its
 * header, and handed to drawTable. Trouble with the PDF ends in errorText and false, trouble with
 * the picture only in warningText.
 */
#include "hreports/hreportmaker/HReportMaker.h"

#include "config/Config.h"
#include "config/Products.h"
#include "config/file/File.h"
#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/rules/GeneralRulesGroup.h"
#include "config/scan/ScanList.h"
#include "hreports/hreportmaker/ReportFile.h"
#include "hreports/hreportmaker/ReportParams.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/leaf/Leaf.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "storage/Storage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include <memory>

using zor::param::Param;
using zor::report::key;
using zor::report::reportMsg;

namespace {

// Where a page's content starts, under its header.
constexpr int firstContentY = 76;

// The cast also accepts a null pointer, so a null param or one that is not a leaf gives an empty
// text instead of a crash.
QString contents(Param* param)
{
    auto* leaf = dynamic_cast<zor::param::Leaf*>(param);
    return leaf ? leaf->contentsString() : QString();
}

// A stored version number; false when the entry holds something else.
bool storedVersion(const zor::Storage& storage, const char* name, quint64& version)
{
    // A missing entry counts as version 1 and as success. A stored "12" gives 12 and true; a
    // stored "abc" gives false and leaves 0 in version, so callers must look at the result before
    // using the number.
    const QVariant value = storage.value(QString::fromLatin1(name));
    if (!value.isValid()) {
        version = 1;
        return true;
    }
    bool ok = false;
    version = value.toULongLong(&ok);
    return ok;
}

// A two-column table of the rows: names under the title, values under the value header.
QList<QStringList> rowColumns(const ReportTable& rows, const QString& title, const QString& valueHeader)
{
    // Each column starts with its header, so the two stay equally long: three rows give two
    // columns of four texts.
    QList<QStringList> columns{{title}, {valueHeader}};
    for (const ReportRow& row : rows) {
        QString values;
        QString label;
        HReportMaker::rowTexts(row, &values, &label);
        columns[0].append(label);
        columns[1].append(values);
    }
    return columns;
}

} // namespace

// Looks the file up by fileId on each call instead of keeping a pointer. The cast turns both a
// null entry and one of another type into ChildNotFoundException, so callers get a valid reference
// or an exception.
zor::config::File& HReportMaker::file() const
{
    Param* files = (*zor::param::System::instance())[zor::param::filesName];
    auto* found = dynamic_cast<zor::config::File*>((*files)[fileId]);
    if (!found)
        throw zor::param::ChildNotFoundException(files, fileId);
    return *found;
}

bool HReportMaker::createReport(const QString& path)
{
    // Held until the function returns. The drawing methods called below open a Transaction of
    // their own inside this one, so transactions have to nest.
    zor::param::Transaction guard;
    currentY = 0;
    errorText.clear();
    // An empty path is no error: nothing is written and the caller gets true.
    if (path.isEmpty())
        return true;
    // Both outputs are written first and put in place by commit at the end. The picture's name is
    // the full report name plus the suffix, so "a.pdf" is joined by "a.pdf.png".
    zor::report::ReportFile pdf(path);
    zor::report::ReportFile png(path + QStringLiteral(".png"));
    // Returns false so that a caller can record the error, log it and leave in one statement.
    const auto failed = [this](const zor::report::ReportFile& file) {
        errorText = file.errorString();
        HLogger::error(QStringLiteral("HReportMaker::createReport failed... ") + errorText);
        return false;
    };
    // The picture beside the report is a convenience: the report goes on without it, and says so once.
    const auto pictureLost = [this](const QString& why) {
        warningText = reportMsg("The picture of the sheet beside the report was not saved: %1").arg(why);
        HLogger::warn(QStringLiteral("HReportMaker::createReport: ") + warningText);
        return false;
    };
    warningText.clear();
    if (!pdf.create())
        return failed(pdf);
    if (!beginPainting(pdf.partPath())) {
        errorText = QFileInfo(path).absoluteFilePath() + QStringLiteral(": ") + reportMsg("the printer did not start");
        HLogger::error(QStringLiteral("HReportMaker::createReport failed... ") + errorText);
        return false;
    }
    // The footer names the report, not the file it is written through.
    fileName = path;
    // Becomes true only once the PNG bytes are written, and decides at the end whether there is a
    // picture to commit.
    bool picture = false;
    QVector<QPair<QString, QString>> info;
    try {
        // Has to come before any drawing: it fills scanNames, probeNames and userState, which the
        // legend, the scan summaries, the warnings and the measurement bar depend on.
        collectScansAndProbes();
        {
            // The document's own name, maker, author and subject, as a reader's file list shows them.
            zor::config::Config& conf = file().config();
            // Gathered here, where a failed lookup is still caught, but written by appendInfo only
            // after painting has ended.
            info = {{QStringLiteral("Title"), zor::products::uiName() + QLatin1Char(' ') +
                                                  reportMsg("Inspection Report") + QStringLiteral(" - ") +
                                                  QFileInfo(file().value().toString()).fileName()},
                    {QStringLiteral("Author"), contents(key(&conf.inspection(), "operatorName")).trimmed()},
                    {QStringLiteral("Subject"), contents(key(&conf.part(), "component")).trimmed()},
                    {QStringLiteral("Creator"),
                     QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion()}};
        }
        drawHeader();
        drawFileTable();
        currentY += 5;
        if (userState == 1 || userState == 2)
            drawMeasurementBar();
        currentY += 5;
        if (!sheetPixmap.isNull()) {
            // The image is encoded in memory first, so the PNG file is created only when the
            // encoding has worked. Without a sheet image there is no picture and no warning.
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // The picture beside the report takes the report's name and ".png": a report whose own name is
            // within the limit may leave no room for it, and goes without it.
            const bool fits = zor::report::ReportFile::nameFits(png.target());
            if (!fits)
                pictureLost(QFileInfo(png.target()).absoluteFilePath() + QStringLiteral(": ") +
                            reportMsg("its name would be longer than the folder allows"));
            picture = fits && sheetPixmap.save(&buffer, "PNG", 100);
            // pictureLost returns false, which clears picture and so skips the later commit. The
            // error text is read before discard is called.
            if (picture && (!png.create() || !png.write(bytes))) {
                picture = pictureLost(png.errorString());
                png.discard();
            }
        }
        drawSheetImage(sheetPixmap);
        currentY += 5;
        // The legend, the inspection table and the encoder table all start at this height, side by
        // side. With a page width of 750, columnWidth is 262 and rightX is 475: the legend box
        // ends at 203, the inspection table runs from 210 to 472, and the right column follows.
        const int top = currentY;
        const int width = pageWidth();
        const int columnWidth = int(0.35 * width);
        const int rightX = int(0.6275 * width + 5);
        drawLegend(&layoutPixmap, 0, top);
        int height = 0;
        drawSummary(inspectionSummaryTable(), reportMsg("Inspection"), reportMsg("Info %1").arg(QLatin1Char(' ')),
                    columnWidth, &height, 210, top);
        drawSummary(encoderSummaryTable(), reportMsg("Encoder Info"), QString(), columnWidth, &height, rightX, top);
        // The position is worked out from the height left by the calls before, so the order of
        // these calls matters: the part table stacks under the one above it in the right column.
        drawSummary(partSummaryTable(), reportMsg("Part"), reportMsg("Info %1").arg(QLatin1Char(' ')), columnWidth,
                    &height, rightX, top + height + 5);
        currentY += 35;
        int right = currentY;
        if (sections & CursorTables) {
            // Remembered because drawing the cursor tables may start new pages. If they go from
            // page 1 to page 2, the summaries start at 76 on page 2 and not at the old height on
            // page 1.
            const int page = pageNumber;
            int tableHeight = 0;
            drawCursorMeasurements(views, int(0.6275 * width), &tableHeight, 0, right);
            // Tables that ran onto later pages leave the scan summaries under the last page's header.
            if (pageNumber != page)
                right = firstContentY;
        }
        drawScanSummaries(columnWidth, &height, rightX, right);
        // Each section reads currentY at the moment of its call, so the order of the calls is the
        // order in the report. The geometry section has no flag of its own and comes with every
        // expanded report. When both 3D flags are set, the two views are drawn as a pair.
        if (sections & Expanded) {
            newPage();
            if ((sections & View3dMeasurements) && (sections & View3dInspection))
                drawImagePair(view3dPixmap, view3dPixmap2);
            else if (sections & View3dMeasurements)
                drawImage(view3dPixmap);
            else if (sections & View3dInspection)
                drawImage(view3dPixmap2);
            if (sections & InspectionSection)
                drawInspectionSection(width, &height, 0, currentY + 5);
            if (sections & PartSection)
                drawPartSection(width, &height, 0, currentY + 5);
            if (sections & ProbeSections)
                drawProbeSections(width, &height, 0, currentY + 5);
            if (sections & WedgeSections)
                drawWedgeSections(width, &height, 0, currentY + 5);
            if (sections & ScanSections)
                drawScanSections(width, &height, 0, currentY + 5);
            drawGeometrySection(width, &height, 0, currentY + 5);
            if (sections & EncoderSection)
                drawEncoderSection(width, &height, 0, currentY + 5);
            if (sections & DgsSections)
                drawDgsSections(width, &height, 0, currentY + 5);
            if (sections & CursorTables)
                drawCursorTables(views);
            if (sections & AnnotationTable)
                drawAnnotations(&annotations, width, &height, 0, currentY + 5);
        }
        // Independent of the Expanded flag, so a short report can carry warnings too.
        if (sections & Warnings)
            drawWarnings(0, currentY + 5);
        drawFooter(true);
    } catch (const zor::Exception& e) {
        // Painting is ended on this path as well, and neither the report nor the picture is
        // committed.
        errorText = e.message();
        HLogger::error(QStringLiteral("HReportMaker::createReport failed... ") + e.message());
        endPainting();
        return false;
    }
    // The PDF is complete only after painting has ended, so the check and the added document
    // information must follow this call.
    endPainting();
    if (!pdf.checkWholePdf() || !pdf.appendInfo(info))
        return failed(pdf);
    // The picture is committed only after the PDF has passed its check. A failure here just sets
    // the warning, and the report is still committed.
    if (picture && !png.commit())
        pictureLost(png.errorString());
    if (!pdf.commit())
        return failed(pdf);
    return true;
}

// Draws a table with one value row, where each column is a header and its value. An analysis file
// gets an extra column for the data version and shows its recording time; otherwise the current
// time is used.
bool HReportMaker::drawFileTable()
{
    zor::param::Transaction guard;
    zor::config::File& reported = file();
    zor::config::Config& conf = reported.config();
    QList<QStringList> columns;
    Param* component = key(&conf.part(), "component");
    columns.append({component->uiNameMedium(), contents(component)});
    columns.append({reported.uiNameMedium(), QFileInfo(reported.value().toString()).fileName()});
    const bool analysis = reported.isAnalysis();
    quint64 version = 1;
    quint64 frameVersion = 1;
    const zor::Storage& storage = reported.storage();
    // The open check comes first, so a closed storage is never asked for a value. A closed storage
    // or an unreadable entry shows "N/A", a missing entry shows 1.
    const bool readable = storage.isOpen() && storedVersion(storage, "configFileVersion", version);
    columns.append({reportMsg("File Vers."), readable ? QString::number(version) : QStringLiteral("N/A")});
    if (analysis) {
        const bool frameReadable = readable && storedVersion(storage, "frameVersion", frameVersion);
        columns.append({reportMsg("Data File Vers."), frameReadable ? QString::number(frameVersion) : QString()});
    }
    Param* operatorName = key(&conf.inspection(), "operatorName");
    columns.append({operatorName->uiNameMedium(), contents(operatorName)});
    Param* procedure = key(&conf.inspection(), "procedureRef");
    columns.append({procedure->uiNameMedium(), contents(procedure)});
    // The two formats differ: five past nine in the morning reads "09:05:00" for a recording and
    // "9:05" for the current time.
    const QString date = analysis
                             ? reported.dateOfRecording().get().value().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                             : QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd h:mm"));
    columns.append({reportMsg("Inspection Date"), date});
    int height = 0;
    int y = currentY;
    return drawTable(columns, pageWidth(), &height, 0, &y, true, true);
}

bool HReportMaker::drawLegend(const QPixmap* thumbnail, int x, int y)
{
    // The fixed offsets below fit inside this box: the thumbnail spans x + 5 to x + 71, and the
    // table starts at x + 76 and, 125 wide, ends at x + 201, just before the right edge at x +
    // 203. Changing one means checking the others.
    painter->drawRect(QRect(QPoint(x, y), QPoint(x + 203, y + 159)));
    painter->drawText(QPoint(x + 5, y + 10), reportMsg("Legend :"));
    if (thumbnail)
        drawPixmapInRect(*thumbnail, QRect(x + 5, y + 15, 66, 44));
    QList<QStringList> columns;
    columns.append({reportMsg("Abbrev."), reportMsg("BPL"), reportMsg("D"), reportMsg("SD"), reportMsg("A"),
                    reportMsg("L"), reportMsg("DLT")});
    columns.append({reportMsg("Description"), reportMsg("Path Length"), reportMsg("Depth"), reportMsg("Surface Dist."),
                    reportMsg("Amplitude"), reportMsg("Length"), reportMsg("Delta")});
    int height = 0;
    int top = y + 15;
    drawTable(columns, 125, &height, x + 76, &top, true, true);
    // The footnote explains the signal processing of the scans; without a scan there is none.
    if (scanNames.isEmpty())
        return true;
    zor::param::Transaction guard;
    // Only the display names of the two settings are used, not their values, so the first scan can
    // stand for all of them.
    Param* scan = (*static_cast<Param*>(&config().scans()))[scanNames.first()];
    const QString note = QStringLiteral("*[") + key(scan, "smoothing")->uiNameLong() + QStringLiteral(", ") +
                         key(scan, "subSamplingSelector")->uiNameMedium() + QStringLiteral("]");
    painter->drawText(QPoint(x + 5, top + height + 15), note);
    return true;
}

// Takes ownership of rows, which must be non-null and created with new; they are deleted on every
// way out. Empty rows draw nothing, return false and leave the height untouched, so the caller
// keeps the previous value.
bool HReportMaker::drawSummary(ReportTable* rows, const QString& title, const QString& valueHeader, int width,
                               int* height, int x, int y)
{
    std::unique_ptr<ReportTable> owned(rows);
    if (owned->empty())
        return false;
    QList<QStringList> columns = rowColumns(*owned, title, valueHeader);
    return drawTable(columns, width, height, x, &y, true, true);
}

bool HReportMaker::drawScanSummaries(int width, int* height, int x, int y)
{
    // Stacks one table per scan in the order of scanNames, moving y down by the height of the
    // table just drawn. Afterwards height holds the last table's height, not the sum; without
    // scans it is unchanged.
    for (const QString& name : scanNames) {
        QString title;
        std::unique_ptr<ReportTable> rows(scanSummaryTable(name, title));
        QList<QStringList> columns = rowColumns(*rows, title, reportMsg("Value"));
        drawTable(columns, width, height, x, &y, true, true);
        y += *height;
    }
    return true;
}

bool HReportMaker::drawMeasurementBar()
{
    zor::param::Transaction guard;
    QList<QStringList> columns;
    for (Param* child : config().inspection().measurementBarItem.children()) {
        // Children of another type are skipped, so the bar has one column per measurement item,
        // with the short name above the value.
        auto* item = dynamic_cast<zor::config::Inspection::MeasurementBarItem*>(child);
        if (!item)
            continue;
        const QString text = item->value.get().value();
        columns.append({item->value.uiNameShort(), text});
    }
    int height = 0;
    int y = currentY;
    return drawTable(columns, pageWidth(), &height, 0, &y, true, true);
}

bool HReportMaker::drawWarnings(int x, int y)
{
    zor::param::Transaction guard;
    zor::config::File& reported = file();
    zor::config::RulesGroup* rules = &reported.rules();
    QList<QStringList> columns{{reportMsg("Warning Messages")}, {reportMsg("Value")}};
    const auto addRows = [&columns](const QString& label, const QString& messages) {
        // One text may hold several messages separated by semicolons. "a;;b" gives two rows, both
        // with the same label, and an empty text gives none.
        for (const QString& message : messages.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            columns[0].append(label);
            columns[1].append(message);
        }
    };
    addRows(QString(), brokenRulesText(rules, true, QString(), QString()));
    // Only the scan lookups are guarded, so the probe messages below are still added after a scan
    // turns out to be missing.
    try {
        Param* scans = &reported.config().scans();
        for (const QString& name : scanNames) {
            Param* scan = (*scans)[name];
            addRows(reportMsg("Scan %1").arg(scan->uiNameShort()), brokenRulesText(rules, false, QString(), name));
        }
    } catch (const zor::param::ChildNotFoundException&) {
        // A scan gone meanwhile: the messages gathered so far stand.
    }
    // The number is the place in probeNames, counted from 1, and not the probe's own index.
    for (int i = 0; i < probeNames.size(); ++i)
        addRows(QStringLiteral("Probe ") + QString::number(i + 1),
                brokenRulesText(rules, false, probeNames.at(i), QString()));
    // The header alone makes a size of 1, so anything below 2 means no message was found and no
    // table is drawn.
    if (columns.at(0).size() < 2)
        return true;
    int height = 0;
    return drawTable(columns, pageWidth(), &height, x, &y, true, true);
}
