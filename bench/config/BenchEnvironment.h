#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include <memory>

namespace zor::config {
class Config;
class File;
} // namespace zor::config

namespace zor::config::bench {

// The services a configuration benchmark runs under, made in the order they need one another and taken down in
// the reverse order: the application, a temporary home for the settings, the hardware layer, the parameter system
// with its device list, file list and preferences, and the configuration classes.
class BenchEnvironment
{
public:
    // Makes the application object; a widget benchmark passes one that makes a QApplication.
    using AppMaker = std::unique_ptr<QCoreApplication> (*)(int& argc, char** argv);

    // withSystemTransform: also the system's identity transform, where the encoders' frame chain ends.
    BenchEnvironment(int& argc, char** argv, bool withSystemTransform = false, AppMaker makeApp = nullptr);
    ~BenchEnvironment();
    BenchEnvironment(const BenchEnvironment&) = delete;
    BenchEnvironment& operator=(const BenchEnvironment&) = delete;

    // A new file of the product in the file list, closed with the environment.
    File* openFile(const QString& name, const QString& product = QStringLiteral("arvixplus"));
    // Closes a file this environment opened, before the environment ends.
    void closeFile(File* file);
    // A new file whose scans are replaced with one sectorial scan on a new linear-array probe; null when refused.
    File* openOneSectorialScanFile(const QString& name);
    // Runs the benchmarks the command line selects.
    static int runBenchmarks(int& argc, char** argv);

private:
    std::unique_ptr<QCoreApplication> m_app;
    QTemporaryDir m_home;
    const bool m_systemTransform;
    QVector<File*> m_files;
};

} // namespace zor::config::bench
