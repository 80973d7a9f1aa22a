/*
 * Runs the same checks over a table with one row for each enumeration leaf instance. A row builds
 * a leaf of its type and gives access to it through plain int, so that one loop can compare 81
 * types with their count, names and metatype. Two rules recur: the count, not the length of the
 * name list, limits the values, and a value without a name gets an out-of-range text. The last
 * test collects the values that do not survive being saved and loaded.
 */
#include "param/EnumLeafInstances.h"

#include "param/LeafTestKit.h"
#include "param/Transaction.h"

#include <QMetaType>
#include <QSet>
#include <QVariant>

#include <gtest/gtest.h>

#include <set>

using namespace zor;
using namespace zor::param;
using namespace zor::param::enumleaftest;

namespace {

// For example, value 46 of View2dType gives "enums::View2dType::E::46(BAD)".
QString badText(const EnumLeafRow& row, int value)
{
    return QStringLiteral("%1::%2(BAD)").arg(row.valueTypeText).arg(value);
}

// The name a value is stored under: its list entry, or the out-of-range text where the list has none.
QString storedName(const EnumLeafRow& row, int value)
{
    return value < row.names->size() ? row.names->at(value) : badText(row, value);
}

// Reads the stored enumeration as a raw int, because a loop over many types cannot name each one.
// The variant must hold an enumeration of int size, which is why the tests check its metatype as
// well.
int heldValue(const QVariant& variant)
{
    return *static_cast<const int*>(variant.constData());
}

} // namespace

TEST(EnumLeafInstancesTest, tableHoldsEveryInstanceOnce)
{
    // A type entered twice makes the set smaller than the table, and a missing one makes both
    // smaller than 81.
    std::set<std::string> names;
    for (const EnumLeafRow& row : enumLeafRows())
        names.insert(row.typeName);
    EXPECT_EQ(enumLeafRows().size(), 81u);
    EXPECT_EQ(names.size(), 81u);
}

TEST(EnumLeafInstancesTest, typeNamesAndPathsAreTheStoredClassNames)
{
    for (const EnumLeafRow& row : enumLeafRows()) {
        const auto leaf = row.make(nullptr, QStringLiteral("leaf"));
        EXPECT_EQ(leaf->typeName(), QString::fromLatin1(row.typeName));
        EXPECT_EQ(leaf->typePath(), QStringLiteral("[QObject][Param][param::Leaf][") + row.typeName + ']');
    }
}

TEST(EnumLeafInstancesTest, valuesCarryTheEnumerationsMetatype)
{
    for (const EnumLeafRow& row : enumLeafRows()) {
        Transaction guard;
        const auto leaf = row.make(nullptr, QStringLiteral("leaf"));
        const int id = QMetaType::type(row.metaTypeName);
        // An unregistered name gives 0, which is below User, and ends the test before the
        // comparisons that rely on the id.
        ASSERT_GE(id, int(QMetaType::User)) << row.metaTypeName;
        EXPECT_EQ(leaf->valueMetaType(), id) << row.metaTypeName;
        // The write has to report a change from the initial 0, so the last value must not be 0
        // itself: a row needs at least two values.
        ASSERT_TRUE(row.set(*leaf, row.count - 1));
        const QVariant value = leaf->value();
        EXPECT_EQ(value.userType(), id) << row.metaTypeName;
        EXPECT_EQ(heldValue(value), row.count - 1) << row.metaTypeName;
        EXPECT_TRUE(leaf->equalsValue(value)) << row.metaTypeName;
    }
}

TEST(EnumLeafInstancesTest, constantsFollowTheCount)
{
    for (const EnumLeafRow& row : enumLeafRows()) {
        const auto leaf = row.make(nullptr, QStringLiteral("leaf"));
        EXPECT_EQ(row.min(*leaf), 0) << row.typeName;
        EXPECT_EQ(row.max(*leaf), row.count - 1) << row.typeName;
        EXPECT_EQ(row.defaultValue(*leaf), 0) << row.typeName;
        EXPECT_TRUE(row.isInRange(*leaf, 0)) << row.typeName;
        EXPECT_TRUE(row.isInRange(*leaf, row.count - 1)) << row.typeName;
        EXPECT_FALSE(row.isInRange(*leaf, row.count)) << row.typeName;
        EXPECT_FALSE(row.isInRange(*leaf, -1)) << row.typeName;
        EXPECT_EQ(leaf->decimals(), 0) << row.typeName;
        EXPECT_EQ(leaf->unit(), 0) << row.typeName;
        EXPECT_TRUE(leaf->isEnumerable()) << row.typeName;
        EXPECT_TRUE(leaf->property("isEnumerable").toBool()) << row.typeName;
        EXPECT_EQ(leaf->contentsPrefix(), QStringLiteral("Basic:") + row.valueTypeText) << row.typeName;
        EXPECT_EQ(leaf->uiLeaf(), leaf.get()) << row.typeName;

        const auto traits = leaf->traits(true).value<Leaf::Traits>();
        ASSERT_EQ(traits.size(), 5) << row.typeName;
        // With four values the entries are 0, 3, 0 and 1, held in the enumeration's metatype; the
        // fifth entry is a plain int.
        const int expected[] = {0, row.count - 1, 0, 1};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(traits.at(i).userType(), leaf->valueMetaType()) << row.typeName << " entry " << i;
            EXPECT_EQ(heldValue(traits.at(i)), expected[i]) << row.typeName << " entry " << i;
        }
        EXPECT_EQ(traits.at(4).userType(), int(QMetaType::Int));
        EXPECT_EQ(traits.at(4).toInt(), 0);
    }
}

TEST(EnumLeafInstancesTest, candidatesAreEveryValueWithItsName)
{
    for (const EnumLeafRow& row : enumLeafRows()) {
        const auto leaf = row.make(nullptr, QStringLiteral("leaf"));
        // The count sets the length: a surplus name adds no candidate, and a value without a name
        // still appears under its out-of-range text.
        const Leaf::ChoiceList all = leaf->enumValues(false);
        ASSERT_EQ(all.size(), row.count) << row.typeName;
        for (int i = 0; i < row.count; ++i) {
            EXPECT_EQ(all.at(i).first, storedName(row, i)) << row.typeName;
            EXPECT_EQ(all.at(i).second.userType(), leaf->valueMetaType()) << row.typeName;
            EXPECT_EQ(heldValue(all.at(i).second), i) << row.typeName;
        }
        const Leaf::ChoiceList allowed = leaf->enumValues(true);
        ASSERT_EQ(allowed.size(), row.count) << row.typeName;
        for (int i = 0; i < row.count; ++i) {
            EXPECT_EQ(allowed.at(i).first, all.at(i).first) << row.typeName;
            EXPECT_EQ(heldValue(allowed.at(i).second), i) << row.typeName;
        }
    }
}

TEST(EnumLeafInstancesTest, unsignedInputStopsAtTheCount)
{
    const int otherType = qMetaTypeId<Leaf::TypeE>();
    for (const EnumLeafRow& row : enumLeafRows()) {
        const auto leaf = row.make(nullptr, QStringLiteral("leaf"));
        EXPECT_TRUE(leaf->setValue(QVariant(uint(row.count - 1)))) << row.typeName;
        EXPECT_EQ(row.get(*leaf), row.count - 1) << row.typeName;
        EXPECT_FALSE(leaf->setValue(QVariant(uint(row.count)))) << row.typeName;
        // Built without data, this variant holds a default value of a foreign metatype, and the
        // type alone gets it refused.
        EXPECT_FALSE(leaf->setValue(QVariant(otherType, nullptr))) << row.typeName;
        EXPECT_EQ(row.get(*leaf), row.count - 1) << row.typeName;
    }
}

TEST(EnumLeafInstancesTest, valuesOutsideTheCountHaveTheirBadText)
{
    for (const EnumLeafRow& row : enumLeafRows()) {
        Transaction guard;
        const auto leaf = row.make(nullptr, QStringLiteral("leaf"));
        // One past the last value gives the bad text even where the list is long enough to have an
        // entry at that position.
        ASSERT_TRUE(row.set(*leaf, row.count));
        EXPECT_EQ(leaf->toString(), badText(row, row.count)) << row.typeName;
        EXPECT_EQ(leaf->valueString(), badText(row, row.count)) << row.typeName;
        ASSERT_TRUE(row.set(*leaf, -1));
        EXPECT_EQ(leaf->toString(), badText(row, -1)) << row.typeName;
        EXPECT_FALSE(leaf->isValid()) << row.typeName;
    }
}

TEST(EnumLeafInstancesTest, everyListedNameSetsItsPosition)
{
    for (const EnumLeafRow& row : enumLeafRows()) {
        const auto leaf = row.make(nullptr, QStringLiteral("leaf"));
        for (int i = 0; i < row.names->size(); ++i) {
            // A surplus name gives an out-of-range value, which lasts for the check because this
            // guard is open.
            Transaction guard;
            // Starts from another value so that the read is a change: position 0 starts from 1,
            // the others from 0.
            row.set(*leaf, i == 0 ? 1 : 0);
            EXPECT_TRUE(leaf->fromString(row.names->at(i))) << row.typeName << " " << i;
            EXPECT_EQ(row.get(*leaf), row.names->lastIndexOf(row.names->at(i))) << row.typeName << " " << i;
        }
    }
}

// A value saved as its text and read back: the cases where it comes back as another value, which the lists of
// names decide (stored files use these names, so the lists stay as they are).
TEST(EnumLeafInstancesTest, savedValuesLoadBackExceptWhereTheListsDiffer)
{
    QStringList changed;
    leaftest::ErrorLog log;
    for (const EnumLeafRow& row : enumLeafRows()) {
        const auto saved = row.make(nullptr, QStringLiteral("saved"));
        const auto loaded = row.make(nullptr, QStringLiteral("loaded"));
        for (int v = 0; v < row.count; ++v) {
            row.set(*saved, v);
            // The loaded leaf starts at a value other than v, so equal values afterwards prove
            // that the text was read.
            row.set(*loaded, v == 0 ? 1 : 0);
            const int before = row.get(*loaded);
            loaded->fromString(saved->toString());
            const int after = row.get(*loaded);
            // A leaf that did not move refused the text, which is noted as -1. Value 4 of
            // View2dType shares its name with 5 and comes back as 5; value 46 has no name, so its
            // text is refused and the leaf stays at 0.
            if (after != v)
                changed
                    << QStringLiteral("%1 %2 -> %3").arg(row.valueTypeText).arg(v).arg(after == before ? -1 : after);
        }
    }
    // The whole list is compared, so another enumeration that starts to lose values fails here
    // too.
    EXPECT_EQ(changed, QStringList({QStringLiteral("enums::View2dType::E 4 -> 5"),
                                    QStringLiteral("enums::View2dType::E 46 -> -1")}));
}
