/*
 * Checks how a scan's DAC, DGS and TCG curve settings depend on each other, on the probe and
 * wedge, and on the rectification and wave mode. The fixture opens a file, builds a configuration
 * with one probe and one scan, and keeps a pointer to that scan. Tests write settings inside a
 * Transaction, commit them, then read back derived values, limits and enabled states. The helpers
 * open transactions of their own and are also called while a test holds one, so transactions nest.
 * Whatever rebuilds the configuration has to fetch the scan again.
 */
#include "config/ConfigEnvironment.h"
#include "config/ContextTagger.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/wedge/Wedge.h"
#include "param/model/Units.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zor::config;
using namespace zor::config::test;
using zor::BaseType;
using zor::datatype::Length;
using zor::param::Param;
using zor::param::Transaction;
using CurveKind = zor::enums::Scan::CurveType;
using Rectification = zor::enums::Scan::SignalRectification;
using DgsUnit = zor::enums::ScanDGSUnits;
using RefType = zor::enums::Scan::DGSRefType;

namespace {

// The constructor does the whole preparation, so each test starts from a newly built configuration
// with the default curve settings, and no test relies on what another one left.
class ScanCurveSettingsTest : public ::testing::Test
{
protected:
    // The config reference is taken from the opened file, so open has to be initialised first.
    // Members are initialised in the order they are declared, which is why open stands before
    // config below.
    ScanCurveSettingsTest()
        : open(QStringLiteral("curvesFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {
        setChecks(*open.file, true);
        setUp(config, {QStringLiteral("config::ProbeMono")}, {QStringLiteral("config::Conventional")});
        // Taken only after setUp has built the configuration, because the scan does not come from
        // the file as opened.
        scan = scanAt(config, 0);
    }

    // Goes through a committed transaction so that the effects on the family switches are settled
    // before the caller looks. The ASSERT leaves only this helper: a refused commit marks the test
    // as failed, but the calling test carries on.
    void chooseCurve(CurveKind::E curve)
    {
        Transaction guard;
        scan->dacOrTcgSelection.setValue(Scan::CurveTypeValue(curve));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // Reports the value the leaf holds after the commit rather than the result of the commit, so
    // callers see whether the switch really stayed on. The leaf must be a boolean one, since the
    // cast is not checked at run time.
    bool switchOn(Param* leaf)
    {
        Transaction guard;
        static_cast<zor::param::LeafT<BaseType<bool>>*>(leaf)->setValue(BaseType<bool>(true));
        guard.validateAndCommitOrCancel();
        return on(leaf);
    }

    // The same unchecked cast as in switchOn applies, so only boolean leaves may be passed.
    static bool on(Param* leaf)
    {
        Transaction guard;
        return bool(static_cast<zor::param::LeafT<BaseType<bool>>*>(leaf)->get());
    }

    // Works like chooseCurve: the change is committed before the caller reads the switches that
    // depend on it.
    void rectify(Rectification::E r)
    {
        Transaction guard;
        scan->signalRectification.setValue(Scan::SignalRectificationValue(r));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    // A probe effective diameter of 10 mm: wavelength 1 mm (5 mm/us at 5 MHz) over a near field of 25 mm.
    void effectiveDiameterOfTen()
    {
        // The diameter is twice the square root of wavelength times near field: 2 * sqrt(1 * 25) =
        // 10. A zero delay offset keeps the wedge velocity out of the result.
        Transaction guard;
        probeAt(config, 0)->frequency.setValue(zor::datatype::Frequency(5e6));
        scan->dgsTbVel.setValue(zor::datatype::Velocity(5));
        scan->dgsNFL.setValue(Length(25));
        scan->delayOffset.setValue(zor::datatype::Lapse(0));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        // Read after the commit, so a change in the formula fails here and not in the limits that
        // tests derive from a diameter of 10.
        Transaction check;
        ASSERT_DOUBLE_EQ(scan->dgsPED.get().value(), 10);
    }

    // Collects pointers to the tolerance inside each row, in row order, so index 0 is the first
    // row. The pointers belong to the rows; after a new setUp the list has to be collected again
    // from the new scan.
    QList<Scan::DGSToleranceItem::Tol*> dgsTolerances()
    {
        QList<Scan::DGSToleranceItem::Tol*> all;
        Transaction guard;
        for (Param* item : scan->dgsTolerance.children())
            all << &static_cast<Scan::DGSToleranceItem*>(item)->tol;
        return all;
    }

    // The DAC counterpart of dgsTolerances. The item types differ, so the element types of the two
    // lists differ as well.
    QList<Scan::DACToleranceItem::Tol*> dacTolerances()
    {
        QList<Scan::DACToleranceItem::Tol*> all;
        Transaction guard;
        for (Param* item : scan->dacTolerance.children())
            all << &static_cast<Scan::DACToleranceItem*>(item)->tol;
        return all;
    }

    // Keeps the file open for as long as config and scan are used, since both refer to objects
    // reached through it.
    const OpenFile open;
    Config& config;
    Scan* scan = nullptr;
};

} // namespace

// Walks one scan through a chain of curve types and rectifications, so each step depends on the
// state left by the one before.
TEST_F(ScanCurveSettingsTest, aFamilyGoesOffWhenItsCurveTypeOrTheFullRectificationGoes)
{
    chooseCurve(CurveKind::DGS);
    EXPECT_TRUE(switchOn(&scan->dgsActive));
    rectify(Rectification::NONE);
    EXPECT_FALSE(on(&scan->dgsActive));
    EXPECT_FALSE(on(&scan->dacActive));
    rectify(Rectification::FULL);
    EXPECT_TRUE(switchOn(&scan->dgsActive));
    // Leaving DGS clears its switch, but entering DAC does not set the DAC switch: choosing a
    // family and turning it on are two separate steps.
    chooseCurve(CurveKind::DAC);
    EXPECT_FALSE(on(&scan->dgsActive));
    EXPECT_FALSE(on(&scan->dacActive)) << "left as it was";
    EXPECT_TRUE(switchOn(&scan->dacActive));
    rectify(Rectification::UNIPOLAR_POS);
    EXPECT_FALSE(on(&scan->dacActive));
    // The rectification is still UNIPOLAR_POS here, which has just cleared the DAC switch, yet the
    // TCG switch can be turned on.
    chooseCurve(CurveKind::TCG);
    EXPECT_TRUE(switchOn(&scan->tcg.active));
    chooseCurve(CurveKind::DISABLED);
    EXPECT_FALSE(on(&scan->tcg.active));
    // A switch set directly stays on until the next change of the curve type or the rectification.
    rectify(Rectification::FULL);
    // The curve type is still DISABLED at this point, and the DAC switch accepts true all the
    // same. The switch is cleared by the change of rectification that follows.
    EXPECT_TRUE(switchOn(&scan->dacActive));
    rectify(Rectification::NONE);
    EXPECT_FALSE(on(&scan->dacActive));
}

TEST_F(ScanCurveSettingsTest, settingsOfASwitchedOffFamilyAreDisabledAndKeepTheirValues)
{
    // One transaction serves the whole test: it is committed twice and goes on being used after
    // each commit.
    Transaction guard;
    for (Param* p : std::initializer_list<Param*>{
             &scan->dacSplit, &scan->dacLinear, &scan->dacNbrSubdac, &scan->dacUnits, &scan->dacRefCorrect,
             &scan->dgsSplit, &scan->dgsNbrSubDGS, &scan->dgsUnits, &scan->dgsRegLevel, &scan->dgsRefCorrect})
        EXPECT_FALSE(p->isEnabled()) << p->objectName().toStdString();
    for (auto* t : dacTolerances())
        EXPECT_FALSE(t->isEnabled());
    // These are the defaults of a new scan, readable although the settings are disabled.
    EXPECT_EQ(scan->dacNbrSubdac.get().value(), 2u);
    EXPECT_EQ(scan->dgsNbrSubDGS.get().value(), 2u);
    EXPECT_DOUBLE_EQ(scan->dgsRegLevel.get().value(), 3);
    EXPECT_DOUBLE_EQ(scan->dgsTbVel.get().value(), 3.23);
    EXPECT_DOUBLE_EQ(scan->dgsNFL.get().value(), 30);
    EXPECT_DOUBLE_EQ(scan->dgsTbAtt.max().value(), 50);
    EXPECT_DOUBLE_EQ(scan->dacRefGain.max().value(), scan->gain.max().value());
    // The curve type comes first because changing it can clear family switches. Turning DAC on
    // then enables the number of sub-levels, which is written last.
    scan->dacOrTcgSelection.setValue(Scan::CurveTypeValue(CurveKind::DAC));
    scan->dacActive.setValue(BaseType<bool>(true));
    scan->dacNbrSubdac.setValue(BaseType<unsigned int>(3u));
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
    for (Param* p : std::initializer_list<Param*>{&scan->dacSplit, &scan->dacNbrSubdac, &scan->dacUnits})
        EXPECT_TRUE(p->isEnabled()) << p->objectName().toStdString();
    scan->dacOrTcgSelection.setValue(Scan::CurveTypeValue(CurveKind::DISABLED));
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
    // The value 3 differs from the default 2, so this tells a kept value from one that was reset
    // when the family went off.
    EXPECT_EQ(scan->dacNbrSubdac.get().value(), 3u);
}

TEST_F(ScanCurveSettingsTest, newScanHasThreeToleranceRowsAtMinusSixMinusThreeAndMinusTwelveDecibels)
{
    Transaction guard;
    // Tolerances are stored as percentages, 100 * 10^(dB / 20): -6 dB gives 50.12, -3 dB gives
    // 70.79 and -12 dB gives 25.12. The rows are not sorted by size, so the order here matters.
    const double expected[] = {50.11872336272722, 70.7945784384138, 25.118864315095802};
    // The sizes are asserted before the loop below indexes the lists, as at() must not be called
    // beyond the end.
    for (const auto& tolerances : {dacTolerances().size(), dgsTolerances().size()})
        ASSERT_EQ(tolerances, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(dacTolerances().at(i)->get().value(), expected[i]);
        EXPECT_DOUBLE_EQ(dgsTolerances().at(i)->get().value(), expected[i]);
        EXPECT_EQ(dacTolerances().at(i)->uiNameShort(), QStringLiteral("Tolerance %1").arg(i + 1));
        // The unit belongs to the leaf used for display; the stored value compared above stays a
        // percentage.
        EXPECT_EQ(dacTolerances().at(i)->uiLeaf()->unit(), int(zor::datatype::Decibel));
    }
    // Object names count from 1 while the children count from 0, so child 2 is the third
    // tolerance. The two families also spell their prefixes differently.
    EXPECT_EQ(scan->dacTolerance.children().at(0)->objectName(), QLatin1String("DacTolerance1"));
    EXPECT_EQ(scan->dgsTolerance.children().at(2)->objectName(), QLatin1String("DGSTolerance3"));
    // The limits are percentages too: 1 % is -40 dB and 400 % is about +12 dB.
    EXPECT_DOUBLE_EQ(dacTolerances().at(0)->min().value(), 1);
    EXPECT_DOUBLE_EQ(dacTolerances().at(0)->max().value(), 400);
}

TEST_F(ScanCurveSettingsTest, theNumberOfSubLevelsDecidesWhichTolerancesAreEditable)
{
    chooseCurve(CurveKind::DAC);
    ASSERT_TRUE(switchOn(&scan->dacActive));
    for (unsigned levels : {0u, 1u, 2u, 3u}) {
        Transaction guard;
        scan->dacNbrSubdac.setValue(BaseType<unsigned int>(levels));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        // A row is editable when its index is below the number of levels. With 2 levels, rows 0
        // and 1 can be edited and row 2 cannot; with 0 levels none can. The rows themselves are
        // never removed.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dacTolerances().at(i)->isUiEnabled(), unsigned(i) < levels) << levels << " row " << i;
        EXPECT_EQ(scan->dacTolerance.children().size(), 3);
    }
    Transaction guard;
    // Switching from decibels to percent changes only the unit on display. The stored ratio of row
    // 1 stays at 70.79, so nothing is converted.
    scan->dacUnits.setValue(zor::param::EnumValueOf<zor::enums::ScanDACUnits>(zor::enums::ScanDACUnits::PERCENT));
    EXPECT_EQ(dacTolerances().at(1)->uiLeaf()->unit(), int(zor::datatype::PercentUnit));
    EXPECT_DOUBLE_EQ(dacTolerances().at(1)->get().value(), 70.7945784384138);
    guard.validateAndCommitOrCancel();
}

TEST_F(ScanCurveSettingsTest, dgsUnitsKeepRatiosBetweenDecibelsAndPercentAndSwitchToReflectorSizes)
{
    chooseCurve(CurveKind::DGS);
    ASSERT_TRUE(switchOn(&scan->dgsActive));
    // The limits in millimetres expected further down hold for this diameter of 10 mm.
    effectiveDiameterOfTen();
    // Commits each change of units in a transaction of its own, so the tolerances are read only
    // after the switch has taken full effect.
    const auto setUnits = [&](DgsUnit::E u) {
        Transaction guard;
        scan->dgsUnits.setValue(zor::param::EnumValueOf<DgsUnit>(u));
        return guard.validateAndCommitOrCancel();
    };
    {
        Transaction guard;
        // 40 differs from the default of 50.12, which makes it visible later whether the value was
        // kept or replaced.
        dgsTolerances().at(0)->setValue(zor::datatype::RelativePercent(40));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_TRUE(setUnits(DgsUnit::PERCENT));
    {
        Transaction guard;
        EXPECT_DOUBLE_EQ(dgsTolerances().at(0)->get().value(), 40);
        EXPECT_EQ(dgsTolerances().at(0)->uiLeaf()->unit(), int(zor::datatype::PercentUnit));
    }
    // Reflector sizes are lengths, so the ratios are not converted: every row starts at 3 mm and
    // takes on limits in millimetres.
    ASSERT_TRUE(setUnits(DgsUnit::ERS));
    {
        Transaction guard;
        for (auto* t : dgsTolerances()) {
            EXPECT_DOUBLE_EQ(t->get().value(), 3);
            EXPECT_EQ(t->uiLeaf()->unit(), int(zor::datatype::Millimetre));
            EXPECT_DOUBLE_EQ(t->min().value(), 0.25);
            EXPECT_DOUBLE_EQ(t->max().value(), 9.5);
        }
    }
    // Going back from sizes to ratios restores the default of each row. The 40 set earlier is
    // gone, unlike in the switch between decibels and percent.
    ASSERT_TRUE(setUnits(DgsUnit::PERCENT));
    Transaction guard;
    EXPECT_DOUBLE_EQ(dgsTolerances().at(0)->get().value(), 50.11872336272722);
    EXPECT_DOUBLE_EQ(dgsTolerances().at(1)->get().value(), 70.7945784384138);
    EXPECT_DOUBLE_EQ(dgsTolerances().at(2)->get().value(), 25.118864315095802);
    EXPECT_DOUBLE_EQ(dgsTolerances().at(2)->max().value(), 400);
}

TEST_F(ScanCurveSettingsTest, effectiveDiameterBoundsTheRegistrationLevelWhileDgsIsOn)
{
    effectiveDiameterOfTen();
    {
        // DGS is still off, so the level has the wide default range even though the diameter is
        // already known.
        Transaction guard;
        EXPECT_DOUBLE_EQ(scan->dgsRegLevel.min().value(), 0);
        EXPECT_DOUBLE_EQ(scan->dgsRegLevel.max().value(), 1000000000);
    }
    chooseCurve(CurveKind::DGS);
    ASSERT_TRUE(switchOn(&scan->dgsActive));
    Transaction guard;
    EXPECT_DOUBLE_EQ(scan->dgsRegLevel.min().value(), 0.25);
    EXPECT_DOUBLE_EQ(scan->dgsRegLevel.max().value(), 9.5);
    // setValue takes a value outside the range; it is the commit that refuses it. The same
    // transaction can be used again afterwards, and the limit 9.5 itself is allowed.
    scan->dgsRegLevel.setValue(Length(9.6));
    EXPECT_FALSE(guard.validateAndCommitOrCancel());
    scan->dgsRegLevel.setValue(Length(9.5));
    EXPECT_TRUE(guard.validateAndCommitOrCancel());
}

TEST_F(ScanCurveSettingsTest, effectiveDiameterFollowsTheDelayOffsetAndKeepsItsValueWhenItCannotBeWorkedOut)
{
    effectiveDiameterOfTen();
    double wedge = 0;
    {
        Transaction guard;
        // The expected diameter is built from the velocity of the wedge in use, so the test does
        // not depend on a particular default.
        wedge = probeAt(config, 0)->wedge()->lwVelocity.get().value();
        scan->delayOffset.setValue(zor::datatype::Lapse(2));
        // N' = 25 + 2 / 2 * (5 - wedge velocity), wavelength 1 mm.
        EXPECT_DOUBLE_EQ(scan->dgsPED.get().value(), 2 * std::sqrt(25 + (5 - wedge)));
        // Drops the delay offset again, so the next block starts from a diameter of 10, which it
        // asserts before changing anything.
        Transaction::cancel();
    }
    {
        Transaction guard;
        ASSERT_DOUBLE_EQ(scan->dgsPED.get().value(), 10);
        // A frequency of zero gives no usable wavelength. The last diameter stays readable, and
        // the dirty flag shows that it has not been brought up to date.
        probeAt(config, 0)->frequency.setValue(zor::datatype::Frequency(0));
        EXPECT_DOUBLE_EQ(scan->dgsPED.get().value(), 10);
        EXPECT_TRUE(scan->dgsPED.isDirty());
        Transaction::cancel();
    }
    {
        // A delay offset that cancels the near field gives no diameter either.
        Transaction guard;
        ASSERT_DOUBLE_EQ(scan->dgsPED.get().value(), 10);
        // With the test block 1 mm/us faster than the wedge, the near field becomes 25 + (-60 / 2)
        // * 1 = -5 mm, which has no real square root.
        scan->dgsTbVel.setValue(zor::datatype::Velocity(wedge + 1));
        scan->delayOffset.setValue(zor::datatype::Lapse(-60));
        EXPECT_DOUBLE_EQ(scan->dgsPED.get().value(), 10);
        Transaction::cancel();
    }
    // Without a probe there is no wavelength (a scan without probe needs the checks off).
    setChecks(*open.file, false);
    // This replaces the probe and the scan, so the new scan is fetched into a local pointer and
    // the fixture's scan is not used after this.
    setUp(config, {}, {QStringLiteral("config::Conventional")});
    Scan* bare = scanAt(config, 0);
    Transaction guard;
    // A scan that never had a diameter has no earlier value to keep, so it reports 0 and stays
    // dirty.
    EXPECT_DOUBLE_EQ(bare->dgsPED.get().value(), 0);
    EXPECT_TRUE(bare->dgsPED.isDirty());
    Transaction::cancel();
}

TEST_F(ScanCurveSettingsTest, backWallHasNoReferenceSizeAndAHoleStartsAtItsSmallestSize)
{
    effectiveDiameterOfTen();
    Transaction guard;
    EXPECT_EQ(int(scan->dgsRefType.get().value()), RefType::BACK_WALL);
    EXPECT_FALSE(scan->dgsRefSize.isEnabled());
    EXPECT_DOUBLE_EQ(scan->dgsRefSize.max().value(), 0);
    // The change takes effect before the commit: the size is enabled, and its old value 0 is
    // raised to the new minimum 0.25. The upper limit follows the diameter although DGS is off,
    // unlike that of the registration level.
    scan->dgsRefType.setValue(zor::param::EnumValueOf<RefType>(RefType::FLAT_BOTTOM_HOLE));
    EXPECT_TRUE(scan->dgsRefSize.isEnabled());
    EXPECT_DOUBLE_EQ(scan->dgsRefSize.get().value(), 0.25);
    EXPECT_DOUBLE_EQ(scan->dgsRefSize.max().value(), 9.5);
    // 4 is neither limit of the range, so finding it again after the change of type proves that it
    // was kept.
    scan->dgsRefSize.setValue(Length(4));
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
    // A size that still fits the new type stays.
    scan->dgsRefType.setValue(zor::param::EnumValueOf<RefType>(RefType::SIDE_DRILLED_HOLE));
    EXPECT_DOUBLE_EQ(scan->dgsRefSize.get().value(), 4);
    // The back wall allows only 0, so the 4 is pulled down to it at once and the setting is
    // disabled again.
    scan->dgsRefType.setValue(zor::param::EnumValueOf<RefType>(RefType::BACK_WALL));
    EXPECT_DOUBLE_EQ(scan->dgsRefSize.get().value(), 0);
    EXPECT_FALSE(scan->dgsRefSize.isEnabled());
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
    // Without checks the size is bound only loosely.
    open.file->setCheckState(2);
    scan->dgsRefType.setValue(zor::param::EnumValueOf<RefType>(RefType::FLAT_BOTTOM_HOLE));
    EXPECT_DOUBLE_EQ(scan->dgsRefSize.min().value(), 0);
    EXPECT_DOUBLE_EQ(scan->dgsRefSize.max().value(), 1000000000);
    Transaction::cancel();
}

TEST_F(ScanCurveSettingsTest, longitudinalWavesResetAndCapTheCurvatureCorrection)
{
    Transaction guard;
    // Shear waves need a cut wedge; 10 degrees let both modes into the part.
    Probe* probe = probeAt(config, 0);
    probe->wedgeHolder->replaceChild(probe->wedge(), QStringLiteral("config::WedgeAngular"));
    // The wedge is asked for again because the previous one has just been replaced; a pointer
    // taken earlier would not refer to the new wedge.
    probe->wedge()->cutAngle.setValue(zor::datatype::Angle(10));
    scan->waveMode.setValue(Scan::WaveModeValue(zor::enums::WaveMode::SW_VELOCITY));
    EXPECT_DOUBLE_EQ(scan->dgsDVK.max().value(), 100);
    // The largest value shear waves allow is committed first, so that the change to longitudinal
    // waves has something to reset.
    scan->dgsDVK.setValue(zor::datatype::Gain(100));
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
    scan->waveMode.setValue(Scan::WaveModeValue(zor::enums::WaveMode::LW_VELOCITY));
    EXPECT_DOUBLE_EQ(scan->dgsDVK.get().value(), 0);
    EXPECT_DOUBLE_EQ(scan->dgsDVK.max().value(), 0);
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
    // With both limits at 0, even a small correction is refused at the commit.
    scan->dgsDVK.setValue(zor::datatype::Gain(1));
    EXPECT_FALSE(guard.validateAndCommitOrCancel());
}

TEST_F(ScanCurveSettingsTest, computedTcgNeedsTheTcgOrSplitDacOrDgsCurves)
{
    // Reads the result in its own short transaction, after the helpers have committed their
    // changes.
    const auto available = [&] {
        Transaction guard;
        return bool(scan->computedTCGAvailable.get());
    };
    EXPECT_FALSE(available());
    // DAC alone is not enough; the computed TCG becomes available only once its curves are split
    // as well.
    chooseCurve(CurveKind::DAC);
    ASSERT_TRUE(switchOn(&scan->dacActive));
    EXPECT_FALSE(available());
    ASSERT_TRUE(switchOn(&scan->dacSplit));
    EXPECT_TRUE(available());
    // Changing to DGS clears the DAC switch, so the split set for DAC no longer counts. DGS then
    // needs its own switch and its own split.
    chooseCurve(CurveKind::DGS);
    EXPECT_FALSE(available());
    ASSERT_TRUE(switchOn(&scan->dgsActive));
    ASSERT_TRUE(switchOn(&scan->dgsSplit));
    EXPECT_TRUE(available());
    // TCG needs no split: its switch alone is enough.
    chooseCurve(CurveKind::TCG);
    ASSERT_TRUE(switchOn(&scan->tcg.active));
    EXPECT_TRUE(available());
}

TEST_F(ScanCurveSettingsTest, tolerancesOfTheFamilyInUseRoundTripByPosition)
{
    for (const CurveKind::E curve : {CurveKind::DAC, CurveKind::DGS}) {
        chooseCurve(curve);
        // The cast gives both branches of the conditional the common type Param*, which switchOn
        // takes.
        ASSERT_TRUE(switchOn(curve == CurveKind::DAC ? static_cast<Param*>(&scan->dacActive) : &scan->dgsActive));
        {
            Transaction guard;
            if (curve == CurveKind::DAC)
                dacTolerances().at(2)->setValue(zor::datatype::RelativePercent(12));
            else
                dgsTolerances().at(0)->setValue(zor::datatype::RelativePercent(33));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        const QByteArray saved = savedXml(config);
        // Rebuilding the configuration brings back the default tolerances, so the 12 and 33 found
        // below can only come from the saved XML. The scan pointer is renewed once the XML has
        // been applied.
        setUp(config, {QStringLiteral("config::ProbeMono")}, {QStringLiteral("config::Conventional")});
        ASSERT_TRUE(applyXml(saved, config));
        scan = scanAt(config, 0);
        Transaction guard;
        if (curve == CurveKind::DAC)
            EXPECT_DOUBLE_EQ(dacTolerances().at(2)->get().value(), 12);
        else
            EXPECT_DOUBLE_EQ(dgsTolerances().at(0)->get().value(), 33);
        // Three rows before and after mean that loading fills the existing rows by position and
        // does not append new ones.
        EXPECT_EQ(dacTolerances().size(), 3);
        EXPECT_EQ(dgsTolerances().size(), 3);
    }
}

TEST_F(ScanCurveSettingsTest, calibrationStatusesAndTolerancesAreTranslatedInTheirOwnContexts)
{
    // While installed, the translator returns each text with its context and a bar in front, so
    // the expected strings show which context a text is looked up in. The DAC status uses the
    // general Leaf context, the DGS status one of its own.
    ContextTagger tagger;
    ASSERT_TRUE(QCoreApplication::installTranslator(&tagger));
    Transaction guard;
    EXPECT_EQ(scan->dacCalStatus.uiNameShort(), QStringLiteral("zor::param::Leaf|DAC Cal Status"));
    EXPECT_EQ(scan->dacCalStatus.helpString(),
              QStringLiteral("zor::param::Leaf|Calibration status of the DAC curves."));
    EXPECT_EQ(scan->dgsCalStatus.uiNameShort(), QStringLiteral("Parameter::DGSCalStatus|DGS Cal Status"));
    EXPECT_EQ(scan->dgsCalStatus.helpString(),
              QStringLiteral("Parameter::DGSCalStatus|Calibration status of the DGS curves."));
    EXPECT_EQ(dacTolerances().at(1)->uiNameLong(), QStringLiteral("Parameter::Tol|Tolerance 2"));
    EXPECT_EQ(dgsTolerances().at(2)->uiNameShort(), QStringLiteral("Parameter::Tol|Tolerance 3"));
    // The path of the help file goes through translation too, hence the context in front of it.
    EXPECT_EQ(dgsTolerances().at(0)->helpFile(), QStringLiteral("Parameter::Tol|help/en/scan_curve_tolerance.html"));
    EXPECT_EQ(scan->dacInterpolate.uiNameLong(), QStringLiteral("Parameter::DACInterpolate|DAC Interpolation"));
    EXPECT_EQ(scan->dgsSplit.uiNameLong(), QStringLiteral("Parameter::DGSSplit|Split DGS")) << "no long name";
    // The checks since the installation are EXPECTs, so a mismatch does not keep the test from
    // reaching this removal.
    QCoreApplication::removeTranslator(&tagger);
}

TEST_F(ScanCurveSettingsTest, curveSettingsHaveTheirLimitsStepsDecimalsAndFlags)
{
    const int menuAndPlay = Param::WP_SHORTMENU_VISIBLE | Param::WP_PLAYMODE_ENABLED;
    // One row of expectations per leaf. A negative decimals value means that the number of
    // decimals is not checked; the flags are compared as a whole, so an extra flag fails as well.
    struct Row
    {
        zor::param::Leaf* leaf;
        double min, max, step;
        int decimals;
        int flags;
    };
    Transaction guard;
    // The limits hold for a new scan: the registration level has its wide range because DGS is
    // off. The bounds of the transfer loss are the largest finite doubles, so in practice it has
    // none.
    const Row rows[] = {
        {&scan->dgsTbVel, 1, 7, 0.01, 3, menuAndPlay},
        {&scan->dgsNFL, 5, 250, 1, 1, menuAndPlay},
        {&scan->dgsTbAtt, 0, 50, 0.01, 4, menuAndPlay},
        {&scan->dgsDVK, 0, 0, 0.1, 1, menuAndPlay},
        {&scan->dacNbrSubdac, 0, 3, 1, -1, menuAndPlay},
        {&scan->dgsNbrSubDGS, 0, 3, 1, -1, menuAndPlay},
        {&scan->dgsRegLevel, 0, 1000000000, 0.1, 1,
         Param::WP_UNLOCKED | menuAndPlay | Param::WP_RECMODE_ENABLED | Param::WP_LIVE_UPDATED},
        {dacTolerances().at(0), 1, 400, 1, -1, menuAndPlay | Param::WP_LIVE_UPDATED},
        {&scan->transferLoss, -1.7976931348623157e308, 1.7976931348623157e308, 0.1, -1, menuAndPlay},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.leaf->objectName().toStdString());
        const auto traits = row.leaf->traits(false).value<zor::param::Leaf::Traits>();
        EXPECT_DOUBLE_EQ(traits.at(zor::param::Leaf::Traits::Minimum).toDouble(), row.min);
        EXPECT_DOUBLE_EQ(traits.at(zor::param::Leaf::Traits::Maximum).toDouble(), row.max);
        EXPECT_DOUBLE_EQ(traits.at(zor::param::Leaf::Traits::Step).toDouble(), row.step);
        if (row.decimals >= 0) {
            EXPECT_EQ(row.leaf->decimals(), row.decimals);
        }
        EXPECT_EQ(int(row.leaf->widgetProperties()), row.flags);
    }
    EXPECT_EQ(scan->dgsTbVel.uiNameLong(), QStringLiteral("Test Block Velocity"));
    EXPECT_EQ(scan->dgsTbAtt.uiNameLong(), QStringLiteral("Test Block Attenuation."));
    EXPECT_EQ(scan->dgsPED.uiNameShort(), QStringLiteral("Probe Eff. Dia."));
    EXPECT_EQ(scan->dacOrTcgSelection.helpString(),
              QStringLiteral("TCG (Time Correction Gain), DAC (Distance Amplitude Correction) or DGS (Distance Gain "
                             "Size)."));
    EXPECT_EQ(int(scan->dacOrTcgSelection.get().value()), int(CurveKind::DISABLED));
    // One value just below and one just above the range of 1 to 7. The transaction is used again
    // after each refusal.
    for (const double refused : {0.5, 7.5}) {
        scan->dgsTbVel.setValue(zor::datatype::Velocity(refused));
        EXPECT_FALSE(guard.validateAndCommitOrCancel()) << refused;
    }
    for (const double refused : {4.0, 251.0}) {
        scan->dgsNFL.setValue(Length(refused));
        EXPECT_FALSE(guard.validateAndCommitOrCancel()) << refused;
    }
    // The upper limit itself is accepted. The commit also shows that the refused velocity of 7.5
    // is no longer pending, since it would be refused again.
    scan->dgsNFL.setValue(Length(250));
    EXPECT_TRUE(guard.validateAndCommitOrCancel());
}

TEST_F(ScanCurveSettingsTest, effectiveDiameterReplacesTheWedgePartOfTheNearFieldByTestBlockTravel)
{
    const auto diameter = [&] {
        Transaction guard;
        return scan->dgsPED.get().value();
    };
    {
        Transaction guard;
        // The wavelength is 3.23 mm/us over 5 MHz = 0.646 mm. Without a delay offset the whole
        // near field of 30 mm counts, which gives about 8.805 mm.
        probeAt(config, 0)->frequency.setValue(zor::datatype::Frequency(5000000));
        scan->dgsTbVel.setValue(zor::datatype::Velocity(3.23));
        scan->dgsNFL.setValue(Length(30));
        scan->delayOffset.setValue(zor::datatype::Lapse(0));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    EXPECT_NEAR(diameter(), 2 * std::sqrt(0.646 * 30), 1e-9);
    EXPECT_NEAR(diameter(), 8.805, 5e-4);
    {
        Transaction guard;
        // Half of the 10 us is the one-way time of 5 us. It takes away 5 * 2.33 = 11.65 mm of
        // wedge and adds 5 * 3.23 = 16.15 mm of test block.
        scan->delayOffset.setValue(zor::datatype::Lapse(10));
        probeAt(config, 0)->wedge()->lwVelocity.setValue(zor::datatype::Velocity(2.33));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Neff = 30 - 11.65 + 16.15 = 34.5 mm.
    EXPECT_NEAR(diameter(), 2 * std::sqrt(0.646 * 34.5), 1e-9);
    EXPECT_NEAR(diameter(), 9.442, 5e-4);
    {
        Transaction guard;
        // Halving the frequency doubles the wavelength to 1.292 mm, so the diameter grows by the
        // square root of 2, to about 13.35 mm.
        probeAt(config, 0)->frequency.setValue(zor::datatype::Frequency(2500000));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    EXPECT_NEAR(diameter(), 2 * std::sqrt(1.292 * 34.5), 1e-9) << "follows the probe's frequency";
    // A wedge faster than the test block with a long zero offset leaves a negative product: the value stays.
    Transaction guard;
    // The near field would be 30 + 20 * (3.23 - 6) = -25.4 mm. The square root of a negative
    // product would be NaN, so recalculate returns false and the earlier diameter remains.
    probeAt(config, 0)->wedge()->lwVelocity.setValue(zor::datatype::Velocity(6));
    scan->delayOffset.setValue(zor::datatype::Lapse(40));
    EXPECT_NEAR(scan->dgsPED.get().value(), 2 * std::sqrt(1.292 * 34.5), 1e-9);
    EXPECT_TRUE(std::isfinite(scan->dgsPED.get().value()));
    EXPECT_FALSE(scan->dgsPED.recalculate());
    Transaction::cancel();
}

TEST_F(ScanCurveSettingsTest, tolerancesShowInDecibelsOrPercentWithOneDecimal)
{
    chooseCurve(CurveKind::DGS);
    ASSERT_TRUE(switchOn(&scan->dgsActive));
    // The parameter is auto because the DAC and DGS lists hold different pointer types.
    const auto shown = [&](auto tolerances) {
        QStringList texts;
        Transaction guard;
        for (auto* t : tolerances)
            texts << t->uiLeaf()->valueString();
        return texts;
    };
    // Only DGS is switched on, yet the DAC tolerances display their values as well.
    EXPECT_EQ(shown(dacTolerances()), (QStringList{"-6.0", "-3.0", "-12.0"}));
    EXPECT_EQ(shown(dgsTolerances()), (QStringList{"-6.0", "-3.0", "-12.0"}));
    Transaction guard;
    scan->dgsUnits.setValue(zor::param::EnumValueOf<DgsUnit>(DgsUnit::PERCENT));
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
    // The texts are rounded to one decimal, so 70.79 shows as 70.8; the stored ratios are the same
    // as before the change of units.
    EXPECT_EQ(shown(dgsTolerances()), (QStringList{"50.1", "70.8", "25.1"}));
}
