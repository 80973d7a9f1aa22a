/*
 * Sets up the global state the sample build runs on, and takes it down in the reverse order on
 * destruction. The parameter root comes before the device list, file list and preferences, which
 * are created under it.
 */
#include "sample/SampleProcess.h"

#include "config/Config.h"
#include "config/file/FileList.h"
#include "config/prefs/Prefs.h"
#include "device/List.h"
#include "hcl/Hcl.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "session/RegisterClasses.h"

namespace zor::sample {

SampleProcess::SampleProcess()
{
    if (!m_home.isValid())
        throw zor::Exception(QStringLiteral("Cannot make a temporary home folder"), zor::Exception::StorageError);
    // Set before any other subsystem starts, so that folders looked up from here on fall under the
    // temporary home. The XDG variables are set too, since inherited values would take precedence
    // over HOME.
    qputenv("HOME", m_home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (m_home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    zor::session::registerClasses();
    zor::hcl::init();
    zor::param::System::create();
    zor::param::Param* root = zor::param::System::instance();
    zor::device::List::create(root, QStringLiteral("dev"));
    zor::config::FileList::createInstance(root, QStringLiteral("files"));
    zor::config::Prefs::createInstance(root, QStringLiteral("prefs"));
    zor::config::Config::Init();
}

SampleProcess::~SampleProcess()
{
    zor::config::Config::DeInit();
    zor::param::Prefs::destroy();
    zor::config::FileList::destroyInstance();
    zor::device::List::destroy();
    {
        // The block ends the transaction before the hcl cleanup runs.
        zor::param::Transaction guard;
        delete zor::param::System::instance();
    }
    zor::hcl::cleanup();
}

} // namespace zor::sample
