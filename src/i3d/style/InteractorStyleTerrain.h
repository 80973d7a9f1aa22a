#pragma once

#include <vtkInteractorStyleTerrain.h>

namespace zor::i3d {

// Terrain turning with detents: the azimuth snaps over orientation y = 0 and the elevation over x = 0, the
// elevation stays in the band 3 to 177 degrees between the direction of projection and the view-up, and the wheel
// zooms in parallel projection too (by the parallel scale).
class InteractorStyleTerrain : public vtkInteractorStyleTerrain
{
public:
    static InteractorStyleTerrain* New();
    vtkTypeMacro(InteractorStyleTerrain, vtkInteractorStyleTerrain);

    void OnMouseWheelForward() override;
    void OnMouseWheelBackward() override;
    void Rotate() override;
    using vtkInteractorStyleTerrain::Dolly;
    virtual void Dolly(double factor);

    // The horizontal motion swallowed by the azimuth detent, shared by every view of the program.
    static double azimuthResidue();
    static void setAzimuthResidue(double residue);

protected:
    InteractorStyleTerrain() = default;
    ~InteractorStyleTerrain() override = default;

private:
    void wheel(double exponent);

    InteractorStyleTerrain(const InteractorStyleTerrain&) = delete;
    void operator=(const InteractorStyleTerrain&) = delete;
};

} // namespace zor::i3d
