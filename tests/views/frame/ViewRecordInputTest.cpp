/*
 * Replays the stored view_record inputs through viewRecordInput and expects a count of at least
 * nine, so an emptied input folder cannot pass.
 */
#include "fuzz/ViewRecordInput.h"
#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewRecordInputTest, keptRecordsLoadIntoAFrameOrAreRefusedAndLeaveTheSessionAsItWas)
{
    const int replayed = zor::test::replayFuzzInputs(zor::test::fuzzInputsDir(), QStringLiteral("view_record"),
                                                     zor::fuzz::viewRecordInput);
    EXPECT_GE(replayed, 9);
}

} // namespace
