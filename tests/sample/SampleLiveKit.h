#pragma once

#include "config/Config.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "hcl/SampleFile.h"
#include "param/Transaction.h"
#include "sample/SampleMaker.h"
#include "sample/TofdSample.h"
#include "session/Box.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "config/scan/SoundPath.h"
#include "views/class/HView.h"
#include "views/draw/Colouring16Bits.h"
#include "views/draw/H2dDrawer.h"
#include "views/process/Roundings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>
#include <functional>

namespace zor::sample::test {

// Runs the event loop until done answers true or the time is up; answers done.
inline bool liveSpin(const std::function<bool()>& done, int ms)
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

// Points the emulator at the sample's holes as the configuration's beams see them while it lives (or at the
// A-scans another sample's maker gives its first scan).
class LiveHoles
{
public:
    explicit LiveHoles(config::File& file, const std::function<QByteArray(const config::Scan&)>& emulatorScans =
                                               &SampleMaker::emulatorSampleFile)
        : saved(hcl::SampleFile::searchFolders())
    {
        QByteArray scans;
        {
            param::Transaction guard;
            scans = emulatorScans(*static_cast<const config::Scan*>(file.config().scans().children().first()));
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

// The live configuration of the TOFD sample, whose pair plays the lateral wave, the tip and the back wall.
inline QString tofdConfiguration()
{
    return QDir(QStringLiteral(ZOR_SAMPLE_DIR))
        .filePath(QLatin1String(TofdSample::baseName) + QStringLiteral(".zudav"));
}

// A box 4 mm wide and deep round the hole, where its beam's sample point at its sound path lies, at 5 % of full
// screen height, as a data gate of that name.
inline void addBoxRoundTheHole(session::Session& session, const config::Scan& scan, const QString& name,
                               const SampleMaker::Hole& hole)
{
    param::Transaction guard;
    const int buckets = int(scan.bucketsPerBeam.get().value());
    const int bucket = int(std::lround(config::SoundPath::of(scan).bucketOfPath(hole.pathMm)));
    const QPointF place = scan.samplePoints.get().value(hole.beam * buckets + bucket);
    auto* box =
        new session::Box(&session.cursors, name, -1, enums::CursorType::BOX, cursor::MoveProperties(), QString());
    const double xs[] = {place.x() - 2.0, place.x() - 2.0, place.x() + 2.0, place.x() + 2.0};
    const double zs[] = {place.y() - 2.0, place.y() + 2.0, place.y() - 2.0, place.y() + 2.0};
    for (unsigned i = 0; i < 4; ++i) {
        box->point[i]->setScanCoordinate(0, xs[i]);
        box->point[i]->setScanCoordinate(2, zs[i]);
    }
    box->point[0u]->setAmplitude(5.0);
    guard.validateAndCommitOrCancel();
}

// The colour the view's drawer clears its picture to.
inline QRgb backgroundOf(HView& view)
{
    view.drawer()->lock();
    const QRgb background = view.drawer()->h2dBackgroundColor() | 0xFF000000u;
    view.drawer()->unlock();
    return background;
}

// A colour of the view's palette at 15 % of full screen height or more.
inline bool loud(HView& view, QRgb pixel)
{
    const QVector<QRgb>& table = view.viewState().colorTable;
    for (int i = paletteIndex16Bits(qint16(amplitudeToSample16(15.0))); i < nodataColorIndex; ++i)
        if ((table[i] | 0xFF000000u) == (pixel | 0xFF000000u))
            return true;
    return false;
}

} // namespace zor::sample::test
