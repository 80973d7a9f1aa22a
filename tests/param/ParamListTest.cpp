// The list of items: generated names, death row, quantities, replacement and loading by position.
#include "param/ParamList.h"

#include "param/ChildNotFoundException.h"
#include "param/DocTestParams.h"
#include "param/FactoryT.h"
#include "param/OutputTestKit.h"
#include "param/TestParams.h"
#include "param/Transaction.h"

#include <QPointer>
#include <QRegularExpression>

#include <memory>

#include <gtest/gtest.h>

using namespace zor::param;
using namespace zor::param::doctest;

namespace {

// A plain list whose element type name has a namespace, as the configuration's lists have.
class ScanList : public ParamList
{
public:
    ScanList(Param* parent, const QString& name, unsigned minQty = 0)
        : ParamList(parent, name, minQty)
    {}
    QString elementTypeName() const override { return QStringLiteral("config::Scan"); }
    QString defaultItemTypeName() const override { return Param::staticTypeName(); }
};

quint64 counterOf(const QString& name, const QString& base)
{
    EXPECT_TRUE(name.startsWith(base)) << name.toStdString();
    return name.mid(base.size()).toULongLong();
}

// A committed list holding three items "first", "second" and "third".
class CommittedListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Transaction guard;
        for (const char* name : {"first", "second", "third"})
            items << list.addNamedChild(QLatin1String(name));
    }
    Param root{nullptr, QStringLiteral("root")};
    ItemList list{&root, QStringLiteral("items")};
    QList<Param*> items;
};

} // namespace

TEST(ParamListNamesTest, generatedNamesReplaceColonsAndCountWithAtLeastThreeDigits)
{
    Param root(nullptr, QStringLiteral("root"));
    ParamList* plain = nullptr;
    {
        Transaction guard;
        plain = new ParamList(&root, QStringLiteral("plain"), 2);
    }
    ASSERT_EQ(plain->children().size(), 2) << "a list with minQty 2 holds two generated items at once";
    const QRegularExpression plainForm(QStringLiteral("\\AParam\\d{3,}\\z"));
    for (const Param* item : plain->children())
        EXPECT_TRUE(plainForm.match(item->objectName()).hasMatch()) << item->objectName().toStdString();

    ScanList scans(&root, QStringLiteral("scans"));
    Transaction guard;
    scans.setQty(2);
    const QRegularExpression form(QStringLiteral("\\Aconfig_Scan\\d{3,}\\z"));
    for (const Param* item : scans.children())
        EXPECT_TRUE(form.match(item->objectName()).hasMatch()) << item->objectName().toStdString();
    Transaction::cancel();
}

TEST(ParamListNamesTest, everyListDrawsFromOneCounterAndTakenNamesAreSkipped)
{
    Param root(nullptr, QStringLiteral("root"));
    ParamList one(&root, QStringLiteral("one"));
    ParamList two(&root, QStringLiteral("two"));
    Transaction guard;
    const quint64 a = counterOf(one.uniqueItemName(QStringLiteral("n::m")), QStringLiteral("n_m"));
    const quint64 b = counterOf(two.uniqueItemName(QStringLiteral("n::m")), QStringLiteral("n_m"));
    EXPECT_EQ(b, a + 1) << "the other list takes the next number";
    // The next candidate is taken in list one: it is skipped, and its number is used up.
    one.addNamedChild(QStringLiteral("n_m%1").arg(b + 1, 3, 10, QLatin1Char('0')));
    const quint64 c = counterOf(one.uniqueItemName(QStringLiteral("n::m")), QStringLiteral("n_m"));
    EXPECT_EQ(c, b + 2);
    Transaction::cancel();
}

TEST(ParamListNamesTest, listFactoryMakesListsWithoutQuantityLimits)
{
    Transaction guard;
    std::unique_ptr<Param> made(
        FactoryT<ParamList>::instance().newInstance(nullptr, QStringLiteral("l"), QStringLiteral("param::ParamList")));
    const ParamList* list = dynamic_cast<const ParamList*>(made.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->minQty(), 0u);
    EXPECT_EQ(list->maxQty(), 4294967295u);
    EXPECT_TRUE(list->children().isEmpty());
    Transaction::cancel();
}

TEST_F(CommittedListTest, cancelRestoresRemovedItemAtItsPosition)
{
    QPointer<Param> second = items.at(1);
    {
        Transaction guard;
        list.removeChild(second);
        EXPECT_EQ(namesOf(list), (QStringList{QStringLiteral("first"), QStringLiteral("third")}));
        ASSERT_FALSE(second.isNull()) << "alive on death row";
        EXPECT_TRUE(second->isOnDeathRow());
        Transaction::cancel();
    }
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(list.children(), items) << "the same objects in the same order";
    EXPECT_FALSE(second->isOnDeathRow());
}

TEST_F(CommittedListTest, commitDeletesRemovedItem)
{
    QPointer<Param> second = items.at(1);
    {
        Transaction guard;
        list.removeChild(second);
    }
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(namesOf(list), (QStringList{QStringLiteral("first"), QStringLiteral("third")}));
    EXPECT_EQ(list.preTransactionChildren(), list.children());
}

TEST_F(CommittedListTest, itemAddedAndRemovedInOneTransactionIsDeletedAtOnce)
{
    Transaction guard;
    QPointer<Param> added = list.addNamedChild(QStringLiteral("fourth"));
    list.removeChild(added);
    EXPECT_TRUE(added.isNull());
    Transaction::cancel();
    EXPECT_EQ(list.children(), items);
}

TEST_F(CommittedListTest, cancelDeletesCreatedItemsAndUndoesReordering)
{
    QPointer<Param> added;
    {
        Transaction guard;
        added = list.addNewItem();
        list.beginModifyChildren();
        std::reverse(list.children().begin(), list.children().end());
        list.endModifyChildren();
        Transaction::cancel();
    }
    EXPECT_TRUE(added.isNull());
    EXPECT_EQ(list.children(), items);
}

TEST_F(CommittedListTest, removingAParameterThatIsNoItemChangesNothing)
{
    Param stranger(nullptr, QStringLiteral("stranger"));
    Transaction guard;
    try {
        list.removeChild(&stranger);
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        EXPECT_NE(e.message().indexOf(QStringLiteral("/items.removeChild(stranger) child not found")), -1)
            << e.message().toStdString();
    }
    EXPECT_FALSE(stranger.isOnDeathRow());
    EXPECT_EQ(list.children(), items);
}

// Removed together, the items tell the list's dependents once; cancelled, they all come back in place, and one
// made in the same transaction goes at once.
TEST_F(CommittedListTest, itemsRemovedTogetherNotifyTheListsDependentsOnceAndComeBackOnCancel)
{
    outputtest::NotifiedCounter follower(&root, QStringLiteral("follower"));
    {
        Transaction guard;
        follower.addDependency(&list);
    }
    QPointer<Param> first = items.at(0);
    QPointer<Param> third = items.at(2);
    {
        Transaction guard;
        QPointer<Param> added = list.addNamedChild(QStringLiteral("fourth"));
        const int before = follower.count;
        list.removeChildren({first, third, added, third});
        EXPECT_EQ(follower.count, before + 1);
        EXPECT_EQ(namesOf(list), QStringList{QStringLiteral("second")});
        EXPECT_TRUE(added.isNull());
        ASSERT_FALSE(first.isNull());
        EXPECT_TRUE(first->isOnDeathRow());
        Transaction::cancel();
    }
    EXPECT_EQ(list.children(), items);
    {
        Transaction guard;
        list.removeChildren({first, third});
    }
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(third.isNull());
    EXPECT_EQ(namesOf(list), QStringList{QStringLiteral("second")});
}

TEST_F(CommittedListTest, removingTogetherWithAParameterThatIsNoItemChangesNothing)
{
    Param stranger(nullptr, QStringLiteral("stranger"));
    Transaction guard;
    try {
        list.removeChildren({items.at(0), &stranger});
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        EXPECT_NE(e.message().indexOf(QStringLiteral("/items.removeChildren: stranger is not an item")), -1)
            << e.message().toStdString();
    }
    EXPECT_FALSE(items.at(0)->isOnDeathRow());
    EXPECT_EQ(list.children(), items);
}

TEST(ParamListQuantityTest, countBelowMinimumIsRefusedWithTheRangeTextAndRolledBack)
{
    Param root(nullptr, QStringLiteral("root"));
    ParamList* list = nullptr;
    {
        Transaction guard;
        list = new ParamList(&root, QStringLiteral("items"), 1);
    }
    const QList<Param*> before = list->children();
    {
        Transaction guard;
        list->setQty(0);
        QString reason(QLatin1String(""));
        EXPECT_FALSE(Transaction::Validate(reason));
        EXPECT_EQ(reason, QStringLiteral("items (List of Params): Item quantity in list (0) out of range "
                                         "(min:1 max:4294967295)."));
        QString none;
        EXPECT_FALSE(list->validateList(false, none));
        EXPECT_TRUE(none.isNull()) << "a null reason stays null";
        Transaction::cancel();
    }
    EXPECT_EQ(list->children(), before);
}

TEST(ParamListQuantityTest, countAboveMaximumIsRefusedBeforeAnyItemIsCreated)
{
    ItemList list(nullptr, QStringLiteral("items"), 0, 4);
    Transaction guard;
    try {
        list.setQty(3000000000u);
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        EXPECT_EQ(e.severity(), 4);
        EXPECT_NE(e.message().indexOf(QStringLiteral("Item quantity in list (3000000000) out of range (min:0 max:4)")),
                  -1);
    }
    EXPECT_TRUE(list.children().isEmpty());
    EXPECT_TRUE(list.setQty(4));
    EXPECT_EQ(list.children().size(), 4);
    Transaction::cancel();
}

TEST(ParamListQuantityTest, tooManyElementsAreRefusedBeforeAnyItemIsCreated)
{
    ItemList list(nullptr, QStringLiteral("items"), 0, 2);
    QDomDocument doc;
    QDomElement top = doc.createElement(QStringLiteral("items"));
    for (int i = 0; i < 3; ++i)
        top.appendChild(doc.createElement(QStringLiteral("i%1").arg(i)));
    Transaction guard;
    EXPECT_THROW(list.fromElement(top), zor::Exception);
    EXPECT_THROW(list.applyElementToItems(top), zor::Exception);
    EXPECT_TRUE(list.children().isEmpty());
    Transaction::cancel();
}

TEST(ParamListQuantityTest, operatorIndexOutOfBoundsNamesTheIndex)
{
    ParamList list(nullptr, QStringLiteral("items"));
    Transaction guard;
    list.addNamedChild(QStringLiteral("only"));
    EXPECT_EQ(list[0u]->objectName(), QStringLiteral("only"));
    try {
        list[1u];
        FAIL() << "no exception";
    } catch (const ChildNotFoundException& e) {
        EXPECT_EQ(e.message(), QStringLiteral(".operator[1] out of bounds"));
    }
    EXPECT_TRUE(list.hasChild(QStringLiteral("only")));
    EXPECT_FALSE(list.hasChild(QStringLiteral("other")));
    Transaction::cancel();
}

TEST_F(CommittedListTest, sortingAnOrderedListStampsNothingButMarksAffected)
{
    Transaction guard;
    list.sortChildren();
    const quint64 stamp = list.lastModified(false, false);
    list.sortChildren();
    EXPECT_EQ(list.lastModified(false, false), stamp);
    EXPECT_EQ(namesOf(list), (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
    EXPECT_TRUE(list.isAffected());
    Transaction::cancel();
}

TEST_F(CommittedListTest, replaceChildKeepsThePositionAndTheSharedValues)
{
    Param* second = items.at(1);
    {
        Transaction guard;
        static_cast<TextLeaf*>(second->findChild(QStringLiteral("a")))->fromString(QStringLiteral("kept"));
    }
    QPointer<Param> old = second;
    Param* replacement = nullptr;
    {
        Transaction guard;
        replacement = list.replaceChild(second, OtherItem::staticTypeName());
    }
    EXPECT_TRUE(old.isNull());
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->typeName(), OtherItem::staticTypeName());
    EXPECT_EQ(list.children().indexOf(replacement), 1);
    EXPECT_EQ(static_cast<TextLeaf*>(replacement->findChild(QStringLiteral("a")))->text, QStringLiteral("kept"));
}

TEST_F(CommittedListTest, replaceChildCarriesDependentsOutsideTheItemOver)
{
    Param outside(nullptr, QStringLiteral("outside"));
    Param* second = items.at(1);
    Param* leaf = second->findChild(QStringLiteral("a"));
    Param* sibling = second->findChild(QStringLiteral("b"));
    Param* replacement = nullptr;
    {
        Transaction guard;
        outside.addDependency(leaf);
        sibling->addDependency(leaf); // inside the branch: rebuilt with it, not carried
        replacement = list.replaceChild(second, OtherItem::staticTypeName());
    }
    Param* newLeaf = replacement->findChild(QStringLiteral("a"));
    EXPECT_EQ(outside.dependencies(), QSet<Param*>{newLeaf});
    EXPECT_EQ(newLeaf->dependents(), QSet<Param*>{&outside});
}

TEST_F(CommittedListTest, applyElementToItemsLoadsByPositionAndAddsTheRest)
{
    QDomDocument doc;
    QDomElement top = doc.createElement(QStringLiteral("items"));
    for (const char* value : {"x", "y", "z", "w"}) {
        QDomElement e = doc.createElement(QStringLiteral("anything"));
        QDomElement a = doc.createElement(QStringLiteral("a"));
        a.setAttribute(QStringLiteral("leafValue"), QLatin1String(value));
        e.appendChild(a);
        top.appendChild(e);
    }
    Transaction guard;
    list.applyElementToItems(top);
    ASSERT_EQ(list.children().size(), 4);
    EXPECT_EQ(list.children().mid(0, 3), items) << "the existing items are loaded in place";
    QStringList values;
    for (Param* item : list.children())
        values << static_cast<TextLeaf*>(item->findChild(QStringLiteral("a")))->text;
    EXPECT_EQ(values,
              (QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("w")}));
    Transaction::cancel();
}

TEST_F(CommittedListTest, itemDeletedByOthersIsNotBroughtBackByRollback)
{
    {
        Transaction guard;
        delete items.at(2);
        list.removeChild(items.at(1));
        Transaction::cancel();
    }
    EXPECT_EQ(namesOf(list), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}
