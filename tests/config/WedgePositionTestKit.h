#pragma once

#include "config/Config.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "config/wedge/WedgePosition.h"
#include "param/Transaction.h"

namespace zor::config::test {

using GeometryE = enums::Part::Geometry::E;
using SurfaceE = enums::Wedge::ContactSurface::E;
using WedgeKindE = enums::Wedge::Type::E;

constexpr double pi = 3.141592653589793;

// In the open transaction: the part takes that geometry, diameter and wall thickness.
inline void shapePart(Config& config, GeometryE geometry, double diameter = 200, double thickness = 10)
{
    Part& part = config.part();
    part.partGeometry.setValue(PartGeometryValue(geometry));
    part.diameter.setValue(datatype::Length(diameter));
    part.thickness.setValue(datatype::Length(thickness));
}

// In the open transaction: the probe's wedge becomes that kind with that contact face.
inline Wedge* fitWedge(Probe* probe, WedgeKindE kind, SurfaceE surface)
{
    probe->wedge()->type.setValue(WedgeTypeValue(kind));
    Wedge* wedge = probe->wedge();
    wedge->contactSurface.setValue(WedgeContactSurfaceValue(surface));
    return wedge;
}

// In the open transaction; only the axial direction passes validation.
inline void setWeldDirection(Config& config, enums::Weld::Direction::E direction)
{
    config.part().weld()->direction.setValue(WeldDirectionValue(direction));
}

// In the open transaction: the position's own offsets and rotation.
inline void place(WedgePosition& position, double index, double scan, double rotation)
{
    position.indexOffset.setValue(datatype::Position(index));
    position.scanOffset.setValue(datatype::Position(scan));
    position.rotationZ.setValue(datatype::Angle(rotation));
}

template <class Leaf>
double valueOf(const Leaf& leaf)
{
    param::Transaction guard;
    return leaf.get().value();
}

} // namespace zor::config::test
