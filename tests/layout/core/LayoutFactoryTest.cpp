/*
 * Checks the item and container factories through their static calls: initialising, registering a
 * creator under a name, creating by name and shutting down. Both registries are shared by the
 * whole process, so the fixture brackets each test with Init and Deinit, and a test registers the
 * names it needs before creating anything. Failing calls run through thrownBy, which turns the
 * exception into a severity and a text to compare. The tests expect severity 5 for misuse and 3
 * for a name registered twice.
 */
#include "layout/core/LayoutContainerFactory.h"
#include "layout/core/LayoutItemFactory.h"
#include "layout/style/UiPalettes.h"
#include "layout/core/LayoutCoreTestKit.h"
#include "ptwutils/lib/Exception.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using zor::layouttest::SolidItem;

// What a call threw: its severity and its text (0 and empty when it threw nothing).
struct Thrown
{
    int severity = 0;
    QString text;
};

// Runs the call and copies the details out of a zor::Exception before it goes out of scope. An
// exception of another type is not caught here and reaches the test framework.
Thrown thrownBy(const std::function<void()>& call)
{
    try {
        call();
    } catch (const zor::Exception& e) {
        return {e.severity(), e.message()};
    }
    return {};
}

class LayoutFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An item takes its palette while it is being constructed, so the palettes are set up
        // before a test can create one.
        zor::gui::initUiPalettes();
        LayoutItemFactory::Init();
        LayoutContainerFactory::Init();
    }
    void TearDown() override
    {
        // Init throws when its registry already exists, so leaving either factory initialised
        // would make the next SetUp fail.
        LayoutContainerFactory::Deinit();
        LayoutItemFactory::Deinit();
    }
};

// An item whose creation uses the factory again, as a composite item's creator may.
class ComposedItem : public LayoutItem
{
public:
    // The part is created in the initialiser list, while the outer createLayoutItem call for this
    // object is still running. SolidItem must therefore be registered already, or the constructor
    // throws. Parenting the part in the body makes this item delete it.
    explicit ComposedItem(QWidget* parent = nullptr)
        : LayoutItem(parent)
        , part(LayoutItemFactory::createLayoutItem(QStringLiteral("SolidItem")))
    {
        part->setParent(this);
    }
    LayoutItem* part;
};

TEST_F(LayoutFactoryTest, secondInitIsMisuseAndKeepsTheRegistry)
{
    // Registered before the failing Init, so that the last check can tell a kept registry from one
    // that was emptied.
    LayoutItemFactory::Register<SolidItem>(QStringLiteral("SolidItem"));
    const Thrown items = thrownBy([] { LayoutItemFactory::Init(); });
    EXPECT_EQ(items.severity, 5);
    // Compares the beginning of the text, so whatever follows this sentence is left open.
    EXPECT_TRUE(items.text.startsWith(QStringLiteral("LayoutItemFactory::Init() error: already initialized.")))
        << items.text.toStdString();
    const Thrown containers = thrownBy([] { LayoutContainerFactory::Init(); });
    EXPECT_EQ(containers.severity, 5);
    EXPECT_TRUE(
        containers.text.startsWith(QStringLiteral("LayoutContainerFactory::Init() error: already initialized.")));
    EXPECT_TRUE(LayoutItemFactory::isRegistered(QStringLiteral("SolidItem")));
}

TEST_F(LayoutFactoryTest, duplicateNameIsRefusedAndTheFirstRegistrationStays)
{
    // The name differs from the class on purpose: className() comes from the constructor, so the
    // object made below shows which of the two registrations ran.
    LayoutItemFactory::Register<SolidItem>(QStringLiteral("HViewFrame"));
    const Thrown item = thrownBy([] { LayoutItemFactory::Register<LayoutItem>(QStringLiteral("HViewFrame")); });
    EXPECT_EQ(item.severity, 3);
    EXPECT_EQ(item.text, QStringLiteral("LayoutItemFactory::Register<HViewFrame>(), class name already registered."));
    std::unique_ptr<LayoutItem> made(LayoutItemFactory::createLayoutItem(QStringLiteral("HViewFrame")));
    EXPECT_EQ(made->className(), QStringLiteral("SolidItem"));

    LayoutContainerFactory::Register<LayoutContainer>(QStringLiteral("LayoutFrame"));
    const Thrown container =
        thrownBy([] { LayoutContainerFactory::Register<LayoutContainer>(QStringLiteral("LayoutFrame")); });
    EXPECT_EQ(container.severity, 3);
    EXPECT_EQ(container.text,
              QStringLiteral("LayoutContainerFactory::Register<LayoutFrame>(), class name already registered."));
}

TEST_F(LayoutFactoryTest, unknownNamesAreMisuseNamingTheClassThreeTimes)
{
    // Registered so that the later request for "layoutFrame" differs from a known name in case
    // alone.
    LayoutContainerFactory::Register<LayoutContainer>(QStringLiteral("LayoutFrame"));
    LayoutItemFactory::Register<SolidItem>(QStringLiteral("SolidItem"));
    const Thrown item = thrownBy([] { LayoutItemFactory::createLayoutItem(QStringLiteral("NoSuchItem")); });
    EXPECT_EQ(item.severity, 5);
    EXPECT_TRUE(item.text.startsWith(
        QStringLiteral("LayoutItemFactory::createLayoutItem(class: NoSuchItem) no such class \"NoSuchItem\"\nERROR: "
                       "Make sure class NoSuchItem is registered with the layout item factory during your module "
                       "init (ex: Layout::Init())")))
        << item.text.toStdString();

    // Names are case-sensitive.
    const Thrown container =
        thrownBy([] { LayoutContainerFactory::createLayoutContainer(QStringLiteral("layoutFrame")); });
    EXPECT_EQ(container.severity, 5);
    EXPECT_TRUE(container.text.startsWith(QStringLiteral(
        "LayoutContainerFactory::createLayoutContainer(class: layoutFrame) no such class \"layoutFrame\"\nERROR: Make "
        "sure class layoutFrame is registered with the layout container factory during your module init (ex: "
        "Layout::Init())")))
        << container.text.toStdString();
}

TEST_F(LayoutFactoryTest, deinitTwiceIsHarmlessAndInitAgainStartsEmpty)
{
    LayoutItemFactory::Register<SolidItem>(QStringLiteral("SolidItem"));
    LayoutContainerFactory::Register<LayoutContainer>(QStringLiteral("LayoutContainer"));
    // The second call meets a registry that is already gone and must do nothing.
    LayoutItemFactory::Deinit();
    LayoutItemFactory::Deinit();
    LayoutContainerFactory::Deinit();
    LayoutContainerFactory::Deinit();
    // Between Deinit and Init, creating still ends in the ordinary misuse exception.
    EXPECT_EQ(thrownBy([] { LayoutItemFactory::createLayoutItem(QStringLiteral("SolidItem")); }).severity, 5);
    LayoutItemFactory::Init();
    LayoutContainerFactory::Init();
    EXPECT_FALSE(LayoutItemFactory::isRegistered(QStringLiteral("SolidItem")));
    EXPECT_EQ(thrownBy([] { LayoutItemFactory::createLayoutItem(QStringLiteral("SolidItem")); }).severity, 5);
    EXPECT_EQ(
        thrownBy([] { LayoutContainerFactory::createLayoutContainer(QStringLiteral("LayoutContainer")); }).severity, 5);
}

TEST_F(LayoutFactoryTest, everyCreateGivesANewParentlessObjectAndCreatorsMayUseTheFactory)
{
    LayoutItemFactory::Register<SolidItem>(QStringLiteral("SolidItem"));
    LayoutItemFactory::Register<ComposedItem>(QStringLiteral("ComposedItem"));
    LayoutContainerFactory::Register<LayoutContainer>(QStringLiteral("LayoutContainer"));

    // Both objects are alive when their addresses are compared; had the first been deleted, the
    // second could have been given the same address.
    std::unique_ptr<LayoutItem> first(LayoutItemFactory::createLayoutItem(QStringLiteral("SolidItem")));
    std::unique_ptr<LayoutItem> second(LayoutItemFactory::createLayoutItem(QStringLiteral("SolidItem")));
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(second->parent(), nullptr);

    std::unique_ptr<LayoutContainer> a(
        LayoutContainerFactory::createLayoutContainer(QStringLiteral("LayoutContainer")));
    std::unique_ptr<LayoutContainer> b(
        LayoutContainerFactory::createLayoutContainer(QStringLiteral("LayoutContainer")));
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->parent(), nullptr);

    std::unique_ptr<LayoutItem> composed(LayoutItemFactory::createLayoutItem(QStringLiteral("ComposedItem")));
    // ComposedItem has no Q_OBJECT macro, so qobject_cast could not tell it from LayoutItem.
    auto* asComposed = dynamic_cast<ComposedItem*>(composed.get());
    ASSERT_NE(asComposed, nullptr);
    EXPECT_EQ(asComposed->part->className(), QStringLiteral("SolidItem"));
}

} // namespace
