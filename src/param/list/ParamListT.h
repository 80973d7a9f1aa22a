#pragma once

#include "param/ChildNotFoundException.h"
#include "param/FactoryT.h"
#include "param/leaf/Leaf.h"
#include "param/ParamList.h"
#include "param/list/ParamListItemSelection.h"
#include "param/list/ParamListItems.h"
#include "param/Transaction.h"

#include <QList>
#include <QString>

#include <type_traits>

namespace zor::param {

// Whether the items of a typed list of T can be made by class name: element classes without a creator of their own
// say no, and their lists answer a null element factory.
template <class T>
struct ElementHasFactory : std::true_type
{
};
template <>
struct ElementHasFactory<Leaf> : std::false_type
{
};

// A list whose items are all of class T (or derived from it): new items come from T's creator, and a transaction
// that leaves an item of another class in the list does not validate.
template <class T>
class ParamListT : public ParamList
{
    ZOR_PARAM_TYPE_NAMES(ParamListT<T>, ParamList)

public:
    class ItemSelection;

    ParamListT(Param* parent, const QString& name, unsigned minQty = 0, unsigned maxQty = 4294967295u)
        : ParamList(parent, name, 0, maxQty)
    {
        // Only now is the object a typed list, so the first items come from T's creator.
        Transaction guard;
        setMinQty(minQty);
        while (unsigned(children().size()) < minQty) {
            if (!addNewItem(QString()))
                break;
        }
    }
    ~ParamListT() override = default;

    static const QString& staticElementTypeName() { return T::staticTypeName(); }

    QString elementTypeName() const override { return T::staticTypeName(); }

    Factory* elementFactory() const override
    {
        if constexpr (ElementHasFactory<T>::value)
            return &FactoryT<T>::instance();
        else
            return nullptr;
    }

    bool validateList(bool checkItems, QString& reason) const override
    {
        // The items as they are: one of another class must not be seen as a T first.
        for (const Param* item : Param::children()) {
            if (!item || dynamic_cast<const T*>(item))
                continue;
            if (!reason.isNull()) {
                reason = QStringLiteral("object: \"%1\", of type %2 cannot sit in a list of %3")
                             .arg(item->objectName(), item->typeName(), elementTypeName());
            }
            return false;
        }
        return ParamList::validateList(checkItems, reason);
    }

    T* operator[](const QString& name) const
    {
        return static_cast<T*>((*const_cast<ParamListT*>(this)).Param::operator[](name));
    }
    T* operator[](const unsigned& index) const
    {
        return static_cast<T*>((*const_cast<ParamListT*>(this)).ParamList::operator[](index));
    }

    // The items seen as T, without a copy.
    ParamListItems<T> children() const { return ParamListItems<T>(Param::children()); }
    QList<Param*>& children() { return Param::children(); }
};

// The selection of one item of class T (or derived from it); subclasses narrow the choice with acceptsItem.
template <class T>
class ParamListT<T>::ItemSelection : public ParamList::ItemSelection
{
    ZOR_PARAM_TYPE_NAMES(typename ParamListT<T>::ItemSelection, ParamList::ItemSelection)

public:
    using ParamList::ItemSelection::ItemSelection;
    ~ItemSelection() override = default;

    // The class test comes first, so that acceptsItem only ever sees a T.
    bool isSelectable(Param* item) const override
    {
        T* typed = dynamic_cast<T*>(item);
        if (!typed || !acceptsItem(typed))
            return false;
        return ParamList::ItemSelection::isSelectable(item);
    }

    virtual bool acceptsItem(T* /*item*/) const { return true; }

    T* item() const { return static_cast<T*>(ParamList::ItemSelection::item()); }
};

} // namespace zor::param
