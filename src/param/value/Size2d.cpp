/*
 * Formats both extents with 'g', so 0.1234567 is written as 0.123457.
 */
#include "param/value/Size2d.h"

namespace zor::datatype {

QString Size2d::toString() const
{
    return QStringLiteral("%1,%2").arg(width, 0, 'g', 6).arg(height, 0, 'g', 6);
}

} // namespace zor::datatype
