#pragma once

#include "i3d/object/MultiActorObjectVTK.h"
#include "i3d/part/PartDimensions.h"

#include <QString>

#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>

#include <memory>

namespace zor::i3d {

class GridPlane;
class WeldVTK;

// One half-skip layer t of the part: the plane at its bottom (depth t x thickness) with its outline, and the weld
// as it lies in the layer, body and heat-affected-zone envelope, upside down in every even layer.
class SkipVTK : public MultiActorObjectVTK
{
public:
    SkipVTK();
    ~SkipVTK() override;

    // The layer's geometry (a pipe's has no extent) and its number from 1.
    void setGeometry(const PartDimensions& geometry, const int& index);
    void updatePlane();
    // New welds of the class the part's weld needs, placed for the layer; the part builds them next.
    void createFrom(const QString& fileName);

    // The welds' own flags follow.
    void setVisible(const bool& visible) override;
    bool refresh() override { return false; }
    // The plane and the outline, then the body's and the envelope's.
    QList<vtkSmartPointer<vtkActor>> actors() const override;

    // A translucent grey 6 x 6 grid with white cell edges and its grey outline through the four corners, as the
    // owner's next two actors; the grid spans the default square until it is given its own.
    static void addPlaneActors(MultiActorObjectVTK& owner, GridPlane& grid, vtkPoints* corners, vtkCellArray* lines);

    int skipIndex() const { return m_skipIndex; }
    const PartDimensions& dimensions() const { return m_dimensions; }
    WeldVTK* weldBody() const { return m_weldBody.get(); }
    WeldVTK* weldEnvelope() const { return m_weldEnvelope.get(); }
    vtkPoints* outlinePoints() const { return m_points; }
    GridPlane* gridPlane() const { return m_gridPlane.get(); }

private:
    vtkSmartPointer<vtkPoints> m_points;
    vtkSmartPointer<vtkCellArray> m_lines;
    std::unique_ptr<GridPlane> m_gridPlane;
    int m_skipIndex = 0;
    PartDimensions m_dimensions;
    std::unique_ptr<WeldVTK> m_weldBody;
    std::unique_ptr<WeldVTK> m_weldEnvelope;
};

} // namespace zor::i3d
