/*
 * Checks a C-scan view from its parameters to its pixels, over a file opened anew for each test.
 * The tests commit edits in a transaction, then ask the view to fill the settings of its reader,
 * extractor or cumulator and compare the numbers. Edits that should reach a subscribed view are
 * followed by a run of the event loop before the outcome is read. The last two tests go further:
 * they hand made-up slices to the view's own thread and read the colours back from a grabbed
 * picture.
 */
#include "views/class/HCScan.h"

#include "config/ConfigTestKit.h"
#include "config/EncodersTestKit.h"
#include "config/inspection/Inspection.h"
#include "datasource/cumulator/CumulatorSettings.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "datasource/reader/ReaderSettings.h"
#include "datasource/slice/SliceList.h"
#include "datasource/step/StepList.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/ViewsTestKit.h"
#include "views/class/DataViewKit.h"
#include "views/draw/Colouring16Bits.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::views::test;
using param::Transaction;

namespace {

// Brings the base's three settings fillers within reach of the tests and exposes the view state
// they check. It inherits the base constructors, so it is built from file name, scan name and a
// third string just like the view itself.
class CScanUnderTest : public HCScan
{
public:
    using HCScan::fillCumulatorSettings;
    using HCScan::fillExtractorSettings;
    using HCScan::fillReaderSettings;
    using HCScan::HCScan;
    bool lockedInScanArea() const { return mLockedInScanArea; }
    bool depthRefusalLogged() const { return mViewState.depthRefusalLogged; }
    // Sets the flag by hand, so a test can watch it being cleared without first having to get a
    // refusal logged.
    void markDepthRefusalLogged() { mViewState.depthRefusalLogged = true; }
    // Counts the request and then forwards it, so the view still does its normal work while being
    // watched.
    void updateViewThreadSettings() override
    {
        ++settingsUpdates;
        HCScan::updateViewThreadSettings();
    }
    // Only ever grows; tests compare it with an earlier reading, not with a fixed number, as one
    // edit may cause more than one update.
    int settingsUpdates = 0;
};

// Holds the open file and the helpers that edit it. The views are locals of the test bodies, so
// they are destroyed before the fixture and its file.
class HCScanTest : public ::testing::Test
{
protected:
    // Reads the name under a transaction of its own and returns a copy, which stays usable after
    // that transaction has ended.
    QString scanName() const
    {
        Transaction guard;
        return firstScan(*open.file).objectName();
    }
    session::Session& session() { return session::test::sessionOf(*open.file); }

    // A gate from sample `start` to `end` at `level` % of full screen height.
    QString addGate(const QString& name, int start, int end, double level, int trigger, bool absolute)
    {
        return addTestGate(*open.file, name, start, end, level, trigger, absolute);
    }
    // Runs the edit inside a transaction and commits it before returning, so what follows sees the
    // new values. The assertion leaves only this helper: after a refused commit the test is marked
    // failed but its body carries on.
    template <class Edit>
    void commit(Edit edit)
    {
        Transaction guard;
        edit();
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Takes the mode as a plain number: the tests use 1 for depth and 0 for amplitude.
    void setDepthMode(HView& view, int mode)
    {
        commit([&] {
            view.model()->options.depthPathMode.setValue(
                session::ViewOptions2dData::DepthAmplitudeValue(enums::viewoptions::DepthAmplitude::E(mode)));
        });
    }
    // Starts from fresh settings at each call, so the answer reflects the parameters committed by
    // then and nothing left over from an earlier fill.
    datasource::ExtractorSettings extractorSettingsOf(CScanUnderTest& view)
    {
        Transaction guard;
        datasource::ExtractorSettings settings;
        view.fillExtractorSettings(guard, settings);
        return settings;
    }
    // Goes round several times because handling one queued event can post another, which a single
    // pass might leave waiting.
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    // The name given here is the one the tests pass to the view's constructor; the two must match
    // for the view to be on this file.
    const config::test::OpenFile open{QStringLiteral("cScanFile"), QString()};
};

} // namespace

// The analysis flag decides the cumulator: 3 when it is on, 1 when it is off. A new view is built
// after each commit, so each is constructed with the flag already in place.
TEST_F(HCScanTest, isAGatedViewOfTypeSevenStaticForAFileAndByPositionLiveLinkingItsIndexEncoder)
{
    {
        Transaction guard;
        open.file->config().analysis().setValue(BaseType<bool>(true));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        CScanUnderTest replayed(QStringLiteral("cScanFile"), scanName(), QString());
        EXPECT_EQ(replayed.cumulatorKind(), 3);
    }
    {
        Transaction guard;
        open.file->config().analysis().setValue(BaseType<bool>(false));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    CScanUnderTest view(QStringLiteral("cScanFile"), scanName(), QString());
    EXPECT_EQ(view.viewType(), 7);
    EXPECT_EQ(view.extractorKind(), 4);
    EXPECT_EQ(view.cumulatorKind(), 1);
    EXPECT_TRUE(view.lockedInScanArea());
    const QList<cursor::AxisDescriptor> links = view.linkableAxes();
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.first().axis, enums::Axis::INDEX_ENCODER);
    EXPECT_EQ(view.horizontalAxis().type(), enums::Axis::FRAME);
    // A sectorial scan's beams share their exit: across them the view runs along the focal laws.
    EXPECT_EQ(view.verticalAxis().type(), enums::Axis::FOCAL_LAW);
}

// One view is taken through three states that build on each other: no gate, a data gate, then a
// reference gate beside it. The order matters, since each step keeps the gates and the depth mode
// left by the one before.
TEST_F(HCScanTest, theGatesGiveTheExtractorItsWindowsLevelsAndTriggers)
{
    CScanUnderTest view(QStringLiteral("cScanFile"), scanName(), QString());
    // The view's own master is no gate: no gate at all.
    datasource::ExtractorSettings none = extractorSettingsOf(view);
    // A missing gate is disabled with an empty window, yet its detection is 1, not 0.
    EXPECT_FALSE(none.referenceGate.enabled);
    EXPECT_EQ(none.referenceGate.detection, 1u);
    EXPECT_EQ(none.referenceGate.start, 0u);
    EXPECT_FALSE(none.dataGate.enabled);
    EXPECT_EQ(none.dataGate.detection, 1u);
    EXPECT_EQ(none.dataGate.end, 0u);
    EXPECT_EQ(none.dataGate.threshold, 0);

    addGate(QStringLiteral("dataGate"), 100, 200, 50.0, 1, true);
    // The master cursor names the data gate and, further down, the reference cursor names the
    // reference gate. Adding a gate to the session is not enough; the view has to select it.
    commit([&] { view.model()->masterCursor.setValue(QStringLiteral("dataGate")); });
    setDepthMode(view, 1);
    const datasource::ExtractorSettings data = extractorSettingsOf(view);
    EXPECT_FALSE(data.referenceGate.enabled);
    EXPECT_EQ(data.referenceGate.detection, 1u);
    EXPECT_TRUE(data.dataGate.enabled);
    EXPECT_EQ(data.dataGate.start, 100u);
    EXPECT_EQ(data.dataGate.end, 200u);
    EXPECT_EQ(data.dataGate.threshold, 8188);
    EXPECT_TRUE(data.dataGate.absolute);
    EXPECT_EQ(data.dataGate.detection, 1u);
    // Amplitude mode reads the peak whatever the gate's trigger.
    setDepthMode(view, 0);
    // The gate still has trigger 1; only the view's mode has changed, and detection drops from 1
    // to 0.
    EXPECT_EQ(extractorSettingsOf(view).dataGate.detection, 0u);

    addGate(QStringLiteral("referenceGate"), 10, 40, 100.0, 0, false);
    commit([&] { view.model()->referenceCursor.setValue(QStringLiteral("referenceGate")); });
    const datasource::ExtractorSettings both = extractorSettingsOf(view);
    EXPECT_TRUE(both.referenceGate.enabled);
    EXPECT_EQ(both.referenceGate.start, 10u);
    EXPECT_EQ(both.referenceGate.end, 40u);
    EXPECT_EQ(both.referenceGate.threshold, 16376);
    // Once the gate is selected, detection leaves the 1 of a missing gate for 0.
    EXPECT_EQ(both.referenceGate.detection, 0u);
    EXPECT_TRUE(both.dataGate.enabled);
}

// The threshold is proportional to the level, with 16376 standing for 100 %: 50 % gives 16376 ×
// 0.5 = 8188, and 0 % gives 0.
TEST_F(HCScanTest, aGateLevelBecomesTheSixteenBitThreshold)
{
    CScanUnderTest view(QStringLiteral("cScanFile"), scanName(), QString());
    struct Case
    {
        double level;
        int threshold;
    };
    int n = 0;
    for (const Case& c : {Case{100.0, 16376}, Case{50.0, 8188}, Case{0.0, 0}}) {
        // The gates of all three cases stay in the same session, so each gets its own name, g0 to
        // g2, and the master cursor is moved to the newest.
        const QString name = addGate(QStringLiteral("g%1").arg(n++), 1, 2, c.level, 0, false);
        commit([&] { view.model()->masterCursor.setValue(name); });
        EXPECT_EQ(extractorSettingsOf(view).dataGate.threshold, c.threshold) << c.level;
    }
}

// Both edits must reach the view through its subscription, as the test never calls for an update
// itself.
TEST_F(HCScanTest, aDepthAmpChangeOrAGateEditRequestsNewSettings)
{
    CScanUnderTest view(QStringLiteral("cScanFile"), scanName(), QString());
    addGate(QStringLiteral("dataGate"), 100, 200, 50.0, 1, false);
    commit([&] { view.model()->masterCursor.setValue(QStringLiteral("dataGate")); });
    view.subscribeToParamSys();
    settle();
    extractorSettingsOf(view);
    // Read only after the events of subscribing have been handled, so that they are not mistaken
    // for the effect of the mode change.
    const int before = view.settingsUpdates;
    setDepthMode(view, 1);
    settle();
    EXPECT_GT(view.settingsUpdates, before);
    extractorSettingsOf(view);
    const int afterMode = view.settingsUpdates;
    // Moves a point of the gate while the view's own options stay as they are, so a higher count
    // has to come from the gate's edit.
    commit([&] {
        dynamic_cast<session::Gate*>(session().cursors.findChild(QStringLiteral("dataGate")))
            ->point[1u]
            ->setSample(250);
    });
    settle();
    EXPECT_GT(view.settingsUpdates, afterMode);
}

TEST_F(HCScanTest, theDepthModeIsRefusedForASectorialScanWithWhyAndSaidAgainAfterTheModeChanges)
{
    CScanUnderTest view(QStringLiteral("cScanFile"), scanName(), QString());
    EXPECT_EQ(view.depthModeRefusal(),
              QStringLiteral("Depth Mode colours the C-scan of a linear or conventional scan only; this view shows a "
                             "sectorial scan."));
    view.subscribeToParamSys();
    settle();
    // Marked after settling, so that the events of subscribing are already past and the mode
    // change is what clears it.
    view.markDepthRefusalLogged();
    setDepthMode(view, 1);
    settle();
    EXPECT_FALSE(view.depthRefusalLogged());

    // Opened beside the fixture's file and therefore under another name, since views find their
    // file by name.
    const config::test::OpenFile linear{QStringLiteral("linearCScanFile"), QStringLiteral("arvixplus")};
    QString linearScan;
    {
        config::test::setUp(linear.file->config(), {QStringLiteral("config::Probe1d")},
                            {QStringLiteral("config::LScan")});
        Transaction guard;
        linearScan = firstScan(*linear.file).objectName();
        ASSERT_EQ(int(firstScan(*linear.file).type.get().value()), int(enums::Scan::Type::LINEAR));
    }
    CScanUnderTest linearView(QStringLiteral("linearCScanFile"), linearScan, QString());
    linearView.subscribeToParamSys();
    settle();
    // An empty reason means that depth mode is accepted.
    EXPECT_EQ(linearView.depthModeRefusal(), QString());
}

// Compares the first exit's start with the last exit's stop along x. In the second case 0 is not
// beyond 15, so the order stands; in the third 20 is beyond 15, so it is reversed. An empty list
// counts as not reversed.
TEST_F(HCScanTest, theBeamsAreReversedWhenTheFirstStartsRightOfWhereTheLastEnds)
{
    using Exit = config::Scan::InterExitPoint;
    const auto exit = [](double start, double stop) {
        Exit e;
        e.startPoint = math::Point3d(start, 0.0, 0.0);
        e.stopPoint = math::Point3d(stop, 0.0, 10.0);
        return e;
    };
    EXPECT_FALSE(HCScanExtractionSettingsHandler::beamsReversed({}));
    EXPECT_FALSE(HCScanExtractionSettingsHandler::beamsReversed({exit(0.0, 5.0), exit(10.0, 15.0)}));
    EXPECT_TRUE(HCScanExtractionSettingsHandler::beamsReversed({exit(20.0, 25.0), exit(10.0, 15.0)}));
    // The default scan's beams fan out to the right.
    CScanUnderTest view(QStringLiteral("cScanFile"), scanName(), QString());
    EXPECT_FALSE(extractorSettingsOf(view).reverseBeams);
}

// With 200 frames a zoom of 400 % leaves a window of 200 / 4 = 50 frames. Starting at 30, it ends
// at 30 + 50 - 1 = 79, and the cumulator must expect exactly as many slices as the reader
// delivers.
TEST_F(HCScanTest, theReaderReplaysTheWindowOfTheMastersIndexLineAndTheCumulatorCountsIt)
{
    {
        Transaction guard;
        open.file->config().analysis().setValue(BaseType<bool>(true));
        open.file->config().inspection().frameQty.setValue(BaseType<unsigned int>(200));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    CScanUnderTest view(QStringLiteral("cScanFile"), scanName(), QString());
    commit([&] { view.model()->options.zoom.setValue(datatype::Percent(400.0)); });
    commit([&] { view.model()->options.frameStart.setValue(QVariant(30)); });
    view.updateParamSysRuntime();
    Transaction guard;
    datasource::ReaderSettings reader;
    view.fillReaderSettings(guard, reader);
    const int range = int(view.model()->options.frameRange.get().value());
    ASSERT_EQ(range, 50);
    ASSERT_EQ(reader.frameIds.size(), range);
    EXPECT_EQ(reader.frameIds.first(), 30u);
    EXPECT_EQ(reader.frameIds.last(), 79u);
    datasource::CumulatorSettings cumulator;
    view.fillCumulatorSettings(guard, cumulator);
    EXPECT_EQ(cumulator.sliceCount, range);
}

// Four frames over 200 pixels make columns 50 wide, so x = 25, 75, 125 and 175 are the middles of
// frames 0 to 3.
TEST_F(HCScanTest, theFramesLieSideBySideOneColumnEachInTheirPaletteColours)
{
    {
        Transaction guard;
        open.file->config().analysis().setValue(BaseType<bool>(true));
        open.file->config().inspection().frameQty.setValue(BaseType<unsigned int>(4));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const GreyFallbackPalette grey;
    CScanUnderTest view(QStringLiteral("cScanFile"), scanName(), QString());
    view.updateParamSysCritical();
    view.updateParamSysRuntime();
    view.updatePalette();
    DataViewShow shown;
    shown.show(view, *open.file, 200, 100);
    ASSERT_TRUE(atRest(view));
    int beams = 0;
    {
        Transaction guard;
        beams = firstScan(*open.file)["beamQty"]->value().toInt();
    }
    ASSERT_EQ(view.nbBucketStripes(), beams);
    // Frames 0 and 1 at full scale, 2 and 3 silent.
    datasource::SliceList list;
    // A slice holds one value per beam, so its length has to equal the view's stripe count checked
    // above.
    for (int f = 0; f < 4; ++f)
        list.slices.append(datasource::Slice::owning(quint32(beams), f < 2 ? 16376 : 0));
    // Rendering is run in the view's thread, where its drawing belongs, and the picture is grabbed
    // only afterwards.
    DataViewShow::inThread(view, [&] { view.viewThread()->renderSliceList(list); });
    const QImage picture = shown.grabbed();
    const QRgb loud = picture.pixel(25, 50);
    const QRgb silent = picture.pixel(175, 50);
    EXPECT_NE(loud, silent);
    // Each frame fills its quarter of the width, over every beam.
    for (const int y : {2, 50, 97}) {
        EXPECT_EQ(picture.pixel(75, y), loud) << y;
        EXPECT_EQ(picture.pixel(125, y), silent) << y;
    }
    // The alpha bits are forced on because the grabbed pixel is opaque; the comparison is then
    // about the colour alone.
    EXPECT_EQ(view.viewState().colorTable.value(paletteIndex16Bits(16376)) | 0xFF000000u, loud);
}

// Live frames are placed by their encoder position, not by order of arrival.
TEST_F(HCScanTest, aLiveEncodedScanPutsEachFrameInTheColumnOfItsEncoderStepAndDrawsAfterEveryFrame)
{
    {
        Transaction guard;
        open.file->config().analysis().setValue(BaseType<bool>(false));
        config::EncodersConfig& encoders = open.file->config().encoders();
        config::test::setSetup(encoders, enums::Encoder::Setup::SCAN_AXIS_ONLY);
        config::test::setGrid(encoders.scanAxis, 10.0, 2.0, 8.0, enums::Encoder::Coverage::SPOTS);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // The playing file's frames at 0 mm, off the axis: none lands on a step the test feeds.
    ASSERT_TRUE(resetOffTheScanAxis(*open.file, 0.0));
    const GreyFallbackPalette grey;
    CScanUnderTest view(QStringLiteral("cScanFile"), scanName(), QString());
    view.updateParamSysCritical();
    view.updateParamSysRuntime();
    view.updatePalette();
    DataViewShow shown;
    shown.show(view, *open.file, 200, 100);
    ASSERT_TRUE(atRest(view));
    const int columns = int(view.model()->options.frameRange.get().value());
    // Columns 0 to 2 are fed and column 3 has to exist as the one left without data.
    ASSERT_GE(columns, 4);
    const int beams = view.nbBucketStripes();
    ASSERT_GT(beams, 0);
    datasource::CumulatorSettings settings;
    {
        Transaction guard;
        view.fillCumulatorSettings(guard, settings);
    }
    EXPECT_EQ(settings.indexPoints, beams);
    EXPECT_EQ(settings.scanPositions, columns);
    EXPECT_EQ(settings.scanStep, 2.0);

    // Steps 0 and 2 loud, step 1 silent, in another order than the steps; nothing comes from the others.
    int drawn = 0;
    QImage picture;
    for (const auto& [step, value] : {std::pair<int, qint16>{2, 16376}, {0, 16376}, {1, 0}}) {
        // The slice carries its position in thousandths of the axis unit: step 2 lies 2 × 2.0 = 4
        // past the origin, so 4000 above it. Rounding keeps a tiny floating-point error from
        // cutting the value down by one.
        const auto encoder = qint32(std::lround((settings.scanOrigin + step * settings.scanStep) * 1000.0));
        // Copied into a plain variable because a lambda cannot capture a structured binding before
        // C++20.
        const qint16 amplitude = value;
        DataViewShow::inThread(view, [&] {
            view.viewThread()->stepList()->last()->input(
                datasource::Slice::owning(quint32(beams), amplitude, encoder, 0));
        });
        const QImage now = shown.grabbed();
        // The last frame is silent and still has to change the picture, since its column goes from
        // the look of no data to that of silence.
        drawn += now != picture ? 1 : 0;
        picture = now;
    }
    EXPECT_EQ(drawn, 3) << "the picture is drawn again after every frame";
    const int width = 200 / columns;
    // Reads the middle of a column, away from its edges: with five columns, each 40 wide, column 2
    // would be read at x = 100.
    const auto at = [&](int column, int y) { return picture.pixel(column * width + width / 2, y); };
    const QRgb loud = at(0, 50);
    EXPECT_EQ(view.viewState().colorTable.value(paletteIndex16Bits(16376)) | 0xFF000000u, loud);
    for (const int y : {2, 50, 97}) {
        EXPECT_EQ(at(0, y), loud) << y;
        EXPECT_EQ(at(2, y), loud) << y;
        EXPECT_NE(at(1, y), loud) << y;
        EXPECT_NE(at(3, y), loud) << y;
        EXPECT_NE(at(3, y), at(1, y)) << "a position no frame came from shows no data, not silence";
    }
}
