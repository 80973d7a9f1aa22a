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
#include "views/class/HView.h"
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

#include <unistd.h>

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

    // The picture of a view once its thread is idle and it has stayed the same for half a second.
    static QImage settled(HView* view)
    {
        QWidget* widget = view->widget();
        QImage last = zor::shelltest::onScreen(widget);
        QElapsedTimer still;
        still.start();
        spin(
            [&] {
                const QImage now = zor::shelltest::onScreen(widget);
                if (!zor::shelltest::samePicture(last, now) || view->isRendering()) {
                    last = now;
                    still.restart();
                }
                return still.elapsed() >= 500;
            },
            15000);
        return last;
    }

    // The view's picture once it differs from the one given: a view thread may take its time (under a sanitizer
    // several times longer), so a picture that stays the same for a while is not yet the new one.
    static QImage changedFrom(HView* view, const QImage& before)
    {
        spin([&] { return zor::shelltest::differingPixels(before, zor::shelltest::onScreen(view->widget())) > 0; },
             15000);
        return settled(view);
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
    ASSERT_TRUE(spin([&] { return zor::shelltest::inkPixels(zor::shelltest::onScreen(picture)) > 0; }, 15000));
    QImage shown = settled(fan);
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
    const QImage last = settled(fan);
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
        auto* session = dynamic_cast<zor::session::Session*>(&file->session());
        ASSERT_NE(session, nullptr);
        zor::session::Cursor* master = session->cursorByName(aScan->masterCursorName());
        ASSERT_NE(master, nullptr);
        point = master->point[0u];
        ASSERT_EQ(point->scanFrame(), 0);
    }
    const auto showFrame = [&](int frame) {
        zor::param::Transaction guard;
        point->scanFrameLeaf().setValue(zor::datatype::IntegerIndex(frame));
        guard.validateAndCommitOrCancel();
    };
    const auto beamSamples = [&] {
        QVector<signed short> samples;
        aScan->getRefAScanData(&samples);
        return samples;
    };
    // The emulator repeats its noise every 50 frames: frames 0, 1 and 2 carry three different A-scans on the
    // cursor's beam (frame 200 would repeat frame 0's).
    ASSERT_TRUE(spin([&] { return zor::shelltest::inkPixels(zor::shelltest::onScreen(aScan->widget())) > 0; }, 15000));
    const QImage first = settled(aScan);
    const QVector<signed short> samples0 = beamSamples();
    showFrame(1);
    const QVector<signed short> samples1 = beamSamples();
    const QImage frame1 = changedFrom(aScan, first);
    showFrame(2);
    const QVector<signed short> samples2 = beamSamples();
    const QImage frame2 = changedFrom(aScan, frame1);
    ASSERT_EQ(samples0.size(), 256);
    ASSERT_NE(samples0, samples1);
    ASSERT_NE(samples1, samples2);
    showFrame(0);
    spin([&] { return zor::shelltest::samePicture(first, zor::shelltest::onScreen(aScan->widget())); }, 15000);
    const QImage again = settled(aScan);
    EXPECT_GT(zor::shelltest::differingPixels(first, frame1), 0);
    EXPECT_GT(zor::shelltest::differingPixels(frame1, frame2), 0);
    EXPECT_TRUE(zor::shelltest::samePicture(first, again));
}

TEST_F(SampleReplayTest, aFileShortenedByAnotherProgramWhilePlayingRefusesTheLostFramesOnceInWordsAndGoesOn)
{
    const QString id = window->fileId();
    zor::session::CursorPos* point = nullptr;
    qint64 frameSize = 0;
    {
        zor::param::Transaction guard;
        zor::config::File* file = zor::config::findOpenFile(id);
        ASSERT_NE(file, nullptr);
        frameSize = file->storage().readFrame(0).size();
        auto* session = dynamic_cast<zor::session::Session*>(&file->session());
        ASSERT_NE(session, nullptr);
        zor::session::Cursor* master = session->cursorByName(aScan->masterCursorName());
        ASSERT_NE(master, nullptr);
        point = master->point[0u];
    }
    ASSERT_GT(frameSize, 1000);
    const auto showFrame = [&](int frame) {
        zor::param::Transaction guard;
        point->scanFrameLeaf().setValue(zor::datatype::IntegerIndex(frame));
        guard.validateAndCommitOrCancel();
    };
    const auto beamSamples = [&] {
        QVector<signed short> samples;
        aScan->getRefAScanData(&samples);
        return samples;
    };
    ASSERT_TRUE(spin([&] { return zor::shelltest::inkPixels(zor::shelltest::onScreen(aScan->widget())) > 0; }, 15000));
    showFrame(3);
    const QVector<signed short> before = beamSamples();
    ASSERT_EQ(before.size(), 256);
    zor::shelltest::ShownMessages shown;

    // Another program cuts the file after its twentieth frame, as `truncate` would.
    const qint64 kept = 32 + 20 * frameSize;
    ASSERT_EQ(::truncate(QFile::encodeName(sample.path()).constData(), kept), 0);

    // Played on past the end, and a frame far behind it: refused with one message, nothing crashes.
    AnalysisBarCursor* bar = nullptr;
    ASSERT_TRUE(spin([&] { return (bar = scanAxisBar()) && bar->isVisible() && bar->playButton()->isVisible(); }));
    showFrame(18);
    QTest::mouseClick(bar->playButton(), Qt::LeftButton);
    ASSERT_TRUE(bar->isPlaying());
    EXPECT_TRUE(spin([&] { return !shown.messages.isEmpty(); }, 15000)) << "frame " << bar->spinBox()->value();
    QTest::mouseClick(bar->playButton(), Qt::LeftButton);
    showFrame(250);
    spin([] { return false; }, 1000);
    ASSERT_EQ(shown.messages.size(), 1) << qPrintable(shown.messages.value(1).text);
    EXPECT_EQ(shown.messages.at(0).icon, 3);
    EXPECT_EQ(shown.messages.at(0).title, QStringLiteral("Error reading file"));
    // Frames 1 to 20 of the scan bar stay, 21 is the first lost, whichever frame the replay reached first.
    EXPECT_EQ(shown.messages.at(0).text,
              QStringLiteral("\"%1\" changed on disk: another program made it shorter while it was open, and 281 of "
                             "its 301 frames cannot be read any more, the first of them frame 21. Close the file and "
                             "open it again.")
                  .arg(QFileInfo(sample.path()).absoluteFilePath()));

    EXPECT_TRUE(beamSamples().isEmpty()) << "a lost frame is refused, not read as zeros";

    // The frames still in the file show as before; the program wrote nothing to the file.
    showFrame(3);
    EXPECT_EQ(beamSamples(), before);
    EXPECT_GT(zor::shelltest::inkPixels(settled(aScan)), 0);
    EXPECT_EQ(QFileInfo(sample.path()).size(), kept);
    EXPECT_EQ(shown.messages.size(), 1);

    // Ctrl+S would store an index of frames that are gone: refused in words, the file left as it is.
    shown.messages.clear();
    const QByteArray cut = zor::shelltest::bytesOf(sample.path());
    EXPECT_FALSE(window->saveFile(id));
    ASSERT_TRUE(spin([&] { return !shown.messages.isEmpty(); }));
    EXPECT_EQ(shown.messages.at(0).text,
              QStringLiteral("Error saving file:\n\"%1\" was not saved: another program changed the file on disk while "
                             "it was open, and saving would damage it. Its recording cannot be saved whole any more: "
                             "Save As a configuration file (.zudav) keeps its settings.")
                  .arg(QFileInfo(sample.path()).absoluteFilePath()));
    EXPECT_TRUE(zor::shelltest::bytesOf(sample.path()) == cut);
}

} // namespace
