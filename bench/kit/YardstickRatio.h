#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

namespace zor::bench {

// The ratio of a benchmark to its yardstick, both timed in the same run and the same process state, so that it
// holds whatever order the benchmarks run in: the benchmark's loop is timed as it runs, then the yardstick for as
// many calls (at most a tenth of a second), and the counter "x_<name>" is the benchmark's time over the yardstick's.
class YardstickRatio
{
public:
    explicit YardstickRatio(benchmark::State& run)
        : m_run(run)
    {}

    // Marks the start of the benchmark's own loop.
    void start() { m_start = Clock::now(); }

    template <typename Yardstick>
    void report(const std::string& name, Yardstick&& yardstick)
    {
        const double own = secondsSince(m_start);
        const std::int64_t iterations = std::max<std::int64_t>(m_run.iterations(), 1);
        const double ownPerCall = own / double(iterations);
        const auto start = Clock::now();
        std::int64_t calls = 0;
        do {
            yardstick();
            ++calls;
        } while (calls < iterations && secondsSince(start) < 0.1);
        const double yardstickPerCall = secondsSince(start) / double(calls);
        m_run.counters["x_" + name] = yardstickPerCall > 0 ? ownPerCall / yardstickPerCall : 0.0;
    }

private:
    using Clock = std::chrono::steady_clock;

    static double secondsSince(Clock::time_point start)
    {
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    benchmark::State& m_run;
    Clock::time_point m_start = Clock::now();
};

} // namespace zor::bench
