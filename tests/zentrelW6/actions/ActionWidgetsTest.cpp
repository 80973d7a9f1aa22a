/*
 * Exercises three special actions as a user and their owner would: a list of choices shown as a
 * menu, a number edited in spin boxes, and a button in a menu that starts a drag. Signal spies
 * separate what a user does, which must trigger the action, from what the program sets, which must
 * not. Some widgets are deleted later through the event loop, so those tests deliver the
 * DeferredDelete events themselves.
 */
#include "zentrelW6/ZentrelResources.h"
#include "zentrelW6/ZentrelTestKit.h"
#include "zentrelW6/actions/ActionChoiceList.h"
#include "zentrelW6/actions/ActionDragAndDrop.h"
#include "zentrelW6/actions/ActionSpinBox.h"

#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using zor::zentreltest::iconImage;

class ActionChoiceListTest : public ::testing::Test
{
protected:
    // The resources must be registered first, or the icon of the mark could not be loaded.
    ActionChoiceListTest() { zor::gui::initIconResources(); }

    // Without a menu the list is empty, so a test can go through the entries in either case.
    QList<QAction*> entries() const { return action.menu() ? action.menu()->actions() : QList<QAction*>(); }

    ActionChoiceList action{QStringLiteral("Palette"), nullptr};
};

TEST_F(ActionChoiceListTest, theCurrentEntryAloneShowsTheDot)
{
    const QIcon dot(QString::fromLatin1(ActionChoiceList::markIcon));
    ASSERT_FALSE(dot.isNull());
    action.setChoices(1, {"Rainbow", "Gray", "Blue"}, {QVariant(10), QVariant(20), QVariant(30)});
    const QList<QAction*> list = entries();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(1)->text(), QStringLiteral("Gray"));
    EXPECT_EQ(list.at(1)->data(), QVariant(20));
    // QIcon has no equality operator, so the rendered pixels are compared.
    EXPECT_EQ(iconImage(list.at(1)->icon()), iconImage(dot));
    EXPECT_TRUE(list.at(0)->icon().isNull());
    EXPECT_TRUE(list.at(2)->icon().isNull());
    EXPECT_EQ(action.statusTip(), QStringLiteral("Palette"));

    // One index below the entries and one beyond them: neither may mark an entry or fail.
    for (int current : {-1, 3}) {
        action.setChoices(current, {"Rainbow", "Gray"}, {QVariant(10), QVariant(20)});
        for (QAction* entry : entries())
            EXPECT_TRUE(entry->icon().isNull()) << current;
    }
}

TEST_F(ActionChoiceListTest, choosingAnEntryStoresItsValueAndTriggersEvenWhenItIsTheMarkedOne)
{
    QSignalSpy triggered(&action, &QAction::triggered);
    action.setChoices(0, {"Rainbow", "Gray"}, {QVariant(10), QVariant(20)});
    // Marking entry 0 as current is not a choice; the value stays null until an entry is
    // triggered.
    EXPECT_TRUE(action.value().isNull());
    entries().at(0)->trigger();
    EXPECT_EQ(action.value(), QVariant(10));
    // Entry 0 is chosen a second time: the value is unchanged, but the action must still trigger,
    // hence a count of 2.
    entries().at(0)->trigger();
    EXPECT_EQ(triggered.count(), 2);
    entries().at(1)->trigger();
    EXPECT_EQ(action.value(), QVariant(20));
    EXPECT_EQ(triggered.count(), 3);
    // A null entry is ignored and triggers nothing.
    action.menuItemTriggered(nullptr);
    EXPECT_EQ(triggered.count(), 3);
}

TEST_F(ActionChoiceListTest, newChoicesReplaceTheMenuAndClearingForgetsTheValue)
{
    action.setChoices(0, {"Rainbow", "Gray"}, {QVariant(10), QVariant(20)});
    // The guarded pointer turns null when the menu is deleted. Until then the old menu is still
    // alive, so the new one cannot have the same address and the comparison below is meaningful.
    QPointer<QMenu> first = action.menu();
    entries().at(1)->trigger();
    action.setChoices(0, {"One"}, {QVariant(1)});
    EXPECT_NE(action.menu(), first.data());
    EXPECT_TRUE(action.value().isNull());
    ASSERT_EQ(entries().size(), 1);
    // The old menu goes later, as a menu may be emitting when its owner changes the choices.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());

    action.clearChoices();
    EXPECT_EQ(action.menu(), nullptr);
    EXPECT_TRUE(action.value().isNull());
}

TEST_F(ActionChoiceListTest, fewerValuesThanNamesGiveEntriesOnlyForTheNamesWithAValue)
{
    // Three names but one value: the shorter list decides, so that no entry is left without data
    // to store.
    action.setChoices(0, {"Rainbow", "Gray", "Blue"}, {QVariant(10)});
    ASSERT_EQ(entries().size(), 1);
    EXPECT_EQ(entries().at(0)->text(), QStringLiteral("Rainbow"));
}

class ActionSpinBoxTest : public ::testing::Test
{
protected:
    // Asks the action for a widget as a tool bar or menu would, with holder as its parent. The
    // result is null if the widget is not a QSpinBox.
    QSpinBox* show()
    {
        auto* box = qobject_cast<QSpinBox*>(action.requestWidget(&holder));
        return box;
    }

    // Declared before the action and so destroyed after it: the parent outlives the action that
    // made its spin boxes.
    QWidget holder;
    ActionSpinBox action{QStringLiteral("Skips"), nullptr};
};

TEST_F(ActionSpinBoxTest, aNewActionIsDisabledWithValue0AndRange0To1)
{
    EXPECT_FALSE(action.isEnabled());
    EXPECT_EQ(action.value(), 0);
    EXPECT_EQ(action.text(), QStringLiteral("Skips"));
    // Set before the box is made, so the new box has to take over the current tool tip as well as
    // the range and the enabled state.
    action.setToolTip(QStringLiteral("Half skips"));
    QSpinBox* box = show();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->minimum(), 0);
    EXPECT_EQ(box->maximum(), 1);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(box->toolTip(), QStringLiteral("Half skips"));
}

TEST_F(ActionSpinBoxTest, valuesPushedByTheActionNeverTriggerItButTypedOnesDo)
{
    QSignalSpy triggered(&action, &QAction::triggered);
    action.setEnabled(true);
    action.setRange(0, 10);
    QSpinBox* box = show();
    ASSERT_NE(box, nullptr);
    action.setValue(5);
    EXPECT_EQ(box->value(), 5);
    EXPECT_EQ(triggered.count(), 0);

    // The value moves away from 5 first, since typing the number already shown would change
    // nothing and give no signal.
    action.setValue(2);
    // With the text selected, the typed 5 replaces the 2. Otherwise the digits would be joined to
    // a number such as 25, beyond the maximum of 10.
    box->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(box, QStringLiteral("5"));
    EXPECT_EQ(box->value(), 5);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(action.value(), 5);
}

TEST_F(ActionSpinBoxTest, aNarrowRangeClampsTheShownValueButNotTheActionsOwn)
{
    action.setRange(0, 10);
    QSpinBox* box = show();
    action.setValue(7);
    // The box can show at most 1 now, but its clamping must not travel back: the action keeps 7.
    action.setRange(0, 1);
    EXPECT_EQ(box->value(), 1);
    EXPECT_EQ(action.value(), 7);
    // A spin box made later shows the same.
    QWidget other;
    auto* second = qobject_cast<QSpinBox*>(action.requestWidget(&other));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->value(), 1);
    EXPECT_EQ(second->maximum(), 1);
}

TEST_F(ActionSpinBoxTest, aDroppedSpinBoxIsNoLongerUpdated)
{
    action.setRange(0, 10);
    QSpinBox* box = show();
    QPointer<QSpinBox> guard = box;
    // The box is given back to the action and its deletion carried out before the next updates,
    // which would reach freed memory if the action still kept it in its list.
    action.releaseWidget(box);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    action.setValue(4);
    action.setRange(0, 3);
    EXPECT_EQ(action.value(), 4);
}

TEST(ActionDragAndDropTest, aPressOnItsButtonTriggersTheActionAndHidesTheMenu)
{
    QWidget owner;
    QMenu menu;
    // The constructor itself adds the action to the owner; the menu gets it separately below, and
    // it is that step which makes the button.
    ActionDragAndDrop action(QIcon(), QStringLiteral("Drag the view"), QStringLiteral("Drag"), &owner, &menu);
    EXPECT_TRUE(owner.actions().contains(&action));
    EXPECT_FALSE(action.autoRepeat());
    menu.addAction(&action);
    menu.show();
    ASSERT_TRUE(menu.isVisible());
    const QList<QPushButton*> buttons = menu.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    QPushButton* button = buttons.at(0);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Drag"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Drag the view"));

    QSignalSpy hovered(&action, &QAction::hovered);
    // Enter and leave events are sent by hand, so the result does not depend on where the real
    // pointer is. Entering makes the button look pressed and reports a hover; leaving undoes the
    // look.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_TRUE(button->isDown());
    EXPECT_EQ(hovered.count(), 1);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->isDown());

    QSignalSpy triggered(&action, &QAction::triggered);
    // The press alone, without a release, must trigger once and close the menu.
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_FALSE(menu.isVisible());
}

} // namespace
