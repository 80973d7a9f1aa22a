/*
 * Fixes the texts by which leaf classes are known, and the lists of choices that leaves offer. One
 * table makes a leaf of each listed value type and compares its name, path and prefix; further
 * tests cover a derived leaf and the creation of leaves by class name through their factories. The
 * last tests show that a flag has choices where a length, a text and a date have none, and how the
 * helpers search such a list and compare variants.
 */
#include "param/leaf/LeafT.h"

#include "param/FactoryT.h"
#include "param/Transaction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace zor;
using namespace zor::param;

namespace {

// A derived leaf that declares type names and changes its kind, to show what each of the two adds
// to the texts.
class InputLength : public LeafT<datatype::Length>
{
    // Names the class and its direct base; the path of the base is continued with a segment for
    // this class, including its namespace.
    ZOR_PARAM_TYPE_NAMES(InputLength, LeafT<datatype::Length>)

public:
    using LeafT::LeafT;
    // Changes the start of the prefix from "Basic" to "Input"; the value type behind it still
    // comes from the base.
    TypeE leafType() const override { return Input; }
};

struct NameCase
{
    // Makes a new leaf without a parent on each call, so the caller has to delete it.
    std::function<Leaf*()> make;
    const char* typeName;
    // Names the C++ type of the value and not the measured quantity, so gain, length and power
    // share "Basic:double". It cannot serve to identify the class.
    const char* prefix;
};

// Lets the table name a value type where a function is needed; the lambda captures nothing, so it
// can be stored and called at any later time.
template <class T>
std::function<Leaf*()> maker()
{
    return [] { return new LeafT<T>(nullptr, QStringLiteral("leaf")); };
}

} // namespace

// The type names are the "class" attribute of parameter files and the keys of the factories: a file format.
TEST(LeafTypeNameTest, everyLeafClassHasItsFileName)
{
    // The names are compared character by character, including the blank between two closing
    // brackets, as in "LeafT<BaseType<int> >". A different spelling would no longer match the
    // names in existing files. A new value type belongs in this table.
    const NameCase cases[] = {
        {maker<BaseType<QString>>(), "param::LeafT<BaseType<QString> >", "Basic:QString"},
        {maker<BaseType<bool>>(), "param::LeafT<BaseType<bool> >", "Basic:bool"},
        {maker<BaseType<int>>(), "param::LeafT<BaseType<int> >", "Basic:int"},
        {maker<BaseType<unsigned int>>(), "param::LeafT<BaseType<unsigned int> >", "Basic:unsigned int"},
        {maker<datatype::Amplitude>(), "param::LeafT<datatype::Amplitude>", "Basic:double"},
        {maker<datatype::Angle>(), "param::LeafT<datatype::Angle>", "Basic:double"},
        {maker<datatype::Area>(), "param::LeafT<datatype::Area>", "Basic:double"},
        {maker<datatype::DataSize>(), "param::LeafT<datatype::DataSize>", "Basic:double"},
        {maker<datatype::Double>(), "param::LeafT<datatype::Double>", "Basic:double"},
        {maker<datatype::ElectricPotential>(), "param::LeafT<datatype::ElectricPotential>", "Basic:double"},
        {maker<datatype::Frequency>(), "param::LeafT<datatype::Frequency>", "Basic:double"},
        {maker<datatype::Gain>(), "param::LeafT<datatype::Gain>", "Basic:double"},
        {maker<datatype::GainPerLapse>(), "param::LeafT<datatype::GainPerLapse>", "Basic:double"},
        {maker<datatype::GainPerLength>(), "param::LeafT<datatype::GainPerLength>", "Basic:double"},
        {maker<datatype::GainPerTravelLength>(), "param::LeafT<datatype::GainPerTravelLength>", "Basic:double"},
        {maker<datatype::Lapse>(), "param::LeafT<datatype::Lapse>", "Basic:double"},
        {maker<datatype::Length>(), "param::LeafT<datatype::Length>", "Basic:double"},
        {maker<datatype::Percent>(), "param::LeafT<datatype::Percent>", "Basic:double"},
        {maker<datatype::Position>(), "param::LeafT<datatype::Position>", "Basic:double"},
        {maker<datatype::Power>(), "param::LeafT<datatype::Power>", "Basic:double"},
        {maker<datatype::RelativePercent>(), "param::LeafT<datatype::RelativePercent>", "Basic:double"},
        {maker<datatype::Resistance>(), "param::LeafT<datatype::Resistance>", "Basic:double"},
        {maker<datatype::RotationPerMinute>(), "param::LeafT<datatype::RotationPerMinute>", "Basic:double"},
        {maker<datatype::SamplePerLength>(), "param::LeafT<datatype::SamplePerLength>", "Basic:double"},
        {maker<datatype::Temperature>(), "param::LeafT<datatype::Temperature>", "Basic:double"},
        {maker<datatype::TickPerLength>(), "param::LeafT<datatype::TickPerLength>", "Basic:double"},
        {maker<datatype::TravelLength>(), "param::LeafT<datatype::TravelLength>", "Basic:double"},
        {maker<datatype::Velocity>(), "param::LeafT<datatype::Velocity>", "Basic:double"},
        {maker<datatype::IntegerIndex>(), "param::LeafT<datatype::IntegerIndex>", "Basic:int"},
        {maker<datatype::Index>(), "param::LeafT<datatype::Index>", "Basic:unsigned int"},
        {maker<datatype::Point>(), "param::LeafT<datatype::Point>", "Basic:Eigen::Matrix<double, 3, 1, 2, 3, 1>"},
        {maker<datatype::Size2d>(), "param::LeafT<datatype::Size2d>", "Basic:Eigen::Matrix<double, 2, 1, 2, 2, 1>"},
        {maker<datatype::DateTime>(), "param::LeafT<datatype::DateTime>", "Basic:QDateTime"},
    };
    Transaction guard;
    for (const NameCase& c : cases) {
        // The leaf has no parent, so the pointer owns it and deletes it at the end of each round,
        // while the transaction is still open.
        std::unique_ptr<Leaf> leaf(c.make());
        const QString name = QString::fromLatin1(c.typeName);
        EXPECT_EQ(leaf->typeName(), name);
        // The first three segments are the same for every row, so the path can be put together
        // from the name alone.
        EXPECT_EQ(leaf->typePath(), QStringLiteral("[QObject][Param][param::Leaf][") + name + QLatin1Char(']'));
        EXPECT_EQ(leaf->contentsPrefix(), QString::fromLatin1(c.prefix)) << c.typeName;
        EXPECT_EQ(leaf->type(), Param::LEAF);
        EXPECT_EQ(leaf->leafType(), Leaf::Basic);
        EXPECT_TRUE(leaf->isStored());
    }
}

TEST(LeafTypeNameTest, derivedLeavesAddTheirSegmentAndKind)
{
    Transaction guard;
    InputLength leaf(nullptr, QStringLiteral("input"));
    EXPECT_EQ(leaf.typePath(), QStringLiteral("[QObject][Param][param::Leaf][param::LeafT<datatype::Length>]"
                                              "[(anonymous namespace)::InputLength]"));
    EXPECT_EQ(leaf.contentsPrefix(), QStringLiteral("Input:double"));
    // Compares addresses and not texts: the name is a single shared object, so asking for it again
    // builds no new string.
    EXPECT_EQ(&LeafT<datatype::Length>::staticTypeName(), &LeafT<datatype::Length>::staticTypeName());
}

TEST(LeafTypeNameTest, listedLeafClassesAreCreatedByName)
{
    struct Case
    {
        // A reference, so the table uses the shared factory that instance() gives and not a copy.
        Factory& factory;
        const char* className;
    };
    const Case cases[] = {
        {FactoryT<LeafT<datatype::Temperature>>::instance(), "param::LeafT<datatype::Temperature>"},
        {FactoryT<LeafT<datatype::ElectricPotential>>::instance(), "param::LeafT<datatype::ElectricPotential>"},
        {FactoryT<LeafT<datatype::RotationPerMinute>>::instance(), "param::LeafT<datatype::RotationPerMinute>"},
        {FactoryT<LeafT<datatype::Percent>>::instance(), "param::LeafT<datatype::Percent>"},
        {FactoryT<LeafT<datatype::Frequency>>::instance(), "param::LeafT<datatype::Frequency>"},
    };
    Transaction guard;
    Param root(nullptr, QStringLiteral("root"));
    for (const Case& c : cases) {
        const QString className = QString::fromLatin1(c.className);
        // The factory must go by the very name that the made object later reports; otherwise a
        // class written to a file could not be created again from it.
        EXPECT_EQ(c.factory.name(), className);
        Param* made = c.factory.newInstance(&root, QStringLiteral("made"), className);
        // Ends the test on a null result, because the lines below use the pointer.
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->typeName(), className);
        EXPECT_EQ(made->parentParam(), &root);
        // Deleted by hand so that the root is empty again before the next factory uses the same
        // name.
        delete made;
    }
}

TEST(LeafTypeNameTest, onlyTheFlagOffersChoices)
{
    Transaction guard;
    LeafT<BaseType<bool>> flag(nullptr, QStringLiteral("flag"));
    const Leaf::ChoiceList choices = flag.enumValues(true);
    // Must hold before the entries are accessed by index, hence the assertion that stops the test.
    ASSERT_EQ(choices.size(), 2);
    // False comes first, so the position in the list equals the flag's value as a number: 0 for No
    // and 1 for Yes.
    EXPECT_EQ(choices.at(0).first, QStringLiteral("No"));
    EXPECT_EQ(choices.at(0).second, QVariant(false));
    EXPECT_EQ(choices.at(1).first, QStringLiteral("Yes"));
    EXPECT_EQ(choices.at(1).second, QVariant(true));
    EXPECT_TRUE(flag.isEnumerable());
    LeafT<datatype::Length> length(nullptr, QStringLiteral("length"));
    LeafT<BaseType<QString>> text(nullptr, QStringLiteral("text"));
    LeafT<datatype::DateTime> date(nullptr, QStringLiteral("date"));
    // The list type is spelled out because the three pointers have different types, from which the
    // loop could not deduce a common one.
    for (const Leaf* leaf : std::initializer_list<const Leaf*>{&length, &text, &date}) {
        EXPECT_TRUE(leaf->enumValues(false).isEmpty());
        EXPECT_TRUE(leaf->enumValues(true).isEmpty());
        EXPECT_FALSE(leaf->isEnumerable());
    }
}

TEST(LeafTypeNameTest, choiceHelpers)
{
    const Leaf::ChoiceList choices = LeafT<BaseType<bool>>::staticEnumValues();
    EXPECT_EQ(Leaf::indexOfChoice(choices, QVariant(true)), 1);
    // A value that is not in the list gives -1, so the result has to be checked before it is used
    // as an index.
    EXPECT_EQ(Leaf::indexOfChoice(choices, QVariant(7)), -1);
    EXPECT_EQ(Leaf::translatedListMember(choices, QVariant(false)), QStringLiteral("No"));
    // A missing value gives a null text, which a caller can tell from a choice whose text is
    // merely empty.
    EXPECT_TRUE(Leaf::translatedListMember(choices, QVariant(3.5)).isNull());
    EXPECT_EQ(Leaf::choiceValue(choices, QStringLiteral("Yes"), QVariant(7)), QVariant(true));
    // Texts are compared with regard to case: "yes" is not "Yes", so the fallback 7 is returned.
    EXPECT_EQ(Leaf::choiceValue(choices, QStringLiteral("yes"), QVariant(7)), QVariant(7));
    // The types have to agree as well as the numbers; a signed and an unsigned 1 are different.
    EXPECT_FALSE(Leaf::variantsEqual(QVariant(1), QVariant(1u)));
    EXPECT_TRUE(Leaf::variantsEqual(QVariant(1), QVariant(1)));
    const QVariant basic = QVariant::fromValue(Leaf::Basic);
    const QVariant paramNone = QVariant::fromValue(Param::NONE);
    EXPECT_FALSE(Leaf::variantsEqual(basic, paramNone)) << "same number, different enums";
    EXPECT_TRUE(Leaf::variantsEqual(basic, QVariant::fromValue(Leaf::Basic)));

    QStringList list{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("b")};
    // Trace: c is moved first, x is not in the list and is skipped, then b follows, and a is left
    // at the end. The second b disappears, so four entries become three.
    Leaf::moveToFront(list, {QStringLiteral("c"), QStringLiteral("x"), QStringLiteral("b")});
    EXPECT_EQ(list, (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
}
