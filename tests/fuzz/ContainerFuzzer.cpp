// libFuzzer target: a container file made of arbitrary bytes.
#include "fuzz/ContainerInput.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zor::fuzz::runInput(zor::fuzz::containerInput, "container", data, size);
}
