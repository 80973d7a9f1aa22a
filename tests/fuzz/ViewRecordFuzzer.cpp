// libFuzzer target: arbitrary bytes made into a layout cell's view record and loaded into an offscreen view frame.
#include "fuzz/ViewRecordInput.h"
#include "fuzz/FuzzApplication.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    zor::fuzz::startWidgetApplication(argc, argv, QStringLiteral("view record fuzzer"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zor::fuzz::runInput(zor::fuzz::viewRecordInputQuick, "view record", data, size);
}
