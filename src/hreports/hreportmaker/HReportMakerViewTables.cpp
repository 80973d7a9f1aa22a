// The cursor tables of the reported views and the columns of the annotation table.
#include "hreports/hreportmaker/HReportMaker.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/prefs/Prefs.h"
#include "config/scan/Scan.h"
#include "hreports/hreportmaker/ReportParams.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/enums/EnumsView.h"
#include "param/leaf/Leaf.h"
#include "param/model/Units.h"
#include "ptwutils/lib/Exception.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Gate.h"
#include "session/IndexReading.h"
#include "session/Peak.h"
#include "session/Session.h"
#include "session/view/View2dData.h"

#include <QCoreApplication>

using zor::enums::CursorType;
using zor::enums::View2dType;
using zor::param::Param;
using zor::report::boolValue;
using zor::report::intValue;

using zor::report::makerText;
using zor::report::reportMsg;

namespace {

// Built once on first use and shared by both padding methods, so blank cells look the same in the
// measure and annotation tables.
const QString& filler()
{
    static const QString text = QStringLiteral("    ---   ");
    return text;
}

// Goes from the file list to the file and on to its session, and throws ChildNotFoundException
// when a step gives the wrong type or nothing. view2d and entryCursors catch this and answer with
// null or an empty list; session() lets it pass to its caller.
zor::session::Session* sessionOfFile(const QString& fileId)
{
    Param* files = (*zor::param::System::instance())[zor::param::filesName];
    auto* file = dynamic_cast<zor::config::File*>((*files)[fileId]);
    if (!file)
        throw zor::param::ChildNotFoundException(files, fileId);
    auto* session = dynamic_cast<zor::session::Session*>(&file->session());
    if (!session)
        throw zor::param::ChildNotFoundException(file, QStringLiteral("session"));
    return session;
}

int cursorKind(zor::session::Cursor* cursor)
{
    return intValue(&cursor->cursorType);
}

int pointCount(zor::session::Cursor* cursor)
{
    return intValue(&cursor->pointQty);
}

// Tells whether a scan has an active curve that amplitudes can be referred to. DGS counts for any
// request, while DAC and TCG count only when dgsOnly is false. The column removal and the single
// readings both ask here, so a column and its cells follow the same rule.
bool curvesReferenced(Param* scan, bool dgsOnly)
{
    if (boolValue((*scan)[QStringLiteral("dgsActive")]))
        return true;
    if (dgsOnly)
        return false;
    // The TCG flag sits in its own group under the scan, unlike the other two.
    return boolValue((*scan)[QStringLiteral("dacActive")]) ||
           boolValue((*(*scan)[QStringLiteral("tcg")])[QStringLiteral("active")]);
}

// Keeps the order written, which becomes the order of the table's columns. The first number says
// which point of the cursor is read, the second what is read from it: {5, 4} is the amplitude at
// the peak.
QList<MeasureColumn> pairs(std::initializer_list<std::pair<int, int>> list)
{
    QList<MeasureColumn> columns;
    for (const auto& [point, measure] : list)
        columns.append(MeasureColumn{point, measure});
    return columns;
}

// The first header column of the set with that measure; -1 when none.
int headerColumnOf(const MeasureColumnSet& set, int measure)
{
    for (int i = 0; i < set.headerColumns.size(); ++i)
        if (set.headerColumns.at(i).measure == measure)
            return i;
    return -1;
}

} // namespace

// Fills measureColumns with one set per view type. In a set, headerColumns fix the table's
// columns, and rowColumns say what a cursor of a given kind supplies. Delta rows join the two by
// measure number, ignoring the point, so a peak amplitude {5, 4} lands under a header declared as
// {0, 4}.
void HReportMaker::buildMeasureColumns()
{
    MeasureColumnSet sectorial;
    // The last two entries use point 5: measure 4 is then headed "Peak" instead of "Amplitude",
    // and measure 17 is headed "Delta".
    sectorial.headerColumns = pairs({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 5}, {0, 6}, {5, 4}, {5, 17}});
    const QList<MeasureColumn> sectorialCartesian = pairs({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {5, 4}});
    sectorial.rowColumns.insert(CursorType::CARTESIAN, sectorialCartesian);
    sectorial.rowColumns.insert(CursorType::CARTESIAN_EXTRACTOR, sectorialCartesian);
    sectorial.rowColumns.insert(CursorType::ANGULAR, pairs({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 5}, {0, 6}, {5, 4}}));
    // A box is read at two of its points, codes 1 and 4. Each group starts with a name cell,
    // followed by depth and SD.
    sectorial.rowColumns.insert(CursorType::BOX, pairs({{1, 0}, {1, 2}, {1, 3}, {4, 0}, {4, 2}, {4, 3}}));
    sectorial.rowColumns.insert(CursorType::FREEHAND, pairs({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 17}}));
    // The set is copied into the map for both view types, so a later change to one entry does not
    // affect the other.
    for (int type : {View2dType::SL_SCAN, View2dType::L_SCAN})
        measureColumns.insert(type, sectorial);

    MeasureColumnSet ascan;
    ascan.headerColumns = pairs({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 15}, {0, 16}, {0, 14}});
    // The amplitude of the signal under a cursor (its peak), not the height it is drawn at; a gate's, its echo's
    // rather than its threshold.
    const QList<MeasureColumn> ascanCartesian = pairs({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {5, 4}});
    ascan.rowColumns.insert(CursorType::CARTESIAN, ascanCartesian);
    ascan.rowColumns.insert(CursorType::CARTESIAN_EXTRACTOR, ascanCartesian);
    // Two name entries make two rows. The first, {0, 0}, carries just the peak amplitude; the
    // second, {5, 0}, is labelled as the peak and carries path, depth, SD, amplitude and the
    // reference readings.
    const QList<MeasureColumn> ascanGate =
        pairs({{0, 0}, {5, 4}, {5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 15}, {5, 16}, {5, 14}});
    // The curve cursors and both kinds of gate share one layout.
    for (int type : {CursorType::GATE, CursorType::IFT_GATE, CursorType::DAC_CURSOR, CursorType::DGS_CURSOR})
        ascan.rowColumns.insert(type, ascanGate);
    for (int type : {View2dType::A_SCAN, View2dType::CONVENTIONAL})
        measureColumns.insert(type, ascan);

    // The top and C-scan family shows SD but not depth.
    MeasureColumnSet top;
    top.headerColumns = pairs({{0, 0}, {0, 3}, {0, 9}, {0, 7}, {0, 10}, {0, 4}});
    // Deliberately free to differ in order from the header: SD comes late here and second there,
    // yet it still reaches its column because the match is by measure.
    const QList<MeasureColumn> topCartesian = pairs({{0, 0}, {0, 9}, {0, 7}, {0, 10}, {0, 3}, {5, 4}});
    top.rowColumns.insert(CursorType::CARTESIAN, topCartesian);
    top.rowColumns.insert(CursorType::CARTESIAN_EXTRACTOR, topCartesian);
    for (int type : {View2dType::TOP, View2dType::ENCODED_TOP, View2dType::SCROLLING_TOP, View2dType::MERGED_TOP,
                     View2dType::MERGED_TOP_ENCODED, View2dType::C_SCAN, View2dType::ENCODED_C_SCAN,
                     View2dType::MERGED_C_SCAN, View2dType::MERGED_C_SCAN_ENCODED})
        measureColumns.insert(type, top);

    // The counterpart for end views: depth takes the place of SD.
    MeasureColumnSet end;
    end.headerColumns = pairs({{0, 0}, {0, 2}, {0, 9}, {0, 7}, {0, 10}, {0, 4}});
    const QList<MeasureColumn> endCartesian = pairs({{0, 0}, {0, 2}, {0, 9}, {0, 7}, {0, 10}, {5, 4}});
    end.rowColumns.insert(CursorType::CARTESIAN, endCartesian);
    end.rowColumns.insert(CursorType::CARTESIAN_EXTRACTOR, endCartesian);
    for (int type : {View2dType::END, View2dType::ENCODED_END, View2dType::SCROLLING_END})
        measureColumns.insert(type, end);

    // These views show both depth and SD, and the beam angle as well.
    MeasureColumnSet bscan;
    bscan.headerColumns = pairs({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 9}, {0, 7}, {0, 10}, {0, 5}, {0, 4}});
    const QList<MeasureColumn> bscanCartesian =
        pairs({{0, 0}, {0, 5}, {0, 1}, {0, 2}, {0, 3}, {0, 9}, {0, 7}, {0, 10}, {5, 4}});
    bscan.rowColumns.insert(CursorType::CARTESIAN, bscanCartesian);
    bscan.rowColumns.insert(CursorType::CARTESIAN_EXTRACTOR, bscanCartesian);
    for (int type :
         {View2dType::B_SCAN, View2dType::D_SCAN, View2dType::THICKNESS_B_SCAN, View2dType::ENCODED_THICKNESS_B_SCAN,
          View2dType::SCROLLING_THICKNESS_B_SCAN, View2dType::ENCODED_B_SCAN, View2dType::ENCODED_D_SCAN,
          View2dType::SCROLLING_B_SCAN, View2dType::SCROLLING_D_SCAN})
        measureColumns.insert(type, bscan);

    MeasureColumnSet tofd;
    tofd.headerColumns = pairs({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 9}, {0, 7}, {0, 10}, {5, 4}});
    // Rows use the header list itself, so order and points agree exactly for these three cursor
    // kinds.
    for (int type : {CursorType::CARTESIAN, CursorType::CARTESIAN_EXTRACTOR, CursorType::HYPERBOLIC})
        tofd.rowColumns.insert(type, tofd.headerColumns);
    for (int type : {View2dType::TOFD, View2dType::ENCODED_TOFD, View2dType::SCROLLING_TOFD})
        measureColumns.insert(type, tofd);
}

// Never returns an invalid reference: a missing file or session shows up as an exception.
zor::session::Session& HReportMaker::session() const
{
    return *sessionOfFile(fileId);
}

// Looks the view up afresh by name instead of keeping a pointer. Null covers a missing file,
// session or view as well as a view that is not two-dimensional, so callers must check.
zor::session::View2dData* HReportMaker::view2d(const ReportViewEntry& entry) const
{
    try {
        zor::session::Session* session = sessionOfFile(fileId);
        return dynamic_cast<zor::session::View2dData*>((*static_cast<Param*>(&session->views))[entry.viewName]);
    } catch (const zor::param::ChildNotFoundException&) {
        return nullptr;
    }
}

// Cursors come back in the order of entry.cursorNames, which decides the sign of the differences
// in addDeltaRows. Names that no longer lead to a cursor are dropped, so the result can be shorter
// than the list of names, or empty.
QList<zor::session::Cursor*> HReportMaker::entryCursors(const ReportViewEntry& entry) const
{
    QList<zor::session::Cursor*> cursors;
    try {
        Param* list = &sessionOfFile(fileId)->cursors;
        for (const QString& name : entry.cursorNames)
            if (auto* cursor = dynamic_cast<zor::session::Cursor*>(list->findChild(name)))
                cursors.append(cursor);
    } catch (const zor::param::ChildNotFoundException&) {
    }
    return cursors;
}

// Builds the view's title from its scan number and type, with the view number in front when there
// is one. View number 2 on an A-scan of the scan with index 0 gives "2: S1 A-Scan". An empty
// string means that the view or its scan is gone, or that the type has no caption.
QString HReportMaker::viewCaption(const ReportViewEntry& entry)
{
    zor::param::Transaction guard;
    zor::session::View2dData* view = view2d(entry);
    if (!view)
        return QString();
    zor::config::Scan* scan = view->scan();
    if (!scan)
        return QString();
    const int number = intValue(&scan->index) + 1;
    // Scan type 0 is sectorial. It matters for SL_SCAN, a view type shared by sectorial and linear
    // scans.
    const bool sectorialScan = intValue(&scan->type) == 0;
    const char* text = nullptr;
    switch (entry.viewType) {
    case View2dType::SL_SCAN:
        text = sectorialScan ? "S%1 S-Scan" : "S%1 L-Scan";
        break;
    case View2dType::A_SCAN:
    case View2dType::CONVENTIONAL:
        text = "S%1 A-Scan";
        break;
    case View2dType::B_SCAN:
    case View2dType::ENCODED_B_SCAN:
    case View2dType::ENCODED_D_SCAN:
        text = "S%1 B-Scan";
        break;
    case View2dType::THICKNESS_B_SCAN:
    case View2dType::ENCODED_THICKNESS_B_SCAN:
    case View2dType::SCROLLING_THICKNESS_B_SCAN:
        text = "S%1 Thickness B-Scan";
        break;
    case View2dType::C_SCAN:
    case View2dType::ENCODED_C_SCAN:
        text = "S%1 C-Scan";
        break;
    case View2dType::D_SCAN:
    case View2dType::SCROLLING_B_SCAN:
        text = "S%1 D-Scan";
        break;
    case View2dType::L_SCAN:
        text = "S%1 L-Scan";
        break;
    case View2dType::TOP:
    case View2dType::ENCODED_TOP:
        text = "S%1 Top View";
        break;
    case View2dType::END:
    case View2dType::SCROLLING_END:
    case View2dType::ENCODED_END:
        text = "S%1 End View";
        break;
    case View2dType::SCROLLING_TOFD:
    case View2dType::ENCODED_TOFD:
    case View2dType::TOFD:
        text = "S%1 TOFD";
        break;
    case View2dType::MERGED_C_SCAN:
        text = "S%1 Merged C-Scan";
        break;
    case View2dType::MERGED_TOP:
    case View2dType::MERGED_TOP_ENCODED:
        text = "S%1 Merged Top View";
        break;
    default:
        break;
    }
    if (!text)
        return QString();
    // The text serves as the key for the translation, so changing a literal above also needs a
    // change in the translations. The scan number is filled in afterwards, which lets a
    // translation move %1.
    QString caption = QCoreApplication::translate("HReportMaker", text).arg(number);
    if (entry.viewNumber > 0)
        caption = QString::number(entry.viewNumber) + QStringLiteral(": ") + caption;
    return caption;
}

// Turns a measure number into its column heading. Measure 0 is the name column, which
// addTableHeader heads with the view's caption instead, so it has no case here.
QString HReportMaker::measureHeader(const MeasureColumn& column)
{
    switch (column.measure) {
    case 1:
        return reportMsg("BPL");
    case 2:
        return reportMsg("Depth");
    case 3:
        return reportMsg("SD");
    case 4:
        // Amplitude is the one measure whose heading depends on the point: peak and flank readings
        // are headed "Peak".
        return column.point == 5 || column.point == 6 ? reportMsg("Peak") : reportMsg("Amplitude");
    case 5:
        return reportMsg("Angle");
    case 6:
        return reportMsg("Beam");
    case 7:
        return reportMsg("Scan Frame");
    case 8:
        return reportMsg("Index Frame");
    case 9:
        return reportMsg("Scan Axis");
    case 10:
        return reportMsg("Index Axis");
    case 11:
        return reportMsg("Cross (SD/Depth)");
    case 12:
        return reportMsg("Cross (SD/ScanDist)");
    case 13:
        return reportMsg("Cross (Depth/ScanDist)");
    case 14:
        return reportMsg("ERS");
    case 15:
        return reportMsg("Ref Ampl");
    case 16:
        return reportMsg("Ref dB");
    case 17:
        return reportMsg("Delta");
    default:
        return reportMsg("---");
    }
}

// Names a cursor together with the point read. For a cursor with the short name "A" and the long
// name "Main", point 0 gives "A" or, in long form, "Main (A)"; point 5 gives "A^" or "Main
// (Peak)". The corner labels use the short name whatever longForm says.
QString HReportMaker::pointLabel(const MeasureColumn& column, zor::session::Cursor* cursor, bool longForm)
{
    zor::param::Transaction guard;
    const QString shortName = cursor->shortName.value().toString();
    switch (column.point) {
    case 0:
        return longForm ? cursor->longName.value().toString() + QStringLiteral(" (") + shortName + QLatin1Char(')')
                        : shortName;
    case 1:
    case 3:
        return shortName + reportMsg("[Top, Left]");
    case 2:
    case 4:
        return shortName + reportMsg("[Bot, Right]");
    case 5:
        return longForm ? cursor->longName.value().toString() + QLatin1Char(' ') + reportMsg("(Peak)")
                        : shortName + reportMsg("^");
    case 6:
        return longForm ? cursor->longName.value().toString() + QLatin1Char(' ') + reportMsg("(Flank)")
                        : shortName + reportMsg("/");
    default:
        return QStringLiteral("---");
    }
}

// Finds the parameter behind one table cell in two steps: the point picks a position of the
// cursor, and the measure picks a leaf of that position. Null means that this cursor has no such
// reading, and addDeltaRow then shows "N/A".
zor::param::Leaf* HReportMaker::measureLeaf(const MeasureColumn& column, zor::session::Cursor* cursor)
{
    zor::param::Transaction guard;
    zor::session::CursorPos* position = nullptr;
    if (column.point <= 4) {
        // Translates point codes to places in cursor->points(). Codes 0 and 1 both read the first
        // point, code 2 the third, code 3 the second and code 4 the fourth.
        static const int pointOf[] = {0, 0, 2, 1, 3};
        const QList<zor::session::CursorPos*> points = cursor->points();
        // A negative code is mapped to 0 here merely to keep the array access in range; the next
        // test rejects it. The same test covers a cursor with fewer points than the code needs.
        const int index = pointOf[column.point < 0 ? 0 : column.point];
        if (column.point < 0 || index >= points.size())
            return nullptr;
        position = points.at(index);
    } else if (column.point == 5 || column.point == 6) {
        // Without a found peak, neither the peak nor the flank position is used.
        if (!cursor->peakFound.value().toBool())
            return nullptr;
        if (column.point == 5) {
            position = &cursor->peak;
        } else {
            // Only gates have a flank position, so code 6 yields nothing for other cursors.
            auto* gate = dynamic_cast<zor::session::Gate*>(cursor);
            if (!gate)
                return nullptr;
            position = &gate->flank;
        }
    } else {
        return nullptr;
    }
    const char* name = nullptr;
    // Most readings are direct children of the position. Depth and SD are not: they are taken from
    // its userPos group, so those cases change the owner.
    Param* owner = position;
    switch (column.measure) {
    case 1:
        name = "metalPath";
        break;
    case 2:
        owner = &position->userPos;
        name = "zUser";
        break;
    case 3:
        owner = &position->userPos;
        name = "xUser";
        break;
    case 4:
        name = "amplitude";
        break;
    case 5:
        name = "angle";
        break;
    case 6:
        name = "focalLaw";
        break;
    case 7:
        name = "scanFrame";
        break;
    case 8:
        name = "indexFrame";
        break;
    case 9:
        name = "scanEncoderUser";
        break;
    case 10:
        name = "indexEncoderUser";
        break;
    case 14:
    case 15:
    case 16: {
        // The reference readings are defined for the peak alone.
        if (column.point != 5)
            return nullptr;
        // A scan that cannot be reached counts as a missing reading, so one such cursor does not
        // stop the table.
        try {
            Param* scan = cursor->scan();
            // ERS, measure 14, requires DGS; reference amplitude and dB accept any of the three
            // curves.
            if (!scan || !curvesReferenced(scan, column.measure == 14))
                return nullptr;
        } catch (const zor::Exception&) {
            return nullptr;
        }
        name = column.measure == 14 ? "ers" : column.measure == 15 ? "refAmplitude" : "refDb";
        break;
    }
    // Catches the name column, the crossings 11 to 13 and the delta 17, none of which is a single
    // parameter.
    default:
        return nullptr;
    }
    auto* leaf = dynamic_cast<zor::param::Leaf*>(owner->findChild(QLatin1String(name)));
    // The leaf handed out is the one meant for display, so its text, decimals and unit are those
    // the delta rows use.
    return leaf ? leaf->uiLeaf() : nullptr;
}

// Appends one table column per entry, with the heading as its first cell. Starting from an empty
// table, table column i corresponds to columns[i]; addDeltaRow and removeUnavailableColumns depend
// on that correspondence.
void HReportMaker::addTableHeader(QList<QStringList>* table, const ReportViewEntry& entry,
                                  const QList<MeasureColumn>& columns)
{
    const QString caption = viewCaption(entry);
    for (const MeasureColumn& column : columns)
        table->append(QStringList(column.measure == 0 ? caption : measureHeader(column)));
    padColumns(table);
}

// The table is stored by columns, so a row is the set of cells with the same index. Short columns
// are filled at the end: lengths 3, 2 and 3 become 3, 3 and 3. Padding has to happen before a row
// is started, or its cells would end up at different heights.
bool HReportMaker::padColumns(QList<QStringList>* table)
{
    int most = 0;
    for (const QStringList& column : *table)
        most = std::max(most, int(column.size()));
    for (QStringList& column : *table)
        while (column.size() < most)
            column.append(filler());
    return true;
}

// True when the entry's cursors form exactly one comparable pair: two of one family and none of
// the other two. Two Cartesian cursors qualify; adding an angular one or a third Cartesian one
// does not. Kinds outside the three families are ignored.
bool HReportMaker::hasDeltaPair(const ReportViewEntry& entry)
{
    zor::param::Transaction guard;
    int cartesian = 0;
    int angular = 0;
    int corrected = 0;
    for (zor::session::Cursor* cursor : entryCursors(entry)) {
        // Cursors flagged as extractors do not count towards a pair.
        if (cursor->isExtractor.value().toBool())
            continue;
        switch (cursorKind(cursor)) {
        case CursorType::CARTESIAN:
        // Hyperbolic cursors are counted with the Cartesian ones, so one of each makes a pair.
        case CursorType::HYPERBOLIC:
        case CursorType::CARTESIAN_EXTRACTOR:
            ++cartesian;
            break;
        case CursorType::ANGULAR:
            ++angular;
            break;
        case CursorType::CORRECTED:
            ++corrected;
            break;
        default:
            break;
        }
    }
    return (cartesian == 2 && angular == 0 && corrected == 0) || (angular == 2 && cartesian == 0 && corrected == 0) ||
           (corrected == 2 && cartesian == 0 && angular == 0);
}

// Adds the differences between cursors of the same kind. It first collects the kinds present, then
// goes through the pairs of each kind, so the rows are grouped by kind in order of first
// appearance.
void HReportMaker::addDeltaRows(QList<QStringList>* table, const ReportViewEntry& entry, const MeasureColumnSet& set)
{
    zor::param::Transaction guard;
    const QList<zor::session::Cursor*> cursors = entryCursors(entry);
    QList<int> eligible;
    for (zor::session::Cursor* cursor : cursors) {
        // A cursor without points has no position to compare; ofKind repeats the test for the
        // pairs.
        if (pointCount(cursor) == 0)
            continue;
        const int kind = cursorKind(cursor);
        // Each kind is entered once, otherwise its pairs would be repeated for every cursor of
        // that kind.
        if ((kind == CursorType::ANGULAR || kind == CursorType::CARTESIAN || kind == CursorType::CORRECTED ||
             kind == CursorType::GATE || kind == CursorType::HYPERBOLIC) &&
            !eligible.contains(kind))
            eligible.append(kind);
    }
    // A Cartesian extractor is accepted among Cartesian cursors, although its own kind is not in
    // the list above.
    const auto ofKind = [](zor::session::Cursor* cursor, int kind) {
        const int own = cursorKind(cursor);
        return pointCount(cursor) > 0 &&
               (own == kind || (kind == CursorType::CARTESIAN && own == CursorType::CARTESIAN_EXTRACTOR));
    };
    for (int kind : eligible) {
        for (int a = 0; a < cursors.size(); ++a) {
            // An extractor may be the second of a pair but not the first, so two extractors are
            // not compared with each other.
            if (!ofKind(cursors.at(a), kind) || cursors.at(a)->isExtractor.value().toBool())
                continue;
            // Starting after a gives each pair once and in list order: A, B and C produce A-B, A-C
            // and B-C.
            for (int b = a + 1; b < cursors.size(); ++b)
                if (ofKind(cursors.at(b), kind))
                    addDeltaRow(table, set, cursors.at(a), cursors.at(b), entry.viewType);
        }
    }
}

// Writes the difference first minus second for each measure listed for the first cursor's kind. A
// name entry starts a new row, and the entries after it fill that row's cells. A kind without row
// columns in this view adds nothing.
void HReportMaker::addDeltaRow(QList<QStringList>* table, const MeasureColumnSet& set, zor::session::Cursor* first,
                               zor::session::Cursor* second, int viewType)
{
    zor::param::Transaction guard;
    const auto found = set.rowColumns.constFind(cursorKind(first));
    if (found == set.rowColumns.constEnd())
        return;
    for (const MeasureColumn& column : *found) {
        if (column.measure == 0) {
            // Levels the columns first, so that the label in column 0 and the cells that follow
            // share one row index. A list with two name entries, as for gates, therefore produces
            // two rows.
            padColumns(table);
            if (!table->isEmpty())
                (*table)[0].append(reportMsg("Delta (%1-%2)")
                                       .arg(pointLabel(column, first, false), pointLabel(column, second, false)));
            continue;
        }
        // The position refers to the full header set. Columns must therefore still be in place
        // when rows are added, and be removed afterwards. A measure without a header column is
        // dropped.
        const int target = headerColumnOf(set, column.measure);
        if (target < 0 || target >= table->size())
            continue;
        zor::param::Leaf* a = measureLeaf(column, first);
        zor::param::Leaf* b = measureLeaf(column, second);
        // Stays in place when either reading is missing or is not a number, so the column still
        // receives its cell.
        QString cell = reportMsg("N/A");
        double across[2] = {0.0, 0.0};
        // Across the merged C-scan's index the rows read where the picture places the beams: so does their difference.
        if (column.measure == 3 && column.point == 0 && viewType == View2dType::MERGED_C_SCAN &&
            !first->points().isEmpty() && !second->points().isEmpty() &&
            first->points().first()->isPositionValid() && second->points().first()->isPositionValid() &&
            zor::session::spreadBeamReading(*first->points().first(), across[0]) &&
            zor::session::spreadBeamReading(*second->points().first(), across[1])) {
            // The text is formatted as a position of the first cursor, with the difference in
            // place of its own reading.
            cell = zor::session::positionText(*first->points().first(), across[0] - across[1]);
        } else if (a && b) {
            bool aNumber = false;
            bool bNumber = false;
            // Reads the leaf's text rather than its raw value, so the subtraction works on numbers
            // as the leaf expresses them. The flags tell a real zero from text that is not a
            // number.
            const double aValue = a->toString().toDouble(&aNumber);
            const double bValue = b->toString().toDouble(&bNumber);
            // Precision and unit come from the first cursor: 12.50 and 10.25 with two decimals
            // give "2.25" and the unit symbol.
            if (aNumber && bNumber)
                cell = QString::number(aValue - bValue, 'f', a->decimals()) + QLatin1Char(' ') +
                       zor::datatype::unitSymbol(a->unit(), false);
        }
        (*table)[target].append(cell);
    }
    // Columns that this cursor kind does not supply receive the filler, so the table is level
    // again for the next row.
    padColumns(table);
}

// Drops the columns whose readings the current encoder set-up or the scan's curves cannot supply.
// columns must be the list the table was headed with, unchanged in order, since one index serves
// both.
void HReportMaker::removeUnavailableColumns(QList<QStringList>* table, const ReportViewEntry& entry,
                                            const QList<MeasureColumn>& columns)
{
    zor::param::Transaction guard;
    zor::session::View2dData* view = view2d(entry);
    // Without the view or its scan nothing can be decided, so the table is left as it is.
    if (!view)
        return;
    Param* scan = view->scan();
    if (!scan)
        return;
    zor::config::EncodersConfig& encoders = config().encoders();
    const int setup = intValue(&encoders.setup);
    const bool encoded = encoders.setup.isEncoded();
    // Runs from the right because a removal shifts the columns after it: taking out column 7
    // leaves 3 where it was, while the reverse order would then hit the wrong one.
    for (int i = columns.size() - 1; i >= 0; --i) {
        bool remove = false;
        switch (columns.at(i).measure) {
        // The index axis has a position only in set-up 2, where both axes are encoded.
        case 10:
            remove = setup != 2;
            break;
        case 9:
            remove = !encoded;
            break;
        // The opposite of the scan axis above: the frame number stands in for the position when
        // there is no encoder, so at most one of these two measures stays.
        case 7:
            remove = encoded;
            break;
        // ERS is tied to DGS, so an active DAC or TCG does not keep this column.
        case 14:
            remove = !curvesReferenced(scan, true);
            break;
        case 15:
        case 16:
            remove = !curvesReferenced(scan, false);
            break;
        default:
            break;
        }
        if (remove && i < table->size())
            table->removeAt(i);
    }
}

// Chooses the annotation table's columns from the user's preferences. The name column comes first
// and needs no preference, so the list has at least that column even when no preferences are
// found.
void HReportMaker::buildAnnotationColumns(QList<AnnotationColumn>* columns)
{
    columns->append(AnnotationColumn{QString(), reportMsg("Name"), QStringList()});
    zor::param::Transaction guard;
    auto* prefs = dynamic_cast<zor::config::Prefs*>(zor::param::System::instance()->findChild(QStringLiteral("prefs")));
    if (!prefs)
        return;
    auto& all = prefs->annotationPrefs;
    auto& general = all.generalPrefs;
    auto& position = all.cursorPosPrefs;
    auto& defect = all.cursorMeasPrefs;
    auto& zone = all.defectZonePrefs;
    // The order here is the order of the columns from left to right: general, position,
    // measurement, then zone. A new preference shows up in the report only once it is listed here.
    for (zor::param::Leaf* preference : std::initializer_list<zor::param::Leaf*>{&general.generalViewPref,
                                                                                 &general.generalTypePref,
                                                                                 &position.cursorPosDeltaScanPref,
                                                                                 &position.cursorPosDeltaIndexPref,
                                                                                 &position.cursorPosDeltaDepthPref,
                                                                                 &position.cursorPosAreaPref,
                                                                                 &position.cursorPosCenterScanPref,
                                                                                 &position.cursorPosCenterIndexPref,
                                                                                 &position.cursorPosCenterDepthPref,
                                                                                 &position.cursorPosCenterTrueDepthPref,
                                                                                 &defect.defectMaxPref,
                                                                                 &defect.defectMaxRefDbPref,
                                                                                 &defect.defectMinPref,
                                                                                 &defect.defectMeanPref,
                                                                                 &defect.defectDepthPref,
                                                                                 &defect.defectTrueDepthPref,
                                                                                 &defect.defectMaxDPref,
                                                                                 &defect.defectMinDPref,
                                                                                 &defect.defectStandardDevPref,
                                                                                 &defect.defectBondingPref,
                                                                                 &zone.defectZoneScan1Pref,
                                                                                 &zone.defectZoneScan2Pref,
                                                                                 &zone.defectZoneDeltaScanPref,
                                                                                 &zone.defectZoneIndex1Pref,
                                                                                 &zone.defectZoneIndex2Pref,
                                                                                 &zone.defectZoneDeltaIndexPref,
                                                                                 &zone.defectZoneDepth1Pref,
                                                                                 &zone.defectZoneDepth2Pref,
                                                                                 &zone.defectZoneDeltaDepthPref,
                                                                                 &zone.defectZoneAreaPref})
        addAnnotationColumn(columns, preference);
    // The comment columns vary in number and come last. A null entry does no harm, since
    // addAnnotationColumn skips it.
    for (int i = 0; i < general.commentPrefCount(); ++i)
        addAnnotationColumn(columns, general.commentPref(i));
}

// Adds a column when the preference is switched on. The heading has two parts, the long name of
// the preference's group and its own; the group part is empty if there is no parent. The cells
// start empty and are filled later.
void HReportMaker::addAnnotationColumn(QList<AnnotationColumn>* columns, zor::param::Leaf* preference)
{
    if (!preference || !preference->value().toBool())
        return;
    const Param* parent = preference->parentParam();
    columns->append(
        AnnotationColumn{parent ? parent->uiNameLong() : QString(), preference->uiNameLong(), QStringList()});
}

// The same levelling as padColumns, applied to the cells only: the headings are kept outside them
// and do not count towards the length.
bool HReportMaker::padAnnotationColumns(QList<AnnotationColumn>* columns)
{
    int most = 0;
    for (const AnnotationColumn& column : *columns)
        most = std::max(most, int(column.cells.size()));
    for (AnnotationColumn& column : *columns)
        while (column.cells.size() < most)
            column.cells.append(filler());
    return true;
}
