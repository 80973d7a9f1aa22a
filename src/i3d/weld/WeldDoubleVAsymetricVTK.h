#pragma once

#include "i3d/weld/WeldVTK.h"

namespace zor::i3d {

// The weld of every V kind: four straight bevels, the root gap and two root faces, eight section corners at each
// end. The cells never change; a rebuild only rewrites the 16 points and the labels (top width, left root face,
// root gap, bottom width and the four bevel angles, in dimension mode 1).
class WeldDoubleVAsymetricVTK : public WeldVTK
{
public:
    static constexpr int measurementCount = 8;

    // The values the section is built from: mm and degrees, as the weld holds them.
    struct Section
    {
        double thickness = 0.0;
        double rootGap = 0.0;
        // Top left, top right, bottom left, bottom right.
        double width[4] = {};
        double height[4] = {};
        double angle[4] = {};
    };

    explicit WeldDoubleVAsymetricVTK(const double& margin);
    ~WeldDoubleVAsymetricVTK() override;

    // Builds again with the last file and geometry; true whatever happened.
    bool lightRefresh() override;
    void createFrom(const QString& fileName, const PartDimensions* geometry) override;
    // The build from given values: points, dimension labels, placement.
    void build(const Section& section, const PartDimensions& geometry);

    vtkCellArray* surfaceCells() const { return m_surfaceCells; }
    vtkCellArray* edgeCells() const { return m_edgeCells; }

private:
    void placeDimensions(const Section& section);

    vtkSmartPointer<vtkCellArray> m_surfaceCells;
    vtkSmartPointer<vtkCellArray> m_edgeCells;
};

} // namespace zor::i3d
