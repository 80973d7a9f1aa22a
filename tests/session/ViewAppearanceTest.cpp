/*
 * Loads view appearance settings from ini files and checks which values come from the file, which
 * fall back, and how malformed text is read. The fixture writes each test's content to a new file
 * in a temporary folder and loads it into a fresh ViewAppearance. Where a test cares about the
 * whole result, the object is flattened into one tuple, so a single comparison covers all sixteen
 * fields. The last test replays stored fuzz inputs instead.
 */
#include "session/ViewAppearance.h"

#include "fuzz/ViewAppearanceInput.h"
#include "support/FuzzInputs.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

namespace {

using AppearanceFields =
    std::tuple<unsigned, unsigned, unsigned, bool, unsigned, int, int, int, int, int, int, int, int, int, int, int>;

// The order must match the fallback tuple and the index used with std::get. Eleven neighbours are
// plain int, so the compiler would not notice two of them swapped.
AppearanceFields appearanceFieldsOf(const ViewAppearance& a)
{
    return AppearanceFields(a.targetPixelSize, a.targetStyle, a.cursorLineWidth, a.autoShowPosition, a.aScanLineWidth,
                            a.aScanLineColor, a.aScanLineHighContrastColor, a.envelopeLineWidth, a.envelopeLineColor,
                            a.amplitudeAxisBackgroundColor, a.xAxisBackgroundColor, a.yAxisBackgroundColor,
                            a.zAxisBackgroundColor, a.metalPathAxisBackgroundColor, a.focalLawAxisBackgroundColor,
                            a.gridColor);
}

// Colours are decimal 0xRRGGBB values: 65280 is 0x00FF00, green.
const AppearanceFields appearanceFallbacks(5, 1, 1, true, 1, 65280, 0, 2, 65280, 5397971, 12866259, 14510874, 1714909,
                                           5223712, 14865457, 9668744);

class ViewAppearanceTest : public ::testing::Test
{
protected:
    // The counter gives each call its own name, appearance1.ini first, so files written earlier in
    // a test stay intact. The local QFile closes on return, which flushes the content before a
    // load opens the path. EXPECT is used because ASSERT cannot return from a function that yields
    // a value.
    QString write(const QByteArray& content)
    {
        const QString path = dir.filePath(QStringLiteral("appearance%1.ini").arg(++files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    ViewAppearance loaded(const QByteArray& content)
    {
        ViewAppearance appearance;
        appearance.load(write(content));
        return appearance;
    }

    QTemporaryDir dir;
    int files = 0;
};

} // namespace

// The other fixture tests load objects of their own; a load into the shared viewAppearance would
// make this check depend on test order.
TEST_F(ViewAppearanceTest, beforeTheLoadEveryColourIsMagentaAndTheTargetSizeZero)
{
    const ViewAppearance fresh;
    for (const ViewAppearance* a : {static_cast<const ViewAppearance*>(&viewAppearance), &fresh}) {
        EXPECT_EQ(appearanceFieldsOf(*a), AppearanceFields(0, 1, 1, true, 1, 0xFF00FF, 0xFF00FF, 2, 0xFF00FF, 0xFF00FF,
                                                           0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFF00FF, 0xFF00FF));
    }
}

TEST_F(ViewAppearanceTest, theBuiltInFileGivesARedEnvelopeAndOtherwiseTheFallbacks)
{
    ViewAppearance appearance;
    appearance.load(QStringLiteral(":viewappearance.ini"));
    AppearanceFields expected = appearanceFallbacks;
    // Index 8 is envelopeLineColor, and 16711680 is 0xFF0000.
    std::get<8>(expected) = 16711680;
    EXPECT_EQ(appearanceFieldsOf(appearance), expected);
}

TEST_F(ViewAppearanceTest, aMissingOrUnreadableFileGivesEveryFallback)
{
    QByteArray binary(4096, '\0');
    // The factor 131 is odd, so 256 consecutive bytes take every value once, zero bytes included:
    // 7, 138, 13 and so on.
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 131 + 7) & 0xFF);
    // The file opens with a valid targetPixelSize of 9 while the fallback is 5, so reading even
    // its first lines would show up.
    const QString large = write(QByteArray("[cursor]\ntargetPixelSize=9\n") + QByteArray(50 * 1024 * 1024, 'x'));
    const QString sub = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(sub));
    const QString cases[] = {dir.filePath(QStringLiteral("missing.ini")), sub, write(binary), large, QString()};
    for (const QString& path : cases) {
        ViewAppearance appearance;
        appearance.load(path);
        EXPECT_EQ(appearanceFieldsOf(appearance), appearanceFallbacks) << path.toStdString();
    }
}

TEST_F(ViewAppearanceTest, theGeneralSectionFeedsTheTopLevelKeysWhateverItsCase)
{
    for (const char* section : {"[general]", "[General]", "[GENERAL]"}) {
        const ViewAppearance a = loaded(QByteArray(section) + "\ngridColor=123\nxAxisBackgroundColor=7\n");
        EXPECT_EQ(a.gridColor, 123) << section;
        EXPECT_EQ(a.xAxisBackgroundColor, 7) << section;
        EXPECT_EQ(a.yAxisBackgroundColor, 14510874) << section;
    }
    const ViewAppearance other = loaded("[other]\ngridColor=123\n");
    EXPECT_EQ(other.gridColor, 9668744);
}

TEST_F(ViewAppearanceTest, theFlagIsFalseOnlyForFalseZeroOrEmptyText)
{
    const struct
    {
        const char* text;
        bool expected;
    } cases[] = {{"no", true},     {"true", true},   {"yes", true}, {"2", true},
                 {"false", false}, {"FALSE", false}, {"0", false},  {"", false}};
    for (const auto& c : cases) {
        // With empty text the key is still present, which reads as false; a key that is absent
        // gives the fallback, true.
        const ViewAppearance a = loaded(QByteArray("[cursor]\nautoShowPosition=") + c.text + "\n");
        EXPECT_EQ(a.autoShowPosition, c.expected) << c.text;
    }
}

TEST_F(ViewAppearanceTest, aMalformedNumberReadsZeroAndANegativeOneZeroForUnsignedFields)
{
    // The whole text must be a number of the field's type: 1.5 gives 0 rather than 1, and the 0x
    // prefix is not accepted. The absent targetStyle still gets its fallback, so 0 marks a bad
    // value and not a missing one.
    const ViewAppearance a = loaded("[cursor]\ntargetPixelSize=-3\nlineWidth=abc\n"
                                    "[aScan]\nlineColor=0x00FF00\nlineHighContrastColor=-5\n"
                                    "[envelope]\nlineWidth=1.5\n");
    EXPECT_EQ(a.targetPixelSize, 0u);
    EXPECT_EQ(a.cursorLineWidth, 0u);
    EXPECT_EQ(a.aScanLineColor, 0);
    EXPECT_EQ(a.aScanLineHighContrastColor, -5);
    EXPECT_EQ(a.envelopeLineWidth, 0);
    EXPECT_EQ(a.targetStyle, 1u);
}

TEST_F(ViewAppearanceTest, theColourOfAnRgbValueIsOpaque)
{
    EXPECT_EQ(ViewAppearance::color(0x13A200).rgba(), 0xFF13A200u);
    EXPECT_EQ(ViewAppearance::color(0x00FF00).alpha(), 255);
}

TEST(ViewAppearanceInputsTest, everyKeptInputLoadsTheSameTwice)
{
    const int replayed = zor::test::replayFuzzInputs(zor::test::fuzzInputsDir(), QStringLiteral("view_appearance"),
                                                     zor::fuzz::viewAppearanceInput);
    // The lower bound makes an empty or misplaced input folder fail instead of passing with
    // nothing replayed.
    EXPECT_GE(replayed, 3);
}
