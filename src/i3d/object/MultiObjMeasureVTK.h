#pragma once

#include "i3d/object/MultiActorObjectVTK.h"

#include <memory>

namespace zor::i3d {

class MeasurementsVTK;

// A 3D object with dimension labels: its measurement object's actors join its actor list, and the per-actor
// transforms given to the object move the labels too.
class MultiObjMeasureVTK : public MultiActorObjectVTK
{
public:
    // No measurements, no forwarded signal.
    MultiObjMeasureVTK();
    // A change of the labels asks for a render as the object's own change does.
    explicit MultiObjMeasureVTK(const int& count);
    ~MultiObjMeasureVTK() override;

    QList<vtkSmartPointer<vtkActor>> actors() const override;
    void resetActorTransforms() override;
    void transformActors(const math::Point3f& translation, const math::Point3f& rotation,
                         const math::Point3f& origin) override;

    MeasurementsVTK* measurements() const { return m_measurements.get(); }
    bool measurementsEnabled() const { return m_measurementsEnabled; }
    // Off: the object's transforms leave the labels where they are.
    void setMeasurementsEnabled(bool on) { m_measurementsEnabled = on; }

protected:
    std::unique_ptr<MeasurementsVTK> m_measurements;
    bool m_measurementsEnabled = true;
};

} // namespace zor::i3d
