#pragma once

#include "ptwutils/lib/QtFillPath.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>

namespace zor::bench {

// A drawing benchmark's time per iteration in a child of this program that runs on Qt's AVX2 paths
// (QT_NO_CPU_FEATURE set to no feature), in seconds: 0 where this process runs on them itself or the child fails.
// Asked once per benchmark name.
inline double secondsOnQtsAvx2Paths(const std::string& benchmarkName)
{
    static std::map<std::string, double> known;
    const auto found = known.find(benchmarkName);
    if (found != known.end())
        return found->second;
    double seconds = 0.0;
    if (QtFillPath::lastChoice() == QtFillPath::Choice::Avx2Off) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(QtFillPath::environmentVariable), QStringLiteral("none"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--benchmark_filter=^%1$").arg(QString::fromStdString(benchmarkName)),
                     QStringLiteral("--benchmark_format=json"), QStringLiteral("--benchmark_min_time=0.2")});
        if (child.waitForFinished(60000) && child.exitCode() == 0) {
            const QJsonArray runs =
                QJsonDocument::fromJson(child.readAllStandardOutput()).object()["benchmarks"].toArray();
            if (!runs.isEmpty()) {
                const QJsonObject first = runs.first().toObject();
                const QString unit = first["time_unit"].toString();
                const double scale = unit == QLatin1String("ms") ? 1e-3 : unit == QLatin1String("us") ? 1e-6 : 1e-9;
                seconds = first["real_time"].toDouble() * scale;
            }
        }
    }
    known[benchmarkName] = seconds;
    return seconds;
}

// Runs `loop` (the body of the benchmark `benchmarkName`) on this process's own choice of Qt's paths and sets
// "x_speedup_over_avx2_path": how many times faster than the same benchmark on Qt's AVX2 paths (1 where this
// process runs on them).
template <typename Loop>
void againstQtsAvx2Paths(benchmark::State& run, const std::string& benchmarkName, Loop&& loop)
{
    const double avx2Seconds = secondsOnQtsAvx2Paths(benchmarkName);
    const auto start = std::chrono::steady_clock::now();
    loop(run);
    const double own = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                       double(std::max<benchmark::IterationCount>(run.iterations(), 1));
    run.counters["x_speedup_over_avx2_path"] = avx2Seconds > 0 && own > 0 ? avx2Seconds / own : 1.0;
    run.SetLabel(QtFillPath::describe().toStdString());
}

} // namespace zor::bench
