// libFuzzer target: arbitrary bytes loaded as a probe file and as a wedge file into a probe of a configuration.
#include "fuzz/ProbeFileInput.h"

#include "ptwutils/lib/HLogger.h"

#include <QApplication>
#include <QHash>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qSetGlobalQHashSeed(0);
    HLogger::setRunTimeLevel(HLogger::NoLogs);
    // The questions are message boxes.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ptw"));
    QCoreApplication::setApplicationName(QStringLiteral("probe file fuzzer"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* problem = zor::fuzz::probeFileInput(data, size)) {
        std::fprintf(stderr, "probe file input: %s\n", problem);
        std::abort();
    }
    return 0;
}
