// libFuzzer target: stored preferences made of arbitrary bytes, loaded as the older file and as the settings value,
// into the parameter core's group and into the application's.
#include "fuzz/AppPrefsInput.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/PrefsInput.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtGlobal>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qSetGlobalQHashSeed(0);
    // The per-user settings of the process, in memory where the system offers it: every run writes them.
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir settingsDir(base + QStringLiteral("/prefs_fuzzer-XXXXXX"));
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    static int argc = 1;
    static char name[] = "prefs_fuzzer";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ptw"));
    QCoreApplication::setApplicationName(QStringLiteral("prefs fuzzer"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zor::fuzz::runInput(zor::fuzz::prefsInput, "preferences", data, size);
    return zor::fuzz::runInput(zor::fuzz::appPrefsInput, "application preferences", data, size);
}
