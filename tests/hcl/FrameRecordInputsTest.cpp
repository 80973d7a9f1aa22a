// The fuzz target's inputs that once failed, and its seeds, replayed in every build.
#include "fuzz/FrameRecordInput.h"

#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

TEST(FrameRecordInputsTest, everyKeptInputIsWalkedWithinItsBytes)
{
    const int replayed = zor::test::replayFuzzInputs(zor::test::fuzzInputsDir(), QStringLiteral("frame_record"),
                                                     zor::fuzz::frameRecordInput);
    EXPECT_GT(replayed, 10);
}
