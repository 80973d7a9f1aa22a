// libFuzzer target: arbitrary bytes read as a reference A-scan CSV file.
#include "fuzz/RefAScanCsvInput.h"

#include "ptwutils/lib/HLogger.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    HLogger::setRunTimeLevel(HLogger::NoLogs);
    // The reader's progress dialog is a widget.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* problem = zor::fuzz::refAScanCsvInput(data, size)) {
        std::fprintf(stderr, "reference A-scan CSV input: %s\n", problem);
        std::abort();
    }
    return 0;
}
