/*
 * Builds the text shown for an enumeration value that has no name.
 */
#include "param/enums/Enum.h"

#include "param/DemangleTypeName.h"

namespace zor::detail {

QString outOfRangeEnumText(const char* mangledName, qint64 value)
{
    return QStringLiteral("%1::%2(BAD)").arg(demangleTypeName(mangledName, false)).arg(value);
}

} // namespace zor::detail
