/*
 * Exercises typed parameter lists: the names they derive from their element class, their refusal
 * of foreign items, lookup by position or name, and loading from a document by position. The
 * fixture holds a root Param under which the lists are built, and IndexedListTest extends it with
 * a ready list of three points and a document to load into them. Tree changes run with a
 * Transaction open, so the fixture opens one of its own to create and to drop root, and the test
 * bodies open theirs first.
 */
#include "param/ChildNotFoundException.h"
#include "param/ContainerTestKit.h"
#include "param/list/IndexedParamListT.h"
#include "param/ParamDoc.h"
#include "param/list/ParamListT.h"
#include "param/list/PolyParamHolder.h"

#include <QDomElement>

#include <gtest/gtest.h>

#include <memory>

namespace zor::param {
namespace {

using testkit::Item;

struct NameCase
{
    QString actual;
    QString expected;
};

// The expected names leave out the enclosing zor namespace and put a space between two closing
// template brackets. A path lists the classes from base to most derived, so an indexed list
// carries its ParamListT step before its own.
TEST(TypedListNamesTest, typeNamesAndPathsFollowTheDemangledClass)
{
    const QString list = QStringLiteral("[QObject][Param][param::ParamList]");
    const NameCase cases[] = {
        {ParamListT<kit::Scan>::staticTypeName(), QStringLiteral("param::ParamListT<kit::Scan>")},
        {ParamListT<kit::Scan>::staticTypePath(), list + QStringLiteral("[param::ParamListT<kit::Scan>]")},
        {ParamListT<LeafT<datatype::Percent>>::staticTypeName(),
         QStringLiteral("param::ParamListT<param::LeafT<datatype::Percent> >")},
        {ParamListT<LeafT<datatype::Percent>>::staticElementTypeName(),
         QStringLiteral("param::LeafT<datatype::Percent>")},
        {IndexedParamListT<session::CursorPos>::staticTypeName(),
         QStringLiteral("param::IndexedParamListT<session::CursorPos>")},
        {IndexedParamListT<session::CursorPos>::staticTypePath(),
         list + QStringLiteral("[param::ParamListT<session::CursorPos>][param::IndexedParamListT<session::CursorPos>]")},
        {PolyParamHolder<kit::Wedge>::staticTypeName(), QStringLiteral("param::PolyParamHolder<kit::Wedge>")},
        {PolyParamHolder<kit::Wedge>::staticTypePath(),
         list + QStringLiteral("[param::ParamListT<kit::Wedge>][param::PolyParamHolder<kit::Wedge>]")},
        {ParamListT<ParamList::ItemSelection>::staticTypeName(),
         QStringLiteral("param::ParamListT<param::ParamList::ItemSelection>")},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

class TypedListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Transaction t;
        root = std::make_unique<Param>(nullptr, QStringLiteral("root"));
    }
    void TearDown() override
    {
        // Root is dropped here and not left to the fixture's destructor, because by then no
        // Transaction would be open.
        Transaction t;
        root.reset();
    }
    std::unique_ptr<Param> root;
};

TEST_F(TypedListTest, foreignItemIsRefusedNamingTheFirstOne)
{
    Transaction t;
    auto* list = new ParamListT<Item>(root.get(), QStringLiteral("items"));
    list->addNamedChild(QStringLiteral("good"));
    // Both strangers can be constructed under the list; the refusal comes at validation. The valid
    // item in front shows that the message names the first foreign child, not simply the first
    // child.
    new Param(list, QStringLiteral("stranger"));
    new Param(list, QStringLiteral("second"));
    QString reason(QLatin1String(""));
    EXPECT_FALSE(list->validateList(false, reason));
    EXPECT_EQ(reason,
              QStringLiteral("object: \"stranger\", of type Param cannot sit in a list of param::testkit::Item"));
    // A default-constructed QString is null. The list is still refused, but no text is written
    // into it.
    QString none;
    EXPECT_FALSE(list->validateList(false, none));
    EXPECT_TRUE(none.isNull());
}

TEST_F(TypedListTest, derivedItemsPassAndPositionErrorsNameTheIndex)
{
    Transaction t;
    auto* scans = new ParamListT<kit::Scan>(root.get(), QStringLiteral("scans"));
    // The item type may be named, or left to the list by passing a null string, which yields a
    // kit::SScan here. Both are subclasses accepted by a list declared for kit::Scan.
    scans->addNewItem(QStringLiteral("kit::LScan"));
    scans->addNewItem(QString());
    QString reason(QLatin1String(""));
    EXPECT_TRUE(scans->validateList(false, reason));
    EXPECT_EQ((*scans)[1u]->typeName(), QStringLiteral("kit::SScan"));
    // Two items exist, so index 2 is the first one past the end.
    try {
        (*scans)[2u];
        FAIL() << "no exception";
    } catch (const ChildNotFoundException& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(".operator[2] out of bounds")));
    }
    EXPECT_THROW((*scans)[QStringLiteral("nobody")], ChildNotFoundException);
}

// An item class whose Param part does not sit at its start.
struct Tag
{
    virtual ~Tag() = default;
    // Reads as 7 through the list only if the element pointer was adjusted to the start of the
    // OffsetItem.
    int tag = 7;
};

// Tag must stay the first base: it pushes the Param part away from the start, so a Param pointer
// and an OffsetItem pointer to one object hold different addresses. A list that merely
// reinterpreted its Param pointers would then fail the test.
class OffsetItem : public Tag, public Param
{
    ZOR_PARAM_TYPE_NAMES(OffsetItem, Param)

public:
    OffsetItem(Param* parent, const QString& name)
        : Param(parent, name)
    {}
};

TEST_F(TypedListTest, itemsAreSeenAsTheirClassWhereverItsParamPartSits)
{
    Transaction t;
    auto* list = new ParamListT<OffsetItem>(root.get(), QStringLiteral("items"));
    auto* a = new OffsetItem(list, QStringLiteral("a"));
    auto* b = new OffsetItem(list, QStringLiteral("b"));
    // Guards the premise of the test; with equal addresses the checks below would pass without any
    // pointer adjustment.
    ASSERT_NE(static_cast<void*>(a), static_cast<void*>(static_cast<Param*>(a)));
    // Each way of reading the children (at, index, last, indexOf, iteration, conversion to QList)
    // has to give the OffsetItem address, in insertion order.
    const auto& items = std::as_const(*list).children();
    EXPECT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0), a);
    EXPECT_EQ(items[1], b);
    EXPECT_EQ(items.last()->tag, 7);
    EXPECT_EQ(items.indexOf(b), 1);
    QList<OffsetItem*> walked;
    for (OffsetItem* item : items)
        walked << item;
    EXPECT_EQ(walked, (QList<OffsetItem*>{a, b}));
    EXPECT_EQ(QList<OffsetItem*>(items), walked);

    new Param(list, QStringLiteral("stranger"));
    QString reason(QLatin1String(""));
    EXPECT_FALSE(list->validateList(false, reason));
    EXPECT_TRUE(reason.startsWith(QStringLiteral("object: \"stranger\""))) << qPrintable(reason);
}

TEST_F(TypedListTest, listOfLeavesHasNoFactory)
{
    Transaction t;
    // Being declared after t, the list is destroyed before it, while the Transaction is still
    // open.
    ParamListT<Leaf> leaves(root.get(), QStringLiteral("leaves"));
    EXPECT_EQ(leaves.elementTypeName(), QStringLiteral("param::Leaf"));
    // The element type name is available even though there is no factory, so code that creates
    // items has to allow for null.
    EXPECT_EQ(leaves.elementFactory(), nullptr);
}

// Three points whose "x" values tell which element reached them.
class IndexedListTest : public TypedListTest
{
protected:
    IndexedParamListT<session::CursorPos>* makePoints()
    {
        auto* points = new IndexedParamListT<session::CursorPos>(root.get(), QStringLiteral("point"));
        for (const char* n : {"p0", "p1", "p2"})
            points->addNamedChild(QString::fromLatin1(n));
        return points;
    }
    // The tags zz0, zz1 and so on match no item name, which leaves position as the only link
    // between element and item. The x values are 10, 20, 30 and so on, so a value tells which
    // element was applied.
    static ParamDoc document(int elements)
    {
        QString xml = QStringLiteral("<point>");
        for (int i = 0; i < elements; ++i)
            xml += QStringLiteral("<zz%1><x leafValue=\"%2\"/></zz%1>").arg(i).arg(10 * (i + 1));
        xml += QStringLiteral("</point>");
        ParamDoc doc;
        doc.fromByteArray(xml.toUtf8());
        return doc;
    }
};

TEST_F(IndexedListTest, loadingMatchesElementsByPosition)
{
    struct Case
    {
        int elements;
        QStringList names;
    };
    // Starting from p0, p1 and p2, three elements keep all the items, two drop p2 from the end,
    // and none empties the list.
    const Case cases[] = {
        {3, {QStringLiteral("p0"), QStringLiteral("p1"), QStringLiteral("p2")}},
        {2, {QStringLiteral("p0"), QStringLiteral("p1")}},
        {0, {}},
    };
    for (const Case& c : cases) {
        Transaction t;
        auto* points = makePoints();
        document(c.elements).applyTo(points);
        QStringList names;
        for (const Param* p : points->children())
            names << p->objectName();
        EXPECT_EQ(names, c.names) << c.elements;
        // With two elements p0 must read 10 and p1 must read 20.
        for (int i = 0; i < names.size(); ++i)
            EXPECT_EQ(int((*points)[unsigned(i)]->x.get()), 10 * (i + 1));
        EXPECT_TRUE(t.validateAndCommitOrCancel());
        // Makes room for the next round, which builds another list named point under the same
        // root.
        delete points;
    }
}

// The first three elements reuse p0 to p2. The fourth, with x at 40, makes a new item whose name
// starts with the class name, its colons replaced by an underscore, and not with the element's
// tag.
TEST_F(IndexedListTest, surplusElementsAddItemsWithGeneratedNames)
{
    Transaction t;
    auto* points = makePoints();
    document(4).applyTo(points);
    ASSERT_EQ(points->children().size(), 4);
    EXPECT_EQ(points->children().at(2)->objectName(), QStringLiteral("p2"));
    EXPECT_TRUE(points->last()->objectName().startsWith(QStringLiteral("session_CursorPos")));
    EXPECT_EQ(int(points->last()->x.get()), 40);
}

// The position of the last item is the unsigned size minus one. For an empty list that wraps to
// 4294967295, which the bounds check rejects and the message shows.
TEST_F(IndexedListTest, lastOnEmptyListWraps)
{
    Transaction t;
    IndexedParamListT<session::CursorPos> points(root.get(), QStringLiteral("point"));
    try {
        points.last();
        FAIL() << "no exception";
    } catch (const ChildNotFoundException& e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(".operator[4294967295] out of bounds")));
    }
}

} // namespace
} // namespace zor::param
