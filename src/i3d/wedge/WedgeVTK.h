#pragma once

#include "i3d/object/MultiObjMeasureVTK.h"

#include <QString>

namespace zor::i3d {

// The translucent solid a probe stands on; five dimension labels (length, width, front and back height, cut angle)
// in the measurement view (view mode 1) when the wedge geometry is entered in full.
class WedgeVTK : public MultiObjMeasureVTK
{
public:
    static constexpr int measurementCount = 5;

    WedgeVTK();
    ~WedgeVTK() override;

    // Rebuilt only by createFrom.
    bool refresh() override { return false; }
    // Rebuilds the solid of the probe of that name in the open file of that id; failures are logged.
    virtual void createFrom(const QString& probeName, const QString& fileId) = 0;
    virtual bool isFlatWedge() const = 0;
};

} // namespace zor::i3d
