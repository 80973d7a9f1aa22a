// Parameter XML: the byte form in each role, reading onto an existing tree, identities, errors and whole-or-nothing
// loading of documents from outside.
#include "param/ParamDoc.h"

#include "param/DocTestParams.h"
#include "param/TestParams.h"
#include "param/Transaction.h"
#include "ptwutils/lib/QtFileAccessor.h"
#include "ptwutils/lib/VersionException.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace zor::param;
using namespace zor::param::doctest;
using zor::param::testkit::StderrCapture;

namespace {

// Checks that parameter trees survive the way into XML and back, and that a bad document changes
// nothing. Most tests use the tree that TreeTest builds: they write it through ParamDoc in some
// role and compare bytes or attributes, or parse a text and apply it to existing parameters.
// applyTo runs inside a transaction the test holds, often ended by Transaction::cancel to restore
// the tree, whereas applyWhole is called without one and must itself leave all or nothing. The
// remaining tests cover parser errors, files, identities and nesting depth.
QByteArray bytes(const char* text)
{
    return QByteArray(text);
}

// root
//   settings (group): gain "12", mode "fast"
//   off (group with its leaves disabled): x
//   items (list of Item): first, second, third
//   empty (list)
class TreeTest : public ::testing::Test
{
protected:
    // The tree is built in one transaction that closes with this method, so each test starts from
    // committed values and a later cancel returns to exactly this state.
    void SetUp() override
    {
        Transaction guard;
        settings = new Group(&root, QStringLiteral("settings"));
        gain = new TextLeaf(settings, QStringLiteral("gain"), QStringLiteral("12"));
        new TextLeaf(settings, QStringLiteral("mode"), QStringLiteral("fast"));
        off = new Group(&root, QStringLiteral("off"));
        // Disables the leaves of this group: x then writes no value and takes none from a
        // document.
        off->childrenEnabled = false;
        new TextLeaf(off, QStringLiteral("x"), QStringLiteral("hidden"));
        list = new ItemList(&root, QStringLiteral("items"));
        // The pointers are kept in creation order, so tests can tell whether an item was kept,
        // moved or replaced by another object of the same name.
        for (const char* name : {"first", "second", "third"})
            items << list->addNamedChild(QLatin1String(name));
        new ItemList(&root, QStringLiteral("empty"));
    }

    // The cast is unchecked and the lookup is not tested for null, so the item must have a
    // TextLeaf of that name.
    QString leafText(Param* item, const char* leaf) const
    {
        return static_cast<TextLeaf*>(item->findChild(QLatin1String(leaf)))->text;
    }

    // The text goes through the parser, so the result counts as a document from outside, unlike
    // one made directly from a parameter. Malformed text throws.
    ParamDoc parsed(const QByteArray& text) const
    {
        ParamDoc doc;
        doc.fromByteArray(text);
        return doc;
    }

    Group root{nullptr, QStringLiteral("root")};
    Group* settings = nullptr;
    TextLeaf* gain = nullptr;
    Group* off = nullptr;
    ItemList* list = nullptr;
    QList<Param*> items;
};

} // namespace

TEST_F(TreeTest, normalRoleWritesValuesOnlyAndLeavesOutEmptyGroups)
{
    // The group "off" is missing from the expected text because its only leaf writes no value,
    // while the empty list is still written as an element. The -1 asks for output without line
    // breaks.
    const ParamDoc doc(&root);
    EXPECT_EQ(doc.toByteArray(-1),
              bytes("<!DOCTYPE NorrelParameters><root><settings><gain leafValue=\"12\"/><mode leafValue=\"fast\"/>"
                    "</settings><items><first><a leafValue=\"a0\"/><b leafValue=\"b0\"/></first><second>"
                    "<a leafValue=\"a0\"/><b leafValue=\"b0\"/></second><third><a leafValue=\"a0\"/>"
                    "<b leafValue=\"b0\"/></third></items><empty/></root>"));
    EXPECT_EQ(doc.role(), ParamDoc::normal);
    EXPECT_EQ(doc.rootName(), QStringLiteral("root"));
}

TEST_F(TreeTest, indentedFormPutsEachElementOnItsOwnLine)
{
    Param small(nullptr, QStringLiteral("small"));
    new TextLeaf(&small, QStringLiteral("v"), QStringLiteral("1"));
    EXPECT_EQ(ParamDoc(&small, ParamDoc::extended).toByteArray(1),
              bytes("<!DOCTYPE NorrelParameters>\n<small docrole=\"extended\">\n <v leafValue=\"1\"/>\n</small>\n"));
}

TEST_F(TreeTest, everyRoleButNormalNamesItselfInDocrole)
{
    // A null name marks the one role that writes no docrole. The loop then checks for the
    // attribute's absence instead of its text.
    const struct
    {
        ParamDoc::RoleE role;
        const char* name;
    } cases[] = {{ParamDoc::unknown, "unknown"},
                 {ParamDoc::normal, nullptr},
                 {ParamDoc::extended, "extended"},
                 {ParamDoc::replacement, "replacement"},
                 {ParamDoc::debug, "debug"}};
    for (const auto& c : cases) {
        const ParamDoc doc(gain, c.role);
        const QDomElement top = doc.documentElement();
        if (c.name) {
            EXPECT_EQ(top.attribute(QStringLiteral("docrole")), QLatin1String(c.name));
            EXPECT_EQ(ParamDoc::roleOf(doc), c.role);
        } else {
            EXPECT_FALSE(top.hasAttribute(QStringLiteral("docrole")));
        }
        EXPECT_FALSE(doc.toByteArray().contains("<?xml")) << "no XML declaration";
        EXPECT_TRUE(doc.toByteArray().startsWith("<!DOCTYPE NorrelParameters>"));
    }
    // A value outside the enumeration still gets a printable name that carries the number, here 7.
    EXPECT_EQ(ParamDoc::roleName(ParamDoc::RoleE(7)), QStringLiteral("param::ParamDoc::RoleE::7(BAD)"));
    // A docrole text that matches no role reads as unknown and does not throw.
    EXPECT_EQ(parsed("<r docrole=\"nonsense\"/>").role(), ParamDoc::unknown);
    EXPECT_EQ(parsed("<r docrole=\"\"/>").role(), ParamDoc::normal);
}

TEST_F(TreeTest, replacementRoleKeepsEveryElement)
{
    // The same tree in normal role drops "off". A replacement has to keep it, even though the leaf
    // inside still carries no value.
    const ParamDoc doc(&root, ParamDoc::replacement);
    const QDomElement top = doc.documentElement();
    EXPECT_FALSE(top.firstChildElement(QStringLiteral("off")).isNull());
    EXPECT_FALSE(top.firstChildElement(QStringLiteral("empty")).isNull());
    EXPECT_TRUE(top.hasAttribute(QStringLiteral("dependentsAddr")));
    EXPECT_FALSE(
        top.firstChildElement(QStringLiteral("off")).firstChildElement().hasAttribute(QStringLiteral("leafValue")))
        << "a disabled leaf writes no value";
}

TEST_F(TreeTest, extendedRoleWritesUiAttributesAndTheClassOfListItems)
{
    items.at(0)->setUiTextKey(QStringLiteral("digitalFir"));
    settings->setShown(false);
    {
        // The flags are set by applying an element. It is the top of its own document, so the
        // extended docrole sits on the element itself; without that role widgetProperties would be
        // ignored.
        Transaction guard;
        QDomDocument flagsDoc(QStringLiteral("NorrelParameters"));
        QDomElement e = flagsDoc.createElement(QStringLiteral("settings"));
        e.setAttribute(QStringLiteral("docrole"), QStringLiteral("extended"));
        e.setAttribute(QStringLiteral("widgetProperties"), QStringLiteral("WP_ALWAYS_ENABLED"));
        e.setAttribute(QStringLiteral("isShown"), QStringLiteral("false"));
        flagsDoc.appendChild(e);
        settings->applyAttributes(e);
    }
    const ParamDoc doc(&root, ParamDoc::extended);
    const QDomElement top = doc.documentElement();
    const QDomElement s = top.firstChildElement(QStringLiteral("settings"));
    // WP_ALWAYS_ENABLED is a combination of bits. The text first names each bit it contains and
    // then the combination, so one key read in comes back as seven.
    EXPECT_EQ(s.attribute(QStringLiteral("widgetProperties")),
              QStringLiteral("WP_UNLOCKED|WP_SHORTMENU_VISIBLE|WP_PLAYMODE_ENABLED|WP_RECMODE_ENABLED|"
                             "WP_PAUSEMODE_ENABLED|WP_ANALYSISMODE_ENABLED|WP_ALWAYS_ENABLED"));
    EXPECT_EQ(s.attribute(QStringLiteral("isShown")), QStringLiteral("false"));
    EXPECT_FALSE(s.hasAttribute(QStringLiteral("class"))) << "not an item of a list";
    const QDomElement first = top.firstChildElement(QStringLiteral("items")).firstChildElement();
    EXPECT_EQ(first.attribute(QStringLiteral("class")), QStringLiteral("param::doctest::Item"));
    EXPECT_EQ(first.attribute(QStringLiteral("trIndex")), QStringLiteral("digitalFir"));
    // The same item in normal role carries no class, so the attribute depends on the role and not
    // only on the place in a list.
    EXPECT_FALSE(ParamDoc(&root)
                     .documentElement()
                     .firstChildElement(QStringLiteral("items"))
                     .firstChildElement()
                     .hasAttribute(QStringLiteral("class")));
}

TEST(WidgetPropertiesTextTest, namesAreWalkedForwardsAndEachBitIsNamedOnce)
{
    // Names follow the order of the keys, not that of the expression: WP_ACTION given first is
    // still printed after WP_UNLOCKED. A combination is named after the bits it covers, and zero
    // has a name of its own.
    const struct
    {
        int value;
        const char* text;
    } cases[] = {
        {0, "WP_NONE"},
        {Param::WP_ACTION | Param::WP_UNLOCKED, "WP_UNLOCKED|WP_ACTION"},
        {Param::WP_ALL_LIVEMODES_ENABLED,
         "WP_PLAYMODE_ENABLED|WP_RECMODE_ENABLED|WP_PAUSEMODE_ENABLED|WP_ALL_LIVEMODES_ENABLED"},
        {Param::WP_MENU_CATEGORY, "WP_MENU_CATEGORY"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Param::widgetPropertiesText(Param::WidgetProps(QFlag(c.value))), QLatin1String(c.text));
    }
}

TEST_F(TreeTest, debugRoleWritesStateAndNoAddresses)
{
    Transaction guard;
    // While the transaction is open the removed item is not gone: it moves to the list's death
    // row, which the debug role writes out as a last extra element.
    list->removeChild(items.at(2));
    const ParamDoc doc(list, ParamDoc::debug);
    const QDomElement top = doc.documentElement();
    EXPECT_EQ(top.attribute(QStringLiteral("class")), QStringLiteral("param::doctest::ItemList"));
    EXPECT_EQ(top.attribute(QStringLiteral("valid")), QStringLiteral("true"));
    EXPECT_EQ(top.attribute(QStringLiteral("isOnDeathRow")), QStringLiteral("false"));
    // The attribute holds the identity in hexadecimal. The next check makes sure that it is not
    // the object's memory address.
    EXPECT_EQ(top.attribute(QStringLiteral("addr")), QString::number(list->identity(), 16));
    EXPECT_NE(top.attribute(QStringLiteral("addr")), QString::number(reinterpret_cast<quintptr>(list), 16));
    const QDomElement deathRow = top.lastChildElement();
    EXPECT_EQ(deathRow.tagName(), QStringLiteral("deathRowChildren"));
    EXPECT_EQ(deathRow.firstChildElement().tagName(), QStringLiteral("third"));
    EXPECT_EQ(deathRow.firstChildElement().attribute(QStringLiteral("isOnDeathRow")), QStringLiteral("true"));
    const QDomElement leaf = top.firstChildElement().firstChildElement();
    // The debug role also writes a leaf's old value, which equals the current "a0" because nothing
    // has changed it.
    EXPECT_EQ(leaf.attribute(QStringLiteral("leafOldValue")), QStringLiteral("a0"));

    ParamDoc again;
    again.fromByteArray(doc.toByteArray());
    EXPECT_EQ(again.role(), ParamDoc::debug);
    // Takes "third" back off the death row, so the removal never becomes final.
    Transaction::cancel();
}

TEST_F(TreeTest, listElementsReorderRemoveAndThenChangeNothing)
{
    const ParamDoc doc = parsed("<items><second/><first/></items>");
    // A QPointer turns null when its object is deleted, which makes it possible to ask about the
    // item after the commit without touching freed memory.
    QPointer<Param> third = items.at(2);
    {
        // Closing this block commits. Only after that is the item left out of the document
        // expected to be deleted.
        Transaction guard;
        doc.applyTo(list);
        EXPECT_EQ(list->children(), (QList<Param*>{items.at(1), items.at(0)}));
        EXPECT_TRUE(list->isAffected());
    }
    EXPECT_TRUE(third.isNull());
    // Taken after the commit, so the second application is measured against a settled list.
    // Applying the same order again must neither mark the list nor move its stamp.
    const quint64 stamp = list->lastModified(false, false);
    Transaction guard;
    doc.applyTo(list);
    EXPECT_EQ(list->children(), (QList<Param*>{items.at(1), items.at(0)}));
    EXPECT_FALSE(list->isAffected());
    EXPECT_EQ(list->lastModified(false, false), stamp);
}

TEST_F(TreeTest, aliasOfTheItemClassKeepsTheExistingItem)
{
    Transaction guard;
    // The element names another class, but one that stands for the item's own, so the object is
    // kept and only its leaf changes. The size of 1 follows from the document: items it does not
    // list are removed.
    parsed("<items><first class=\"param::doctest::Alias\"><a leafValue=\"alias\"/></first></items>").applyTo(list);
    ASSERT_EQ(list->children().size(), 1);
    EXPECT_EQ(list->children().first(), items.at(0));
    EXPECT_EQ(leafText(items.at(0), "a"), QStringLiteral("alias"));
    Transaction::cancel();
}

TEST_F(TreeTest, otherClassReplacesTheItemAtItsPosition)
{
    Transaction guard;
    // Only the middle item has a different class. The new object must take index 1 and the name
    // "second", not be appended at the end.
    parsed("<items><first/><second class=\"param::doctest::OtherItem\"/><third/></items>").applyTo(list);
    ASSERT_EQ(list->children().size(), 3);
    EXPECT_EQ(list->children().at(1)->typeName(), QStringLiteral("param::doctest::OtherItem"));
    EXPECT_EQ(list->children().at(1)->objectName(), QStringLiteral("second"));
    Transaction::cancel();
}

TEST_F(TreeTest, newerVersionReplacesTheItemThenThrows)
{
    Transaction guard;
    try {
        parsed("<items><first ver=\"3\"/></items>").applyTo(list);
        FAIL() << "no exception";
    } catch (const zor::VersionException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Version mismatch for /items/first (loading: v3, current: v1)"));
    }
    // The exception leaves the list half changed, with a new object already in place of the old
    // one. That is why a caller of applyTo has to cancel the transaction.
    EXPECT_NE(list->children().first(), items.at(0)) << "replaced before the check";
    Transaction::cancel();
    // The lists hold pointers, so equality means that the original objects are back and not copies
    // with the same values.
    EXPECT_EQ(list->children(), items);
}

TEST_F(TreeTest, olderVersionOfAnItemIsReplacedByANewObjectOfTheSameClass)
{
    Param* v2 = nullptr;
    {
        // Committed on its own, so the item counts as existing when the document is applied in the
        // next transaction.
        Transaction guard;
        v2 = list->addNamedChild(QStringLiteral("fourth"), ItemV2::staticTypeName());
    }
    Transaction guard;
    // The element has neither ver nor class. A missing ver reads as version 1, and the list makes
    // a new object of the class the item already had.
    parsed("<items><first/><second/><third/><fourth><a leafValue=\"old\"/></fourth></items>").applyTo(list);
    Param* now = list->children().at(3);
    EXPECT_NE(now, v2);
    EXPECT_EQ(now->typeName(), ItemV2::staticTypeName());
    EXPECT_EQ(leafText(now, "a"), QStringLiteral("old"));
    Transaction::cancel();
}

TEST_F(TreeTest, leafValuesApplyOnlyToEnabledLeavesAndMissingValuesKeepTheirs)
{
    Transaction guard;
    // Three cases in one document: gain has an element without a value and keeps "12", mode takes
    // "slow", and x stays "hidden" because its group disables its leaves.
    parsed("<root><settings><gain/><mode leafValue=\"slow\"/></settings><off><x leafValue=\"shown\"/></off></root>")
        .applyTo(&root);
    EXPECT_EQ(gain->text, QStringLiteral("12"));
    EXPECT_EQ(static_cast<TextLeaf*>(settings->findChild(QStringLiteral("mode")))->text, QStringLiteral("slow"));
    EXPECT_EQ(static_cast<TextLeaf*>(off->findChild(QStringLiteral("x")))->text, QStringLiteral("hidden"));
    Transaction::cancel();
}

TEST_F(TreeTest, elementsOutOfTheChildrensOrderStillFindTheirChild)
{
    Transaction guard;
    // The elements come in the reverse order of the children, and mode appears twice. Lookup goes
    // by name, so gain is still found, and the later "second" must not overwrite "m".
    parsed("<root><settings><mode leafValue=\"m\"/><gain leafValue=\"g\"/><mode leafValue=\"second\"/></settings>"
           "</root>")
        .applyTo(&root);
    EXPECT_EQ(gain->text, QStringLiteral("g"));
    EXPECT_EQ(static_cast<TextLeaf*>(settings->findChild(QStringLiteral("mode")))->text, QStringLiteral("m"))
        << "the first element of the name counts";
    Transaction::cancel();
}

TEST_F(TreeTest, roundTripInNormalRoleGivesTheSameValues)
{
    {
        Transaction guard;
        // Markup characters and white space in one value. An XML parser turns a raw line break or
        // tab inside an attribute into a space, so the writer has to escape these too for the
        // value to survive.
        gain->fromString(QStringLiteral("<&\"\n\t>"));
    }
    const QByteArray written = ParamDoc(&root).toByteArray();
    {
        Transaction guard;
        // Moves the value away from the written one. Without this step the test would pass even if
        // applying the document did nothing.
        gain->fromString(QStringLiteral("changed"));
    }
    {
        Transaction guard;
        parsed(written).applyTo(&root);
    }
    EXPECT_EQ(gain->text, QStringLiteral("<&\"\n\t>"));
    EXPECT_EQ(ParamDoc(&root).toByteArray(), written);
}

TEST_F(TreeTest, sameTreeGivesTheSameBytesWhateverTheHashSeed)
{
    items.at(0)->setUiTextKey(QStringLiteral("digitalFir"));
    // Each document is built under another random seed, as two processes would build it.
    qSetGlobalQHashSeed(-1);
    const QByteArray one = ParamDoc(&root, ParamDoc::extended).toByteArray();
    qSetGlobalQHashSeed(-1);
    const QByteArray two = ParamDoc(&root, ParamDoc::extended).toByteArray();
    // The seed is global to the process, so it is set to a fixed value again and later tests do
    // not run under a random one.
    qSetGlobalQHashSeed(0);
    EXPECT_EQ(one, two);
    EXPECT_TRUE(ParamDoc(&root) == ParamDoc(&root));
    // Also fixes the order of the attributes within the element, which equal bytes from two runs
    // alone would not show.
    EXPECT_NE(one.indexOf("class=\"param::doctest::Item\" trIndex=\"digitalFir\""), -1) << one.toStdString();
}

TEST(ParamDocErrorsTest, badBytesGiveTheParserMessageWithLineAndColumn)
{
    const QByteArray bad("<root>\n<a></b>\n</root>");
    QDomDocument reference;
    QString message;
    int line = 0;
    int column = 0;
    // A plain QDomDocument parses the same bytes first. Its message and position form the expected
    // text, so the test does not depend on the wording of the Qt version in use.
    ASSERT_FALSE(reference.setContent(bad, false, &message, &line, &column));
    ParamDoc doc;
    try {
        doc.fromByteArray(bad);
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.severity(), 4);
        EXPECT_EQ(e.message(), QStringLiteral("ParamDoc: while parsing XML byte array, error: %1 at line:%2, col:%3.")
                                   .arg(message)
                                   .arg(line)
                                   .arg(column));
    }
}

TEST(ParamDocErrorsTest, badFileNamesTheFileAndTheParserPosition)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.xml"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<root>\n  <a>\n</root>\n");
    }
    QDomDocument reference;
    QString message;
    int line = 0;
    int column = 0;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ASSERT_FALSE(reference.setContent(f.readAll(), false, &message, &line, &column));
    ::testing::internal::CaptureStderr();
    // Capturing is ended on both ways out of this block: before the failure is reported if nothing
    // is thrown, and first thing in the handler otherwise.
    try {
        ParamDoc doc(path);
        ::testing::internal::GetCapturedStderr();
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(e.severity(), 4);
        EXPECT_EQ(e.message(), QStringLiteral("Parameter file %1 XML parsing error: %2 at %3:%4.")
                                   .arg(path, message, QString::number(line), QString::number(column)));
        EXPECT_NE(err.find(": error: Col:"), std::string::npos);
    }
    try {
        // The braces matter: with round brackets this line would declare a function taking a
        // function, and no document would be built.
        ParamDoc doc{QString()};
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No Parameter file specified."));
    }
}

TEST(ParamDocFileTest, savedFileLoadsBackWithRoleUnknown)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.xml"));
    Param top(nullptr, QStringLiteral("top"));
    new TextLeaf(&top, QStringLiteral("v"), QStringLiteral("7"));
    ParamDoc(&top).save(QSharedPointer<zor::io::FileAccessor>(new zor::io::QtFileAccessor), path);
    const ParamDoc loaded(path);
    // Loading by path gives the role unknown, although the file was saved from a document in
    // normal role. A caller cannot learn the role of a file this way.
    EXPECT_EQ(loaded.role(), ParamDoc::unknown);
    EXPECT_EQ(
        loaded.findElement(QStringLiteral("v"), QStringLiteral("leafValue")).attribute(QStringLiteral("leafValue")),
        QStringLiteral("7"));
}

TEST(ParamDocHelpersTest, removeAttributesWalksTheWholeBranch)
{
    ParamDoc doc;
    // The attribute sits at the top, in nested elements and on a sibling, so each way down the
    // branch is taken. Attribute "c" and element "c" share a name and must both stay.
    doc.fromByteArray("<r a=\"1\" b=\"2\"><c a=\"3\"><d a=\"4\" c=\"5\"/></c><e a=\"6\"/></r>");
    doc.removeAttributes(QStringList{QStringLiteral("a")});
    EXPECT_EQ(doc.toByteArray(-1), bytes("<r b=\"2\"><c><d c=\"5\"/></c><e/></r>"));
}

TEST(ParamDocHelpersTest, setRefillsTheDocumentAndKeepsTheDeclaration)
{
    Param one(nullptr, QStringLiteral("one"));
    Param two(nullptr, QStringLiteral("two"));
    ParamDoc doc(&one);
    // The second parameter replaces the first as the top element; the document is not extended by
    // it.
    doc.set(&two, ParamDoc::extended);
    EXPECT_EQ(doc.toByteArray(-1), bytes("<!DOCTYPE NorrelParameters><two docrole=\"extended\"/>"));
    // A null parameter is allowed: it empties the document down to its declaration and resets the
    // stamp to 0.
    doc.set(nullptr, ParamDoc::normal);
    EXPECT_EQ(doc.modificationStamp(), 0u);
    EXPECT_EQ(doc.toByteArray(-1), bytes("<!DOCTYPE NorrelParameters>"));
}

// ------------------------------------------------------------------------------------------------------------------
// Identities

TEST_F(TreeTest, identitiesFromAParsedDocumentAreIgnored)
{
    Param outside(nullptr, QStringLiteral("outside"));
    Param* leaf = items.at(0)->findChild(QStringLiteral("a"));
    {
        Transaction guard;
        // Makes "outside" a dependent of the leaf. As it lies outside the written branch, the
        // replacement role names it by identity.
        outside.addDependency(leaf);
    }
    const QByteArray written = ParamDoc(items.at(0), ParamDoc::replacement).toByteArray();
    // Proves that the identity really is in the text. Otherwise the empty result at the end would
    // say nothing about whether it was ignored.
    ASSERT_NE(written.indexOf(QByteArray("dependentsAddr=\"") + QByteArray::number(outside.identity(), 16)), -1)
        << written.toStdString();
    Param fresh(nullptr, QStringLiteral("fresh"));
    // Has the same name as the leaf in the document, so the element carrying the identity does
    // reach it.
    TextLeaf* freshLeaf = new TextLeaf(&fresh, QStringLiteral("a"));
    Transaction guard;
    parsed(written).applyTo(&fresh);
    EXPECT_TRUE(freshLeaf->dependents().isEmpty()) << "a document from outside names no parameter";
    Transaction::cancel();
}

// A snapshot names the dependents outside its branch by identity; applied again, it links those still alive and
// passes over one deleted meanwhile.
TEST_F(TreeTest, aSnapshotRelinksTheDependentsStillAliveAndNotADeletedOne)
{
    Param* leaf = items.at(0)->findChild(QStringLiteral("a"));
    Param kept(nullptr, QStringLiteral("kept"));
    auto* gone = new Param(nullptr, QStringLiteral("gone"));
    // Declared after "kept", so the transaction closes before that parameter is destroyed.
    Transaction guard;
    kept.addDependency(leaf);
    gone->addDependency(leaf);
    // Taken while both links exist, so it names both dependents. It is applied directly and never
    // parsed, which is what lets its identities be followed.
    const ParamDoc snapshot(items.at(0), ParamDoc::replacement);
    EXPECT_NE(kept.identity(), gone->identity());
    delete gone;
    // With this link removed and the other parameter deleted, the leaf has no dependents left. Any
    // link found later must come from the snapshot.
    kept.removeDependency(leaf);
    ASSERT_TRUE(leaf->dependents().isEmpty());
    snapshot.applyTo(items.at(0));
    // Looked up again, since applying the snapshot may have put another object in the leaf's
    // place.
    Param* restored = items.at(0)->findChild(QStringLiteral("a"));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->dependents(), QSet<Param*>{&kept});
    Transaction::cancel();
}

TEST_F(TreeTest, identityThatWouldCloseACycleIsRefused)
{
    Param dependent(nullptr, QStringLiteral("dependent"));
    Param* leaf = items.at(0)->findChild(QStringLiteral("a"));
    Transaction guard;
    // The leaf now depends on "dependent". The document below asks for the opposite link as well,
    // which would make each depend on the other.
    leaf->addDependency(&dependent);
    ParamDoc doc(leaf, ParamDoc::replacement);
    // The attribute is edited in a document built here and not parsed, so its identities are
    // followed and the request gets as far as the cycle check.
    doc.documentElement().setAttribute(QStringLiteral("dependentsAddr"),
                                       QString::number(dependent.identity(), 16) + QStringLiteral(",ffffffffff"));
    StderrCapture capture;
    doc.applyTo(leaf);
    EXPECT_NE(capture.take().find("would close a cycle"), std::string::npos);
    // The refusal is logged and does not throw, and the link must not have been made.
    EXPECT_TRUE(dependent.dependencies().isEmpty());
    Transaction::cancel();
}

// ------------------------------------------------------------------------------------------------------------------
// Whole or nothing

namespace {

// The tree's text in the debug-free normal role, to compare states.
QByteArray stateOf(const Param& p)
{
    // Leaves with no value to write and groups left empty by that do not appear here, so a change
    // confined to them would go unnoticed in the comparisons below.
    return ParamDoc(&p).toByteArray(-1);
}

} // namespace

TEST_F(TreeTest, failingDocumentFromOutsideLeavesTheTreeAsItWas)
{
    const QByteArray before = stateOf(root);
    // Each text first gives gain a valid new value and fails only later, in the list. By then
    // there is something to undo.
    const struct
    {
        const char* text;
        int severity;
        const char* part;
    } cases[] = {
        {"<root><settings><gain leafValue=\"1\"/></settings><items><first/>"
         "<zz class=\"no::SuchClass\"/></items></root>",
         4, "unknown class \"no::SuchClass\""},
        {"<root><settings><gain leafValue=\"1\"/></settings><items><first/><second ver=\"9\"/></items></root>", 4,
         "Version mismatch"},
    };
    for (const auto& c : cases) {
        try {
            // No transaction is held here: applyWhole has to open one and close it again, even
            // when it leaves by an exception.
            parsed(c.text).applyWhole(&root);
            FAIL() << "no exception for " << c.text;
        } catch (const zor::Exception& e) {
            EXPECT_EQ(e.severity(), c.severity);
            EXPECT_NE(e.message().indexOf(QLatin1String(c.part)), -1) << e.message().toStdString();
            EXPECT_EQ(e.message().indexOf(QLatin1Char('\n')), -1) << "a fault of the file carries no back-trace";
        }
        EXPECT_FALSE(Transaction::isOpen());
        EXPECT_EQ(stateOf(root), before) << c.text;
        // Equal text could also come from newly made items. Comparing the pointers shows that the
        // very same objects are back in the list.
        EXPECT_EQ(list->children(), items);
    }
}

TEST_F(TreeTest, otherExceptionWhileAListLoadsReachesTheCallerAndNothingIsApplied)
{
    Param* thrower = nullptr;
    {
        // The extra item is committed beforehand, so it belongs to the state that has to survive
        // the failures.
        Transaction guard;
        thrower = list->addNamedChild(QStringLiteral("thrower"), ThrowingItem::staticTypeName());
    }
    const QByteArray before = stateOf(root);
    // The exception must arrive with its own type, not wrapped in the library's, and the value
    // already given to gain must be undone.
    EXPECT_THROW(parsed("<root><settings><gain leafValue=\"1\"/></settings><items><first/><thrower throw=\"x\"/>"
                        "</items></root>")
                     .applyWhole(&root),
                 std::runtime_error);
    // Running out of memory is tried separately, as a handler for ordinary errors on the way could
    // easily turn it into something else.
    EXPECT_THROW(parsed("<root><items><thrower throw=\"bad_alloc\"/></items></root>").applyWhole(&root),
                 std::bad_alloc);
    EXPECT_EQ(stateOf(root), before);
    EXPECT_EQ(list->children().size(), 4);
    EXPECT_EQ(list->children().last(), thrower);
}

TEST_F(TreeTest, invalidResultIsRolledBackAndTheReasonGiven)
{
    ItemList* bounded = nullptr;
    {
        Transaction guard;
        // Allows 1 to 3 items. No item is added here, yet the list ends up with one, so it fills
        // itself up to its minimum.
        bounded = new ItemList(&root, QStringLiteral("bounded"), 1, 3);
    }
    const QByteArray before = stateOf(root);
    QString reason;
    // The empty element removes that one item, and 0 is below the minimum of 1. An invalid result
    // is reported by false and a reason, not by an exception, and the new gain is undone with it.
    EXPECT_FALSE(
        parsed("<root><settings><gain leafValue=\"5\"/></settings><bounded/></root>").applyWhole(&root, &reason));
    EXPECT_NE(reason.indexOf(QStringLiteral("Item quantity in list (0) out of range (min:1 max:3).")), -1)
        << reason.toStdString();
    EXPECT_EQ(stateOf(root), before);
    // The same change without the element for the bounded list succeeds. A child of a group that
    // the document does not mention is left as it is, so its one item remains.
    EXPECT_TRUE(parsed("<root><settings><gain leafValue=\"5\"/></settings></root>").applyWhole(&root));
    EXPECT_EQ(gain->text, QStringLiteral("5"));
    EXPECT_EQ(bounded->children().size(), 1);
}

TEST(ParamDocDepthTest, deeplyNestedListsAreRefusedWithoutExhaustingTheStack)
{
    // Built in memory: parsed text this deep is refused before it reaches the parameters (XmlInputGuardTest).
    ItemList top(nullptr, QStringLiteral("top"));
    QDomDocument built;
    QDomElement parent = built.createElement(QStringLiteral("top"));
    built.appendChild(parent);
    // Each pass puts one list inside the last, giving a chain 2000 levels deep. The class is
    // needed for the element to name what the enclosing list should create.
    for (int i = 0; i < 2000; ++i) {
        QDomElement list = built.createElement(QStringLiteral("l"));
        list.setAttribute(QStringLiteral("class"), QStringLiteral("param::doctest::ItemList"));
        parent.appendChild(list);
        parent = list;
    }
    ParamDoc doc(built, 0);
    try {
        doc.applyWhole(&top);
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.severity(), 4);
        // The depth has to be refused with an ordinary exception. A stack overflow could not be
        // caught and would end the whole test process.
        EXPECT_NE(e.message().indexOf(QStringLiteral("nested deeper")), -1);
    }
    // The levels accepted before the limit was reached must be gone as well, down to the first.
    EXPECT_TRUE(top.children().isEmpty());
}
