#pragma once

#include "param/model/Units.h"

#include <QString>

#include <limits>

namespace zor::datatype {

// One number of a physical quantity. Each quantity is a class of its own (so that its leaf is a class of its own)
// with its built-in traits: decimals shown, unit code and limits. Default 0, step 1 for all of them.
template <class Rep>
class Measured
{
public:
    using ValueType = Rep;

    constexpr Measured() = default;
    constexpr explicit Measured(Rep value)
        : m_value(value)
    {}

    constexpr Rep value() const { return m_value; }
    constexpr operator Rep() const { return m_value; }

private:
    Rep m_value{};
};

inline constexpr double largestDouble = std::numeric_limits<double>::max();

#define ZOR_MEASURED_TYPE(Name, Rep, Decimals, Unit, Minimum, Maximum)                                                 \
    class Name : public Measured<Rep>                                                                                  \
    {                                                                                                                  \
    public:                                                                                                            \
        using Measured<Rep>::Measured;                                                                                 \
        static constexpr int decimals = Decimals;                                                                      \
        static constexpr int unit = Unit;                                                                              \
        static constexpr Rep minimum = Minimum;                                                                        \
        static constexpr Rep maximum = Maximum;                                                                        \
    };

ZOR_MEASURED_TYPE(Amplitude, double, 1, PercentUnit, -200.0, 200.0)
ZOR_MEASURED_TYPE(Angle, double, 2, Degree, -360.0, 360.0)
ZOR_MEASURED_TYPE(Area, double, 2, SquareMillimetre, 0.0, largestDouble)
ZOR_MEASURED_TYPE(DataSize, double, 0, Byte, 0.0, largestDouble)
ZOR_MEASURED_TYPE(Double, double, 10, NoUnit, -largestDouble, largestDouble)
ZOR_MEASURED_TYPE(ElectricPotential, double, 1, Volt, -largestDouble, largestDouble)
ZOR_MEASURED_TYPE(Frequency, double, 2, Hertz, -largestDouble, largestDouble)
ZOR_MEASURED_TYPE(Gain, double, 1, Decibel, -largestDouble, largestDouble)
ZOR_MEASURED_TYPE(GainPerLapse, double, 2, DecibelPerMicrosecond, -largestDouble, largestDouble)
ZOR_MEASURED_TYPE(GainPerLength, double, 1, DecibelPerMillimetre, -largestDouble, largestDouble)
ZOR_MEASURED_TYPE(GainPerTravelLength, double, 1, DecibelPerMillimetre, -largestDouble, largestDouble)
ZOR_MEASURED_TYPE(Lapse, double, 10, Microsecond, -largestDouble, largestDouble)
ZOR_MEASURED_TYPE(Length, double, 2, Millimetre, 0.0, 1e9)
ZOR_MEASURED_TYPE(Percent, double, 1, PercentUnit, -largestDouble, largestDouble)
ZOR_MEASURED_TYPE(Position, double, 2, Millimetre, -1e9, 1e9)
ZOR_MEASURED_TYPE(Power, double, 3, Watt, 0.0, largestDouble)
ZOR_MEASURED_TYPE(RelativePercent, double, 1, PercentUnit, -largestDouble, largestDouble)
ZOR_MEASURED_TYPE(Resistance, double, 0, Ohm, 0.0, largestDouble)
ZOR_MEASURED_TYPE(RotationPerMinute, double, 0, RevolutionsPerMinute, 0.0, largestDouble)
ZOR_MEASURED_TYPE(SamplePerLength, double, 10, SamplesPerMillimetre, -largestDouble, largestDouble)
ZOR_MEASURED_TYPE(Temperature, double, 1, DegreeCelsius, -largestDouble, largestDouble)
ZOR_MEASURED_TYPE(TickPerLength, double, 10, TicksPerMillimetre, -largestDouble, largestDouble)
ZOR_MEASURED_TYPE(TravelLength, double, 2, Millimetre, 0.0, 1e9)
ZOR_MEASURED_TYPE(Velocity, double, 3, MillimetrePerMicrosecond, 0.0, 1e9)
ZOR_MEASURED_TYPE(IntegerIndex, int, 0, NoUnit, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
ZOR_MEASURED_TYPE(Index, unsigned int, 0, NoUnit, 0u, std::numeric_limits<unsigned int>::max())

#undef ZOR_MEASURED_TYPE

// Reads one number from the start of the text in the classic notation, whatever the process locale: white space
// skipped, optional sign, digits with at most one '.', an exponent only after mantissa digits; the rest of the text
// is ignored. An incomplete number or a text that does not begin with one gives 0; an empty or blank text leaves
// the value as it was; a number beyond the range of a double gives the largest finite double with its sign.
// Always true: callers set the value to 0 first.
bool fromText(double& value, const QString& text);

// The same rules for whole numbers (no point, no exponent, no base prefix): beyond the range the nearest limit;
// a minus sign on the unsigned form negates modulo 2^32.
bool fromText(int& value, const QString& text);
bool fromText(unsigned int& value, const QString& text);

} // namespace zor::datatype
