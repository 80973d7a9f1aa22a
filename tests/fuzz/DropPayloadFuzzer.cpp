// libFuzzer target: arbitrary bytes dropped on a cell of a sheet as a layout, a cell and a new item.
#include "fuzz/DropPayloadInput.h"

#include "ptwutils/lib/HLogger.h"

#include <QApplication>
#include <QDir>
#include <QHash>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qSetGlobalQHashSeed(0);
    HLogger::setRunTimeLevel(HLogger::NoLogs);
    // Cells are widgets.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ptw"));
    QCoreApplication::setApplicationName(QStringLiteral("drop payload fuzzer"));
    QDir::addSearchPath(QStringLiteral("productBranding"), QStringLiteral(":/"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* problem = zor::fuzz::dropPayloadInput(data, size)) {
        std::fprintf(stderr, "drop payload input: %s\n", problem);
        std::abort();
    }
    return 0;
}
