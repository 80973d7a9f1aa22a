// The parameter document fuzz target's inputs and the whole configuration documents, applied onto an open file's
// configuration as the debug window opens a document.
#include "fuzz/ConfigDocInput.h"

#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> keptConfigDocs()
{
    std::vector<std::string> files = zor::test::fuzzInputFiles(zor::test::fuzzInputsDir(), QStringLiteral("param_doc"));
    for (std::string& file : zor::test::fuzzInputFiles(zor::test::fuzzInputsDir(), QStringLiteral("config")))
        files.push_back(std::move(file));
    return files;
}

class ConfigDocKeptInputTest : public ::testing::TestWithParam<std::string>
{
};

} // namespace

TEST_P(ConfigDocKeptInputTest, isAppliedWholeAndUndoneOrRefusedWithoutChange)
{
    zor::test::replayFuzzInput(zor::test::fuzzInputsDir(), GetParam(), zor::fuzz::configDocInput);
}

INSTANTIATE_TEST_SUITE_P(Kept, ConfigDocKeptInputTest, ::testing::ValuesIn(keptConfigDocs()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return zor::test::fuzzInputCaseName(info.param, info.index);
                         });
