// The preferences fuzz target's inputs that once failed, and its seeds, replayed in every build.
#include "fuzz/PrefsInput.h"

#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

TEST(PrefsInputsTest, everyKeptInputLoadsWithoutThrowingAndLeavesValidPreferences)
{
    const int replayed =
        zor::test::replayFuzzInputs(zor::test::fuzzInputsDir(), QStringLiteral("prefs"), zor::fuzz::prefsInput);
    EXPECT_GT(replayed, 5);
}
