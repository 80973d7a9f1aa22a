// libFuzzer target: arbitrary bytes read as view-layout XML, written and read back.
#include "fuzz/ViewLayoutInput.h"

#include "ptwutils/lib/HLogger.h"

#include <QHash>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qSetGlobalQHashSeed(0);
    HLogger::setRunTimeLevel(HLogger::NoLogs);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const char* problem = zor::fuzz::viewLayoutInput(data, size)) {
        std::fprintf(stderr, "view layout input: %s\n", problem);
        std::abort();
    }
    return 0;
}
