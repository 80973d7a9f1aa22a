/*
 * Checks how the display companion of a leaf turns the stored value into the number, unit,
 * decimals, step and range shown to the user, and how an entered number is turned back. A test
 * builds a leaf with its companion, sets the unit system, travel mode or velocity that the
 * conversion depends on, then reads and writes through ui(leaf) and compares with the leaf's own
 * value. The leaf keeps one fixed storage unit throughout; only the companion's view changes. The
 * setImperial and setTravelMode helpers are called while no guard is open, whereas inside a guard
 * the tests set the preference leaves directly.
 */
#include "param/LeafTestKit.h"
#include "param/UnitsTestKit.h"

#include "param/model/Units.h"

#include <QGuiApplication>

#include <cmath>
#include <limits>

namespace zor::param {
namespace {

using namespace unitstest;
using leaftest::ErrorLog;
using namespace datatype;

class DisplayUnitsTest : public UnitsTree
{
};

// The flag asks for a space between number and symbol, but percent and degree take none even then.
// In a right-to-left layout the space moves behind the symbol.
TEST(UnitSymbolTest, spacingFollowsTheCodeAndTheLayoutDirection)
{
    EXPECT_EQ(unitSymbol(Millimetre, true), QStringLiteral(" mm"));
    EXPECT_EQ(unitSymbol(Millimetre, false), QStringLiteral("mm"));
    EXPECT_EQ(unitSymbol(PercentUnit, true), QStringLiteral("%"));
    EXPECT_EQ(unitSymbol(Degree, true), QString::fromUtf8("°"));
    EXPECT_EQ(unitSymbol(Microsecond, false), QString::fromUtf8("µs"));
    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(unitSymbol(Millimetre, true), QStringLiteral("mm "));
    // The layout direction is global to the application, so it is put back for later tests. The
    // check above is an EXPECT, which lets this line run even when it fails.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

TEST_F(DisplayUnitsTest, imperialLengthShowsInchesWithOneMoreDecimalAndStoresMillimetres)
{
    auto* x = leaf<Length>(25.4);
    setImperial(true);
    Transaction guard;
    EXPECT_DOUBLE_EQ(ui(x)->get().value(), 1.0);
    EXPECT_EQ(ui(x)->unit(), Inch);
    EXPECT_EQ(ui(x)->decimals(), 3);
    // The argument has the type Length but counts in the displayed unit: 2.0 means two inches and
    // is stored as 50.8 mm.
    EXPECT_TRUE(ui(x)->setValue(Length(2.0)));
    EXPECT_DOUBLE_EQ(x->get().value(), 50.8);
    // The unbounded maximum passes unchanged; a finite one converts.
    EXPECT_DOUBLE_EQ(ui(x)->max().value(), 1e9);
}

// A small area keeps its significant digits in square inches: 0.40 mm² is 0.00062 in², not 0.001 in² (0.65 mm²).
TEST_F(DisplayUnitsTest, anAreaInSquareInchesKeepsTheResolutionOfItsSquareMillimetres)
{
    const struct
    {
        double mm2;
        const char* metric;
        const char* imperial;
    } cases[] = {
        {0.40, "0.40 mm²", "0.00062 in²"}, {7.56, "7.56 mm²", "0.01172 in²"}, {645.16, "645.16 mm²", "1.00000 in²"}};
    for (const auto& c : cases) {
        // The leaves of earlier rounds still exist, so the value becomes part of the name to keep
        // the names distinct.
        auto* area = leaf<Area>(c.mm2, QStringLiteral("area%1").arg(c.mm2));
        // The previous round ended in imperial, so metric has to be restored before the first
        // reading.
        setImperial(false);
        {
            Transaction guard;
            EXPECT_EQ(ui(area)->contentsString(), QString::fromUtf8(c.metric));
        }
        // One square inch is 645.16 mm², so 7.56 mm² gives 0.01172 in². Five decimals replace the
        // two of the metric text.
        setImperial(true);
        Transaction guard;
        EXPECT_EQ(ui(area)->contentsString(), QString::fromUtf8(c.imperial));
    }
}

TEST_F(DisplayUnitsTest, unitSystemTypesConvertBothWays)
{
    struct Case
    {
        const char* name;
        std::function<Leaf*()> make;
        double shown;
        int unit;
    };
    setImperial(true);
    Transaction guard;
    auto* area = leaf<Area>(645.16, QStringLiteral("area"));
    auto* gain = leaf<GainPerLength>(1.0, QStringLiteral("gain"));
    auto* ticks = leaf<TickPerLength>(1.0, QStringLiteral("ticks"));
    auto* samples = leaf<SamplePerLength>(2.0, QStringLiteral("samples"));
    auto* position = leaf<Position>(-25.4, QStringLiteral("position"));
    EXPECT_DOUBLE_EQ(ui(area)->get().value(), 1.0);
    EXPECT_EQ(ui(area)->unit(), SquareInch);
    // For a quantity per length the factor is inverted: 1 dB per mm is 25.4 dB per inch, while a
    // plain length is divided by 25.4.
    EXPECT_DOUBLE_EQ(ui(gain)->get().value(), 25.4);
    EXPECT_EQ(ui(gain)->unit(), DecibelPerInch);
    EXPECT_EQ(ui(gain)->decimals(), 0);
    // The step is a whole 25, in keeping with the zero decimals, and not the bare factor 25.4.
    EXPECT_DOUBLE_EQ(ui(gain)->step().value(), 25.0);
    EXPECT_DOUBLE_EQ(ui(ticks)->get().value(), 25.4);
    EXPECT_EQ(ui(ticks)->unit(), TicksPerInch);
    EXPECT_DOUBLE_EQ(ui(samples)->get().value(), 50.8);
    EXPECT_EQ(ui(samples)->unit(), SamplesPerInch);
    EXPECT_DOUBLE_EQ(ui(position)->get().value(), -1.0);
    // Entering 50.8 dB per inch stores 2 dB per mm.
    EXPECT_TRUE(ui(gain)->setValue(GainPerLength(50.8)));
    EXPECT_NEAR(gain->get().value(), 2.0, 1e-12);
}

TEST_F(DisplayUnitsTest, changingTheUnitSystemMakesEveryCompanionDirtyInTheSameTransaction)
{
    auto* length = leaf<Length>(25.4, QStringLiteral("length"));
    auto* travel = leaf<TravelLength>(25.4, QStringLiteral("travel"));
    {
        Transaction guard;
        // Reading brings the companion up to date. Without this clean starting point the dirty
        // checks below would prove nothing.
        ui(length)->get();
        ui(travel)->get();
        ASSERT_FALSE(ui(length)->isDirty());
    }
    Transaction guard;
    unitSystem->setValue(EnumValueOf<enums::Prefs::UnitSystem>(enums::Prefs::UnitSystem::IMPERIAL));
    EXPECT_TRUE(ui(length)->isDirty());
    EXPECT_TRUE(ui(travel)->isDirty());
    // The companion has joined the transaction that changed the preference, so its new value can
    // already be read under the same guard. The stored 25.4 mm stays as it was.
    EXPECT_TRUE(Transaction::isAffected(ui(length)));
    EXPECT_DOUBLE_EQ(ui(length)->get().value(), 1.0);
    EXPECT_DOUBLE_EQ(length->get().value(), 25.4);
}

TEST_F(DisplayUnitsTest, missingPreferencesReadAsMetric)
{
    // This tree has no unit system leaf for the companion to find. It is declared before the
    // guards, so it outlives them.
    Param bare;
    LeafT<Length>* x = nullptr;
    {
        Transaction guard;
        x = new LeafT<Length>(&bare, QStringLiteral("x"), Length(25.4), true);
    }
    Transaction guard;
    EXPECT_DOUBLE_EQ(ui(x)->get().value(), 25.4);
    EXPECT_EQ(ui(x)->unit(), Millimetre);
    QString reason;
    EXPECT_EQ(ui(x)->validate(reason), 2);
}

// The velocity is 5.92 mm/µs. For a stored 29.6 mm, mode 0 shows the doubled path of 59.2 mm, mode
// 1 the stored value, mode 2 the doubled path as time (59.2 / 5.92 = 10 µs) and mode 3 the single
// path as time (5 µs).
TEST_F(DisplayUnitsTest, travelLengthFollowsTheTravelModeAndTheVelocity)
{
    auto* travel = leaf<TravelLength>(29.6);
    const struct
    {
        int mode;
        double shown;
        int unit;
    } cases[] = {{0, 59.2, Millimetre}, {1, 29.6, Millimetre}, {2, 10.0, Microsecond}, {3, 5.0, Microsecond}};
    for (const auto& c : cases) {
        setTravelMode(c.mode);
        Transaction guard;
        EXPECT_NEAR(ui(travel)->get().value(), c.shown, 1e-12) << c.mode;
        EXPECT_EQ(ui(travel)->unit(), c.unit) << c.mode;
    }
    setTravelMode(2);
    {
        Transaction guard;
        // The way back in mode 2 halves the path: 20 µs * 5.92 / 2 = 59.2 mm.
        EXPECT_TRUE(ui(travel)->setValue(TravelLength(20.0)));
        EXPECT_NEAR(travel->get().value(), 59.2, 1e-12);
    }
    // In the imperial system only the path modes change to inches.
    setImperial(true);
    Transaction guard;
    EXPECT_EQ(ui(travel)->unit(), Microsecond);
    // The mode change takes effect under the guard that is already open, so the unit switches from
    // microseconds to inches at once.
    travelMode->setValue(EnumValueOf<enums::TravelMode>(enums::TravelMode::E(1)));
    EXPECT_EQ(ui(travel)->unit(), Inch);
    EXPECT_EQ(ui(travel)->decimals(), 3);
}

// Mode 0 doubles a travel length but leaves the gain at 2.0. Mode 2 multiplies by the velocity
// alone, giving 2.0 * 5.92 = 11.84 dB/µs; carrying over the doubling would give 5.92.
TEST_F(DisplayUnitsTest, gainPerTravelLengthHasNoFactorTwo)
{
    auto* gain = leaf<GainPerTravelLength>(2.0);
    setTravelMode(0);
    Transaction guard;
    EXPECT_DOUBLE_EQ(ui(gain)->get().value(), 2.0);
    travelMode->setValue(EnumValueOf<enums::TravelMode>(enums::TravelMode::E(2)));
    EXPECT_DOUBLE_EQ(ui(gain)->get().value(), 2.0 * 5.92);
    EXPECT_EQ(ui(gain)->unit(), DecibelPerMicrosecond);
    EXPECT_EQ(ui(gain)->decimals(), 0);
}

// Mode 3 divides by the velocity. With zero the conversion gives 0.0 and logs an error, so that no
// infinity reaches the display or the stored value.
TEST_F(DisplayUnitsTest, zeroVelocityConvertsAsAFailedLookupWithoutInfinity)
{
    auto* travel = leaf<TravelLength>(29.6);
    setTravelMode(3);
    {
        Transaction guard;
        velocity->setValue(Velocity(0.0));
    }
    ErrorLog log;
    Transaction guard;
    const double shown = ui(travel)->get().value();
    EXPECT_EQ(shown, 0.0);
    EXPECT_TRUE(std::isfinite(ui(travel)->step().value()));
    EXPECT_TRUE(std::isfinite(ui(travel)->max().value()));
    // The entry may be refused or accepted, but an accepted one must leave a finite number in the
    // leaf.
    EXPECT_TRUE(ui(travel)->setValue(TravelLength(3.0)) == false || std::isfinite(travel->get().value()));
    EXPECT_NE(log.take().find("failed to find a valid travelMode and/or velocity leaf to make calculations"),
              std::string::npos);
}

TEST_F(DisplayUnitsTest, travelLengthWithoutVelocityIsBuiltAndLogged)
{
    Param lone;
    Transaction guard;
    // The mode leaf has to exist before the travel leaf, whose companion looks for its
    // dependencies while it is being built.
    auto* mode = new TravelModeLeaf(&lone, QStringLiteral("travelMode"));
    ErrorLog log;
    auto* travel = new LeafT<TravelLength>(&lone, QStringLiteral("t"), TravelLength(1.0), true);
    EXPECT_NE(log.take().find("t_ui failed to find a valid velocity leaf to connect to"), std::string::npos);
    // The missing velocity is logged and does not stop construction, and the dependency on the
    // mode that was found is still set up.
    EXPECT_TRUE(ui(travel)->dependencies().contains(mode));
}

TEST_F(DisplayUnitsTest, frequencyUnitFollowsTheMaximum)
{
    struct Bounded : LeafT<Frequency>
    {
        Bounded(Param* parent, double maximum)
            : LeafT<Frequency>(parent, QStringLiteral("f"), Frequency(2500000.0), true)
            , maximum(maximum)
        {}
        // The base constructor runs before maximum is set and cannot reach this override, so the
        // bound counts only once the object is complete. The checks below read the unit after that
        // point.
        Frequency max() const override { return Frequency(maximum); }
        double maximum;
    };
    // The value stays at 2.5 MHz, so the maximum alone selects the unit. Kilohertz starts at 15000
    // Hz, 14999 still gives hertz, and megahertz is the largest unit even for 1e300. Each step up
    // by a thousand adds three decimals: 2, 5, 8.
    const struct
    {
        double maximum;
        int unit;
        int decimals;
    } cases[] = {{20000000.0, Megahertz, 8}, {15000.0, Kilohertz, 5}, {14999.0, Hertz, 2}, {1e300, Megahertz, 8}};
    for (const auto& c : cases) {
        Param holder;
        Transaction guard;
        auto* f = new Bounded(&holder, c.maximum);
        EXPECT_EQ(ui(static_cast<LeafT<Frequency>*>(f))->unit(), c.unit) << c.maximum;
        EXPECT_EQ(f->uiLeaf()->decimals(), c.decimals) << c.maximum;
    }
    Param holder;
    Transaction guard;
    auto* f = new LeafT<Frequency>(&holder, QStringLiteral("f"), Frequency(2500000.0), true);
    ui(f)->forceUnit(Kilohertz);
    EXPECT_DOUBLE_EQ(ui(f)->toUi(Frequency(2500000.0)).value(), 2500.0);
    EXPECT_THROW(ui(f)->forceUnit(Millimetre), Exception);
    // The rejected unit leaves the earlier forced one in place.
    EXPECT_EQ(ui(f)->forcedUnit(), Kilohertz);
}

TEST_F(DisplayUnitsTest, dataSizesScaleByMagnitude)
{
    // A unit takes over at 1500 of the next smaller one, while the divisor is 1024. So 1499 bytes
    // stay bytes, 1500 bytes show as 1.46 kilobytes, and 1536000 bytes (1500 * 1024) are the first
    // to show as megabytes.
    const struct
    {
        double bytes;
        int unit;
        double shown;
        int decimals;
    } cases[] = {{1499.0, Byte, 1499.0, 0},
                 {1500.0, Kilobyte, 1500.0 / 1024.0, 2},
                 {1536000.0, Megabyte, 1536000.0 / 1048576.0, 2},
                 {2e12, Terabyte, 2e12 / 1099511627776.0, 2}};
    for (const auto& c : cases) {
        auto* size = leaf<DataSize>(c.bytes);
        Transaction guard;
        EXPECT_EQ(ui(size)->unit(), c.unit) << c.bytes;
        EXPECT_DOUBLE_EQ(ui(size)->get().value(), c.shown) << c.bytes;
        EXPECT_EQ(ui(size)->decimals(), c.decimals) << c.bytes;
        // The leaf is built with the same default name in each round, so it is removed before the
        // next one.
        delete size;
    }
    auto* size = leaf<DataSize>(2000.0);
    Transaction guard;
    // An entered number is read in the unit that the stored value currently selects. With 2000
    // bytes stored that is kilobytes, so 1.5 means 1536; after 6e9 is stored it is gigabytes, and
    // 5.0 means 5368709120.
    EXPECT_DOUBLE_EQ(ui(size)->fromUi(DataSize(1.5)).value(), 1536.0);
    size->setValue(DataSize(6e9));
    ASSERT_EQ(ui(size)->unit(), Gigabyte);
    EXPECT_DOUBLE_EQ(ui(size)->fromUi(DataSize(5.0)).value(), 5368709120.0);
}

// The stored index counts from 0 and the shown one from 1, so entering 5 stores 4. A shown 0 would
// need a stored -1, which wraps in an unsigned type, so it is refused and the 4 remains.
TEST_F(DisplayUnitsTest, indexesCountFromOneAndRefuseZero)
{
    Transaction guard;
    auto* index = new LeafT<Index>(scan, QStringLiteral("i"), Index(0u), true);
    EXPECT_EQ(ui(index)->get().value(), 1u);
    EXPECT_EQ(ui(index)->min().value(), 1u);
    EXPECT_EQ(ui(index)->max().value(), 4294967295u);
    EXPECT_TRUE(ui(index)->setValue(Index(5u)));
    EXPECT_EQ(index->get().value(), 4u);
    EXPECT_FALSE(ui(index)->setValue(Index(0u)));
    EXPECT_FALSE(ui(index)->isInRange(Index(0u)));
    EXPECT_EQ(index->get().value(), 4u);

    auto* whole = new LeafT<IntegerIndex>(scan, QStringLiteral("w"), IntegerIndex(0), true);
    // Adding one to the largest int would overflow, so the conversion stops at that value.
    EXPECT_EQ(ui(whole)->toUi(IntegerIndex(std::numeric_limits<int>::max())).value(), std::numeric_limits<int>::max());
    EXPECT_EQ(ui(whole)->get().value(), 1);
}

TEST_F(DisplayUnitsTest, dateTimesShowLocalTimeAndStoreUniversalTime)
{
    const QDateTime utc(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
    Transaction guard;
    auto* stamp = new LeafT<DateTime>(scan, QStringLiteral("d"), DateTime(utc), true);
    EXPECT_EQ(ui(stamp)->get().value().timeSpec(), Qt::LocalTime);
    // QDateTime compares instants whatever their time spec, so this shows that the moment is
    // unchanged, while the timeSpec checks cover the conversion itself.
    EXPECT_EQ(ui(stamp)->get().value(), utc);
    const QDateTime local(QDate(2024, 5, 2), QTime(8, 30), Qt::LocalTime);
    EXPECT_TRUE(ui(stamp)->setValue(DateTime(local)));
    EXPECT_EQ(stamp->get().value().timeSpec(), Qt::UTC);
    EXPECT_EQ(stamp->get().value(), local);
}

TEST_F(DisplayUnitsTest, relativePercentInDecibelsStaysFiniteAndNeverStoresANegativePercent)
{
    auto* tolerance = leaf<RelativePercent>(50.0);
    Transaction guard;
    tolerance->forceUnit(Decibel);
    // The conversion is 20 * log10(percent / 100), so 50 % gives -6.0206 dB and 100 % gives 0. The
    // inverse turns -6 dB into 50.1187 %.
    EXPECT_NEAR(ui(tolerance)->toUi(RelativePercent(50.0)).value(), -6.0206, 1e-4);
    EXPECT_DOUBLE_EQ(ui(tolerance)->toUi(RelativePercent(100.0)).value(), 0.0);
    EXPECT_NEAR(ui(tolerance)->fromUi(RelativePercent(-6.0)).value(), 50.1187, 1e-4);
    EXPECT_DOUBLE_EQ(ui(tolerance)->step().value(), 0.5);
    // Zero and negative percentages have no finite logarithm; they map to the lowest double
    // instead of minus infinity or NaN.
    for (double bad : {0.0, -10.0}) {
        const double shown = ui(tolerance)->toUi(RelativePercent(bad)).value();
        EXPECT_TRUE(std::isfinite(shown)) << bad;
        EXPECT_EQ(shown, std::numeric_limits<double>::lowest()) << bad;
    }
    EXPECT_GE(ui(tolerance)->fromUi(RelativePercent(-1e6)).value(), 0.0);
    // A million decibels would be 10 to the power 50000, far beyond a double, so the result has to
    // be limited to a finite number.
    EXPECT_TRUE(std::isfinite(ui(tolerance)->fromUi(RelativePercent(1e6)).value()));
    EXPECT_THROW(tolerance->forceUnit(Hertz), Exception);
}

TEST_F(DisplayUnitsTest, forcedUnitsOfLapseAndVelocity)
{
    auto* lapse = leaf<Lapse>(2.0, QStringLiteral("lapse"));
    auto* speed = leaf<Velocity>(5.0, QStringLiteral("speed"));
    Transaction guard;
    lapse->forceUnit(Nanosecond);
    EXPECT_DOUBLE_EQ(ui(lapse)->toUi(Lapse(2.0)).value(), 2000.0);
    EXPECT_EQ(ui(lapse)->unit(), Nanosecond);
    try {
        lapse->forceUnit(Megahertz);
        ADD_FAILURE();
    } catch (const Exception& e) {
        // The message carries the path of the companion, leaf name first, and the symbol of the
        // refused unit.
        EXPECT_TRUE(e.message().contains(QStringLiteral("lapse/lapse_ui.forceUnit(MHz) invalid unit for Lapse")))
            << e.message().toStdString();
    }
    // A velocity is forced by its time unit. Seconds turn the stored 5 mm/µs into 5e6 mm/s, and
    // the length part still follows the unit system, giving inches per second once that is
    // imperial.
    speed->forceUnit(Second);
    EXPECT_EQ(ui(speed)->unit(), MillimetrePerSecond);
    EXPECT_DOUBLE_EQ(ui(speed)->toUi(Velocity(5.0)).value(), 5e6);
    unitSystem->setValue(EnumValueOf<enums::Prefs::UnitSystem>(enums::Prefs::UnitSystem::IMPERIAL));
    EXPECT_EQ(ui(speed)->unit(), InchPerSecond);

    // Built without the trailing true argument, so this leaf gets no companion. Forcing a unit
    // needs one and throws.
    auto* plain = new LeafT<Lapse>(scan, QStringLiteral("plain"), Lapse(1.0));
    try {
        plain->forceUnit(Nanosecond);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("plain has no LeafUI instance")));
    }
}

TEST_F(DisplayUnitsTest, refusedTargetIsExplainedInDisplayUnits)
{
    struct Short : LeafT<Length>
    {
        using LeafT<Length>::LeafT;
        Length max() const override { return Length(25.4); }
    };
    setImperial(true);
    Transaction guard;
    // The target of 50.8 mm exceeds the maximum of 25.4 mm. Construction accepts it, and validate
    // then refuses it with 0.
    auto* x = new Short(scan, QStringLiteral("x"), Length(50.8), true);
    QString reason(QStringLiteral(""));
    EXPECT_EQ(x->validate(reason), 0);
    // The text quotes the numbers as the user sees them: 2.000 in against a limit of 1.000 in, not
    // 50.8 and 25.4 mm.
    EXPECT_TRUE(reason.contains(QStringLiteral(": 2.000 in is out of range"))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("allowed from 0.000 in to 1.000 in."))) << reason.toStdString();
}

} // namespace
} // namespace zor::param
