// Opening and saving the largest configuration (6 scans, 6 probes, 100 reference A-scans of 8192 samples) beside
// parsing its stored "config" bytes with QDomDocument::setContent; and the legacy patcher on 1 000 000 frames
// beside reading their first 16 bytes and building an index as big.
#include "kit/RatioReporter.h"
#include "config/BenchEnvironment.h"
#include "config/Config.h"
#include "config/inspection/EncodersConfig.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/probe/ProbeList.h"
#include "config/file/ReferenceAScanList.h"
#include "config/scan/ScanList.h"
#include "device/List.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "storage/Storage.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

using namespace zor::config;
using zor::Storage;
using zor::param::Transaction;

namespace {

// Points to the directory object in main(), which owns it; the benchmark functions have no other
// way to reach it.
QTemporaryDir* g_dir = nullptr;
QString g_largest;

// The file goes straight into the file list and is not recorded by the environment, so each call
// needs a matching closeFile().
File* openFile(const QString& name)
{
    Transaction guard;
    return new File(FileList::instance(), name, QStringLiteral("arvixplus"));
}

void closeFile(File* file)
{
    Transaction guard;
    FileList::instance()->removeChild(file);
}

// Replaces the probes and scans of a configuration. Scans are removed before the probes and added
// after them, so no scan is in the list while the probes are exchanged.
void setUp(Config& config, const QStringList& probeClasses, const QStringList& scanClasses)
{
    Transaction guard;
    while (!config.scans().Param::children().isEmpty())
        config.scans().removeChild();
    while (!config.probes().Param::children().isEmpty())
        config.probes().removeChild();
    // The counter runs on across both lists: with six probes named probe1 to probe6, the scans
    // become scan7 to scan12.
    int n = 0;
    for (const QString& c : probeClasses)
        config.probes().addNamedChild(QStringLiteral("probe%1").arg(++n), c);
    for (const QString& c : scanClasses)
        config.scans().addNamedChild(QStringLiteral("scan%1").arg(++n), c);
    guard.validateAndCommitOrCancel();
}

void buildLargest()
{
    File* file = openFile(QStringLiteral("largest"));
    setUp(file->config(),
          {"config::Probe1d", "config::Probe1d", "config::Probe2d", "config::ProbeMono", "config::ProbeMono",
           "config::ProbeMonoCircular"},
          {"config::SScan", "config::LScan", "config::SScan", "config::TOFD", "config::Conventional",
           "config::Conventional"});
    {
        Transaction guard;
        // Each reference is 8192 equal samples of value i * 7, at most 99 * 7 = 693, which fits a
        // short.
        for (int i = 0; i < 100; ++i)
            file->config().referencesAScansList().addReferenceAScan(QVector<short>(8192, short(i * 7)));
        guard.validateAndCommitOrCancel();
    }
    g_largest = g_dir->filePath(QStringLiteral("largest.zudav"));
    // Saved to disk and then closed, so the benchmarks share only the path in g_largest, not an
    // open file.
    file->saveAs(g_largest, false);
    closeFile(file);
}

void openLargest(benchmark::State& state)
{
    // One File serves all iterations, so creating and removing it stays outside the timing.
    File* file = openFile(QStringLiteral("opened"));
    for (auto _ : state)
        file->load(g_largest);
    closeFile(file);
}
BENCHMARK(openLargest)->Unit(benchmark::kMillisecond);

void saveLargest(benchmark::State& state)
{
    File* file = openFile(QStringLiteral("saved"));
    file->load(g_largest);
    // Each iteration writes to the same path, so from the second on the target already exists.
    const QString target = g_dir->filePath(QStringLiteral("copy.zudav"));
    for (auto _ : state)
        file->saveCopy(target);
    closeFile(file);
}
BENCHMARK(saveLargest)->Unit(benchmark::kMillisecond);

void parseLargestConfigBytes(benchmark::State& state)
{
    Storage storage(g_largest, Storage::ReadOnly);
    // Read once before the loop, so the yardstick holds only the parsing, with no access to the
    // storage.
    const QByteArray bytes = storage.value(QStringLiteral("config")).toByteArray();
    for (auto _ : state) {
        QDomDocument doc;
        benchmark::DoNotOptimize(doc.setContent(bytes));
    }
}
BENCHMARK(parseLargestConfigBytes)->Unit(benchmark::kMillisecond);

constexpr int patchedFrames = 1000000;

// Writes a file with the version key set to 4 and a million small frames, and returns its path.
// The source file serves only to provide the stored configuration and is closed again.
QString legacyFile(const QString& name)
{
    File* source = openFile(QStringLiteral("legacySource"));
    {
        Transaction guard;
        source->config().encoders().setup.setValue(EncoderSetupValue(zor::enums::Encoder::Setup::SCAN_AXIS_ONLY));
        guard.validateAndCommitOrCancel();
    }
    const QString path = g_dir->filePath(name);
    {
        Storage storage(path, Storage::ReadWriteTruncate);
        source->writeToStorage(storage);
        // Comes after writeToStorage(), so the 4 stands whatever that call stored under this key.
        storage.setValue(QStringLiteral("configFileVersion"), QVariant::fromValue(quint64(4)));
        Transaction guard;
        storage.setValue(
            QStringLiteral("device"),
            zor::param::ParamDoc(zor::device::List::localDevice()->ut->hardwareUt(), zor::param::ParamDoc::extended)
                .toByteArray(-1));
        // One 16-byte buffer is reused for all frames: bytes 4 to 7 hold 1, bytes 8 to 11 hold i,
        // both little-endian, and the rest stays zero. Frame ids start at 7, so i = 5 is stored
        // under id 12.
        QByteArray frame(16, '\0');
        for (int i = 0; i < patchedFrames; ++i) {
            qToLittleEndian<quint32>(1, reinterpret_cast<uchar*>(frame.data()) + 4);
            qToLittleEndian<qint32>(i, reinterpret_cast<uchar*>(frame.data()) + 8);
            storage.writeFrame(quint64(i) + 7, frame);
        }
        storage.close(true);
    }
    closeFile(source);
    return path;
}

void patchMillionFrames(benchmark::State& state)
{
    const QString pristine = legacyFile(QStringLiteral("legacy.duzozi"));
    const QString work = g_dir->filePath(QStringLiteral("work.duzozi"));
    File* file = openFile(QStringLiteral("patched"));
    for (auto _ : state) {
        // Each load gets a fresh copy of the pristine file, so a change made to the working file
        // by one iteration cannot shorten the next. The copying is kept out of the measured time.
        state.PauseTiming();
        QFile::remove(work);
        QFile::copy(pristine, work);
        // QFile::copy() carries over the source's permissions; this makes the copy writable for
        // its owner whatever they were.
        QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner);
        state.ResumeTiming();
        file->load(work);
    }
    closeFile(file);
}
// With a fixed count the library need not call the function repeatedly to find one; every such
// call would build the million-frame file again.
BENCHMARK(patchMillionFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

void readMillionFrameHeadsAndIndex(benchmark::State& state)
{
    // Uses a file name of its own, so this benchmark also works when the command line selects it
    // alone.
    const QString pristine = legacyFile(QStringLiteral("legacyRead.duzozi"));
    Storage storage(pristine, Storage::ReadOnly);
    for (auto _ : state) {
        QHash<quint64, qint64> index;
        // Sized in advance, so that the inserts are not interrupted by rehashing.
        index.reserve(patchedFrames);
        for (quint64 id : storage.frameIds()) {
            const Storage::Frame frame = storage.readFrame(id);
            // Reads back the number written at byte 8 and maps it to the frame id: the frame with
            // 5 there gives the entry 5 to 12.
            index.insert(quint64(qFromLittleEndian<qint32>(frame.constData() + 8)), qint64(id));
        }
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(readMillionFrameHeadsAndIndex)->Unit(benchmark::kMillisecond)->Iterations(3);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(openLargest, parseLargestConfigBytes, "parse");
// Opening and saving share one yardstick, so their two ratios can be compared directly.
ZOR_BENCH_YARDSTICK(saveLargest, parseLargestConfigBytes, "parse");
ZOR_BENCH_YARDSTICK(patchMillionFrames, readMillionFrameHeadsAndIndex, "read_heads");

} // namespace

int main(int argc, char** argv)
{
    // Made first, so that it outlives the files saved in it.
    QTemporaryDir dir;
    g_dir = &dir;
    const bench::BenchEnvironment environment(argc, argv);
    // Must run before the benchmarks, as three of them read g_largest; the legacy files are built
    // by the functions that use them.
    buildLargest();
    return bench::BenchEnvironment::runBenchmarks(argc, argv);
}
