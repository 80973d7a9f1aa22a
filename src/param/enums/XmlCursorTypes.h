#pragma once

#include <QHash>
#include <QString>

namespace zor::enums {

// The keywords that name cursor types (CursorType::E values) in the attribute "type" of the view-layout elements
// "cursor" and "annotation": lower-case words without spaces or hyphens, several for some types.
const QHash<QString, short>& xmlCursorTypes();

// The cursor type that an attribute names: hyphens and spaces are removed and the rest lower-cased before the lookup.
// An unknown keyword gives -1 and logs the error line "Unknown cursor type in View Layout XML: "<attribute>"".
short readXmlCursorType(const QString& attribute);

// The one keyword written for a cursor type, the same on every run; empty for a value that has none.
QString xmlCursorTypeKeyword(int cursorType);

} // namespace zor::enums
