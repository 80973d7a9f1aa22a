#pragma once

#include "i3d/object/MultiObjMeasureVTK.h"

#include <QList>
#include <QString>

#include <vtkCellArray.h>
#include <vtkCylinderSource.h>
#include <vtkPoints.h>
#include <vtkTransform.h>
#include <vtkUnsignedCharArray.h>

#include <array>
#include <utility>
#include <vector>

namespace zor::i3d {

// The elements of one probe: a box per element, coloured by whether it takes part in a shown scan's aperture (the
// receiving side in the first bank, the transmitting side in the second), its height growing with a per-element
// value; the housing face behind them, or a flat cylinder for a circular single-element probe; in view mode 2 the
// element dimensions. Own coordinates in mm: x along dimension 1, y the element normal, z the negated dimension 2.
//
// Element i owns the points 16i..16i+7 (its box, or its first-bank box) and 16i+8..16i+15 (its second-bank box);
// the 16 points after the last element hold the housing face. Entries: 0 boxes, 1 housing face, 2 cylinder.
class ElementsVTK : public MultiObjMeasureVTK
{
public:
    static constexpr int measurementCount = 4;

    struct Element
    {
        std::array<math::Point3f, 4> corners{math::Point3f::Zero(), math::Point3f::Zero(), math::Point3f::Zero(),
                                             math::Point3f::Zero()};
        bool active = false;
        double firstBankValue = 0.0;
        double secondBankValue = 0.0;
        bool secondBankShown = false;
        bool firstBankShown = false;
    };

    // Face colours, RGBA.
    using Rgba = std::array<unsigned char, 4>;
    static constexpr Rgba inactiveColour{0, 159, 216, 128};
    static constexpr Rgba firstBankFirstColour{255, 0, 0, 204};
    static constexpr Rgba firstBankColour{0, 0, 255, 204};
    static constexpr Rgba secondBankFirstColour{255, 120, 0, 204};
    static constexpr Rgba secondBankColour{0, 130, 20, 204};

    ElementsVTK();
    ~ElementsVTK() override;

    // Rebuilt only when the probe's owner asks (rebuild).
    bool refresh() override { return false; }

    // What a layout copies of the probe and its wedge.
    struct ProbeValues
    {
        int shape = 0; // zor::enums::Probe::Shape
        int nbElementsDim2 = 1;
        double offsetDim2 = 0.0;
        double offsetDim1 = 0.0;
        double cutAngle = 0.0; // of the wedge, degrees
    };

    // The element grid of a probe without placed elements, in the plane y = 0: dimension 1 along +x, dimension 2
    // along -z, x fastest, the front-left corner of the first element at (offset1, 0, -offset2).
    struct FlatLayout
    {
        int nbElements = 0;
        int nbDim1 = 0;
        int nbDim2 = 0;
        double size1 = 0.0, size2 = 0.0;
        double offset1 = 0.0, offset2 = 0.0;
        double pitch1 = 0.0, pitch2 = 0.0;
    };
    static std::vector<Element> layoutFlat(const FlatLayout& in);

    // Lays out the elements of that probe anew (every state cleared), marks element 0 and rebuilds. Failures are
    // logged and leave the previous geometry.
    void createFrom(const QString& probeName, const QString& fileId);
    // The same from what createFrom read: the elements with their corners, and the probe's values.
    void layOut(std::vector<Element> elements, const ProbeValues& values);
    void clearElementStates();
    // Marks first..last in one bank with the values (indexed by element); a range repeated in the same bank is
    // skipped until a refresh is pending.
    void markElements(const int& first, const int& last, const bool& active, const QList<double>& values,
                      const bool& secondBank);
    void rebuild();
    bool isElementIndex(const int& index) const { return index >= 0 && index < int(m_elements.size()); }

    const std::vector<Element>& elements() const { return m_elements; }
    const math::Point3f& elementNormal() const { return m_normal; }
    bool firstRowInFront() const { return m_firstRowInFront; }
    bool xFalls() const { return m_xFalls; }
    bool xFastest() const { return m_xFastest; }
    vtkPoints* points() const { return m_points; }
    vtkCellArray* elementCells() const { return m_elementCells; }
    vtkCellArray* housingCells() const { return m_housingCells; }
    vtkUnsignedCharArray* colours() const { return m_colours; }
    vtkCylinderSource* cylinder() const { return m_cylinder; }
    vtkTransform* cylinderTransform() const { return m_cylinderTransform; }

private:
    void store(std::vector<Element> elements, const ProbeValues& values);
    void buildGeometry();
    void buildHousing();
    void buildDimensions(const math::Point3f& frontRightHousing);
    int cornerElement(int corner) const;

    int m_shape = 0;
    std::vector<Element> m_elements;
    vtkSmartPointer<vtkPoints> m_points;
    vtkSmartPointer<vtkCellArray> m_elementCells;
    vtkSmartPointer<vtkCellArray> m_housingCells;
    vtkSmartPointer<vtkUnsignedCharArray> m_colours;
    vtkSmartPointer<vtkCylinderSource> m_cylinder;
    vtkSmartPointer<vtkTransform> m_cylinderTransform;
    bool m_firstRowInFront = false;
    bool m_xFalls = false;
    bool m_xFastest = false;
    double m_offsetDim2 = 0.0;
    double m_offsetDim1 = 0.0;
    double m_cutAngle = 0.0;
    int m_nbElementsDim2 = 0;
    // The range last marked in the first and in the second bank.
    std::array<std::pair<int, int>, 2> m_marked{{{-1, -1}, {-1, -1}}};
    math::Point3f m_normal{0.0f, 1.0f, 0.0f};
};

} // namespace zor::i3d
