// The open file fuzz target's inputs that once failed, and its seeds, replayed in every build.
#include "config/ConfigEnvironment.h"
#include "fuzz/OpenFileInput.h"

#include "config/Config.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zor::config;
using namespace zor::config::test;
using zor::param::Transaction;

namespace {

// Whole configuration documents are opened like any file, so their seeds are replayed here too.
std::vector<std::string> keptInputs()
{
    std::vector<std::string> files = zor::test::fuzzInputFiles(zor::test::fuzzInputsDir(), QStringLiteral("open_file"));
    for (std::string& file : zor::test::fuzzInputFiles(zor::test::fuzzInputsDir(), QStringLiteral("config")))
        files.push_back(std::move(file));
    return files;
}

// One case per input: all of them in one test outlast a sanitizer build's time limit.
class FileKeptInputTest : public ::testing::TestWithParam<std::string>
{
};

} // namespace

TEST(FileInputsTest, inputsAreKeptForTheOpenFile)
{
    EXPECT_GT(keptInputs().size(), 50u);
}

TEST_P(FileKeptInputTest, isRefusedWithoutChangeOrRoundTrips)
{
    zor::test::replayFuzzInput(zor::test::fuzzInputsDir(), GetParam(), zor::fuzz::openFileInput);
}

INSTANTIATE_TEST_SUITE_P(Kept, FileKeptInputTest, ::testing::ValuesIn(keptInputs()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return zor::test::fuzzInputCaseName(info.param, info.index);
                         });

// The seeds "scan_<kind>_v<N>.zudav" hold one scan element of that kind as a writer of version N wrote it (the
// pulse rate 2000 Hz before v8, averaging over 8 before v7, the clock "50 MHz" under the inspection before v5).
TEST(FileInputsTest, scanSeedsLoadUpgradedAsTheirKindOrAreRefusedWhenNewer)
{
    const QHash<QString, QString> classes = {{QStringLiteral("sectorial"), QStringLiteral("config::SScan")},
                                             {QStringLiteral("linear"), QStringLiteral("config::LScan")},
                                             {QStringLiteral("conventional"), QStringLiteral("config::Conventional")},
                                             {QStringLiteral("tofd"), QStringLiteral("config::TOFD")}};
    const QDir dir(zor::test::fuzzInputsDir() + QStringLiteral("/corpus/open_file"));
    const QRegularExpression pattern(QStringLiteral("^scan_([a-z]+)_v([0-9]+)\\.zudav$"));
    int seeds = 0;
    for (const QString& name : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        ++seeds;
        SCOPED_TRACE(name.toStdString());
        const QString kind = match.captured(1);
        const unsigned version = match.captured(2).toUInt();
        ASSERT_TRUE(classes.contains(kind));
        const OpenFile open(QStringLiteral("seed"), QString());
        if (version > 8) {
            try {
                open.file->load(dir.filePath(name));
                ADD_FAILURE() << "a newer scan element was taken";
            } catch (const zor::Exception& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("(loading: v%1, current: v8)").arg(version)))
                    << e.message().toStdString();
            }
            continue;
        }
        ASSERT_NO_THROW(open.file->load(dir.filePath(name)));
        Transaction guard;
        const ScanList& scans = open.file->config().scans();
        ASSERT_EQ(scans.Param::children().size(), 1);
        const Scan* scan = scans[0u];
        EXPECT_EQ(scan->typeName(), classes.value(kind));
        EXPECT_EQ(int(scan->prfControl.get().value()),
                  version <= 7 ? zor::enums::Scan::PRFControl::MANUAL : zor::enums::Scan::PRFControl::AUTOMATIC);
        EXPECT_DOUBLE_EQ(scan->manualPrf.get().value(), version <= 7 ? 2000 : 1000);
        EXPECT_EQ(scan->signalReprocessingQty.get().value(), version <= 6 ? 8u : 1u);
        EXPECT_EQ(scan->acquisitionFreqSelect.toString(), version <= 4 ? QStringLiteral("50 MHz") : "100 MHz");
    }
    EXPECT_EQ(seeds, 36);
}
