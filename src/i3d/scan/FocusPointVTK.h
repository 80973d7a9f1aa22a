#pragma once

#include "i3d/object/MultiActorObjectVTK.h"

#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkUnsignedCharArray.h>

#include <array>

namespace zor::i3d {

class ScanVTK;

// One marker per focused law where its rays meet, and a second one where the law has a distinct inner focus.
class FocusPointVTK : public MultiActorObjectVTK
{
public:
    using Rgb = std::array<unsigned char, 3>;
    static constexpr Rgb focusColour{255, 255, 0};
    static constexpr Rgb innerFocusColour{52, 90, 99};

    explicit FocusPointVTK(ScanVTK* owner);
    ~FocusPointVTK() override;

    bool refresh() override;

    vtkPoints* points() const { return m_points; }
    vtkCellArray* vertices() const { return m_vertices; }
    vtkUnsignedCharArray* colours() const { return m_colours; }

private:
    vtkSmartPointer<vtkPoints> m_points;
    vtkSmartPointer<vtkCellArray> m_vertices;
    vtkSmartPointer<vtkUnsignedCharArray> m_colours;
    ScanVTK* m_owner;
};

} // namespace zor::i3d
