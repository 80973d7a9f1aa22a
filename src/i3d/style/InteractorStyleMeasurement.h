#pragma once

#include "i3d/style/InteractorStyleTerrain.h"

namespace zor::i3d {

// The style of the flat measurement views: every drag pans, the wheel zooms; the views never turn.
class InteractorStyleMeasurement : public InteractorStyleTerrain
{
public:
    static InteractorStyleMeasurement* New();
    vtkTypeMacro(InteractorStyleMeasurement, InteractorStyleTerrain);

    void OnMouseMove() override;

protected:
    InteractorStyleMeasurement() = default;
    ~InteractorStyleMeasurement() override = default;

private:
    InteractorStyleMeasurement(const InteractorStyleMeasurement&) = delete;
    void operator=(const InteractorStyleMeasurement&) = delete;
};

} // namespace zor::i3d
