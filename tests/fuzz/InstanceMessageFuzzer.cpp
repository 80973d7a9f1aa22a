// libFuzzer target: arbitrary bytes, cut into pieces, read as one single-instance message.
#include "fuzz/InstanceMessageInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* problem = zor::fuzz::instanceMessageInput(data, size)) {
        std::fprintf(stderr, "instance message input: %s\n", problem);
        std::abort();
    }
    return 0;
}
