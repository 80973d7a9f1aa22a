// libFuzzer target: a configuration's description and a user layout file, described and matched.
#include "fuzz/FuzzApplication.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/LayoutFilterInput.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    zor::fuzz::startWidgetApplication(argc, argv, QStringLiteral("layout filter fuzzer"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zor::fuzz::runInput(zor::fuzz::layoutFilterInput, "layout filter", data, size);
}
