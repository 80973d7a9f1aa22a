/*
 * Implements a leaf that holds the name of one item of a target list and keeps its watchers
 * dependent on the chosen item and on parameters below it. Watchers enter a process-wide registry
 * through subscribe, with paths that start at the item, and the registry turns each entry into
 * dependency pairs. The leaf keeps a requested name beside the stored one: unless unlisted names
 * are accepted, a name the list lacks stays a request, with an empty stored value, until a change
 * of the list brings it. Pairs are found by resolving the current item, so setValue and rollback
 * detach first, then change the name, then attach again.
 */
#include "param/list/ParamListItemSelection.h"

#include "param/ChildNotFoundException.h"
#include "param/leaf/LeafTImpl.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>
#include <QSet>

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace zor::param {

namespace {

using Selection = ParamList::ItemSelection;
using Paths = QList<QStringList>;

// One watcher of one selection. Even with no paths it is made dependent on the chosen item itself.
struct WatcherEntry
{
    // Repeated registrations append here, so a path can stand twice; unsubscribePaths takes out
    // all its copies at once.
    Paths paths;
    // Forgets the watcher when it is destroyed, so that no refresh reaches a deleted parameter.
    QMetaObject::Connection onDestroyed;
};

struct SelectionEntry
{
    std::map<Param*, WatcherEntry> watchers;
};

// Empty levels are not kept: a selection entry goes with its last watcher, and a list entry with
// its last selection, so that finding an entry means somebody still follows it.
struct ListEntry
{
    std::map<Selection*, SelectionEntry> selections;
    QMetaObject::Connection onDestroyed;
};

// Who follows which selection, by target list. Holds plain pointers and owns nothing; every entry goes with the
// list, the selection or the watcher it names.
class SelectionRegistry
{
public:
    void registerWatcher(Selection* selection, ParamList* list, Param* watcher, const Paths& paths);
    void unsubscribePaths(Selection* selection, ParamList* list, Param* watcher, const Paths& paths);
    void unsubscribe(Selection* selection, ParamList* list, Param* watcher);
    void refreshFor(Selection* selection, ParamList* list, bool attached);
    void unregisterSelection(Selection* selection, ParamList* list);

private:
    // A null filter means no restriction. Callers give either an exclusion, to remove
    // dependencies, or the two "only" arguments, to add them, and do not mix the two.
    void refreshDependencies(ListEntry& entry, Selection* excludedSelection, Param* excludedWatcher,
                             Selection* onlySelection = nullptr, Param* onlyWatcher = nullptr);
    void eraseWatcher(ParamList* list, Selection* selection, Param* watcher);
    void appendPaths(Selection* selection, ParamList* list, Param* watcher, const Paths& paths);
    void forgetList(ParamList* list);
    void forgetWatcher(Param* watcher);

    // Taken by the public methods and by forgetList and forgetWatcher; refreshDependencies,
    // eraseWatcher and appendPaths run with it already held. It is not recursive, so those three
    // must not call a method that locks.
    std::mutex m_mutex;
    std::map<ParamList*, ListEntry> m_lists;
    // Pairs of dependent and dependency, the dependent first. Working set of a single
    // refreshDependencies call, which clears it at its start.
    QSet<QPair<Param*, Param*>> m_scratch;
};

SelectionRegistry& registry()
{
    // Never destroyed: selections with static storage leave it at exit.
    static SelectionRegistry* instance = new SelectionRegistry;
    return *instance;
}

// Creates the list, selection and watcher entries as needed and hooks each destroyed signal once,
// when its entry is made. It adds no dependencies; that is left to a refresh.
void SelectionRegistry::appendPaths(Selection* selection, ParamList* list, Param* watcher, const Paths& paths)
{
    auto found = m_lists.find(list);
    if (found == m_lists.end()) {
        found = m_lists.emplace(list, ListEntry()).first;
        found->second.onDestroyed =
            QObject::connect(list, &QObject::destroyed, [list] { registry().forgetList(list); });
    }
    SelectionEntry& selectionEntry = found->second.selections[selection];
    auto w = selectionEntry.watchers.find(watcher);
    if (w == selectionEntry.watchers.end()) {
        w = selectionEntry.watchers.emplace(watcher, WatcherEntry()).first;
        // A selection that watches itself needs no such connection, because its destructor removes
        // its whole entry through unregisterSelection.
        if (watcher != selection) {
            w->second.onDestroyed =
                QObject::connect(watcher, &QObject::destroyed, [watcher] { registry().forgetWatcher(watcher); });
        }
    }
    w->second.paths.append(paths);
}

void SelectionRegistry::registerWatcher(Selection* selection, ParamList* list, Param* watcher, const Paths& paths)
{
    if (!list)
        return;
    std::lock_guard<std::mutex> locker(m_mutex);
    appendPaths(selection, list, watcher, paths);
    // Restricted to this watcher of this selection, so the pairs of the list's other followers are
    // not walked again.
    refreshDependencies(m_lists[list], nullptr, nullptr, selection, watcher);
}

// Removes the bookkeeping only. The dependencies must have been removed before, since
// refreshDependencies finds them through the entry erased here.
void SelectionRegistry::eraseWatcher(ParamList* list, Selection* selection, Param* watcher)
{
    auto l = m_lists.find(list);
    if (l == m_lists.end())
        return;
    auto s = l->second.selections.find(selection);
    if (s == l->second.selections.end())
        return;
    auto w = s->second.watchers.find(watcher);
    if (w == s->second.watchers.end())
        return;
    // Erasing the entry drops the connection's handle but not the connection, so without this each
    // round of subscribing and unsubscribing would leave one more behind.
    QObject::disconnect(w->second.onDestroyed);
    s->second.watchers.erase(w);
    if (s->second.watchers.empty())
        l->second.selections.erase(s);
    if (l->second.selections.empty()) {
        QObject::disconnect(l->second.onDestroyed);
        m_lists.erase(l);
    }
}

// Takes the watcher out completely and enters it again with the paths left over. With [a] and [b]
// registered, giving up [a] removes the dependencies of both and leaves an entry holding [b]. If
// nothing is left over, the watcher no longer follows the item either.
void SelectionRegistry::unsubscribePaths(Selection* selection, ParamList* list, Param* watcher, const Paths& paths)
{
    if (!list)
        return;
    std::lock_guard<std::mutex> locker(m_mutex);
    auto l = m_lists.find(list);
    if (l == m_lists.end())
        return;
    auto s = l->second.selections.find(selection);
    if (s == l->second.selections.end())
        return;
    auto w = s->second.watchers.find(watcher);
    if (w == s->second.watchers.end())
        return;
    // A copy, because eraseWatcher below destroys the entry that holds the paths.
    Paths remaining = w->second.paths;
    for (const QStringList& path : paths)
        remaining.removeAll(path);
    // Must come before the erase: the first pass reads the excluded watcher's paths from its entry
    // to learn which pairs to remove. A dying list is not asked for its items any more.
    if (!list->isDying())
        refreshDependencies(l->second, selection, watcher);
    eraseWatcher(list, selection, watcher);
    // The rest comes back with the next refresh of the list.
    if (!remaining.isEmpty())
        appendPaths(selection, list, watcher, remaining);
}

void SelectionRegistry::unsubscribe(Selection* selection, ParamList* list, Param* watcher)
{
    if (!list)
        return;
    std::lock_guard<std::mutex> locker(m_mutex);
    auto l = m_lists.find(list);
    if (l == m_lists.end())
        return;
    auto s = l->second.selections.find(selection);
    if (s == l->second.selections.end() || s->second.watchers.count(watcher) == 0)
        return;
    if (!list->isDying())
        refreshDependencies(l->second, selection, watcher);
    eraseWatcher(list, selection, watcher);
}

// With attached, adds the dependencies of all watchers of this selection for its current item;
// without it, removes them, except pairs that another selection's entry also gives. To remove the
// pairs of an old item, call it while the stored name still leads to that item.
void SelectionRegistry::refreshFor(Selection* selection, ParamList* list, bool attached)
{
    if (!list)
        return;
    std::lock_guard<std::mutex> locker(m_mutex);
    auto l = m_lists.find(list);
    if (l == m_lists.end())
        return;
    if (attached)
        refreshDependencies(l->second, nullptr, nullptr, selection);
    else
        refreshDependencies(l->second, selection, nullptr);
}

// Touches no dependencies and asks nothing of the selection, which is already in its destructor
// when this is called; the pointer serves only as a key.
void SelectionRegistry::unregisterSelection(Selection* selection, ParamList* list)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    // Without its list (already gone) the selection is looked for everywhere: its entry must not outlive it.
    for (auto l = m_lists.begin(); l != m_lists.end();) {
        if (list && l->first != list) {
            ++l;
            continue;
        }
        auto s = l->second.selections.find(selection);
        if (s != l->second.selections.end()) {
            for (auto& w : s->second.watchers)
                QObject::disconnect(w.second.onDestroyed);
            l->second.selections.erase(s);
        }
        if (l->second.selections.empty()) {
            QObject::disconnect(l->second.onDestroyed);
            l = m_lists.erase(l);
            continue;
        }
        ++l;
    }
}

// Runs from the list's destroyed signal, when only the QObject part of it is left, so the pointer
// is compared and never followed.
void SelectionRegistry::forgetList(ParamList* list)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    auto l = m_lists.find(list);
    if (l == m_lists.end())
        return;
    for (auto& s : l->second.selections) {
        for (auto& w : s.second.watchers)
            QObject::disconnect(w.second.onDestroyed);
    }
    m_lists.erase(l);
}

// Each entry of a watcher has its own connection, so this can run several times for one
// destruction. The first run clears the watcher from every list; the later ones find nothing.
void SelectionRegistry::forgetWatcher(Param* watcher)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    for (auto l = m_lists.begin(); l != m_lists.end();) {
        for (auto s = l->second.selections.begin(); s != l->second.selections.end();) {
            s->second.watchers.erase(watcher);
            if (s->second.watchers.empty())
                s = l->second.selections.erase(s);
            else
                ++s;
        }
        if (l->second.selections.empty()) {
            QObject::disconnect(l->second.onDestroyed);
            l = m_lists.erase(l);
        } else {
            ++l;
        }
    }
}

// Adds the dependencies of the entries in scope. With an exclusion, the excluded entries' dependencies are
// removed unless another entry gives the same pair; only entries sharing a first parameter with a removed pair
// can give it, so the others are not walked again (each selection refreshes itself when its item changes).
void SelectionRegistry::refreshDependencies(ListEntry& entry, Selection* excludedSelection, Param* excludedWatcher,
                                            Selection* onlySelection, Param* onlyWatcher)
{
    m_scratch.clear();
    // An exclusion makes two passes: pass 0 collects the pairs of the excluded entries, and pass 1
    // goes through the remaining ones to strike out pairs still needed. Without an exclusion only
    // pass 1 runs, and it just adds.
    const bool excluding = excludedSelection || excludedWatcher;
    const auto excluded = [&](Selection* s, Param* w) {
        if (excludedSelection && excludedWatcher)
            return s == excludedSelection && w == excludedWatcher;
        if (excludedSelection)
            return s == excludedSelection;
        if (excludedWatcher)
            return w == excludedWatcher;
        return false;
    };
    QSet<Param*> removedFirsts;
    for (int pass = excluding ? 0 : 1; pass < 2; ++pass) {
        if (pass == 1 && excluding) {
            if (m_scratch.isEmpty())
                return;
            for (const auto& pair : qAsConst(m_scratch))
                removedFirsts.insert(pair.first);
        }
        const auto inScope = [&](Selection* s, Param* w) {
            if (pass == 0)
                return excluded(s, w);
            if (excluded(s, w))
                return false;
            // The first member of a pair is either a watcher or a selection, so both are looked up
            // among the removed firsts.
            if (excluding)
                return removedFirsts.contains(s) || removedFirsts.contains(w);
            return (!onlySelection || s == onlySelection) && (!onlyWatcher || w == onlyWatcher);
        };
        const auto handle = [&](Param* a, Param* b) {
            if (pass == 0) {
                m_scratch.insert(qMakePair(a, b));
                return;
            }
            // A pair still in the set here is also given by an entry that stays, so it must escape
            // the removal at the end.
            if (!m_scratch.isEmpty())
                m_scratch.remove(qMakePair(a, b));
            a->addDependency(b);
        };
        for (auto& s : entry.selections) {
            Selection* selection = s.first;
            if (onlySelection && selection != onlySelection)
                continue;
            // Looking up the item is put off until some watcher is known to be in scope, as item()
            // searches the list when its cache is out of date.
            bool any = false;
            for (auto& w : s.second.watchers) {
                if (inScope(selection, w.first)) {
                    any = true;
                    break;
                }
            }
            if (!any)
                continue;
            Param* item = nullptr;
            try {
                item = selection->item();
            } catch (const ChildNotFoundException&) {
                // An empty or unlisted name has no item, so this selection contributes no pairs;
                // the others are still handled.
                continue;
            }
            if (!item || item->isDying())
                continue;
            // Valid for one selection only, since paths start at its item. Paths that lead nowhere
            // are remembered too, as null; beyond 100 entries further paths are resolved each
            // time.
            QHash<QStringList, Param*> memo;
            for (auto& w : s.second.watchers) {
                Param* watcher = w.first;
                if (!inScope(selection, watcher) || watcher->isDying())
                    continue;
                handle(watcher, item);
                for (const QStringList& path : qAsConst(w.second.paths)) {
                    Param* target = nullptr;
                    auto m = memo.constFind(path);
                    if (m != memo.constEnd()) {
                        target = m.value();
                    } else {
                        QStringList components = path;
                        target = item->resolvePath(components);
                        if (memo.size() < 100)
                            memo.insert(path, target);
                    }
                    if (!target)
                        continue;
                    handle(watcher, target);
                    // The selection depends on a list found at the end of a path as well, because
                    // notifyDependencyAffected answers a dependency of type LIST by refreshing the
                    // pairs.
                    if (target->type() == Param::LIST)
                        handle(selection, target);
                }
            }
        }
    }
    for (const auto& pair : qAsConst(m_scratch))
        pair.first->removeDependency(pair.second);
    m_scratch.clear();
}

QString nullText()
{
    return QString();
}

} // namespace

ParamList::ItemSelection::ItemSelection(Param* parent, const QString& name)
    : LeafT<BaseType<QString>>(parent, name, TType(nullText()))
{}

ParamList::ItemSelection::ItemSelection(Param* parent, const QString& name, ParamList* targetList, bool allowEmpty,
                                        bool acceptUnlisted)
    : LeafT<BaseType<QString>>(parent, name, TType(nullText()))
    , m_targetList(targetList)
    , m_registeredList(targetList)
    , m_allowEmpty(allowEmpty)
    , m_acceptUnlisted(acceptUnlisted)
{
    Transaction guard;
    QString initial;
    if (targetList && !allowEmpty && !targetList->children().isEmpty())
        initial = targetList->children().first()->objectName();
    // Stored, committed and requested name start out equal, so the initial choice does not look
    // like a pending request.
    storedValue() = TType(initial);
    committedValue() = TType(initial);
    m_requestedName = initial;
    if (targetList)
        addDependency(targetList);
}

ParamList::ItemSelection::~ItemSelection()
{
    registry().unregisterSelection(this, registeredList());
}

void ParamList::ItemSelection::setTargetList(ParamList* list)
{
    Transaction guard;
    if (list == m_targetList.data())
        return;
    // Set before setValue below, which reads the target list and would otherwise treat the list as
    // gone.
    m_targetList = list;
    m_registeredList = list;
    m_cachedItem = nullptr;
    if (!list)
        return;
    addDependency(list);
    // The default is chosen only if nothing is stored and nothing requested. A name requested
    // while there was no list is kept and can still be taken when the list reports a change.
    if (QString(storedValue()).isEmpty() && m_requestedName.isEmpty() && !m_allowEmpty)
        setValue(defaultValue());
}

bool ParamList::ItemSelection::listHas(const QString& name) const
{
    ParamList* list = m_targetList.data();
    return list && !name.isEmpty() && list->hasChild(name);
}

bool ParamList::ItemSelection::listIsEmpty() const
{
    ParamList* list = m_targetList.data();
    return !list || list->children().isEmpty();
}

// Returns the chosen item or throws ChildNotFoundException, so callers need a handler for an empty
// choice, a missing name and a dying list or item.
Param* ParamList::ItemSelection::item() const
{
    Transaction guard;
    ParamList* list = m_targetList.data();
    if (!list || list->isOnDeathRow())
        throw ChildNotFoundException(path() + QStringLiteral(".item() target list doesn't exist anymore!"));
    // The cache is checked against the list's modifications, not against the stored name. Code
    // that changes the name must therefore clear m_cachedItem itself, or the former item would
    // still be returned.
    if (m_cachedItem && list->lastModified(false, false) < m_cachedItemStamp && !m_cachedItem->isOnDeathRow())
        return m_cachedItem;
    // Cleared before the lookup, so that a lookup that throws leaves no outdated pointer behind.
    m_cachedItem = nullptr;
    Param* found = (*list)[QString(storedValue())];
    m_cachedItem = found;
    // Taken after the lookup, so that a later modification of the list no longer compares as older
    // and forces a new search.
    m_cachedItemStamp = nextModificationStamp();
    if (found->isOnDeathRow()) {
        m_cachedItem = nullptr;
        throw ChildNotFoundException(path() + QStringLiteral(".item() target item is dying"));
    }
    return found;
}

bool ParamList::ItemSelection::isSelectable(Param* item) const
{
    return item && fitsMaxLength(item->objectName());
}

// Returns whether the stored value changed or, for a name the list lacks, whether the request did.
// With "a" stored, setting the unlisted "b" empties the stored value, keeps "b" as the request and
// returns true; once the list gains a "b", notifyDependencyAffected stores it.
bool ParamList::ItemSelection::setValue(const TType& value)
{
    Transaction guard;
    const QString name = value;
    ParamList* list = m_targetList.data();
    // The same request goes on if nothing is stored, since the list may have gained the name
    // since.
    if (name == m_requestedName && !QString(storedValue()).isEmpty() && list)
        return false;
    // Has to precede any change of the name: the old item's pairs are found through item(). That
    // call may also fill the cache, which is why the cache is cleared after it.
    registry().refreshFor(this, list, false);
    const QString before = m_requestedName;
    m_requestedName = name;
    m_cachedItem = nullptr;
    if (!list) {
        HLogger::error(QStringLiteral("%1.setValue(\"%2\") the list is gone!!!\nBackTrace:\n%3")
                           .arg(path(), name, zor::Exception::backtrace(10).join(QLatin1Char('\n'))));
        return LeafT<BaseType<QString>>::setValue(TType(nullText()));
    }
    if (m_acceptUnlisted || listHas(name)) {
        const bool stored = LeafT<BaseType<QString>>::setValue(value);
        registry().refreshFor(this, list, true);
        return stored;
    }
    const bool wasEmpty = QString(storedValue()).isEmpty();
    LeafT<BaseType<QString>>::setValue(TType(nullText()));
    const bool requestChanged = before != name;
    // Going from one unlisted name to another leaves the stored value empty both times, so the
    // change of the request is announced here.
    if (requestChanged && wasEmpty)
        markAffected(false);
    return requestChanged;
}

// Prefers the first selectable item. If none is selectable it still names the first child, a value
// that isInRange then rejects.
BaseType<QString> ParamList::ItemSelection::defaultValue() const
{
    Transaction guard;
    ParamList* list = m_targetList.data();
    if (!list || list->children().isEmpty())
        return TType(nullText());
    for (Param* candidate : qAsConst(list->children())) {
        if (isSelectable(candidate))
            return TType(candidate->objectName());
    }
    return TType(list->children().first()->objectName());
}

Leaf::ChoiceList ParamList::ItemSelection::enumValues(bool onlyAccepted) const
{
    Transaction guard;
    ChoiceList choices;
    ParamList* list = m_targetList.data();
    if (!list)
        return choices;
    for (Param* candidate : qAsConst(list->children())) {
        if (onlyAccepted && !isSelectable(candidate))
            continue;
        // The short name is for display and the object name is the value to store, the same name
        // setValue looks for in the list.
        choices.append(Choice(candidate->uiNameShort(), QVariant(candidate->objectName())));
    }
    return choices;
}

bool ParamList::ItemSelection::isInRange(const TType& value) const
{
    const QString name = value;
    ParamList* list = m_targetList.data();
    if (m_acceptUnlisted || !list)
        return true;
    // An empty list leaves nothing to choose, so an empty name passes then even where empties are
    // not allowed.
    if (name.isEmpty() && (m_allowEmpty || list->children().isEmpty()))
        return true;
    if (!listHas(name))
        return false;
    return isSelectable((*list)[name]);
}

bool ParamList::ItemSelection::isEnumerable() const
{
    return true;
}

QString ParamList::ItemSelection::contentsString() const
{
    try {
        return item()->uiNameShort();
    } catch (const ChildNotFoundException&) {
        return LeafT<BaseType<QString>>::contentsString();
    }
}

bool ParamList::ItemSelection::isShown() const
{
    const ParamList* list = m_targetList.data();
    return Param::isShown() && (!list || list->isShown());
}

// Brings the choice in line with a list that changed; dependencies of other types go to the base
// handling. If the chosen item has vanished, the stored value is emptied but m_requestedName
// stays, so an item that returns under that name is chosen again.
void ParamList::ItemSelection::notifyDependencyAffected(const Param* dependency)
{
    ParamList* list = m_targetList.data();
    if (!list || dependency->type() != Param::LIST) {
        Param::notifyDependencyAffected(dependency);
        return;
    }
    m_cachedItem = nullptr;
    const QString current = storedValue();
    // A pending request has priority over the current value as soon as the list has the requested
    // name.
    if (current != m_requestedName && listHas(m_requestedName)) {
        LeafT<BaseType<QString>>::setValue(TType(m_requestedName));
        registry().refreshFor(this, list, true);
        return;
    }
    const bool present = listHas(current);
    if (m_acceptUnlisted) {
        registry().refreshFor(this, list, present);
        markAffected(false);
        return;
    }
    if (present) {
        registry().refreshFor(this, list, true);
        markAffected(false);
        return;
    }
    registry().refreshFor(this, list, false);
    // When the stored value was already empty nothing changes in it, so the dependents are told
    // explicitly.
    if (!LeafT<BaseType<QString>>::setValue(TType(nullText())))
        markAffected(false);
}

void ParamList::ItemSelection::rollback()
{
    ParamList* list = m_targetList.data();
    registry().refreshFor(this, list, false);
    LeafT<BaseType<QString>>::rollback();
    // Drops a pending request: after a rollback the leaf asks for just what it stores.
    m_requestedName = storedValue();
    m_cachedItem = nullptr;
    registry().refreshFor(this, list, true);
}

// Returns 2 for an acceptable choice and 0 for one that is not. The reason is filled in only if
// the caller passes a non-null string; an empty but non-null one counts as a wish for the text.
int ParamList::ItemSelection::validate(QString& reason) const
{
    ParamList* list = m_targetList.data();
    if (list && list->isOnDeathRow())
        return LeafT<BaseType<QString>>::validate(reason);
    Transaction guard;
    if (!list || m_acceptUnlisted)
        return 2;
    const QString current = get();
    if (current.isEmpty() && (m_allowEmpty || list->children().isEmpty()))
        return 2;
    // Either nothing is pending or the request was met, so the item itself decides. Otherwise a
    // request still waits for its item, and the message at the end names it.
    if (m_requestedName.isEmpty() || m_requestedName == current) {
        try {
            Param* selected = item();
            if (isSelectable(selected))
                return 2;
            if (!reason.isNull())
                reason += QCoreApplication::translate("Leaf", "%1: \"%2\" cannot be chosen here.")
                              .arg(uiNameShort(), selected->uiNameShort());
            return 0;
        } catch (const ChildNotFoundException&) {
            if (!reason.isNull())
                reason += QCoreApplication::translate("Leaf", "item \"%1\" not found on %2")
                              .arg(current.isEmpty() ? m_requestedName : current, list->path());
            return 0;
        }
    }
    if (!reason.isNull())
        reason += QCoreApplication::translate("Leaf", "available choices don't include \"%1\"").arg(m_requestedName);
    return 0;
}

// The watcher depends on the selection directly, to notice a different choice, and through the
// registry on the item and the paths below it, to notice changes inside the choice.
void ParamList::ItemSelection::subscribe(Param* watcher, const QList<QStringList>& paths)
{
    Transaction guard;
    if (!watcher)
        return;
    if (watcher != this)
        watcher->addDependency(this);
    registry().registerWatcher(this, registeredList(), watcher, paths);
}

void ParamList::ItemSelection::subscribe(Param* watcher, const QStringList& paths)
{
    QList<QStringList> split;
    // Each string is one path: "a/b" becomes [a, b], and so does "/a//b", as empty parts are
    // skipped. Unsubscribing compares these split forms.
    for (const QString& p : paths)
        split.append(p.split(QLatin1Char('/'), Qt::SkipEmptyParts));
    subscribe(watcher, split);
}

// The watcher's dependency on the selection itself remains, even when its last path goes;
// unsubscribe removes that one too.
void ParamList::ItemSelection::unsubscribePaths(Param* watcher, const QList<QStringList>& paths)
{
    Transaction guard;
    registry().unsubscribePaths(this, registeredList(), watcher, paths);
}

void ParamList::ItemSelection::unsubscribe(Param* watcher)
{
    Transaction guard;
    registry().unsubscribe(this, registeredList(), watcher);
    if (watcher && watcher != this)
        watcher->removeDependency(this);
}

} // namespace zor::param
