// The fuzz target's inputs that once failed, and its seeds, replayed in every build.
#include "fuzz/FrameRecordInput.h"

#include "support/FuzzInputs.h"

#include <gtest/gtest.h>

TEST(FrameRecordInputsTest, everyKeptInputIsWalkedWithinItsBytes)
{
    const int replayed = zor::test::replayFuzzInputs(QStringLiteral(ZOR_FUZZ_INPUTS), QStringLiteral("frame_record"),
                                                     zor::fuzz::frameRecordInput);
    EXPECT_GT(replayed, 10);
}
