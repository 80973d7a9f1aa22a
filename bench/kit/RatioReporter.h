#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace zor::bench {

// A benchmark and the yardstick it is measured against, both registered benchmarks of the same program.
struct YardstickPair
{
    std::string benchmark;
    std::string yardstick;
    std::string name;
};

inline std::vector<YardstickPair>& yardstickPairs()
{
    static std::vector<YardstickPair> pairs;
    return pairs;
}

struct YardstickPairRegistrar
{
    YardstickPairRegistrar(const char* benchmark, const char* yardstick, const char* name)
    {
        yardstickPairs().push_back({benchmark, yardstick, name});
    }
};

// Holds every run until the end, then gives each run of a paired benchmark the counter "x_<name>": its time per
// iteration over its yardstick's in the same repetition (with the same arguments where the yardstick has them; the
// same aggregate for the mean and the median), and reports them all through the display reporter that
// --benchmark_format chose. A ratio the benchmark set itself (YardstickRatio, timed back to back) is kept.
class RatioReporter : public benchmark::BenchmarkReporter
{
public:
    RatioReporter()
        : m_display(benchmark::CreateDefaultDisplayReporter())
    {}

    bool ReportContext(const Context& context) override
    {
        m_display->SetOutputStream(&GetOutputStream());
        m_display->SetErrorStream(&GetErrorStream());
        return m_display->ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override { m_runs.insert(m_runs.end(), runs.begin(), runs.end()); }
    void Finalize() override
    {
        for (Run& run : m_runs)
            addRatios(run);
        if (!m_runs.empty())
            m_display->ReportRuns(m_runs);
        m_display->Finalize();
    }

private:
    static double secondsPerIteration(const Run& run)
    {
        return run.iterations > 0 ? run.real_accumulated_time / double(run.iterations) : 0.0;
    }

    const Run* yardstickOf(const Run& run, const std::string& yardstick) const
    {
        const Run* found = nullptr;
        for (const Run& other : m_runs) {
            if (other.error_occurred || other.run_name.function_name != yardstick || other.run_type != run.run_type)
                continue;
            if (run.run_type == Run::RT_Aggregate ? other.aggregate_name != run.aggregate_name
                                                  : other.repetition_index != run.repetition_index)
                continue;
            if (other.run_name.args == run.run_name.args)
                return &other;
            if (!found)
                found = &other;
        }
        return found;
    }

    void addRatios(Run& run) const
    {
        if (run.error_occurred ||
            (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean" && run.aggregate_name != "median"))
            return;
        for (const YardstickPair& pair : yardstickPairs()) {
            if (pair.benchmark != run.run_name.function_name || run.counters.count("x_" + pair.name))
                continue;
            const Run* yardstick = yardstickOf(run, pair.yardstick);
            const double own = secondsPerIteration(run);
            const double base = yardstick ? secondsPerIteration(*yardstick) : 0.0;
            if (own > 0 && base > 0)
                run.counters["x_" + pair.name] = own / base;
        }
    }

    std::unique_ptr<benchmark::BenchmarkReporter> m_display;
    std::vector<Run> m_runs;
};

// Runs the benchmarks the command line selects, with the ratios of the registered pairs.
inline std::size_t runSpecifiedBenchmarksWithRatios()
{
    RatioReporter reporter;
    return benchmark::RunSpecifiedBenchmarks(&reporter);
}

} // namespace zor::bench

#define ZOR_BENCH_CONCAT_INNER(a, b) a##b
#define ZOR_BENCH_CONCAT(a, b) ZOR_BENCH_CONCAT_INNER(a, b)

// Measures the benchmark against the yardstick: every run of it gets "x_<name>" (see RatioReporter).
#define ZOR_BENCH_YARDSTICK(benchmark, yardstick, name)                                                                \
    static const ::zor::bench::YardstickPairRegistrar ZOR_BENCH_CONCAT(zorYardstickPair, __LINE__)(#benchmark,         \
                                                                                                   #yardstick, name)

// BENCHMARK_MAIN with the ratios of the registered pairs.
#define ZOR_BENCHMARK_MAIN()                                                                                           \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        ::benchmark::Initialize(&argc, argv);                                                                          \
        if (::benchmark::ReportUnrecognizedArguments(argc, argv))                                                      \
            return 1;                                                                                                  \
        ::zor::bench::runSpecifiedBenchmarksWithRatios();                                                              \
        ::benchmark::Shutdown();                                                                                       \
        return 0;                                                                                                      \
    }
