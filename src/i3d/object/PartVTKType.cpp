#include "i3d/object/PartVTKType.h"

#include "config/part/Part.h"
#include "i3d/object/PartVTK.h"
#include "i3d/part/PipePartVTK.h"
#include "i3d/part/PlatePartVTK.h"
#include "param/Transaction.h"

namespace zor::i3d {

void PartVTKType::fromPart(const config::Part& part)
{
    param::Transaction guard;
    m_value = part.partGeometry.isPipe() ? 2 : 1;
}

std::unique_ptr<PartVTK> createPartVTK(const PartVTKType& type)
{
    switch (type.value()) {
    case 1:
        return std::make_unique<PlatePartVTK>();
    case 2:
        return std::make_unique<PipePartVTK>();
    default:
        return nullptr;
    }
}

math::Point3f pipeAxisPoint(const config::Part& part)
{
    param::Transaction guard;
    const double radius = part.radius.get().value();
    // The datum lies on the face the inspection starts from: the bore of an inside pipe, whose axis is above it.
    if (part.partGeometry.isInsidePipe())
        return math::Point3f(0.0f, float(radius - part.thickness.get().value()), 0.0f);
    return math::Point3f(0.0f, -float(radius), 0.0f);
}

math::Point3f pipeAxisDirection()
{
    return math::Point3f(0.0f, 0.0f, 1.0f);
}

} // namespace zor::i3d
