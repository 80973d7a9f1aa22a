/*
 * Checks how a stored scan element is read at different "ver" values, and that saved parameters
 * load into another file. The fixture opens a file and sets up one sectorial scan; its read helper
 * finds the scan element in a small document and feeds it to the scan in a Transaction that has to
 * commit. The tests then open a Transaction of their own to look at the resulting values. The
 * version 3 test calls the upgrade step directly, and the round trip works on two files of its
 * own.
 */
#include "config/ConfigEnvironment.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/scan/SScan.h"
#include "param/ParamDoc.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::ParamDoc;
using zor::param::Transaction;

namespace {

class ScanStorageTest : public ::testing::Test
{
protected:
    ScanStorageTest()
        : open(QStringLiteral("storageFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {
        setUp(config, {QStringLiteral("config::Probe1d")}, {QStringLiteral("config::SScan")});
        scan = scanAt(config, 0);
    }

    // Reads a stored scan element into the scan, inside a document that holds an inspection beside the scans.
    void read(const QString& scanXml, const QString& inspectionXml = QString())
    {
        QDomDocument document;
        // A failed ASSERT leaves only this helper; the calling test goes on with the scan unread.
        ASSERT_TRUE(document.setContent(QStringLiteral("<config><inspection>%1</inspection><scans>%2</scans></config>")
                                            .arg(inspectionXml, scanXml)));
        // The element stays inside its document, so an upgrade can still reach the inspection
        // beside the scans, which version 4 needs.
        const QDomElement element =
            document.documentElement().firstChildElement(QStringLiteral("scans")).firstChildElement();
        Transaction guard;
        scan->fromElement(element);
        EXPECT_TRUE(guard.validateAndCommitOrCancel());
    }

    // Has to stand before config: members are initialised in declaration order, and config is
    // bound to this file's configuration.
    const OpenFile open;
    Config& config;
    Scan* scan = nullptr;
};

} // namespace

TEST_F(ScanStorageTest, versionSevenRateBecomesTheManualRateUnderManualControl)
{
    read(QStringLiteral("<s class=\"config::SScan\" ver=\"7\"><prf leafValue=\"2000\"/></s>"));
    Transaction guard;
    EXPECT_DOUBLE_EQ(scan->manualPrf.get().value(), 2000);
    EXPECT_EQ(int(scan->prfControl.get().value()), zor::enums::Scan::PRFControl::MANUAL);
}

TEST_F(ScanStorageTest, versionEightElementIsAppliedUnchanged)
{
    // Neither old key is converted at version 8, so the rate stays at its initial 1000 under
    // automatic control and the quantity at 1.
    read(QStringLiteral("<s class=\"config::SScan\" ver=\"8\"><prf leafValue=\"2000\"/>"
                        "<averaging leafValue=\"over 8\"/></s>"));
    Transaction guard;
    EXPECT_DOUBLE_EQ(scan->manualPrf.get().value(), 1000);
    EXPECT_EQ(int(scan->prfControl.get().value()), zor::enums::Scan::PRFControl::AUTOMATIC);
    EXPECT_EQ(scan->signalReprocessingQty.get().value(), 1u);
}

TEST_F(ScanStorageTest, versionSixAveragingBecomesTheRepetitionCount)
{
    const struct
    {
        const char* averaging;
        unsigned quantity;
    } cases[] = {{"no such class", 1}, {"over 8", 8}, {"Disabled", 1}, {"over 32", 32}, {"over 2", 2}};
    // One scan reads the cases in turn, so a value left over from the case before would show:
    // "Disabled" has to bring the 8 back to 1. Text that names no averaging also gives 1.
    for (const auto& c : cases) {
        read(QStringLiteral("<s class=\"config::SScan\" ver=\"6\"><averaging leafValue=\"%1\"/></s>")
                 .arg(QLatin1String(c.averaging)));
        Transaction guard;
        EXPECT_EQ(scan->signalReprocessingQty.get().value(), c.quantity) << c.averaging;
    }
}

TEST_F(ScanStorageTest, versionFourTakesTheClockTheInspectionHeld)
{
    const QString clock = Scan::ClockFrequencyValue(zor::enums::ClockFrequency::CLOCK_200_MHZ).toString();
    // The scan element itself is empty; the clock can only come from the inspection. The derived
    // frequency then has to be 200e6.
    read(QStringLiteral("<s class=\"config::SScan\" ver=\"4\"/>"),
         QStringLiteral("<acquisitionFreqSelect leafValue=\"%1\"/>").arg(clock));
    Transaction guard;
    EXPECT_EQ(int(scan->acquisitionFreqSelect.get().value()), zor::enums::ClockFrequency::CLOCK_200_MHZ);
    EXPECT_DOUBLE_EQ(scan->acquisitionFreq.get().value(), 200e6);
}

TEST_F(ScanStorageTest, versionThreeFilterChoiceMovesUnderTheFirstFilterSelection)
{
    QString first;
    {
        Transaction guard;
        ASSERT_FALSE(scan->filtersSelections.children().isEmpty());
        // The upgraded choice is stored under the name of the first filter selection, so the name
        // is taken from the live scan and not written out here.
        first = scan->filtersSelections.children().first()->objectName();
    }
    QDomDocument document;
    document.setContent(QStringLiteral("<config><scans><s class=\"config::SScan\" ver=\"3\">"
                                       "<filterSelect leafValue=\"2-10 MHz\"/></s></scans></config>"));
    const QDomElement element =
        document.documentElement().firstChildElement(QStringLiteral("scans")).firstChildElement();
    Transaction guard;
    // Only the upgrade runs here, so its result can be compared with the element it was given.
    const QDomElement upgraded = scan->upgradedElement(element);
    EXPECT_TRUE(upgraded.firstChildElement(QStringLiteral("filterSelect")).isNull());
    EXPECT_EQ(upgraded.firstChildElement(QStringLiteral("filtersSelections"))
                  .firstChildElement(first)
                  .attribute(QStringLiteral("leafValue")),
              QStringLiteral("2-10 MHz"));
    // The stored element itself is left as it was.
    EXPECT_FALSE(element.firstChildElement(QStringLiteral("filterSelect")).isNull());
}

TEST_F(ScanStorageTest, unreadableOrNewerVersionLeavesTheScanReadable)
{
    read(QStringLiteral("<s class=\"config::SScan\" ver=\"x\"><prf leafValue=\"3000\"/></s>"));
    Transaction guard;
    // A version that is no number reads as the first one, so the old rate still becomes the manual one.
    EXPECT_DOUBLE_EQ(scan->manualPrf.get().value(), 3000);
}

TEST(ScanRoundTripTest, theFourKindsRoundTripThroughParameterXml)
{
    const OpenFile first(QStringLiteral("file1"), QStringLiteral("arvixplus"));
    const OpenFile second(QStringLiteral("file2"), QStringLiteral("arvixplus"));
    // Both files get the same limits, so the second one can take the four scans of mixed kinds
    // that the first one saves.
    setProfile(first.file->config(), {{"limits/simultaneousPAUT", true}, {"limits/scanQtyTotalMax", 6}});
    setProfile(second.file->config(), {{"limits/simultaneousPAUT", true}, {"limits/scanQtyTotalMax", 6}});
    setUp(first.file->config(), {"config::Probe1d", "config::ProbeMono"},
          {"config::SScan", "config::LScan", "config::Conventional", "config::TOFD"});
    {
        Transaction guard;
        // The gains 12 to 15 differ from scan to scan, so scans loaded in the wrong order would be
        // noticed.
        for (unsigned i = 0; i < 4; ++i)
            scanAt(first.file->config(), i)->gain.setValue(zor::datatype::Gain(12 + i));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const QByteArray saved = savedXml(first.file->config());
    // Either order of the two attributes is accepted.
    EXPECT_TRUE(saved.contains("ver=\"8\" class=\"config::TOFD\"") ||
                saved.contains("class=\"config::TOFD\" ver=\"8\""));
    ASSERT_TRUE(applyXml(saved, second.file->config()));
    for (unsigned i = 0; i < 4; ++i) {
        Scan* scan = scanAt(second.file->config(), i);
        Transaction guard;
        EXPECT_EQ(scan->classType(), int(i));
        EXPECT_DOUBLE_EQ(scan->gain.get().value(), 12 + i);
    }
    // Saving the loaded file has to give the same bytes, which also covers the parameters not
    // compared one by one above.
    EXPECT_EQ(savedXml(second.file->config()), saved);
}
