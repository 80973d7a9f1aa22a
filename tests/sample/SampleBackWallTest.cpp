// The sample's set-up on a plate thin enough for its beams to reach the back wall: the sectorial view draws each
// beam straight over its whole sound path, past the wall too, and a cursor put on a sample drawn there stands
// where it is drawn and reads that sample; its true depth is the depth folded back into the plate.
#include "views/class/hslscan/HSLScan.h"

#include "config/Config.h"
#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "config/part/Part.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/scan/SoundPath.h"
#include "param/Transaction.h"
#include "ptwutils/lib/MessagePresenter.h"
#include "ptwutils/lib/MessageQueue.h"
#include "sample/SampleLiveKit.h"
#include "sample/SampleMaker.h"
#include "sample/SampleViewKit.h"
#include "sample/SwallowedMessages.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/SessionTestKit.h"
#include "views/class/hslscan/SectorialScanView.h"
#include "views/draw/HViewCursor.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace zor;
using param::Transaction;

namespace {

constexpr double thinPlateMm = 6.0;

// The depth of a point of a plate's beam straight below the surface, folded at the plate's walls.
double foldedIntoThePlate(double depth, double thickness)
{
    const double leg = std::fmod(depth, 2 * thickness);
    return leg <= thickness ? leg : 2 * thickness - leg;
}

class SampleBackWallTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        sample::SampleMaker::Setup setup = sample::SampleMaker::plateSetup();
        const auto plate = setup.configure;
        setup.configure = [plate](config::Config& config) {
            plate(config);
            Transaction guard;
            config.part().thickness.setValue(datatype::Length(thinPlateMm));
            sample::SampleMaker::commitOrThrow(guard, QStringLiteral("thin plate"));
        };
        // What earlier tests posted and nobody showed goes now: the recording would take it for its own failure.
        {
            sampletest::SwallowedMessages swallowed;
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        sample::SampleMaker maker(folder->path(), QStringLiteral("thin"), setup);
        try {
            maker.make();
            dataPath = maker.dataPath();
        } catch (const zor::Exception& e) {
            failure = e.message();
        }
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        open.file->load(dataPath, true);
        frame = sampletest::playingFrame(*open.file, 0, 640, 480);
        ASSERT_NE(frame, nullptr);
        view = dynamic_cast<view::HSLScan*>(frame->view());
        ASSERT_NE(view, nullptr);
        beams = view->viewDataDims().beamCount;
        samples = int(view->viewDataDims().samplesPerBeam);
        ASSERT_EQ(beams, 31);
        ASSERT_TRUE(sample::test::liveSpin(
            [&] {
                drawn = view->samplesCopy();
                return drawn.size() == beams * samples && drawn.count(0) != drawn.size();
            },
            20000))
            << "no frame was drawn";
    }
    void TearDown() override
    {
        frame.reset();
        Transaction guard;
        while (!session().cursors.children().isEmpty())
            session().cursors.removeChild();
    }

    session::Session& session() const { return session::test::sessionOf(*open.file); }
    config::Scan& scan() const { return *static_cast<config::Scan*>(open.file->config().scans().children().first()); }
    int bucketOf(double pathMm) const
    {
        Transaction guard;
        return int(std::lround(config::SoundPath::of(scan()).bucketOfPath(pathMm)));
    }
    // Where the picture draws a sample, in the scan's plane (x, depth).
    QPointF drawnPlace(int beam, int sample) const
    {
        Transaction guard;
        return scan().samplePoints.get().at(beam * int(scan().bucketsPerBeam.get().value()) + sample);
    }
    // A new angular cursor of the view, drawn by its view cursor.
    session::Cursor* addAngularCursor()
    {
        const QString name = view->addAngularCursor(-1);
        viewCursor = sampletest::cursorNamed(*view, name);
        Transaction guard;
        return viewCursor ? session().cursorByName(name) : nullptr;
    }
    // Where the view draws a position.
    QPoint pixelOf(session::CursorPos* point)
    {
        QPoint at(-1, -1);
        Transaction guard;
        viewCursor->pixelOfPosition(point, at.rx(), at.ry());
        return at;
    }
    QPoint inFrame(const QPoint& onViewport) const
    {
        return view->graphicsView()->viewport()->mapTo(frame.get(), onViewport);
    }

    static QTemporaryDir* folder;
    static QString dataPath;
    static QString failure;

    const config::test::OpenFile open{QStringLiteral("thinPlate"), QString()};
    std::unique_ptr<HViewFrame> frame;
    view::HSLScan* view = nullptr;
    HViewCursor* viewCursor = nullptr;
    int beams = 0;
    int samples = 0;
    QVector<qint16> drawn;
};

QTemporaryDir* SampleBackWallTest::folder = nullptr;
QString SampleBackWallTest::dataPath;
QString SampleBackWallTest::failure;

} // namespace

// Before the wall, one and two legs past it: the point of a beam and sample is where the picture draws that sample
// and drawn there; its depth reads the drawn depth, its true depth the depth in the plate; the drawn place taken
// back is that beam and sample again, inside the scan area.
TEST_F(SampleBackWallTest, aBeamPointPastTheBackWallStandsWhereThePictureDrawsItsSample)
{
    double bucketMm = 0.0;
    double stop = 0.0;
    {
        Transaction guard;
        bucketMm = config::SoundPath::of(scan()).perBucket();
        stop = scan().stopPath.get().value();
    }
    // Beam 0 (40 degrees) meets the wall at about 8 mm of sound path and again at 16 mm.
    ASSERT_GT(stop, 2 * thinPlateMm / std::cos(40.0 * M_PI / 180.0) + 1.0) << "the beams must reach the wall twice";
    session::Cursor* cursor = addAngularCursor();
    ASSERT_NE(cursor, nullptr);
    session::CursorPos* point = cursor->point[0u];
    const struct
    {
        int beam;
        double path;
    } cases[] = {{0, 6.0}, {0, 17.0}, {0, stop - 1.0}, {6, 14.0}, {15, stop - 1.0}, {30, stop - 1.0}};
    int pastTheWall = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "beam " << c.beam << " path " << c.path);
        const int sample = bucketOf(c.path);
        const QPointF drawnAt = drawnPlace(c.beam, sample);
        pastTheWall += drawnAt.y() > thinPlateMm ? 1 : 0;
        {
            Transaction guard;
            point->calculateFromUTPos(sample, c.beam);
            ASSERT_TRUE(point->isPositionValid());
            EXPECT_NEAR(point->scanCoordinate(0), drawnAt.x(), bucketMm);
            EXPECT_NEAR(point->scanCoordinate(2), drawnAt.y(), bucketMm);
            EXPECT_NEAR(point->trueDepthValue.get().value(), foldedIntoThePlate(point->scanCoordinate(2), thinPlateMm),
                        1e-3);
        }
        // The picture spaces a beam's samples evenly from its first to its last, the cursors by the digitiser's
        // step: towards the end of the beam they part by up to a sample.
        const QPoint pixel = view->pixelOfSample(c.beam, sample);
        const int aSample = (view->pixelOfSample(c.beam, sample - 1) - pixel).manhattanLength();
        const QPoint cursorPixel = pixelOf(point);
        EXPECT_LE((cursorPixel - pixel).manhattanLength(), aSample + 1)
            << "cursor at " << cursorPixel.x() << "," << cursorPixel.y() << ", sample at " << pixel.x() << ","
            << pixel.y();
        Transaction guard;
        point->calculateFromPhysPos(drawnAt.x(), 0.0, drawnAt.y());
        EXPECT_EQ(point->focalLaw(), c.beam);
        EXPECT_NEAR(point->sample(), sample, 1);
        EXPECT_TRUE(point->isInScanArea.get().value());
    }
    EXPECT_GE(pastTheWall, 4);
}

// The second hole's echo (beam 6 at 14 mm) is drawn past the 6 mm wall. The angular cursor dragged onto it lands
// under the pointer, on that beam and sample, inside the scan area, and reads the sample drawn there.
TEST_F(SampleBackWallTest, anAngularCursorDraggedOntoAnEchoDrawnPastTheBackWallLandsUnderThePointerAndReadsIt)
{
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().at(1);
    const int holeSample = bucketOf(hole.pathMm);
    ASSERT_GT(drawnPlace(hole.beam, holeSample).y(), thinPlateMm + 0.5);
    const auto drawnAmplitude = [&](int beam, int sample) {
        return double(drawn.at(beam * samples + sample)) * 200.0 / 32752.0;
    };
    ASSERT_GT(drawnAmplitude(hole.beam, holeSample), 50.0) << "the recording holds the hole's echo past the wall";

    session::Cursor* cursor = addAngularCursor();
    ASSERT_NE(cursor, nullptr);
    // The drag starts on the first hole's echo, before the wall.
    const sample::SampleMaker::Hole start = sample::SampleMaker::holes().at(0);
    {
        Transaction guard;
        cursor->point[0u]->calculateFromUTPos(bucketOf(start.pathMm), start.beam);
        cursor->wasPositioned.storeDirectly(true);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    frame->resize(frame->width() + 1, frame->height());
    QCoreApplication::processEvents();
    view->applyPendingResize();
    QCoreApplication::processEvents();
    const QPoint from = pixelOf(cursor->point[0u]);
    const QPoint to = view->pixelOfSample(hole.beam, holeSample);
    ASSERT_GT((to - from).manhattanLength(), 20);

    QWindow* window = frame->windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::mouseMove(window, inFrame(from));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, inFrame(from));
    const int steps = 8;
    for (int k = 1; k <= steps; ++k)
        QTest::mouseMove(window, inFrame(from + (to - from) * k / steps));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, inFrame(to));
    QCoreApplication::processEvents();

    int law = -1;
    int sample = -1;
    {
        Transaction guard;
        law = cursor->point[0u]->focalLaw();
        sample = cursor->point[0u]->sample();
        EXPECT_TRUE(cursor->point[0u]->isInScanArea.get().value());
    }
    EXPECT_EQ(law, hole.beam);
    EXPECT_NEAR(sample, holeSample, 1);
    ASSERT_TRUE(law >= 0 && law < beams && sample >= 0 && sample < samples);
    // The angular cursor is drawn at the beam and sample it reads: under the pointer.
    const QPoint landed = view->pixelOfSample(law, sample);
    EXPECT_LE((landed - to).manhattanLength(), 2) << "the cursor is drawn at " << landed.x() << "," << landed.y()
                                                  << ", the pointer was at " << to.x() << "," << to.y();
    const double expected = drawnAmplitude(law, sample);
    double read = -1.0;
    sample::test::liveSpin(
        [&] {
            Transaction guard;
            read = cursor->peak.amplitude();
            return std::abs(read - expected) < 1e-6;
        },
        10000);
    EXPECT_NEAR(read, expected, 1e-6);
}
