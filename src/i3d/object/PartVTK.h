#pragma once

#include "i3d/object/MultiActorObjectVTK.h"
#include "i3d/part/PartDimensions.h"

#include <QString>

#include <memory>
#include <vector>

namespace zor::i3d {

class MeasurementsVTK;
class SkipVTK;

// The solid of the inspected part (plate or pipe): its datum, the thickness dimension (dimension mode 1) and one
// layer per half-skip below the scanning surface, each with the weld as it lies there. Built once: the view
// deletes it and makes a new one when the part changes. Order of use: setSkipCount, createFrom, createSkips.
class PartVTK : public MultiActorObjectVTK
{
public:
    PartVTK();
    ~PartVTK() override;

    // The layers and their welds follow; the dimension line shows only in a dimension mode other than 0.
    void setVisible(const bool& visible) override;
    bool refresh() override { return false; }
    // Own actors, the dimension's, then every layer's with its welds.
    QList<vtkSmartPointer<vtkActor>> actors() const override;

    // Reads the part of that open file and builds over at least -100 to 100 along the weld; failures are logged and
    // leave the solid as it was.
    virtual void createFrom(const QString& fileName, double length) = 0;
    // The welds of every layer, from the same file; only the first layer's show their dimensions.
    void createSkips(const QString& fileName);
    void setHazVisible(const bool& visible);
    // Whether the count changed; it takes effect at the next createFrom.
    bool setSkipCount(const int& count);
    virtual void setStreamDirectionVisible(bool visible) = 0;
    virtual void updateGeometry() = 0;

    void deleteSkips();
    void updateDimension();

    const PartDimensions& dimensions() const { return m_dimensions; }
    MeasurementsVTK* measurements() const { return m_measurements.get(); }
    int skipCount() const { return m_skipCount; }
    int skipsBuilt() const { return int(m_skips.size()); }
    SkipVTK* skip(int index) const { return m_skips.at(std::size_t(index)).get(); }

protected:
    // The extents of a build for that length.
    void setExtents(double length);
    // New layers 1 to skipCount over that geometry.
    void makeSkips(const PartDimensions& geometry);
    // The thickness dimension's two ends.
    virtual void dimensionEnds(math::Point3f& from, math::Point3f& to) const = 0;

    PartDimensions m_dimensions;
    std::unique_ptr<MeasurementsVTK> m_measurements;
    int m_skipCount = 0;
    std::vector<std::unique_ptr<SkipVTK>> m_skips;
};

} // namespace zor::i3d
