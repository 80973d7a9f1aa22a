/*
 * Tests the sensitivity, TCG, wedge delay and wedge angle curve views, which show values per beam
 * of a scan. A fixture supplies an open file with three scans; tests edit a scan through commit,
 * build a view from the file and scan names, and compare its state or its picture with worked
 * values. State is reached through a thin subclass that opens up inner steps of the view. Picture
 * tests call startView, show, render and grabbed in that order, then count pixels of one colour.
 * Expected amplitudes are percentages of 16376, and expected rows follow from them.
 */
#include "views/class/calibration/HSensitivityCurveView.h"
#include "views/class/calibration/HTcgCalibCurveView.h"
#include "views/class/calibration/HWedgeAngleCurveView.h"
#include "views/class/calibration/HWedgeDelayCurveView.h"

#include "config/ConfigTestKit.h"
#include "config/ScanTestKit.h"
#include "config/scan/LScan.h"
#include "config/scan/ScanPA.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "datasource/slice/Slice.h"
#include "session/ViewAppearance.h"
#include "session/view/View2dData.h"
#include "views/ViewsTestKit.h"
#include "views/class/DataViewKit.h"
#include "views/class/HViewFactory.h"
#include "views/draw/H2dDrawer.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// A calibration view with the steps a test reads.
template <class View>
class ExposedCalibrationView : public View
{
public:
    using View::clearBuffers;
    using View::computeIndexScale;
    using View::fillExtractorSettings;
    using View::horizontalLimits;
    using View::verticalLimits;
    using View::View;
    // Gives a writable reference into the view's own state, not a copy, so a value read after an
    // update step is the current one. The this-> is needed because mViewState belongs to a base
    // that depends on the template parameter.
    ExtendedProperties& record() { return *this->mViewState.extendedProperties; }

    // Runs the view's fill step on fresh settings inside a transaction of its own and returns them
    // by value, so the result stays usable after the guard has gone. The unqualified call compiles
    // only because the using declaration above brings the name in from the dependent base.
    datasource::ExtractorSettings extractorSettings()
    {
        Transaction guard;
        datasource::ExtractorSettings settings;
        fillExtractorSettings(guard, settings);
        return settings;
    }
};

// Two colours that differ from each other and from the green and light blue the tests look for, so
// a pixel count can belong to one kind of line only.
constexpr QRgb traceColour = 0xFF00FFu;
constexpr QRgb envelopeColour = 0xFFFF00u;

// One file with a sectorial, a linear and a conventional scan.
class HCalibrationCurveViewTest : public ::testing::Test
{
protected:
    HCalibrationCurveViewTest()
    {
        // The order of the scan types fixes the indexes used by the tests: 0 is sectorial, 1
        // linear, 2 conventional. Changing it would break pa(1) being cast to LScan and the checks
        // made on scans.at(2).
        config::test::setUp(open.file->config(), {"config::Probe1d", "config::ProbeMono"},
                            {"config::SScan", "config::LScan", "config::Conventional"});
        Transaction guard;
        for (unsigned i = 0; i < 3; ++i)
            scans.append(config::test::scanAt(open.file->config(), i)->objectName());
        // The appearance is a global, so it has to be set before a test draws. A width of 1 lets a
        // flat curve be looked for on a single pixel row.
        viewAppearance.aScanLineColor = int(traceColour);
        viewAppearance.aScanLineWidth = 1;
        viewAppearance.envelopeLineColor = int(envelopeColour);
        viewAppearance.envelopeLineWidth = 1;
    }
    // Puts the global appearance back, so the colours chosen here do not carry over into later
    // tests of the same process.
    ~HCalibrationCurveViewTest() override { viewAppearance = saved; }

    // Looks the scan up under a short transaction, but the reference outlives that guard, so
    // callers open their own around reads and edits. Casting to a reference means a scan of
    // another type throws std::bad_cast instead of giving null.
    config::ScanPA& pa(int i = 0)
    {
        Transaction guard;
        return dynamic_cast<config::ScanPA&>(*config::test::scanAt(open.file->config(), unsigned(i)));
    }

    // Runs the edit inside one transaction, so values that belong together, such as a zone's start
    // and range, are validated as a set. ASSERT_TRUE leaves only this helper on failure: the test
    // is marked failed but its body runs on.
    template <class Edit>
    void commit(Edit edit)
    {
        Transaction guard;
        edit();
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }

    int beams(int i = 0)
    {
        Transaction guard;
        return int(config::test::scanAt(open.file->config(), unsigned(i))->beamQty.get().value());
    }

    // One value per beam.
    datasource::Slice line(const QVector<qint16>& values)
    {
        // The slice is sized from the list, so sample i is beam i. Tests that draw pass beams()
        // equal values, which gives a flat line that can be counted along one row.
        datasource::Slice slice = datasource::Slice::owning(quint32(values.size()));
        for (int i = 0; i < values.size(); ++i)
            slice.setSample(quint32(i), values.at(i));
        return slice;
    }

    // The rows of a column that hold the colour.
    static QList<int> rowsOf(const QImage& image, int x, QRgb colour)
    {
        QList<int> rows;
        for (int y = 0; y < image.height(); ++y) {
            if ((image.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu))
                rows.append(y);
        }
        return rows;
    }

    // Both sides are masked to 24 bits because pixel() returns an opaque alpha in the top byte
    // while the test colours have none; unmasked, nothing would match.
    static int countOf(const QImage& image, QRgb colour)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu) ? 1 : 0;
        }
        return n;
    }

    // Default member initialisers run before the constructor body, so this copy is taken before
    // the body changes the global. Filling it in after those assignments would save the test
    // colours instead.
    const ViewAppearance saved = viewAppearance;
    // The name given here is the one the tests pass to their views as the first argument, so the
    // two have to be changed together.
    const config::test::OpenFile open{QStringLiteral("calibFile"), QString()};
    QStringList scans;
};

} // namespace

// Checks the fixed identity of the TCG view first, then its lookup tables, which are measured only
// after updateParamSysCritical and clearBuffers have run. The pixel map's 32753 entries equal 2 ×
// 16376 + 1, and the index map has one entry per beam.
TEST_F(HCalibrationCurveViewTest, theTcgViewExtractsZoneMaximaWithItsEnvelopeOnAndMapsEveryAmplitudeAndBeam)
{
    ExposedCalibrationView<HTcgCalibCurveView> view(QStringLiteral("calibFile"), scans.at(0), QString());
    EXPECT_EQ(view.viewType(), 44);
    EXPECT_EQ(view.extractorKind(), 3);
    EXPECT_EQ(view.cumulatorKind(), 2);
    EXPECT_TRUE(view.viewState().envelopeShown);
    view.updateParamSysCritical();
    view.clearBuffers();
    EXPECT_EQ(view.viewState().pixelMap.size(), 32753);
    EXPECT_EQ(view.viewState().indexMap.size(), beams());
}

// The path ends are moved inwards by half a bucket along x and z, while y stays as it is. With 100
// buckets and x running from 0 to 10, a bucket is 0.1 wide, so the start is expected at 0.05 and
// the stop at 9.95.
TEST_F(HCalibrationCurveViewTest, calibrationPointsLieHalfABucketInsideEachBeamAndCarryTheHeldMaximum)
{
    ExposedCalibrationView<HTcgCalibCurveView> view(QStringLiteral("calibFile"), scans.at(0), QString());
    view.updateParamSysCritical();
    // Resets the held envelope to one zero per beam. It must come before the write to index 2:
    // that entry has to exist, and a reset afterwards would wipe the 1234. It also explains the 0
    // expected for beam 1.
    view.masterCursorMoved();
    view.viewState().envelopeMax[2] = 1234;
    QVector<config::Scan::InterExitPoint> exits;
    double buckets = 0.0;
    {
        Transaction guard;
        exits = pa().interExitPointList.get();
        buckets = double(pa().bucketsPerBeam.get().value());
    }
    const QList<config::AngularCalibrationCurve::Point> points = view.calibrationPoints();
    ASSERT_EQ(points.size(), exits.size());
    // Stops the test here if there are too few points, since at(2) below would otherwise read past
    // the end of the list.
    ASSERT_GT(points.size(), 2);
    for (int i = 0; i < points.size(); ++i) {
        const auto& s = exits.at(i).startPoint;
        const auto& e = exits.at(i).stopPoint;
        EXPECT_DOUBLE_EQ(points.at(i).angle, exits.at(i).angle) << i;
        EXPECT_DOUBLE_EQ(points.at(i).startPath.x(), s.x() + (e.x() - s.x()) / buckets / 2) << i;
        EXPECT_DOUBLE_EQ(points.at(i).startPath.z(), s.z() + (e.z() - s.z()) / buckets / 2) << i;
        EXPECT_DOUBLE_EQ(points.at(i).startPath.y(), s.y()) << i;
        EXPECT_DOUBLE_EQ(points.at(i).stopPath.x(), e.x() - (e.x() - s.x()) / buckets / 2) << i;
        EXPECT_DOUBLE_EQ(points.at(i).stopPath.z(), e.z() - (e.z() - s.z()) / buckets / 2) << i;
        EXPECT_EQ(points.at(i).offset, 0u);
    }
    EXPECT_EQ(points.at(2).amplitude, 1234);
    EXPECT_EQ(points.at(1).amplitude, 0);

    // On the linear scan every point is expected to carry the scan's one angle, so 45 is set
    // before the view is built and then looked for in all points.
    commit([&] { dynamic_cast<config::LScan&>(pa(1)).angle.setValue(datatype::Angle(45)); });
    ExposedCalibrationView<HTcgCalibCurveView> linear(QStringLiteral("calibFile"), scans.at(1), QString());
    const auto linearPoints = linear.calibrationPoints();
    ASSERT_FALSE(linearPoints.isEmpty());
    for (const auto& point : linearPoints)
        EXPECT_DOUBLE_EQ(point.angle, 45.0);
    // The conventional scan gives an empty list of points, so code that uses calibrationPoints has
    // to cope with having none.
    ExposedCalibrationView<HTcgCalibCurveView> conventional(QStringLiteral("calibFile"), scans.at(2), QString());
    EXPECT_TRUE(conventional.calibrationPoints().isEmpty());
}

// Percentages are scaled by 16376 and rounded: 80 % is 13100.8, so 13101; 10 % is 1637.6, so 1638;
// 20 % is 3275.2, so 3275; 5 % is 818.8, so 819. Both views share the reference but take their
// tolerance from different settings, and the sensitivity view leaves the threshold amplitude at 0.
TEST_F(HCalibrationCurveViewTest, theTcgAndSensitivityReadingsAreTheirPercentagesInDataUnits)
{
    commit([&] {
        pa().refAmplitude.setValue(datatype::Amplitude(80));
        pa().tcg.refTolerance.setValue(datatype::Amplitude(10));
        pa().tcg.reflectorAcceptanceThreshold.setValue(datatype::Amplitude(20));
        pa().sensitivityAmplitudeTolerance.setValue(datatype::Amplitude(5));
    });
    ExposedCalibrationView<HTcgCalibCurveView> tcg(QStringLiteral("calibFile"), scans.at(0), QString());
    tcg.updateParamSysMeasure();
    EXPECT_EQ(tcg.record().referenceLevel, 13101);
    EXPECT_EQ(tcg.record().toleranceLevels, 1638);
    EXPECT_FLOAT_EQ(tcg.record().referenceAmplitude, 3275.0f);
    ExposedCalibrationView<HSensitivityCurveView> sensitivity(QStringLiteral("calibFile"), scans.at(0), QString());
    sensitivity.updateParamSysMeasure();
    EXPECT_EQ(sensitivity.viewType(), 43);
    EXPECT_EQ(sensitivity.record().referenceLevel, 13101);
    EXPECT_EQ(sensitivity.record().toleranceLevels, 819);
    EXPECT_FLOAT_EQ(sensitivity.record().referenceAmplitude, 0.0f);
    // A conventional scan gives no readings.
    ExposedCalibrationView<HTcgCalibCurveView> conventional(QStringLiteral("calibFile"), scans.at(2), QString());
    conventional.updateParamSysMeasure();
    EXPECT_EQ(conventional.record().referenceLevel, 0);
    EXPECT_EQ(conventional.record().toleranceLevels, 0);
}

// With start 10 and range 5 the beams in the zone are 10 to 14, as the last one is 10 + 5 - 1.
// Beams outside still have an entry in stripes, but an empty one, so the list stays indexable by
// beam.
TEST_F(HCalibrationCurveViewTest, theSensitivityZoneGivesBucketsOnlyToItsBeamRange)
{
    commit([&] {
        pa().sensitivityZoneBeamStart.setValue(datatype::Index(10));
        pa().sensitivityZoneBeamRange.setValue(BaseType<unsigned>(5));
        pa().sensitivityReferenceType.setValue(config::ReferenceTypeValue(enums::wizard::ReferenceType::RADIUS));
    });
    ExposedCalibrationView<HSensitivityCurveView> view(QStringLiteral("calibFile"), scans.at(0), QString());
    double start = 0.0;
    {
        Transaction guard;
        start = pa().startPath.get().value();
    }
    commit([&] {
        pa().sensitivityZoneStart.setValue(datatype::Position(start + 1));
        pa().sensitivityZoneRange.setValue(datatype::Position(2));
    });
    // The view was built before the zone was placed, so this call has to pick up the committed
    // values from the scan and not ones remembered at construction.
    const datasource::ExtractorSettings settings = view.extractorSettings();
    ASSERT_EQ(settings.stripes.size(), beams());
    for (int i = 0; i < settings.stripes.size(); ++i)
        EXPECT_EQ(settings.stripes.at(i).isEmpty(), i < 10 || i > 14) << i;
}

// The sectorial ruler runs from the first beam angle to the last and reports unit 40, degrees. The
// linear ruler counts beams from 1, so its upper limit equals the beam quantity, although beam
// indexes in the code start at 0.
TEST_F(HCalibrationCurveViewTest, theBeamRulerReadsDegreesOnASectorialScanAndBeamNumbersOnALinearOne)
{
    ExposedCalibrationView<HTcgCalibCurveView> sectorial(QStringLiteral("calibFile"), scans.at(0), QString());
    sectorial.updateParamSysCritical();
    float low = 0.0f;
    float high = 0.0f;
    sectorial.horizontalLimits(low, high);
    EXPECT_FLOAT_EQ(low, sectorial.viewDataDims().beamAnglesDeg.first());
    EXPECT_FLOAT_EQ(high, sectorial.viewDataDims().beamAnglesDeg.last());
    EXPECT_LT(low, high);
    EXPECT_EQ(sectorial.horizontalUnit(), 40);
    sectorial.verticalLimits(low, high);
    EXPECT_FLOAT_EQ(low, 0.0f);
    EXPECT_FLOAT_EQ(high, 100.0f);
    ExposedCalibrationView<HTcgCalibCurveView> linear(QStringLiteral("calibFile"), scans.at(1), QString());
    linear.updateParamSysCritical();
    linear.horizontalLimits(low, high);
    EXPECT_FLOAT_EQ(low, 1.0f);
    EXPECT_FLOAT_EQ(high, float(beams(1)));
    EXPECT_NE(linear.horizontalUnit(), 40);
}

// Both views look at the same unrectified scan, so the difference lies in the views: the TCG axis
// reaches down below -99 %, while the sensitivity axis still runs from 0 to 100 %.
TEST_F(HCalibrationCurveViewTest, theSensitivityAmplitudeAxisReadsToFullScreenHeightOnAnUnrectifiedScan)
{
    commit([&] {
        pa().signalRectification.setValue(
            config::Scan::SignalRectificationValue(enums::Scan::SignalRectification::NONE));
    });
    ExposedCalibrationView<HTcgCalibCurveView> tcg(QStringLiteral("calibFile"), scans.at(0), QString());
    tcg.updateParamSysCritical();
    ExposedCalibrationView<HSensitivityCurveView> sensitivity(QStringLiteral("calibFile"), scans.at(0), QString());
    sensitivity.updateParamSysCritical();
    float low = 0.0f;
    float high = 0.0f;
    tcg.verticalLimits(low, high);
    EXPECT_LT(low, -99.0f);
    sensitivity.verticalLimits(low, high);
    EXPECT_FLOAT_EQ(low, 0.0f);
    EXPECT_FLOAT_EQ(high, 100.0f);
}

namespace {

// The row of an amplitude in a rectified view of the given height: 16376 spans the height.
int tcgRow(int height, int amplitude)
{
    // There are height - 1 steps between the first and last row, and the result is cut, not
    // rounded. For height 200 and amplitude 8188, (16375 - 8188) × 199 / 16376 is about 99.5, so
    // row 99. Amplitude 16375 gives row 0, so larger values lie higher.
    const float scale = float(height - 1) / 16376.0f;
    return int(double(16375 - amplitude) * double(scale));
}

// Pixels of the colour along a row, between two columns.
int litAlong(const QImage& image, int y, int x0, int x1, QRgb colour)
{
    // Both end columns count, so x1 must be below the image width. Only the pixel is masked here,
    // so the colour has to be passed without alpha bits.
    int n = 0;
    for (int x = x0; x <= x1; ++x)
        n += (image.pixel(x, y) & 0xFFFFFFu) == colour ? 1 : 0;
    return n;
}

} // namespace

// The band is the rounded reference plus and minus the rounded tolerance: 13101 - 1638 = 11463 and
// 13101 + 1638 = 14739. At height 200 the lines fall on rows 59 and 19, the reference on 39 and
// the threshold on 159.
TEST_F(HCalibrationCurveViewTest, theTcgViewDrawsItsBandThresholdValuesAndAHeldEnvelopeOnThePicture)
{
    commit([&] {
        pa().refAmplitude.setValue(datatype::Amplitude(80));
        pa().tcg.refTolerance.setValue(datatype::Amplitude(10));
        pa().tcg.reflectorAcceptanceThreshold.setValue(datatype::Amplitude(20));
    });
    HTcgCalibCurveView view(QStringLiteral("calibFile"), scans.at(0), QString());
    view.startView();
    DataViewShow shown;
    shown.show(view, *open.file, 320, 200);
    const int n = beams();
    DataViewShow::render(view, line(QVector<qint16>(n, 8188)));
    // The echo drops to a quarter: the envelope stays at half height.
    DataViewShow::render(view, line(QVector<qint16>(n, 4094)));
    const QImage picture = shown.grabbed();
    const int h = picture.height();
    ASSERT_EQ(h, 200);
    // The band at 70 % and 90 %, solid, to the last beam; the reference at 80 % dashed.
    for (int amplitude : {11463, 14739}) {
        const int y = tcgRow(h, amplitude);
        EXPECT_GE(litAlong(picture, y, 0, 318, 0x00FF00u), 310) << amplitude;
    }
    const int reference = litAlong(picture, tcgRow(h, 13101), 0, 318, 0x00FF00u);
    // The two bounds together mean dashed: an absent line would give 0 and a solid one at least
    // 310 of the 319 columns.
    EXPECT_GT(reference, 60);
    EXPECT_LT(reference, 280);
    // The threshold at 20 %, dashed in light blue over the black background.
    const int threshold = litAlong(picture, tcgRow(h, 3275), 0, 318, 0x00AAFFu);
    EXPECT_GT(threshold, 60);
    EXPECT_LT(threshold, 280);
    // The values at 25 % in the trace colour, the envelope at 50 % in its own.
    EXPECT_GE(litAlong(picture, tcgRow(h, 4094), 0, 318, traceColour), 300);
    EXPECT_GE(litAlong(picture, tcgRow(h, 8188), 0, 318, envelopeColour), 300);
    // All envelope pixels of the picture must lie on the row of 8188. A second envelope line at
    // the lower echo, or a stray remnant elsewhere, would make the total larger than the count on
    // that row.
    EXPECT_EQ(countOf(picture, envelopeColour), litAlong(picture, tcgRow(h, 8188), 0, 319, envelopeColour));
}

// The orientation is changed after startView, and updateParamSysCritical is called so that the
// view takes it up before drawing. The same 8188 line leaves its mark on the upright view, so the
// empty picture is down to the turn.
TEST_F(HCalibrationCurveViewTest, aTurnedTcgViewShowsOnlyItsClearedPicture)
{
    HTcgCalibCurveView view(QStringLiteral("calibFile"), scans.at(0), QString());
    view.startView();
    commit([&] {
        view.model()->options.orientation.setValue(
            session::ViewOptions2dData::OrientationValue(enums::viewoptions::Orientation::E(2)));
    });
    view.updateParamSysCritical();
    DataViewShow shown;
    shown.show(view, *open.file, 200, 320);
    DataViewShow::render(view, line(QVector<qint16>(beams(), 8188)));
    const QImage picture = shown.grabbed();
    EXPECT_EQ(litRect(picture, 0xFF000000u), QRect());
}

// The threshold is set to 20 % on purpose: it is the setting that puts a light blue line on the
// TCG view, so a count of 0 shows that this view ignores it. The green reference check proves that
// the overlay was drawn at all.
TEST_F(HCalibrationCurveViewTest, theSensitivityViewDrawsNoThreshold)
{
    commit([&] {
        pa().refAmplitude.setValue(datatype::Amplitude(80));
        pa().tcg.reflectorAcceptanceThreshold.setValue(datatype::Amplitude(20));
    });
    HSensitivityCurveView view(QStringLiteral("calibFile"), scans.at(0), QString());
    view.startView();
    DataViewShow shown;
    shown.show(view, *open.file, 320, 200);
    DataViewShow::render(view, line(QVector<qint16>(beams(), 8188)));
    const QImage picture = shown.grabbed();
    EXPECT_EQ(countOf(picture, 0x00AAFFu), 0);
    EXPECT_GT(litAlong(picture, tcgRow(200, 13101), 0, 318, 0x00FF00u), 60);
}

TEST_F(HCalibrationCurveViewTest, theEnvelopeStartsAgainWhenTheMasterGateMovesButNotWhenTheZoneChanges)
{
    ExposedCalibrationView<HTcgCalibCurveView> view(QStringLiteral("calibFile"), scans.at(0), QString());
    view.startView();
    DataViewShow shown;
    shown.show(view, *open.file, 320, 200);
    DataViewShow::render(view, line(QVector<qint16>(beams(), 8188)));
    // value(0) returns 0 for an empty vector, so if nothing had been rendered this would fail
    // cleanly and not read out of bounds.
    ASSERT_EQ(view.viewState().envelopeMax.value(0), 8188);
    double start = 0.0;
    {
        Transaction guard;
        start = pa().tcgWizardZoneStart.get().value();
    }
    commit([&] { pa().tcgWizardZoneStart.setValue(datatype::Position(start + 1)); });
    // Pending events are delivered and an empty job is passed through inThread before the envelope
    // is read. Checked too early, an unchanged 8188 would prove nothing, because the zone change
    // might not have reached the view yet.
    QCoreApplication::processEvents();
    DataViewShow::inThread(view, [] {});
    EXPECT_EQ(view.viewState().envelopeMax.value(0), 8188);
    view.masterCursorMoved();
    // The reset leaves one zero per beam and not an empty vector, which is what lets other tests
    // write to envelopeMax by index straight after masterCursorMoved.
    EXPECT_EQ(view.viewState().envelopeMax, QVector<short>(beams(), 0));
}

namespace {

using Reference = enums::wizard::ReferenceType;

} // namespace

// The stop is start plus range, 10 + 5 = 15. Slots 0 and 1 of depthRanges hold the metal path
// window and 2 and 3 the depth window, and the pair not in use stays 0. The vertical limits read
// 10 to 15 in either case.
TEST_F(HCalibrationCurveViewTest, aRadiusWedgeZoneIsAMetalPathWindowAndTheOthersADepthWindow)
{
    struct Case
    {
        Reference::E type;
        enums::Axis::E axis;
        double pathStart;
        double pathStop;
        double depthStart;
        double depthStop;
    };
    const Case cases[] = {{Reference::RADIUS, enums::Axis::METAL_PATH, 10, 15, 0, 0},
                          {Reference::THICKNESS, enums::Axis::Z, 0, 0, 10, 15},
                          {Reference::DEPTH_SDH, enums::Axis::Z, 0, 0, 10, 15}};
    for (const Case& c : cases) {
        commit([&] {
            pa().wedgeDelayReferenceType.setValue(config::ReferenceTypeValue(c.type));
            pa().wedgeDelayZoneStart.setValue(datatype::Position(10));
            pa().wedgeDelayZoneRange.setValue(datatype::Position(5));
        });
        // A new view is built for each reference type, after the commit. Its axes and depth ranges
        // are read with no update call in between, so construction alone has to set them.
        ExposedCalibrationView<HWedgeDelayCurveView> view(QStringLiteral("calibFile"), scans.at(0), QString());
        EXPECT_EQ(view.viewType(), 45);
        EXPECT_EQ(view.horizontalAxis().type(), enums::Axis::FOCAL_LAW) << c.type;
        EXPECT_EQ(view.verticalAxis().type(), c.axis) << c.type;
        EXPECT_DOUBLE_EQ(view.record().depthRanges[0], c.pathStart) << c.type;
        EXPECT_DOUBLE_EQ(view.record().depthRanges[1], c.pathStop) << c.type;
        EXPECT_DOUBLE_EQ(view.record().depthRanges[2], c.depthStart) << c.type;
        EXPECT_DOUBLE_EQ(view.record().depthRanges[3], c.depthStop) << c.type;
        float low = 0.0f;
        float high = 0.0f;
        view.verticalLimits(low, high);
        EXPECT_FLOAT_EQ(low, 10.0f) << c.type;
        EXPECT_FLOAT_EQ(high, 15.0f) << c.type;
        // Lengths read in the user's unit; the focal laws of a sectorial scan in degrees.
        view.updateParamSysCritical();
        EXPECT_EQ(view.verticalUnit(), 2) << c.type;
        EXPECT_EQ(view.horizontalUnit(), 40) << c.type;
    }
}

TEST_F(HCalibrationCurveViewTest, theWedgeDelayViewDrawsTheReferenceBandInsideItsZoneAndTheAngleViewNone)
{
    // A depth zone 10 to 15 with the reference 12 and a tolerance of 1: lines at 0.2, 0.4 (dashed) and 0.6 of the
    // height; a reference of 14.5 puts the upper tolerance at 1.1, outside the zone, and draws only two lines.
    struct Case
    {
        double reference;
        QList<double> solid;
        double dashed;
    };
    // The fractions are (value - 10) / 5, measured from the top: 12 gives 0.4, or row 80 of 200,
    // with its tolerances at rows 40 and 120. For 14.5 the reference is at row 180 and the lower
    // tolerance, 13.5, at row 140.
    const Case cases[] = {{12.0, {0.2, 0.6}, 0.4}, {14.5, {0.7}, 0.9}};
    for (const Case& c : cases) {
        commit([&] {
            pa().wedgeDelayReferenceType.setValue(config::ReferenceTypeValue(Reference::THICKNESS));
            pa().wedgeDelayZoneStart.setValue(datatype::Position(10));
            pa().wedgeDelayZoneRange.setValue(datatype::Position(5));
            pa().wedgeDelayReference.setValue(datatype::Length(c.reference));
            pa().wedgeDelayTolerance.setValue(datatype::Length(1));
        });
        HWedgeDelayCurveView delay(QStringLiteral("calibFile"), scans.at(0), QString());
        delay.startView();
        DataViewShow shown;
        shown.show(delay, *open.file, 320, 200);
        DataViewShow::render(delay, line(QVector<qint16>(beams(), 0)));
        const QImage picture = shown.grabbed();
        QList<int> lines;
        // Every row is scanned, not just the expected ones, so an extra green line anywhere, such
        // as a tolerance clamped to the zone's edge, makes the comparison fail.
        for (int y = 0; y < 200; ++y) {
            if (litAlong(picture, y, 0, 318, 0x00FF00u) > 0)
                lines.append(y);
        }
        QList<int> expected;
        for (double f : c.solid) {
            expected.append(qRound(200 * f));
            EXPECT_GE(litAlong(picture, qRound(200 * f), 0, 318, 0x00FF00u), 310) << c.reference;
        }
        expected.append(qRound(200 * c.dashed));
        // The dashed row is appended last, giving 40, 120, 80 in the first case, while the scan
        // finds rows from top to bottom; sorting makes the lists comparable.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(lines, expected) << c.reference;
        EXPECT_LT(litAlong(picture, qRound(200 * c.dashed), 0, 318, 0x00FF00u), 280) << c.reference;

        // Uses the same scan with the same reference and tolerance, so a count of 0 shows that the
        // angle view draws no band even when the values for one are set.
        HWedgeAngleCurveView angle(QStringLiteral("calibFile"), scans.at(0), QString());
        EXPECT_EQ(angle.viewType(), 46);
        angle.startView();
        DataViewShow angleShown;
        angleShown.show(angle, *open.file, 320, 200);
        DataViewShow::render(angle, line(QVector<qint16>(beams(), 0)));
        EXPECT_EQ(countOf(angleShown.grabbed(), 0x00FF00u), 0) << c.reference;
    }
}

// Stripes count buckets across the whole slice, windows within one focal law, so i × buckets is
// taken off. With 100 buckets per beam, a stripe from 430 to 450 in beam 4 is the window 30 to 50.
// A -1 marks a beam with no window, since 0 is a valid bucket.
TEST_F(HCalibrationCurveViewTest, wedgeWindowsAreEachFocalLawsZoneInItsOwnBucketsAndMinusOneOutsideTheBeamRange)
{
    double start = 0.0;
    quint32 buckets = 0;
    {
        Transaction guard;
        start = pa().startPath.get().value();
        buckets = quint32(pa().bucketsPerBeam.get().value());
    }
    commit([&] {
        pa().wedgeDelayReferenceType.setValue(config::ReferenceTypeValue(Reference::RADIUS));
        pa().wedgeDelayZoneStart.setValue(datatype::Position(start + 1));
        pa().wedgeDelayZoneRange.setValue(datatype::Position(2));
        // Only the first beam of the range is moved. The range itself is left alone, and the loop
        // below expects each beam from 4 onwards to have a window.
        pa().wedgeDelayZoneBeamStart.setValue(datatype::Index(4));
    });
    ExposedCalibrationView<HWedgeDelayCurveView> view(QStringLiteral("calibFile"), scans.at(0), QString());
    const datasource::ExtractorSettings settings = view.extractorSettings();
    ASSERT_EQ(view.windowStarts().size(), beams());
    for (int i = 0; i < beams(); ++i) {
        if (i < 4) {
            EXPECT_EQ(view.windowStarts().at(i), -1) << i;
            EXPECT_EQ(view.windowStops().at(i), -1) << i;
            continue;
        }
        ASSERT_FALSE(settings.stripes.at(i).isEmpty()) << i;
        EXPECT_EQ(quint32(view.windowStarts().at(i)), settings.stripes.at(i).first() - quint32(i) * buckets) << i;
        EXPECT_EQ(quint32(view.windowStops().at(i)), settings.stripes.at(i).last() - quint32(i) * buckets) << i;
        EXPECT_LT(view.windowStarts().at(i), view.windowStops().at(i)) << i;
        EXPECT_LT(view.windowStops().at(i), int(buckets)) << i;
    }
    // The drawing reads the windows it draws with.
    EXPECT_EQ(view.record().beamWindowStart, view.windowStarts());
}

// The held position counts from the start of the slice, and the point's offset from the start of
// its own beam: 7 × b + 116 has to come back as 116. The assertion that b exceeds 116 keeps that
// position inside beam 7.
TEST_F(HCalibrationCurveViewTest, aWedgeCalibrationPointHoldsTheBucketOfItsMaximumInsideItsFocalLaw)
{
    ExposedCalibrationView<HWedgeDelayCurveView> view(QStringLiteral("calibFile"), scans.at(0), QString());
    view.updateParamSysCritical();
    // Sizes and zeroes the envelope before beam 7 is written by hand. Called after the writes, it
    // would clear the 9000 again.
    view.masterCursorMoved();
    const int b = int(view.viewDataDims().samplesPerBeam);
    ASSERT_GT(b, 116);
    view.viewState().envelopeMax[7] = 9000;
    view.viewState().heldPositions[7] = 7 * b + 116;
    const auto points = view.calibrationPoints();
    ASSERT_GT(points.size(), 7);
    EXPECT_EQ(points.at(7).amplitude, 9000);
    EXPECT_EQ(points.at(7).offset, 116u);
    EXPECT_EQ(points.at(6).amplitude, 0);
}

TEST_F(HCalibrationCurveViewTest, theFactoryBuildsTheFourCalibrationViewsByType)
{
    struct Case
    {
        int type;
        const char* title;
    };
    for (const Case& c : {Case{43, "Sensitivity Curve View"}, Case{44, "TCG Calibration Curve View"},
                          Case{45, "Wedge Delay Curve View"}, Case{46, "Wedge Angle Curve View"}}) {
        EXPECT_EQ(HViewFactory::rowKind(c.type), HViewFactory::Implemented) << c.type;
        EXPECT_EQ(HViewFactory::titleSource(c.type, 0), QString::fromLatin1(c.title));
        // The unique_ptr takes ownership of the view that create returns and deletes it at the end
        // of each pass. The assertion after it must come before viewType is called, as a null
        // result would be dereferenced.
        std::unique_ptr<HView> view(HViewFactory::create(c.type, QStringLiteral("calibFile"), scans.at(0), QString()));
        ASSERT_NE(view, nullptr) << c.type;
        EXPECT_EQ(view->viewType(), c.type);
        EXPECT_NE(dynamic_cast<HCalibrationCurveView*>(view.get()), nullptr) << c.type;
    }
}
