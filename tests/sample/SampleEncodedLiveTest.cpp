// The encoded C-scan during a live acquisition of the sample's configuration: the emulator plays the sample's holes
// while its encoder moves along the scan axis, as the recording of the sample moved it.
#include "views/class/encoded/HCScanEnc.h"

#include "views/class/encoded/HDScanEncScrolling.h"
#include "views/class/encoded/HEndViewEnc.h"
#include "views/class/encoded/HTopViewEnc.h"
#include "views/class/merged/HMergedCScanEnc.h"
#include "views/class/thickness/HThicknessBScanEnc.h"
#include "views/class/tofd/HTOFDViewEnc.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/HAScan.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/inspection/EncodersConfig.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/SScan.h"
#include "config/scan/ScanList.h"
#include "config/scan/SoundPath.h"
#include "hcl/Device.h"
#include "hcl/FrameData.h"
#include "hcl/SampleFile.h"
#include "layout/doc/HLayoutDoc.h"
#include "layout/doc/StViewInfo.h"
#include "param/Transaction.h"
#include "sample/SampleLiveKit.h"
#include "sample/SampleViewKit.h"
#include "sample/SampleMaker.h"
#include "sample/TofdSample.h"
#include "session/Box.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/SessionTestKit.h"
#include "session/view/View2dData.h"
#include "views/class/DataViewKit.h"
#include "views/class/HViewFrame.h"
#include "views/class/Ruler.h"
#include "views/draw/HViewCursor.h"
#include "layout/palette/GlobalViewPalettes.h"
#include "layout/palette/HColorPalette.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/H2dDrawer.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "views/draw/StripePainters.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/Roundings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRect>
#include <QTemporaryDir>
#include <QThread>
#include <QTransform>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

using namespace zor;
using param::Transaction;
using sample::test::backgroundOf;
using sample::test::LiveHoles;
using sample::test::liveSpin;
using sample::test::loud;

namespace {

// Whether `check` finds nothing amiss; its failures are held back, not reported.
bool passes(const std::function<void()>& check)
{
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter quiet(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        check();
    }
    return failures.size() == 0;
}

// The view's column map, which its rendering thread writes: read under the lock it writes under.
QVector<int> pixelMapOf(HView& view)
{
    DatafeedMutexLocker locker(&view);
    return view.viewState().pixelMap;
}

// The picture once `check` passes on it (the view's thread draws what a change asks for in its own time), within
// 15 s; else the last one grabbed, for the caller's `check` to fail on.
QImage pictureWhen(const std::function<QImage()>& grab, const std::function<void(const QImage&)>& check)
{
    QImage picture = grab();
    liveSpin(
        [&] {
            picture = grab();
            return passes([&] { check(picture); });
        },
        15000);
    return picture;
}

// Where two pictures of one size differ, for a failed comparison's message: how many pixels, their bounding box and
// the first few, each as the first picture's colour against the second's.
std::string differences(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return "the sizes differ";
    int count = 0;
    QRect box;
    std::string first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (++count <= 8)
                    first += " (" + std::to_string(x) + "," + std::to_string(y) + ": " +
                             QString::number(a.pixel(x, y), 16).toStdString() + " against " +
                             QString::number(b.pixel(x, y), 16).toStdString() + ")";
                box |= QRect(x, y, 1, 1);
            }
    return std::to_string(count) + " pixels differ within " + std::to_string(box.width()) + "x" +
           std::to_string(box.height()) + " at " + std::to_string(box.x()) + "," + std::to_string(box.y()) + ":" +
           first;
}

class ExposedMergedCScanEnc : public HMergedCScanEnc
{
public:
    using HMergedCScanEnc::fillExtractorSettings;
    using HMergedCScanEnc::HMergedCScanEnc;
    const QList<DrawCallback>& callbacks() const { return drawCallbacks; }
    ViewDataDims& dims() { return mDataDims; }
};

class SampleEncodedLiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(configuration()));
        open.file->load(configuration(), false);
        holes = std::make_unique<LiveHoles>(*open.file, emulatorScans());
        Transaction guard;
        scanName = open.file->config().scans().children().first()->objectName();
        ASSERT_FALSE(open.file->config().analysis().get().value());
    }
    void TearDown() override
    {
        // The device outlives the case and the next acquisition starts from its encoder's count: off the axis, the
        // next case's first frames draw no position it did not move to.
        if (hcl::Device* device = session().device()) {
            const int offTheAxis = -5000;
            device->setEncoderPositions(&offTheAxis, nullptr);
        }
        session::test::setUserState(*open.file, enums::UserState::STOP);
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

    // Shows the view on a column per position, plays, and moves the encoder over the first positions, each
    // reached once the view drew it; then pauses and answers the picture.
    QImage acquire(HView& view, int positions, int width = 301, int height = 120)
    {
        view.updateParamSysCritical();
        view.updateParamSysRuntime();
        view.updatePalette();
        EXPECT_EQ(view.viewDataDims().positionCount[0], 301);
        shown.show(view, *open.file, width, height);
        view.startView();
        // The view's settings reach its thread before the frames they draw.
        views::test::DataViewShow::inThread(view, [] {});
        EXPECT_TRUE(liveSpin([&] { return session().device() && session().lastFrame().id() > 0; }, 15000));
        for (int k = 0; k < positions && session().device(); ++k)
            moveTo(view, k);
        pause(view);
        return shown.grabbed();
    }
    // Pauses and waits until the view took the pause up, the session took every frame the device completed (their
    // signals queue on this thread, and a frame built as the pause came still arrives, which the view draws) and
    // the view's thread drew the last of them: each frame carries its own noise, so the paused picture is the one
    // of the session's last frame.
    void pause(HView& view)
    {
        session::test::setUserState(*open.file, enums::UserState::PAUSE);
        EXPECT_TRUE(liveSpin([&] { return view.userState() == enums::UserState::PAUSE; }, 10000));
        EXPECT_TRUE(liveSpin(
            [&] {
                hcl::Device* device = session().device();
                if (!device)
                    return true;
                const quint64 last = session().lastFrame().id();
                if (device->latestCompletedFrameId() != last)
                    return false;
                views::test::DataViewShow::inThread(view, [] {});
                return session().lastFrame().id() == last && device->latestCompletedFrameId() == last;
            },
            10000))
            << "the paused device's frames taken and drawn";
    }
    // The layout's one view in the frame, loaded for the live acquisition with encoders.
    static void loadLayoutFrame(HViewFrame& frame, const QString& path)
    {
        HLayoutDoc doc;
        doc.load(path);
        ASSERT_FALSE(doc.windows.isEmpty());
        ASSERT_FALSE(doc.windows[0].isEmpty());
        ASSERT_EQ(doc.windows[0][0].views.size(), 1);
        StViewInfo* record = doc.windows[0][0].views.first();
        record->configName = QStringLiteral("encodedLive");
        StLayoutContext context;
        context.liveConfig = true;
        context.encoderSetup = 1;
        frame.loadViewInfo(record, context);
    }
    // Shows the frame as a window, plays over the first positions, pauses and answers the view's picture.
    QImage acquireInFrame(HViewFrame& frame, int positions)
    {
        HView* view = frame.view();
        view->updateParamSysCritical();
        view->updateParamSysRuntime();
        view->updatePalette();
        frame.resize(420, 300);
        frame.show();
        session::test::setUserState(*open.file, enums::UserState::PLAY);
        // The view lays its picture out once it plays.
        EXPECT_TRUE(liveSpin([&] { return view->userState() == enums::UserState::PLAY; }, 10000));
        view->applyPendingResize();
        view->startView();
        EXPECT_TRUE(liveSpin([&] { return session().device() && session().lastFrame().id() > 0; }, 15000));
        // Off the axis first: the frames played before the view's settings came draw nothing there.
        const int before = -5000;
        if (session().device())
            session().device()->setEncoderPositions(&before, nullptr);
        EXPECT_TRUE(liveSpin(
            [&] {
                const session::Frame last = session().lastFrame();
                return !last.isNull() && last.rawFrame()->scanEncoder() == before;
            },
            10000));
        for (int k = 0; k < positions && session().device(); ++k)
            moveTo(*view, k);
        pause(*view);
        return view->widget() ? view->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
    }
    // With the master cursor on the first hole, acquires six positions at three pixels each, then resizes wider
    // and back: the held columns keep the hole's band (read as acquired), back at the first size pixel for pixel.
    void expectTheHeldBandAfterAResize(HView& view)
    {
        masterCursorOnTheFirstHole(view);
        expectTheHeldColumnsAfterAResize(view);
    }
    // The view's orientation option, committed.
    void setOrientationOption(HView& view, int orientation)
    {
        Transaction guard;
        view.model()->options.orientation.setValue(
            session::ViewOptions2dData::OrientationValue(enums::viewoptions::Orientation::E(orientation)));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // The runs of loud rows of the picture's column 1 (the first position), first and last row of each.
    static QVector<QPair<int, int>> loudBands(HView& view, const QImage& picture)
    {
        QVector<QPair<int, int>> bands;
        for (int y = 0; y < picture.height(); ++y) {
            if (!loud(view, picture.pixel(1, y)))
                continue;
            if (!bands.isEmpty() && bands.last().second == y - 1)
                bands.last().second = y;
            else
                bands.append({y, y});
        }
        return bands;
    }
    // The view's master cursor on the first hole's beam and sound path.
    void masterCursorOnTheFirstHole(HView& view)
    {
        const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
        Transaction guard;
        const int bucket = int(std::lround(config::SoundPath::of(scan()).bucketOfPath(hole.pathMm)));
        session::CursorPos* point = view.masterCursor()->point[0u];
        point->calculateFromUTPos(bucket, hole.beam);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Acquires six positions at three pixels each, then resizes wider and back: the held columns keep every loud
    // band of the first one's rows (read as acquired), back at the first size pixel for pixel. Turned (orientation
    // 2), the positions run down the rows of a picture of the sizes swapped, read transposed.
    void expectTheHeldColumnsAfterAResize(HView& view, int orientation = 0)
    {
        if (orientation != 0)
            setOrientationOption(view, orientation);
        const bool turned = orientation >= 2;
        const auto along = [&](const QSize& size) { return turned ? size.transposed() : size; };
        const auto read = [&](const QImage& picture) {
            return turned ? picture.transformed(QTransform(0, 1, 1, 0, 0, 0)) : picture;
        };
        const int positions = 6;
        const QImage acquired = read(acquire(view, positions, along({600, 150}).width(), along({600, 150}).height()));
        ASSERT_EQ(view.viewState().orientation, orientation);
        ASSERT_EQ(acquired.size(), QSize(600, 150));
        ASSERT_EQ(view.viewState().extendedProperties->visiblePositions, 200);
        const QVector<QPair<int, int>> bands = loudBands(view, acquired);
        int loudRows = 0;
        for (const QPair<int, int>& band : bands)
            loudRows += band.second - band.first + 1;
        ASSERT_FALSE(bands.isEmpty()) << "the echoes' bands as acquired";
        ASSERT_LT(loudRows, acquired.height() / 2);
        const auto expectTheBand = [&](const QImage& picture, const char* when) {
            const double scale = double(picture.height()) / acquired.height();
            for (const QPair<int, int>& band : bands) {
                const int top = int(band.first * scale);
                const int bottom = int((band.second + 1) * scale);
                for (int x = 0; x < 3 * positions; ++x) {
                    bool echo = false;
                    for (int y = top; y <= bottom && y < picture.height(); ++y)
                        echo = echo || loud(view, picture.pixel(x, y));
                    EXPECT_TRUE(echo) << when << ", band at row " << band.first << ", position " << x / 3 << " column "
                                      << x;
                }
                EXPECT_FALSE(loud(view, picture.pixel(3 * positions + 3, (top + bottom) / 2)))
                    << when << ", band at row " << band.first << ", a position not reached";
            }
        };
        expectTheBand(acquired, "as acquired");
        for (const QSize size : {QSize(900, 200), QSize(600, 150)}) {
            shown.host->resize(along(size));
            view.resize(along(size).width(), along(size).height());
            views::test::DataViewShow::inThread(view, [] {});
            const auto expectTheHeldColumns = [&](const QImage& resized) {
                ASSERT_EQ(resized.size(), size);
                expectTheBand(resized, size.width() == 900 ? "wider" : "back");
                if (size == acquired.size()) {
                    EXPECT_EQ(resized.copy(0, 0, 3 * positions, size.height()),
                              acquired.copy(0, 0, 3 * positions, size.height()))
                        << "the held columns as acquired";
                }
            };
            expectTheHeldColumns(pictureWhen([&] { return read(shown.grabbed()); }, expectTheHeldColumns));
        }
    }
    // Acquires positions 0-5, goes on to 170, where the window of 200 positions scrolls, and comes back to 6, where
    // it shows positions 0-199 again; then resizes wider and back: the window stays on the probe, the picture back
    // as it was pixel for pixel, every loud band of the first position's rows in the columns of positions 0-5.
    // Turned (orientation 2), read transposed.
    void expectTheWindowOnTheProbeAfterAResize(HView& view, int orientation = 0)
    {
        if (orientation != 0)
            setOrientationOption(view, orientation);
        const bool turned = orientation >= 2;
        const auto along = [&](const QSize& size) { return turned ? size.transposed() : size; };
        const auto grab = [&] {
            const QImage picture = shown.grabbed();
            return turned ? picture.transformed(QTransform(0, 1, 1, 0, 0, 0)) : picture;
        };
        const QSize first(600, 150);
        acquire(view, 6, along(first).width(), along(first).height());
        const QImage start = grab();
        ASSERT_EQ(start.size(), first);
        ASSERT_TRUE(view.isEncodedScrollStacking());
        const QVector<QPair<int, int>> bands = loudBands(view, start);
        ASSERT_FALSE(bands.isEmpty()) << "the echoes' bands as acquired";
        session::test::setUserState(*open.file, enums::UserState::PLAY);
        moveTo(view, 170);
        moveTo(view, 6);
        pause(view);
        const QRgb background = backgroundOf(view);
        const auto expectTheHeld = [&](const QImage& picture, const char* when) {
            const double scale = double(picture.height()) / start.height();
            for (const QPair<int, int>& band : bands) {
                for (int x = 0; x < 3 * 6; ++x) {
                    bool echo = false;
                    for (int y = int(band.first * scale); y <= int((band.second + 1) * scale) && y < picture.height();
                         ++y)
                        echo = echo || loud(view, picture.pixel(x, y));
                    EXPECT_TRUE(echo) << when << ", band at row " << band.first << ", position " << x / 3 << " column "
                                      << x;
                }
            }
            EXPECT_EQ(picture.pixel(3 * 100 + 1, int(bands.first().first * scale)) | 0xFF000000u, background)
                << when << ", position 100, never acquired";
        };
        const QImage ahead = pictureWhen(grab, [&](const QImage& picture) { expectTheHeld(picture, "came back"); });
        expectTheHeld(ahead, "came back");
        for (const QSize size : {QSize(900, 200), first}) {
            resizeTo(view, along(size));
            const auto expectTheWindow = [&](const QImage& resized) {
                ASSERT_EQ(resized.size(), size);
                expectTheHeld(resized, size == first ? "back" : "wider");
                if (size == first)
                    EXPECT_EQ(resized, ahead) << "the window back as the probe left it";
            };
            expectTheWindow(pictureWhen(grab, expectTheWindow));
        }
    }
    // A gate of that name 12 samples either side of the first hole's path at 10 % of full screen height; answers
    // the hole's bucket.
    int gateOnTheFirstHole(const QString& name)
    {
        int bucket = 0;
        {
            Transaction guard;
            bucket = int(
                std::lround(config::SoundPath::of(scan()).bucketOfPath(sample::SampleMaker::holes().first().pathMm)));
        }
        views::test::addTestGate(*open.file, name, bucket - 12, bucket + 12, 10.0, 0, false);
        return bucket;
    }
    // Lays the shown view out at that size and waits until its thread took it.
    void resizeTo(HView& view, const QSize& size)
    {
        shown.host->resize(size);
        view.resize(size.width(), size.height());
        views::test::DataViewShow::inThread(view, [] {});
    }
    // Turns the view to that orientation and lays it out at that size.
    void turnTo(HView& view, int orientation, const QSize& size)
    {
        setOrientationOption(view, orientation);
        view.updateParamSysCritical();
        ASSERT_EQ(view.viewState().orientation, orientation);
        resizeTo(view, size);
    }
    // Moves the encoder to position k (1 mm a position) and waits until the view drew it.
    void moveTo(HView& view, int k)
    {
        const int counts = k * 1000;
        session().device()->setEncoderPositions(&counts, nullptr);
        EXPECT_TRUE(liveSpin(
            [&] {
                const session::Frame last = session().lastFrame();
                return !last.isNull() && last.rawFrame()->scanEncoder() == counts;
            },
            10000))
            << k;
        EXPECT_TRUE(liveSpin(
            [&] {
                bool drawn = false;
                views::test::DataViewShow::inThread(view, [&] {
                    const ExtendedProperties* ext = view.viewState().extendedProperties;
                    // The scrolling painter draws a position at once, the others once its group is whole.
                    drawn = view.viewState().positionPending.value(k, 1) == 0 || (ext && ext->lastDrawnPosition == k);
                });
                return drawn && view.viewDataDims().encoderAxes[0].position == double(k);
            },
            10000))
            << k;
    }
    const config::test::OpenFile open{QStringLiteral("encodedLive"), QString()};
    std::unique_ptr<LiveHoles> holes;
    const views::test::GreyFallbackPalette grey;
    QString scanName;
    views::test::DataViewShow shown;
};

} // namespace

TEST_F(SampleEncodedLiveTest, afterKPositionsKStripesCarryTheHoleUnderTheGateAndTheRestIsBackground)
{
    // The data gate over the first hole's sound path, at 10 % of full screen height.
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    const QString g1 = QStringLiteral("G1");
    {
        Transaction guard;
        const int bucket = int(std::lround(config::SoundPath::of(scan()).bucketOfPath(hole.pathMm)));
        auto* gate =
            new session::Gate(&session().cursors, g1, -1, enums::CursorType::GATE, cursor::MoveProperties(), QString());
        gate->point[0u]->setSample(bucket - 12);
        gate->point[1u]->setSample(bucket + 12);
        gate->point[0u]->setAmplitude(10.0);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    HCScanEnc view(QStringLiteral("encodedLive"), scanName, g1);
    const int positions = 6;
    const QImage picture = acquire(view, positions);
    const int beams = view.nbBucketStripes();
    ASSERT_GT(beams, 0);
    // Acquired columns: G1's echo of the first hole is a run of loud rows about its beam; the columns of the
    // positions not reached yet stay background.
    const auto rowOfBeam = [&](int beam) { return int((beam + 0.5) / beams * picture.height()); };
    for (int k = 0; k < positions; ++k) {
        int loudRows = 0;
        for (int y = 0; y < picture.height(); ++y)
            loudRows += loud(view, picture.pixel(k, y)) ? 1 : 0;
        EXPECT_GT(loudRows, 0) << "position " << k;
        EXPECT_LT(loudRows, picture.height()) << "position " << k;
        // The hole's beam row carries its echo; the first beams, far from it, do not.
        EXPECT_TRUE(loud(view, picture.pixel(k, rowOfBeam(hole.beam)))) << "position " << k;
        EXPECT_FALSE(loud(view, picture.pixel(k, rowOfBeam(1)))) << "position " << k;
    }
    for (int x : {positions + 2, 150, 300})
        for (int y : {2, 60, 117})
            EXPECT_EQ(picture.pixel(x, y), backgroundOf(view)) << x << "," << y;
}

// A box round the first hole: the top view shows it across X at the box's middle, the end view across Z.
TEST_F(SampleEncodedLiveTest, theTopAndEndViewsShowTheHoleInTheBoxAtItsXAndZ)
{
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    for (int type : {28, 29}) {
        sample::test::addBoxRoundTheHole(session(), scan(), QStringLiteral("box%1").arg(type), hole);
        std::unique_ptr<HView> view;
        if (type == 28)
            view = std::make_unique<HTopViewEnc>(QStringLiteral("encodedLive"), scanName, QStringLiteral("box28"));
        else
            view = std::make_unique<HEndViewEnc>(QStringLiteral("encodedLive"), scanName, QStringLiteral("box29"));
        const int positions = 4;
        const QImage picture = acquire(*view, positions);
        ASSERT_GT(view->nbBucketStripes(), 1) << type;
        // The hole's centre is the box's middle row; the box's edges, 2 mm off it, are quieter than the middle.
        for (int k = 0; k < positions; ++k) {
            EXPECT_TRUE(loud(*view, picture.pixel(k, picture.height() / 2))) << type << " position " << k;
            int loudRows = 0;
            for (int y = 0; y < picture.height(); ++y)
                loudRows += loud(*view, picture.pixel(k, y)) ? 1 : 0;
            EXPECT_LT(loudRows, picture.height()) << type << " position " << k;
        }
        for (int x : {positions + 2, 200})
            EXPECT_EQ(picture.pixel(x, picture.height() / 2), backgroundOf(*view)) << type << " " << x;
        session::test::setUserState(*open.file, enums::UserState::STOP);
        // The widget stays for the next view: it must no longer paint this one.
        views::test::DataViewShow::inThread(*view, [] {});
        shown.host->view = nullptr;
        view.reset();
        liveSpin([] { return false; }, 100);
    }
}

// A configuration stores no frames: the reference comes from the session's last frame, whatever frame the master
// cursor names.
TEST_F(SampleEncodedLiveTest, theReferenceOfALiveFileIsTheBeamOfTheSessionsLastFrame)
{
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    HAScan view(QStringLiteral("encodedLive"), scanName, QString());
    {
        Transaction guard;
        session::CursorPos* point = view.masterCursor()->point[0u];
        point->calculateFromUTPos(0, hole.beam);
        point->setScanFrame(40);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_TRUE(session::test::setUserState(*open.file, enums::UserState::PLAY));
    ASSERT_TRUE(liveSpin([&] { return session().lastFrame().id() > 0; }, 15000));
    session::test::setUserState(*open.file, enums::UserState::PAUSE);
    const session::Frame last = session().lastFrame();
    ASSERT_FALSE(last.isNull());
    QVector<signed short> expected;
    HAScan::appendBeamSamples(*last.rawFrame(), 0, hole.beam, expected);
    ASSERT_EQ(expected.size(), 256);
    QVector<signed short> reference;
    view.getRefAScanData(&reference);
    EXPECT_EQ(reference, expected);
    int peak = 0;
    for (int i = 1; i < reference.size(); ++i)
        peak = reference[i] > reference[peak] ? i : peak;
    const int bucket = int(std::lround(config::SoundPath::of(scan()).bucketOfPath(hole.pathMm)));
    EXPECT_NEAR(peak, bucket, 3);
}

// The encoded merged C-scan during the live acquisition: a bucket per beam of every frame, the first hole's echo
// under G1 as a run of loud rows about its beam in each acquired position's stripe.
TEST_F(SampleEncodedLiveTest, theMergedCScanPutsAStripePerPositionWithTheHoleAtItsBeams)
{
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    const QString g1 = QStringLiteral("G1");
    gateOnTheFirstHole(g1);
    HMergedCScanEnc view(QStringLiteral("encodedLive"), scanName, g1);
    EXPECT_TRUE(view.linkableAxes().isEmpty());
    const int positions = 6;
    const QImage picture = acquire(view, positions);
    int beams = 0;
    {
        Transaction guard;
        beams = int(scan().beamQty.get().value());
    }
    EXPECT_EQ(view.zoneResolution(), beams) << "a bucket per beam, whatever the picture's size";
    const auto rowOfBeam = [&](int beam) { return int((beam + 0.5) / beams * picture.height()); };
    for (int k = 0; k < positions; ++k) {
        EXPECT_TRUE(loud(view, picture.pixel(k, rowOfBeam(hole.beam)))) << "position " << k;
        EXPECT_FALSE(loud(view, picture.pixel(k, rowOfBeam(1)))) << "position " << k;
    }
    for (int y = 0; y < picture.height(); y += 7)
        EXPECT_FALSE(loud(view, picture.pixel(positions + 20, y))) << "a position not reached, row " << y;
}

// A resize or a turn lays the encoded merged C-scan out again: every acquired position's stripe is drawn again from
// what the view held, the first hole at its beams, the positions not reached on the background.
TEST_F(SampleEncodedLiveTest, theMergedCScanDrawsEveryHeldPositionAgainAfterAResizeAndATurn)
{
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    const QString g1 = QStringLiteral("G1");
    gateOnTheFirstHole(g1);
    int beams = 0;
    {
        Transaction guard;
        beams = int(scan().beamQty.get().value());
    }
    HMergedCScanEnc view(QStringLiteral("encodedLive"), scanName, g1);
    const int positions = 6;
    acquire(view, positions);
    // Positions along the picture (down it when turned), the beams across it.
    const auto expectTheHoleInEveryHeldPosition = [&](const QImage& picture, bool turned) {
        const QVector<int> starts = pixelMapOf(view);
        ASSERT_GT(starts.size(), positions + 20);
        const int across = turned ? picture.width() : picture.height();
        const auto at = [&](int along, int beam) {
            const int a = int((beam + 0.5) / beams * across);
            return turned ? picture.pixel(a, along) : picture.pixel(along, a);
        };
        for (int k = 0; k < positions; ++k) {
            EXPECT_TRUE(loud(view, at(starts[k], hole.beam)))
                << picture.width() << "x" << picture.height() << " position " << k;
            EXPECT_FALSE(loud(view, at(starts[k], 1)))
                << picture.width() << "x" << picture.height() << " position " << k;
        }
        EXPECT_EQ(at(starts[positions + 20], hole.beam) | 0xFF000000u, backgroundOf(view)) << "a position not reached";
    };
    for (const QSize size : {QSize(602, 240), QSize(301, 120)}) {
        resizeTo(view, size);
        const auto expectResized = [&](const QImage& resized) {
            ASSERT_EQ(resized.size(), size);
            expectTheHoleInEveryHeldPosition(resized, false);
        };
        expectResized(pictureWhen([&] { return shown.grabbed(); }, expectResized));
    }
    turnTo(view, 2, QSize(120, 301));
    const auto expectTurned = [&](const QImage& turned) {
        ASSERT_EQ(turned.size(), QSize(120, 301));
        expectTheHoleInEveryHeldPosition(turned, true);
    };
    expectTurned(pictureWhen([&] { return shown.grabbed(); }, expectTurned));
}

// The encoded C-scan of the sample's sectorial scan reads across its beams as the recording's C-scan does: its ruler
// the laws' refracted angles, half a step beyond the first and the last; a cursor put on a beam's row by a click
// reads that beam's law, lies in the scan area and is drawn on that row.
TEST_F(SampleEncodedLiveTest, theEncodedCScanOfTheSectorialScanReadsTheBeamsAnglesAndPutsACursorOnTheClickedBeam)
{
    double firstAngle = 0;
    double lastAngle = 0;
    int beams = 0;
    {
        Transaction guard;
        ASSERT_EQ(int(scan().classType()), int(enums::Scan::Type::SECTORIAL));
        const auto& laws = scan().focalLawList.get();
        beams = laws.size();
        firstAngle = laws.first().rx.refractedAngleDeg;
        lastAngle = laws.last().rx.refractedAngleDeg;
    }
    ASSERT_GT(beams, 21);
    const double step = (lastAngle - firstAngle) / (beams - 1);
    StViewInfo info;
    info.className = QStringLiteral("HViewFrame");
    info.subType = 25;
    info.scanId = 0;
    info.configName = QStringLiteral("encodedLive");
    StLayoutContext context;
    context.liveConfig = true;
    context.encoderSetup = 1;
    HViewFrame frame;
    frame.loadViewInfo(&info, context);
    auto* view = dynamic_cast<HCScanEnc*>(frame.view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->verticalAxis().type(), enums::Axis::FOCAL_LAW);
    frame.resize(420, 300);
    frame.show();
    session::test::setUserState(*open.file, enums::UserState::PLAY);
    ASSERT_TRUE(liveSpin([&] { return view->userState() == enums::UserState::PLAY; }, 10000));
    view->applyPendingResize();
    view->startView();
    pause(*view);
    frame.AdjustRulers();
    QCoreApplication::processEvents();
    Ruler* across = nullptr;
    for (Ruler* ruler : {frame.topRuler(), frame.leftRuler()})
        across = int(ruler->axis().type()) == enums::Axis::FOCAL_LAW ? ruler : across;
    ASSERT_NE(across, nullptr);
    EXPECT_NEAR(across->startValue(), firstAngle - step / 2, 1e-3);
    EXPECT_NEAR(across->endValue(), lastAngle + step / 2, 1e-3);

    const QString name = view->addCartesianCursor(-1);
    HViewCursor* cursor = sampletest::cursorNamed(*view, name);
    ASSERT_TRUE(cursor);
    const int height = view->viewState().imageHeight;
    const int width = view->viewState().imageWidth;
    ASSERT_GT(height, 2 * beams);
    const int beam = 20;
    const int row = int((beam + 0.5) / beams * height);
    cursor->Maximize(width / 2, row);
    {
        Transaction guard;
        session::CursorPos* point = session().cursorByName(name)->point[0u];
        EXPECT_EQ(point->focalLaw(), beam);
        EXPECT_TRUE(point->isInScanArea.get().value());
    }
    const QPoint at = sampletest::drawnAt(*cursor, *open.file, name);
    EXPECT_NEAR(at.y(), row, double(height) / beams / 2 + 1);
    // The ruler reads the beam's angle at that row.
    EXPECT_NEAR(across->startValue() + (across->endValue() - across->startValue()) * at.y() / height,
                firstAngle + beam * step, step / 2);
}

// A cursor on the first hole (its beam, its path) is drawn on the hole's band of the encoded merged C-scan, where
// the picture puts the beam's data, whatever the hole's X; a click on another beam's rows puts it on that beam.
TEST_F(SampleEncodedLiveTest, aCursorOnTheHoleIsDrawnOnTheMergedCScansBandOfItsBeam)
{
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    const QString g1 = QStringLiteral("G1");
    const int bucket = gateOnTheFirstHole(g1);
    HMergedCScanEnc view(QStringLiteral("encodedLive"), scanName, g1);
    const int positions = 6;
    const QImage picture = acquire(view, positions);
    // The loud rows of the first position's column: the hole's band.
    QVector<int> band;
    for (int y = 0; y < picture.height(); ++y)
        if (loud(view, picture.pixel(0, y)))
            band.append(y);
    ASSERT_FALSE(band.isEmpty());
    const QString name = view.addCartesianCursor(-1);
    HViewCursor* cursor = sampletest::cursorNamed(view, name);
    ASSERT_TRUE(cursor);
    {
        Transaction guard;
        session::Cursor* placed = session().cursorByName(name);
        placed->point[0u]->calculateFromUTPos(bucket, hole.beam);
        placed->point[0u]->setScanFrame(2);
        placed->wasPositioned.storeDirectly(true);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const QPoint onHole = sampletest::drawnAt(*cursor, *open.file, name);
    EXPECT_GE(onHole.y(), band.first()) << "the band from " << band.first() << " to " << band.last();
    EXPECT_LE(onHole.y(), band.last()) << "the band from " << band.first() << " to " << band.last();
    const int beams = view.viewDataDims().beamCount;
    const int clicked = picture.height() / 4;
    cursor->Maximize(3, clicked);
    {
        Transaction guard;
        EXPECT_NEAR(session().cursorByName(name)->point[0u]->focalLaw(), double(clicked) / picture.height() * beams,
                    1.5);
    }
    EXPECT_LE(std::abs(sampletest::drawnAt(*cursor, *open.file, name).y() - clicked), picture.height() / beams + 1);
}

// A palette change recolours the positions already drawn, not only those still to come: the held columns of the
// encoded C-scan take the new palette's colours, the hole's band still loud in it.
TEST_F(SampleEncodedLiveTest, aPaletteChangeRecoloursTheHeldColumns)
{
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    const QString g1 = QStringLiteral("G1");
    gateOnTheFirstHole(g1);
    HColorPalette red;
    red.name = QStringLiteral("Reds");
    red.stops = {{0.0, Qt::black}, {1.0, Qt::red}};
    globalViewPalettes().insert(red.name, red);
    HCScanEnc view(QStringLiteral("encodedLive"), scanName, g1);
    const int positions = 6;
    const QImage grey = acquire(view, positions);
    const int beams = view.nbBucketStripes();
    const int holeRow = int((hole.beam + 0.5) / beams * grey.height());
    for (int k = 0; k < positions; ++k)
        ASSERT_TRUE(loud(view, grey.pixel(k, holeRow))) << k;
    {
        Transaction guard;
        view.model()->options.palette.setValue(BaseType<QString>(red.name));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    view.updatePalette();
    const auto expectRed = [&](const QImage& recoloured) {
        for (int k = 0; k < positions; ++k) {
            const QRgb p = recoloured.pixel(k, holeRow);
            EXPECT_TRUE(loud(view, p)) << "position " << k;
            EXPECT_GT(qRed(p), 0) << "position " << k;
            EXPECT_EQ(qGreen(p), 0) << "position " << k;
            EXPECT_EQ(qBlue(p), 0) << "position " << k;
        }
    };
    expectRed(pictureWhen([&] { return shown.grabbed(); }, expectRed));
    globalViewPalettes().remove(red.name);
}

// The encoded D-scan of the master cursor's beam over the first hole: 600 pixels of three a position show 200 of
// the 301 positions, each acquired one carrying the hole's echo at its sound path, a third down the picture. The
// window starts at the axis's start until the probe passes three quarters of it, then follows it, and ends at the
// stop; "Fit" shows the whole axis.
TEST_F(SampleEncodedLiveTest, theEncodedDScanScrollsThreePixelsAPositionWithTheHoleAThirdDownAndFitsTheWholeAxis)
{
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    HDScanEncScrolling view(QStringLiteral("encodedLive"), scanName, QString());
    int bucket = 0;
    int buckets = 0;
    {
        Transaction guard;
        bucket = int(std::lround(config::SoundPath::of(scan()).bucketOfPath(hole.pathMm)));
        buckets = int(scan().bucketsPerBeam.get().value());
        session::CursorPos* point = view.masterCursor()->point[0u];
        point->calculateFromUTPos(bucket, hole.beam);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        ASSERT_TRUE(point->isInScanArea.get().value());
    }
    const int positions = 6;
    const QImage picture = acquire(view, positions, 600, 150);
    ASSERT_EQ(picture.width(), 600);
    EXPECT_FLOAT_EQ(view.viewState().extendedProperties->stripeWidth, 3.0f);
    EXPECT_EQ(view.viewState().extendedProperties->visiblePositions, 200);
    float start = 0;
    float end = 0;
    view.axisLimits(true, start, end);
    EXPECT_FLOAT_EQ(start, -0.5f);
    EXPECT_FLOAT_EQ(end, 199.5f);
    const int row = int((bucket + 0.5) / buckets * picture.height());
    EXPECT_NEAR(double(row) / picture.height(), 0.33, 0.03);
    for (int k = 0; k < positions; ++k) {
        for (int x = 3 * k; x < 3 * k + 3; ++x) {
            bool echo = false;
            for (int y = row - 2; y <= row + 2; ++y)
                echo = echo || loud(view, picture.pixel(x, y));
            EXPECT_TRUE(echo) << "position " << k << " column " << x;
            EXPECT_FALSE(loud(view, picture.pixel(x, picture.height() / 8))) << "position " << k << " column " << x;
        }
    }
    for (int x : {3 * positions + 3, 300, 597})
        for (int y : {row, picture.height() / 2})
            EXPECT_FALSE(loud(view, picture.pixel(x, y))) << "a position not reached " << x << "," << y;

    // The window follows the probe past 150 mm and stops at the axis's end from 251 mm: it then holds the last 200
    // positions, 101 to 300.
    session::test::setUserState(*open.file, enums::UserState::PLAY);
    const struct
    {
        int probe;
        float start;
    } cases[] = {{150, -0.5f}, {151, 0.5f}, {249, 98.5f}, {250, 99.5f}, {251, 100.5f}, {300, 100.5f}};
    for (const auto& c : cases) {
        moveTo(view, c.probe);
        view.axisLimits(true, start, end);
        EXPECT_FLOAT_EQ(start, c.start) << c.probe;
        EXPECT_FLOAT_EQ(end, c.start + 200.0f) << c.probe;
    }
    // The last position is drawn in the last three columns with the hole's echo; position 299 never came.
    pause(view);
    const auto expectTheLastPosition = [&](const QImage& last) {
        for (int x = 597; x < 600; ++x) {
            bool echo = false;
            for (int y = row - 2; y <= row + 2; ++y)
                echo = echo || loud(view, last.pixel(x, y));
            EXPECT_TRUE(echo) << "the last position, column " << x;
        }
        EXPECT_EQ(last.pixel(595, row) | 0xFF000000u, backgroundOf(view)) << "position 299, never acquired";
    };
    expectTheLastPosition(pictureWhen([&] { return shown.grabbed(); }, expectTheLastPosition));
    {
        Transaction guard;
        view.model()->options.encodedScrollingMode.setEnabled(true);
        view.model()->options.encodedScrollingMode.setValue(
            session::ViewOptions2dData::EncodedScrollingModeValue(enums::viewoptions::EncodedScrollingMode::FIT));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    view.updateParamSysCritical();
    liveSpin([] { return false; }, 100);
    ASSERT_FALSE(view.isEncodedScrollStacking());
    view.axisLimits(true, start, end);
    EXPECT_FLOAT_EQ(start, -0.5f);
    EXPECT_FLOAT_EQ(end, 300.5f);
}

// A resize during the acquisition keeps what the encoded D-scan held: every acquired position is drawn again, the
// hole's band in its three columns, on a wider picture and back on the first one.
TEST_F(SampleEncodedLiveTest, theEncodedDScanDrawsTheHeldPositionsAgainAfterAResize)
{
    HDScanEncScrolling view(QStringLiteral("encodedLive"), scanName, QString());
    expectTheHeldBandAfterAResize(view);
}

// The probe scanned on and came back: after a resize the encoded D-scan's window still ends where the probe stands,
// not on the farthest position held.
TEST_F(SampleEncodedLiveTest, theEncodedDScanKeepsItsWindowOnTheProbeThatCameBackAfterAResize)
{
    HDScanEncScrolling view(QStringLiteral("encodedLive"), scanName, QString());
    masterCursorOnTheFirstHole(view);
    expectTheWindowOnTheProbeAfterAResize(view);
}

// The same turned (orientation 2), where the window runs down the rows.
TEST_F(SampleEncodedLiveTest, theEncodedDScanTurnedKeepsItsWindowOnTheProbeThatCameBackAfterAResize)
{
    HDScanEncScrolling view(QStringLiteral("encodedLive"), scanName, QString());
    masterCursorOnTheFirstHole(view);
    expectTheWindowOnTheProbeAfterAResize(view, 2);
}

namespace {

// The live acquisition of the TOFD sample's configuration: its pair plays the lateral wave, the tip and the back
// wall at every position.
class SampleTofdEncodedLiveTest : public SampleEncodedLiveTest
{
protected:
    QString configuration() const override { return sample::test::tofdConfiguration(); }
    std::function<QByteArray(const config::Scan&)> emulatorScans() const override
    {
        return &sample::TofdSample::emulatorSampleFile;
    }
};

} // namespace

// A resize during the acquisition keeps what the encoded TOFD view held: every acquired position's echoes are drawn
// again in its three columns, on a wider picture and back on the first one.
TEST_F(SampleTofdEncodedLiveTest, theEncodedTofdViewDrawsTheHeldPositionsAgainAfterAResize)
{
    HTOFDViewEnc view(QStringLiteral("encodedLive"), scanName, QString());
    expectTheHeldColumnsAfterAResize(view);
}

// The same turned, as the TOFD layouts show it (orientation 2, "Vertical Top"): the positions run down the rows.
TEST_F(SampleTofdEncodedLiveTest, theEncodedTofdViewTurnedDrawsTheHeldPositionsAgainAfterAResize)
{
    HTOFDViewEnc view(QStringLiteral("encodedLive"), scanName, QString());
    expectTheHeldColumnsAfterAResize(view, 2);
}

// Past three quarters of the window the picture scrolls with the probe; a resize draws the held positions again
// and the window ends where the probe stands: wider, the whole acquisition from position 0 fits; back, the scrolled
// window as acquired, pixel for pixel, the positions not acquired on the background.
TEST_F(SampleTofdEncodedLiveTest, theEncodedTofdViewScrolledWithTheProbeEndsOnItAfterAResize)
{
    HTOFDViewEnc view(QStringLiteral("encodedLive"), scanName, QString());
    const int positions = 6;
    const QImage start = acquire(view, positions, 600, 150);
    ASSERT_EQ(start.size(), QSize(600, 150));
    QVector<int> echoRows;
    for (int y = 0; y < start.height(); ++y)
        if (loud(view, start.pixel(1, y)))
            echoRows.append(y);
    ASSERT_FALSE(echoRows.isEmpty());
    // 200 positions shown, three quarters are 150: at 160 mm the window starts at 10 and the probe is in slot 150.
    session::test::setUserState(*open.file, enums::UserState::PLAY);
    const int probe = 160;
    moveTo(view, probe);
    pause(view);
    const auto expectEchoes = [&](const QImage& picture, int x0, double scale, const char* when) {
        for (int x = x0; x < x0 + 3; ++x) {
            for (int y : echoRows) {
                bool echo = false;
                for (int r = int(y * scale) - 1; r <= int((y + 1) * scale) && r < picture.height(); ++r)
                    echo = echo || loud(view, picture.pixel(x, std::max(r, 0)));
                EXPECT_TRUE(echo) << when << " column " << x << " row " << y;
            }
        }
    };
    const auto expectScrolled = [&](const QImage& picture) { expectEchoes(picture, 3 * 150, 1.0, "scrolled"); };
    const QImage ahead = pictureWhen([&] { return shown.grabbed(); }, expectScrolled);
    expectScrolled(ahead);
    // Wider: 300 positions shown, 160 within three quarters, so nothing scrolls.
    shown.host->resize(900, 200);
    view.resize(900, 200);
    views::test::DataViewShow::inThread(view, [] {});
    const auto expectWider = [&](const QImage& wider) {
        ASSERT_EQ(wider.size(), QSize(900, 200));
        for (int k = 0; k < positions; ++k)
            expectEchoes(wider, 3 * k, 200.0 / 150.0, "wider");
        expectEchoes(wider, 3 * probe, 200.0 / 150.0, "wider");
    };
    expectWider(pictureWhen([&] { return shown.grabbed(); }, expectWider));
    shown.host->resize(600, 150);
    view.resize(600, 150);
    views::test::DataViewShow::inThread(view, [] {});
    const QRgb background = backgroundOf(view);
    const auto expectBack = [&](const QImage& back) {
        EXPECT_EQ(back, ahead);
        // The slots of the positions not acquired show the background, as before the resize.
        for (int slot : {60, 120, 199})
            for (int y : {echoRows.first(), 75})
                EXPECT_EQ(back.pixel(3 * slot + 1, y) | 0xFF000000u, background) << "slot " << slot << " row " << y;
    };
    expectBack(pictureWhen([&] { return shown.grabbed(); }, expectBack));
}

// Positions acquired while the encoded TOFD view scrolls stay drawn when it is switched to fit the whole axis, where
// 301 positions share 200 pixels: a pixel whose positions all came shows the echoes, one still waiting for a
// position shows nodata, one of no position acquired the background; back to scrolling, the columns as acquired.
TEST_F(SampleTofdEncodedLiveTest, theEncodedTofdViewKeepsThePositionsDrawnWhileScrollingWhenSwitchedToFit)
{
    HTOFDViewEnc view(QStringLiteral("encodedLive"), scanName, QString());
    const int positions = 6;
    const QImage scrolled = acquire(view, positions, 200, 150);
    ASSERT_EQ(scrolled.size(), QSize(200, 150));
    ASSERT_TRUE(view.isEncodedScrollStacking());
    QVector<int> echoRows;
    for (int y = 0; y < scrolled.height(); ++y)
        if (loud(view, scrolled.pixel(1, y)))
            echoRows.append(y);
    ASSERT_FALSE(echoRows.isEmpty());
    const auto switchTo = [&](enums::viewoptions::EncodedScrollingMode::E mode) {
        {
            Transaction guard;
            view.model()->options.encodedScrollingMode.setEnabled(true);
            view.model()->options.encodedScrollingMode.setValue(
                session::ViewOptions2dData::EncodedScrollingModeValue(mode));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        view.updateParamSysCritical();
        views::test::DataViewShow::inThread(view, [] {});
    };
    switchTo(enums::viewoptions::EncodedScrollingMode::FIT);
    ASSERT_FALSE(view.isEncodedScrollStacking());
    const QVector<int> pixelMap = pixelMapOf(view);
    ASSERT_EQ(pixelMap.size(), 301);
    // The pixels of positions 0-4 hold no other position; position 5 shares its pixel with position 6.
    ASSERT_EQ(pixelMap[4], 2);
    ASSERT_EQ(pixelMap[5], pixelMap[6]);
    ASSERT_LT(pixelMap[5] + 1, pixelMap[9]);
    const QRgb nodata = view.viewState().colorTable.value(nodataColorIndex) | 0xFF000000u;
    const auto expectFitted = [&](const QImage& fitted) {
        ASSERT_EQ(fitted.size(), scrolled.size());
        for (int x = 0; x <= pixelMap[4]; ++x)
            for (int y : echoRows)
                EXPECT_TRUE(loud(view, fitted.pixel(x, y))) << "column " << x << " row " << y;
        EXPECT_EQ(fitted.pixel(pixelMap[5], echoRows.first()), nodata);
        EXPECT_EQ(fitted.pixel(pixelMap[9], echoRows.first()), backgroundOf(view));
    };
    expectFitted(pictureWhen([&] { return shown.grabbed(); }, expectFitted));
    switchTo(enums::viewoptions::EncodedScrollingMode::SCROLL);
    ASSERT_TRUE(view.isEncodedScrollStacking());
    const auto expectBack = [&](const QImage& back) {
        EXPECT_EQ(back.copy(0, 0, 3 * positions, back.height()), scrolled.copy(0, 0, 3 * positions, scrolled.height()));
    };
    expectBack(pictureWhen([&] { return shown.grabbed(); }, expectBack));
}

// The sample's sector cut into 64 beams gives the encoded merged C-scan 64 buckets a slice on any picture; a single
// beam is painted as one band per index line.
TEST_F(SampleEncodedLiveTest, theEncodedMergedCScanTakesABucketPerBeamOnAnyPictureAndPaintsASingleBeamAsABand)
{
    int beams = 0;
    {
        Transaction guard;
        auto& sectorial = dynamic_cast<config::SScan&>(scan());
        const double start = sectorial.startAngle.get().value();
        const double stop = sectorial.stopAngleUser.get().value();
        sectorial.angularResolution.setValue(datatype::Angle((stop - start) / 63.0));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    {
        Transaction guard;
        beams = int(scan().beamQty.get().value());
    }
    ASSERT_EQ(beams, 64);
    ExposedMergedCScanEnc view(QStringLiteral("encodedLive"), scanName, QString());
    EXPECT_TRUE(view.linkableAxes().isEmpty());
    view.updateParamSysCritical();
    view.updateParamSysRuntime();
    for (const QSize size : {QSize(301, 120), QSize(301, 40), QSize(600, 400)}) {
        shown.show(view, *open.file, size.width(), size.height());
        liveSpin([] { return false; }, 50);
        datasource::ExtractorSettings settings;
        {
            // As the view fills them: its rendering thread reads what the fill lays out.
            DatafeedMutexLocker locker(&view);
            Transaction guard;
            view.fillExtractorSettings(guard, settings);
        }
        // Beam b in bucket b, as the extractor gives the beams unresampled: resampled to 64 buckets, one beam
        // would take two and the last beam none.
        EXPECT_FALSE(settings.resample) << size.height();
        EXPECT_EQ(settings.resampleWidth, 64u) << size.height();
        EXPECT_EQ(view.zoneResolution(), 64) << size.height();
    }
    const struct
    {
        int beams;
        int orientation;
        DrawCallback painter;
    } cases[] = {{64, 0, &drawMergedStripeColumnsCallback},
                 {1, 0, &drawMergedSingleBeamStripeColumnsCallback},
                 {1, 2, &drawMergedSingleBeamStripeRowsCallback},
                 {2, 2, &drawMergedStripeRowsCallback}};
    const DrawCallback painters[] = {&drawMergedStripeColumnsCallback, &drawMergedSingleBeamStripeColumnsCallback,
                                     &drawMergedSingleBeamStripeRowsCallback, &drawMergedStripeRowsCallback};
    // The rendering thread ends before the callbacks are rebuilt here by hand, and before the view goes.
    view.disconnectDataFeed();
    for (const auto& c : cases) {
        view.setOrientation(c.orientation, true);
        view.dims().beamCount = c.beams;
        view.rebuildDrawCallbacks();
        for (DrawCallback painter : painters)
            EXPECT_EQ(view.callbacks().contains(painter), painter == c.painter) << c.beams << " " << c.orientation;
    }
}

// The default layout of one merged C-scan opened as a window on the live acquisition with encoders: the layout's
// merged C-scan becomes the encoded one and draws each reached position's stripe with the first hole at its beams.
TEST_F(SampleEncodedLiveTest, theMergedCScanLayoutOpensAsAWindowThatDrawsTheHoleAtItsBeams)
{
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    int bucket = 0;
    int beams = 0;
    {
        Transaction guard;
        bucket = int(std::lround(config::SoundPath::of(scan()).bucketOfPath(hole.pathMm)));
        beams = int(scan().beamQty.get().value());
    }
    views::test::addTestGate(*open.file, QStringLiteral("G1"), bucket - 12, bucket + 12, 10.0, 0, false);
    HViewFrame frame;
    loadLayoutFrame(frame, QStringLiteral(":/default_view_layouts/1MERGEDCSCANH.xml"));
    auto* view = dynamic_cast<HMergedCScanEnc*>(frame.view());
    ASSERT_NE(view, nullptr) << "a merged C-scan of a live layout with encoders is the encoded one";
    {
        Transaction guard;
        view->model()->masterCursor.setValue(QStringLiteral("G1"));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const int positions = 6;
    const QImage picture = acquireInFrame(frame, positions);
    ASSERT_GT(picture.width(), 100);
    const QVector<int> firstPixels = pixelMapOf(*view);
    ASSERT_GT(firstPixels.size(), positions);
    const auto rowOfBeam = [&](int beam) { return int((beam + 0.5) / beams * picture.height()); };
    for (int k = 0; k < positions; ++k) {
        const int x = firstPixels[k];
        EXPECT_TRUE(loud(*view, picture.pixel(x, rowOfBeam(hole.beam)))) << "position " << k << " at " << x;
        EXPECT_FALSE(loud(*view, picture.pixel(x, rowOfBeam(1)))) << "position " << k << " at " << x;
    }
    for (int y = 0; y < picture.height(); y += 7)
        EXPECT_FALSE(loud(*view, picture.pixel(firstPixels[positions + 20], y))) << "a position not reached, row " << y;
}

// The default B-scan layout opened as a window on the live acquisition with encoders: its view is the encoded
// D-scan, titled so, and draws the master cursor's beam three pixels a position, the first hole a third down.
TEST_F(SampleEncodedLiveTest, theBScanLayoutOpensAsTheEncodedDScanWindowThatDrawsTheHoleAThirdDown)
{
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    HViewFrame frame;
    loadLayoutFrame(frame, QStringLiteral(":/default_view_layouts/1BV.xml"));
    auto* view = dynamic_cast<HDScanEncScrolling*>(frame.view());
    ASSERT_NE(view, nullptr) << "a B-scan of a live layout with encoders is the encoded D-scan";
    int bucket = 0;
    int buckets = 0;
    {
        Transaction guard;
        EXPECT_TRUE(view->model()->title.get().value().endsWith(QLatin1String("Encoded D-Scan View")))
            << view->model()->title.get().value().toStdString();
        bucket = int(std::lround(config::SoundPath::of(scan()).bucketOfPath(hole.pathMm)));
        buckets = int(scan().bucketsPerBeam.get().value());
        view->masterCursor()->point[0u]->calculateFromUTPos(bucket, hole.beam);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const int positions = 6;
    const QImage picture = acquireInFrame(frame, positions);
    ASSERT_GT(picture.width(), 3 * positions + 10);
    const int row = int((bucket + 0.5) / buckets * picture.height());
    for (int x = 0; x < 3 * positions; ++x) {
        bool echo = false;
        for (int y = row - 2; y <= row + 2; ++y)
            echo = echo || loud(*view, picture.pixel(x, y));
        EXPECT_TRUE(echo) << "column " << x;
    }
    for (int y : {row, picture.height() / 2})
        EXPECT_FALSE(loud(*view, picture.pixel(3 * positions + 6, y))) << "a position not reached, row " << y;
}

// The encoded thickness B-scan during the live acquisition: with G1 over the first hole on its beam as the data
// gate, the current line ("Red") joins the acquired positions at the hole's depth and stops at the last one.
TEST_F(SampleEncodedLiveTest, theThicknessLineJoinsTheAcquiredPositionsAtTheHolesDepth)
{
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    const QString g1 = QStringLiteral("G1");
    HThicknessBScanEnc view(QStringLiteral("encodedLive"), scanName, QString());
    int bucket = 0;
    {
        // The gate lies on the view's scan, so that its points find their samples on the hole's beam.
        Transaction guard;
        bucket = int(std::lround(config::SoundPath::of(scan()).bucketOfPath(hole.pathMm)));
        auto* gate = new session::Gate(&session().cursors, g1, -1, enums::CursorType::GATE, cursor::MoveProperties(),
                                       view.viewDataDims().viewName);
        gate->point[0u]->calculateFromUTPos(bucket - 12, hole.beam);
        gate->point[1u]->calculateFromUTPos(bucket + 12, hole.beam);
        gate->point[0u]->setAmplitude(10.0);
        view.model()->masterCursor.setValue(g1);
        view.model()->options.curLineColor.setValue(BaseType<QString>(QStringLiteral("Red")));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    view.reconnectGatesOptions();
    const int positions = 6;
    const QImage picture = acquire(view, positions);
    ASSERT_EQ(view.viewDataDims().samplesPerBeam, 256u);
    constexpr QRgb red = 0xFFFF3333u;
    // A position a column: the segments run from the first position's column to the last one's.
    const auto expectTheLineOverTheAcquiredPositions = [&](const QImage& shownPicture, const char* when) {
        const int holeRow = int(double(bucket) / 256 * shownPicture.height());
        EXPECT_NEAR(double(holeRow) / shownPicture.height(), 0.33, 0.02) << when;
        // Three rows of 120, as many in proportion on a taller picture.
        const int slack = 3 * shownPicture.height() / 120;
        const double columnsPerPosition = double(shownPicture.width()) / 301;
        const auto columnOf = [&](int k) { return int(columnsPerPosition * (k + 0.5)); };
        const auto redRowNear = [&](int x) {
            for (int y = holeRow - slack; y <= holeRow + slack; ++y)
                if (shownPicture.pixel(x, y) == red)
                    return y;
            return -1;
        };
        for (int x = columnOf(0); x <= columnOf(positions - 1); ++x)
            EXPECT_NE(redRowNear(x), -1) << when << ", column " << x;
        int redElsewhere = 0;
        const int lastColumn = columnOf(positions - 1) + 1;
        for (int y = 0; y < shownPicture.height(); ++y)
            for (int x = 0; x < shownPicture.width(); ++x)
                redElsewhere +=
                    shownPicture.pixel(x, y) == red && (std::abs(y - holeRow) > slack || x > lastColumn) ? 1 : 0;
        EXPECT_EQ(redElsewhere, 0) << when;
        // The beam's B-scan stands in the acquired columns above the line, the columns not reached are background.
        EXPECT_NE(shownPicture.pixel(columnOf(2), holeRow / 2), backgroundOf(view)) << when;
        EXPECT_EQ(shownPicture.pixel(lastColumn + 10, holeRow), backgroundOf(view)) << when;
    };
    expectTheLineOverTheAcquiredPositions(picture, "as acquired");

    // A new size lays the picture out again: what was acquired is drawn again, its lines with it.
    for (const QSize size : {QSize(602, 180), QSize(301, 120)}) {
        resizeTo(view, size);
        const auto expectResized = [&](const QImage& resized) {
            ASSERT_EQ(resized.size(), size);
            expectTheLineOverTheAcquiredPositions(resized, size.width() == 602 ? "wider" : "back");
        };
        expectResized(pictureWhen([&] { return shown.grabbed(); }, expectResized));
    }

    // Turned, the positions run down the rows and the line stands at a third of the width.
    turnTo(view, 2, QSize(120, 301));
    const auto expectTurned = [&](const QImage& turned) {
        ASSERT_EQ(turned.size(), QSize(301, 120));
        expectTheLineOverTheAcquiredPositions(turned, "turned");
    };
    expectTurned(pictureWhen([&] { return shown.grabbed().transformed(QTransform(0, 1, 1, 0, 0, 0)); }, expectTurned));
}

namespace {

// The live acquisition as a raster ("Scan and Index"): two index lines 10 mm apart, the probe played along the scan
// axis on each in turn.
class SampleRasterLiveTest : public SampleEncodedLiveTest
{
protected:
    void SetUp() override
    {
        SampleEncodedLiveTest::SetUp();
        Transaction guard;
        config::EncodersConfig& encoders = open.file->config().encoders();
        encoders.setup.setValue(config::EncoderSetupValue(enums::Encoder::Setup::SCAN_AND_INDEX_AXES));
        encoders.indexAxis.coverage.setValue(config::EncoderCoverageValue(enums::Encoder::Coverage::SPOTS));
        encoders.indexAxis.start.setValue(datatype::Position(0));
        encoders.indexAxis.step.setValue(datatype::Length(lineStepMm));
        encoders.indexAxis.distance.setValue(datatype::Length(lineStepMm));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    // Shows the view, plays and moves the probe over the first positions of each index line, each position
    // reached once the view drew it; then pauses.
    void acquireLines(HView& view, int positions, int width, int height)
    {
        view.updateParamSysCritical();
        view.updateParamSysRuntime();
        view.updatePalette();
        ASSERT_EQ(view.viewDataDims().positionCount[1], lines) << "the index lines of the raster";
        shown.show(view, *open.file, width, height);
        view.startView();
        views::test::DataViewShow::inThread(view, [] {});
        ASSERT_TRUE(liveSpin([&] { return session().device() && session().lastFrame().id() > 0; }, 15000));
        for (int line = 0; line < lines; ++line)
            for (int k = 0; k < positions && session().device(); ++k)
                moveOnLine(view, k, line);
        pause(view);
    }
    // Moves the probe to position k of that index line and waits until the view drew it there.
    void moveOnLine(HView& view, int k, int line)
    {
        const int scan = k * 1000;
        const int index = int(std::lround(line * lineStepMm * 1000));
        session().device()->setEncoderPositions(&scan, &index);
        EXPECT_TRUE(liveSpin(
            [&] {
                const session::Frame last = session().lastFrame();
                return !last.isNull() && last.rawFrame()->scanEncoder() == scan &&
                       last.rawFrame()->indexEncoder() == index;
            },
            10000))
            << "line " << line << " position " << k;
        EXPECT_TRUE(liveSpin(
            [&] {
                bool drawn = false;
                views::test::DataViewShow::inThread(view, [&] {
                    const ExtendedProperties* ext = view.viewState().extendedProperties;
                    const int held = view.viewDataDims().positionCount[0] * line + k;
                    drawn = ext && held < ext->acquiredPositions.size() && ext->acquiredPositions[held] != 0;
                });
                return drawn && view.viewDataDims().encoderAxes[0].position == double(k) &&
                       view.viewDataDims().encoderAxes[1].position == line * lineStepMm;
            },
            10000))
            << "line " << line << " position " << k;
    }
    // The loud pixels of a band of rows (columns when turned) over the first positions' pixels.
    static int loudIn(HView& view, const QImage& picture, bool turned, int from, int to, int along)
    {
        int count = 0;
        for (int a = 0; a < along; ++a)
            for (int r = from; r < to; ++r)
                count += loud(view, turned ? picture.pixel(r, a) : picture.pixel(a, r)) ? 1 : 0;
        return count;
    }
    static constexpr int lines = 2;
    static constexpr double lineStepMm = 10.0;
};

} // namespace

// Every acquired index line keeps its band: line 0's hole is still drawn after line 1 was scanned, after a resize
// and after a turn, each line in its own half of the picture, the positions not reached on the background.
TEST_F(SampleRasterLiveTest, theMergedCScanKeepsEveryIndexLinesBandThroughAResizeAndATurn)
{
    const QString g1 = QStringLiteral("G1");
    gateOnTheFirstHole(g1);
    HMergedCScanEnc view(QStringLiteral("encodedLive"), scanName, g1);
    const int positions = 6;
    acquireLines(view, positions, 301, 240);
    const auto expectBothBands = [&](const QImage& picture, bool turned) {
        const int across = turned ? picture.width() : picture.height();
        const int band = across / lines;
        const QVector<int> starts = pixelMapOf(view);
        ASSERT_GT(starts.size(), positions + 20);
        const int along = starts[positions];
        for (int line = 0; line < lines; ++line) {
            EXPECT_GT(loudIn(view, picture, turned, line * band, (line + 1) * band, along), positions)
                << picture.width() << "x" << picture.height() << ": the hole in line " << line << "'s band";
            // A position not reached: the background in both bands.
            const int x = starts[positions + 20];
            for (int r = line * band; r < (line + 1) * band; r += 5)
                EXPECT_EQ((turned ? picture.pixel(r, x) : picture.pixel(x, r)) | 0xFF000000u, backgroundOf(view))
                    << picture.width() << "x" << picture.height() << " line " << line << " row " << r;
        }
    };
    const QImage acquired = shown.grabbed();
    ASSERT_EQ(acquired.size(), QSize(301, 240));
    expectBothBands(acquired, false);
    for (const QSize size : {QSize(602, 300), acquired.size()}) {
        resizeTo(view, size);
        const auto expectResized = [&](const QImage& resized) {
            ASSERT_EQ(resized.size(), size);
            expectBothBands(resized, false);
            if (size == acquired.size())
                EXPECT_TRUE(resized == acquired)
                    << "back at the first size, pixel for pixel: " << differences(resized, acquired);
        };
        expectResized(pictureWhen([&] { return shown.grabbed(); }, expectResized));
    }
    turnTo(view, 2, QSize(240, 301));
    const auto expectTurned = [&](const QImage& turned) {
        ASSERT_EQ(turned.size(), QSize(240, 301));
        expectBothBands(turned, true);
    };
    expectTurned(pictureWhen([&] { return shown.grabbed(); }, expectTurned));
}

// A click on the hole's rows in line 1's band puts the cursor on line 1 (its index position) and on the beam the
// picture shows there, and draws it in that band; a click back in line 0's band brings it back to line 0.
TEST_F(SampleRasterLiveTest, aClickOnAnIndexLinesBandReadsThatLineAndBeamAndIsDrawnThere)
{
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    const QString g1 = QStringLiteral("G1");
    gateOnTheFirstHole(g1);
    HMergedCScanEnc view(QStringLiteral("encodedLive"), scanName, g1);
    const int positions = 6;
    acquireLines(view, positions, 301, 480);
    const QImage picture = shown.grabbed();
    const int band = picture.height() / lines;
    const int beams = view.viewDataDims().beamCount;
    ASSERT_GT(beams, 10);
    const QString name = view.addCartesianCursor(-1);
    HViewCursor* cursor = sampletest::cursorNamed(view, name);
    ASSERT_TRUE(cursor);
    for (const int line : {1, 0}) {
        SCOPED_TRACE(line);
        // The loud rows of line's band in the first position's column: the hole's echo.
        QVector<int> loudRows;
        for (int y = line * band; y < (line + 1) * band; ++y)
            if (loud(view, picture.pixel(1, y)))
                loudRows.append(y);
        ASSERT_FALSE(loudRows.isEmpty());
        const int clicked = loudRows[loudRows.size() / 2];
        cursor->Maximize(1, clicked);
        {
            Transaction guard;
            const session::CursorPos* point = session().cursorByName(name)->point[0u];
            EXPECT_DOUBLE_EQ(point->indexEncoder(), line * lineStepMm) << "the clicked band's index line";
            EXPECT_NEAR(point->focalLaw(), hole.beam, 3) << "on the hole's echo";
        }
        const QPoint at = sampletest::drawnAt(*cursor, *open.file, name);
        EXPECT_GE(at.y(), line * band) << "drawn in the clicked line's band";
        EXPECT_LT(at.y(), (line + 1) * band) << "drawn in the clicked line's band";
        // A beam holds band / beams rows of its band, the cursor drawn at their middle.
        EXPECT_LE(std::abs(at.y() - clicked), double(band) / beams / 2 + 1) << "drawn on the clicked row's beam";
    }
}

// The cursor of a click on a live picture stands where the click was along the scan, as on the encoded C-scan: its
// column comes from the scan position the click gave it (a live point has no frame of its own).
TEST_F(SampleRasterLiveTest, aClickOnTheLiveMergedCScanDrawsTheCursorAtTheClickedColumn)
{
    const QString g1 = QStringLiteral("G1");
    gateOnTheFirstHole(g1);
    HMergedCScanEnc view(QStringLiteral("encodedLive"), scanName, g1);
    const int positions = 6;
    acquireLines(view, positions, 602, 240);
    const QImage picture = shown.grabbed();
    const int band = picture.height() / lines;
    const QString name = view.addCartesianCursor(-1);
    HViewCursor* cursor = sampletest::cursorNamed(view, name);
    ASSERT_TRUE(cursor);
    const QVector<int> starts = pixelMapOf(view);
    ASSERT_GT(starts.size(), positions);
    for (const int line : {1, 0}) {
        for (const int k : {4, 2}) {
            SCOPED_TRACE(QStringLiteral("line %1, position %2").arg(line).arg(k).toStdString());
            const int x = starts[k] + 1;
            QVector<int> loudRows;
            for (int y = line * band; y < (line + 1) * band; ++y)
                if (loud(view, picture.pixel(x, y)))
                    loudRows.append(y);
            ASSERT_FALSE(loudRows.isEmpty()) << "the hole's echo at that position";
            cursor->Maximize(x, loudRows[loudRows.size() / 2]);
            const QPoint at = sampletest::drawnAt(*cursor, *open.file, name);
            EXPECT_GE(at.x(), starts[k] - 1) << "drawn on the clicked position's column, from " << starts[k];
            EXPECT_LE(at.x(), starts[k + 1]) << "drawn on the clicked position's column, to " << starts[k + 1] - 1;
            EXPECT_GE(at.y(), line * band) << "in the clicked line's band";
            EXPECT_LT(at.y(), (line + 1) * band) << "in the clicked line's band";
        }
    }
}

// In Scroll mode at widths the three-pixel slots do not divide, the painter, the ruler and a cursor agree: a cursor
// on 200 mm, and one on the axis's last position, is drawn on the stripe the painter put there, and the ruler reads
// that position at the cursor's pixel.
TEST_F(SampleEncodedLiveTest, inScrollModeTheStripeTheRulerAndACursorAgreeAtEveryWidth)
{
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    HDScanEncScrolling view(QStringLiteral("encodedLive"), scanName, QString());
    int bucket = 0;
    int buckets = 0;
    {
        Transaction guard;
        bucket = int(std::lround(config::SoundPath::of(scan()).bucketOfPath(hole.pathMm)));
        buckets = int(scan().bucketsPerBeam.get().value());
        view.masterCursor()->point[0u]->calculateFromUTPos(bucket, hole.beam);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    acquire(view, 1, 599, 150);
    const QString name = view.addCartesianCursor(-1);
    HViewCursor* cursor = sampletest::cursorNamed(view, name);
    ASSERT_TRUE(cursor);
    session::test::setUserState(*open.file, enums::UserState::PLAY);
    for (const int at : {200, 300}) {
        SCOPED_TRACE(at);
        moveTo(view, at);
        pause(view);
        {
            Transaction guard;
            session::Cursor* placed = session().cursorByName(name);
            placed->point[0u]->calculateFromUTPos(bucket, hole.beam);
            placed->point[0u]->setScanFrame(at);
            placed->wasPositioned.storeDirectly(true);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        for (int width = 599; width <= 605; ++width) {
            SCOPED_TRACE(width);
            resizeTo(view, QSize(width, 150));
            const int row = int((bucket + 0.5) / buckets * 150);
            // The stripe of the probe's position: the last run of loud columns at the hole's row (the probe's is
            // the rightmost position acquired).
            const auto stripeOf = [&](const QImage& picture) {
                QPair<int, int> run(-1, -1);
                bool before = false;
                for (int x = 0; x < picture.width(); ++x) {
                    bool echo = false;
                    for (int y = row - 2; y <= row + 2; ++y)
                        echo = echo || loud(view, picture.pixel(x, y));
                    if (echo && !before)
                        run = {x, x};
                    else if (echo)
                        run.second = x;
                    before = echo;
                }
                return run;
            };
            // The cursor's lines hide the stripe under them: the picture without it.
            sampletest::hideCursors(view);
            const QImage picture = pictureWhen([&] { return shown.grabbed(); },
                                               [&](const QImage& p) {
                                                   ASSERT_EQ(p.width(), width);
                                                   ASSERT_GE(stripeOf(p).first, 0);
                                               });
            const QPair<int, int> stripe = stripeOf(picture);
            ASSERT_GE(stripe.first, 0) << "the probe's stripe is drawn";
            const QPoint drawn = sampletest::drawnAt(*cursor, *open.file, name);
            EXPECT_GE(drawn.x(), stripe.first) << "the stripe from " << stripe.first << " to " << stripe.second;
            EXPECT_LE(drawn.x(), stripe.second) << "the stripe from " << stripe.first << " to " << stripe.second;
            EXPECT_LT(drawn.x(), width) << "on the picture";
            float start = 0;
            float end = 0;
            view.axisLimits(true, start, end);
            const double read = start + (end - start) * (drawn.x() + 0.5) / width;
            EXPECT_NEAR(read, at, 0.5) << "the ruler at the cursor's pixel, from " << start << " to " << end;
        }
        session::test::setUserState(*open.file, enums::UserState::PLAY);
    }
}

// In Scroll mode at a width of three-pixel slots and one pixel more, that pixel belongs to the axis's last position
// only: once the probe went back from the axis's end, the column there shows no echo of the window it came from.
TEST_F(SampleEncodedLiveTest, inScrollModeAMoveBackFromTheAxisEndLeavesNoStaleColumnAtTheRightEdge)
{
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    HDScanEncScrolling view(QStringLiteral("encodedLive"), scanName, QString());
    int bucket = 0;
    int buckets = 0;
    {
        Transaction guard;
        bucket = int(std::lround(config::SoundPath::of(scan()).bucketOfPath(hole.pathMm)));
        buckets = int(scan().bucketsPerBeam.get().value());
        view.masterCursor()->point[0u]->calculateFromUTPos(bucket, hole.beam);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    const int width = 601;
    acquire(view, 1, width, 150);
    ASSERT_EQ(view.viewState().extendedProperties->visiblePositions, 200);
    session::test::setUserState(*open.file, enums::UserState::PLAY);
    const int row = int((bucket + 0.5) / buckets * 150);
    const auto echoAt = [&](const QImage& picture, int x) {
        for (int y = row - 2; y <= row + 2; ++y)
            if (loud(view, picture.pixel(x, y)))
                return true;
        return false;
    };
    // On the way to the end the probe passes 200 mm, which the end window's last pixel then shows.
    for (const int at : {200, 300}) {
        moveTo(view, at);
    }
    pause(view);
    const QImage atTheEnd = shown.grabbed();
    ASSERT_EQ(atTheEnd.width(), width);
    ASSERT_TRUE(echoAt(atTheEnd, width - 1)) << "the axis's last position reaches the edge";
    session::test::setUserState(*open.file, enums::UserState::PLAY);
    moveTo(view, 120);
    pause(view);
    const QImage back =
        pictureWhen([&] { return shown.grabbed(); }, [&](const QImage& p) { ASSERT_TRUE(echoAt(p, 120 * 3 + 1)); });
    ASSERT_TRUE(echoAt(back, 120 * 3 + 1)) << "the probe's stripe in its slot";
    for (int x = 121 * 3; x < width; ++x)
        EXPECT_FALSE(echoAt(back, x)) << "column " << x << ": no position past the probe's was acquired here";
    EXPECT_EQ(back.pixel(width - 1, 10) | 0xFF000000u, backgroundOf(view));
}
