// libFuzzer target: arbitrary text read as the stored value of a typed leaf, as parameter files hand it over.
#include "fuzz/LeafTextInput.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zor::fuzz::runInput(zor::fuzz::leafTextInput, "leaf text", data, size);
}
