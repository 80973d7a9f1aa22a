/*
 * Brings up the services a configuration benchmark needs and takes them down again in its
 * destructor. The root parameter is created before the device list, file list and preferences,
 * which are made under it, and is deleted after them. Files opened here are noted in m_files, and
 * that list decides what closeFile() may remove and what is left for the destructor. Changes to
 * the parameter tree after start-up run inside a Transaction.
 */
#include "kit/RatioReporter.h"
#include "config/BenchEnvironment.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/prefs/Prefs.h"
#include "config/probe/ProbeList.h"
#include "config/scan/ScanList.h"
#include "device/List.h"
#include "hcl/Hcl.h"
#include "param/value/Transform.h"
#include "param/System.h"
#include "param/Transaction.h"

#include <benchmark/benchmark.h>

namespace zor::config::bench {

using param::Transaction;

BenchEnvironment::BenchEnvironment(int& argc, char** argv, bool withSystemTransform, AppMaker makeApp)
    : m_app(makeApp ? makeApp(argc, argv) : std::make_unique<QCoreApplication>(argc, argv))
    , m_systemTransform(withSystemTransform)
{
    // The settings a run writes stay out of the user's home.
    qputenv("HOME", m_home.path().toLocal8Bit());
    hcl::init();
    param::System::create();
    if (m_systemTransform)
        param::Transform::createSystemNullTransform();
    param::Param* root = param::System::instance();
    device::List::create(root, QStringLiteral("dev"));
    FileList::createInstance(root, QStringLiteral("files"));
    Prefs::createInstance(root, QStringLiteral("prefs"));
    Config::Init();
}

BenchEnvironment::~BenchEnvironment()
{
    {
        Transaction guard;
        // Last opened, first closed.
        for (auto it = m_files.crbegin(); it != m_files.crend(); ++it)
            FileList::instance()->removeChild(*it);
    }
    Config::DeInit();
    if (m_systemTransform)
        param::Transform::destroySystemNullTransform();
    // Runs only after the files are removed and Config::DeInit() is done, so no open file of this
    // environment is left when the lists go.
    param::Prefs::destroy();
    FileList::destroyInstance();
    device::List::destroy();
    {
        Transaction guard;
        delete param::System::instance();
    }
    hcl::cleanup();
}

File* BenchEnvironment::openFile(const QString& name, const QString& product)
{
    Transaction guard;
    m_files.append(new File(FileList::instance(), name, product));
    return m_files.last();
}

void BenchEnvironment::closeFile(File* file)
{
    // Taking the file out of m_files first keeps the destructor from removing it a second time. A
    // file that was not opened here, or is already closed, is left alone.
    if (!m_files.removeOne(file))
        return;
    Transaction guard;
    FileList::instance()->removeChild(file);
}

File* BenchEnvironment::openOneSectorialScanFile(const QString& name)
{
    // On a refused commit the caller gets null, but this file stays in m_files and is closed with
    // the environment.
    File* file = openFile(name);
    Transaction guard;
    Config& config = file->config();
    while (!config.scans().children().isEmpty())
        config.scans().removeChild();
    config.probes().addNamedChild(QStringLiteral("probe1"), QStringLiteral("config::Probe1d"));
    config.scans().addNamedChild(QStringLiteral("scan1"), QStringLiteral("config::SScan"));
    return guard.validateAndCommitOrCancel() ? file : nullptr;
}

int BenchEnvironment::runBenchmarks(int& argc, char** argv)
{
    // Takes the flags it recognises out of argc and argv, which is why argc comes by reference.
    benchmark::Initialize(&argc, argv);
    zor::bench::runSpecifiedBenchmarksWithRatios();
    benchmark::Shutdown();
    return 0;
}

} // namespace zor::config::bench
