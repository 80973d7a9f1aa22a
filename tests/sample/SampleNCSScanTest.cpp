// The non-corrected sectorial view on the data file the build recorded: the master cursor's frame, beams along one
// image axis and samples along the other, where the sample's holes lie on their beams at their sound paths.
#include "views/class/HNCSScan.h"

#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/scan/SoundPath.h"
#include "datasource/reader/ReaderSettings.h"
#include "layout/doc/StViewInfo.h"
#include "param/Transaction.h"
#include "sample/SampleMaker.h"
#include "sample/SampleViewKit.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/SessionTestKit.h"
#include "session/view/View2dData.h"
#include "views/class/DataViewKit.h"
#include "views/class/HViewFrame.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/HViewCursor.h"

#include <QCoreApplication>
#include <QDomNode>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace zor;

namespace {

// The reader's settings as the view fills them.
class ReadNCSScan : public HNCSScan
{
public:
    using HNCSScan::HNCSScan;
    datasource::ReaderSettings reader()
    {
        param::Transaction guard;
        datasource::ReaderSettings settings;
        fillReaderSettings(guard, settings);
        return settings;
    }
};

class SampleNCSScanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(sampletest::recordedSample()));
        open.file->load(sampletest::recordedSample(), true);
        frame = sampletest::playingFrame(*open.file, 17, 560, 420);
        ASSERT_NE(frame, nullptr);
        view = dynamic_cast<HNCSScan*>(frame->view());
        ASSERT_NE(view, nullptr);
        view->updatePalette();
        sampletest::hideCursors(*view);
    }

    QImage picture() const { return view->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The picture once drawn and settled: the same twice a while apart, and not blank.
    QImage settled()
    {
        QElapsedTimer timer;
        timer.start();
        QImage before = picture();
        while (timer.elapsed() < 20000) {
            QCoreApplication::processEvents();
            QThread::msleep(60);
            QCoreApplication::processEvents();
            const QImage now = picture();
            if (now == before && strongCount(now) > 0)
                return now;
            before = now;
        }
        return before;
    }
    int entryAt(const QImage& image, int x, int y) const
    {
        const QVector<QRgb>& table = view->viewState().colorTable;
        const QRgb p = image.pixel(x, y) | 0xFF000000u;
        for (int i = 0; i < nodataColorIndex; ++i)
            if ((table[i] | 0xFF000000u) == p)
                return i;
        return -1;
    }
    // How far from silence the pixel's colour lies (entry 4095 is 0).
    int strengthAt(const QImage& image, int x, int y) const { return std::abs(entryAt(image, x, y) - 4095); }
    int strongCount(const QImage& image) const
    {
        int n = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                n += strengthAt(image, x, y) > 1000 ? 1 : 0;
        return n;
    }
    // The fraction of the sample window at which a sound path lies.
    double pathFraction(double pathMm) const
    {
        param::Transaction guard;
        auto* scan = static_cast<config::Scan*>(open.file->config().scans().children().first());
        return config::SoundPath::of(*scan).bucketOfPath(pathMm) / view->viewDataDims().samplesPerBeam;
    }
    // The loudest strength in a small square round a pixel.
    int loudestNear(const QImage& image, int x, int y, int r = 2) const
    {
        int loudest = -1;
        for (int j = std::max(0, y - r); j <= std::min(image.height() - 1, y + r); ++j)
            for (int i = std::max(0, x - r); i <= std::min(image.width() - 1, x + r); ++i)
                loudest = std::max(loudest, strengthAt(image, i, j));
        return loudest;
    }

    const config::test::OpenFile open{QStringLiteral("ncsSample"), QString()};
    const views::test::GreyFallbackPalette grey;
    std::unique_ptr<HViewFrame> frame;
    HNCSScan* view = nullptr;
};

} // namespace

TEST_F(SampleNCSScanTest, theFactoryMakesTheNonCorrectedViewTitledSo)
{
    param::Transaction guard;
    auto* model = view->model();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->title.get().value().endsWith(QStringLiteral(" | Non-Corrected View")))
        << model->title.get().value().toStdString();
    EXPECT_EQ(view->viewType(), 17);
    EXPECT_EQ(view->viewDataDims().beamCount, 31);
}

// Orientation 0 puts a row band per beam and the sound path across; 2 exchanges them. Each hole is bright on its
// beam at its path, and its path on another beam far from it is weak.
TEST_F(SampleNCSScanTest, eachHoleIsBrightOnItsBeamAtItsPathInBothOrientations)
{
    const QList<sample::SampleMaker::Hole> holes = sample::SampleMaker::holes();
    ASSERT_EQ(holes.size(), 2);
    EXPECT_NEAR(pathFraction(holes[0].pathMm), 0.33, 0.02);
    EXPECT_NEAR(pathFraction(holes[1].pathMm), 0.58, 0.02);
    for (int orientation : {0, 2}) {
        {
            param::Transaction guard;
            view->model()->options.orientation.setValue(
                session::ViewOptions2dData::OrientationValue(enums::viewoptions::Orientation::E(orientation)));
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        QCoreApplication::processEvents();
        view->applyPendingResize();
        ASSERT_EQ(view->orientation(), orientation);
        view->updateViewThreadSettings();
        const QImage shown = settled();
        const int beams = view->viewDataDims().beamCount;
        const bool turned = orientation == 2;
        // The sound path runs along the samples, the focal laws (each half a law either side) across.
        float pathStart = 0, pathEnd = 0, lawStart = 0, lawEnd = 0;
        view->axisLimits(!turned, pathStart, pathEnd);
        view->axisLimits(turned, lawStart, lawEnd);
        EXPECT_FLOAT_EQ(pathStart, view->viewDataDims().pathStart) << orientation;
        EXPECT_FLOAT_EQ(pathEnd, view->viewDataDims().pathEnd) << orientation;
        EXPECT_FLOAT_EQ(lawStart, -0.5f) << orientation;
        EXPECT_FLOAT_EQ(lawEnd, beams - 0.5f) << orientation;
        const int across = turned ? shown.width() : shown.height();
        const int along = turned ? shown.height() : shown.width();
        for (const sample::SampleMaker::Hole& hole : holes) {
            const int s = int(pathFraction(hole.pathMm) * along);
            const int b = int((hole.beam + 0.5) * across / beams);
            const int farBeam = int(((hole.beam + 12) % beams + 0.5) * across / beams);
            const auto at = [&](int sample, int beam) {
                return turned ? loudestNear(shown, beam, sample) : loudestNear(shown, sample, beam);
            };
            EXPECT_GT(at(s, b), 1000) << "orientation " << orientation << " beam " << hole.beam;
            EXPECT_LT(at(s, farBeam), 600) << "orientation " << orientation << " beam " << hole.beam;
            // Along the hole's beam, far from its path, the plate is quiet.
            EXPECT_LT(at(std::min(along - 3, s + along / 6), b), 600) << "orientation " << orientation;
        }
    }
}

// A recording's frame is the master cursor's: its index frame times the frames of an index line, plus its scan
// frame.
TEST_F(SampleNCSScanTest, theReaderTakesTheMasterCursorsFrame)
{
    QString master;
    QString scanName;
    {
        param::Transaction guard;
        session::Cursor* cursor = view->masterCursor();
        ASSERT_NE(cursor, nullptr);
        cursor->point[0u]->setScanFrame(150);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
        master = cursor->objectName();
        scanName = view->scanId();
    }
    ReadNCSScan reading(open.file->objectName(), scanName, master);
    reading.updateAll();
    const datasource::ReaderSettings settings = reading.reader();
    ASSERT_EQ(settings.frameIds.size(), 1);
    EXPECT_EQ(settings.frameIds.first(), 150u);
}

// A layout's "hyperbolic" entry on a view that is not a TOFD view adds nothing.
TEST_F(SampleNCSScanTest, aHyperbolicEntryAddsNoCursorHere)
{
    const int before = view->cursorManager().count();
    EXPECT_TRUE(view->addCursorOfType(enums::CursorType::HYPERBOLIC, QDomNode(), -1).isEmpty());
    EXPECT_EQ(view->cursorManager().count(), before);
}
