/*
 * Checks the label and value texts of the rows that HReportMaker builds for the report's sections,
 * mostly from a loaded sample file. A maker first collects the scans and probes; its table methods
 * then return tables, which texts() turns into plain strings and deletes. Where a test needs
 * another configuration, it changes the open file inside a Transaction and builds its maker after
 * that block has ended. The last tests need no file and call rowTexts and addRow directly with
 * small parameters made for the purpose.
 */
#include "hreports/hreportmaker/HReportMaker.h"

#include "hreports/hreportmaker/ReportTestKit.h"
#include "config/Config.h"
#include "config/inspection/EncodersConfig.h"
#include "config/part/Part.h"
#include "config/probe/ProbeList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/Transaction.h"
#include "param/leaf/Leaf.h"
#include "support/ErrorLog.h"

#include <QRegularExpression>
#include <QStringList>

#include <memory>

using namespace zor::report::test;

namespace {

// Holds copies of the texts, so it stays usable after the table it came from is gone.
struct RowText
{
    QString label;
    QString values;
};

// The rows as the report shows them; the table is deleted.
QList<RowText> texts(ReportTable* table)
{
    // Takes ownership at once, so the table is freed however the function is left. The caller must
    // hand over a table that is not null and must not use it afterwards.
    std::unique_ptr<ReportTable> owned(table);
    QList<RowText> rows;
    for (const ReportRow& row : *table) {
        RowText text;
        HReportMaker::rowTexts(row, &text.values, &text.label);
        rows.append(text);
    }
    return rows;
}

// Keeps the order of the rows, so a position found in the labels is also the position of the row
// in the list they came from.
QStringList labels(const QList<RowText>& rows)
{
    QStringList list;
    for (const RowText& row : rows)
        list.append(row.label);
    return list;
}

class ReportSectionsTest : public SampleFixture
{
protected:
    // Refers to the open file's own configuration, not to a copy: what a test sets here is what a
    // maker for the same file id reads.
    zor::config::Config& config() const { return open.file->config(); }

    std::unique_ptr<HReportMaker> collected(const QString& scan = QString())
    {
        // Building a maker does not collect anything yet; the lists and flags are filled by the
        // call below. EXPECT is used because an ASSERT cannot stand in a function that returns a
        // value.
        auto maker = std::make_unique<HReportMaker>(fileId(), scan);
        EXPECT_TRUE(maker->collectScansAndProbes());
        return maker;
    }
};

TEST_F(ReportSectionsTest, theSampleReportsItsOneScanAndProbeAndItsEncoding)
{
    auto maker = collected();
    EXPECT_EQ(maker->scanNames, QStringList{QStringLiteral("scan1")});
    EXPECT_EQ(maker->probeNames, QStringList{QStringLiteral("probe1")});
    EXPECT_TRUE(maker->hasPhasedArrayScan);
    EXPECT_FALSE(maker->hasConventionalScan);
    EXPECT_TRUE(maker->isEncoded);
    // Opened only after the collection, for reading the user state, and so never committed.
    zor::param::Transaction guard;
    EXPECT_EQ(maker->userState, int(config().userState().get().value()));
}

TEST_F(ReportSectionsTest, aGivenScanLeavesBothKindFlagsOffAndItsVoltageRowsOut)
{
    auto maker = collected(QStringLiteral("scan1"));
    EXPECT_EQ(maker->scanNames, QStringList{QStringLiteral("scan1")});
    EXPECT_EQ(maker->probeNames, QStringList{QStringLiteral("probe1")});
    // The same scan sets the phased-array flag when the maker finds it by itself. Given by name,
    // it still fills the two name lists, but neither flag.
    EXPECT_FALSE(maker->hasPhasedArrayScan);
    EXPECT_FALSE(maker->hasConventionalScan);
    for (const RowText& row : texts(maker->inspectionTable()))
        EXPECT_FALSE(row.label.startsWith(QStringLiteral("Voltage"))) << qPrintable(row.label);
}

TEST_F(ReportSectionsTest, probesComeOutInTheOrderOfTheirIndexes)
{
    QString second;
    {
        // The block ends the transaction before the maker collects, so the collection does not run
        // inside it.
        zor::param::Transaction guard;
        zor::param::Param* probe = config().probes().addNewItem();
        ASSERT_NE(probe, nullptr);
        second = probe->objectName();
        auto* tx = static_cast<zor::param::Leaf*>((*(*static_cast<zor::param::Param*>(
            &config().scans()))[QStringLiteral("scan1")])[QStringLiteral("probeNameTx")]);
        zor::param::Param* scan = (*static_cast<zor::param::Param*>(&config().scans()))[QStringLiteral("scan1")];
        // Pitch-catch is switched on before the receiving probe is set, so that the scan can name
        // two different probes.
        static_cast<zor::param::Leaf*>((*scan)[QStringLiteral("pitchCatch")])->setValue(true);
        auto* rx = static_cast<zor::param::Leaf*>((*scan)[QStringLiteral("probeNameRx")]);
        // The new probe sends and probe1 receives. Taken in the order of the scan's sender and
        // receiver, the list would be the new probe and then probe1; the test expects the reverse,
        // which is the order of the indexes.
        tx->setValue(second);
        rx->setValue(QStringLiteral("probe1"));
        // Reading the values back makes sure that the leaves accepted them; otherwise the scan
        // might name only one probe and the order would show nothing.
        ASSERT_EQ(tx->value().toString(), second);
        ASSERT_EQ(rx->value().toString(), QStringLiteral("probe1"));
    }
    auto maker = collected();
    EXPECT_EQ(maker->probeNames, (QStringList{QStringLiteral("probe1"), second}));
}

TEST_F(ReportSectionsTest, anUnknownFileStopsTheCollectionWithFalse)
{
    // Built directly, because collected() expects the collection to succeed.
    HReportMaker maker(QStringLiteral("noSuchFile"), QString());
    EXPECT_FALSE(maker.collectScansAndProbes());
    EXPECT_TRUE(maker.scanNames.isEmpty());
    EXPECT_TRUE(maker.probeNames.isEmpty());
}

TEST_F(ReportSectionsTest, headBoxesOfTheSampleListTheProbeAndWedgeByNumber)
{
    auto maker = collected();
    const QList<RowText> inspection = texts(maker->inspectionSummaryTable());
    EXPECT_TRUE(labels(inspection).contains(QStringLiteral("Probe 1 [Freq, Model]")))
        << qPrintable(labels(inspection).join('|'));
    EXPECT_TRUE(labels(inspection).contains(QStringLiteral("Wedge 1 [Velo, Model]")));
    // indexOf gives -1 for a missing label, which would pass as smaller. The two checks above rule
    // that out, so this one compares real positions.
    EXPECT_LT(labels(inspection).indexOf(QStringLiteral("Probe 1 [Freq, Model]")),
              labels(inspection).indexOf(QStringLiteral("Wedge 1 [Velo, Model]")));
    const QList<RowText> part = texts(maker->partSummaryTable());
    // An ASSERT, because last() must not be called on an empty list.
    ASSERT_FALSE(part.isEmpty());
    EXPECT_EQ(part.last().label, QStringLiteral("Weld"));
    EXPECT_EQ(part.last().values, QStringLiteral("None"));
    EXPECT_TRUE(labels(part).contains(QStringLiteral("Velocity [LW/SW]")));
}

TEST_F(ReportSectionsTest, probeWedgeAndGeometrySectionsOfTheSample)
{
    auto maker = collected();
    // Filled by each table method that takes it, so it has to be checked before the next call
    // replaces it.
    QString title;
    const QList<RowText> probe = texts(maker->probeTable(QStringLiteral("probe1"), title));
    EXPECT_TRUE(title.startsWith(QStringLiteral("Probe "))) << qPrintable(title);
    ASSERT_GE(probe.size(), 7);
    EXPECT_EQ(probe.first().values, QStringLiteral("Phased-Array 1D"));
    EXPECT_TRUE(labels(probe).contains(QStringLiteral("Element Layout")));
    const QList<RowText> wedge = texts(maker->wedgeTable(QStringLiteral("probe1"), title));
    EXPECT_TRUE(title.startsWith(QStringLiteral("Wedge "))) << qPrintable(title);
    ASSERT_FALSE(wedge.isEmpty());
    EXPECT_EQ(wedge.first().values, QStringLiteral("Angular"));
    EXPECT_TRUE(labels(wedge).contains(QStringLiteral("Cut Angle")));
    // No master probe: three rows for the probe, three for the encoding area.
    const QList<RowText> geometry = texts(maker->geometryTable());
    EXPECT_EQ(geometry.size(), 6);
    EXPECT_TRUE(geometry.last().label.startsWith(QStringLiteral("Encoder Area")));
}

TEST_F(ReportSectionsTest, withoutProbesTheGeometryHasOnlyTheEncodingArea)
{
    // The collection is left out on purpose: the maker knows no probe, and the three probe rows of
    // the geometry disappear while the three of the encoding area stay.
    HReportMaker maker(fileId(), QString());
    const QList<RowText> geometry = texts(maker.geometryTable());
    EXPECT_EQ(geometry.size(), 3);
    const QList<RowText> inspection = texts(maker.inspectionSummaryTable());
    for (const RowText& row : inspection)
        EXPECT_FALSE(row.label.startsWith(QStringLiteral("Probe"))) << qPrintable(row.label);
}

TEST_F(ReportSectionsTest, sectorialScanBoxAndSectionByKind)
{
    auto maker = collected();
    QString title;
    const QList<RowText> box = texts(maker->scanSummaryTable(QStringLiteral("scan1"), title));
    EXPECT_TRUE(title.startsWith(QStringLiteral("Scan "))) << qPrintable(title);
    const QStringList boxLabels = labels(box);
    EXPECT_EQ(boxLabels.first(), QStringLiteral("Signal Processing*"));
    EXPECT_TRUE(boxLabels.contains(QStringLiteral("Focal [Type, Dist]")));
    EXPECT_TRUE(boxLabels.contains(QStringLiteral("Start/Stop Angle")));
    // Two parameters share this row, and their texts are joined by a comma and a blank.
    EXPECT_EQ(box.at(boxLabels.indexOf(QStringLiteral("Gain , Ref"))).values, QStringLiteral("10.0 dB, 10.0 dB"));
    const QList<RowText> section = texts(maker->scanTable(QStringLiteral("scan1"), title));
    const QStringList sectionLabels = labels(section);
    EXPECT_EQ(section.first().values, QStringLiteral("Sectorial PE"));
    EXPECT_LT(sectionLabels.indexOf(QStringLiteral("Start Angle")),
              sectionLabels.indexOf(QStringLiteral("Start Path")));
    EXPECT_TRUE(sectionLabels.contains(QStringLiteral("Probe TX/RX")));
    // The sample's scan uses probe1 for both directions, so the two rows have to show the same
    // text.
    EXPECT_EQ(section.at(sectionLabels.indexOf(QStringLiteral("Probe TX/RX"))).values,
              section.at(sectionLabels.indexOf(QStringLiteral("Probe RX"))).values);
    EXPECT_EQ(sectionLabels.last(), QStringLiteral("Amp Tolerance"));
}

TEST_F(ReportSectionsTest, theDgsSectionOfASectorialScanIsEmpty)
{
    auto maker = collected();
    // The method still returns a table here, only one without rows; texts() reads it and could not
    // take a null pointer.
    EXPECT_TRUE(texts(maker->dgsTable(QStringLiteral("scan1"))).isEmpty());
}

TEST_F(ReportSectionsTest, inspectionSectionWithoutDampingLogsOneWarning)
{
    auto maker = collected();
    // Opened after the collection, so that only what the inspection table logs is counted.
    zor::test::ErrorLog log;
    const QList<RowText> inspection = texts(maker->inspectionTable());
    const QString logged = QString::fromStdString(log.take());
    EXPECT_EQ(labels(inspection).first(), QStringLiteral("Probe Qty"));
    EXPECT_EQ(labels(inspection).last(), QStringLiteral("Couplant"));
    EXPECT_EQ(logged.count(QStringLiteral("WARN")), 1) << qPrintable(logged);
    EXPECT_TRUE(logged.contains(QStringLiteral("damping"))) << qPrintable(logged);
}

struct EncoderCase
{
    zor::enums::Encoder::Setup::E setup;
    // Rows of the short box in the report's head, while sectionRows counts those of the full
    // encoder section.
    int boxRows;
    // Whether the section lists the data file size.
    bool fileRows;
    int sectionRows;
};

TEST_F(ReportSectionsTest, encoderRowsFollowTheEncodingSetup)
{
    const EncoderCase cases[] = {
        {zor::enums::Encoder::Setup::TIME_BASED, 1, false, 20},
        {zor::enums::Encoder::Setup::SCAN_AXIS_ONLY, 3, true, 22},
        {zor::enums::Encoder::Setup::SCAN_AND_INDEX_AXES, 4, true, 22},
    };
    for (const EncoderCase& c : cases) {
        {
            // The change has to be committed, and the guard gone, before the maker below reads the
            // setup. Each case replaces the setup left by the one before.
            zor::param::Transaction guard;
            config().encoders().setup.setValue(zor::config::EncoderSetupValue(c.setup));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        HReportMaker maker(fileId(), QString());
        const QList<RowText> box = texts(maker.encoderSummaryTable());
        EXPECT_EQ(box.size(), c.boxRows) << int(c.setup);
        const QStringList section = labels(texts(maker.encoderTable()));
        EXPECT_EQ(section.contains(QStringLiteral("Data File Size")), c.fileRows) << int(c.setup);
        EXPECT_EQ(section.first(), QStringLiteral("Encoding Setup"));
        // The name and both axes whatever the set-up shows of them: the index axis repeats the scan axis's rows.
        ASSERT_EQ(section.size(), c.sectionRows) << int(c.setup) << qPrintable(section.join(QLatin1Char('|')));
        EXPECT_EQ(section.at(1), QStringLiteral("Enc. Name")) << int(c.setup);
        // Row 0 is the setup and row 1 the name, rows 2 to 10 belong to the scan axis and rows 11
        // to 19 to the index axis. That makes the 20 rows of the time-based case; the other setups
        // add two behind them.
        QStringList indexRows = section.mid(2, 9);
        // Only a leading "Scan " is exchanged, in place. A label without that prefix has to be the
        // same for both axes.
        indexRows.replaceInStrings(QRegularExpression(QStringLiteral("^Scan ")), QStringLiteral("Index "));
        EXPECT_EQ(section.mid(11, 9), indexRows) << int(c.setup) << qPrintable(section.join(QLatin1Char('|')));
        // Without this check, two equal blocks that both lack the prefix would pass the comparison
        // above.
        EXPECT_TRUE(section.at(2).startsWith(QStringLiteral("Scan "))) << qPrintable(section.at(2));
    }
}

struct WeldCase
{
    const char* className;
    // Counts the rows after the one labelled "Weld", which is not included.
    int weldRows;
    const char* firstBevelRow;
};

// The symmetrical double welds hide their bottom bevel width, which follows the top one.
TEST_F(ReportSectionsTest, weldRowsFollowTheWeldType)
{
    const WeldCase cases[] = {
        {"config::WeldSingleV", 6, "Weld Top Left Width"},
        {"config::WeldDoubleV", 9, "Weld Top Left Width"},
        {"config::WeldAsymetricalDoubleV", 17, "Weld Top Left Width"},
        {"config::WeldSingleU", 8, "Weld Top Left Width"},
        {"config::WeldDoubleU", 13, "Weld Top Left Width"},
        {"config::WeldCustomUJ", 25, "Weld Top Left Width"},
    };
    for (const WeldCase& c : cases) {
        {
            zor::param::Transaction guard;
            zor::config::Part& part = config().part();
            // The current weld is asked for in each round, because the round before has already
            // replaced the earlier one.
            part.weldHolder->replaceChild(part.weld(), QString::fromLatin1(c.className));
            ASSERT_TRUE(guard.validateAndCommitOrCancel()) << c.className;
        }
        HReportMaker maker(fileId(), QString());
        const QStringList rows = labels(texts(maker.partTable()));
        const int weld = rows.indexOf(QStringLiteral("Weld"));
        ASSERT_GE(weld, 0) << c.className;
        // The weld rows have to be the last of the table for this count: with "Weld" at position 5
        // of 12 rows, 12 - 5 - 1 gives 6.
        EXPECT_EQ(rows.size() - weld - 1, c.weldRows) << c.className << ": " << qPrintable(rows.join('|'));
        // value() gives an empty string past the end of the list, so a table that stops at "Weld"
        // fails here without an invalid access.
        EXPECT_EQ(rows.value(weld + 1), QStringLiteral("Weld Root Gap")) << c.className;
        EXPECT_TRUE(rows.contains(QString::fromLatin1(c.firstBevelRow))) << c.className;
    }
}

TEST_F(ReportSectionsTest, doubleUBevelsComeTopLeftThenBottomLeftInReportOrder)
{
    {
        zor::param::Transaction guard;
        zor::config::Part& part = config().part();
        part.weldHolder->replaceChild(part.weld(), QStringLiteral("config::WeldDoubleU"));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    HReportMaker maker(fileId(), QString());
    const QStringList rows = labels(texts(maker.partTable()));
    const QStringList expected{QStringLiteral("Weld Top Left Width"),    QStringLiteral("Weld Top Left Radius"),
                               QStringLiteral("Weld Top Left Height"),   QStringLiteral("Weld Top Left Height Offset"),
                               QStringLiteral("Weld Top Left X Offset"), QStringLiteral("Weld Bottom Left Width")};
    const int at = rows.indexOf(expected.first());
    ASSERT_GE(at, 0) << qPrintable(rows.join('|'));
    // All six labels have to follow each other without a gap, the five of the top left bevel and
    // then the first of the bottom left one. If the table ended earlier, mid() would return a
    // shorter list and the comparison would fail.
    EXPECT_EQ(rows.mid(at, expected.size()), expected) << qPrintable(rows.join('|'));
}

// A choice leaf holding a value that may or may not be among its choices.
class ChoiceLeaf : public zor::param::Leaf
{
public:
    ChoiceLeaf(const QString& name, int held)
        : Leaf(nullptr, name)
        , m_held(held)
    {}
    bool isEnumerable() const override { return true; }
    ChoiceList enumValues(bool) const override { return {{QStringLiteral("Low"), 0}, {QStringLiteral("High"), 1}}; }
    QVariant value() const override { return m_held; }
    // Differs from both choice names, so it would show in the result if the row took a choice
    // leaf's contents and not the name of its choice.
    QString contentsString() const override { return QStringLiteral("contents"); }

private:
    int m_held;
};

TEST(ReportTextTest, valuesJoinTheirParametersAndAChoiceOutsideItsListReadsNotAvailable)
{
    // The value 1 is found among the choices and reads "High"; the 7 below matches neither 0 nor 1
    // and reads "N/A". The plain leaf has no choices and gives its contents.
    ChoiceLeaf high(QStringLiteral("high"), 1);
    ChoiceLeaf lost(QStringLiteral("lost"), 7);
    zor::param::Leaf plain(nullptr, QStringLiteral("plain"));
    // The row holds only the addresses of the leaves, which therefore have to live as long as the
    // row is used.
    ReportRow row{QStringLiteral("Row"), {&high, &lost, &plain}};
    QString values;
    QString label;
    EXPECT_TRUE(HReportMaker::rowTexts(row, &values, &label));
    EXPECT_EQ(label, QStringLiteral("Row"));
    EXPECT_EQ(values, QStringLiteral("High, N/A, ") + plain.contentsString());
}

class HiddenLeaf : public zor::param::Leaf
{
public:
    using Leaf::Leaf;
    bool isShown() const override { return false; }
};

TEST(ReportTextTest, addRowDropsHiddenAndNullParametersAndRowsWithoutAny)
{
    ReportTable table;
    HiddenLeaf hidden(nullptr, QStringLiteral("hidden"));
    // Both parameters drop out, the null one and the hidden one, so no row is added although a
    // label is given.
    HReportMaker::addRow(&table, QStringLiteral("Label"), nullptr, &hidden);
    EXPECT_TRUE(table.empty());
    zor::param::Leaf shown(nullptr, QStringLiteral("shown"));
    HReportMaker::addRow(&table, QString(), nullptr, &hidden, &shown);
    // An ASSERT, because front() must not be called on an empty table.
    ASSERT_EQ(table.size(), 1u);
    ASSERT_EQ(table.front().params.size(), 1u);
    EXPECT_EQ(table.front().params.front(), &shown);
    QString values;
    QString label;
    HReportMaker::rowTexts(table.front(), &values, &label);
    // The row was added without a label, so it takes the medium name of the parameter left in it.
    EXPECT_EQ(label, shown.uiNameMedium());
    // addRow would not add such a row, so it is built by hand. It keeps its own label and shows
    // "N/A" as its value, and rowTexts replaces the strings left from the call before.
    ReportRow empty{QStringLiteral("Nothing"), {}};
    HReportMaker::rowTexts(empty, &values, &label);
    EXPECT_EQ(label, QStringLiteral("Nothing"));
    EXPECT_EQ(values, QStringLiteral("N/A"));
}

} // namespace
