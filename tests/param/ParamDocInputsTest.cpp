// The parameter document fuzz target's inputs that once failed, and its seeds, replayed in every build.
#include "fuzz/ParamDocInput.h"

#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

TEST(ParamDocInputsTest, everyKeptInputAppliesWholeOrLeavesTheTreeAsItWas)
{
    const int replayed = zor::test::replayFuzzInputs(zor::test::fuzzInputsDir(), QStringLiteral("param_doc"),
                                                     zor::fuzz::paramDocInput);
    EXPECT_GT(replayed, 5);
}
