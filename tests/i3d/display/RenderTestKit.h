#pragma once

#include "math/GeometryTypes.h"

#include <vtkCamera.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>

#include <Eigen/Core>

#include <array>
#include <string>

namespace zor::i3d::test {

using Rgb = std::array<int, 3>;

inline std::string text(const Rgb& c)
{
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

// A square off-screen window on a black background, grabbed after each look.
class RenderShot
{
public:
    explicit RenderShot(int size)
        : size(size)
    {
        renderer->SetBackground(0, 0, 0);
        window->AddRenderer(renderer);
        window->SetSize(size, size);
        window->SetMultiSamples(0);
        window->SetShowWindow(false);
    }

    // A parallel view of the scene from `from` towards `at`; the depth range fits the props that count for the
    // camera, or spans `depth` from the camera when given.
    void look(const math::Point3f& at, const math::Point3f& from, const math::Point3f& up, double halfHeight,
              double depth = 0.0)
    {
        vtkCamera* camera = renderer->GetActiveCamera();
        camera->ParallelProjectionOn();
        camera->SetFocalPoint(at.x(), at.y(), at.z());
        camera->SetPosition(from.x(), from.y(), from.z());
        camera->SetViewUp(up.x(), up.y(), up.z());
        camera->SetParallelScale(halfHeight);
        if (depth > 0.0)
            camera->SetClippingRange(0.1, depth);
        else
            renderer->ResetCameraClippingRange();
        window->Render();
        pixels = vtkSmartPointer<vtkUnsignedCharArray>::New();
        window->GetPixelData(0, 0, size - 1, size - 1, 0, pixels);
    }

    // The display point (origin at the lower left) of a scene point.
    Eigen::Vector2i displayOf(const math::Point3f& p)
    {
        renderer->SetWorldPoint(p.x(), p.y(), p.z(), 1.0);
        renderer->WorldToDisplay();
        const double* d = renderer->GetDisplayPoint();
        return Eigen::Vector2i(int(d[0] + 0.5), int(d[1] + 0.5));
    }

    Rgb pixel(const Eigen::Vector2i& at) const
    {
        const vtkIdType i = 3 * (vtkIdType(at.y()) * size + at.x());
        return {pixels->GetValue(i), pixels->GetValue(i + 1), pixels->GetValue(i + 2)};
    }

    const int size;
    vtkSmartPointer<vtkRenderer> renderer = vtkSmartPointer<vtkRenderer>::New();
    vtkSmartPointer<vtkRenderWindow> window = vtkSmartPointer<vtkRenderWindow>::New();
    vtkSmartPointer<vtkUnsignedCharArray> pixels;
};

} // namespace zor::i3d::test
