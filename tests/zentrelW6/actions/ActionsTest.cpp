/*
 * Tests the registry that keeps actions under names, enables them in groups by flag bits and
 * deletes the ones it is responsible for. Actions either are built by the registry from their
 * properties or are handed over ready-made, and the two ways treat a repeated name differently:
 * the first refuses it, the second replaces the entry. The last test goes from a widget up to the
 * main window that holds it and uses the registry found there.
 */
#include "zentrelW6/actions/Actions.h"

#include "zentrelW6/ZentrelMainWindow.h"
#include "zentrelW6/actions/ActionChoiceList.h"
#include "zentrelW6/actions/ActionSpinBox.h"

#include <QAction>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

using zor::gui::Actions;

// One call of setEnabledByFlags with the actions it is applied to. The lists run in parallel:
// entry i of expected belongs to the action with entry i of flags.
struct FlagCase
{
    // The bits an action must have to be selected; 0 selects by the absence of bits instead.
    int wanted;
    bool enabled;
    // The flags of the five registered actions and whether each ends enabled; -1 is an action without the property.
    QList<int> flags;
    QList<bool> expected;
};

class ActionsFlagsTest : public ::testing::TestWithParam<FlagCase>
{
};

// Each action starts in the state opposite to the one requested, so a selected action shows itself
// by having changed.
TEST_P(ActionsFlagsTest, setEnabledByFlagsSelectsWhatTheWantedBitsName)
{
    const FlagCase& c = GetParam();
    Actions actions;
    for (int i = 0; i < c.flags.size(); ++i) {
        const QString name = QStringLiteral("a%1").arg(i);
        // The value -1 is no valid flag set, so such an action is registered with 0 and loses the
        // property afterwards.
        ASSERT_TRUE(actions.addAction(name, QString(), name, QKeySequence(), QString(), qMax(0, c.flags.at(i)),
                                      !c.enabled, false, false));
        // Setting an invalid QVariant removes a dynamic property, which leaves the action without
        // any flags entry rather than with the value 0.
        if (c.flags.at(i) < 0)
            actions.action(name)->setProperty(Actions::flagsProperty, QVariant());
    }
    actions.setEnabledByFlags(c.wanted, c.enabled);
    for (int i = 0; i < c.flags.size(); ++i)
        EXPECT_EQ(actions.action(QStringLiteral("a%1").arg(i))->isEnabled(), c.expected.at(i))
            << "flags " << c.flags.at(i);
}

// An action is selected when it has all the wanted bits. For 9, which is 8 + 1, flags 9 and 11
// qualify since 11 & 9 is 9, while 1 and 8 have just one of the two bits each. Extra bits do no
// harm: 9 is selected for 1.
INSTANTIATE_TEST_SUITE_P(Cases, ActionsFlagsTest,
                         ::testing::Values(
                             // Flags 0 select only the actions without bits, an action without the property among them.
                             FlagCase{0, false, {0, 8, -1, 1}, {false, true, false, true}},
                             FlagCase{1, true, {1, 9, 2, 4, 8}, {true, true, false, false, false}},
                             FlagCase{9, true, {1, 9, 11, 8, 0}, {false, true, true, false, false}}));

TEST(ActionsTest, aSecondRegistrationOfANameIsRefusedAndChangesNothing)
{
    Actions actions;
    ASSERT_TRUE(actions.addAction(QStringLiteral("file_openFile"), QString(), QStringLiteral("&Open File ..."),
                                  QKeySequence(QStringLiteral("Ctrl+O")), QString(), 4, true, false, false));
    QAction* first = actions.action(QStringLiteral("file_openFile"));
    // Nearly every argument differs from the first call, so any property taken over from the
    // refused one would show below.
    EXPECT_FALSE(actions.addAction(QStringLiteral("file_openFile"), QString(), QStringLiteral("Other"), QKeySequence(),
                                   QStringLiteral("tip"), 2, false, true, true));
    ASSERT_EQ(actions.action(QStringLiteral("file_openFile")), first);
    EXPECT_EQ(first->text(), QStringLiteral("&Open File ..."));
    EXPECT_EQ(first->statusTip(), QStringLiteral("Open File ..."));
    EXPECT_EQ(first->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(first->property(Actions::flagsProperty).toInt(), 4);
    EXPECT_TRUE(first->isEnabled());
    EXPECT_FALSE(first->isCheckable());
    // The registry is the parent of the actions it builds. The single child afterwards proves that
    // the refused call left no stray action behind.
    EXPECT_EQ(first->parent(), &actions);
    EXPECT_EQ(actions.findChildren<QAction*>().size(), 1);
}

TEST(ActionsTest, anEmptyStatusTipIsTheTextWithoutAmpersands)
{
    Actions actions;
    // The ampersand marks the keyboard mnemonic in the text and would be shown literally in a
    // status bar, so "Save &As..." becomes "Save As...". A given tip is kept as it is.
    actions.addAction(QStringLiteral("file_saveAs"), QString(), QStringLiteral("Save &As..."), QKeySequence(),
                      QString(), 0, true, false, false);
    actions.addAction(QStringLiteral("file_save"), QString(), QStringLiteral("&Save"), QKeySequence(),
                      QStringLiteral("Save the file"), 0, true, false, false);
    EXPECT_EQ(actions.action(QStringLiteral("file_saveAs"))->statusTip(), QStringLiteral("Save As..."));
    EXPECT_EQ(actions.action(QStringLiteral("file_save"))->statusTip(), QStringLiteral("Save the file"));
}

TEST(ActionsTest, checkedTakesEffectOnlyOnACheckableAction)
{
    Actions actions;
    // The last three arguments are enabled, checked and checkable. Both actions ask to be checked,
    // but the first is not checkable and so stays unchecked.
    actions.addAction(QStringLiteral("plain"), QString(), QStringLiteral("Plain"), QKeySequence(), QString(), 0, true,
                      true, false);
    actions.addAction(QStringLiteral("toggle"), QString(), QStringLiteral("Toggle"), QKeySequence(), QString(), 0, true,
                      true, true);
    EXPECT_FALSE(actions.action(QStringLiteral("plain"))->isChecked());
    EXPECT_TRUE(actions.action(QStringLiteral("toggle"))->isChecked());
}

TEST(ActionsTest, anUnknownNameFindsNothing)
{
    Actions actions;
    EXPECT_EQ(actions.action(QStringLiteral("view_zoomin")), nullptr);
    // There is nothing to enable under this name, and the call must simply return.
    actions.setActionEnabled(QStringLiteral("view_zoomin"), true);
}

TEST(ActionsTest, theRegistryDeletesTheActionsHandedToIt)
{
    // All of these are created without a parent, so nothing but the registry can delete them. The
    // guarded pointers turn null when that happens.
    QPointer<QAction> choice = new ActionChoiceList(QStringLiteral("Palette"), nullptr);
    QPointer<QAction> spin = new ActionSpinBox(QStringLiteral("Skips"), nullptr);
    QPointer<QAction> replaced = new QAction(QStringLiteral("old"), nullptr);
    {
        Actions actions;
        actions.addAction(QStringLiteral("view_palette"), choice, 0);
        actions.addAction(QStringLiteral("view_nbSkips"), spin, 0);
        actions.addAction(QStringLiteral("view_rotate"), replaced, 3);
        EXPECT_EQ(replaced->property(Actions::flagsProperty).toInt(), 3);
        // A second registration replaces the entry; the former action is no longer the registry's.
        actions.addAction(QStringLiteral("view_rotate"), new QAction(QStringLiteral("new"), nullptr), 0);
        EXPECT_EQ(choice->property(Actions::flagsProperty).toInt(), 0);
        // A ready-made action is not given a new parent: the registry deletes it through its own
        // table and not as a QObject child.
        EXPECT_EQ(choice->parent(), nullptr);
    }
    EXPECT_TRUE(choice.isNull());
    EXPECT_TRUE(spin.isNull());
    // The replaced action outlives the registry. Whoever replaces an entry has to look after the
    // old action, as the test does here.
    ASSERT_FALSE(replaced.isNull());
    delete replaced.data();
}

// Both table entries point to the same object, and deleting once per entry would free it twice.
TEST(ActionsTest, anActionRegisteredUnderTwoNamesIsDeletedOnce)
{
    QPointer<QAction> shared = new QAction(QStringLiteral("shared"), nullptr);
    {
        Actions actions;
        actions.addAction(QStringLiteral("one"), shared, 0);
        actions.addAction(QStringLiteral("two"), shared, 0);
    }
    EXPECT_TRUE(shared.isNull());
}

TEST(ActionsTest, anActionDeletedElsewhereIsOnlyDroppedFromTheTable)
{
    Actions actions;
    auto* outside = new QAction(QStringLiteral("outside"), nullptr);
    actions.addAction(QStringLiteral("outside"), outside, 0);
    // The entry for this name remains in use after its action is gone: the lookup must give null
    // and not the old address.
    delete outside;
    EXPECT_EQ(actions.action(QStringLiteral("outside")), nullptr);
    // Flags 0 would select the deleted action, so the loop over the table really meets the empty
    // entry and has to pass over it.
    actions.setEnabledByFlags(0, false);
}

TEST(ActionsTest, widgetsFindTheRegistryOfTheWindowThatHoldsThem)
{
    // The widgets are nested as window, central widget, inner widget, so the search from the inner
    // one has to climb more than one level.
    ZentrelMainWindow window;
    auto* central = new QWidget(&window);
    window.setCentralWidget(central);
    auto* inner = new QWidget(central);
    EXPECT_EQ(ZentrelMainWindow::findMainWindow(inner), &window);
    EXPECT_EQ(Actions::fromWidget(inner), &window.actions());
    // The static versions find the registry through the widget and must give the same action as
    // asking the window directly.
    EXPECT_EQ(Actions::action(QStringLiteral("view_zoomin"), inner),
              window.actions().action(QStringLiteral("view_zoomin")));
    EXPECT_EQ(Actions::action(QStringLiteral("view_noSuchAction"), inner), nullptr);
    Actions::setActionEnabled(QStringLiteral("view_zoomin"), inner, true);
    EXPECT_TRUE(window.actions().action(QStringLiteral("view_zoomin"))->isEnabled());

    // The search starts at the parent, and a widget outside every window finds none.
    EXPECT_EQ(ZentrelMainWindow::findMainWindow(&window), nullptr);
    QWidget alone;
    EXPECT_EQ(Actions::fromWidget(&alone), nullptr);
    EXPECT_EQ(Actions::action(QStringLiteral("view_zoomin"), &alone), nullptr);
    // Without a window there is no registry, and the call has to return without touching anything.
    Actions::setActionEnabled(QStringLiteral("view_zoomin"), &alone, false);
}

} // namespace
