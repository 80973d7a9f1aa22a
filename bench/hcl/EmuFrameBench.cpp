// The emulator's frame building for the largest configuration (8 scans of 128 beams of 4096 samples, 8.4 MB a
// frame) beside a bare memcpy of the same bytes. Both write into a rotation of destination buffers as large as
// the emulator's frame ring, so that neither profits from a destination that stays in the cache.
#include "kit/RatioReporter.h"
#include "hcl/EmuFrameBuilder.h"
#include "hcl/SampleFile.h"
#include "hcl/ScanRecord.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <cstring>
#include <vector>

namespace {

constexpr int scanQty = 8;
constexpr int beamQty = 128;
constexpr quint32 sampleQty = 4096;
constexpr quint64 ringBytes = 67108864;

std::vector<zor::hcl::ScanRecord> largestScans()
{
    std::vector<zor::hcl::ScanRecord> scans(scanQty);
    for (auto& scan : scans) {
        scan.base.beams = QVector<zor::hcl::BeamConfig>(beamQty);
        scan.base.sampleCount = sampleQty;
    }
    return scans;
}

quint64 frameBytes()
{
    return scanQty * (256 + quint64(beamQty) * (16 + 2 * sampleQty));
}

struct Ring
{
    Ring()
        : buffers(size_t(ringBytes / frameBytes()), QByteArray(int(frameBytes()), '\1'))
    {}
    uchar* next()
    {
        current = (current + 1) % buffers.size();
        return reinterpret_cast<uchar*>(buffers[current].data());
    }
    std::vector<QByteArray> buffers;
    size_t current = 0;
};

void BM_EmuBuildFrame(benchmark::State& state)
{
    zor::hcl::SampleFile samples;
    if (!samples.openPath(QStringLiteral(ZOR_HCL_SAMPLE_FILE))) {
        state.SkipWithError("no sample file");
        return;
    }
    const auto scans = largestScans();
    Ring ring;
    zor::hcl::EmuFrameBuilder::Frame frame;
    for (auto _ : state) {
        uchar* slot = ring.next();
        zor::hcl::EmuFrameBuilder::build(slot, frameBytes(), scans, samples, frame);
        benchmark::DoNotOptimize(slot);
        benchmark::ClobberMemory();
        ++frame.number;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(frameBytes()));
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MemcpyFrame(benchmark::State& state)
{
    zor::hcl::SampleFile samples;
    if (!samples.openPath(QStringLiteral(ZOR_HCL_SAMPLE_FILE))) {
        state.SkipWithError("no sample file");
        return;
    }
    // The same source bytes as the builder reads: the mapped sample file.
    const quint64 bytes = frameBytes();
    const quint64 available = quint64(samples.frames()) * quint64(samples.frameBytes());
    Ring ring;
    quint64 from = 0;
    for (auto _ : state) {
        uchar* slot = ring.next();
        std::memcpy(slot, samples.row(0, 0) + from, bytes);
        benchmark::DoNotOptimize(slot);
        benchmark::ClobberMemory();
        from = (from + quint64(samples.frameBytes())) % (available - bytes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_EmuBuildFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(BM_EmuBuildFrame, BM_MemcpyFrame, "memcpy");

ZOR_BENCHMARK_MAIN();
