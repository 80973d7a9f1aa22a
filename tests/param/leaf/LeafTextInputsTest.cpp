// The leaf text fuzz target's inputs that once failed, and its seeds, replayed in every build.
#include "fuzz/LeafTextInput.h"

#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

TEST(LeafTextInputsTest, everyKeptTextReadsAsItSaysAndWritesAStableText)
{
    const int replayed = zor::test::replayFuzzInputs(zor::test::fuzzInputsDir(), QStringLiteral("leaf_text"),
                                                     zor::fuzz::leafTextInput);
    // One seed at least for each value type the first byte chooses.
    EXPECT_GE(replayed, zor::fuzz::leafTextTypeCount());
}
