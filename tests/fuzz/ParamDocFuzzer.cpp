// libFuzzer target: a parameter document made of arbitrary bytes, applied onto a small tree.
#include "fuzz/ParamDocInput.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zor::fuzz::runInput(zor::fuzz::paramDocInput, "parameter document", data, size);
}
