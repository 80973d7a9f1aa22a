// The per-frame encoder look-up of a recording (isInArea, then frameIndexAt) beside one outermost transaction
// open and close, alone and while another thread keeps taking short transactions. The "allocs" counter is the
// number of heap allocations per iteration.
#include "kit/RatioReporter.h"
#include "config/BenchEnvironment.h"
#include "config/Config.h"
#include "config/inspection/EncodersConfig.h"
#include "config/file/File.h"
#include "param/Transaction.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

// Grows for the life of the program and is never reset, so a reader takes its value before and
// after a loop and uses the difference.
std::atomic<unsigned long long> g_allocations{0};

} // namespace

// Replaces the global allocation function, so allocations of each thread that reach it are
// counted, not just those of the measured code. The default array form forwards here and counts
// too.
void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for a failure, so a size of zero asks for one
    // byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

// Memory comes from malloc above, so both forms must release it with free, which needs no size.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

using namespace zor::config;
using zor::param::Transaction;

namespace {

File* g_file = nullptr;

EncodersConfig& encoders()
{
    return g_file->config().encoders();
}

void buildRaster()
{
    using Coverage = zor::enums::Encoder::Coverage;
    // One guard spans all the settings, so they are validated and committed together.
    Transaction guard;
    EncodersConfig& e = encoders();
    e.setup.setValue(EncoderSetupValue(zor::enums::Encoder::Setup::SCAN_AND_INDEX_AXES));
    e.scanAxis.step.setValue(zor::datatype::Length(1));
    e.scanAxis.distance.setValue(zor::datatype::Length(1000));
    e.scanAxis.coverage.setValue(EncoderCoverageValue(Coverage::SPOTS));
    e.indexAxis.step.setValue(zor::datatype::Length(25));
    e.indexAxis.distance.setValue(zor::datatype::Length(100));
    guard.validateAndCommitOrCancel();
}

// Another thread that keeps taking the lock for a short read, with a short pause between.
class ShortTransactions
{
public:
    ShortTransactions()
        : m_thread([this] {
            while (!m_stop.load(std::memory_order_relaxed)) {
                {
                    Transaction guard;
                    benchmark::DoNotOptimize(encoders().scanAxis.step.get());
                }
                // The pause spins because a sleep this short would usually overrun; it starts
                // after the guard's scope has closed.
                const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(1);
                while (std::chrono::steady_clock::now() < until) {
                }
            }
        })
    {}
    ~ShortTransactions()
    {
        // The thread uses this object's members, so it must have ended before they are destroyed.
        m_stop = true;
        m_thread.join();
    }
    ShortTransactions(const ShortTransactions&) = delete;
    ShortTransactions& operator=(const ShortTransactions&) = delete;

private:
    // Must stay declared before m_thread: members are initialised in this order, and the thread
    // reads the flag as soon as it starts.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void countAllocations(benchmark::State& state, unsigned long long before)
{
    // Call it after the timed loop: 3000 new allocations over 1000 iterations give 3. In the
    // contended runs the other thread's allocations are included.
    state.counters["allocs"] = benchmark::Counter(double(g_allocations.load() - before) / double(state.iterations()));
}

void runTransaction(benchmark::State& state)
{
    const unsigned long long before = g_allocations.load();
    for (auto _ : state) {
        Transaction guard;
    }
    countAllocations(state, before);
}

void runFrameLookUp(benchmark::State& state)
{
    const EncodersConfig& e = encoders();
    double scan = 0;
    double index = 0;
    const unsigned long long before = g_allocations.load();
    for (auto _ : state) {
        int frame = -1;
        if (e.isInArea(scan, index))
            frame = e.frameIndexAt(scan, index);
        benchmark::DoNotOptimize(frame);
        // Each position passes its end once before restarting: scan reaches 1000.11 and index
        // 100.1, then 0 follows. The cycles differ in length, so the pairs vary.
        scan = scan < 1000 ? scan + 0.37 : 0;
        index = index < 100 ? index + 1.3 : 0;
    }
    countAllocations(state, before);
}

void outermostTransaction(benchmark::State& state)
{
    runTransaction(state);
}
BENCHMARK(outermostTransaction);

void frameLookUp(benchmark::State& state)
{
    runFrameLookUp(state);
}
BENCHMARK(frameLookUp);

void outermostTransactionContended(benchmark::State& state)
{
    const ShortTransactions other;
    runTransaction(state);
}
// Time spent blocked on the other thread uses no CPU time, so the wall clock has to be measured.
BENCHMARK(outermostTransactionContended)->UseRealTime();

void frameLookUpContended(benchmark::State& state)
{
    const ShortTransactions other;
    runFrameLookUp(state);
}
BENCHMARK(frameLookUpContended)->UseRealTime();
// Each beside its yardstick (x_<name>).
ZOR_BENCH_YARDSTICK(frameLookUp, outermostTransaction, "transaction");
ZOR_BENCH_YARDSTICK(frameLookUpContended, outermostTransactionContended, "transaction");

} // namespace

int main(int argc, char** argv)
{
    bench::BenchEnvironment environment(argc, argv);
    g_file = environment.openFile(QStringLiteral("bench"));
    // Needs g_file, which encoders() dereferences unchecked, and must precede the benchmarks,
    // which read this raster.
    buildRaster();
    return bench::BenchEnvironment::runBenchmarks(argc, argv);
}
