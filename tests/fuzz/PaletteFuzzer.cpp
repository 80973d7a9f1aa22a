// libFuzzer target: arbitrary bytes read as a palette file, written and read back, and laid out as gradients.
#include "fuzz/PaletteInput.h"
#include "fuzz/FuzzTarget.h"

#include <QHash>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qSetGlobalQHashSeed(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zor::fuzz::runInput(zor::fuzz::paletteInput, "palette", data, size);
}
