#pragma once

#include "device/UT.h"

#include "param/list/ParamListT.h"

namespace zor::device {

// The hardware descriptions of a device.
class UtList : public param::ParamListT<UT>
{
    ZOR_PARAM_TYPE_NAMES(zor::device::UtList, zor::param::ParamListT<zor::device::UT>)

public:
    UtList(param::Param* parent, const QString& name);
    // The first UT of type Hardware, else item 0; ChildNotFoundException on an empty list.
    UT* hardwareUt() const;
};

} // namespace zor::device
