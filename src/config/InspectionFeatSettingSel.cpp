/*
 * Selects a setting of a device feature by name. A real change first requests a session sync and
 * then goes to the base selection; saving leaves out the choices of volatile features.
 */
#include "config/InspectionFeatSettingSel.h"

#include "config/File.h"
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
    // Choosing the current name again returns false and requests no sync.
    if (get().value() == name.value())
        return false;
    zor::config::File::requestSessionSync(this);
    return ItemSelection::setValue(name);
}

zor::param::Param::WidgetProps InspectionFeatSettingSel::widgetProperties() const
{
    return WP_PLAYMODE_ENABLED;
}

QDomElement InspectionFeatSettingSel::toElement(zor::param::ParamDoc& document) const
{
    // A volatile feature is set again by every session: its choice is not stored.
    if (const zor::param::ParamList* settings = targetList()) {
        // The feature is the parent of the settings list; with no list or another kind of parent,
        // the choice is stored as usual.
        const auto* feature = dynamic_cast<const zor::device::UT::Feature*>(settings->parentParam());
        if (feature && feature->isVolatile->get().value())
            return QDomElement();
    }
    return ItemSelection::toElement(document);
}

void InspectionFeatSettingSel::registerClass()
{
    // The static initialiser registers the class once, however often this is called.
    static const bool registered = [] {
        zor::param::FactoryT<zor::param::ParamList::ItemSelection>::instance().registerClass(
            staticTypeName(), &zor::param::createParam<InspectionFeatSettingSel>);
        return true;
    }();
    (void)registered;
}
