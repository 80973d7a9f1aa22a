#pragma once

#include "i3d/weld/WeldVTK.h"

namespace zor::i3d {

// The weld of every U kind: four bevels, each an arc of 16 samples about its own centre; a "Single U" closes the
// section below its root faces by straight walls. The 144 points are made once; a rebuild rewrites them and
// replaces only the cells that depend on the weld's kind. Dimension mode 1 labels the top width, left root face,
// root gap, bottom width and the four bevel radii.
class WeldDoubleUAsymetricVTK : public WeldVTK
{
public:
    static constexpr int measurementCount = 8;
    static constexpr int pointCount = 144;
    static constexpr int arcSamples = 16;
    // The first point of each arc: top left, bottom left, top right, bottom right.
    enum Arc { TopLeft = 16, BottomLeft = 48, TopRight = 80, BottomRight = 112 };

    // The values the section is built from, in mm; bevels in the order top left, top right, bottom left,
    // bottom right.
    struct Section
    {
        double thickness = 0.0;
        double rootGap = 0.0;
        double width[4] = {};
        double height[4] = {};
        double radius[4] = {};
        // The arc centre's height above its own surface, and its distance from the gap's centre to its side.
        double offsetY[4] = {};
        double offsetX[4] = {};
        // Double U and Custom U/J have bottom bevels; any other kind straight lower walls.
        bool bottomBevels = true;
    };

    explicit WeldDoubleUAsymetricVTK(const double& margin);
    ~WeldDoubleUAsymetricVTK() override;

    bool lightRefresh() override;
    void createFrom(const QString& fileName, const PartDimensions* geometry) override;
    // The build from given values (the thickness is the geometry's): points, cells, labels, placement.
    void build(const Section& section, const PartDimensions& geometry);

    vtkCellArray* flatFaces() const { return m_flatFaces; }
    vtkCellArray* bevelFaces() const { return m_bevelFaces; }
    vtkCellArray* sectionFaces() const { return m_sectionFaces; }
    vtkCellArray* edgeLines() const { return m_edgeLines; }

private:
    struct ArcShape
    {
        Arc arc;
        double first;
        double last;
        float centreX;
        float centreY;
        double radius;
        double low;
        double high;
    };

    void buildUpperSection();
    void buildBevelArc(const ArcShape& arc, double thickness, double zf, double zb);
    void placeDimensions(const Section& section);
    // Back to the cells the constructor made.
    void cutBack(vtkCellArray* cells, const vtkIdType size[2]);

    vtkSmartPointer<vtkCellArray> m_flatFaces;
    vtkSmartPointer<vtkCellArray> m_bevelFaces;
    vtkSmartPointer<vtkCellArray> m_sectionFaces;
    vtkSmartPointer<vtkCellArray> m_edgeLines;
    // Cells and connectivity of each array after the constructor.
    vtkIdType m_flatSize[2] = {};
    vtkIdType m_sectionSize[2] = {};
    vtkIdType m_edgeSize[2] = {};
};

} // namespace zor::i3d
