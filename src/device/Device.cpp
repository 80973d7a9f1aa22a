/*
 * Builds the parameter tree of one machine: the constructor creates each branch and leaf with the
 * device as parent, and the storage list finds its built-in medium by name. Static initialisation
 * in this unit also touches the factories of three device classes.
 */
#include "device/Device.h"

#include "param/FactoryT.h"
#include "param/Transaction.h"

#include <QHostInfo>

namespace zor::device {

using param::LeafT;

Device::Device(param::Param* parent, const QString& name)
    : Param(parent, name)
{
    // Decided by the name alone, and case-sensitively: "local" gives true, "Local" gives false.
    isLocal = new LeafT<BaseType<bool>>(this, QStringLiteral("isLocal"), name == QLatin1String("local"));
    serial = new LeafT<BaseType<QString>>(this, QStringLiteral("serial"));
    features = new Features(this, QStringLiteral("features"));
    powerSupply = new PowerSupplyList(this, QStringLiteral("powerSupply"));
    ut = new UtList(this, QStringLiteral("ut"));
    storage = new StorageList(this, QStringLiteral("storage"));
    networkInterface = new NetworkInterfaceList(this, QStringLiteral("networkInterface"));
    wifiAdapterPresent = new LeafT<BaseType<bool>>(this, QStringLiteral("wifiAdapterPresent"), false);
    backlight = new param::ParamListT<LeafT<datatype::Percent>>(this, QStringLiteral("backlight"));
    // Taken from the system at construction: a machine called bench gives bench.local.
    hostname = new LeafT<BaseType<QString>>(this, QStringLiteral("hostname"),
                                            QHostInfo::localHostName() + QStringLiteral(".local"));
    hostname->setUiName(QStringLiteral("Hostname"));
    hostname->setLockState(LOCKED);
}

Device::~Device() = default;

Device::StorageList::StorageList(param::Param* parent, const QString& name)
    : ParamListT<Storage>(parent, name)
{}

Storage* Device::StorageList::internal()
{
    // The spelling must match the name under which LocalStorage::addInternal adds the medium;
    // before that, the lookup throws.
    return ParamListT<Storage>::operator[](QStringLiteral("Internal"));
}

const Storage* Device::StorageList::internal() const
{
    // Borrows the non-const lookup, which therefore must not change the list.
    return const_cast<StorageList*>(this)->internal();
}

Device::NetworkInterfaceList::NetworkInterfaceList(param::Param* parent, const QString& name)
    : ParamListT<NetworkInterface>(parent, name)
{}

namespace {
// Evaluated for its side effect; the bool merely gives the calls a place to run during static
// initialisation.
const bool deviceClassesRegistered = [] {
    param::FactoryT<Device>::instance();
    param::FactoryT<PowerSupply>::instance();
    param::FactoryT<NetworkInterface>::instance();
    return true;
}();
} // namespace

} // namespace zor::device
