// libFuzzer target: arbitrary text read as the stored value of a typed leaf, as parameter files hand it over.
#include "fuzz/LeafTextInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* problem = zor::fuzz::leafTextInput(data, size)) {
        std::fprintf(stderr, "leaf text input: %s\n", problem);
        std::abort();
    }
    return 0;
}
