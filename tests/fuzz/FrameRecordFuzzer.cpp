// libFuzzer target: a frame record made of arbitrary bytes.
#include "fuzz/FrameRecordInput.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zor::fuzz::runInput(zor::fuzz::frameRecordInput, "frame record", data, size);
}
