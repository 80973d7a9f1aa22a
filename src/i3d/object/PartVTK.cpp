/*
 * Keeps what the plate and the pipe share: the thickness dimension and the stack of half-skip
 * layers. A build in a derived class calls makeSkips, then updateDimension. makeSkips drops the
 * old layers with their welds, so createSkips has to follow each rebuild.
 */
#include "i3d/object/PartVTK.h"

#include "i3d/label/MeasurementsVTK.h"
#include "i3d/part/SkipVTK.h"
#include "i3d/weld/WeldVTK.h"

#include <algorithm>

namespace zor::i3d {

PartVTK::PartVTK()
    : m_measurements(std::make_unique<MeasurementsVTK>(1))
{
    connect(m_measurements.get(), &ObjectVTK::transformationApplied, this, &ObjectVTK::transformationApplied);
}

PartVTK::~PartVTK()
{
    // Cuts the forwarding before the members go, so that no signal of the dimension reaches a part
    // being destroyed.
    disconnect(m_measurements.get(), nullptr, this, nullptr);
}

void PartVTK::setVisible(const bool& visible)
{
    MultiActorObjectVTK::setVisible(visible);
    for (const auto& skip : m_skips)
        skip->setVisible(visible);
    m_measurements->setVisible(m_viewMode != 0);
}

QList<vtkSmartPointer<vtkActor>> PartVTK::actors() const
{
    QList<vtkSmartPointer<vtkActor>> all = MultiActorObjectVTK::actors() + m_measurements->actors();
    for (const auto& skip : m_skips)
        all += skip->actors();
    return all;
}

void PartVTK::createSkips(const QString& fileName)
{
    for (std::size_t i = 0; i < m_skips.size(); ++i) {
        SkipVTK& skip = *m_skips[i];
        skip.createFrom(fileName);
        // createFrom has just replaced both welds, so the mode goes to the new ones, before they
        // build.
        if (i == 0 && m_viewMode != 0) {
            skip.weldBody()->setViewMode(m_viewMode);
            skip.weldEnvelope()->setViewMode(m_viewMode);
        }
        // The welds read the part's own record, with the real extents.
        skip.weldBody()->createFrom(fileName, &m_dimensions);
        skip.weldEnvelope()->createFrom(fileName, &m_dimensions);
    }
}

// SkipVTK::setVisible sets the envelopes too, so a later setVisible on the part overrides this
// choice.
void PartVTK::setHazVisible(const bool& visible)
{
    for (const auto& skip : m_skips)
        skip->weldEnvelope()->setVisible(visible);
}

bool PartVTK::setSkipCount(const int& count)
{
    if (count == m_skipCount)
        return false;
    m_skipCount = count;
    return true;
}

void PartVTK::deleteSkips()
{
    m_skips.clear();
}

// The length counts to each side of the datum: 250 gives -250 to 250, while 40 is raised to -100
// to 100.
void PartVTK::setExtents(double length)
{
    const double l = std::max(length, 100.0);
    m_dimensions.extentMax = l;
    m_dimensions.extentMin = -l;
}

void PartVTK::makeSkips(const PartDimensions& geometry)
{
    deleteSkips();
    // A negative count builds no layer; without the clamp the cast would turn it into a huge size.
    m_skips.reserve(std::size_t(std::max(m_skipCount, 0)));
    for (int t = 1; t <= m_skipCount; ++t) {
        m_skips.push_back(std::make_unique<SkipVTK>());
        m_skips.back()->setGeometry(geometry, t);
    }
}

void PartVTK::updateDimension()
{
    if (m_viewMode == 0) {
        m_measurements->setVisible(false);
    } else {
        // A mode other than 0 and 1 leaves the dimension as it was.
        if (m_viewMode == 1) {
            m_measurements->setVisible(true);
            math::Point3f from, to;
            dimensionEnds(from, to);
            m_measurements->setDimension(0, from, to, math::Point3f(15, 0, 0), MeasurementsVTK::RightOf);
        }
        m_measurements->emitTransformationApplied();
    }
    applyTransformation();
}

} // namespace zor::i3d
