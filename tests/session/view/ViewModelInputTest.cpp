/*
 * Replays the stored view_model inputs through the fuzz function and fails when fewer than six
 * ran, as with an empty folder.
 */
#include "fuzz/ViewModelInput.h"
#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewModelInputTest, keptInputsApplyWholeOrNotAtAllAndReadBack)
{
    const int replayed = zor::test::replayFuzzInputs(zor::test::fuzzInputsDir(), QStringLiteral("view_model"),
                                                     zor::fuzz::viewModelInput);
    EXPECT_GE(replayed, 6);
}

} // namespace
