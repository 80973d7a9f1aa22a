/*
 * Tests the focal mode and focal distance of phased-array scans: which modes validate on a flat or
 * a curved surface, what a mode turns into when the surface changes, how stored names load and
 * what is handed to the calculator structures. The fixture rebuilds its one configuration around a
 * single scan, optionally commits a curved geometry, and the test bodies then set values inside a
 * Transaction. Most cases read the outcome while that transaction is still open and cancel it, so
 * the trial value does not outlive the case. The mode reader opens a nested transaction, which
 * still sees the pending values of the outer one.
 */
#include "config/ConfigEnvironment.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/scan/LScan.h"
#include "config/part/Part.h"
#include "config/scan/SScan.h"
#include "config/wedge/Wedge.h"
#include "config/wedge/WedgePosition.h"
#include "flc/ProbeSetup.h"
#include "flc/ScanSetup.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Transaction;
using Mode = zor::enums::Scan::Focalisation;

namespace {

const QString focusSectorial = QStringLiteral("config::SScan");
const QString focusLinear = QStringLiteral("config::LScan");
// The refusal texts are matched with contains(), so the reported reason may carry more text around
// them, but any change of wording inside the sentence makes the surface cases fail.
const char* const flatRefusal =
    "Phased Array scans on flat or inside pipe surfaces don't support constant resolution focalisation.";
const char* const curvedRefusal = "Phased Array scans on curved surfaces don't support constant offset focusing.";

class ScanFocusTest : public ::testing::Test
{
protected:
    // The config reference is bound through open, which works because members are initialised in
    // declaration order and open is declared first.
    ScanFocusTest()
        : open(QStringLiteral("focusFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {}

    // Sets the configuration up with one Probe1d and one scan of the given kind, then returns that
    // scan. The cast is unchecked, so kind has to name a class derived from ScanPA. Tests that
    // need another scan call this again and use the pointer from the latest call.
    ScanPA* only(const QString& kind)
    {
        setUp(config, {QStringLiteral("config::Probe1d")}, {kind});
        return static_cast<ScanPA*>(scanAt(config, 0));
    }

    // An outside pipe with the probe's wedge placed circumferentially on its concave face.
    void makeCurved(ScanPA* scan)
    {
        Probe* probe = probeAt(config, 0);
        // The wedge type, its contact surface, its rotation and the part geometry are changed in
        // one transaction, so they are validated as a combination and not one after the other.
        Transaction guard;
        probe->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::E(2)));
        probe->wedge()->contactSurface.setValue(WedgeContactSurfaceValue(zor::enums::Wedge::ContactSurface::E(2)));
        probe->wedgePos->rotationZ.setValue(zor::datatype::Angle(90));
        config.part().partGeometry.setValue(PartGeometryValue(zor::enums::Part::Geometry::E(1)));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        // The curvature is read after the commit. A failed ASSERT leaves only this helper, not the
        // test that called it, so the caller would go on with a scan that is still flat.
        Transaction check;
        ASSERT_TRUE(scan->isCurvedPA());
    }

    // Reads the mode in a transaction of its own. When a caller already has one open, the pending
    // value is returned, and the fallback tests depend on that. The int result can be compared
    // both with the enum and with the plain number in ScanSetup.
    static int modeOf(const ScanPA* scan)
    {
        Transaction guard;
        return int(scan->focalisation.get().value());
    }

    // Commits the mode, or cancels it when validation refuses. The verdict is dropped, so a
    // refusal passes silently here and a test that needs proof has to read the mode back with
    // modeOf.
    static void setMode(ScanPA* scan, Mode::E mode)
    {
        Transaction guard;
        scan->focalisation.setValue(FocalisationValue(mode));
        guard.validateAndCommitOrCancel();
    }

    // Has to stay declared before config, which refers to an object reached through it.
    const OpenFile open;
    Config& config;
};

} // namespace

TEST_F(ScanFocusTest, newScansStartInTheDefaultModeOfTheirKind)
{
    EXPECT_EQ(modeOf(only(focusSectorial)), Mode::CONSTANT_PATH);
    EXPECT_EQ(modeOf(only(focusLinear)), Mode::CONSTANT_DEPTH);
    // modeOf brings its own transaction, but the distance is read directly from the parameter, so
    // one is opened around that read.
    Transaction guard;
    EXPECT_DOUBLE_EQ(only(focusSectorial)->focalDistance.get().value(), 30);
}

TEST_F(ScanFocusTest, surfaceAndKindDecideWhichModesValidate)
{
    const struct
    {
        const QString& kind;
        bool curved;
        Mode::E mode;
        // The number validate() must return: 2 in the rows whose mode is accepted and 0 in the
        // refused ones. A null reason in the next field means that the reported text has to stay
        // empty.
        int result;
        const char* reason;
    } cases[] = {
        {focusSectorial, false, Mode::CONSTANT_PATH, 2, nullptr},
        {focusSectorial, false, Mode::CONSTANT_DEPTH, 2, nullptr},
        {focusSectorial, false, Mode::CONSTANT_OFFSET, 2, nullptr},
        {focusSectorial, false, Mode::CONSTANT_RESOLUTION, 0, flatRefusal},
        {focusSectorial, false, Mode::NATURAL, 0, "is not an allowed value."},
        {focusSectorial, false, Mode::NONE, 0, "is not an allowed value."},
        {focusLinear, false, Mode::CONSTANT_DEPTH, 2, nullptr},
        {focusLinear, false, Mode::CONSTANT_PATH, 0, "is not an allowed value."},
        {focusLinear, false, Mode::CONSTANT_OFFSET, 0, "is not an allowed value."},
        {focusLinear, false, Mode::CONSTANT_RESOLUTION, 0, flatRefusal},
        {focusSectorial, true, Mode::CONSTANT_PATH, 2, nullptr},
        {focusSectorial, true, Mode::CONSTANT_RESOLUTION, 2, nullptr},
        {focusSectorial, true, Mode::CONSTANT_OFFSET, 0, curvedRefusal},
        {focusSectorial, true, Mode::CONSTANT_DEPTH, 0, "is not an allowed value."},
    };
    // The last cancel in the loop undoes the trial mode but not what makeCurved has committed. The
    // curved rows stand at the end of the table, after all the flat ones.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.toStdString() + (c.curved ? " curved " : " flat ") + std::to_string(c.mode));
        ScanPA* scan = only(c.kind);
        if (c.curved)
            makeCurved(scan);
        Transaction guard;
        // The setter takes a mode that is not allowed without complaint, and the refusal shows up
        // only in validate(). NATURAL on a sectorial scan, for example, is stored here and then
        // validates to 0 with "is not an allowed value."
        scan->focalisation.setValue(FocalisationValue(c.mode));
        QString reason(QLatin1String(""));
        EXPECT_EQ(scan->focalisation.validate(reason), c.result);
        if (c.reason)
            EXPECT_TRUE(reason.contains(QLatin1String(c.reason))) << reason.toStdString();
        else
            EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
        // A null string passed in as the reason must come back null, even when the mode is
        // refused. The reason used above starts as a non-null string and therefore receives the
        // text.
        QString none;
        scan->focalisation.validate(none);
        EXPECT_TRUE(none.isNull());
        Transaction::cancel();
    }
}

TEST_F(ScanFocusTest, refusedModeRefusesTheTransaction)
{
    ScanPA* scan = only(focusSectorial);
    // Checks are switched on after the scan is in place, so that the refusal below concerns the
    // new mode. The scan must then still hold CONSTANT_PATH, the mode it was created with.
    setChecks(*open.file, true);
    // The laws may refuse the mode too, and either reason may come first.
    const QString reason =
        refusalOf([scan] { scan->focalisation.setValue(FocalisationValue(Mode::CONSTANT_RESOLUTION)); });
    EXPECT_FALSE(reason.isNull());
    EXPECT_EQ(modeOf(scan), Mode::CONSTANT_PATH);
}

// In each block the scan holds a mode that stops being allowed, or never was, and a change of
// geometry makes it go back to the default of its kind.
TEST_F(ScanFocusTest, modeTheSurfaceNoLongerAllowsFallsBackToTheDefault)
{
    {
        SCOPED_TRACE("pipe to plate");
        ScanPA* scan = only(focusSectorial);
        makeCurved(scan);
        setMode(scan, Mode::CONSTANT_RESOLUTION);
        ASSERT_EQ(modeOf(scan), Mode::CONSTANT_RESOLUTION);
        // The new geometry is never committed. The mode has to read CONSTANT_PATH while the change
        // is still pending, so the fallback happens on the notification and not during validation.
        Transaction guard;
        config.part().partGeometry.setValue(PartGeometryValue(zor::enums::Part::Geometry::E(0)));
        EXPECT_EQ(modeOf(scan), Mode::CONSTANT_PATH);
        Transaction::cancel();
    }
    {
        SCOPED_TRACE("wedge surface made planar");
        ScanPA* scan = only(focusSectorial);
        makeCurved(scan);
        setMode(scan, Mode::CONSTANT_RESOLUTION);
        // The part keeps its curved geometry here and only the wedge's contact surface changes,
        // which shows that the scan reacts to the wedge as well as to the part.
        Transaction guard;
        probeAt(config, 0)->wedge()->contactSurface.setValue(
            WedgeContactSurfaceValue(zor::enums::Wedge::ContactSurface::E(0)));
        EXPECT_EQ(modeOf(scan), Mode::CONSTANT_PATH);
        Transaction::cancel();
    }
    {
        SCOPED_TRACE("plate to pipe drops the offset mode");
        ScanPA* scan = only(focusSectorial);
        // This is the opposite direction: the offset mode validates on a flat surface and is
        // refused on a curved one. It is replaced by CONSTANT_PATH, which validates on both.
        setMode(scan, Mode::CONSTANT_OFFSET);
        makeCurved(scan);
        EXPECT_EQ(modeOf(scan), Mode::CONSTANT_PATH);
    }
    {
        SCOPED_TRACE("linear set to a sectorial mode");
        ScanPA* scan = only(focusLinear);
        Transaction guard;
        // The pending CONSTANT_PATH is not allowed on a linear scan. The geometry change that
        // follows makes the scan look at its mode again, and it lands on CONSTANT_DEPTH, the
        // linear default, not the sectorial one.
        scan->focalisation.setValue(FocalisationValue(Mode::CONSTANT_PATH));
        config.part().partGeometry.setValue(PartGeometryValue(zor::enums::Part::Geometry::E(2)));
        EXPECT_EQ(modeOf(scan), Mode::CONSTANT_DEPTH);
        Transaction::cancel();
    }
}

TEST_F(ScanFocusTest, scanBuiltWithoutProbeFollowsTheWedgeOfAProbeAddedLater)
{
    // The scan is created with an empty probe list, so it has no wedge to follow at that moment.
    // It has to pick one up when the probe names are set.
    setUp(config, {}, {focusSectorial});
    auto* scan = static_cast<ScanPA*>(scanAt(config, 0));
    {
        Transaction guard;
        // The probe is added and then named for both sides of the scan within one transaction, so
        // the names are validated together with the probe they refer to.
        config.probes().addNamedChild(QStringLiteral("late"), QStringLiteral("config::Probe1d"));
        scan->probeNameTx.setValue(QStringLiteral("late"));
        scan->probeNameRx.setValue(QStringLiteral("late"));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    makeCurved(scan);
    setMode(scan, Mode::CONSTANT_RESOLUTION);
    ASSERT_EQ(modeOf(scan), Mode::CONSTANT_RESOLUTION);
    Transaction guard;
    // Only the wedge of the late probe changes here, so the fallback can only come from the scan
    // having attached itself to that wedge after it was built.
    probeAt(config, 0)->wedge()->contactSurface.setValue(
        WedgeContactSurfaceValue(zor::enums::Wedge::ContactSurface::E(0)));
    EXPECT_EQ(modeOf(scan), Mode::CONSTANT_PATH);
    Transaction::cancel();
}

TEST_F(ScanFocusTest, storedNameThatIsUnknownOrNotAllowedLoadsTheDefault)
{
    // Names have to match exactly: "constant depth" in lower case and the number "4" load the
    // default. "Constant Resolution" is a known name, but it is not allowed on the flat surface
    // and also loads the default.
    const struct
    {
        const QString& kind;
        const char* stored;
        Mode::E loaded;
    } cases[] = {
        {focusSectorial, "Constant Offset", Mode::CONSTANT_OFFSET},
        {focusSectorial, "Constant Depth", Mode::CONSTANT_DEPTH},
        {focusSectorial, "Natural", Mode::CONSTANT_PATH},
        {focusSectorial, "None", Mode::CONSTANT_PATH},
        {focusSectorial, "Constant Resolution", Mode::CONSTANT_PATH},
        {focusSectorial, "constant depth", Mode::CONSTANT_PATH},
        {focusSectorial, "", Mode::CONSTANT_PATH},
        {focusSectorial, "4", Mode::CONSTANT_PATH},
        {focusLinear, "Constant Path", Mode::CONSTANT_DEPTH},
        {focusLinear, "Natural", Mode::CONSTANT_DEPTH},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.toStdString() + " " + c.stored);
        ScanPA* scan = only(c.kind);
        // Starting from the offset mode keeps a load that does nothing from passing as a fallback:
        // a sectorial scan would then still read CONSTANT_OFFSET where the table expects
        // CONSTANT_PATH.
        setMode(scan, Mode::CONSTANT_OFFSET);
        QDomDocument document;
        ASSERT_TRUE(
            document.setContent(QStringLiteral("<focalisation leafValue=\"%1\"/>").arg(QLatin1String(c.stored))));
        Transaction guard;
        scan->focalisation.fromElement(document.documentElement());
        EXPECT_EQ(modeOf(scan), c.loaded);
        Transaction::cancel();
    }
}

TEST_F(ScanFocusTest, focalDistanceIsShownOnlyForModesThatFocusAtADistance)
{
    const struct
    {
        Mode::E mode;
        bool shown;
    } cases[] = {{Mode::NONE, false},           {Mode::CONSTANT_PATH, true},        {Mode::CONSTANT_DEPTH, true},
                 {Mode::CONSTANT_OFFSET, true}, {Mode::CONSTANT_RESOLUTION, false}, {Mode::NATURAL, false}};
    // One scan serves all rows because each row cancels its mode. NONE and NATURAL can be tried
    // although they would not validate, since isShown() answers from the pending value.
    ScanPA* scan = only(focusSectorial);
    for (const auto& c : cases) {
        Transaction guard;
        scan->focalisation.setValue(FocalisationValue(c.mode));
        EXPECT_EQ(scan->focalDistance.isShown(), c.shown) << c.mode;
        Transaction::cancel();
    }
}

TEST_F(ScanFocusTest, focalModeIsHiddenOnlyOnAPitchCatchLinearScan)
{
    for (const QString& kind : {focusSectorial, focusLinear}) {
        ScanPA* scan = only(kind);
        Transaction guard;
        EXPECT_TRUE(scan->focalisation.isShown()) << kind.toStdString();
        // The pending pitch-catch value is enough to change the answer. The comparison below
        // expects the mode to stay shown for the sectorial kind and to be hidden for the linear
        // one.
        scan->pitchCatch.setValue(Scan::PitchCatch::TType(true));
        EXPECT_EQ(scan->focalisation.isShown(), kind == focusSectorial) << kind.toStdString();
        Transaction::cancel();
    }
}

TEST_F(ScanFocusTest, focalDistanceFillsBothDistancesAndNaturalFocusNeverReachesTheCalculator)
{
    for (const QString& kind : {focusSectorial, focusLinear}) {
        SCOPED_TRACE(kind.toStdString());
        ScanPA* scan = only(kind);
        Transaction guard;
        // The value 45 differs from the initial 30, so finding it in both distances of the setup
        // proves that they were filled from the parameter.
        scan->focalDistance.setValue(zor::datatype::Length(45));
        zor::flc::ScanSetup setup;
        zor::flc::ProbeSetup tx;
        zor::flc::ProbeSetup rx;
        // A failure leaves the whole test, not just this kind, because the checks that follow read
        // what this call writes.
        ASSERT_TRUE(scan->fillFlcStructs(setup, tx, rx));
        EXPECT_FALSE(setup.natural);
        EXPECT_EQ(setup.focalisation, modeOf(scan));
        EXPECT_DOUBLE_EQ(setup.focalDistance, 45);
        EXPECT_DOUBLE_EQ(setup.focalDistanceTx, 45);
        // Natural focus is never an allowed mode, so the fill refuses it.
        scan->focalisation.setValue(FocalisationValue(Mode::NATURAL));
        EXPECT_FALSE(scan->fillFlcStructs(setup, tx, rx));
        EXPECT_TRUE(scan->isNaturalFocalisation());
        Transaction::cancel();
    }
}

TEST_F(ScanFocusTest, equalFocusSettingsChangeNothing)
{
    ScanPA* scan = only(focusSectorial);
    Transaction guard;
    const quint64 modeStamp = scan->focalisation.lastModified(false, false);
    const quint64 distanceStamp = scan->focalDistance.lastModified(false, false);
    EXPECT_FALSE(scan->focalisation.setValue(FocalisationValue(Mode::CONSTANT_PATH)));
    // A difference of 5e-10 counts as equal, so the setter returns false and leaves the time stamp
    // alone. EXPECT_DOUBLE_EQ below is far stricter than that, so it also proves that the stored
    // 30 was not replaced.
    EXPECT_FALSE(scan->focalDistance.setValue(zor::datatype::Length(30 + 5e-10)));
    EXPECT_EQ(scan->focalisation.lastModified(false, false), modeStamp);
    EXPECT_EQ(scan->focalDistance.lastModified(false, false), distanceStamp);
    EXPECT_DOUBLE_EQ(scan->focalDistance.get().value(), 30);
    EXPECT_TRUE(scan->focalDistance.setValue(zor::datatype::Length(30.5)));
    EXPECT_GT(scan->focalDistance.lastModified(false, false), distanceStamp);
    // A locked parameter refuses through the return value of the setter: 40 is not stored and 30.5
    // remains.
    scan->focalDistance.setLockState(zor::param::Param::LOCKED);
    EXPECT_FALSE(scan->focalDistance.setValue(zor::datatype::Length(40)));
    EXPECT_DOUBLE_EQ(scan->focalDistance.get().value(), 30.5);
    Transaction::cancel();
}

TEST_F(ScanFocusTest, monoElementProbeOnEitherSideRefusesAPhasedArrayScan)
{
    for (const QString& kind : {focusSectorial, focusLinear}) {
        for (bool transmit : {true, false}) {
            SCOPED_TRACE(kind.toStdString() + (transmit ? " transmit" : " receive"));
            setUp(config, {QStringLiteral("config::Probe1d"), QStringLiteral("config::ProbeMono")}, {kind});
            Scan* scan = scanAt(config, 0);
            Transaction guard;
            // Only one side moves to "probe2", the ProbeMono, while the other keeps the probe it
            // had. A single unsuitable side must be enough to refuse the scan.
            if (transmit)
                scan->probeNameTx.setValue(QStringLiteral("probe2"));
            else
                scan->probeNameRx.setValue(QStringLiteral("probe2"));
            QString reason(QLatin1String(""));
            EXPECT_EQ(scan->validate(reason), 0);
            EXPECT_EQ(reason,
                      QStringLiteral("Incompatible Probe Selected. Phased-array scans require phased-array probes."));
            Transaction::cancel();
        }
    }
}

TEST_F(ScanFocusTest, arrayScansOfferNoSignalReprocessingNorAveraging)
{
    for (const QString& kind : {focusSectorial, focusLinear}) {
        ScanPA* scan = only(kind);
        Transaction guard;
        EXPECT_FALSE(scan->signalReprocessing.isEnabled()) << kind.toStdString();
        EXPECT_FALSE(scan->averaging.isEnabled()) << kind.toStdString();
        EXPECT_TRUE(scan->signalReprocessingQty.isEnabled()) << kind.toStdString();
        EXPECT_TRUE(scan->focalisation.isEnabled()) << kind.toStdString();
    }
    // The conventional scan is the counter-check: both settings are enabled there, so the disabled
    // answers above belong to the phased-array kinds and not to the configuration.
    setUp(config, {QStringLiteral("config::ProbeMono")}, {QStringLiteral("config::Conventional")});
    Scan* conventional = scanAt(config, 0);
    Transaction guard;
    EXPECT_TRUE(conventional->signalReprocessing.isEnabled());
    EXPECT_TRUE(conventional->averaging.isEnabled());
}
