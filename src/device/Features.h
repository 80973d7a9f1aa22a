#pragma once

#include "param/leaf/LeafT.h"
#include "param/Param.h"

namespace zor::device {

// The fixed features of a device, locked.
class Features : public param::Param
{
    ZOR_PARAM_TYPE_NAMES(zor::device::Features, zor::param::Param)

public:
    Features(param::Param* parent, const QString& name);

    param::LeafT<BaseType<bool>>* hasVGAPort;
    param::LeafT<BaseType<unsigned int>>* nbBatteries;
};

} // namespace zor::device
