// libFuzzer target: a frame record of arbitrary bytes through the data pipeline's steps.
#include "fuzz/PipelineInput.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* problem = zor::fuzz::pipelineInput(data, size)) {
        std::fprintf(stderr, "pipeline input: %s\n", problem);
        std::abort();
    }
    return 0;
}
