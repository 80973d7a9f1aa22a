/*
 * Checks what a scan of each of the four kinds is made of and how its settings act on one another.
 * Tables list the expected children, and expectedChildren joins them into the order one kind
 * should have. Most tests set up probes and scans in the fixture's configuration, fetch a scan by
 * position, then change and read it inside a Transaction. Many end with a cancel, so their changes
 * are dropped; a change is committed where the result has to outlive its Transaction, as when one
 * kind replaces another.
 */
#include "config/ConfigEnvironment.h"
#include "config/ProbeTestKit.h"
#include "config/ScanTestKit.h"

#include "config/scan/Conventional.h"
#include "config/inspection/Inspection.h"
#include "config/part/Part.h"
#include "config/scan/LScan.h"
#include "config/scan/SScan.h"
#include "config/scan/TOFD.h"
#include "param/ParamDoc.h"
#include "ptwutils/lib/HLogger.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::ParamDoc;
using zor::param::Transaction;

namespace {

// One expected child: its object name, its type name and its role. Two values starting with a star
// are markers for the comparing test and not real names: "*type" stands for the type name that
// Scan::Type reports, and "*sel" means that the role is not compared.
struct ChildRow
{
    const char* key;
    const char* className;
    const char* role;
};

// The children every scan kind has, in their order.
const ChildRow scanChildren[] = {
    {"index", "param::ParamList::LeafIndex", "LeafOutput"},
    {"type", "*type", "LeafOutput"},
    {"signalReprocessing", "config::Scan::SignalReprocessing", "LeafInput"},
    {"signalReprocessingQty", "config::Scan::SignalReprocessingQty", "LeafInput"},
    {"averaging", "config::Scan::Averaging", "LeafOutput"},
    {"pitchCatch", "config::Scan::PitchCatch", "LeafInput"},
    {"userType", "config::Scan::UserScanType", "LeafOutput"},
    {"probeNameTx", "config::Scan::ProbeNameTx", "*sel"},
    {"probeNameRx", "config::Scan::ProbeNameRx", "*sel"},
    {"acquisitionFreqSelect", "config::Scan::AcquisitionFreqSelect", "LeafInput"},
    {"acquisitionFreq", "config::Scan::AcquisitionFreq", "LeafOutput"},
    {"waveMode", "config::Scan::WaveMode", "LeafInput"},
    {"velocity", "config::Scan::Velocity", "LeafOutput"},
    {"travelMode", "config::Scan::TravelMode", "LeafInput"},
    {"signalRectification", "config::Scan::SignalRectification", "LeafInput"},
    {"dacOrTcgSelection", "config::Scan::DACOrTCGSelection", "LeafInput"},
    {"dacActive", "config::Scan::DACActive", "LeafInput"},
    {"dacSplit", "config::Scan::DACSplit", "LeafInput"},
    {"dacLinear", "config::Scan::DACLinear", "LeafInput"},
    {"dacAlarmActive", "config::Scan::DACAlarmActive", "LeafInput"},
    {"dacInterpolate", "config::Scan::DACInterpolate", "LeafInput"},
    {"dacRefGain", "config::Scan::DACRefGain", "LeafInput"},
    {"dacNbrSubdac", "config::Scan::DACNbrSubdac", "LeafInput"},
    {"dacUnits", "config::Scan::DACUnits", "LeafInput"},
    {"dacTolerance", "config::Scan::DACToleranceList", "Group"},
    {"dacRefCorrect", "DACRefCorrect", "LeafInput"},
    {"filtersSelections", "config::FiltersSelections", "Group"},
    {"gainRef", "config::Scan::GainRef", "LeafInput"},
    {"gain", "config::Scan::Gain", "LeafInput"},
    {"gainOffset", "config::Scan::GainOffset", "LeafOutput"},
    {"softwareGain", "config::Scan::SoftwareGain", "LeafInput"},
    {"gainInfo", "config::Scan::GainInfo", "LeafOutput"},
    {"refAmplitude", "config::Scan::RefAmplitude", "LeafInput"},
    {"smoothing", "config::Scan::Smoothing", "LeafInput"},
    {"rejectMode", "config::Scan::RejectMode", "LeafInput"},
    {"isSuppressive", "config::Scan::RejectModeIsSuppressive", "LeafRTInput"},
    {"rejectThreshold", "config::Scan::RejectThreshold", "LeafInput"},
    {"contouringEnabled", "config::Scan::ContouringEnabled", "LeafInput"},
    {"contouringDecayRate", "config::Scan::ContouringDecayRate", "LeafInput"},
    {"scaling", "config::Scan::Scaling", "LeafInput"},
    {"iftActive", "config::Scan::IftActive", "LeafInput"},
    {"startPath", "config::Scan::StartPath", "LeafInput"},
    {"rangePath", "config::Scan::RangePath", "LeafInput"},
    {"stopPath", "config::Scan::StopPath", "LeafOutput"},
    {"iftGateStart", "config::Scan::IftGateStart", "LeafInput"},
    {"iftGateRange", "config::Scan::IftGateRange", "LeafInput"},
    {"iftGateThreshold", "config::Scan::IftGateThreshold", "LeafInput"},
    {"iftGateType", "config::Scan::IftGateType", "LeafOutput"},
    {"theoBucketsPerBeam", "config::Scan::BucketsPerBeam", "LeafOutput"},
    {"subSamplingAutoValue", "SubSamplingAutoValue", "LeafOutput"},
    {"subSamplingSelector", "config::Scan::SubSamplingSelector", "LeafInput"},
    {"subSampling", "config::Scan::SubSampling", "LeafOutput"},
    {"timeFlightOneBeamInWedgeMax", "config::Scan::TimeFlightOneBeamInWedgeMax", "LeafOutput"},
    {"timeFlightOneBeamInMaterial", "config::Scan::TimeFlightOneBeamInMaterial", "LeafOutput"},
    {"timeFlightOneBeamInAcquisition", "config::Scan::TimeFlightOneBeamInAcquisition", "LeafOutput"},
    {"timeFlightOneBeamMax", "config::Scan::TimeFlightOneBeamMax", "LeafOutput"},
    {"translate", "config::Scan::Translate", "LeafInput"},
    {"bucketsPerBeam", "config::Scan::BucketsPerBeam", "LeafOutput"},
    {"samplesPerBeam", "config::Scan::SamplesPerBeam", "LeafOutput"},
    {"samplesPerMm", "config::Scan::SamplesPerMm", "LeafOutput"},
    {"firstActiveElementTx", "config::Scan::FirstActiveElementTx", "LeafInput"},
    {"lastActiveElementTx", "config::Scan::LastActiveElementId", "LeafInput"},
    {"firstActiveElementRx", "config::Scan::FirstActiveElementRx", "LeafInput"},
    {"lastActiveElementRx", "config::Scan::LastActiveElementId", "LeafInput"},
    {"nbElementsUsedTx", "config::Scan::NbElementsUsed", "LeafOutput"},
    {"nbElementsUsedRx", "config::Scan::NbElementsUsed", "LeafOutput"},
    {"activatedElements", "config::Scan::ActivatedElements", "LeafInput"},
    {"focalLawList", "config::Scan::FocalLawList", "Output"},
    {"focalLawDelays", "config::Scan::FocalLawDelaysList", "Output"},
    {"beamQty", "config::Scan::BeamQty", "LeafOutput"},
    {"dataSize", "config::Scan::DataSize", "LeafOutput"},
    {"interExitPointList", "config::Scan::InterExitPointList", "Output"},
    {"bouncePointListRx", "config::Scan::BouncePointList", "Output"},
    {"bouncePointListTx", "config::Scan::BouncePointList", "Output"},
    {"samplePoints", "config::Scan::SamplePoints", "Output"},
    {"focalLawPolygons", "config::Scan::FocalLawPolygons", "Output"},
    {"delayOffset", "config::Scan::DelayOffset", "LeafInput"},
    {"maxBeamDelay", "config::Scan::MaxBeamDelay", "LeafOutput"},
    {"maxFocalLawDelayRx", "config::Scan::MaxFocalLawDelayRx", "LeafOutput"},
    {"minPowerSafePulsePeriod", "config::Scan::MinPowerSafePulsePeriod", "LeafOutput"},
    {"minLatencySafePulsePeriod", "config::Scan::MinLatencySafePulsePeriod", "LeafOutput"},
    {"minPulsePeriod", "config::Scan::MinPulsePeriod", "LeafOutput"},
    {"prfWithoutPhantomEcho", "config::Scan::PRFWithoutPhantomEcho", "LeafOutput"},
    {"maxPrf", "config::Scan::MaxPRF", "LeafOutput"},
    {"prfControl", "config::Scan::PRFControl", "LeafInput"},
    {"manualPrf", "config::Scan::ManualPRF", "LeafInput"},
    {"prf", "config::Scan::PRF", "LeafOutput"},
    {"duration", "config::Scan::Duration", "LeafOutput"},
    {"velocityWizard", "config::wizard::velocity::common::Params", "Group"},
    {"tcg", "config::wizard::tcg::common::Params", "Group"},
    {"tcgCurveList", "config::TCGCurveList", "Group"},
    {"dacCalStatus", "config::Scan::DACCalStatus", "LeafInput"},
    {"dacCurveList", "config::DACCurveList", "Group"},
    {"dgsActive", "config::Scan::DGSActive", "LeafInput"},
    {"dgsSplit", "config::Scan::DGSSplit", "LeafInput"},
    {"dgsAlarmActive", "config::Scan::DGSAlarmActive", "LeafInput"},
    {"dgsInterpolate", "config::Scan::DGSInterpolate", "LeafInput"},
    {"dgsRefGain", "config::Scan::DGSRefGain", "LeafInput"},
    {"dgsTbVel", "config::Scan::DGSTbVel", "LeafInput"},
    {"dgsTbAtt", "config::Scan::DGSTbAtt", "LeafInput"},
    {"dgsProbeSensitivity", "config::Scan::DGSProbeSensitivity", "LeafInput"},
    {"dgsDVK", "config::Scan::DGSDvk", "LeafInput"},
    {"dgsNFL", "config::Scan::DGSNfl", "LeafInput"},
    {"dgsPED", "config::Scan::DGSPed", "LeafOutput"},
    {"dgsRefType", "config::Scan::DGSRefType", "LeafInput"},
    {"dgsRefSize", "config::Scan::DGSRefSize", "LeafInput"},
    {"dgsRegLevel", "config::Scan::DGSRegLevel", "LeafInput"},
    {"transferLoss", "config::Scan::TransferLoss", "LeafInput"},
    {"dgsNbrSubDGS", "config::Scan::DGSNbrSubDGS", "LeafInput"},
    {"dgsUnits", "config::Scan::DGSUnits", "LeafInput"},
    {"dgsTolerance", "config::Scan::DGSToleranceList", "Group"},
    {"dgsCalStatus", "config::Scan::DGSCalStatus", "LeafInput"},
    {"dgsCurveList", "config::DGSCurveList", "Group"},
    {"dgsRefCorrect", "DGSRefCorrect", "LeafInput"},
    {"computedTCGAvailable", "config::Scan::ComputedTCGAvailable", "LeafOutput"},
    {"minimumDepthPosition", "config::Scan::MinimumDepthPosition", "LeafOutput"},
    {"maximumDepthPosition", "config::Scan::MaximumDepthPosition", "LeafOutput"},
    {"minimumRelativeDepthPosition", "config::Scan::MinimumRelativeDepthPosition", "LeafOutput"},
    {"maximumRelativeDepthPosition", "config::Scan::MaximumRelativeDepthPosition", "LeafOutput"},
    {"scanPower", "ScanPower", "LeafOutput"},
    {"clipperPerBeamPwrDiss", "ClipperPowerDissipation", "LeafOutput"},
    {"dutyCycle", "ScanDutyCycle", "LeafOutput"},
};

// Added after the shared children for kinds 0 and 1. The rows stand in table order, which is not
// the final order: the two curves and the two calibration statuses that movedToEnd names are taken
// out again and put at the end.
const ChildRow paChildren[] = {
    {"focalisation", "config::ScanPA::Focalisation", "LeafInput"},
    {"focalDistance", "config::ScanPA::FocalDistance", "LeafInput"},
    {"sensitivityCalStatus", "config::ScanPA::SensitivityCalStatus", "LeafInput"},
    {"sensitivityReferenceType", "config::ScanPA::SensitivityReferenceType", "LeafInput"},
    {"sensitivityAmplitudeTolerance", "config::ScanPA::SensitivityAmplitudeTolerance", "LeafInput"},
    {"sensitivityAmpToleranceAdjLow", "config::ScanPA::SensitivityAmpToleranceAdjLow", "LeafOutput"},
    {"sensitivityAmpToleranceAdjHi", "config::ScanPA::SensitivityAmpToleranceAdjHi", "LeafOutput"},
    {"sensitivityCurve", "config::ScanPA::SensitivityCurve", "Group"},
    {"sensitivityCorrection", "config::ScanPA::SensitivityCorrection", "Output"},
    {"sensitivityZoneMin", "config::ScanPA::CalibrationZoneLimit", "LeafOutput"},
    {"sensitivityZoneMax", "config::ScanPA::CalibrationZoneLimit", "LeafOutput"},
    {"sensitivityZoneStart", "config::ScanPA::CalibrationZoneUserStart", "LeafOutput"},
    {"sensitivityZoneRange", "config::ScanPA::CalibrationZoneUserRange", "LeafOutput"},
    {"sensitivityZoneBeamStart", "config::ScanPA::CalibrationZoneBeamStart", "LeafRTInput"},
    {"sensitivityZoneBeamRange", "config::ScanPA::CalibrationZoneBeamRange", "LeafOutput"},
    {"sensitivityZonePoints", "config::ScanPA::CalibrationZonePoints", "Output"},
    {"wedgeDelayCalStatus", "config::ScanPA::WedgeDelayCalStatus", "LeafInput"},
    {"wedgeDelayReferenceType", "config::ScanPA::WedgeDelayReferenceType", "LeafInput"},
    {"wedgeDelayReference", "config::ScanPA::WedgeDelayReference", "LeafInput"},
    {"wedgeDelayTolerance", "config::ScanPA::WedgeDelayTolerance", "LeafInput"},
    {"wedgeDelayToleranceAdjLow", "config::ScanPA::WedgeDelayToleranceAdjLow", "LeafOutput"},
    {"wedgeDelayToleranceAdjHi", "config::ScanPA::WedgeDelayToleranceAdjHi", "LeafOutput"},
    {"wedgeDelayBucketsPerBeam", "param::LeafT<BaseType<unsigned int> >", "Leaf"},
    {"wedgeDelayStartPath", "param::LeafT<datatype::TravelLength>", "Leaf"},
    {"wedgeDelayRangePath", "param::LeafT<datatype::TravelLength>", "Leaf"},
    {"wedgeDelayCurve", "config::ScanPA::WedgeDelayCurve", "Group"},
    {"wedgeDelayCorrection", "config::ScanPA::WedgeDelayCorrection", "Output"},
    {"wedgeDelayZoneMin", "config::ScanPA::CalibrationZoneLimit", "LeafOutput"},
    {"wedgeDelayZoneMax", "config::ScanPA::CalibrationZoneLimit", "LeafOutput"},
    {"wedgeDelayZoneStart", "config::ScanPA::CalibrationZoneUserStart", "LeafOutput"},
    {"wedgeDelayZoneRange", "config::ScanPA::CalibrationZoneUserRange", "LeafOutput"},
    {"wedgeDelayZoneBeamStart", "config::ScanPA::CalibrationZoneBeamStart", "LeafRTInput"},
    {"wedgeDelayZoneBeamRange", "config::ScanPA::CalibrationZoneBeamRange", "LeafOutput"},
    {"wedgeDelayZonePoints", "config::ScanPA::CalibrationZonePoints", "Output"},
    {"tcgWizardZoneMin", "config::ScanPA::CalibrationZoneLimit", "LeafOutput"},
    {"tcgWizardZoneMax", "config::ScanPA::CalibrationZoneLimit", "LeafOutput"},
    {"tcgWizardZoneStart", "config::ScanPA::CalibrationZoneUserStart", "LeafOutput"},
    {"tcgWizardZoneRange", "config::ScanPA::CalibrationZoneUserRange", "LeafOutput"},
    {"tcgWizardZoneBeamStart", "config::ScanPA::CalibrationZoneBeamStart", "LeafRTInput"},
    {"tcgWizardZoneBeamRange", "config::ScanPA::CalibrationZoneBeamRange", "LeafOutput"},
    {"tcgWizardZonePoints", "config::ScanPA::CalibrationZonePoints", "Output"},
    {"wedgeAngleWizard", "config::wizard::wedgeAngle::common::Params", "Group"},
    {"wedgeAngleCalibrationStatus", "config::CalibrationStatus", "LeafInput"},
    {"wedgeAngleCurve", "config::wizard::wedgeAngle::common::Params::WedgeAngleCurve", "Group"},
};

// Kind 0 only. These follow the phased-array rows but come before the moved ones, so they are
// never the last children of a sectorial scan.
const ChildRow sectorialChildren[] = {
    {"focusOffset", "config::SScan::FocusOffset", "LeafInput"},
    {"angularResolution", "config::SScan::AngularResolution", "LeafInput"},
    {"depthResolution", "config::SScan::DepthResolution", "LeafInput"},
    {"startAngle", "config::SScan::StartAngleUser", "LeafInput"},
    {"stopAngleUser", "config::SScan::StopAngleUser", "LeafInput"},
    {"stopAngleAdj", "config::SScan::StopAngleAdj", "LeafOutput"},
    {"effectiveStartAngle", "config::SScan::EffectiveStartAngle", "LeafOutput"},
    {"effectiveStopAngle", "config::SScan::EffectiveStopAngle", "LeafOutput"},
    {"sensitivityZoneAngleStart", "config::SScan::CalibrationZoneAngleStart", "LeafOutput"},
    {"sensitivityZoneAngleRange", "config::SScan::CalibrationZoneAngleRange", "LeafOutput"},
    {"velocityWizardParams", "config::wizard::velocity::sectorial::Params", "Group"},
};

// Kind 1 only, in the same place as the sectorial rows of kind 0. Both tables have a
// velocityWizardParams row, but with a different class.
const ChildRow linearChildren[] = {
    {"tandemModeToggle", "config::LScan::TandemModeToggle", "LeafInput"},
    {"tandemAutoFindAngle", "config::LScan::TandemAutoFindAngle", "LeafInput"},
    {"focalDistanceTx", "config::LScan::FocalDistanceTx", "LeafOutput"},
    {"angle", "config::LScan::Angle", "LeafInput"},
    {"doubleResolution", "config::LScan::DoubleResolution", "LeafInput"},
    {"velocityWizardParams", "config::wizard::velocity::linear::Params", "Group"},
};

// Kind 3 only, straight after the shared children. Nothing is moved for this kind, so these rows
// close its list.
const ChildRow tofdChildren[] = {
    {"startTime", "config::TOFD::StartTime", "LeafOutput"},
    {"stopTime", "config::TOFD::StopTime", "LeafOutput"},
    {"rangeTime", "config::TOFD::RangeTime", "LeafOutput"},
    {"lateralWavePosition", "config::TOFD::LateralWavePosition", "LeafOutput"},
    {"probeCenterSpacing", "config::TOFD::ProbeCenterSpacing", "LeafOutput"},
    {"beamIntersectionDepth", "config::TOFD::BeamIntersectionDepth", "LeafOutput"},
    {"beamIntersectionDepthPct", "config::TOFD::BeamIntersectionDepthPct", "LeafOutput"},
    {"probeCenter3d", "config::TOFD::ProbeCenter3d", "LeafOutput"},
    {"theoreticalTimeLateralWave", "config::TOFD::TheoreticalTimeLateralWave", "LeafOutput"},
    {"theoreticalTimeBackwall", "config::TOFD::TheoreticalTimeBackwall", "LeafOutput"},
    {"activateStraightening", "config::TOFD::ActivateStraightening", "LeafInput"},
    {"lateralWaveIFTTolerance", "config::TOFD::LateralWaveIFTTolerance", "LeafOutput"},
    {"lateralWaveIFTPeakPolarity", "config::TOFD::LateralWaveIFTPeakPolarity", "LeafInput"},
    {"showStraighteningIndicators", "config::TOFD::ShowStraighteningIndicators", "LeafInput"},
    {"lwRemovalActive", "config::TOFD::LwRemovalActive", "LeafInput"},
    {"lWRemovalIndicators", "config::TOFD::LWRemovalIndicators", "LeafInput"},
    {"lwRemovalThreshold", "config::TOFD::LWRemovalThreshold", "LeafInput"},
    {"lwRemovalZoneStart", "config::TOFD::LwRemovalZoneStart", "LeafInput"},
    {"lwRemovalZoneRange", "config::TOFD::LwRemovalZoneRange", "LeafInput"},
};

// The phased-array kinds store these after their own children.
const char* const movedToEnd[] = {"sensitivityCurve",     "wedgeDelayCurve",     "dacCurveList", "tcgCurveList",
                                  "sensitivityCalStatus", "wedgeDelayCalStatus", "dacCalStatus", "tcg",
                                  "dgsCalStatus",         "dgsCurveList"};

// Builds the expected list for a kind, where 0 is sectorial, 1 linear, 2 conventional and 3 TOFD.
// The result is the shared rows, then for kinds 0 and 1 the phased-array rows without the moved
// ones, the kind's own rows and at last the moved rows.
QVector<ChildRow> expectedChildren(int kind)
{
    QVector<ChildRow> all(std::begin(scanChildren), std::end(scanChildren));
    if (kind == 3)
        all += QVector<ChildRow>(std::begin(tofdChildren), std::end(tofdChildren));
    // Kinds 2 and 3 return before the move, so shared rows such as dacCurveList and tcg keep their
    // place from the table there. Kind 2 gets the shared rows and nothing else.
    if (kind > 1)
        return all;
    all += QVector<ChildRow>(std::begin(paChildren), std::end(paChildren));
    QVector<ChildRow> moved;
    // The outer loop runs over movedToEnd, so its order decides the order at the end, not that of
    // the tables. For example, sensitivityCalStatus stands before sensitivityCurve in paChildren
    // but ends up after it. Six of the ten keys come from the shared table and four from
    // paChildren, so the search has to cover both joined together.
    for (const char* key : movedToEnd) {
        // A key that matches no row is skipped silently here; the row then stays in its old place,
        // and the comparison of the children shows it.
        for (int i = 0; i < all.size(); ++i) {
            if (QLatin1String(all.at(i).key) == QLatin1String(key)) {
                moved.append(all.takeAt(i));
                // Taking a row out shifts the later ones down by one, so going on with this index
                // would pass over a row. One match per key is enough.
                break;
            }
        }
    }
    if (kind == 0)
        all += QVector<ChildRow>(std::begin(sectorialChildren), std::end(sectorialChildren));
    else
        all += QVector<ChildRow>(std::begin(linearChildren), std::end(linearChildren));
    // The moved rows are added last, after the rows of the kind itself.
    return all + moved;
}

// The position is the numeric value of the scan type, so the tests index this list with the kind.
// A change of the order would break the choice of probe and of child tables as well, since both go
// by the same numbers.
const QStringList kindClasses{"config::SScan", "config::LScan", "config::Conventional", "config::TOFD"};

// Gives each test a newly opened file and raises the run-time log level to Trace while the test
// runs.
class ScanTest : public ::testing::Test
{
protected:
    ScanTest()
        : open(QStringLiteral("scanFile"), QStringLiteral("arvixplus"))
        , config(open.file->config())
        , m_logLevel(HLogger::runTimeLevel())
    {
        // The old level was already saved in the initialiser list, which runs before this body.
        // Reading it after this call would only save Trace.
        HLogger::setRunTimeLevel(HLogger::Trace);
    }
    // The level is set through a static call and not on an object of the test, so it has to be put
    // back here or later tests would run with Trace.
    ~ScanTest() override { HLogger::setRunTimeLevel(m_logLevel); }

    // Stands before config, which refers to the configuration this file holds. As members are
    // destroyed in reverse order, the file also outlives that reference.
    const OpenFile open;
    Config& config;

private:
    const int m_logLevel;
};

} // namespace

TEST_F(ScanTest, everyKindHasItsChildrenInOrderWithTheirClassesAndRoles)
{
    for (int kind = 0; kind < 4; ++kind) {
        // The two phased-array kinds are set up with a Probe1d, the conventional and TOFD kinds
        // with a ProbeMono.
        const QString probe = kind < 2 ? QStringLiteral("config::Probe1d") : QStringLiteral("config::ProbeMono");
        // Each pass sets up the same configuration anew, so the scan has to be fetched again
        // afterwards; a pointer from the pass before is not kept.
        setUp(config, {probe}, {kindClasses.at(kind)});
        Scan* scan = scanAt(config, 0);
        Transaction guard;
        ASSERT_EQ(scan->classType(), kind);
        const QVector<ChildRow> expected = expectedChildren(kind);
        const QList<zor::param::Param*>& children = scan->children();
        // The sizes have to agree before the loop below, because it uses one index for both lists.
        // This has to be an ASSERT, as going on after a mismatch could read past the end of the
        // children.
        ASSERT_EQ(children.size(), expected.size()) << kind;
        for (int i = 0; i < expected.size(); ++i) {
            const zor::param::Param* child = children.at(i);
            const ChildRow& row = expected.at(i);
            // The position in the message counts from one, so the first child is shown as #1.
            EXPECT_EQ(child->objectName(), QLatin1String(row.key)) << kind << " #" << i + 1;
            // Replaces the "*type" marker by the name the class reports for itself; the other
            // class names are compared as they are written in the table.
            const QString className = QLatin1String(row.className) == QLatin1String("*type")
                                          ? Scan::Type::staticTypeName()
                                          : QString::fromLatin1(row.className);
            EXPECT_EQ(child->typeName(), className) << row.key;
            // The two probe name rows are marked "*sel", so for them the name and the class are
            // checked but not the role.
            if (QLatin1String(row.role) != QLatin1String("*sel"))
                EXPECT_EQ(roleOf(child), QLatin1String(row.role)) << row.key;
        }
    }
}

TEST_F(ScanTest, pulserVoltageFollowsTheTechnology)
{
    setUp(config, {"config::Probe1d", "config::ProbeMono"}, {"config::SScan", "config::TOFD"});
    // Addresses are compared, not voltages: the scan has to hand out the very parameter of the
    // inspection, so that a change there is seen through the scan. TOFD shares the mono voltage
    // with the conventional kind.
    EXPECT_EQ(scanAt(config, 0)->pulserVoltage(), &config.inspection().voltagePA);
    EXPECT_EQ(scanAt(config, 1)->pulserVoltage(), &config.inspection().voltageMono);
    // This setup replaces both scans from above, so position 0 now holds the conventional one.
    setUp(config, {"config::ProbeMono"}, {"config::Conventional"});
    EXPECT_EQ(scanAt(config, 0)->pulserVoltage(), &config.inspection().voltageMono);
}

TEST_F(ScanTest, newScanStartsWithItsInitialSettings)
{
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    Scan* scan = scanAt(config, 0);
    Transaction guard;
    EXPECT_EQ(int(scan->signalRectification.get().value()), zor::enums::Scan::SignalRectification::FULL);
    EXPECT_EQ(int(scan->smoothing.get().value()), zor::enums::Scan::Smoothing::HIGH);
    EXPECT_FALSE(bool(scan->contouringEnabled.get()));
    EXPECT_DOUBLE_EQ(scan->contouringDecayRate.get().value(), 2);
    EXPECT_EQ(int(scan->rejectMode.get().value()), zor::enums::Scan::RejectMode::DISABLED);
    EXPECT_DOUBLE_EQ(scan->rejectThreshold.get().value(), 1);
    EXPECT_FALSE(bool(scan->isSuppressive.get()));
    EXPECT_EQ(int(scan->dacOrTcgSelection.get().value()), zor::enums::Scan::CurveType::DISABLED);
    EXPECT_EQ(int(scan->prfControl.get().value()), zor::enums::Scan::PRFControl::AUTOMATIC);
    EXPECT_DOUBLE_EQ(scan->manualPrf.get().value(), 1000);
    EXPECT_TRUE(bool(scan->scaling.get()));
    EXPECT_EQ(int(scan->signalReprocessing.get().value()), zor::enums::Scan::SignalReprocessing::AVERAGING);
    EXPECT_EQ(scan->signalReprocessingQty.get().value(), 1u);
    // The gain and its reference start equal, so a new scan has an offset of zero from its
    // reference.
    EXPECT_DOUBLE_EQ(scan->gain.get().value(), 10);
    EXPECT_DOUBLE_EQ(scan->gainRef.get().value(), 10);
    EXPECT_DOUBLE_EQ(scan->refAmplitude.get().value(), 80);
    EXPECT_DOUBLE_EQ(scan->startPath.get().value(), 0);
    // The default a page tells is where a new scan starts.
    EXPECT_DOUBLE_EQ(scan->startPath.defaultValue().value(), scan->startPath.get().value());
    EXPECT_EQ(int(scan->dacCalStatus.get().value()), zor::enums::CalibrationStatus::NONE);
    // The children have element versions of their own, 2 and 5 here, apart from the version of the
    // scan element around them.
    EXPECT_EQ(scan->dacCalStatus.elementVersion(), 2u);
    EXPECT_EQ(scan->dacCurveList.elementVersion(), 5u);
    const uchar* table = scan->dgsCurveList.gainTable();
    // Counts the zero bytes over the whole split table. A change that alters how many zeros there
    // are is caught; one that only moves bytes about is not.
    EXPECT_EQ(std::count(table, table + CurveList::splitTableSize, uchar(0)), 212992);
    EXPECT_EQ(int(scan->tcg.reflectorType.get().value()), 2);
}

TEST_F(ScanTest, rejectionAndRectificationChangesReachTheSettingsThatFollowThem)
{
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    Scan* scan = scanAt(config, 0);
    {
        Transaction guard;
        scan->rejectMode.setValue(Scan::RejectModeValue(zor::enums::Scan::RejectMode::SUPPRESSIVE));
        // isAffected is asked while the Transaction is still open, since it tells which parameters
        // the pending change has reached. For isSuppressive the new value is checked as well: it
        // turns from false to true together with the mode.
        EXPECT_TRUE(scan->isSuppressive.isAffected());
        EXPECT_TRUE(scan->rejectThreshold.isAffected());
        EXPECT_TRUE(bool(scan->isSuppressive.get()));
        // Drops the reject mode change, and the end of the block closes this Transaction, so the
        // marks checked below can come only from the rectification.
        Transaction::cancel();
    }
    Transaction guard;
    // A new scan has full rectification, so NONE is a real change. Only the reach of the change is
    // checked for smoothing and contouring, not the values they take.
    scan->signalRectification.setValue(Scan::SignalRectificationValue(zor::enums::Scan::SignalRectification::NONE));
    EXPECT_TRUE(scan->smoothing.isAffected());
    EXPECT_TRUE(scan->contouringEnabled.isAffected());
    Transaction::cancel();
}

TEST_F(ScanTest, averagingSetsTheRepetitionsAsPowersOfTwo)
{
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    Scan* scan = scanAt(config, 0);
    Transaction guard;
    // The averaging is an output, but setting it is allowed and writes through to
    // signalReprocessingQty. Reading it back derives the choice from that quantity again: OVER_8
    // gives 8, and 8 reads as OVER_8.
    scan->averaging.setValue(Scan::AveragingValue(zor::enums::Scan::Averaging::OVER_8));
    EXPECT_EQ(scan->signalReprocessingQty.get().value(), 8u);
    EXPECT_EQ(int(scan->averaging.get().value()), zor::enums::Scan::Averaging::OVER_8);
    // Disabled averaging means one repetition, not zero, and has to undo the 8 set just before.
    scan->averaging.setValue(Scan::AveragingValue(zor::enums::Scan::Averaging::DISABLED));
    EXPECT_EQ(scan->signalReprocessingQty.get().value(), 1u);
    Transaction::cancel();
}

TEST_F(ScanTest, classNameOfNamesTheFourKindsAndRefusesAnyOther)
{
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_EQ(Scan::classNameOf(ScanTypeValue(zor::enums::Scan::Type::E(kind))), kindClasses.at(kind));
    try {
        // The kinds run from 0 to 3, so 4 is the first value without a class.
        Scan::classNameOf(ScanTypeValue(zor::enums::Scan::Type::E(4)));
        // Reached only if nothing was thrown, so a call that quietly returned some name fails the
        // test. An exception of a type other than zor::Exception is not caught here and fails it
        // too.
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.severity(), zor::Exception::Misuse);
        EXPECT_TRUE(e.message().contains(QStringLiteral(" no class defined for enum value \"")))
            << e.message().toStdString();
    }
}

TEST_F(ScanTest, pitchCatchKeepsTheScanAndAnotherKindReplacesItInPlace)
{
    // The scan under test stands second, so a replacement put at the front or at the wrong place
    // would be noticed.
    setUp(config, {"config::Probe1d"}, {"config::Conventional", "config::SScan"});
    Scan* sectorial = scanAt(config, 1);
    const QString name = sectorial->objectName();
    {
        Transaction guard;
        sectorial->gain.setValue(zor::datatype::Gain(20));
        // Pulse-echo and pitch-catch are user types of the same sectorial class. The change
        // therefore only sets pitchCatch, and the scan stays the same object, as the pointer
        // comparison below checks.
        sectorial->userType.setValue(ScanUserTypeValue(zor::enums::Scan::UserType::SECTORIAL_PC));
        guard.validateAndCommitOrCancel();
    }
    ASSERT_EQ(scanAt(config, 1), sectorial);
    {
        Transaction guard;
        EXPECT_TRUE(bool(sectorial->pitchCatch.get()));
        // A linear user type needs another class, so this commit puts a new LScan at the position
        // of the old scan. The name and the gain of 20 have to carry over, while pitchCatch goes
        // back to false because the new type is pulse-echo.
        sectorial->userType.setValue(ScanUserTypeValue(zor::enums::Scan::UserType::LINEAR_PE));
        guard.validateAndCommitOrCancel();
    }
    // Fetched again because the position now holds another object; the old pointer is not used
    // after the commit.
    Scan* linear = scanAt(config, 1);
    Transaction guard;
    ASSERT_NE(dynamic_cast<LScan*>(linear), nullptr);
    EXPECT_EQ(linear->objectName(), name);
    EXPECT_FALSE(bool(linear->pitchCatch.get()));
    EXPECT_DOUBLE_EQ(linear->gain.get().value(), 20);
    EXPECT_EQ(int(linear->userType.get().value()), zor::enums::Scan::UserType::LINEAR_PE);
}

TEST_F(ScanTest, tofdReadsItsUserTypeWhateverPitchCatchSays)
{
    setUp(config, {"config::ProbeMono"}, {"config::TOFD"});
    Scan* scan = scanAt(config, 0);
    Transaction guard;
    // For the other kinds tested here pitchCatch goes with the user type, as in the change from
    // sectorial to linear above. TOFD has a single user type, so the flag must not alter what it
    // reads.
    scan->pitchCatch.setValue(zor::BaseType<bool>(true));
    EXPECT_EQ(int(scan->userType.get().value()), zor::enums::Scan::UserType::TOFD);
    Transaction::cancel();
}

TEST_F(ScanTest, unknownUserTypeIsLoggedAndChangesNothing)
{
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    Scan* scan = scanAt(config, 0);
    // Created after the setup, so messages logged while the configuration was built are not
    // counted.
    const ErrorCapture errors;
    Transaction guard;
    // 9 is no user type. The call has to return false, log one error and leave the same scan
    // object in place, not replace it by some default kind.
    EXPECT_FALSE(scan->userType.setValue(ScanUserTypeValue(zor::enums::Scan::UserType::E(9))));
    EXPECT_EQ(errors.count("Unknown user scan type: "), 1);
    EXPECT_EQ(scanAt(config, 0), scan);
}

TEST_F(ScanTest, shortNameCountsThePositionAndShowsTheTypeWhileItIsValid)
{
    setUp(config, {"config::Probe1d"}, {"config::SScan", "config::LScan"});
    Scan* second = scanAt(config, 1);
    // The number is the position counted from one, so the scan at position 1 is called S2.
    EXPECT_EQ(second->uiNameShort(), QStringLiteral("S2 - Linear PE"));
    // A limit of zero phased-array scans makes the existing scan invalid without removing it. Its
    // short name then falls back to the position alone.
    setProfile(config, {{"limitsPA/scanQtyMax", 0}});
    EXPECT_EQ(second->uiNameShort(), QStringLiteral("S2"));
}

TEST_F(ScanTest, transformWithoutReceiveProbeIsTheIdentityWithOneWarning)
{
    // No probe is set up, so the scan has no receive probe to take a position from.
    setUp(config, {}, {"config::SScan"});
    Scan* scan = scanAt(config, 0);
    const ErrorCapture errors;
    const zor::param::TransformStack stack = scan->transform(0);
    // The missing probe must not reach the caller as an exception: the method catches it, logs it
    // and returns the identity.
    EXPECT_EQ(stack.head(), zor::param::TransformStack::identity().head());
    // The first count covers all captured warnings and the second those with the method's
    // signature. Both being 1 means that this is the only warning. The expected text holds the
    // full signature, so it has to follow a change of the name or the parameter.
    EXPECT_EQ(errors.count("WARN"), 1);
    EXPECT_EQ(errors.count("zor::config::Scan::transform(zor::param::Context) const exception: "), 1);
}

TEST_F(ScanTest, circumferentialQueryIsFalseOffAnOutsidePipeOrWithoutAConcaveCircumferentialWedge)
{
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    Scan* scan = scanAt(config, 0);
    // The part still has the geometry it was set up with, which gives the first of three false
    // answers.
    EXPECT_FALSE(scan->isCircumferentialOnPipe());
    {
        Transaction guard;
        // With geometry 2 the scan is on a pipe, yet the circumferential query stays false, so
        // being on a pipe alone is not enough for it.
        config.part().partGeometry.setValue(PartGeometryValue(zor::enums::Part::Geometry::E(2)));
        EXPECT_FALSE(scan->isCircumferentialOnPipe());
        EXPECT_TRUE(scan->isOnPipe());
        config.part().partGeometry.setValue(PartGeometryValue(zor::enums::Part::Geometry::E(1)));
        // The probe of a new configuration has no wedge.
        EXPECT_FALSE(scan->isCircumferentialOnPipe());
        EXPECT_FALSE(scan->isCurvedPA());
        Transaction::cancel();
    }
}

TEST_F(ScanTest, fullRectifiedWithWedgeSelectorRefusesAPhasedArrayScanWithInterfaceFollower)
{
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    Scan* scan = scanAt(config, 0);
    Transaction guard;
    // The selectors look at the same list of scans and differ only in their filter. They are local
    // to the test and go out of scope before the Transaction does.
    Scan::ItemSelection all(&config, QStringLiteral("allSelector"), &config.scans(), zor::enums::Scan::TypeFilter::ALL);
    Scan::ItemSelection withWedge(&config, QStringLiteral("wedgeSelector"), &config.scans(),
                                  zor::enums::Scan::TypeFilter::PA_FULL_RECTIFIED_WITH_WEDGE);
    Scan::ItemSelection tofd(&config, QStringLiteral("tofdSelector"), &config.scans(),
                             zor::enums::Scan::TypeFilter::TOFD);
    // A sectorial scan passes the filter for all kinds and is refused by the one for TOFD, which
    // shows that the filters do tell the kinds apart.
    EXPECT_TRUE(all.isSelectable(scan));
    EXPECT_FALSE(tofd.isSelectable(scan));
    // The interface follower is off the list of what the wedge filter accepts, so switching it on
    // has to make the scan unselectable there, even though it is a phased-array scan with full
    // rectification.
    scan->iftActive.setValue(zor::BaseType<bool>(true));
    EXPECT_FALSE(withWedge.isSelectable(scan));
    Transaction::cancel();
}

TEST_F(ScanTest, newScanOfEveryKindIsValidWithChecksOn)
{
    // Switched on before the first setup, so each scan is created and tested with the checks
    // active.
    setChecks(*open.file, true);
    for (int kind = 0; kind < 4; ++kind) {
        const QString probe = kind < 2 ? QStringLiteral("config::Probe1d") : QStringLiteral("config::ProbeMono");
        setUp(config, {probe}, {kindClasses.at(kind)});
        // Shows that setting up again replaces the scan of the kind before and does not add to it.
        // Otherwise position 0 could still hold an older scan, and the test would check the wrong
        // kind.
        ASSERT_EQ(config.scans().children().size(), 1) << kind;
        Scan* scan = scanAt(config, 0);
        Transaction guard;
        // Passed to isValid by reference and printed on failure, so the message can tell which
        // check refused the scan.
        QString reason(QLatin1String(""));
        EXPECT_TRUE(scan->isValid(reason)) << kind << " " << reason.toStdString();
    }
    setChecks(*open.file, false);
}

TEST_F(ScanTest, gainTextShowsTheOffsetFromTheReferenceAndTheSoftwareGain)
{
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    Scan* scan = scanAt(config, 0);
    const struct
    {
        // The reference gain stays at its initial 10 in all cases. A gain of 13 gives 13 - 10 = 3,
        // shown as "+3.0(10.0)", and 8 gives "-2.0(10.0)". A software gain adds an S at the end
        // but does not change the number. The last two cases differ from 10 by about 1e-10 and
        // have to show "+0.0"; the one just below 10 must not show "-0.0".
        double gain, software;
        const char* text;
    } cases[] = {{13, 0, "+3.0(10.0)"},
                 {8, 0, "-2.0(10.0)"},
                 {13, 2, "+3.0(10.0)S"},
                 {10, 0, "+0.0(10.0)"},
                 {10.0000000001, 0, "+0.0(10.0)"},
                 {9.9999999999, 0, "+0.0(10.0)"}};
    Transaction guard;
    // The software gain is only set while analysing.
    config.analysis().setValue(zor::BaseType<bool>(true));
    // The cases share one Transaction and run in order. The software gain is therefore set in each
    // of them, also when it is 0, so that the S from the third case is gone in the fourth.
    for (const auto& c : cases) {
        scan->gain.setValue(zor::datatype::Gain(c.gain));
        scan->softwareGain.setValue(zor::datatype::Gain(c.software));
        EXPECT_EQ(scan->gainInfo.get().value(), QLatin1String(c.text)) << c.gain << " " << c.software;
    }
    Transaction::cancel();
}

TEST_F(ScanTest, cancelledChangeBringsTheInitialApertureBack)
{
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    Scan* scan = scanAt(config, 0);
    using Index = decltype(scan->lastActiveElementTx)::TType;
    unsigned initial = 0;
    {
        Transaction guard;
        initial = scan->lastActiveElementTx.get().value();
        // The test sets the last element to 0 below. If it started at 0, that would be no change,
        // and the final comparison would hold even if the cancel did nothing.
        ASSERT_NE(initial, 0u);
        scan->lastActiveElementTx.setValue(Index(0u));
        Transaction::cancel();
    }
    // Read in a new Transaction, so the value comes from the state after the cancel and not from
    // the changed one.
    Transaction guard;
    EXPECT_EQ(scan->lastActiveElementTx.get().value(), initial);
}

TEST_F(ScanTest, softwareGainIsEnabledAndStoredOnlyWhileAnalysing)
{
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    Scan* scan = scanAt(config, 0);
    Transaction guard;
    EXPECT_FALSE(bool(config.analysis().get()));
    EXPECT_FALSE(scan->softwareGain.isEnabled());
    // The search text includes the attribute, so it looks for a stored value and not just for the
    // name.
    EXPECT_FALSE(savedXml(config).contains("<softwareGain leafValue="));
    // From here on the analysis flag is pending and not committed, but both the enabled state and
    // the saved text already follow it. Saving inside an open Transaction therefore writes the
    // pending values, which is how the gain of 6 gets into the XML below.
    config.analysis().setValue(zor::BaseType<bool>(true));
    EXPECT_TRUE(scan->softwareGain.isEnabled());
    scan->softwareGain.setValue(zor::datatype::Gain(6));
    EXPECT_TRUE(savedXml(config).contains("<softwareGain leafValue=\"6\""));
    Transaction::cancel();
}

// A class's type path names its own class once, right after the parameter class it is built on; a helper class in
// between would be a level no Part gives.
TEST_F(ScanTest, everyChildsTypePathNamesOneClassOfTheScanAfterItsParameterClass)
{
    // Classes whose Parts give them a configuration base of their own.
    const QStringList ownBases{"config::Scan::ProbeNameTx",
                               "config::Scan::ProbeNameRx",
                               "config::Scan::FirstActiveElementRx",
                               "config::Scan::LastActiveElementId",
                               "config::Scan::DACCalStatus",
                               "config::Scan::DGSCalStatus",
                               "config::ScanPA::SensitivityCalStatus",
                               "config::ScanPA::WedgeDelayCalStatus",
                               "config::ScanPA::SensitivityCurve",
                               "config::ScanPA::WedgeDelayCurve"};
    for (int kind = 0; kind < 4; ++kind) {
        const QString probe = kind < 2 ? QStringLiteral("config::Probe1d") : QStringLiteral("config::ProbeMono");
        setUp(config, {probe}, {kindClasses.at(kind)});
        Scan* scan = scanAt(config, 0);
        Transaction guard;
        for (const zor::param::Param* child : scan->children()) {
            const QString path = child->typePath();
            const QString name = child->typeName();
            // Leaves out children whose class is not declared within one of the scan classes, such
            // as the filter selections, the wizard parameters and the plain leaf types. The first
            // prefix also covers "config::ScanPA".
            if (!name.startsWith(QLatin1String("config::Scan")) && !name.startsWith(QLatin1String("config::SScan")) &&
                !name.startsWith(QLatin1String("config::LScan")) && !name.startsWith(QLatin1String("config::TOFD")))
                continue;
            // The path is a row of names in square brackets, and the child's own class has to be
            // the last. This is also checked for the classes in ownBases, which are left out only
            // further down.
            ASSERT_TRUE(path.endsWith(QLatin1Char('[') + name + QLatin1Char(']'))) << path.toStdString();
            // Cuts off the last name with its two brackets, hence the 2. A path ending in
            // "[param::X][config::Scan::Gain]" loses 18 + 2 characters and then ends in
            // "[param::X]". The text after the last opening bracket is "param::X]"; the closing
            // bracket left at its end does no harm, because only the start is compared.
            const QString before = path.left(path.size() - name.size() - 2);
            const QString parent = before.mid(before.lastIndexOf(QLatin1Char('[')) + 1);
            if (ownBases.contains(name))
                continue;
            // A helper class between the child and its parameter class would stand in this place,
            // and its name would not start with "param::".
            EXPECT_TRUE(parent.startsWith(QLatin1String("param::"))) << path.toStdString();
        }
    }
}

TEST_F(ScanTest, aProbeUsedOnlyForReceptionIsUsedByTheScan)
{
    // Two probes are needed: one to be named for reception and one that the scan does not name at
    // all.
    setUp(config, {"config::ProbeMono", "config::ProbeMono"}, {"config::TOFD"});
    Scan* scan = scanAt(config, 0);
    Transaction guard;
    scan->probeNameRx.setValue(probeAt(config, 1)->objectName());
    // Clearing the transmit probe leaves reception as the only reason for the scan to use a probe.
    // A check that looked at the transmit side alone would answer false for both.
    scan->probeNameTx.setValue(QString());
    // usesProbe takes the value of a probe's index parameter, so it is read from the probes and
    // not assumed to equal the position given to probeAt.
    const int rx = int(probeAt(config, 1)->index.get().value());
    const int other = int(probeAt(config, 0)->index.get().value());
    EXPECT_TRUE(scan->usesProbe(rx));
    EXPECT_FALSE(scan->usesProbe(other));
    Transaction::cancel();
}
