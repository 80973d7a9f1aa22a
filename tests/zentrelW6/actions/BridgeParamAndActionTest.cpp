/*
 * Ties a parameter leaf to an action and checks that each follows the other: a change of the leaf
 * refreshes the action, and using the action writes the leaf. What is shown depends on the leaf
 * and on the class of the action: a switch for a bool, a marked list for enumerable values, a spin
 * box for numbers, and otherwise just the enabled state. Leaves are changed and read under a
 * transaction, and refreshes may wait in the event queue, so the tests deliver posted events
 * before they look at the action. The fixture's branch owns all the leaves.
 */
#include "zentrelW6/actions/BridgeParamAndAction.h"

#include "param/ParamList.h"
#include "param/Transaction.h"
#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafTEnum.h"
#include "zentrelW6/actions/ActionChoiceList.h"
#include "zentrelW6/actions/ActionSpinBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSpinBox>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using zor::BaseType;
using zor::param::Leaf;
using zor::param::LeafInput;
using zor::param::LeafT;
using zor::param::Param;
using zor::param::Transaction;
using DisplayModeValue = zor::param::EnumValueOf<zor::enums::Model3D::DisplayMode>;

// A branch that can switch its children off.
class SwitchableBranch : public zor::param::ParamList
{
public:
    using ParamList::ParamList;
    // The child is ignored, so one flag governs the enabled state of every leaf below the branch.
    bool isEnabled(const Param* /*child*/ = nullptr) const override { return on; }
    bool on = true;
};

// An int leaf whose editors may go from 0 to 10 while the leaf itself takes up to 100; counts its refreshes.
class BoundedCount : public LeafT<BaseType<int>>
{
public:
    using LeafT::LeafT;
    TType min() const override { return TType(0); }
    TType max() const override { return TType(100); }
    TType uiMin() const override { return TType(0); }
    TType uiMax() const override { return TType(10); }
    // Counts each request for the limits and then answers as usual. The tests use the count as the
    // number of refreshes, which requires that a refresh asks for them exactly once.
    QVariant traits(bool ui) const override
    {
        ++traitReads;
        return LeafT::traits(ui);
    }
    // Mutable because traits() is const but has to count.
    mutable int traitReads = 0;
};

// An int leaf offered as a list of choices.
class ChoiceCount : public LeafT<BaseType<int>>
{
public:
    using LeafT::LeafT;
    bool isEnumerable() const override { return true; }
    // Gives the list whatever the argument is, so the tests decide alone what is offered.
    ChoiceList enumValues(bool /*onlyInRange*/) const override { return choices; }
    // Plain data, not a parameter value: changing it notifies nobody, and a test has to ask the
    // bridge for a refresh itself.
    ChoiceList choices;
};

// Translates one list-member name.
class ListMemberTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        if (QLatin1String(context) == QLatin1String("List_Member") && QLatin1String(sourceText) == "Beam View")
            return QStringLiteral("Faisceau");
        // An empty result means that there is no translation, and Qt then shows the source text.
        return QString();
    }
};

// Makes a change in a transaction of its own and then delivers the posted events. The guard's
// block has to end first, so that a refresh queued by the commit has already run when this
// returns.
void commit(const std::function<void()>& change)
{
    {
        Transaction guard;
        change();
        guard.validateAndCommitOrCancel();
    }
    QCoreApplication::sendPostedEvents();
}

class BridgeParamAndActionTest : public ::testing::Test
{
protected:
    BridgeParamAndActionTest()
    {
        Transaction guard;
        // The leaves are created with the branch as parent and are deleted with it, which is why
        // the fixture keeps plain pointers to them. After branch.reset() none of these pointers
        // may be used.
        branch = std::make_unique<SwitchableBranch>(nullptr, QStringLiteral("bridge"));
        flag = new LeafInput<BaseType<bool>>(branch.get(), QStringLiteral("flag"), BaseType<bool>(false));
        // The mode starts at value 3, the fourth entry of the list, whose name the translator
        // above replaces.
        mode = new LeafT<DisplayModeValue>(branch.get(), QStringLiteral("mode"),
                                           DisplayModeValue(zor::enums::Model3D::DisplayMode::E(3)));
        count = new BoundedCount(branch.get(), QStringLiteral("count"), BaseType<int>(4));
        choice = new ChoiceCount(branch.get(), QStringLiteral("choice"), BaseType<int>(2));
        skips =
            new LeafInput<BaseType<unsigned int>>(branch.get(), QStringLiteral("skips"), BaseType<unsigned int>(3u));
        text = new LeafInput<BaseType<QString>>(branch.get(), QStringLiteral("text"), BaseType<QString>("x"));
    }
    // Deleting the parameters needs a transaction as creating them did. A test may have deleted
    // the branch already; reset() then does nothing.
    ~BridgeParamAndActionTest() override
    {
        Transaction guard;
        branch.reset();
    }

    QStringList menuTexts(ActionChoiceList& action)
    {
        QStringList texts;
        if (action.menu()) {
            for (QAction* entry : action.menu()->actions())
                texts << entry->text();
        }
        return texts;
    }
    // Gives the first entry that has an icon, or -1 if none has. With two marks the earlier would
    // be returned, so a later index also shows that the entries before it are unmarked.
    int markedIndex(ActionChoiceList& action)
    {
        const QList<QAction*> entries = action.menu() ? action.menu()->actions() : QList<QAction*>();
        for (int i = 0; i < entries.size(); ++i) {
            if (!entries.at(i)->icon().isNull())
                return i;
        }
        return -1;
    }

    std::unique_ptr<SwitchableBranch> branch;
    LeafInput<BaseType<bool>>* flag = nullptr;
    LeafT<DisplayModeValue>* mode = nullptr;
    BoundedCount* count = nullptr;
    ChoiceCount* choice = nullptr;
    LeafInput<BaseType<unsigned int>>* skips = nullptr;
    LeafInput<BaseType<QString>>* text = nullptr;
};

TEST_F(BridgeParamAndActionTest, aSwitchFollowsItsBoolLeafBothWays)
{
    QAction action(QStringLiteral("&Axes"), nullptr);
    action.setCheckable(true);
    // A QAction starts enabled, so it is disabled first to show that the bridge enables it.
    action.setEnabled(false);
    // The constructor already brings the action in line with the leaf; no event is needed for the
    // two checks below.
    BridgeParamAndAction bridge(flag, &action);
    EXPECT_FALSE(action.isChecked());
    EXPECT_TRUE(action.isEnabled());

    // Triggering a checkable action toggles it, from off to on here, and the bridge writes the new
    // state to the leaf.
    action.trigger();
    QCoreApplication::sendPostedEvents();
    {
        Transaction guard;
        EXPECT_TRUE(flag->get().value());
    }
    // Now the other direction: the leaf changes and the action has to follow.
    commit([&] { flag->setValue(BaseType<bool>(false)); });
    EXPECT_FALSE(action.isChecked());
}

TEST_F(BridgeParamAndActionTest, aNonCheckableActionOnABoolLeafWritesFalse)
{
    // The leaf starts at true because the expected write is false and would otherwise leave no
    // trace.
    commit([&] { flag->setValue(BaseType<bool>(true)); });
    QAction action(QStringLiteral("Plain"), nullptr);
    BridgeParamAndAction bridge(flag, &action);
    EXPECT_FALSE(action.isChecked());
    // An action that is not checkable stays unchecked when triggered, and it is this unchecked
    // state that is written.
    action.trigger();
    Transaction guard;
    EXPECT_FALSE(flag->get().value());
}

TEST_F(BridgeParamAndActionTest, anEnumLeafListsItsTranslatedValuesAndMarksTheCurrentOne)
{
    ListMemberTranslator translator;
    // Installed before the bridge exists, since the names are looked up when the list is filled.
    QCoreApplication::installTranslator(&translator);
    ActionChoiceList action(QStringLiteral("Display Mode"), nullptr);
    {
        BridgeParamAndAction bridge(mode, &action);
        EXPECT_EQ(menuTexts(action), (QStringList{"Wedge View", "Probe View", "Plan View", "Faisceau", "Part View",
                                                  "Geometry View", "Overall View", "Live View"}));
        EXPECT_EQ(markedIndex(action), 3);

        // Entry 6 is "Overall View". Choosing it writes 6 to the leaf, and the refresh that
        // follows moves the mark from entry 3 to entry 6.
        action.menu()->actions().at(6)->trigger();
        QCoreApplication::sendPostedEvents();
        {
            Transaction guard;
            EXPECT_EQ(int(mode->get().value()), 6);
        }
        EXPECT_EQ(markedIndex(action), 6);
    }
    QCoreApplication::removeTranslator(&translator);
    // The bridge went: the choices with it.
    EXPECT_EQ(action.menu(), nullptr);
    EXPECT_TRUE(action.value().isNull());
    EXPECT_FALSE(action.isEnabled());
}

TEST_F(BridgeParamAndActionTest, ofTwoMatchingChoicesTheLaterIsMarkedAndNoneGivesNoMark)
{
    {
        Transaction guard;
        choice->choices = {{"one", QVariant(1)}, {"two", QVariant(2)}, {"deux", QVariant(2)}, {"three", QVariant(3)}};
    }
    ActionChoiceList action(QStringLiteral("Choice"), nullptr);
    BridgeParamAndAction bridge(choice, &action);
    // The leaf holds 2, which fits entries 1 and 2. The mark is on entry 2, "deux".
    EXPECT_EQ(markedIndex(action), 2);

    {
        Transaction guard;
        choice->choices = {{"one", QVariant(1)}, {"three", QVariant(3)}};
    }
    // The edited list is not a change of value, so the refresh is requested by hand. The leaf
    // still holds 2, which is no longer offered: the new entries appear and none is marked.
    bridge.slotParamSysChanged();
    EXPECT_EQ(menuTexts(action), (QStringList{"one", "three"}));
    EXPECT_EQ(markedIndex(action), -1);
}

TEST_F(BridgeParamAndActionTest, aNumberTakesTheUiLimitsAndWritesTheSpinBoxValue)
{
    ActionSpinBox action(QStringLiteral("Skips"), nullptr);
    QWidget holder;
    // The box is made before the bridge, so the limits have to reach a widget that already exists.
    auto* box = qobject_cast<QSpinBox*>(action.requestWidget(&holder));
    BridgeParamAndAction bridge(count, &action);
    EXPECT_TRUE(action.isEnabled());
    EXPECT_EQ(action.value(), 4);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->minimum(), 0);
    // The limit for editors, 10, and not the 100 which the leaf itself accepts.
    EXPECT_EQ(box->maximum(), 10);

    // Reports a 7 as an edit of the spin box would; 7 lies within the editor limits.
    action.slotActionValueChanged(7);
    QCoreApplication::sendPostedEvents();
    Transaction guard;
    EXPECT_EQ(count->get().value(), 7);
}

TEST_F(BridgeParamAndActionTest, anUnsignedLeafIsANumberToo)
{
    ActionSpinBox action(QStringLiteral("Skips"), nullptr);
    BridgeParamAndAction bridge(skips, &action);
    EXPECT_EQ(action.value(), 3);
    // No events are delivered before the leaf is read, so the slot itself must have written the
    // value.
    action.slotActionValueChanged(1);
    Transaction guard;
    EXPECT_EQ(skips->get().value(), 1u);
}

TEST_F(BridgeParamAndActionTest, anActionOfAnotherClassOnlyMirrorsTheEnabledState)
{
    QAction plain(QStringLiteral("Plain"), nullptr);
    plain.setEnabled(false);
    QAction other(QStringLiteral("Text"), nullptr);
    // An int leaf with an ordinary action and a text leaf, for which no special action exists.
    // Both actions become enabled, but triggering them must leave 4 and "x" as they are.
    BridgeParamAndAction onInt(count, &plain);
    BridgeParamAndAction onText(text, &other);
    EXPECT_TRUE(plain.isEnabled());
    plain.trigger();
    other.trigger();
    Transaction guard;
    EXPECT_EQ(count->get().value(), 4);
    EXPECT_EQ(text->get().value(), QStringLiteral("x"));
}

TEST_F(BridgeParamAndActionTest, aDisabledParameterDisablesEveryKindOfAction)
{
    {
        Transaction guard;
        branch->on = false;
    }
    QAction toggle(QStringLiteral("Toggle"), nullptr);
    toggle.setCheckable(true);
    ActionChoiceList list(QStringLiteral("List"), nullptr);
    ActionSpinBox spin(QStringLiteral("Spin"), nullptr);
    QAction plain(QStringLiteral("Plain"), nullptr);
    // All four are enabled by hand first, as a new ActionSpinBox starts disabled and would pass
    // the check without any help from the bridge.
    for (QAction* action :
         {static_cast<QAction*>(&toggle), static_cast<QAction*>(&list), static_cast<QAction*>(&spin), &plain})
        action->setEnabled(true);
    BridgeParamAndAction a(flag, &toggle);
    BridgeParamAndAction b(mode, &list);
    BridgeParamAndAction c(count, &spin);
    BridgeParamAndAction d(text, &plain);
    EXPECT_FALSE(toggle.isEnabled());
    EXPECT_FALSE(list.isEnabled());
    EXPECT_FALSE(spin.isEnabled());
    EXPECT_FALSE(plain.isEnabled());
}

TEST_F(BridgeParamAndActionTest, oneCommitGivesOneRefresh)
{
    ActionSpinBox action(QStringLiteral("Skips"), nullptr);
    BridgeParamAndAction bridge(count, &action);
    // The one refresh made by the constructor.
    EXPECT_EQ(count->traitReads, 1);
    // Two values in one transaction must cause a single refresh that shows the last one: the count
    // goes from 1 to 2 and the action ends at 6, without a stop at 5.
    commit([&] {
        count->setValue(BaseType<int>(5));
        count->setValue(BaseType<int>(6));
    });
    EXPECT_EQ(count->traitReads, 2);
    EXPECT_EQ(action.value(), 6);
    commit([&] { count->setValue(BaseType<int>(8)); });
    EXPECT_EQ(count->traitReads, 3);
}

TEST_F(BridgeParamAndActionTest, deletingTheBridgeDisablesAndResetsItsAction)
{
    // The leaf is set to true so that the switch has something to lose when its bridge goes.
    commit([&] { flag->setValue(BaseType<bool>(true)); });
    QAction toggle(QStringLiteral("Toggle"), nullptr);
    toggle.setCheckable(true);
    ActionSpinBox spin(QStringLiteral("Spin"), nullptr);
    QWidget holder;
    // A box made beforehand lets the test see that the reset reaches the widgets too and not just
    // the action.
    auto* box = qobject_cast<QSpinBox*>(spin.requestWidget(&holder));
    {
        BridgeParamAndAction a(flag, &toggle);
        BridgeParamAndAction b(count, &spin);
        EXPECT_TRUE(toggle.isChecked());
        EXPECT_EQ(box->maximum(), 10);
    }
    // With its bridge gone, each action returns to a neutral state: the switch unchecked, the
    // number at 0 with the range 0 to 1 it had when new. This must not be taken for user input,
    // and the leaf is still true at the end.
    EXPECT_FALSE(toggle.isEnabled());
    EXPECT_FALSE(toggle.isChecked());
    EXPECT_FALSE(spin.isEnabled());
    EXPECT_EQ(spin.value(), 0);
    EXPECT_EQ(box->minimum(), 0);
    EXPECT_EQ(box->maximum(), 1);
    EXPECT_EQ(box->value(), 0);

    // Triggering after the bridge went writes nothing.
    toggle.setEnabled(true);
    toggle.trigger();
    Transaction guard;
    EXPECT_TRUE(flag->get().value());
}

TEST_F(BridgeParamAndActionTest, aVanishedLeafOrActionMakesTheBridgeDoNothing)
{
    QAction toggle(QStringLiteral("Toggle"), nullptr);
    toggle.setCheckable(true);
    auto* action = new QAction(QStringLiteral("Gone"), nullptr);
    action->setCheckable(true);
    BridgeParamAndAction withoutAction(flag, action);
    // The action goes while the bridge still exists. Both slots are then called directly and have
    // to notice it before they use the pointer.
    delete action;
    withoutAction.slotParamSysChanged();
    withoutAction.slotActionTriggered();
    {
        // The opposite case: the leaf is deleted with its branch while the action lives on.
        BridgeParamAndAction bridge(flag, &toggle);
        {
            Transaction guard;
            branch.reset();
        }
        // Checked by hand after the leaf went. Neither slot may change this, since there is no
        // value left to show or to write.
        toggle.setChecked(true);
        bridge.slotParamSysChanged();
        bridge.slotActionTriggered();
        EXPECT_TRUE(toggle.isChecked());
    }
    // Only disabled: its look is its last.
    EXPECT_FALSE(toggle.isEnabled());
    EXPECT_TRUE(toggle.isChecked());
    // Null for both from the start must be accepted as well, in the constructor, the slot and the
    // destructor.
    BridgeParamAndAction nulls(nullptr, nullptr);
    nulls.slotActionTriggered();
}

} // namespace
