// Live acquisition of the sample's configuration in the real main window. The window locks an opened file's user
// state, so the test loads the configuration below it (as the window's own loader does), gives the window the data
// file's sheet and asks for the user states itself.
#include "zentrelW6/ZentrelMainWindow.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "hcl/Device.h"
#include "param/Transaction.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "storage/Storage.h"
#include "session/ViewAppearance.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/class/HView.h"
#include "views/class/HViewFrame.h"
#include "views/class/ViewThread.h"
#include "views/class/hslscan/HSLScan.h"
#include "views/class/hslscan/SectorialScanView.h"
#include "zentrelW6/ZentrelMainWindowContainer.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/ShellTestKit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using zor::shelltest::differingPixels;
using zor::shelltest::onScreen;
using zor::shelltest::ShownMessages;
using zor::shelltest::spin;

namespace {

// The names of the process's threads but the thread pool's idle ones, which come and go on their own.
QStringList liveThreadNames()
{
    QStringList names;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        const QString name = QString::fromLocal8Bit(comm.readAll()).trimmed();
        if (name != QLatin1String("Thread (pooled)"))
            names << name;
    }
    names.sort();
    return names;
}

zor::config::File* liveFileNamed(const QString& id)
{
    zor::param::Transaction guard;
    return dynamic_cast<zor::config::File*>(zor::config::FileList::instance()->findChild(id));
}

bool liveSetUserState(zor::config::File* file, zor::enums::UserState::E state)
{
    zor::param::Transaction guard;
    file->config().userState().setValue(zor::config::UserStateValue(state));
    QString reason(QLatin1String(""));
    return zor::param::Transaction::Validate(reason) && guard.validateAndCommitOrCancel();
}

zor::session::Session& liveSessionOf(zor::config::File* file)
{
    zor::param::Transaction guard;
    return static_cast<zor::session::Session&>(file->session());
}

quint64 liveLastFrameId(zor::config::File* file)
{
    return liveSessionOf(file).lastFrame().id();
}

// Pixels of the picture that carry a colour of the view's palette (the data, not the background).
int livePalettePixels(const QImage& picture, HView* view)
{
    QSet<QRgb> palette;
    for (QRgb colour : view->viewState().colorTable)
        palette.insert(colour | 0xFF000000u);
    // The lowest entry is the palette's floor, which an empty picture may show too.
    palette.remove(view->viewState().colorTable.value(0) | 0xFF000000u);
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += palette.contains(picture.pixel(x, y) | 0xFF000000u) ? 1 : 0;
    return count;
}

} // namespace

TEST(SampleLiveTest, theEmulatorPlaysIntoTheSampleSheetPauseAndStopKeepThePictureAndClosingEndsTheDevice)
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("plate.zudav"));
    ASSERT_TRUE(QFile::copy(zor::shelltest::sampleConfigurationPath(), config));
    QByteArray sheet;
    {
        const zor::Storage data(zor::shelltest::samplePath(), zor::Storage::ReadOnly);
        sheet = data.value(QStringLiteral("sessionLayout")).toByteArray();
    }
    ASSERT_FALSE(sheet.isEmpty());

    ShownMessages shown;
    ZentrelMainWindow* window = zor::shelltest::showSampleWindow();
    const QStringList threadsBefore = liveThreadNames();

    QString id;
    {
        zor::param::Transaction guard;
        ZentrelMainWindow::loadFile(config, false);
        id = zor::config::FileList::instance()->children().last()->objectName();
    }
    window->setFileId(id);
    window->restoreSheets(sheet);
    // The sheet is laid out while the file is stopped, as when a user looks at it before pressing play.
    spin([] { return false; }, 300);
    zor::config::File* file = liveFileNamed(id);
    ASSERT_NE(file, nullptr);

    QList<HView*> views;
    zor::view::HSLScan* fan = nullptr;
    HCScan* cScan = nullptr;
    HAScan* aScan = nullptr;
    for (HViewFrame* frame : window->findChildren<HViewFrame*>())
        if (HView* view = frame->view()) {
            views.append(view);
            if (auto* sectorial = dynamic_cast<zor::view::HSLScan*>(view))
                fan = sectorial;
            if (auto* c = dynamic_cast<HCScan*>(view))
                cScan = c;
            if (auto* a = dynamic_cast<HAScan*>(view))
                aScan = a;
        }
    ASSERT_GE(views.size(), 2);
    ASSERT_NE(fan, nullptr);
    ASSERT_NE(cScan, nullptr);
    ASSERT_NE(cScan->widget(), nullptr);
    ASSERT_NE(aScan, nullptr);
    ASSERT_NE(aScan->widget(), nullptr);
    QWidget* fanWidget = fan->graphicsView()->viewport();
    QWidget* cScanWidget = cScan->widget();

    // Play: the emulated instrument starts and its frames reach the views.
    ASSERT_TRUE(liveSetUserState(file, zor::enums::UserState::PLAY));
    zor::session::Session& session = liveSessionOf(file);
    ASSERT_TRUE(spin([&] { return session.device() && liveLastFrameId(file) > 0; }, 15000));
    // The views were laid out while the file was stopped; playing starts them without a resize or a grab.
    EXPECT_TRUE(spin(
        [&] {
            for (HView* view : views)
                if (!view->viewThread() || !view->viewThread()->isRunning())
                    return false;
            return true;
        },
        5000))
        << "every view starts its rendering thread when the file plays";
    ASSERT_TRUE(spin([&] { return livePalettePixels(onScreen(fanWidget), fan) > 1000; }, 15000))
        << "the fan shows the emulator's echoes";

    // The emulated encoder moves: the pictures follow at the emulator's pace.
    QImage before = onScreen(window);
    int moved = 0;
    const bool changes = spin(
        [&] {
            moved += 5000;
            if (zor::hcl::Device* device = session.device())
                device->setEncoderPositions(&moved, nullptr);
            const QImage now = onScreen(window);
            return differingPixels(before, now) > 100;
        },
        15000);
    EXPECT_TRUE(changes) << "the pictures change between grabs while playing";

    // The A-scan draws each new frame's beam: its trace, the pixels in the line colour, moves from picture to
    // picture.
    const QRgb line = QRgb(viewAppearance.aScanLineColor) | 0xFF000000u;
    const auto traceMoved = [line](const QImage& a, const QImage& b) {
        if (a.size() != b.size())
            return true;
        int moved = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                moved += ((a.pixel(x, y) | 0xFF000000u) == line) != ((b.pixel(x, y) | 0xFF000000u) == line) ? 1 : 0;
        return moved > 0;
    };
    QImage trace = onScreen(aScan->widget());
    int traceChanges = 0;
    int tracePixels = 0;
    spin(
        [&] {
            const QImage now = onScreen(aScan->widget());
            tracePixels = zor::shelltest::countColour(now, line);
            if (tracePixels > now.width() / 2) {
                // Counted between two pictures that both show a trace.
                if (zor::shelltest::countColour(trace, line) > trace.width() / 2 && traceMoved(trace, now))
                    ++traceChanges;
                trace = now;
            }
            return traceChanges >= 3;
        },
        15000);
    EXPECT_GE(traceChanges, 3) << "the A-scan's trace changes between grabs while playing";
    EXPECT_GT(tracePixels, trace.width() / 2) << "the trace is drawn in the line colour";

    // The C-scan fills a column at every position of its axis that the encoder brings a frame from: the probe
    // goes back to the start of the axis and moves on by a millimetre a frame.
    moved = 0;
    if (zor::hcl::Device* device = session.device())
        device->setEncoderPositions(&moved, nullptr);
    quint64 lastFrame = liveLastFrameId(file);
    QImage cScanBefore = onScreen(cScanWidget);
    int cScanChanges = 0;
    spin(
        [&] {
            if (liveLastFrameId(file) != lastFrame) {
                lastFrame = liveLastFrameId(file);
                moved += 1000;
                if (zor::hcl::Device* device = session.device())
                    device->setEncoderPositions(&moved, nullptr);
            }
            const QImage now = onScreen(cScanWidget);
            if (differingPixels(cScanBefore, now) > 0) {
                ++cScanChanges;
                cScanBefore = now;
            }
            return cScanChanges >= 3;
        },
        20000);
    EXPECT_GE(cScanChanges, 3) << "the C-scan's picture changes between grabs while playing";
    EXPECT_GT(livePalettePixels(cScanBefore, cScan), 0) << "the C-scan shows the echoes in its palette's colours";

    // Pause keeps the picture while the encoder goes on moving.
    ASSERT_TRUE(liveSetUserState(file, zor::enums::UserState::PAUSE));
    spin([] { return false; }, 500);
    const QImage paused = onScreen(fanWidget);
    for (int i = 0; i < 10; ++i) {
        moved += 5000;
        if (zor::hcl::Device* device = session.device())
            device->setEncoderPositions(&moved, nullptr);
        spin([] { return false; }, 50);
    }
    const QImage stillPaused = onScreen(fanWidget);
    EXPECT_TRUE(zor::shelltest::samePicture(paused, stillPaused)) << "pause keeps the picture";
    EXPECT_GT(livePalettePixels(stillPaused, fan), 1000);

    // A setting change while paused renders the kept frame again: a higher low threshold hides the weaker echoes.
    {
        zor::param::Transaction guard;
        auto* model = dynamic_cast<zor::session::View2dData*>(session.views.findChild(fan->viewName()));
        ASSERT_NE(model, nullptr);
        model->options.lowThreshold.setValue(zor::datatype::Percent(60));
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    QImage rethresholded;
    EXPECT_TRUE(spin(
        [&] {
            rethresholded = onScreen(fanWidget);
            return differingPixels(stillPaused, rethresholded) > 100;
        },
        10000))
        << "the paused picture is drawn again with the new threshold";
    EXPECT_GT(livePalettePixels(rethresholded, fan), 0) << "the frame kept in pause is drawn, not an empty picture";

    // Stop keeps the last picture.
    ASSERT_TRUE(liveSetUserState(file, zor::enums::UserState::PLAY));
    spin([&] { return differingPixels(rethresholded, onScreen(fanWidget)) > 0; }, 3000);
    ASSERT_TRUE(liveSetUserState(file, zor::enums::UserState::STOP));
    spin([] { return false; }, 500);
    const QImage stopped = onScreen(fanWidget);
    spin([] { return false; }, 500);
    EXPECT_TRUE(zor::shelltest::samePicture(stopped, onScreen(fanWidget))) << "stop keeps the last picture";
    EXPECT_GT(livePalettePixels(stopped, fan), 0);

    // Playing again, then closing the file: the device stops and no thread of the file is left.
    ASSERT_TRUE(liveSetUserState(file, zor::enums::UserState::PLAY));
    ASSERT_TRUE(spin([&] { return session.device() != nullptr; }, 15000));
    window->closeFile();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->fileId().isEmpty());
    EXPECT_EQ(liveFileNamed(id), nullptr);
    EXPECT_TRUE(spin([&] { return liveThreadNames() == threadsBefore; }, 10000))
        << qPrintable(liveThreadNames().join(QLatin1Char(','))) << " instead of "
        << qPrintable(threadsBefore.join(QLatin1Char(',')));

    QApplication::processEvents();
    for (const auto& message : shown.messages)
        ADD_FAILURE() << "unexpected message: " << qPrintable(message.text);
    zor::shelltest::closeEveryWindowAndFile();
}
