/*
 * Turns and zooms the camera for terrain-like views. A drag reaches Rotate, which converts pixels
 * to degrees, passes them through the azimuth detent and then the elevation limits, and renders;
 * the wheel goes through wheel to Dolly. The azimuth residue is one file-wide value, so it carries
 * over between drags and between instances.
 */
#include "i3d/style/InteractorStyleTerrain.h"

#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <cmath>

namespace zor::i3d {

vtkStandardNewMacro(InteractorStyleTerrain);

namespace {

double residue = 0.0;

const double degreesPerRadian = 57.29577951308232;

// The angle between the direction of projection and the view-up, degrees.
double projectionToUpAngle(vtkCamera* camera)
{
    double d[3];
    double u[3];
    camera->GetDirectionOfProjection(d);
    camera->GetViewUp(u);
    if (vtkMath::Norm(d) != 0.0)
        vtkMath::Normalize(d);
    if (vtkMath::Norm(u) != 0.0)
        vtkMath::Normalize(u);
    // A zero-length vector is left as it is and gives a dot product of 0, hence 90 degrees.
    return std::acos(vtkMath::Dot(d, u)) * degreesPerRadian;
}

} // namespace

double InteractorStyleTerrain::azimuthResidue()
{
    return residue;
}

void InteractorStyleTerrain::setAzimuthResidue(double value)
{
    residue = value;
}

void InteractorStyleTerrain::Dolly(double factor)
{
    if (!CurrentRenderer)
        return;
    vtkCamera* camera = CurrentRenderer->GetActiveCamera();
    if (camera->GetParallelProjection()) {
        // A smaller parallel scale shows less of the scene, so factor 1.1 takes a scale of 110 to
        // 100. The camera does not move, so the clipping range can stay.
        camera->SetParallelScale(camera->GetParallelScale() / factor);
    } else {
        camera->Dolly(factor);
        if (AutoAdjustCameraClippingRange)
            CurrentRenderer->ResetCameraClippingRange();
    }
    if (Interactor->GetLightFollowCamera())
        CurrentRenderer->UpdateLightsGeometryToFollowCamera();
    Interactor->Render();
}

void InteractorStyleTerrain::wheel(double exponent)
{
    FindPokedRenderer(Interactor->GetEventPosition()[0], Interactor->GetEventPosition()[1]);
    if (!CurrentRenderer)
        return;
    StartDolly();
    Dolly(std::pow(1.1, exponent));
    EndDolly();
    ReleaseFocus();
}

void InteractorStyleTerrain::OnMouseWheelForward()
{
    // With VTK's default factors of 10 and 1 the exponent is 2, a zoom of 1.21 a notch; the
    // backward notch is its exact inverse.
    wheel(0.2 * MotionFactor * MouseWheelMotionFactor);
}

void InteractorStyleTerrain::OnMouseWheelBackward()
{
    wheel(-0.2 * MotionFactor * MouseWheelMotionFactor);
}

void InteractorStyleTerrain::Rotate()
{
    if (!CurrentRenderer)
        return;
    vtkRenderWindowInteractor* rwi = Interactor;
    const int dx = rwi->GetLastEventPosition()[0] - rwi->GetEventPosition()[0];
    const int dy = rwi->GetLastEventPosition()[1] - rwi->GetEventPosition()[1];
    const int* size = CurrentRenderer->GetRenderWindow()->GetSize();
    // A drag across the whole window is 180 degrees: 40 pixels to the right in a window 800 wide
    // gives dx -40 and a -9.
    double a = double(dx) / size[0] * 180.0;
    double e = double(dy) / size[1] * 180.0;
    if (rwi->GetShiftKey()) {
        if (std::abs(dx) >= std::abs(dy))
            e = 0.0;
        else
            a = 0.0;
    }
    const bool turning = a != 0.0;

    vtkCamera* camera = CurrentRenderer->GetActiveCamera();
    const double* orientation = camera->GetOrientation();
    // Copied because the pointer leads to the camera's own array, while the elevation detent below
    // needs the value from before the azimuth turn.
    const double o[3] = {orientation[0], orientation[1], orientation[2]};

    // Azimuth detent around orientation y = 0: the motion gathers in the residue until it leaves the band.
    double azimuth = a;
    const double s = a + residue;
    // Held at y = 0 with steps of 0.4, the sums 0.4, 0.8 and 1.2 give azimuth 0. The next sum,
    // 1.6, leaves the band: the residue clears and, as 0.4 alone is still inside, the step becomes
    // 1.5.
    if (turning && -1.5 < o[1] - s && o[1] - s < 1.5) {
        residue = s;
        azimuth = o[1];
    } else {
        residue = 0.0;
        if (-1.5 < a - o[1] && a - o[1] < 1.5)
            azimuth = a >= 0.0 ? 1.5 - o[1] : -1.5 - o[1];
    }
    camera->Azimuth(azimuth);

    // Elevation band, refused rather than clamped, and the detent around orientation x = 0.
    const double t = projectionToUpAngle(camera) + e;
    // At 176 degrees a step of 2 would give 178 and is dropped whole. At x = 2 a step of -1.5
    // would land on 0.5, so it becomes -2 and ends on 0. No residue is kept here: from 0 it takes
    // a single step of at least 1 degree to leave.
    if (t > 177.0 || t < 3.0)
        e = 0.0;
    else if (-1.0 < o[0] + e && o[0] + e < 1.0 && e != 0.0)
        e = -o[0];
    camera->Elevation(e);

    if (AutoAdjustCameraClippingRange)
        CurrentRenderer->ResetCameraClippingRange();
    rwi->Render();
}

} // namespace zor::i3d
