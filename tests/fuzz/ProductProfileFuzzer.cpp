// libFuzzer target: arbitrary bytes read as a built-in product profile.
#include "fuzz/ProductProfileInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* problem = zor::fuzz::productProfileInput(data, size)) {
        std::fprintf(stderr, "product profile input: %s\n", problem);
        std::abort();
    }
    return 0;
}
