// libFuzzer target: arbitrary bytes read as a DAC curve list's element, as configuration files hand it over.
#include "fuzz/CurveListInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* problem = zor::fuzz::curveListInput(data, size)) {
        std::fprintf(stderr, "curve list input: %s\n", problem);
        std::abort();
    }
    return 0;
}
