// The element form of a leaf's value in parameter XML.
#include "param/leaf/Leaf.h"

#include "param/ParamDoc.h"
#include "param/Transaction.h"

#include <QDomElement>

namespace zor::param {

namespace {
const QString valueKey = QStringLiteral("leafValue");
const QString oldValueKey = QStringLiteral("leafOldValue");
} // namespace

void Leaf::fromElement(const QDomElement& element)
{
    Transaction guard;
    // A disabled leaf keeps its value: the file wrote none for it, or one that does not apply.
    if (element.hasAttribute(valueKey) && isEnabled(nullptr))
        fromString(element.attribute(valueKey));
    Param::fromElement(element);
}

QDomElement Leaf::toElement(ParamDoc& document) const
{
    Transaction guard;
    QDomElement element = Param::toElement(document);
    const bool debug = document.role() == ParamDoc::debug;
    if (debug || isEnabled(nullptr))
        element.setAttribute(valueKey, toString());
    if (debug)
        element.setAttribute(oldValueKey, oldValueString());
    return element;
}

} // namespace zor::param
