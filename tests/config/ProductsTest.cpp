/*
 * These tests cover the product profiles: the built-in ones, the parser behind them, the errors
 * for malformed or unknown profiles, and the conversions of their values. A profile becomes a flat
 * ProfileMap whose keys carry their section as a prefix, such as limits/beamQtyMax. The built-in
 * profiles are compared with a table that has one column per identifier, while malformed input is
 * written to a temporary file and loaded from there. Errors arrive as zor::Exception with severity
 * 5 and a text that names the path.
 */
#include "config/ConfigEnvironment.h"

#include "config/Config.h"
#include "config/Products.h"
#include "ptwutils/lib/Exception.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace products = zor::products;
using products::ProfileMap;

namespace {

// The order is significant: it numbers the columns of Row::values, and the size check of the
// built-in profiles relies on the first three entries being the products without a default pulse
// type override.
const QStringList ids = {QStringLiteral("arvixplus"), QStringLiteral("arvix1664"), QStringLiteral("arvix16128"),
                         QStringLiteral("lumet"), QStringLiteral("ruzededu40")};

struct Row
{
    const char* key;
    const char* values[5]; // by the order of ids; null where the key is absent
};

// Values are compared as text, the way the profile stores them. The number of rows enters the
// expected map size, so a key added to the profiles needs a row here as well.
const Row generalRows[] = {
    {"uiName", {"Arvix+", "Arvix 16:64", "Arvix 16:128", "Lumet", "Kolvo 40"}},
    {"vendorName", {"Dravik", "Dravik", "Dravik", "Dravik", "Vimtra"}},
    {"productClass", {"arvixplus", "arvix", "arvix", "lumet", "lumet"}},
    {"documentationPrefix", {"arvixplus", "arvix16", "arvix16", "lumet", "ruzededu40"}},
    {"applicationName", {"Arvix+", "Arvix", "Arvix", "Lumet", "ruzededu40"}},
    {"callHomeEnabled", {"true", "true", "true", "true", "false"}},
    {"hwprofiles", {"arvixplus", "arvix1664", "arvix16128", "tarnwing", "tarnwing"}},
    {"limits/scanQtyTotalMax", {"6", "4", "6", "2", "2"}},
    {"limits/probeQtyTotalMax", {"6", "6", "6", "4", "4"}},
    {"limits/simultaneousPAUT", {"true", "true", "true", "false", "false"}},
    {"limits/beamQtyMax", {"1024", "1024", "1024", "128", "128"}},
    {"limits/measurement", {"6", "6", "6", "5", "5"}},
    {"limits/measurementWidth", {"122", "122", "122", "109", "109"}},
    {"limitsPA/scanQtyMax", {"6", "4", "6", "1", "1"}},
    {"limitsPA/probeQtyMax", {"6", "4", "6", "1", "1"}},
    {"limitsPA/prfMax", {"50000", "20000", "20000", "5000", "5000"}},
    {"limitsPA/bucketsPerBeamMax", {"8192", "8192", "8192", "4096", "4096"}},
    {"limitsPA/probeOverrideDefaultPulseType", {nullptr, nullptr, nullptr, "Spike", "Spike"}},
    {"limitsPA/maxPulsewidth", {"1000", "1000", "1000", "1000", "1000"}},
    {"limitsPA/FrameRateLow", {"15", "15", "15", "10", "10"}},
    {"limitsPA/FrameRateMid", {"30", "30", "30", "15", "15"}},
    {"limitsPA/FrameRateHigh", {"60", "60", "60", "25", "25"}},
    {"limitsUT/scanQtyMax", {"2", "2", "2", "2", "2"}},
    {"limitsUT/probeQtyMax", {"4", "4", "4", "4", "4"}},
    {"limitsUT/prfMax", {"20000", "20000", "20000", "1500", "1500"}},
    {"limitsUT/bucketsPerBeamMax", {"8192", "8192", "8192", "8192", "8192"}},
    {"limitsUT/maxPulsewidth", {"2000", "2000", "2000", "2000", "2000"}},
    {"limitsUT/FrameRateLow", {"15", "15", "15", "15", "15"}},
    {"limitsUT/FrameRateMid", {"30", "30", "30", "30", "30"}},
    {"limitsUT/FrameRateHigh", {"60", "60", "60", "60", "60"}},
};

// The failure text of loading the bytes as a profile file, or a null text when it loads.
QString loadFailure(const QByteArray& bytes, zor::Exception::Severity* severity = nullptr)
{
    // The directory and the profile in it are removed when the function returns, also when load
    // throws.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("profile.ini"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the buffered bytes; without it load could see an empty or partial file.
    file.close();
    try {
        products::load(path);
        // A null string stands for success, which keeps it apart from an exception whose message
        // is empty. The severity is left untouched in this case.
        return QString();
    } catch (const zor::Exception& e) {
        if (severity)
            *severity = e.severity();
        // The temporary path differs at each call, so a fixed marker replaces it and the expected
        // texts can be constants.
        return e.message().replace(path, QStringLiteral("<path>"));
    }
}

} // namespace

TEST(ProductsTest, builtInProfilesHoldTheProductsNamesAndLimits)
{
    QStringList available = products::availableIds();
    // Both lists are sorted before the comparison, so the order in which availableIds reports the
    // products does not matter.
    std::sort(available.begin(), available.end());
    QStringList expected = ids;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(available, expected);
    for (int i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids.at(i).toStdString());
        EXPECT_TRUE(products::exists(ids.at(i)));
        const ProfileMap& map = products::settings(ids.at(i));
        for (const Row& row : generalRows) {
            // A null entry demands that the key be absent. Comparing values would not be enough,
            // because value() also returns an invalid QVariant for a missing key without telling
            // why.
            if (row.values[i])
                EXPECT_EQ(map.value(QLatin1String(row.key)), QVariant(QString::fromUtf8(row.values[i]))) << row.key;
            else
                EXPECT_FALSE(map.contains(QLatin1String(row.key))) << row.key;
        }
        // The two addresses are not in the table; they are only required to look like mail
        // addresses, and they account for the 2 added to the size below.
        EXPECT_TRUE(map.value(QStringLiteral("supportAddress")).toString().contains(QLatin1Char('@')));
        EXPECT_TRUE(map.value(QStringLiteral("salesAddress")).toString().contains(QLatin1Char('@')));
        // The exact size catches keys that the table does not know. With 30 rows the first three
        // products must hold 30 + 2 - 1 = 31 keys, since they lack probeOverrideDefaultPulseType,
        // and the other two 32.
        EXPECT_EQ(map.size(), int(sizeof(generalRows) / sizeof(generalRows[0])) + 2 - (i < 3 ? 1 : 0));
    }
    EXPECT_EQ(products::settings(QStringLiteral("ruzededu40")).value(QStringLiteral("supportAddress")),
              products::settings(QStringLiteral("ruzededu40")).value(QStringLiteral("salesAddress")));
}

TEST(ProductsTest, parserKeepsBlanksAndPrefixesNamedSections)
{
    // Lines starting with ; and empty lines are skipped, but # starts an ordinary key. Keys before
    // a section and those under [General] get no prefix, while [general] in lower case does. Text
    // after the closing bracket is dropped, so [a]xyz gives the prefix a/.
    const ProfileMap map = products::parse("top=1\n"
                                           "; a comment\n"
                                           "\n"
                                           "key = value \n"
                                           "#hash=x\n"
                                           " lead=y\n"
                                           "[General]\n"
                                           "plain=2\n"
                                           "[general]\n"
                                           "lower=3\n"
                                           "[a]xyz\n"
                                           "k=a=b\n"
                                           "again=1\n"
                                           "again=2\n"
                                           "empty=\n");
    // The first = splits the line, so k=a=b gives the value a=b, and blanks on both sides of it
    // are kept. Of a repeated key the last value stays, here 2 for a/again.
    const ProfileMap expected{{"top", "1"},   {"key ", " value "}, {"#hash", "x"},
                              {" lead", "y"}, {"plain", "2"},      {"general/lower", "3"},
                              {"a/k", "a=b"}, {"a/again", "2"},    {"a/empty", ""}};
    EXPECT_EQ(map, expected);
    // The carriage return of a CRLF line end does not become part of the value.
    EXPECT_EQ(products::parse("a=1\r\nb=2\r\n"), (ProfileMap{{"a", "1"}, {"b", "2"}}));
}

TEST(ProductsTest, formatErrorsNameTheLineAndComeWrappedWithThePath)
{
    // The second case has a line of two blanks: it does not count as an empty line, so it fails
    // for want of an =, and its blanks appear in the message. The third fails at the unclosed
    // bracket, before b=2 is reached.
    const struct
    {
        QByteArray bytes;
        const char* text;
    } cases[] = {
        {"a=1\nno equals\n", "Error reading product file <path>, Missing = at line no equals."},
        {"[limits]\n  \n", "Error reading product file <path>, Missing = at line   ."},
        {"[limits\nb=2\n", "Error reading product file <path>, Missing ] at line [limits."},
    };
    for (const auto& c : cases) {
        // Starting from 0 makes sure that the 5 checked below was really taken from the exception.
        zor::Exception::Severity severity = 0;
        // Only the start is compared, so the message may carry further text after the part given
        // here.
        EXPECT_TRUE(loadFailure(c.bytes, &severity).startsWith(QLatin1String(c.text)))
            << loadFailure(c.bytes).toStdString();
        EXPECT_EQ(severity, 5);
    }
    EXPECT_TRUE(loadFailure("[limits]\nx=1\n").isNull());
}

TEST(ProductsTest, unknownIdentifierFailsEachTimeAndReachesNoPath)
{
    // The second identifier would lead back to lumet's own profile if it were simply put into the
    // resource path, so it shows that identifiers are matched against the known products.
    for (const char* id : {"nope", "../products/lumet", "lumet.ini", ""}) {
        EXPECT_FALSE(products::exists(QLatin1String(id))) << id;
        const QString path = QStringLiteral(":/products/%1.ini").arg(QLatin1String(id));
        // The second attempt must fail like the first: a failed read may not leave an entry behind
        // that a later call would return as a valid profile.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                products::settings(QLatin1String(id));
                ADD_FAILURE() << id << " was read";
            } catch (const zor::Exception& e) {
                // One arg() call fills both places, because it replaces every occurrence of the
                // lowest numbered marker.
                EXPECT_TRUE(e.message().startsWith(
                    QStringLiteral("Error reading product file %1, Unable to open file %1.").arg(path)))
                    << e.message().toStdString();
                EXPECT_EQ(e.severity(), 5);
            }
        }
    }
}

TEST(ProductsTest, profilesAreReadOnceAndSharedBetweenThreads)
{
    // Each thread writes only its own element, and the vector keeps its size while they run, so
    // the writes need no lock.
    std::vector<const ProfileMap*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &products::settings(QStringLiteral("arvix16128")); });
    // Joining all threads first makes their writes visible to the comparison below.
    for (std::thread& t : threads)
        t.join();
    for (const ProfileMap* map : seen)
        EXPECT_EQ(map, &products::settings(QStringLiteral("arvix16128")));
}

TEST(ProductsTest, defaultProductAccessorsIgnoreTheConfigurationsProduct)
{
    // The open file uses lumet, so an accessor that followed the configuration would return Lumet
    // instead of the names of arvixplus.
    const zor::config::test::OpenFile open(QStringLiteral("lumetFile"), QStringLiteral("lumet"));
    EXPECT_EQ(products::defaultId, QStringLiteral("arvixplus"));
    EXPECT_EQ(products::uiName(), QStringLiteral("Arvix+"));
    EXPECT_EQ(products::vendorName(), QStringLiteral("Dravik"));
    EXPECT_EQ(products::applicationName(), QStringLiteral("Arvix+"));
    EXPECT_FALSE(products::supportAddress().isEmpty());
    EXPECT_FALSE(products::salesAddress().isEmpty());
}

TEST(ProductsTest, valuesConvertAsNumbersAndYesNo)
{
    EXPECT_EQ(products::toNumber(QVariant(QStringLiteral("42"))), 42);
    // Text that is not a number gives 0 without an error, so a caller cannot tell it from a stored
    // 0 or a missing value.
    EXPECT_EQ(products::toNumber(QVariant(QStringLiteral("x"))), 0);
    EXPECT_EQ(products::toNumber(QVariant()), 0);
    for (const char* no : {"", "0", "false", "FALSE", "False"})
        EXPECT_FALSE(products::toYesNo(QVariant(QString::fromLatin1(no)))) << no;
    // Apart from the texts refused above, any of these counts as true, even the word no. Only 0
    // and false, in any letter case, are negative words.
    for (const char* yes : {"true", "1", "yes", "no"})
        EXPECT_TRUE(products::toYesNo(QVariant(QString::fromLatin1(yes)))) << yes;
    EXPECT_FALSE(products::toYesNo(QVariant()));
}
