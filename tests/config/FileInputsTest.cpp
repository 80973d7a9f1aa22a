// The open file fuzz target's inputs that once failed, and its seeds, replayed in every build.
#include "config/ConfigEnvironment.h"
#include "fuzz/OpenFileInput.h"

#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

TEST(FileInputsTest, everyKeptInputIsRefusedWithoutChangeOrRoundTrips)
{
    const int replayed =
        zor::test::replayFuzzInputs(zor::test::fuzzInputsDir(), QStringLiteral("open_file"), zor::fuzz::openFileInput);
    EXPECT_GT(replayed, 5);
}
