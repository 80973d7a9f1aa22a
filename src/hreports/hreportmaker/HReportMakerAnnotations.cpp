// The annotation table of the expanded report and its grouped table, cut into bands as wide as the page.
#include "hreports/hreportmaker/HReportMaker.h"

#include "config/prefs/Prefs.h"
#include "hreports/hreportmaker/ReportParams.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/enums/EnumsView.h"
#include "session/AnnotationBox.h"
#include "session/AnnotationMeasures.h"
#include "session/Session.h"

#include <QBrush>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <numeric>

namespace {

// Space kept free at the foot of a page: rows and titles may go down to pageHeight() - 30.
constexpr int groupedBottomMargin = 30;
constexpr int bandGap = 5;
// Where a new page's content starts, under its header.
constexpr int groupedPageTop = 76;

const QBrush& groupBrush()
{
    // Built on the first call and then shared, so callers get a reference that stays valid.
    static const QBrush brush(QColor(128, 128, 128));
    return brush;
}

// Columns of one band, indexes into the table, and their widths.
struct Band
{
    // Runs parallel to widths: entry i of one belongs to entry i of the other, so both must be
    // appended to together.
    QList<int> columns;
    QList<int> widths;
};

// Makes the band's widths and gaps add up to the total: the first column keeps its width, or half the band when
// it is wider, the others share the rest by their natural widths and the last takes what rounding leaves.
void fitBand(Band& band, int total)
{
    // Needs at least one column. Columns stand 1 unit apart, so count - 1 units go to gaps. With
    // widths 60, 50, 150 and a total of 400, room is 398 and the first keeps 60, leaving 338 for a
    // natural 200. The second gets 50 * 338 / 200 = 84 and the last 398 - 144 = 254.
    const int count = band.widths.size();
    const int room = total - count + 1;
    if (count == 1) {
        band.widths[0] = room;
        return;
    }
    band.widths[0] = std::min(band.widths.at(0), room / 2);
    const int rest = room - band.widths.at(0);
    const int natural = std::accumulate(band.widths.begin() + 1, band.widths.end(), 0);
    int used = band.widths.at(0);
    for (int i = 1; i < count - 1; ++i) {
        // The product is taken in 64 bits because two int widths multiplied could overflow; a
        // natural sum of 0 would otherwise divide by zero.
        band.widths[i] = natural > 0 ? int(qint64(band.widths.at(i)) * rest / natural) : 0;
        used += band.widths.at(i);
    }
    band.widths[count - 1] = room - used;
}

} // namespace

// Builds the columns first and fills them afterwards, because the cells are placed by column
// position. Having nothing to draw counts as success, and height is then left untouched.
bool HReportMaker::drawAnnotations(const QStringList* entries, int width, int* height, int x, int y)
{
    if (!entries || entries->isEmpty())
        return true;
    QList<AnnotationColumn> columns;
    buildAnnotationColumns(&columns);
    fillAnnotationColumns(&columns, *entries);
    padAnnotationColumns(&columns);
    // Entries that name no box cursor add no cells, so a list full of them ends here instead of
    // drawing bare titles.
    if (columns.first().cells.isEmpty())
        return true;
    // y is this method's own copy, so a move to a new page reaches the caller through currentY and
    // not through y.
    return drawGroupedTable(columns, width, height, x, &y, true, true, true);
}

// Adds one row per accepted entry. The order in which cells are gathered below must match the
// order of the columns that buildAnnotationColumns() made, since nothing but the position ties a
// cell to its header.
void HReportMaker::fillAnnotationColumns(QList<AnnotationColumn>* columns, const QStringList& entries)
{
    zor::param::Transaction guard;
    auto* prefs = dynamic_cast<zor::config::Prefs*>(zor::param::System::instance()->findChild(QStringLiteral("prefs")));
    if (!prefs)
        throw zor::param::ChildNotFoundException(zor::param::System::instance(), QStringLiteral("prefs"));
    auto& general = prefs->annotationPrefs.generalPrefs;
    const std::vector<zor::session::AnnotationMeasure> measures =
        zor::session::annotationMeasures(prefs->annotationPrefs);
    zor::param::Param* list = &session().annotations;
    for (const QString& entry : entries) {
        // Takes what follows the last slash: "a/b/c" gives "c", and a name without a slash is used
        // whole.
        const QString name = entry.section(QLatin1Char('/'), -1);
        auto* box = dynamic_cast<zor::session::Box*>((*list)[name]);
        // An entry that is not found as a box, or whose cursor is of another type, is skipped
        // without a row or an error.
        if (!box || zor::report::intValue(&box->cursorType) != zor::enums::CursorType::BOX)
            continue;
        QStringList cells{box->shortName.value().toString()};
        if (general.generalViewPref.value().toBool())
            cells.append(zor::session::annotationViewTitle(*box));
        if (general.generalTypePref.value().toBool())
            cells.append(zor::session::cursorTypeName(zor::report::intValue(&box->cursorType)));
        // A measure that is switched off adds no cell at all, not an empty one, so the later cells
        // move left with their columns.
        for (const zor::session::AnnotationMeasure& measure : measures)
            if (measure.pref->value().toBool())
                cells.append(measure.text(*box));
        const auto* annotation = dynamic_cast<const zor::session::AnnotationBox*>(box);
        // A box that is no AnnotationBox still gets an empty cell for each comment switched on,
        // which keeps its row as long as the others.
        for (int i = 0; i < general.commentPrefCount(); ++i)
            if (general.commentPref(i)->value().toBool())
                cells.append(annotation ? annotation->annotationText(i) : QString());
        // Stops at the shorter of the two lists, so a surplus cell is dropped and a surplus column
        // gets nothing for this row.
        for (int c = 0; c < cells.size() && c < columns->size(); ++c)
            (*columns)[c].cells.append(cells.at(c));
    }
}

// Measures the columns, cuts them into bands, chooses the starting page and then draws band by
// band, breaking pages between rows where needed. The painter must be active, as the font metrics
// come from it.
bool HReportMaker::drawGroupedTable(QList<AnnotationColumn>& columns, int width, int* height, int x, int* y,
                                    bool centred, bool showHeader, bool showGroup)
{
    *height = 0;
    if (columns.isEmpty())
        return true;
    const QFontMetrics metrics = painter->fontMetrics();
    const int line = metrics.height();
    // A cell is line + 4 high, which leaves 1 unit between rows.
    const int pitch = line + 5;
    QList<int> natural;
    for (const AnnotationColumn& column : columns) {
        int widest = metrics.horizontalAdvance(column.header) + 8;
        for (const QString& cell : column.cells)
            if (!cell.isEmpty())
                widest = std::max(widest, metrics.horizontalAdvance(cell) + 8);
        natural.append(widest);
    }
    // Bands led by the first column; a column too wide for a band beside it still gets one of its own, shrunk to
    // the width with its texts shortened, so that every band takes at least one column.
    QList<Band> bands{Band{{0}, {natural.at(0)}}};
    // Width used so far, counting the 1-unit gap after each column. With a page width of 500 and
    // natural widths 100, 200, 150, 120, it grows 101, 302, 453; the last column would reach 573,
    // past 499, and so opens a second band of columns 0 and 3.
    int running = natural.at(0) + 1;
    for (int c = 1; c < columns.size(); ++c) {
        if (bands.last().columns.size() > 1 && running + natural.at(c) > width - 1) {
            bands.append(Band{{0}, {natural.at(0)}});
            running = natural.at(0) + 1;
        }
        bands.last().columns.append(c);
        bands.last().widths.append(natural.at(c));
        running += natural.at(c) + 1;
    }
    for (Band& band : bands)
        fitBand(band, width);

    // The first column sets the number of rows; a shorter column shows empty cells for the rest.
    const int rows = int(columns.first().cells.size());
    const int titleRows = (showHeader ? 1 : 0) + (showGroup ? 1 : 0);
    const int bandHeight = (rows + titleRows) * pitch;
    const int tableHeight = int(bands.size()) * bandHeight + bandGap * (int(bands.size()) - 1);
    const int bottom = pageHeight() - groupedBottomMargin;
    const int pageRoom = bottom - groupedPageTop;
    // Moves to a new page when the table does not fit here and either would fit whole on a fresh
    // page, or has no room here even for its first band. A longer table whose first band fits
    // starts where it is.
    if (bottom - *y < tableHeight && (tableHeight <= pageRoom || bottom - *y < bandHeight)) {
        newPage();
        *y = currentY;
    }
    const int flags = centred ? int(Qt::AlignCenter) : int(Qt::AlignVCenter);
    // The text is taken by value because elideToWidth() shortens it in place; the table's own
    // strings stay whole.
    const auto drawCell = [&](const QRect& cell, const QBrush& brush, QString text) {
        painter->fillRect(cell, brush);
        elideToWidth(text, cell, metrics);
        painter->drawText(cell, flags, text);
    };
    // The group and header rows of a band, again at the top of every page the band goes on to.
    const auto drawTitles = [&](const Band& band, int top) {
        int left = x;
        for (int i = 0; i < band.columns.size(); ++i) {
            const AnnotationColumn& column = columns.at(band.columns.at(i));
            if (showGroup) {
                // One cell over the neighbours of the same group, drawn from the first of them.
                const bool continues = i > 0 && columns.at(band.columns.at(i - 1)).group == column.group;
                if (!continues) {
                    int span = band.widths.at(i);
                    for (int j = i + 1; j < band.columns.size() && columns.at(band.columns.at(j)).group == column.group;
                         ++j)
                        span += band.widths.at(j) + 1;
                    drawCell(QRect(left, top, span, line + 4), groupBrush(), column.group);
                }
            }
            if (showHeader && !column.header.isEmpty()) {
                // An empty header means that the column shares the header before it, so that cell
                // is stretched over it and the gaps between. Widths 40 and 60 give one cell of
                // 101.
                int span = band.widths.at(i);
                for (int j = i + 1; j < band.columns.size() && columns.at(band.columns.at(j)).header.isEmpty(); ++j)
                    span += band.widths.at(j) + 1;
                drawCell(QRect(left, top + (showGroup ? pitch : 0), span, line + 4), zor::report::headerBrush(),
                         column.header);
            }
            left += band.widths.at(i) + 1;
        }
        return top + titleRows * pitch;
    };
    const int firstTop = *y;
    int top = *y;
    for (int b = 0; b < bands.size(); ++b) {
        const Band& band = bands.at(b);
        if (b > 0) {
            top += bandGap;
            // A band starts here if its titles and one row fit, or the whole band when that is
            // shorter. With two title rows and a pitch of 20, 60 units are enough.
            if (bottom - top < std::min(bandHeight, (titleRows + 1) * pitch)) {
                currentY = std::max(currentY, top);
                newPage();
                top = currentY;
            }
        }
        top = drawTitles(band, top);
        for (int r = 0; r < rows; ++r) {
            // The first row is exempt: it follows the titles just drawn, and breaking there would
            // leave titles without rows on the old page.
            if (top + pitch > bottom && r > 0) {
                currentY = std::max(currentY, top);
                newPage();
                top = drawTitles(band, currentY);
            }
            int left = x;
            for (int i = 0; i < band.columns.size(); ++i) {
                drawCell(QRect(left, top, band.widths.at(i), line + 4), zor::report::cellBrush(),
                         columns.at(band.columns.at(i)).cells.value(r));
                left += band.widths.at(i) + 1;
            }
            top += pitch;
        }
    }
    *height = tableHeight;
    // The height handed back counts the bands as one unbroken block, without repeated titles.
    // After a page break, currentY is what tells where the drawing ended.
    currentY = std::max(currentY, top);
    *y = firstTop;
    return true;
}
