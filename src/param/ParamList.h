#pragma once

#include "param/Param.h"

#include <QList>
#include <QString>

class QDomElement;

namespace zor::param {

class Factory;
class ParamDoc;

// A parameter whose children are the items of an ordered, variable-length list of one element type. Items are
// created through the element type's class factory; an item removed inside a transaction waits on death row until
// the transaction commits (deleted) or rolls back (restored at its old position).
class ParamList : public Param
{
    Q_OBJECT
    ZOR_PARAM_TYPE_NAMES(ParamList, Param)

public:
    class ItemSelection;
    class LeafQty;
    class LeafIndex;

    explicit ParamList(Param* parent = nullptr, const QString& name = QString(), unsigned minQty = 0,
                       unsigned maxQty = 4294967295u);
    ~ParamList() override;

    using Param::operator[];
    // The item at that position; ChildNotFoundException when there is none.
    Param* operator[](unsigned index);
    bool hasChild(const QString& name);

    // Each opens a transaction, or nests in the calling thread's.
    Param* addNamedChild(const QString& name, const QString& typeName = QString());
    Param* addNewItem(const QString& typeName = QString());
    Param* addNewItem(const QString& baseName, const QString& typeName);
    // The base name with "::" as "_" and a counter shared by every list, at least three digits; never reused.
    QString uniqueItemName(const QString& baseName);
    void removeChild(Param* child = nullptr);
    // Removes these items together: the list's dependents hear of it once, not once per item. Refuses, before
    // anything changes, a parameter that is not an item.
    void removeChildren(const QList<Param*>& items);
    void clear();
    // Refuses (before creating anything) a number above maxQty; a smaller one is left to the validation.
    bool setQty(unsigned qty, const QString& typeName = QString());
    Param* replaceChild(Param* old, const QString& typeName);

    // Loading items from parameter XML.
    Param* applyElementToChild(const QDomElement& element, Param* child);
    Param* applyDocToChild(const ParamDoc& doc, Param* child);
    void applyElementToItems(const QDomElement& element);

    // Bracket every direct change of the children list (always in pairs).
    void sortChildren();
    void beginModifyChildren();
    void endModifyChildren();

    unsigned minQty() const { return m_minQty; }
    unsigned maxQty() const { return m_maxQty; }
    // The children as they were at the last commit or rollback; those that are no longer children wait on death row.
    const QList<Param*>& preTransactionChildren() const { return m_preTransactionChildren; }

    // Param
    TypeE type() const override;
    bool isStored() const override;
    QString contentsPrefix() const override;
    using Param::isValid;
    bool isValid(QString& reason) const override;
    QString uiNameShort() const override;
    void fromElement(const QDomElement& element) override;
    QDomElement toElement(ParamDoc& document) const override;
    void childAdded(Param* child) override;
    void childRemoved(Param* child) override;
    void commit() override;
    void rollback() override;

    virtual QString elementTypeName() const;
    virtual Factory* elementFactory() const;
    virtual QString defaultItemTypeName() const;
    // The list's own check; the items are asked only with checkItems. The transaction asks without them, since
    // changed items are in its affected set themselves. A null reason stays null.
    virtual bool validateList(bool checkItems, QString& reason) const;

protected:
    // For typed lists, whose first items can only be made once the object has its final class.
    void setMinQty(unsigned qty) { m_minQty = qty; }
    // For lists whose bound follows other settings.
    void setMaxQty(unsigned qty) { m_maxQty = qty; }

private:
    QString quantityText(unsigned count) const;
    void refuseQuantity(unsigned count) const;
    // The class name's creator, or a storage error: an unknown class is a fault of the file.
    void requireClass(const QString& className, const QString& itemName) const;
    // Takes the item out of the list, deleting it when this transaction made it; the caller marks the change.
    void detachItem(Param* child);
    // A new stamp, and the dependents told unless a document is being read.
    void noteRemoval();

    QList<Param*> m_preTransactionChildren;
    QList<Param*> m_childrenBeforeModify;
    unsigned m_maxQty;
    unsigned m_minQty;
    bool m_loadingFromElement = false;
    // Set while the list deletes items itself, so that childRemoved leaves its records alone.
    bool m_deletingItems = false;
    // Set while the factory makes an item, which then counts as created by the open transaction.
    bool m_creatingItem = false;
};

} // namespace zor::param
