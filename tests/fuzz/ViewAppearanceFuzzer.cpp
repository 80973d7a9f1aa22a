// libFuzzer target: arbitrary bytes read as the view-appearance INI file.
#include "fuzz/ViewAppearanceInput.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zor::fuzz::runInput(zor::fuzz::viewAppearanceInput, "view appearance", data, size);
}
