// libFuzzer target: arbitrary bytes read as an angular calibration "point" element, as configuration files hand it
// over.
#include "fuzz/AngularPointInput.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zor::fuzz::runInput(zor::fuzz::angularPointInput, "angular point", data, size);
}
