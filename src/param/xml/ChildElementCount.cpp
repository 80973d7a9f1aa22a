/*
 * Counts direct children only, so nested elements add nothing; a null element gives 0.
 */
#include "param/xml/ChildElementCount.h"

#include <QDomElement>

namespace zor::param {

unsigned childElementCount(const QDomElement& element)
{
    unsigned n = 0;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        ++n;
    return n;
}

} // namespace zor::param
