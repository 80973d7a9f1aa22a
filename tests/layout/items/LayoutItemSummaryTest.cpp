/*
 * Checks the text summary of a configuration: the HTML built from it, the lines the text view
 * makes of that, and the moments at which it is rebuilt. The usual path is to commit a change in a
 * Transaction, paint the item and look for a string put together from the same parameters'
 * displayed text, so most expectations follow the units and number formats by themselves. Where
 * refused values must be seen, the test keeps its transaction open and calls the build directly.
 * The last two tests load sample files instead of the built configuration. Palette and unit system
 * are process-wide preferences and are put back after use.
 */
#include "layout/items/LayoutItemSummary.h"

#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/rules/GeneralRulesGroup.h"
#include "config/scan/LScan.h"
#include "config/scan/SScan.h"
#include "config/wedge/Wedge.h"
#include "layout/doc/StViewInfo.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"

#include <QApplication>
#include <QDir>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace zor::config;
using zor::param::Transaction;

// The tee that marks an entry with others after it in its group; the corner in the next constant
// marks the final one. The non-breaking space behind each turns up as U+00A0 in the rendered text.
const QString branch = QString(QChar(0x251C)) + QStringLiteral("&nbsp;");
const QString last = QString(QChar(0x2514)) + QStringLiteral("&nbsp;");
// Lines one level down are indented and italic. The tag is left open here, so expectations using
// these two constants close it with "</i><br>".
const QString subBranch = QStringLiteral("&nbsp;&nbsp;&nbsp;") + branch + QStringLiteral("<i>");
const QString subLast = QStringLiteral("&nbsp;&nbsp;&nbsp;") + last + QStringLiteral("<i>");

// The text the user interface shows for a parameter, unit included. It depends on the unit system
// at the time of the call.
QString shown(const zor::param::Leaf& leaf)
{
    Transaction guard;
    return leaf.uiLeaf()->contentsString();
}

void setUiPalette(int value)
{
    // Commits by itself, so a test calls this before it opens the transaction it wants to keep
    // pending.
    Transaction guard;
    zor::param::Prefs::instance()->uiPalette()->setValue(
        zor::param::Prefs::UIPalette::TType(zor::enums::Prefs::UIPalette::E(value)));
    guard.validateAndCommitOrCancel();
}

// A clock other than the one recommended for the scan's probe: the clock rule then warns about that scan.
Scan::ClockFrequencyValue otherClock(const Scan& s)
{
    // Stepping by one and wrapping at 6 always lands on another of the values 0 to 5: a
    // recommended 2 gives 3, a recommended 5 gives 0. No transaction is opened here; the callers
    // hold one.
    const int recommended = int(s.acquisitionFreqSelect.defaultValue().value());
    return Scan::ClockFrequencyValue(zor::enums::ClockFrequency::E((recommended + 1) % 6));
}

// The colour the view draws the first fragment holding that text in; invalid when no fragment holds it.
QColor colourOf(const QTextEdit& view, const QString& text)
{
    // A fragment is a run of text in a single format, so the text searched for must not cross a
    // change of colour. When nothing matches, the invalid colour returned differs from every real
    // one and the comparison fails.
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(text))
                return it.fragment().charFormat().foreground().color();
        }
    }
    return QColor();
}

// The rendered lines, top to bottom, with the view's line breaks and non-breaking spaces as they are.
QStringList renderedLines(const QTextEdit& view)
{
    // Qt turns each <br> into a line separator within a block. The raw text is used because
    // toPlainText() would replace non-breaking spaces with ordinary ones. Empty lines are dropped.
    return view.document()->toRawText().split(QChar(QChar::LineSeparator), Qt::SkipEmptyParts);
}

// Tests start from an unsaved file with a phased array probe, a single-element probe and three
// scans. Those that need another mix call setUp() again on the same configuration.
class LayoutItemSummaryTest : public ::testing::Test
{
protected:
    LayoutItemSummaryTest()
    {
        // The order fixes the indices used below: probe(1) is the single-element probe, scan(0)
        // and scan(1) are SScans and scan(2) is the conventional scan.
        zor::config::test::setUp(config, {"config::Probe1d", "config::ProbeMono"},
                                 {"config::SScan", "config::SScan", "config::Conventional"});
        item.setFile(open.file);
        item.resize(400, 600);
    }

    ~LayoutItemSummaryTest() override { setUiPalette(0); }

    // The pointer outlives the guard. It stays good only while the configuration keeps that probe,
    // so fetch it again after another setUp().
    Probe* probe(unsigned index) const
    {
        Transaction guard;
        return config.probes()[index];
    }

    Scan* scan(unsigned index) const
    {
        Transaction guard;
        return config.scans()[index];
    }

    // Paints the item as the screen would: the rebuild happens there.
    void paint()
    {
        // Comes first so that pending change notices reach the item and mark it stale; grab() then
        // renders the widget, which does the rebuild.
        QApplication::processEvents();
        (void)item.grab();
    }

    // Declared ahead of config, which is bound to a reference into it, and ahead of item, which is
    // therefore destroyed before the file it shows.
    const zor::config::test::OpenFile open{QStringLiteral("sumFile"), QStringLiteral("arvixplus")};
    Config& config = open.file->config();
    LayoutItemSummary item;
};

// ---------------------------------------------------------------------------------------------------------------
// Checks and rules

TEST_F(LayoutItemSummaryTest, failedChecksAreRedLinesInTableOrderAboveTheYellowRuleMessages)
{
    // Palette 1 draws rule messages in #CCCC00, the colour searched for below.
    setUiPalette(1);
    // Left open: the build nests in this transaction and reads the refused values with their reasons.
    Transaction guard;
    // Refused by the inspection's check, which gives the first red line.
    config.inspection().voltagePA.setValue(zor::datatype::ElectricPotential(300));
    auto* second = static_cast<SScan*>(scan(1));
    // Refused by the scan's own check, while the clock set on the next line only breaks a rule.
    // The second scan thus yields both a red line and a yellow one.
    second->startAngle.setValue(zor::datatype::Angle(80));
    second->acquisitionFreqSelect.setValue(otherClock(*second));
    QString reason;
    // Also fills in the reason, which is then expected word for word in the scan's red line.
    ASSERT_FALSE(second->isValid(reason));
    const QStringList general = open.file->rules().highVoltage.messages();
    ASSERT_FALSE(general.isEmpty());

    // Builds directly and does not wait for a paint, since the refused values exist only inside
    // the open transaction.
    item.setHtml(item.buildHtml());
    const QString html = item.summaryHtml();
    // The voltage refuses the inspection, the angle the second scan: two red lines, the inspection first.
    const QString red = QStringLiteral("<font color=\"#FF3333\"><B>&nbsp;!&nbsp;");
    const QString scanError = QStringLiteral("Scan 2: ") + reason;
    EXPECT_TRUE(html.startsWith(red + QStringLiteral("Inspection: "))) << html.toStdString();
    // The positions found here and below must increase: inspection error, scan error, general
    // message, scan warning, then the first section. Each is a separate search, so other text may
    // stand between them.
    const int scanErrorAt = html.indexOf(red + scanError.toHtmlEscaped() + QStringLiteral("</B></font><br>"));
    const int generalAt = html.indexOf(QStringLiteral("<font color=\"#CCCC00\">&nbsp;!&nbsp;") +
                                       general.first().toHtmlEscaped() + QStringLiteral("</font><br>"));
    const int scanWarningAt = html.indexOf(QStringLiteral("<font color=\"#CCCC00\">&nbsp;!&nbsp;Scan 2: "));
    EXPECT_GT(scanErrorAt, 0);
    EXPECT_GT(generalAt, scanErrorAt);
    EXPECT_GT(scanWarningAt, generalAt);
    EXPECT_GT(html.indexOf(QStringLiteral("File Name")), scanWarningAt);
    // Exactly two, so the other scans and checks add no red line of their own.
    EXPECT_EQ(html.count(red), 2);
    // Asks the rendered document as well, which shows that the view accepts the font tags as
    // written.
    EXPECT_EQ(colourOf(*item.textView(), QStringLiteral("Inspection: ")), QColor(0xFF, 0x33, 0x33));
    EXPECT_EQ(colourOf(*item.textView(), QStringLiteral("recommended acquisition frequency")),
              QColor(0xCC, 0xCC, 0x00));
}

TEST_F(LayoutItemSummaryTest, ruleMessagesFollowTheUiPaletteOfTheRebuild)
{
    // The darker yellow for palette 1 comes first, then the bright yellow for palette 0. Both
    // passes use the same item, so the colour must be looked up anew at each build.
    for (const auto& [palette, colour] :
         {std::pair<int, QColor>{1, QColor(0xCC, 0xCC, 0x00)}, std::pair<int, QColor>{0, QColor(0xFF, 0xFF, 0x00)}}) {
        setUiPalette(palette);
        // Opened after the palette has been committed. It is never committed itself, so the clock
        // change lasts for one pass only.
        Transaction guard;
        scan(0)->acquisitionFreqSelect.setValue(otherClock(*scan(0)));
        item.setHtml(item.buildHtml());
        EXPECT_EQ(colourOf(*item.textView(), QStringLiteral("recommended acquisition frequency")), colour) << palette;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Sections

TEST_F(LayoutItemSummaryTest, anUnsavedFileIsANewFileAndAConfigurationHasOnlyItsFrameSize)
{
    paint();
    const QString html = item.summaryHtml();
    // Each section is a heading followed by its lines. The corner in front of the file name says
    // that the section has just this one line.
    EXPECT_NE(html.indexOf(QStringLiteral("<big><font color='#AAAAAA'>File Name</font></big><br>") + last +
                           QStringLiteral("&lt;New File&gt;<br>")),
              -1)
        << html.toStdString();
    EXPECT_NE(html.indexOf(QStringLiteral("<big><font color='#AAAAAA'>Inspection</font></big><br>") + last +
                           shown(config.inspection().frameSize) + QStringLiteral(" per frame<br>")),
              -1);
    // Without a recording there is no date, so the frame size closes its section with a corner. In
    // the recorded sample further down it gets a tee, because the date follows it.
    EXPECT_EQ(html.indexOf(QStringLiteral("Date: ")), -1);
    // The view has decoded the entities again, so the user reads plain angle brackets.
    EXPECT_TRUE(renderedLines(*item.textView()).contains(QString(QChar(0x2514)) + QChar(0xA0) + "<New File>"));
    EXPECT_NE(html.indexOf(QStringLiteral("Velocity ( LW: ") + shown(config.part().longWaveVelocity) +
                           QStringLiteral(", SW: ") + shown(config.part().shearWaveVelocity) + QStringLiteral(" )")),
              -1);
}

TEST_F(LayoutItemSummaryTest, theEncoderSectionNamesTheAxesAndTheExpectedSizeOnlyWhileLive)
{
    paint();
    // Time-based is how the built configuration starts, and it leaves out the whole section,
    // heading included.
    EXPECT_EQ(item.summaryHtml().indexOf(QStringLiteral("Encoder")), -1) << "time-based";
    {
        Transaction guard;
        config.encoders().setup.setValue(EncoderSetupValue(zor::enums::Encoder::Setup::SCAN_AND_INDEX_AXES));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    paint();
    // The expected size appears because this file is live. The recorded sample below shows only
    // "1D Encoded".
    EXPECT_NE(item.summaryHtml().indexOf(QStringLiteral("<big><font color='#AAAAAA'>Encoder</font></big><br>") + last +
                                         QStringLiteral("2D Encoded ( Expected File Size : ") +
                                         shown(config.inspection().encodedFileSize) + QStringLiteral(" )<br>")),
              -1)
        << item.summaryHtml().toStdString();
}

TEST_F(LayoutItemSummaryTest, probeLinesNameTheKindAndAModelLineEndsTheGroup)
{
    {
        Transaction guard;
        // Holds all three characters that HTML gives a meaning, to test both the escaping and what
        // the view makes of it.
        probe(0)->model.setValue(Probe::Model::TType(QStringLiteral("PA <32> & co")));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    paint();
    const QString html = item.summaryHtml();
    const QString first = QStringLiteral("Probe 1 ( 1D, %1 Elements, %2 )")
                              .arg(shown(*probe(0)->nbElementsDim1), shown(probe(0)->frequency));
    // One unbroken string, so it also pins the order. The probe gets a tee because another probe
    // follows, and its model line gets a corner although the wedge line still comes after it.
    EXPECT_NE(html.indexOf(branch + first + QStringLiteral("<br>") + last +
                           QStringLiteral("Model ( PA &lt;32&gt; &amp; co )<br>") + subLast +
                           QStringLiteral("No Wedge</i><br>")),
              -1)
        << html.toStdString();
    // A single-element probe is described by its type; no dimension and no element count are
    // given.
    const QString second =
        QStringLiteral("Probe 2 ( %1, %2 )").arg(shown(probe(1)->userType), shown(probe(1)->frequency));
    EXPECT_NE(html.indexOf(last + second + QStringLiteral("<br>")), -1);
    EXPECT_TRUE(
        renderedLines(*item.textView()).contains(QString(QChar(0x2514)) + QChar(0xA0) + "Model ( PA <32> & co )"));
}

TEST_F(LayoutItemSummaryTest, aTwoDimensionalProbeJoinsItsDimensionsWithAnX)
{
    // Replaces the probes and scans made by the fixture, so the one probe left is number 1 and
    // takes the corner.
    zor::config::test::setUp(config, {"config::Probe2d"}, {});
    paint();
    const QString line =
        QStringLiteral("Probe 1 ( 2D, %1x%2 Elements, %3 )")
            .arg(shown(*probe(0)->nbElementsDim1), shown(*probe(0)->nbElementsDim2), shown(probe(0)->frequency));
    EXPECT_NE(item.summaryHtml().indexOf(last + line), -1) << item.summaryHtml().toStdString();
}

TEST_F(LayoutItemSummaryTest, wedgeLinesFollowTheWedgeTypeAndTheProbeUnderIt)
{
    {
        Transaction guard;
        // The types are committed before the model is set, and the same guard then serves a second
        // commit.
        probe(0)->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::FLAT));
        probe(1)->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::ANGULAR));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        probe(0)->wedge()->model.setValue(Wedge::Model::TType(QStringLiteral("W1")));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    paint();
    const QString html = item.summaryHtml();
    Wedge* flat = probe(0)->wedge();
    Wedge* angular = probe(1)->wedge();
    // With a model to follow, the wedge line takes the tee and the model line the corner. The
    // second wedge has no model, so its own line takes the corner. A flat wedge is described by
    // its contact surface alone.
    EXPECT_NE(html.indexOf(subBranch + QStringLiteral("Wedge 1 ( Flat, %1 )</i><br>").arg(shown(flat->contactSurface)) +
                           subLast + QStringLiteral("Model ( W1 )</i><br>")),
              -1)
        << html.toStdString();
    // A single-element probe: the refracted angle and the offset, no cut angle.
    EXPECT_NE(html.indexOf(subLast + QStringLiteral("Wedge 2 ( Angular, %1, Refracted Angle %2, X Offset %3 )</i>")
                                         .arg(shown(angular->contactSurface), shown(angular->refractedAngle),
                                              shown(angular->xOffset))),
              -1);
}

TEST_F(LayoutItemSummaryTest, scanHeadersAndSubLinesFollowTheScanKind)
{
    // One probe with a sectorial and a linear scan, the two kinds whose sub-lines are compared
    // here.
    zor::config::test::setUp(config, {"config::Probe1d"}, {"config::SScan", "config::LScan"});
    auto* sectorial = static_cast<SScan*>(scan(0));
    auto* linear = static_cast<LScan*>(scan(1));
    {
        Transaction guard;
        // With constant resolution the focusing line carries a resolution next to the focal
        // offset.
        sectorial->focalisation.setValue(FocalisationValue(zor::enums::Scan::Focalisation::CONSTANT_RESOLUTION));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        // The expected text below has "1-32" written out. These two checks make sure that it is
        // the right text: elements are stored from 0 and shown from 1, so 0 to 31 reads as 1 to
        // 32.
        ASSERT_EQ(int(sectorial->firstActiveElementTx.get().value()), 0);
        ASSERT_EQ(int(sectorial->lastActiveElementTx.get().value()), 31);
    }
    paint();
    const QString html = item.summaryHtml();
    // Compared as one string, so an extra, missing or swapped line among them fails. The header
    // has a corner although a second scan follows, unlike the probe lines, where only the final
    // one has it.
    EXPECT_NE(
        html.indexOf(
            last +
            QStringLiteral("Scan 1 ( %1, %2)<br>").arg(shown(sectorial->userType), shown(sectorial->focalisation)) +
            subBranch +
            QStringLiteral("Focusing ( focalOffset %1, resolution %2)</i><br>")
                .arg(shown(sectorial->focusOffset), shown(sectorial->depthResolution)) +
            subBranch +
            QStringLiteral("Angle ( Start %1, Stop %2)</i><br>")
                .arg(shown(sectorial->effectiveStartAngle), shown(sectorial->effectiveStopAngle)) +
            subBranch + QStringLiteral("Elements Used ( TX 1-32, RX 1-32 )</i><br>") + subBranch +
            QStringLiteral("Path ( Start %1, Range %2, %3 )</i><br>")
                .arg(shown(sectorial->startPath), shown(sectorial->rangePath), shown(sectorial->subSamplingSelector))),
        -1)
        << html.toStdString();
    // The linear scan gives a focal distance in its header and a single angle in place of start
    // and stop, and it has no focusing line.
    EXPECT_NE(
        html.indexOf(
            last + QStringLiteral("Scan 2 ( %1, %2 )<br>").arg(shown(linear->userType), shown(linear->focalDistance)) +
            subBranch + QStringLiteral("Angle ( Angle %1, Standard Resolution )</i><br>").arg(shown(linear->angle)) +
            subBranch + QStringLiteral("Element Used ( TX ")),
        -1);
}

TEST_F(LayoutItemSummaryTest, filterSelectionsEndTheScanWithTheLastMarked)
{
    paint();
    const QString html = item.summaryHtml();
    Transaction guard;
    // scan(2) is the last scan in the list, so its filter lines are also the last lines of the
    // whole summary.
    const QList<zor::param::Param*>& filters = scan(2)->filtersSelections.children();
    // Without a filter the expected text would be empty, and every string ends with an empty one,
    // so the test would pass without checking anything.
    ASSERT_FALSE(filters.isEmpty());
    QString expected;
    // The corner goes to the entry where i + 1 equals the size. With three filters, entries 0 and
    // 1 get the tee and entry 2 the corner.
    for (int i = 0; i < filters.size(); ++i)
        expected += (i + 1 == filters.size() ? subLast : subBranch) + filters[i]->uiNameShort() + QStringLiteral(" (") +
                    static_cast<zor::param::Leaf*>(filters[i])->contentsString() + QStringLiteral(")</i><br>");
    EXPECT_TRUE(html.endsWith(expected)) << html.toStdString();
}

TEST_F(LayoutItemSummaryTest, aFileNameWithMarkupIsShownAsItStands)
{
    {
        Transaction guard;
        // Only the name part of the path is expected in the summary. No such file has to exist, as
        // nothing is read from it.
        open.file->setValue(QFileInfo(QStringLiteral("/data/R&D <1>.duzozi")));
        guard.validateAndCommitOrCancel();
    }
    paint();
    EXPECT_NE(item.summaryHtml().indexOf(last + QStringLiteral("R&amp;D &lt;1&gt;.duzozi<br>")), -1);
    EXPECT_TRUE(renderedLines(*item.textView()).contains(QString(QChar(0x2514)) + QChar(0xA0) + "R&D <1>.duzozi"));
}

TEST_F(LayoutItemSummaryTest, aProbeWithoutWedgeEndsTheBuildWithWhatWasBuilt)
{
    Transaction guard;
    // Empties the holder within a transaction that is never committed, and the build below runs
    // inside it.
    probe(0)->wedgeHolder->removeChild();
    const QString html = item.buildHtml();
    // The section heading is already written when the build meets the missing wedge. The probe's
    // line and the scan section are not, and what exists so far is returned.
    EXPECT_NE(html.indexOf(QStringLiteral("Probe / Wedge</font>")), -1) << html.toStdString();
    EXPECT_EQ(html.indexOf(QStringLiteral("Probe 1 (")), -1);
    EXPECT_EQ(html.indexOf(QStringLiteral("Scan</font>")), -1);
}

// ---------------------------------------------------------------------------------------------------------------
// Following the file

TEST_F(LayoutItemSummaryTest, aChangeDeepInTheConfigurationOrOfTheUnitSystemRebuildsAtTheNextPaint)
{
    paint();
    // The paint must have cleared the mark, or the check after the change would prove nothing.
    ASSERT_FALSE(item.needsUpdate());
    {
        Transaction guard;
        scan(2)->rangePath.setValue(zor::datatype::TravelLength(42));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Delivers the change notice without painting. It may only mark the item, so the old text has
    // to be still there.
    QApplication::processEvents();
    EXPECT_TRUE(item.needsUpdate());
    EXPECT_EQ(item.summaryHtml().indexOf(QStringLiteral("Range 42.00 mm")), -1) << "not in the signal handler";
    paint();
    EXPECT_FALSE(item.needsUpdate());
    EXPECT_NE(item.summaryHtml().indexOf(QStringLiteral("Range 42.00 mm")), -1) << item.summaryHtml().toStdString();

    {
        // The unit system belongs to the preferences and not to the file, so the item has to
        // listen to both.
        Transaction guard;
        zor::param::Prefs::instance()->unitSystem()->setValue(
            zor::param::Prefs::UnitSystem::TType(zor::enums::Prefs::UnitSystem::IMPERIAL));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    QApplication::processEvents();
    EXPECT_TRUE(item.needsUpdate());
    paint();
    const QString imperial = item.summaryHtml();
    // Read while the imperial units are still in force; after the block below the same call would
    // give millimetres.
    const QString imperialRange = shown(scan(2)->rangePath);
    {
        // Restored ahead of the checks, because the fixture's destructor resets only the palette.
        Transaction guard;
        zor::param::Prefs::instance()->unitSystem()->setValue(
            zor::param::Prefs::UnitSystem::TType(zor::enums::Prefs::UnitSystem::METRIC));
        guard.validateAndCommitOrCancel();
    }
    EXPECT_EQ(imperial.indexOf(QStringLiteral("Range 42.00 mm")), -1);
    EXPECT_NE(imperial.indexOf(QStringLiteral("Range ") + imperialRange), -1) << imperial.toStdString();
}

TEST_F(LayoutItemSummaryTest, aDestroyedFileLeavesAnEmptySummary)
{
    // Held by pointer so that it can be destroyed under the item. The fixture's own file stays
    // open throughout.
    auto other = std::make_unique<zor::config::test::OpenFile>(QStringLiteral("sumOther"), QStringLiteral("arvixplus"));
    item.setFile(other->file);
    paint();
    ASSERT_FALSE(item.summaryHtml().isEmpty());
    other.reset();
    // Asks for a rebuild now that the file is gone, so the text has to be cleared and not merely
    // left as it was.
    item.callUpdate();
    paint();
    EXPECT_EQ(item.file(), nullptr);
    EXPECT_TRUE(item.summaryHtml().isEmpty());
}

TEST_F(LayoutItemSummaryTest, savingWritesTheFileAndTheClassAndLoadingFindsTheFile)
{
    LayoutItemSummary loaded;
    StViewInfo record;
    // Names a file that is not open, while the context names one that is. The item must end up
    // with the context's file.
    record.configName = QStringLiteral("nosuch");
    // Has no bearing on what the summary shows, but has to come back unchanged when the item is
    // saved.
    record.subType = 4;
    StLayoutContext context;
    context.configName = QStringLiteral("sumFile");
    loaded.loadViewInfo(&record, context);
    EXPECT_EQ(loaded.file(), open.file);
    EXPECT_EQ(loaded.fileId(), QStringLiteral("sumFile"));

    StViewInfo saved;
    // The target record already holds options. Saving must leave them in place, which the check
    // for the kept element proves.
    saved.options.setContent(QStringLiteral("<options><kept/></options>"));
    loaded.saveViewInfo(&saved);
    EXPECT_EQ(saved.scanId, 0);
    EXPECT_EQ(saved.configName, QStringLiteral("sumFile"));
    EXPECT_EQ(saved.className, QStringLiteral("LayoutItemSummary"));
    EXPECT_EQ(saved.subType, 4);
    EXPECT_TRUE(saved.noDataCursor);
    EXPECT_FALSE(saved.options.documentElement().firstChildElement(QStringLiteral("kept")).isNull());
    EXPECT_EQ(loaded.title(), QStringLiteral("Summary"));
    EXPECT_EQ(loaded.containerClassName(), QStringLiteral("LayoutFrame"));

    LayoutItemSummary unbound;
    // The same record with an empty context: neither names an open file, so the item stays without
    // one and painting it must still work.
    unbound.loadViewInfo(&record, StLayoutContext());
    EXPECT_EQ(unbound.file(), nullptr);
    (void)unbound.grab();
    EXPECT_TRUE(unbound.summaryHtml().isEmpty());
}

// ---------------------------------------------------------------------------------------------------------------
// The sample

TEST(LayoutItemSummarySampleTest, theRecordedSampleShowsItsDateAndItsScanAxisEncoder)
{
    // Plain TEST, because the configuration comes from disk and the fixture's probes and scans
    // would be of no use.
    const zor::config::test::OpenFile sample(QStringLiteral("sumSample"), QStringLiteral("arvixplus"));
    sample.file->load(QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QStringLiteral("plate.duzozi")), true);
    LayoutItemSummary item;
    item.setFile(sample.file);
    item.resize(400, 600);
    (void)item.grab();
    const QString html = item.summaryHtml();
    Inspection& inspection = sample.file->config().inspection();
    EXPECT_NE(html.indexOf(last + QStringLiteral("plate.duzozi<br>")), -1) << html.toStdString();
    // The date exists only for a recording. It becomes the last line of the section and so turns
    // the frame size's corner into a tee.
    EXPECT_NE(html.indexOf(branch + shown(inspection.frameSize) + QStringLiteral(" per frame<br>") + last +
                           QStringLiteral("Date: ") + shown(sample.file->dateOfRecording()) + QStringLiteral("<br>")),
              -1);
    EXPECT_NE(html.indexOf(QStringLiteral("Encoder</font></big><br>") + last + QStringLiteral("1D Encoded<br>")), -1);
    // In contrast to the single-element wedges, which show a refracted angle and no cut angle.
    EXPECT_NE(html.indexOf(QStringLiteral("Wedge 1 ( Angular, Planar, Cut Angle ")), -1);
}

TEST(LayoutItemSummarySampleTest, theTofdSampleListsItsPairEachProbeOnItsSixtyDegreeWedgeAndTheTofdScan)
{
    const zor::config::test::OpenFile sample(QStringLiteral("sumTofd"), QStringLiteral("arvixplus"));
    sample.file->load(QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QStringLiteral("tofdplate.duzozi")), true);
    LayoutItemSummary item;
    item.setFile(sample.file);
    item.resize(400, 800);
    (void)item.grab();
    // Works on the rendered lines instead of the HTML, so the expected strings use real U+00A0
    // characters and no tags.
    const QStringList lines = renderedLines(*item.textView());
    const QString text = lines.join(QLatin1Char('\n'));
    const QString nbsp(QChar(0xA0));
    Probe* transmitter = nullptr;
    {
        Transaction guard;
        transmitter = sample.file->config().probes()[0u];
    }
    // Read from the first probe but expected in both probe lines, so the pair must share one
    // frequency.
    const QString frequency = shown(transmitter->frequency);
    // Two single-element probes, each on its angle wedge at the pair's refracted angle, in the order of the list.
    const QStringList expected{
        QChar(0x2514) + nbsp + QStringLiteral("Probe 1 ( Mono Square, %1 )").arg(frequency),
        QStringLiteral("Wedge 1 ( Angular, Planar, Refracted Angle 60.00°, X Offset "),
        QChar(0x2514) + nbsp + QStringLiteral("Probe 2 ( Mono Square, %1 )").arg(frequency),
        QStringLiteral("Wedge 2 ( Angular, Planar, Refracted Angle 60.00°, X Offset "),
        QStringLiteral("Scan 1 ( TOFD )"),
    };
    // Each search starts where the previous part was found, so the parts must appear in the listed
    // order.
    int from = 0;
    for (const QString& part : expected) {
        const int at = text.indexOf(part, from);
        EXPECT_GE(at, from) << qPrintable(part) << "\n" << qPrintable(text);
        // A missing part gives -1. Taking the larger value keeps the last good position, so the
        // remaining parts are still searched for from there and each failure is reported for
        // itself.
        from = std::max(from, at);
    }
}

} // namespace
