#pragma once

#include "param/list/ParamListT.h"
#include "param/Transaction.h"

#include <QDomElement>
#include <QList>

namespace zor::param {

// A typed list of table rows known by their position: loading matches the child elements to the items by order
// (their tags play no part); surplus elements add items, missing ones remove items.
template <class T>
class IndexedParamListT : public ParamListT<T>
{
    ZOR_PARAM_TYPE_NAMES(IndexedParamListT<T>, ParamListT<T>)

public:
    using ParamListT<T>::ParamListT;
    ~IndexedParamListT() override = default;

    void fromElement(const QDomElement& element) override
    {
        Transaction guard;
        QDomElement copy = element.cloneNode(true).toElement();
        QList<QDomElement> unplaced;
        int i = 0;
        for (QDomElement e = copy.firstChildElement(); !e.isNull(); e = e.nextSiblingElement(), ++i) {
            if (i < this->children().size()) {
                e.setTagName(this->children().at(i)->objectName());
                continue;
            }
            const QString classKey = QStringLiteral("class");
            const QString className = e.hasAttribute(classKey) ? e.attribute(classKey) : this->elementTypeName();
            if (Param* item = this->addNewItem(className))
                e.setTagName(item->objectName());
            else
                unplaced.append(e);
        }
        // Without a creator a surplus element has no item to go to: it is left out.
        for (QDomElement& e : unplaced)
            copy.removeChild(e);
        ParamList::fromElement(copy);
    }

    // On an empty list the position wraps to 4294967295 and the lookup fails with it.
    T* last() const { return (*this)[unsigned(this->children().size()) - 1u]; }
};

} // namespace zor::param
