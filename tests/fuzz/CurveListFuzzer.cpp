// libFuzzer target: arbitrary bytes read as a DAC curve list's element, as configuration files hand it over.
#include "fuzz/CurveListInput.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zor::fuzz::runInput(zor::fuzz::curveListInput, "curve list", data, size);
}
