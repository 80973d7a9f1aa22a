// libFuzzer target: arbitrary bytes read as view-layout XML, written and read back, and the first sheet loaded into
// an offscreen layout tree.
#include "fuzz/ViewLayoutInput.h"
#include "fuzz/FuzzApplication.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    zor::fuzz::startWidgetApplication(argc, argv, QStringLiteral("view layout fuzzer"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zor::fuzz::runInput(zor::fuzz::viewLayoutInput, "view layout", data, size);
}
