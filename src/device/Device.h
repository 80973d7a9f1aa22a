/*
 * Declares the tree node that stands for one machine and exposes its children as public pointers.
 * The constructor sets them all, so other code reaches a child directly instead of looking it up
 * by name, and must not point a member at another object.
 */
#pragma once

#include "device/Features.h"
#include "device/NetworkInterface.h"
#include "device/PowerSupplyList.h"
#include "device/Storage.h"
#include "device/UtList.h"

#include "param/leaf/LeafT.h"
#include "param/Param.h"
#include "param/list/ParamListT.h"

namespace zor::device {

// A machine of the device tree: identity, fixed features, power supplies, acquisition hardware, storage media,
// network interfaces and backlight.
class Device : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(zor::device::Device, zor::param::Param)

public:
    // Both lists are incomplete types until defined below the class, which is enough for the
    // pointer members.
    class StorageList;
    class NetworkInterfaceList;

    Device(param::Param* parent, const QString& name);
    ~Device() override;

    TypeE type() const override { return GROUP; }

    // The defaulted destructor deletes none of these; each is created with the device as its
    // parent.
    param::LeafT<BaseType<bool>>* isLocal;
    param::LeafT<BaseType<QString>>* serial;
    Features* features;
    PowerSupplyList* powerSupply;
    UtList* ut;
    StorageList* storage;
    NetworkInterfaceList* networkInterface;
    param::LeafT<BaseType<bool>>* wifiAdapterPresent;
    param::ParamListT<param::LeafT<datatype::Percent>>* backlight;
    param::LeafT<BaseType<QString>>* hostname;
};

// Adds a shortcut to the generic list, so that callers need not know the name of the built-in
// medium.
class Device::StorageList : public param::ParamListT<Storage>
{
    ZOR_PARAM_TYPE_NAMES(zor::device::Device::StorageList, zor::param::ParamListT<zor::device::Storage>)

public:
    StorageList(param::Param* parent, const QString& name);
    // The item "Internal"; ChildNotFoundException when there is none.
    Storage* internal();
    const Storage* internal() const;
};

// Behaves as the generic list does and differs in its type and type names.
class Device::NetworkInterfaceList : public param::ParamListT<NetworkInterface>
{
    ZOR_PARAM_TYPE_NAMES(zor::device::Device::NetworkInterfaceList,
                         zor::param::ParamListT<zor::device::NetworkInterface>)

public:
    NetworkInterfaceList(param::Param* parent, const QString& name);
};

} // namespace zor::device
