// The preferences fuzz target's inputs that once failed, and its seeds, replayed in every build.
#include "fuzz/PrefsInput.h"

#include "support/FuzzInputs.h"

#include <gtest/gtest.h>

TEST(PrefsInputsTest, everyKeptInputLoadsWithoutThrowingAndLeavesValidPreferences)
{
    const int replayed =
        zor::test::replayFuzzInputs(QStringLiteral(ZOR_FUZZ_INPUTS), QStringLiteral("prefs"), zor::fuzz::prefsInput);
    EXPECT_GT(replayed, 5);
}
