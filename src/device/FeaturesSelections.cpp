/*
 * Mirrors the features offered by the selected hardware as selection items, one per feature. When
 * syncWatcher reports a change, sync saves the current choices, rebuilds the items and applies the
 * saved choices to them. The items are also dependencies of mapWatcher, through which a changed
 * choice marks this list as modified. Both watchers belong to the list and follow it through each
 * stage of its removal.
 */
#include "device/FeaturesSelections.h"

#include "param/ChildNotFoundException.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"

#include <QDomElement>

#include <limits>
#include <utility>

namespace zor::device {

using param::ParamList;
using param::Transaction;

FeaturesSelections::FeaturesSelections(param::Param* parent, const QString& name)
    : ParamListT<ParamList::ItemSelection>(parent, name, 0, std::numeric_limits<unsigned>::max())
    , syncWatcher(new param::Watcher(nullptr, QStringLiteral("syncWatcher")))
    , mapWatcher(new param::Watcher(nullptr, QStringLiteral("mapWatcher")))
{
    addDependency(syncWatcher);
    addDependency(mapWatcher);
}

FeaturesSelections::~FeaturesSelections()
{
    // Both watchers were created without a parent, so they have to be freed here.
    delete mapWatcher;
    delete syncWatcher;
}

void FeaturesSelections::sync()
{
    Transaction guard;
    try {
        // Must be taken before clear() drops the items holding the choices. It is applied after
        // the loop, when each offered feature has its item and target list again.
        const param::ParamDoc snapshot(this, param::ParamDoc::normal, 0);
        clear();
        const QList<UT::Feature*> offered = features();
        for (UT::Feature* feature : offered) {
            auto* item = static_cast<ParamList::ItemSelection*>(addNamedChild(feature->objectName()));
            item->setTargetList(&feature->settings());
            item->setUiTextKey(feature->uiTextKey());
            mapWatcher->addDependency(item);
            mapWatcher->markAffected(false);
        }
        snapshot.applyTo(this);
    } catch (const param::ChildNotFoundException&) {
        // The selected hardware went away: keep what was built.
    }
    // Stands outside the try block, so it also runs when the hardware vanished part-way.
    syncWatcher->rearm(nextModificationStamp());
}

QString FeaturesSelections::selectionValue(ParamList::ItemSelection* item)
{
    Transaction guard;
    return item->get().value();
}

QHash<QString, QString> FeaturesSelections::selectionsByName() const
{
    QHash<QString, QString> result;
    const QList<ParamList::ItemSelection*> items = children();
    // A failed lookup ends the loop, and the pairs gathered so far are returned.
    try {
        for (ParamList::ItemSelection* item : items)
            result.insert(item->objectName(), const_cast<FeaturesSelections*>(this)->selectionValue(item));
    } catch (const param::ChildNotFoundException&) {
    }
    return result;
}

void FeaturesSelections::fromElement(const QDomElement& element)
{
    Transaction guard;
    // The items come from the hardware, never from the file: only their values are taken.
    Param::fromElement(element);
    // An item missing from the element returns to its default instead of keeping an earlier
    // choice: with items A and B and an element holding just A, B is reset.
    const QList<ParamList::ItemSelection*> items = std::as_const(*this).children();
    for (ParamList::ItemSelection* item : items)
        if (element.firstChildElement(item->objectName()).isNull())
            item->setValue(item->defaultValue());
}

void FeaturesSelections::notifyDependencyAffected(const param::Param* dependency)
{
    // A change from syncWatcher ends here: it rebuilds the list, unless the watcher is on death
    // row, and is not passed to the base class.
    if (dependency == syncWatcher) {
        if (!syncWatcher->isOnDeathRow())
            sync();
        return;
    }
    setModificationStamp(nextModificationStamp());
    ParamListT<ParamList::ItemSelection>::notifyDependencyAffected(dependency);
}

void FeaturesSelections::putOnDeathRow()
{
    // This and the two methods below must reach both watchers, because notifyDependencyAffected
    // asks syncWatcher, not the list, whether a rebuild is still allowed.
    ParamListT<ParamList::ItemSelection>::putOnDeathRow();
    syncWatcher->putOnDeathRow();
    mapWatcher->putOnDeathRow();
}

void FeaturesSelections::leaveDeathRow()
{
    ParamListT<ParamList::ItemSelection>::leaveDeathRow();
    syncWatcher->leaveDeathRow();
    mapWatcher->leaveDeathRow();
}

void FeaturesSelections::prepareToDie()
{
    ParamListT<ParamList::ItemSelection>::prepareToDie();
    syncWatcher->prepareToDie();
    mapWatcher->prepareToDie();
}

} // namespace zor::device
