/*
 * Fills configurations with many kinds of probes, scans, wedges and welds, saves them through a
 * File, loads the result into a second open File and compares the two as XML. buildEverything()
 * works in a series of transactions, each committed before the next begins, and ends with
 * calibrateEveryCurveKind(); expectCalibratedCurves() looks for those curves in the loaded copy.
 * Other tests cover the destruction of such a tree, a curved sectorial scan, and lists given more
 * rows than they had. Scans and probes are addressed by position, so the order handed to setUp()
 * must match the indexes used later.
 */
#include "config/ConfigEnvironment.h"

#include "config/Config.h"
#include "config/ConfigTestKit.h"
#include "config/curve/Curve.h"
#include "config/curve/CurveData.h"
#include "config/curve/CurveProxy.h"
#include "config/curve/DGSCurve.h"
#include "config/inspection/EncodersConfig.h"
#include "config/FileTestKit.h"
#include "config/inspection/Inspection.h"
#include "config/ProbeTestKit.h"
#include "config/scan/CalibrationStatus.h"
#include "config/scan/LScan.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/file/ReferenceAScanList.h"
#include "config/scan/SScan.h"
#include "config/scan/ScanList.h"
#include "config/scan/ScanPA.h"
#include "config/ScanTestKit.h"
#include "config/WedgePositionTestKit.h"
#include "config/scan/TOFD.h"
#include "config/wizard/velocity/common/Params.h"
#include "config/wizard/velocity/linear/Params.h"
#include "config/wizard/velocity/sectorial/Params.h"
#include "config/wizard/wedgeAngle/common/Params.h"
#include "param/ParamDoc.h"
#include "param/list/PolyParamHolder.h"
#include "param/Transaction.h"

#include <QDomDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Transaction;
using VelocityParams = zor::config::wizard::velocity::common::Params;
using WedgeAngleParams = zor::config::wizard::wedgeAngle::common::Params;

namespace {

// The six configuration values of a saved file; the container's own keys ("save date") are left out.
QHash<QString, QVariant> configurationValues(const QString& path)
{
    QHash<QString, QVariant> values = storedValues(path);
    // The loop header has no increment: erase() already returns the entry after the removed one,
    // and stepping again would skip it or run past the end.
    for (auto it = values.begin(); it != values.end();) {
        if (it.key() == QLatin1String("save date") || it.key() == QLatin1String("fixedFrameSize"))
            it = values.erase(it);
        else
            ++it;
    }
    return values;
}

// The laws of the calibrated sectorial and linear scans that carry curves of each kind.
constexpr int dacLaws[] = {0, 8};
// The three sets of laws do not overlap, so a curve that came back under another kind or law would
// be missing where it is looked for. The highest index is 8, which is why both scans need at least
// nine laws.
constexpr int tcgLaws[] = {2, 6};
constexpr int dgsLaws[] = {1, 7};

// A sectorial fan of nine laws and a linear scan, each with accepted DAC, TCG and DGS calibrations on several laws.
void calibrateEveryCurveKind(Config& config)
{
    // The fan is committed on its own first, because the curves below belong to laws that must
    // already exist. From 40 to 48 degrees in steps of 1 there are (48 - 40) / 1 + 1 = 9 laws,
    // with indexes 0 to 8. The function returns nothing because the fatal gtest assertions it uses
    // need a void function.
    Transaction fan;
    auto* sectorial = static_cast<SScan*>(config.scans()[4u]);
    sectorial->startAngle.setValue(zor::datatype::Angle(40));
    sectorial->stopAngleUser.setValue(zor::datatype::Angle(48));
    sectorial->angularResolution.setValue(zor::datatype::Angle(1));
    auto* linear = static_cast<LScan*>(config.scans()[5u]);
    for (Scan* scan : {static_cast<Scan*>(sectorial), static_cast<Scan*>(linear)}) {
        // Both DGS values are in place before computeMainCurve() is called on these scans in the
        // second transaction.
        scan->dgsNFL.setValue(zor::datatype::Length(40));
        scan->dgsRegLevel.setValue(zor::datatype::Length(2.5));
    }
    ASSERT_TRUE(fan.validateAndCommitOrCancel());
    ASSERT_EQ(sectorial->focalLawList.get().size(), 9);
    // The linear scan's law count is not set here, so just the minimum that index 8 needs is
    // demanded.
    ASSERT_GE(linear->focalLawList.get().size(), 9);
    Transaction curves;
    for (Scan* scan : {static_cast<Scan*>(sectorial), static_cast<Scan*>(linear)}) {
        for (const int law : dacLaws) {
            scan->dacCurveList.curveForEdit(law)->curve->addPointAtSample(10, 80);
            // The second point moves with the law, to sample 200 for law 0 and 208 for law 8, so
            // exchanged curves would show as a difference in the XML. curveForEdit() hands back
            // the same curve on the second call; that is how the curve ends up with two points.
            scan->dacCurveList.curveForEdit(law)->curve->addPointAtSample(200 + law, 30.5);
        }
        // The curve list converts path 0 to its sample, since addPoint() takes the path and the
        // sample together. The first TCG point thus lies at the path origin, the second at sample
        // 152 or 156.
        const int pathZero = scan->tcgCurveList.data()->sampleAtPath(0.0);
        for (const int law : tcgLaws) {
            scan->tcgCurveList.curveForEdit(law)->curve->addPoint(0.0, pathZero, 3.5);
            scan->tcgCurveList.curveForEdit(law)->curve->addPointAtSample(150 + law, 12);
        }
        // DGS curves are computed rather than entered point by point. computeMainCurve() returns
        // the number of points, and expectCalibratedCurves() finds the same 44 in the curve's
        // point list.
        for (const int law : dgsLaws)
            ASSERT_EQ(static_cast<DGSCurve*>(scan->dgsCurveList.curveForEdit(law)->curve.data())->computeMainCurve(),
                      44);
    }
    ASSERT_TRUE(curves.validateAndCommitOrCancel());
    // The statuses are written last, after the curves are committed, so that no curve edit follows
    // the ACCEPTED value.
    Transaction statuses;
    const CalibrationStatusValue accepted(zor::enums::CalibrationStatus::ACCEPTED);
    for (Scan* scan : {static_cast<Scan*>(sectorial), static_cast<Scan*>(linear)}) {
        scan->dacCalStatus.setValue(accepted);
        scan->tcg.calStatus.setValue(accepted);
        scan->dgsCalStatus.setValue(accepted);
    }
    ASSERT_TRUE(statuses.validateAndCommitOrCancel());
}

// The calibrated scans' curves and statuses, as the other calibrated scans hold them.
int pointsOf(CurveList& list, int law)
{
    // A law without a curve gives -1, which tells it apart from a curve that exists but has 0
    // points.
    const QSharedPointer<Curve> curve = list.sizingCurve(unsigned(law));
    return curve ? curve->points.size() : -1;
}

// The checks are non-fatal, so one wrong law does not hide the results of the others, and the
// trace adds the scan's index to each failure message.
void expectCalibratedCurves(Config& config)
{
    Transaction guard;
    // Positions 4 and 5 are the second sectorial and the second linear scan in setUp()'s list, the
    // two that calibrateEveryCurveKind() fills.
    for (const unsigned index : {4u, 5u}) {
        Scan* scan = config.scans()[index];
        SCOPED_TRACE(index);
        // The casts give the braced list one element type, without which the range-for could not
        // deduce what it walks over.
        for (const CalibrationStatus* status : {static_cast<const CalibrationStatus*>(&scan->dacCalStatus),
                                                static_cast<const CalibrationStatus*>(&scan->tcg.calStatus),
                                                static_cast<const CalibrationStatus*>(&scan->dgsCalStatus)})
            EXPECT_EQ(int(status->get().value()), zor::enums::CalibrationStatus::ACCEPTED)
                << status->objectName().toStdString();
        for (const int law : dacLaws)
            EXPECT_EQ(pointsOf(scan->dacCurveList, law), 2) << law;
        for (const int law : tcgLaws)
            EXPECT_EQ(pointsOf(scan->tcgCurveList, law), 2) << law;
        for (const int law : dgsLaws)
            EXPECT_EQ(pointsOf(scan->dgsCurveList, law), 44) << law;
    }
}

// Every kind of configuration item built so far, with the given weld class.
void buildEverything(File& file, const QString& weldClass)
{
    Config& config = file.config();
    // The scans land at positions 0 to 5 in this order: sectorial, linear, TOFD, conventional,
    // sectorial, linear. The static_casts below do not check the class, so a reordered list would
    // lead to wrong casts instead of a clear failure.
    setUp(config, {"config::Probe1d", "config::Probe2d", "config::ProbeMono", "config::ProbeMonoCircular"},
          {"config::SScan", "config::LScan", "config::TOFD", "config::Conventional", "config::SScan", "config::LScan"});
    Transaction guard;
    // One wedge for each probe, in list order: i runs along with the four probes, so a fifth probe
    // would need a fifth entry here.
    const char* const wedges[] = {"config::WedgeAngular", "config::WedgeFlat", "config::WedgeNone",
                                  "config::WedgeFlat"};
    int i = 0;
    for (zor::param::Param* item : config.probes().Param::children()) {
        auto* probe = static_cast<Probe*>(item);
        // The wedge is exchanged inside its holder, below the probe, so the list of probes being
        // walked does not change.
        probe->wedgeHolder->replaceChild(probe->wedge(), QLatin1String(wedges[i++]));
    }
    auto* tofd = static_cast<TOFD*>(config.scans()[2u]);
    tofd->lateralWavePosition.setValue(zor::datatype::Lapse(7.5));
    tofd->activateStraightening.setValue(zor::BaseType<bool>(true));
    tofd->lateralWaveIFTTolerance.setValue(zor::datatype::Lapse(0.07));
    tofd->lateralWaveIFTPeakPolarity.setValue(LWPeakPolarityValue(zor::enums::LWPeakPolarity::NEGATIVE));
    tofd->showStraighteningIndicators.setValue(zor::BaseType<bool>(false));
    // The weld is built from its class name, which the test later compares with the typeName() of
    // the loaded weld.
    config.part().weldHolder->replaceChild(config.part().weld(), weldClass);
    // The flat-wedge array probe follows the angular one.
    WedgePosition& follower = *static_cast<Probe*>(config.probes()[1u])->wedgePos;
    follower.masterProbeName.setValue(QStringLiteral("probe1"));
    follower.slavePositionMode.setValue(SlavePositionModeValue(zor::enums::Probe::SlavePositionMode::SIDER));
    follower.probeCenterSpacing.setValue(zor::datatype::Length(35));
    // Wave mode, reference gain and signal conditioning away from their defaults.
    Scan* sectorialScan = config.scans()[0u];
    sectorialScan->waveMode.setValue(Scan::WaveModeValue(zor::enums::WaveMode::SW_VELOCITY));
    sectorialScan->gainRef.setValue(zor::datatype::Gain(12.5));
    sectorialScan->smoothing.setValue(Scan::SmoothingValue(zor::enums::Scan::Smoothing::LOW));
    sectorialScan->contouringEnabled.setValue(zor::BaseType<bool>(true));
    sectorialScan->contouringDecayRate.setValue(zor::datatype::Amplitude(3.5));
    Scan* conventional = config.scans()[3u];
    conventional->rejectMode.setValue(Scan::RejectModeValue(zor::enums::Scan::RejectMode::LINEAR));
    conventional->rejectThreshold.setValue(zor::datatype::Amplitude(40));
    conventional->signalReprocessing.setValue(
        Scan::SignalReprocessingValue(zor::enums::Scan::SignalReprocessing::KEEP_MAX));
    conventional->signalReprocessingQty.setValue(zor::BaseType<unsigned int>(100u));
    conventional->iftActive.setValue(zor::BaseType<bool>(true));
    conventional->iftGateStart.setValue(zor::datatype::Lapse(2.5));
    conventional->iftGateThreshold.setValue(zor::datatype::Amplitude(30));
    // One reference A-scan is added without a name and one with a name, so both overloads, samples
    // of both signs and a long record of 8192 samples pass through the file.
    config.referencesAScansList().addReferenceAScan(QVector<short>{1, -2, 300});
    config.referencesAScansList().addReferenceAScan(QStringLiteral("Envelope"), QVector<short>(8192, -5));
    // The stored pulse-rate settings away from their defaults.
    Scan* rated = config.scans()[0u];
    rated->prfControl.setValue(Scan::PRFControlValue(zor::enums::Scan::PRFControl::MANUAL));
    rated->manualPrf.setValue(zor::datatype::Frequency(1234));
    rated->delayOffset.setValue(zor::datatype::Lapse(12.5));
    file.layout().setValue(QByteArray("layout"));
    // An encoded scan axis whose reset position was typed after its start.
    EncodersConfig::Encoder& scanAxis = config.encoders().scanAxis;
    config.encoders().setup.setValue(EncoderSetupValue(zor::enums::Encoder::Setup::SCAN_AXIS_ONLY));
    scanAxis.start.setValue(zor::datatype::Position(20));
    scanAxis.resetPositionTo.setValue(zor::datatype::Position(5));
    auto* sectorial = static_cast<SScan*>(config.scans()[0u]);
    sectorial->focalisation.setValue(FocalisationValue(zor::enums::Scan::Focalisation::CONSTANT_DEPTH));
    sectorial->focalDistance.setValue(zor::datatype::Length(45));
    // From 30 to 60 degrees in steps of 0.25 there are 120 steps, ample room for laws 0, 2, 6 and
    // 8, which get their curves further down in this same transaction.
    sectorial->angularResolution.setValue(zor::datatype::Angle(0.25));
    sectorial->startAngle.setValue(zor::datatype::Angle(30));
    sectorial->stopAngleUser.setValue(zor::datatype::Angle(60));
    sectorial->focusOffset.setValue(zor::datatype::Length(3));
    sectorial->depthResolution.setValue(zor::datatype::Length(1.5));
    // DAC curves on laws 0 and 8 of the sectorial scan, interpolated between.
    sectorial->dacInterpolate.setValue(zor::BaseType<bool>(true));
    sectorial->dacCurveList.curveForEdit(0)->curve->addPointAtSample(10, 80);
    sectorial->dacCurveList.curveForEdit(0)->curve->addPointAtSample(200, 30.5);
    // Law 8 gets a single point, so that a one-point curve goes through the file as well.
    sectorial->dacCurveList.curveForEdit(8)->curve->addPointAtSample(20, 60.25);
    // TCG settings away from their defaults, and TCG curves on laws 2 and 6 starting at path 0.
    using TcgParams = zor::config::wizard::tcg::common::Params;
    sectorial->tcg.wizardType.setValue(TcgParams::WizardTypeValue(zor::enums::wizard::TcgWizardType::MANUAL));
    sectorial->tcg.reflectorType.setValue(TcgParams::ReferenceTypeValue(zor::enums::wizard::ReferenceType::THICKNESS));
    sectorial->tcg.calGain.setValue(zor::datatype::Gain(6.5));
    sectorial->tcg.hidden.setValue(zor::BaseType<bool>(true));
    sectorial->tcg.refTolerance.setValue(zor::datatype::Amplitude(12.5));
    sectorial->tcg.constantGainSlope.setValue(zor::datatype::GainPerTravelLength(0.05));
    sectorial->tcg.reflectorFirstDepth.setValue(zor::datatype::Position(12));
    sectorial->tcg.reflectorInterval.setValue(zor::datatype::Length(7.5));
    sectorial->tcg.reflectorDepthTolerance.setValue(zor::datatype::Position(4));
    const int pathZero = sectorial->tcgCurveList.data()->sampleAtPath(0.0);
    sectorial->tcgCurveList.curveForEdit(2)->curve->addPoint(0.0, pathZero, 3.5);
    sectorial->tcgCurveList.curveForEdit(2)->curve->addPointAtSample(150, 12);
    sectorial->tcgCurveList.curveForEdit(6)->curve->addPoint(0.0, pathZero, 6);
    // Both points of law 6 have the value 6, a flat curve beside that of law 2, which rises from
    // 3.5 to 12.
    sectorial->tcgCurveList.curveForEdit(6)->curve->addPointAtSample(40, 6);
    auto* linear = static_cast<LScan*>(config.scans()[1u]);
    linear->angle.setValue(zor::datatype::Angle(10));
    linear->doubleResolution.setValue(LScan::BoolIn::TType(true));
    // Moves every filter selection of the conventional scan to the last item of its target list. A
    // selection is set by the item's object name, and last() needs a list that is not empty.
    for (zor::param::Param* item : static_cast<Scan*>(config.scans()[3u])->filtersSelections.children()) {
        auto* filter = static_cast<zor::param::ParamList::ItemSelection*>(item);
        filter->setValue(filter->targetList()->children().last()->objectName());
    }
    // This commit closes the basic setup; the blocks below build on it, for instance when they
    // read the number of beams of the fan.
    ASSERT_TRUE(guard.validateAndCommitOrCancel());

    // DAC curves on the linear scan, DGS curves on the conventional one, and the inspection's read-outs.
    Transaction curveType;
    // The kind of curve of each scan and the CUSTOM output preset are committed ahead of the DAC,
    // DGS and output settings, which are then made on top of these choices.
    linear->dacOrTcgSelection.setValue(Scan::CurveTypeValue(zor::enums::Scan::CurveType::DAC));
    conventional->dacOrTcgSelection.setValue(Scan::CurveTypeValue(zor::enums::Scan::CurveType::DGS));
    Inspection& inspection = config.inspection();
    inspection.gpioConfigPreset.setValue(IOConfigPresetValue(zor::enums::Inspection::IOConfigPreset::CUSTOM));
    ASSERT_TRUE(curveType.validateAndCommitOrCancel());
    Transaction curves;
    // The explicit list type used below names the common base of the switches, so leaves whose own
    // classes may differ can be listed together and set in one loop.
    const zor::BaseType<bool> on(true);
    using Switches = std::initializer_list<zor::param::LeafT<zor::BaseType<bool>>*>;
    for (auto* in : Switches{&linear->dacActive, &linear->dacSplit, &linear->dacLinear, &linear->dacAlarmActive,
                             &linear->dacRefCorrect})
        in->setValue(on);
    linear->dacRefGain.setValue(zor::datatype::Gain(3));
    // The number 3 goes with dacTolerance[2] below, the last of three rows counted from 0. The DGS
    // side pairs the number 1 with row 0 in the same way.
    linear->dacNbrSubdac.setValue(zor::BaseType<unsigned int>(3u));
    linear->dacUnits.setValue(zor::param::EnumValueOf<zor::enums::ScanDACUnits>(zor::enums::ScanDACUnits::PERCENT));
    linear->dacTolerance[2u]->tol.setValue(zor::datatype::RelativePercent(12));
    for (auto* in : Switches{&conventional->dgsActive, &conventional->dgsSplit, &conventional->dgsAlarmActive,
                             &conventional->dgsInterpolate, &conventional->dgsRefCorrect})
        in->setValue(on);
    conventional->dgsRefGain.setValue(zor::datatype::Gain(2));
    conventional->dgsTbVel.setValue(zor::datatype::Velocity(4.5));
    conventional->dgsTbAtt.setValue(zor::datatype::GainPerLength(0.25));
    conventional->dgsNFL.setValue(zor::datatype::Length(40));
    conventional->dgsProbeSensitivity.setValue(zor::datatype::Double(4));
    conventional->transferLoss.setValue(zor::datatype::Gain(1.5));
    conventional->dgsNbrSubDGS.setValue(zor::BaseType<unsigned int>(1u));
    conventional->dgsUnits.setValue(
        zor::param::EnumValueOf<zor::enums::ScanDGSUnits>(zor::enums::ScanDGSUnits::PERCENT));
    conventional->dgsTolerance[0u]->tol.setValue(zor::datatype::RelativePercent(33));
    conventional->dgsRegLevel.setValue(zor::datatype::Length(2.5));
    // Comes after the DGS inputs above, so they are in place when the curve is computed. The 44
    // points are looked for again after loading, where a gain change must leave them alone.
    ASSERT_EQ(static_cast<DGSCurve*>(conventional->dgsCurveList.curveForEdit(0)->curve.data())->computeMainCurve(), 44);
    inspection.gateAlarmState.setValue(AlarmDestinationValue(zor::enums::Inspection::AlarmDestination::VISUAL));
    inspection.annotationMaxDepth.setValue(zor::datatype::Length(40));
    inspection.annotationMinDepth.setValue(zor::datatype::Length(2));
    inspection.annotationMinAmpl.setValue(zor::datatype::Percent(10));
    inspection.annotationMaxAmpl.setValue(zor::datatype::Percent(150));
    inspection.annotationdbAtt.setValue(zor::datatype::RelativePercent(25));
    inspection.annotationDefectAmplDef.setValue(
        AnnotationDefectDetectModeValue(zor::enums::Inspection::AnnotationDefectDetectMode::DB));
    inspection.annotationAmplAbsolute.setValue(on);
    inspection.annotationDbInverted.setValue(on);
    inspection.gpioOutput[0u]->signal.setValue(UserSignalValue(zor::enums::UserSignal::SCAN_TRIG));
    inspection.measurementBarItem[0u]->select.setValue(zor::BaseType<QString>(QStringLiteral("scan1_Gain")));
    ASSERT_TRUE(curves.validateAndCommitOrCancel());

    Transaction calibration;
    auto* pa = static_cast<ScanPA*>(config.scans()[0]);
    pa->sensitivityReferenceType.setValue(ReferenceTypeValue(zor::enums::wizard::ReferenceType::THICKNESS));
    pa->sensitivityAmplitudeTolerance.setValue(zor::datatype::Amplitude(7));
    pa->wedgeDelayReferenceType.setValue(ReferenceTypeValue(zor::enums::wizard::ReferenceType::DEPTH_SDH));
    pa->wedgeDelayReference.setValue(zor::datatype::Length(21.5));
    pa->wedgeDelayTolerance.setValue(zor::datatype::Length(2.25));
    pa->wedgeDelayBucketsPerBeam.setValue(zor::BaseType<unsigned int>(128));
    pa->wedgeDelayStartPath.setValue(zor::datatype::TravelLength(4.5));
    pa->wedgeDelayRangePath.setValue(zor::datatype::TravelLength(61));
    ScanPA::CurvePoints points;
    // One point per beam, each with values of its own, so a lost or exchanged point alters the
    // XML. For i = 3 the point is (3, 903, 43, {0, 0, 1.5}, {1.5, 0, 60}).
    for (unsigned i = 0; i < pa->beamQty.get().value(); ++i)
        points.append(AngularCalibrationCurve::Point(i, 900 + i, 40 + i, {0, 0, 1.5}, {i * 0.5, 0, 60}));
    pa->wedgeDelayCurve.setValue(points);
    // The status is written after its curve, as it is for the wedge angle below.
    pa->wedgeDelayCalStatus->setValue(CalibrationStatusValue(zor::enums::CalibrationStatus::ACCEPTED));
    pa->sensitivityZoneStart.setValue(zor::datatype::Position(12.5));
    pa->wedgeDelayZoneRange.setValue(zor::datatype::Position(7.25));
    pa->tcgWizardZoneStart.setValue(zor::datatype::Position(3.5));
    WedgeAngleParams& wedgeAngle = *pa->wedgeAngleWizard;
    // Just the first three points go in here, with the status PARTIAL, so the file also carries a
    // curve shorter than the wedge delay one.
    wedgeAngle.curve().setValue(points.mid(0, 3));
    wedgeAngle.calibrationStatus().setValue(CalibrationStatusValue(zor::enums::CalibrationStatus::PARTIAL));
    wedgeAngle.isCurve().setValue(zor::BaseType<bool>(true));
    wedgeAngle.gainWizard().setValue(zor::datatype::Gain(12.5));
    wedgeAngle.startPath().setValue(zor::datatype::TravelLength(3.25));
    wedgeAngle.rangePath().setValue(zor::datatype::TravelLength(40));
    // A reference, so the setters act on the scan's own wizard values. The calibration status
    // again comes last, after the reflectors, gates and velocity.
    VelocityParams& velocity = sectorial->velocityWizard;
    velocity.type.setValue(VelocityParams::CalibrationType::TType(zor::enums::wizard::ReferenceType::RADIUS));
    velocity.firstReflector.setValue(zor::datatype::Length(12.5));
    velocity.secondReflector.setValue(zor::datatype::Length(40));
    velocity.firstGateStart.setValue(zor::datatype::TravelLength(11.25));
    velocity.secondGateRange.setValue(zor::datatype::TravelLength(6.5));
    velocity.secondGateAmplitude.setValue(zor::datatype::Amplitude(30));
    velocity.startPathWizard.setValue(zor::datatype::TravelLength(2.75));
    velocity.rangePathWizard.setValue(zor::datatype::TravelLength(80));
    velocity.wizardVelocity.setValue(zor::datatype::Velocity(3.21));
    velocity.gainWizard.setValue(zor::datatype::Gain(12.5));
    velocity.velocityCalibrationStatus.setValue(CalibrationStatusValue(zor::enums::CalibrationStatus::ACCEPTED));
    // The parameters under this name differ with the kind of scan: the extractor is an angle for
    // the sectorial scan and an index for the linear one, which also has one wizard angle instead
    // of a start and a stop.
    sectorial->velocityWizardParams->extractor.setValue(zor::datatype::Angle(40.5));
    sectorial->velocityWizardParams->startAngleWizard.setValue(zor::datatype::Angle(35));
    sectorial->velocityWizardParams->stopAngleWizard.setValue(zor::datatype::Angle(55));
    linear->velocityWizardParams->extractor.setValue(zor::datatype::IntegerIndex(3));
    linear->velocityWizardParams->angleWizard.setValue(zor::datatype::Angle(5));
    ASSERT_TRUE(calibration.validateAndCommitOrCancel());
    // Called after the last commit here, since it opens transactions of its own. It works on scans
    // 4 and 5 and leaves the values given to scans 0 to 3 as they are.
    calibrateEveryCurveKind(config);
}

} // namespace

// One test per weld class: all of them in one test outlast a sanitizer build's time limit.
class ConfigRoundTripTest : public ::testing::TestWithParam<const char*>
{
};

// Compares on two levels: the XML of both open configurations shows that loading restored the
// state, and the stored values of both files show that saving the loaded copy writes the same
// again.
TEST_P(ConfigRoundTripTest, everyKindOfConfigurationComesBackThroughAZudavFile)
{
    const char* const weld = GetParam();
    // Declared before the two files and therefore destroyed after them, so the directory is still
    // there while they are open.
    QTemporaryDir dir;
    const OpenFile first(QStringLiteral("first"), QString());
    buildEverything(*first.file, QLatin1String(weld));
    const QString saved = dir.filePath(QStringLiteral("first.zudav"));
    first.file->saveAs(saved, true);

    const OpenFile second(QStringLiteral("second"), QString());
    second.file->load(saved);
    {
        // The loaded DGS curve is the one of the loaded level: a later gain change rebuilds nothing (a rebuild
        // would set the gain back to the DGS reference gain).
        Transaction change;
        Scan* loaded = second.file->config().scans()[3u];
        // One below the loaded gain, so that a gain set back by a rebuild would be seen.
        const double gain = loaded->gain.get().value() - 1;
        loaded->gain.setValue(zor::datatype::Gain(gain));
        EXPECT_EQ(loaded->dgsCurveList.sizingCurve(0)->points.size(), 44);
        EXPECT_DOUBLE_EQ(loaded->gain.get().value(), gain);
        // Drops the trial gain change, so that the comparisons below see the configuration as it
        // was loaded.
        Transaction::cancel();
    }
    expectCalibratedCurves(second.file->config());
    EXPECT_EQ(savedXml(second.file->config()), savedXml(first.file->config()));
    // Equal XML would also result from curves missing on both sides. These two checks make sure
    // that curves for laws 8 and 6 are really written.
    EXPECT_TRUE(savedXml(second.file->config()).contains("<curve focallaw=\"8\">"));
    EXPECT_TRUE(savedXml(second.file->config()).contains("<curve focallaw=\"6\">"));
    const QString again = dir.filePath(QStringLiteral("second.zudav"));
    second.file->saveAs(again, true);
    EXPECT_EQ(configurationValues(again), configurationValues(saved));
    Transaction guard;
    // The file counts as unmodified although loading filled its parameters and a gain change was
    // tried and cancelled.
    EXPECT_FALSE(second.file->isModified().get().value());
    EXPECT_EQ(second.file->config().part().weld()->typeName(), QLatin1String(weld));
    // buildEverything() sets the start to 20 and then the reset position to 5. Reading 5 shows
    // that loading the start did not carry the reset position along with it.
    EXPECT_DOUBLE_EQ(second.file->config().encoders().scanAxis.resetPositionTo.get().value(), 5);
}

// Each name is handed to replaceChild() as it stands and is expected back from typeName(), so its
// spelling must match the class name exactly.
INSTANTIATE_TEST_SUITE_P(Welds, ConfigRoundTripTest,
                         ::testing::Values("config::Weld", "config::WeldAsymetricalDoubleV", "config::WeldDoubleV",
                                           "config::WeldSingleV", "config::WeldAsymetricalSingleV",
                                           "config::WeldDoubleU", "config::WeldCustomUJ",
                                           "config::WeldAsymetricalDoubleU", "config::WeldSingleU",
                                           "config::WeldAsymetricalSingleU"));

TEST(ConfigDestructionTest, closingAFileOfEveryKindOfConfigurationDestroysEveryParameterItHolds)
{
    // Both counters live outside the inner block, because the lambdas raise destroyed through a
    // reference while the file is being closed at the end of that block.
    int built = 0;
    int destroyed = 0;
    {
        const OpenFile open(QStringLiteral("everything"), QString());
        buildEverything(*open.file, QStringLiteral("config::WeldCustomUJ"));
        Transaction guard;
        // The list grows while it is walked: each item appends its children, so the walk goes from
        // the file down through the tree level by level. It uses an index because appending can
        // invalidate iterators.
        QList<zor::param::Param*> all{open.file};
        for (int i = 0; i < all.size(); ++i)
            all += all.at(i)->children();
        // The connection has no receiver object, so it lasts until the sender is gone. QObject
        // emits the signal from its destructor, once per parameter.
        for (zor::param::Param* param : all)
            QObject::connect(param, &QObject::destroyed, [&destroyed] { ++destroyed; });
        // Taken here because the list ends with the block. Locals go in reverse order, so the list
        // and the transaction are gone before the file closes.
        built = all.size();
    }
    // Guards against an almost empty tree, for which equal counts would prove little.
    EXPECT_GT(built, 3000);
    EXPECT_EQ(destroyed, built);
}

// A configuration holds either flat or curved phased-array scans: the curved sectorial scan has its own.
TEST(ConfigRoundTripCurvedTest, aCurvedSectorialScanAndItsZoneComeBackThroughAZudavFile)
{
    QTemporaryDir dir;
    const OpenFile first(QStringLiteral("first"), QString());
    Config& config = first.file->config();
    setUp(config, {"config::Probe1d"}, {"config::SScan"});
    {
        Transaction guard;
        // The part gets its shape before the wedge is fitted, and both come before the scan's own
        // settings.
        shapePart(config, GeometryE(1), 200, 20);
        Probe* probe = probeAt(config, 0);
        fitWedge(probe, WedgeKindE(1), SurfaceE(2));
        probe->wedgePos->rotationZ.setValue(zor::datatype::Angle(90));
        auto* scan = static_cast<SScan*>(scanAt(config, 0));
        scan->focalisation.setValue(FocalisationValue(zor::enums::Scan::Focalisation::CONSTANT_RESOLUTION));
        scan->depthResolution.setValue(zor::datatype::Length(1.5));
        scan->focusOffset.setValue(zor::datatype::Length(2));
        scan->startAngle.setValue(zor::datatype::Angle(40));
        scan->stopAngleUser.setValue(zor::datatype::Angle(65));
        scan->sensitivityZoneStart.setValue(zor::datatype::Position(14.5));
        scan->sensitivityZoneRange.setValue(zor::datatype::Position(6));
        // Without a curved scan the test would just repeat the flat case, so this is asserted
        // before anything is saved.
        ASSERT_TRUE(scan->isCurvedPA());
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const QString saved = dir.filePath(QStringLiteral("curved.zudav"));
    first.file->saveAs(saved, true);

    const OpenFile second(QStringLiteral("second"), QString());
    second.file->load(saved);
    // config still refers into the first file, which has to stay open for this comparison.
    EXPECT_EQ(savedXml(second.file->config()), savedXml(config));
    Transaction guard;
    auto* scan = static_cast<SScan*>(scanAt(second.file->config(), 0));
    EXPECT_TRUE(scan->isCurvedPA());
    // The expected law count is read from the first file instead of being written down; demanding
    // more than 0 keeps two empty lists from passing as equal.
    const int laws = static_cast<SScan*>(scanAt(config, 0))->focalLawList.get().size();
    EXPECT_GT(laws, 0);
    EXPECT_EQ(scan->focalLawList.get().size(), laws);
    // Checked by its number as well, since a zone lost on both sides would still give equal XML.
    EXPECT_DOUBLE_EQ(scan->sensitivityZoneStart.realLeaf().get().value(), 14.5);
    EXPECT_FALSE(second.file->isModified().get().value());
}

// A list known by position takes the rows a file stores beyond its own as further items: each reads back under the
// name it was saved with, so that the reopened file is the one saved (a generated name came back otherwise).
TEST(ConfigRoundTripRowsTest, storedRowsBeyondAPositionListsOwnComeBackUnderTheNamesTheyWereSavedWith)
{
    QTemporaryDir dir;
    const OpenFile first(QStringLiteral("first"), QString());
    Config& config = first.file->config();
    // Points at lists inside the first file. They are read again after the reload, so that file
    // must stay open until the end.
    QList<zor::param::ParamList*> lists;
    {
        Transaction guard;
        ASSERT_GT(config.scans().Param::children().size(), 0);
        Scan* scan = config.scans()[0u];
        lists = {&config.inspection().gpioOutput, &scan->dacTolerance, &scan->dgsTolerance};
        for (zor::param::ParamList* list : lists) {
            QString xml = QStringLiteral("<%1>").arg(list->objectName());
            // Writes two rows more than the list has: with 3 items, row0 to row4. The first rows
            // fall on the existing items by position, and the last two become further items.
            for (int i = 0; i < list->children().size() + 2; ++i)
                xml += QStringLiteral("<row%1/>").arg(i);
            xml += QStringLiteral("</%1>").arg(list->objectName());
            QDomDocument doc;
            ASSERT_TRUE(doc.setContent(xml));
            list->fromElement(doc.documentElement());
        }
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const auto namesOf = [](const zor::param::ParamList& list) {
        Transaction guard;
        QStringList names;
        for (const zor::param::Param* item : list.children())
            names << item->objectName();
        return names;
    };
    const QString saved = dir.filePath(QStringLiteral("rows.zudav"));
    first.file->saveAs(saved, false);
    const OpenFile second(QStringLiteral("second"), QString());
    second.file->load(saved);
    Transaction guard;
    Scan* reopened = second.file->config().scans()[0u];
    // The same three lists in the same order as above, so that one index pairs each list with its
    // reloaded copy.
    const QList<zor::param::ParamList*> again = {&second.file->config().inspection().gpioOutput,
                                                 &reopened->dacTolerance, &reopened->dgsTolerance};
    for (int l = 0; l < lists.size(); ++l) {
        SCOPED_TRACE(lists.at(l)->objectName().toStdString());
        const QStringList names = namesOf(*lists.at(l));
        // Joined into one string, so a failure shows both lists completely and a difference in
        // length is caught too.
        EXPECT_EQ(namesOf(*again.at(l)).join(QLatin1Char(',')).toStdString(),
                  names.join(QLatin1Char(',')).toStdString());
        // The further rows are named by their position, as the list numbers its own.
        ASSERT_GE(names.size(), 2);
        // With 5 rows the last name must end in 5. The rows in the XML above count from 0, so its
        // tag there was row4: the ending shows that the list chose the name itself.
        EXPECT_TRUE(names.last().endsWith(QString::number(names.size()))) << names.last().toStdString();
    }
    EXPECT_EQ(savedXml(second.file->config()), savedXml(config));
}
