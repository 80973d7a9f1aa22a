#include "param/enums/EnumStrings.h"

#include "param/DemangleTypeName.h"
#include "param/enums/EnumRegistry.h"

namespace zor::detail {

void registerEnumStrings(int typeId, const char* mangledName, const QStringList* names, QMetaType::SaveOperator save,
                         QMetaType::LoadOperator load)
{
    // The declared name and the demangled one agree for every enumeration; should a declaration ever differ, the
    // alias still leads a lookup by the demangled name to the same type.
    const QByteArray demangled = demangleTypeName(mangledName, true).toLatin1();
    if (!demangled.isEmpty() && demangled != QMetaType::typeName(typeId))
        QMetaType::registerNormalizedTypedef(demangled, typeId);
    QMetaType::registerStreamOperators(typeId, save, load);
    EnumRegistry::registerStrings(typeId, names);
}

} // namespace zor::detail
