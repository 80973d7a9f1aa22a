/*
 * Checks what an enumeration leaf hands out: its texts, traits record, candidate list, comparisons
 * and validation messages. These follow the virtual limits and range test of the leaf's class, and
 * the helper template Narrowed changes those from within a test to show that the traits,
 * candidates and messages respect them. Values outside the enumeration can stay in a leaf while a
 * Transaction is open, so the tests of bad texts and messages open one first. The averaging class
 * runs beside the EnumValueOf types, since both have to behave alike.
 */
#include "param/leaf/LeafTEnum.h"

#include "param/leaf/LeafInput.h"
#include "param/leaf/LeafRTInput.h"
#include "param/LeafTestKit.h"
#include "param/Param.h"
#include "param/Transaction.h"

#include <QVariant>

#include <gtest/gtest.h>

using namespace zor;
using namespace zor::param;

namespace {

using Orientation = EnumValueOf<enums::viewoptions::Orientation>;
using Trigger = EnumValueOf<enums::Encoder::Trigger>;
using DisplayMode = EnumValueOf<enums::Model3D::DisplayMode>;
using ViewOrientation = EnumValueOf<enums::Model3D::ViewOrientation>;
using UserState = EnumValueOf<enums::UserState>;
using Averaging = enums::Scan::Averaging::EClass;

// Reads the memory of the variant as an int without looking at its type, so callers must pass one
// that holds an enumeration of int size.
int readHeldValue(const QVariant& variant)
{
    return *static_cast<const int*>(variant.constData());
}

QString reasonOf(const Leaf& leaf)
{
    // Not null, since validate writes no message into a null string.
    QString reason(QLatin1String(""));
    // Meant for leaves that are expected to be refused: 0 is the result for an invalid value.
    EXPECT_EQ(leaf.validate(reason), 0);
    return reason;
}

QStringList namesOf(const Leaf::ChoiceList& choices)
{
    QStringList names;
    for (const Leaf::Choice& choice : choices)
        names << choice.first;
    return names;
}

// A class that narrows the limits or the admitted values, as parameter classes do.
template <class T>
class Narrowed : public LeafT<T>
{
public:
    using E = typename T::EnumType;
    using LeafT<T>::LeafT;

    // A limit below 0 is switched off, and the limit of the base class applies.
    T min() const override { return lo >= 0 ? T(E(lo)) : LeafT<T>::min(); }
    T max() const override { return hi >= 0 ? T(E(hi)) : LeafT<T>::max(); }
    T uiMax() const override { return uiHi >= 0 ? T(E(uiHi)) : LeafT<T>::uiMax(); }
    T defaultValue() const override { return T(E(initial)); }
    bool isInRange(const T& value) const override
    {
        ++rangeChecks;
        // The refusals come on top of the base test, which goes by the overridden min and max: hi
        // = 2 admits 0, 1 and 2, and refused = 1 would take out the middle one.
        return int(value.value()) != refused && !refuseAll && LeafT<T>::isInRange(value);
    }

    // Here -1 means not narrowed. The fields are set after construction, so one leaf can go
    // through several settings in a test.
    int lo = -1;
    int hi = -1;
    int uiHi = -1;
    int initial = 0;
    // The values count from 0, so the initial -1 refuses none of them.
    int refused = -1;
    bool refuseAll = false;
    mutable int rangeChecks = 0;
};

} // namespace

TEST(EnumLeafTextsTest, namesAndOutOfRangeTexts)
{
    Transaction guard;
    LeafT<Orientation> leaf(nullptr, QStringLiteral("orientation"));
    EXPECT_EQ(leaf.toString(), QStringLiteral("Horizontal Left"));
    leaf.setValue(Orientation(enums::viewoptions::Orientation::VERTICAL_BOTTOM));
    EXPECT_EQ(leaf.toString(), QStringLiteral("Vertical Bottom"));
    // There are four orientations, 0 to 3, so 4 is the first number without a name; the -1 further
    // down shows that a negative number keeps its sign in the text.
    leaf.setValue(Orientation(enums::viewoptions::Orientation::E(4)));
    EXPECT_EQ(leaf.toString(), QStringLiteral("enums::viewoptions::Orientation::E::4(BAD)"));
    EXPECT_EQ(leaf.valueString(), leaf.toString());
    EXPECT_EQ(leaf.contentsString(), leaf.toString());
    leaf.setValue(Orientation(enums::viewoptions::Orientation::E(-1)));
    EXPECT_EQ(leaf.toString(), QStringLiteral("enums::viewoptions::Orientation::E::-1(BAD)"));

    LeafT<EnumValueOf<enums::viewoptions::Rulers>> rulers(nullptr, QStringLiteral("rulers"));
    rulers.setValue(EnumValueOf<enums::viewoptions::Rulers>(enums::viewoptions::Rulers::E(12)));
    EXPECT_EQ(rulers.toString(), QStringLiteral("enums::viewoptions::Rulers::E::12(BAD)"));
}

TEST(EnumLeafTextsTest, oldValueTextFollowsCommitAndRollback)
{
    Param root(nullptr, QStringLiteral("root"));
    LeafT<Trigger> leaf(&root, QStringLiteral("trigger"));
    {
        // While the guard is open the old value is the committed one, so the two texts differ;
        // after the commit both read PRF.
        Transaction guard;
        leaf.setValue(Trigger(enums::Encoder::Trigger::PRF));
        EXPECT_EQ(leaf.toString(), QStringLiteral("PRF"));
        EXPECT_EQ(leaf.oldValueString(), QStringLiteral("Grid Position"));
        EXPECT_EQ(Transaction::depth(), 1) << "reading the old value keeps the transaction open";
    }
    EXPECT_EQ(leaf.oldValueString(), QStringLiteral("PRF"));
    {
        Transaction guard;
        leaf.setValue(Trigger(enums::Encoder::Trigger::GRID_POSITION));
        // Rolls back while the guard still exists; closing the guard afterwards does not bring the
        // new value back.
        Transaction::cancel();
    }
    EXPECT_EQ(leaf.toString(), QStringLiteral("PRF"));
    EXPECT_EQ(leaf.oldValueString(), QStringLiteral("PRF"));
}

TEST(EnumLeafTextsTest, prefixNamesTheKindAndTheEnumeration)
{
    LeafT<Orientation> plain(nullptr, QStringLiteral("plain"));
    LeafInput<Orientation> input(nullptr, QStringLiteral("input"));
    LeafRTInput<EnumValueOf<enums::View2dType>> runTime(nullptr, QStringLiteral("view"));
    LeafT<Averaging> averaging(nullptr, QStringLiteral("averaging"));
    EXPECT_EQ(plain.contentsPrefix(), QStringLiteral("Basic:enums::viewoptions::Orientation::E"));
    EXPECT_EQ(input.contentsPrefix(), QStringLiteral("Input:enums::viewoptions::Orientation::E"));
    EXPECT_EQ(runTime.contentsPrefix(), QStringLiteral("RunTime-Input:enums::View2dType::E"));
    // The averaging type appears under its plain enumeration E, not under the class that wraps it.
    EXPECT_EQ(averaging.contentsPrefix(), QStringLiteral("Basic:enums::Scan::Averaging::E"));
}

TEST(EnumLeafTextsTest, rolesKeepTheInstancesMembersUnderTheirOwnNames)
{
    LeafInput<Orientation> input(nullptr, QStringLiteral("input"));
    // The text is compared whole, spacing included. The count 4 is part of the name, so adding an
    // orientation would rename the type.
    EXPECT_EQ(input.typeName(),
              QStringLiteral("param::LeafInput<Enum<enums::viewoptions::Orientation::E, "
                             "(enums::viewoptions::Orientation::E)4, &enums::viewoptions::Orientation::strings> >"));
    // The path of the input class begins with that of the plain leaf and goes on with a further
    // bracket.
    EXPECT_TRUE(input.typePath().startsWith(LeafT<Orientation>::staticTypePath() + '['));
    EXPECT_TRUE(input.fromString(QStringLiteral("Vertical Top")));
    EXPECT_EQ(input.get().value(), enums::viewoptions::Orientation::VERTICAL_TOP);
    EXPECT_EQ(input.enumValues(false).size(), 4);
}

TEST(EnumLeafTraitsTest, overridesReachTheRecord)
{
    Narrowed<EnumValueOf<enums::Axis>> axis(nullptr, QStringLiteral("axis"));
    // Set after construction, and still the record shows 3: it asks the overrides when it is
    // built.
    axis.initial = 3;
    axis.uiHi = 5;
    // Axis runs from 0 to 9. With uiMax at 5 the record for the user interface ends at 5 while the
    // other keeps 9; the traits property gives the first of the two.
    const auto ui = axis.traits(true).value<Leaf::Traits>();
    const auto own = axis.traits(false).value<Leaf::Traits>();
    EXPECT_EQ(readHeldValue(ui.at(Leaf::Traits::Default)), 3);
    EXPECT_EQ(readHeldValue(ui.at(Leaf::Traits::Maximum)), 5);
    EXPECT_EQ(readHeldValue(own.at(Leaf::Traits::Maximum)), 9);
    EXPECT_EQ(readHeldValue(own.at(Leaf::Traits::Minimum)), 0);
    EXPECT_EQ(readHeldValue(axis.property("traits").value<Leaf::Traits>().at(Leaf::Traits::Maximum)), 5);
}

TEST(EnumLeafTraitsTest, averagingClassRecord)
{
    LeafT<Averaging> leaf(nullptr, QStringLiteral("averaging"));
    // Nothing narrows this leaf for the user interface, so both records must hold the same
    // numbers.
    for (bool ui : {false, true}) {
        const auto traits = leaf.traits(ui).value<Leaf::Traits>();
        const int expected[] = {0, 5, 0, 1};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(traits.at(i).userType(), qMetaTypeId<enums::Scan::Averaging::E>());
            EXPECT_EQ(readHeldValue(traits.at(i)), expected[i]);
        }
        EXPECT_EQ(traits.at(4).userType(), int(QMetaType::Int));
    }
    EXPECT_EQ(int(leaf.max().value()), 5);
}

TEST(EnumLeafCandidatesTest, admittedValuesFollowTheClassesRangeTest)
{
    Narrowed<DisplayMode> mode(nullptr, QStringLiteral("mode"));
    EXPECT_EQ(namesOf(mode.enumValues(false)).first(), QStringLiteral("Wedge View"));
    EXPECT_EQ(namesOf(mode.enumValues(false)).last(), QStringLiteral("Live View"));
    // Lets 0, 1 and 2 through the filter, while the unfiltered list keeps all eight.
    mode.hi = 2;
    EXPECT_EQ(namesOf(mode.enumValues(true)),
              QStringList({QStringLiteral("Wedge View"), QStringLiteral("Probe View"), QStringLiteral("Plan View")}));
    EXPECT_EQ(mode.enumValues(false).size(), 8);
    mode.hi = -1;
    mode.refused = 1;
    Leaf::ChoiceList allowed = mode.enumValues(true);
    ASSERT_EQ(allowed.size(), 7);
    // With 1 left out, value 2 moves up to index 1: in a filtered list the index is not the value,
    // so users of the list must take the second member.
    EXPECT_EQ(readHeldValue(allowed.at(0).second), 0);
    EXPECT_EQ(readHeldValue(allowed.at(1).second), 2) << "the others keep their order";
    // A class that admits nothing gets an empty list, and the unfiltered list still does not
    // change.
    mode.refuseAll = true;
    EXPECT_TRUE(mode.enumValues(true).isEmpty());
    EXPECT_EQ(mode.enumValues(false).size(), 8);
}

TEST(EnumLeafCandidatesTest, callersCannotChangeTheSharedList)
{
    LeafT<EnumValueOf<enums::CalibrationStatus>> status(nullptr, QStringLiteral("status"));
    Leaf::ChoiceList first = status.enumValues(false);
    EXPECT_EQ(namesOf(first), QStringList({QStringLiteral("None"), QStringLiteral("Partial"), QStringLiteral("Failure"),
                                           QStringLiteral("Accepted")}));
    // Both edits, the new name and the removal, stay in this copy; the next call gives four
    // entries again with None first.
    first[0].first = QStringLiteral("changed");
    first.removeLast();
    EXPECT_EQ(namesOf(status.enumValues(false)).first(), QStringLiteral("None"));
    EXPECT_EQ(status.enumValues(false).size(), 4);
}

TEST(EnumLeafCandidatesTest, filteringInsideAnOpenTransactionKeepsItOpen)
{
    Transaction guard;
    Narrowed<DisplayMode> mode(nullptr, QStringLiteral("mode"));
    // Admits the four values 0 to 3. The depth is 1 before the filter runs and must be 1 after it,
    // or the filter would have ended the caller's transaction or left one of its own open.
    mode.hi = 3;
    EXPECT_EQ(mode.enumValues(true).size(), 4);
    EXPECT_EQ(Transaction::depth(), 1);
}

TEST(EnumLeafCandidatesTest, listsThatDoNotMatchTheirCount)
{
    // The fifth name of this list, Analysis, belongs to none of the four values and is not
    // offered.
    LeafT<UserState> state(nullptr, QStringLiteral("state"));
    EXPECT_EQ(namesOf(state.enumValues(false)), QStringList({QStringLiteral("Stop"), QStringLiteral("Play"),
                                                             QStringLiteral("Pause"), QStringLiteral("Record")}));
    LeafT<EnumValueOf<enums::View2dType>> view(nullptr, QStringLiteral("view"));
    const Leaf::ChoiceList all = view.enumValues(false);
    // The list has 46 names for 47 values: 4 and 5 carry the same text, and the last value has
    // none.
    ASSERT_EQ(all.size(), 47);
    EXPECT_EQ(all.at(4).first, QStringLiteral("Thickness B-Scan"));
    EXPECT_EQ(all.at(5).first, QStringLiteral("Thickness B-Scan"));
    EXPECT_EQ(all.at(46).first, QStringLiteral("enums::View2dType::E::46(BAD)"));
    EXPECT_EQ(readHeldValue(all.at(46).second), 46);
    // No guard is needed here, because 46 is below the count 47 and passes validation.
    EXPECT_TRUE(view.setValue(QVariant(46u)));
    EXPECT_EQ(view.toString(), QStringLiteral("enums::View2dType::E::46(BAD)"));
    EXPECT_TRUE(view.isValid()) << "46 is a value of the leaf, only without a name";
}

TEST(EnumLeafCandidatesTest, averagingClassCandidates)
{
    LeafT<Averaging> leaf(nullptr, QStringLiteral("averaging"));
    const Leaf::ChoiceList all = leaf.enumValues(false);
    EXPECT_EQ(namesOf(all),
              QStringList({QStringLiteral("Disabled"), QStringLiteral("over 2"), QStringLiteral("over 4"),
                           QStringLiteral("over 8"), QStringLiteral("over 16"), QStringLiteral("over 32")}));
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all.at(i).second.userType(), qMetaTypeId<enums::Scan::Averaging::E>());
        EXPECT_EQ(readHeldValue(all.at(i).second), i);
    }
    // This name stands at position 4 of the candidates, which is the value the leaf takes.
    leaf.fromUiString(QStringLiteral("over 16"));
    EXPECT_EQ(leaf.get().value(), enums::Scan::Averaging::OVER_16);
    EXPECT_EQ(leaf.toString(), QStringLiteral("over 16"));
}

TEST(EnumLeafCompareTest, onlyTheOwnMetatypeCountsAsAValue)
{
    LeafT<Trigger> leaf(nullptr, QStringLiteral("trigger"), Trigger(enums::Encoder::Trigger::PRF));
    EXPECT_TRUE(leaf.equalsValue(QVariant::fromValue(enums::Encoder::Trigger::PRF)));
    // A variant of another type counts as 0, so neither the signed nor the unsigned 1 equals PRF,
    // although PRF has the value 1.
    EXPECT_FALSE(leaf.equalsValue(QVariant(1)));
    EXPECT_FALSE(leaf.equalsValue(QVariant(1u)));
    leaf.setValue(Trigger(enums::Encoder::Trigger::GRID_POSITION));
    EXPECT_TRUE(leaf.equalsValue(QVariant(1))) << "another type counts as 0";
    EXPECT_TRUE(leaf.equalsValue(QVariant()));
    // The content is not looked at, so even the text PRF equals a leaf that holds 0. A true result
    // therefore does not prove that the variant held the leaf's value.
    EXPECT_TRUE(leaf.equalsValue(QVariant(QStringLiteral("PRF"))));
    EXPECT_FALSE(leaf.equalsValue(QVariant::fromValue(enums::Encoder::Trigger::PRF)));

    LeafT<Averaging> averaging(nullptr, QStringLiteral("averaging"), Averaging(enums::Scan::Averaging::OVER_4));
    EXPECT_TRUE(averaging.equalsValue(averaging.value()));
    // The unsigned 2 counts as 0, while the leaf holds 2.
    EXPECT_FALSE(averaging.equalsValue(QVariant(2u)));
    // The numbers are compared without a range test, so two equal out-of-range values are equal.
    EXPECT_TRUE(averaging.equals(Averaging(enums::Scan::Averaging::E(9)), Averaging(enums::Scan::Averaging::E(9))));
    EXPECT_FALSE(
        averaging.equals(Averaging(enums::Scan::Averaging::DISABLED), Averaging(enums::Scan::Averaging::OVER_2)));
}

TEST(EnumLeafValidationTest, outOfRangeMessagesNameTheBounds)
{
    Transaction guard;
    // The constructor takes an out-of-range value as it is, and the first message can be checked
    // without a setter call.
    LeafT<Trigger> trigger(nullptr, QStringLiteral("trigger"), Trigger(enums::Encoder::Trigger::E(2)));
    EXPECT_EQ(reasonOf(trigger),
              QStringLiteral("trigger: enums::Encoder::Trigger::E::2(BAD) is out of range, allowed up to PRF."));
    trigger.setValue(Trigger(enums::Encoder::Trigger::E(-1)));
    EXPECT_EQ(reasonOf(trigger),
              QStringLiteral("trigger: enums::Encoder::Trigger::E::-1(BAD) is out of range, allowed up to PRF."));

    // Which bounds are named differs between the types: Trigger gives the upper one, DisplayMode
    // and the averaging class give none, and ViewOrientation gives both. The sentences are
    // compared whole, so a change of wording or of a listed name shows up here.
    LeafT<DisplayMode> mode(nullptr, QStringLiteral("mode"), DisplayMode(enums::Model3D::DisplayMode::E(8)));
    EXPECT_EQ(reasonOf(mode), QStringLiteral("mode: enums::Model3D::DisplayMode::E::8(BAD) is out of range."));

    LeafT<ViewOrientation> view(nullptr, QStringLiteral("view"),
                                ViewOrientation(enums::Model3D::ViewOrientation::E(4)));
    EXPECT_EQ(reasonOf(view),
              QStringLiteral(
                  "view: enums::Model3D::ViewOrientation::E::4(BAD) is out of range, allowed from Top to Custom."));

    LeafT<Averaging> averaging(nullptr, QStringLiteral("averaging"), Averaging(enums::Scan::Averaging::E(6)));
    EXPECT_EQ(averaging.toString(), QStringLiteral("enums::Scan::Averaging::E::6(BAD)"));
    EXPECT_EQ(reasonOf(averaging), QStringLiteral("averaging: enums::Scan::Averaging::E::6(BAD) is out of range."));
}

TEST(EnumLeafValidationTest, narrowedBoundsAreShownByTheirNames)
{
    Transaction guard;
    Narrowed<UserState> state(nullptr, QStringLiteral("state"));
    // The leaf holds 0, Stop, which has a name but is now below the limit 1, so the message shows
    // that name instead of an out-of-range text.
    state.lo = 1;
    EXPECT_EQ(reasonOf(state), QStringLiteral("state: Stop is out of range, allowed from Play to Record."));

    Narrowed<Averaging> averaging(nullptr, QStringLiteral("averaging"), Averaging(enums::Scan::Averaging::OVER_16));
    // The held value 4, over 16, is now above the limit 3, and the message gives the narrowed
    // limit under its name, over 8.
    averaging.hi = 3;
    EXPECT_EQ(reasonOf(averaging), QStringLiteral("averaging: over 16 is out of range, allowed up to over 8."));
}

TEST(EnumLeafValidationTest, refusedValueInsideTheBoundsIsInvalid)
{
    Transaction guard;
    Narrowed<DisplayMode> mode(nullptr, QStringLiteral("mode"), DisplayMode(enums::Model3D::DisplayMode::E(2)));
    // The value 2 lies within 0 to 7 and only the range test of the class refuses it, so the
    // message speaks of an allowed value and names no bounds.
    mode.refused = 2;
    EXPECT_EQ(reasonOf(mode), QStringLiteral("mode: Plan View is not an allowed value."));
}

TEST(EnumLeafValidationTest, reasonIsWrittenOnlyWhenWantedAndOnlyOnRefusal)
{
    Transaction guard;
    LeafT<Trigger> trigger(nullptr, QStringLiteral("trigger"), Trigger(enums::Encoder::Trigger::PRF));
    QString earlier = QStringLiteral("earlier");
    // A valid value gives 2 and leaves the caller's text as it was.
    EXPECT_EQ(trigger.validate(earlier), 2);
    EXPECT_EQ(earlier, QStringLiteral("earlier"));

    trigger.setValue(Trigger(enums::Encoder::Trigger::E(5)));
    // A null string is how a caller asks for the verdict alone, so it must still be null
    // afterwards.
    QString null;
    EXPECT_EQ(trigger.validate(null), 0);
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(trigger.validate(earlier), 0);
    EXPECT_TRUE(earlier.startsWith(QStringLiteral("trigger: "))) << "the message replaces the earlier text";
    EXPECT_FALSE(earlier.contains(QStringLiteral("earlier")));
}
