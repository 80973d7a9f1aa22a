/*
 * Builds the weld solid with U bevels as one cross-section repeated at two z positions. Points 0
 * to 7 are the section's corners at the front z and 8 to 15 the same corners at the back; the arc
 * points follow in front and back pairs. The constructor makes the cells shared by all kinds and
 * records their counts. build then moves the points, cuts the cell arrays back to those counts,
 * appends the cells of the kind at hand and has buildBevelArc fill the bevels. createFrom supplies
 * its values from the part's weld.
 */
#include "i3d/weld/WeldDoubleUAsymetricVTK.h"

#include "config/part/Part.h"
#include "config/part/WeldAsymetricalDoubleU.h"
#include "i3d/label/MeasurementsVTK.h"
#include "i3d/part/PartDimensions.h"
#include "math/GeometryUtilities.h"
#include "math/NumericUtilities.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <vtkActor.h>
#include <vtkProperty.h>

#include <algorithm>
#include <cmath>

namespace zor::i3d {

namespace {

using math::Point3f;

bool isZeroLength(double v)
{
    return math::fuzzyCompare(v, 0.0, 1e-9);
}

void setSectionPoint(vtkPoints* points, vtkIdType id, double x, double y, double z)
{
    points->SetPoint(id, double(float(x)), double(float(y)), double(float(z)));
}

} // namespace

WeldDoubleUAsymetricVTK::WeldDoubleUAsymetricVTK(const double& margin)
    : WeldVTK(margin)
    , m_flatFaces(vtkSmartPointer<vtkCellArray>::New())
    , m_bevelFaces(vtkSmartPointer<vtkCellArray>::New())
    , m_sectionFaces(vtkSmartPointer<vtkCellArray>::New())
    , m_edgeLines(vtkSmartPointer<vtkCellArray>::New())
{
    m_points = vtkSmartPointer<vtkPoints>::New();
    m_points->SetDataTypeToFloat();
    m_points->SetNumberOfPoints(pointCount);
    m_points->Modified();
    for (vtkIdType i = 0; i < pointCount; ++i)
        m_points->SetPoint(i, 0.0, 0.0, 0.0);

    // Corners run in left and right pairs from the top surface down: 0 and 1 at the top, 2 and 3
    // where the root faces begin, 4 and 5 where they end, 6 and 7 at the bottom. Adding 8 gives
    // the same corner at the back.
    insertQuad(m_flatFaces, 0, 1, 9, 8);
    insertQuad(m_flatFaces, 2, 4, 12, 10);
    insertQuad(m_flatFaces, 3, 5, 13, 11);
    insertQuad(m_flatFaces, 6, 7, 15, 14);
    buildUpperSection();

    vtkActor* flat = addActor(m_flatFaces, false);
    setSurfaceLook(flat);
    flat->GetProperty()->SetLineStipplePattern(0);
    vtkActor* bevels = addActor(m_bevelFaces, false);
    setSurfaceLook(bevels);
    bevels->GetProperty()->SetLineStipplePattern(0);

    static constexpr vtkIdType lines[14][2] = {{0, 1},  {8, 9}, {6, 7}, {14, 15}, {0, 8},   {1, 9},  {6, 14},
                                               {7, 15}, {2, 4}, {3, 5}, {10, 12}, {11, 13}, {0, 16}, {8, 17}};
    for (const auto& l : lines)
        insertLine(m_edgeLines, l[0], l[1]);
    // A step of two stays on one end of the weld, so this loop draws the front curve 16, 18 to 46
    // and the back curve 17, 19 to 47 together.
    for (vtkIdType i = 16; i <= 45; ++i)
        insertLine(m_edgeLines, i, i + 2);
    insertLine(m_edgeLines, 47, 10);
    insertLine(m_edgeLines, 46, 2);
    // Right arcs run the other way from left ones, from the root face outward: 80 and 81 join
    // corners 3 and 11, while 110 and 111 join 1 and 9.
    insertLine(m_edgeLines, 3, 80);
    insertLine(m_edgeLines, 11, 81);
    for (vtkIdType i = 80; i <= 109; ++i)
        insertLine(m_edgeLines, i, i + 2);
    insertLine(m_edgeLines, 111, 9);
    insertLine(m_edgeLines, 110, 1);
    setEdgeLook(addActor(m_edgeLines, true));

    vtkActor* section = addActor(m_sectionFaces, false);
    setSurfaceLook(section);
    section->GetProperty()->EdgeVisibilityOff();

    setMeasurementCount(measurementCount);

    // Must follow the last shared cell; one inserted after this point would be dropped by the next
    // build.
    m_flatSize[0] = m_flatFaces->GetNumberOfCells();
    m_flatSize[1] = m_flatFaces->GetNumberOfConnectivityIds();
    m_sectionSize[0] = m_sectionFaces->GetNumberOfCells();
    m_sectionSize[1] = m_sectionFaces->GetNumberOfConnectivityIds();
    m_edgeSize[0] = m_edgeLines->GetNumberOfCells();
    m_edgeSize[1] = m_edgeLines->GetNumberOfConnectivityIds();
}

WeldDoubleUAsymetricVTK::~WeldDoubleUAsymetricVTK() = default;

// Closes the front end of the upper half with quads across the groove. Right sample a is paired
// with left sample 126 - a, since the left arc runs inward and the right one outward: a = 108
// gives the quad 108, 18, 16, 110, and a = 80 ends at 46.
void WeldDoubleUAsymetricVTK::buildUpperSection()
{
    insertQuad(m_sectionFaces, 110, 16, 0, 1);
    // Right arc samples paired with left ones, from the scanning surface down.
    for (vtkIdType a = 108; a >= 80; a -= 2)
        insertQuad(m_sectionFaces, a, 126 - a, 124 - a, a + 2);
    insertQuad(m_sectionFaces, 3, 2, 46, 80);
    insertQuad(m_sectionFaces, 2, 3, 5, 4);
}

bool WeldDoubleUAsymetricVTK::lightRefresh()
{
    return repeatBuild();
}

// Copies the weld's values inside a transaction and builds after it has ended. A weld of another
// kind or a missing child returns before build is reached.
void WeldDoubleUAsymetricVTK::createFrom(const QString& fileName, const PartDimensions* geometry)
{
    if (!beginBuild(fileName, geometry))
        return;
    Section s;
    try {
        param::Transaction guard;
        config::Part* part = findPart(fileName);
        config::Weld* weld = part->weld();
        auto* u = dynamic_cast<config::WeldAsymetricalDoubleU*>(weld);
        if (!u) {
            logOtherKind(QStringLiteral("WeldDoubleUAsymetricVTK"), *weld);
            return;
        }
        const config::WeldAsymetricalDoubleU::CurveBevel* bevels[4] = {&u->topLeftBevel, &u->topRightBevel,
                                                                       &u->bottomLeftBevel, &u->bottomRightBevel};
        for (int i = 0; i < 4; ++i) {
            s.radius[i] = bevels[i]->radius.get().value();
            s.offsetX[i] = bevels[i]->offsetX.get().value();
            s.offsetY[i] = bevels[i]->offset.get().value();
            s.height[i] = bevels[i]->height.get().value();
            s.width[i] = bevels[i]->width.get().value();
        }
        const int type = int(u->weldType.get().value());
        s.bottomBevels = type == enums::Weld::Type::DOUBLE_U || type == enums::Weld::Type::CUSTOM_U_J;
        s.rootGap = u->rootGap.get().value();
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("WeldDoubleUAsymetricVTK::createFrom failed... ") + e.message());
        return;
    }
    s.thickness = geometry->thickness;
    build(s, *geometry);
}

// Relies on build only appending: the constructor's cells stay at the front of the array, and
// ResizeExact drops what lies behind them.
void WeldDoubleUAsymetricVTK::cutBack(vtkCellArray* cells, const vtkIdType size[2])
{
    cells->ResizeExact(size[0], size[1]);
}

// The order matters: corners come first, since placeDimensions reads them back from the points,
// and cells are cut back before new ones go in, or each rebuild would add another set.
void WeldDoubleUAsymetricVTK::build(const Section& in, const PartDimensions& geometry)
{
    const double h = m_margin * 0.5;
    const double t = finite(in.thickness);
    const double g = finite(in.rootGap);
    double w[4], ht[4], r[4], oy[4], ox[4];
    for (int i = 0; i < 4; ++i) {
        w[i] = finite(in.width[i]);
        ht[i] = finite(in.height[i]);
        r[i] = finite(in.radius[i]) + h;
        oy[i] = finite(in.offsetY[i]);
        ox[i] = finite(in.offsetX[i]);
    }
    enum { TL, TR, BL, BR };
    const double zf = finite(geometry.extentMin), zb = finite(geometry.extentMax);
    // A closed root gap stays closed under a margin, so both root faces remain at x = 0.
    const double hg = isZeroLength(g) ? 0.0 : h;
    const double hb = isZeroLength(w[BL]) ? 0.0 : h;
    // What the two bevels leave of the thickness. With thickness 20 and heights 8 and 10 the face
    // is 2 long, from y = -8 to -10; heights that add up to more than 20 give a face of zero
    // instead of a reversed one.
    const double faceLeft = std::max(0.0, t - ht[TL] - ht[BL]);
    const double faceRight = std::max(0.0, t - ht[TR] - ht[BR]);
    double x[8] = {-w[TL] - h, w[TR] + h, -g / 2 - hg, g / 2 + hg, -g / 2 - hg, g / 2 + hg, -w[BL] - hb, w[BR] + hb};
    double y[8] = {0.0, 0.0, -ht[TL], -ht[TR], -ht[TL] - faceLeft, -ht[TR] - faceRight, -t, -t};
    if (h != 0.0) {
        // The envelope's root faces: shorter by h at each end, but neither end past the middle.
        const auto shorten = [&](int upper, int lower, double face) {
            // A root face that reaches the bottom surface keeps its lower end there and gives way
            // only at the top. The test is made in float, the precision the points are stored in.
            if (float(y[lower]) == float(-t)) {
                y[upper] = std::max(y[upper] - h, -t);
                return;
            }
            const double m = face / 2;
            const double y2 = y[upper], y4 = y[lower];
            // For a face from -8 to -10, h = 0.5 gives -8.5 to -9.5, while h = 3 brings both ends
            // to the middle at -9.
            y[lower] = std::min(y2 - m, y4 + h);
            y[upper] = std::max({y2 - h, y2 - m, -t});
        };
        shorten(2, 4, faceLeft);
        shorten(3, 5, faceRight);
    }
    for (vtkIdType i = 0; i < 8; ++i) {
        setSectionPoint(m_points, i, x[i], y[i], zf);
        setSectionPoint(m_points, i + 8, x[i], y[i], zb);
    }

    cutBack(m_flatFaces, m_flatSize);
    cutBack(m_sectionFaces, m_sectionSize);
    cutBack(m_edgeLines, m_edgeSize);
    m_bevelFaces->Reset();

    buildBevelArc({TopLeft, -ox[TL] - r[TL], x[2], float(-ox[TL]), float(oy[TL]), r[TL], y[2], 0.0}, t, zf, zb);
    buildBevelArc({TopRight, x[3], ox[TR] + r[TR], float(ox[TR]), float(oy[TR]), r[TR], y[3], 0.0}, t, zf, zb);
    if (in.bottomBevels) {
        insertLine(m_edgeLines, 6, 48);
        insertLine(m_edgeLines, 14, 49);
        for (vtkIdType i = 48; i <= 77; ++i)
            insertLine(m_edgeLines, i, i + 2);
        insertLine(m_edgeLines, 78, 4);
        insertLine(m_edgeLines, 79, 12);
        insertLine(m_edgeLines, 5, 112);
        insertLine(m_edgeLines, 13, 113);
        for (vtkIdType i = 112; i <= 141; ++i)
            insertLine(m_edgeLines, i, i + 2);
        insertLine(m_edgeLines, 142, 7);
        insertLine(m_edgeLines, 143, 15);
        insertQuad(m_sectionFaces, 112, 78, 4, 5);
        // The same pairing as in the upper half, with the sum 190: sample 114 meets 76, and the
        // last one, 142, meets 48.
        for (vtkIdType a = 114; a <= 142; a += 2)
            insertQuad(m_sectionFaces, a, 190 - a, 192 - a, a - 2);
        insertQuad(m_sectionFaces, 7, 6, 48, 142);
        buildBevelArc({BottomLeft, -ox[BL] - r[BL], x[4], float(-ox[BL]), float(-t - oy[BL]), r[BL], -t, y[4]}, t, zf,
                      zb);
        buildBevelArc({BottomRight, x[5], ox[BR] + r[BR], float(ox[BR]), float(-t - oy[BR]), r[BR], -t, y[5]}, t, zf,
                      zb);
    } else {
        // Straight walls take the place of the lower arcs. Points 48 to 79 and 112 to 143 are not
        // rewritten here, and no cell refers to them.
        insertQuad(m_flatFaces, 4, 6, 14, 12);
        insertQuad(m_flatFaces, 5, 7, 15, 13);
        insertLine(m_edgeLines, 4, 6);
        insertLine(m_edgeLines, 5, 7);
        insertLine(m_edgeLines, 12, 14);
        insertLine(m_edgeLines, 13, 15);
        insertQuad(m_sectionFaces, 4, 6, 7, 5);
    }
    m_flatFaces->Modified();
    m_sectionFaces->Modified();
    m_edgeLines->Modified();

    if (m_viewMode == 1)
        placeDimensions(in);
    finishBuild(t, geometry);
}

// Samples the arc at 16 evenly spaced x values, writes each as a front and back pair of points and
// joins neighbours with quads. A top left arc with centre (-2, 0), radius 6 and its end at x = -1
// starts at x = -8 and steps by 7/15: the first sample lies at y = 0, the last at -5.92, or at -5
// if the root face begins there.
void WeldDoubleUAsymetricVTK::buildBevelArc(const ArcShape& a, double thickness, double zf, double zb)
{
    m_bevelFaces->Modified();
    // A reversed or infinite span ends the call before a point or face is written. Equal ends are
    // accepted and put the samples at one x.
    const double s = a.first, e = a.last;
    // Also what is not a number: an arc has its 16 samples or none.
    if (!(e >= s) || !std::isfinite(e - s))
        return;
    const bool top = a.arc == TopLeft || a.arc == TopRight;
    const vtkIdType base = a.arc;
    const double step = (e - s) / double(arcSamples - 1);
    const double r2 = a.radius * a.radius;
    double x = s;
    double sampleX = s;
    double sampleY = top ? 0.0 : -thickness;
    for (int k = 0; k < arcSamples; ++k) {
        const double dx = x - double(a.centreX);
        const double d = r2 - dx * dx;
        // Outside the circle a sample repeats the one before.
        if (d >= -0.0001) {
            // The centre is held in float and the span in double, so an end sample can come out
            // slightly beyond the radius; max keeps the root real. Top arcs take the lower half of
            // the circle, bottom arcs the upper half.
            const double root = std::sqrt(std::max(d, 0.0));
            sampleX = x;
            sampleY = top ? double(a.centreY) - root : double(a.centreY) + root;
        }
        sampleY = std::min(std::max(sampleY, a.low), a.high);
        const vtkIdType front = base + 2 * k;
        setSectionPoint(m_points, front, sampleX, sampleY, zf);
        setSectionPoint(m_points, front + 1, sampleX, sampleY, zb);
        // The first quad bridges the corner and the first sample: a strip along the surface for
        // left arcs, a piece of wall next to the root face for right ones.
        if (k == 0) {
            switch (a.arc) {
            case TopLeft:
                insertQuad(m_bevelFaces, 8, 0, 16, 17);
                break;
            case TopRight:
                insertQuad(m_bevelFaces, 11, 3, 80, 81);
                break;
            case BottomLeft:
                insertQuad(m_bevelFaces, 14, 6, 48, 49);
                break;
            case BottomRight:
                insertQuad(m_bevelFaces, 13, 5, 112, 113);
                break;
            }
        } else {
            insertQuad(m_bevelFaces, front - 1, front - 2, front, front + 1);
        }
        x += step;
    }
    // Joins the last sample to the corner at the arc's other end, so a curve that stops short of
    // the root face leaves no opening.
    switch (a.arc) {
    case TopLeft:
        insertQuad(m_bevelFaces, 2, 10, 47, 46);
        break;
    case TopRight:
        insertQuad(m_bevelFaces, 1, 9, 111, 110);
        break;
    case BottomLeft:
        insertQuad(m_bevelFaces, 4, 12, 79, 78);
        break;
    case BottomRight:
        insertQuad(m_bevelFaces, 7, 15, 143, 142);
        break;
    }
}

void WeldDoubleUAsymetricVTK::placeDimensions(const Section& in)
{
    MeasurementsVTK& m = ensureMeasurements();
    Point3f p[16];
    for (int i = 0; i < 16; ++i)
        p[i] = sectionPoint(m_points, i);
    if (m_margin != 0.0) {
        m.setDimension(0, p[8], p[9], Point3f(0, 18, 0), MeasurementsVTK::Centred);
        return;
    }
    m.setDimension(0, p[8], p[9], Point3f(0, 8, 0), MeasurementsVTK::Centred);
    if ((p[12] - p[10]).squaredNorm() >= 0.001f)
        m.setDimension(1, p[10], p[12], Point3f(-4, 0, 0), MeasurementsVTK::LeftOf);
    if (finite(in.rootGap) > 0.0) {
        // Both ends take the y of the higher root corner, which keeps the dimension level. With
        // both corners at y = -8 the offset is 10, which puts it 2 above the surface.
        const float top = std::max(p[10].y(), p[11].y());
        const float depth = p[8].y() - p[10].y();
        m.setDimension(2, Point3f(p[10].x(), top, p[10].z()), Point3f(p[11].x(), top, p[11].z()),
                       Point3f(0, depth + 2.0f, 0), MeasurementsVTK::Centred);
    }
    m.setDimension(3, p[14], p[15], Point3f(0, -5, 0), MeasurementsVTK::Below);

    // Item, anchor point, bevel, offset, text to the left.
    struct RadiusItem
    {
        int item;
        int point;
        int bevel;
        Point3f offset;
        bool left;
    };
    const RadiusItem radii[4] = {{4, 9, 1, Point3f(10, 10, 10), false},
                                 {5, 8, 0, Point3f(-10, 10, 10), true},
                                 {6, 15, 3, Point3f(10, -10, 10), false},
                                 {7, 14, 2, Point3f(-10, -10, 10), true}};
    for (const RadiusItem& a : radii) {
        const double radius = finite(in.radius[a.bevel]);
        const bool shown = finite(in.width[a.bevel]) > 1.0 && !isZeroLength(radius);
        m.setMeasurementVisible(a.item, shown);
        if (!shown)
            continue;
        // In mm whatever the unit system.
        const QString text = QStringLiteral("R:") + QString::number(radius, 'f', 1);
        if (a.left)
            m.setLabelRightAligned(a.item, p[a.point], text, a.offset);
        else
            m.setLabel(a.item, p[a.point], text, a.offset);
    }
}

} // namespace zor::i3d
