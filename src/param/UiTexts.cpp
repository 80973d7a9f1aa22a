#include "UiTexts.h"

#include <atomic>

namespace zor::param {

namespace {
// Written once at start-up, read from any thread afterwards.
std::atomic<const UiTextTable*> uiTextTable{nullptr};
} // namespace

void registerUiTextTable(const UiTextTable* table)
{
    uiTextTable.store(table, std::memory_order_release);
}

UiTexts uiTextsForKey(const QString& key)
{
    const UiTextTable* table = uiTextTable.load(std::memory_order_acquire);
    if (!table)
        return UiTexts();
    const auto it = table->constFind(key);
    return it == table->constEnd() ? UiTexts() : it.value();
}

} // namespace zor::param
