/*
 * Replays the stored inputs of the drop_payload target through dropPayloadInput() with an error
 * log in place, and requires that at least seven of them were found and run.
 */
#include "fuzz/DropPayloadInput.h"
#include "support/ErrorLog.h"
#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(DropPayloadInputTest, keptInputsDropOnACellWithoutHarm)
{
    QDir::addSearchPath(QStringLiteral("productBranding"), QStringLiteral(":/"));
    zor::test::ErrorLog log;
    const int replayed = zor::test::replayFuzzInputs(zor::test::fuzzInputsDir(), QStringLiteral("drop_payload"),
                                                     zor::fuzz::dropPayloadInput);
    EXPECT_GE(replayed, 7);
}

} // namespace
