#pragma once

// Small parameter classes for the list and document tests: a text leaf, groups, lists with a factory of their own.

#include "param/Factory.h"
#include "param/leaf/Leaf.h"
#include "param/Param.h"
#include "param/ParamList.h"
#include "param/Transaction.h"

#include <QDomElement>
#include <QString>

#include <new>
#include <stdexcept>

namespace zor::param::doctest {

// A leaf holding a text, committed and rolled back like a real one.
class TextLeaf : public Leaf
{
    ZOR_PARAM_TYPE_NAMES(zor::param::doctest::TextLeaf, zor::param::Leaf)

public:
    TextLeaf(Param* parent, const QString& name, const QString& initial = QString())
        : Leaf(parent, name)
        , text(initial)
        , committed(initial)
    {}
    bool fromString(const QString& t) override
    {
        Transaction guard;
        if (t == text)
            return false;
        text = t;
        setModificationStamp(nextModificationStamp());
        markAffected(false);
        return true;
    }
    QString toString() const override { return text; }
    QString oldValueString() const override { return committed; }
    void commit() override
    {
        committed = text;
        Leaf::commit();
    }
    void rollback() override
    {
        text = committed;
        Leaf::rollback();
    }

    QString text;
    QString committed;
};

// A group that can switch its leaves off.
class Group : public Param
{
    ZOR_PARAM_TYPE_NAMES(zor::param::doctest::Group, zor::param::Param)

public:
    using Param::Param;
    bool isEnabled(const Param* child) const override
    {
        if (child && !childrenEnabled)
            return false;
        return Param::isEnabled(child);
    }
    bool childrenEnabled = true;
};

// The items of the test lists: a group with two leaves "a" and "b".
class Item : public Group
{
    ZOR_PARAM_TYPE_NAMES(zor::param::doctest::Item, zor::param::doctest::Group)

public:
    Item(Param* parent, const QString& name)
        : Group(parent, name)
    {
        new TextLeaf(this, QStringLiteral("a"), QStringLiteral("a0"));
        new TextLeaf(this, QStringLiteral("b"), QStringLiteral("b0"));
    }
};

// Another class of item, sharing "a" with Item.
class OtherItem : public Group
{
    ZOR_PARAM_TYPE_NAMES(zor::param::doctest::OtherItem, zor::param::doctest::Group)

public:
    OtherItem(Param* parent, const QString& name)
        : Group(parent, name)
    {
        new TextLeaf(this, QStringLiteral("a"), QStringLiteral("other"));
    }
};

// An item whose element version is 2.
class ItemV2 : public Item
{
    ZOR_PARAM_TYPE_NAMES(zor::param::doctest::ItemV2, zor::param::doctest::Item)

public:
    using Item::Item;
    unsigned elementVersion() const override { return 2; }
};

// An item whose loading fails with an exception that is not a zor::Exception.
class ThrowingItem : public Param
{
    ZOR_PARAM_TYPE_NAMES(zor::param::doctest::ThrowingItem, zor::param::Param)

public:
    using Param::Param;
    void fromElement(const QDomElement& element) override
    {
        if (element.attribute(QStringLiteral("throw")) == QLatin1String("bad_alloc"))
            throw std::bad_alloc();
        if (element.hasAttribute(QStringLiteral("throw")))
            throw std::runtime_error("item cannot load");
        Param::fromElement(element);
    }
};

Factory& itemFactory();

// A list of Item with the factory above ("doctest::..." class names, "doctest::Alias" for Item's creator).
class ItemList : public ParamList
{
    ZOR_PARAM_TYPE_NAMES(zor::param::doctest::ItemList, zor::param::ParamList)

public:
    ItemList(Param* parent, const QString& name, unsigned minQty = 0, unsigned maxQty = 4294967295u)
        : ParamList(parent, name, minQty, maxQty)
    {}
    QString elementTypeName() const override { return Item::staticTypeName(); }
    Factory* elementFactory() const override { return &itemFactory(); }
};

inline Factory& itemFactory()
{
    static Factory* factory = [] {
        auto* f = new Factory(QStringLiteral("doctest::Item"));
        f->registerClass(Item::staticTypeName(), [](Param* p, const QString& n) -> Param* { return new Item(p, n); });
        f->registerClass(QStringLiteral("param::doctest::Alias"), f->creator(Item::staticTypeName()));
        f->registerClass(OtherItem::staticTypeName(),
                         [](Param* p, const QString& n) -> Param* { return new OtherItem(p, n); });
        f->registerClass(ItemV2::staticTypeName(),
                         [](Param* p, const QString& n) -> Param* { return new ItemV2(p, n); });
        f->registerClass(ThrowingItem::staticTypeName(),
                         [](Param* p, const QString& n) -> Param* { return new ThrowingItem(p, n); });
        f->registerClass(ItemList::staticTypeName(),
                         [](Param* p, const QString& n) -> Param* { return new ItemList(p, n); });
        return f;
    }();
    return *factory;
}

inline QStringList namesOf(const Param& p)
{
    QStringList names;
    for (const Param* c : p.children())
        names << c->objectName();
    return names;
}

} // namespace zor::param::doctest
