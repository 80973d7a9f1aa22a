#pragma once

#include "device/Device.h"

#include "param/list/ParamListT.h"

namespace zor::device {

// The "dev" branch: the devices the program knows, with "local" first. Building it starts the device manager,
// whose agents fill the tree once.
class List : public param::ParamListT<Device>
{
    ZOR_PARAM_TYPE_NAMES(zor::device::List, zor::param::ParamListT<zor::device::Device>)

public:
    List(param::Param* parent, const QString& name);
    ~List() override;

    // Each in a transaction of its own (nested in the caller's).
    static List* create(param::Param* parent, const QString& name);
    // Stops the manager thread first, so that nothing of the device layer runs past shut-down.
    static void destroy();
    // The device "local"; zor::Exception "No local device exist" when there is none.
    static Device* localDevice();
    // Quits the manager's event loop and waits for the thread; does nothing when it is not running.
    static void stopManager();
    static List* instance();
};

} // namespace zor::device
