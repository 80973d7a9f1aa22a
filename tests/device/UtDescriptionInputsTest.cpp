// The UT description fuzz target's inputs that once failed, and its seeds, replayed in every build.
#include "fuzz/UtDescriptionInput.h"

#include "support/FuzzInputs.h"

#include <gtest/gtest.h>

TEST(UtDescriptionInputsTest, everyKeptInputLoadsWholeOrLeavesTheUtAsItWas)
{
    const int replayed = zor::test::replayFuzzInputs(QStringLiteral(ZOR_FUZZ_INPUTS), QStringLiteral("ut_description"),
                                                     zor::fuzz::utDescriptionInput);
    EXPECT_GT(replayed, 5);
}
