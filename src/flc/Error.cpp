/*
 * Turns error codes into display text, registers the enum with Qt's meta-type system and streams
 * codes as 32-bit integers. The text table is indexed directly by code, so it has to stay in step
 * with the enum in the header.
 */
#include "flc/Error.h"

namespace zor::flc {

namespace {
// Entry n is the text of code n, so code 26, InvalidArguments, finds "Function received invalid
// arguments." Inserting or removing an entry in the middle shifts the text of every later code.
const char* const Texts[] = {
    "OK",
    "No solution found.",
    "Wedge length must be smaller than the diameter.",
    "Wedge width must be smaller than the diameter.",
    "Probe spacing must be smaller than the diameter.",
    "Two wedges are incompatible.",
    "1D probe with 2D element.",
    "1D skew angle not supported.",
    "Angles not in same quadrant.",
    "Too many elements.",
    "Too many focal laws.",
    "Element outside wedge.",
    "Beam exit point outside wedge.",
    "2D linear scanning not supported.",
    "All elements are de-activated.",
    "Convex limits reached.",
    "Mismatch between focus point and beam exit point.",
    "Linear element mismatch.",
    "Too many activated elements for linear scan.",
    "Too few activated elements for linear scan.",
    "Cut angle sides equal.",
    "Focus behind wedge offset.",
    "Invalid focalisation for scan.",
    "TOFD probes must be on wedges.",
    "Invalid scan type.",
    "No probes for scan.",
    "Function received invalid arguments.",
    "Beam reflected back into wedge.",
    "Beam reflected back into part.",
};
constexpr int TextCount = int(sizeof(Texts) / sizeof(Texts[0]));
} // namespace

QString Error::text(qint32 code)
{
    // Both bounds matter, as the argument is a plain integer that may be negative or beyond the
    // table.
    if (code >= 0 && code < TextCount)
        return QString::fromLatin1(Texts[code]);
    return QStringLiteral("%1::%2(BAD)").arg(QStringLiteral("flc::Error::E")).arg(code);
}

void Error::registerMetaType()
{
    // A static local is initialised once, even with concurrent callers, so repeated calls register
    // nothing again.
    static const bool done = [] {
        qRegisterMetaType<Error::E>("zor::flc::Error::E");
        qRegisterMetaTypeStreamOperators<Error::E>("zor::flc::Error::E");
        return true;
    }();
    (void)done;
}

QDataStream& operator<<(QDataStream& stream, Error::E code)
{
    return stream << qint32(code);
}

QDataStream& operator>>(QDataStream& stream, Error::E& code)
{
    // Read through a plain integer, as the stream has no extraction for the enum itself.
    qint32 value = 0;
    stream >> value;
    // The number is not range-checked: an unknown code is kept as it is, and text() falls back to
    // showing its number.
    code = Error::E(value);
    return stream;
}

} // namespace zor::flc
