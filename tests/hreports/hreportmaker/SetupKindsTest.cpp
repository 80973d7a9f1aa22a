/*
 * Checks which rows the report's setup tables hold for different kinds of probes and scans. The
 * fixture opens a configuration and empties it, and each test adds the probes and scans it needs
 * by class name. An HReportMaker is then given the file's object name, and the labels of its
 * tables are compared with fixed texts or with the names of the parameters shown. Changes are made
 * inside a param::Transaction whose block has ended before the maker is asked for anything. Two
 * further tests cover the text of broken rules and the caption of a linear scan's view.
 */
#include "hreports/hreportmaker/HReportMaker.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/file/File.h"
#include "config/rules/GeneralRulesGroup.h"
#include "config/rules/Rule.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "param/Transaction.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "param/leaf/Leaf.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zor;

namespace {

// Takes ownership of the table, so pass the result of a table method straight in and don't use it
// afterwards. The table may be empty but not null, because the loop dereferences it. rowTexts
// fills both texts, and the value is dropped here.
QStringList rowLabels(ReportTable* table)
{
    std::unique_ptr<ReportTable> owned(table);
    QStringList labels;
    for (const ReportRow& row : *table) {
        QString values;
        QString label;
        HReportMaker::rowTexts(row, &values, &label);
        labels.append(label);
    }
    return labels;
}

// The medium names of the keys whose parameters are shown, in order: the rows a section has of them.
QStringList shownLabels(param::Param* owner, std::initializer_list<const char*> keys)
{
    param::Transaction guard;
    QStringList labels;
    for (const char* key : keys) {
        // Each key must name a parameter of the owner, as the result is used without a check.
        param::Param* parameter = (*owner)[QLatin1String(key)];
        // A leaf hands over to its uiLeaf, which then decides both whether the row is shown and
        // what it is called. A parameter that is no leaf answers for itself.
        if (auto* leaf = dynamic_cast<param::Leaf*>(parameter))
            parameter = leaf->uiLeaf();
        if (parameter->isShown())
            labels.append(parameter->uiNameMedium());
    }
    return labels;
}

// Opens no transaction of its own, so the caller holds one and commits it. The cast is unchecked:
// the name must belong to a leaf.
void setLeaf(param::Param* owner, const char* name, const QVariant& value)
{
    static_cast<param::Leaf*>((*owner)[QLatin1String(name)])->setValue(value);
}

// A configuration built from nothing: the probes and scans of each kind a test needs.
class ReportSetupKindsTest : public ::testing::Test
{
protected:
    // Scans are cleared before probes because a scan refers to its probes by name. A failed
    // assertion here keeps the test body from running.
    void SetUp() override
    {
        param::Transaction guard;
        config().scans().clear();
        config().probes().clear();
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    config::Config& config() const { return open.file->config(); }
    QString fileId() const { return open.file->objectName(); }

    // The kind is the class name with its namespace, and it must be a probe's, since the cast is
    // unchecked.
    config::Probe* addProbe(const char* kind)
    {
        param::Transaction guard;
        auto* probe = static_cast<config::Probe*>(config().probes().addNewItem(QString::fromLatin1(kind)));
        guard.validateAndCommitOrCancel();
        return probe;
    }

    // Add a probe first: the conventional test names no probe for its scan and still expects the
    // one it added to be found through it.
    config::Scan* addScan(const char* kind)
    {
        param::Transaction guard;
        auto* scan = static_cast<config::Scan*>(config().scans().addNewItem(QString::fromLatin1(kind)));
        guard.validateAndCommitOrCancel();
        return scan;
    }

    // Opened when the fixture object is built, hence before SetUp. GoogleTest builds a new fixture
    // for each test, so changes don't carry over.
    const config::test::OpenFile open{QStringLiteral("kinds"), QStringLiteral("arvixplus")};
};

TEST_F(ReportSetupKindsTest, probeSectionsHaveTheRowsOfTheirKind)
{
    config::Probe* twoD = addProbe("config::Probe2d");
    config::Probe* dual = addProbe("config::ProbeMono");
    {
        param::Transaction guard;
        // Committed before the maker is built, so that the table sees a dual crystal probe and not
        // a plain one.
        dual->isMonoDualCrystal.setValue(BaseType<bool>(true));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    HReportMaker maker(fileId(), QString());
    QString title;
    const QStringList twoDRows = rowLabels(maker.probeTable(twoD->objectName(), title));
    EXPECT_EQ(twoDRows, shownLabels(twoD, {"userType", "manufacturer", "model", "serial", "frequency", "pulseType",
                                           "pulseWidth", "firstElement", "nbElementsDim1", "elementPitchDim1",
                                           "elementSizeDim1", "elementOffsetDim1", "nbElementsDim2", "elementPitchDim2",
                                           "elementSizeDim2", "elementOffsetDim2", "elementLayout"}));
    // Comparing the lists would also pass if nearly every parameter were hidden on both sides.
    // This floor lets at most two of the 17 keys be missing.
    EXPECT_GE(twoDRows.size(), 15);
    const QStringList dualRows = rowLabels(maker.probeTable(dual->objectName(), title));
    EXPECT_EQ(dualRows.size(), 9) << qPrintable(dualRows.join('|'));
}

TEST_F(ReportSetupKindsTest, aProbeWithoutWedgeShowsTheWedgeTypeAlone)
{
    config::Probe* probe = addProbe("config::Probe1d");
    {
        param::Transaction guard;
        probe->wedge()->type.setValue(config::WedgeTypeValue(enums::Wedge::Type::NONE));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    HReportMaker maker(fileId(), QString());
    // There is no scan here and collectScansAndProbes isn't called, so the probe list is filled by
    // hand for the summary.
    maker.probeNames = QStringList{probe->objectName()};
    QString title;
    const QStringList wedge = rowLabels(maker.wedgeTable(probe->objectName(), title));
    EXPECT_EQ(wedge.size(), 1) << qPrintable(wedge.join('|'));
    const QStringList box = rowLabels(maker.inspectionSummaryTable());
    EXPECT_TRUE(box.contains(QStringLiteral("Probe 1 [Freq, Model]"))) << qPrintable(box.join('|'));
    EXPECT_FALSE(box.contains(QStringLiteral("Wedge 1 [Velo, Model]"))) << qPrintable(box.join('|'));
    // The summary ends in the same label as the single row of the wedge section: the wedge type
    // takes the place of the combined velocity and model row.
    EXPECT_EQ(box.last(), wedge.first());
}

TEST_F(ReportSetupKindsTest, aConventionalScanListsItsReceiveProbeOnlyInPitchCatchAndItsDgsWhenOn)
{
    config::Probe* probe = addProbe("config::ProbeMono");
    config::Scan* scan = addScan("config::Conventional");
    ASSERT_NE(scan, nullptr);
    HReportMaker maker(fileId(), QString());
    ASSERT_TRUE(maker.collectScansAndProbes());
    EXPECT_TRUE(maker.hasConventionalScan);
    EXPECT_FALSE(maker.hasPhasedArrayScan);
    // The scan was never told its probe, so this also shows that a new conventional scan picks up
    // the one present.
    EXPECT_EQ(maker.probeNames, QStringList{probe->objectName()});
    QString title;
    QStringList rows = rowLabels(maker.scanTable(scan->objectName(), title));
    EXPECT_FALSE(rows.contains(QStringLiteral("Probe RX"))) << qPrintable(rows.join('|'));
    // With DGS off the maker still returns a table, just without rows.
    EXPECT_TRUE(rowLabels(maker.dgsTable(scan->objectName())).isEmpty());
    {
        param::Transaction guard;
        setLeaf(scan, "pitchCatch", true);
        setLeaf(scan, "dgsActive", true);
        guard.validateAndCommitOrCancel();
    }
    rows = rowLabels(maker.scanTable(scan->objectName(), title));
    // Validation may turn the setting down, so the expectation follows the value read back: the
    // receive probe is listed exactly when pitch-catch holds.
    const bool pitchCatch = static_cast<param::Leaf*>((*scan)[QStringLiteral("pitchCatch")])->value().toBool();
    EXPECT_EQ(rows.contains(QStringLiteral("Probe RX")), pitchCatch) << qPrintable(rows.join('|'));
    const bool dgs = static_cast<param::Leaf*>((*scan)[QStringLiteral("dgsActive")])->value().toBool();
    const QStringList dgsRows = rowLabels(maker.dgsTable(scan->objectName()));
    if (dgs) {
        QStringList expected = shownLabels(scan, {"dgsActive", "dgsCalStatus", "dgsNFL", "dgsPED", "dgsRefGain",
                                                  "dgsTbVel", "dgsRefType", "dgsRefSize", "dgsDVK", "dgsTbAtt"});
        // dgsMatAtt belongs to the part and not to the scan, so the expected order is pieced
        // together from two owners, with the part's row between the scan's.
        expected << shownLabels(&config().part(), {"dgsMatAtt"}) << shownLabels(scan, {"dgsRegLevel"});
        EXPECT_EQ(dgsRows, expected);
        // The part's row comes last but one: if all 12 parameters are shown, that is index 10,
        // just before dgsRegLevel.
        EXPECT_EQ(dgsRows.value(dgsRows.size() - 2), shownLabels(&config().part(), {"dgsMatAtt"}).value(0));
    }
}

TEST_F(ReportSetupKindsTest, aTofdScanHasNoSmoothingContouringRectificationOrTravelMode)
{
    config::Probe* tx = addProbe("config::ProbeMono");
    config::Probe* rx = addProbe("config::ProbeMono");
    config::Scan* scan = addScan("config::TOFD");
    ASSERT_NE(scan, nullptr);
    {
        param::Transaction guard;
        // The scan is tied to its transmitter and receiver by their object names, so both probes
        // must exist before this.
        setLeaf(scan, "probeNameTx", tx->objectName());
        setLeaf(scan, "probeNameRx", rx->objectName());
        guard.validateAndCommitOrCancel();
    }
    HReportMaker maker(fileId(), QString());
    ASSERT_TRUE(maker.collectScansAndProbes());
    QString title;
    const QStringList section = rowLabels(maker.scanTable(scan->objectName(), title));
    for (const char* key : {"smoothing", "contouringEnabled", "signalRectification", "travelMode"}) {
        param::Transaction guard;
        // The scan has these parameters even though its section leaves them out, so their labels
        // can be read from it and no display text is fixed here.
        const QString label = (*scan)[QLatin1String(key)]->uiNameMedium();
        EXPECT_FALSE(section.contains(label)) << key << ": " << qPrintable(section.join('|'));
    }
    const QStringList box = rowLabels(maker.scanSummaryTable(scan->objectName(), title));
    param::Transaction guard;
    const QString spacing = (*scan)[QStringLiteral("probeCenterSpacing")]->uiNameMedium();
    EXPECT_LT(box.indexOf(spacing), box.indexOf(QStringLiteral("Start/Stop Path"))) << qPrintable(box.join('|'));
}

} // namespace

namespace {

TEST_F(ReportSetupKindsTest, brokenRulesGiveTheirMessagesEachFollowedByASemicolon)
{
    config::test::setChecks(*open.file, false);
    addProbe("config::Probe1d");
    config::Scan* scan = addScan("config::SScan");
    ASSERT_NE(scan, nullptr);
    config::GeneralRulesGroup& rules = open.file->rules();
    // The starting point: no message for this scan yet, so the text found later comes from the
    // clock change below.
    EXPECT_TRUE(HReportMaker::brokenRulesText(&rules, false, QString(), scan->objectName()).isEmpty());
    {
        param::Transaction guard;
        const int recommended = int(scan->acquisitionFreqSelect.defaultValue().value());
        // Picks a value next to the default and wraps within 0 to 5: a default of 2 gives 3, and 5
        // gives 0. It therefore differs from any default in that range.
        scan->acquisitionFreqSelect.setValue(
            config::Scan::ClockFrequencyValue(enums::ClockFrequency::E((recommended + 1) % 6)));
        guard.validateAndCommitOrCancel();
    }
    const QString text = HReportMaker::brokenRulesText(&rules, false, QString(), scan->objectName());
    QString expected;
    {
        param::Transaction guard;
        // Rebuilds the text in the order of the broken rules. The last message gets its semicolon
        // too, so two messages read "a;b;".
        for (config::Rule* rule : rules.brokenRules())
            for (const QString& message : rule->scanMessages(scan->objectName()))
                expected += message + QLatin1Char(';');
    }
    // Without this, two empty texts would satisfy the comparison below.
    EXPECT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.endsWith(QLatin1Char(';')));
    EXPECT_EQ(text, expected);
    // Neither general nor named: no messages.
    EXPECT_TRUE(HReportMaker::brokenRulesText(&rules, false, QString(), QString()).isEmpty());
}

} // namespace

namespace {

TEST_F(ReportSetupKindsTest, anSLScanViewOfALinearScanIsCaptionedAsAnLScan)
{
    addProbe("config::Probe1d");
    config::Scan* linear = addScan("config::LScan");
    ASSERT_NE(linear, nullptr);
    {
        param::Transaction guard;
        auto& session = static_cast<session::Session&>(open.file->session());
        // The view is created under the session's views, and the maker finds it there by the name
        // that the entry carries.
        auto* view = new session::View2dData(&session.views, QStringLiteral("linearView"));
        view->viewType.setValue(session::View2dData::View2dTypeValue(enums::View2dType::SL_SCAN));
        view->setScan(linear);
        guard.validateAndCommitOrCancel();
    }
    HReportMaker maker(fileId(), QString());
    ReportViewEntry entry;
    entry.viewType = enums::View2dType::SL_SCAN;
    entry.viewName = QStringLiteral("linearView");
    // The entry's number has not been set, so no prefix appears; with 2 the caption starts with
    // "2: ". The view type is SL_SCAN in both cases, so the "L-Scan" comes from the kind of scan.
    EXPECT_EQ(maker.viewCaption(entry), QStringLiteral("S1 L-Scan"));
    entry.viewNumber = 2;
    EXPECT_EQ(maker.viewCaption(entry), QStringLiteral("2: S1 L-Scan"));
}

} // namespace
