#pragma once

#include "i3d/object/MultiActorObjectVTK.h"

namespace zor::i3d {

// The solid of the inspected part (plate or pipe), built by the 3D boxes from the configuration.
class PartVTK : public MultiActorObjectVTK
{
public:
    ~PartVTK() override = default;
};

} // namespace zor::i3d
