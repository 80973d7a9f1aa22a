/*
 * Brings up and takes down what the view benchmarks run on, and looks up the file they work with.
 * There are two ways in: runOffscreenBenchmarks makes just an application around the run, while a
 * ViewsBenchEnvironment object also sets up the hardware layer, the parameter tree and the
 * configuration. The lookups at the end find their file in that shared tree, so they need such an
 * object alive.
 */
#include "kit/RatioReporter.h"
#include "views/ViewsBenchEnvironment.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/file/FileList.h"
#include "config/prefs/Prefs.h"
#include "config/scan/ScanList.h"
#include "device/List.h"
#include "hcl/Hcl.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/QtFillPath.h"
#include "session/RegisterClasses.h"
#include "session/Session.h"
#include "session/ViewAppearance.h"

#include <benchmark/benchmark.h>

namespace zor::views::bench {

namespace {

const QString benchFileName = QStringLiteral("bench");

// What has to come before the application: Qt's drawing paths, the platform and the session classes.
int& beforeTheApplication(int& argc, char** argv)
{
    QtFillPath::choose(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    session::registerClasses();
    // Handing argc back lets this call stand as an argument of m_app's initialiser, so its steps
    // run before the QApplication is constructed.
    return argc;
}

// Null when the lookup finds nothing or the child is not a config::File; benchFirstScan allows for
// that, benchFile dereferences the result and needs the file to exist.
config::File* findBenchFile()
{
    param::Transaction guard;
    return dynamic_cast<config::File*>((*param::System::instance())[param::filesName]->findChild(benchFileName));
}

} // namespace

int runOffscreenBenchmarks(int& argc, char** argv)
{
    QtFillPath::choose(argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return ViewsBenchEnvironment::runBenchmarks(argc, argv);
}

ViewsBenchEnvironment::ViewsBenchEnvironment(int& argc, char** argv)
    : m_app(beforeTheApplication(argc, argv), argv)
{
    // The settings a run writes stay out of the user's home.
    qputenv("HOME", m_home.path().toLocal8Bit());
    viewAppearance.load(QStringLiteral(":viewappearance.ini"));
    hcl::init();
    param::System::create();
    param::Param* root = param::System::instance();
    device::List::create(root, QStringLiteral("dev"));
    config::FileList::createInstance(root, QStringLiteral("files"));
    config::Prefs::createInstance(root, QStringLiteral("prefs"));
    config::Config::Init();
    param::Transaction guard;
    m_file = new config::File(config::FileList::instance(), benchFileName, QString());
}

// The body runs before the members are destroyed, so the application and the temporary home are
// still there while the services go down. The inner blocks end their transactions before the next
// service is destroyed.
ViewsBenchEnvironment::~ViewsBenchEnvironment()
{
    {
        param::Transaction guard;
        config::FileList::instance()->removeChild(m_file);
    }
    config::Config::DeInit();
    param::Prefs::destroy();
    config::FileList::destroyInstance();
    device::List::destroy();
    {
        param::Transaction guard;
        delete param::System::instance();
    }
    hcl::cleanup();
}

int ViewsBenchEnvironment::runBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    zor::bench::runSpecifiedBenchmarksWithRatios();
    benchmark::Shutdown();
    return 0;
}

config::File& benchFile()
{
    return *findBenchFile();
}

session::Session& benchSession()
{
    config::File& file = benchFile();
    param::Transaction guard;
    return static_cast<session::Session&>(file.session());
}

QString benchFirstScan()
{
    config::File* file = findBenchFile();
    param::Transaction guard;
    return file && !file->config().scans().children().isEmpty()
               ? file->config().scans().children().first()->objectName()
               : QStringLiteral("scan1");
}

} // namespace zor::views::bench
