/*
 * Builds a probe's elements as a flat grid, reorders them to the element layout, tilts them onto
 * the wedge and derives the wedge outline and curvature reference. The results go into the
 * caller's ProbeWedge3D, which translate and rotate then move as one body. The contact plane is z
 * = 0 and the wedge extends to negative z. place must run before the other methods, and for a pair
 * the other placement must already hold its setup.
 */
#include "flc/ProbePlacement.h"

#include "flc/FocalLaw.h"
#include "flc/ProbeSetup.h"
#include "flc/ProbeWedge3D.h"
#include "flc/Result.h"
#include "math/GeometryUtilities.h"

#include <Eigen/Geometry>

#include <cmath>

namespace zor::flc {

using math::Point3d;
using math::Vector3d;

namespace {

// The normal tip is moved as a point, like the centre and corners, so tip minus centre stays the
// element's normal. The wedge outline is not visited; callers move it themselves.
template <typename F>
void forEachElementPoint(ProbeWedge3D& g, F f)
{
    for (ElementGeometry& e : g.elements) {
        f(e.centre);
        f(e.normalTip);
        for (Point3d& c : e.corners)
            f(c);
    }
}

// Columns run along x and rows along y, each centre half an element past its cell's start. With
// size 0.5, gap 0.1 and no offset, column 2 is centred at 2 * 0.6 + 0.25 = 1.45.
ElementGeometry gridElement(const ProbeSetup& s, quint32 row, quint32 column)
{
    ElementGeometry e;
    const double x = (s.elementSizeDim1 + s.gapDim1) * column + s.elementSizeDim1 / 2 + s.elementOffsetDim1;
    const double y = (s.elementSizeDim2 + s.gapDim2) * row + s.elementSizeDim2 / 2 + s.elementOffsetDim2;
    const double w = s.elementSizeDim1 / 2;
    const double l = s.elementSizeDim2 / 2;
    e.centre = Point3d(x, y, 0);
    e.normalTip = Point3d(x, y, 1);
    e.corners = {Point3d(x - w, y + l, 0), Point3d(x + w, y + l, 0), Point3d(x + w, y - l, 0),
                 Point3d(x - w, y - l, 0)};
    e.width = s.elementSizeDim1;
    e.length = s.elementSizeDim2;
    e.index = qint32(column + row * s.nbElementsDim1);
    return e;
}

// Grid index of the element stored at list position p for an element layout.
quint32 layoutSource(qint32 layout, quint32 p, quint32 d1, quint32 d2)
{
    // Row layouts: 1 reverses the columns, 2 the rows, 3 both. With d1 = 4 and d2 = 2, position 1
    // in layout 3 takes row 1, column 2, hence grid index 6.
    if (layout >= 1 && layout <= 3) {
        const quint32 i = p / d1;
        const quint32 j = p % d1;
        const quint32 row = (layout == 2 || layout == 3) ? d2 - 1 - i : i;
        const quint32 column = (layout == 1 || layout == 3) ? d1 - 1 - j : j;
        return column + row * d1;
    }
    // Column layouts: position k + i * d2 holds column i, row k.
    const quint32 i = p / d2;
    const quint32 k = p % d2;
    // Layout 4 keeps both directions, 5 reverses the columns, 6 the rows, 7 both. With d1 = 4 and
    // d2 = 2, position 3 has i = 1 and k = 1, giving index 5 in layout 4 and 2 in layout 7.
    switch (layout) {
    case 4:
        return k * d1 + i;
    case 5:
        return d1 * (k + 1) - i - 1;
    case 6:
        return (d2 - 1 - k) * d1 + i;
    case 7:
        return d1 * (d2 - k) - i - 1;
    default:
        return p;
    }
}

// Distance from the centre of a circle to a chord of the given half length: radius 50 and half 30
// give 40. The half length must not exceed the radius.
double halfSizeRoot(double radius, double half)
{
    return std::sqrt(radius * radius - half * half);
}

} // namespace

void ProbePlacement::place(const ProbeSetup* s, const ProbePlacement* otherPlacement, bool f, ProbeWedge3D* g)
{
    setup = s;
    other = otherPlacement;
    flag = f;
    geometry = g;
    // The product is formed in 64 bits so that large dimensions cannot wrap round to a matching
    // count. A non-zero count also rules out zero dimensions, by which layoutSource divides.
    if (s->nbElements == 0 || quint64(s->nbElements) != quint64(s->nbElementsDim1) * s->nbElementsDim2 ||
        (s->wedge.cutAngle == 0.0 && s->wedge.height != s->wedge.backHeight))
        throw Result(Error::InvalidArguments, 0, 0);

    buildGeometry();

    // The probe is turned about its own wedge centre, shifted by the difference of the two
    // positions, turned by the other's negated orientation and set down relative to the other's
    // wedge centre. Each rotation acts about the origin, so the shifts around it must stay in this
    // order.
    if (other) {
        const Vector3d ownCentre = setup->wedge.centre;
        translate(-ownCentre);
        rotation += setup->orientation;
        rotate(setup->orientation);
        translate(ownCentre);
        translate(setup->position);
        translate(-other->setup->position);
        translate(-ownCentre);
        rotate(-other->setup->orientation);
        translate(ownCentre);
        translate(other->setup->wedge.centre - ownCentre);
    }
    // The placement is now contained in the coordinates, so the running translation restarts at
    // zero and counts later moves only.
    rotation = Point3d::Zero();
    translation = Point3d::Zero();
}

// The element normal is left out because it is a direction, which a shift does not change.
void ProbePlacement::translate(const Vector3d& offset)
{
    forEachElementPoint(*geometry, [&](Point3d& p) { p += offset; });
    for (Point3d& p : geometry->outline)
        p += offset;
    geometry->centre += offset;
    geometry->curvatureReference += offset;
    translation += offset;
}

// The x turn is applied first and the z turn last. The rotation field is not updated here; place
// adds to it itself.
void ProbePlacement::rotate(const Point3d& angles)
{
    const Eigen::Quaterniond q = Eigen::AngleAxisd(angles.z(), Vector3d::UnitZ()) *
                                 Eigen::AngleAxisd(angles.y(), Vector3d::UnitY()) *
                                 Eigen::AngleAxisd(-angles.x(), Vector3d::UnitX());
    const Eigen::Matrix3d m = q.toRotationMatrix();
    forEachElementPoint(*geometry, [&](Point3d& p) { p = m * p; });
    for (Point3d& p : geometry->outline)
        p = m * p;
    geometry->centre = m * geometry->centre;
    geometry->curvatureReference = m * geometry->curvatureReference;
    geometry->elementNormal = m * geometry->elementNormal;
}

void ProbePlacement::buildGeometry()
{
    const ProbeSetup& s = *setup;
    ProbeWedge3D& g = *geometry;
    const quint32 d1 = s.nbElementsDim1;
    const quint32 d2 = s.nbElementsDim2;

    QVector<ElementGeometry> grid;
    grid.reserve(int(s.nbElements));
    for (quint32 i = 0; i < d2; ++i) {
        for (quint32 j = 0; j < d1; ++j)
            grid.append(gridElement(s, i, j));
    }
    if (s.elementLayout != 0) {
        QVector<ElementGeometry> laidOut;
        laidOut.reserve(grid.size());
        for (quint32 p = 0; p < s.nbElements; ++p)
            laidOut.append(grid[int(layoutSource(s.elementLayout, p, d1, d2))]);
        grid = laidOut;
    }
    Point3d sum = Point3d::Zero();
    for (int k = 0; k < grid.size(); ++k) {
        // Replaces the grid index with the list position, so that after reordering an element's
        // index matches its place in the list.
        grid[k].index = k;
        sum += grid[k].centre;
    }
    g.elements = grid;
    g.centre = sum / double(s.nbElements);
    g.elementNormal = Point3d(0, 0, 1);
    g.contactSurface = s.wedge.contactSurface;
    g.radius = s.wedge.radius;

    const WedgeSetup& w = s.wedge;
    // Without a wedge the elements stay flat at z = 0 and the centre remains the mean of the
    // element centres.
    if (!w.hasWedge) {
        g.outline.fill(Point3d::Zero());
        g.curvatureReference = Point3d::Zero();
        g.elementOriginX = s.elementOffsetDim1;
        g.elementOriginY = s.elementOffsetDim2;
        g.probeInset = 0.0;
        return;
    }

    g.probeInset = w.probeInset;
    // The elements are shifted to their seat before the tilts, so they turn about the wedge's back
    // corner; lifting by the back height comes last and stays vertical.
    forEachElementPoint(g, [&](Point3d& p) {
        p += Vector3d(w.probeBackDistance, w.probeSideDistance, w.probeInset);
        math::rotateX(p, -w.roofAngle);
        math::rotateY(p, w.cutAngle);
        p.z() -= w.backHeight;
    });
    math::rotateX(g.elementNormal, -w.roofAngle);
    math::rotateY(g.elementNormal, w.cutAngle);

    buildOutline();
    // Replaces the element mean with the middle of the wedge, taken at half the back height.
    g.centre = Point3d(w.length / 2, w.width / 2, -w.backHeight / 2);
    g.curvatureReference = curvatureReference(s);
    g.elementOriginX = w.probeBackDistance + s.elementOffsetDim1;
    g.elementOriginY = w.probeSideDistance + s.elementOffsetDim2;
}

void ProbePlacement::buildOutline()
{
    const WedgeSetup& w = setup->wedge;
    auto& o = geometry->outline;
    const double l = w.length, wd = w.width, h1 = w.height, h2 = w.backHeight;
    const double cut = w.cutAngle, roof = w.roofAngle;
    const bool noSlope = std::abs(h1 - h2) <= 0.5 || std::abs(cut) <= 1e-8;
    // Distance from the back at which the slope reaches the front height: heights 20 and 10 with a
    // cut tangent of 0.5 give 20. On a wedge only 15 long the slope then covers the whole length
    // and ends at z = -17.5.
    const double s = noSlope ? 0.0 : (h1 - h2) / std::tan(cut);

    o[0] = Point3d(l, 0, 0);
    o[1] = Point3d(0, 0, 0);
    o[2] = Point3d(0, wd, 0);
    o[3] = Point3d(l, wd, 0);
    o[4] = Point3d(l, wd, -h1);
    o[5] = Point3d(l, 0, -h1);
    o[9] = Point3d(0, 0, -h2);

    // Both heights are equal here, since place rejects differing heights without a cut angle.
    if (cut == 0.0 && roof == 0.0) {
        o[6] = Point3d(0, 0, -h1);
        o[7] = Point3d(0, wd, -h1);
        o[8] = Point3d(0, wd, -h1);
        return;
    }
    // Without a roof angle, and the near side in every case. The elements rise from the back height at the cut
    // angle: a slope that meets the front height beyond the front, or behind the back (a front lower than the back),
    // runs over the whole length, so the outline stays within the wedge's length and its roof under the elements.
    const bool slopesOverLength = l < s || s < 0;
    if (slopesOverLength) {
        const double z = -(h2 + l * std::tan(cut));
        o[6] = Point3d(l, 0, z);
        o[4].z() = z;
        o[5].z() = z;
        o[7] = Point3d(l, wd, z);
        o[8] = Point3d(0, wd, -h2);
    } else {
        o[6] = Point3d(s, 0, -h1);
        o[7] = Point3d(s, wd, -h1);
        o[8] = Point3d(0, wd, -h2);
    }
    if (std::abs(roof) < 1e-8)
        return;

    const double zFar = -(h2 + wd * std::tan(roof));
    // The roof angle shifts the far side's back edge, so its slope meets the front height
    // elsewhere. Heights 20 and 10, width 10 and tangents of 0.2 for the roof and 0.5 for the cut
    // give zFar = -12 and sRoof = 16, against 20 on the near side. A zero cut angle reuses s to
    // avoid dividing by zero.
    const double sRoof = cut == 0.0 ? s : (h1 - h2 - wd * std::tan(roof)) / std::tan(cut);
    o[8] = Point3d(0, wd, zFar);
    // The far slope is cut off at the front face, and the front corner takes the same height so
    // that the two points coincide.
    if (sRoof > l) {
        o[7] = Point3d(l, wd, zFar - l * std::tan(cut));
        o[4].z() = o[7].z();
    } else if (sRoof < 0) {
        o[7] = Point3d(0, wd, zFar);
    } else {
        double z7 = -h1;
        if (slopesOverLength)
            z7 = -(h2 + l * std::tan(cut));
        else if (cut == 0.0)
            z7 = zFar;
        o[7] = Point3d(sRoof, wd, z7);
        if (cut == 0.0)
            o[4].z() = zFar;
    }
}

// Tests element centres only, in y and z but not along x. The y limits are sorted because a
// rotation can swap the two sides.
bool ProbePlacement::elementsOutsideWedge() const
{
    const auto& o = geometry->outline;
    const double yMin = std::min(o[5].y(), o[7].y());
    const double yMax = std::max(o[5].y(), o[7].y());
    for (const ElementGeometry& e : geometry->elements) {
        const Point3d& c = e.centre;
        if (c.y() < yMin || c.y() > yMax || c.z() < o[5].z() || c.z() > o[0].z())
            return true;
    }
    return false;
}

Point3d curvatureReference(const ProbeSetup& setup, const ProbeSetup* other)
{
    const WedgeSetup& w = setup.wedge;
    const double r = w.radius;
    double halfWidth = w.width / 2;
    double halfLength = w.length / 2;
    // A pair is treated as one wider or longer body: along axis 0, two widths of 40 with side
    // spacings of 2 give a half width of 42.
    if (other) {
        const WedgeSetup& ow = other->wedge;
        if (setup.pairingAxis == 0)
            halfWidth = (w.width + ow.width + w.sideSpacing + ow.sideSpacing) / 2;
        if (setup.pairingAxis == 1)
            halfLength = (w.length + ow.length + w.sideSpacing + ow.sideSpacing) / 2;
    }
    // Concave surfaces put the reference at positive z, convex ones at negative z. Axial surfaces
    // curve across the width and circumferential ones along the length, so radius 50 and half
    // width 30 give z = 40 or -40.
    switch (w.contactSurface) {
    case WedgeSetup::AxialConcave:
        return Point3d(0, halfWidth, halfSizeRoot(r, halfWidth));
    case WedgeSetup::CircumferenceConcave:
        return Point3d(halfLength, 0, halfSizeRoot(r, halfLength));
    case WedgeSetup::AxialConvex:
        return Point3d(0, halfWidth, -halfSizeRoot(r, halfWidth));
    case WedgeSetup::CircumferenceConvex:
        return Point3d(halfLength, 0, -halfSizeRoot(r, halfLength));
    default:
        return Point3d(w.length / 2, w.width / 2, 0);
    }
}

std::optional<Point3d> activeApertureCentre(const ProbePlacement& placement, const FocalLaw& half)
{
    Point3d sum = Point3d::Zero();
    int count = 0;
    const QVector<ElementGeometry>& elements = placement.geometry->elements;
    // The lists may differ in length; entries beyond the shorter one are ignored.
    const int n = std::min(elements.size(), half.elements.size());
    for (int j = 0; j < n; ++j) {
        if (half.elements[j].active) {
            sum += elements[j].centre;
            ++count;
        }
    }
    if (count == 0)
        return std::nullopt;
    return Point3d(sum / count);
}

} // namespace zor::flc
