// libFuzzer target: arbitrary bytes read as an angular calibration "point" element, as configuration files hand it
// over.
#include "fuzz/AngularPointInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* problem = zor::fuzz::angularPointInput(data, size)) {
        std::fprintf(stderr, "angular point input: %s\n", problem);
        std::abort();
    }
    return 0;
}
