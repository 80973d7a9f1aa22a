#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace zor::param {

// The texts of one entry of the table of dynamic parameter texts, UTF-8 source texts; a field the entry does not
// give is a null byte string.
struct UiTexts
{
    QByteArray uiName;
    QByteArray helpString;
    QByteArray helpFile;
};

using UiTextTable = QHash<QString, UiTexts>;

// Makes the table (owned by whoever fills it, alive until exit) the one that lookups read. Called once at start-up;
// a null table switches the lookups off again.
void registerUiTextTable(const UiTextTable* table);

// The entry of the key, or three null byte strings when there is no table or the key is unknown.
UiTexts uiTextsForKey(const QString& key);

} // namespace zor::param
