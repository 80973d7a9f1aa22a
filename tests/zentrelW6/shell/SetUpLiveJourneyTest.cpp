// The set-up journey's live path in the real main window: the set-up made on the tool box's pages played and
// recorded from the emulated device along its encoder, or without one, stopped, saved as a data file and opened
// again.
#include "zentrelW6/ZentrelMainWindow.h"

#include "commonUI/BoxAnswerer.h"
#include "commonUI/ParamTreeView.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/inspection/EncodersConfig.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "device/List.h"
#include "device/Storage.h"
#include "hcl/Device.h"
#include "hcl/Emu.h"
#include "hcl/SampleFile.h"
#include "param/Transaction.h"
#include "sample/SampleMaker.h"
#include "session/Frame.h"
#include "session/Recorder.h"
#include "session/Session.h"
#include "storage/Storage.h"
#include "support/ErrorLog.h"
#include "views/class/HAScan.h"
#include "views/class/HCScan.h"
#include "views/draw/HViewCursor.h"
#include "zentrelW6/docks/HInstrumentToolbarWidget.h"
#include "zentrelW6/shell/CutRasterKit.h"
#include "zentrelW6/shell/FileDialogAnswer.h"
#include "zentrelW6/shell/SampleKit.h"
#include "zentrelW6/shell/SetUpJourney.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QHash>
#include <QPair>
#include <QPointer>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using zor::shelltest::setUpOf;
using zor::shelltest::spin;
using zor::shelltest::warningsIn;

// Sets the file's requested user state in a transaction of its own, as the instrument's buttons do; the refusal.
QString requestUserState(const QString& fileId, zor::enums::UserState::E state)
{
    zor::param::Transaction guard;
    zor::config::File* file = zor::config::findOpenFile(fileId);
    if (!file)
        return QStringLiteral("no file");
    file->config().userState().setValue(zor::config::UserStateValue(state));
    QString reason(QLatin1String(""));
    if (!zor::param::Transaction::Validate(reason)) {
        zor::param::Transaction::cancel();
        return reason.isEmpty() ? QStringLiteral("refused") : reason;
    }
    return guard.validateAndCommitOrCancel() ? QString() : QStringLiteral("refused");
}

zor::session::Session* sessionOf(const QString& fileId)
{
    zor::param::Transaction guard;
    zor::config::File* file = zor::config::findOpenFile(fileId);
    return file ? static_cast<zor::session::Session*>(&file->session()) : nullptr;
}

// The id of the last frame the session delivered, 0 for none.
quint64 lastFrameId(zor::session::Session* session)
{
    const zor::session::Frame last = session->lastFrame();
    return last.isNull() ? 0 : last.id();
}

// The last frame the session delivered is one after `after` at that scan-axis position (thousandths of a mm).
bool deliveredAt(zor::session::Session* session, int counts, quint64 after = 0)
{
    const zor::session::Frame last = session->lastFrame();
    return !last.isNull() && last.id() > after && last.rawFrame()->scanEncoder() == counts;
}

// The rows of a C-scan's picture (every fourth, away from its edges) that show a band: some pixels in the strong
// half of the palette, and fewer than half of the row.
struct BandRows
{
    int rows = 0;
    int withTheBand = 0;
};

BandRows bandRows(const QImage& picture, const QHash<QRgb, int>& ranks)
{
    BandRows result;
    for (int y = picture.height() / 10; y < picture.height() * 9 / 10; y += 4) {
        int strong = 0;
        for (int x = 0; x < picture.width(); ++x) {
            const auto found = ranks.constFind(picture.pixel(x, y) | 0xFF000000u);
            strong += found != ranks.constEnd() && *found > zor::shelltest::paletteEntries / 2 ? 1 : 0;
        }
        ++result.rows;
        result.withTheBand += strong > 0 && strong * 2 < picture.width() ? 1 : 0;
    }
    return result;
}

// While it lives, the emulated device plays the holes of the sample as the set-up's beams see them and records onto
// a folder of its own; it gives a frame as soon as its encoder moves, as an encoder-triggered instrument does,
// instead of its sporadic frames a few a second, which would make 301 positions last a minute and a half.
class EmulatedDevice
{
public:
    explicit EmulatedDevice(const QString& fileId)
        : m_folders(zor::hcl::SampleFile::searchFolders())
    {
        zor::param::Transaction guard;
        zor::config::File* file = zor::config::findOpenFile(fileId);
        if (!file || file->config().scans().children().isEmpty())
            return;
        QFile scans(m_dir.filePath(QLatin1String(zor::hcl::SampleFile::fileName)));
        const QByteArray bytes = zor::sample::SampleMaker::emulatorSampleFile(
            *static_cast<const zor::config::Scan*>(file->config().scans().children().first()));
        if (!scans.open(QIODevice::WriteOnly) || scans.write(bytes) != bytes.size())
            return;
        scans.close();
        zor::hcl::SampleFile::setSearchFolders({QDir(m_dir.path()).absolutePath() + QLatin1Char('/')});
        zor::hcl::Emu::setUnpaced(true);
        zor::device::Storage* internal = zor::device::List::localDevice()->storage->internal();
        m_mount = internal->mountPoint->get().value();
        internal->mountPoint->setValue(zor::BaseType<QString>(m_dir.path()));
        ready = guard.validateAndCommitOrCancel();
    }
    ~EmulatedDevice()
    {
        zor::hcl::Emu::setUnpaced(false);
        zor::hcl::SampleFile::setSearchFolders(m_folders);
        if (!ready)
            return;
        zor::param::Transaction guard;
        zor::device::List::localDevice()->storage->internal()->mountPoint->setValue(zor::BaseType<QString>(m_mount));
        guard.validateAndCommitOrCancel();
    }
    EmulatedDevice(const EmulatedDevice&) = delete;
    EmulatedDevice& operator=(const EmulatedDevice&) = delete;

    bool ready = false;

private:
    QTemporaryDir m_dir;
    QStringList m_folders;
    QString m_mount;
};

// The emulated device's encoder window, "HCL emu encoder positions", and its scan axis's slider and spin box while
// the acquisition binds that axis. The device may build the window anew: looked up again each time.
struct EncoderWindow
{
    bool find()
    {
        window = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->windowTitle() == QLatin1String("HCL emu encoder positions"))
                window = top;
        slider = window ? window->findChild<QSlider*>(QStringLiteral("scanSlider")) : nullptr;
        spinBox = window ? window->findChild<QSpinBox*>(QStringLiteral("scanSpin")) : nullptr;
        return slider && spinBox && slider->isEnabled() && spinBox->isEnabled();
    }

    QPointer<QWidget> window;
    QPointer<QSlider> slider;
    QPointer<QSpinBox> spinBox;
};

class SetUpLiveJourneyTest : public zor::shelltest::SetUpJourney
{
};

} // namespace

// The window locks the user state of the files it opens and offers no Play, Record or Stop of its own, nor does the
// debug window (its hold torture plays at random, its synchronisation only re-synchronises): the states are set
// below the window, as the instrument's buttons would. The emulated encoder is moved a millimetre at a time along
// the scan axis by the page key on the slider of the device's encoder window. Saved with File > Save As, the
// recording holds a frame at every position; closed and opened again with File > Open, with G1 dragged onto hole 1
// its C-scan draws the hole's echo at every position.
TEST_F(SetUpLiveJourneyTest, theSetUpRecordedFromTheEmulatedDeviceHoldsEveryEncoderPositionAndItsCScanDraws)
{
    zor::test::LogCapture log;
    newFile();
    ASSERT_FALSE(HasFatalFailure());
    makeTheSetUp();
    ASSERT_FALSE(HasFatalFailure());
    const QString id = window->fileId();
    const unsigned positions = setUpOf(id).positions;
    ASSERT_EQ(positions, 301u);
    // The sheet the sample's recordings store: a sectorial scan, an A-scan and a C-scan.
    window->restoreSheets(zor::sample::SampleMaker::standardSessionLayout());
    EmulatedDevice emulator(id);
    ASSERT_TRUE(emulator.ready);
    zor::session::Session* session = sessionOf(id);
    ASSERT_NE(session, nullptr);

    // Played, the device delivers the frames of the encoder's place; recording, one at each place it moves to.
    ASSERT_EQ(requestUserState(id, zor::enums::UserState::PLAY), QString());
    ASSERT_TRUE(spin([&] { return session->device() && deliveredAt(session, 0); }, 15000)) << "playing";
    ASSERT_EQ(requestUserState(id, zor::enums::UserState::RECORD), QString());
    ASSERT_TRUE(
        spin([&] { return session->device() && session->hasRecorder() && session->recorder().isBusy(); }, 15000))
        << "recording";
    // The user moves the encoder in the emulated device's own window, a page of its slider (a millimetre) at a time.
    EncoderWindow encoder;
    ASSERT_TRUE(spin([&] { return encoder.find(); }, 15000)) << "the encoder window shows the scan axis";
    EXPECT_FALSE(encoder.window->frameGeometry().intersects(window->frameGeometry()))
        << "the encoder window lies over the main window";
    EXPECT_EQ(encoder.spinBox->value(), 0);
    for (unsigned i = 0; i < positions; ++i) {
        const int counts = int(i) * 1000;
        ASSERT_NE(session->device(), nullptr) << "the device stopped at " << i << " mm";
        // The first place's frame is one recorded, not the last one played.
        const quint64 before = lastFrameId(session);
        if (i > 0) {
            ASSERT_TRUE(encoder.find()) << "the encoder window at " << i << " mm";
            QTest::keyClick(encoder.slider, Qt::Key_PageUp);
            ASSERT_EQ(encoder.spinBox->value(), counts) << "the encoder window reads " << i << " mm";
        }
        ASSERT_TRUE(spin([&] { return deliveredAt(session, counts, before); }, 10000)) << "a frame at " << i << " mm";
    }
    ASSERT_EQ(requestUserState(id, zor::enums::UserState::STOP), QString());
    ASSERT_TRUE(spin([&] { return !session->recorder().isBusy() && session->deviceIsFree(); }, 15000)) << "stopped";

    QTemporaryDir dir;
    const QString data = QFileInfo(dir.filePath(QStringLiteral("weld.duzozi"))).absoluteFilePath();
    {
        zor::shelltest::FileDialogAnswer answer(data);
        action("file_saveAsFile")->trigger();
        ASSERT_TRUE(spin([&] { return zor::shelltest::pathOf(window->fileId()) == data; }, 15000))
            << "the window shows the recording";
    }
    {
        const zor::Storage stored(data, zor::Storage::ReadOnly);
        EXPECT_EQ(stored.frameCount(), int(positions)) << "one frame a position";
    }
    {
        zor::commonui::test::BoxAnswerer boxes;
        boxes.answer = QMessageBox::Yes;
        action("file_closeFile")->trigger();
        ASSERT_TRUE(spin([&] { return window->fileId().isEmpty(); }, 10000)) << "the recording closes";
    }
    {
        zor::shelltest::FileDialogAnswer answer(data);
        action("file_openFile")->trigger();
        ASSERT_TRUE(spin([&] { return zor::shelltest::pathOf(window->fileId()) == data; }, 15000))
            << "the recording opens";
    }
    EXPECT_EQ(setUpOf(window->fileId()).positions, positions);

    // This set-up's gate G1 lies beyond the holes: the user drags it on the A-scan round hole 1's sound path, by its
    // start, then its stop.
    HAScan* aScan = zor::shelltest::viewOf<HAScan>(window);
    HCScan* cScan = zor::shelltest::viewOf<HCScan>(window);
    ASSERT_TRUE(aScan && aScan->widget() && cScan && cScan->widget()) << "the recording's sheet";
    HViewCursor* g1 = zor::shelltest::g1CursorOf(aScan, cScan);
    ASSERT_TRUE(g1) << "the C-scan shows G1";
    const auto ends = [&] { return zor::shelltest::gateEndsOf(cScan); };
    ASSERT_TRUE(spin([&] { return g1->position2().x() < g1->position3().x() - 4; }, 10000)) << "G1 has its pixels";
    const zor::sample::SampleMaker::Hole hole = zor::sample::SampleMaker::holes().first();
    ASSERT_GT(ends().first, hole.pathMm + 1.5) << "G1 starts beyond hole 1";
    const auto pixelOf = [&](double path) {
        const QPair<double, double> now = ends();
        const double perMm = (g1->position3().x() - g1->position2().x()) / (now.second - now.first);
        return QPoint(g1->position2().x() + int(std::lround((path - now.first) * perMm)), g1->position2().y());
    };
    QWidget* trace = aScan->widget();
    ASSERT_TRUE(zor::shelltest::drag(window, trace->mapTo(window, g1->position2()),
                                     trace->mapTo(window, pixelOf(hole.pathMm - 1.5))))
        << "the press on G1's start moved the cell";
    ASSERT_TRUE(zor::shelltest::drag(window, trace->mapTo(window, g1->position3()),
                                     trace->mapTo(window, pixelOf(hole.pathMm + 1.5))))
        << "the press on G1's stop moved the cell";
    EXPECT_TRUE(spin([&] { return ends().first < hole.pathMm && ends().second > hole.pathMm; }, 5000))
        << "G1 from " << ends().first << " to " << ends().second << " mm";

    // The C-scan's rows are the encoder's positions: the hole's echo in G1 in every one of them, beside the weak
    // beams. A position without a frame would be a row all in the colour of no data.
    const QHash<QRgb, int> ranks = zor::shelltest::paletteRanks(cScan->viewState().colorTable);
    BandRows band;
    EXPECT_TRUE(spin(
        [&] {
            zor::shelltest::hideCursors(cScan);
            band = bandRows(zor::shelltest::onScreen(cScan->widget()), ranks);
            return band.rows > 50 && band.withTheBand == band.rows;
        },
        15000))
        << "the hole's band in " << band.withTheBand << " of " << band.rows << " rows";
    EXPECT_EQ(warningsIn(log.take()), QStringList());
}

namespace {

// The frame the view's cursor names, counted from 0; -1 without one.
qint64 frameOf(const QString& fileId, HView* view)
{
    zor::param::Transaction guard;
    zor::session::Session* session = sessionOf(fileId);
    zor::session::Cursor* master = session ? session->cursorByName(view->masterCursorName()) : nullptr;
    if (!master || master->pointQty.get().value() == 0)
        return -1;
    return master->point[0u]->scanFrame();
}

} // namespace

// The set-up recorded without an encoder (Encoding Setup "Time Based" on the encoder page), its frames one after the
// other as the device gives them, saved, a frame in its middle then written over by another program, and opened
// again in the sheet of a sectorial view, an A-scan and a non-corrected sectorial view: the Scan Frame bar counts the
// recording's frames and moves every one of those views, as on an encoded recording. Over the written-over frame
// each says on its picture that it is damaged; on the frame before it each draws its echoes and says nothing.
TEST_F(SetUpLiveJourneyTest, aSetUpRecordedWithoutAnEncoderMovesEveryOneFrameViewWithTheScanFrameBar)
{
    namespace raster = zor::shelltest::raster;
    newFile();
    ASSERT_FALSE(HasFatalFailure());
    makeTheSetUp();
    ASSERT_FALSE(HasFatalFailure());
    const QString id = window->fileId();
    choose(page(toolBox()->encoderView(), toolBox()->encoderView()), QStringLiteral("Encoding Setup"),
           QStringLiteral("Time Based"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(setUpOf(id).encoderSetup, int(zor::enums::Encoder::Setup::TIME_BASED));
    QTemporaryDir dir;
    const QString layout = dir.filePath(QStringLiteral("layout.xml"));
    ASSERT_TRUE(raster::writeOneFrameLayout(layout));
    window->restoreSheets(zor::sample::SampleMaker::sessionLayoutOf(layout));
    EmulatedDevice emulator(id);
    ASSERT_TRUE(emulator.ready);
    zor::session::Session* session = sessionOf(id);
    ASSERT_NE(session, nullptr);

    // Recording, every frame the device gives is kept, one after the other.
    ASSERT_EQ(requestUserState(id, zor::enums::UserState::PLAY), QString());
    ASSERT_TRUE(spin([&] { return session->device() && lastFrameId(session) > 0; }, 15000)) << "playing";
    ASSERT_EQ(requestUserState(id, zor::enums::UserState::RECORD), QString());
    ASSERT_TRUE(
        spin([&] { return session->device() && session->hasRecorder() && session->recorder().isBusy(); }, 15000))
        << "recording";
    const quint64 first = lastFrameId(session);
    ASSERT_TRUE(spin([&] { return session->device() && lastFrameId(session) >= first + 60; }, 30000))
        << "60 frames recorded";
    ASSERT_EQ(requestUserState(id, zor::enums::UserState::STOP), QString());
    ASSERT_TRUE(spin([&] { return !session->recorder().isBusy() && session->deviceIsFree(); }, 15000)) << "stopped";

    const QString data = QFileInfo(dir.filePath(QStringLiteral("timed.duzozi"))).absoluteFilePath();
    {
        zor::shelltest::FileDialogAnswer answer(data);
        action("file_saveAsFile")->trigger();
        ASSERT_TRUE(spin([&] { return zor::shelltest::pathOf(window->fileId()) == data; }, 15000))
            << "the window shows the recording";
    }
    {
        zor::commonui::test::BoxAnswerer boxes;
        boxes.answer = QMessageBox::Yes;
        action("file_closeFile")->trigger();
        ASSERT_TRUE(spin([&] { return window->fileId().isEmpty(); }, 10000)) << "the recording closes";
    }
    // Another program writes over the first bytes of the middle frame, the file's length kept.
    QList<quint64> ids;
    quint64 damaged = 0;
    quint64 beside = 0;
    qint64 offset = 0;
    {
        zor::Storage stored(data, zor::Storage::ReadOnly);
        ids = stored.frameIds();
        std::sort(ids.begin(), ids.end());
        ASSERT_GE(ids.size(), 60);
        ASSERT_EQ(ids.last(), quint64(ids.size() - 1)) << "the frames one after the other";
        damaged = ids.at(ids.size() / 2);
        beside = damaged - 1;
        offset = stored.lockFrameIndex().value(damaged);
        stored.unlockFrameIndex(false);
    }
    {
        QFile bytes(data);
        ASSERT_TRUE(bytes.open(QIODevice::ReadWrite));
        ASSERT_TRUE(offset > 0 && bytes.seek(offset));
        ASSERT_EQ(bytes.write(QByteArray(64, '\xff')), 64);
    }
    {
        zor::shelltest::FileDialogAnswer answer(data);
        action("file_openFile")->trigger();
        ASSERT_TRUE(spin([&] { return zor::shelltest::pathOf(window->fileId()) == data; }, 15000))
            << "the recording opens";
    }
    EXPECT_EQ(setUpOf(window->fileId()).encoderSetup, int(zor::enums::Encoder::Setup::TIME_BASED));
    QList<HView*> views;
    ASSERT_TRUE(spin(
        [&] {
            views = raster::oneFrameViews(window);
            return views.size() == 3 &&
                   std::all_of(views.cbegin(), views.cend(), [](HView* view) { return view->widget(); });
        },
        15000))
        << "the sheet's sectorial, A-scan and non-corrected views";
    QDoubleSpinBox* scanBar = raster::barNamed(window, QStringLiteral("Scan Frame"));
    ASSERT_NE(scanBar, nullptr);
    EXPECT_EQ(int(scanBar->maximum()), ids.size()) << "the bar counts the recording's frames";

    scanBar->setValue(double(damaged + 1));
    const QString words =
        QStringLiteral("Frame %1 is damaged: its bytes do not have the form of a recorded frame").arg(damaged + 1);
    for (HView* view : views) {
        EXPECT_TRUE(spin([&] { return frameOf(window->fileId(), view) == qint64(damaged); }, 15000))
            << "view type " << view->viewType() << " stays on frame " << frameOf(window->fileId(), view) + 1
            << " where the bar names " << damaged + 1;
        EXPECT_TRUE(spin([&] { return view->missingFrameNote() == words; }, 15000))
            << "over the written-over frame " << damaged + 1 << " view type " << view->viewType() << " reads \""
            << view->missingFrameNote().toStdString() << "\"";
        EXPECT_TRUE(raster::waitForNote(view, words))
            << "view type " << view->viewType() << " does not show \"" << words.toStdString()
            << "\" on its picture: " << raster::traceOf(raster::noteShown(view, words));
    }

    scanBar->setValue(double(beside + 1));
    for (HView* view : views) {
        EXPECT_TRUE(spin([&] { return frameOf(window->fileId(), view) == qint64(beside); }, 15000))
            << "view type " << view->viewType() << " stays on frame " << frameOf(window->fileId(), view) + 1
            << " where the bar names " << beside + 1;
        EXPECT_TRUE(spin([&] { return view->missingFrameNote().isEmpty(); }, 15000))
            << "beside the damaged frame view type " << view->viewType() << " reads \""
            << view->missingFrameNote().toStdString() << "\"";
        const QImage picture = raster::echoPicture(view);
        EXPECT_GT(raster::echoPixels(view, picture), 0)
            << "view type " << view->viewType() << " draws no echoes on frame " << beside + 1;
        EXPECT_FALSE(raster::noteOn(picture, raster::noteSurface(view)->font(), words).drawn())
            << "view type " << view->viewType() << " keeps the note on a whole frame";
    }
}
