#include "i3d/label/MeasureGuideLineVTK.h"

#include "math/GeometryUtilities.h"

#include <Eigen/Geometry>

#include <vtkActor.h>
#include <vtkArcSource.h>
#include <vtkLineSource.h>
#include <vtkProperty.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <cmath>

namespace zor::i3d {

namespace {

void setLine(vtkLineSource* line, const math::Point3f& a, const math::Point3f& b)
{
    line->SetPoint1(double(a.x()), double(a.y()), double(a.z()));
    line->SetPoint2(double(b.x()), double(b.y()), double(b.z()));
}

// In extended precision, as the lengths of the arc's construction are taken.
float length(const math::Point3f& v)
{
    const long double x = v.x(), y = v.y(), z = v.z();
    return float(std::sqrt(x * x + y * y + z * z));
}

} // namespace

MeasureGuideLineVTK::MeasureGuideLineVTK()
    : m_leader1(vtkSmartPointer<vtkLineSource>::New())
    , m_leader2(vtkSmartPointer<vtkLineSource>::New())
    , m_tick1(vtkSmartPointer<vtkLineSource>::New())
    , m_tick2(vtkSmartPointer<vtkLineSource>::New())
    , m_span(vtkSmartPointer<vtkArcSource>::New())
{
    const struct
    {
        vtkPolyDataAlgorithm* source;
        double width;
    } entries[] = {{m_leader1, 1}, {m_leader2, 1}, {m_tick1, 3}, {m_tick2, 3}, {m_span, 2}};
    for (const auto& entry : entries) {
        vtkSmartPointer<vtkActor> actor = createTransformedActor();
        transformFilter()->SetInputConnection(entry.source->GetOutputPort());
        vtkProperty* property = actor->GetProperty();
        property->SetColor(0.8, 0.8, 0.8);
        property->SetOpacity(1.0);
        property->SetAmbient(0.8);
        property->SetDiffuse(0.5);
        property->SetLineWidth(float(entry.width));
        property->SetSpecularPower(5.7);
        actor->SetUseBounds(false);
    }
}

MeasureGuideLineVTK::~MeasureGuideLineVTK() = default;

void MeasureGuideLineVTK::showLeader(const math::Point3f& start, const math::Point3f& end)
{
    setLine(m_leader1, start, end);
    // A text has its leader alone: what an earlier dimension of this guide drew would stay on the picture, through
    // the text or beside it, so the other entries shrink to the leader's start, where they draw nothing.
    for (vtkLineSource* line : {m_leader2.Get(), m_tick1.Get(), m_tick2.Get()})
        setLine(line, start, start);
    m_span->UseNormalAndAngleOn();
    m_span->SetCenter(double(start.x()), double(start.y()), double(start.z()));
    m_span->SetPolarVector(0.0, 0.0, 0.0);
    m_span->SetAngle(0.0);
    m_span->SetResolution(1);
    setVisible(true);
}

math::Point3f MeasureGuideLineVTK::showDimension(const math::Point3f& from, const math::Point3f& to,
                                                 const math::Point3f& offset)
{
    const math::Point3f e1 = from + offset;
    const math::Point3f e2 = to + offset;
    // Ticks along x when the dimension is pushed sideways in x, else along y.
    const math::Point3f t = (offset.x() > 0.1f || offset.x() < -0.1f) ? math::Point3f(1, 0, 0) : math::Point3f(0, 1, 0);
    const math::Point3f anchor = (e1 + e2) / 2.0f;
    setGuides(from, to, e1, t, e2, t, anchor, false);
    setVisible(true);
    return anchor;
}

math::Point3f MeasureGuideLineVTK::showArc(const math::Point3f& from, const math::Point3f& to,
                                           const math::Point3f& offset, double radius, const math::Point3f& side,
                                           const math::Point3f& normal)
{
    const math::Point3f d = to - from;
    math::Point3f v = d.cross(normal);
    if (v.dot(side - from) < 0)
        v = -v;
    // The arc bulges towards the side point, so its centre lies away from it (findCircleCenter goes along the
    // direction it is given).
    const math::Point3f c = math::toPoint3f(
        math::findCircleCenter(math::toPoint3d(from), math::toPoint3d(to), radius, -math::toPoint3d(v)));
    const float k = offset.dot(normal);
    const math::Point3f m = k * normal;
    const float inPlane = length(offset - m);
    const math::Point3f u1 = (from - c) / length(from - c);
    const math::Point3f u2 = (to - c) / length(to - c);
    const math::Point3f centre = c + m;
    const math::Point3f e1 = from + inPlane * u1 + m;
    const math::Point3f e2 = to + inPlane * u2 + m;
    setGuides(from, to, e1, u1, e2, u2, centre, true);
    setVisible(true);
    const math::Point3f mid = (e1 + e2) / 2.0f;
    return centre + length(e1 - centre) * (mid - centre) / length(mid - centre);
}

void MeasureGuideLineVTK::setGuides(const math::Point3f& p1, const math::Point3f& p2, const math::Point3f& e1,
                                    const math::Point3f& t1, const math::Point3f& e2, const math::Point3f& t2,
                                    const math::Point3f& centre, bool curved)
{
    m_span->UseNormalAndAngleOff();
    setLine(m_leader1, p1, e1);
    setLine(m_leader2, p2, e2);
    setLine(m_tick1, e1 + t1, e1 - t1);
    setLine(m_tick2, e2 + t2, e2 - t2);
    m_span->SetPoint1(double(e1.x()), double(e1.y()), double(e1.z()));
    m_span->SetPoint2(double(e2.x()), double(e2.y()), double(e2.z()));
    if (curved) {
        m_span->SetCenter(double(centre.x()), double(centre.y()), double(centre.z()));
    } else {
        // A straight span is the one segment of an arc about a centre beside it, as far from both ends: about
        // the middle itself the two ends lie opposite, where a rounding puts the arc's angle beyond acos (NaN).
        const Eigen::Vector3d a = e1.cast<double>(), b = e2.cast<double>();
        const Eigen::Vector3d d = b - a;
        Eigen::Index axis = 0;
        d.cwiseAbs().minCoeff(&axis);
        const Eigen::Vector3d side = d.cross(Eigen::Vector3d::Unit(axis)).normalized();
        const Eigen::Vector3d c = (a + b) / 2 + side * std::max(d.norm(), 1.0);
        m_span->SetCenter(c.x(), c.y(), c.z());
    }
    m_span->SetResolution(curved ? 100 : 1);
}

} // namespace zor::i3d
