#pragma once

#include "i3d/wedge/WedgeVTK.h"

#include <vtkCylinderSource.h>

namespace zor::i3d {

// The flat wedge of a circular single-element probe: a translucent cylinder as wide as the wedge and as high, on
// y = 0 in x >= 0, z <= 0. Labels 0 (height) and 1 (diameter) in the measurement view.
class WedgeCircularVTK : public WedgeVTK
{
public:
    WedgeCircularVTK();
    ~WedgeCircularVTK() override;

    // A failed build keeps the last size.
    void createFrom(const QString& probeName, const QString& fileId) override;
    bool isFlatWedge() const override { return true; }

    vtkCylinderSource* cylinder() const { return m_cylinder; }

private:
    vtkSmartPointer<vtkCylinderSource> m_cylinder;
};

} // namespace zor::i3d
