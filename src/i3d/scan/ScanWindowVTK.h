#pragma once

#include "i3d/geometry/ReboundRaySheet.h"
#include "i3d/object/MultiActorObjectVTK.h"

#include <vtkCellArray.h>
#include <vtkPoints.h>

namespace zor::i3d {

class ScanVTK;

// The region a scan covers: a translucent ribbon of quads between the beams of consecutive laws, from the scan's
// start path to the end of each beam; for a single-element pulse-echo beam its divergence fan, whose two outer rays
// are drawn thick; for a two-probe single-element scan the band between its envelope rays. Quads share no points.
// Entries: 0 the ribbon, 1 the edges.
class ScanWindowVTK : public MultiActorObjectVTK
{
public:
    explicit ScanWindowVTK(ScanVTK* owner);
    ~ScanWindowVTK() override;

    bool refresh() override;

    // The rays the ribbon joins, from the owner's beams.
    virtual void fillBeamRays(ReboundRaySheet& sheet) const;
    // The owner's divergence fan; its outer rays also become the edges.
    virtual void fillDivergenceRays(ReboundRaySheet& sheet);
    void fillEnvelopeRays(ReboundRaySheet& sheet) const;

    // Builds the ribbon between the sheet's rays, four new points a quad.
    void addQuads(ReboundRaySheet& sheet);
    // Empties the ribbon and the edges.
    void resetDrawing();
    // Marks what was drawn for the next render and places it.
    void finishDrawing();

    vtkPoints* ribbonPoints() const { return m_ribbonPoints; }
    vtkCellArray* ribbonPolygons() const { return m_ribbonPolygons; }
    vtkPoints* edgePoints() const { return m_edgePoints; }
    vtkCellArray* edgeLines() const { return m_edgeLines; }

private:
    vtkSmartPointer<vtkPoints> m_ribbonPoints;
    vtkSmartPointer<vtkCellArray> m_ribbonPolygons;
    vtkSmartPointer<vtkPoints> m_edgePoints;
    vtkSmartPointer<vtkCellArray> m_edgeLines;

protected:
    ScanVTK* m_owner;
};

} // namespace zor::i3d
