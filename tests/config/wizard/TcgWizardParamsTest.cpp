/*
 * Checks the settings a scan keeps for calibrating its TCG curve: what the group contains and
 * stores, which modes and reflectors it refuses, and how its limits and its switch follow the
 * scan, the part and the device. The fixture takes its scan from CurveScanTest and binds the
 * scan's group as tcg; a derived fixture asks for a sectorial scan instead of a conventional one.
 * A test commits a change when later steps must start from it, and cancels its guard when the
 * change is a trial. Loading is tested by saving the group to XML, editing attributes and feeding
 * the element back through fromElement.
 */
#include "config/CurveTestKit.h"

#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "device/UT.h"
#include "param/ParamDoc.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <limits>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::ParamDoc;
using zor::param::Transaction;
using Params = zor::config::wizard::tcg::common::Params;
using Mode = zor::enums::wizard::TcgWizardType;
using Reference = zor::enums::wizard::ReferenceType;
using Status = zor::enums::CalibrationStatus;

namespace {

// The base class has already built the scan when tcg is bound to it, so the reference is good for
// the whole test. The class name given to the constructor decides which modes the scan allows and
// which one it starts in.
class TcgWizardParamsTest : public CurveScanTest
{
protected:
    explicit TcgWizardParamsTest(const QString& scanClass = QStringLiteral("config::Conventional"))
        : CurveScanTest(scanClass)
        , tcg(scan->tcg)
    {}

    Mode::E mode()
    {
        // The value is read within its own transaction and returned by value, so callers need no
        // guard around the call.
        Transaction guard;
        return tcg.wizardType.get().value();
    }

    // Whether the mode commits, and the refusal's text when it does not.
    bool setMode(Mode::E m, QString* reason = nullptr)
    {
        Transaction guard;
        tcg.wizardType.setValue(Params::WizardTypeValue(m));
        QString text = QStringLiteral("");
        const bool valid = tcg.wizardType.validate(text) != 0;
        if (reason)
            *reason = text;
        // A refused mode is cancelled, so the group keeps the last mode that was accepted. After a
        // refused AUTOMATED on a conventional scan the next call therefore still starts from
        // MANUAL.
        if (valid)
            guard.commit();
        else
            guard.cancel();
        return valid;
    }

    // The group's element as a configuration stores it.
    QDomElement groupElement()
    {
        // The document stays in m_doc after the return, so the element handed out keeps its owner
        // document while a test edits it. The next call puts a new document there.
        Transaction guard;
        m_doc = ParamDoc(&tcg, ParamDoc::normal);
        return m_doc.documentElement();
    }
    // Gives a null element when the group has no child with that tag.
    QDomElement childElement(const QString& child) { return groupElement().firstChildElement(child); }

    Params& tcg;

private:
    ParamDoc m_doc;
};

class TcgWizardParamsSectorialTest : public TcgWizardParamsTest
{
protected:
    TcgWizardParamsSectorialTest()
        : TcgWizardParamsTest(QStringLiteral("config::SScan"))
    {}
};

} // namespace

TEST_F(TcgWizardParamsTest, theGroupHoldsItsThirteenChildrenInOrder)
{
    const QStringList expected{"wizardType",
                               "reflectorType",
                               "active",
                               "calGain",
                               "hidden",
                               "interpolate",
                               "refTolerance",
                               "constantGainSlope",
                               "calStatus",
                               "reflectorFirstDepth",
                               "reflectorInterval",
                               "reflectorDepthTolerance",
                               "reflectorAcceptanceThreshold"};
    Transaction guard;
    QStringList names;
    // The group also lists the display companions of its settings, which carry the suffix _ui.
    // They are left out, so that the list holds the settings themselves.
    for (zor::param::Param* child : tcg.children())
        if (!child->objectName().endsWith(QLatin1String("_ui")))
            names << child->objectName();
    // Comparing whole lists makes a missing, an extra and a moved child fail alike.
    EXPECT_EQ(names, expected);
    EXPECT_EQ(tcg.typeName(), QStringLiteral("config::wizard::tcg::common::Params"));
    EXPECT_EQ(tcg.wizardType.typeName(), QStringLiteral("config::wizard::tcg::common::Params::WizardType"));
    EXPECT_EQ(tcg.wizardType.uiNameShort(), QStringLiteral("Calibration Mode"));
    EXPECT_NE(tcg.refTolerance.uiLeaf(), &tcg.refTolerance) << "display companion";
    EXPECT_DOUBLE_EQ(tcg.reflectorAcceptanceThreshold.get().value(), 20);
    EXPECT_DOUBLE_EQ(tcg.constantGainSlope.get().value(), 0.01);
    EXPECT_EQ(tcg.constantGainSlope.decimals(), 4);
}

TEST_F(TcgWizardParamsTest, theAcceptanceThresholdIsNotSaved)
{
    // The depth is the control value. It is saved next to the threshold, so that its return to 12
    // proves that the element was really loaded.
    commit([&] {
        tcg.reflectorAcceptanceThreshold.setValue(zor::datatype::Amplitude(35));
        tcg.reflectorFirstDepth.setValue(zor::datatype::Position(12));
    });
    const QDomElement group = groupElement();

    // Both settings are moved off the saved values before loading. The depth goes from 10 back to
    // the stored 12, while the threshold stays at 20 and does not return to 35.
    commit([&] {
        tcg.reflectorAcceptanceThreshold.setValue(zor::datatype::Amplitude(20));
        tcg.reflectorFirstDepth.setValue(zor::datatype::Position(10));
        tcg.fromElement(group);
    });
    Transaction guard;
    EXPECT_DOUBLE_EQ(tcg.reflectorFirstDepth.get().value(), 12);
    EXPECT_DOUBLE_EQ(tcg.reflectorAcceptanceThreshold.get().value(), 20);
    // The group may leave the child out or write it without a value; both count as not saved.
    EXPECT_TRUE(group.firstChildElement(QStringLiteral("reflectorAcceptanceThreshold")).isNull() ||
                !group.firstChildElement(QStringLiteral("reflectorAcceptanceThreshold")).hasAttribute("leafValue"));
}

TEST_F(TcgWizardParamsTest, aConventionalScanIsCalibratedByHandOnly)
{
    EXPECT_EQ(mode(), Mode::MANUAL);
    QString reason;
    // The refused attempt comes first. The two accepted ones then go to CONSTANT_DB and back, so
    // that both commits are real changes of mode.
    EXPECT_FALSE(setMode(Mode::AUTOMATED, &reason));
    EXPECT_EQ(reason, QStringLiteral("Calibration Mode: Automated is not an allowed value."));
    EXPECT_TRUE(setMode(Mode::CONSTANT_DB));
    EXPECT_TRUE(setMode(Mode::MANUAL));
}

TEST_F(TcgWizardParamsTest, aUserTypeChangeResetsAnAutomatedModeTheScanRefuses)
{
    Transaction guard;
    // setValue takes a mode that validate would refuse, which is how the group gets into the state
    // to be repaired. The notification is sent by hand in the name of userType, so no actual
    // change of user type is needed.
    tcg.wizardType.setValue(Params::WizardTypeValue(Mode::AUTOMATED));
    tcg.wizardType.notifyDependencyAffected(&scan->userType);
    EXPECT_EQ(tcg.wizardType.get().value(), Mode::MANUAL);
    guard.cancel();
}

TEST_F(TcgWizardParamsSectorialTest, aSectorialScanStartsAutomatedAndTakesEveryMode)
{
    EXPECT_EQ(mode(), Mode::AUTOMATED);
    // AUTOMATED comes last because the scan starts in it: by then the mode has moved away, and
    // going back is a change too.
    for (Mode::E m : {Mode::MANUAL, Mode::CONSTANT_DB, Mode::AUTOMATED})
        EXPECT_TRUE(setMode(m)) << int(m);
}

TEST_F(TcgWizardParamsTest, versionOneModesAndReflectorsAreUpgraded)
{
    // "Per Beam" is an old name for MANUAL, and a text that names no mode also ends there.
    // "Automated" is a known mode, but this conventional scan refuses it, so it loads as MANUAL as
    // well.
    const struct
    {
        const char* stored;
        Mode::E loaded;
    } modes[] = {{"Per Beam", Mode::MANUAL},
                 {"Constant dB", Mode::CONSTANT_DB},
                 {"Nonsense", Mode::MANUAL},
                 {"Automated", Mode::MANUAL}};
    for (const auto& c : modes) {
        QDomElement e = childElement(QStringLiteral("wizardType"));
        // An element without the ver attribute counts as version one; the current format writes
        // "2" for this setting.
        e.removeAttribute(QStringLiteral("ver"));
        e.setAttribute(QStringLiteral("leafValue"), QString::fromUtf8(c.stored));
        // Starting from CONSTANT_DB makes the rows that expect MANUAL fail if loading leaves the
        // mode untouched.
        commit([&] { tcg.wizardType.setValue(Params::WizardTypeValue(Mode::CONSTANT_DB)); });
        commit([&] { tcg.wizardType.fromElement(e); });
        EXPECT_EQ(mode(), c.loaded) << c.stored;
    }
    // A null version stands for an element without the attribute. "SDH" is the version-one name of
    // DEPTH_SDH, while "Thickness" in version 2 is read as it stands.
    const struct
    {
        const char* version;
        const char* stored;
        Reference::E loaded;
    } reflectors[] = {{nullptr, "SDH", Reference::DEPTH_SDH}, {"2", "Thickness", Reference::THICKNESS}};
    for (const auto& c : reflectors) {
        QDomElement e = childElement(QStringLiteral("reflectorType"));
        if (c.version)
            e.setAttribute(QStringLiteral("ver"), QString::fromUtf8(c.version));
        else
            e.removeAttribute(QStringLiteral("ver"));
        e.setAttribute(QStringLiteral("leafValue"), QString::fromUtf8(c.stored));
        // The SDH row has to move the type away from this value, so a load without effect would
        // show.
        commit([&] { tcg.reflectorType.setValue(Params::ReferenceTypeValue(Reference::THICKNESS)); });
        commit([&] { tcg.reflectorType.fromElement(e); });
        Transaction guard;
        EXPECT_EQ(tcg.reflectorType.get().value(), c.loaded) << c.stored;
    }
}

TEST_F(TcgWizardParamsTest, radiusReflectorsAreRefused)
{
    Transaction guard;
    tcg.reflectorType.setValue(Params::ReferenceTypeValue(Reference::RADIUS));
    QString reason = QStringLiteral("");
    // A verdict of 0 is a refusal. The setting takes the value all the same, and the reason starts
    // with its display name, here "Type".
    EXPECT_EQ(tcg.reflectorType.validate(reason), 0);
    EXPECT_EQ(reason, QStringLiteral("Type: Radius is not an allowed value."));
    guard.cancel();
}

TEST_F(TcgWizardParamsTest, theSwitchFallsWhenTheCurveTypeLeavesTcgAndStaysOff)
{
    using Curve = zor::enums::Scan::CurveType;
    // The curve must be a TCG before the switch is turned on, because leaving TCG is what turns it
    // off.
    commit([&] { scan->dacOrTcgSelection.setValue(Scan::CurveTypeValue(Curve::TCG)); });
    setBool(tcg.active, true);
    commit([&] { scan->dacOrTcgSelection.setValue(Scan::CurveTypeValue(Curve::DAC)); });
    Transaction guard;
    EXPECT_FALSE(bool(tcg.active.get()));
    // Going back to TCG must not bring the old state back: the switch was changed for good, not
    // just masked while the curve was a DAC.
    scan->dacOrTcgSelection.setValue(Scan::CurveTypeValue(Curve::TCG));
    EXPECT_FALSE(bool(tcg.active.get()));
    guard.cancel();
}

TEST_F(TcgWizardParamsTest, theGainSlopeLimitIsTheHardwaresPerLapseOverTheVelocity)
{
    commit([&] { config.part().longWaveVelocity.setValue(zor::datatype::Velocity(5.9)); });
    Transaction guard;
    // The scan takes its velocity from the part. If that failed, the limits below would be
    // computed from another divisor, so the test stops here.
    ASSERT_DOUBLE_EQ(scan->velocity.get().value(), 5.9);
    const zor::device::UT* ut = config.inspection().device.item();
    ASSERT_NE(ut, nullptr);
    ASSERT_DOUBLE_EQ(ut->ut->tcgGainSlopeMax->get().value(), 50);
    // The device allows 50 and the velocity is 5.9, so the limit is 50 / 5.9 = 8.4746.
    EXPECT_NEAR(tcg.constantGainSlope.max().value(), 8.4746, 1e-4);
    // A selection that cannot deliver its item leaves the slope unbounded.
    config.inspection().device.setValue(QStringLiteral("no such device"));
    EXPECT_DOUBLE_EQ(tcg.constantGainSlope.max().value(), std::numeric_limits<double>::max() / 5.9);
    guard.cancel();
}

TEST_F(TcgWizardParamsTest, theCalibrationGainFollowsTheScansGainMaximum)
{
    Transaction guard;
    // Compared with the scan's own limit instead of a number, so the test holds whatever maximum
    // the scan has.
    EXPECT_DOUBLE_EQ(tcg.calGain.max().value(), scan->gain.max().value());
    EXPECT_DOUBLE_EQ(tcg.calGain.min().value(), 0);
}

TEST_F(TcgWizardParamsTest, withoutCalibrationTheGroupIsValidWhateverItHolds)
{
    const struct
    {
        Status::E status;
        bool valid;
    } cases[] = {{Status::NONE, true}, {Status::PARTIAL, false}, {Status::ACCEPTED, false}};
    for (const auto& c : cases) {
        Transaction guard;
        tcg.calStatus.setValue(CalibrationStatusValue(c.status));
        // This depth makes the group invalid as soon as there is a calibration, partial or
        // accepted. With status NONE it must not matter.
        tcg.reflectorFirstDepth.setValue(zor::datatype::Position(0.05));
        QString reason;
        const int verdict = tcg.validate(reason);
        // A verdict of 2 makes the group valid without a look at its children, 1 leaves the
        // decision to them, and 0 refuses it.
        const bool valid = verdict == 2 || (verdict == 1 && tcg.areChildrenValid(reason));
        EXPECT_EQ(valid, c.valid) << int(c.status);
        guard.cancel();
    }
}

TEST_F(TcgWizardParamsTest, aStoredModeTheScanRefusesLoadsAsTheScansOwn)
{
    QDomElement e = childElement(QStringLiteral("wizardType"));
    // With version 2 confirmed, the upgrade of version-one names plays no part, and the result
    // comes from the scan refusing the mode.
    ASSERT_EQ(e.attribute(QStringLiteral("ver")), QStringLiteral("2"));
    e.setAttribute(QStringLiteral("leafValue"), QStringLiteral("Automated"));
    commit([&] { tcg.wizardType.fromElement(e); });
    EXPECT_EQ(mode(), Mode::MANUAL);
}
