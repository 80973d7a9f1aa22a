// libFuzzer target: arbitrary bytes loaded as a probe file and as a wedge file into a probe of a configuration.
#include "fuzz/ProbeFileInput.h"
#include "fuzz/FuzzApplication.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    zor::fuzz::startWidgetApplication(argc, argv, QStringLiteral("probe file fuzzer"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zor::fuzz::runInput(zor::fuzz::probeFileInput, "probe file", data, size);
}
