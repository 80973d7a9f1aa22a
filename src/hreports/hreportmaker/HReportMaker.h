#pragma once

#include "hreports/hreportmaker/AnnotationColumn.h"
#include "hreports/hreportmaker/MeasureColumn.h"
#include "hreports/hreportmaker/ReportRow.h"
#include "hreports/hreportmaker/ReportViewEntry.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class QFontMetrics;
class QPainter;
class QPrinter;
class QRect;

namespace zor::config {
class Config;
class File;
class RulesGroup;
} // namespace zor::config

namespace zor::param {
class Leaf;
} // namespace zor::param

namespace zor::session {
class Cursor;
class Session;
class View2dData;
} // namespace zor::session

// Shortens the text with "..." until it fits the box's width; true when the result fits.
bool elideToWidth(QString& text, const QRect& box, const QFontMetrics& metrics);

// Paints the PDF report of one open file: the printer and painter, the page primitives, the choice of the reported
// scans and probes and the builders of the report's tables.
class HReportMaker
{
public:
    // The parts of the report, the bits of setContents' sections.
    enum Section : int {
        Expanded = 0x1,
        InspectionSection = 0x2,
        ProbeSections = 0x4,
        WedgeSections = 0x8,
        ScanSections = 0x10,
        EncoderSection = 0x20,
        CursorTables = 0x100,
        DgsSections = 0x200,
        View3dMeasurements = 0x400,
        View3dInspection = 0x1000,
        PartSection = 0x4000,
        Warnings = 0x8000,
        AnnotationTable = 0x10000,
    };

    HReportMaker(const QString& fileId, const QString& scanName);
    ~HReportMaker();
    HReportMaker(const HReportMaker&) = delete;
    HReportMaker& operator=(const HReportMaker&) = delete;

    void setImages(const QPixmap& layout, const QPixmap& sheet, const QPixmap& view3d, const QPixmap& view3d2);
    void setContents(const QList<ReportViewEntry>& views, const QStringList* annotations, int sections);
    // Lays out and writes the whole report, and the sheet's picture beside it, to that path; false when either
    // could not be written whole, leaving nothing new at the path and an older report there as it was.
    bool createReport(const QString& path);
    // Why the last report failed: the file and the reason, or the error that stopped the report.
    const QString& errorString() const { return errorText; }
    // What the last report written went without (the picture beside it) and why; empty when it lacks nothing.
    const QString& warningString() const { return warningText; }

    // The user's logo file fitted into the box (the header's is 64 x 64), read at that size; null for a file that is
    // no image, or whose image would take more than 64 MiB to decode (a logo is never shown larger than its box).
    static QImage readLogo(const QString& path, const QSize& box = QSize(64, 64));

    // Starts painting the first page into that PDF file with the report font, page coordinates 10 pixels in from
    // the page's top left; false when the file cannot be written.
    bool beginPainting(const QString& path);
    void endPainting();

    // Page primitives, while the painter is active on the printer.
    void drawHeader();
    void drawFooter(bool isEnd);
    void newPage();
    void drawSheetImage(const QPixmap& pixmap);
    void drawImage(const QPixmap& pixmap);
    void drawImagePair(const QPixmap& left, const QPixmap& right);
    void drawPixmapInRect(const QPixmap& pixmap, const QRect& box);
    bool drawTable(QList<QStringList>& columns, int width, int* height, int x, int* y, bool centred, bool shadeHeader);
    int pageWidth() const;
    int pageHeight() const;

    // Text helpers.
    static void addRow(ReportTable* table, const QString& label, zor::param::Param* p1, zor::param::Param* p2 = nullptr,
                       zor::param::Param* p3 = nullptr, zor::param::Param* p4 = nullptr);
    static bool rowTexts(const ReportRow& row, QString* values, QString* label);
    static QString brokenRulesText(zor::config::RulesGroup* group, bool general, const QString& probeName,
                                   const QString& scanName);

    // Tables of the report's first page; each raises currentY to its bottom.
    bool drawFileTable();
    bool drawLegend(const QPixmap* thumbnail, int x, int y);
    // Draws the rows under the two headers and deletes them; false, drawing nothing, when there are none.
    bool drawSummary(ReportTable* rows, const QString& title, const QString& valueHeader, int width, int* height, int x,
                     int y);
    bool drawScanSummaries(int width, int* height, int x, int y);
    // The measurement bar's read-outs across the page at currentY.
    bool drawMeasurementBar();
    // The broken rules of the file, its scans and its probes, across the page; nothing without one.
    bool drawWarnings(int x, int y);
    // What every cursor of the views measured, one row per cursor; nothing without a row. Leaves tableHeight alone
    // when it draws nothing.
    bool drawCursorMeasurements(const QList<ReportViewEntry>& entries, int width, int* tableHeight, int x, int y);

    // Set-up sections of the expanded report: a full-width title over that many name/value pairs side by side,
    // rowsPerPair rows each, gap units apart; y is the top of the pairs afterwards.
    bool drawSection(int width, int* height, int x, int* y, int pairs, int rowsPerPair, int gap,
                     const ReportTable& rows, const QString& title);
    bool drawInspectionSection(int width, int* height, int x, int y);
    bool drawPartSection(int width, int* height, int x, int y);
    bool drawGeometrySection(int width, int* height, int x, int y);
    bool drawEncoderSection(int width, int* height, int x, int y);
    // One section per probe, wedge or scan, 5 units apart; a name without rows is left out.
    bool drawProbeSections(int width, int* height, int x, int y);
    bool drawWedgeSections(int width, int* height, int x, int y);
    bool drawScanSections(int width, int* height, int x, int y);
    bool drawDgsSections(int width, int* height, int x, int y);

    // The cursor list: one table per view whose type has columns, one row per reported point of its cursors.
    bool drawCursorTables(const QList<ReportViewEntry>& entries);
    bool drawCursorTable(const ReportViewEntry& entry, int width, int* height, int x, int y);
    // The cell of that column for the cursor; on a view that spreads each line's beams over the exits' span (the
    // merged C-scan) the X reads where the picture places the point, as the view's label does.
    QString cursorCellText(const MeasureColumn& item, zor::session::Cursor* cursor, int viewType = -1);

    // The annotation table: one row per box of the entries, in bands of columns as wide as the page.
    bool drawAnnotations(const QStringList* entries, int width, int* height, int x, int y);
    void fillAnnotationColumns(QList<AnnotationColumn>* columns, const QStringList& entries);
    // Draws the columns under their group and header rows; columns too many for the width go into further bands,
    // 5 units apart, each led by a copy of the first column. y is the top of the first band afterwards.
    bool drawGroupedTable(QList<AnnotationColumn>& columns, int width, int* height, int x, int* y, bool centred,
                          bool showHeader, bool showGroup);

    // Reported scans and probes.
    bool collectScansAndProbes();

    // Set-up tables; each is new and owned by the caller.
    ReportTable* inspectionSummaryTable();
    ReportTable* partSummaryTable();
    ReportTable* probeTable(const QString& probeName, QString& title);
    ReportTable* wedgeTable(const QString& probeName, QString& title);
    ReportTable* geometryTable();
    ReportTable* scanSummaryTable(const QString& scanName, QString& title);
    ReportTable* scanTable(const QString& scanName, QString& title);
    ReportTable* partTable();
    ReportTable* encoderSummaryTable();
    ReportTable* inspectionTable();
    ReportTable* encoderTable();
    ReportTable* dgsTable(const QString& scanName);

    // View and cursor tables.
    QString viewCaption(const ReportViewEntry& entry);
    static QString measureHeader(const MeasureColumn& column);
    static QString pointLabel(const MeasureColumn& column, zor::session::Cursor* cursor, bool longForm);
    static zor::param::Leaf* measureLeaf(const MeasureColumn& column, zor::session::Cursor* cursor);
    void addTableHeader(QList<QStringList>* table, const ReportViewEntry& entry, const QList<MeasureColumn>& columns);
    static bool padColumns(QList<QStringList>* table);
    bool hasDeltaPair(const ReportViewEntry& entry);
    void addDeltaRows(QList<QStringList>* table, const ReportViewEntry& entry, const MeasureColumnSet& set);
    void addDeltaRow(QList<QStringList>* table, const MeasureColumnSet& set, zor::session::Cursor* first,
                     zor::session::Cursor* second, int viewType = -1);
    void removeUnavailableColumns(QList<QStringList>* table, const ReportViewEntry& entry,
                                  const QList<MeasureColumn>& columns);
    static void buildAnnotationColumns(QList<AnnotationColumn>* columns);
    static void addAnnotationColumn(QList<AnnotationColumn>* columns, zor::param::Leaf* preference);
    static bool padAnnotationColumns(QList<AnnotationColumn>* columns);

    int pageNumber = 1;
    int currentY = 0;
    QPainter* painter;
    QPrinter* printer;
    QString fileName;
    QFont font;
    QString fileId;
    QString scanName;
    QStringList scanNames;
    QStringList probeNames;
    bool hasPhasedArrayScan = false;
    bool hasConventionalScan = false;
    int userState = 0;
    bool isEncoded = false;
    QPixmap layoutPixmap;
    QPixmap sheetPixmap;
    QPixmap view3dPixmap;
    QPixmap view3dPixmap2;
    QList<ReportViewEntry> views;
    QStringList annotations;
    int sections = 0;
    QHash<int, MeasureColumnSet> measureColumns;

private:
    QString errorText;
    QString warningText;
    // The header's logo, read once a report: every page draws it.
    QString headerLogoPath;
    QPixmap headerLogo;
    void buildMeasureColumns();
    // A section of rows in two pairs, or three beyond 5 rows, or always in that many; nothing without rows.
    bool drawRowSection(ReportTable* rows, const QString& title, int width, int* height, int x, int* y, int pairs = 0);
    // One section per name with the rows and title the function gives it, 5 units apart; empty rows are left out.
    bool drawRepeatedSections(const QStringList& names,
                              const std::function<ReportTable*(const QString&, QString&)>& rowsOf, int width,
                              int* height, int x, int y);
    zor::session::Session& session() const;
    zor::config::Config& config() const;
    zor::config::File& file() const;
    // The entry's 2D view; null when the file or view is missing or the view is not 2D.
    zor::session::View2dData* view2d(const ReportViewEntry& entry) const;
    QList<zor::session::Cursor*> entryCursors(const ReportViewEntry& entry) const;
    void drawTableRow(const QList<QStringList>& columns, const QList<int>& widths, int row, int x, int top,
                      bool centred, bool shadeHeader);
};
