// libFuzzer target: arbitrary bytes dropped on a cell of a sheet as a layout, a cell and a new item.
#include "fuzz/DropPayloadInput.h"
#include "fuzz/FuzzApplication.h"
#include "fuzz/FuzzTarget.h"

#include <QDir>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    zor::fuzz::startWidgetApplication(argc, argv, QStringLiteral("drop payload fuzzer"));
    QDir::addSearchPath(QStringLiteral("productBranding"), QStringLiteral(":/"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zor::fuzz::runInput(zor::fuzz::dropPayloadInput, "drop payload", data, size);
}
