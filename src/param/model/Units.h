#pragma once

#include <QString>
#include <QVector>

namespace zor::datatype {

// The unit codes of values: an index into the symbol table. Stored values keep their code, so the numbers are fixed.
enum UnitCode : int {
    NoUnit = 0,
    Millimetre = 2,
    SquareMillimetre = 3,
    MillimetrePerMicrosecond = 4,
    MillimetrePerSecond = 5,
    MetrePerSecond = 6,
    Metre = 7,
    Inch = 8,
    SquareInch = 9,
    InchPerMicrosecond = 10,
    InchPerSecond = 11,
    Foot = 12,
    Decibel = 13,
    DecibelPerMetre = 14,
    DecibelPerMillimetre = 15,
    DecibelPerInch = 16,
    DecibelPerMicrosecond = 17,
    GramPerCubicMillimetre = 18,
    Volt = 19,
    Nanosecond = 20,
    Microsecond = 21,
    Second = 22,
    Megahertz = 23,
    Kilohertz = 24,
    Hertz = 25,
    PercentUnit = 26,
    TicksPerMillimetre = 27,
    TicksPerInch = 28,
    TicksPerDegree = 29,
    Byte = 30,
    Kilobyte = 31,
    Megabyte = 32,
    Gigabyte = 33,
    Terabyte = 34,
    BytePerSecond = 35,
    KilobytePerSecond = 36,
    MegabytePerSecond = 37,
    GigabytePerSecond = 38,
    Hours = 39,
    Degree = 40,
    Radian = 41,
    DegreeCelsius = 42,
    RevolutionsPerMinute = 43,
    Frames = 44,
    FramesPerSecond = 45,
    FocalLaws = 46,
    Watt = 47,
    Ampere = 48,
    Ohm = 49,
    Milliampere = 50,
    AmpereHour = 51,
    SamplesPerMillimetre = 52,
    SamplesPerInch = 53,
    UnitCodeCount = 54
};

// The symbol table, indexed by unit code (UTF-8 source texts of the translations in the context "Unit").
const QVector<QString>& unitSymbols();

bool isUnitCode(int code);

// The display symbol: translated in the context "Unit". With spaced, every code but 0, 26, 40 and 42 gets one space
// on the side that faces the number in the application's layout direction. A code outside the table gives its
// number, so a message can still name it.
QString unitSymbol(int code, bool spaced);

// Byte counts and rates shown with the largest unit below 1500 of it (B to TB, B/s to GB/s).
int dataSizeUnit(double bytes);
int dataRateUnit(double bytesPerSecond);
QString dataSizeText(double bytes);
QString dataRateText(double bytesPerSecond);

} // namespace zor::datatype
