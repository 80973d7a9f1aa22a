// The recording replayed in analysis: the analysis bar's play button steps the frame at the preferences' replay rate
// and the views read the frame they are on.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/prefs/Prefs.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "storage/Storage.h"
#include "views/class/HAScan.h"
#include "views/class/HViewFrame.h"
#include "views/class/hslscan/HSLScan.h"
#include "zentrelW6/analysis/AnalysisBarCursor.h"
#include "zentrelW6/frame/LayoutFrame.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using zor::shelltest::spin;

class SampleReplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zor::shelltest::closeEveryWindowAndFile();
        window = zor::shelltest::openSampleWindow(sample.path());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(spin(
            [&] {
                aScan = zor::shelltest::viewOf<HAScan>(window);
                fan = zor::shelltest::viewOf<zor::view::HSLScan>(window);
                return aScan && aScan->widget() && fan && fan->widget();
            },
            15000));
    }
    void TearDown() override { zor::shelltest::closeEveryWindowAndFile(); }

    // The bar of the scan axis under the S-scan, in the S-scan's frame.
    AnalysisBarCursor* scanAxisBar() const
    {
        for (AnalysisBarCursor* bar : window->findChildren<AnalysisBarCursor*>()) {
            QWidget* frame = bar->parentWidget();
            while (frame && !qobject_cast<LayoutFrame*>(frame))
                frame = frame->parentWidget();
            auto* hosted = frame ? frame->findChild<HViewFrame*>() : nullptr;
            if (hosted && hosted->view() == fan && bar->descriptor().axis == zor::enums::Axis::SCAN_ENCODER)
                return bar;
        }
        return nullptr;
    }

    // The picture of a view once it has stayed the same for half a second.
    static QImage settled(QWidget* widget)
    {
        QImage last = zor::shelltest::onScreen(widget);
        QElapsedTimer still;
        still.start();
        spin(
            [&] {
                const QImage now = zor::shelltest::onScreen(widget);
                if (!zor::shelltest::samePicture(last, now)) {
                    last = now;
                    still.restart();
                }
                return still.elapsed() >= 500;
            },
            8000);
        return last;
    }

    zor::shelltest::SampleCopy sample;
    ZentrelMainWindow* window = nullptr;
    HAScan* aScan = nullptr;
    zor::view::HSLScan* fan = nullptr;
};

TEST_F(SampleReplayTest, thePlayButtonStepsTheFramesAtTheReplayRateTheSScanFollowsAndStopKeepsTheLast)
{
    AnalysisBarCursor* bar = nullptr;
    ASSERT_TRUE(spin([&] { return (bar = scanAxisBar()) && bar->isVisible() && bar->playButton()->isVisible(); }));
    double rate = 0;
    {
        zor::param::Transaction guard;
        rate = dynamic_cast<zor::config::Prefs*>(zor::param::Prefs::instance())->analysisReplayFrameRate.get().value();
    }
    ASSERT_GT(rate, 0.0);
    QWidget* picture = fan->widget();
    QImage shown = settled(picture);
    const double start = bar->spinBox()->value();

    QTest::mouseClick(bar->playButton(), Qt::LeftButton);
    ASSERT_TRUE(bar->isPlaying());
    EXPECT_EQ(bar->playInterval(), int(1000.0 / rate)) << "the replay rate of the preferences, " << rate << " a second";
    // A new picture for each new frame, not only the first one.
    int changes = 0;
    double changedAt = start;
    EXPECT_TRUE(spin(
        [&] {
            const QImage now = zor::shelltest::onScreen(picture);
            const double frame = bar->spinBox()->value();
            if (frame != changedAt && zor::shelltest::differingPixels(shown, now) > 0) {
                ++changes;
                changedAt = frame;
                shown = now;
            }
            return changes >= 3;
        },
        15000))
        << changes << " new S-scans while the frame went from " << start << " to " << bar->spinBox()->value();

    QTest::mouseClick(bar->playButton(), Qt::LeftButton);
    EXPECT_FALSE(bar->isPlaying());
    const double stopped = bar->spinBox()->value();
    const QImage last = settled(picture);
    spin([] { return false; }, 4 * bar->playInterval() + 100);
    EXPECT_DOUBLE_EQ(bar->spinBox()->value(), stopped);
    EXPECT_TRUE(zor::shelltest::samePicture(last, zor::shelltest::onScreen(picture)));
}

TEST_F(SampleReplayTest, theAScanDrawsTheFrameOfItsCursorsScanPosition)
{
    const QString id = window->fileId();
    zor::session::CursorPos* point = nullptr;
    {
        zor::param::Transaction guard;
        zor::config::File* file = zor::config::findOpenFile(id);
        ASSERT_NE(file, nullptr);
        // The recorded frames differ (in their noise at least): a picture that does not change would be a fault.
        const QByteArray first = file->storage().readFrame(0).toByteArray();
        const QByteArray later = file->storage().readFrame(200).toByteArray();
        ASSERT_FALSE(first.isEmpty());
        ASSERT_NE(first, later);
        auto* session = dynamic_cast<zor::session::Session*>(&file->session());
        ASSERT_NE(session, nullptr);
        zor::session::Cursor* master = session->cursorByName(aScan->masterCursorName());
        ASSERT_NE(master, nullptr);
        point = master->point[0u];
        ASSERT_EQ(point->scanFrame(), 0);
    }
    // Each frame's own A-scan: frames 200 and 201 differ in their noise, and frame 0 comes back as it was drawn.
    const auto showFrame = [&](int frame) {
        {
            zor::param::Transaction guard;
            point->scanFrameLeaf().setValue(zor::datatype::IntegerIndex(frame));
            guard.validateAndCommitOrCancel();
        }
        spin([] { return false; }, 300);
        return settled(aScan->widget());
    };
    const QImage first = showFrame(0);
    const QImage frame200 = showFrame(200);
    const QImage frame201 = showFrame(201);
    const QImage again = showFrame(0);
    EXPECT_GT(zor::shelltest::differingPixels(first, frame200), 0);
    EXPECT_GT(zor::shelltest::differingPixels(frame200, frame201), 0);
    EXPECT_TRUE(zor::shelltest::samePicture(first, again));
}

} // namespace
