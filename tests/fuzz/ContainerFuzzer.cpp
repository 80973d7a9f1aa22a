// libFuzzer target: a container file made of arbitrary bytes.
#include "fuzz/ContainerInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* problem = zor::fuzz::containerInput(data, size)) {
        std::fprintf(stderr, "container input: %s\n", problem);
        std::abort();
    }
    return 0;
}
