#pragma once

#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>

// The constant tables shared by the layout files, built on first use and referred to by reference, so that no
// static initialiser depends on another file's.

// The keys under which a view record keeps its options: the element names inside "options".
namespace viewOptionKey {
constexpr const char orientation[] = "orientation";
constexpr const char depthPathMode[] = "depthPathMode";
constexpr const char zoom[] = "zoom";
constexpr const char zoomFactor[] = "zoomFactor";
constexpr const char zoomAxisFactor[] = "zoomAxisFactor";
constexpr const char frameRange[] = "frameRange";
constexpr const char frameStart[] = "frameStart";
constexpr const char topRuler[] = "topRuler";
constexpr const char bottomRuler[] = "bottomRuler";
constexpr const char leftRuler[] = "leftRuler";
constexpr const char rightRuler[] = "rightRuler";
constexpr const char options[] = "options";
} // namespace viewOptionKey

// The twelve keys above, in that order.
const QStringList& viewOptionKeys();

// Item class name to the short label a layout thumbnail writes into a cell of such an item; a class that is no key
// is a view. "LayoutItemDefault" is a key with an empty label.
const QHash<QString, QString>& layoutItemLabels();

// Item class name to the table of its view-type words: "HViewFrame" to the 2D view types, "LayoutItemModel3D" to
// the 3D display modes. A class without a table has no view type.
const QHash<QString, const QHash<QString, short>*>& viewTypeNameTables();

// Appended to the thumbnail label of a view in depth mode (amplitude mode gets "%").
constexpr QChar depthModeMark(0x21D3);
