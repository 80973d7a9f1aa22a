#pragma once

#include "i3d/geometry/ReboundRay.h"

#include <QVector>

#include <array>

namespace zor::i3d {

// The paths of neighbouring beams, joined by quads between each pair of them.
class ReboundRaySheet
{
public:
    // Four corners, pointing at the points inside `rays`: valid while `rays` is unchanged.
    using Quad = std::array<math::Point3f*, 4>;

    ReboundRaySheet() = default;
    // A copy's quads point into its own rays.
    ReboundRaySheet(const ReboundRaySheet& other);
    ReboundRaySheet& operator=(const ReboundRaySheet& other);
    ReboundRaySheet(ReboundRaySheet&&) = default;
    ReboundRaySheet& operator=(ReboundRaySheet&&) = default;

    // Appends, for each pair of neighbouring rays, one quad per leg that both have.
    void buildQuads();

    QVector<ReboundRay> rays;
    QVector<Quad> quads;
};

} // namespace zor::i3d
