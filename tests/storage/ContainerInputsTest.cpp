// The fuzz target's inputs that once failed, and its seeds, replayed in every build.
#include "fuzz/ContainerInput.h"

#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

TEST(ContainerInputsTest, everyKeptInputOpensOrFailsCleanly)
{
    const int replayed = zor::test::replayFuzzInputs(zor::test::fuzzInputsDir(), QStringLiteral("container"),
                                                     zor::fuzz::containerInput);
    EXPECT_GT(replayed, 20);
}
