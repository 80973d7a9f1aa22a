// The product profile fuzz target's inputs that once failed, and its seeds, replayed in every build.
#include "fuzz/ProductProfileInput.h"

#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

TEST(ProfileInputsTest, everyKeptInputParsesOrFailsWithAFormatError)
{
    const int replayed = zor::test::replayFuzzInputs(zor::test::fuzzInputsDir(), QStringLiteral("product_profile"),
                                                     zor::fuzz::productProfileInput);
    EXPECT_GT(replayed, 10);
}
