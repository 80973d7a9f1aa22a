/*
 * Checks the captions, measurement tables, cursor cells and annotation columns that a report makes
 * from a session's views and cursors. The fixture adds views and cursors to the sample file's
 * session, and a ReportViewEntry refers to them by name, so they must be committed before
 * HReportMaker looks them up. A table is a list of columns, each a string list with its header
 * first, and a MeasureColumn pairs a point code with a measure code. Some tests call the table
 * functions directly; others paint a PDF and read its words back, which also covers page breaks
 * and failed reports.
 */
#include "hreports/hreportmaker/HReportMaker.h"

#include "hreports/hreportmaker/ReportTestKit.h"
#include "config/Config.h"
#include "config/inspection/EncodersConfig.h"
#include "config/prefs/Prefs.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/leaf/Leaf.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Peak.h"
#include "hreports/hreportmaker/ReportParams.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/view/View2dData.h"

using namespace zor;
using namespace zor::report::test;

namespace {

class ReportViewTablesTest : public SampleFixture
{
protected:
    // The cast is unchecked and relies on the file's session being a session::Session.
    session::Session& session() const { return static_cast<session::Session&>(open.file->session()); }

    // Gives the view the sample's first scan, which captions call "S1". With withScan false the
    // view exists but has no scan, the case in which no caption can be made.
    void addView(const QString& name, enums::View2dType::E type, bool withScan = true)
    {
        param::Transaction guard;
        auto* view = new session::View2dData(&session().views, name);
        view->viewType.setValue(session::View2dData::View2dTypeValue(type));
        if (withScan)
            view->setScan(open.file->config().scans()[0u]);
        guard.validateAndCommitOrCancel();
    }

    // The long name is built from the short one, "G1" giving "Cursor G1", and the row label test
    // relies on that form. An extractor needs its flag as well as its type, so callers pass both.
    session::Cursor* addCursor(const QString& name, enums::CursorType::E type, const QString& shortName,
                               bool extractor = false)
    {
        param::Transaction guard;
        session::Cursor* cursor = nullptr;
        // Gates have a class of their own. The other types, the DGS and DAC curves among them, are
        // plain cursors told apart by their type.
        if (type == enums::CursorType::GATE)
            cursor = new session::Gate(&session().cursors, name, -1, type, cursor::MoveProperties(), QString());
        else
            cursor = new session::Cursor(&session().cursors, name, -1, type, cursor::MoveProperties(), QString());
        cursor->shortName.setValue(BaseType<QString>(shortName));
        cursor->longName.setValue(BaseType<QString>(QStringLiteral("Cursor ") + shortName));
        if (extractor)
            static_cast<param::Leaf&>(cursor->isExtractor).setValue(QVariant(true));
        guard.validateAndCommitOrCancel();
        return cursor;
    }

    // A failed assertion returns from this helper alone: the test is marked as failed but carries
    // on.
    void setEncoding(enums::Encoder::Setup::E setup)
    {
        param::Transaction guard;
        open.file->config().encoders().setup.setValue(config::EncoderSetupValue(setup));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // Checks nothing against the session, so a test can name a view or cursor that doesn't exist.
    // A number of 0 leaves the caption without a prefix.
    static ReportViewEntry entry(const QString& view, int type, int number = 0, const QStringList& cursors = {})
    {
        ReportViewEntry e;
        e.viewType = type;
        e.viewName = view;
        e.viewNumber = number;
        e.cursorNames = cursors;
        return e;
    }

    // Returns the header texts left after the set-up has been taken into account. The header must
    // be in place before columns are removed, and both calls take the same header columns so that
    // positions agree. No rows are added, so each column's first text is its header.
    QStringList headers(HReportMaker& maker, const ReportViewEntry& e)
    {
        QList<QStringList> table;
        const MeasureColumnSet& set = maker.measureColumns[e.viewType];
        maker.addTableHeader(&table, e, set.headerColumns);
        maker.removeUnavailableColumns(&table, e, set.headerColumns);
        QStringList list;
        for (const QStringList& column : table)
            list.append(column.first());
        return list;
    }
};

TEST_F(ReportViewTablesTest, captionsNameTheScanAndTheViewKindAfterTheCellNumber)
{
    addView(QStringLiteral("v1"), enums::View2dType::SL_SCAN);
    addView(QStringLiteral("noScan"), enums::View2dType::A_SCAN, false);
    HReportMaker maker(fileId(), QString());
    struct Case
    {
        // An empty caption stands for three cases: a view type without a caption, a view without a
        // scan, and a view that isn't there. The cell number doesn't show through either:
        // B_SCAN_CORRECTED with number 2 gives "" and not "2: ".
        const char* view;
        int type;
        int number;
        const char* caption;
    } cases[] = {
        {"v1", enums::View2dType::SL_SCAN, 0, "S1 S-Scan"},
        {"v1", enums::View2dType::A_SCAN, 3, "3: S1 A-Scan"},
        {"v1", enums::View2dType::SCROLLING_B_SCAN, 0, "S1 D-Scan"},
        {"v1", enums::View2dType::MERGED_TOP_ENCODED, 0, "S1 Merged Top View"},
        {"v1", enums::View2dType::B_SCAN_CORRECTED, 2, ""},
        {"v1", enums::View2dType::CUMUL_FRAME, 0, ""},
        {"v1", enums::View2dType::CUMUL_SAMPLE, 0, ""},
        {"noScan", enums::View2dType::A_SCAN, 1, ""},
        {"missing", enums::View2dType::A_SCAN, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(maker.viewCaption(entry(QString::fromLatin1(c.view), c.type, c.number)),
                  QString::fromLatin1(c.caption))
            << c.view << " " << c.type;
    // A maker for an unknown file can be built and asked; it answers with an empty caption.
    HReportMaker lost(QStringLiteral("noSuchFile"), QString());
    EXPECT_TRUE(lost.viewCaption(entry(QStringLiteral("v1"), enums::View2dType::SL_SCAN)).isEmpty());
}

TEST_F(ReportViewTablesTest, measurementColumnsByViewType)
{
    HReportMaker maker(fileId(), QString());
    // Joins the headers of a type into one string, so that a single comparison covers their
    // number, order and wording. value() adds no entry for a type that is missing, unlike the []
    // operator.
    const auto headerTexts = [&](int type) {
        QStringList list;
        for (const MeasureColumn& column : maker.measureColumns.value(type).headerColumns)
            list.append(HReportMaker::measureHeader(column));
        return list.join(QLatin1Char('|'));
    };
    // The first column reads "---" here because no view is involved; addTableHeader puts the
    // view's caption in its place.
    EXPECT_EQ(headerTexts(enums::View2dType::SL_SCAN), QStringLiteral("---|BPL|Depth|SD|Angle|Beam|Peak|Delta"));
    EXPECT_EQ(headerTexts(enums::View2dType::A_SCAN), QStringLiteral("---|BPL|Depth|SD|Amplitude|Ref Ampl|Ref dB|ERS"));
    EXPECT_EQ(headerTexts(enums::View2dType::C_SCAN),
              QStringLiteral("---|SD|Scan Axis|Scan Frame|Index Axis|Amplitude"));
    EXPECT_EQ(headerTexts(enums::View2dType::ENCODED_END),
              QStringLiteral("---|Depth|Scan Axis|Scan Frame|Index Axis|Amplitude"));
    EXPECT_EQ(headerTexts(enums::View2dType::SCROLLING_D_SCAN),
              QStringLiteral("---|BPL|Depth|SD|Scan Axis|Scan Frame|Index Axis|Angle|Amplitude"));
    EXPECT_EQ(headerTexts(enums::View2dType::TOFD),
              QStringLiteral("---|BPL|Depth|SD|Scan Axis|Scan Frame|Index Axis|Peak"));
    // These two types have no measurement columns at all, and the caption test expects no caption
    // for them either.
    EXPECT_FALSE(maker.measureColumns.contains(enums::View2dType::CUMUL_FRAME));
    EXPECT_FALSE(maker.measureColumns.contains(enums::View2dType::B_SCAN_CORRECTED));
    // The columns of a row depend on the cursor's type and can be fewer than the header's: a box
    // fills 6 where this view has 8 headers.
    EXPECT_EQ(maker.measureColumns.value(enums::View2dType::SL_SCAN).rowColumns.value(enums::CursorType::BOX).size(),
              6);
    EXPECT_EQ(
        maker.measureColumns.value(enums::View2dType::TOFD).rowColumns.value(enums::CursorType::HYPERBOLIC).size(), 8);
    // Some cursor types have no row columns on a view, as a gate on a C-scan.
    EXPECT_FALSE(maker.measureColumns.value(enums::View2dType::C_SCAN).rowColumns.contains(enums::CursorType::GATE));
}

TEST_F(ReportViewTablesTest, rowLabelsOfEachKindOfPoint)
{
    session::Cursor* gate = addCursor(QStringLiteral("gate1"), enums::CursorType::GATE, QStringLiteral("G1"));
    struct Case
    {
        // The point code picks the part of the cursor: 0 is the cursor itself, 1 and 3 read as its
        // top left corner, 2 and 4 as its bottom right, 5 as the peak and 6 as the flank. An
        // unknown code such as 7 gives the filler. The cases compare long and short form for codes
        // 0, 5 and 6.
        int point;
        bool longForm;
        const char* label;
    } cases[] = {
        {0, true, "Cursor G1 (G1)"},
        {0, false, "G1"},
        {1, true, "G1[Top, Left]"},
        {2, false, "G1[Bot, Right]"},
        {3, true, "G1[Top, Left]"},
        {4, true, "G1[Bot, Right]"},
        {5, true, "Cursor G1 (Peak)"},
        {5, false, "G1^"},
        {6, true, "Cursor G1 (Flank)"},
        {6, false, "G1/"},
        {7, true, "---"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HReportMaker::pointLabel(MeasureColumn{c.point, 0}, gate, c.longForm), QString::fromLatin1(c.label))
            << c.point << c.longForm;
    // The header depends on the point as well as the measure: measure 4 reads "Amplitude" for the
    // cursor itself but "Peak" for point 6.
    EXPECT_EQ(HReportMaker::measureHeader(MeasureColumn{0, 4}), QStringLiteral("Amplitude"));
    EXPECT_EQ(HReportMaker::measureHeader(MeasureColumn{6, 4}), QStringLiteral("Peak"));
    EXPECT_EQ(HReportMaker::measureHeader(MeasureColumn{0, 18}), QStringLiteral("---"));
    // Without a peak found, the peak has no measurement.
    EXPECT_EQ(HReportMaker::measureLeaf(MeasureColumn{5, 4}, gate), nullptr);
    // Measure 11 gives no leaf for the cursor itself, so callers of measureLeaf have to expect
    // null.
    EXPECT_EQ(HReportMaker::measureLeaf(MeasureColumn{0, 11}, gate), nullptr);
}

TEST_F(ReportViewTablesTest, shortColumnsArePaddedWithTheFiller)
{
    // The longest column sets the height: with lengths 2, 1 and 0 the second gets one filler and
    // the third two. The filler's spaces are part of the text compared.
    QList<QStringList> table{{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c")}, {}};
    EXPECT_TRUE(HReportMaker::padColumns(&table));
    EXPECT_EQ(table.at(1), (QStringList{QStringLiteral("c"), QStringLiteral("    ---   ")}));
    EXPECT_EQ(table.at(2), (QStringList{QStringLiteral("    ---   "), QStringLiteral("    ---   ")}));
    QList<QStringList> empty;
    // A table without columns counts as padded and stays empty.
    EXPECT_TRUE(HReportMaker::padColumns(&empty));
    EXPECT_TRUE(empty.isEmpty());
}

TEST_F(ReportViewTablesTest, aDeltaPairIsTwoCursorsOfOneFamilyExtractorsLeftOut)
{
    addView(QStringLiteral("v1"), enums::View2dType::B_SCAN);
    addCursor(QStringLiteral("a"), enums::CursorType::CARTESIAN, QStringLiteral("A"));
    addCursor(QStringLiteral("h"), enums::CursorType::HYPERBOLIC, QStringLiteral("H"));
    addCursor(QStringLiteral("e"), enums::CursorType::CARTESIAN_EXTRACTOR, QStringLiteral("E"), true);
    addCursor(QStringLiteral("g"), enums::CursorType::ANGULAR, QStringLiteral("N"));
    HReportMaker maker(fileId(), QString());
    const int type = enums::View2dType::B_SCAN;
    // A Cartesian and a hyperbolic cursor belong to one family and so make a pair.
    EXPECT_TRUE(maker.hasDeltaPair(entry(QStringLiteral("v1"), type, 0, {"a", "h"})));
    // The extractor is dropped before counting, which leaves "a" and "h".
    EXPECT_TRUE(maker.hasDeltaPair(entry(QStringLiteral("v1"), type, 0, {"a", "e", "h"})));
    // Dropping the extractor leaves one cursor, which is no pair.
    EXPECT_FALSE(maker.hasDeltaPair(entry(QStringLiteral("v1"), type, 0, {"a", "e"})));
    // Three cursors remain, none of them an extractor, so there is no pair.
    EXPECT_FALSE(maker.hasDeltaPair(entry(QStringLiteral("v1"), type, 0, {"a", "h", "g"})));
    EXPECT_FALSE(maker.hasDeltaPair(entry(QStringLiteral("v1"), type, 0, {"a"})));
}

TEST_F(ReportViewTablesTest, deltaRowsSubtractPairsAndAnExtractorIsNeverFirst)
{
    addView(QStringLiteral("v1"), enums::View2dType::B_SCAN);
    addCursor(QStringLiteral("a"), enums::CursorType::CARTESIAN, QStringLiteral("A"));
    addCursor(QStringLiteral("b"), enums::CursorType::CARTESIAN, QStringLiteral("B"));
    addCursor(QStringLiteral("e"), enums::CursorType::CARTESIAN_EXTRACTOR, QStringLiteral("E"), true);
    HReportMaker maker(fileId(), QString());
    // Header and delta rows must use the same set, or a difference would land under the wrong
    // header.
    const MeasureColumnSet& set = maker.measureColumns[enums::View2dType::B_SCAN];
    // Returns the labels of the delta rows: the first column without its header. The loop also
    // checks that each row put a cell in every column, since columns of different lengths would
    // shift the rows below.
    const auto deltaLabels = [&](const QStringList& cursors) {
        const ReportViewEntry e = entry(QStringLiteral("v1"), enums::View2dType::B_SCAN, 0, cursors);
        QList<QStringList> table;
        maker.addTableHeader(&table, e, set.headerColumns);
        maker.addDeltaRows(&table, e, set);
        for (const QStringList& column : table)
            EXPECT_EQ(column.size(), table.first().size());
        return table.isEmpty() ? QStringList() : table.first().mid(1);
    };
    EXPECT_EQ(deltaLabels({"a", "b"}), QStringList{QStringLiteral("Delta (A-B)")});
    // The pair is not turned round: "e" comes first in the entry and is an extractor, so no row is
    // made.
    EXPECT_EQ(deltaLabels({"e", "a"}), QStringList());
    EXPECT_EQ(deltaLabels({"a", "e"}), QStringList{QStringLiteral("Delta (A-E)")});
    // Pairs follow the entry's order, each cursor with those after it: A-B, A-E, then B-E. The
    // extractor may come second, as it does twice here.
    EXPECT_EQ(deltaLabels({"a", "b", "e"}), (QStringList{QStringLiteral("Delta (A-B)"), QStringLiteral("Delta (A-E)"),
                                                         QStringLiteral("Delta (B-E)")}));

    // Each cell is A - B in A's decimals and unit, or "N/A" where a value is missing.
    const ReportViewEntry e = entry(QStringLiteral("v1"), enums::View2dType::B_SCAN, 0, {"a", "b"});
    QList<QStringList> table;
    maker.addTableHeader(&table, e, set.headerColumns);
    maker.addDeltaRows(&table, e, set);
    param::Transaction guard;
    auto* a = static_cast<session::Cursor*>(session().cursors.findChild(QStringLiteral("a")));
    auto* b = static_cast<session::Cursor*>(session().cursors.findChild(QStringLiteral("b")));
    int checked = 0;
    // The row columns of a cursor type are a list of their own, so each one is matched to its
    // header by measure code and not by position.
    for (const MeasureColumn& column : set.rowColumns.value(enums::CursorType::CARTESIAN)) {
        int i = -1;
        for (int h = 0; h < set.headerColumns.size() && i < 0; ++h)
            if (set.headerColumns.at(h).measure == column.measure)
                i = h;
        // Measure 0 is the label column, which holds "Delta (A-B)" and no number. Measures without
        // a header have no column to check.
        if (column.measure == 0 || i < 0)
            continue;
        ++checked;
        param::Leaf* aLeaf = HReportMaker::measureLeaf(column, a);
        param::Leaf* bLeaf = HReportMaker::measureLeaf(column, b);
        bool aNumber = false;
        bool bNumber = false;
        // A missing leaf and a text that isn't a number both leave the flag false, which leads to
        // "N/A". A true flag also means that the leaf exists, so its decimals and unit can be read
        // below.
        const double aValue = aLeaf ? aLeaf->toString().toDouble(&aNumber) : 0;
        const double bValue = bLeaf ? bLeaf->toString().toDouble(&bNumber) : 0;
        const QString expected = aNumber && bNumber ? QString::number(aValue - bValue, 'f', aLeaf->decimals()) +
                                                          QLatin1Char(' ') + datatype::unitSymbol(aLeaf->unit(), false)
                                                    : QStringLiteral("N/A");
        // Index 0 is the header and index 1 the one row that the pair gives.
        EXPECT_EQ(table.at(i).value(1), expected) << qPrintable(table.at(i).first());
    }
    // Keeps the loop from passing by skipping: eight measures must really have been compared.
    EXPECT_EQ(checked, 8);
}

TEST_F(ReportViewTablesTest, columnsTheSetUpCannotGiveAreRemoved)
{
    addView(QStringLiteral("b"), enums::View2dType::B_SCAN);
    addView(QStringLiteral("a"), enums::View2dType::A_SCAN);
    HReportMaker maker(fileId(), QString());
    const ReportViewEntry bscan = entry(QStringLiteral("b"), enums::View2dType::B_SCAN);
    // One maker serves all three set-ups, so it has to read the encoding afresh each time its
    // columns are asked for.
    setEncoding(enums::Encoder::Setup::TIME_BASED);
    QStringList list = headers(maker, bscan);
    EXPECT_TRUE(list.contains(QStringLiteral("Scan Frame")));
    EXPECT_FALSE(list.contains(QStringLiteral("Scan Axis")));
    EXPECT_FALSE(list.contains(QStringLiteral("Index Axis")));
    // Position replaces time: the frame column goes and the scan axis comes, while the index axis
    // waits for a second encoder.
    setEncoding(enums::Encoder::Setup::SCAN_AXIS_ONLY);
    list = headers(maker, bscan);
    EXPECT_FALSE(list.contains(QStringLiteral("Scan Frame")));
    EXPECT_TRUE(list.contains(QStringLiteral("Scan Axis")));
    EXPECT_FALSE(list.contains(QStringLiteral("Index Axis")));
    setEncoding(enums::Encoder::Setup::SCAN_AND_INDEX_AXES);
    list = headers(maker, bscan);
    EXPECT_FALSE(list.contains(QStringLiteral("Scan Frame")));
    EXPECT_TRUE(list.contains(QStringLiteral("Scan Axis")));
    EXPECT_TRUE(list.contains(QStringLiteral("Index Axis")));
    // The first header is the caption of the view, in place of the "---" that the column set
    // holds.
    EXPECT_EQ(list.first(), QStringLiteral("S1 B-Scan"));
    // The sample's scan has no DGS, DAC or TCG curves.
    list = headers(maker, entry(QStringLiteral("a"), enums::View2dType::A_SCAN));
    // Of the eight A-scan columns the three reference columns, "Ref Ampl", "Ref dB" and "ERS", are
    // gone.
    EXPECT_EQ(list.join(QLatin1Char('|')), QStringLiteral("S1 A-Scan|BPL|Depth|SD|Amplitude"));
    // A missing view keeps every column.
    EXPECT_EQ(headers(maker, entry(QStringLiteral("gone"), enums::View2dType::A_SCAN)).size(), 8);
}

TEST_F(ReportViewTablesTest, annotationColumnsFollowThePreferencesInTheirOrder)
{
    // The preferences hang on the System instance and not on the sample file, so a change would
    // outlast this test. Their values are therefore saved here and put back at the end.
    auto* prefs = dynamic_cast<config::Prefs*>(param::System::instance()->findChild(QStringLiteral("prefs")));
    ASSERT_NE(prefs, nullptr);
    QList<param::Leaf*> all;
    QList<bool> saved;
    {
        param::Transaction guard;
        // A std::function because the lambda calls itself. It gathers the leaves at any depth
        // below the annotation preferences.
        std::function<void(param::Param*)> collect = [&](param::Param* p) {
            if (auto* leaf = dynamic_cast<param::Leaf*>(p))
                all.append(leaf);
            for (param::Param* child : p->children())
                collect(child);
        };
        collect(&prefs->annotationPrefs);
        for (param::Leaf* leaf : all) {
            // Saved before the leaf is switched off, at the same index as its leaf in the other
            // list, which the restoring loop relies on.
            saved.append(leaf->value().toBool());
            leaf->setValue(false);
        }
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    QList<AnnotationColumn> columns;
    HReportMaker::buildAnnotationColumns(&columns);
    // The name column depends on no preference and is left when all of them are off.
    ASSERT_EQ(columns.size(), 1);
    EXPECT_EQ(columns.first().header, QStringLiteral("Name"));
    {
        param::Transaction guard;
        // Switched on in the reverse of the expected order: the zone area is set first but must
        // come after the general view, which shows that the columns follow the preferences and not
        // the order of the changes.
        static_cast<param::Leaf&>(prefs->annotationPrefs.defectZonePrefs.defectZoneAreaPref).setValue(QVariant(true));
        static_cast<param::Leaf&>(prefs->annotationPrefs.generalPrefs.generalViewPref).setValue(QVariant(true));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Emptied first, so that the three columns are the name and the two preferences just switched
    // on.
    columns.clear();
    HReportMaker::buildAnnotationColumns(&columns);
    ASSERT_EQ(columns.size(), 3);
    {
        param::Transaction guard;
        EXPECT_EQ(columns.at(1).header, prefs->annotationPrefs.generalPrefs.generalViewPref.uiNameLong());
        EXPECT_EQ(columns.at(1).group, prefs->annotationPrefs.generalPrefs.uiNameLong());
        EXPECT_EQ(columns.at(2).header, prefs->annotationPrefs.defectZonePrefs.defectZoneAreaPref.uiNameLong());
        EXPECT_EQ(columns.at(2).group, prefs->annotationPrefs.defectZonePrefs.uiNameLong());
    }
    // Only the name column gets cells. Padding must bring the two others from none up to its two.
    columns[0].cells = QStringList{QStringLiteral("a1"), QStringLiteral("a2")};
    EXPECT_TRUE(HReportMaker::padAnnotationColumns(&columns));
    EXPECT_EQ(columns.at(2).cells, (QStringList{QStringLiteral("    ---   "), QStringLiteral("    ---   ")}));
    // Puts the saved values back, pair by pair, and commits them for whatever runs next in this
    // process.
    param::Transaction guard;
    for (int i = 0; i < all.size(); ++i)
        all.at(i)->setValue(saved.at(i));
    guard.validateAndCommitOrCancel();
}

// The measurement table of the entries, drawn on a page, as its words read.
QString measurementText(const QString& fileId, const QList<ReportViewEntry>& entries, int* height = nullptr)
{
    // The cursors and views must already be committed to the session of the file named here, as
    // the report looks them up again by name.
    PaintedReport report(fileId);
    // No drawn table has a negative height, so -7 coming back tells a caller that the drawing left
    // the height untouched.
    int drawn = -7;
    report.paint([&](HReportMaker& maker) {
        // The table gets 0.6275 of the page's width, the same share beyond which the page break
        // test looks for the scan summary.
        maker.drawCursorMeasurements(entries, int(0.6275 * maker.pageWidth()), &drawn, 0, 100);
    });
    if (height)
        *height = drawn;
    // One line for each row of page 1, so that tests can pin a row down with the line breaks
    // around it.
    return pageLines(report.words, 1).join(QLatin1Char('\n'));
}

// A cell as the page shows it, the leaf's display name followed by its contents. The owner must
// have a leaf of that name, since the result of the cast is used unchecked.
QString namedCell(param::Param* owner, const char* name)
{
    auto* leaf = dynamic_cast<param::Leaf*>(owner->findChild(QLatin1String(name)))->uiLeaf();
    return leaf->uiNameMedium() + QLatin1Char(' ') + leaf->contentsString();
}

TEST_F(ReportViewTablesTest, measurementRowsOfLikeCursorsOnASectorialViewEndInTheirDifference)
{
    addView(QStringLiteral("v1"), enums::View2dType::SL_SCAN);
    session::Cursor* c1 = addCursor(QStringLiteral("c1"), enums::CursorType::CARTESIAN, QStringLiteral("C1"));
    addCursor(QStringLiteral("c2"), enums::CursorType::CARTESIAN, QStringLiteral("C2"));
    addCursor(QStringLiteral("c3"), enums::CursorType::CARTESIAN, QStringLiteral("C3"));
    addCursor(QStringLiteral("box"), enums::CursorType::BOX, QStringLiteral("B1"));
    const int type = enums::View2dType::SL_SCAN;
    QString c1Cells;
    {
        param::Transaction guard;
        session::CursorPos* p = c1->points().at(0);
        auto* angle = dynamic_cast<param::Leaf*>(p->findChild(QStringLiteral("angle")))->uiLeaf();
        // The cells in the order of the row: path, depth, then distance, each with its name, and
        // last the angle's value without a name. The user positions lie one level down, in
        // userPos.
        c1Cells = namedCell(p, "metalPath") + QLatin1Char(' ') + namedCell(&p->userPos, "zUser") + QLatin1Char(' ') +
                  namedCell(&p->userPos, "xUser") + QLatin1Char(' ') + angle->contentsString();
    }
    // The box is there to be ignored: it gets no row and doesn't keep the two Cartesian cursors
    // from being a pair.
    const QString pair = measurementText(fileId(), {entry(QStringLiteral("v1"), type, 1, {"c1", "c2", "box"})});
    EXPECT_TRUE(pair.startsWith(QStringLiteral("Scan / Cursor Value1 Value2 Value3 Value4\n"))) << qPrintable(pair);
    EXPECT_TRUE(pair.contains(QStringLiteral("\n1: S1 S-Scan/C1 ") + c1Cells + QLatin1Char('\n'))) << qPrintable(pair);
    // indexOf gives -1 for a missing row, so the checks below ask for both rows to exist and for
    // the difference to follow the second cursor.
    const int second = int(pair.indexOf(QStringLiteral("S-Scan/C2 ")));
    const int difference = int(pair.indexOf(QStringLiteral("S-Scan/(C1-C2) ")));
    EXPECT_GT(second, 0);
    EXPECT_GT(difference, second);
    EXPECT_TRUE(pair.mid(difference).contains(QStringLiteral(" Cross ")));
    EXPECT_FALSE(pair.contains(QStringLiteral("/B1")));
    // A third like cursor makes no pair.
    const QString three = measurementText(fileId(), {entry(QStringLiteral("v1"), type, 1, {"c1", "c2", "c3"})});
    EXPECT_TRUE(three.contains(QStringLiteral("S-Scan/C3 ")));
    EXPECT_FALSE(three.contains(QStringLiteral("(C1-C2)")));
}

TEST_F(ReportViewTablesTest, aGateWithoutEchoReadsNotAvailableAndAFreehandCursorItsLengthPlaceAndExtent)
{
    addView(QStringLiteral("a"), enums::View2dType::A_SCAN);
    addView(QStringLiteral("c"), enums::View2dType::C_SCAN);
    // Nothing sets peakFound on this gate, which is why its four cells are expected to read "N/A".
    addCursor(QStringLiteral("g1"), enums::CursorType::GATE, QStringLiteral("G1"));
    session::Cursor* f1 = addCursor(QStringLiteral("f1"), enums::CursorType::FREEHAND, QStringLiteral("F1"));
    QString length;
    {
        param::Transaction guard;
        // A freehand cursor starts with one point, and its extent needs two. The new point is
        // committed here before a second transaction counts the points and reads the length.
        f1->point.addNewItem();
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        param::Transaction guard;
        ASSERT_EQ(f1->points().size(), 2);
        length = dynamic_cast<param::Leaf*>(report::uiParam(&f1->abs3dLength))->contentsString();
    }
    // The freehand entry goes last because the pattern below is tied to the end of the text.
    const QString text = measurementText(fileId(), {entry(QStringLiteral("a"), enums::View2dType::A_SCAN, 2, {"g1"}),
                                                    entry(QStringLiteral("c"), enums::View2dType::C_SCAN, 3, {"f1"})});
    EXPECT_TRUE(text.contains(QStringLiteral("\n2: S1 A-Scan/G1 N/A N/A N/A N/A\n"))) << qPrintable(text);
    const int freehand = int(text.indexOf(QStringLiteral("3: S1 C-Scan/F1 L: ") + length + QLatin1Char(' ')));
    ASSERT_GE(freehand, 0) << qPrintable(text);
    // Its own cells, not the C-scan's, and the vertical extent first.
    const QString row = text.mid(freehand);
    EXPECT_FALSE(row.contains(QStringLiteral("scanEncoderUser")));
    // Two decimal numbers, each with a unit, inside "DLT(...)" at the very end, as in "DLT(1.00
    // mm, 2.00 mm)".
    static const QRegularExpression extent(QStringLiteral("DLT\\(\\d+\\.\\d+ \\S+, \\d+\\.\\d+ \\S+\\)$"));
    EXPECT_TRUE(extent.match(row).hasMatch()) << qPrintable(row);
}

TEST_F(ReportViewTablesTest, entriesWithoutARowDrawNothingAndLeaveTheHeightAlone)
{
    addView(QStringLiteral("v1"), enums::View2dType::SL_SCAN);
    addView(QStringLiteral("noScan"), enums::View2dType::SL_SCAN, false);
    addCursor(QStringLiteral("box"), enums::CursorType::BOX, QStringLiteral("B1"));
    addCursor(QStringLiteral("c1"), enums::CursorType::CARTESIAN, QStringLiteral("C1"));
    // Starts at 0, so that reading -7 afterwards shows two things: the helper wrote it, and the
    // drawing didn't.
    int height = 0;
    EXPECT_TRUE(measurementText(fileId(), {}, &height).isEmpty());
    EXPECT_EQ(height, -7);
    // A box has columns on this view but gives no row in the measurement table, so an entry with
    // nothing else draws nothing, not even the header.
    EXPECT_TRUE(
        measurementText(fileId(), {entry(QStringLiteral("v1"), enums::View2dType::SL_SCAN, 0, {"box"})}, &height)
            .isEmpty());
    EXPECT_EQ(height, -7);
    // A view without a scan has no caption and gives no row.
    EXPECT_TRUE(
        measurementText(fileId(), {entry(QStringLiteral("noScan"), enums::View2dType::SL_SCAN, 0, {"c1"})}).isEmpty());
}

TEST_F(ReportViewTablesTest, aCursorGoneMeanwhileOrAOnePointFreehandFailsTheWholeReport)
{
    addView(QStringLiteral("v1"), enums::View2dType::SL_SCAN);
    addCursor(QStringLiteral("f1"), enums::CursorType::FREEHAND, QStringLiteral("F1"));
    // "gone" names no cursor at all; "f1" exists but still has its single starting point.
    for (const char* cursor : {"gone", "f1"}) {
        PaintedReport report(fileId());
        report.maker.setImages(QPixmap(), filled(40, 20, Qt::red), QPixmap(), QPixmap());
        report.maker.setContents({entry(QStringLiteral("v1"), enums::View2dType::SL_SCAN, 1, {cursor})}, nullptr,
                                 HReportMaker::CursorTables);
        // A row that can't be made stops the whole report instead of being left out. The painter
        // must have been ended and the folder left empty, hidden files included, so that no
        // partial report stays behind.
        EXPECT_FALSE(report.create()) << cursor;
        EXPECT_FALSE(report.maker.painter->isActive());
        EXPECT_TRUE(QDir(report.dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << cursor;
    }
}

TEST_F(ReportViewTablesTest, cursorListCellsReadTheirLeavesAndNotAvailableWhereNothingApplies)
{
    addView(QStringLiteral("a"), enums::View2dType::A_SCAN);
    session::Cursor* c1 = addCursor(QStringLiteral("c1"), enums::CursorType::CARTESIAN, QStringLiteral("C1"));
    session::Cursor* g1 = addCursor(QStringLiteral("g1"), enums::CursorType::GATE, QStringLiteral("G1"));
    session::Cursor* f1 = addCursor(QStringLiteral("f1"), enums::CursorType::FREEHAND, QStringLiteral("F1"));
    HReportMaker maker(fileId(), QString());
    // Held to the end of the test: the point is added and committed under it, and the cells are
    // read under it too.
    param::Transaction guard;
    // One point: no extent.
    EXPECT_EQ(maker.cursorCellText(MeasureColumn{0, 17}, f1), QStringLiteral("N/A"));
    // The second point gives the cursor an extent, so the same cell that read "N/A" above must now
    // hold two numbers.
    f1->point.addNewItem();
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
    EXPECT_EQ(maker.cursorCellText(MeasureColumn{0, 2}, c1),
              HReportMaker::measureLeaf(MeasureColumn{0, 2}, c1)->contentsString());
    // For a freehand cursor measure 1 holds its length, marked with "L: ".
    EXPECT_EQ(maker.cursorCellText(MeasureColumn{0, 1}, f1),
              QStringLiteral("L: ") + dynamic_cast<param::Leaf*>(report::uiParam(&f1->abs3dLength))->contentsString());
    // None of these measures applies to a Cartesian cursor, and the text must say so instead of
    // staying empty.
    for (int measure : {0, 11, 12, 13, 18})
        EXPECT_EQ(maker.cursorCellText(MeasureColumn{0, measure}, c1), QStringLiteral("N/A")) << measure;
    // No echo: no peak cells; the sample's scan has no DGS, DAC or TCG: no reference cells of the point either.
    EXPECT_EQ(maker.cursorCellText(MeasureColumn{5, 4}, g1), QStringLiteral("N/A"));
    // Measure 15 is asked of the gate itself, point 0, so the missing reference and not the
    // missing echo decides here.
    EXPECT_EQ(maker.cursorCellText(MeasureColumn{0, 15}, g1), QStringLiteral("N/A"));
    // The same two numbers as in the drawn measurement row, but without the "DLT(...)" around
    // them.
    static const QRegularExpression delta(QStringLiteral("^\\d+\\.\\d+ \\S+, \\d+\\.\\d+ \\S+$"));
    EXPECT_TRUE(delta.match(maker.cursorCellText(MeasureColumn{0, 17}, f1)).hasMatch())
        << qPrintable(maker.cursorCellText(MeasureColumn{0, 17}, f1));
    EXPECT_EQ(maker.cursorCellText(MeasureColumn{0, 17}, c1), QStringLiteral("N/A"));
}

TEST_F(ReportViewTablesTest, aMeasurementTableRunningOntoANewPageTakesTheScanSummariesUnderItsHeader)
{
    addView(QStringLiteral("v1"), enums::View2dType::SL_SCAN);
    QStringList names;
    // Twelve cursors of one type make no pair, so the table has twelve cursor rows and no
    // difference row.
    for (int i = 0; i < 12; ++i) {
        names << QStringLiteral("c%1").arg(i);
        addCursor(names.last(), enums::CursorType::ANGULAR, QStringLiteral("A%1").arg(i));
    }
    // The first pass leaves the cursor tables out and shows that the rest fits on one page. The
    // second adds them, so the new page is due to the table alone.
    for (const bool cursors : {false, true}) {
        PaintedReport report(fileId());
        // A sheet picture as tall as it may be leaves room for a few rows only under the summaries.
        report.maker.setImages(QPixmap(), filled(100, 400, Qt::red), QPixmap(), QPixmap());
        report.maker.setContents({entry(QStringLiteral("v1"), enums::View2dType::SL_SCAN, 1, names)}, nullptr,
                                 cursors ? HReportMaker::CursorTables : 0);
        ASSERT_TRUE(report.create());
        const int pages = pdfPageCount(report.path);
        // Looked up on the last page: "Value" heads the scan summary, while "Value1" is a word of
        // the measurement table's header.
        const PdfWord* scan = report.word(QStringLiteral("Value"), pages);
        ASSERT_TRUE(scan) << cursors;
        if (!cursors) {
            EXPECT_EQ(pages, 1);
            // On a single page the summary stands low, beneath the tall picture.
            EXPECT_GT(report.toY(scan->yMin), 475);
            continue;
        }
        ASSERT_EQ(pages, 2);
        const PdfWord* table = report.word(QStringLiteral("Value1"), 2);
        ASSERT_TRUE(table);
        // On the new page the two headers share one line at the top, with the summary to the right
        // of the table's width.
        EXPECT_NEAR(report.toY(scan->yMin), report.toY(table->yMin), 1);
        EXPECT_LT(report.toY(scan->yMin), 76 + 10);
        EXPECT_GT(report.toX(scan->xMin), 0.6275 * report.maker.pageWidth());
    }
}

TEST_F(ReportViewTablesTest, curveCursorsWithAnEchoReportTheirPeakByKindAndAnEncodedDScanOnlyFillers)
{
    addView(QStringLiteral("a"), enums::View2dType::A_SCAN);
    addView(QStringLiteral("d"), enums::View2dType::ENCODED_D_SCAN);
    struct Case
    {
        // The leaves expected in the second and third cell, which differ by kind of cursor. A null
        // name stands for a cell that holds the "---" filler.
        const char* name;
        enums::CursorType::E type;
        const char* second;
        const char* third;
    } cases[] = {{"G1", enums::CursorType::GATE, "zUser", "xUser"},
                 {"S1", enums::CursorType::DGS_CURSOR, "refAmplitude", "ers"},
                 {"D1", enums::CursorType::DAC_CURSOR, nullptr, "refAmplitude"}};
    QStringList names;
    QStringList expected;
    for (const Case& c : cases) {
        session::Cursor* cursor = addCursor(QString::fromLatin1(c.name).toLower(), c.type, QLatin1String(c.name));
        names << cursor->objectName();
        param::Transaction guard;
        // Set by hand in place of a real echo. Without it the row would read "N/A" in all four
        // cells.
        static_cast<param::Leaf&>(cursor->peakFound).setValue(QVariant(true));
        guard.validateAndCommitOrCancel();
        session::Peak* peak = &cursor->peak;
        const auto cell = [&](const char* name) {
            if (!name)
                return QStringLiteral("---");
            // Tells the owner by the second letter: "zUser" and "xUser" have a "U" there and lie
            // in userPos, while "metalPath", "refAmplitude" and "ers" belong to the peak itself.
            param::Param* owner = name[1] == 'U' ? static_cast<param::Param*>(&peak->userPos) : peak;
            return namedCell(owner, name);
        };
        auto* amplitude = dynamic_cast<param::Leaf*>(peak->findChild(QStringLiteral("amplitude")))->uiLeaf();
        // Each row opens with the path and ends with the amplitude under the name "Peak"; the two
        // cells between them come from the case.
        expected << QStringLiteral("2: S1 A-Scan/") + QLatin1String(c.name) + QLatin1Char(' ') + cell("metalPath") +
                        QLatin1Char(' ') + cell(c.second) + QLatin1Char(' ') + cell(c.third) +
                        QStringLiteral(" Peak ") + amplitude->contentsString();
    }
    // Added after the names were gathered, so this cursor belongs to the D-scan entry alone.
    addCursor(QStringLiteral("k1"), enums::CursorType::CARTESIAN, QStringLiteral("K1"));
    const QStringList lines =
        measurementText(fileId(), {entry(QStringLiteral("a"), enums::View2dType::A_SCAN, 2, names),
                                   entry(QStringLiteral("d"), enums::View2dType::ENCODED_D_SCAN, 4, {"k1"})})
            .split(QLatin1Char('\n'));
    // Whole lines are compared, so an extra or missing cell fails as well.
    for (const QString& row : expected)
        EXPECT_TRUE(lines.contains(row)) << qPrintable(row) << " in " << qPrintable(lines.join(QLatin1Char('|')));
    // The view type is ENCODED_D_SCAN while the caption reads "B-Scan". The cells are fillers and
    // not "N/A".
    EXPECT_TRUE(lines.contains(QStringLiteral("4: S1 B-Scan/K1 --- --- --- ---")))
        << qPrintable(lines.join(QLatin1Char('|')));
}

} // namespace

// On the merged C-scan, which spreads each line's beams over the exits' span, a cursor's row reads across the index
// where the picture places its beam, in the cursor table and the measurement table alike, and the difference row
// of two cursors their rows' difference: a line's first and last beams lie the exits' span apart.
TEST_F(ReportViewTablesTest, onAMergedCScanTheRowsAcrossTheIndexReadWhereThePictureSpreadsTheBeams)
{
    addView(QStringLiteral("m"), enums::View2dType::MERGED_C_SCAN);
    session::Cursor* a = addCursor(QStringLiteral("a"), enums::CursorType::CARTESIAN, QStringLiteral("A"));
    session::Cursor* b = addCursor(QStringLiteral("b"), enums::CursorType::CARTESIAN, QStringLiteral("B"));
    double span = 0.0;
    int beams = 0;
    {
        // Both the view's.
        param::Transaction guard;
        // Each cursor is tied to the merged view by name, so the view has to be added first.
        a->ownerView.setValue(QStringLiteral("m"));
        b->ownerView.setValue(QStringLiteral("m"));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        param::Transaction guard;
        const auto& scan = *static_cast<config::Scan*>(open.file->config().scans()[0u]);
        const QVector<config::Scan::InterExitPoint> exits = scan.interExitPointList.get();
        ASSERT_FALSE(exits.isEmpty());
        beams = exits.size();
        // The distance between the outermost exits, by which the first and last beam should lie
        // apart.
        span = config::Scan::InterExitPointList::maxExitX(exits) - config::Scan::InterExitPointList::minExitX(exits);
        // The two positions differ in the beam alone: the first cursor sits on beam 0, the second
        // on the last, beams - 1.
        a->points().first()->calculateFromUTPos(10, 0);
        b->points().first()->calculateFromUTPos(10, beams - 1);
    }
    // With a single beam both cursors would sit on the same one and there would be no distance to
    // compare.
    ASSERT_GT(beams, 1);
    ASSERT_GT(span, 1.0) << "the test needs the exits apart";
    const int type = enums::View2dType::MERGED_C_SCAN;
    HReportMaker maker(fileId(), QString());
    // Takes the number before the first space, so "12.50 mm" gives 12.5. A text such as "N/A"
    // becomes NaN, which makes the comparisons fail where 0 might slip through.
    const auto number = [](const QString& text) {
        bool ok = false;
        const double value = text.section(QLatin1Char(' '), 0, 0).toDouble(&ok);
        return ok ? value : std::nan("");
    };
    // The view type is passed along because the spread across the index belongs to this kind of
    // view. Measure 3 is the position across the index.
    const QString rowA = maker.cursorCellText(MeasureColumn{0, 3}, a, type);
    const QString rowB = maker.cursorCellText(MeasureColumn{0, 3}, b, type);
    // Each rounded to the hundredth.
    EXPECT_NEAR(std::abs(number(rowA) - number(rowB)), span, 0.0101) << qPrintable(rowA) << " and " << qPrintable(rowB);

    const MeasureColumnSet& set = maker.measureColumns[type];
    const ReportViewEntry e = entry(QStringLiteral("m"), type, 1, {"a", "b"});
    QList<QStringList> table;
    maker.addTableHeader(&table, e, set.headerColumns);
    maker.addDeltaRows(&table, e, set);
    int across = -1;
    // Finds the index column by its measure. No columns are removed from this table, so the
    // position in the header list is also the position in the table.
    for (int h = 0; h < set.headerColumns.size(); ++h)
        if (set.headerColumns.at(h).measure == 3)
            across = h;
    ASSERT_GE(across, 0);
    ASSERT_LT(across, table.size());
    // Signed, unlike the check above: the difference row must be A minus B and not merely as far
    // apart.
    EXPECT_NEAR(number(table.at(across).value(1)), number(rowA) - number(rowB), 0.0101)
        << qPrintable(table.at(across).value(1));

    const QString measured = measurementText(fileId(), {e});
    // The drawn table is the third place to agree with the cursor cell. The space after "A" keeps
    // the search to that cursor's own row.
    const int row = int(measured.indexOf(QStringLiteral("Merged C-Scan/A ")));
    ASSERT_GE(row, 0) << qPrintable(measured);
    // Cut at the end of the line, as the rows of B and of the difference follow and could hold the
    // same number.
    const QString line = measured.mid(row, measured.indexOf(QLatin1Char('\n'), row) - row);
    // The spaces on both sides keep a longer number from matching: "12.50" must not be found
    // within "112.50".
    EXPECT_TRUE(line.contains(QLatin1Char(' ') + rowA.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ')))
        << qPrintable(rowA) << " in " << qPrintable(line);
}
