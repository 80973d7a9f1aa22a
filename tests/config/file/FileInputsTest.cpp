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

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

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

// A stop on a round trip that came back otherwise writes the document as it was opened and as it was saved and
// opened again, beside the input libFuzzer keeps, and names the first element where they part, what each reads
// there and its line in both files.
TEST(FileInputsTest, aRoundTripStopWritesBothDocumentsAndNamesTheFirstElementWhereTheyPart)
{
    const QByteArray shown =
        "<!DOCTYPE NorrelParameters><config ver=\"8\"><scans><scan1 class=\"config::Conventional\">"
        "<manualPrf leafValue=\"0\"/><startPath leafValue=\"2\"/></scan1></scans>"
        "<units leafValue=\"mm\"/></config>";
    struct Case
    {
        const char* reloaded;
        const char* where;
        int line;
        const char* shownLine;
        const char* reloadedLine;
    };
    const Case cases[] = {
        {"<!DOCTYPE NorrelParameters><config ver=\"8\"><scans><scan1 class=\"config::Conventional\">"
         "<manualPrf leafValue=\"12\"/><startPath leafValue=\"2\"/></scan1></scans><units leafValue=\"mm\"/>"
         "</config>",
         "at config/scans/scan1/manualPrf, leafValue \"0\" where the reloaded copy reads \"12\"", 5,
         "<manualPrf leafValue=\"0\"/>", "<manualPrf leafValue=\"12\"/>"},
        {"<!DOCTYPE NorrelParameters><config ver=\"8\"><scans><scan1 class=\"config::Conventional\">"
         "<startPath leafValue=\"2\"/></scan1></scans><units leafValue=\"mm\"/></config>",
         "at config/scans/scan1, <manualPrf> where the reloaded copy has <startPath>", 5,
         "<manualPrf leafValue=\"0\"/>", "<startPath leafValue=\"2\"/>"},
        {"<!DOCTYPE NorrelParameters><config ver=\"8\"><scans><scan1 class=\"config::Conventional\">"
         "<manualPrf leafValue=\"0\"/><startPath/></scan1></scans><units leafValue=\"mm\"/></config>",
         "at config/scans/scan1/startPath, leafValue \"2\" where the reloaded copy reads none", 6,
         "<startPath leafValue=\"2\"/>", "<startPath/>"},
        {"<!DOCTYPE NorrelParameters><config ver=\"8\"><scans><scan1 class=\"config::Conventional\">"
         "<manualPrf leafValue=\"0\"/><startPath leafValue=\"2\"/></scan1></scans><units leafValue=\"mm\"/>"
         "<gain leafValue=\"3\"/></config>",
         "at config, nothing more where the reloaded copy has <gain>", 10, "</config>", "<gain leafValue=\"3\"/>"},
        // A control character in a value is where they part, on its line too.
        {"<!DOCTYPE NorrelParameters><config ver=\"8\"><scans><scan1 class=\"config::Conventional\">"
         "<manualPrf leafValue=\"0\"/><startPath leafValue=\"2\"/></scan1></scans><units leafValue=\"m\bm\"/>"
         "</config>",
         "at config/units, leafValue \"mm\" where the reloaded copy reads \"m\bm\"", 9, "<units leafValue=\"mm\"/>",
         "<units leafValue=\"m\bm\"/>"},
    };
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray prefix = QFile::encodeName(dir.filePath(QStringLiteral("open_file-")));
    zor::fuzz::setStopDocumentPrefix(prefix);
    const QRegularExpression named(QStringLiteral("\\(line ([0-9]+) of (/[^,]+\\.shown\\.xml), as it was opened, and "
                                                  "(/[^,]+\\.reloaded\\.xml), as it was saved and opened again\\)$"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const QByteArray input = QByteArray("input ") + c.where;
        const QString stop = QString::fromUtf8(zor::fuzz::roundTripStop(input, shown, c.reloaded));
        EXPECT_TRUE(stop.startsWith(QStringLiteral("an accepted load did not save and reload to the same "
                                                   "configuration: ") +
                                    QString::fromUtf8(c.where) + QStringLiteral(" (line ")))
            << stop.toStdString();
        const QRegularExpressionMatch match = named.match(stop);
        ASSERT_TRUE(match.hasMatch()) << stop.toStdString();
        EXPECT_EQ(match.captured(1).toInt(), c.line);
        // Beside the input libFuzzer keeps: its prefix, then "crash-" and the SHA-1 of the input.
        const QString stem = QString::fromLocal8Bit(prefix) + QStringLiteral("crash-") +
                             QString::fromLatin1(QCryptographicHash::hash(input, QCryptographicHash::Sha1).toHex());
        EXPECT_EQ(match.captured(2), stem + QStringLiteral(".shown.xml"));
        EXPECT_EQ(match.captured(3), stem + QStringLiteral(".reloaded.xml"));
        const auto linesOf = [](const QString& path) {
            QFile in(path);
            EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << path.toStdString();
            return in.readAll().split('\n');
        };
        const QList<QByteArray> first = linesOf(match.captured(2));
        const QList<QByteArray> again = linesOf(match.captured(3));
        ASSERT_GE(first.size(), c.line);
        ASSERT_GE(again.size(), c.line);
        EXPECT_EQ(first.at(c.line - 1).trimmed(), QByteArray(c.shownLine));
        EXPECT_EQ(again.at(c.line - 1).trimmed(), QByteArray(c.reloadedLine));
        for (int i = 0; i < c.line - 1; ++i)
            EXPECT_EQ(first.at(i), again.at(i)) << "line " << i + 1 << " before the first parting";
    }
    zor::fuzz::setStopDocumentPrefix(QByteArray());
}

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
