// The report logo fuzz target's kept inputs, replayed in every build: a small image fits the header's box, one whose
// header declares a huge image is left out.
#include "fuzz/ReportLogoInput.h"

#include "hreports/hreportmaker/HReportMaker.h"
#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

TEST(ReportLogoInputsTest, keptInputsGiveNoLogoOrOneThatFitsTheHeader)
{
    const int replayed = zor::test::replayFuzzInputs(zor::test::fuzzInputsDir(), QStringLiteral("report_logo"),
                                                     zor::fuzz::reportLogoInput);
    EXPECT_GE(replayed, 3);
    const QString seeds = zor::test::fuzzInputsDir() + QStringLiteral("/corpus/report_logo/");
    // 8 by 4 pixels fitted into 64 by 64.
    EXPECT_EQ(HReportMaker::readLogo(seeds + QStringLiteral("small.png")).size(), QSize(64, 32));
    EXPECT_TRUE(HReportMaker::readLogo(seeds + QStringLiteral("huge_header.png")).isNull());
}
