#pragma once

#include <QApplication>
#include <QString>
#include <QTemporaryDir>

namespace zor::config {
class File;
} // namespace zor::config

namespace zor::session {
class Session;
} // namespace zor::session

namespace zor::views::bench {

// Runs the benchmarks the command line selects under a widget application, on the offscreen platform unless
// another one is set.
int runOffscreenBenchmarks(int& argc, char** argv);

// The services a cursor benchmark's views run under, made in the order they need one another and taken down in the
// reverse order: the session classes, the widget application (offscreen unless another platform is set), a
// temporary home for the settings, the view appearance, the hardware layer, the parameter system with its device
// list, file list and preferences, the configuration classes, and one file named "bench" whose views the
// benchmarks make.
class ViewsBenchEnvironment
{
public:
    ViewsBenchEnvironment(int& argc, char** argv);
    ~ViewsBenchEnvironment();
    ViewsBenchEnvironment(const ViewsBenchEnvironment&) = delete;
    ViewsBenchEnvironment& operator=(const ViewsBenchEnvironment&) = delete;

    // Runs the benchmarks the command line selects.
    static int runBenchmarks(int& argc, char** argv);

private:
    QApplication m_app;
    QTemporaryDir m_home;
    config::File* m_file = nullptr;
};

// The file "bench", its session and the name of its first scan (scan1 without one), each looked up in a
// Transaction of its own.
config::File& benchFile();
session::Session& benchSession();
QString benchFirstScan();

} // namespace zor::views::bench
