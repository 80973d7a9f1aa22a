// The product profile fuzz target's inputs that once failed, and its seeds, replayed in every build.
#include "fuzz/ProductProfileInput.h"

#include "support/FuzzInputs.h"

#include <gtest/gtest.h>

TEST(ProfileInputsTest, everyKeptInputParsesOrFailsWithAFormatError)
{
    const int replayed = zor::test::replayFuzzInputs(QStringLiteral(ZOR_FUZZ_INPUTS), QStringLiteral("product_profile"),
                                                     zor::fuzz::productProfileInput);
    EXPECT_GT(replayed, 10);
}
