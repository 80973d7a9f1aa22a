/*
 * Tests reading and writing of the View Layout XML through HLayoutDoc. Texts are built by ascan
 * and sheetLayout and read with readInto, which gives back a null string on success and the error
 * message otherwise; toByteArray and save write the document again. The reader tests cover the
 * built-in layouts, splitter sizes, refusals, log lines that do not stop a read, and cursor ids.
 * The writer tests change a document in memory, write it and inspect the bytes or read them back.
 * ErrorLog collects log lines, and take() hands them over for checking.
 */
#include "layout/xml/HXmlViewLayout.h"

#include "layout/LayoutTestKit.h"
#include "layout/doc/HLayoutDoc.h"
#include "layout/xml/ViewLayoutTestKit.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <limits>

namespace {

using zor::layouttest::ErrorLog;
using zor::layouttest::readInto;
using zor::layouttest::sheetLayout;
using zor::layouttest::viewOf;

// The extra text is pasted in right after the width attribute, so it has to start with a space, as
// in " configid=\"0\"".
QByteArray ascan(const QByteArray& extra = QByteArray(), const QByteArray& children = QByteArray())
{
    return "<view type=\"ascan\" width=\"100\"" + extra + ">" + children + "</view>";
}

// The built-in one-view layouts.

TEST(ViewLayoutReaderTest, builtInAScanLayoutIsOneCellWithTwoGates)
{
    HLayoutDoc doc;
    doc.load(QStringLiteral(":/default_view_layouts/1AH.xml"));
    EXPECT_EQ(doc.fileName, QStringLiteral(":/default_view_layouts/1AH.xml"));
    EXPECT_EQ(doc.name, QStringLiteral("Default A"));
    EXPECT_EQ(doc.type, HLayoutDoc::SingleScanLayout);
    ASSERT_EQ(doc.windows.size(), 1);
    ASSERT_EQ(doc.windows[0].size(), 1);
    const HLayoutDoc::Sheet& sheet = doc.windows[0][0];
    EXPECT_TRUE(sheet.root.children.isEmpty());
    ASSERT_EQ(sheet.views.size(), 1);
    const StViewInfo* view = sheet.views[0];
    // Without splitters the root node is the cell, and the view is bound to it by the shared id.
    EXPECT_EQ(view->id, sheet.root.id);
    EXPECT_EQ(view->className, QStringLiteral("HViewFrame"));
    EXPECT_EQ(view->subType, 1);
    EXPECT_EQ(view->scanId, 0);
    EXPECT_TRUE(view->noDataCursor);
    ASSERT_EQ(view->cursors.size(), 2);
    EXPECT_EQ(view->cursors[0]->type, 5);
    EXPECT_EQ(view->cursors[1]->type, 5);
    // The two gates have the same type, so their ids are what tells them apart for links and data
    // cursors.
    EXPECT_NE(view->cursors[0]->id, view->cursors[1]->id);
    EXPECT_EQ(view->options.documentElement().tagName(), QStringLiteral("options"));
    // The layout names no configuration, yet the document holds one entry. Outside workspaces the
    // scans that the views use are counted on it.
    EXPECT_EQ(doc.configFiles.size(), 1);
    EXPECT_EQ(doc.configFiles[0].scanCount, 1);
}

// What one built-in layout file must read as. The cursorType is compared for each cursor found, so
// with a cursorCount of 0 it is not used.
struct DefaultLayout
{
    const char* file;
    const char* name;
    int subType;
    int cursorType; // -1: none
    int cursorCount;
    const char* orientation;
    const char* depthMode; // null: not set
};

class DefaultViewLayoutsTest : public ::testing::TestWithParam<DefaultLayout>
{
};

TEST_P(DefaultViewLayoutsTest, readAsTheirOneView)
{
    const DefaultLayout& l = GetParam();
    HLayoutDoc doc;
    doc.load(QStringLiteral(":/default_view_layouts/") + QLatin1String(l.file));
    EXPECT_EQ(doc.name, QLatin1String(l.name));
    EXPECT_TRUE(doc.description.isEmpty());
    // The views below are reached by fixed indices, so the test has to stop here if the file did
    // not give one sheet.
    ASSERT_TRUE(doc.isSingleSheet());
    ASSERT_EQ(doc.windows[0][0].views.size(), 1);
    const StViewInfo* view = viewOf(doc);
    EXPECT_EQ(view->subType, l.subType);
    EXPECT_EQ(view->cursors.size(), l.cursorCount);
    for (const StCursorInfo* c : view->cursors)
        EXPECT_EQ(c->type, l.cursorType);
    const QDomElement options = view->options.documentElement();
    EXPECT_EQ(options.firstChildElement(QStringLiteral("topRuler")).attribute(QStringLiteral("leafValue")),
              QStringLiteral("true"));
    EXPECT_EQ(options.firstChildElement(QStringLiteral("leftRuler")).attribute(QStringLiteral("leafValue")),
              QStringLiteral("true"));
    EXPECT_EQ(options.firstChildElement(QStringLiteral("orientation")).attribute(QStringLiteral("leafValue")),
              QLatin1String(l.orientation));
    // firstChildElement gives a null element for a missing tag. That tells an option that is not
    // set from one that is set to an empty value.
    const QDomElement depth = options.firstChildElement(QStringLiteral("depthPathMode"));
    if (l.depthMode)
        EXPECT_EQ(depth.attribute(QStringLiteral("leafValue")), QLatin1String(l.depthMode));
    else
        EXPECT_TRUE(depth.isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Files, DefaultViewLayoutsTest,
    ::testing::Values(DefaultLayout{"1AH.xml", "Default A", 1, 5, 2, "Horizontal Left", nullptr},
                      DefaultLayout{"1BV.xml", "Default B", 2, -1, 0, "Horizontal Left", nullptr},
                      DefaultLayout{"1CONVH.xml", "Default A", 30, 5, 2, "Horizontal Left", nullptr},
                      DefaultLayout{"1CSCANH.xml", "Default C", 7, -1, 0, "Horizontal Left", "Amplitude Mode"},
                      DefaultLayout{"1ENDH.xml", "Default End", 16, -1, 0, "Horizontal Left", "Amplitude Mode"},
                      DefaultLayout{"1MERGEDCSCANH.xml", "Default MC", 36, -1, 0, "Horizontal Left", "Amplitude Mode"},
                      DefaultLayout{"1MERGEDTOPH.xml", "Default MTop", 37, -1, 0, "Horizontal Left", "Amplitude Mode"},
                      DefaultLayout{"1PAV.xml", "Default PA", 0, 3, 1, "Horizontal Left", nullptr},
                      DefaultLayout{"1THICKNESSB.xml", "Default B-LOG", 4, -1, 0, "Horizontal Left", nullptr},
                      DefaultLayout{"1TOPH.xml", "Default Top", 14, -1, 0, "Horizontal Left", "Amplitude Mode"},
                      DefaultLayout{"TOFDV.xml", "Default TOFD", 31, 9, 2, "Vertical Top", nullptr}),
    [](const ::testing::TestParamInfo<DefaultLayout>& info) {
        // Test names may hold only letters, digits and underscores, so the name ends before the
        // dot: "1AH.xml" becomes 1AH. The part before the dot therefore has to be unique among the
        // rows.
        std::string name;
        for (const char* p = info.param.file; *p && *p != '.'; ++p)
            name += *p;
        return name;
    });

TEST(ViewLayoutReaderTest, defaultLayoutFolderHoldsElevenFiles)
{
    HLayoutDoc doc; // registers the resources
    // Equals the number of rows in the table above, so a layout file added to the folder without a
    // row fails here.
    EXPECT_EQ(QDir(QStringLiteral(":/default_view_layouts")).entryList(QDir::Files).size(), 11);
}

// The standard layout of a sectorial scan with its A-scan and its C-scan on gate G1.
TEST(ViewLayoutReaderTest, standardSectorialLayoutFeedsTheAScanFromTheFansCursorAndTheCScanFromG1)
{
    HLayoutDoc doc;
    doc.load(QStringLiteral(":/layouts/1pa/1PAV_1AH_1CV.xml"));
    ASSERT_TRUE(doc.isSingleSheet());
    EXPECT_EQ(doc.configFiles.at(0).scanCount, 1);
    const QList<StViewInfo*>& views = doc.windows[0][0].views;
    ASSERT_EQ(views.size(), 3);
    // Validation puts the holders of data cursors first.
    const StViewInfo* fan = views[0];
    EXPECT_EQ(fan->subType, 0);
    ASSERT_EQ(fan->cursors.size(), 1);
    EXPECT_EQ(fan->cursors[0]->type, 3);
    const StViewInfo* aScan = nullptr;
    const StViewInfo* cScan = nullptr;
    // The last statement of the loop assigns through a conditional expression: sub-type 1 goes to
    // aScan, 7 to cScan, and anything else to fan. The two null checks after the loop then show
    // that both scans were present.
    for (const StViewInfo* view : views) {
        EXPECT_EQ(view->scanId, 0);
        const QDomElement options = view->options.documentElement();
        EXPECT_EQ(options.firstChildElement(QStringLiteral("topRuler")).attribute(QStringLiteral("leafValue")),
                  QStringLiteral("true"));
        EXPECT_EQ(options.firstChildElement(QStringLiteral("leftRuler")).attribute(QStringLiteral("leafValue")),
                  QStringLiteral("true"));
        (view->subType == 1 ? aScan : view->subType == 7 ? cScan : fan) = view;
    }
    ASSERT_NE(aScan, nullptr);
    ASSERT_NE(cScan, nullptr);
    EXPECT_FALSE(aScan->noDataCursor);
    // The view refers to the cursor by its layout id, which the reader gives out, and not by the
    // number written in the file.
    EXPECT_EQ(aScan->dataCursor, fan->cursors[0]->id);
    ASSERT_EQ(aScan->cursors.size(), 2);
    EXPECT_EQ(aScan->cursors[0]->type, 5);
    EXPECT_EQ(aScan->cursors[1]->type, 5);
    const QDomElement cOptions = cScan->options.documentElement();
    EXPECT_EQ(cOptions.firstChildElement(QStringLiteral("refGate")).attribute(QStringLiteral("leafValue")),
              QStringLiteral("Absolute"));
    EXPECT_EQ(cOptions.firstChildElement(QStringLiteral("dataGate")).attribute(QStringLiteral("leafValue")),
              QStringLiteral("G1"));
}

// Levels and sizes.

TEST(ViewLayoutReaderTest, threeColumnsGiveAHorizontalRootOfTheirSizes)
{
    HLayoutDoc doc;
    const QByteArray cols = "<col width=\"35\">" + ascan() + "</col><col width=\"35\">" + ascan() +
                            "</col><col width=\"30\">" + ascan() + "</col>";
    ASSERT_TRUE(readInto(doc, sheetLayout(cols)).isNull());
    const HLayoutDoc::SplitterNode& root = doc.windows[0][0].root;
    EXPECT_EQ(root.direction, HLayoutDoc::HORIZONTAL_DIR);
    // Made binary: the first two grouped.
    EXPECT_EQ(root.childSizes(), (QList<int>{70, 30}));
    // The inner node is made by the reader. It keeps the written sizes 35 and 35, while its own
    // size in the root is their sum, 70.
    EXPECT_EQ(root.children[0].node.childSizes(), (QList<int>{35, 35}));
    EXPECT_EQ(doc.windows[0][0].views.size(), 3);
}

TEST(ViewLayoutReaderTest, levelNamesDoNotMatterAndSizesStayAsWritten)
{
    // The direction comes from the size attribute and not from the tag: children with a height are
    // stacked vertically even inside a <col>.
    for (const char* tag : {"row", "col", "column", "whatever"}) {
        HLayoutDoc doc;
        const QByteArray t(tag);
        const QByteArray text = sheetLayout("<" + t +
                                            " height=\"100\"><view type=\"ascan\" height=\"30\"/>"
                                            "<view type=\"bscan\" height=\"30\"/></" +
                                            t + ">");
        ASSERT_TRUE(readInto(doc, text).isNull()) << tag;
        const HLayoutDoc::SplitterNode& root = doc.windows[0][0].root;
        EXPECT_EQ(root.direction, HLayoutDoc::VERTICAL_DIR) << tag;
        // 30 and 30 do not fill the 100 of the level around them. They are kept as written and not
        // scaled, since sizes count as shares.
        EXPECT_EQ(root.childSizes(), (QList<int>{30, 30})) << tag;
    }
}

TEST(ViewLayoutReaderTest, levelOfSizesBelowOneIsTransparent)
{
    HLayoutDoc doc;
    // The wrapping level without size holds the two cells directly.
    const QByteArray text = sheetLayout("<row><!-- c --><col width=\"60\">" + ascan() + "</col><col width=\"40\">" +
                                        ascan() + "</col></row>");
    ASSERT_TRUE(readInto(doc, text).isNull());
    EXPECT_EQ(doc.windows[0][0].root.childSizes(), (QList<int>{60, 40}));
}

TEST(ViewLayoutReaderTest, sizesAreSummedWithoutOverflow)
{
    HLayoutDoc doc;
    // Grouping the first two columns adds INT_MAX to INT_MAX, which does not fit an int. The sum
    // has to stop at 2147483647 instead of wrapping to a negative size.
    const QByteArray max = QByteArray::number(std::numeric_limits<int>::max());
    const QByteArray text = sheetLayout("<col width=\"" + max + "\">" + ascan() + "</col><col width=\"" + max + "\">" +
                                        ascan() + "</col><col width=\"2\">" + ascan() + "</col>");
    ASSERT_TRUE(readInto(doc, text).isNull());
    const HLayoutDoc::SplitterNode& root = doc.windows[0][0].root;
    EXPECT_EQ(root.direction, HLayoutDoc::HORIZONTAL_DIR);
    EXPECT_EQ(root.childSizes(), (QList<int>{std::numeric_limits<int>::max(), 2}));
}

TEST(ViewLayoutReaderTest, sheetOfMoreThan256CellsIsRefused)
{
    // Cells of width 1 directly under the sheet, so the number of views is the one thing that
    // varies between the two reads.
    auto cells = [](int n) {
        QByteArray text;
        for (int i = 0; i < n; ++i)
            text += "<view type=\"ascan\" width=\"1\"/>";
        return text;
    };
    HLayoutDoc doc;
    // The limit itself is still accepted: 256 views pass, and 257 are the first to be refused.
    ASSERT_TRUE(readInto(doc, sheetLayout(cells(256))).isNull());
    EXPECT_EQ(doc.windows[0][0].views.size(), 256);
    EXPECT_EQ(readInto(doc, sheetLayout(cells(257))),
              QStringLiteral("The View Layout XML has too many views in one sheet (more than 256)."));
    // Views of sizes that add up to nothing share one node: counted all the same.
    QByteArray zeros;
    // The count cannot be taken from the splitter nodes here, because 300 views of width 0 do not
    // give 300 nodes.
    for (int i = 0; i < 300; ++i)
        zeros += "<view type=\"ascan\" width=\"0\"/>";
    EXPECT_EQ(readInto(doc, sheetLayout("<row>" + zeros + "</row>")),
              QStringLiteral("The View Layout XML has too many views in one sheet (more than 256)."));
    // Empty cells count too.
    QByteArray empty;
    for (int i = 0; i < 300; ++i)
        empty += "<col width=\"1\"/>";
    EXPECT_EQ(readInto(doc, sheetLayout(empty)),
              QStringLiteral("The View Layout XML has too many views in one sheet (more than 256)."));
}

// Refusals.

struct Refusal
{
    const char* what;
    QByteArray text;
    const char* message;
};

class ViewLayoutRefusalTest : public ::testing::TestWithParam<Refusal>
{
};

TEST_P(ViewLayoutRefusalTest, stopsTheReadWithItsMessage)
{
    HLayoutDoc doc;
    doc.name = QStringLiteral("untouched");
    ErrorLog quiet;
    EXPECT_EQ(readInto(doc, GetParam().text), QString::fromUtf8(GetParam().message));
    // Holds for all the cases, including those where the error is met inside a sheet: a refused
    // read leaves no half-built window behind.
    EXPECT_TRUE(doc.windows.isEmpty());
}

const QByteArray link = "<link cursoridA=\"1\" pointA=\"0\" cursoridB=\"2\" pointB=\"0\" axis=\"X\"/>";

// Some rows show rules that are easy to miss. Config ids must count up from 0, so a first id of 1
// is refused. Of two siblings with mixed sizes, the second one is named in the message. An
// annotation id follows the rule for cursor ids, and an id that is not a number gets the same
// message as 0. A point of -1 is reported as not numerical. The lower-case <configfiles> tag does
// not make a workspace, so a configid is refused there.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewLayoutRefusalTest,
    ::testing::Values(
        Refusal{"wrong root", "<Layout/>", "The View Layout XML must have the <ViewLayout> tag at top-level."},
        Refusal{"config without file", "<ViewLayout><ConfigFiles><config id=\"0\"/></ConfigFiles></ViewLayout>",
                "The <config> tag must contain an id and a file attribute."},
        Refusal{"config out of order",
                "<ViewLayout><ConfigFiles><config id=\"1\" file=\"a\"/></ConfigFiles></ViewLayout>",
                "The <config> tag 'id' must be in order."},
        Refusal{"view without class or type", sheetLayout("<view width=\"100\"/>"),
                "The <view> tag must have one of the following attributes:\nclass\ntype\nAlso, the <view> tag must "
                "have one and only one of the following tags:\nheight\nwidth"},
        Refusal{"view without size in a transparent level", sheetLayout("<row><view type=\"ascan\"/></row>"),
                "The <view> tag must have one of the following attributes:\nclass\ntype\nAlso, the <view> tag must "
                "have one and only one of the following tags:\nheight\nwidth"},
        Refusal{"view with both sizes", sheetLayout("<view type=\"ascan\" width=\"1\" height=\"1\"/>"),
                "view: Cannot combine height and width parameters on one layout level in the View Layout XML."},
        Refusal{"mixed sizes", sheetLayout("<row width=\"1\"/><col height=\"1\"/>"),
                "col: Cannot combine height and width parameters on one layout level in the View Layout XML."},
        Refusal{"width not an integer", sheetLayout("<row width=\"1.5\"/>"),
                "row: Width must be an integer in the View Layout XML."},
        Refusal{"height not an integer", sheetLayout("<row height=\"x\"/>"),
                "row: Height must be an integer in the View Layout XML."},
        Refusal{"workspace view without configid",
                "<ViewLayout><ConfigFiles><config id=\"0\" file=\"a\"/></ConfigFiles><window><sheet>" + ascan() +
                    "</sheet></window></ViewLayout>",
                "All views must have a 'configid' attribute when loading a Workspace."},
        Refusal{"configid outside workspaces", sheetLayout(ascan(" configid=\"0\"")),
                "The 'configid' attribute must only be specified when loading a Workspace."},
        Refusal{"lower-case configfiles is no workspace",
                "<ViewLayout><configfiles><config id=\"0\" file=\"a\"/></configfiles><window><sheet>" +
                    ascan(" configid=\"0\"") + "</sheet></window></ViewLayout>",
                "The 'configid' attribute must only be specified when loading a Workspace."},
        Refusal{"cursor without id", sheetLayout(ascan("", "<cursor type=\"gate\"/>")),
                "<cursor> tags must have a type and an id attribute in the View Layout XML."},
        Refusal{"cursor id 0", sheetLayout(ascan("", "<cursor type=\"gate\" id=\"0\"/>")),
                "Cursor ID must be greater than 0 in View Layout XML."},
        Refusal{"annotation id not a number",
                sheetLayout(ascan("", "<cursor type=\"gate\" id=\"1\"/><annotation type=\"box\" id=\"x\"/>")),
                "Cursor ID must be greater than 0 in View Layout XML."},
        Refusal{"link without axis",
                sheetLayout(ascan(), "<cursorlinks><link cursoridA=\"1\" pointA=\"0\" "
                                     "cursoridB=\"2\" pointB=\"0\"/></cursorlinks>"),
                "Missing cursor link attribute, the <link> tag must have ALL of the following attributes: "
                "cursoridA, pointA, cursoridB, pointB, axis."},
        Refusal{"link point -1",
                sheetLayout(ascan(), "<cursorlinks><link cursoridA=\"1\" pointA=\"-1\" "
                                     "cursoridB=\"2\" pointB=\"0\" axis=\"X\"/></cursorlinks>"),
                "The following <link> tag attributes must be numerical: cursoridA, pointA, cursoridB, pointB."},
        Refusal{"link point not a number",
                sheetLayout(ascan(), "<cursorlinks><link cursoridA=\"1\" pointA=\"0\" cursoridB=\"2\" pointB=\"b\" "
                                     "axis=\"X\"/></cursorlinks>"),
                "The following <link> tag attributes must be numerical: cursoridA, pointA, cursoridB, pointB."}),
    [](const ::testing::TestParamInfo<Refusal>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(ViewLayoutReaderTest, cursorOfUnknownTypeIsDroppedAndItsViewsDataCursorMissing)
{
    HLayoutDoc doc;
    ErrorLog log;
    const QString message =
        readInto(doc, sheetLayout("<col width=\"50\">" + ascan("", "<cursor type=\"nosuch\" id=\"3\"/>") +
                                  "</col><col width=\"50\">" + ascan(" datacursor=\"3\"") + "</col>"));
    // Just the start of the message is compared, since more text follows the equals sign.
    EXPECT_TRUE(message.startsWith(QLatin1String("Master cursor not found.  datacursor="))) << message.toStdString();
    EXPECT_TRUE(zor::layouttest::hasLine(log.take(), "ERROR", "Unknown cursor type in View Layout XML: \"nosuch\""));
}

// Log lines that do not stop the read.

TEST(ViewLayoutReaderTest, commentInAWindowMakesAnEmptySheetWithAWarning)
{
    HLayoutDoc doc;
    ErrorLog log;
    ASSERT_TRUE(
        readInto(doc, "<ViewLayout><window><!-- x --><sheet>" + ascan() + "</sheet></window></ViewLayout>").isNull());
    const std::string text = log.take();
    EXPECT_TRUE(zor::layouttest::hasLine(text, "WARN", "The <window> tag must only contain <sheet> tags.")) << text;
    // Any child node of the window takes up a sheet, so the comment becomes sheet 0 and the
    // written sheet moves to index 1.
    ASSERT_EQ(doc.windows[0].size(), 2);
    EXPECT_TRUE(doc.windows[0][0].views.isEmpty());
    EXPECT_EQ(doc.windows[0][1].views.size(), 1);
}

// One text with a stray node at several levels: a comment among the configs, a foreign tag at the
// top, a foreign tag among the links and a link with a bad axis. All four are logged, and the rest
// is still read. A link without any axis attribute is different, as that refuses the whole text.
TEST(ViewLayoutReaderTest, strayNodesAreLoggedAndSkipped)
{
    HLayoutDoc doc;
    ErrorLog log;
    const QByteArray text = "<ViewLayout><ConfigFiles><!-- c --><config id=\"0\" file=\"f\"/></ConfigFiles>"
                            "<other/><window><sheet>" +
                            ascan(" configid=\"0\"") +
                            "</sheet></window><cursorlinks><linky/>"
                            "<link cursoridA=\"1\" pointA=\"0\" cursoridB=\"2\" pointB=\"1\" axis=\"x\"/>"
                            "</cursorlinks></ViewLayout>";
    ASSERT_TRUE(readInto(doc, text).isNull());
    const std::string log_ = log.take();
    EXPECT_TRUE(zor::layouttest::hasLine(log_, "ERROR", "The <ConfigFiles> tag must only contain <config> tags."))
        << log_;
    EXPECT_TRUE(zor::layouttest::hasLine(
        log_, "WARN", "The <ViewLayout> tag must only contain <window>, <configfiles> or <cursorlinks> tags."))
        << log_;
    EXPECT_TRUE(zor::layouttest::hasLine(log_, "ERROR", "Unknown tag under <CursorLinks> was ignored: linky")) << log_;
    EXPECT_TRUE(
        zor::layouttest::hasLine(log_, "ERROR",
                                 "The following <link> tag contains no \"axis\" attribute, or the axis attribute is "
                                 "invalid: \"x\"."))
        << log_;
    EXPECT_EQ(doc.type, HLayoutDoc::WorkspaceLayout);
    ASSERT_EQ(doc.configFiles.size(), 1);
    EXPECT_EQ(doc.configFiles[0].file, QStringLiteral("f"));
    // The link had its five attributes, but the axis "x" is not accepted, so it was dropped after
    // the log line.
    EXPECT_TRUE(doc.cursorLinks.isEmpty());
}

TEST(ViewLayoutReaderTest, workspaceWithoutConfigEntriesHasNone)
{
    HLayoutDoc doc;
    // The <ConfigFiles> tag by itself makes the document a workspace, even when empty. Unlike
    // other layouts, which get one entry without naming a file, a workspace has exactly the
    // entries written, here none. Windows without sheets are accepted.
    ASSERT_TRUE(readInto(doc, "<ViewLayout><ConfigFiles/><window/><window/></ViewLayout>").isNull());
    EXPECT_EQ(doc.type, HLayoutDoc::WorkspaceLayout);
    EXPECT_TRUE(doc.configFiles.isEmpty());
    EXPECT_EQ(doc.windows.size(), 2);
}

TEST(ViewLayoutReaderTest, configEntriesInOrderAreRead)
{
    HLayoutDoc doc;
    const QByteArray text = "<ViewLayout><ConfigFiles><config id=\"0\" file=\"a\"/><config id=\"1\" file=\"b\"/>"
                            "<config id=\"2\" file=\"c\"/></ConfigFiles><window><sheet>" +
                            ascan(" configid=\"2\" scanid=\"1\"") + "</sheet></window></ViewLayout>";
    ASSERT_TRUE(readInto(doc, text).isNull());
    ASSERT_EQ(doc.configFiles.size(), 3);
    EXPECT_EQ(doc.configFiles[2].file, QStringLiteral("c"));
    EXPECT_EQ(viewOf(doc)->configId, 2);
    // Counts the scans in use and is not the highest id plus one: a single view with scanid 1
    // gives 1. An entry that no view names stays at 0.
    EXPECT_EQ(doc.configFiles[2].scanCount, 1);
    EXPECT_EQ(doc.configFiles[0].scanCount, 0);
}

// Type words.

TEST(ViewLayoutReaderTest, typeWordsAreNormalised)
{
    // Case, hyphens and spaces do not matter, and different words may share a number: all three
    // spellings give sub-type 30.
    for (const char* word : {"Conventional", "mono-element", "MONO ELEMENT"}) {
        HLayoutDoc doc;
        ASSERT_TRUE(readInto(doc, sheetLayout("<view type=\"" + QByteArray(word) + "\" width=\"1\"/>")).isNull())
            << word;
        EXPECT_EQ(viewOf(doc)->subType, 30) << word;
    }
    HLayoutDoc doc3d;
    // The class decides which list of words is used; "Element" is a word of LayoutItemModel3D and
    // gives 1 there.
    ASSERT_TRUE(
        readInto(doc3d, sheetLayout("<view class=\"LayoutItemModel3D\" type=\"Element\" width=\"1\"/>")).isNull());
    EXPECT_EQ(viewOf(doc3d)->subType, 1);
}

TEST(ViewLayoutReaderTest, unknownWordGivesZeroAndOtherClassesNoType)
{
    HLayoutDoc doc;
    ErrorLog log;
    // Two ways a type word can have no effect. For HViewFrame an unknown word is logged and falls
    // back to 0. LayoutItemSummary has no type words, so even a valid HViewFrame word such as
    // "ascan" leaves its sub-type at -1.
    ASSERT_TRUE(readInto(doc, sheetLayout("<col width=\"1\"><view type=\"Q-Scan\" width=\"1\"/></col>"
                                          "<col width=\"1\"><view class=\"LayoutItemSummary\" type=\"ascan\" "
                                          "width=\"1\"/></col>"))
                    .isNull());
    EXPECT_TRUE(zor::layouttest::hasLine(log.take(), "ERROR",
                                         "Unknown HViewFrame view type in the View Layout XML: \"Q-Scan\""));
    EXPECT_EQ(viewOf(doc, 0, 0)->subType, 0);
    EXPECT_EQ(viewOf(doc, 0, 1)->subType, -1);
    EXPECT_EQ(viewOf(doc, 0, 1)->className, QStringLiteral("LayoutItemSummary"));
}

// Layout ids.

TEST(ViewLayoutReaderTest, oneReadGivesOneLayoutIdPerFileIdAndTwoReadsDiffer)
{
    // Uses file id 3 in four places: the cursor itself, the data cursor of the second view and
    // both ends of a link. All of them have to end up with the same new layout id.
    const QByteArray text = sheetLayout("<col width=\"50\">" + ascan("", "<cursor type=\"gate\" id=\"3\"/>") +
                                            "</col><col width=\"50\">" + ascan(" datacursor=\"3\"") + "</col>",
                                        "<cursorlinks><link cursoridA=\"3\" pointA=\"0\" cursoridB=\"3\" pointB=\"1\" "
                                        "axis=\"Amplitude\"/></cursorlinks>");
    HLayoutDoc first;
    HLayoutDoc second;
    ASSERT_TRUE(readInto(first, text).isNull());
    ASSERT_TRUE(readInto(second, text).isNull());
    const int id = viewOf(first, 0, 0)->cursors[0]->id;
    EXPECT_EQ(viewOf(first, 0, 1)->dataCursor, id);
    EXPECT_FALSE(viewOf(first, 0, 1)->noDataCursor);
    ASSERT_EQ(first.cursorLinks.size(), 1);
    EXPECT_EQ(first.cursorLinks[0]->cursorIdA, id);
    EXPECT_EQ(first.cursorLinks[0]->cursorIdB, id);
    EXPECT_EQ(first.cursorLinks[0]->pointB, 1);
    EXPECT_EQ(first.cursorLinks[0]->axis, 5);
    // The same text read twice gives different ids, so the cursors of two documents cannot be
    // mistaken for each other.
    EXPECT_NE(viewOf(second, 0, 0)->cursors[0]->id, id);
}

TEST(ViewLayoutReaderTest, aViewsAnnotationsLoadAlsoWhereItHasNoOtherCursorAndKeepTheirLinksThroughBytes)
{
    // The first view has just an annotation, the second a cursor and an annotation, and the link
    // runs from the annotation to the cursor. Cursors and annotations thus share one range of ids,
    // and a link may name either.
    const QByteArray text =
        sheetLayout("<col width=\"1\">" + ascan("", "<annotation type=\"box\" id=\"5\"><a/></annotation>") +
                        "</col><col width=\"1\">" +
                        ascan("", "<cursor type=\"gate\" id=\"1\"><g a=\"1\"/></cursor>"
                                  "<annotation type=\"box\" id=\"6\"><b/></annotation>") +
                        "</col>",
                    "<cursorlinks><link cursoridA=\"5\" pointA=\"0\" cursoridB=\"1\" pointB=\"0\" "
                    "axis=\"Amplitude\"/></cursorlinks>");
    HLayoutDoc doc;
    ASSERT_TRUE(readInto(doc, text).isNull());
    // Read, written as layout bytes and read again, as a data file's sheets are.
    HLayoutDoc back;
    ASSERT_TRUE(readInto(back, doc.toByteArray()).isNull());
    // Both documents go through the same checks, so something lost in writing shows up in the
    // second round. Ids are compared within a document, because the second read gives out new
    // ones.
    for (const HLayoutDoc* read : {&doc, &back}) {
        const StViewInfo* first = viewOf(*read, 0, 0);
        ASSERT_EQ(first->annotations.size(), 1) << "the annotation of the view without cursors";
        EXPECT_TRUE(first->cursors.isEmpty());
        EXPECT_EQ(first->annotations[0]->type, 6);
        EXPECT_EQ(first->annotations[0]->options.documentElement().tagName(), QStringLiteral("a"));
        const StViewInfo* second = viewOf(*read, 0, 1);
        ASSERT_EQ(second->annotations.size(), 1);
        EXPECT_EQ(second->annotations[0]->options.documentElement().tagName(), QStringLiteral("b"));
        EXPECT_EQ(second->cursors[0]->options.documentElement().attribute(QStringLiteral("a")), QStringLiteral("1"));
        ASSERT_EQ(read->cursorLinks.size(), 1) << "the link through the annotation";
        EXPECT_EQ(read->cursorLinks[0]->cursorIdA, first->annotations[0]->id);
        EXPECT_EQ(read->cursorLinks[0]->cursorIdB, second->cursors[0]->id);
    }
}

// Writing.

HLayoutDoc readOrFail(const QByteArray& text)
{
    HLayoutDoc doc;
    const QString message = readInto(doc, text);
    EXPECT_TRUE(message.isNull()) << message.toStdString();
    return doc;
}

// Text that does not parse gives a null document. Lookups in it return null elements and empty
// attributes, so the comparisons of the caller fail instead of crashing.
QDomDocument dom(const QByteArray& bytes)
{
    QDomDocument d;
    d.setContent(bytes);
    return d;
}

TEST(ViewLayoutWriterTest, writesTheDocumentTypeWithoutDeclarationAndAlwaysTheLinks)
{
    const QByteArray bytes = readOrFail(sheetLayout(ascan())).toByteArray();
    EXPECT_TRUE(bytes.startsWith("<!DOCTYPE ViewLayout>")) << bytes.constData();
    EXPECT_FALSE(bytes.contains("<?xml"));
    const QDomElement root = dom(bytes).documentElement();
    EXPECT_EQ(root.attribute(QStringLiteral("version")), QStringLiteral("1"));
    // The source text had no links; the empty <cursorlinks> tag is still written. <ConfigFiles> is
    // left out, because its mere presence would make the document a workspace when read again.
    EXPECT_FALSE(root.firstChildElement(QStringLiteral("cursorlinks")).isNull());
    EXPECT_TRUE(root.firstChildElement(QStringLiteral("ConfigFiles")).isNull());
    // A root cell is a view straight under the sheet.
    const QDomElement view =
        root.firstChildElement(QStringLiteral("window")).firstChildElement(QStringLiteral("sheet")).firstChildElement();
    EXPECT_EQ(view.tagName(), QStringLiteral("view"));
    // A root cell has no splitter to take a size from, but a view without a size is refused on
    // reading. It is therefore written with a width of 100.
    EXPECT_EQ(view.attribute(QStringLiteral("width")), QStringLiteral("100"));
    EXPECT_EQ(view.attribute(QStringLiteral("class")), QStringLiteral("HViewFrame"));
    EXPECT_FALSE(view.hasAttribute(QStringLiteral("scanid")));
    EXPECT_FALSE(view.hasAttribute(QStringLiteral("configid")));
}

TEST(ViewLayoutWriterTest, rootSplitterDirectionNamesItsElement)
{
    const QByteArray horizontal = "<col width=\"50\">" + ascan() + "</col><col width=\"50\">" + ascan() + "</col>";
    // The source has its two columns straight under the sheet, and the writer adds an element
    // around them. A horizontal splitter becomes a <row> whose own size is a height of 100, while
    // its children carry widths.
    const QDomElement row = dom(readOrFail(sheetLayout(horizontal)).toByteArray())
                                .documentElement()
                                .firstChildElement(QStringLiteral("window"))
                                .firstChildElement(QStringLiteral("sheet"))
                                .firstChildElement();
    EXPECT_EQ(row.tagName(), QStringLiteral("row"));
    EXPECT_EQ(row.attribute(QStringLiteral("height")), QStringLiteral("100"));
    EXPECT_EQ(row.firstChildElement().attribute(QStringLiteral("width")), QStringLiteral("50"));

    const QByteArray vertical = "<row height=\"50\">" + ascan() + "</row><row height=\"50\">" + ascan() + "</row>";
    // The vertical case is the reverse: the element is a <column> with a width of 100, and its
    // children are stacked.
    const QDomElement column = dom(readOrFail(sheetLayout(vertical)).toByteArray())
                                   .documentElement()
                                   .firstChildElement(QStringLiteral("window"))
                                   .firstChildElement(QStringLiteral("sheet"))
                                   .firstChildElement();
    EXPECT_EQ(column.tagName(), QStringLiteral("column"));
    EXPECT_EQ(column.attribute(QStringLiteral("width")), QStringLiteral("100"));
}

TEST(ViewLayoutWriterTest, writesOneWordPerType)
{
    // The words read here are short forms or synonyms. Writing goes from the number back to a
    // single word, so "s" comes out as slscan, "mono" as monoelement, "tofd" as
    // timeofflightdiffraction and "probe" as element.
    const QByteArray text = sheetLayout("<col width=\"1\"><view type=\"s\" width=\"1\" scanid=\"0\"/></col>"
                                        "<col width=\"1\"><view type=\"mono\" width=\"1\" scanid=\"1\"/></col>"
                                        "<col width=\"1\"><view type=\"tofd\" width=\"1\" scanid=\"2\"/></col>"
                                        "<col width=\"1\"><view class=\"LayoutItemModel3D\" type=\"probe\" "
                                        "width=\"1\"/></col>");
    const HLayoutDoc doc = readOrFail(text);
    EXPECT_EQ(doc.type, HLayoutDoc::MultiScanLayout);
    const QByteArray bytes = doc.toByteArray();
    EXPECT_TRUE(bytes.contains("type=\"slscan\"")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("type=\"monoelement\"")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("type=\"timeofflightdiffraction\"")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("type=\"element\"")) << bytes.constData();
    // Four views give four attributes. The 3D view had no scanid in the text and gets one too,
    // whereas the single-scan layout above writes none.
    EXPECT_EQ(bytes.count("scanid="), 4);
}

TEST(ViewLayoutWriterTest, typeWithoutWordIsWrittenEmptyAndReadsBackAsZero)
{
    HLayoutDoc doc = readOrFail(sheetLayout(ascan()));
    // No type word maps to 5. The writer logs this as FATAL but still finishes, with an empty
    // type.
    doc.windows[0][0].views[0]->subType = 5;
    ErrorLog log;
    const QByteArray bytes = doc.toByteArray();
    EXPECT_TRUE(
        zor::layouttest::hasLine(log.take(), "FATAL",
                                 "HViewFrame subType 5 is unknown (there is no QHash<QString, short> entry for it "
                                 "in xmlViewTypes in enums)"));
    EXPECT_TRUE(bytes.contains("type=\"\"")) << bytes.constData();
    // A second log, so that the reader's line is not mixed with the writer's.
    ErrorLog readLog;
    const HLayoutDoc back = readOrFail(bytes);
    EXPECT_TRUE(
        zor::layouttest::hasLine(readLog.take(), "ERROR", "Unknown HViewFrame view type in the View Layout XML: \"\""));
    // The round trip does not keep the number: the empty word is unknown to the reader and gives
    // 0, not 5.
    EXPECT_EQ(viewOf(back)->subType, 0);
}

TEST(ViewLayoutWriterTest, subTypeOfAClassWithoutWordsIsWrittenEmpty)
{
    HLayoutDoc doc = readOrFail(sheetLayout("<view class=\"LayoutItemSummary\" width=\"1\"/>"));
    // Sub-types belong to classes with type words. For LayoutItemSummary any value other than -1
    // is reported by the writer, and the type is written empty.
    doc.windows[0][0].views[0]->subType = 2;
    ErrorLog log;
    EXPECT_TRUE(doc.toByteArray().contains("type=\"\""));
    EXPECT_TRUE(
        zor::layouttest::hasLine(log.take(), "FATAL",
                                 "LayoutItemSummary does not support subType (there is no QHash<QString, short> "
                                 "for it in xmlViewTypes), subType should be -1"));
}

TEST(ViewLayoutWriterTest, badAxisIsWrittenAsSuchAndDroppedOnReading)
{
    HLayoutDoc doc = readOrFail(sheetLayout(ascan("", "<cursor type=\"gate\" id=\"1\"/>")));
    // Joins points 0 and 1 of one cursor that exists, so the axis value 10 is the sole reason for
    // the link to be dropped. The link is allocated with new and handed to the document's list.
    doc.cursorLinks.append(
        new HLayoutDoc::CursorLink{viewOf(doc)->cursors[0]->id, 0, viewOf(doc)->cursors[0]->id, 1, 10});
    const QByteArray bytes = doc.toByteArray();
    EXPECT_TRUE(bytes.contains("axis=\"zor::enums::Axis::E::10(BAD)\"")) << bytes.constData();
    ErrorLog log;
    const HLayoutDoc back = readOrFail(bytes);
    // The bad axis does not refuse the text as a missing one would; the reader logs it and goes on
    // without the link.
    EXPECT_TRUE(back.cursorLinks.isEmpty());
    EXPECT_NE(log.take().find("invalid: \"zor::enums::Axis::E::10(BAD)\"."), std::string::npos);
}

TEST(ViewLayoutWriterTest, workspacesWriteTheirEntriesAndTheViewsEntries)
{
    HLayoutDoc doc = readOrFail("<ViewLayout><ConfigFiles><config id=\"0\" file=\"a.zudav\"/><config id=\"1\" "
                                "file=\"b.zudav\"/></ConfigFiles><window><sheet>" +
                                ascan(" configid=\"1\" scanid=\"0\"") + "</sheet></window></ViewLayout>");
    doc.configFiles[1].name = QStringLiteral("file2");
    // The writer finds the entry by name: the view's configName is looked up among the names of
    // configFiles, and the index found becomes the configid. Both names must be set alike, here to
    // "file2", which gives 1. The view's configId plays no part, as the next two writes show.
    doc.windows[0][0].views[0]->configName = QStringLiteral("file2");
    const QDomElement root = dom(doc.toByteArray()).documentElement();
    const QDomElement configs = root.firstChildElement(QStringLiteral("ConfigFiles"));
    EXPECT_EQ(configs.elementsByTagName(QStringLiteral("config")).size(), 2);
    EXPECT_EQ(configs.lastChildElement().attribute(QStringLiteral("file")), QStringLiteral("b.zudav"));
    const QDomElement view = root.elementsByTagName(QStringLiteral("view")).at(0).toElement();
    EXPECT_EQ(view.attribute(QStringLiteral("configid")), QStringLiteral("1"));
    EXPECT_EQ(view.attribute(QStringLiteral("scanid")), QStringLiteral("0"));

    // Unbound views name no entry; a name no entry has is a misuse.
    doc.windows[0][0].views[0]->configName = QStringLiteral("");
    EXPECT_TRUE(doc.toByteArray().contains("configid=\"-1\""));
    doc.windows[0][0].views[0]->configName = QStringLiteral("file9");
    // A name that matches no entry cannot be written as an index, so the whole write is given up
    // with an exception. FAIL() is reached only if none was thrown.
    try {
        doc.toByteArray();
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.severity(), 5);
        EXPECT_TRUE(
            e.message().startsWith(QLatin1String("Cannot find the configid used by the view in the list of configs.")));
    }
}

TEST(ViewLayoutWriterTest, emptyCellAndUnknownDirectionAreRefused)
{
    HLayoutDoc doc = readOrFail(sheetLayout(ascan()));
    HLayoutDoc empty(doc);
    // The root no longer finds a view with its id, so the cell counts as empty. An empty cell may
    // be read, but it is not written.
    empty.windows[0][0].views[0]->id = -5;
    try {
        empty.toByteArray();
        FAIL();
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("One of the layout splitters is empty."));
    }
    HLayoutDoc unknown(doc);
    HLayoutDoc::SplitterChild child;
    // The child takes over the view's id, so its cell is filled. The write then gets as far as the
    // direction instead of stopping at an empty cell.
    child.node.id = unknown.windows[0][0].views[0]->id;
    child.size = 5;
    unknown.windows[0][0].root.children.append(child);
    // A splitter that has children needs a direction, because it decides both the tag and whether
    // sizes are written as width or height. The earlier root cell had no children and needed none.
    unknown.windows[0][0].root.direction = HLayoutDoc::UNKNOWN_DIR;
    try {
        unknown.toByteArray();
        FAIL();
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Error generating the views layout file.  Incorrect direction = UNKNOWN_DIR."));
    }
}

TEST(ViewLayoutWriterTest, writtenLayoutReadsBackTheSame)
{
    // Loading inside a lambda that is called at once lets the document be const, so the comparison
    // below is made against what was loaded.
    const HLayoutDoc doc = [] {
        HLayoutDoc d;
        d.load(QStringLiteral(":/default_view_layouts/TOFDV.xml"));
        return d;
    }();
    const HLayoutDoc back = readOrFail(doc.toByteArray());
    EXPECT_EQ(back.name, doc.name);
    EXPECT_EQ(viewOf(back)->subType, 31);
    EXPECT_EQ(viewOf(back)->cursors.size(), 2);
    EXPECT_EQ(viewOf(back)->cursors[0]->type, 9);
    // Options are compared as bytes, which covers tags, attributes and their order as the document
    // holds them. Cursor ids are left out of the comparison, because a second read gives out new
    // ones.
    EXPECT_EQ(viewOf(back)->options.toByteArray(), viewOf(doc)->options.toByteArray());
}

// A text the user gave holds what a paste brought: control characters, a non-character, a lone surrogate.
QString pastedText(const QString& word)
{
    return word + QChar(0x01) + QStringLiteral("A") + QChar(0x1B) + QStringLiteral("B") + QChar(0xFFFF) +
           QStringLiteral("C") + QChar(0xDC00) + QStringLiteral("D & <") + QChar(0x00E9) + QStringLiteral(">");
}

// What must be left of pastedText for the same word; the two functions have to be changed
// together.
QString keptText(const QString& word)
{
    return word + QStringLiteral("ABCD & <") + QChar(0x00E9) + QStringLiteral(">");
}

// Both writers (the bytes a data file keeps, the file a session or a layout is saved to) leave out what XML cannot
// carry, in a sheet's name, in an attribute and in a text of a cursor's record: what they write reads again.
TEST(ViewLayoutWriterTest, aTextWithCharactersXmlCannotCarryIsWrittenWithoutThemAndReadsAgain)
{
    HLayoutDoc doc = readOrFail(sheetLayout(ascan("", "<cursor type=\"gate\" id=\"1\"><g/></cursor>")));
    doc.windows[0][0].name = pastedText(QStringLiteral("sheet"));
    // QDomDocument shares its nodes between handles, so the changes made through record below
    // alter the cursor's own options. The text node has to come from this same document.
    QDomDocument& options = doc.windows[0][0].views[0]->cursors[0]->options;
    QDomElement record = options.documentElement();
    // Setting an attribute on a null element does nothing, so without this check the test could
    // lose its input unnoticed.
    ASSERT_FALSE(record.isNull());
    record.setAttribute(QStringLiteral("longName"), pastedText(QStringLiteral("name")));
    record.appendChild(options.createTextNode(pastedText(QStringLiteral("text"))));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pasted.utsession"));
    doc.save(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    // Both outputs go through the same checks: the bytes held in memory and the content of the
    // saved file.
    for (const QByteArray& bytes : {doc.toByteArray(), saved}) {
        HLayoutDoc back;
        // Compared as text and not with isNull(), so that a failure prints the reader's message
        // next to the bytes.
        ASSERT_EQ(readInto(back, bytes).toStdString(), "") << bytes.constData();
        EXPECT_EQ(back.windows[0][0].name.toStdString(), keptText(QStringLiteral("sheet")).toStdString());
        const QDomElement read = viewOf(back)->cursors.value(0)->options.documentElement();
        EXPECT_EQ(read.attribute(QStringLiteral("longName")).toStdString(),
                  keptText(QStringLiteral("name")).toStdString());
        EXPECT_EQ(read.text().toStdString(), keptText(QStringLiteral("text")).toStdString());
    }
    // The document itself keeps what it holds.
    EXPECT_EQ(doc.windows[0][0].name, pastedText(QStringLiteral("sheet")));
}

TEST(ViewLayoutFileTest, layoutFileErrorsNameTheFile)
{
    HLayoutDoc doc;
    // The message is built in two parts: a heading that names the layout file, then a blank line
    // and the reason. The reason given by the system varies, so only the start is compared.
    try {
        doc.load(QStringLiteral("/nonexistent/l.xml"));
        FAIL();
    } catch (const zor::Exception& e) {
        EXPECT_TRUE(e.message().startsWith(QLatin1String(
            "Error loading layout file \"/nonexistent/l.xml\":\n\nCannot open file /nonexistent/l.xml:\n")))
            << e.message().toStdString();
        EXPECT_EQ(e.severity(), 4);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The tags are left open, so the file can be opened but not parsed. The heading is the same as
    // for a missing file, and the reason now begins with the line of the error.
    file.write("<ViewLayout><window>");
    // Closing writes out the buffered bytes; load opens the file by its path and has to find them
    // there.
    file.close();
    try {
        doc.load(path);
        FAIL();
    } catch (const zor::Exception& e) {
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("Error loading layout file \"%1\":\n\nParse error at line ").arg(path)))
            << e.message().toStdString();
    }
}

TEST(ViewLayoutFileTest, deepNestingIsRefusedBeforeParsing)
{
    // The 300 rows are not closed, so an ordinary parse would complain about mismatched tags. That
    // the message speaks of nesting shows that the depth is checked first, before a deep tree can
    // be built and walked.
    QByteArray deep;
    for (int i = 0; i < 300; ++i)
        deep += "<row>";
    HLayoutDoc doc;
    const QString message = readInto(doc, sheetLayout(deep));
    EXPECT_TRUE(message.startsWith(QLatin1String("Parse error at line "))) << message.toStdString();
    EXPECT_TRUE(message.contains(QLatin1String("nested deeper"))) << message.toStdString();
}

} // namespace
