// libFuzzer target: arbitrary bytes read as the view-appearance INI file.
#include "fuzz/ViewAppearanceInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* problem = zor::fuzz::viewAppearanceInput(data, size)) {
        std::fprintf(stderr, "view appearance input: %s\n", problem);
        std::abort();
    }
    return 0;
}
