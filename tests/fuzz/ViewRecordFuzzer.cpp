// libFuzzer target: arbitrary bytes made into a layout cell's view record and loaded into an offscreen view frame.
#include "fuzz/ViewRecordInput.h"

#include "ptwutils/lib/HLogger.h"

#include <QApplication>
#include <QHash>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qSetGlobalQHashSeed(0);
    HLogger::setRunTimeLevel(HLogger::NoLogs);
    // The frame is made of widgets.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ptw"));
    QCoreApplication::setApplicationName(QStringLiteral("view record fuzzer"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* problem = zor::fuzz::viewRecordInput(data, size)) {
        std::fprintf(stderr, "view record input: %s\n", problem);
        std::abort();
    }
    return 0;
}
