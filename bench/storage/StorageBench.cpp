// The container's hot paths beside their yardsticks, in one run:
// - reading every frame of a large container, stored and reopened (its frames mapped, guarded against a file that
//   another program shortens) or still open after its writing (read from the file), beside memcpy of the same
//   bytes from a plain mapping and a sequential read() of the file;
// - opening a container of many frames beside reading its index bytes into memory;
// - opening a container with a 24 MB value table of 4 million leaves beside reading the table's bytes and beside
//   Qt's own reading of the table from memory (the container checks the table before Qt reads it);
// - writing frames one by one, as the recorder does, beside a sequential write() of the same frames.
//
// Usage: storage_bench [--container-bytes=N[K|M|G]] [--index-frames=N] [Google Benchmark flags]
// ZOR_BENCH_CONTAINER_BYTES sets the container size too (default 2G). Files live in a temporary folder (TMPDIR)
// that is removed at the end; the run stops early when the folder's file system has too little room.
// All files are read warm from the page cache; flushing to disk (fdatasync) is outside the timed parts.
#include "storage/Storage.h"

#include <QByteArray>
#include <QDataStream>
#include <QHash>
#include <QVariant>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using zor::Storage;

namespace {

// A frame of the common phased-array set-up: one scan of 64 beams with 512 samples each.
constexpr int frameSize = 256 + 64 * (16 + 2 * 512);
// The small frames of the many-frame container: one beam, 100 samples.
constexpr int smallFrameSize = 472;

struct Setup
{
    qint64 containerBytes = qint64(2) << 30;
    qint64 indexFrames = 1000000;
    qint64 frames = 0;
    QString dir;
    QString readPath;
    QString indexPath;
    QString writePath;
    QString plainPath;
    QString tablePath;
    qint64 tableOffset = 0;
    qint64 tableBytes = 0;
    qint64 indexOffset = 0;
    qint64 indexBytes = 0;
    std::unique_ptr<Storage> mapped;
    std::unique_ptr<Storage> unmapped;
};

Setup* setup = nullptr;

QByteArray patternFrame(int size, quint64 seed)
{
    QByteArray frame(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        frame[i] = char((seed * 131 + quint64(i) * 7) & 0xFF);
    return frame;
}

int openOrDie(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags, 0600);
    if (fd < 0) {
        std::perror(qPrintable(path));
        std::exit(2);
    }
    return fd;
}

void memcpyFromMapping(benchmark::State& state)
{
    const int fd = openOrDie(setup->readPath, O_RDONLY);
    const size_t length = size_t(32 + setup->frames * frameSize);
    void* mapping = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
    if (mapping == MAP_FAILED) {
        state.SkipWithError("mmap failed");
        ::close(fd);
        return;
    }
    std::vector<char> buffer(frameSize);
    const char* frames = static_cast<const char*>(mapping) + 32;
    for (auto _ : state) {
        for (qint64 i = 0; i < setup->frames; ++i) {
            std::memcpy(buffer.data(), frames + i * frameSize, frameSize);
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(state.iterations() * setup->frames * frameSize);
    ::munmap(mapping, length);
    ::close(fd);
}

void readMappedFrames(benchmark::State& state)
{
    std::vector<char> buffer(frameSize);
    for (auto _ : state) {
        for (qint64 i = 0; i < setup->frames; ++i) {
            // The reader takes the frame as the memcpy yardstick does.
            const Storage::Frame frame = setup->mapped->readFrame(quint64(i));
            std::memcpy(buffer.data(), frame.constData(), size_t(frame.size()));
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(state.iterations() * setup->frames * frameSize);
}

void plainSequentialRead(benchmark::State& state)
{
    std::vector<char> buffer(frameSize);
    for (auto _ : state) {
        const int fd = openOrDie(setup->readPath, O_RDONLY);
        ::lseek(fd, 32, SEEK_SET);
        for (qint64 i = 0; i < setup->frames; ++i) {
            if (::read(fd, buffer.data(), frameSize) != frameSize) {
                state.SkipWithError("short read");
                break;
            }
            benchmark::DoNotOptimize(buffer.data());
        }
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * setup->frames * frameSize);
}

void readUnmappedFrames(benchmark::State& state)
{
    for (auto _ : state) {
        for (qint64 i = 0; i < setup->frames; ++i) {
            const Storage::Frame frame = setup->unmapped->readFrame(quint64(i));
            benchmark::DoNotOptimize(frame.constData());
        }
    }
    state.SetBytesProcessed(state.iterations() * setup->frames * frameSize);
}

void readIndexBytes(benchmark::State& state)
{
    for (auto _ : state) {
        const int fd = openOrDie(setup->indexPath, O_RDONLY);
        std::unique_ptr<char[]> bytes(new char[size_t(setup->indexBytes)]);
        qint64 done = 0;
        while (done < setup->indexBytes) {
            const ssize_t got =
                ::pread(fd, bytes.get() + done, size_t(setup->indexBytes - done), off_t(setup->indexOffset + done));
            if (got <= 0)
                break;
            done += got;
        }
        benchmark::DoNotOptimize(bytes.get());
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * setup->indexBytes);
}

void openManyFrames(benchmark::State& state)
{
    for (auto _ : state) {
        Storage storage(setup->indexPath, Storage::ReadOnly);
        benchmark::DoNotOptimize(storage.frameCount());
    }
    state.SetBytesProcessed(state.iterations() * setup->indexBytes);
}

void readTableBytes(benchmark::State& state)
{
    for (auto _ : state) {
        const int fd = openOrDie(setup->tablePath, O_RDONLY);
        std::unique_ptr<char[]> bytes(new char[size_t(setup->tableBytes)]);
        qint64 done = 0;
        while (done < setup->tableBytes) {
            const ssize_t got =
                ::pread(fd, bytes.get() + done, size_t(setup->tableBytes - done), off_t(setup->tableOffset + done));
            if (got <= 0)
                break;
            done += got;
        }
        benchmark::DoNotOptimize(bytes.get());
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * setup->tableBytes);
}

void qtReadsTable(benchmark::State& state)
{
    QFile file(setup->tablePath);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(setup->tableOffset)) {
        state.SkipWithError("cannot read the table");
        return;
    }
    const QByteArray bytes = file.read(setup->tableBytes);
    for (auto _ : state) {
        QDataStream stream(bytes);
        stream.setVersion(QDataStream::Qt_4_6);
        QHash<QString, QVariant> values;
        stream >> values;
        benchmark::DoNotOptimize(values.size());
    }
    state.SetBytesProcessed(state.iterations() * setup->tableBytes);
}

void openLargeTable(benchmark::State& state)
{
    for (auto _ : state) {
        Storage storage(setup->tablePath, Storage::ReadOnly);
        if (storage.values().size() != 3)
            state.SkipWithError("the table did not open whole");
        benchmark::DoNotOptimize(storage.values().size());
    }
    state.SetBytesProcessed(state.iterations() * setup->tableBytes);
}

void plainSequentialWrite(benchmark::State& state)
{
    const QByteArray pattern = patternFrame(frameSize, 3);
    const std::vector<char> frame(pattern.constBegin(), pattern.constEnd());
    for (auto _ : state) {
        const int fd = openOrDie(setup->plainPath, O_WRONLY | O_CREAT | O_TRUNC);
        for (qint64 i = 0; i < setup->frames; ++i) {
            if (::write(fd, frame.data(), frameSize) != frameSize) {
                state.SkipWithError("short write");
                break;
            }
        }
        state.PauseTiming();
        ::fdatasync(fd);
        ::close(fd);
        QFile::remove(setup->plainPath);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * setup->frames * frameSize);
}

void recordFrames(benchmark::State& state)
{
    const QByteArray frame = patternFrame(frameSize, 5);
    for (auto _ : state) {
        Storage storage(setup->writePath, Storage::ReadWriteTruncate);
        for (qint64 i = 0; i < setup->frames; ++i)
            storage.writeFrame(quint64(storage.frameCount()), frame);
        state.PauseTiming();
        storage.close(true);
        QFile::remove(setup->writePath);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * setup->frames * frameSize);
}

// Collects the time per iteration of each benchmark for the summary.
// The time per iteration of every benchmark, for the summary: the mean of its repetitions when there are several
// (also when only the aggregates are reported), else its one run.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0)
                continue;
            // The registered name, without the "/iterations:N/real_time" and aggregate suffixes.
            const std::string& name = run.run_name.function_name;
            const double perIteration = run.real_accumulated_time / double(run.iterations);
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "mean")
                    m_means[name] = perIteration;
            } else {
                m_runs[name] = perIteration;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Seconds per iteration, or -1 when the benchmark did not run.
    double seconds(const std::string& name) const
    {
        const auto mean = m_means.find(name);
        if (mean != m_means.end())
            return mean->second;
        const auto run = m_runs.find(name);
        return run == m_runs.end() ? -1 : run->second;
    }

private:
    std::map<std::string, double> m_means;
    std::map<std::string, double> m_runs;
};

qint64 parseBytes(const std::string& text)
{
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    switch (end && *end ? *end : ' ') {
    case 'G':
    case 'g':
        value *= double(1 << 30);
        break;
    case 'M':
    case 'm':
        value *= double(1 << 20);
        break;
    case 'K':
    case 'k':
        value *= 1024.0;
        break;
    default:
        break;
    }
    return qint64(value);
}

void buildContainers()
{
    const QByteArray small = patternFrame(smallFrameSize, 1);
    {
        Storage storage(setup->indexPath, Storage::ReadWriteTruncate);
        for (qint64 i = 0; i < setup->indexFrames; ++i)
            storage.writeFrame(quint64(i), small);
    }
    setup->indexOffset = 32 + setup->indexFrames * smallFrameSize;
    setup->indexBytes = 4 + 16 * setup->indexFrames;

    {
        // 4 million flags of 6 bytes each (type, null flag, value): 24 MB of leaves.
        QVariantList flags;
        flags.reserve(4000000);
        for (int i = 0; i < 4000000; ++i)
            flags.append(QVariant(i % 3 == 0));
        Storage storage(setup->tablePath, Storage::ReadWriteTruncate);
        storage.setValue(QStringLiteral("flags"), flags);
    }
    {
        QFile file(setup->tablePath);
        file.open(QIODevice::ReadOnly);
        // A container without frames: an empty index at offset 32, the table behind it.
        setup->tableOffset = 32 + 4;
        setup->tableBytes = file.size() - setup->tableOffset;
    }

    setup->unmapped = std::make_unique<Storage>(setup->readPath, Storage::ReadWriteTruncate);
    for (qint64 i = 0; i < setup->frames; ++i)
        setup->unmapped->writeFrame(quint64(i), patternFrame(frameSize, quint64(i)));
    // Flushed but kept open, and stored then opened again: the two ways a container is read.
    setup->unmapped->flush();
    setup->mapped = std::make_unique<Storage>(setup->readPath, Storage::ReadOnly);
}

} // namespace

int main(int argc, char** argv)
{
    Setup state;
    setup = &state;
    if (const char* env = std::getenv("ZOR_BENCH_CONTAINER_BYTES"))
        state.containerBytes = parseBytes(env);
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--container-bytes=", 0) == 0)
            state.containerBytes = parseBytes(arg.substr(18));
        else if (arg.rfind("--index-frames=", 0) == 0)
            state.indexFrames = std::atoll(arg.substr(15).c_str());
        else
            rest.push_back(argv[i]);
    }
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    state.frames = std::max<qint64>(1, state.containerBytes / frameSize);

    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zor-storage-bench-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder in %s\n", qPrintable(QDir::tempPath()));
        return 2;
    }
    struct statvfs fs = {};
    const qint64 needed = 2 * state.frames * frameSize + state.indexFrames * (smallFrameSize + 16) + (qint64(1) << 30);
    if (statvfs(QFile::encodeName(dir.path()).constData(), &fs) != 0 ||
        qint64(fs.f_bavail) * qint64(fs.f_frsize) < needed) {
        std::fprintf(stderr, "%s has %.1f GiB free, the benchmark needs %.1f GiB\n", qPrintable(dir.path()),
                     double(fs.f_bavail) * double(fs.f_frsize) / double(1 << 30), double(needed) / double(1 << 30));
        return 2;
    }
    state.dir = dir.path();
    state.readPath = dir.filePath(QStringLiteral("read.duzozi"));
    state.indexPath = dir.filePath(QStringLiteral("index.duzozi"));
    state.writePath = dir.filePath(QStringLiteral("write.duzozi"));
    state.plainPath = dir.filePath(QStringLiteral("plain.bin"));
    state.tablePath = dir.filePath(QStringLiteral("table.zudav"));
    std::printf("container: %lld frames of %d bytes (%.2f GiB); open: %lld frames of %d bytes; folder %s\n",
                static_cast<long long>(state.frames), frameSize, double(state.frames) * frameSize / double(1 << 30),
                static_cast<long long>(state.indexFrames), smallFrameSize, qPrintable(state.dir));
    std::fflush(stdout);
    buildContainers();
    // The containers just built are still being written back; let that finish before anything is timed.
    ::sync();

    const auto unit = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("read/memcpy from a mapping", memcpyFromMapping)
        ->Unit(unit)
        ->Iterations(4)
        ->UseRealTime();
    benchmark::RegisterBenchmark("read/mapped frames", readMappedFrames)->Unit(unit)->Iterations(4)->UseRealTime();
    benchmark::RegisterBenchmark("read/sequential read()", plainSequentialRead)
        ->Unit(unit)
        ->Iterations(4)
        ->UseRealTime();
    benchmark::RegisterBenchmark("read/unmapped frames", readUnmappedFrames)->Unit(unit)->Iterations(4)->UseRealTime();
    benchmark::RegisterBenchmark("open/read index bytes", readIndexBytes)->Unit(unit)->Iterations(20)->UseRealTime();
    benchmark::RegisterBenchmark("open/container", openManyFrames)->Unit(unit)->Iterations(20)->UseRealTime();
    benchmark::RegisterBenchmark("open/read table bytes", readTableBytes)->Unit(unit)->Iterations(10)->UseRealTime();
    benchmark::RegisterBenchmark("open/Qt reads the table", qtReadsTable)->Unit(unit)->Iterations(5)->UseRealTime();
    benchmark::RegisterBenchmark("open/container with a 24 MB table", openLargeTable)
        ->Unit(unit)
        ->Iterations(5)
        ->UseRealTime();
    benchmark::RegisterBenchmark("write/sequential write()", plainSequentialWrite)
        ->Unit(unit)
        ->Iterations(3)
        ->UseRealTime();
    benchmark::RegisterBenchmark("write/recorded frames", recordFrames)->Unit(unit)->Iterations(3)->UseRealTime();

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    state.mapped.reset();
    state.unmapped.reset();

    auto ratio = [&](const char* ours, const char* yardstick) {
        const double a = reporter.seconds(ours);
        const double b = reporter.seconds(yardstick);
        return a < 0 || b <= 0 ? -1.0 : a / b;
    };
    const double mapped = ratio("read/memcpy from a mapping", "read/mapped frames");
    const double unmapped = ratio("read/unmapped frames", "read/sequential read()");
    const double open = ratio("open/container", "open/read index bytes");
    const double write = ratio("write/recorded frames", "write/sequential write()");
    const double table = ratio("open/container with a 24 MB table", "open/Qt reads the table");
    const double tableBytes = ratio("open/container with a 24 MB table", "open/read table bytes");
    std::printf("\nsummary (target in brackets)\n");
    std::printf("  mapped reads: %.2f of memcpy speed (at least 0.5)\n", mapped);
    std::printf("  unmapped reads: %.2fx the time of read() (at most 1.5x)\n", unmapped);
    std::printf("  open: %.2fx the time of reading the index bytes (at most 2x)\n", open);
    std::printf("  recording: %.2fx the time of write() (at most 1.5x)\n", write);
    std::printf("  open with a 24 MB table: %.2fx the time of Qt reading it (at most 2x), %.0fx reading its bytes\n",
                table, tableBytes);
    const bool met = mapped >= 0.5 && unmapped > 0 && unmapped <= 1.5 && open > 0 && open <= 2.0 && write > 0 &&
                     write <= 1.5 && table > 0 && table <= 2.0;
    std::printf("  %s\n", met ? "all targets met" : "a target is missed");
    return 0;
}
