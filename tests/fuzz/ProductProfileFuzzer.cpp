// libFuzzer target: arbitrary bytes read as a built-in product profile.
#include "fuzz/ProductProfileInput.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zor::fuzz::runInput(zor::fuzz::productProfileInput, "product profile", data, size);
}
