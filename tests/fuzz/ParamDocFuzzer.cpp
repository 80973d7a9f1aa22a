// libFuzzer target: a parameter document made of arbitrary bytes, applied onto a small tree and onto an open file's
// configuration.
#include "fuzz/ConfigDocInput.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/ParamDocInput.h"

namespace {

const char* bothInputs(const uint8_t* data, size_t size)
{
    if (const char* problem = zor::fuzz::paramDocInput(data, size))
        return problem;
    return zor::fuzz::configDocInput(data, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zor::fuzz::runInput(bothInputs, "parameter document", data, size);
}
