// What the cursors of the reported views measured: the first part's measurement table and the expanded report's
// cursor list.
#include "hreports/hreportmaker/HReportMaker.h"

#include "config/Config.h"
#include "config/inspection/EncodersConfig.h"
#include "hreports/hreportmaker/ReportParams.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "param/enums/EnumsView.h"
#include "param/leaf/Leaf.h"
#include "param/model/Units.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/IndexReading.h"
#include "session/Session.h"

#include <cmath>

using zor::enums::CursorType;
using zor::enums::View2dType;
using zor::param::Param;
using zor::report::intValue;
using zor::report::reportMsg;

namespace {

using zor::param::Leaf;
using zor::session::CursorPos;

// The display leaf of the position's child of that name; ChildNotFoundException when there is none.
Leaf* shownLeaf(Param* owner, const char* name)
{
    // A child that exists but is no Leaf is treated as missing too.
    auto* leaf = dynamic_cast<Leaf*>(zor::report::key(owner, name));
    if (!leaf)
        throw zor::param::ChildNotFoundException(owner, QLatin1String(name));
    return leaf;
}

Leaf* positionLeaf(CursorPos* position, const char* name)
{
    // The names xUser, yUser and zUser are looked up in the position's userPos, others such as
    // metalPath or scanEncoderUser in the position itself. The name must not be empty, since its
    // second character is read first.
    if (name[1] == 'U' && (name[0] == 'x' || name[0] == 'y' || name[0] == 'z'))
        return shownLeaf(&position->userPos, name);
    return shownLeaf(position, name);
}

QString named(CursorPos* position, const char* name)
{
    // Joins the leaf's medium name and its formatted contents with a space, so the cell explains
    // itself under a plain "Value" header.
    Leaf* leaf = positionLeaf(position, name);
    return leaf->uiNameMedium() + QLatin1Char(' ') + leaf->contentsString();
}

// Across the index of a view that spreads each line's beams over the exits' span (the merged C-scan): where the
// picture and its ruler place the point's beam, as the view's label reads it; the point's X where that cannot be
// told.
bool spreadText(CursorPos* position, QString* text)
{
    double reading = 0.0;
    // Validity is tested first, so a reading is asked for only at a valid position. On false the
    // text is left as it was.
    if (!position->isPositionValid() || !zor::session::spreadBeamReading(*position, reading))
        return false;
    *text = zor::session::positionText(*position, reading);
    return true;
}

QString namedAcross(CursorPos* position)
{
    QString text;
    // Falls back to the ordinary xUser cell; otherwise it keeps the xUser name and replaces just
    // the figure.
    if (!spreadText(position, &text))
        return named(position, "xUser");
    return positionLeaf(position, "xUser")->uiNameMedium() + QLatin1Char(' ') + text;
}

QString plain(CursorPos* position, const char* name)
{
    return positionLeaf(position, name)->contentsString();
}

// The distance in the leaf's decimals and unit.
QString distanceText(double distance, const Leaf* leaf)
{
    // The sign is dropped, so the order of the two points does not show: -12.34 with one decimal
    // reads 12.3, followed by the unit.
    return QString::number(std::abs(distance), 'f', leaf->decimals()) + QLatin1Char(' ') +
           zor::datatype::unitSymbol(leaf->unit(), false);
}

// The cursor's point of that index; ChildNotFoundException when it has no such point.
CursorPos* pointOf(zor::session::Cursor* cursor, unsigned index)
{
    return cursor->point[index];
}

// Returns the number of the leaf shown to the user and, if asked, that leaf as well, so that the
// caller formats the number with matching decimals and unit. Pass null for shown when just the
// number is needed.
double axisValue(const zor::cursor::Axis& axis, CursorPos* position, Leaf** shown)
{
    Leaf* leaf = axis.displayLeaf(position);
    if (!leaf)
        throw zor::param::ChildNotFoundException(position, QStringLiteral("axis"));
    leaf = leaf->uiLeaf();
    if (shown)
        *shown = leaf;
    return leaf->property("value").toDouble();
}

// The cells of a cursor on a view of that type, Value1 to Value4; empty where the view has none. Along the scan a
// cell names the position on an encoded recording, the frame on one counted in time, which has no position there.
QStringList viewCells(int viewType, int kind, zor::session::Cursor* cursor, bool encoded)
{
    const char* const alongScan = encoded ? "scanEncoderUser" : "scanFrame";
    switch (viewType) {
    case View2dType::A_SCAN:
    case View2dType::CONVENTIONAL: {
        // These kinds are read from the cursor's peak and not from a point, so this branch also
        // works for the curve cursors that drawCursorMeasurements() lets through with no points.
        const bool peakKind =
            kind == CursorType::GATE || kind == CursorType::DGS_CURSOR || kind == CursorType::DAC_CURSOR;
        if (peakKind) {
            // Without a peak, all four cells say so; leaving them empty would look like values
            // that the view does not offer.
            if (!cursor->peakFound.value().toBool()) {
                const QString none = reportMsg("N/A");
                return {none, none, none, none};
            }
            CursorPos* peak = &cursor->peak;
            const QString amplitude = reportMsg("Peak ") + plain(peak, "amplitude");
            if (kind == CursorType::DGS_CURSOR)
                return {named(peak, "metalPath"), named(peak, "refAmplitude"), named(peak, "ers"), amplitude};
            // The empty second cell keeps the reference amplitude under Value3; appendCells()
            // skips it and leaves that column for padColumns() to even up.
            if (kind == CursorType::DAC_CURSOR)
                return {named(peak, "metalPath"), QString(), named(peak, "refAmplitude"), amplitude};
            return {named(peak, "metalPath"), named(peak, "zUser"), named(peak, "xUser"), amplitude};
        }
        CursorPos* p = pointOf(cursor, 0);
        // The amplitude of the signal under the cursor, as its label on the view and the measurement cell read it;
        // the point's own amplitude is only the height it is drawn at. Never read, it is missing, not 0.
        return {named(p, "metalPath"), named(p, "zUser"), plain(p, "angle"),
                cursor->peakFound.value().toBool() ? named(&cursor->peak, "amplitude") : reportMsg("N/A")};
    }
    case View2dType::SL_SCAN:
    case View2dType::L_SCAN: {
        CursorPos* p = pointOf(cursor, 0);
        // The angle is given without its name, unlike the three cells before it.
        return {named(p, "metalPath"), named(p, "zUser"), named(p, "xUser"), plain(p, "angle")};
    }
    case View2dType::B_SCAN:
    case View2dType::SCROLLING_B_SCAN: {
        CursorPos* p = pointOf(cursor, 0);
        return {QString(), named(p, "zUser"), named(p, "xUser"), QString()};
    }
    case View2dType::THICKNESS_B_SCAN:
    case View2dType::ENCODED_THICKNESS_B_SCAN:
    case View2dType::SCROLLING_THICKNESS_B_SCAN:
    case View2dType::D_SCAN: {
        CursorPos* p = pointOf(cursor, 0);
        // These views put yUser under Value1, where the other views that fill this cell show the
        // path.
        return {named(p, "yUser"), named(p, "zUser"), QString(), QString()};
    }
    case View2dType::MERGED_C_SCAN: {
        CursorPos* p = pointOf(cursor, 0);
        // The one view type whose surface distance goes through namedAcross(); the encoded merged
        // C-scan below reads the point's own xUser.
        return {QString(), QString(), namedAcross(p), named(p, alongScan)};
    }
    case View2dType::C_SCAN:
    case View2dType::TOP:
    case View2dType::ENCODED_C_SCAN:
    case View2dType::ENCODED_TOP:
    case View2dType::MERGED_TOP:
    case View2dType::MERGED_C_SCAN_ENCODED:
    case View2dType::MERGED_TOP_ENCODED: {
        CursorPos* p = pointOf(cursor, 0);
        return {QString(), QString(), named(p, "xUser"), named(p, alongScan)};
    }
    case View2dType::END:
    case View2dType::SCROLLING_END:
    case View2dType::ENCODED_B_SCAN:
    case View2dType::ENCODED_END: {
        CursorPos* p = pointOf(cursor, 0);
        return {QString(), named(p, "zUser"), QString(), named(p, alongScan)};
    }
    case View2dType::SCROLLING_TOFD:
    case View2dType::ENCODED_TOFD:
    case View2dType::TOFD: {
        CursorPos* p = pointOf(cursor, 0);
        return {named(p, "metalPath"), named(p, "zUser"), named(p, "xUser"), QString()};
    }
    default:
        return {QString(), QString(), QString(), QString()};
    }
}

bool pairKind(int kind)
{
    // Kinds that may take part in a difference row on the S- and L-scan views; the caller further
    // leaves out extractors.
    return kind == CursorType::ANGULAR || kind == CursorType::CARTESIAN || kind == CursorType::HYPERBOLIC ||
           kind == CursorType::CARTESIAN_EXTRACTOR || kind == CursorType::CORRECTED;
}

// The difference of the two cursors' first points: path, depth, surface distance and their cross distance.
QStringList differenceCells(zor::session::Cursor* first, zor::session::Cursor* second)
{
    // Each cursor needs a point 0, or pointOf() throws.
    CursorPos* a = pointOf(first, 0);
    CursorPos* b = pointOf(second, 0);
    // Names, decimals and units come from the first cursor for the path and from the second for
    // depth and surface.
    Leaf* aPath = positionLeaf(a, "metalPath");
    Leaf* bDepth = positionLeaf(b, "zUser");
    Leaf* bSurface = positionLeaf(b, "xUser");
    const auto number = [](Leaf* leaf) { return leaf->value().toDouble(); };
    const double dx = number(positionLeaf(a, "xUser")) - number(bSurface);
    const double dz = number(positionLeaf(a, "zUser")) - number(bDepth);
    const double dp = number(aPath) - number(positionLeaf(b, "metalPath"));
    // Straight-line distance from surface and depth alone: differences of 3 and -4 give 5. The
    // path difference has no part in it, though the result is written in the path's decimals and
    // unit.
    const double cross = std::sqrt(dx * dx + dz * dz);
    return {aPath->uiNameMedium() + QLatin1Char(' ') + distanceText(dp, aPath),
            bDepth->uiNameMedium() + QLatin1Char(' ') + distanceText(dz, bDepth),
            bSurface->uiNameMedium() + QLatin1Char(' ') + distanceText(dx, bSurface),
            reportMsg("Cross") + QLatin1Char(' ') + distanceText(cross, aPath)};
}

// A free-hand cursor's length, its vertical and horizontal place and its extent, vertical first.
QStringList freehandCells(zor::session::Cursor* cursor)
{
    // Needs two points; pointOf() throws when the second is missing.
    CursorPos* p0 = pointOf(cursor, 0);
    CursorPos* p1 = pointOf(cursor, 1);
    const zor::cursor::MoveProperties& moves = cursor->moveProperties();
    Leaf* h = nullptr;
    Leaf* v = nullptr;
    // The first point's leaves are kept in h and v because the name, the contents, the decimals
    // and the unit below are taken from them. The second point supplies just its number.
    const double h0 = axisValue(moves.horizontal, p0, &h);
    const double h1 = axisValue(moves.horizontal, p1, nullptr);
    const double v0 = axisValue(moves.vertical, p0, &v);
    const double v1 = axisValue(moves.vertical, p1, nullptr);
    auto* length = dynamic_cast<Leaf*>(zor::report::uiParam(&cursor->abs3dLength));
    // A length that is no Leaf leaves the text after "L:" empty. In the last cell the vertical
    // extent comes first, each number followed by its own unit: extents of 2.0 and 5.0 read as
    // 2.0, then 5.0.
    return {reportMsg("L: %1").arg(length ? length->contentsString() : QString()),
            v->uiNameMedium() + QLatin1Char(' ') + v->contentsString(),
            h->uiNameMedium() + QLatin1Char(' ') + h->contentsString(),
            reportMsg("DLT(%1 %3, %2 %4)")
                .arg(QString::number(std::abs(v0 - v1), 'f', v->decimals()),
                     QString::number(std::abs(h0 - h1), 'f', h->decimals()),
                     zor::datatype::unitSymbol(v->unit(), false), zor::datatype::unitSymbol(h->unit(), false))};
}

void appendCells(QList<QStringList>* table, const QStringList& cells)
{
    // Cell i goes to column i + 1, since column 0 holds the row's label. Empty cells are skipped,
    // so the columns can differ in length until padColumns() runs.
    for (int i = 0; i < cells.size() && i + 1 < table->size(); ++i)
        if (!cells.at(i).isEmpty())
            (*table)[i + 1].append(cells.at(i));
}

} // namespace

// Gathers the rows of all views into one table and draws it at the end. A view without a caption
// is passed over, while a cursor name that cannot be found throws and ends the table.
bool HReportMaker::drawCursorMeasurements(const QList<ReportViewEntry>& entries, int width, int* tableHeight, int x,
                                          int y)
{
    // The table is held by columns: each inner list is one column with its header as the first
    // entry, so row r of the table is entry r of every list.
    QList<QStringList> table{{reportMsg("Scan ") + QLatin1Char('/') + reportMsg(" Cursor")}};
    for (char digit : {'1', '2', '3', '4'})
        table.append(QStringList(reportMsg("Value") + QLatin1Char(digit)));
    zor::param::Transaction guard;
    if (entries.isEmpty())
        return true;
    Param* cursors = &session().cursors;
    const bool encoded = config().encoders().setup.isEncoded();
    for (const ReportViewEntry& entry : entries) {
        const QString caption = viewCaption(entry);
        if (caption.isEmpty())
            continue;
        const bool pair = hasDeltaPair(entry);
        // Index of the view's first cursor that can be paired; it restarts for each view. Later
        // ones are each compared with it, not with their neighbour: cursors A, B, C give rows A-B
        // and A-C.
        int first = -1;
        for (int i = 0; i < entry.cursorNames.size(); ++i) {
            auto* cursor = dynamic_cast<zor::session::Cursor*>((*cursors)[entry.cursorNames.at(i)]);
            if (!cursor)
                throw zor::param::ChildNotFoundException(cursors, entry.cursorNames.at(i));
            const int kind = intValue(&cursor->cursorType);
            // Curve cursors report their peak, points or not.
            if (kind != CursorType::DGS_CURSOR && kind != CursorType::DAC_CURSOR && intValue(&cursor->pointQty) == 0)
                continue;
            // Box cursors get no row in this table.
            if (kind == CursorType::BOX || kind == CursorType::ANGULAR_BOX)
                continue;
            // Must come before the label is appended: a column left short by the previous row
            // would otherwise take this row's value one row too high.
            padColumns(&table);
            const QString prefix = caption + QLatin1Char('/');
            table[0].append(prefix + cursor->shortName.value().toString());
            appendCells(&table, viewCells(entry.viewType, kind, cursor, encoded));
            if ((entry.viewType == View2dType::SL_SCAN || entry.viewType == View2dType::L_SCAN) && pair &&
                pairKind(kind) && !cursor->isExtractor.value().toBool()) {
                if (first < 0) {
                    first = i;
                } else {
                    auto* firstCursor = dynamic_cast<zor::session::Cursor*>((*cursors)[entry.cursorNames.at(first)]);
                    if (!firstCursor)
                        throw zor::param::ChildNotFoundException(cursors, entry.cursorNames.at(first));
                    // Closes the cursor's own row first, so that the difference starts on a row of
                    // its own.
                    padColumns(&table);
                    table[0].append(prefix + reportMsg("(%1-%2)").arg(firstCursor->shortName.value().toString(),
                                                                      cursor->shortName.value().toString()));
                    appendCells(&table, differenceCells(firstCursor, cursor));
                }
            }
            if (kind == CursorType::FREEHAND) {
                // A free-hand row replaces the values just added for the view. Padding first gives
                // each value column an entry for this row, so removeLast() takes that one; without
                // it, a column whose cell was empty would lose the value of an earlier row. The
                // label in column 0 stays.
                padColumns(&table);
                for (int c = 1; c < table.size(); ++c)
                    table[c].removeLast();
                appendCells(&table, freehandCells(cursor));
                padColumns(&table);
            }
        }
    }
    padColumns(&table);
    // Just the header in the label column means that no cursor gave a row.
    if (table.at(0).size() < 2)
        return true;
    return drawTable(table, width, tableHeight, x, &y, true, true);
}

bool HReportMaker::drawCursorTables(const QList<ReportViewEntry>& entries)
{
    for (const ReportViewEntry& entry : entries) {
        // The height is not used further. currentY is read anew for each entry, so a table starts
        // 5 units below the position reached by then.
        int height = 0;
        if (!drawCursorTable(entry, pageWidth(), &height, 0, currentY + 5))
            return false;
    }
    return true;
}

// Builds the rows from the column set of the entry's view type: rowColumns says which items a
// cursor kind reports, and headerColumns where each of them lands.
bool HReportMaker::drawCursorTable(const ReportViewEntry& entry, int width, int* height, int x, int y)
{
    zor::param::Transaction guard;
    // A view type without columns is no failure; it is left out and the report goes on.
    const auto found = measureColumns.constFind(entry.viewType);
    if (found == measureColumns.constEnd() || found->headerColumns.isEmpty())
        return true;
    const MeasureColumnSet& set = *found;
    QList<QStringList> table;
    addTableHeader(&table, entry, set.headerColumns);
    Param* cursors = &session().cursors;
    for (const QString& name : entry.cursorNames) {
        auto* cursor = dynamic_cast<zor::session::Cursor*>((*cursors)[name]);
        if (!cursor)
            throw zor::param::ChildNotFoundException(cursors, name);
        if (intValue(&cursor->pointQty) == 0)
            continue;
        // A cursor kind with no items for this view type gives an empty list, and so no row.
        const QList<MeasureColumn> items = set.rowColumns.value(intValue(&cursor->cursorType));
        for (const MeasureColumn& item : items) {
            // Measure 0 marks the start of a row: it evens up the row before and writes the
            // point's label. Items after it fill that row until the next 0, so one cursor can take
            // several rows.
            if (item.measure == 0) {
                padColumns(&table);
                table[0].append(pointLabel(item, cursor, true));
                continue;
            }
            // Finds the column by its measure number, not by position; the first match takes the
            // cell, and an item without a matching column is dropped.
            for (int c = 0; c < set.headerColumns.size() && c < table.size(); ++c)
                if (set.headerColumns.at(c).measure == item.measure) {
                    table[c].append(cursorCellText(item, cursor, entry.viewType));
                    break;
                }
        }
        padColumns(&table);
    }
    addDeltaRows(&table, entry, set);
    // Comes after the cursor and difference rows, so that it works on complete columns.
    removeUnavailableColumns(&table, entry, set.headerColumns);
    // Draws nothing when no column is left beside the labels, or when the second column holds just
    // its header.
    if (table.size() < 2 || table.at(1).size() < 2)
        return true;
    return drawTable(table, width, height, x, &y, true, true);
}

// Tries the special cases in turn, namely the spread X, the free-hand length and the extent
// between two points, and otherwise reads the item's leaf. Without a view type, the default of -1
// skips the spread X.
QString HReportMaker::cursorCellText(const MeasureColumn& item, zor::session::Cursor* cursor, int viewType)
{
    zor::param::Transaction guard;
    const QString none = reportMsg("N/A");
    // Applies to the first point alone. If no spread reading can be had, control falls through to
    // the ordinary leaf below.
    if (item.measure == 3 && item.point == 0 && viewType == View2dType::MERGED_C_SCAN) {
        const QList<CursorPos*> points = cursor->points();
        QString text;
        if (!points.isEmpty() && spreadText(points.first(), &text))
            return text;
    }
    const int kind = intValue(&cursor->cursorType);
    // For a free-hand cursor this measure shows the cursor's length in place of a point's value.
    if (item.measure == 1 && kind == CursorType::FREEHAND) {
        auto* length = dynamic_cast<Leaf*>(zor::report::uiParam(&cursor->abs3dLength));
        return length ? reportMsg("L: %1").arg(length->contentsString()) : none;
    }
    if (item.measure == 17) {
        const QList<CursorPos*> points = cursor->points();
        // The extent needs two points; with fewer, the indexes 0 and 1 below would be out of
        // range.
        if (points.size() < 2)
            return none;
        const zor::cursor::MoveProperties& moves = cursor->moveProperties();
        Leaf* first = nullptr;
        Leaf* second = nullptr;
        // Differences are taken along the cursor's own horizontal and vertical axes, as in
        // freehandCells(), and the first point's leaves are kept for decimals and units.
        const double d1 =
            axisValue(moves.horizontal, points.at(0), &first) - axisValue(moves.horizontal, points.at(1), nullptr);
        const double d2 =
            axisValue(moves.vertical, points.at(0), &second) - axisValue(moves.vertical, points.at(1), nullptr);
        // The vertical extent is written first: d1 = -3.2 and d2 = 1.5 read as 1.5, then 3.2, each
        // with its unit.
        return reportMsg("%1 %3, %2 %4")
            .arg(QString::number(std::abs(d2), 'f', second->decimals()),
                 QString::number(std::abs(d1), 'f', first->decimals()),
                 zor::datatype::unitSymbol(second->unit(), false), zor::datatype::unitSymbol(first->unit(), false));
    }
    // A null leaf, meaning that the cursor has nothing to show for this item, becomes N/A, so the
    // cell is never left blank for that reason.
    Leaf* leaf = measureLeaf(item, cursor);
    return leaf ? leaf->contentsString() : none;
}
