#pragma once

#include "i3d/object/MultiActorObjectVTK.h"

#include <vtkCellArray.h>
#include <vtkPoints.h>

namespace zor::i3d {

class ScanVTK;

// The traced rays of the shown elements of the selected law, from each element through the wedge into the part
// with their rebounds; for a single-element pulse-echo scan its one beam.
class FocalLawsVTK : public MultiActorObjectVTK
{
public:
    explicit FocalLawsVTK(ScanVTK* owner);
    ~FocalLawsVTK() override;

    bool refresh() override { return lightRefresh(); }
    bool lightRefresh() override;

    int selectedLaw() const { return m_selectedLaw; }
    void setSelectedLaw(int law) { m_selectedLaw = law; }
    // The middle shown element of the selected law after the last rebuild that found as many laws as beams.
    int selectedElement() const { return m_selectedElement; }
    bool showsAllLaws() const { return m_showAllLaws; }
    void setShowAllLaws(bool on) { m_showAllLaws = on; }

    vtkPoints* points() const { return m_points; }
    vtkCellArray* lines() const { return m_lines; }

private:
    bool m_showAllLaws = false;
    bool m_showSelectedLaw = true;
    int m_selectedLaw = 0;
    int m_selectedElement = -1;
    vtkSmartPointer<vtkPoints> m_points;
    vtkSmartPointer<vtkCellArray> m_lines;
    ScanVTK* m_owner;
};

} // namespace zor::i3d
