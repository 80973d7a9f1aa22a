/*
 * Turns a run-time type name into readable text with the C++ ABI demangler, whose buffer comes
 * from malloc and so has to go back through free.
 */
#include "param/DemangleTypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace zor {

QString demangleTypeName(const char* mangled, bool keepNamespace)
{
    if (!mangled || !*mangled)
        return QString();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                          &std::free);
    if (status != 0 || !demangled)
        return QString();
    QString name = QString::fromLatin1(demangled.get());
    // For example, "zor::param::Leaf" becomes "param::Leaf".
    if (!keepNamespace)
        name.remove(QStringLiteral("zor::"), Qt::CaseSensitive);
    return name;
}

} // namespace zor
