// Class names of parameters, type paths and the enums of the core.
#include "param/DemangleTypeName.h"
#include "param/leaf/Leaf.h"
#include "param/Param.h"
#include "param/ParamList.h"
#include "param/TestParams.h"
#include "param/Transaction.h"

#include <QList>
#include <QMetaEnum>

#include <gtest/gtest.h>

#include <typeinfo>

namespace zor::param::testkit {

// Two steps below Param, so its type path has to contain ParamList as a link in the middle and not
// just the direct base.
class CustomList : public ParamList
{
    ZOR_PARAM_TYPE_NAMES(CustomList, ParamList)
public:
    using ParamList::ParamList;
};

// A template, so that the type argument becomes part of the expected name: Holder<QString>.
template <class T>
class Holder : public Param
{
    ZOR_PARAM_TYPE_NAMES(Holder, Param)
public:
    using Param::Param;
};

} // namespace zor::param::testkit

using namespace zor::param;

TEST(DemangleTypeNameTest, removesEveryZorNamespaceUnlessAskedToKeepIt)
{
    EXPECT_EQ(zor::demangleTypeName(typeid(Leaf).name(), false), QStringLiteral("param::Leaf"));
    EXPECT_EQ(zor::demangleTypeName(typeid(Leaf).name(), true), QStringLiteral("zor::param::Leaf"));
    // Without the second argument the call acts as if it were false. The prefix is removed inside
    // the template argument as well, not just at the front.
    EXPECT_EQ(zor::demangleTypeName(typeid(Param::BadCastExceptionT<Leaf>).name()),
              QStringLiteral("param::Param::BadCastExceptionT<param::Leaf>"));
    EXPECT_EQ(zor::demangleTypeName(typeid(QList<Leaf*>).name()), QStringLiteral("QList<param::Leaf*>"));
    // Text that cannot be demangled gives a null string instead of coming back as it was, and so
    // does a null pointer.
    EXPECT_TRUE(zor::demangleTypeName("not a mangled name", false).isNull());
    EXPECT_TRUE(zor::demangleTypeName(nullptr, false).isNull());
}

TEST(TypeNameTest, everyClassAnswersItsNameAndTheChainOfItsBases)
{
    Transaction guard;
    Param plain(nullptr, QStringLiteral("plain"));
    ParamList list(nullptr, QStringLiteral("list"));
    Leaf leaf(nullptr, QStringLiteral("leaf"));
    testkit::CustomList custom(nullptr, QStringLiteral("custom"));
    testkit::Holder<QString> holder(nullptr, QStringLiteral("holder"));
    struct Case
    {
        const Param* param;
        QString name;
        QString path;
    };
    // Param itself is expected without any namespace, while the classes derived from it keep
    // "param::". Each path runs from QObject down to the class and ends with the class's own name.
    const Case cases[] = {
        {&plain, QStringLiteral("Param"), QStringLiteral("[QObject][Param]")},
        {&list, QStringLiteral("param::ParamList"), QStringLiteral("[QObject][Param][param::ParamList]")},
        {&leaf, QStringLiteral("param::Leaf"), QStringLiteral("[QObject][Param][param::Leaf]")},
        {&custom, QStringLiteral("param::testkit::CustomList"),
         QStringLiteral("[QObject][Param][param::ParamList][param::testkit::CustomList]")},
        {&holder, QStringLiteral("param::testkit::Holder<QString>"),
         QStringLiteral("[QObject][Param][param::testkit::Holder<QString>]")},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(k.param->typeName(), k.name);
        EXPECT_EQ(k.param->typePath(), k.path);
    }
    // Compares addresses and not texts: both calls must refer to the same string object.
    EXPECT_EQ(&testkit::CustomList::staticTypeName(), &testkit::CustomList::staticTypeName()) << "built once";
}

TEST(TypeNameTest, kindsAndTheirDisplayNames)
{
    // The order of the names is checked along with the texts. The size of 9 must equal _E_COUNT,
    // so a kind added without a display name makes the test fail.
    EXPECT_EQ(Param::typeNames, (QStringList{QStringLiteral("un-typed Param"), QStringLiteral("Config"),
                                             QStringLiteral("Param Group"), QStringLiteral("Param List"),
                                             QStringLiteral("Leaf"), QStringLiteral("Input"), QStringLiteral("Output"),
                                             QStringLiteral("Runtime"), QStringLiteral("Dependency Forwarder")}));
    EXPECT_EQ(Param::typeNames.size(), int(Param::_E_COUNT));
    EXPECT_EQ(Leaf::typeNames,
              (QStringList{QStringLiteral("Basic"), QStringLiteral("Input"), QStringLiteral("RunTime-Input"),
                           QStringLiteral("Output"), QStringLiteral("Ref"), QStringLiteral("UI")}));
    EXPECT_STREQ(QMetaEnum::fromType<Param::TypeE>().valueToKey(Param::LIST), "LIST");
    EXPECT_STREQ(QMetaEnum::fromType<Param::LockState>().valueToKey(Param::UNLOCKED), "UNLOCKED");
    EXPECT_TRUE(QMetaEnum::fromType<Param::WidgetProps>().isFlag());
    // Counting from 0, Output is 3, which is also its place among the leaf names above.
    EXPECT_EQ(QMetaEnum::fromType<Leaf::TypeE>().keyToValue("Output"), 3);
    EXPECT_EQ(int(Param::WP_ALL_LIVEMODES_ENABLED), 28);
    // Taken as bits, 28 is 16 + 8 + 4 and 95 is 64 + 16 + 8 + 4 + 2 + 1, so the second value
    // contains all bits of the first.
    EXPECT_EQ(int(Param::WP_ALWAYS_ENABLED), 95);
}

TEST(TypeNameTest, listAndLeafHooks)
{
    Transaction guard;
    ParamList list(nullptr, QStringLiteral("list"));
    zor::param::testkit::ProbeParam item(&list, QStringLiteral("item"));
    item.answer = 0;
    Leaf leaf(nullptr, QStringLiteral("leaf"));
    EXPECT_EQ(list.type(), Param::LIST);
    QString reason(QLatin1String(""));
    // The item refuses, so the result depends on the flag alone: false leaves the item out, true
    // lets its refusal decide. isValid() gives the same answer as true.
    EXPECT_TRUE(list.validateList(false, reason));
    EXPECT_FALSE(list.validateList(true, reason));
    EXPECT_FALSE(list.isValid());
    EXPECT_EQ(leaf.type(), Param::LEAF);
    EXPECT_EQ(leaf.leafType(), Leaf::Basic);
}
