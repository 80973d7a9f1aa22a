// libFuzzer target: arbitrary bytes, cut into pieces, read as one single-instance message.
#include "fuzz/InstanceMessageInput.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zor::fuzz::runInput(zor::fuzz::instanceMessageInput, "instance message", data, size);
}
