/*
 * Tests the gain limits, texts and initial values of a sectorial and a conventional scan that
 * share one configuration. The fixture builds both scans with checks on and remembers the selected
 * device. The limit tests create a device with known maxima, select it and then try gains just
 * inside and just outside the bounds. The fixture's destructor selects the remembered device
 * again.
 */
#include "config/ConfigEnvironment.h"
#include "config/FileTestKit.h"
#include "config/InspectionTestKit.h"
#include "config/ScanTestKit.h"

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::datatype::Gain;
using zor::param::Param;
using zor::param::Transaction;

namespace {

class ScanGainTest : public ::testing::Test
{
protected:
    // The scans are fetched only after setUp has created them, in the order of the list given
    // there: index 0 is the sectorial scan and index 1 the conventional one.
    ScanGainTest()
        : open(QStringLiteral("gainFile"), QStringLiteral("arvix1664"))
        , config(open.file->config())
        , inspection(config.inspection())
    {
        setChecks(*open.file, true);
        setUp(config, {QStringLiteral("config::Probe1d"), QStringLiteral("config::ProbeMono")},
              {QStringLiteral("config::SScan"), QStringLiteral("config::Conventional")});
        sectorial = scanAt(config, 0);
        conventional = scanAt(config, 1);
        Transaction guard;
        previousDevice = inspection.device.get().value();
    }

    // The destructor body runs before any member is destroyed, so the file and its inspection
    // still exist while the device is put back.
    ~ScanGainTest() override { select(previousDevice); }

    // Selects the device with each scan's clock taken among the new device's clocks, without the checks that
    // the probes' elements would fail on another device.
    void select(const QString& ut)
    {
        setChecks(*open.file, false);
        const QString reason = refusalOf([&] {
            // The device has to be set before the loop, because each default clock is asked for
            // afterwards and must come from the new device.
            inspection.device.setValue(ut);
            for (Scan* s : {sectorial, conventional})
                s->acquisitionFreqSelect.setValue(s->acquisitionFreqSelect.defaultValue());
        });
        // EXPECT is used and not ASSERT, so that the checks are switched on again even when the
        // selection was refused.
        EXPECT_TRUE(reason.isNull()) << reason.toStdString();
        setChecks(*open.file, true);
    }

    // Tries a gain and reports whether it was taken. An accepted gain stays set, while a refused
    // one leaves the former value: after 80, 80.1 and -0.1 the sectorial scan still reads 80.
    static bool accepts(Scan* scan, double gain)
    {
        return refusalOf([&] { scan->gain.setValue(Gain(gain)); }).isNull();
    }

    // Declared first because config and inspection are both reached through it.
    const OpenFile open;
    Config& config;
    Inspection& inspection;
    Scan* sectorial = nullptr;
    Scan* conventional = nullptr;
    QString previousDevice;
};

} // namespace

TEST_F(ScanGainTest, gainStopsAtTheHardwareMaximumOfTheScansTechnology)
{
    const ExtraUt limited(QStringLiteral("limited"), QStringLiteral("arvix1664"), zor::enums::Device::Type::OFFLINE);
    {
        Transaction guard;
        // The two maxima differ on purpose of the checks below: 80 has to bind the sectorial scan
        // and 60 the conventional one, so a limit taken from the wrong one would be noticed.
        limited.ut->pa->gainMax->setValue(Gain(80));
        limited.ut->ut->gainMax->setValue(Gain(60));
        guard.validateAndCommitOrCancel();
    }
    select(QStringLiteral("limited"));
    ASSERT_EQ(inspection.device.get().value(), QLatin1String("limited"));
    EXPECT_TRUE(accepts(sectorial, 80));
    EXPECT_FALSE(accepts(sectorial, 80.1));
    EXPECT_TRUE(accepts(conventional, 60));
    EXPECT_FALSE(accepts(conventional, 60.1));
    // The reference gain obeys the same maximum as the gain, so 61 is refused on the conventional
    // scan.
    EXPECT_FALSE(refusalOf([&] { conventional->gainRef.setValue(Gain(61)); }).isNull());
    EXPECT_FALSE(accepts(sectorial, -0.1));
    Transaction guard;
    EXPECT_DOUBLE_EQ(sectorial->gain.get().value(), 80);
    EXPECT_DOUBLE_EQ(conventional->gainRef.max().value(), 60);
}

TEST_F(ScanGainTest, aLowerHardwareMaximumReChecksTheGainsOfItsScans)
{
    const ExtraUt limited(QStringLiteral("limited"), QStringLiteral("arvix1664"), zor::enums::Device::Type::OFFLINE);
    {
        Transaction guard;
        limited.ut->pa->gainMax->setValue(Gain(80));
        guard.validateAndCommitOrCancel();
    }
    select(QStringLiteral("limited"));
    ASSERT_TRUE(accepts(sectorial, 70));
    {
        // Nothing sets a gain here. Lowering the maximum from 80 to 50 must by itself mark both
        // gains of the sectorial scan as affected, otherwise validation would pass over the stored
        // 70. The conventional scan has another maximum and stays out of it.
        Transaction guard;
        limited.ut->pa->gainMax->setValue(Gain(50));
        EXPECT_TRUE(sectorial->gainRef.isAffected());
        EXPECT_TRUE(sectorial->gain.isAffected());
        EXPECT_FALSE(conventional->gainRef.isAffected());
        QString reason(QLatin1String(""));
        // Validates the open transaction without committing it. It fails because 70 lies above 50,
        // and the cancel then brings the maximum of 80 back.
        EXPECT_FALSE(Transaction::Validate(reason));
        Transaction::cancel();
    }
    Transaction guard;
    // Raising the maximum triggers the same check again, but 70 fits under 90 and the commit goes
    // through.
    limited.ut->pa->gainMax->setValue(Gain(90));
    EXPECT_TRUE(sectorial->gainRef.isAffected());
    EXPECT_TRUE(guard.validateAndCommitOrCancel());
}

TEST_F(ScanGainTest, withoutADeviceTheGainIsUnboundedAbove)
{
    select(QString());
    {
        Transaction guard;
        // The expected bound is the largest finite double and not infinity.
        EXPECT_DOUBLE_EQ(sectorial->gainRef.max().value(), 1.7976931348623157e308);
    }
    EXPECT_TRUE(accepts(sectorial, 1e6));
    EXPECT_TRUE(accepts(conventional, 1e6));
}

TEST_F(ScanGainTest, referenceGainIsShownButNotEditable)
{
    Transaction guard;
    // The flag is about editing in the user interface. It does not stop the setter, which the
    // limit test uses on the reference gain of the other scan.
    EXPECT_FALSE(sectorial->gainRef.isUiEnabled());
    EXPECT_TRUE(sectorial->gain.isUiEnabled());
    EXPECT_DOUBLE_EQ(sectorial->gainRef.get().value(), 10);
    EXPECT_DOUBLE_EQ(sectorial->gainRef.defaultValue().value(), 10);
}

TEST_F(ScanGainTest, gainTextsFlagsAndSteps)
{
    const int menu = Param::WP_SHORTMENU_VISIBLE;
    const int play = Param::WP_PLAYMODE_ENABLED;
    // One expected answer per parameter. A null help or page skips that comparison, while the
    // flags are compared as a whole, so one flag too many fails just like a missing one.
    struct Case
    {
        Param* param;
        const char* shortName;
        const char* longName;
        const char* help;
        const char* page;
        int flags;
    };
    const Case cases[] = {
        {&sectorial->gain, "Gain", "Gain", "Changes the level of amplification on each channel, for this scan.",
         "help/en/scan_reference_offset_gain.html",
         Param::WP_UNLOCKED | menu | play | Param::WP_RECMODE_ENABLED | Param::WP_LIVE_UPDATED},
        {&sectorial->gainRef, "Ref Gain", "Ref Gain",
         "The reference level of amplification on each channel, for this scan.",
         "help/en/scan_reference_offset_gain.html", menu},
        {&sectorial->gainInfo, "Gain", "Gain", nullptr, nullptr, menu},
        {&sectorial->softwareGain, "Soft. Gain", "Software Gain",
         "Additional gain added by the software (Analysis only).", "help/en/scan_soft_gain.html",
         menu | play | Param::WP_ANALYSISMODE_ENABLED},
        {&sectorial->refAmplitude, "Ref Amplitude", "Reference Amplitude",
         "The desired reference amplitude. (Used as reference for AWS, TCG and sensitivity)",
         "help/en/scan_ref_amplitude.html", Param::WP_ALL_LIVEMODES_ENABLED | Param::WP_ANALYSISMODE_ENABLED},
    };
    Transaction guard;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param->objectName().toStdString());
        EXPECT_EQ(c.param->uiNameShort(), QLatin1String(c.shortName));
        EXPECT_EQ(c.param->uiNameLong(), QLatin1String(c.longName));
        if (c.help) {
            EXPECT_EQ(c.param->helpString(), QLatin1String(c.help));
        }
        if (c.page) {
            EXPECT_EQ(c.param->helpFile(), QLatin1String(c.page));
        }
        EXPECT_EQ(int(c.param->widgetProperties()), c.flags);
    }
    EXPECT_DOUBLE_EQ(sectorial->gain.step().value(), 0.1);
    EXPECT_DOUBLE_EQ(sectorial->gainRef.step().value(), 0.1);
    EXPECT_EQ(sectorial->softwareGain.decimals(), 1);
    QString reason;
    EXPECT_TRUE(sectorial->gainInfo.isValid(reason));
    // The gain and the reference gain are shown as they are, whereas the reference amplitude hands
    // the user interface another leaf in its place.
    EXPECT_EQ(sectorial->gain.uiLeaf(), &sectorial->gain);
    EXPECT_EQ(sectorial->gainRef.uiLeaf(), &sectorial->gainRef);
    EXPECT_NE(sectorial->refAmplitude.uiLeaf(), &sectorial->refAmplitude);
}

TEST_F(ScanGainTest, aNewScansGainsTakeTheirInitialValuesThroughTheSetter)
{
    Transaction guard;
    auto* added = static_cast<Scan*>(config.scans().addNamedChild(QStringLiteral("added"), "config::Conventional"));
    // The casts give the list one element type, since the three gains are objects of different
    // classes. Being affected in the still open transaction shows that the initial values went
    // through the setter and were not just written into storage.
    for (const Param* gain : {static_cast<const Param*>(&added->gain), static_cast<const Param*>(&added->gainRef),
                              static_cast<const Param*>(&added->refAmplitude)})
        EXPECT_TRUE(gain->isAffected()) << gain->objectName().toStdString();
    EXPECT_DOUBLE_EQ(added->gain.get().value(), 10);
    Transaction::cancel();
}
