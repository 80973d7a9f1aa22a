// libFuzzer target: arbitrary bytes applied as a view model's document, as a session layout hands it over.
#include "fuzz/ViewModelInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* problem = zor::fuzz::viewModelInput(data, size)) {
        std::fprintf(stderr, "view model input: %s\n", problem);
        std::abort();
    }
    return 0;
}
