/*
 * Exercises Enum, a wrapper that ties an enum type, its value count and its names list together as
 * template arguments and turns a value into text. A value from 0 up that is below both the count
 * and the list's size gives the stored name; any other gives the type's name, the number and a BAD
 * mark. toUiString() sends the same text through translation, while toString() does not. Because
 * the count and the list are template arguments, they are also part of the type's name, which the
 * last test pins down.
 */
#include "param/DemangleTypeName.h"
#include "param/enums/Enum.h"
#include "param/enums/Enums.h"
#include "param/leaf/Leaf.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <climits>
#include <typeinfo>

using namespace zor;
using namespace zor::enums;

namespace {

using UnitSystemValue = Enum<Prefs::UnitSystem::E, Prefs::UnitSystem::_E_COUNT, &Prefs::UnitSystem::strings>;
using AxisValue = Enum<Axis::E, Axis::_E_COUNT, &Axis::strings>;
using CursorTypeValue = Enum<CursorType::E, CursorType::_E_COUNT, &CursorType::strings>;
using View2dTypeValue = Enum<View2dType::E, View2dType::_E_COUNT, &View2dType::strings>;
using UserStateValue = Enum<UserState::E, UserState::_E_COUNT, &UserState::strings>;
using BevelLocationValue = Enum<Weld::BevelLocation::E, Weld::BevelLocation::_E_COUNT, &Weld::BevelLocation::strings>;
using LeafTypeValue = Enum<param::Leaf::TypeE, param::Leaf::TypeE(6), &param::Leaf::typeNames>;

// Answers every "List_Member" text with a marked copy, so that a test sees which texts went through translation.
class ValueListMemberTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        if (QByteArray(context) == "List_Member")
            return QStringLiteral("[tr]") + QString::fromUtf8(sourceText);
        return QString();
    }
    bool isEmpty() const override { return false; }
};

template <class EnumValue>
QString textOf(int value)
{
    return EnumValue(typename EnumValue::EnumType(value)).toString();
}

} // namespace

TEST(EnumValueTest, inRangeValuesGiveTheirNames)
{
    EXPECT_EQ(UnitSystemValue(Prefs::UnitSystem::IMPERIAL).toString(), QStringLiteral("Imperial"));
    EXPECT_EQ(textOf<UnitSystemValue>(0), QStringLiteral("Metric"));
    EXPECT_EQ(textOf<CursorTypeValue>(16), QStringLiteral("Cross hair"));
    EXPECT_EQ(textOf<View2dTypeValue>(45), QStringLiteral("Wedge Delay Curve"));
    const char* const leafKinds[] = {"Basic", "Input", "RunTime-Input", "Output", "Ref", "UI"};
    for (int v = 0; v < 6; ++v)
        EXPECT_EQ(textOf<LeafTypeValue>(v).toStdString(), leafKinds[v]);
}

TEST(EnumValueTest, outOfRangeValuesNameTheTypeAndTheNumber)
{
    struct Case
    {
        QString text;
        const char* expected;
    };
    // The text is the type's name without the leading zor::, then ::, the signed number and (BAD).
    // For 17 on CursorType, the first value past the count, that gives
    // enums::CursorType::E::17(BAD), while 16 still has a name.
    const Case cases[] = {
        {textOf<UnitSystemValue>(2), "enums::Prefs::UnitSystem::E::2(BAD)"},
        {textOf<AxisValue>(-1), "enums::Axis::E::-1(BAD)"},
        {textOf<CursorTypeValue>(17), "enums::CursorType::E::17(BAD)"},
        {textOf<LeafTypeValue>(6), "param::Leaf::TypeE::6(BAD)"},
        {textOf<AxisValue>(INT_MIN), "enums::Axis::E::-2147483648(BAD)"},
        {textOf<AxisValue>(INT_MAX), "enums::Axis::E::2147483647(BAD)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text.toStdString(), c.expected);
}

TEST(EnumValueTest, listsShorterOrLongerThanTheValueCountAreReadWithinBothBounds)
{
    // View2dType has 47 values but 46 names: value 46 must not read past the end of the list.
    EXPECT_EQ(textOf<View2dTypeValue>(46), QStringLiteral("enums::View2dType::E::46(BAD)"));
    EXPECT_EQ(textOf<View2dTypeValue>(47), QStringLiteral("enums::View2dType::E::47(BAD)"));
    // UserState has 4 values but 5 names: the fifth is never a value's name.
    EXPECT_EQ(textOf<UserStateValue>(3), QStringLiteral("Record"));
    // Here the count is the tighter bound: 4 is below the 5 names but not below the 4 values.
    // EnumVariant looks only at the list and names the same value "Analysis".
    EXPECT_EQ(textOf<UserStateValue>(4), QStringLiteral("enums::UserState::E::4(BAD)"));
}

TEST(EnumValueTest, anInRangeNameSharesTheStoredString)
{
    const CursorTypeValue value(CursorType::HYPERBOLIC);
    const QString first = value.toString();
    const QString second = value.toString();
    // Equal data pointers mean the returned QString shares the list's buffer; building a new
    // string on each call would fail this check.
    EXPECT_EQ(first.constData(), CursorType::strings.at(CursorType::HYPERBOLIC).constData());
    EXPECT_EQ(first.constData(), second.constData());
}

TEST(EnumValueTest, isOneSigned32BitIntegerDefaultingToZero)
{
    // Holds only while the wrapper has no virtual function and no data member beside the value;
    // the count and the list live in the type, not in the object.
    static_assert(sizeof(CursorTypeValue) == sizeof(qint32));
    EXPECT_EQ(CursorTypeValue().value(), CursorType::MASTER);
    // Copy initialisation compiles only while the constructor from the enum type stays implicit.
    const CursorTypeValue gate = CursorType::GATE;
    EXPECT_TRUE(gate == CursorType::GATE);
    EXPECT_EQ(int(gate), 5);
    EXPECT_EQ(&CursorTypeValue::strings(), &CursorType::strings);
}

TEST(EnumValueTest, uiStringIsTheNameTranslatedAsAListMember)
{
    EXPECT_EQ(BevelLocationValue(Weld::BevelLocation::TOP_RIGHT).toUiString(), QStringLiteral("Top Right"))
        << "without a translation the English name comes back";
    EXPECT_EQ(textOf<BevelLocationValue>(4), QStringLiteral("enums::Weld::BevelLocation::E::4(BAD)"));
    ValueListMemberTranslator translator;
    QCoreApplication::installTranslator(&translator);
    EXPECT_EQ(BevelLocationValue(Weld::BevelLocation::TOP_RIGHT).toUiString(), QStringLiteral("[tr]Top Right"));
    // The fallback text is translated as one piece too, so the BAD form goes through the same
    // List_Member context.
    EXPECT_EQ(BevelLocationValue(Weld::BevelLocation::E(4)).toUiString(),
              QStringLiteral("[tr]enums::Weld::BevelLocation::E::4(BAD)"));
    EXPECT_EQ(BevelLocationValue(Weld::BevelLocation::TOP_RIGHT).toString(), QStringLiteral("Top Right"))
        << "the text form is never translated";
    QCoreApplication::removeTranslator(&translator);
}

TEST(EnumValueTest, typeNameCarriesTheCountAndTheNamesList)
{
    // Leaf class names built on these types reach files: the demangled form is part of the format.
    EXPECT_EQ(demangleTypeName(typeid(CursorTypeValue).name()),
              QStringLiteral("Enum<enums::CursorType::E, (enums::CursorType::E)17, &enums::CursorType::strings>"));
    // The number is the value count, 47, not the 46 names. Adding a value to an enumeration
    // therefore changes the type's name, and with it what is written to files.
    EXPECT_EQ(demangleTypeName(typeid(View2dTypeValue).name()),
              QStringLiteral("Enum<enums::View2dType::E, (enums::View2dType::E)47, &enums::View2dType::strings>"));
}
