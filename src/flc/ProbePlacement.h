#pragma once

#include "math/GeometryTypes.h"

#include <optional>

namespace zor::flc {

struct FocalLaw;
struct ProbeSetup;
struct ProbeWedge3D;

// Lays a probe's elements out, mounts them on its wedge and, for a pitch-catch pair, expresses the
// probe in the frame of the other one.
class ProbePlacement
{
public:
    // Throws a Result with code 26 for a bad element grid or wedge heights that differ without a cut angle.
    void place(const ProbeSetup* setup, const ProbePlacement* other, bool flag, ProbeWedge3D* geometry);

    bool elementsOutsideWedge() const;

    void translate(const math::Vector3d& offset);
    // Rz(az) Ry(ay) Rx(-ax) about the frame origin.
    void rotate(const math::Point3d& angles);

    const ProbeSetup* setup = nullptr;
    math::Point3d rotation = math::Point3d::Zero();
    math::Point3d translation = math::Point3d::Zero();
    bool flag = true;
    const ProbePlacement* other = nullptr;
    ProbeWedge3D* geometry = nullptr;

private:
    void buildGeometry();
    void buildOutline();
};

// Reference point of the contact curvature of a probe; with another probe, the reference of the pair.
math::Point3d curvatureReference(const ProbeSetup& setup, const ProbeSetup* other = nullptr);

// Mean centre of the elements active in the half; none when no element is active.
std::optional<math::Point3d> activeApertureCentre(const ProbePlacement& placement, const FocalLaw& half);

} // namespace zor::flc
