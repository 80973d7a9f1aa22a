// The UT description fuzz target's inputs that once failed, and its seeds, replayed in every build.
#include "fuzz/UtDescriptionInput.h"

#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

TEST(UtDescriptionInputsTest, everyKeptInputLoadsWholeOrLeavesTheUtAsItWas)
{
    const int replayed = zor::test::replayFuzzInputs(zor::test::fuzzInputsDir(), QStringLiteral("ut_description"),
                                                     zor::fuzz::utDescriptionInput);
    EXPECT_GT(replayed, 5);
}
