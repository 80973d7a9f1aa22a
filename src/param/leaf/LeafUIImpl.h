/*
 * Converts values between a target leaf's stored unit and the unit shown to the user, with if
 * constexpr choosing the rule for the value type at compile time. unit() and decimals() work out
 * the display form from the unit system, the travel mode, a forced unit or the target's own
 * figures; toUi() and fromUi() apply the matching factors in opposite directions. Reading goes
 * through recalculate(), which keeps toUi() of the target's value, and writing through setValue(),
 * which hands fromUi() to the target, so the target remains the owner of the value. A new rule has
 * to agree across all four conversion methods.
 */
#pragma once

// The members of LeafUI<T>, included only by the units that instantiate it.

#include "param/leaf/LeafUI.h"

#include "param/leaf/DisplayEntry.h"
#include "param/model/DisplayUnits.h"
#include "param/leaf/LeafRefImpl.h"
#include "param/Transaction.h"
#include "param/value/Transform.h"
#include "param/value/TransformStack.h"
#include "param/model/Units.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>
#include <type_traits>

namespace zor::param {

namespace uidetail {

// Folds the comparisons with ||, so T must equal one of U exactly; an empty U gives false.
template <class T, class... U>
inline constexpr bool isOneOf = (std::is_same_v<T, U> || ...);

// Length-like types whose imperial form divides by 25.4 (Length, Position) or by 645.16 (Area).
template <class T>
inline constexpr bool isLengthLike = isOneOf<T, datatype::Length, datatype::Position>;
// Per-length types whose imperial form multiplies by 25.4.
template <class T>
inline constexpr bool isPerLength =
    isOneOf<T, datatype::TickPerLength, datatype::SamplePerLength, datatype::GainPerLength>;
// Types whose display depends on the travel mode and the velocity as well as on the unit system.
template <class T>
inline constexpr bool isTravel = isOneOf<T, datatype::TravelLength, datatype::GainPerTravelLength>;
// Counted from zero in the target and from one on the display.
template <class T>
inline constexpr bool isIndex = isOneOf<T, datatype::Index, datatype::IntegerIndex>;

// Modes 0 and 1 show travel as a distance, other modes as a time reached through the velocity.
// Independently of that split, the conversions double a TravelLength in modes 0 and 2: mode 0 is a
// doubled distance, 1 a plain distance, 2 a doubled time, and anything else a plain time.
inline bool isPathMode(int mode)
{
    return mode == 0 || mode == 1;
}

// A display value must stay a number: an overflow shows as the largest finite value of its sign.
inline double finite(double v)
{
    // NaN has no sign to keep, so it becomes 0.
    if (std::isnan(v))
        return 0.0;
    if (std::isinf(v))
        return v < 0.0 ? std::numeric_limits<double>::lowest() : std::numeric_limits<double>::max();
    return v;
}

// Ratio between neighbouring data-size units: 2048 bytes show as 2 kilobytes.
inline constexpr double kilo = 1024.0;

} // namespace uidetail

template <class T>
LeafUI<T>::LeafUI(LeafT<T>* target, const QString& name)
    : LeafRef<T>(target, name, target, QString(), false, false, false)
{}

template <class T>
LeafUI<T>::~LeafUI() = default;

// Puts the leaf's path in front of the text, which is why the texts passed in start with a space.
// It only logs; the caller still has to choose a fallback result.
template <class T>
void LeafUI<T>::logFailure(const char* text) const
{
    HLogger::error(this->path() + QLatin1String(text));
}

template <class T>
void LeafUI<T>::connectUnitSources()
{
    using namespace uidetail;
    Transaction guard;
    LeafT<T>* t = this->target();
    if (!t)
        return;
    if constexpr (isLengthLike<T> || isPerLength<T> || isTravel<T> ||
                  isOneOf<T, datatype::Area, datatype::Velocity, datatype::RelativePercent>) {
        // unitSystemLeaf() may answer null, in which case no dependency on a unit system is added.
        if (Param* system = displayunits::unitSystemLeaf(t))
            this->addDependency(system);
    }
    if constexpr (isTravel<T>) {
        // The two lookups have separate try blocks, so that a missing velocity leaf still lets the
        // travel mode be connected. The failure is logged and goes no further, which lets the
        // companion be built without that dependency.
        try {
            this->addDependency(displayunits::velocityLeaf(t));
        } catch (...) {
            logFailure(" failed to find a valid velocity leaf to connect to");
        }
        try {
            this->addDependency(displayunits::travelModeLeaf(t));
        } catch (...) {
            logFailure(" failed to find a valid travelMode leaf to connect to");
        }
    } else if constexpr (std::is_same_v<T, datatype::RelativePercent>) {
        try {
            // Both lookups share one try block: if the first throws, the second is not attempted,
            // and if the second throws, the first dependency stays.
            this->addDependency(displayunits::dacUnitsLeaf(t));
            this->addDependency(displayunits::dgsUnitsLeaf(t));
        } catch (...) {
            // Only the tolerance items of a scan have them.
        }
    } else if constexpr (std::is_same_v<T, datatype::Point>) {
        // A point has no unit to watch. What moves its shown value is the transform, so the
        // companion is tied to transform(0), the same one that toUi() maps through.
        t->transform(0).dependOn(this);
    }
}

template <class T>
void LeafUI<T>::forceUnit(int unitCode)
{
    acceptForcedUnit(unitCode);
}

// Checks first and stores last, so a refused code throws with the earlier m_forcedUnit still in
// place. Value types without a list of their own leave the decision to LeafRef.
template <class T>
void LeafUI<T>::acceptForcedUnit(const int& unitCode)
{
    using namespace uidetail;
    using namespace datatype;
    const char* word = nullptr;
    bool accepted = false;
    if constexpr (std::is_same_v<T, Lapse>) {
        word = "Lapse";
        accepted = unitCode == Nanosecond || unitCode == Microsecond || unitCode == Second;
    } else if constexpr (std::is_same_v<T, Velocity>) {
        word = "Velocity";
        // Microsecond and Second fix only the time base and leave inch or millimetre to the unit
        // system, while a complete unit such as InchPerSecond is kept as given. unit() makes that
        // distinction.
        accepted = unitCode == MillimetrePerMicrosecond || unitCode == MillimetrePerSecond ||
                   unitCode == InchPerMicrosecond || unitCode == InchPerSecond || unitCode == Microsecond ||
                   unitCode == Second;
    } else if constexpr (std::is_same_v<T, Frequency>) {
        word = "frequency";
        accepted = unitCode == Megahertz || unitCode == Kilohertz || unitCode == Hertz;
    } else if constexpr (std::is_same_v<T, RelativePercent>) {
        word = "RelativePercent";
        // Millimetre and Inch both just ask for a length here: unit() picks between them by the
        // unit system, so forcing Inch under the metric system still shows millimetres.
        accepted = unitCode == Millimetre || unitCode == Inch || unitCode == Decibel || unitCode == PercentUnit;
    } else {
        LeafRef<T>::acceptForcedUnit(unitCode);
        return;
    }
    if (!accepted)
        throw Exception(this->path() + QStringLiteral(".forceUnit(") + unitSymbol(unitCode, false) +
                            QStringLiteral(") invalid unit for ") + QLatin1String(word),
                        Exception::Misuse);
    m_forcedUnit = unitCode;
}

template <class T>
int LeafUI<T>::unit() const
{
    using namespace uidetail;
    using namespace datatype;
    LeafT<T>* t = this->target();
    if (!t)
        return NoUnit;
    if constexpr (isLengthLike<T>) {
        return displayunits::isImperial(t) ? Inch : Millimetre;
    } else if constexpr (std::is_same_v<T, Area>) {
        return displayunits::isImperial(t) ? SquareInch : SquareMillimetre;
    } else if constexpr (std::is_same_v<T, TickPerLength>) {
        return displayunits::isImperial(t) ? TicksPerInch : TicksPerMillimetre;
    } else if constexpr (std::is_same_v<T, SamplePerLength>) {
        return displayunits::isImperial(t) ? SamplesPerInch : SamplesPerMillimetre;
    } else if constexpr (std::is_same_v<T, GainPerLength>) {
        return displayunits::isImperial(t) ? DecibelPerInch : DecibelPerMillimetre;
    } else if constexpr (isTravel<T>) {
        // unit() has to answer even when no travel mode can be found, so the exception ends here
        // as NoUnit and a log entry.
        try {
            const int mode = displayunits::travelMode(t);
            const bool imp = displayunits::isImperial(t);
            if constexpr (std::is_same_v<T, TravelLength>)
                return isPathMode(mode) ? (imp ? Inch : Millimetre) : Microsecond;
            else
                return isPathMode(mode) ? (imp ? DecibelPerInch : DecibelPerMillimetre) : DecibelPerMicrosecond;
        } catch (const Exception&) {
            logFailure(" failed to find a valid travelMode leaf to determine Unit");
            return NoUnit;
        }
    } else if constexpr (std::is_same_v<T, Velocity>) {
        if (m_forcedUnit == 0 || m_forcedUnit == Microsecond)
            return displayunits::isImperial(t) ? InchPerMicrosecond : MillimetrePerMicrosecond;
        if (m_forcedUnit == Second)
            return displayunits::isImperial(t) ? InchPerSecond : MillimetrePerSecond;
        return m_forcedUnit;
    } else if constexpr (std::is_same_v<T, Lapse>) {
        return m_forcedUnit == Nanosecond || m_forcedUnit == Second ? m_forcedUnit : int(Microsecond);
    } else if constexpr (std::is_same_v<T, Frequency>) {
        if (m_forcedUnit != 0)
            return m_forcedUnit;
        // The unit follows the target's maximum rather than its present value, so it does not jump
        // while the value is being changed.
        const double m = t->max().value();
        // Written as a negated comparison so that NaN, which fails every comparison of this kind,
        // is caught too. Without this test the cast below could meet a value outside the range of
        // int, which is undefined behaviour.
        if (!(std::abs(m) < 2147483648.0))
            return Megahertz;
        // The cast drops the fraction, so a maximum of 14999.9 counts as 14999 and gives hertz;
        // 15000 to 1499999 gives kilohertz, and 1500000 gives megahertz.
        const int whole = int(m);
        if (whole >= 1500000 || whole <= -1500000)
            return Megahertz;
        if (whole >= -14999 && whole <= 14999)
            return Hertz;
        return Kilohertz;
    } else if constexpr (std::is_same_v<T, RelativePercent>) {
        if (m_forcedUnit == Decibel || m_forcedUnit == PercentUnit)
            return m_forcedUnit;
        if (m_forcedUnit == Millimetre || m_forcedUnit == Inch)
            return displayunits::isImperial(t) ? Inch : Millimetre;
        return PercentUnit;
    } else if constexpr (std::is_same_v<T, DataSize>) {
        const double v = t->get().value();
        // Negative, NaN and infinite sizes count as 0 and therefore show in bytes.
        const double n = v >= 0.0 && std::isfinite(v) ? std::trunc(v) : 0.0;
        // Tested from the largest unit down, because a size above a high threshold passes the
        // lower ones as well. The change comes at 1500 rather than 1024: 1499 bytes stay bytes,
        // 1500 read as about 1.46 kilobytes.
        if (n >= 1500.0 * kilo * kilo * kilo)
            return Terabyte;
        if (n >= 1500.0 * kilo * kilo)
            return Gigabyte;
        if (n >= 1500.0 * kilo)
            return Megabyte;
        if (n >= 1500.0)
            return Kilobyte;
        return Byte;
    } else if constexpr (std::is_same_v<T, Angle>) {
        return Degree;
    } else if constexpr (std::is_same_v<T, Amplitude>) {
        return PercentUnit;
    } else {
        return NoUnit;
    }
}

// Starts from the target's count and shifts it with the size of the conversion factor: figures
// that shrink get more decimals, figures that grow get fewer. With two decimals on the target,
// 12.34 mm shows in inches with three, as 0.486.
template <class T>
int LeafUI<T>::decimals() const
{
    using namespace uidetail;
    using namespace datatype;
    LeafT<T>* t = this->target();
    if constexpr (std::is_same_v<T, Point>) {
        return 2;
    } else {
        if (!t)
            return LeafRef<T>::decimals();
        const int source = t->decimals();
        if constexpr (isLengthLike<T>) {
            return displayunits::isImperial(t) ? source + 1 : source;
        } else if constexpr (std::is_same_v<T, Area>) {
            // A square inch is 645 mm²: three more decimals keep the hundredth of a mm² the metric text shows.
            return displayunits::isImperial(t) ? source + 3 : source;
        } else if constexpr (std::is_same_v<T, GainPerLength>) {
            return displayunits::isImperial(t) ? source - 1 : source;
        } else if constexpr (isTravel<T>) {
            try {
                const int mode = displayunits::travelMode(t);
                const bool imp = displayunits::isImperial(t);
                if constexpr (std::is_same_v<T, TravelLength>)
                    return isPathMode(mode) && imp ? source + 1 : source;
                else
                    return imp || !isPathMode(mode) ? source - 1 : source;
            } catch (const Exception&) {
                logFailure(" failed to find a valid travelMode leaf to make calculations");
                return 1;
            }
        } else if constexpr (std::is_same_v<T, Velocity>) {
            switch (unit()) {
            case InchPerMicrosecond:
                return source + 1;
            case InchPerSecond:
                return source - 1;
            case MillimetrePerSecond:
                return source - 2;
            default:
                return source;
            }
        } else if constexpr (std::is_same_v<T, Frequency>) {
            const int u = unit();
            // The added decimals match the powers of ten divided out, so single hertz stay
            // visible: 1234567 Hz with no decimals on the target reads 1.234567 MHz.
            return u == Megahertz ? source + 6 : u == Kilohertz ? source + 3 : source;
        } else if constexpr (std::is_same_v<T, RelativePercent>) {
            return unit() == Inch ? source + 1 : source;
        } else if constexpr (std::is_same_v<T, DataSize>) {
            // Bytes are whole; the larger units get two decimals whatever the target uses, so 1536
            // bytes read 1.50.
            return unit() == Byte ? 0 : 2;
        } else {
            return source;
        }
    }
}

// A branch that leaves r equal to v shows the stored figure unchanged, as the metric cases do.
// Points, dates and indexes return early; the real-valued types all end in finite(), apart from
// the fallback for a failed travel lookup.
template <class T>
T LeafUI<T>::toUi(const TType& value) const
{
    using namespace uidetail;
    using namespace datatype;
    LeafT<T>* t = this->target();
    if (!t)
        return value;
    if constexpr (std::is_same_v<T, Point>) {
        const math::Point3d p = t->transform(0).map(math::Point3d(value.x, value.y, value.z));
        return T(p.x(), p.y(), p.z());
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return T(value.value().toTimeSpec(Qt::LocalTime));
    } else if constexpr (std::is_same_v<T, IntegerIndex>) {
        const int v = value.value();
        // The largest int stays as it is, because adding one would overflow. It therefore shows
        // the same number as the value just below it.
        return T(v == std::numeric_limits<int>::max() ? v : v + 1);
    } else if constexpr (std::is_same_v<T, Index>) {
        const unsigned v = value.value();
        // The same guard for unsigned values, where adding one would wrap the largest index round
        // to 0.
        return T(v == std::numeric_limits<unsigned>::max() ? v : v + 1u);
    } else {
        const double v = value.value();
        double r = v;
        if constexpr (isLengthLike<T>) {
            if (displayunits::isImperial(t))
                r = v * displayunits::inchPerMm;
        } else if constexpr (std::is_same_v<T, Area>) {
            if (displayunits::isImperial(t))
                r = v / 645.16;
        } else if constexpr (isPerLength<T>) {
            if (displayunits::isImperial(t))
                r = v * displayunits::mmPerInch;
        } else if constexpr (isTravel<T>) {
            try {
                const int mode = displayunits::travelMode(t);
                if constexpr (std::is_same_v<T, TravelLength>) {
                    // A stored 10 with a velocity of 5 shows, under the metric system, as 20 mm in
                    // mode 0, 10 mm in mode 1 and 4 µs in mode 2 (10 / 5 * 2). Should the velocity
                    // be 0, the division gives infinity or NaN, and finite() turns that into a
                    // number.
                    if (isPathMode(mode)) {
                        if (displayunits::isImperial(t))
                            r *= displayunits::inchPerMm;
                    } else {
                        r /= displayunits::velocity(t);
                    }
                    if (mode == 0 || mode == 2)
                        r *= 2.0;
                } else {
                    // Gain per distance times velocity is gain per time, hence a multiplication
                    // where TravelLength divides: 0.5 dB/mm at 6 mm/µs shows as 3 dB/µs.
                    if (!isPathMode(mode))
                        r = v * displayunits::velocity(t);
                    else if (displayunits::isImperial(t))
                        r = v * displayunits::mmPerInch;
                }
            } catch (const Exception&) {
                logFailure(" failed to find a valid travelMode and/or velocity leaf to make calculations");
                return T(0.0);
            }
        } else if constexpr (std::is_same_v<T, Velocity>) {
            // The stored unit is mm/µs, so the default case changes nothing. A stored 2.54 becomes
            // 0.1 in/µs, 100000 in/s or 2540000 mm/s.
            switch (unit()) {
            case InchPerMicrosecond:
                r = v * displayunits::inchPerMm;
                break;
            case InchPerSecond:
                r = v * displayunits::inchPerMm * 1000000.0;
                break;
            case MillimetrePerSecond:
                r = v * 1000000.0;
                break;
            default:
                break;
            }
        } else if constexpr (std::is_same_v<T, Lapse>) {
            // Stored in microseconds: 2.5 shows as 2500 ns when nanoseconds are forced, and
            // unchanged when nothing is.
            if (m_forcedUnit == Nanosecond)
                r = v * 1000.0;
            else if (m_forcedUnit == Second)
                r = v / 1000000.0;
        } else if constexpr (std::is_same_v<T, Frequency>) {
            const int u = unit();
            if (u == Megahertz)
                r = v / 1000000.0;
            else if (u == Kilohertz)
                r = v / 1000.0;
        } else if constexpr (std::is_same_v<T, RelativePercent>) {
            const int u = unit();
            if (u == Inch) {
                r = v * displayunits::inchPerMm;
            } else if (u == Decibel) {
                // No logarithm of zero or of a negative ratio reaches a display.
                const double ratio = v * 0.01;
                // 50 percent gives 20 * log10(0.5), about -6.02 dB. Zero goes to the lowest
                // double, which fromUi() brings back to 0 because the power underflows.
                r = ratio > 0.0 ? 20.0 * std::log10(ratio) : std::numeric_limits<double>::lowest();
            }
        } else if constexpr (std::is_same_v<T, DataSize>) {
            // Relies on the codes of the size units following one another from Byte upwards: their
            // distance from Byte is the exponent of 1024, and 0 for Byte itself leaves the value
            // alone.
            const int k = unit() - Byte;
            r = v / std::pow(kilo, k);
        }
        return T(finite(r));
    }
}

// For a unit that only scales, converting 1.0 yields the factor itself: a frequency shown in
// kilohertz answers 1000. Indexes are shifted, not scaled, and points and dates are no single
// number, so they answer 1.
template <class T>
double LeafUI<T>::storedPerShown() const
{
    if constexpr (std::is_same_v<T, datatype::Point> || std::is_same_v<T, datatype::DateTime> || uidetail::isIndex<T>)
        return 1.0;
    else
        return fromUi(T(1.0)).value();
}

// Has to run under the same settings as the toUi() call that produced the figure, since the value
// carries no unit: a length of 1 is stored as 25.4 under the imperial system and as 1 under the
// metric one.
template <class T>
T LeafUI<T>::fromUi(const TType& value) const
{
    using namespace uidetail;
    using namespace datatype;
    LeafT<T>* t = this->target();
    if (!t)
        return value;
    if constexpr (std::is_same_v<T, Point>) {
        // Points cannot be written through the companion. The target's present value is answered,
        // so a caller that stored the result would change nothing.
        HLogger::error(QStringLiteral("LeafUI<datatype::Point3d>::setValue: operation not supported"));
        return t->get();
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return T(value.value().toTimeSpec(Qt::UTC));
    } else if constexpr (std::is_same_v<T, IntegerIndex>) {
        const int v = value.value();
        // The lowest int is kept, because subtracting one would overflow.
        return T(v == std::numeric_limits<int>::min() ? v : v - 1);
    } else if constexpr (std::is_same_v<T, Index>) {
        // 0 lies below the companion's minimum: callers refuse it before converting (setValue, isInRange).
        const unsigned v = value.value();
        return T(v == 0u ? 0u : v - 1u);
    } else {
        const double v = value.value();
        double r = v;
        if constexpr (isLengthLike<T>) {
            if (displayunits::isImperial(t))
                r = v * displayunits::mmPerInch;
        } else if constexpr (std::is_same_v<T, Area>) {
            if (displayunits::isImperial(t))
                r = v * 645.16;
        } else if constexpr (isPerLength<T>) {
            if (displayunits::isImperial(t))
                r = v * displayunits::inchPerMm;
        } else if constexpr (isTravel<T>) {
            try {
                const int mode = displayunits::travelMode(t);
                if constexpr (std::is_same_v<T, TravelLength>) {
                    if (isPathMode(mode)) {
                        if (displayunits::isImperial(t))
                            r *= displayunits::mmPerInch;
                    } else {
                        r *= displayunits::velocity(t);
                    }
                    // Takes back the doubling of toUi(): 4 µs in mode 2 with a velocity of 5 gives
                    // 4 * 5 * 0.5 = 10, the length it came from.
                    if (mode == 0 || mode == 2)
                        r *= 0.5;
                } else {
                    if (!isPathMode(mode))
                        r = v / displayunits::velocity(t);
                    else if (displayunits::isImperial(t))
                        r = v * displayunits::inchPerMm;
                }
            } catch (const Exception&) {
                logFailure(" failed to find a valid travelMode and/or velocity leaf to make calculations");
                return T(0.0);
            }
        } else if constexpr (std::is_same_v<T, Velocity>) {
            switch (unit()) {
            case InchPerMicrosecond:
                r = v * displayunits::mmPerInch;
                break;
            case InchPerSecond:
                r = v * displayunits::mmPerInch / 1000000.0;
                break;
            case MillimetrePerSecond:
                r = v / 1000000.0;
                break;
            default:
                break;
            }
        } else if constexpr (std::is_same_v<T, Lapse>) {
            if (m_forcedUnit == Nanosecond)
                r = v / 1000.0;
            else if (m_forcedUnit == Second)
                r = v * 1000000.0;
        } else if constexpr (std::is_same_v<T, Frequency>) {
            const int u = unit();
            if (u == Megahertz)
                r = v * 1000000.0;
            else if (u == Kilohertz)
                r = v * 1000.0;
        } else if constexpr (std::is_same_v<T, RelativePercent>) {
            const int u = unit();
            if (u == Inch)
                r = v * displayunits::mmPerInch;
            else if (u == Decibel)
                r = 100.0 * std::pow(10.0, v / 20.0);
        } else if constexpr (std::is_same_v<T, DataSize>) {
            // The unit comes from the size the target holds now, not from the one being entered:
            // while the target holds 2048 bytes, an entry of 3 means kilobytes and is stored as
            // 3072.
            const int k = unit() - Byte;
            if (k > 0) {
                const double bytes = v * std::pow(kilo, k);
                // Rounds to whole bytes, halves away from zero, with negative values mirrored. An
                // entry of 1.46 kilobytes is 1495.04 and is stored as 1495, so typing in a shown,
                // shortened figure need not restore the exact size.
                r = bytes < 0.0 ? -std::trunc(-bytes + 0.5) : std::trunc(bytes + 0.5);
            }
        }
        return T(finite(r));
    }
}

// A limit that matches the built-in bound means that there is no real limit, and it is passed on
// unscaled; converted, it would look like a limit somebody had set. Real values are compared
// through within(), the others exactly.
template <class T>
T LeafUI<T>::convertedLimit(const TType& limit, const TType& unbounded) const
{
    using namespace uidetail;
    if constexpr (std::is_same_v<T, datatype::Point>) {
        if (leafdetail::exactlyEqual(limit, unbounded))
            return limit;
    } else if constexpr (leafdetail::familyOf<T>() == leafdetail::Family::Real) {
        if (leafdetail::within(limit.value(), unbounded.value()))
            return limit;
    } else {
        if (leafdetail::exactlyEqual(limit, unbounded))
            return limit;
    }
    return toUi(limit);
}

template <class T>
T LeafUI<T>::max() const
{
    LeafT<T>* t = this->target();
    if (!t)
        return LeafRef<T>::max();
    if constexpr (std::is_same_v<T, datatype::Point>)
        return t->max();
    else
        return convertedLimit(t->max(), LeafT<T>::builtInMax());
}

template <class T>
T LeafUI<T>::uiMax() const
{
    LeafT<T>* t = this->target();
    if (!t)
        return LeafRef<T>::uiMax();
    return convertedLimit(t->uiMax(), LeafT<T>::builtInMax());
}

template <class T>
T LeafUI<T>::min() const
{
    LeafT<T>* t = this->target();
    if (!t)
        return LeafRef<T>::min();
    // An index minimum is converted even when it equals the built-in bound. convertedLimit() would
    // return it unshifted, and a stored minimum of 0 has to show as 1.
    if constexpr (std::is_same_v<T, datatype::Point>)
        return t->min();
    else if constexpr (uidetail::isIndex<T>)
        return toUi(t->min());
    else
        return convertedLimit(t->min(), LeafT<T>::builtInMin());
}

template <class T>
T LeafUI<T>::uiMin() const
{
    LeafT<T>* t = this->target();
    if (!t)
        return LeafRef<T>::uiMin();
    if constexpr (uidetail::isIndex<T>)
        return toUi(t->uiMin());
    else
        return convertedLimit(t->uiMin(), LeafT<T>::builtInMin());
}

template <class T>
T LeafUI<T>::defaultValue() const
{
    LeafT<T>* t = this->target();
    if (!t)
        return LeafRef<T>::defaultValue();
    return this->normalise(toUi(t->defaultValue()));
}

template <class T>
T LeafUI<T>::step() const
{
    using namespace uidetail;
    using namespace datatype;
    LeafT<T>* t = this->target();
    if (!t)
        return LeafRef<T>::step();
    if constexpr (isIndex<T> || std::is_same_v<T, Point>) {
        return t->step();
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return T();
    } else if constexpr (isOneOf<T, GainPerLength, GainPerTravelLength>) {
        const double s = t->step().value();
        // The factor is 25 and not 25.4, which keeps the steps round: 0.2 becomes 5 instead of
        // 5.08.
        return T(displayunits::isImperial(t) ? s * 25.0 : s);
    } else if constexpr (std::is_same_v<T, RelativePercent>) {
        // The steps are fixed for each unit and the target's own step is not consulted, because
        // one step size would not suit percent, decibels and lengths alike.
        switch (unit()) {
        case Millimetre:
            return T(0.1);
        case Inch:
            return T(0.01);
        case Decibel:
            return T(0.5);
        default:
            return T(1.0);
        }
    } else {
        // The step never falls below one unit of the last shown decimal; a smaller one could
        // change the value without changing the text. With three decimals in inches, a target step
        // of 0.01 mm would be about 0.0004 and is raised to 0.001.
        const double lowest = std::pow(10.0, -decimals());
        const double converted = this->normalise(toUi(t->step())).value();
        return T(converted > lowest ? converted : lowest);
    }
}

template <class T>
bool LeafUI<T>::isInRange(const TType& value) const
{
    LeafT<T>* t = this->target();
    if (!t)
        return false;
    if constexpr (std::is_same_v<T, datatype::Point>) {
        Q_UNUSED(value);
        return true; // shown only: nothing entered here reaches the point
    } else {
        // An Index entry of 0 has to be refused before the conversion: fromUi() clips it to a
        // stored 0, which the target could accept although it is shown as 1.
        if constexpr (uidetail::isIndex<T>) {
            if (value.value() < toUi(t->min()).value())
                return false;
        }
        // The target judges the value in its own unit, so its limits alone decide, free of the
        // rounding in the displayed ones.
        return t->isInRange(fromUi(value));
    }
}

template <class T>
bool LeafUI<T>::setValue(const TType& value)
{
    LeafT<T>* t = this->target();
    if (!t)
        return false;
    if constexpr (std::is_same_v<T, datatype::Point>) {
        Q_UNUSED(value);
        HLogger::error(QStringLiteral("LeafUI<datatype::Point3d>::setValue: operation not supported"));
        return false;
    } else {
        if constexpr (uidetail::isIndex<T>) {
            // Below the companion's minimum: converting it would wrap or clip.
            if (value.value() < toUi(t->min()).value())
                return false;
        }
        // While this object lives, isDisplayEntry() answers true on this thread, so code that runs
        // inside the target's setValue() can tell a display entry from a direct write. It ends on
        // return and on an exception alike.
        const DisplayEntry entry;
        return t->setValue(fromUi(value));
    }
}

template <class T>
bool LeafUI<T>::recalculate() const
{
    LeafT<T>* t = this->target();
    if (!t)
        return false;
    // Only the companion's stored copy changes; the target is read and not written. Without a
    // target the old copy stays and the answer is false.
    this->storedValue() = toUi(t->get());
    return true;
}

// A result of 0 means refused. The target's verdict decides, and the steps after it only look for
// the most fitting reason.
template <class T>
int LeafUI<T>::validate(QString& reason) const
{
    LeafT<T>* t = this->target();
    if (!t)
        return LeafRef<T>::validate(reason);
    // Takes up the target's text so that it does not land in reason before the companion has
    // checked its own value.
    QString none;
    const int verdict = t->validate(none);
    if (verdict != 0)
        return verdict;
    // The companion's own check comes first, so that a range message can speak of the value and
    // limits as displayed.
    if (LeafT<T>::validateOwnValue(reason) == 0)
        return 0;
    if (t->validateOwnValue(reason) == 0)
        return 0;
    // Both values lie in range: the target refuses for a reason of its own (a conflict with another setting).
    return t->validate(reason);
}

template <class T>
QString LeafUI<T>::contentsString() const
{
    return Leaf::contentsString();
}

template <class T>
Leaf::TypeE LeafUI<T>::leafType() const
{
    return Leaf::UI;
}

template <class T>
LeafUI<T>* LeafUI<T>::createWorldLeaf(LeafT<T>* pointLeaf)
{
    Transaction guard;
    // The target becomes the parent of the new leaf, and the suffix keeps its name apart from that
    // of a "_ui" companion.
    auto* companion = new LeafUI<T>(pointLeaf, pointLeaf->objectName() + QStringLiteral("_world"));
    companion->connectUnitSources();
    return companion;
}

template <class T>
LeafUI<T>* createLeafUI(LeafT<T>* leaf)
{
    // Covers both the construction and the connecting, so the nested transaction in
    // connectUnitSources() lies within this one.
    Transaction guard;
    auto* companion = new LeafUI<T>(leaf, leaf->objectName() + QStringLiteral("_ui"));
    companion->connectUnitSources();
    return companion;
}

// Answers the companion as a plain LeafT, so callers need not know LeafUI. The choice is made at
// compile time: points get the world leaf, other types the unit companion.
template <class T>
LeafT<T>* buildDisplayCompanion(LeafT<T>* host)
{
    if constexpr (std::is_same_v<T, datatype::Point>)
        return LeafUI<T>::createWorldLeaf(host);
    else
        return createLeafUI<T>(host);
}

} // namespace zor::param

// Puts zor:: in front of a type written as datatype::Name, so it has to be expanded at global
// scope, outside the namespace. A type may be expanded in one unit only, since a program may hold
// a single explicit instantiation definition of each template.
#define ZOR_LEAF_UI_INSTANCE(Type)                                                                                     \
    template class zor::param::LeafUI<zor::Type>;                                                                      \
    template zor::param::LeafUI<zor::Type>* zor::param::createLeafUI<zor::Type>(zor::param::LeafT<zor::Type>*);        \
    template zor::param::LeafT<zor::Type>* zor::param::buildDisplayCompanion<zor::Type>(zor::param::LeafT<zor::Type>*);
