// libFuzzer target: arbitrary bytes applied as a view model's document, as a session layout hands it over.
#include "fuzz/ViewModelInput.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zor::fuzz::runInput(zor::fuzz::viewModelInput, "view model", data, size);
}
