/*
 * Tests the switches that correct a scan's sizing curves for gain, and the automatic sub-sampling
 * value. A correction switch must be usable only while its own curve family is active, whatever
 * value the switch holds. The fixture supplies one conventional scan with checks turned on, and
 * each test edits or reads its parameters within transactions.
 */
#include "config/ConfigEnvironment.h"
#include "config/ConfigTestKit.h"
#include "config/ScanTestKit.h"

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::BaseType;
using zor::param::Param;
using zor::param::Transaction;
using CurveKind = zor::enums::Scan::CurveType;

namespace {

// A conventional scan with its sizing curves switched off, in a file whose checks are on.
class ScanReferenceCorrectionTest : public ::testing::Test
{
protected:
    ScanReferenceCorrectionTest()
        : open(QStringLiteral("refFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {
        setChecks(*open.file, true);
        setUp(config, {QStringLiteral("config::ProbeMono")}, {QStringLiteral("config::Conventional")});
        scan = scanAt(config, 0);
    }

    const OpenFile open;
    Config& config;
    Scan* scan = nullptr;
};

} // namespace

TEST_F(ScanReferenceCorrectionTest, aCorrectionSwitchIsEnabledExactlyWhileItsCurveFamilyIsActive)
{
    // Pairs each curve family with its own two switches, so that the same steps run for both and a
    // switch tied to the other family's state would fail.
    const struct
    {
        CurveKind::E curve;
        zor::param::LeafT<BaseType<bool>>* active;
        zor::param::LeafT<BaseType<bool>>* correct;
    } families[] = {{CurveKind::DAC, &scan->dacActive, &scan->dacRefCorrect},
                    {CurveKind::DGS, &scan->dgsActive, &scan->dgsRefCorrect}};
    for (const auto& f : families) {
        const std::string name = f.correct->objectName().toStdString();
        {
            // The switch is set to true while its family is off. That must be accepted and
            // committed, yet leave the switch disabled: its enabled state follows the family and
            // not its own value.
            Transaction guard;
            // Off, whatever its own value.
            f.correct->setValue(BaseType<bool>(true));
            ASSERT_FALSE(bool(f.active->get())) << name;
            EXPECT_FALSE(f.correct->isEnabled()) << name;
            ASSERT_TRUE(guard.validateAndCommitOrCancel()) << name;
        }
        Transaction guard;
        // The curve type is selected before its family is activated, and both happen in one
        // transaction, so validation sees them only together.
        scan->dacOrTcgSelection.setValue(Scan::CurveTypeValue(f.curve));
        f.active->setValue(BaseType<bool>(true));
        EXPECT_TRUE(f.correct->isEnabled()) << name;
        f.correct->setValue(BaseType<bool>(false));
        EXPECT_TRUE(f.correct->isEnabled()) << name;
        ASSERT_TRUE(guard.validateAndCommitOrCancel()) << name;
        // Puts the selection back to disabled so that the next family does not start with this one
        // selected. The same guard serves for a second commit.
        scan->dacOrTcgSelection.setValue(Scan::CurveTypeValue(CurveKind::DISABLED));
        ASSERT_TRUE(guard.validateAndCommitOrCancel()) << name;
    }
}

TEST_F(ScanReferenceCorrectionTest, correctionSwitchesShowTheirTexts)
{
    Transaction guard;
    for (Param* correct : std::initializer_list<Param*>{&scan->dacRefCorrect, &scan->dgsRefCorrect}) {
        const std::string name = correct->objectName().toStdString();
        EXPECT_EQ(correct->uiNameShort(), QStringLiteral("Ref Correct")) << name;
        EXPECT_EQ(correct->uiNameLong(), QStringLiteral("Reference Correction")) << name;
        EXPECT_EQ(correct->helpString(),
                  QStringLiteral("Enables correction of the curve shape when Gain is increased."))
            << name;
        EXPECT_EQ(correct->helpFile(), QStringLiteral("help/en/scan_curve_reference_correction.html")) << name;
        // The flags are compared as a whole, so an additional flag fails the test just as a
        // missing one does.
        EXPECT_EQ(correct->widgetProperties(),
                  Param::WidgetProps(Param::WP_SHORTMENU_VISIBLE | Param::WP_ALL_LIVEMODES_ENABLED |
                                     Param::WP_ANALYSISMODE_ENABLED))
            << name;
    }
}

TEST_F(ScanReferenceCorrectionTest, theAutomaticSubSamplingIsHiddenAndAlwaysValid)
{
    Transaction guard;
    EXPECT_FALSE(scan->subSamplingAutoValue.isShown());
    QString reason(QLatin1String(""));
    // The value is calculated and hidden, so a user could not correct it; validation must
    // therefore accept it and leave the reason empty.
    EXPECT_EQ(scan->subSamplingAutoValue.validate(reason), 2);
    EXPECT_TRUE(reason.isEmpty());
}
