#pragma once

#include "i3d/object/MultiActorObjectVTK.h"

#include <vtkArcSource.h>
#include <vtkLineSource.h>

namespace zor::i3d {

// What ties a measurement label to what it measures: a leader for a text label; for a dimension two leaders out to
// the offset dimension line, a tick across each end and the line itself; for an arc dimension radial leaders and
// ticks and the arc. Each drawing returns where the label goes. Entries 0..4: leaders, ticks, span.
class MeasureGuideLineVTK : public MultiActorObjectVTK
{
public:
    MeasureGuideLineVTK();
    ~MeasureGuideLineVTK() override;

    bool refresh() override { return false; }

    // The first leader from start to end, alone: the other entries shrink to its start; shows every entry.
    void showLeader(const math::Point3f& start, const math::Point3f& end);
    // The dimension of from-to pushed by the offset; the anchor is the middle of the dimension line.
    math::Point3f showDimension(const math::Point3f& from, const math::Point3f& to, const math::Point3f& offset);
    // The arc of that radius from `from` to `to` in the plane of the normal, bulging towards the side point, pushed
    // outwards along the radii by the in-plane length of the offset; the anchor is the middle of the drawn arc.
    // A chord longer than the diameter throws out of the circle's construction before anything changes.
    math::Point3f showArc(const math::Point3f& from, const math::Point3f& to, const math::Point3f& offset,
                          double radius, const math::Point3f& side, const math::Point3f& normal);
    void setGuides(const math::Point3f& p1, const math::Point3f& p2, const math::Point3f& e1, const math::Point3f& t1,
                   const math::Point3f& e2, const math::Point3f& t2, const math::Point3f& centre, bool curved);

    vtkLineSource* leader1() const { return m_leader1; }
    vtkLineSource* leader2() const { return m_leader2; }
    vtkLineSource* tick1() const { return m_tick1; }
    vtkLineSource* tick2() const { return m_tick2; }
    vtkArcSource* span() const { return m_span; }

private:
    vtkSmartPointer<vtkLineSource> m_leader1;
    vtkSmartPointer<vtkLineSource> m_leader2;
    vtkSmartPointer<vtkLineSource> m_tick1;
    vtkSmartPointer<vtkLineSource> m_tick2;
    vtkSmartPointer<vtkArcSource> m_span;
};

} // namespace zor::i3d
