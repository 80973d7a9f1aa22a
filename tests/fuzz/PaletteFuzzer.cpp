// libFuzzer target: arbitrary bytes read as a palette file, written and read back, and laid out as gradients.
#include "fuzz/PaletteInput.h"

#include <QHash>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qSetGlobalQHashSeed(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* problem = zor::fuzz::paletteInput(data, size)) {
        std::fprintf(stderr, "palette input: %s\n", problem);
        std::abort();
    }
    return 0;
}
