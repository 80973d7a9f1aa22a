#pragma once

#include "param/list/ParamListT.h"
#include "param/Transaction.h"

#include <QDomElement>
#include <QList>

namespace zor::param {

// A typed list of table rows known by their position: loading matches the child elements to the items by order
// (their tags play no part); surplus elements add items, missing ones remove items. A surplus item takes the name
// surplusItemName gives its position, or a generated one.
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
            const QString named = e.hasAttribute(classKey) ? QString() : surplusItemName(i);
            QStringList components{named};
            Param* item = named.isEmpty() || this->resolvePath(components) ? this->addNewItem(className)
                                                                           : this->addNamedChild(named, className);
            if (item)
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

protected:
    // The name of an item a surplus element at that position (from 0) adds, so that a saved list reads back under
    // the same names; empty for a generated one. Not asked for an element naming its class.
    virtual QString surplusItemName(int /*position*/) const { return QString(); }
};

} // namespace zor::param
