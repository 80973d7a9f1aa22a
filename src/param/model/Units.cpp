/*
 * Turns unit codes into translated symbols and formats byte counts and rates with a fitting unit.
 * The size and rate functions first choose a scale from 0 to 4, then add it to the base unit code
 * and divide by that power of 1024, so number and symbol agree.
 */
#include "param/model/Units.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cmath>
#include <limits>

namespace zor::datatype {

namespace {

// Indexed by unit code, so the order must follow the enumeration. The byte units have to stay
// consecutive, since a scale is added to their first code.
const char* const symbolSources[UnitCodeCount] = {
    "",     "",    "mm",  "mm²",  "mm/µs", "mm/s",     "m/s",      "m",       "in",     "in²",    "in/µs",
    "in/s", "ft",  "dB",  "dB/m", "dB/mm", "dB/in",    "dB/µs",    "g/mm³",   "V",      "ns",     "µs",
    "s",    "MHz", "kHz", "Hz",   "%",     "ticks/mm", "ticks/in", "ticks/°", "B",      "KB",     "MB",
    "GB",   "TB",  "B/s", "KB/s", "MB/s",  "GB/s",     "hours",    "°",       "rad",    "°C",     "RPM",
    "frm",  "fps", "FL",  "W",    "A",     "Ω",        "mA",       "Ah",      "spl/mm", "spl/in",
};

// The whole byte count, saturated: the comparisons below must not depend on a conversion outside the range.
quint64 wholeBytes(double value)
{
    // Written as a negation so that NaN, like a negative value, gives 0.
    if (!(value >= 0.0))
        return 0;
    // This is 2 to the power 64, the first value that no longer fits.
    if (value >= 18446744073709551616.0)
        return std::numeric_limits<quint64>::max();
    return quint64(value);
}

int scaleOf(double value)
{
    const quint64 n = wholeBytes(value);
    // Units change at 1500, not 1024: 1499 stays in bytes, and 1500 becomes "1.46 KB".
    if (n >= quint64(1500) * 1024 * 1024 * 1024)
        return 4;
    if (n >= quint64(1500) * 1024 * 1024)
        return 3;
    if (n >= quint64(1500) * 1024)
        return 2;
    if (n >= 1500)
        return 1;
    return 0;
}

QString scaledText(double value, int scale, int code)
{
    QString number;
    if (scale == 0) {
        number = QString::number(value, 'f', 0);
    } else {
        const double scaled = value / std::pow(1024.0, scale);
        const double rounded = std::copysign(std::floor(std::abs(scaled) * 100.0 + 0.5) / 100.0, scaled);
        number = QString::number(rounded, 'f', 2);
    }
    return QCoreApplication::translate("Leaf", "%1 %2").arg(number, unitSymbol(code, false));
}

} // namespace

const QVector<QString>& unitSymbols()
{
    static const QVector<QString> table = [] {
        QVector<QString> symbols;
        symbols.reserve(UnitCodeCount);
        for (const char* source : symbolSources)
            symbols.append(QString::fromUtf8(source));
        return symbols;
    }();
    return table;
}

bool isUnitCode(int code)
{
    return code >= 0 && code < UnitCodeCount;
}

QString unitSymbol(int code, bool spaced)
{
    // An unknown code is shown as its number, which also protects the array access below.
    if (!isUnitCode(code))
        return QString::number(code);
    QString symbol = QCoreApplication::translate("Unit", symbolSources[code]);
    if (!spaced || code == NoUnit || code == PercentUnit || code == Degree || code == DegreeCelsius)
        return symbol;
    // In right-to-left layouts the separating space goes on the other side of the symbol.
    if (QGuiApplication::layoutDirection() == Qt::RightToLeft)
        return symbol + QLatin1Char(' ');
    return QLatin1Char(' ') + symbol;
}

int dataSizeUnit(double bytes)
{
    return Byte + scaleOf(bytes);
}

int dataRateUnit(double bytesPerSecond)
{
    // GB/s is the largest rate unit.
    return BytePerSecond + std::min(scaleOf(bytesPerSecond), 3);
}

QString dataSizeText(double bytes)
{
    const int scale = scaleOf(bytes);
    return scaledText(bytes, scale, Byte + scale);
}

QString dataRateText(double bytesPerSecond)
{
    // Capped before formatting, so that very large rates are also divided for GB/s.
    const int scale = std::min(scaleOf(bytesPerSecond), 3);
    return scaledText(bytesPerSecond, scale, BytePerSecond + scale);
}

} // namespace zor::datatype
