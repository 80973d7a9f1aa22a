// The scrolling views during a live acquisition of the sample's configuration set up to acquire on time: the
// emulator plays the sample's holes, every frame drawn is one more column of the strip chart.
#include "views/class/scrolling/HScrollingBScan.h"
#include "views/class/scrolling/HScrollingCScan.h"
#include "views/class/calibration/HSensitivityCurveView.h"
#include "views/class/calibration/HTcgCalibCurveView.h"
#include "views/class/calibration/HWedgeAngleCurveView.h"
#include "views/class/calibration/HWedgeDelayCurveView.h"
#include "config/scan/ScanPA.h"
#include "session/ViewAppearance.h"
#include "views/class/thickness/HThicknessBScanScrolling.h"

#include "config/ConfigEnvironment.h"
#include "config/inspection/EncodersConfig.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/scan/SoundPath.h"
#include "param/Transaction.h"
#include "sample/SampleLiveKit.h"
#include "sample/SampleMaker.h"
#include "sample/TofdSample.h"
#include "config/curve/Interpolator.h"
#include "session/Box.h"
#include "session/CursorPos.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/SessionTestKit.h"
#include "session/view/View2dData.h"
#include "views/class/DataViewKit.h"
#include "views/class/HViewFactory.h"
#include "views/class/ViewThread.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/H2dDrawer.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/IndexMaps.h"
#include "views/process/Roundings.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>

using namespace zor;
using param::Transaction;
using sample::test::backgroundOf;
using sample::test::LiveHoles;
using sample::test::liveSpin;
using sample::test::loud;

namespace {

// While it lives, the curve views draw their values and their held maxima in colours of their own.
struct CurvePens
{
    static constexpr QRgb trace = 0xFF00FFu;
    static constexpr QRgb held = 0xFFFF00u;
    CurvePens()
    {
        viewAppearance.aScanLineColor = int(trace);
        viewAppearance.aScanLineWidth = 1;
        viewAppearance.envelopeLineColor = int(held);
        viewAppearance.envelopeLineWidth = 1;
    }
    ~CurvePens() { viewAppearance = saved; }
    CurvePens(const CurvePens&) = delete;
    CurvePens& operator=(const CurvePens&) = delete;
    const ViewAppearance saved = viewAppearance;
};

// The frames the rendering thread draws, counted by a slot it calls directly: the slot captures nothing, since Qt
// hands the connection made on the GUI thread to the rendering thread under a lock the thread sanitizer does not see.
std::atomic<qint64> scrollingLiveFramesDrawn{0};

// What the rendering thread holds between two frames: the frames it drew, the next line to write, the lines.
struct Drawn
{
    qint64 frames = 0;
    int writePosition = 0;
    QImage layer;
    // The column the newest frame gives, written afresh from its colour line.
    QImage newest;
};

class SampleScrollingLiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(configuration()));
        open.file->load(configuration(), false);
        holes = std::make_unique<LiveHoles>(*open.file, emulatorScans());
        Transaction guard;
        open.file->config().encoders().setup.setValue(config::EncoderSetupValue(enums::Encoder::Setup::TIME_BASED));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        scanName = open.file->config().scans().children().first()->objectName();
        ASSERT_FALSE(open.file->config().analysis().get().value());
    }
    void TearDown() override
    {
        session::test::setUserState(*open.file, enums::UserState::STOP);
        if (shownView)
            views::test::DataViewShow::inThread(*shownView, [] {});
    }
    // The live configuration and the A-scans its emulator plays: the sample's plate and its holes.
    virtual QString configuration() const
    {
        return QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QStringLiteral("plate.zudav"));
    }
    virtual std::function<QByteArray(const config::Scan&)> emulatorScans() const
    {
        return &sample::SampleMaker::emulatorSampleFile;
    }
    config::Scan& scan() const { return *static_cast<config::Scan*>(open.file->config().scans().children().first()); }
    session::Session& session() { return session::test::sessionOf(*open.file); }
    int bucketOf(double pathMm)
    {
        Transaction guard;
        return int(std::lround(config::SoundPath::of(scan()).bucketOfPath(pathMm)));
    }

    // The view as the live context without encoders makes it for the layout's entry of that type. The fixture owns
    // it: its rendering thread is drained when the show ends, after the test.
    HView* viewFor(int layoutType, const QString& master)
    {
        StLayoutContext live;
        live.liveConfig = true;
        live.encoderSetup = 0;
        made.reset(HViewFactory::create(HViewFactory::mapViewTypeToContext(layoutType, live), file, scanName, master));
        return made.get();
    }
    // Shows the view, counts the frames its rendering thread draws, and plays.
    void play(HView& view, int mode, int width, int height)
    {
        {
            Transaction guard;
            view.model()->options.scrollingMode.setValue(
                session::ViewOptions2dData::ScrollingModeValue(enums::viewoptions::ScrollingMode::E(mode)));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        view.updateParamSysCritical();
        view.updateParamSysRuntime();
        view.updatePalette();
        shownView = &view;
        shown.show(view, *open.file, width, height);
        view.startView();
        ASSERT_EQ(view.scrollingMode(), mode);
        ASSERT_TRUE(liveSpin([&] { return view.viewThread() != nullptr; }, 5000));
        QObject::connect(
            view.viewThread(), &ViewThread::displayFrame, &receiver, [] { ++scrollingLiveFramesDrawn; },
            Qt::DirectConnection);
        // Frames the thread drew before the count was connected took their columns too: the count starts there.
        views::test::DataViewShow::inThread(view, [&] { frames = view.viewState().extendedProperties->writePosition; });
        ASSERT_TRUE(liveSpin([&] { return session().device() && session().lastFrame().id() > 0; }, 15000));
    }
    // Between two frames, once at least that many were drawn.
    Drawn drawnAfter(HView& view, qint64 atLeast)
    {
        EXPECT_TRUE(liveSpin([&] { return frames.load() >= atLeast; }, 30000)) << frames.load();
        Drawn drawn;
        views::test::DataViewShow::inThread(view, [&] {
            drawn.frames = frames.load();
            drawn.writePosition = view.viewState().extendedProperties->writePosition;
            view.drawer()->lock();
            drawn.layer = view.drawer()->h2dFrameLayer()->copy().convertToFormat(QImage::Format_RGB32);
            view.drawer()->unlock();
            drawn.newest = QImage(1, drawn.layer.height(), QImage::Format_RGB32);
            drawn.newest.fill(Qt::black);
            fillImageColumn(&view.viewState(), &drawn.newest, 0);
        });
        return drawn;
    }
    static bool isBackgroundColumn(const QImage& image, int x, QRgb background)
    {
        for (int y = 0; y < image.height(); ++y)
            if ((image.pixel(x, y) | 0xFF000000u) != background)
                return false;
        return true;
    }
    // The columns before the write position carry data, the others are background.
    void expectDataColumnsUpTo(HView& view, const QImage& image, int columns)
    {
        const QRgb background = backgroundOf(view);
        for (int x = 0; x < image.width(); ++x)
            EXPECT_EQ(isBackgroundColumn(image, x, background), x >= columns) << x << " of " << columns;
    }

    int beamQty()
    {
        Transaction guard;
        return int(scan().beamQty.get().value());
    }
    // The depth of the hole's beam's sample point at the hole's sound path.
    double holeDepth(const sample::SampleMaker::Hole& hole)
    {
        Transaction guard;
        const int buckets = int(scan().bucketsPerBeam.get().value());
        return scan().samplePoints.get().value(hole.beam * buckets + bucketOf(hole.pathMm)).y();
    }
    // Shows the fixture's calibration view, waits for five frames drawn, pauses and answers the picture.
    QImage calibrationPicture(HView& view)
    {
        const int width = 301;
        const int height = 201;
        view.updateParamSysCritical();
        view.updateParamSysRuntime();
        view.updatePalette();
        shownView = &view;
        shown.show(view, *open.file, width, height);
        view.startView();
        EXPECT_TRUE(liveSpin([&] { return view.viewThread() != nullptr; }, 5000));
        frames = 0;
        QObject::connect(
            view.viewThread(), &ViewThread::displayFrame, &receiver, [] { ++scrollingLiveFramesDrawn; },
            Qt::DirectConnection);
        EXPECT_TRUE(liveSpin([&] { return frames.load() >= 5; }, 30000)) << frames.load();
        session::test::setUserState(*open.file, enums::UserState::PAUSE);
        EXPECT_TRUE(liveSpin([&] { return view.userState() == enums::UserState::PAUSE; }, 10000));
        for (int i = 0; i < 3; ++i)
            views::test::DataViewShow::inThread(view, [] {});
        const QImage picture = shown.grabbed();
        EXPECT_EQ(picture.size(), QSize(width, height));
        return picture;
    }
    // Stops the acquisition and lets the fixture's view go, its widget no longer painting it.
    void dropMade()
    {
        session::test::setUserState(*open.file, enums::UserState::STOP);
        if (made)
            views::test::DataViewShow::inThread(*made, [] {});
        shown.host->view = nullptr;
        shownView = nullptr;
        made.reset();
        frames = 0;
    }

    const QString file = QStringLiteral("scrollingLive");
    const config::test::OpenFile open{file, QString()};
    std::unique_ptr<LiveHoles> holes;
    const views::test::GreyFallbackPalette grey;
    QString scanName;
    std::unique_ptr<HView> made;
    views::test::DataViewShow shown;
    HView* shownView = nullptr;
    QObject receiver;
    std::atomic<qint64>& frames = scrollingLiveFramesDrawn;
};

} // namespace

TEST_F(SampleScrollingLiveTest, theDScanDrawsAColumnPerFrameWithTheHoleOfItsBeamAtItsSoundPath)
{
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    const int bucket = bucketOf(hole.pathMm);
    HView* view = viewFor(2, QString());
    ASSERT_NE(dynamic_cast<HScrollingBScan*>(view), nullptr);
    int buckets = 0;
    {
        Transaction guard;
        view->masterCursor()->point[0u]->calculateFromUTPos(bucket, hole.beam);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        buckets = int(scan().bucketsPerBeam.get().value());
    }
    const int width = 200;
    const int height = 150;
    play(*view, 0, width, height);
    const Drawn drawn = drawnAfter(*view, 12);
    ASSERT_LT(drawn.frames, width);
    EXPECT_EQ(drawn.writePosition, drawn.frames);
    expectDataColumnsUpTo(*view, drawn.layer, int(drawn.frames));
    // The hole's echo at its sound path down the picture, each column loud about it and quiet far above it.
    const int holeRow = int(double(bucket) / buckets * height);
    EXPECT_NEAR(double(holeRow) / height, 0.33, 0.02);
    for (int x = 0; x < drawn.frames; ++x) {
        bool loudAtHole = false;
        for (int y = holeRow - 2; y <= holeRow + 2; ++y)
            loudAtHole = loudAtHole || loud(*view, drawn.layer.pixel(x, y));
        EXPECT_TRUE(loudAtHole) << x;
        EXPECT_FALSE(loud(*view, drawn.layer.pixel(x, holeRow / 3))) << x;
    }
    // The widget shows what the lines hold.
    session::test::setUserState(*open.file, enums::UserState::PAUSE);
    // Once the view took the pause up and its thread drew what it queued.
    EXPECT_TRUE(liveSpin([&] { return view->userState() == enums::UserState::PAUSE; }, 10000));
    for (int i = 0; i < 3; ++i)
        views::test::DataViewShow::inThread(*view, [] {});
    const Drawn paused = drawnAfter(*view, 0);
    const QImage picture = shown.grabbed();
    EXPECT_EQ(picture.size(), paused.layer.size());
    expectDataColumnsUpTo(*view, picture, paused.writePosition);
    EXPECT_TRUE(loud(*view, picture.pixel(paused.writePosition / 2, holeRow)) ||
                loud(*view, picture.pixel(paused.writePosition / 2, holeRow + 1)));
}

TEST_F(SampleScrollingLiveTest, theCScanDrawsAColumnPerFrameWithTheGatesBandAtTheHolesBeam)
{
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    const int bucket = bucketOf(hole.pathMm);
    const QString g1 = QStringLiteral("G1");
    {
        Transaction guard;
        auto* gate =
            new session::Gate(&session().cursors, g1, -1, enums::CursorType::GATE, cursor::MoveProperties(), QString());
        gate->point[0u]->setSample(bucket - 12);
        gate->point[1u]->setSample(bucket + 12);
        gate->point[0u]->setAmplitude(10.0);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    HView* view = viewFor(7, g1);
    ASSERT_NE(dynamic_cast<HScrollingCScan*>(view), nullptr);
    // Across the sectorial scan's beams, as the recording's C-scan, by focal law.
    EXPECT_EQ(view->verticalAxis().type(), enums::Axis::FOCAL_LAW);
    const int width = 200;
    const int height = 124;
    play(*view, 0, width, height);
    const Drawn drawn = drawnAfter(*view, 12);
    ASSERT_LT(drawn.frames, width);
    EXPECT_EQ(drawn.writePosition, drawn.frames);
    expectDataColumnsUpTo(*view, drawn.layer, int(drawn.frames));
    const int beams = view->nbBucketStripes();
    ASSERT_GT(beams, hole.beam);
    // One band of rows per beam, as the recording's C-scan shows them: the hole's beam loud, the first beams not.
    const auto rowOfBeam = [&](int beam) { return int((beam + 0.5) / beams * height); };
    for (int x = 0; x < drawn.frames; ++x) {
        EXPECT_TRUE(loud(*view, drawn.layer.pixel(x, rowOfBeam(hole.beam)))) << x;
        EXPECT_FALSE(loud(*view, drawn.layer.pixel(x, rowOfBeam(1)))) << x;
    }
}

TEST_F(SampleScrollingLiveTest, stackingMovesThePictureBackByHalfItsWidthWhenTheWidthIsFull)
{
    HView* view = viewFor(2, QString());
    const int width = 40;
    play(*view, 0, width, 60);
    // The lines just before the width is full, then the first ones after it.
    Drawn before = drawnAfter(*view, width - 8);
    Drawn after = before;
    while (after.frames <= width) {
        if (after.frames >= width / 2)
            before = after;
        after = drawnAfter(*view, 0);
    }
    ASSERT_GE(before.frames, width / 2);
    ASSERT_LE(before.frames, width);
    ASSERT_LT(after.frames, width + width / 2);
    EXPECT_EQ(after.writePosition, after.frames - width / 2);
    // What stood in the right half now stands in the left, and behind the new lines the picture is background.
    for (int x = 0; x < before.frames - width / 2; ++x)
        for (int y = 0; y < after.layer.height(); y += 3)
            ASSERT_EQ(after.layer.pixel(x, y), before.layer.pixel(x + width / 2, y)) << x << "," << y;
    expectDataColumnsUpTo(*view, after.layer, after.writePosition);
}

TEST_F(SampleScrollingLiveTest, smoothKeepsTheNewestColumnAtTheLeftEdge)
{
    HView* view = viewFor(2, QString());
    const int width = 60;
    play(*view, 1, width, 60);
    for (qint64 atLeast : {8, 20}) {
        const Drawn drawn = drawnAfter(*view, atLeast);
        ASSERT_LT(drawn.frames, width);
        expectDataColumnsUpTo(*view, drawn.layer, int(drawn.frames));
        for (int y = 0; y < drawn.layer.height(); ++y)
            ASSERT_EQ(drawn.layer.pixel(0, y), drawn.newest.pixel(0, y)) << y;
    }
    // The widget shows the lines as they are: the newest at its left edge.
    session::test::setUserState(*open.file, enums::UserState::PAUSE);
    // Once the view took the pause up and its thread drew what it queued.
    EXPECT_TRUE(liveSpin([&] { return view->userState() == enums::UserState::PAUSE; }, 10000));
    for (int i = 0; i < 3; ++i)
        views::test::DataViewShow::inThread(*view, [] {});
    const Drawn paused = drawnAfter(*view, 0);
    const QImage picture = shown.grabbed();
    ASSERT_EQ(picture.size(), paused.layer.size());
    for (int y = 0; y < picture.height(); ++y)
        ASSERT_EQ(picture.pixel(0, y) | 0xFF000000u, paused.newest.pixel(0, y) | 0xFF000000u) << y;
    expectDataColumnsUpTo(*view, picture, int(std::min<qint64>(paused.frames, width)));
}

// The scrolling thickness B-scan: with G1 over the first hole on its beam as the data gate, the current line
// ("Red") runs at the hole's depth along the columns written and scrolls with them; "Show B-Scan" off writes the
// next columns blank under the line.
TEST_F(SampleScrollingLiveTest, theThicknessLineRunsAtTheHolesDepthAlongTheColumnsAndStaysWithoutTheBScan)
{
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    const int bucket = bucketOf(hole.pathMm);
    const QString g1 = QStringLiteral("G1");
    HView* view = viewFor(4, QString());
    auto* thickness = dynamic_cast<HThicknessBScanScrolling*>(view);
    ASSERT_NE(thickness, nullptr);
    {
        // The gate lies on the view's scan, so that its points find their samples on the hole's beam.
        Transaction guard;
        auto* gate = new session::Gate(&session().cursors, g1, -1, enums::CursorType::GATE, cursor::MoveProperties(),
                                       view->viewDataDims().viewName);
        gate->point[0u]->calculateFromUTPos(bucket - 12, hole.beam);
        gate->point[1u]->calculateFromUTPos(bucket + 12, hole.beam);
        gate->point[0u]->setAmplitude(10.0);
        view->model()->masterCursor.setValue(g1);
        view->model()->options.curLineColor.setValue(BaseType<QString>(QStringLiteral("Red")));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    thickness->reconnectGatesOptions();
    const int width = 200;
    const int height = 150;
    play(*view, 0, width, height);
    constexpr QRgb red = 0xFFFF3333u;
    const int holeRow = int(double(bucket) / view->viewDataDims().samplesPerBeam * height);
    EXPECT_NEAR(double(holeRow) / height, 0.33, 0.02);
    const auto redRowNear = [&](const QImage& image, int x) {
        for (int y = holeRow - 3; y <= holeRow + 3; ++y)
            if (image.pixel(x, y) == red)
                return y;
        return -1;
    };
    const auto redAway = [&](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == red && std::abs(y - holeRow) > 3 ? 1 : 0;
        return n;
    };
    const Drawn drawn = drawnAfter(*view, 16);
    ASSERT_LT(drawn.frames, width / 2);
    // The frames drawn before the settings reached the rendering thread may lack the line; the later ones carry it.
    for (int x = drawn.writePosition / 2; x < drawn.writePosition - 1; ++x)
        EXPECT_NE(redRowNear(drawn.layer, x), -1) << "column " << x;
    EXPECT_EQ(redAway(drawn.layer), 0);
    for (int x = drawn.writePosition + 2; x < width; x += 9)
        EXPECT_EQ(redRowNear(drawn.layer, x), -1) << "a column not written, " << x;

    {
        Transaction guard;
        view->model()->options.showBScan.setValue(BaseType<bool>(false));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_TRUE(liveSpin([&] { return !thickness->showBScan(); }, 5000));
    const Drawn switched = drawnAfter(*view, 0);
    const Drawn blank = drawnAfter(*view, switched.frames + 12);
    ASSERT_LT(blank.frames, width);
    const QRgb background = backgroundOf(*view);
    // The columns written since carry only the line on the background; the older ones keep their B-scan.
    for (int x = switched.writePosition + 2; x < blank.writePosition - 1; ++x) {
        EXPECT_NE(redRowNear(blank.layer, x), -1) << "column " << x;
        for (int y = 0; y < height; ++y)
            if (std::abs(y - holeRow) > 4)
                ASSERT_EQ(blank.layer.pixel(x, y) | 0xFF000000u, background) << x << "," << y;
    }
    EXPECT_NE(blank.layer.pixel(switched.writePosition - 3, holeRow / 2) | 0xFF000000u, background);
    EXPECT_EQ(redAway(blank.layer), 0);
}

// The scrolling top and end views with a box round the first hole as their data gate: each frame is one more column
// of the strip chart, the hole in the box's middle, loud there and not over the whole column.
TEST_F(SampleScrollingLiveTest, theScrollingTopAndEndViewsDrawAColumnPerFrameWithTheHoleInTheBoxsMiddle)
{
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    for (const int layoutType : {14, 16}) {
        const QString name = QStringLiteral("box%1").arg(layoutType);
        sample::test::addBoxRoundTheHole(session(), scan(), name, hole);
        HView* view = viewFor(layoutType, name);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->viewType(), layoutType == 14 ? 21 : 20);
        const int width = 200;
        const int height = 120;
        play(*view, 0, width, height);
        const Drawn drawn = drawnAfter(*view, 12);
        ASSERT_LT(drawn.frames, width) << layoutType;
        expectDataColumnsUpTo(*view, drawn.layer, int(drawn.frames));
        for (int x = 0; x < drawn.frames; ++x) {
            EXPECT_TRUE(loud(*view, drawn.layer.pixel(x, height / 2))) << layoutType << " column " << x;
            int loudRows = 0;
            for (int y = 0; y < height; ++y)
                loudRows += loud(*view, drawn.layer.pixel(x, y)) ? 1 : 0;
            EXPECT_LT(loudRows, height) << layoutType << " column " << x;
        }
        dropMade();
    }
}

namespace {

// The live acquisition of the TOFD sample's configuration: its pair plays the lateral wave, the tip and the back
// wall in every frame.
class SampleScrollingTofdLiveTest : public SampleScrollingLiveTest
{
protected:
    QString configuration() const override { return sample::test::tofdConfiguration(); }
    std::function<QByteArray(const config::Scan&)> emulatorScans() const override
    {
        return &sample::TofdSample::emulatorSampleFile;
    }
};

} // namespace

// The scrolling TOFD view: a column per frame, the lateral wave, the tip and the back wall on the rows where the
// scan's time law puts their depths, the plate between them quiet.
TEST_F(SampleScrollingTofdLiveTest, theScrollingTofdViewDrawsTheWaveTheTipAndTheBackWallAtTheirDepthsInEveryColumn)
{
    HView* view = viewFor(31, QString());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->viewType(), 23);
    const int width = 200;
    const int height = 300;
    play(*view, 0, width, height);
    ASSERT_LE(view->orientation(), 1);
    const Drawn drawn = drawnAfter(*view, 12);
    ASSERT_LT(drawn.frames, width);
    expectDataColumnsUpTo(*view, drawn.layer, int(drawn.frames));
    interpolation::Interpolator law;
    law.setTOFD(file, scanName, false);
    const double depths[] = {0.0, sample::TofdSample::tipDepthMm, sample::TofdSample::backWallDepthMm};
    int rows[3] = {};
    for (int i = 0; i < 3; ++i) {
        rows[i] = int(law.inverse(depths[i]) * height);
        ASSERT_GT(rows[i], 2) << depths[i];
        ASSERT_LT(rows[i], height - 3) << depths[i];
    }
    // How far from the palette's zero the pixel's colour lies: the echo's strength either side of zero.
    const QVector<QRgb> table = view->viewState().colorTable;
    const auto strength = [&](int x, int y) {
        const QRgb p = drawn.layer.pixel(x, y) | 0xFF000000u;
        for (int i = 0; i < nodataColorIndex; ++i)
            if ((table[i] | 0xFF000000u) == p)
                return std::abs(i - 4095);
        return -1;
    };
    for (int x = 0; x < drawn.frames; ++x) {
        for (int i = 0; i < 3; ++i) {
            int loudest = -1;
            for (int y = rows[i] - 2; y <= rows[i] + 2; ++y)
                loudest = std::max(loudest, strength(x, y));
            EXPECT_GT(loudest, 800) << "depth " << depths[i] << " column " << x;
        }
        for (int i = 0; i < 2; ++i)
            EXPECT_LT(strength(x, (rows[i] + rows[i + 1]) / 2), 400) << "between " << depths[i] << " column " << x;
    }
}

// The TCG and sensitivity views over the live acquisition: with their zone round the first hole's depth, each draws
// over the hole's beam the hole's echo at its height (the emulator plays it at 80 % of full screen height) and over
// the first beams, which do not reach the hole, none that high.
TEST_F(SampleScrollingLiveTest, theTcgAndSensitivityViewsDrawTheHolesEchoOverItsBeam)
{
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    const int beams = beamQty();
    const double depth = holeDepth(hole);
    {
        Transaction guard;
        auto& pa = dynamic_cast<config::ScanPA&>(scan());
        pa.tcgWizardZoneStart.setValue(datatype::Position(depth - 3.0));
        pa.tcgWizardZoneRange.setValue(datatype::Position(6.0));
        pa.sensitivityReferenceType.setValue(config::ReferenceTypeValue(enums::wizard::ReferenceType::DEPTH_SDH));
        pa.sensitivityZoneStart.setValue(datatype::Position(depth - 3.0));
        pa.sensitivityZoneRange.setValue(datatype::Position(6.0));
        pa.sensitivityZoneBeamStart.setValue(datatype::Index(0));
        pa.sensitivityZoneBeamRange.setValue(BaseType<unsigned int>(unsigned(beams)));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const CurvePens pens;
    constexpr QRgb trace = CurvePens::trace;
    constexpr QRgb held = CurvePens::held;
    for (const int type : {44, 43}) {
        if (type == 44)
            made = std::make_unique<HTcgCalibCurveView>(file, scanName, QString());
        else
            made = std::make_unique<HSensitivityCurveView>(file, scanName, QString());
        const QImage picture = calibrationPicture(*made);
        const int width = picture.width();
        const int height = picture.height();
        // The highest pixel of the values (or of their held maxima, drawn over them) about a beam's column, read as
        // a percentage of full screen height.
        const auto percentOver = [&](int beam) {
            const int x = int(std::lround(double(beam) * (width - 1) / (beams - 1)));
            for (int y = 0; y < height; ++y)
                for (int at = std::max(0, x - 1); at <= std::min(width - 1, x + 1); ++at)
                    if ((picture.pixel(at, y) & 0xFFFFFFu) == trace || (picture.pixel(at, y) & 0xFFFFFFu) == held)
                        return 100.0 * (height - 1 - y) / (height - 1);
            return -1.0;
        };
        EXPECT_NEAR(percentOver(hole.beam), sample::SampleMaker::holeEchoPercent, 12.0) << type;
        for (int beam : {0, 2, 4}) {
            const double far = percentOver(beam);
            EXPECT_GE(far, 0.0) << type << " beam " << beam;
            EXPECT_LT(far, 40.0) << type << " beam " << beam;
        }
        dropMade();
    }
}

// The wedge delay and wedge angle views over the live acquisition, their zone a depth window round the first hole:
// over the hole's beam the held position of its strongest echo stands at the hole's depth in the window.
TEST_F(SampleScrollingLiveTest, theWedgeViewsHoldTheHolesDepthOverItsBeam)
{
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    const int beams = beamQty();
    const double depth = holeDepth(hole);
    {
        Transaction guard;
        auto& pa = dynamic_cast<config::ScanPA&>(scan());
        pa.wedgeDelayReferenceType.setValue(config::ReferenceTypeValue(enums::wizard::ReferenceType::THICKNESS));
        pa.wedgeDelayZoneStart.setValue(datatype::Position(depth - 3.0));
        pa.wedgeDelayZoneRange.setValue(datatype::Position(6.0));
        pa.wedgeDelayZoneBeamStart.setValue(datatype::Index(0));
        pa.wedgeDelayZoneBeamRange.setValue(BaseType<unsigned int>(unsigned(beams)));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const CurvePens pens;
    constexpr QRgb held = CurvePens::held;
    for (const int type : {45, 46}) {
        if (type == 45)
            made = std::make_unique<HWedgeDelayCurveView>(file, scanName, QString());
        else
            made = std::make_unique<HWedgeAngleCurveView>(file, scanName, QString());
        const QImage picture = calibrationPicture(*made);
        const int width = picture.width();
        const int height = picture.height();
        // The held positions' line through the hole's beam's column: the hole lies in the window's middle.
        const int x = int(std::lround(double(hole.beam) * (width - 1) / (beams - 1)));
        QList<int> rows;
        for (int y = 0; y < height; ++y)
            if ((picture.pixel(x, y) & 0xFFFFFFu) == held)
                rows.append(y);
        ASSERT_FALSE(rows.isEmpty()) << type;
        for (int y : rows)
            EXPECT_NEAR(y, (height - 1) / 2.0, height / 10.0) << type;
        dropMade();
    }
}
