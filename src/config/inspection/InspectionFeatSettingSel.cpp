#include "config/inspection/InspectionFeatSettingSel.h"

#include "config/file/File.h"
#include "device/UT.h"
#include "param/FactoryT.h"
#include "param/Transaction.h"

#include <QDomElement>

InspectionFeatSettingSel::InspectionFeatSettingSel(zor::param::Param* parent, const QString& name)
    : ItemSelection(parent, name)
{}

InspectionFeatSettingSel::~InspectionFeatSettingSel() = default;

bool InspectionFeatSettingSel::setValue(const TType& name)
{
    zor::param::Transaction guard;
    if (get().value() == name.value())
        return false;
    zor::config::File::requestSessionSync(this);
    return ItemSelection::setValue(name);
}

zor::param::Param::WidgetProps InspectionFeatSettingSel::widgetProperties() const
{
    return WP_PLAYMODE_ENABLED;
}

bool InspectionFeatSettingSel::choosesVolatileFeature(const zor::param::ParamList::ItemSelection& selection)
{
    zor::param::Transaction guard;
    const zor::param::ParamList* settings = selection.targetList();
    const auto* feature = settings ? dynamic_cast<const zor::device::UT::Feature*>(settings->parentParam()) : nullptr;
    return feature && feature->isVolatile->get().value();
}

QDomElement InspectionFeatSettingSel::toElement(zor::param::ParamDoc& document) const
{
    if (choosesVolatileFeature(*this))
        return QDomElement();
    return ItemSelection::toElement(document);
}

void InspectionFeatSettingSel::registerClass()
{
    static const bool registered = [] {
        zor::param::FactoryT<zor::param::ParamList::ItemSelection>::instance().registerClass(
            staticTypeName(), &zor::param::createParam<InspectionFeatSettingSel>);
        return true;
    }();
    (void)registered;
}
