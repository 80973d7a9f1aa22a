#pragma once

#include <QString>

namespace zor {

// The qualified class name behind a run-time type name (typeid(T).name()). Without keepNamespace every "zor::"
// is removed, which gives the class names that type names, factories and the "class" attribute use.
// A name that cannot be demangled gives a null text.
QString demangleTypeName(const char* mangled, bool keepNamespace = false);

} // namespace zor
