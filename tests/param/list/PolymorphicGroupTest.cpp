/*
 * Checks groups whose class follows from the value of their own type leaf. Writing that leaf makes
 * the list put a group of another class in the same place, and loading a document does the same by
 * the class attribute. A replaced group waits on death row while the transaction is open, so that
 * cancelling can bring it back. A pointer to a group therefore no longer shows what the list holds
 * after a type change, and the tests read the list again.
 */
#include "param/ContainerTestKit.h"
#include "param/ParamDoc.h"
#include "param/list/ParamListT.h"
#include "param/list/PolyParamHolder.h"
#include "param/TestParams.h"

#include <QDomElement>

#include <gtest/gtest.h>

#include <memory>

namespace zor::param {
namespace {

using kit::ScanTypeValue;
using ScanType = enums::Scan::Type::E;

// Gives every test a list of three kit::SScan groups. The list is a child of root and goes with
// it, so scans is a plain pointer that nothing here deletes.
class PolymorphicGroupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This transaction ends with SetUp(), before the test opens its own, so cancelling in a
        // test does not take away the three groups.
        Transaction t;
        root = std::make_unique<Param>(nullptr, QStringLiteral("root"));
        scans = new ParamListT<kit::Scan>(root.get(), QStringLiteral("scans"));
        for (const char* n : {"s1", "s2", "s3"})
            scans->addNamedChild(QString::fromLatin1(n), QStringLiteral("kit::SScan"));
    }
    void TearDown() override
    {
        // By now the transaction of the test has ended. The tree is taken down inside a new one.
        Transaction t;
        root.reset();
    }
    std::unique_ptr<Param> root;
    ParamListT<kit::Scan>* scans = nullptr;
};

// The value 0 belongs to kit::SScan, the class the groups were made with. Writing it again must
// not swap the group for a new one of the same class, as pointers to it would then go stale for
// nothing.
TEST_F(PolymorphicGroupTest, typeLeafReadsClassAndWritingCurrentValueChangesNothing)
{
    Transaction t;
    kit::Scan* second = (*scans)[1u];
    EXPECT_EQ(int(second->type.get().value()), 0);
    EXPECT_EQ(second->contentsPrefix(), QStringLiteral("Sectorial"));
    EXPECT_FALSE(second->type.setValue(ScanTypeValue(ScanType(0))));
    EXPECT_EQ((*scans)[1u], second);
    EXPECT_EQ(second->type.uiNameShort(), QStringLiteral("Type"));
}

TEST_F(PolymorphicGroupTest, typeChangeReplacesGroupInPlaceUntilCommit)
{
    Transaction t;
    ASSERT_TRUE(t.validateAndCommitOrCancel());
    kit::Scan* first = (*scans)[0u];
    kit::Scan* old = (*scans)[1u];
    kit::Scan* third = (*scans)[2u];
    // These two values are committed before the type changes. The cancel further down then goes
    // back to a gain of 42 and not to the value before it.
    old->gain.setValue(BaseType<int>(42));
    static_cast<kit::SScan*>(old)->startAngle.setValue(BaseType<int>(-10));
    ASSERT_TRUE(t.validateAndCommitOrCancel());

    EXPECT_TRUE(old->type.setValue(ScanTypeValue(ScanType(1))));
    kit::Scan* now = (*scans)[1u];
    // The new group is another object, but it takes over the name "s2" and the gain of 42. Its
    // neighbours keep their places and their addresses.
    ASSERT_NE(now, old);
    EXPECT_NE(dynamic_cast<kit::LScan*>(now), nullptr);
    EXPECT_EQ(now->objectName(), QStringLiteral("s2"));
    EXPECT_EQ(int(now->gain.get()), 42);
    EXPECT_EQ(int(now->type.get().value()), 1);
    EXPECT_EQ((*scans)[0u], first);
    EXPECT_EQ((*scans)[2u], third);
    // The old group still exists at this point and counts among the children from before the
    // transaction, which is what the cancel relies on.
    EXPECT_TRUE(old->isOnDeathRow());
    EXPECT_TRUE(scans->preTransactionChildren().contains(old));

    // A second change through the replaced group is refused instead of reaching the list with index -1.
    {
        testkit::StderrCapture capture;
        EXPECT_FALSE(old->type.setValue(ScanTypeValue(ScanType(1))));
        EXPECT_NE(capture.take().find("no longer an item"), std::string::npos);
    }
    EXPECT_EQ((*scans)[1u], now);

    // Cancelling restores the old group.
    Transaction::cancel();
    // The very same object is back in its place, not a copy, so pointers taken before the change
    // are good again.
    EXPECT_EQ((*scans)[1u], old);
    EXPECT_FALSE(old->isOnDeathRow());
    EXPECT_EQ(int(old->gain.get()), 42);
    EXPECT_EQ(scans->children().size(), 3);

    // The same change once more, now committed. The count stays at three, so the new group has
    // replaced the old one and was not added to it.
    EXPECT_TRUE(old->type.setValue(ScanTypeValue(ScanType(1))));
    ASSERT_TRUE(t.validateAndCommitOrCancel());
    EXPECT_EQ(scans->children().size(), 3);
    EXPECT_EQ((*scans)[1u]->typeName(), QStringLiteral("kit::LScan"));
}

// The value 3 has a name, "TOFD", but no class to go with it. The log must give that name and
// mention classNameOf, and the group in the list stays the one it was.
TEST_F(PolymorphicGroupTest, valueWithoutClassIsLoggedAndRefused)
{
    Transaction t;
    kit::Scan* scan = (*scans)[0u];
    testkit::StderrCapture capture;
    EXPECT_FALSE(scan->type.setValue(ScanTypeValue(ScanType(3))));
    const std::string log = capture.take();
    EXPECT_NE(log.find("no class defined for enum value \"TOFD\""), std::string::npos);
    EXPECT_NE(log.find("classNameOf"), std::string::npos);
    EXPECT_EQ((*scans)[0u], scan);
}

// Locking the group reaches its type leaf too. A locked leaf is an ordinary state and not a
// mistake in the program, so the refusal writes nothing to the log.
TEST_F(PolymorphicGroupTest, lockedTypeLeafRefusesSilently)
{
    Transaction t;
    kit::Scan* scan = (*scans)[0u];
    scan->setLockState(Param::LOCKED);
    EXPECT_FALSE(scan->type.isUiEnabled());
    testkit::StderrCapture capture;
    EXPECT_FALSE(scan->type.setValue(ScanTypeValue(ScanType(1))));
    EXPECT_TRUE(capture.take().empty());
}

// Replacing a group is the work of the list around it. A group without a parent has no such list,
// so the write is refused and the log says why.
TEST_F(PolymorphicGroupTest, groupWithoutListLogsMissingParent)
{
    Transaction t;
    kit::SScan alone(nullptr, QStringLiteral("alone"));
    testkit::StderrCapture capture;
    EXPECT_FALSE(alone.type.setValue(ScanTypeValue(ScanType(1))));
    EXPECT_NE(capture.take().find("has no parent"), std::string::npos);
}

// The class gives the type value 4 with the prefix "Incomplete Class", and the type leaf is not
// valid. It must still accept another value, as this is the way to get rid of such a group.
TEST_F(PolymorphicGroupTest, incompleteClassIsReportedAndReplaceable)
{
    Transaction t;
    scans->addNamedChild(QStringLiteral("odd"), QStringLiteral("kit::Incomplete"));
    kit::Scan* odd = (*scans)[QStringLiteral("odd")];
    EXPECT_EQ(int(odd->type.get().value()), 4);
    EXPECT_EQ(odd->contentsPrefix(), QStringLiteral("Incomplete Class"));
    EXPECT_FALSE(odd->type.isValid());
    EXPECT_TRUE(odd->type.setValue(ScanTypeValue(ScanType(1))));
    EXPECT_EQ((*scans)[3u]->typeName(), QStringLiteral("kit::LScan"));
}

TEST_F(PolymorphicGroupTest, elementsCarryClassAndLoadingReplacesByClass)
{
    Transaction t;
    ASSERT_TRUE(t.validateAndCommitOrCancel());
    const ParamDoc written(scans, ParamDoc::normal);
    // Each comparison adds 1 when it holds, so 3 means that all three groups were written with
    // their class.
    int withClass = 0;
    for (QDomElement e = written.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        withClass += e.attribute(QStringLiteral("class")) == QStringLiteral("kit::SScan");
    EXPECT_EQ(withClass, 3);

    // An alias of a creator loads and is written back under the class it makes.
    ParamDoc doc;
    doc.fromByteArray("<scans><s1 class=\"kit::Scan\"/><s2 class=\"kit::LScan\"><gain leafValue=\"7\"/></s2>"
                      "<s3 class=\"kit::SScan\"/></scans>");
    // The class kit::Scan in the document makes a kit::SScan, which s1 already is, so the object
    // must survive the loading. The second group has another class and is replaced, and the gain
    // of 7 must reach the new group.
    kit::Scan* s1 = (*scans)[0u];
    doc.applyTo(scans);
    EXPECT_TRUE(t.validateAndCommitOrCancel());
    EXPECT_EQ((*scans)[0u], s1);
    EXPECT_EQ((*scans)[1u]->typeName(), QStringLiteral("kit::LScan"));
    EXPECT_EQ(int((*scans)[1u]->gain.get()), 7);
    const ParamDoc again(scans, ParamDoc::normal);
    EXPECT_EQ(again.documentElement().firstChildElement().attribute(QStringLiteral("class")),
              QStringLiteral("kit::SScan"));
}

// The holder is a list whose smallest and largest size are both 1. It makes its first group
// itself, a kit::WedgeNone, and a type change swaps that group without leaving the holder empty or
// with two.
TEST_F(PolymorphicGroupTest, holderKeepsExactlyOneGroup)
{
    Transaction t;
    auto* holder = new PolyParamHolder<kit::Wedge>(root.get(), QStringLiteral("wedge"));
    ASSERT_EQ(holder->children().size(), 1);
    kit::Wedge* none = (*holder)[0u];
    EXPECT_EQ(none->typeName(), QStringLiteral("kit::WedgeNone"));
    ASSERT_TRUE(t.validateAndCommitOrCancel());

    EXPECT_TRUE(none->type.setValue(kit::WedgeTypeValue(enums::Wedge::Type::E(2))));
    EXPECT_TRUE(t.validateAndCommitOrCancel());
    ASSERT_EQ(holder->children().size(), 1);
    EXPECT_EQ((*holder)[0u]->typeName(), QStringLiteral("kit::WedgeFlat"));

    ParamDoc two;
    // Two items against a maximum of 1. The count is checked before loading starts, so the holder
    // still has its one group after the exception.
    two.fromByteArray("<wedge><a class=\"kit::WedgeNone\"/><b class=\"kit::WedgeFlat\"/></wedge>");
    // Refused before a single item is made: the list never holds two.
    try {
        two.applyTo(holder);
        FAIL() << "no exception";
    } catch (const zor::Exception& e) {
        EXPECT_NE(e.message().indexOf(QStringLiteral("Item quantity in list (2) out of range (min:1 max:1).")), -1);
    }
    EXPECT_EQ(holder->children().size(), 1);
}

} // namespace
} // namespace zor::param
