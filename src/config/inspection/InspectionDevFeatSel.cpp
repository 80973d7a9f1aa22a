#include "config/inspection/InspectionDevFeatSel.h"

#include "config/Config.h"
#include "config/inspection/Inspection.h"
#include "config/inspection/InspectionFeatSettingSel.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"

#include <algorithm>

namespace {

const QString& offeredFeature()
{
    static const QString name = QStringLiteral("damping");
    return name;
}

void appendOffered(QList<zor::device::UT::Feature*>& offered,
                   const zor::param::ParamListT<zor::device::UT::Feature>& list)
{
    for (zor::device::UT::Feature* feature : list.children()) {
        // One selection per name: a second feature of the same name would clash with the first one's item.
        if (!feature || feature->objectName() != offeredFeature())
            continue;
        const bool taken = std::any_of(offered.cbegin(), offered.cend(), [&](const zor::device::UT::Feature* f) {
            return f->objectName() == feature->objectName();
        });
        if (!taken)
            offered.append(feature);
    }
}

} // namespace

InspectionDevFeatSel::InspectionDevFeatSel(zor::config::Inspection* inspection, const QString& name)
    : FeaturesSelections(inspection, name)
    , m_inspection(inspection)
{
    zor::param::Transaction guard;
    InspectionFeatSettingSel::registerClass();
    inspection->device.subscribe(syncWatcher, QStringList{QStringLiteral("features")});
    syncWatcher->addDependency(&inspection->config()->paut());
    sync();
}

InspectionDevFeatSel::~InspectionDevFeatSel()
{
    zor::param::Transaction guard;
    m_inspection->device.unsubscribe(syncWatcher);
}

QString InspectionDevFeatSel::elementTypeName() const
{
    return InspectionFeatSettingSel::staticTypeName();
}

QString InspectionDevFeatSel::defaultItemTypeName() const
{
    return InspectionFeatSettingSel::staticTypeName();
}

QList<zor::device::UT::Feature*> InspectionDevFeatSel::features()
{
    QList<zor::device::UT::Feature*> offered;
    try {
        zor::device::UT* ut = m_inspection->device.item();
        const auto mode = m_inspection->config()->paut().get().value();
        appendOffered(offered, *ut->features);
        if (mode != zor::enums::PAUT::UT)
            appendOffered(offered, *ut->pa->features);
        if (mode != zor::enums::PAUT::PA)
            appendOffered(offered, *ut->ut->features);
    } catch (const zor::param::ChildNotFoundException&) {
        offered.clear();
    }
    return offered;
}
