#pragma once

#include "i3d/object/MultiActorObjectVTK.h"

#include <QString>

#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkSphereSource.h>

namespace zor::i3d {

// The raster an encoded inspection follows over the part: a strip per index position along the scan axis, the
// moves between strips, arrows for the direction of travel, the band the linear scan's beams cover on each strip,
// and a sphere at the encoding area's origin. x runs along the index axis, z = -(scan position); the tops of bands,
// strips and arrows lie at heights 1.0, 1.1 and 1.2, each a slab `slabDepth` deep, so that a camera looking along
// the scan axis (the side view) still sees them. Entries: 0 strips and moves, 1 arrows, 2 bands, 3 origin marker.
class ScanPlanVTK : public MultiActorObjectVTK
{
public:
    // Beyond this many strips every k-th is drawn, the first and the last kept.
    static constexpr int maxStrips = 10000;
    // How far each flat piece of the plan reaches down from its top.
    static constexpr float slabDepth = 1.0f;

    struct Plan
    {
        int mode = 0; // 0 nothing, 1 scan axis, 2 scan and index axes, 3 with a manual index encoder
        QString fileName;
        double pipeRadius = 0.0; // -100: drawn flat
        double scanDistance = 0.0;
        double bandWidth = 0.0;
        double scanStart = 0.0;
        double scanOffset = 0.0;
        double indexDistance = 0.0;
        double indexStart = 0.0;
        double indexStep = 0.0;
        double indexOffset = 0.0;
    };

    ScanPlanVTK();
    ~ScanPlanVTK() override;

    // Reads the plan of that open file and draws it; a failed lookup is logged and keeps the drawing.
    void createFrom(const QString& fileName);
    bool refresh() override;
    // Hidden, the origin marker still shows.
    void setVisible(const bool& on) override;

    // Draws the plan as it stands.
    void buildPlan();

    Plan& plan() { return m_plan; }
    const Plan& plan() const { return m_plan; }
    vtkPoints* points() const { return m_points; }
    vtkCellArray* passCells() const { return m_passCells; }
    vtkCellArray* coverageCells() const { return m_coverageCells; }
    vtkCellArray* arrowCells() const { return m_arrowCells; }
    // The bottoms and sides of the pieces, in the same order as their tops.
    vtkCellArray* passSides() const { return m_passSides; }
    vtkSphereSource* originMarker() const { return m_originMarker; }

private:
    Plan m_plan;
    vtkSmartPointer<vtkPoints> m_points;
    vtkSmartPointer<vtkCellArray> m_passCells;
    vtkSmartPointer<vtkCellArray> m_coverageCells;
    vtkSmartPointer<vtkCellArray> m_arrowCells;
    vtkSmartPointer<vtkCellArray> m_passSides;
    vtkSmartPointer<vtkCellArray> m_coverageSides;
    vtkSmartPointer<vtkCellArray> m_arrowSides;
    vtkSmartPointer<vtkSphereSource> m_originMarker;
};

} // namespace zor::i3d
