/*
 * Builds the 3D view of a probe's elements: a coloured box per element and bank, a housing face or
 * a cylinder for a circular probe, and dimension labels. createFrom reads the corners from the
 * probe's 3D geometry or computes them with layoutFlat, then layOut stores them, derives normal
 * and orientation, marks the first element and calls rebuild. rebuild runs buildGeometry,
 * buildHousing and, in view mode 2, buildDimensions. They share m_points, where each element owns
 * 16 points and the housing the 16 after them. Changing element states draws nothing until rebuild
 * runs.
 */
#include "i3d/probe/ElementsVTK.h"

#include "config/probe/FlcProbeWedge3D.h"
#include "config/probe/Probe.h"
#include "config/wedge/Wedge.h"
#include "i3d/label/MeasurementsVTK.h"
#include "i3d/object/ConfigLookup.h"
#include "math/GeometryUtilities.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <Eigen/Geometry>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCylinderSource.h>
#include <vtkIdTypeArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zor::i3d {

using math::Point3f;

namespace {

// The corners' quads of a box, relative to its first point: bottom, top, then the four sides.
constexpr vtkIdType boxQuads[6][4] = {{3, 2, 1, 0}, {7, 6, 5, 4}, {4, 5, 1, 0},
                                      {7, 6, 2, 3}, {6, 5, 1, 2}, {3, 7, 4, 0}};

// The values index the arrays in cornerElement, so their order must match the order of the entries
// there.
enum Corner { BackLeft, BackRight, FrontRight, FrontLeft };

// Swaps the depth and width axes and flips both: the probe point (1, 2, 3) becomes (1, -3, -2) in
// the scene, where y points up and a larger z is nearer the front.
Point3f sceneCorner(const math::Point3d& p)
{
    return Point3f(float(p.x()), float(-p.z()), float(-p.y()));
}

} // namespace

ElementsVTK::ElementsVTK()
    : MultiObjMeasureVTK(measurementCount)
    , m_points(vtkSmartPointer<vtkPoints>::New())
    , m_elementCells(vtkSmartPointer<vtkCellArray>::New())
    , m_housingCells(vtkSmartPointer<vtkCellArray>::New())
    , m_colours(vtkSmartPointer<vtkUnsignedCharArray>::New())
    , m_cylinder(vtkSmartPointer<vtkCylinderSource>::New())
    , m_cylinderTransform(vtkSmartPointer<vtkTransform>::New())
{
    // buildGeometry writes the coordinates through a raw float pointer, so the points must be
    // stored as floats.
    m_points->SetDataTypeToFloat();
    m_colours->SetName("Colors");
    // One RGBA tuple per cell; paint copies exactly four bytes for each of a box's quads.
    m_colours->SetNumberOfComponents(4);

    // buildHousing fetches the actors by number: boxes 0, housing 1, cylinder 2. The order of
    // creation must stay the same.
    vtkSmartPointer<vtkActor> boxes = createTransformedActor();
    auto boxData = vtkSmartPointer<vtkPolyData>::New();
    boxData->SetPoints(m_points);
    boxData->SetPolys(m_elementCells);
    boxData->GetCellData()->SetScalars(m_colours);
    transformFilter()->SetInputData(boxData);
    transformFilter()->Update();
    boxes->GetProperty()->SetOpacity(1.0);
    boxes->GetProperty()->EdgeVisibilityOn();
    boxes->GetProperty()->SetLineWidth(1);
    boxes->GetProperty()->SetSpecularPower(5);

    vtkSmartPointer<vtkActor> housing = createTransformedActor();
    auto housingData = vtkSmartPointer<vtkPolyData>::New();
    housingData->SetPoints(m_points);
    housingData->SetPolys(m_housingCells);
    transformFilter()->SetInputData(housingData);
    transformFilter()->Update();
    housing->GetProperty()->SetColor(0.5, 0.5, 0.5);
    housing->GetProperty()->SetOpacity(0.6);
    housing->GetProperty()->SetSpecular(0.5);
    housing->GetProperty()->SetSpecularPower(5);

    m_cylinder->SetCenter(0.0, 0.0, 0.0);
    m_cylinder->SetResolution(60);
    m_cylinder->SetHeight(0.2);
    m_cylinder->CappingOn();
    // The cylinder passes through a transform of its own first, which seats it on the element, and
    // then through the actor's filter like the other shapes.
    auto placed = vtkSmartPointer<vtkTransformPolyDataFilter>::New();
    placed->SetInputConnection(m_cylinder->GetOutputPort());
    placed->SetTransform(m_cylinderTransform);
    vtkSmartPointer<vtkActor> circular = createTransformedActor();
    transformFilter()->SetInputConnection(placed->GetOutputPort());
    transformFilter()->Update();
    vtkProperty* property = circular->GetProperty();
    property->SetColor(0.0, 0.62, 0.85);
    property->SetOpacity(1.0);
    property->EdgeVisibilityOn();
    property->SetEdgeColor(0.7, 0.0, 0.0);
    property->SetLineWidth(1);
    property->SetInterpolationToFlat();
    property->SetSpecularPower(5);
}

ElementsVTK::~ElementsVTK() = default;

void ElementsVTK::createFrom(const QString& probeName, const QString& fileId)
{
    std::vector<Element> elements;
    ProbeValues values;
    // Starts from the present cut angle, so that a probe whose wedge can't be found keeps it when
    // the values are stored below.
    values.cutAngle = m_cutAngle;
    try {
        param::Transaction guard;
        config::Probe* probe = probeOf(probeName, fileId);
        const flc::ProbeWedge3D& geometry = probe->flcProbeWedge3D->get();
        // Corners from the 3D geometry take precedence and are raised by 0.1, the same amount
        // buildHousing takes off again to put the housing face beneath the elements. Without them
        // the elements are laid out in a flat grid.
        if (!geometry.elements.isEmpty()) {
            elements.assign(std::size_t(geometry.elements.size()), Element());
            for (int k = 0; k < geometry.elements.size(); ++k)
                for (int c = 0; c < 4; ++c)
                    elements[std::size_t(k)].corners[std::size_t(c)] =
                        sceneCorner(geometry.elements.at(k).corners[std::size_t(c)]) + Point3f(0.0f, 0.1f, 0.0f);
        } else {
            FlatLayout in;
            in.nbElements = int(probe->nbElements->get().value());
            in.nbDim1 = int(probe->nbElementsDim1->get().value());
            in.nbDim2 = int(probe->nbElementsDim2->get().value());
            in.size1 = probe->elementSizeDim1->get().value();
            in.size2 = probe->elementSizeDim2->get().value();
            in.offset1 = probe->elementOffsetDim1->get().value();
            in.offset2 = probe->elementOffsetDim2->get().value();
            in.pitch1 = probe->elementPitchDim1->get().value();
            in.pitch2 = probe->elementPitchDim2->get().value();
            elements = layoutFlat(in);
        }
        probe->flcProbeWedge3D->connectAffected(this, SLOT(slotRefresh()));
        values.shape = int(probe->shape.get().value());
        values.nbElementsDim2 = int(probe->nbElementsDim2->get().value());
        values.offsetDim2 = probe->elementOffsetDim2->get().value();
        values.offsetDim1 = probe->elementOffsetDim1->get().value();
        // The wedge is asked for last: when that fails, the elements and the other values have
        // already been read and can still be stored.
        values.cutAngle = probe->wedge()->cutAngle.get().value();
    } catch (const config::Wedge::WedgeNotFoundException&) {
        // Laid out, not drawn: the scene keeps the previous geometry until the next rebuild.
        store(std::move(elements), values);
        HLogger::error(QStringLiteral("No Wedge for Element..."));
        return;
    } catch (const param::ChildNotFoundException& e) {
        // Nothing has been stored at this point, so both the elements and the drawing remain those
        // of the previous probe.
        HLogger::error(QStringLiteral("ElementsVTK::createFrom ... ") + e.message());
        return;
    }
    layOut(std::move(elements), values);
}

// Takes over the elements and the probe values without touching any VTK array. Normal, orientation
// flags and boxes still belong to the previous layout until layOut has run to its end.
void ElementsVTK::store(std::vector<Element> elements, const ProbeValues& values)
{
    m_elements = std::move(elements);
    // A new layout: the range marked on the old one is gone with its states.
    m_marked = {{{-1, -1}, {-1, -1}}};
    m_shape = values.shape;
    m_nbElementsDim2 = values.nbElementsDim2;
    m_offsetDim2 = values.offsetDim2;
    m_offsetDim1 = values.offsetDim1;
    m_cutAngle = values.cutAngle;
}

// Replaces the layout and draws it. An empty list is stored but ends the call before anything is
// derived or redrawn, since the code below needs a first and a last element.
void ElementsVTK::layOut(std::vector<Element> elements, const ProbeValues& values)
{
    store(std::move(elements), values);
    if (m_elements.empty())
        return;

    const Element& first = m_elements.front();
    // The order of the cross product decides which side the boxes grow on. In a flat layout u
    // points along +x and v along +z, and v x u gives +y, upwards. The first element's normal
    // serves for the whole probe.
    const Point3f u = first.corners[1] - first.corners[0];
    const Point3f v = first.corners[3] - first.corners[0];
    const Point3f normal = v.cross(u);
    const float length = normal.norm();
    // A degenerate first element has no normal: the boxes then stand along +y.
    m_normal = length > 0.0f && std::isfinite(length) ? Point3f(normal / length) : Point3f(0.0f, 1.0f, 0.0f);
    if (m_elements.size() == 1)
        m_elements.front().active = true;

    const Point3f& c00 = first.corners[0];
    const Point3f& cLast = m_elements.back().corners[0];
    // These flags compare the list's two ends and tell cornerElement and buildDimensions how it
    // runs through the grid. The exact comparison of z works for layoutFlat because elements of
    // one row compute z from the same i. With one or two elements the list is taken to run along
    // x.
    m_firstRowInFront = c00.z() >= cLast.z();
    m_xFalls = c00.x() >= cLast.x();
    m_xFastest = m_elements.size() <= 2 || m_elements[1].corners[0].z() == c00.z();

    // Shows the first element in the first bank with no value, which gives its box the minimum
    // height. store has reset the marked ranges, so the call isn't dismissed as a repeat.
    markElements(0, 0, true, QList<double>(), false);
    rebuild();
}

// Numbers the elements along dimension 1 first. The list's length is nbElements, not the grid's
// size: with 6 elements in a 4 x 2 grid, indices 6 and 7 are skipped. A negative count gives an
// empty list.
std::vector<ElementsVTK::Element> ElementsVTK::layoutFlat(const FlatLayout& in)
{
    std::vector<Element> elements(std::size_t(std::max(0, in.nbElements)));
    const double h1 = 0.5 * in.size1, h2 = 0.5 * in.size2;
    const double gap1 = in.pitch1 - in.size1, gap2 = in.pitch2 - in.size2;
    const double x0 = in.offset1 + h1, z0 = in.offset2 + h2;
    for (int i = 0; i < in.nbDim2; ++i) {
        for (int j = 0; j < in.nbDim1; ++j) {
            const int index = i * in.nbDim1 + j;
            if (index >= int(elements.size()))
                continue;
            // Size plus gap is the pitch, and the offset is measured to the element's edge. With
            // size 0.5, pitch 0.6 and offset 1, element j = 2 has its centre at 1.2 + 1.25 = 2.45
            // and reaches from 2.2 to 2.7.
            const double xc = (in.size1 + gap1) * j + x0;
            const double zc = (in.size2 + gap2) * i + z0;
            auto& c = elements[std::size_t(index)].corners;
            // Corners run back-left, back-right, front-right, front-left. The code that picks
            // corners by number for the normal, the housing and the dimensions depends on this
            // order.
            c[0] = Point3f(float(xc - h1), -0.0f, float(-(zc + h2)));
            c[1] = Point3f(float(xc + h1), -0.0f, float(-(zc + h2)));
            c[2] = Point3f(float(xc + h1), -0.0f, float(-(zc - h2)));
            c[3] = Point3f(float(xc - h1), -0.0f, float(-(zc - h2)));
        }
    }
    return elements;
}

// Resets activity, bank flags and values but keeps the corners, so the next rebuild draws plain
// boxes of minimum height.
void ElementsVTK::clearElementStates()
{
    for (Element& e : m_elements) {
        e.active = false;
        e.firstBankShown = false;
        e.secondBankShown = false;
        e.firstBankValue = 0.0;
        e.secondBankValue = 0.0;
    }
}

// Adds a range, ends included, to one bank. Earlier marks stay, and the active flag is shared by
// both banks, so the latest call decides it. The boxes change at the next rebuild.
void ElementsVTK::markElements(const int& first, const int& last, const bool& active, const QList<double>& values,
                               const bool& secondBank)
{
    const int n = int(m_elements.size());
    if (n == 0)
        return;
    std::pair<int, int>& marked = m_marked[secondBank ? 1 : 0];
    // Each bank remembers its last range. Asking for the same range again does nothing, whatever
    // the values, unless a refresh is pending.
    if (marked == std::make_pair(first, last) && !m_refreshPending)
        return;
    // The range is remembered before it is checked, so an invalid one marks no element but still
    // counts as the bank's latest.
    marked = {first, last};
    if (first < 0 || first >= n || last < 0 || last >= n || first > last)
        return;
    for (int i = first; i <= last; ++i) {
        Element& e = m_elements[std::size_t(i)];
        // Values are looked up by element number, not by position in the range: marking 4 to 7
        // reads values 4 to 7. An element beyond the list's end keeps the value it had.
        if (i < values.size())
            (secondBank ? e.secondBankValue : e.firstBankValue) = values.at(i);
        e.active = active;
        (secondBank ? e.secondBankShown : e.firstBankShown) = true;
    }
}

void ElementsVTK::rebuild()
{
    m_colours->Reset();
    m_points->Reset();
    m_elementCells->Reset();
    m_housingCells->Reset();
    // Each element gets two slots of 8 points, one per bank, and a final block of 16 is left for
    // the housing: 3 elements need 64 points, with the housing starting at 48. Sizing must come
    // before the raw pointer is taken.
    m_points->SetNumberOfPoints(vtkIdType(m_elements.size() + 1) * 16);
    // Points no cell uses stay at the origin rather than hold whatever the memory held; the boxes set theirs.
    std::memset(static_cast<float*>(m_points->GetVoidPointer(0)) + 3 * 16 * m_elements.size(), 0,
                sizeof(float) * 3 * 16);
    buildGeometry();
    m_refreshPending = false;
    emitTransformationApplied();
}

// Fills points, cells and colours through raw pointers. The arrays are sized from the first pass,
// so both passes must agree on which boxes exist.
void ElementsVTK::buildGeometry()
{
    const std::size_t n = m_elements.size();
    if (n == 0)
        return;
    const bool single = n == 1;

    // One pass to size the arrays, one to fill them.
    vtkIdType boxes = 0;
    // An active element has a box for each bank it is shown in, possibly none; an inactive one has
    // a single box.
    for (const Element& e : m_elements)
        boxes += e.active ? int(e.firstBankShown) + int(e.secondBankShown) : 1;
    // A box has 6 quads of 4 ids, and the offsets need one closing entry. Four boxes make 24
    // cells, 25 offsets and 96 ids.
    auto offsets = vtkSmartPointer<vtkIdTypeArray>::New();
    offsets->SetNumberOfValues(boxes * 6 + 1);
    auto connectivity = vtkSmartPointer<vtkIdTypeArray>::New();
    connectivity->SetNumberOfValues(boxes * 24);
    m_colours->SetNumberOfTuples(boxes * 6);
    vtkIdType* offset = offsets->GetPointer(0);
    vtkIdType* ids = connectivity->GetPointer(0);
    unsigned char* colour = m_colours->GetPointer(0);
    float* points = static_cast<float*>(m_points->GetVoidPointer(0));
    vtkIdType cell = 0;

    // Writes the element's corners as points 0 to 3 of the slot and the lifted ones as 4 to 7, the
    // numbering boxQuads expects. The added 0.5 keeps a box with value 0 visible; a value of 2.5
    // gives a height of 3. A negative value below -0.5 would turn the lift round.
    auto addBox = [&](vtkIdType base, const Element& e, double height) {
        const Point3f lift = float(height + 0.5) * m_normal;
        float* p = points + 3 * base;
        for (int k = 0; k < 4; ++k) {
            const Point3f& c = e.corners[std::size_t(k)];
            p[3 * k] = c.x();
            p[3 * k + 1] = c.y();
            p[3 * k + 2] = c.z();
            const Point3f top = c + lift;
            p[12 + 3 * k] = top.x();
            p[12 + 3 * k + 1] = top.y();
            p[12 + 3 * k + 2] = top.z();
        }
        for (const auto& quad : boxQuads) {
            offset[cell] = cell * 4;
            for (int k = 0; k < 4; ++k)
                ids[cell * 4 + k] = base + quad[k];
            ++cell;
        }
    };
    // Moves the colour pointer on by six cells. Each addBox must be followed by exactly one paint,
    // or the colours slip onto the wrong boxes.
    auto paint = [&](const Rgba& rgba) {
        for (int k = 0; k < 6; ++k, colour += 4)
            std::memcpy(colour, rgba.data(), 4);
    };

    auto clearSlot = [&](vtkIdType base) { std::memset(points + 3 * base, 0, sizeof(float) * 3 * 8); };

    // The first box drawn in each bank gets a colour of its own; the flags are cleared after that
    // box.
    bool firstBankMark = true;
    bool secondBankMark = true;
    for (std::size_t i = 0; i < n; ++i) {
        const Element& e = m_elements[i];
        const vtkIdType base = vtkIdType(16 * i);
        // Slots without a box are zeroed, because resizing the points leaves their memory unset.
        // The second slot is free for every inactive element, the first only for an active one not
        // shown in the first bank.
        if (!e.active || !e.secondBankShown)
            clearSlot(base + 8);
        if (e.active && !e.firstBankShown)
            clearSlot(base);
        if (!e.active) {
            // Inactive elements are drawn with height 0 even when a bank value is stored for them.
            addBox(base, e, 0.0);
            // An inactive element has one box: a single element shown in a bank takes that bank's colour.
            if (!single || (!e.firstBankShown && !e.secondBankShown)) {
                paint(inactiveColour);
            } else if (e.firstBankShown) {
                paint(firstBankMark ? firstBankFirstColour : firstBankColour);
                firstBankMark = false;
            } else {
                paint(secondBankMark ? secondBankFirstColour : secondBankColour);
                secondBankMark = false;
            }
            continue;
        }
        if (e.firstBankShown) {
            addBox(base, e, e.firstBankValue);
            paint(firstBankMark ? firstBankFirstColour : firstBankColour);
            firstBankMark = false;
        }
        if (e.secondBankShown) {
            // The second bank's box uses the upper slot, so an element shown in both banks has two
            // boxes on the same footprint with separate heights.
            addBox(base + 8, e, e.secondBankValue);
            paint(secondBankMark ? secondBankFirstColour : secondBankColour);
            secondBankMark = false;
        }
    }
    // The closing offset equals the total number of ids, which marks where the last quad ends.
    offset[cell] = cell * 4;
    m_elementCells->SetData(offsets, connectivity);
    m_colours->Modified();
    buildHousing();
}

// Returns the list index of the element at one corner of the grid, and needs a list that isn't
// empty. Elements 0 and n - 1 are opposite corners; a and b are the other two. a shares its x with
// the first element and its z with the last, b the reverse.
int ElementsVTK::cornerElement(int corner) const
{
    const int n = int(m_elements.size());
    const int m = n - 1;
    const int d2 = std::max(1, m_nbElementsDim2);
    const int q = n / d2;
    // For 8 elements in 2 rows with x running fastest, q = 4, a = 4 and b = 3. With the first row
    // in front and x rising, the corners from back-left to front-left are 4, 7, 3, 0.
    int a = m_xFastest ? n - q : d2 - 1;
    int b = m_xFastest ? q - 1 : n - d2;
    // When the counts don't fit the grid, the index falls back to the last element and stays
    // within the list.
    if (a < 0 || a > m)
        a = m;
    if (b < 0 || b > m)
        b = m;
    // Back-left, back-right, front-right, front-left by the orientation of the list.
    if (m_firstRowInFront && !m_xFalls)
        return std::array<int, 4>{a, m, b, 0}[std::size_t(corner)];
    if (m_firstRowInFront)
        return std::array<int, 4>{m, a, 0, b}[std::size_t(corner)];
    if (!m_xFalls)
        return std::array<int, 4>{0, b, m, a}[std::size_t(corner)];
    return std::array<int, 4>{b, 0, a, m}[std::size_t(corner)];
}

// Draws either the cylinder (shape 1) or the boxes with a housing face. The unused actors are made
// transparent and left out of the bounds, so their visibility flags don't change and the view
// isn't sized by shapes that can't be seen.
void ElementsVTK::buildHousing()
{
    const int n = int(m_elements.size());
    vtkActor* boxes = actorAt(0);
    vtkActor* housing = actorAt(1);
    vtkActor* circular = actorAt(2);
    const float o1 = float(m_offsetDim1), o2 = float(m_offsetDim2);
    Point3f frontRight = Point3f::Zero();

    if (m_shape == 1) {
        boxes->GetProperty()->SetOpacity(0.0);
        boxes->SetUseBounds(false);
        housing->GetProperty()->SetOpacity(0.0);
        housing->SetUseBounds(false);
        circular->GetProperty()->SetOpacity(1.0);
        circular->SetUseBounds(true);
        const Element& e = m_elements.front();
        // The circle is fitted to the first element alone: its centre is the middle of the
        // diagonal, its radius half the edge from corner 0 to corner 1.
        const Point3f centre = 0.5f * (e.corners[0] + e.corners[2]);
        const float radius = 0.5f * math::distance3f(e.corners[0], e.corners[1]);
        // vtkTransform applies the last call to the points first. The cylinder is raised by half
        // its height, 0.1, so that its base lies at the origin, then tilted by the cut angle about
        // z and finally moved to the centre. Another order would tilt it about the wrong point.
        m_cylinderTransform->Identity();
        m_cylinderTransform->Translate(double(centre.x()), double(centre.y()), double(centre.z()));
        m_cylinderTransform->RotateWXYZ(m_cutAngle, 0.0, 0.0, 1.0);
        m_cylinderTransform->Translate(0.0, m_cylinder->GetHeight() / 2.0, 0.0);
        m_cylinder->SetRadius(double(radius));
        // When an active element is shown in both banks, the second bank's colour wins.
        if (!e.active)
            circular->GetProperty()->SetColor(0.0, 0.62, 0.85);
        else if (e.secondBankShown)
            circular->GetProperty()->SetColor(1.0, 120.0 / 255.0, 0.0);
        else
            circular->GetProperty()->SetColor(1.0, 0.0, 0.0);
    } else {
        auto lowered = [this](int element, int corner) -> Point3f {
            return m_elements[std::size_t(element)].corners[std::size_t(corner)] - Point3f(0.0f, 0.1f, 0.0f);
        };
        // The outline goes round the face as back-left, front-left, front-right, back-right,
        // unlike the Corner order. grow below follows the same sequence, and index 2 must stay the
        // front-right corner for the dimensions.
        Point3f outline[4] = {lowered(cornerElement(BackLeft), 0), lowered(cornerElement(FrontLeft), 3),
                              lowered(cornerElement(FrontRight), 2), lowered(cornerElement(BackRight), 1)};
        if (o2 > 0 || o1 > 0) {
            auto rotateZ = [](Point3f& p, float phi) {
                const float c = std::cos(phi), s = std::sin(phi);
                p = Point3f(p.x() * c - p.y() * s, p.x() * s + p.y() * c, p.z());
            };
            // The margins belong to the untilted face, so each corner is turned back by the cut
            // angle, moved outwards and turned forward again. Offsets 1 and 2 widen the face by 2
            // in x and 4 in z; at 30 degrees a step of -1 in x ends up as about (-0.87, -0.5).
            const float phi = float(m_cutAngle * M_PI / 180.0);
            const Point3f grow[4] = {{-o1, 0, -o2}, {-o1, 0, o2}, {o1, 0, o2}, {o1, 0, -o2}};
            for (int k = 0; k < 4; ++k) {
                rotateZ(outline[k], -phi);
                outline[k] += grow[k];
                rotateZ(outline[k], phi);
            }
        }
        // The housing takes the first four points of the block after the elements; rebuild has
        // already reserved and zeroed it.
        const vtkIdType base = vtkIdType(16 * n);
        for (int k = 0; k < 4; ++k)
            m_points->SetPoint(base + k, double(outline[k].x()), double(outline[k].y()), double(outline[k].z()));
        const vtkIdType face[4] = {base, base + 1, base + 2, base + 3};
        m_housingCells->InsertNextCell(4, face);
        frontRight = outline[2];
        boxes->GetProperty()->SetOpacity(1.0);
        boxes->SetUseBounds(true);
        housing->GetProperty()->SetOpacity(0.6);
        housing->SetUseBounds(true);
        circular->GetProperty()->SetOpacity(0.0);
        circular->SetUseBounds(false);
    }
    // The coordinates were written through a raw pointer, which leaves the modification time
    // unchanged, so the change is announced here.
    m_points->Modified();
    m_elementCells->Modified();
    m_housingCells->Modified();
    // Labels of the previous layout are hidden before the view mode decides whether new ones are
    // placed.
    for (int i = 0; i < measurementCount; ++i)
        m_measurements->setMeasurementVisible(i, false);

    if (m_viewMode == 0)
        return;
    m_measurementsEnabled = false;
    if (m_viewMode != 2) {
        emitTransformationApplied();
        return;
    }
    buildDimensions(frontRight);
}

// Places the labels for element size, spacing and housing margins, measured at the front-left and
// front-right elements. Needs at least one element and the housing corner from the same build.
void ElementsVTK::buildDimensions(const Point3f& frontRightHousing)
{
    const int n = int(m_elements.size());
    const int m = n - 1;
    const float o1 = float(m_offsetDim1), o2 = float(m_offsetDim2);
    const int fl = cornerElement(FrontLeft);
    const int fr = cornerElement(FrontRight);
    // The distance in the list between neighbours along x: 1 when x runs fastest, otherwise a
    // whole column. From the front-left element the neighbour to the right has a higher index, or
    // a lower one when x falls along the list.
    const int step = m_xFastest ? 1 : std::max(1, m_nbElementsDim2);
    int neighbour = m_xFalls ? fl - step : fl + step;
    if (neighbour < 0 || neighbour > m)
        neighbour = m;
    const auto& c = m_elements[std::size_t(fl)].corners;
    const auto& cn = m_elements[std::size_t(neighbour)].corners;
    Point3f m1, m2, m3;
    // When the step reaches past the list there is no neighbour in x, so the element's own edges
    // are measured instead of the distance to the next one.
    if (step >= n) {
        m1 = c[0];
        m2 = c[3];
        m3 = c[2];
    } else {
        // Middles of the back and front edges give the element's size along z. The front middles
        // of two neighbours give the spacing: size 0.5 and pitch 0.6 show 0.6.
        m1 = 0.5f * (c[0] + c[1]);
        m2 = 0.5f * (c[2] + c[3]);
        m3 = 0.5f * (cn[2] + cn[3]);
    }
    // All measured points are lowered by 0.3, which places them beneath the housing face, itself
    // 0.1 below the elements.
    const Point3f below(0.0f, 0.3f, 0.0f);
    m1 -= below;
    m2 -= below;
    m3 -= below;
    const float width = math::distance3f(c[0], c[1]);
    MeasurementsVTK& labels = *m_measurements;
    labels.setDimension(0, m1, m2, {-o1 - width, 0, 0}, MeasurementsVTK::LeftOf);
    labels.setDimension(1, m3, m2, {0, 0, 2 + o2}, MeasurementsVTK::TowardPlusZ);
    const Point3f q1 = c[0] - below;
    const Point3f q2 = m_elements[std::size_t(fr)].corners[2] - below;
    // A circular probe has no housing face, so no front margin to measure.
    if (o2 > 0 && m_shape != 1)
        labels.setDimension(2, q2, Point3f(q2.x(), q2.y(), frontRightHousing.z()), {1 + o1, 2, 0},
                            MeasurementsVTK::RightOf);
    // The side margin is laid off straight along x from the element's corner, so its length stays
    // o1 even when the housing is tilted.
    if (o1 > 0)
        labels.setDimension(3, q1, Point3f(q1.x() - o1, q1.y(), q1.z()), {0, 2, -o2 - 1},
                            MeasurementsVTK::TowardMinusZ);
    emitTransformationApplied();
}

} // namespace zor::i3d
