// libFuzzer target: arbitrary bytes read as view-layout XML, written and read back, and the first sheet loaded into
// an offscreen layout tree.
#include "fuzz/ViewLayoutInput.h"

#include "ptwutils/lib/HLogger.h"

#include <QApplication>
#include <QHash>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qSetGlobalQHashSeed(0);
    HLogger::setRunTimeLevel(HLogger::NoLogs);
    // The layout tree is made of widgets.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ptw"));
    QCoreApplication::setApplicationName(QStringLiteral("view layout fuzzer"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* problem = zor::fuzz::viewLayoutInput(data, size)) {
        std::fprintf(stderr, "view layout input: %s\n", problem);
        std::abort();
    }
    return 0;
}
