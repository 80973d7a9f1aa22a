/*
 * Replaces one attribute value on a deep copy, so the caller's element stays untouched.
 */
#include "config/RenamedStoredValue.h"

namespace zor::config {

QDomElement withStoredValueRenamed(const QDomElement& element, const QString& from, const QString& to)
{
    QDomElement copy = element.cloneNode(true).toElement();
    const QString valueKey = QStringLiteral("leafValue");
    // An absent attribute reads as empty text, so its presence is tested first.
    if (copy.hasAttribute(valueKey) && copy.attribute(valueKey) == from)
        copy.setAttribute(valueKey, to);
    return copy;
}

} // namespace zor::config
