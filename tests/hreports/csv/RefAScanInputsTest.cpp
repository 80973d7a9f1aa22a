/*
 * Replays the kept refascan_csv inputs through the fuzz entry point and requires that at least six
 * of them were run.
 */
#include "fuzz/RefAScanCsvInput.h"
#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

TEST(RefAScanCsvInputTest, keptInputsReadWithinTheReadersBounds)
{
    const int replayed = zor::test::replayFuzzInputs(zor::test::fuzzInputsDir(), QStringLiteral("refascan_csv"),
                                                     zor::fuzz::refAScanCsvInput);
    EXPECT_GE(replayed, 6);
}
