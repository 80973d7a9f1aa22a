#include "views/ViewsBenchEnvironment.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace zor::views::bench {

int runOffscreenBenchmarks(int& argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace zor::views::bench
