/*
 * Checks how view colour palettes are read from XML, written back and collected from folders. The
 * reader tests put text into a temporary file, load it, and compare either the thrown message or
 * the resulting stops and colours. The writer tests save a palette, look at the raw bytes and load
 * the file again, or make the save fail and look at what is left on disk. The registry tests fill
 * the shared collection behind globalViewPalettes(), so their fixture empties it around each test.
 * Throughout, a pos of -100 to 100 in the file stands for a stop position of 0 to 1, computed as
 * (pos + 100) / 200.
 */
#include "layout/palette/HXmlColorPalette.h"

#include "config/prefs/Prefs.h"
#include "layout/LayoutResources.h"
#include "layout/palette/GlobalViewPalettes.h"
#include "layout/palette/HColorPalette.h"
#include "layout/LayoutTestKit.h"
#include "ptwutils/lib/Exception.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>

namespace {

using zor::layouttest::ErrorLog;

// Returns void because the ASSERT macros need it. A failed open ends only this helper: the calling
// test is marked as failed but goes on running.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes may still sit in the buffer here; the QFile destructor flushes and closes the file
    // on return, so callers can read the path at once.
    file.write(bytes);
}

// A file that cannot be opened and an empty file both give an empty array, so compare the result
// with non-empty bytes to tell that the file is really there.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the text as a palette file; the message of the refusal, or empty.
QString refusal(const QByteArray& text, HColorPalette* palette = nullptr)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.xml"));
    write(path, text);
    HColorPalette local;
    // Callers that want to inspect the outcome pass their own palette; the others load into a
    // local that is thrown away.
    HColorPalette& target = palette ? *palette : local;
    // Only zor::Exception counts as a refusal. Anything else thrown by load escapes to the test
    // framework and fails the test.
    try {
        HXmlColorPalette().load(target, path);
    } catch (const zor::Exception& e) {
        return e.message();
    }
    return QString();
}

// Supplies a valid name and version so that a case has to spell out only the part it is about. The
// root tag is a parameter because its spelling is itself under test.
QByteArray paletteText(const QByteArray& inner, const QByteArray& root = "ColorPalette")
{
    return "<" + root + " name=\"P\" version=\"1\">" + inner + "</" + root + ">";
}

// The reader cases compare these texts in full, letter by letter, so a change to the loader's
// wording has to be repeated here.
const char* const topLevel = "The View Color Palette XML must have the <ColorPalette> tag at top-level.";
const char* const posRange =
    "In the View Color Palette XML, the \"pos\" attribute of <color> tags be a value between -100 and 100 %FSH.";
// Meant for text that does not parse as a number at all; a number outside the scale gets the range
// message above instead.
const char* const posNumber =
    "In the View Color Palette XML, the \"pos\" attribute of <color> tags is mandatory and must be numerical.";
const char* const colorValue = "In the View Color Palette XML, the \"value\" attribute of <color> tags be a valid "
                               "color name or must follow the #RRGGBB standard.";
const char* const specialId = "In the View Color Palette XML, the \"id\" attribute of <specialcolor> tags is "
                              "mandatory and must be nodata, noift or filtered.";

struct ReaderCase
{
    // Also becomes the test's name once characters other than letters and digits are turned into
    // underscores, so two cases must still differ after that change.
    const char* what;
    QByteArray text;
    const char* message; // null: accepted
};

// The parameterised cases are registered under the prefix Cases/, which makes them a separate
// suite from the plain TEST entries below that use the same suite name. Those entries do not use
// this class as their fixture.
class PaletteReaderTest : public ::testing::TestWithParam<ReaderCase>
{
};

TEST_P(PaletteReaderTest, acceptsOrRefusesWithTheFormatsMessage)
{
    const ReaderCase& c = GetParam();
    HColorPalette palette;
    const QString message = refusal(c.text, &palette);
    // An accepted case checks only that nothing was thrown; the values that were read are covered
    // by the separate tests further down.
    if (!c.message) {
        EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        return;
    }
    EXPECT_EQ(message, QLatin1String(c.message));
    // There is no partial palette.
    EXPECT_TRUE(palette.stops.isEmpty());
}

// Some rows mark limits that are easy to break. The root tag matches in upper or lower case, but a
// special colour's id does not: NoData is refused. A comment ahead of the root refuses the file,
// while the DOCTYPE line that save writes there does not. nan and -inf parse as numbers, so they
// must fail the range check; a test written as pos < -100 or pos > 100 would let nan through,
// since both comparisons are false for it. A decimal comma is refused as not numerical.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaletteReaderTest,
    ::testing::Values(
        ReaderCase{"upper-case root", paletteText("", "COLORPALETTE"), nullptr},
        ReaderCase{"lower-case root", paletteText("", "colorpalette"), nullptr},
        ReaderCase{"other root", paletteText("", "Palette"), topLevel},
        ReaderCase{"comment first", "<!-- a palette -->" + paletteText(""), topLevel},
        ReaderCase{"no name", "<ColorPalette/>", "The View Color Palette XML must have a \"name\" attribute."},
        ReaderCase{"ends of the scale",
                   paletteText("<color pos=\"-100\" value=\"red\"/><color pos=\"100\" value=\"red\"/>"), nullptr},
        ReaderCase{"above the scale", paletteText("<color pos=\"100.5\" value=\"red\"/>"), posRange},
        ReaderCase{"not a number", paletteText("<color pos=\"high\" value=\"red\"/>"), posNumber},
        ReaderCase{"nan", paletteText("<color pos=\"nan\" value=\"red\"/>"), posRange},
        ReaderCase{"infinity", paletteText("<color pos=\"-inf\" value=\"red\"/>"), posRange},
        ReaderCase{"comma decimal", paletteText("<color pos=\"1,5\" value=\"red\"/>"), posNumber},
        ReaderCase{"color without pos", paletteText("<color value=\"red\"/>"),
                   "Each <color> tag must have a \"pos\" and a \"value\" in the View Color Palette XML."},
        ReaderCase{"five hex digits", paletteText("<color pos=\"0\" value=\"#abcde\"/>"), colorValue},
        ReaderCase{"unknown colour", paletteText("<color pos=\"0\" value=\"notacolour\"/>"), colorValue},
        ReaderCase{"special without value", paletteText("<specialcolor id=\"nodata\"/>"),
                   "Each <specialcolor> tag must have a \"id\" and a \"value\" in the View Color Palette XML."},
        ReaderCase{"special in other case", paletteText("<specialcolor id=\"NoData\" value=\"red\"/>"), specialId},
        ReaderCase{"bad special colour", paletteText("<specialcolor id=\"noift\" value=\"#12\"/>"),
                   "In the View Color Palette XML, the \"value\" attribute of <specialcolor> tags be a valid color "
                   "name or must follow the #RRGGBB standard."}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name: "upper-case
        // root" becomes upper_case_root.
        std::string name;
        // The cast matters because isalnum is undefined for negative values other than EOF, which
        // a plain char can hold.
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// Only the start of the message is compared, which leaves the parser's own details free to vary.
// Parse errors carry the class name as a prefix, unlike the format messages in the cases above.
TEST(PaletteReaderTest, emptyOrUnparsableFileIsRefused)
{
    EXPECT_TRUE(refusal("").startsWith(QLatin1String("HXmlColorPalette error: Parse error")));
    EXPECT_TRUE(refusal("<ColorPalette name=\"x\"").startsWith(QLatin1String("HXmlColorPalette error: Parse error")));
}

TEST(PaletteReaderTest, missingFileIsRefusedWithTheOpenMessage)
{
    HColorPalette palette;
    try {
        HXmlColorPalette().load(palette, QStringLiteral("/nonexistent/p.xml"));
        // FAIL returns from the test, so reaching this line reports that load accepted a path that
        // does not exist.
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        // The match stops at the line break; the reason that follows it is left open.
        EXPECT_TRUE(
            e.message().startsWith(QLatin1String("HXmlColorPalette error: Cannot open file /nonexistent/p.xml:\n")))
            << e.message().toStdString();
        EXPECT_EQ(e.severity(), 4);
    }
}

TEST(PaletteReaderTest, entityDeclarationsAreRefusedBeforeParsing)
{
    // Entity b stands for six times a, and a for ten letters, so the name would grow to 60
    // characters if expanded. Each further level would multiply the size again, which is why the
    // whole file is refused even though this one is small and well formed.
    const QByteArray bomb = "<!DOCTYPE p [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
                            "<ColorPalette name=\"&b;\"/>";
    EXPECT_TRUE(refusal(bomb).startsWith(QLatin1String("HXmlColorPalette error: Parse error")));
}

// Capitals, a space or a hyphen in a colour name make no difference, so both spellings give
// lightblue. The three-digit form doubles each digit: #abc is read as aa, bb, cc.
TEST(PaletteReaderTest, colourTextsAreNormalisedBeforeParsing)
{
    HColorPalette palette;
    ASSERT_TRUE(refusal(paletteText("<color pos=\"-50\" value=\"Light Blue\"/><color pos=\"0\" value=\"light-blue\"/>"
                                    "<color pos=\"50\" value=\"#abc\"/>"),
                        &palette)
                    .isEmpty());
    ASSERT_EQ(palette.stops.size(), 3);
    EXPECT_EQ(palette.stops[0].second, QColor(QStringLiteral("lightblue")));
    EXPECT_EQ(palette.stops[1].second, QColor(QStringLiteral("lightblue")));
    EXPECT_EQ(palette.stops[2].second, QColor(0xaa, 0xbb, 0xcc));
    // From pos -50: (-50 + 100) / 200 = 0.25. In the same way 50 gives 0.75.
    EXPECT_DOUBLE_EQ(palette.stops[0].first, 0.25);
    EXPECT_DOUBLE_EQ(palette.stops[2].first, 0.75);
}

TEST(PaletteReaderTest, specialColoursDefaultAndTheLaterOfTwoWins)
{
    HColorPalette palette;
    // With no specialcolor tags the file is still valid and yields the three default colours and
    // no stops.
    ASSERT_TRUE(refusal(paletteText(""), &palette).isEmpty());
    EXPECT_EQ(palette.noDataColor, QColor(Qt::red));
    EXPECT_EQ(palette.noIftColor, QColor(Qt::yellow));
    EXPECT_EQ(palette.filteredColor, QColor(Qt::black));
    EXPECT_TRUE(palette.stops.isEmpty());
    // A repeated id is not an error. The tags apply in file order, so blue is replaced by #00ff00.
    ASSERT_TRUE(refusal(paletteText("<specialcolor id=\"nodata\" value=\"blue\"/>"
                                    "<specialcolor id=\"nodata\" value=\"#00ff00\"/>"),
                        &palette)
                    .isEmpty());
    EXPECT_EQ(palette.noDataColor, QColor(0, 255, 0));
}

// The name attribute has to be present but may be empty; leaving it out is what the "no name" case
// refuses.
TEST(PaletteReaderTest, emptyNameIsAPalette)
{
    HColorPalette palette;
    ASSERT_TRUE(refusal("<ColorPalette name=\"\"/>", &palette).isEmpty());
    EXPECT_TRUE(palette.name.isEmpty());
}

TEST(PaletteWriterTest, writesLowerCaseHexAndPositionsWithSixDigits)
{
    HColorPalette palette;
    palette.name = QStringLiteral("W");
    // The middle stop covers two conversions: 0.1500005 * 200 - 100 is -69.9999, which needs all
    // six significant digits, and the alpha of 40 has no place in the #rrggbb form.
    palette.stops = {{0.0, QColor(Qt::red)}, {0.1500005, QColor(0x12, 0xAB, 0xCD, 40)}, {1.0, QColor(Qt::white)}};
    palette.noIftColor = QColor(0, 0, 128);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.xml"));
    HXmlColorPalette().save(palette, path);
    const QByteArray text = readAll(path);
    EXPECT_TRUE(text.startsWith("<!DOCTYPE ColorPalette>")) << text.constData();
    EXPECT_FALSE(text.contains("<?xml"));
    EXPECT_TRUE(text.contains("<ColorPalette ")) << text.constData();
    // Attributes are looked for one at a time, so the test does not depend on the order in which
    // they are written.
    EXPECT_TRUE(text.contains("value=\"#ff0000\"")) << text.constData();
    EXPECT_TRUE(text.contains("pos=\"-69.9999\"")) << text.constData();
    EXPECT_TRUE(text.contains("value=\"#12abcd\"")) << text.constData();
    EXPECT_TRUE(text.contains("\n    <color ")) << text.constData();

    HColorPalette back;
    HXmlColorPalette().load(back, path);
    EXPECT_EQ(back.name, palette.name);
    ASSERT_EQ(back.stops.size(), 3);
    EXPECT_NEAR(back.stops[1].first, 0.1500005, 1e-9);
    // The expected colour is opaque. QColor equality includes alpha, so this also shows that the
    // 40 set above is lost in the file.
    EXPECT_EQ(back.stops[1].second, QColor(0x12, 0xAB, 0xCD));
    EXPECT_EQ(back.noIftColor, palette.noIftColor);
    EXPECT_EQ(back.filteredColor, palette.filteredColor);
}

// A name with what a paste brings (control characters, a lone surrogate) is written without what XML cannot carry:
// the palette reads again.
TEST(PaletteWriterTest, aNameWithCharactersXmlCannotCarryIsWrittenWithoutThem)
{
    HColorPalette palette;
    palette.name = QStringLiteral("W") + QChar(0x01) + QStringLiteral("a") + QChar(0x1F) + QChar(0xD800) +
                   QStringLiteral("b");
    palette.stops = {{0.0, QColor(Qt::red)}, {1.0, QColor(Qt::white)}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.xml"));
    HXmlColorPalette().save(palette, path);
    HColorPalette back;
    try {
        HXmlColorPalette().load(back, path);
    } catch (const zor::Exception& e) {
        FAIL() << e.message().toStdString();
    }
    // U+0001, U+001F and the unpaired surrogate U+D800 are dropped without a replacement
    // character, so three of the six code units remain.
    EXPECT_EQ(back.name.toStdString(), "Wab");
    EXPECT_EQ(back.stops.size(), 2);
}

// The old file itself stays writable and only its folder is locked. A save that overwrote the file
// in place would succeed here and lose the old bytes, so the test depends on the new content going
// to a temporary file first.
TEST(PaletteWriterTest, failedWriteKeepsTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.xml"));
    write(path, "old bytes");
    // A folder that cannot be written: the temporary file cannot be made next to the file.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    HColorPalette palette;
    palette.name = QStringLiteral("N");
    QString message;
    try {
        HXmlColorPalette().save(palette, path);
    } catch (const zor::Exception& e) {
        message = e.message();
    }
    // Write access has to come back before the test ends, or QTemporaryDir could not remove the
    // file inside the folder.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (QFileInfo(path).isWritable() && message.isEmpty())
        GTEST_SKIP() << "the folder stays writable (running as root)";
    EXPECT_TRUE(message.startsWith(QStringLiteral("HXmlColorPalette error: Error writing to file %1:\n").arg(path)))
        << message.toStdString();
    EXPECT_EQ(readAll(path), QByteArray("old bytes"));
}

TEST(PaletteWriterTest, aPaletteThatDoesNotFitOnTheDiskKeepsTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.xml"));
    // Written before the limit below is in force, so that the test starts from a complete old
    // file.
    write(path, "old bytes");
    HColorPalette palette;
    palette.name = QStringLiteral("N");
    palette.stops = {{0.0, Qt::red}, {1.0, Qt::blue}};
    QString message;
    {
        // The palette's few hundred bytes stay in the file's buffer until the commit.
        const zor::test::FileSizeLimit fullDisk(64);
        try {
            HXmlColorPalette().save(palette, path);
        } catch (const zor::Exception& e) {
            message = e.message();
        }
    }
    EXPECT_TRUE(message.startsWith(QStringLiteral("HXmlColorPalette error: Error writing to file %1:\n").arg(path)))
        << message.toStdString();
    EXPECT_EQ(readAll(path), QByteArray("old bytes"));
    // A failed save must also remove its temporary file. Hidden entries are listed too, so a
    // leftover with a leading dot would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.xml"});
}

// Works on HXmlDoc directly, one level below the palette class, so the message begins without the
// HXmlColorPalette prefix that the save tests above expect.
TEST(PaletteWriterTest, writeIntoAFileAsFolderIsReported)
{
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath(QStringLiteral("plain"));
    write(notAFolder, "x");
    HXmlDoc doc;
    doc.setContent(QByteArray("<a/>"));
    // The parent of this path is a regular file, so nothing can be created there, whatever rights
    // the process has.
    QFile file(notAFolder + QStringLiteral("/p.xml"));
    try {
        doc.saveToFile(file);
        FAIL() << "the write reported success";
    } catch (const zor::Exception& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Error writing to file %1:\n").arg(file.fileName())))
            << e.message().toStdString();
    }
    // A failed write must not leave the document claiming a file it was never stored in.
    EXPECT_TRUE(doc.fileName.isEmpty());
    EXPECT_EQ(readAll(notAFolder), QByteArray("x"));
}

// The target name is taken by a folder. The file inside it shows that the save neither emptied nor
// replaced that folder on its way to failing.
TEST(PaletteWriterTest, writeOverAFolderLeavesItAsItWas)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("taken.xml"));
    ASSERT_TRUE(QDir().mkdir(target));
    write(target + QStringLiteral("/inside"), "kept");
    HColorPalette palette;
    palette.name = QStringLiteral("N");
    EXPECT_THROW(HXmlColorPalette().save(palette, target), zor::Exception);
    EXPECT_EQ(readAll(target + QStringLiteral("/inside")), QByteArray("kept"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"taken.xml"});
}

// The built-in palettes and the folders.

class PaletteRegistryTest : public ::testing::Test
{
protected:
    // The registry outlives a test, and loadDirectory skips names that are already taken. Without
    // clearing, a second load of the built-in folder would find its names in use and log warnings
    // instead of starting fresh.
    void SetUp() override { globalViewPalettes().clear(); }
    void TearDown() override { globalViewPalettes().clear(); }
};

TEST_F(PaletteRegistryTest, builtInPalettesAreTheTwentyOfTheFolderInNameOrder)
{
    ErrorLog log;
    HXmlColorPalette::loadDirectory(QStringLiteral(":/palettes"), true);
    EXPECT_EQ(log.take(), "");
    // The order is by character code, not alphabetical: TOFD comes before Thermal because a
    // capital O sorts before a small h.
    const QStringList expected{"3-level Threshold",
                               "3-level Threshold Inverted",
                               "ABF Amplitude",
                               "ABF Amplitude Inverted",
                               "Aeronautic",
                               "Aeronautic Inverted",
                               "Cubic Law",
                               "Cubic Law Inverted",
                               "Fire Ice",
                               "Fire Ice Inverted",
                               "Grayscale",
                               "Grayscale Inverted",
                               "Rainbow",
                               "Rainbow Inverted",
                               "Spectrum",
                               "Spectrum Inverted",
                               "TOFD",
                               "TOFD Inverted",
                               "Thermal",
                               "Thermal Inverted"};
    EXPECT_EQ(globalViewPalettes().keys(), expected);
    // Runs parallel to the names above, index by index: entries 16 and 17, the two 2s, belong to
    // TOFD and TOFD Inverted. A new built-in palette needs an entry in both lists at the same
    // place.
    const QList<int> stopCounts{11, 11, 33, 33, 9, 9, 31, 31, 13, 13, 5, 5, 15, 15, 13, 13, 2, 2, 7, 7};
    for (int i = 0; i < expected.size(); ++i) {
        const HColorPalette& p = globalViewPalettes()[expected[i]];
        EXPECT_EQ(p.stops.size(), stopCounts[i]) << expected[i].toStdString();
        EXPECT_TRUE(p.readOnly);
        EXPECT_EQ(p.noDataColor, QColor(Qt::red)) << expected[i].toStdString();
        EXPECT_DOUBLE_EQ(p.stops.first().first, 0.0);
        EXPECT_DOUBLE_EQ(p.stops.last().first, 1.0);
        EXPECT_TRUE(p.fileName.startsWith(QLatin1String(":/palettes/"))) << p.fileName.toStdString();
        // The TOFD pair runs from one colour to another with just two stops, so mirroring does not
        // apply to it.
        if (!expected[i].startsWith(QLatin1String("TOFD"))) {
            // Symmetric about the middle.
            for (int k = 0; k < p.stops.size(); ++k) {
                const QGradientStop& low = p.stops[k];
                // Pairs stop k with the one equally far from the end: of five stops, 0 goes with 4
                // and 1 with 3. The counts here are odd, so the middle stop meets itself, and the
                // position check then holds only if it lies at 0.5.
                const QGradientStop& high = p.stops[p.stops.size() - 1 - k];
                EXPECT_NEAR(low.first, 1.0 - high.first, 1e-9) << expected[i].toStdString() << " stop " << k;
                EXPECT_EQ(low.second, high.second) << expected[i].toStdString() << " stop " << k;
            }
        }
    }
}

TEST_F(PaletteRegistryTest, builtInPalettesHaveTheirStopsAndSpecialColours)
{
    HXmlColorPalette::loadDirectory(QStringLiteral(":/palettes"), true);
    const auto& r = globalViewPalettes();
    const HColorPalette& threshold = r[QStringLiteral("3-level Threshold")];
    EXPECT_EQ(threshold.noIftColor, QColor(0, 0, 0x80));
    EXPECT_EQ(threshold.filteredColor, QColor(0x88, 0x88, 0x88));
    // The file's -69.9999 becomes 30.0001 / 200 = 0.1500005.
    EXPECT_NEAR(threshold.stops[2].first, (-69.9999 + 100) / 200, 1e-12);
    EXPECT_EQ(threshold.stops[2].second, QColor(0xFC, 0x7C, 0x00));
    const HColorPalette& rainbow = r[QStringLiteral("Rainbow")];
    EXPECT_EQ(rainbow.stops[0].second, QColor(0xAA, 0, 0));
    EXPECT_EQ(rainbow.stops[3].second, QColor(0, 255, 0));
    // Corresponds to pos -45: 55 / 200 = 0.275.
    EXPECT_DOUBLE_EQ(rainbow.stops[3].first, 0.275);
    EXPECT_EQ(rainbow.filteredColor, QColor(0x88, 0x88, 0x88));
    EXPECT_EQ(r[QStringLiteral("ABF Amplitude Inverted")].filteredColor, QColor(Qt::white));
    EXPECT_EQ(r[QStringLiteral("Grayscale Inverted")].filteredColor, QColor(Qt::white));
    EXPECT_EQ(r[QStringLiteral("Cubic Law Inverted")].stops[0].second, QColor(0xF9, 0x96, 0x5B));
    // Compared exactly, unlike the threshold stop above. The expression follows the loader's
    // arithmetic; an algebraically equal form such as pos / 200 + 0.5 could round differently in
    // the last bit.
    EXPECT_EQ(r[QStringLiteral("Fire Ice")].stops[1].first, (-83.3 + 100) / 200);
    const HColorPalette& tofd = r[QStringLiteral("TOFD")];
    EXPECT_EQ(tofd.stops[0].second, QColor(Qt::black));
    EXPECT_EQ(tofd.stops[1].second, QColor(Qt::white));
    const HColorPalette& tofdInverted = r[QStringLiteral("TOFD Inverted")];
    EXPECT_EQ(tofdInverted.stops[0].second, QColor(Qt::white));
}

TEST_F(PaletteRegistryTest, resavedBuiltInReadsBackTheSame)
{
    HXmlColorPalette::loadDirectory(QStringLiteral(":/palettes"), true);
    // Takes a copy, so the comparison below does not depend on the registry's entry.
    const HColorPalette rainbow = globalViewPalettes()[QStringLiteral("Rainbow")];
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.xml"));
    HXmlColorPalette().save(rainbow, path);
    EXPECT_TRUE(readAll(path).contains("value=\"#ff0000\""));
    HColorPalette back;
    HXmlColorPalette().load(back, path);
    EXPECT_EQ(back.name, rainbow.name);
    // The stops must match exactly. Converting 0.275 back to a pos may leave a tiny rounding
    // error, but writing six significant digits yields -45 again, and that reads back as the same
    // double.
    EXPECT_EQ(back.stops, rainbow.stops);
    EXPECT_EQ(back.filteredColor, rainbow.filteredColor);
}

TEST_F(PaletteRegistryTest, userFolderSkipsUnreadableFilesAndTakenNames)
{
    HXmlColorPalette::loadDirectory(QStringLiteral(":/palettes"), true);
    QTemporaryDir dir;
    write(dir.filePath(QStringLiteral("a.xml")),
          "<ColorPalette name=\"Mine\"><color pos=\"0\" value=\"red\"/></ColorPalette>");
    // Holds the same name as a.xml with another colour, to show which file wins. The capital B
    // matters: in a case-sensitive order this file would load first and blue would be kept.
    write(dir.filePath(QStringLiteral("B.xml")),
          "<ColorPalette name=\"Mine\"><color pos=\"0\" value=\"blue\"/></ColorPalette>");
    // Clashes with a built-in palette rather than with another user file; the one registered first
    // stays in both situations.
    write(dir.filePath(QStringLiteral("c.xml")), "<ColorPalette name=\"Rainbow\"/>");
    write(dir.filePath(QStringLiteral("d.xml")), "<ColorPalette/>");
    write(dir.filePath(QStringLiteral("e.txt")), "<ColorPalette name=\"Text\"/>");
    // A folder whose name ends in .xml must not be taken for a palette file.
    QDir(dir.path()).mkdir(QStringLiteral("sub.xml"));
    ErrorLog log;
    HXmlColorPalette::loadDirectory(dir.path(), false);
    const std::string text = log.take();
    const QString b = dir.filePath(QStringLiteral("B.xml"));
    const QString c = dir.filePath(QStringLiteral("c.xml"));
    const QString d = dir.filePath(QStringLiteral("d.xml"));
    EXPECT_TRUE(zor::layouttest::hasLine(
        text, "WARN", QStringLiteral("An existing palette has the same name of \"%1\": Mine").arg(b).toStdString()))
        << text;
    EXPECT_TRUE(zor::layouttest::hasLine(
        text, "WARN", QStringLiteral("An existing palette has the same name of \"%1\": Rainbow").arg(c).toStdString()))
        << text;
    EXPECT_TRUE(
        zor::layouttest::hasLine(text, "ERROR",
                                 QStringLiteral("Unreadable palette \"%1\": The View Color Palette XML must have a "
                                                "\"name\" attribute.")
                                     .arg(d)
                                     .toStdString()))
        << text;
    const HColorPalette& mine = globalViewPalettes()[QStringLiteral("Mine")];
    // Red comes from a.xml, so files are visited without regard to case and the first holder of a
    // name keeps it.
    EXPECT_EQ(mine.stops.first().second, QColor(Qt::red));
    EXPECT_FALSE(mine.readOnly);
    EXPECT_EQ(mine.fileName, dir.filePath(QStringLiteral("a.xml")));
    // Still read-only, so the built-in entry was not replaced by c.xml, which was loaded with the
    // flag set to false.
    EXPECT_TRUE(globalViewPalettes()[QStringLiteral("Rainbow")].readOnly);
    EXPECT_FALSE(globalViewPalettes().contains(QStringLiteral("Text")));
    // The 20 built-in palettes plus Mine. The two duplicates, the unreadable file, the .txt file
    // and the folder add nothing.
    EXPECT_EQ(globalViewPalettes().size(), 21);
}

// A missing folder is treated as an empty one, with no exception and no log line, whereas loading
// a single missing file throws.
TEST_F(PaletteRegistryTest, missingFolderLoadsNothingSilently)
{
    ErrorLog log;
    HXmlColorPalette::loadDirectory(QStringLiteral("/nonexistent/palettes"), false);
    EXPECT_EQ(log.take(), "");
    EXPECT_TRUE(globalViewPalettes().isEmpty());
}

TEST_F(PaletteRegistryTest, defaultPalettePreferenceListsTheRegistrysNames)
{
    HXmlColorPalette::loadDirectory(QStringLiteral(":/palettes"), true);
    const auto choices = zor::config::Prefs::DefaultPalette::paletteChoices();
    // Stops the test on a wrong count, so that first() below is not called on an empty list.
    ASSERT_EQ(choices.size(), 20);
    EXPECT_EQ(choices.first().first, QStringLiteral("3-level Threshold"));
    // Added straight to the registry after the first query. The count of 21 shows that the choices
    // are built from the registry at each call and not kept from the earlier one.
    globalViewPalettes().insert(QStringLiteral("Zebra"), HColorPalette());
    EXPECT_EQ(zor::config::Prefs::DefaultPalette::paletteChoices().size(), 21);
}

} // namespace
