// Frame delivery and recording, each against the bare operations it is made of, with its ratio to it. Every
// iteration hands on or drops all it posted, so that the figures do not grow with the number of iterations.

#include "config/BenchEnvironment.h"
#include "config/Config.h"
#include "config/file/File.h"
#include "device/List.h"
#include "device/Storage.h"
#include "hcl/FrameData.h"
#include "hcl/ScanHeader.h"
#include "kit/YardstickRatio.h"
#include "param/Transaction.h"
#include "session/Frame.h"
#include "session/Recorder.h"
#include "session/RegisterClasses.h"
#include "session/Session.h"
#include "storage/Storage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

using namespace zor;

class Sink : public QObject
{
    Q_OBJECT

public:
    quint64 seen = 0;

public Q_SLOTS:
    void take(zor::session::Frame frame) { seen += frame.id(); }
};

// A record of one scan of beams x samples, as the device's ring holds it.
QByteArray record(quint32 beams, quint32 samples)
{
    hcl::ScanHeader::Fields fields;
    fields.scanCount = 1;
    fields.beamCount = beams;
    fields.sampleCount = samples;
    fields.frameInterval = 40;
    QByteArray bytes(int(hcl::FrameData::recordSize({fields})), '\x11');
    hcl::ScanHeader::write(reinterpret_cast<uchar*>(bytes.data()), fields);
    return bytes;
}

struct Shared
{
    config::bench::BenchEnvironment* environment = nullptr;
    session::Session* session = nullptr;
    QTemporaryDir dir;
};

Shared& shared()
{
    static Shared s;
    return s;
}

// The receivers of a view set-up: one in the session's thread, two in a rendering thread that takes its frames
// as a view's does (the session posts it one call at a time and keeps at most the newest frame for it).
struct Receivers
{
    Receivers()
    {
        remote1.moveToThread(&thread);
        remote2.moveToThread(&thread);
        thread.start();
    }
    ~Receivers()
    {
        thread.quit();
        thread.wait();
    }
    Receivers(const Receivers&) = delete;
    Receivers& operator=(const Receivers&) = delete;

    Sink direct;
    QThread thread;
    Sink remote1;
    Sink remote2;
};

// The floor's round: the frame's bytes copied once and three events posted, the one of this thread handled and
// those of the rendering thread dropped. Qt compacts a thread's list of posted events only when all of them are
// sent: sending those of one receiver leaves a hole per event, which every later call walks over.
struct FloorRound
{
    explicit FloorRound(const QByteArray& bytes)
        : ring(bytes)
        , copy(bytes.size(), '\0')
    {}

    void operator()()
    {
        std::memcpy(copy.data(), ring.constData(), size_t(ring.size()));
        QCoreApplication::postEvent(&receivers.direct, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&receivers.remote1, new QEvent(QEvent::User));
        QCoreApplication::postEvent(&receivers.remote2, new QEvent(QEvent::User));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::removePostedEvents(&receivers.remote1);
        QCoreApplication::removePostedEvents(&receivers.remote2);
        benchmark::DoNotOptimize(copy.data());
    }

    const QByteArray ring;
    QByteArray copy;
    Receivers receivers;
};

void deliverFrame(benchmark::State& state)
{
    session::Session& session = *shared().session;
    Receivers receivers;
    session.connectNewFrame(&receivers.direct, SLOT(take(zor::session::Frame)));
    session.connectNewFrame(&receivers.remote1, SLOT(take(zor::session::Frame)));
    session.connectNewFrame(&receivers.remote2, SLOT(take(zor::session::Frame)));
    const QByteArray ring = record(64, 1024);
    FloorRound floor(ring);
    quint64 id = 0;
    zor::bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state) {
        const hcl::FrameData fetched(reinterpret_cast<const uchar*>(ring.constData()), ring.size());
        session.sendFrame(session::Frame(++id, fetched, &session));
        QCoreApplication::sendPostedEvents();
    }
    ratio.report("deliverFrameFloor", floor);
    session.disconnectNewFrame(&receivers.direct, SLOT(take(zor::session::Frame)));
    session.disconnectNewFrame(&receivers.remote1, SLOT(take(zor::session::Frame)));
    session.disconnectNewFrame(&receivers.remote2, SLOT(take(zor::session::Frame)));
    benchmark::DoNotOptimize(receivers.direct.seen);
    state.SetBytesProcessed(qint64(state.iterations()) * ring.size());
}

void deliverFrameFloor(benchmark::State& state)
{
    const QByteArray ring = record(64, 1024);
    FloorRound floor(ring);
    for (auto _ : state)
        floor();
    state.SetBytesProcessed(qint64(state.iterations()) * ring.size());
}

void storeFrame(benchmark::State& state)
{
    config::File* file = shared().session->file();
    session::Recorder recorder(file);
    recorder.beginNewRecording();
    const QByteArray bytes = record(16, 256);
    Storage floor(shared().dir.filePath(QStringLiteral("storeFloor.duzozi")), Storage::ReadWriteTruncate);
    quint64 id = 0;
    quint64 floorId = 0;
    zor::bench::YardstickRatio ratio(state);
    ratio.start();
    for (auto _ : state)
        recorder.storeFrame(session::Frame(++id, hcl::FrameData(bytes), nullptr));
    recorder.endRecording();
    ratio.report("storageWriteFrame", [&] { floor.writeFrame(floorId++, bytes); });
    floor.close(true);
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}

// The floor: the same bytes written by the container alone.
void storageWriteFrame(benchmark::State& state)
{
    Storage storage(shared().dir.filePath(QStringLiteral("floor.duzozi")), Storage::ReadWriteTruncate);
    const QByteArray bytes = record(16, 256);
    quint64 id = 0;
    for (auto _ : state)
        storage.writeFrame(id++, bytes);
    storage.close(true);
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}

} // namespace

// The frame is copied as it arrives: the stored bytes are the same.
BENCHMARK(deliverFrame);
BENCHMARK(deliverFrameFloor);
BENCHMARK(storeFrame)->Iterations(4000);
BENCHMARK(storageWriteFrame)->Iterations(4000);

int main(int argc, char** argv)
{
    session::registerClasses();
    config::bench::BenchEnvironment environment(argc, argv);
    shared().environment = &environment;
    {
        param::Transaction guard;
        device::Storage* internal = device::List::localDevice()->storage->internal();
        internal->mountPoint->setValue(BaseType<QString>(shared().dir.path()));
    }
    config::File* file = environment.openFile(QStringLiteral("file1"), QString());
    file->saveAs(shared().dir.filePath(QStringLiteral("bench.zudav")), true);
    {
        param::Transaction guard;
        shared().session = static_cast<session::Session*>(&file->session());
    }
    return config::bench::BenchEnvironment::runBenchmarks(argc, argv);
}

#include "SessionBench.moc"
