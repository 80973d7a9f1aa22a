/*
 * Checks what single-value leaves show to a user against what they store: decimals, unit, traits
 * and the shown, labelled and stored texts. The measured types go through one table, where a
 * function per type builds a leaf, copies its answers into a plain struct and lets the leaf go
 * before anything is compared. Small subclasses override decimals or limits to show that the base
 * class picks those overrides up when it rounds and builds traits. The remaining tests cover
 * rounding, comparison tolerances, flags, whole numbers, text length and the unit and data size
 * helpers.
 */
#include "param/LeafTestKit.h"

#include "param/leaf/LeafT.h"
#include "param/Transaction.h"
#include "param/model/Units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace zor;
using namespace zor::param;
using zor::param::leaftest::largest;

namespace {

// Expected answers for one type. The type name is only printed when a check fails; the function
// that builds the leaf is found by the row's position.
struct Row
{
    const char* type;
    int decimals;
    int unit;
    double min;
    double max;
    double value;
    const char* valueString;
    const char* contentsString;
};

// Holds copies, so the answers outlive the leaf they came from. The field order matters, because
// look fills the struct by position.
struct Seen
{
    int decimals;
    int unit;
    Leaf::Traits traits;
    QString valueString;
    QString contentsString;
    QString toString;
    int metaType;
};

// Gives every leaf type the same signature, from double to Seen, which lets different template
// instances sit in one array.
template <class T>
Seen look(double value)
{
    Transaction guard;
    LeafT<T> leaf(nullptr, QStringLiteral("leaf"), T(value));
    return {leaf.decimals(),     leaf.unit(),           leaf.traits(false).template value<Leaf::Traits>(),
            leaf.valueString(),  leaf.contentsString(), leaf.toString(),
            leaf.valueMetaType()};
}

// A class that rounds to ten thousands, as a probe frequency does.
class CoarseFrequency : public LeafT<datatype::Frequency>
{
public:
    using LeafT::LeafT;
    // A negative count rounds to the left of the decimal point: 5012345 becomes 501.2345 ten
    // thousands, rounds to 501 and is shown as 5010000.
    int decimals() const override { return -4; }
};

// Overrides the hard maximum but only the UI side of the minimum, so the stored and shown traits
// must agree on 500 and differ on 0 and 10.
class NarrowLength : public LeafT<datatype::Length>
{
public:
    using LeafT::LeafT;
    datatype::Length max() const override { return datatype::Length(500.0); }
    datatype::Length uiMin() const override { return datatype::Length(10.0); }
};

// Runs normalise at any number of decimals. The local subclass answers decimals from a plain
// field, which is set after construction and before the call, so normalise has to ask the override
// each time instead of relying on a value fixed by the type.
double normaliseAt(int decimals, double value)
{
    struct Rounding : LeafT<datatype::Double>
    {
        using LeafT::LeafT;
        int places = 0;
        int decimals() const override { return places; }
    };
    Rounding leaf(nullptr, QStringLiteral("r"));
    leaf.places = decimals;
    return leaf.normalise(datatype::Double(value)).value();
}

} // namespace

TEST(LeafDisplayTest, measuredTypesHaveTheirTraitsAndTexts)
{
    // Sample values are picked so that rounding shows where it can: 23.46 at one decimal gives
    // 23.5, and 1499.5 at none gives 1500. Most symbols follow a blank, but the percent and degree
    // signs join the number directly.
    const Row rows[] = {
        {"Resistance", 0, 49, 0, largest, 50, "50", "50 Ω"},
        {"Temperature", 1, 42, -largest, largest, 23.46, "23.5", "23.5°C"},
        {"GainPerLapse", 2, 17, -largest, largest, 0.5, "0.50", "0.50 dB/µs"},
        {"TravelLength", 2, 2, 0, 1e9, 12.3, "12.30", "12.30 mm"},
        {"GainPerLength", 1, 15, -largest, largest, 0.2, "0.2", "0.2 dB/mm"},
        {"TickPerLength", 10, 27, -largest, largest, 12.5, "12.5000000000", "12.5000000000 ticks/mm"},
        {"RelativePercent", 1, 26, -largest, largest, 12.34, "12.3", "12.3%"},
        {"SamplePerLength", 10, 52, -largest, largest, 4, "4.0000000000", "4.0000000000 spl/mm"},
        {"ElectricPotential", 1, 19, -largest, largest, 100, "100.0", "100.0 V"},
        {"RotationPerMinute", 0, 43, 0, largest, 1499.5, "1500", "1500 RPM"},
        {"GainPerTravelLength", 1, 15, -largest, largest, 0.2, "0.2", "0.2 dB/mm"},
        {"Area", 2, 3, 0, largest, 3, "3.00", "3.00 mm²"},
        {"Gain", 1, 13, -largest, largest, 6, "6.0", "6.0 dB"},
        {"Angle", 2, 40, -360, 360, 45, "45.00", "45.00°"},
        {"Lapse", 10, 21, -largest, largest, 1.5, "1.5000000000", "1.5000000000 µs"},
        {"Power", 3, 47, 0, largest, 2, "2.000", "2.000 W"},
        {"Double", 10, 0, -largest, largest, 0.5, "0.5000000000", "0.5000000000"},
        {"Length", 2, 2, 0, 1e9, 12.3, "12.30", "12.30 mm"},
        {"Percent", 1, 26, -largest, largest, 80, "80.0", "80.0%"},
        {"DataSize", 0, 30, 0, largest, 1024, "1024", "1024 B"},
        {"Position", 2, 2, -1e9, 1e9, -7.5, "-7.50", "-7.50 mm"},
        {"Velocity", 3, 4, 0, 1e9, 5.92, "5.920", "5.920 mm/µs"},
        {"Amplitude", 1, 26, -200, 200, 80, "80.0", "80.0%"},
        {"Frequency", 2, 25, -largest, largest, 5000000, "5000000.00", "5000000.00 Hz"},
    };
    // Must list the types in the same order as the rows, since both arrays are read with the same
    // index.
    const std::function<Seen(double)> lookers[] = {
        look<datatype::Resistance>,
        look<datatype::Temperature>,
        look<datatype::GainPerLapse>,
        look<datatype::TravelLength>,
        look<datatype::GainPerLength>,
        look<datatype::TickPerLength>,
        look<datatype::RelativePercent>,
        look<datatype::SamplePerLength>,
        look<datatype::ElectricPotential>,
        look<datatype::RotationPerMinute>,
        look<datatype::GainPerTravelLength>,
        look<datatype::Area>,
        look<datatype::Gain>,
        look<datatype::Angle>,
        look<datatype::Lapse>,
        look<datatype::Power>,
        look<datatype::Double>,
        look<datatype::Length>,
        look<datatype::Percent>,
        look<datatype::DataSize>,
        look<datatype::Position>,
        look<datatype::Velocity>,
        look<datatype::Amplitude>,
        look<datatype::Frequency>,
    };
    // Catches a row added without its function, or the reverse, but not two entries in a different
    // order.
    static_assert(std::size(rows) == std::size(lookers));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const Seen seen = lookers[i](r.value);
        EXPECT_EQ(seen.decimals, r.decimals) << r.type;
        EXPECT_EQ(seen.unit, r.unit) << r.type;
        // The expected texts contain characters such as Ω that Latin-1 lacks, so they are decoded
        // as UTF-8.
        EXPECT_EQ(seen.valueString, QString::fromUtf8(r.valueString)) << r.type;
        EXPECT_EQ(seen.contentsString, QString::fromUtf8(r.contentsString)) << r.type;
        EXPECT_EQ(seen.metaType, int(QMetaType::Double)) << r.type;
        // Ends the test on a wrong size, because the at calls below need all five entries.
        ASSERT_EQ(seen.traits.size(), 5) << r.type;
        EXPECT_EQ(seen.traits.at(Leaf::Traits::Minimum), QVariant(r.min)) << r.type;
        EXPECT_EQ(seen.traits.at(Leaf::Traits::Maximum), QVariant(r.max)) << r.type;
        EXPECT_EQ(seen.traits.at(Leaf::Traits::Default), QVariant(0.0)) << r.type;
        EXPECT_EQ(seen.traits.at(Leaf::Traits::Step), QVariant(1.0)) << r.type;
        // The type is checked apart from the number, as toInt would also convert a double or a
        // string.
        EXPECT_EQ(seen.traits.at(Leaf::Traits::Decimals).userType(), int(QMetaType::Int)) << r.type;
        EXPECT_EQ(seen.traits.at(Leaf::Traits::Decimals).toInt(), r.decimals) << r.type;
        // Cutting the shown value off the front of the labelled text leaves the symbol with its
        // optional blank. Once trimmed, it has to match the table entry for the unit code, which
        // ties the leaf's label to unitSymbol.
        EXPECT_EQ(datatype::unitSymbol(r.unit, false), seen.contentsString.mid(seen.valueString.size()).trimmed())
            << r.type;
    }
}

TEST(LeafDisplayTest, storedTextKeepsFullPrecisionAndShownTextIsRounded)
{
    Transaction guard;
    LeafT<datatype::Length> length(nullptr, QStringLiteral("length"), datatype::Length(0.123456789012345));
    EXPECT_EQ(length.toString(), QStringLiteral("0.123456789012345"));
    EXPECT_EQ(length.valueString(), QStringLiteral("0.12"));
    // A half moves away from zero for negative values too, hence -3 and not -2.
    LeafT<datatype::RotationPerMinute> rpm(nullptr, QStringLiteral("rpm"), datatype::RotationPerMinute(-2.5));
    EXPECT_EQ(rpm.valueString(), QStringLiteral("-3"));
    CoarseFrequency probe(nullptr, QStringLiteral("frequency"), datatype::Frequency(5012345));
    EXPECT_EQ(probe.valueString(), QStringLiteral("5010000"));
    EXPECT_EQ(probe.contentsString(), QStringLiteral("5010000 Hz"));
    // Rounding to ten thousands affects the shown texts only; the stored text keeps every digit.
    EXPECT_EQ(probe.toString(), QStringLiteral("5012345"));
    EXPECT_EQ(length.uiNamePlusContents(), QStringLiteral("length\n0.12 mm"));
}

// Both Double and Lapse use ten decimals, so 2e9 scales to 2e19 and 1.85e9 to 1.85e19, just past
// the 1.8447e19 that an unsigned 64-bit integer can hold. 1.5e9 scales to 1.5e19, which fits
// unsigned but not signed 64 bits. All of them, like NaN and the infinities, must come out
// unchanged.
TEST(LeafDisplayTest, valuesBeyondTheRoundingRangeAreShownAsTheyAre)
{
    struct Case
    {
        std::function<QString()> shown;
        const char* expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const auto shown = [](auto value) {
        // Captures by copy because the argument is gone by the time the table row is called; the
        // leaf is built only then.
        return [value] {
            Transaction guard;
            LeafT<decltype(value)> leaf(nullptr, QStringLiteral("leaf"), value);
            return leaf.valueString();
        };
    };
    const Case cases[] = {
        {shown(datatype::Double(2e9)), "2000000000.0000000000"},
        {shown(datatype::Lapse(1.85e9)), "1850000000.0000000000"},
        {shown(datatype::Lapse(-1.85e9)), "-1850000000.0000000000"},
        {shown(datatype::Double(nan)), "nan"},
        {shown(datatype::Gain(inf)), "inf"},
        {shown(datatype::Gain(-inf)), "-inf"},
        {shown(datatype::Double(1.5e9)), "1500000000.0000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown(), QString::fromLatin1(c.expected));
}

TEST(LeafDisplayTest, roundingGoesHalfAwayFromZero)
{
    struct Case
    {
        int decimals;
        double value;
        double expected;
    };
    // Results are compared exactly. 0.31 at one decimal becomes 3 steps of 0.1, and 3 * 0.1 is
    // 0.30000000000000004 in doubles, where 3 / 10 would give 0.3. At 400 decimals the scale
    // 10^400 does not fit a double, and the result is the largest double instead of infinity or
    // NaN.
    const Case cases[] = {
        {2, 1.234, 1.23},
        {2, 1.236, 1.24},
        {2, -1.236, -1.24},
        {0, 2.5, 3},
        {0, -2.5, -3},
        {0, 0.4, 0},
        {1, 0.31, 0.30000000000000004},
        {-4, 5012345, 5010000},
        {400, 1.0, largest},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normaliseAt(c.decimals, c.value), c.expected) << c.decimals << " " << c.value;
    // Zero and minus zero compare equal, so the sign bit is tested directly: -0.4 rounds to minus
    // zero, while an input of minus zero comes back positive.
    EXPECT_TRUE(std::signbit(normaliseAt(0, -0.4)));
    EXPECT_FALSE(std::signbit(normaliseAt(0, -0.0)));
}

TEST(LeafDisplayTest, comparisonsOfRealValues)
{
    Transaction guard;
    LeafT<datatype::Gain> gain(nullptr, QStringLiteral("gain"), datatype::Gain(2.0));
    // Gains compare after rounding to one decimal: 1.04 and 0.96 both become 1.0, but 1.06 becomes
    // 1.1.
    EXPECT_TRUE(gain.equals(datatype::Gain(1.04), datatype::Gain(0.96)));
    EXPECT_FALSE(gain.equals(datatype::Gain(1.04), datatype::Gain(1.06)));
    LeafT<datatype::Lapse> lapse(nullptr, QStringLiteral("lapse"));
    // Rounding to ten decimals would keep these two apart, so a small absolute tolerance applies
    // as well: a gap of 8e-10 passes and one of 1.1e-9 does not.
    EXPECT_TRUE(lapse.equals(datatype::Lapse(1e-10), datatype::Lapse(9e-10)));
    EXPECT_FALSE(lapse.equals(datatype::Lapse(0), datatype::Lapse(1.1e-9)));

    EXPECT_TRUE(gain.equalsValue(QVariant(2.0)));
    EXPECT_TRUE(gain.equalsValue(QVariant(2)));
    EXPECT_TRUE(gain.equalsValue(QVariant(QStringLiteral("2"))));
    // Unlike equals, equalsValue does not round: a difference of 1e-10 is enough, although a gain
    // shows one decimal.
    EXPECT_FALSE(gain.equalsValue(QVariant(2.0000000001)));
    EXPECT_FALSE(gain.equalsValue(QVariant()));
    // An invalid variant converts to 0, which matches this default leaf but not the gain of 2
    // above.
    EXPECT_TRUE(lapse.equalsValue(QVariant()));

    LeafT<datatype::Amplitude> amplitude(nullptr, QStringLiteral("amplitude"));
    // The limits of -200 and 200 give way by about 1e-9: an excess of 9e-10 is accepted and 1.1e-9
    // is not. NaN is out of range.
    for (double inRange : {200.0, -200.0, 200.0000000009, -200.0000000009})
        EXPECT_TRUE(amplitude.isInRange(datatype::Amplitude(inRange))) << inRange;
    for (double outOfRange : {200.0000000011, -200.0000000011, std::nan("")})
        EXPECT_FALSE(amplitude.isInRange(datatype::Amplitude(outOfRange))) << outOfRange;
    EXPECT_TRUE(gain.isInRange(datatype::Gain(largest)));
    EXPECT_FALSE(gain.isInRange(datatype::Gain(std::numeric_limits<double>::infinity())));
}

// Passing true asks for the UI limits. The UI maximum is not overridden and follows max to 500,
// while the UI minimum comes from its own override. The Qt property returns the UI variant.
TEST(LeafDisplayTest, overriddenLimitsReachTheTraits)
{
    Transaction guard;
    NarrowLength length(nullptr, QStringLiteral("length"));
    const Leaf::Traits stored = length.traits(false).value<Leaf::Traits>();
    const Leaf::Traits shown = length.traits(true).value<Leaf::Traits>();
    EXPECT_EQ(stored.at(Leaf::Traits::Maximum), QVariant(500.0));
    EXPECT_EQ(shown.at(Leaf::Traits::Maximum), QVariant(500.0));
    EXPECT_EQ(stored.at(Leaf::Traits::Minimum), QVariant(0.0));
    EXPECT_EQ(shown.at(Leaf::Traits::Minimum), QVariant(10.0));
    EXPECT_EQ(length.property("traits").value<Leaf::Traits>(), shown);
    // Wrapped in a QByteArray so that the characters are compared, not two pointers.
    EXPECT_EQ(QMetaType::typeName(length.traits(true).userType()), QByteArray("zor::param::Leaf::Traits"));
    EXPECT_EQ(Leaf::Traits().size(), 5);
}

TEST(LeafDisplayTest, flagsShowYesAndNoButStoreTrueAndFalse)
{
    Transaction guard;
    LeafT<BaseType<bool>> flag(nullptr, QStringLiteral("flag"), BaseType<bool>(true));
    EXPECT_EQ(flag.toString(), QStringLiteral("true"));
    EXPECT_EQ(flag.contentsString(), QStringLiteral("Yes"));
    flag.setValue(BaseType<bool>(false));
    EXPECT_EQ(flag.toString(), QStringLiteral("false"));
    EXPECT_EQ(flag.contentsString(), QStringLiteral("No"));
    EXPECT_EQ(flag.valueMetaType(), int(QMetaType::Bool));
    const Leaf::Traits traits = flag.traits(false).value<Leaf::Traits>();
    EXPECT_EQ(traits, Leaf::Traits(QVariant(false), QVariant(true), QVariant(false), QVariant(true), QVariant(0)));
}

TEST(LeafDisplayTest, wholeNumberTraitsAndTexts)
{
    Transaction guard;
    LeafT<BaseType<unsigned int>> count(nullptr, QStringLiteral("count"), BaseType<unsigned int>(5));
    EXPECT_EQ(count.traits(false).value<Leaf::Traits>(),
              Leaf::Traits(QVariant(0u), QVariant(4294967295u), QVariant(0u), QVariant(1u), QVariant(0)));
    // A signed int or a numeric string is converted before comparing, so the variant need not hold
    // an unsigned value.
    EXPECT_TRUE(count.equalsValue(QVariant(5)));
    EXPECT_TRUE(count.equalsValue(QVariant(QStringLiteral("5"))));
    EXPECT_FALSE(count.equalsValue(QVariant(QStringLiteral("five"))));
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not give an int.
    LeafT<BaseType<int>> low(nullptr, QStringLiteral("low"), BaseType<int>(-2147483647 - 1));
    EXPECT_EQ(low.toString(), QStringLiteral("-2147483648"));
    EXPECT_EQ(low.valueString(), QStringLiteral("-2147483648"));
    EXPECT_EQ(low.contentsString(), QStringLiteral("-2147483648"));
    // The two ends of the range must differ even though their 32-bit difference would wrap around
    // to 1.
    EXPECT_FALSE(low.equals(BaseType<int>(-2147483647 - 1), BaseType<int>(2147483647)));
    EXPECT_EQ(low.valueMetaType(), int(QMetaType::Int));
    EXPECT_EQ(low.value(), QVariant(-2147483647 - 1));
}

// A text one character over the limit of 9999 can still be held: isInRange reports it and the
// shown text is cut, but toString and value return all 10000 characters. For text leaves the
// decimals trait carries this maximum length.
TEST(LeafDisplayTest, textLeafIsBoundByItsLength)
{
    Transaction guard;
    LeafT<BaseType<QString>> text(nullptr, QStringLiteral("text"), BaseType<QString>(QString(10000, QLatin1Char('x'))));
    EXPECT_FALSE(text.isInRange(text.get()));
    EXPECT_TRUE(text.fitsMaxLength(QString(9999, QLatin1Char('x'))));
    EXPECT_EQ(text.valueString().size(), 9999);
    EXPECT_EQ(text.toString().size(), 10000);
    EXPECT_EQ(text.value().toString().size(), 10000);
    EXPECT_EQ(text.traits(false).value<Leaf::Traits>(),
              Leaf::Traits(QVariant(QString()), QVariant(QString()), QVariant(QString()), QVariant(QString()),
                           QVariant(9999)));
    EXPECT_TRUE(text.equals(BaseType<QString>(QString()), BaseType<QString>(QLatin1String(""))));
    LeafT<BaseType<QString>> empty(nullptr, QStringLiteral("empty"));
    EXPECT_TRUE(empty.equalsValue(QVariant()));
}

TEST(LeafDisplayTest, unitSymbols)
{
    // Codes run from 0 to 53; codes outside that range, negative ones included, come back as their
    // own digits.
    EXPECT_EQ(datatype::unitSymbols().size(), 54);
    EXPECT_TRUE(datatype::unitSymbol(0, false).isEmpty());
    EXPECT_TRUE(datatype::unitSymbol(1, false).isEmpty());
    EXPECT_EQ(datatype::unitSymbol(4, false), QStringLiteral("mm/µs"));
    EXPECT_EQ(datatype::unitSymbol(49, false), QStringLiteral("Ω"));
    EXPECT_EQ(datatype::unitSymbol(53, false), QStringLiteral("spl/in"));
    EXPECT_EQ(datatype::unitSymbol(54, false), QStringLiteral("54")) << "beyond the table: the code itself";
    EXPECT_EQ(datatype::unitSymbol(-3, true), QStringLiteral("-3"));
    // The flag asks for a separating blank in front of the symbol. The percent sign never gets
    // one, and neither does a code without a table entry.
    EXPECT_EQ(datatype::unitSymbol(2, true), QStringLiteral(" mm"));
    EXPECT_EQ(datatype::unitSymbol(26, true), QStringLiteral("%"));
    EXPECT_EQ(datatype::unitSymbol(2, false), QStringLiteral("mm"));
}

TEST(LeafDisplayTest, dataSizesAndRates)
{
    const double kb = 1024.0;
    struct Case
    {
        double bytes;
        int sizeUnit;
        const char* sizeText;
        int rateUnit;
        const char* rateText;
    };
    // A unit changes at 1500 of the smaller one, not at 1024: 1499 stays in bytes, while 1500 /
    // 1024 is shown as 1.46 KB. Rates stop at GB/s, so the amount shown as 1.46 TB reads 1500.00
    // GB/s as a rate. Plain bytes have no decimals.
    const Case cases[] = {
        {1499, 30, "1499 B", 35, "1499 B/s"},
        {1500, 31, "1.46 KB", 36, "1.46 KB/s"},
        {1500 * kb, 32, "1.46 MB", 37, "1.46 MB/s"},
        {1500 * kb * kb, 33, "1.46 GB", 38, "1.46 GB/s"},
        {1500 * kb * kb * kb, 34, "1.46 TB", 38, "1500.00 GB/s"},
        {-5, 30, "-5 B", 35, "-5 B/s"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(datatype::dataSizeUnit(c.bytes), c.sizeUnit) << c.bytes;
        EXPECT_EQ(datatype::dataSizeText(c.bytes), QString::fromLatin1(c.sizeText)) << c.bytes;
        EXPECT_EQ(datatype::dataRateUnit(c.bytes), c.rateUnit) << c.bytes;
        EXPECT_EQ(datatype::dataRateText(c.bytes), QString::fromLatin1(c.rateText)) << c.bytes;
    }
    // NaN falls back to bytes, and a huge value stays at the largest size unit.
    EXPECT_EQ(datatype::dataSizeUnit(std::nan("")), 30);
    EXPECT_EQ(datatype::dataSizeUnit(1e300), 34);
}
