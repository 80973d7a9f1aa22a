// What reaches the DOM parser from outside: no nesting that would exhaust its stack, no entity to expand.
#include "param/xml/XmlInputGuard.h"

#include "param/ParamDoc.h"
#include "ptwutils/lib/Exception.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using zor::param::ParamDoc;
using zor::param::XmlInputGuard;

namespace {

// The root element counts as the first level, so only depth - 1 pairs are added inside it.
// nested(3) gives root, a, a, which is three levels, and nested(1) is the root alone.
QByteArray nested(int depth, const QByteArray& open = "<a>", const QByteArray& close = "</a>")
{
    return "<!DOCTYPE NorrelParameters><root>" + open.repeated(depth - 1) + close.repeated(depth - 1) + "</root>";
}

// The limit is written out as 256 here while the cases build their input from
// XmlInputGuard::maxDepth, so a new limit has to be followed in this text.
const QString deeper = QStringLiteral("elements nested deeper than 256 levels");
const QString entities = QStringLiteral("the document declares entities, which parameter XML does not use");

// The code is given as four upper-case hexadecimal digits, because the table compares the whole
// message and 001f would not match.
QString uncarriable(const char* code)
{
    return QStringLiteral("the document holds a character XML cannot carry (U+%1)").arg(QLatin1String(code));
}

} // namespace

TEST(XmlInputGuardTest, refusesDeepNestingAndEntityDeclarationsAndPassesTheRest)
{
    // Depth is what counts, not the number of elements: 5000 empty elements in a row pass. In the
    // case with quoted tag ends, the /> sits inside an attribute value; a scan that took it for
    // the end of the tag would see 300 empty elements instead of 300 open ones and let them
    // through.
    const struct
    {
        const char* name;
        QByteArray bytes;
        QString refusal; // empty: passed on
    } cases[] = {
        {"as deep as allowed", nested(XmlInputGuard::maxDepth), QString()},
        {"one level deeper", nested(XmlInputGuard::maxDepth + 1), deeper},
        {"26000 levels", nested(26000), deeper},
        {"empty elements do not nest", nested(2, "", "") + QByteArray("<b/>").repeated(5000), QString()},
        {"internal entity", "<!DOCTYPE P [<!ENTITY e \"xxxx\">]><root a=\"&e;\"/>", entities},
        {"external entity", "<!DOCTYPE P [<!ENTITY e SYSTEM \"/etc/passwd\">]><root>&e;</root>", entities},
        {"parameter entity", "<!DOCTYPE P [<!ENTITY % p \"x\">]><root/>", entities},
        {"subset without entities", "<!DOCTYPE P [<!ELEMENT root ANY>]><root/>", QString()},
        {"predefined references", "<root a=\"&lt;&amp;&#9;\">&gt;</root>", QString()},
        // Not well-formed: handed on for the DOM parser's own message, unless some part could nest too deep.
        {"mismatched tag", "<root>\n<a></b>\n</root>", QString()},
        {"deep behind an error", "<root><a></b>" + QByteArray("<c>").repeated(30000), deeper},
        {"deep behind quoted tag ends", "<root x='/>'><a></b>" + QByteArray("<c y=\"/>\">").repeated(300), deeper},
        // A value the DOM parser would take but no document can write back.
        {"control character in a value", "<root a=\"a\brvixplus\"/>", uncarriable("0008")},
        {"control character in text", "<root>\x1f</root>", uncarriable("001F")},
        {"reference to a control character", "<root a=\"&#8;\"/>", uncarriable("0008")},
        {"hexadecimal reference to one", "<root>&#x1b;</root>", uncarriable("001B")},
        {"tab, line feed and return", "<root a=\"&#9;&#10;&#xD;\">\t\n\r</root>", QString()},
        {"comments and text do not nest", "<root><a></b><!--<c><c><c>-->" + QByteArray("<![CDATA[<d>]]>").repeated(400),
         QString()},
    };
    for (const auto& c : cases) {
        // A new Problem for each case, because a passed document must leave the message empty and
        // text from the case before would spoil that comparison.
        XmlInputGuard::Problem problem;
        const bool passed = XmlInputGuard::check(c.bytes, &problem);
        EXPECT_EQ(passed, c.refusal.isEmpty()) << c.name;
        EXPECT_EQ(problem.message, c.refusal) << c.name;
        if (!passed) {
            // Lines count from 1, so 0 would mean that the refusal carries no position.
            EXPECT_GT(problem.line, 0) << c.name;
        }
    }
}

TEST(XmlInputGuardTest, parameterDocumentsFromBytesAndFilesAnswerTheRefusalAsAParseError)
{
    // Both ways into ParamDoc are tried, bytes and a file path, since each puts its own words in
    // front of the refusal.
    const QByteArray deep = nested(26000);
    try {
        ParamDoc().fromByteArray(deep);
        // FAIL() returns from the test, so the file half below does not run when this exception is
        // missing.
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.severity(), 4);
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("ParamDoc: while parsing XML byte array, error: ") + deeper))
            << e.message().toStdString();
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("entities.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One entity of 4000 characters is referenced 100000 times. The file takes about 300 KB, but
    // expanding it would give 400 million characters, so the refusal has to come before any
    // expansion.
    file.write("<!DOCTYPE NorrelParameters [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]><root a=\"" +
               QByteArray("&e;").repeated(100000) + "\"/>");
    // Closing writes out what QFile still buffers; ParamDoc opens the same path next.
    file.close();
    ::testing::internal::CaptureStderr();
    // The capture of stderr has to be ended on both ways out, because gtest allows only one at a
    // time. In the branch without an exception this happens before FAIL(), which returns.
    try {
        ParamDoc doc(path);
        ::testing::internal::GetCapturedStderr();
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        ::testing::internal::GetCapturedStderr();
        // arg() with two strings fills both markers in one pass, so a percent sign in the
        // temporary path cannot be taken for a marker.
        EXPECT_TRUE(
            e.message().startsWith(QStringLiteral("Parameter file %1 XML parsing error: %2 at ").arg(path, entities)))
            << e.message().toStdString();
    }
}

// The refusal of a character XML cannot carry points at that character, where an editor shows it (line and
// column from 1), not at where the stream reader stopped, which lies after a character reference.
TEST(XmlInputGuardTest, aCharacterXmlCannotCarryIsRefusedAtItsOwnLineAndColumn)
{
    const struct
    {
        const char* name;
        // The second case splits its literal after \x01, because a hexadecimal escape takes in all
        // hexadecimal digits that follow and would swallow the 11.
        QByteArray bytes;
        // A return with line feed ends one line, and so does a lone return.
        int line;
        // Columns count characters, not bytes: after the six characters of <a v=" two accented
        // letters of two bytes each fill columns 7 and 8, so the control character is at 9, where
        // a byte count would give 11. A reference is located at its ampersand.
        int column;
    } cases[] = {
        {"in a value on one long line",
         "<!DOCTYPE NorrelParameters><config><m leafValue=\"St\bel\"/><n leafValue=\"x\"/></config>", 1, 52},
        {"in a text that runs on over lines",
         "<root>\n<mask>11\x01"
         "11\nmore\nand more</mask>\n</root>",
         2, 9},
        {"as a reference in a text over lines", "<root>\n<a>x &#8; y\nz\n</a></root>", 2, 6},
        {"as a hexadecimal reference in a value", "<root>\r\n  <a v=\"ab&#x1F;\"/>\r\n</root>", 2, 11},
        {"after characters of several bytes", "<root>\n<a v=\"\xc3\xa9\xc3\xa9\x0b\"/></root>", 2, 9},
        {"after a lone return", "<root>\r<a v=\"\x02\"/></root>", 2, 7},
    };
    for (const auto& c : cases) {
        XmlInputGuard::Problem problem;
        EXPECT_FALSE(XmlInputGuard::check(c.bytes, &problem)) << c.name;
        // Only the start is compared, as the code at the end differs from case to case; the
        // position is what matters here.
        EXPECT_TRUE(problem.message.startsWith(QStringLiteral("the document holds a character XML cannot carry")))
            << c.name << ": " << problem.message.toStdString();
        EXPECT_EQ(problem.line, c.line) << c.name;
        EXPECT_EQ(problem.column, c.column) << c.name;
    }
}
