/*
 * Checks which changes make a scan's calibration statuses fall back from ACCEPTED to NONE. The
 * usual round builds a scan, accepts a status in one committed transaction, touches one input in
 * the next and then reads the status back. Inputs are pairs of a name and a lookup, put together
 * per status and per scan kind, and expectWatches runs the list that must reset the status and the
 * list that must not. Further tests cover the guard behind a status, the reading of stored values,
 * and the watches that come and go with a wedge placed around a pipe.
 */
#include "config/ConfigEnvironment.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/inspection/Inspection.h"
#include "config/scan/LScan.h"
#include "config/part/Part.h"
#include "config/scan/SScan.h"
#include "config/wedge/Wedge.h"
#include "config/wedge/WedgePosition.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace zor::config;
using namespace zor::config::test;
using zor::BaseType;
using zor::param::Param;
using zor::param::Transaction;
using Status = zor::enums::CalibrationStatus;

namespace {

// These strings serve both as type names for setUp and as keys for picking input lists. The
// parameterised suites build their kind from literals at the end of the file, which must stay
// equal to these constants or kindInputs picks the wrong list.
const QString sectorial = QStringLiteral("config::SScan");
const QString linear = QStringLiteral("config::LScan");
const QString conventional = QStringLiteral("config::Conventional");
const QString tofd = QStringLiteral("config::TOFD");

// Decides the probe type a scan gets in only() and the list it gets in kindInputs(). The lookups
// in the phased-array lists cast to ScanPA without a check, so a true answer for a scan that isn't
// a ScanPA would lead to undefined behaviour.
bool isPhasedArray(const QString& kind)
{
    return kind == sectorial || kind == linear;
}

// Opens its own transaction for the read, so tests can call it between commits. The plain int
// compares directly with the Status enumerators and prints as a number when an expectation fails.
int valueOf(const CalibrationStatus& status)
{
    Transaction guard;
    return int(status.get().value());
}

// Commits on its own, which puts the acceptance before whatever the test changes next. ASSERT_TRUE
// returns from this helper alone: if the commit is refused the test is marked as failed but its
// body goes on.
void accept(CalibrationStatus& status)
{
    Transaction guard;
    status.setValue(CalibrationStatusValue(Status::ACCEPTED));
    ASSERT_TRUE(guard.validateAndCommitOrCancel());
}

// A change of the parameter as its dependents see it, whatever its kind: a new stamp and an affected mark.
void touch(Param* p)
{
    Transaction guard;
    // The value itself is left alone. That is why one helper can stand in for a change of a
    // number, a name, a mask or a whole wedge, without having to find a valid new value for each.
    p->setModificationStamp(Param::nextModificationStamp());
    p->markAffected();
    guard.validateAndCommitOrCancel();
}

// A named watched (or unwatched) input of a status, found in a scan.
struct Input
{
    // Used just as a label in failure messages. It is a bare pointer, so it has to refer to text
    // that outlives the Input, as string literals do.
    const char* name;
    // A lookup instead of a stored Param*, because expectWatches sets the configuration up again
    // for each input and the parameter must be the one belonging to the new scan.
    std::function<Param*(Scan*)> find;
};

// With tx true the transmit probe is searched, otherwise the receive probe. The item is cast and
// dereferenced without a check, so the scan must have a probe selected on that side and the key
// must name one of its children.
Param* probeItem(Scan* s, bool tx, const char* key)
{
    Transaction guard;
    Probe* probe = static_cast<Probe*>(tx ? s->probeNameTx.item() : s->probeNameRx.item());
    return (*probe)[QLatin1String(key)];
}

// Goes one level deeper than probeItem: from the scan to the selected probe, then to that probe's
// wedge, then to the child with this key. The probe must therefore have a wedge.
Param* wedgeItem(Scan* s, bool tx, const char* key)
{
    Transaction guard;
    Probe* probe = static_cast<Probe*>(tx ? s->probeNameTx.item() : s->probeNameRx.item());
    return (*probe->wedge())[QLatin1String(key)];
}

Config& configOf(Scan* s)
{
    return *Config::configOf(s);
}

class ScanCalibrationStatusTest : public ::testing::Test
{
protected:
    ScanCalibrationStatusTest()
        : open(QStringLiteral("calibrationFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
    {
        setChecks(*open.file, false);
    }

    // Sets up one probe and one scan: a Probe1d for the two phased-array kinds, a ProbeMono for
    // the others. Tests that call it more than once take the returned pointer each time instead of
    // keeping the earlier one.
    Scan* only(const QString& kind)
    {
        setUp(config, {isPhasedArray(kind) ? QStringLiteral("config::Probe1d") : QStringLiteral("config::ProbeMono")},
              {kind});
        return scanAt(config, 0);
    }

    // An outside pipe with the probe's wedge placed circumferentially on its concave face.
    void placeCircumferentially(Scan* scan, bool constantResolution)
    {
        Probe* probe = probeAt(config, 0);
        // All the placement values go into one transaction, so the validation at the commit judges
        // the finished combination and not a half-placed wedge.
        Transaction guard;
        probe->wedge()->type.setValue(WedgeTypeValue(zor::enums::Wedge::Type::E(2)));
        probe->wedge()->contactSurface.setValue(WedgeContactSurfaceValue(zor::enums::Wedge::ContactSurface::E(2)));
        probe->wedgePos->rotationZ.setValue(zor::datatype::Angle(90));
        if (constantResolution) {
            // The focalisation belongs to ScanPA and the cast is unchecked, so constantResolution
            // may be true for phased-array scans only.
            static_cast<ScanPA*>(scan)->focalisation.setValue(
                FocalisationValue(zor::enums::Scan::Focalisation::CONSTANT_RESOLUTION));
        }
        config.part().partGeometry.setValue(PartGeometryValue(zor::enums::Part::Geometry::E(1)));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        // Confirms that the settings really add up to a circumferential placement. A later failure
        // then points to the watches and not to this preparation.
        Transaction check;
        ASSERT_TRUE(scan->isCircumferentialOnPipe());
    }

    // Every input resets the accepted status; every other keeps it.
    void expectWatches(const QString& kind, const std::function<CalibrationStatus*(Scan*)>& statusOf,
                       const std::vector<Input>& watched, const std::vector<Input>& unwatched)
    {
        // Each input gets a newly set-up scan, so nothing left over from touching one input can
        // influence the result of the next. EXPECT_EQ lets the loop run on, and a single run
        // reports all the inputs that fail.
        for (const Input& input : watched) {
            Scan* scan = only(kind);
            CalibrationStatus* status = statusOf(scan);
            accept(*status);
            touch(input.find(scan));
            EXPECT_EQ(valueOf(*status), Status::NONE)
                << kind.toStdString() << " " << status->objectName().toStdString() << " watches " << input.name;
        }
        // The counterpart of the first loop. Without it, a status that reset itself on just
        // anything would pass.
        for (const Input& input : unwatched) {
            Scan* scan = only(kind);
            CalibrationStatus* status = statusOf(scan);
            accept(*status);
            touch(input.find(scan));
            EXPECT_EQ(valueOf(*status), Status::ACCEPTED)
                << kind.toStdString() << " " << status->objectName().toStdString() << " ignores " << input.name;
        }
    }

    // Must stay declared before config: members are initialised in order of declaration, and
    // config is a reference taken from the file that this one holds.
    const OpenFile open;
    Config& config;
};

// One case per scan kind: every kind in one test outlasts a sanitizer build's time limit.
class ScanCalibrationStatusOfEveryKindTest :
    public ScanCalibrationStatusTest,
    public ::testing::WithParamInterface<const char*>
{
protected:
    // GetParam is already available while gtest constructs the fixture, so the kind can be a
    // constant member that is ready when the test body starts.
    const QString kind = QLatin1String(GetParam());
};

// A suite type of its own allows a separate instantiation with the two phased-array kinds. The
// tests based on it cast the scan to ScanPA, which would be wrong for the conventional and TOFD
// kinds.
class ScanCalibrationStatusOfPhasedArrayTest : public ScanCalibrationStatusOfEveryKindTest
{
};

// Colons are not allowed in gtest case names, so the part before them is dropped: "config::SScan"
// gives "SScan".
std::string kindCaseName(const ::testing::TestParamInfo<const char*>& info)
{
    return QString::fromLatin1(info.param).section(QLatin1String("::"), 1).toStdString();
}

// The inputs of the TCG, DAC and DGS statuses on every scan kind.
std::vector<Input> amplitudeInputs()
{
    std::vector<Input> inputs{
        {"acquisitionFreq", [](Scan* s) { return &s->acquisitionFreq; }},
        {"dampingWatcher", [](Scan* s) { return configOf(s).inspection().dampingWatcher; }},
        {"filtersSelections", [](Scan* s) { return &s->filtersSelections; }},
        {"gainRef", [](Scan* s) { return &s->gainRef; }},
        {"material", [](Scan* s) { return &configOf(s).part().material; }},
        {"partGeometry", [](Scan* s) { return &configOf(s).part().partGeometry; }},
        {"probeNameRx", [](Scan* s) { return &s->probeNameRx; }},
        {"probeNameTx", [](Scan* s) { return &s->probeNameTx; }},
        {"userType", [](Scan* s) { return &s->userType; }},
        {"velocity", [](Scan* s) { return &s->velocity; }},
        {"pulserVoltage", [](Scan* s) { return s->pulserVoltage(); }},
        {"waveMode", [](Scan* s) { return &s->waveMode; }},
        {"isSuppressive", [](Scan* s) { return &s->isSuppressive; }},
    };
    // These children have no fixed member to point at and are fetched by key. The lookups take the
    // transmit side; theReceiveProbeIsWatchedLikeTheTransmitProbe covers the receive side.
    for (const char* key : {"elementOffsetDim1", "elementOffsetDim2", "elementPitchDim1", "elementPitchDim2",
                            "elementSizeDim1", "elementSizeDim2", "elementActMask", "frequency", "nbElementsDim1",
                            "nbElementsDim2", "pulseType", "pulseWidth", "type", "wedge"}) {
        // The key is captured by value since the lambda is called long after the loop variable is
        // gone. Copying the pointer is enough because the literal it refers to lives as long as
        // the program.
        inputs.push_back({key, [key](Scan* s) { return probeItem(s, true, key); }});
    }
    for (const char* key : {"center", "contactSurface", "height", "length", "lwVelocity", "probeSideDistance", "radius",
                            "roofAngle", "type", "width"}) {
        inputs.push_back({key, [key](Scan* s) { return wedgeItem(s, true, key); }});
    }
    return inputs;
}

// Lists the long wave velocity but not the shear one, because a newly set-up scan follows the
// former. The velocity test passes the shear velocity as an ignored input, and a separate test
// covers the switch to shear waves.
std::vector<Input> velocityInputs()
{
    return {
        {"material", [](Scan* s) { return &configOf(s).part().material; }},
        {"partGeometry", [](Scan* s) { return &configOf(s).part().partGeometry; }},
        {"longWaveVelocity", [](Scan* s) { return &configOf(s).part().longWaveVelocity; }},
        {"probeNameRx", [](Scan* s) { return &s->probeNameRx; }},
        {"probeNameTx", [](Scan* s) { return &s->probeNameTx; }},
        {"userType", [](Scan* s) { return &s->userType; }},
        {"waveMode", [](Scan* s) { return &s->waveMode; }},
        {"wedge", [](Scan* s) { return probeItem(s, true, "wedge"); }},
        {"wedge contactSurface", [](Scan* s) { return wedgeItem(s, true, "contactSurface"); }},
        {"wedge cutAngle", [](Scan* s) { return wedgeItem(s, true, "cutAngle"); }},
        {"wedge type", [](Scan* s) { return wedgeItem(s, true, "type"); }},
    };
}

// The first list is taken by value and extended, so the caller's list, which may be one of the
// shared static ones, stays as it was. Duplicates are kept: "firstElement" is in both
// beamCalibrationInputs and phasedArrayInputs, and is then simply checked twice.
std::vector<Input> with(std::vector<Input> inputs, const std::vector<Input>& more)
{
    inputs.insert(inputs.end(), more.begin(), more.end());
    return inputs;
}

// Extra inputs for the conventional and TOFD kinds. kindInputs returns them for the velocity
// status as well, unlike the phased-array extras. The list is built on the first call and shared
// from then on.
const std::vector<Input>& monoWedgeInputs()
{
    static const std::vector<Input> inputs{
        {"wedge refractedAngle", [](Scan* s) { return wedgeItem(s, true, "refractedAngle"); }},
        {"wedge xOffset", [](Scan* s) { return wedgeItem(s, true, "xOffset"); }},
    };
    return inputs;
}

// Inputs common to the sectorial and the linear kind. Several lookups cast to ScanPA, so the list
// must not be run on a conventional or TOFD scan.
const std::vector<Input>& phasedArrayInputs()
{
    static const std::vector<Input> inputs{
        {"firstActiveElementRx", [](Scan* s) { return &s->firstActiveElementRx; }},
        {"firstActiveElementTx", [](Scan* s) { return &s->firstActiveElementTx; }},
        {"lastActiveElementRx", [](Scan* s) { return &s->lastActiveElementRx; }},
        {"lastActiveElementTx", [](Scan* s) { return &s->lastActiveElementTx; }},
        {"focalDistance", [](Scan* s) { return &static_cast<ScanPA*>(s)->focalDistance; }},
        {"focalisation", [](Scan* s) { return &static_cast<ScanPA*>(s)->focalisation; }},
        {"wedge probeInset", [](Scan* s) { return wedgeItem(s, true, "probeInset"); }},
        {"wedge probeBackDistance", [](Scan* s) { return wedgeItem(s, true, "probeBackDistance"); }},
        {"wedge backHeight", [](Scan* s) { return wedgeItem(s, true, "backHeight"); }},
        {"firstElement", [](Scan* s) { return probeItem(s, true, "firstElement"); }},
        {"elementLayout", [](Scan* s) { return probeItem(s, true, "elementLayout"); }},
    };
    return inputs;
}

// The lookups cast to SScan unchecked, which holds because kindInputs hands out this list for the
// sectorial kind alone.
const std::vector<Input>& sectorialInputs()
{
    static const std::vector<Input> inputs{
        {"angularResolution", [](Scan* s) { return &static_cast<SScan*>(s)->angularResolution; }},
        {"depthResolution", [](Scan* s) { return &static_cast<SScan*>(s)->depthResolution; }},
        {"effectiveStartAngle", [](Scan* s) { return &static_cast<SScan*>(s)->effectiveStartAngle; }},
        {"effectiveStopAngle", [](Scan* s) { return &static_cast<SScan*>(s)->effectiveStopAngle; }},
        {"focusOffset", [](Scan* s) { return &static_cast<SScan*>(s)->focusOffset; }},
    };
    return inputs;
}

// The counterpart for LScan, with the same demand on the scan passed in. activatedElements is a
// member of Scan itself but is tested here for the linear kind.
const std::vector<Input>& linearInputs()
{
    static const std::vector<Input> inputs{
        {"activatedElements", [](Scan* s) { return &s->activatedElements; }},
        {"angle", [](Scan* s) { return &static_cast<LScan*>(s)->angle; }},
        {"doubleResolution", [](Scan* s) { return &static_cast<LScan*>(s)->doubleResolution; }},
    };
    return inputs;
}

// Picks the inputs that depend on the scan kind. "config::TOFD" gives the 2 mono wedge inputs for
// any status. "config::LScan" gives nothing for the velocity status and otherwise 11 phased-array
// plus 3 linear inputs, 14 in all; "config::SScan" gets 11 plus 5, so 16.
std::vector<Input> kindInputs(const QString& kind, bool velocityStatus)
{
    if (!isPhasedArray(kind))
        return monoWedgeInputs();
    if (velocityStatus)
        return {};
    std::vector<Input> inputs = phasedArrayInputs();
    // The mono kinds have returned above, so a kind that isn't sectorial is linear here.
    return with(inputs, kind == sectorial ? sectorialInputs() : linearInputs());
}

const Input dacAlarm{"dacAlarmActive", [](Scan* s) { return &s->dacAlarmActive; }};
// Kept out of amplitudeInputs because the statuses differ on it: TCG ignores the rectification,
// whereas DAC and DGS are reset by it.
const Input rectification{"signalRectification", [](Scan* s) { return &s->signalRectification; }};
// Repeats an entry of amplitudeInputs as a constant for the opposite use: the velocity,
// wedge-delay and sensitivity tests pass it as an input to be ignored.
const Input gainRef{"gainRef", [](Scan* s) { return &s->gainRef; }};
const Input thickness{"thickness", [](Scan* s) { return &configOf(s).part().thickness; }};

} // namespace

// Works with real value changes instead of touch, and so covers the whole way from a set leaf to
// the reset status. The alarm switch has to come first: once the gain has brought the status to
// NONE, it could no longer show that the switch was ignored.
TEST_F(ScanCalibrationStatusTest, acceptedDacIsForgottenWhenTheReferenceGainChangesButNotTheAlarmSwitch)
{
    Scan* scan = only(conventional);
    accept(scan->dacCalStatus);
    {
        Transaction guard;
        scan->dacAlarmActive.setValue(BaseType<bool>(true));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    EXPECT_EQ(valueOf(scan->dacCalStatus), Status::ACCEPTED);
    {
        Transaction guard;
        scan->gainRef.setValue(zor::datatype::Gain(14));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    EXPECT_EQ(valueOf(scan->dacCalStatus), Status::NONE);
}

// Within one transaction the order decides. Gain first and ACCEPTED second keeps the acceptance,
// since the change lies before it; a status set first and followed by a gain change ends as NONE.
TEST_F(ScanCalibrationStatusTest, acceptingAfterTheLastWatchedChangeOfATransactionKeepsTheStatus)
{
    Scan* scan = only(conventional);
    {
        Transaction guard;
        scan->gainRef.setValue(zor::datatype::Gain(14));
        scan->dacCalStatus.setValue(CalibrationStatusValue(Status::ACCEPTED));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    EXPECT_EQ(valueOf(scan->dacCalStatus), Status::ACCEPTED);
    {
        Transaction guard;
        // PARTIAL differs from the ACCEPTED already stored, so this is a real change of value, and
        // it shows that a partial calibration is forgotten in the same way.
        scan->dacCalStatus.setValue(CalibrationStatusValue(Status::PARTIAL));
        scan->gainRef.setValue(zor::datatype::Gain(16));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    EXPECT_EQ(valueOf(scan->dacCalStatus), Status::NONE);
}

TEST_F(ScanCalibrationStatusTest, onlyPartialAndAcceptedRearmTheGuard)
{
    Scan* scan = only(conventional);
    CalibrationStatus& status = scan->dgsCalStatus;
    accept(status);
    // Leaves the guard in the modified state that the following steps start from. Setting FAILURE
    // or NONE must not clear it; setting ACCEPTED must.
    touch(&scan->gainRef);
    Transaction guard;
    EXPECT_TRUE(status.guard().modified());
    EXPECT_TRUE(status.setValue(CalibrationStatusValue(Status::FAILURE)));
    EXPECT_TRUE(status.guard().modified());
    EXPECT_TRUE(status.setValue(CalibrationStatusValue(Status::NONE)));
    EXPECT_TRUE(status.guard().modified());
    EXPECT_TRUE(status.setValue(CalibrationStatusValue(Status::ACCEPTED)));
    EXPECT_FALSE(status.guard().modified());
    // Remembers the guard's stamp right after the first acceptance, as the reference for the
    // repeated one.
    const quint64 armed = status.guard().lastModified(false, false);
    // Accepting again changes nothing but watches from now on.
    EXPECT_FALSE(status.setValue(CalibrationStatusValue(Status::ACCEPTED)));
    // setValue reported no change, yet the stamp must have moved on. Were it to stay equal,
    // changes made between the two acceptances would still count against the second one.
    EXPECT_GT(status.guard().lastModified(false, false), armed);
    guard.validateAndCommitOrCancel();
}

TEST_F(ScanCalibrationStatusTest, aLockedStatusKeepsItsValue)
{
    Scan* scan = only(conventional);
    Transaction guard;
    scan->dacCalStatus.setLockState(Param::LOCKED);
    // A refused change is reported by the return value alone; no exception is expected, and the
    // status stays at NONE.
    EXPECT_FALSE(scan->dacCalStatus.setValue(CalibrationStatusValue(Status::ACCEPTED)));
    EXPECT_EQ(int(scan->dacCalStatus.get().value()), Status::NONE);
    // The lock is taken off explicitly, so the test doesn't depend on the cancel to undo it.
    scan->dacCalStatus.setLockState(Param::NOT_SET);
    Transaction::cancel();
}

TEST_F(ScanCalibrationStatusTest, versionOneCalledAnAcceptedCalibrationPerfect)
{
    struct Case
    {
        const char* version;
        const char* stored;
        int expected;
    };
    // "Perfect" is read as ACCEPTED both with version 1 and with no version at all (nullptr), so a
    // missing attribute counts as the old form. "Failure" keeps its meaning in version 1, and
    // version 2 stores "Accepted" under its own name.
    const Case cases[] = {
        {"1", "Perfect", Status::ACCEPTED}, {nullptr, "Perfect", Status::ACCEPTED}, {"1", "Failure", Status::FAILURE},
        {"2", "Partial", Status::PARTIAL},  {"2", "Accepted", Status::ACCEPTED},
    };
    Scan* scan = only(conventional);
    for (const Case& c : cases) {
        QDomDocument document;
        QDomElement element = document.createElement(QStringLiteral("dacCalStatus"));
        if (c.version)
            element.setAttribute(QStringLiteral("ver"), QLatin1String(c.version));
        element.setAttribute(QStringLiteral("leafValue"), QLatin1String(c.stored));
        Transaction guard;
        // No case expects NONE, so starting from it ensures that a read which did nothing would
        // fail the comparison.
        scan->dacCalStatus.setValue(CalibrationStatusValue(Status::NONE));
        scan->dacCalStatus.fromElement(element);
        EXPECT_EQ(int(scan->dacCalStatus.get().value()), c.expected) << c.stored;
        // The element read is left as it was.
        EXPECT_EQ(element.attribute(QStringLiteral("leafValue")), QLatin1String(c.stored));
        Transaction::cancel();
    }
}

TEST_F(ScanCalibrationStatusTest, statusesOutliveASavedAndReloadedConfiguration)
{
    for (const QString& kind : {sectorial, linear, conventional, tofd}) {
        Scan* scan = only(kind);
        {
            Transaction guard;
            // Watched inputs are changed ahead of the acceptance in the same transaction. The
            // saved file then holds altered inputs along with accepted statuses, and loading must
            // bring back the inputs without resetting the statuses.
            scan->gainRef.setValue(zor::datatype::Gain(20));
            // The cast yields null for the conventional and TOFD kinds, which have no focal
            // distance to set.
            if (auto* pa = dynamic_cast<ScanPA*>(scan))
                pa->focalDistance.setValue(zor::datatype::Length(55));
            for (CalibrationStatus* status : scan->calibrationStatuses())
                status->setValue(CalibrationStatusValue(Status::ACCEPTED));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        const QByteArray saved = savedXml(config);
        // Sets up a scan anew between saving and loading, so the accepted statuses found
        // afterwards have to come from the XML. The scan is fetched once more after the load for
        // the same reason.
        scan = only(kind);
        ASSERT_TRUE(applyXml(saved, config)) << kind.toStdString();
        scan = scanAt(config, 0);
        for (CalibrationStatus* status : scan->calibrationStatuses())
            EXPECT_EQ(valueOf(*status), Status::ACCEPTED) << kind.toStdString() << " " << status->path().toStdString();
    }
}

TEST_P(ScanCalibrationStatusOfEveryKindTest, velocityStatusWatchesTheWedgeAndTheVelocity)
{
    expectWatches(
        kind, [](Scan* s) { return &s->velocityWizard.velocityCalibrationStatus; },
        with(velocityInputs(), kindInputs(kind, true)),
        {gainRef, rectification, {"shearWaveVelocity", [](Scan* s) { return &configOf(s).part().shearWaveVelocity; }}});
}

TEST_F(ScanCalibrationStatusTest, velocityStatusWatchesTheVelocityOfTheWaveModeInUse)
{
    // With shear waves the watch moves to the shear velocity.
    Scan* scan = only(conventional);
    {
        Transaction guard;
        scan->waveMode.setValue(Scan::WaveModeValue(zor::enums::WaveMode::SW_VELOCITY));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    CalibrationStatus& status = scan->velocityWizard.velocityCalibrationStatus;
    // Accepted after the wave mode has changed, because the mode is itself a watched input and
    // would have reset the status.
    accept(status);
    // The velocity no longer in use is touched first. It leaves the status accepted, so the same
    // acceptance still serves for the shear velocity.
    touch(&config.part().longWaveVelocity);
    EXPECT_EQ(valueOf(status), Status::ACCEPTED);
    touch(&config.part().shearWaveVelocity);
    EXPECT_EQ(valueOf(status), Status::NONE);
}

TEST_P(ScanCalibrationStatusOfEveryKindTest, tcgStatusWatchesTheAcquisitionChainButNotTheRectification)
{
    expectWatches(kind, [](Scan* s) { return &s->tcg.calStatus; }, with(amplitudeInputs(), kindInputs(kind, false)),
                  {rectification, dacAlarm});
}

TEST_P(ScanCalibrationStatusOfEveryKindTest, dacStatusWatchesTheAcquisitionChainAndTheRectification)
{
    expectWatches(kind, [](Scan* s) { return &s->dacCalStatus; },
                  with(with(amplitudeInputs(), kindInputs(kind, false)), {rectification}), {dacAlarm});
}

TEST_P(ScanCalibrationStatusOfEveryKindTest, dgsStatusWatchesTheAcquisitionChainAndTheRectification)
{
    expectWatches(kind, [](Scan* s) { return &s->dgsCalStatus; },
                  with(with(amplitudeInputs(), kindInputs(kind, false)), {rectification}), {dacAlarm});
}

// The wedge-delay and sensitivity inputs: the beam set-up, probe and wedge geometry, and the curve.
std::vector<Input> beamCalibrationInputs(bool sensitivity)
{
    // Shared by the two phased-array statuses. Unlike amplitudeInputs it has no reference gain,
    // damping or suppression, and it includes the wedge's cut angle, back height and probe
    // distances.
    std::vector<Input> inputs{
        {"acquisitionFreq", [](Scan* s) { return &s->acquisitionFreq; }},
        {"filtersSelections", [](Scan* s) { return &s->filtersSelections; }},
        {"material", [](Scan* s) { return &configOf(s).part().material; }},
        {"partGeometry", [](Scan* s) { return &configOf(s).part().partGeometry; }},
        {"probeNameRx", [](Scan* s) { return &s->probeNameRx; }},
        {"probeNameTx", [](Scan* s) { return &s->probeNameTx; }},
        {"userType", [](Scan* s) { return &s->userType; }},
        {"velocity", [](Scan* s) { return &s->velocity; }},
        {"waveMode", [](Scan* s) { return &s->waveMode; }},
    };
    for (const char* key : {"type", "nbElementsDim1", "nbElementsDim2", "firstElement", "frequency", "elementActMask",
                            "elementSizeDim1", "elementSizeDim2", "elementPitchDim1", "elementPitchDim2",
                            "elementOffsetDim1", "elementOffsetDim2", "elementLayout", "wedge"})
        inputs.push_back({key, [key](Scan* s) { return probeItem(s, true, key); }});
    for (const char* key :
         {"width", "type", "roofAngle", "radius", "probeSideDistance", "probeInset", "probeBackDistance", "lwVelocity",
          "length", "height", "cutAngle", "contactSurface", "center", "backHeight"})
        inputs.push_back({key, [key](Scan* s) { return wedgeItem(s, true, key); }});
    // Each status is tested against its own curve; the sensitivity also depends on the voltage and
    // on the shape of the pulse. Both curve lookups cast to ScanPA.
    if (sensitivity) {
        inputs.push_back({"pulserVoltage", [](Scan* s) { return s->pulserVoltage(); }});
        inputs.push_back({"pulseType", [](Scan* s) { return probeItem(s, true, "pulseType"); }});
        inputs.push_back({"pulseWidth", [](Scan* s) { return probeItem(s, true, "pulseWidth"); }});
        inputs.push_back({"sensitivityCurve", [](Scan* s) { return &static_cast<ScanPA*>(s)->sensitivityCurve; }});
    } else {
        inputs.push_back({"wedgeDelayCurve", [](Scan* s) { return &static_cast<ScanPA*>(s)->wedgeDelayCurve; }});
    }
    return inputs;
}

TEST_P(ScanCalibrationStatusOfPhasedArrayTest, wedgeDelayStatusWatchesTheBeamsProbesWedgesAndItsCurve)
{
    // The pulse width and the voltage are watched by the sensitivity status. Passing them here as
    // ignored inputs is what tells the two statuses apart.
    const Input pulseWidth{"pulseWidth", [](Scan* s) { return probeItem(s, true, "pulseWidth"); }};
    const Input voltage{"pulserVoltage", [](Scan* s) { return s->pulserVoltage(); }};
    expectWatches(kind, [](Scan* s) { return static_cast<ScanPA*>(s)->wedgeDelayCalStatus.get(); },
                  with(beamCalibrationInputs(false), kindInputs(kind, false)),
                  {gainRef, rectification, pulseWidth, voltage});
}

TEST_P(ScanCalibrationStatusOfPhasedArrayTest, sensitivityStatusAlsoWatchesThePulser)
{
    expectWatches(kind, [](Scan* s) { return static_cast<ScanPA*>(s)->sensitivityCalStatus.get(); },
                  with(beamCalibrationInputs(true), kindInputs(kind, false)), {gainRef, rectification, dacAlarm});
}

TEST_F(ScanCalibrationStatusTest, theReceiveProbeIsWatchedLikeTheTransmitProbe)
{
    setUp(config, {"config::ProbeMono", "config::ProbeMono"}, {conventional});
    Scan* scan = scanAt(config, 0);
    {
        Transaction guard;
        scan->pitchCatch.setValue(BaseType<bool>(true));
        // Relies on "probe2" being the name that setUp gives to the second probe. Pitch-catch is
        // switched on in the same transaction, so both settings are validated together.
        scan->probeNameRx.setValue(QStringLiteral("probe2"));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    for (CalibrationStatus* status : scan->calibrationStatuses()) {
        accept(*status);
        // Passing false for tx takes the wedge of the probe named by probeNameRx. The status is
        // accepted just before, so a reset during an earlier round of the loop doesn't matter.
        touch(wedgeItem(scan, false, "cutAngle"));
        EXPECT_EQ(valueOf(*status), Status::NONE) << status->objectName().toStdString();
    }
}

TEST_F(ScanCalibrationStatusTest, constantResolutionOnAPipeCircumferenceWatchesTheIndexOffsetUntilTheModeChanges)
{
    Scan* scan = only(sectorial);
    placeCircumferentially(scan, true);
    auto* pa = static_cast<ScanPA*>(scan);
    Probe* probe = probeAt(config, 0);
    accept(scan->dacCalStatus);
    touch(&probe->wedgePos->indexOffset);
    EXPECT_EQ(valueOf(scan->dacCalStatus), Status::NONE);

    // The scan's own statuses also follow the focal laws, which the offset moves: a status with only the automatic
    // watches shows when they come and go.
    CalibrationStatus* status = nullptr;
    {
        Transaction guard;
        // The last argument turns on the automatic watches. A newly built status watches nothing
        // yet, hence the refreshGuard call that follows.
        status = new CalibrationStatus(scan, QStringLiteral("pipeCalStatus"), true);
        status->refreshGuard();
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    accept(*status);
    touch(&probe->wedgePos->indexOffset);
    EXPECT_EQ(valueOf(*status), Status::NONE);
    {
        Transaction guard;
        pa->focalisation.setValue(FocalisationValue(zor::enums::Scan::Focalisation::CONSTANT_PATH));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // The first notification after the mode change drops the offset watches; the part stays watched.
    accept(*status);
    // This touch has two roles: it must reset the status, since the part is still watched, and it
    // is the notification on which the guard drops the offset. Touching the offset before it would
    // not show the new state.
    touch(&config.part().thickness);
    EXPECT_EQ(valueOf(*status), Status::NONE);
    accept(*status);
    touch(&probe->wedgePos->indexOffset);
    EXPECT_EQ(valueOf(*status), Status::ACCEPTED);
    touch(&config.part().thickness);
    EXPECT_EQ(valueOf(*status), Status::NONE);
    // An axial placement drops the part as well, at the next notification.
    {
        Transaction guard;
        probe->wedgePos->rotationZ.setValue(zor::datatype::Angle(0));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Comes before the acceptance on purpose. It is the notification that lets the guard notice
    // the axial placement, so the next touch of the thickness finds the part no longer watched.
    touch(&config.part().thickness);
    accept(*status);
    touch(&config.part().thickness);
    EXPECT_EQ(valueOf(*status), Status::ACCEPTED);
    Transaction guard;
    // This status was built by the test and is not one of the scan's own members, so the test also
    // takes it down, within a transaction.
    delete status;
    guard.validateAndCommitOrCancel();
}

TEST_F(ScanCalibrationStatusTest, velocityStatusNeverWatchesThePipeEvenOnACircumference)
{
    Scan* scan = only(sectorial);
    placeCircumferentially(scan, true);
    for (CalibrationStatus* status : scan->calibrationStatuses())
        accept(*status);
    touch(&config.part().thickness);
    touch(&config.part().radius);
    // The velocity status must survive both touches. The TCG and DGS statuses, reset by the same
    // touches, prove that the changes did reach the watchers.
    EXPECT_EQ(valueOf(scan->velocityWizard.velocityCalibrationStatus), Status::ACCEPTED);
    EXPECT_EQ(valueOf(scan->tcg.calStatus), Status::NONE);
    EXPECT_EQ(valueOf(scan->dgsCalStatus), Status::NONE);
}

TEST_F(ScanCalibrationStatusTest, refreshingTheGuardAddsThePipeWatchesWithoutANotification)
{
    Scan* scan = only(sectorial);
    placeCircumferentially(scan, true);
    // A status built afterwards (as a wizard's is) watches nothing yet.
    CalibrationStatus* automatic = nullptr;
    CalibrationStatus* manual = nullptr;
    {
        Transaction guard;
        // The two statuses differ in the last argument alone. After the same refreshGuard call,
        // the one built with true resets on pipe inputs and the one built with false stays
        // accepted.
        automatic = new CalibrationStatus(scan, QStringLiteral("automaticCalStatus"), true);
        manual = new CalibrationStatus(scan, QStringLiteral("manualCalStatus"), false);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    Probe* probe = probeAt(config, 0);
    accept(*automatic);
    touch(&config.part().thickness);
    touch(&probe->wedgePos->indexOffset);
    // Shows the state before refreshGuard: neither the thickness nor the index offset is watched,
    // although the scan already sits on the pipe circumference.
    EXPECT_EQ(valueOf(*automatic), Status::ACCEPTED);
    {
        Transaction guard;
        automatic->refreshGuard();
        manual->refreshGuard();
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // The casts give the list one element type, which a braced list in a range-based for needs.
    // Both statuses are accepted again in each round, so the inputs are judged one at a time.
    for (Param* input : {static_cast<Param*>(&config.part().thickness), static_cast<Param*>(&config.part().radius),
                         static_cast<Param*>(&probe->wedgePos->indexOffset)}) {
        accept(*automatic);
        accept(*manual);
        touch(input);
        EXPECT_EQ(valueOf(*automatic), Status::NONE) << input->objectName().toStdString();
        EXPECT_EQ(valueOf(*manual), Status::ACCEPTED) << input->objectName().toStdString();
    }
    Transaction guard;
    delete automatic;
    delete manual;
    guard.validateAndCommitOrCancel();
}

TEST_F(ScanCalibrationStatusTest, ownerIsTheScanAboveTheStatusAndAStatusWithoutParentFails)
{
    Scan* scan = only(conventional);
    Transaction guard;
    // The three statuses sit at different depths, directly in the scan, in its tcg and in its
    // velocity wizard, and each must find the same scan.
    EXPECT_EQ(scan->dacCalStatus.owner(), scan);
    EXPECT_EQ(scan->tcg.calStatus.owner(), scan);
    EXPECT_EQ(scan->velocityWizard.velocityCalibrationStatus.owner(), scan);
    CalibrationStatus orphan(nullptr, QStringLiteral("orphan"), true);
    // Without a parent there is no scan to find, and owner() must throw instead of returning null.
    // The guard still exists and takes its name from the status: "orphan" gives "guard_orphan".
    EXPECT_THROW(orphan.owner(), zor::Exception);
    EXPECT_EQ(orphan.guard().objectName(), QStringLiteral("guard_orphan"));
    Transaction::cancel();
}

// Four kinds times the four tests of this suite make 16 cases; the phased-array suite below adds
// two times two.
INSTANTIATE_TEST_SUITE_P(Kinds, ScanCalibrationStatusOfEveryKindTest,
                         ::testing::Values("config::SScan", "config::LScan", "config::Conventional", "config::TOFD"),
                         kindCaseName);
INSTANTIATE_TEST_SUITE_P(Kinds, ScanCalibrationStatusOfPhasedArrayTest,
                         ::testing::Values("config::SScan", "config::LScan"), kindCaseName);
