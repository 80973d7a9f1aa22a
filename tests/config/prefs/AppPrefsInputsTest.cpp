// The preferences fuzz target's kept inputs, given to the application's preferences group in every build.
#include "fuzz/AppPrefsInput.h"

#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

TEST(AppPrefsInputsTest, everyKeptInputLoadsIntoTheApplicationsPreferencesAndSavesBackTheSame)
{
    const int replayed =
        zor::test::replayFuzzInputs(zor::test::fuzzInputsDir(), QStringLiteral("prefs"), zor::fuzz::appPrefsInput);
    EXPECT_GT(replayed, 5);
}
