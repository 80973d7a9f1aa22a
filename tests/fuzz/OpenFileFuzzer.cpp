// libFuzzer target: arbitrary bytes opened as a configuration or data file, or as a file's stored configuration.
#include "fuzz/OpenFileInput.h"
#include "fuzz/FuzzTarget.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qSetGlobalQHashSeed(0);
    // A stop on a round trip writes the documents it compared beside the input libFuzzer keeps.
    const QByteArray option("-artifact_prefix=");
    for (int i = 1; i < *argc; ++i) {
        const QByteArray argument((*argv)[i]);
        if (argument.startsWith(option))
            zor::fuzz::setStopDocumentPrefix(argument.mid(option.size()));
    }
    // The per-user settings that the preferences read, never the user's own.
    static QTemporaryDir settingsDir;
    qputenv("XDG_CONFIG_HOME", settingsDir.path().toLocal8Bit());
    // The local device's internal storage is made under the data location.
    qputenv("XDG_DATA_HOME", settingsDir.path().toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    static int appArgc = 1;
    static char name[] = "open_file_fuzzer";
    static char* appArgv[] = {name, nullptr};
    static QCoreApplication app(appArgc, appArgv);
    QCoreApplication::setOrganizationName(QStringLiteral("ptw"));
    QCoreApplication::setApplicationName(QStringLiteral("open file fuzzer"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zor::fuzz::runInput(zor::fuzz::openFileInputOneWay, "open file", data, size);
}
