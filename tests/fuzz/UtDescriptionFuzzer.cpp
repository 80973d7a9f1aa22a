// libFuzzer target: a UT hardware description made of arbitrary bytes, applied to a new UT of the local device.
#include "fuzz/UtDescriptionInput.h"

#include "hcl/Hcl.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Held for the whole process, so that each run's own hold of the hardware control layer is only a count.
    zor::hcl::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* problem = zor::fuzz::utDescriptionInput(data, size)) {
        std::fprintf(stderr, "UT description input: %s\n", problem);
        std::abort();
    }
    return 0;
}
