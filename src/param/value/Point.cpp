/*
 * Formats coordinates with 'g', so 1234567 is written as 1.23457e+06.
 */
#include "param/value/Point.h"

namespace zor::datatype {

QString Point::toString() const
{
    return QStringLiteral("%1,%2,%3").arg(x, 0, 'g', 6).arg(y, 0, 'g', 6).arg(z, 0, 'g', 6);
}

} // namespace zor::datatype
