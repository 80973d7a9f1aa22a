/*
 * Joins an object's own actors with a set of measurements so that both move, reset and show as
 * one. Own actors come first in actors(), and m_measurementsEnabled decides whether steps and
 * resets reach the measurements.
 */
#include "i3d/object/MultiObjMeasureVTK.h"

#include "i3d/label/MeasurementsVTK.h"

namespace zor::i3d {

MultiObjMeasureVTK::MultiObjMeasureVTK()
    : m_measurements(std::make_unique<MeasurementsVTK>(0))
{}

MultiObjMeasureVTK::MultiObjMeasureVTK(const int& count)
    : m_measurements(std::make_unique<MeasurementsVTK>(count))
{
    // Passes the measurements' signal on as this object's own.
    connect(m_measurements.get(), &ObjectVTK::transformationApplied, this, &ObjectVTK::transformationApplied);
}

MultiObjMeasureVTK::~MultiObjMeasureVTK()
{
    // Disconnected before the member is destroyed, so nothing it emits while going away reaches
    // this half-destroyed object.
    disconnect(m_measurements.get(), nullptr, this, nullptr);
}

QList<vtkSmartPointer<vtkActor>> MultiObjMeasureVTK::actors() const
{
    return MultiActorObjectVTK::actors() + m_measurements->actors();
}

void MultiObjMeasureVTK::resetActorTransforms()
{
    if (m_measurementsEnabled)
        m_measurements->resetActorTransforms();
    MultiActorObjectVTK::resetActorTransforms();
}

void MultiObjMeasureVTK::transformActors(const math::Point3f& translation, const math::Point3f& rotation,
                                         const math::Point3f& origin)
{
    // One matrix serves both loops, so labels and actors get exactly the same step.
    const std::array<double, 16> step = stepMatrix(translation, rotation, origin);
    if (m_measurementsEnabled)
        for (int i = 0; i < m_measurements->count(); ++i)
            m_measurements->transformMeasurement(i, step.data());
    for (int i = 0; i < m_actorList.size(); ++i)
        concatenateStep(i, step.data());
}

} // namespace zor::i3d
