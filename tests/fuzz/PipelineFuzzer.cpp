// libFuzzer target: a frame record of arbitrary bytes through the data pipeline's steps.
#include "fuzz/PipelineInput.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zor::fuzz::runInput(zor::fuzz::pipelineInput, "pipeline", data, size);
}
