#include "param/enums/EnumRegistry.h"

#include <QHash>

#include <mutex>
#include <shared_mutex>

namespace zor {

namespace {

struct Table
{
    // The library's own types all register before main; a type declared elsewhere registers on its first use,
    // which may come later and from any thread.
    std::shared_mutex lock;
    QHash<int, const QStringList*> entries;
};

// Built on first use, so that a names list may register from any static initialiser.
Table& table()
{
    static Table registry;
    return registry;
}

} // namespace

void EnumRegistry::registerStrings(int typeId, const QStringList* names)
{
    Table& t = table();
    const std::lock_guard locker(t.lock);
    t.entries.insert(typeId, names);
}

bool EnumRegistry::contains(int typeId)
{
    Table& t = table();
    const std::shared_lock locker(t.lock);
    return t.entries.contains(typeId);
}

bool EnumRegistry::contains(const QVariant& variant)
{
    return contains(variant.userType());
}

const QStringList* EnumRegistry::strings(int typeId)
{
    Table& t = table();
    const std::shared_lock locker(t.lock);
    return t.entries.value(typeId, nullptr);
}

} // namespace zor
