#pragma once

#include "device/UT.h"

#include "param/ParamList.h"
#include "param/list/ParamListItemSelection.h"
#include "param/list/ParamListT.h"
#include "param/Watcher.h"

#include <QHash>
#include <QList>
#include <QString>

class QDomElement;

namespace zor::device {

// One chosen setting per feature of the selected hardware, rebuilt whenever the set of features may change; the
// choice of a feature that survives a rebuild is kept. Subclasses say which features to offer.
class FeaturesSelections : public param::ParamListT<param::ParamList::ItemSelection>
{
    ZOR_PARAM_TYPE_NAMES(zor::device::FeaturesSelections, zor::param::ParamListT<zor::param::ParamList::ItemSelection>)

public:
    FeaturesSelections(param::Param* parent, const QString& name);
    ~FeaturesSelections() override;

    void sync();
    virtual QList<UT::Feature*> features() = 0;
    virtual QString selectionValue(param::ParamList::ItemSelection* item);
    QHash<QString, QString> selectionsByName() const;

    void fromElement(const QDomElement& element) override;
    void notifyDependencyAffected(const param::Param* dependency) override;
    void putOnDeathRow() override;
    void leaveDeathRow() override;
    void prepareToDie() override;

protected:
    // Affected when an input that decides the set of features changes; subclasses make it depend on them.
    param::Watcher* syncWatcher;
    // Depends on every selection item.
    param::Watcher* mapWatcher;
};

} // namespace zor::device
