#pragma once

#include "flc/ProbeWedge3D.h"
#include "i3d/wedge/WedgeVTK.h"

#include <vtkCellArray.h>
#include <vtkPoints.h>

namespace zor::i3d {

// The wedge solid of straight edges and cylinder patches (no wedge, flat and angle wedges, with a planar, axial or
// circumferential contact face), from the probe-on-wedge geometry: the body, the probe's pocket in the probe face
// and the outline of side 1. Entries: 0 faces with edges, 1 smooth faces, 2 outline.
//
// Points 0..9 are the wedge's corners W0..W9 (Flat: 6, 7 repeat 5, 4), 10..13 the probe footprint on the probe
// face, 14..17 the pocket's floor; the curved faces append theirs after them.
class WedgeAngularVTK : public WedgeVTK
{
public:
    static constexpr int arcSegments = 20;

    // What one build reads of the probe and its wedge, copied under the parameter lock.
    struct Source
    {
        flc::ProbeWedge3D geometry;
        int type = 0;  // zor::enums::Wedge::Type
        int shape = 0; // zor::enums::Probe::Shape
        bool customize = false;
        int contactSurface = 0; // zor::enums::Wedge::ContactSurface
        double offsetDim2 = 0.0;
        double offsetDim1 = 0.0;
        double cutAngle = 0.0; // degrees
    };

    WedgeAngularVTK();
    ~WedgeAngularVTK() override;

    void createFrom(const QString& probeName, const QString& fileId) override;
    // Rebuilds the whole solid from what createFrom read.
    void build(const Source& source);
    bool isFlatWedge() const override { return m_flatWedge; }

    vtkPoints* points() const { return m_points; }
    vtkCellArray* faceCells() const { return m_faceCells; }
    vtkCellArray* smoothCells() const { return m_smoothCells; }
    vtkCellArray* lineCells() const { return m_lineCells; }

private:
    void clear();

    vtkSmartPointer<vtkPoints> m_points;
    vtkSmartPointer<vtkCellArray> m_faceCells;
    vtkSmartPointer<vtkCellArray> m_smoothCells;
    vtkSmartPointer<vtkCellArray> m_lineCells;
    bool m_flatWedge = false;
};

} // namespace zor::i3d
