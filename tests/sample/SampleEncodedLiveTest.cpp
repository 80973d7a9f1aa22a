// The encoded C-scan during a live acquisition of the sample's configuration: the emulator plays the sample's holes
// while its encoder moves along the scan axis, as the recording of the sample moved it.
#include "views/class/encoded/HCScanEnc.h"

#include "config/ConfigEnvironment.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/scan/SoundPath.h"
#include "hcl/Device.h"
#include "hcl/FrameData.h"
#include "hcl/SampleFile.h"
#include "param/Transaction.h"
#include "sample/SampleMaker.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/SessionTestKit.h"
#include "views/class/DataViewKit.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/H2dDrawer.h"
#include "views/process/ExtendedProperties.h"
#include "views/process/Roundings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace zor;
using param::Transaction;

namespace {

bool liveSpin(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (done())
            return true;
        QThread::msleep(5);
    }
    return done();
}

// Points the emulator at the sample's holes as the configuration's beams see them while it lives.
class LiveHoles
{
public:
    explicit LiveHoles(config::File& file)
        : saved(hcl::SampleFile::searchFolders())
    {
        QByteArray scans;
        {
            Transaction guard;
            scans = sample::SampleMaker::emulatorSampleFile(
                *static_cast<const config::Scan*>(file.config().scans().children().first()));
        }
        QFile out(dir.filePath(QLatin1String(hcl::SampleFile::fileName)));
        if (out.open(QIODevice::WriteOnly))
            out.write(scans);
        out.close();
        hcl::SampleFile::setSearchFolders({dir.path() + QLatin1Char('/')});
    }
    ~LiveHoles() { hcl::SampleFile::setSearchFolders(saved); }
    LiveHoles(const LiveHoles&) = delete;
    LiveHoles& operator=(const LiveHoles&) = delete;

private:
    QTemporaryDir dir;
    const QStringList saved;
};

} // namespace

TEST(SampleEncodedLiveTest, afterKPositionsKStripesCarryTheHoleUnderTheGateAndTheRestIsBackground)
{
    const QString configuration = QDir(QStringLiteral(ZOR_SAMPLE_DIR)).filePath(QStringLiteral("plate.zudav"));
    ASSERT_TRUE(QFile::exists(configuration));
    const config::test::OpenFile open{QStringLiteral("encodedLive"), QString()};
    open.file->load(configuration, false);
    const LiveHoles holes(*open.file);
    const views::test::GreyFallbackPalette grey;
    QString scanName;
    {
        Transaction guard;
        scanName = open.file->config().scans().children().first()->objectName();
        ASSERT_FALSE(open.file->config().analysis().get().value());
    }
    // The data gate over the first hole's sound path, at 10 % of full screen height.
    const sample::SampleMaker::Hole hole = sample::SampleMaker::holes().first();
    const QString g1 = QStringLiteral("G1");
    {
        Transaction guard;
        auto* scan = static_cast<config::Scan*>(open.file->config().scans().children().first());
        const int bucket = int(std::lround(config::SoundPath::of(*scan).bucketOfPath(hole.pathMm)));
        auto& session = static_cast<session::Session&>(open.file->session());
        auto* gate =
            new session::Gate(&session.cursors, g1, -1, enums::CursorType::GATE, cursor::MoveProperties(), QString());
        gate->point[0u]->setSample(bucket - 12);
        gate->point[1u]->setSample(bucket + 12);
        gate->point[0u]->setAmplitude(10.0);
        ASSERT_TRUE(guard.validateAndCommitOrCancel());
    }
    ASSERT_FALSE(g1.isEmpty());
    HCScanEnc view(QStringLiteral("encodedLive"), scanName, g1);
    view.updateParamSysCritical();
    view.updateParamSysRuntime();
    view.updatePalette();
    ASSERT_EQ(view.viewDataDims().positionCount[0], 301);
    views::test::DataViewShow shown;
    // 301 positions on 301 pixels: a column each.
    shown.show(view, *open.file, 301, 120);
    view.startView();
    liveSpin([] { return false; }, 200);
    session::Session& session = session::test::sessionOf(*open.file);
    ASSERT_TRUE(liveSpin([&] { return session.device() && session.lastFrame().id() > 0; }, 15000));
    const int beams = view.nbBucketStripes();
    ASSERT_GT(beams, 0);
    const int positions = 6;
    for (int k = 0; k < positions; ++k) {
        const int counts = k * 1000;
        session.device()->setEncoderPositions(&counts, nullptr);
        ASSERT_TRUE(liveSpin(
            [&] {
                const session::Frame last = session.lastFrame();
                return !last.isNull() && last.rawFrame()->scanEncoder() == counts;
            },
            10000))
            << k;
        ASSERT_TRUE(liveSpin(
            [&] {
                bool drawn = false;
                views::test::DataViewShow::inThread(view,
                                                    [&] { drawn = view.viewState().positionPending.value(k, 1) == 0; });
                return drawn;
            },
            10000))
            << k;
    }
    session::test::setUserState(*open.file, enums::UserState::PAUSE);
    view.drawer()->lock();
    const QRgb background = view.drawer()->h2dBackgroundColor() | 0xFF000000u;
    view.drawer()->unlock();
    const QImage picture = shown.grabbed();
    // Acquired columns: G1's echo of the first hole is a run of loud rows about its beam; the columns of the
    // positions not reached yet stay background.
    const QVector<QRgb>& table = view.viewState().colorTable;
    const auto loud = [&](QRgb pixel) {
        for (int i = paletteIndex16Bits(qint16(amplitudeToSample16(15.0))); i < nodataColorIndex; ++i)
            if ((table[i] | 0xFF000000u) == (pixel | 0xFF000000u))
                return true;
        return false;
    };
    for (int k = 0; k < positions; ++k) {
        int loudRows = 0;
        for (int y = 0; y < picture.height(); ++y)
            loudRows += loud(picture.pixel(k, y)) ? 1 : 0;
        EXPECT_GT(loudRows, 0) << "position " << k;
        // The hole's beam row carries its echo; the first beams, far from it, do not.
        const auto rowOfBeam = [&](int beam) { return int((beam + 0.5) / beams * picture.height()); };
        EXPECT_TRUE(loud(picture.pixel(k, rowOfBeam(hole.beam)))) << "position " << k;
        EXPECT_FALSE(loud(picture.pixel(k, rowOfBeam(1)))) << "position " << k;
        EXPECT_LT(loudRows, picture.height()) << "position " << k;
    }
    for (int x : {positions + 2, 150, 300})
        for (int y : {2, 60, 117})
            EXPECT_EQ(picture.pixel(x, y), background) << x << "," << y;
    session::test::setUserState(*open.file, enums::UserState::STOP);
}
