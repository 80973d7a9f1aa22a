// libFuzzer target: a UT hardware description made of arbitrary bytes, applied to a new UT of the local device.
#include "fuzz/UtDescriptionInput.h"
#include "fuzz/FuzzTarget.h"

#include "hcl/Hcl.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Held for the whole process, so that each run's own hold of the hardware control layer is only a count.
    zor::hcl::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zor::fuzz::runInput(zor::fuzz::utDescriptionInput, "UT description", data, size);
}
