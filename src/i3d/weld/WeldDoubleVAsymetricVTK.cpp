/*
 * Builds the weld solid with straight bevels from 16 points: eight corners of the cross-section at
 * the front z, and the same eight at the back with 8 added to their number. The constructor lays
 * down the cells once, so build only moves points, whatever the bevel sizes. createFrom reads the
 * weld inside a transaction and hands a Section to build, which places the points before
 * placeDimensions reads them back for the labels.
 */
#include "i3d/weld/WeldDoubleVAsymetricVTK.h"

#include "config/part/Part.h"
#include "config/part/WeldAsymetricalDoubleV.h"
#include "i3d/label/MeasurementsVTK.h"
#include "i3d/part/PartDimensions.h"
#include "math/GeometryUtilities.h"
#include "math/NumericUtilities.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <vtkActor.h>
#include <vtkProperty.h>

#include <cmath>

namespace zor::i3d {

namespace {

using math::Point3f;

QString bevelAngleText(double angle)
{
    return QString::number(angle, 'f', 1) + QStringLiteral("deg");
}

} // namespace

WeldDoubleVAsymetricVTK::WeldDoubleVAsymetricVTK(const double& margin)
    : WeldVTK(margin)
    , m_surfaceCells(vtkSmartPointer<vtkCellArray>::New())
    , m_edgeCells(vtkSmartPointer<vtkCellArray>::New())
{
    m_points = vtkSmartPointer<vtkPoints>::New();
    m_points->SetDataTypeToFloat();
    m_points->SetNumberOfPoints(16);
    for (vtkIdType i = 0; i < 16; ++i)
        m_points->SetPoint(i, 0.0, 0.0, 0.0);
    m_points->Modified();

    // Eight quads wrap the solid along z, and the last three close its front end: upper bevels,
    // root faces, lower bevels.
    static constexpr vtkIdType quads[11][4] = {{0, 1, 9, 8},   {1, 3, 11, 9},  {0, 2, 10, 8},  {6, 7, 15, 14},
                                               {7, 5, 13, 15}, {6, 4, 12, 14}, {2, 4, 12, 10}, {3, 5, 13, 11},
                                               {0, 1, 3, 2},   {2, 3, 5, 4},   {4, 5, 7, 6}};
    for (const auto& q : quads)
        insertQuad(m_surfaceCells, q[0], q[1], q[2], q[3]);
    vtkActor* surface = addActor(m_surfaceCells, false);
    setSurfaceLook(surface);
    surface->GetProperty()->SetLineStipplePattern(0);

    // Eight lines outline each end and eight more join the two.
    static constexpr vtkIdType lines[24][2] = {
        {0, 1},  {0, 8}, {8, 9}, {9, 1},  {6, 7}, {6, 14}, {15, 7}, {14, 15}, {0, 2},   {2, 4},  {2, 10},  {4, 6},
        {4, 12}, {1, 3}, {3, 5}, {3, 11}, {5, 7}, {5, 13}, {8, 10}, {10, 12}, {12, 14}, {9, 11}, {11, 13}, {13, 15}};
    for (const auto& l : lines)
        insertLine(m_edgeCells, l[0], l[1]);
    setEdgeLook(addActor(m_edgeCells, true));

    setMeasurementCount(measurementCount);
}

WeldDoubleVAsymetricVTK::~WeldDoubleVAsymetricVTK() = default;

bool WeldDoubleVAsymetricVTK::lightRefresh()
{
    return repeatBuild();
}

// A weld of another kind or a missing child ends the call before build. The thickness is the
// part's own, while the geometry supplies the extents in z and goes on to finishBuild.
void WeldDoubleVAsymetricVTK::createFrom(const QString& fileName, const PartDimensions* geometry)
{
    if (!beginBuild(fileName, geometry))
        return;
    Section s;
    try {
        param::Transaction guard;
        config::Part* part = findPart(fileName);
        config::Weld* weld = part->weld();
        auto* v = dynamic_cast<config::WeldAsymetricalDoubleV*>(weld);
        if (!v) {
            logOtherKind(QStringLiteral("WeldDoubleVAsymetricVTK"), *weld);
            return;
        }
        s.thickness = part->thickness.get().value();
        s.rootGap = v->rootGap.get().value();
        const config::WeldAsymetricalDoubleV::Bevel* bevels[4] = {&v->topLeftBevel, &v->topRightBevel,
                                                                  &v->bottomLeftBevel, &v->bottomRightBevel};
        for (int i = 0; i < 4; ++i) {
            s.width[i] = bevels[i]->width.get().value();
            s.height[i] = bevels[i]->height.get().value();
            s.angle[i] = bevels[i]->angle.get().value();
        }
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("WeldDoubleVAsymetricVTK::createFrom failed... ") + e.message());
        return;
    }
    build(s, *geometry);
}

void WeldDoubleVAsymetricVTK::build(const Section& in, const PartDimensions& geometry)
{
    const double h = m_margin * 0.5;
    const double t = finite(in.thickness);
    const double g2 = finite(in.rootGap) / 2.0;
    const double tlw = finite(in.width[0]), trw = finite(in.width[1]), blw = finite(in.width[2]),
                 brw = finite(in.width[3]);
    const double tlh = finite(in.height[0]), trh = finite(in.height[1]), blh = finite(in.height[2]),
                 brh = finite(in.height[3]);
    // Half the margin moves the corners outward in x only; the heights stay as entered. With
    // thickness 20, gap 2, top left width 10 and height 8, bottom left height 10 and margin 4,
    // corner 0 is at x = -12, corner 2 at (-3, -8) and corner 4 at (-3, -10).
    const double xy[8][2] = {{-(tlw + h), 0.0},       {trw + h, 0.0},       {-(g2 + h), -tlh}, {g2 + h, -trh},
                             {-(g2 + h), -(t - blh)}, {g2 + h, -(t - brh)}, {-(blw + h), -t},  {brw + h, -t}};
    const double zf = finite(geometry.extentMin), zb = finite(geometry.extentMax);
    for (vtkIdType i = 0; i < 8; ++i) {
        m_points->SetPoint(i, double(float(xy[i][0])), double(float(xy[i][1])), double(float(zf)));
        m_points->SetPoint(i + 8, double(float(xy[i][0])), double(float(xy[i][1])), double(float(zb)));
    }
    if (m_viewMode == 1)
        placeDimensions(in);
    finishBuild(t, geometry);
}

void WeldDoubleVAsymetricVTK::placeDimensions(const Section& in)
{
    MeasurementsVTK& m = ensureMeasurements();
    Point3f p[16];
    for (int i = 0; i < 16; ++i)
        p[i] = sectionPoint(m_points, i);
    // With a margin just the top width is placed, farther out than usual, and the other labels are
    // not touched.
    if (m_margin != 0.0) {
        m.setDimension(0, p[8], p[9], Point3f(0, 18, 0), MeasurementsVTK::Centred);
        return;
    }
    // The gap is measured level at the higher root corner, even when the left and right bevels
    // differ in height.
    const float top = std::max(p[10].y(), p[11].y());
    const Point3f r0(p[10].x(), top, p[10].z()), r1(p[11].x(), top, p[11].z());
    const float gap = math::distance3f(r0, r1);
    m.setDimension(2, r0, r1, Point3f(0, float(finite(in.height[0]) + 2.0), 0), MeasurementsVTK::Centred);
    // Not placed when the top is exactly as wide as the gap, as the label would repeat the same
    // number.
    if (math::distance3f(p[8], p[9]) != gap)
        m.setDimension(0, p[8], p[9], Point3f(0, 8, 0), MeasurementsVTK::Centred);
    const float face = math::distance3f(p[10], p[12]);
    // Skips a face of no length and one as long as the whole thickness, which has no bevel above
    // or below it.
    if (face > 0.01f && std::fabs(face - float(in.thickness)) > 0.01f)
        m.setDimension(1, p[10], p[12], Point3f(-4, 0, 0), MeasurementsVTK::LeftOf);
    if (math::distance3f(p[14], p[15]) != gap)
        m.setDimension(3, p[14], p[15], Point3f(0, -3, 0), MeasurementsVTK::Below);

    // Item, anchor point, bevel, offset, text to the left; a bevel closed to the gap has no angle.
    struct AngleItem
    {
        int item;
        int point;
        int bevel;
        Point3f offset;
        bool left;
    };
    const AngleItem angles[4] = {{4, 9, 1, Point3f(15, 10, 10), false},
                                 {5, 8, 0, Point3f(-15, 10, 10), true},
                                 {6, 15, 3, Point3f(15, -10, 10), false},
                                 {7, 14, 2, Point3f(-15, -10, 10), true}};
    const double g2 = finite(in.rootGap) / 2.0;
    for (const AngleItem& a : angles) {
        // Widths run from the gap's centre, so a bevel is closed when its width equals half the
        // gap: gap 2 and width 1 hide the label.
        const bool open = !math::fuzzyCompare(finite(in.width[a.bevel]), g2, 1e-9);
        m.setMeasurementVisible(a.item, open);
        if (!open)
            continue;
        // The angle is shown as stored, not worked out from width and height.
        const QString text = bevelAngleText(in.angle[a.bevel]);
        if (a.left)
            m.setLabelRightAligned(a.item, p[a.point], text, a.offset);
        else
            m.setLabel(a.item, p[a.point], text, a.offset);
    }
}

} // namespace zor::i3d
