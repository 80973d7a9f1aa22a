// The tree of parameters: construction, attachment, destruction, lookup and paths.
#include "param/ChildNotFoundException.h"
#include "param/Param.h"
#include "param/ParamList.h"
#include "param/System.h"
#include "param/TestParams.h"
#include "param/Transaction.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zor::param;
using zor::param::testkit::Journal;

namespace {

// Builds trees under one guard held for the whole test.
class TreeTest : public ::testing::Test
{
protected:
    // As a fixture member it is constructed before the test body and destroyed after the body's
    // locals. The parameters a test puts on the stack are therefore both built and torn down
    // inside this transaction.
    Transaction guard;
};

// Records the tree events it receives and its own destruction.
class HookParam : public Param
{
public:
    // The Param constructor already attaches to the parent, before journal is set here. That is
    // harmless because the hook it triggers runs on the parent, whose own journal is set by then.
    HookParam(Param* parent, const QString& name, Journal* journal)
        : Param(parent, name)
        , journal(journal)
    {}
    // Runs before the Param destructor, which deletes the children, so a parent's entry comes
    // ahead of those of its children.
    ~HookParam() override { journal->entries << QStringLiteral("deleted:") + objectName(); }
    void childAdded(Param* child) override
    {
        // The size after the @ shows whether the list had already changed when the hook ran: a
        // first child gives 1, where a hook called too early would give 0.
        journal->entries << QStringLiteral("added:%1@%2").arg(child->objectName()).arg(children().size());
    }
    void childRemoved(Param* child) override
    {
        journal->entries << QStringLiteral("removed:%1@%2").arg(child->objectName()).arg(children().size());
    }
    // Not owned. It has to outlive the parameter because the destructor writes to it, so tests
    // declare the journal before any HookParam.
    Journal* journal;
};

} // namespace

TEST_F(TreeTest, nullNameBecomesUnnamedObjectAndEmptyNameStaysEmpty)
{
    // A null QString and an empty one are different inputs: only the null one is replaced by the
    // placeholder name.
    Param unnamed(nullptr, QString());
    Param empty(nullptr, QStringLiteral(""));
    EXPECT_EQ(unnamed.objectName(), QStringLiteral("un-named_object"));
    EXPECT_TRUE(empty.objectName().isEmpty());
}

TEST_F(TreeTest, childrenAreOwnedThroughTheParamTreeNotQtsObjectTree)
{
    Param root(nullptr, QStringLiteral("root"));
    auto* child = new Param(&root, QStringLiteral("child"));
    // Qt's own parent stays null, so QObject's child deletion plays no part. The heap child is
    // deleted by the destruction of root through its list of children.
    EXPECT_EQ(child->QObject::parent(), nullptr);
    EXPECT_EQ(child->parentParam(), &root);
    EXPECT_EQ(root.children(), QList<Param*>{child});
    // Building a tree is not a change of value: even inside the open transaction nothing is marked
    // as affected.
    EXPECT_FALSE(child->isAffected());
    EXPECT_FALSE(Transaction::hasAffected());
}

TEST_F(TreeTest, moveBetweenParentsDetachesThenAttachesWithHooksAfterTheListChanged)
{
    Journal journal;
    HookParam first(nullptr, QStringLiteral("first"), &journal);
    HookParam second(nullptr, QStringLiteral("second"), &journal);
    Param child(&first, QStringLiteral("child"));
    child.setParentParam(&second);
    child.setParentParam(&second); // same parent: nothing
    // The constructor gives added@1 on first, and the move gives removed@0 on first, then added@1
    // on second. A fourth entry would mean that setting the same parent again had detached and
    // attached the child.
    EXPECT_EQ(journal.entries, (QStringList{QStringLiteral("added:child@1"), QStringLiteral("removed:child@0"),
                                            QStringLiteral("added:child@1")}));
    EXPECT_TRUE(first.children().isEmpty());
    EXPECT_EQ(child.parentParam(), &second);
    child.detachFromParent();
    EXPECT_EQ(child.parentParam(), nullptr);
    EXPECT_TRUE(second.children().isEmpty());
}

TEST_F(TreeTest, destructionDeletesChildrenLastFirstThenDetachesFromItsParent)
{
    Journal journal;
    HookParam top(nullptr, QStringLiteral("top"), &journal);
    auto* middle = new HookParam(&top, QStringLiteral("middle"), &journal);
    new HookParam(middle, QStringLiteral("a"), &journal);
    new HookParam(middle, QStringLiteral("b"), &journal);
    new HookParam(middle, QStringLiteral("c"), &journal);
    // Drops the four "added" entries from the construction, so that only the destruction is
    // compared.
    journal.entries.clear();
    // The HookParam destructor logs middle, then the Param destructor deletes c, b and a. By then
    // virtual calls on middle reach only Param's hooks, so their removals leave no entry. Its
    // detachment from top comes last, while its QObject part is still alive, which is why the hook
    // can still read its name.
    delete middle;
    // The dying middle only has the base hooks left; its own parent still hears of the removal.
    EXPECT_EQ(journal.entries,
              (QStringList{QStringLiteral("deleted:middle"), QStringLiteral("deleted:c"), QStringLiteral("deleted:b"),
                           QStringLiteral("deleted:a"), QStringLiteral("removed:middle@0")}));
    EXPECT_TRUE(top.children().isEmpty());
}

TEST_F(TreeTest, rootDepthAndAncestry)
{
    Param root(nullptr, QStringLiteral("root"));
    Param a(&root, QStringLiteral("a"));
    Param b(&a, QStringLiteral("b"));
    EXPECT_EQ(b.root(), &root);
    EXPECT_EQ(root.root(), &root);
    EXPECT_EQ(b.depth(), 2u);
    // The argument is a starting value added to the depth: b is two levels below the root, so 10
    // gives 12.
    EXPECT_EQ(b.depth(10), 12u);
    EXPECT_TRUE(b.isSelfOrDescendantOf(&b));
    EXPECT_TRUE(b.isSelfOrDescendantOf(&root));
    EXPECT_FALSE(a.isSelfOrDescendantOf(&b));
    // A parameter counts as its own descendant, but null is accepted as an argument and is
    // nobody's ancestor.
    EXPECT_FALSE(a.isSelfOrDescendantOf(nullptr));
}

TEST_F(TreeTest, moveChildToEndMovesADirectChildOnly)
{
    Param root(nullptr, QStringLiteral("root"));
    Param a(&root, QStringLiteral("a"));
    Param b(&root, QStringLiteral("b"));
    Param grandchild(&a, QStringLiteral("g"));
    root.moveChildToEnd(a);
    EXPECT_EQ(root.children(), (QList<Param*>{&b, &a}));
    try {
        root.moveChildToEnd(grandchild);
        // FAIL records the failure and returns from the test. It does not throw, so the catch
        // below cannot swallow it.
        FAIL() << "a grandchild was moved";
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.severity(), 5);
        EXPECT_TRUE(e.message().startsWith(QStringLiteral(
            "void zor::param::Param::moveChildToEnd(const zor::param::Param&) param \"/a/g\" is not a direct child "
            "of \"this\" ()\n")))
            << e.message().toStdString();
    }
    // The refused move left the order as the first move had made it.
    EXPECT_EQ(root.children(), (QList<Param*>{&b, &a}));
}

// ---------------------------------------------------------------------------------------------------------------
// Paths

TEST_F(TreeTest, pathsStartBelowTheRoot)
{
    Param root(nullptr, QStringLiteral("System"));
    Param dev(&root, QStringLiteral("dev"));
    Param local(&dev, QStringLiteral("local"));
    // The root's own name is never part of a path, so the root itself has the empty path and its
    // children start with a slash.
    EXPECT_EQ(root.path(), QString());
    EXPECT_EQ(dev.path(), QStringLiteral("/dev"));
    EXPECT_EQ(local.path(), QStringLiteral("/dev/local"));
}

TEST_F(TreeTest, relativePathClimbsAtMostFourLevels)
{
    Param root(nullptr, QStringLiteral("root"));
    Param a(&root, QStringLiteral("a"));
    Param b(&a, QStringLiteral("b"));
    Param c(&b, QStringLiteral("c"));
    Param d(&c, QStringLiteral("d"));
    Param e(&d, QStringLiteral("e"));
    Param target(&root, QStringLiteral("t"));
    Param sibling(&a, QStringLiteral("s"));

    struct Case
    {
        const Param* to;
        const Param* from;
        QString expected;
    };
    // Each step up adds "../", and an ancestor keeps the trailing slash: from c to a is two steps,
    // "../../". Going down from the common ancestor adds names, as in "b/c". From d to t takes
    // four steps up to the root and is still relative. From e it would take five, so the absolute
    // path "/t" comes back instead.
    const Case cases[] = {
        {&c, &c, QString()},
        {&a, &c, QStringLiteral("../../")},
        {&sibling, &b, QStringLiteral("../s")},
        {&c, &a, QStringLiteral("b/c")},
        {&target, &c, QStringLiteral("../../../t")},
        {&target, &d, QStringLiteral("../../../../t")},
        {&target, &e, QStringLiteral("/t")},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.to->relativePath(k.from), k.expected) << k.from->path().toStdString();
}

TEST(ParamNamesTest, validNamesAndPaths)
{
    struct Case
    {
        QString text;
        bool name;
        bool path;
    };
    // A path is checked component by component, and empty components are allowed: "" and doubled
    // or trailing slashes pass, although "" is no name. One bad component spoils the whole path,
    // as in "/prefs/9". The last row guards against a pattern ending in $, which would accept a
    // final newline.
    const Case cases[] = {
        {QStringLiteral("abc"), true, true},
        {QStringLiteral("_a:b-c.d9"), true, true},
        {QStringLiteral("9abc"), false, false},
        {QStringLiteral("-a"), false, false},
        {QStringLiteral("a b"), false, false},
        {QStringLiteral(""), false, true},
        {QStringLiteral("/prefs//unitSystem/"), false, true},
        {QStringLiteral("/prefs/9"), false, false},
        {QStringLiteral("Abc\n"), false, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Param::isValidName(k.text), k.name) << k.text.toStdString();
        EXPECT_EQ(Param::isValidPath(k.text), k.path) << k.text.toStdString();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Lookup by name and its cache

TEST_F(TreeTest, missingChildRaisesWithPathAndName)
{
    Param root(nullptr, QStringLiteral("root"));
    Param files(&root, QStringLiteral("files"));
    try {
        files[QStringLiteral("dev")];
        FAIL() << "no exception";
    } catch (const ChildNotFoundException& e) {
        EXPECT_EQ(e.severity(), 2);
        EXPECT_EQ(e.message(), QStringLiteral("/files.operator[\"dev\"] item not found"));
        // The exception carries the parent and the requested name separately, so a handler need
        // not parse the message.
        EXPECT_EQ(e.parent(), &files);
        EXPECT_EQ(e.childName(), QStringLiteral("dev"));
    }
}

TEST_F(TreeTest, rememberedMissIsNotScannedAgainUntilAChildOfThatNameAttaches)
{
    Param root(nullptr, QStringLiteral("root"));
    Param other(&root, QStringLiteral("other"));
    EXPECT_THROW(root[QStringLiteral("x")], ChildNotFoundException);
    // A rename is not followed by the cache: a scan would find it, the remembered miss does not.
    other.setObjectName(QStringLiteral("x"));
    EXPECT_THROW(root[QStringLiteral("x")], ChildNotFoundException);
    // Attaching a child called "x" discards the remembered miss, so the next lookup scans again.
    // The scan goes in list order and meets the renamed one first.
    Param x(&root, QStringLiteral("x"));
    EXPECT_EQ(root[QStringLiteral("x")], &other); // the first child of that name
}

TEST_F(TreeTest, detachedOrDeletedChildIsNoLongerFound)
{
    Param root(nullptr, QStringLiteral("root"));
    auto* a = new Param(&root, QStringLiteral("a"));
    Param b(&root, QStringLiteral("b"));
    // These two lookups put both children into the cache. Deleting or detaching must then drop the
    // entries, or the lookup of "a" would return a dangling pointer.
    EXPECT_EQ(root[QStringLiteral("a")], a);
    EXPECT_EQ(root[QStringLiteral("b")], &b);
    delete a;
    EXPECT_THROW(root[QStringLiteral("a")], ChildNotFoundException);
    b.detachFromParent();
    EXPECT_THROW(root[QStringLiteral("b")], ChildNotFoundException);
}

TEST_F(TreeTest, cacheKeepsTheHundredMostRecentlyUsedNames)
{
    Param root(nullptr, QStringLiteral("root"));
    Param child(&root, QStringLiteral("a"));
    EXPECT_EQ(root[QStringLiteral("a")], &child);
    // From now on only the cached entry can answer "a".
    child.setObjectName(QStringLiteral("renamed"));
    // Runs on across the calls, so each lookup uses a name not asked for before: n0 to n98, n99 to
    // n197, then n198 to n297. Misses take up places in the cache just as hits do.
    int n = 0;
    auto lookUpOthers = [&](int count) {
        for (int i = 0; i < count; ++i, ++n)
            EXPECT_THROW(root[QStringLiteral("n%1").arg(n)], ChildNotFoundException);
    };
    // 99 misses and "a" make exactly 100 entries, so nothing is evicted yet.
    lookUpOthers(99);
    EXPECT_EQ(root[QStringLiteral("a")], &child); // still there, and now the most recent
    // The hit above moved "a" to the front, so another 99 names push out older misses and not "a".
    // If a hit did not refresh the entry, it would be gone here.
    lookUpOthers(99);
    EXPECT_EQ(root[QStringLiteral("a")], &child);
    // One name more than before: 100 newer entries fill the cache. "a" falls out, and the new scan
    // fails because the child is now called "renamed".
    lookUpOthers(100);
    EXPECT_THROW(root[QStringLiteral("a")], ChildNotFoundException); // evicted, scanned again
}

TEST_F(TreeTest, findChildLooksAtItsOwnChildrenBeforeDescending)
{
    Param root(nullptr, QStringLiteral("root"));
    Param a(&root, QStringLiteral("a"));
    Param c(&a, QStringLiteral("c"));
    Param deep(&c, QStringLiteral("x"));
    Param b(&root, QStringLiteral("b"));
    Param shallow(&b, QStringLiteral("x"));
    EXPECT_EQ(root.findChild(QStringLiteral("x"), 0), nullptr);
    // The number is how many levels below its own children the search may go: 0 stays with a and
    // b, 1 adds c and the x under b.
    EXPECT_EQ(root.findChild(QStringLiteral("x"), 1), &shallow);
    // -1 sets no limit. The search finishes the whole branch of a before it turns to b, so the
    // deeper x wins over the one nearer the root.
    EXPECT_EQ(root.findChild(QStringLiteral("x"), -1), &deep);
    EXPECT_EQ(root.findChild(QStringLiteral("b"), 0), &b);
}

TEST_F(TreeTest, nearestFindsSiblingsThenAncestorsAndRaisesAtTheRoot)
{
    Param root(nullptr, QStringLiteral("System"));
    Param scan(&root, QStringLiteral("scan"));
    Param velocity(&root, QStringLiteral("velocity"));
    Param gate(&scan, QStringLiteral("gate"));
    Param start(&gate, QStringLiteral("start"));
    Param width(&gate, QStringLiteral("width"));
    EXPECT_EQ(start.nearest(QStringLiteral("width")), &width);
    // The search looks among the children of each parent in turn: gate's, then scan's, then the
    // root's, where scan itself is found. The starting parameter is among the first of these, so
    // it can find itself.
    EXPECT_EQ(start.nearest(QStringLiteral("scan")), &scan);
    EXPECT_EQ(start.nearest(QStringLiteral("velocity")), &velocity);
    EXPECT_EQ(start.nearest(QStringLiteral("start")), &start);
    try {
        start.nearest(QStringLiteral("nowhere"));
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.severity(), 3);
        // The message begins with a dot because the path of the root is empty.
        EXPECT_EQ(e.message(), QStringLiteral(".parent<>() System has no parent"));
    }
    // Fails although scan is a child of root: the search starts at the parent, and the root has
    // none.
    EXPECT_THROW(root.nearest(QStringLiteral("scan")), zor::Exception);
}

TEST_F(TreeTest, typedNearestAndParent)
{
    Param root(nullptr, QStringLiteral("System"));
    ParamList list(&root, QStringLiteral("list"));
    Param item(&list, QStringLiteral("item"));
    Param plain(&root, QStringLiteral("plain"));
    EXPECT_EQ(item.nearest<ParamList>(QStringLiteral("list")), &list);
    EXPECT_EQ(item.parent<ParamList>(), &list);
    try {
        // The name is matched first and the type checked afterwards. A match of the wrong type
        // ends in the cast error; climbing further would have raised the "has no parent" error
        // instead.
        item.nearest<ParamList>(QStringLiteral("plain"));
        FAIL() << "no exception";
    } catch (const Param::BadCastExceptionT<ParamList>& e) {
        EXPECT_EQ(e.severity(), 5);
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("/list/item.nearest<param::ParamList>(\"plain\") found \"/plain\", but plain, can't be "
                           "casted as a param::ParamList\nBacktrace:\n")))
            << e.message().toStdString();
    }
    try {
        root.parent<Param>();
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.severity(), 3);
        EXPECT_EQ(e.message(), QStringLiteral(".parent<>() System has no parent"));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Path resolution

TEST_F(TreeTest, resolvePathComponents)
{
    Param n(nullptr, QStringLiteral("n"));
    Param alpha(&n, QStringLiteral("alpha"));
    Param gamma(&n, QStringLiteral("gamma"));
    Param valueUi(&gamma, QStringLiteral("value_ui"));
    Param gaSub(&gamma, QStringLiteral("ga_sub"));

    struct Case
    {
        QStringList components;
        Param* expected;
    };
    // No components means the start itself. "#" takes a zero-based index, so "#1" is gamma, while
    // an index that is too high, negative or not a number gives null. "~" takes a pattern: "^ga"
    // finds gamma under n and ga_sub under gamma. "@" stays on n, which has no value_ui child, but
    // under gamma it leads to value_ui whatever text follows. "." stops the walk, so the "alpha"
    // after it is not followed. An empty or unknown name gives null, not an exception.
    const Case cases[] = {
        {{}, &n},
        {{QStringLiteral("#1")}, &gamma},
        {{QStringLiteral("#2")}, nullptr},
        {{QStringLiteral("#x")}, nullptr},
        {{QStringLiteral("#-1")}, nullptr},
        {{QStringLiteral("~^ga")}, &gamma},
        {{QStringLiteral("gamma"), QStringLiteral("~^ga")}, &gaSub},
        {{QStringLiteral("~^zz")}, nullptr},
        {{QStringLiteral("@")}, &n},
        {{QStringLiteral("@"), QStringLiteral("alpha")}, &alpha},
        {{QStringLiteral("gamma"), QStringLiteral("@whatever")}, &valueUi},
        {{QStringLiteral("."), QStringLiteral("alpha")}, &n},
        {{QStringLiteral("alpha"), QStringLiteral(".")}, &alpha},
        {{QStringLiteral("gamma"), QString()}, nullptr},
        {{QStringLiteral("missing")}, nullptr},
        {{QStringLiteral("gamma"), QStringLiteral("ga_sub")}, &gaSub},
    };
    for (const Case& k : cases) {
        // resolvePath removes what it uses from the list it is given, so it gets a copy and the
        // case keeps its components for the failure message.
        QStringList components = k.components;
        EXPECT_EQ(n.resolvePath(components), k.expected) << k.components.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(TreeTest, resolvePathConsumesComponentsFromTheFront)
{
    Param n(nullptr, QStringLiteral("n"));
    Param alpha(&n, QStringLiteral("alpha"));
    QStringList components{QStringLiteral("alpha"), QStringLiteral("."), QStringLiteral("rest")};
    EXPECT_EQ(n.resolvePath(components), &alpha);
    // The "." is used up as well as ending the walk. What follows it is left in the list for the
    // caller.
    EXPECT_EQ(components, QStringList{QStringLiteral("rest")});
}

namespace {

// The process root with "dev" and "prefs/unitSystem".
class FindByPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The root is created before the guard, which covers only the building of the tree. The
        // tests themselves then run with no transaction open.
        System::create();
        Transaction guard;
        dev = new Param(System::instance(), QStringLiteral("dev"));
        prefs = new Param(System::instance(), QStringLiteral("prefs"));
        unitSystem = new Param(prefs, QStringLiteral("unitSystem"));
    }
    void TearDown() override
    {
        Transaction guard;
        // Takes dev, prefs and unitSystem with it. Tests that assert there is no root rely on this
        // one not being left behind in the process.
        delete System::instance();
    }
    // These three are owned by the tree and dangle once TearDown has run.
    Param* dev = nullptr;
    Param* prefs = nullptr;
    Param* unitSystem = nullptr;
};

} // namespace

TEST_F(FindByPathTest, absoluteAndRelativeFormsNameTheSameParameter)
{
    EXPECT_EQ(Param::findByPath(QStringLiteral("/prefs/unitSystem")), unitSystem);
    EXPECT_EQ(Param::findByPath(QStringLiteral("prefs/unitSystem")), unitSystem);
    // Empty components are skipped, so doubled and trailing slashes make no difference, and a path
    // made only of them names the root.
    EXPECT_EQ(Param::findByPath(QStringLiteral("//prefs//unitSystem/")), unitSystem);
    EXPECT_EQ(Param::findByPath(QStringLiteral("")), System::instance());
    EXPECT_EQ(Param::findByPath(QStringLiteral("/")), System::instance());
    // A missing parameter gives null here, where the index operator on a parent throws.
    EXPECT_EQ(Param::findByPath(QStringLiteral("/prefs/nothing")), nullptr);
    // Index 0 is dev because SetUp attaches it first.
    EXPECT_EQ(Param::findByPath(QStringLiteral("/#0")), dev);
    EXPECT_EQ(unitSystem->path(), QStringLiteral("/prefs/unitSystem"));
}

TEST(FindByPathWithoutRootTest, answersNull)
{
    // Holds only if every earlier test in the process deleted its root, so the test stops here
    // rather than go on with a wrong premise.
    ASSERT_FALSE(System::exists());
    EXPECT_EQ(Param::findByPath(QStringLiteral("/prefs")), nullptr);
    // An empty path names the root when there is one, so without a root it too has to give null.
    EXPECT_EQ(Param::findByPath(QString()), nullptr);
}
