#pragma once

#include <QStringList>
#include <QVariant>

namespace zor {

// Names lists of the registered enum types, by Qt metatype id, so that code holding only a QVariant can tell an enum
// value and name it. The names lists register themselves: those of the parameter library before main, any other on
// its first use. Safe from any thread.
class EnumRegistry
{
public:
    // The list stays owned by the caller and must live until exit; a later list for the same id replaces it.
    static void registerStrings(int typeId, const QStringList* names);
    static bool contains(int typeId);
    static bool contains(const QVariant& variant);
    // Null when the id has no entry.
    static const QStringList* strings(int typeId);
};

} // namespace zor
