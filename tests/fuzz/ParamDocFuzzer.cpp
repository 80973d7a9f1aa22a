// libFuzzer target: a parameter document made of arbitrary bytes, applied onto a small tree.
#include "fuzz/ParamDocInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* problem = zor::fuzz::paramDocInput(data, size)) {
        std::fprintf(stderr, "parameter document input: %s\n", problem);
        std::abort();
    }
    return 0;
}
