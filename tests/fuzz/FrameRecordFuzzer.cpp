// libFuzzer target: a frame record made of arbitrary bytes.
#include "fuzz/FrameRecordInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* problem = zor::fuzz::frameRecordInput(data, size)) {
        std::fprintf(stderr, "frame record input: %s\n", problem);
        std::abort();
    }
    return 0;
}
