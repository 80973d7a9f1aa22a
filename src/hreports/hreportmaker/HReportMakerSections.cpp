// The titled set-up sections of the expanded report: name/value pairs side by side under a full-width title.
#include "hreports/hreportmaker/HReportMaker.h"

#include "hreports/hreportmaker/ReportParams.h"

#include <QFontMetrics>
#include <QPainter>

#include <functional>
#include <memory>

using zor::report::reportMsg;

namespace {

// Room a section leaves at the bottom of a page.
constexpr int sectionBottomMargin = 30;
// Used twice: as the space between pairs standing side by side, and as the vertical space between
// repeated sections.
constexpr int sectionGap = 5;

} // namespace

// Draws the title, moves *y below it, then draws the pairs as separate tables at the same top.
// *height receives the rows alone, without the title, so a caller continues at the moved *y plus
// *height. pairs must not be zero, since the width is divided by it.
bool HReportMaker::drawSection(int width, int* height, int x, int* y, int pairs, int rowsPerPair, int gap,
                               const ReportTable& rows, const QString& title)
{
    const int line = painter->fontMetrics().height() + 5;
    const int pairWidth = width / pairs;
    // With width 600, 3 pairs and gap 5, a pair gets 200 and its table 196. The tables start at 0,
    // 201 and 402 from x, leaving 5 between them, and the last ends at 598, which is also the
    // title width (10 + 588).
    const int tableWidth = pairWidth - gap + 1;
    // The title comes with the pairs: a section that does not fit starts the next page, title and all.
    if (pageHeight() - *y - sectionBottomMargin < (rowsPerPair + 1) * line) {
        // The caller's y belongs to the page just left, so it is reloaded from currentY.
        newPage();
        *y = currentY;
    }
    // Two columns of one cell, the second blank: the same label and value shape as the tables
    // below.
    QList<QStringList> titleColumns{{title}, {QString()}};
    int titleHeight = 0;
    drawTable(titleColumns, gap * (pairs - 1) + tableWidth * pairs, &titleHeight, x, y, true, true);
    *y += line;
    int left = x;
    // One iterator runs through the pairs, so rows fill downwards first: 7 rows at 3 per pair give
    // 3, 3 and 1.
    auto row = rows.begin();
    for (int pair = 0; pair < pairs; ++pair) {
        QList<QStringList> columns{{}, {}};
        for (int r = 0; r < rowsPerPair; ++r) {
            QString value;
            QString label;
            // Past the last row the texts stay empty, which keeps the tables equally tall.
            if (row != rows.end()) {
                rowTexts(*row, &value, &label);
                ++row;
            }
            columns[0].append(label);
            columns[1].append(value);
        }
        // A copy per pair, so that whatever drawTable does to the top cannot shift the next pair.
        int top = *y;
        drawTable(columns, tableWidth, height, left, &top, true, false);
        left += pairWidth + 1;
    }
    *height = rowsPerPair * line;
    return true;
}

// Takes ownership of rows, which must not be null. An empty table draws nothing and leaves *height
// and *y untouched. A pairs value of 0 asks for a choice by row count.
bool HReportMaker::drawRowSection(ReportTable* rows, const QString& title, int width, int* height, int x, int* y,
                                  int pairs)
{
    std::unique_ptr<ReportTable> owned(rows);
    if (owned->empty())
        return true;
    const int count = int(owned->size());
    if (pairs == 0)
        pairs = count > 5 ? 3 : 2;
    // Rounds up: 7 rows in 3 pairs give (7 + 2) / 3 = 3 rows per pair.
    return drawSection(width, height, x, y, pairs, (count + pairs - 1) / pairs, sectionGap, *owned, title);
}

bool HReportMaker::drawInspectionSection(int width, int* height, int x, int y)
{
    return drawRowSection(inspectionTable(), reportMsg("Inspection"), width, height, x, &y);
}

bool HReportMaker::drawPartSection(int width, int* height, int x, int y)
{
    return drawRowSection(partTable(), reportMsg("Part"), width, height, x, &y);
}

bool HReportMaker::drawGeometrySection(int width, int* height, int x, int y)
{
    return drawRowSection(geometryTable(), reportMsg("Geometry"), width, height, x, &y);
}

bool HReportMaker::drawEncoderSection(int width, int* height, int x, int y)
{
    return drawRowSection(encoderTable(), reportMsg("Encoder parameters"), width, height, x, &y, 3);
}

// Stacks one section per name. rowsOf hands over a table and fills in the title through its
// reference.
bool HReportMaker::drawRepeatedSections(const QStringList& names,
                                        const std::function<ReportTable*(const QString&, QString&)>& rowsOf, int width,
                                        int* height, int x, int y)
{
    for (const QString& name : names) {
        QString title;
        std::unique_ptr<ReportTable> rows(rowsOf(name, title));
        // Must be tested here: an empty table would leave *height from the previous section, and y
        // would still advance by it.
        if (rows->empty())
            continue;
        // This call moves y past the title, or onto a new page; the next line adds the rows.
        drawRowSection(rows.release(), title, width, height, x, &y);
        y += *height + sectionGap;
    }
    return true;
}

bool HReportMaker::drawProbeSections(int width, int* height, int x, int y)
{
    return drawRepeatedSections(
        probeNames, [this](const QString& name, QString& title) { return probeTable(name, title); }, width, height, x,
        y);
}

// A wedge is reached through its probe, hence the probe names.
bool HReportMaker::drawWedgeSections(int width, int* height, int x, int y)
{
    return drawRepeatedSections(
        probeNames, [this](const QString& name, QString& title) { return wedgeTable(name, title); }, width, height, x,
        y);
}

bool HReportMaker::drawScanSections(int width, int* height, int x, int y)
{
    return drawRepeatedSections(
        scanNames, [this](const QString& name, QString& title) { return scanTable(name, title); }, width, height, x, y);
}

// dgsTable comes back empty for scans without DGS rows, so those get no title either.
bool HReportMaker::drawDgsSections(int width, int* height, int x, int y)
{
    return drawRepeatedSections(
        scanNames,
        [this](const QString& name, QString& title) {
            title = reportMsg("DGS Parameters");
            return dgsTable(name);
        },
        width, height, x, y);
}
