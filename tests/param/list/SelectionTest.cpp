/*
 * Checks the leaves that refer to a list: a selection that holds the name of an item, a quantity
 * that resizes the list, and an index that gives the place of its owner. A selection keeps two
 * texts, its value and the requested name. The value is emptied when no such item can be chosen,
 * while the requested name stays, so that the item can be found again. Watchers subscribed to a
 * selection get their dependencies moved along with it. The selections mostly live on the stack
 * and are gone before the fixture deletes the root.
 */
#include "param/ChildNotFoundException.h"
#include "param/ContainerTestKit.h"
#include "param/list/ParamListItemSelection.h"
#include "param/list/ParamListLeafIndex.h"
#include "param/list/ParamListLeafQty.h"
#include "param/list/ParamListT.h"
#include "param/TestParams.h"
#include "param/Watcher.h"

#include <gtest/gtest.h>

#include <memory>

namespace zor::param {
namespace {

using testkit::Item;

// A root with a typed list of three items ("a", "b", "c") and a selection beside it.
class SelectionTest : public ::testing::Test
{
protected:
    // The three items are made in a transaction of their own, so that cancelling in a test leaves
    // them in place.
    void SetUp() override
    {
        Transaction t;
        root = std::make_unique<Param>(nullptr, QStringLiteral("root"));
        list = new ParamListT<Item>(root.get(), QStringLiteral("items"));
        for (const char* n : {"a", "b", "c"})
            list->addNamedChild(QString::fromLatin1(n));
    }
    // Leaves that a test made on the stack as children of root have already left the tree here.
    // Otherwise deleting root would try to delete them too.
    void TearDown() override
    {
        Transaction t;
        root.reset();
    }

    // Gives the selected name as a plain text, to be compared with requestedName(), which may
    // differ from it while the item is missing.
    QString value(const ParamList::ItemSelection& s) const { return QString(s.get()); }

    std::unique_ptr<Param> root;
    ParamListT<Item>* list = nullptr;
};

TEST_F(SelectionTest, startsOnFirstItemOrEmptyWhenAllowed)
{
    Transaction t;
    // The first flag allows an empty selection, the second one accepts names that the list does
    // not have. With neither set, the selection starts on the first item, "a".
    ParamList::ItemSelection first(root.get(), QStringLiteral("first"), list, false, false);
    ParamList::ItemSelection empty(root.get(), QStringLiteral("empty"), list, true, false);
    EXPECT_EQ(value(first), QStringLiteral("a"));
    EXPECT_EQ(first.item(), (*list)[QStringLiteral("a")]);
    // With an empty selection allowed, it starts on none, and that state is valid.
    EXPECT_TRUE(value(empty).isNull());
    EXPECT_TRUE(empty.isValid());
}

TEST_F(SelectionTest, typeNamesAndPaths)
{
    // A type path has one bracket per class, from the base down to the class itself. The typed
    // selection derives from the plain one, so its path is this text with one more entry.
    const QString base = QStringLiteral("[QObject][Param][param::Leaf][param::LeafT<BaseType<QString> >]"
                                        "[param::ParamList::ItemSelection]");
    EXPECT_EQ(ParamList::ItemSelection::staticTypeName(), QStringLiteral("param::ParamList::ItemSelection"));
    EXPECT_EQ(ParamList::ItemSelection::staticTypePath(), base);
    EXPECT_EQ(ParamListT<kit::Scan>::ItemSelection::staticTypeName(),
              QStringLiteral("param::ParamListT<kit::Scan>::ItemSelection"));
    EXPECT_EQ(ParamListT<kit::Scan>::ItemSelection::staticTypePath(),
              base + QStringLiteral("[param::ParamListT<kit::Scan>::ItemSelection]"));
    EXPECT_EQ(ParamList::LeafQty::staticTypeName(), QStringLiteral("param::ParamList::LeafQty"));
    EXPECT_EQ(ParamList::LeafIndex::staticTypeName(), QStringLiteral("param::ParamList::LeafIndex"));
}

TEST_F(SelectionTest, removalClearsValueKeepsRequestedNameAndCancelRestoresBoth)
{
    Transaction t;
    ParamList::ItemSelection sel(root.get(), QStringLiteral("sel"), list, false, false);
    // "b" is committed first, so that the cancel at the end has a selection of "b" to return to.
    ASSERT_TRUE(sel.setValue(QStringLiteral("b")));
    t.validateAndCommitOrCancel();

    // Removing the item empties the value but not the requested name. The name is still needed,
    // both for the sentence below and for finding the item again.
    list->removeChild((*list)[QStringLiteral("b")]);
    EXPECT_TRUE(value(sel).isEmpty());
    EXPECT_EQ(sel.requestedName(), QStringLiteral("b"));
    QString reason(QLatin1String(""));
    EXPECT_EQ(sel.validate(reason), 0);
    EXPECT_EQ(reason, QStringLiteral("available choices don't include \"b\""));

    // Cancelling brings back the item (the list's rollback) and the value (the selection's).
    EXPECT_FALSE(t.validateAndCommitOrCancel());
    // The empty selection is not valid, so the commit turned into a cancel. The item and the value
    // come back together, otherwise "b" would name an item that the list lacks.
    EXPECT_EQ(list->children().size(), 3);
    EXPECT_EQ(value(sel), QStringLiteral("b"));
    EXPECT_EQ(sel.requestedName(), QStringLiteral("b"));
    EXPECT_EQ(sel.item(), (*list)[QStringLiteral("b")]);
}

// Between the two list changes the selection is empty and would not pass validation. Adding an
// item called "c" fills it again from the requested name, without a call to setValue(), and the
// commit succeeds.
TEST_F(SelectionTest, reselectsRecreatedItemWithoutBeingAsked)
{
    Transaction t;
    ParamList::ItemSelection sel(root.get(), QStringLiteral("sel"), list, false, false);
    sel.setValue(QStringLiteral("c"));
    t.validateAndCommitOrCancel();
    list->removeChild((*list)[QStringLiteral("c")]);
    ASSERT_TRUE(value(sel).isEmpty());
    list->addNamedChild(QStringLiteral("c"));
    EXPECT_EQ(value(sel), QStringLiteral("c"));
    EXPECT_TRUE(t.validateAndCommitOrCancel());
    EXPECT_EQ(sel.item()->objectName(), QStringLiteral("c"));
}

// Both writes return true, because in both cases something changed. The strict selection remembers
// "zz" as requested and has no value, the loose one takes "zz" as its value.
TEST_F(SelectionTest, unknownNameIsRefusedUnlessUnlistedAccepted)
{
    Transaction t;
    ParamList::ItemSelection strict(root.get(), QStringLiteral("strict"), list, false, false);
    ParamList::ItemSelection loose(root.get(), QStringLiteral("loose"), list, false, true);
    t.validateAndCommitOrCancel();

    EXPECT_TRUE(strict.setValue(QStringLiteral("zz")));
    EXPECT_TRUE(value(strict).isEmpty());
    EXPECT_EQ(strict.requestedName(), QStringLiteral("zz"));
    EXPECT_TRUE(loose.setValue(QStringLiteral("zz")));
    EXPECT_EQ(value(loose), QStringLiteral("zz"));
    EXPECT_TRUE(loose.isValid());
    EXPECT_FALSE(strict.isValid());
    // One invalid leaf is enough to cancel the transaction. The strict selection gets both texts
    // back, the requested name included, or it would go on looking for "zz".
    EXPECT_FALSE(t.validateAndCommitOrCancel());
    EXPECT_EQ(value(strict), QStringLiteral("a"));
    EXPECT_EQ(strict.requestedName(), QStringLiteral("a"));
}

// Writing the name already held takes no stamp and marks nothing, so leaves and watchers that
// depend on the selection see no change.
TEST_F(SelectionTest, settingCurrentNameChangesNothing)
{
    Transaction t;
    ParamList::ItemSelection sel(root.get(), QStringLiteral("sel"), list, false, false);
    t.validateAndCommitOrCancel();
    const quint64 stamp = sel.lastModified(false, false);
    EXPECT_FALSE(sel.setValue(QStringLiteral("a")));
    EXPECT_EQ(sel.lastModified(false, false), stamp);
    EXPECT_FALSE(sel.isAffected());
}

TEST_F(SelectionTest, choicesAndRangeFollowTheList)
{
    Transaction t;
    ParamList::ItemSelection sel(root.get(), QStringLiteral("sel"), list, false, false);
    const Leaf::ChoiceList choices = sel.enumValues(true);
    // Three items give three choices in the order of the list, with no extra entry for an empty
    // selection, as this one does not allow it.
    ASSERT_EQ(choices.size(), 3);
    EXPECT_EQ(choices.at(2).second.toString(), QStringLiteral("c"));
    EXPECT_TRUE(sel.isInRange(BaseType<QString>(QStringLiteral("b"))));
    EXPECT_FALSE(sel.isInRange(BaseType<QString>(QStringLiteral("zz"))));
    EXPECT_TRUE(sel.isEnumerable());
}

TEST_F(SelectionTest, itemAfterListDeletionThrowsAndSetValueClears)
{
    Transaction t;
    ParamList::ItemSelection sel(root.get(), QStringLiteral("sel"), list, false, false);
    t.validateAndCommitOrCancel();
    // The list dies before the selection that points to it, so the selection has to notice this.
    // The fixture's pointer is cleared because it would dangle.
    delete list;
    list = nullptr;
    // item() has no result to give without a list and throws, with the path of the selection in
    // the message. setValue() does not throw: it logs the missing list and leaves the value empty.
    try {
        sel.item();
        FAIL() << "no exception";
    } catch (const ChildNotFoundException& e) {
        EXPECT_EQ(e.message(), sel.path() + QStringLiteral(".item() target list doesn't exist anymore!"));
    }
    testkit::StderrCapture capture;
    sel.setValue(QStringLiteral("b"));
    EXPECT_NE(capture.take().find("the list is gone!!!"), std::string::npos);
    EXPECT_TRUE(value(sel).isEmpty());
}

// The plain list holds a bare Param named "p", which is not an Item. The selection starts on that
// name and is refused with a sentence that quotes it.
TEST_F(SelectionTest, typedSelectionRefusesItemsOfAnotherClass)
{
    Transaction t;
    auto* plain = new ParamList(root.get(), QStringLiteral("plain"), 0, 4294967295u);
    plain->addNamedChild(QStringLiteral("p"));
    ParamListT<Item>::ItemSelection sel(root.get(), QStringLiteral("sel"), plain, false, false);
    EXPECT_FALSE(sel.isSelectable(nullptr));
    EXPECT_FALSE(sel.isSelectable((*plain)[QStringLiteral("p")]));
    // What counts is the class of the item and not the list it sits in: "a" belongs to another
    // list and is still selectable.
    EXPECT_TRUE(sel.isSelectable((*list)[QStringLiteral("a")]));
    QString reason(QLatin1String(""));
    EXPECT_EQ(sel.validate(reason), 0);
    EXPECT_NE(reason.indexOf(QStringLiteral("sel: \"p\" cannot be chosen here.")), -1);
}

// A watcher subscribed with a path depends on that path under the selected item, and moves with the selection.
TEST_F(SelectionTest, subscribedWatcherFollowsSelectedItemPath)
{
    Transaction t;
    ParamList::ItemSelection sel(root.get(), QStringLiteral("sel"), list, false, false);
    Watcher watcher(root.get(), QStringLiteral("watcher"));
    // The path is followed from the selected item, here to the member called number in the code.
    // The slash at its end makes no difference: the other tests reach the same leaf without it.
    sel.subscribe(&watcher, QStringList{QStringLiteral("value/")});
    Param* aValue = &(*list)[QStringLiteral("a")]->number;
    Param* bValue = &(*list)[QStringLiteral("b")]->number;
    EXPECT_TRUE(watcher.dependencies().contains(aValue));
    // The watcher depends on the selection as well as on the leaf below the item, so it also
    // notices a change of the selection itself.
    EXPECT_TRUE(watcher.dependencies().contains(&sel));

    sel.setValue(QStringLiteral("b"));
    EXPECT_TRUE(watcher.dependencies().contains(bValue));
    // The old dependency must go when the new one comes, or the watcher would still react to an
    // item that is no longer selected. With a path given, the item itself is no dependency either.
    EXPECT_FALSE(watcher.dependencies().contains(aValue));
    EXPECT_FALSE(watcher.dependencies().contains((*list)[QStringLiteral("a")]));

    sel.unsubscribe(&watcher);
    EXPECT_TRUE(watcher.dependencies().isEmpty());
}

// Both selections start on "a" and lead the same watcher to the same leaf. When one moves to "c",
// the leaf under "a" must stay a dependency, because the other selection still needs it.
TEST_F(SelectionTest, dependencyNeededByAnotherSelectionSurvives)
{
    Transaction t;
    ParamList::ItemSelection one(root.get(), QStringLiteral("one"), list, false, false);
    ParamList::ItemSelection two(root.get(), QStringLiteral("two"), list, false, false);
    Watcher watcher(root.get(), QStringLiteral("watcher"));
    one.subscribe(&watcher, QStringList{QStringLiteral("value")});
    two.subscribe(&watcher, QStringList{QStringLiteral("value")});
    one.setValue(QStringLiteral("c"));
    Param* aValue = &(*list)[QStringLiteral("a")]->number;
    EXPECT_TRUE(watcher.dependencies().contains(aValue));
    EXPECT_TRUE(watcher.dependencies().contains(&(*list)[QStringLiteral("c")]->number));
}

// The registry must forget a watcher that dies, and a list that dies: the next refresh would reach freed memory.
TEST_F(SelectionTest, deadWatcherAndDeadListLeaveNoTrace)
{
    Transaction t;
    ParamList::ItemSelection sel(root.get(), QStringLiteral("sel"), list, false, false);
    {
        // The block ends while the watcher is still subscribed. Its destructor has to take it out
        // of the registry before the selection changes below.
        Watcher watcher(root.get(), QStringLiteral("watcher"));
        sel.subscribe(&watcher, QStringList{QStringLiteral("value")});
    }
    sel.setValue(QStringLiteral("b"));
    Watcher other(root.get(), QStringLiteral("other"));
    sel.subscribe(&other, QStringList{QStringLiteral("value")});
    EXPECT_TRUE(other.dependencies().contains(&(*list)[QStringLiteral("b")]->number));

    auto* doomed = new ParamList(root.get(), QStringLiteral("doomed"), 0, 4294967295u);
    doomed->addNamedChild(QStringLiteral("x"));
    auto late = std::make_unique<ParamList::ItemSelection>(root.get(), QStringLiteral("late"), doomed, false, false);
    Watcher third(root.get(), QStringLiteral("third"));
    late->subscribe(&third, QStringList());
    // The order matters: the list goes first, while a selection and its watcher still refer to it,
    // and the selection follows. Its destructor then has to clean up without the list.
    delete doomed;
    late.reset();
    // A new list, quite possibly at the same address, must not inherit anything.
    auto* fresh = new ParamList(root.get(), QStringLiteral("fresh"), 0, 4294967295u);
    fresh->addNamedChild(QStringLiteral("y"));
    ParamList::ItemSelection again(root.get(), QStringLiteral("again"), fresh, false, false);
    Watcher fourth(root.get(), QStringLiteral("fourth"));
    // Without a path, the watcher depends on the selected item itself.
    again.subscribe(&fourth, QStringList());
    again.setValue(QStringLiteral("y"));
    EXPECT_TRUE(fourth.dependencies().contains((*fresh)[QStringLiteral("y")]));
}

// The leaf has no number of its own to keep in step: it reads 3 from the list and follows each
// resize. Going from 5 to 1 removes items from the end, so "a" is the one left.
TEST_F(SelectionTest, quantityLeafResizesTheList)
{
    Transaction t;
    ParamList::LeafQty qty(root.get(), QStringLiteral("qty"), list);
    EXPECT_EQ(unsigned(qty.get()), 3u);
    EXPECT_TRUE(qty.setValue(BaseType<unsigned int>(5u)));
    EXPECT_EQ(list->children().size(), 5);
    EXPECT_EQ(unsigned(qty.get()), 5u);
    EXPECT_TRUE(qty.setValue(BaseType<unsigned int>(1u)));
    ASSERT_EQ(list->children().size(), 1);
    EXPECT_EQ(list->children().at(0)->objectName(), QStringLiteral("a"));
    EXPECT_EQ(unsigned(qty.get()), 1u);
    EXPECT_TRUE(qty.isUiEnabled());
    // The replacement swaps the class name for the element type of the list, so the expected text
    // is that type name followed by "Qty".
    EXPECT_EQ(qty.uiNameShort(), QStringLiteral("param::ParamList::LeafQty Qty")
                                     .replace(QStringLiteral("param::ParamList::LeafQty"), list->elementTypeName()));
}

// An item holding its own index.
class IndexedItem : public Param
{
public:
    // The item is passed as the parent of its index leaf. The leaf gives the place of that item in
    // the list, not its own place within the item.
    IndexedItem(Param* parent, const QString& name)
        : Param(parent, name)
        , index(this, QStringLiteral("index"))
    {}
    ParamList::LeafIndex index;
};

TEST_F(SelectionTest, indexLeafReadsPositionAndIsSilentOnAppend)
{
    Transaction t;
    auto* rows = new ParamList(root.get(), QStringLiteral("rows"), 0, 4294967295u);
    IndexedItem* items[3];
    // Making an item with the list as its parent is enough to append it, and the list owns it from
    // then on.
    for (int i = 0; i < 3; ++i)
        items[i] = new IndexedItem(rows, QStringLiteral("row%1").arg(i));
    t.validateAndCommitOrCancel();
    Watcher watcher(root.get(), QStringLiteral("watcher"));
    watcher.addDependency(&items[2]->index);
    EXPECT_EQ(unsigned(items[2]->index.get()), 2u);
    // Rearming with the next stamp leaves out everything that happened up to here, so modified()
    // answers for the steps below alone.
    watcher.rearm(Param::nextModificationStamp());

    // An item added at the end moves no other item. The watcher on the third index must stay
    // silent even though the list itself is marked as affected.
    new IndexedItem(rows, QStringLiteral("row3"));
    rows->markAffected(false);
    EXPECT_FALSE(watcher.modified());
    EXPECT_EQ(unsigned(items[2]->index.get()), 2u);

    // Removing the first item moves the third one from place 2 to place 1, and this the watcher
    // must see.
    rows->removeChild(items[0]);
    EXPECT_TRUE(watcher.modified());
    EXPECT_EQ(unsigned(items[2]->index.get()), 1u);
    EXPECT_EQ(items[2]->index.indexedTypeName(), QStringLiteral("Param"));
}

TEST_F(SelectionTest, indexLeafShowsPositionsFromOneThroughItsCompanion)
{
    Transaction t;
    auto* rows = new ParamList(root.get(), QStringLiteral("rows"), 0, 4294967295u);
    new IndexedItem(rows, QStringLiteral("row0"));
    auto* second = new IndexedItem(rows, QStringLiteral("row1"));
    t.validateAndCommitOrCancel();
    // ASSERT stops the test here if children are missing, since at() must not be called with an
    // index beyond the end.
    ASSERT_GE(second->index.children().size(), 2);
    EXPECT_EQ(second->index.children().at(0)->objectName(), QStringLiteral("index_ui"));
    EXPECT_EQ(second->index.children().at(1)->objectName(), QStringLiteral("inputWatcher_index"));
    // The second item has the index 1 and its companion shows 2: positions are counted from zero
    // in the leaf and from one for the user.
    EXPECT_EQ(second->index.children().at(0)->value().toUInt(), 2u);
}

} // namespace
} // namespace zor::param
