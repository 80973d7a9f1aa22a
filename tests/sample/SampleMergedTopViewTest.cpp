// The merged top view on the data file the build recorded: a box round the first hole as its master gate, the hole
// a band at its place across the box along the whole scan.
#include "views/class/merged/HMergedTopView.h"

#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/scan/SoundPath.h"
#include "param/Breaker.h"
#include "param/Transaction.h"
#include "sample/SampleMaker.h"
#include "sample/SampleViewKit.h"
#include "session/Box.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/SessionTestKit.h"
#include "session/view/View2dData.h"
#include "views/class/DataViewKit.h"
#include "views/draw/Colouring16Bits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace zor;

namespace {

class SampleMergedTopViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(sampletest::recordedSample()));
        open.file->load(sampletest::recordedSample(), true);
        frame = sampletest::playingFrame(*open.file, 37, 500, 400);
        ASSERT_NE(frame, nullptr);
        view = dynamic_cast<HMergedTopView*>(frame->view());
        ASSERT_NE(view, nullptr);
        view->updatePalette();
    }

    // A box 16 mm wide and 6 mm deep round the first hole, at that level, as the view's master gate.
    void boxRoundTheFirstHole(HView& owner, double level)
    {
        box = sampletest::boxRoundTheFirstHole(*open.file, owner, level, &holeX);
        ASSERT_NE(box, nullptr);
    }
    config::Scan& scan() const { return *static_cast<config::Scan*>(open.file->config().scans().children().first()); }
    QImage picture() const
    {
        sampletest::hideCursors(*view);
        return view->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Far from silence (entry 4095) in the view's colours, whichever side of the table the colour is found on.
    bool strong(QRgb pixel) const
    {
        if (entries.isEmpty()) {
            const QVector<QRgb>& table = view->viewState().colorTable;
            for (int i = nodataColorIndex - 1; i >= 0; --i)
                entries[table[i] | 0xFF000000u] = i;
        }
        const auto found = entries.constFind(pixel | 0xFF000000u);
        return found != entries.constEnd() && std::abs(*found - 4095) > 1200;
    }
    // The row (the index direction runs down the picture) with the most strong pixels and how many it has.
    QPair<int, int> bandOf(const QImage& image) const
    {
        QPair<int, int> best{-1, 0};
        for (int y = 0; y < image.height(); ++y) {
            int n = 0;
            for (int x = 0; x < image.width(); ++x)
                n += strong(image.pixel(x, y)) ? 1 : 0;
            if (n > best.second)
                best = {y, n};
        }
        return best;
    }

    const config::test::OpenFile open{QStringLiteral("mergedTopSample"), QString()};
    const views::test::GreyFallbackPalette grey;
    std::unique_ptr<HViewFrame> frame;
    HMergedTopView* view = nullptr;
    session::Box* box = nullptr;
    mutable QHash<QRgb, int> entries;
    double holeX = 0.0;
};

} // namespace

TEST_F(SampleMergedTopViewTest, theHoleIsABandAtItsPlaceAcrossTheBoxAlongTheWholeScan)
{
    boxRoundTheFirstHole(*view, 5.0);
    view->updateViewThreadSettings();
    QImage shown;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000) {
        QCoreApplication::processEvents();
        QThread::msleep(150);
        shown = picture();
        if (bandOf(shown).second > shown.width() * 19 / 20)
            break;
    }
    // The stripes are the data's, as many in a smaller picture: the index map scales them to the pixels.
    const int stripes = view->zoneResolution();
    EXPECT_GT(stripes, 1);
    const QPair<int, int> band = bandOf(shown);
    EXPECT_GT(band.second, shown.width() * 19 / 20) << "the band runs along the whole scan";
    // The rows the box's stripes fill: the hole stands in the middle of the box, so the band in the middle of them.
    int filled = 0;
    for (int y = 0; y < shown.height(); ++y)
        filled += shown.pixel(shown.width() / 2, y) != shown.pixel(shown.width() / 2, shown.height() - 1) ? 1 : 0;
    ASSERT_GT(filled, 20);
    EXPECT_NEAR(double(band.first) / filled, 0.5, 0.04);
    // Away from the band the box is weak.
    for (int y : {band.first - 25, band.first + 25}) {
        int n = 0;
        for (int x = 0; x < shown.width(); ++x)
            n += strong(shown.pixel(x, y)) ? 1 : 0;
        EXPECT_EQ(n, 0) << y;
    }
    frame->resize(frame->width() * 3 / 5, frame->height() * 3 / 5);
    const QSize before = shown.size();
    timer.restart();
    while (timer.elapsed() < 20000) {
        QCoreApplication::processEvents();
        QThread::msleep(150);
        shown = picture();
        if (shown.size() != before && view->viewState().imageHeight == shown.height() &&
            bandOf(shown).second > shown.width() * 19 / 20)
            break;
    }
    ASSERT_NE(shown.size(), before) << "the picture took another size";
    EXPECT_GT(bandOf(shown).second, shown.width() * 19 / 20) << "the band in the smaller picture";
    EXPECT_EQ(view->zoneResolution(), stripes) << "stripes in a picture " << shown.height() << " rows high";
}

// The level of the master gate becomes the raw threshold, rounded half up.
TEST_F(SampleMergedTopViewTest, theGatesLevelIsTheRawThresholdRoundedHalfUp)
{
    boxRoundTheFirstHole(*view, 50.0);
    const struct
    {
        double percent;
        int raw;
    } levels[] = {{100.0, 16376}, {50.01, 8190}, {-0.5 * 200.0 / 32752.0, 0}, {-1.5 * 200.0 / 32752.0, -1}};
    for (const auto& c : levels) {
        {
            param::Transaction guard;
            box->point[0u]->setAmplitude(c.percent);
            ASSERT_TRUE(guard.validateAndCommitOrCancel());
        }
        view->updateParamSysCritical();
        EXPECT_EQ(view->rawAmplitudeThreshold(), c.raw) << c.percent;
    }
}
