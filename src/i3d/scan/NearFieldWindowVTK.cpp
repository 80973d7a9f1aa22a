/*
 * Draws the near field by handing a sheet of rays to addQuads: one ray a law for an array, two
 * edge rays for a single element. refresh() picks the source and the owner supplies the geometry.
 */
#include "i3d/scan/NearFieldWindowVTK.h"

#include "i3d/scan/ScanVTK.h"

#include <vtkActor.h>
#include <vtkProperty.h>

namespace zor::i3d {

NearFieldWindowVTK::NearFieldWindowVTK(ScanVTK* owner)
    : ScanWindowVTK(owner)
{
    vtkProperty* ribbon = actorAt(0)->GetProperty();
    ribbon->SetColor(1.0, 1.0, 0.0);
    ribbon->SetOpacity(0.5);
    ribbon->SetAmbient(0.6);
}

NearFieldWindowVTK::~NearFieldWindowVTK() = default;

void NearFieldWindowVTK::fillBeamRays(ReboundRaySheet& sheet) const
{
    sheet.rays.clear();
    const int n = m_owner->virtualBeamCount();
    // Beams and laws are paired by index, so unequal counts draw nothing.
    if (n != m_owner->focalLawCount())
        return;
    sheet.rays.reserve(n);
    for (int i = 0; i < n; ++i) {
        const ScanVTK::FocalLawBeam& law = m_owner->focalLawBeam(i);
        const double nearField = law.nearFieldLength;
        ReboundRay ray;
        if (nearField > 0.0) {
            // From the law's origin, measured again from there.
            ray.points.append(ReboundPoint(m_owner->focalLawOrigin(i), 0.0, 0.0));
            ray.points += m_owner->virtualBeam(i).points;
            double accumulated = 0.0;
            // The running total passes from point to point, so the order matters.
            for (int k = 0; k < ray.points.size(); ++k)
                ray.updateLength(k, accumulated);
            // A near field of 60 on a ray of 45 keeps the whole ray.
            if (nearField <= ray.points.last().path)
                ray = ray.toPath(nearField);
        }
        // Appended even when empty, so that a ray's index stays its law's.
        sheet.rays.append(ray);
    }
}

void NearFieldWindowVTK::fillDivergenceRays(ReboundRaySheet& sheet)
{
    sheet.rays = {m_owner->nearFieldRay(0), m_owner->nearFieldRay(1)};
}

bool NearFieldWindowVTK::refresh()
{
    m_refreshPending = false;
    resetDrawing();
    // Coefficient 0 means no spread, hence no band; the emptied drawing is still finished.
    if (!(m_owner->isConventional() && m_owner->divergenceCoefficient() == 0)) {
        ReboundRaySheet sheet;
        if (m_owner->isConventional())
            fillDivergenceRays(sheet);
        else
            fillBeamRays(sheet);
        addQuads(sheet);
    }
    finishDrawing();
    return true;
}

} // namespace zor::i3d
