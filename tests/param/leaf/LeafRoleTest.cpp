// What makes a leaf a stored input, a run-time input or a computed leaf: kinds, stored flags, texts and names.
#include "param/leaf/LeafInput.h"

#include "param/Breaker.h"
#include "param/leaf/LeafOutput.h"
#include "param/leaf/LeafRTInput.h"
#include "param/OutputTestKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace zor;
using namespace zor::param;

namespace {

template <class T>
class Computed : public LeafOutput<T>
{
public:
    using LeafOutput<T>::LeafOutput;
    // Success without a calculation is enough, as the cases ask for kind and names and not for a
    // value.
    bool recalculate() const override { return true; }
};

// One row of the table: how to make a leaf and what it must then report about itself. A new kind
// of leaf needs a new row and no new test code.
struct Role
{
    const char* what;
    // Returns a leaf that is handed to the given parent; the loop below never deletes it.
    std::function<Leaf*(Param*)> make;
    Leaf::TypeE leafType;
    bool stored;
    // The kind of leaf, a colon and the C++ type of the stored value, so a length shows up as
    // double.
    QString prefix;
    QString typeName;
    // The chain of classes from QObject down to the leaf, one bracketed segment for each class
    // that declares type names.
    QString typePath;
};

// Shared start of the paths of the three length leaves; each row adds the segment of its own role.
const QString lengthLeafPath = QStringLiteral("[QObject][Param][param::Leaf][param::LeafT<datatype::Length>]");

} // namespace

TEST(LeafRoleTest, kindsStoredFlagsTextsAndNames)
{
    // The two Computed rows expect the names of LeafOutput, because the helper class declares
    // none. Breaker does declare its own, so its path goes one segment beyond LeafRTInput.
    const Role roles[] = {
        {"stored length", [](Param* p) { return new LeafInput<datatype::Length>(p, QStringLiteral("x")); }, Leaf::Input,
         true, QStringLiteral("Input:double"), QStringLiteral("param::LeafInput<datatype::Length>"),
         lengthLeafPath + QStringLiteral("[param::LeafInput<datatype::Length>]")},
        {"stored text", [](Param* p) { return new LeafInput<BaseType<QString>>(p, QStringLiteral("x")); }, Leaf::Input,
         true, QStringLiteral("Input:QString"), QStringLiteral("param::LeafInput<BaseType<QString> >"),
         QStringLiteral("[QObject][Param][param::Leaf][param::LeafT<BaseType<QString> >]"
                        "[param::LeafInput<BaseType<QString> >]")},
        {"run-time length", [](Param* p) { return new LeafRTInput<datatype::Length>(p, QStringLiteral("x")); },
         Leaf::RunTimeInput, false, QStringLiteral("RunTime-Input:double"),
         QStringLiteral("param::LeafRTInput<datatype::Length>"),
         lengthLeafPath + QStringLiteral("[param::LeafRTInput<datatype::Length>]")},
        {"run-time unsigned", [](Param* p) { return new LeafRTInput<BaseType<unsigned int>>(p, QStringLiteral("x")); },
         Leaf::RunTimeInput, false, QStringLiteral("RunTime-Input:unsigned int"),
         QStringLiteral("param::LeafRTInput<BaseType<unsigned int> >"),
         QStringLiteral("[QObject][Param][param::Leaf][param::LeafT<BaseType<unsigned int> >]"
                        "[param::LeafRTInput<BaseType<unsigned int> >]")},
        {"computed length", [](Param* p) { return new Computed<datatype::Length>(p, QStringLiteral("x")); },
         Leaf::Output, false, QStringLiteral("Output:double"), QStringLiteral("param::LeafOutput<datatype::Length>"),
         lengthLeafPath + QStringLiteral("[param::LeafOutput<datatype::Length>]")},
        {"computed index", [](Param* p) { return new Computed<datatype::IntegerIndex>(p, QStringLiteral("x")); },
         Leaf::Output, false, QStringLiteral("Output:int"), QStringLiteral("param::LeafOutput<datatype::IntegerIndex>"),
         QStringLiteral("[QObject][Param][param::Leaf][param::LeafT<datatype::IntegerIndex>]"
                        "[param::LeafOutput<datatype::IntegerIndex>]")},
        {"breaker", [](Param* p) { return new Breaker(p, QStringLiteral("x"), false); }, Leaf::RunTimeInput, false,
         QStringLiteral("RunTime-Input:bool"), QStringLiteral("param::Breaker"),
         QStringLiteral("[QObject][Param][param::Leaf][param::LeafT<BaseType<bool> >]"
                        "[param::LeafRTInput<BaseType<bool> >][param::Breaker]")},
    };
    for (const Role& role : roles) {
        SCOPED_TRACE(role.what);
        Param root(nullptr, QStringLiteral("root"));
        Leaf* leaf = role.make(&root);
        EXPECT_EQ(leaf->leafType(), role.leafType);
        EXPECT_EQ(leaf->type(), Param::LEAF);
        EXPECT_EQ(leaf->isStored(), role.stored);
        EXPECT_EQ(leaf->contentsPrefix(), role.prefix);
        EXPECT_EQ(leaf->typeName(), role.typeName);
        EXPECT_EQ(leaf->typePath(), role.typePath);
        // Asked a second time, because a path put together on demand could otherwise grow or
        // change with each call.
        EXPECT_EQ(leaf->typePath(), role.typePath) << "the same text on every call";
        EXPECT_EQ(leaf->uiLeaf(), leaf);
    }
}

TEST(LeafRoleTest, derivedClassWithoutNamesReportsItsInstances)
{
    // Inherits the constructors but declares no type names, so name and path come from LeafInput.
    // Such a class cannot be told from its base by these texts.
    class Flag : public LeafInput<BaseType<bool>>
    {
    public:
        using LeafInput::LeafInput;
    };
    Flag flag(nullptr, QStringLiteral("flag"));
    EXPECT_EQ(flag.typeName(), LeafInput<BaseType<bool>>::staticTypeName());
    EXPECT_EQ(flag.typePath(), LeafInput<BaseType<bool>>::staticTypePath());
    EXPECT_EQ(flag.leafType(), Leaf::Input);
}

TEST(LeafRoleTest, inputsAcceptWritesLikeTypedLeaves)
{
    Param root(nullptr, QStringLiteral("root"));
    LeafRTInput<datatype::Length> runtime(&root, QStringLiteral("runtime"), datatype::Length(1.0));
    EXPECT_TRUE(runtime.setValue(datatype::Length(2.0)));
    // False has two meanings for a writer: the value was already there, as here, or the write was
    // refused, as for the locked leaf below.
    EXPECT_FALSE(runtime.setValue(datatype::Length(2.0))) << "an equal value is no change";
    // A locked leaf refuses the write and keeps its 2.0.
    runtime.setLockState(Param::LOCKED);
    EXPECT_FALSE(runtime.setValue(datatype::Length(3.0)));
    EXPECT_EQ(runtime.get().value(), 2.0);

    LeafInput<datatype::Length> stored(&root, QStringLiteral("stored"), datatype::Length(1.0));
    {
        // A value read from text takes part in transactions like a typed one: the 4 marks the leaf
        // as affected, and cancelling brings back 1.0.
        Transaction guard;
        EXPECT_TRUE(stored.fromString(QStringLiteral("4")));
        EXPECT_TRUE(stored.isAffected());
        Transaction::cancel();
    }
    EXPECT_EQ(stored.get().value(), 1.0);
}

// Only stored parameters move a branch's stored stamp, which decides whether undo records a snapshot.
TEST(LeafRoleTest, onlyStoredChangesMoveTheBranchsStoredStamp)
{
    using outputtest::DoubledLength;
    using outputtest::FlagSet;
    Param root(nullptr, QStringLiteral("root"));
    // The stamps are asked of this parent and not of the leaves, so the test sees how a change
    // below it is passed up.
    Param* branch = new Param(&root, QStringLiteral("branch"));
    auto* stored = new LeafInput<datatype::Length>(branch, QStringLiteral("stored"), datatype::Length(1.0));
    auto* runtime = new LeafRTInput<datatype::Length>(branch, QStringLiteral("runtime"));
    auto* bytes = new ParamT<QByteArray>(branch, QStringLiteral("bytes"));
    auto* flags = new FlagSet(branch, QStringLiteral("flags"));
    DoubledLength* doubled = nullptr;
    {
        // Built and closed before the first stamp is taken, so that creating the leaf cannot be
        // mistaken for a later change.
        Transaction guard;
        doubled = new DoubledLength(branch, QStringLiteral("doubled"), runtime);
    }
    // The second argument limits the stamp to stored parameters; the checks below ask with true
    // and with false to tell the two apart.
    const quint64 before = branch->lastModified(true, true);
    // Three values change without moving the stored stamp: the run-time input, the byte array and
    // the leaf computed from the input, which goes to 10.
    runtime->setValue(datatype::Length(5.0));
    bytes->setValue(QByteArray("layout"));
    EXPECT_EQ(doubled->get().value(), 10.0);
    EXPECT_EQ(branch->lastModified(true, true), before);
    EXPECT_GT(branch->lastModified(true, false), before);

    stored->setValue(datatype::Length(2.0));
    // Taken again, because the flag set has to move the stamp beyond this change and not merely
    // beyond the first one.
    const quint64 afterStored = branch->lastModified(true, true);
    EXPECT_GT(afterStored, before);
    std::bitset<128> bits;
    bits.set(3);
    // The flag set counts as stored too, so setting a single bit is enough to move the stamp.
    flags->setValue(bits);
    EXPECT_GT(branch->lastModified(true, true), afterStored);
}
