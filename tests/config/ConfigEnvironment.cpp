/*
 * Builds one parameter tree for the whole test process and opens and closes files in it. A global
 * test environment, registered during static initialisation, points the home and data locations at
 * a temporary directory, creates the root and its lists, and runs Config::Init. Tear-down takes
 * the objects apart in reverse. openFile and closeFile use the file list of that tree, so they
 * work only between the two.
 */
#include "config/ConfigEnvironment.h"

#include "config/Config.h"
#include "config/file/FileList.h"
#include "config/prefs/Prefs.h"
#include "device/List.h"
#include "hcl/Hcl.h"
#include "param/System.h"
#include "param/Transaction.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zor::config::test {

namespace {

class ConfigEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The old value is kept for TearDown. The variables change before hcl::init and the tree,
        // so that whatever reads them later finds the temporary directory.
        m_home = qgetenv("HOME");
        qputenv("HOME", m_homeDir.path().toLocal8Bit());
        // The local device's internal storage is made under the data location.
        qputenv("XDG_DATA_HOME", (m_homeDir.path() + QStringLiteral("/.local/share")).toLocal8Bit());
        hcl::init();
        param::System::create();
        param::Param* root = param::System::instance();
        device::List::create(root, QStringLiteral("dev"));
        FileList::createInstance(root, QStringLiteral("files"));
        Prefs::createInstance(root, QStringLiteral("prefs"));
        Config::Init();
    }

    void TearDown() override
    {
        Config::DeInit();
        param::Prefs::destroy();
        FileList::destroyInstance();
        device::List::destroy();
        {
            // The inner scope ends the transaction before hcl::cleanup runs.
            param::Transaction guard;
            delete param::System::instance();
        }
        hcl::cleanup();
        qputenv("HOME", m_home);
    }

private:
    QTemporaryDir m_homeDir;
    QByteArray m_home;
};

} // namespace

namespace {
// Registered before main, so that it is set up before the first test and torn down after the last.
[[maybe_unused]] const bool installed = (::testing::AddGlobalTestEnvironment(new ConfigEnvironment), true);
} // namespace

File* openFile(const QString& name, const QString& productId)
{
    param::Transaction guard;
    // The new file hangs under the file list, so the returned pointer is borrowed and must not be
    // deleted by the caller.
    return new File(FileList::instance(), name, productId);
}

void closeFile(File* file)
{
    param::Transaction guard;
    FileList::instance()->removeChild(file);
}

} // namespace zor::config::test
