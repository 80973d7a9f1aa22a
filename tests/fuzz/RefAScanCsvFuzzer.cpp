// libFuzzer target: arbitrary bytes read as a reference A-scan CSV file.
#include "fuzz/RefAScanCsvInput.h"
#include "fuzz/FuzzTarget.h"

#include "ptwutils/lib/HLogger.h"

#include <QApplication>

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
    return zor::fuzz::runInput(zor::fuzz::refAScanCsvInput, "reference A-scan CSV", data, size);
}
