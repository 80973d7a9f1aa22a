// The sample's standard layout replayed through the sectorial view's analysis bar: the A-scan, whose cursor is one
// of the sectorial view's, follows the frames the bar steps.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/scan/Scan.h"
#include "hcl/FrameData.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/ViewAppearance.h"
#include "storage/Storage.h"
#include "views/class/HAScan.h"
#include "views/class/HView.h"
#include "views/class/hslscan/HSLScan.h"
#include "views/process/ViewLookups.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QDoubleSpinBox>
#include <QSlider>
#include <QHash>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using zor::shelltest::spin;

class SampleReplayAScanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zor::shelltest::closeEveryWindowAndFile();
        window = zor::shelltest::openSampleWindow(sample.path());
        ASSERT_NE(window, nullptr);
        const auto shown = [&] {
            fan = zor::shelltest::viewOf<zor::view::HSLScan>(window);
            aScan = zor::shelltest::viewOf<HAScan>(window);
            return fan && aScan && fan->widget() && aScan->widget();
        };
        ASSERT_TRUE(spin(shown, 15000)) << "the sample's window shows no sectorial view and A-scan";
    }
    void TearDown() override { zor::shelltest::closeEveryWindowAndFile(); }

    // The window's bars of that cursor's scan position.
    QList<AnalysisBarCursor*> scanBarsOf(const QString& cursorName) const
    {
        QList<AnalysisBarCursor*> bars;
        for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>()) {
            const zor::enums::Axis::E axis = bar->descriptor().axis;
            if (bar->descriptor().cursorName == cursorName &&
                (axis == zor::enums::Axis::SCAN_ENCODER || axis == zor::enums::Axis::FRAME))
                bars.append(bar);
        }
        return bars;
    }

    // The frame a bar stands at: it counts them from 1.
    static int frameShownBy(AnalysisBarCursor* bar) { return int(bar->spinBox()->value()) - 1; }

    // The frame of the view's cursor's first point.
    static int frameOf(HView* view)
    {
        zor::param::Transaction guard;
        zor::session::Cursor* cursor = view->masterCursor();
        return cursor ? cursor->point[0u]->scanFrame() : -1;
    }

    // The samples of the A-scan's beam in a frame, as recorded, read beside the views; none past the last frame.
    QVector<signed short> recorded(int frame) const
    {
        QVector<signed short> samples;
        zor::param::Transaction guard;
        const int beam = aScan->masterCursor()->point[0u]->focalLaw();
        zor::config::Scan& scan = zor::view::viewScan(aScan->viewDataDims());
        const auto scanIndex = quint32(std::max(scan[QStringLiteral("index")]->value().toInt(), 0));
        try {
            const QByteArray bytes =
                zor::view::viewFile(aScan->viewDataDims()).storage().readFrame(quint64(frame)).toByteArray();
            HAScan::appendBeamSamples(zor::hcl::FrameData(bytes), scanIndex, beam, samples);
        } catch (const zor::Exception&) {
            // Past the recording's last frame: no samples.
        }
        return samples;
    }

    // How many of the samples the A-scan's picture draws where they lie: the trace's colour at the sample's pixel or
    // next to it.
    int drawnSamples(const QImage& picture, const QVector<signed short>& samples) const
    {
        const QRgb line = QRgb(viewAppearance.aScanLineColor) | 0xFF000000u;
        int drawn = 0;
        for (int s = 0; s < samples.size(); ++s) {
            const QPoint at = aScan->dataToScreen(samples.at(s), s, false);
            bool found = false;
            for (int dx = -1; dx <= 1 && !found; ++dx)
                for (int dy = -1; dy <= 1 && !found; ++dy) {
                    const QPoint p = at + QPoint(dx, dy);
                    found = picture.rect().contains(p) && (picture.pixel(p) | 0xFF000000u) == line;
                }
            drawn += found ? 1 : 0;
        }
        return drawn;
    }

    // Whether the A-scan's picture on the screen draws that frame: more of its samples where they lie than of any
    // neighbouring frame that differs from it on the beam (the emulator's noise repeats every few frames).
    bool draws(int frame)
    {
        const QImage picture = zor::shelltest::onScreen(aScan->widget());
        const QVector<signed short> own = recordedOnce(frame);
        const int drawn = drawnSamples(picture, own);
        int others = 0;
        for (int other = std::max(frame - 3, 0); other <= frame + 3; ++other) {
            const QVector<signed short> samples = recordedOnce(other);
            if (!samples.isEmpty() && samples != own)
                others = std::max(others, drawnSamples(picture, samples));
        }
        return !own.isEmpty() && drawn >= own.size() / 2 && drawn >= others + 16;
    }

    // The recorded samples of the beam the A-scan's cursor is on now.
    QVector<signed short> recordedOnce(int frame)
    {
        int beam = 0;
        {
            zor::param::Transaction guard;
            beam = aScan->masterCursor()->point[0u]->focalLaw();
        }
        const qint64 key = qint64(beam) << 32 | quint32(frame);
        if (!m_recorded.contains(key))
            m_recorded.insert(key, recorded(frame));
        return m_recorded.value(key);
    }

    zor::shelltest::SampleCopy sample;
    ZentrelMainWindow* window = nullptr;
    HAScan* aScan = nullptr;
    zor::view::HSLScan* fan = nullptr;

private:
    QHash<qint64, QVector<signed short>> m_recorded;
};

TEST_F(SampleReplayAScanTest, theSectorialViewsPlayButtonReplaysTheAScanFrameByFrameAndStopKeepsTheLast)
{
    const QList<AnalysisBarCursor*> bars = scanBarsOf(fan->masterCursorName());
    ASSERT_EQ(bars.size(), 1);
    AnalysisBarCursor* bar = bars.first();
    ASSERT_TRUE(spin([&] { return bar->isVisible() && bar->playButton()->isVisible(); }));
    EXPECT_TRUE(scanBarsOf(aScan->masterCursorName()).isEmpty()) << "the A-scan follows the sectorial view's cursor";
    const int start = frameShownBy(bar);
    ASSERT_TRUE(spin([&] { return draws(start); }, 15000)) << "the A-scan never drew frame " << start;
    QImage fanShown = zor::shelltest::onScreen(fan->widget());

    QTest::mouseClick(bar->playButton(), Qt::LeftButton);
    ASSERT_TRUE(bar->isPlaying());
    // The A-scan draws the frames the bar steps to, one after the other (allowing it two steps behind), each one a
    // new picture; the sectorial view goes on following too.
    QList<int> aScanFrames{start};
    int fanChanges = 0;
    int fanChangedAt = start;
    EXPECT_TRUE(spin(
        [&] {
            const int at = frameShownBy(bar);
            for (int frame = at; frame >= std::max(at - 2, aScanFrames.last() + 1); --frame) {
                if (recordedOnce(frame) != recordedOnce(aScanFrames.last()) && draws(frame)) {
                    aScanFrames.append(frame);
                    break;
                }
            }
            const QImage now = zor::shelltest::onScreen(fan->widget());
            if (at != fanChangedAt && zor::shelltest::differingPixels(fanShown, now) > 0) {
                ++fanChanges;
                fanChangedAt = at;
                fanShown = now;
            }
            return aScanFrames.size() > 3 && fanChanges >= 3;
        },
        15000))
        << aScanFrames.size() - 1 << " frames drawn by the A-scan and " << fanChanges
        << " new sectorial pictures while the frame went from " << start << " to " << frameShownBy(bar);

    const int steps = 4 * bar->playInterval();
    QTest::mouseClick(bar->playButton(), Qt::LeftButton);
    EXPECT_FALSE(bar->isPlaying());
    // The frame the last step wrote; the bar's box shows it once the change is told, which may come after the click.
    const int stopped = frameOf(fan);
    EXPECT_EQ(frameOf(aScan), stopped);
    EXPECT_TRUE(spin([&] { return frameShownBy(bar) == stopped; }, 5000))
        << "the bar shows frame " << frameShownBy(bar) << " where the replay stopped at " << stopped;
    EXPECT_TRUE(spin([&] { return draws(stopped); }, 15000))
        << "the A-scan never drew frame " << stopped << " where the replay stopped";
    // Nothing moves after the stop: four steps later the frame and the A-scan stay where the replay left them.
    spin([] { return false; }, steps);
    const QImage last = zor::shelltest::onScreen(aScan->widget());
    spin([] { return false; }, steps);
    EXPECT_EQ(frameShownBy(bar), stopped);
    EXPECT_EQ(frameOf(aScan), stopped);
    EXPECT_TRUE(draws(stopped));
    EXPECT_TRUE(zor::shelltest::samePicture(last, zor::shelltest::onScreen(aScan->widget())));
}

TEST_F(SampleReplayAScanTest, theReplayRunsOverTheRecordingsFramesAndStartsAgainAtTheFirstAfterTheLast)
{
    const QList<AnalysisBarCursor*> bars = scanBarsOf(fan->masterCursorName());
    ASSERT_EQ(bars.size(), 1);
    AnalysisBarCursor* bar = bars.first();
    // The sample holds a frame at each of its 301 encoder steps; the bar counts them from 1.
    EXPECT_EQ(bar->spinBox()->minimum(), 1.0);
    EXPECT_EQ(bar->spinBox()->maximum(), 301.0);
    EXPECT_EQ(bar->slider()->minimum(), 1);
    EXPECT_EQ(bar->slider()->maximum(), 301);
    bar->spinBox()->setValue(301);
    ASSERT_EQ(frameOf(aScan), 300);
    ASSERT_TRUE(spin([&] { return draws(300); }, 15000)) << "the A-scan never drew the last frame";
    QTest::mouseClick(bar->playButton(), Qt::LeftButton);
    EXPECT_TRUE(spin([&] { return frameShownBy(bar) == 0; }, 15000)) << "the replay went on to " << frameShownBy(bar);
    QTest::mouseClick(bar->playButton(), Qt::LeftButton);
    EXPECT_FALSE(bar->isPlaying());
    const int stopped = frameShownBy(bar);
    EXPECT_LE(stopped, 2) << "the replay went on from the first frame";
    EXPECT_EQ(frameOf(aScan), stopped);
    EXPECT_TRUE(spin([&] { return draws(stopped); }, 15000)) << "the A-scan never drew frame " << stopped;
}

TEST_F(SampleReplayAScanTest, theSamplesOneIndexLineLeavesNoIndexBarBesideItsScanBar)
{
    QList<AnalysisBarCursor*> indexBars;
    for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>())
        if (bar->descriptor().axis == zor::enums::Axis::INDEX_ENCODER)
            indexBars.append(bar);
    ASSERT_FALSE(indexBars.isEmpty()) << "the sectorial view offers no index bar";
    // The recording's single index line: nothing to step through.
    for (AnalysisBarCursor* bar : qAsConst(indexBars)) {
        EXPECT_EQ(bar->slider()->minimum(), 1);
        EXPECT_EQ(bar->slider()->maximum(), 1);
        EXPECT_FALSE(bar->isVisible()) << bar->descriptor().cursorName.toStdString();
    }
    const QList<AnalysisBarCursor*> scanBars = scanBarsOf(fan->masterCursorName());
    ASSERT_EQ(scanBars.size(), 1);
    EXPECT_TRUE(spin([&] { return scanBars.first()->isVisible(); }));
    EXPECT_EQ(scanBars.first()->slider()->maximum(), 301);
}

TEST_F(SampleReplayAScanTest, aFrameTypedIntoTheSectorialViewsBarMovesTheAScanAndItsScanPositionThere)
{
    const QList<AnalysisBarCursor*> bars = scanBarsOf(fan->masterCursorName());
    ASSERT_EQ(bars.size(), 1);
    ASSERT_TRUE(spin([&] { return draws(0); }, 15000));
    bars.first()->spinBox()->setValue(8);
    EXPECT_EQ(frameShownBy(bars.first()), 7);
    EXPECT_EQ(frameOf(fan), 7);
    EXPECT_EQ(frameOf(aScan), 7);
    {
        zor::param::Transaction guard;
        // The sample's encoder starts at 0 with a step of 1 mm.
        EXPECT_DOUBLE_EQ(aScan->masterCursor()->point[0u]->scanEncoder(), 7.0);
        EXPECT_DOUBLE_EQ(fan->masterCursor()->point[0u]->scanEncoder(), 7.0);
    }
    EXPECT_TRUE(spin([&] { return draws(7); }, 15000)) << "the A-scan never drew frame 7";
}

} // namespace
