#pragma once

namespace zor::views::bench {

// Runs the benchmarks the command line selects under a widget application, on the offscreen platform unless
// another one is set.
int runOffscreenBenchmarks(int& argc, char** argv);

} // namespace zor::views::bench
