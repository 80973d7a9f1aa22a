/*
 * Exercises the factories that keep creator functions by class name, one factory for each base
 * class, and make parameters from such a name. Small scan classes provide the cases: a plain one,
 * one whose constructor throws and one that calls the factory again. The registry lasts for the
 * whole process, so tests that need these classes call registerScans() first and do not depend on
 * the order they run in. messageOf() turns a thrown Exception into a text and a severity that can
 * be compared.
 */
#include "param/Factory.h"
#include "param/FactoryT.h"
#include "param/Param.h"
#include "param/ParamList.h"
#include "param/Transaction.h"

#include "ptwutils/lib/Exception.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>

namespace zor::test {

// A base that, like the scans, is never created itself: only its subclasses are registered.
class ScanBase : public param::Param
{
public:
    using Param::Param;
};

class SectorScan : public ScanBase
{
public:
    using ScanBase::ScanBase;
};

// Throws only after its base part is complete, which shows what becomes of a child that already
// has a parent.
class FailingScan : public ScanBase
{
public:
    FailingScan(param::Param* parent, const QString& name)
        : ScanBase(parent, name)
    {
        // The ScanBase part is fully constructed here, so unwinding runs its destructor, and that
        // has to take the object out of the parent's children again.
        throw std::runtime_error("constructor failed");
    }
};

// Builds a child of its own through the same factory while it is being created.
class NestingScan : public ScanBase
{
public:
    // Only declared here, because its body uses FactoryT<ScanBase>, and the specialization below
    // must come before anything that instantiates that factory.
    NestingScan(param::Param* parent, const QString& name);
};

} // namespace zor::test

// Tells the factory of ScanBase not to enter the base itself among the classes it can create.
template <>
struct zor::param::FactoryRegistersBase<zor::test::ScanBase> : std::false_type
{
};

zor::test::NestingScan::NestingScan(param::Param* parent, const QString& name)
    : ScanBase(parent, name)
{
    // Needs "test::SectorScan" to be registered; otherwise the factory's exception would leave
    // this constructor. With this as parent, the inner object belongs to the outer one.
    param::FactoryT<ScanBase>::instance().newInstance(this, QStringLiteral("inner"),
                                                      QStringLiteral("test::SectorScan"));
}

using namespace zor;
using namespace zor::param;

namespace {

// Answers the message of the Exception that f throws, or a null string, with severity untouched,
// if f returns normally. Exceptions of other kinds pass through and fail the calling test.
QString messageOf(const std::function<void()>& f, int* severity = nullptr)
{
    try {
        f();
    } catch (const Exception& e) {
        if (severity)
            *severity = e.severity();
        return e.message();
    }
    return QString();
}

// The test base's factory is process-wide; register its classes once.
FactoryT<test::ScanBase>& scanFactory()
{
    return FactoryT<test::ScanBase>::instance();
}

// Registering a name a second time throws, so the flag lets each test call this without knowing
// whether another one already has.
void registerScans()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    auto& f = scanFactory();
    f.registerClass(QStringLiteral("test::SectorScan"), &createParam<test::SectorScan>);
    f.registerClass(QStringLiteral("test::SquareScan"), &createParam<test::SectorScan>); // an older name
    f.registerClass(QStringLiteral("test::FailingScan"), &createParam<test::FailingScan>);
    f.registerClass(QStringLiteral("test::NestingScan"), &createParam<test::NestingScan>);
}

} // namespace

// Needs no registerScans(), since it asks only about the base. The factory's name leaves out the
// leading zor namespace.
TEST(FactoryTest, factoryOfANonCreatedBaseDoesNotRegisterTheBase)
{
    FactoryT<test::ScanBase>& f = scanFactory();
    EXPECT_EQ(f.name(), QStringLiteral("test::ScanBase"));
    EXPECT_EQ(f.creator(QStringLiteral("test::ScanBase")), nullptr);
}

// A null parent is reported as "no parent". The comparison stops at the backtrace heading because
// the lines after it vary.
TEST(FactoryTest, unknownClassGivesTheNoSuchClassErrorWithAllNamesFilledIn)
{
    int severity = 0;
    const QString text = messageOf(
        [] { scanFactory().newInstance(nullptr, QStringLiteral("scan1"), QStringLiteral("config::Nothing")); },
        &severity);
    EXPECT_EQ(severity, 5);
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "FactoryT<test::ScanBase>::newInstance(parent:no parent, new object name:scan1, class: config::Nothing) "
        "no such class \"config::Nothing\"\nERROR: Make sure class config::Nothing is registered with the param "
        "factory during your module init (ex: Config::Init())\nBacktrace:\n")))
        << text.toStdString();
}

TEST(FactoryTest, noSuchClassNamesTheParentAndTellsNullFromEmptyName)
{
    Transaction trans;
    Param parent(nullptr, QStringLiteral("owner"));
    // A null name is reported as "unnamed", while an empty one leaves nothing between the colon
    // and the comma. The class name "x%1" has to come out literally: if the text were filled in by
    // successive arg() calls, a later one could take its %1 for a placeholder.
    const QString nullName = messageOf([&] { scanFactory().newInstance(&parent, QString(), QStringLiteral("x%1")); });
    EXPECT_TRUE(nullName.startsWith(
        QStringLiteral("FactoryT<test::ScanBase>::newInstance(parent:owner, new object name:unnamed, class: x%1) "
                       "no such class \"x%1\"")))
        << nullName.toStdString();
    const QString emptyName = messageOf([&] { scanFactory().newInstance(&parent, QLatin1String(""), "y"); });
    EXPECT_TRUE(emptyName.contains(QStringLiteral("new object name:, class: y)"))) << emptyName.toStdString();
    // Both requests were refused before anything was attached to the parent.
    EXPECT_TRUE(parent.children().isEmpty());
}

TEST(FactoryTest, createsRegisteredClassAttachedToItsParent)
{
    registerScans();
    Transaction trans;
    Param parent(nullptr, QStringLiteral("scans"));
    // Held by a plain pointer because the parent owns it; objects made without a parent in the
    // other tests go into a unique_ptr.
    Param* scan = scanFactory().newInstance(&parent, QStringLiteral("scan1"), QStringLiteral("test::SectorScan"));
    ASSERT_NE(dynamic_cast<test::SectorScan*>(scan), nullptr);
    EXPECT_EQ(scan->objectName(), QStringLiteral("scan1"));
    EXPECT_EQ(scan->parentParam(), &parent);
    EXPECT_EQ(parent.children().size(), 1);
}

// The refusal has severity 3, lower than the 5 of an unknown class, and the earlier entry goes on
// working.
TEST(FactoryTest, registeringANameTwiceThrowsAndKeepsTheFirstEntry)
{
    registerScans();
    int severity = 0;
    const QString text = messageOf(
        [] { scanFactory().registerClass(QStringLiteral("test::SectorScan"), &createParam<test::SectorScan>); },
        &severity);
    EXPECT_EQ(severity, 3);
    EXPECT_EQ(text, QStringLiteral("ParamFactory::Register<test::SectorScan>(), class name already registered."));
    Transaction trans;
    std::unique_ptr<Param> scan(scanFactory().newInstance(nullptr, "s", QStringLiteral("test::SectorScan")));
    EXPECT_NE(dynamic_cast<test::SectorScan*>(scan.get()), nullptr);
}

TEST(FactoryTest, aliasesShareTheCreatorOfTheirClass)
{
    registerScans();
    // Compares the function pointers: both names were registered with
    // createParam<test::SectorScan>. The null check below rules out that they are equal merely
    // because neither was found.
    EXPECT_EQ(scanFactory().creator(QStringLiteral("test::SquareScan")),
              scanFactory().creator(QStringLiteral("test::SectorScan")));
    EXPECT_NE(scanFactory().creator(QStringLiteral("test::SquareScan")), nullptr);
}

// The two calls treat a miss differently: creator() answers null, newInstance() throws.
TEST(FactoryTest, classNamesAreCaseSensitive)
{
    registerScans();
    EXPECT_EQ(scanFactory().creator(QStringLiteral("test::sectorscan")), nullptr);
    EXPECT_THROW(scanFactory().newInstance(nullptr, "s", QStringLiteral("TEST::SECTORSCAN")), Exception);
}

TEST(FactoryTest, creatorExceptionsPassThroughUnchanged)
{
    registerScans();
    Transaction trans;
    Param parent(nullptr, QStringLiteral("scans"));
    // std::runtime_error is not a zor Exception, so this would fail if the factory wrapped what a
    // creator throws.
    EXPECT_THROW(scanFactory().newInstance(&parent, "bad", QStringLiteral("test::FailingScan")), std::runtime_error);
    EXPECT_TRUE(parent.children().isEmpty());
}

// The inner request arrives while the outer newInstance() is still running, so the factory must
// not hold anything during a creator call that a second request would need.
TEST(FactoryTest, aCreatorMayUseTheSameFactory)
{
    registerScans();
    Transaction trans;
    std::unique_ptr<Param> scan(scanFactory().newInstance(nullptr, "outer", QStringLiteral("test::NestingScan")));
    ASSERT_EQ(scan->children().size(), 1);
    EXPECT_EQ(scan->children().first()->objectName(), QStringLiteral("inner"));
}

// Unlike ScanBase, these two bases can be created by their own factories with no registration in
// the test.
TEST(FactoryTest, defaultFactoryCreatesPlainParametersAndLists)
{
    Transaction trans;
    FactoryT<Param>& params = FactoryT<Param>::instance();
    EXPECT_EQ(params.name(), QStringLiteral("Param"));
    std::unique_ptr<Param> plain(params.newInstance(nullptr, "p", QStringLiteral("Param")));
    EXPECT_EQ(plain->typeName(), QStringLiteral("Param"));

    FactoryT<ParamList>& lists = FactoryT<ParamList>::instance();
    EXPECT_EQ(lists.name(), QStringLiteral("param::ParamList"));
    std::unique_ptr<Param> list(lists.newInstance(nullptr, "l", QStringLiteral("param::ParamList")));
    ASSERT_NE(dynamic_cast<ParamList*>(list.get()), nullptr);
    EXPECT_EQ(list->typeName(), QStringLiteral("param::ParamList"));
}
