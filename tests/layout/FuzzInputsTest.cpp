/*
 * Replays the kept fuzz inputs for view layouts and palettes through their fuzz functions as
 * ordinary tests. The lower bounds make a run fail that finds too few inputs, for instance in an
 * empty directory.
 */
#include "fuzz/PaletteInput.h"
#include "fuzz/ViewLayoutInput.h"
#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewLayoutInputTest, keptInputsReadWriteAndReadBack)
{
    const int replayed = zor::test::replayFuzzInputs(zor::test::fuzzInputsDir(), QStringLiteral("view_layout"),
                                                     zor::fuzz::viewLayoutInput);
    EXPECT_GE(replayed, 11);
}

TEST(PaletteInputTest, keptInputsReadWriteAndReadBack)
{
    const int replayed =
        zor::test::replayFuzzInputs(zor::test::fuzzInputsDir(), QStringLiteral("palette"), zor::fuzz::paletteInput);
    EXPECT_GE(replayed, 20);
}

} // namespace
