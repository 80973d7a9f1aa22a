#pragma once

#include "i3d/geometry/Ray.h"
#include "i3d/geometry/ReboundPoint.h"
#include "i3d/geometry/Surface.h"

#include <QVector>

#include <memory>
#include <vector>

namespace zor::i3d {

// Follows a ray through the faces of a part, mirroring it at every face it meets, until its length is used up or a
// number of points is reached. Owns its surfaces.
class H3DRayCaster
{
public:
    H3DRayCaster() = default;
    // Takes ownership of the given surfaces, in order; null entries and repeats are skipped.
    H3DRayCaster(const QVector<Surface*>& surfaces, const double& thickness);
    // A copy gets clones of the surfaces, the thickness and the half-skip count, but not the ray.
    H3DRayCaster(const H3DRayCaster& other);
    H3DRayCaster& operator=(const H3DRayCaster& other);
    virtual ~H3DRayCaster();

    // Deletes the surfaces held, except those handed back in the list, and takes ownership of the given ones.
    void setSurfaces(const QVector<Surface*>& surfaces, double thickness);
    int surfaceCount() const { return int(m_surfaces.size()); }
    // Null outside 0 .. surfaceCount() - 1.
    const Surface* surface(int index) const;
    // The surfaces, still owned by the caster.
    QVector<Surface*> surfaces() const;
    // Stored and copied with the surfaces; the casting does not read it.
    double thickness() const { return m_thickness; }

    // The preferred number of half-skips, set by the part; the casting does not read it.
    int halfSkipCount() const { return m_halfSkipCount; }
    void setHalfSkipCount(int count) { m_halfSkipCount = count; }

    const Ray& ray() const { return m_ray; }
    void setRay(const Ray& ray) { m_ray = ray; }
    void setRay(const math::Point3f& start, const math::Point3f& target, float length)
    {
        m_ray = Ray(start, target, length);
    }

    // Casts the ray into out. On entry maxPoints is the largest number of points the path may have (a value below 2
    // counts as 2), on return the number of points in out.
    void cast(int& maxPoints, QVector<ReboundPoint>& out) const;
    // Casts from origin, an earlier point of the same beam, and keeps the part from the ray's start on, re-measured
    // from 0 there. The stored ray becomes the longer one from origin.
    void castFrom(const math::Point3f& origin, int& maxPoints, QVector<ReboundPoint>& out);

private:
    void take(const QVector<Surface*>& surfaces);

    Ray m_ray;
    std::vector<std::unique_ptr<Surface>> m_surfaces;
    double m_thickness = 0.0;
    int m_halfSkipCount = 0;
};

} // namespace zor::i3d
