// The pipeline fuzz target's inputs that once failed, and its seeds, replayed in every build.
#include "fuzz/PipelineInput.h"

#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

TEST(PipelineInputsTest, everyKeptFrameRunsThroughEveryStepWithinItsBytes)
{
    const int replayed =
        zor::test::replayFuzzInputs(zor::test::fuzzInputsDir(), QStringLiteral("pipeline"), zor::fuzz::pipelineInput);
    EXPECT_GE(replayed, 8);
}
