// libFuzzer target: arbitrary bytes opened as a configuration or data file, and as a file's stored configuration.
#include "fuzz/OpenFileInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* problem = zor::fuzz::openFileInput(data, size)) {
        std::fprintf(stderr, "open file input: %s\n", problem);
        std::abort();
    }
    return 0;
}
