#pragma once

#include "param/leaf/LeafT.h"
#include "param/ParamList.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace zor::param {

// A text leaf whose value is the objectName of one item of a target list. It follows the list as items come and
// go, comes back to the item last asked for when it reappears, and carries the dependencies of subscribed watchers
// over to whatever item is selected (paths are resolved from that item).
class ParamList::ItemSelection : public LeafT<BaseType<QString>>
{
    ZOR_PARAM_TYPE_NAMES(ParamList::ItemSelection, LeafT<BaseType<QString>>)

public:
    using TType = BaseType<QString>;
    using LeafT<BaseType<QString>>::setValue;

    ItemSelection(Param* parent, const QString& name);
    ItemSelection(Param* parent, const QString& name, ParamList* targetList, bool allowEmpty = false,
                  bool acceptUnlisted = false);
    ~ItemSelection() override;

    void setTargetList(ParamList* list);
    ParamList* targetList() const { return m_targetList.data(); }
    QString requestedName() const { return m_requestedName; }
    bool allowsEmpty() const { return m_allowEmpty; }
    bool acceptsUnlisted() const { return m_acceptUnlisted; }

    // The selected item; ChildNotFoundException when the list or the item is gone or dying.
    Param* item() const;

    // The watcher depends on the selection and, through it, on the selected item and on each path below it.
    void subscribe(Param* watcher, const QList<QStringList>& paths);
    void subscribe(Param* watcher, const QStringList& paths);
    void unsubscribePaths(Param* watcher, const QList<QStringList>& paths);
    void unsubscribe(Param* watcher);

    // Param
    bool isShown() const override;
    void notifyDependencyAffected(const Param* dependency) override;
    int validate(QString& reason) const override;
    void rollback() override;

    // Leaf
    bool isEnumerable() const override;
    QString contentsString() const override;
    ChoiceList enumValues(bool onlyAccepted) const override;

    // LeafT
    bool setValue(const TType& name) override;
    bool setValue(const QString& name) { return setValue(TType(name)); }
    TType defaultValue() const override;
    bool isInRange(const TType& name) const override;

    // Whether the item may be the selected one; typed selections narrow it.
    virtual bool isSelectable(Param* item) const;

private:
    // The list as the registry knows it, never cast from a list that is being destroyed; null once it is gone.
    ParamList* registeredList() const { return m_targetList.isNull() ? nullptr : m_registeredList; }
    // Whether the list has a child of that name (never throws).
    bool listHas(const QString& name) const;
    bool listIsEmpty() const;

    QPointer<ParamList> m_targetList;
    // The list as the registry knows it: a list's items die inside its base destructor, where the list is no
    // longer a ParamList and must not be cast to one.
    ParamList* m_registeredList = nullptr;
    QString m_requestedName;
    bool m_allowEmpty = false;
    bool m_acceptUnlisted = false;
    mutable Param* m_cachedItem = nullptr;
    mutable quint64 m_cachedItemStamp = 0;
};

} // namespace zor::param
