#pragma once

#include "hreports/hreportmaker/AnnotationColumn.h"
#include "hreports/hreportmaker/MeasureColumn.h"
#include "hreports/hreportmaker/ReportRow.h"
#include "hreports/hreportmaker/ReportViewEntry.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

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
class View2dData;
} // namespace zor::session

// Shortens the text with "..." until it fits the box's width; true when the result fits.
bool elideToWidth(QString& text, const QRect& box, const QFontMetrics& metrics);

// Paints the PDF report of one open file: the printer and painter, the page primitives, the choice of the reported
// scans and probes and the builders of the report's tables.
class HReportMaker
{
public:
    HReportMaker(const QString& fileId, const QString& scanName);
    ~HReportMaker();
    HReportMaker(const HReportMaker&) = delete;
    HReportMaker& operator=(const HReportMaker&) = delete;

    void setImages(const QPixmap& layout, const QPixmap& sheet, const QPixmap& view3d, const QPixmap& view3d2);
    void setContents(const QList<ReportViewEntry>& views, const QStringList* annotations, int sections);
    // Lays out and writes the whole report to that path; false when it could not.
    bool createReport(const QString& path);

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
                     zor::session::Cursor* second);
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
    void buildMeasureColumns();
    zor::config::Config& config() const;
    zor::config::File& file() const;
    // The entry's 2D view; null when the file or view is missing or the view is not 2D.
    zor::session::View2dData* view2d(const ReportViewEntry& entry) const;
    QList<zor::session::Cursor*> entryCursors(const ReportViewEntry& entry) const;
    void drawTableRow(const QList<QStringList>& columns, const QList<int>& widths, int row, int x, int top,
                      bool centred, bool shadeHeader);
};
