#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace zor::param {

// The UI texts of one key of the table of dynamic parameter texts: UTF-8 source texts, translated where they are
// shown (context "zor::param::Param"); a field the entry does not give is a null byte string.
struct UiTexts
{
    QByteArray uiName;
    QByteArray helpString;
    QByteArray helpFile;
};

using UiTextTable = QHash<QString, UiTexts>;

// The texts of the parameters created at run time from data (hardware-profile features, their selections) and of the
// annotation preference items, by UI-text key (the "trIndex" attribute, or the item's name). Built on first use,
// which the parameter library makes happen before main; read-only afterwards.
const UiTextTable& uiTextTable();

// One text of the key's entry; a null byte string for an unknown or empty key. Keys are case-sensitive.
QByteArray trIndexUiName(const QString& key);
QByteArray trIndexHelpString(const QString& key);
QByteArray trIndexHelpFile(const QString& key);

} // namespace zor::param
