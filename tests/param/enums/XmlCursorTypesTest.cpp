/*
 * Pins down the keywords by which cursor types are read from and written to XML. Reading is many
 * to one: 23 keywords, aliases included, lead to the types 0 to 16, while writing picks one fixed
 * keyword per type. The tests tie the lookup table, the reader and the writer together, so a new
 * type has to be added on both sides.
 */
#include "param/TestParams.h"

#include "param/enums/Enums.h"
#include "param/enums/XmlCursorTypes.h"

#include <gtest/gtest.h>

using namespace zor::enums;
using zor::param::testkit::StderrCapture;

TEST(XmlCursorTypesTest, everyKeywordAndAliasNamesItsType)
{
    struct Case
    {
        const char* keyword;
        short type;
    };
    const Case cases[] = {
        {"master", 0},     {"cartesian", 1},       {"corrected", 2},
        {"angular", 3},    {"freehand", 4},        {"gate", 5},
        {"square", 6},     {"squarebox", 6},       {"box", 6},
        {"angularbox", 7}, {"correctedbox", 8},    {"tofd", 9},
        {"tofdcursor", 9}, {"hyperbolic", 9},      {"hyper", 9},
        {"frame", 10},     {"frameextractor", 10}, {"cartesianextractor", 11},
        {"tcgcursor", 12}, {"daccursor", 13},      {"dgscursor", 14},
        {"iftgate", 15},   {"crosshair", 16},
    };
    EXPECT_EQ(xmlCursorTypes().size(), 23);
    for (const Case& c : cases) {
        EXPECT_EQ(xmlCursorTypes().value(QLatin1String(c.keyword), -1), c.type) << c.keyword;
        EXPECT_EQ(readXmlCursorType(QLatin1String(c.keyword)), c.type) << c.keyword;
    }
}

TEST(XmlCursorTypesTest, readingIgnoresCaseHyphensAndSpaces)
{
    // One capture spans all the reads, so a stray message from any of them fails the test at the
    // end.
    StderrCapture capture;
    for (const char* text : {"Cross hair", "crosshair", "CROSS-HAIR", "cross - Hair", "-crosshair-"})
        EXPECT_EQ(readXmlCursorType(QLatin1String(text)), 16) << text;
    for (const char* text : {"Angular Box", "angularbox", "angular-box"})
        EXPECT_EQ(readXmlCursorType(QLatin1String(text)), 7) << text;
    // Display names go through the same reader, so a new one must reduce to a keyword once case,
    // hyphens and spaces are gone.
    for (int type = 0; type < CursorType::_E_COUNT; ++type)
        EXPECT_EQ(readXmlCursorType(CursorType::strings.at(type)), type) << "the display name reads as its type";
    EXPECT_EQ(capture.take(), "");
}

TEST(XmlCursorTypesTest, anUnknownKeywordGivesMinusOneAndTheErrorLine)
{
    // An underscore and a tab are not among the dropped characters, and a longer word does not
    // match by its beginning.
    for (const char* text : {"cross_hair", "cross\thair", "", "crosshairs"}) {
        StderrCapture capture;
        EXPECT_EQ(readXmlCursorType(QLatin1String(text)), -1) << text;
        const std::string err = capture.take();
        EXPECT_NE(err.find(std::string("Unknown cursor type in View Layout XML: \"") + text + "\"\n"),
                  std::string::npos)
            << err;
        EXPECT_EQ(zor::param::testkit::countOf(err, "ERROR "), 1);
    }
}

TEST(XmlCursorTypesTest, writingGivesOneFixedKeywordPerType)
{
    // The loop indexes this array up to _E_COUNT, so it needs one entry per type, in type order.
    const char* const written[] = {
        "master",    "cartesian",  "corrected",    "angular", "freehand",       "gate",
        "box",       "angularbox", "correctedbox", "hyper",   "frameextractor", "cartesianextractor",
        "tcgcursor", "daccursor",  "dgscursor",    "iftgate", "crosshair"};
    for (int type = 0; type < CursorType::_E_COUNT; ++type) {
        const QString keyword = xmlCursorTypeKeyword(type);
        EXPECT_EQ(keyword.toStdString(), written[type]);
        EXPECT_EQ(xmlCursorTypes().value(keyword, -1), type) << "every keyword written reads back";
    }
    EXPECT_TRUE(xmlCursorTypeKeyword(-1).isEmpty());
    EXPECT_TRUE(xmlCursorTypeKeyword(CursorType::_E_COUNT).isEmpty());
}
