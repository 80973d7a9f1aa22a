// libFuzzer target: arbitrary bytes read as the report logo a user chose.
#include "fuzz/FuzzApplication.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/ReportLogoInput.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    zor::fuzz::startWidgetApplication(argc, argv, QStringLiteral("report logo fuzzer"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zor::fuzz::runInput(zor::fuzz::reportLogoInput, "report logo", data, size);
}
