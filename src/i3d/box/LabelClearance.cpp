#include "i3d/box/LabelClearance.h"

#include "i3d/box/Box3d.h"
#include "i3d/label/MeasureGuideLineVTK.h"
#include "i3d/label/MeasurementsVTK.h"
#include "i3d/probe/ElementsVTK.h"
#include "i3d/probe/ProbeVTK.h"
#include "i3d/scan/ScanVTK.h"
#include "i3d/wedge/WedgeVTK.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>

#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

namespace zor::i3d {

namespace {

// A segment of a drawn line on the picture, in display pixels.
struct DrawnSegment
{
    QPointF from;
    QPointF to;
    vtkActor* actor = nullptr;
};

// World points to the renderer's display pixels, the camera's projection taken once for all of them.
class Projector
{
public:
    explicit Projector(vtkRenderer* renderer)
        : m_renderer(renderer)
    {
        vtkMatrix4x4* m =
            renderer->GetActiveCamera()->GetCompositeProjectionTransformMatrix(renderer->GetTiledAspectRatio(), 0, 1);
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                m_matrix[row][column] = m->GetElement(row, column);
    }

    QPointF operator()(const double world[3]) const
    {
        double v[4];
        for (int row = 0; row < 4; ++row)
            v[row] = m_matrix[row][0] * world[0] + m_matrix[row][1] * world[1] + m_matrix[row][2] * world[2] +
                     m_matrix[row][3];
        if (v[3] != 0.0)
            for (int i = 0; i < 3; ++i)
                v[i] /= v[3];
        m_renderer->ViewToDisplay(v[0], v[1], v[2]);
        return QPointF(v[0], v[1]);
    }

private:
    vtkRenderer* m_renderer;
    double m_matrix[4][4];
};

// The segment runs through the rectangle (clipped parametrically against its four sides).
bool crosses(const DrawnSegment& segment, const QRectF& r)
{
    const double dx = segment.to.x() - segment.from.x(), dy = segment.to.y() - segment.from.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {segment.from.x() - r.left(), r.right() - segment.from.x(), segment.from.y() - r.top(),
                         r.bottom() - segment.from.y()};
    double t0 = 0.0, t1 = 1.0;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

// How far the segment passes from the rectangle, on the picture: 0 when it runs through it.
double distanceTo(const DrawnSegment& segment, const QRectF& r)
{
    if (crosses(segment, r))
        return 0.0;
    const auto pointToRect = [&](const QPointF& p) {
        const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
        const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
        return std::hypot(dx, dy);
    };
    const auto pointToSegment = [&](const QPointF& p) {
        const QPointF d = segment.to - segment.from;
        const double length2 = d.x() * d.x() + d.y() * d.y();
        double t =
            length2 > 0.0 ? ((p.x() - segment.from.x()) * d.x() + (p.y() - segment.from.y()) * d.y()) / length2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const QPointF q = segment.from + t * d;
        return std::hypot(p.x() - q.x(), p.y() - q.y());
    };
    // Apart, the nearest pair has an end of the segment or a corner of the rectangle in it.
    double best = std::min(pointToRect(segment.from), pointToRect(segment.to));
    for (const QPointF& corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
        best = std::min(best, pointToSegment(corner));
    return best;
}

// Every line a renderer draws, on the picture of another that shares its camera: line cells, and the edges of faces
// drawn with their edges.
void addDrawnLines(vtkRenderer* drawing, const Projector& project, std::vector<DrawnSegment>& segments)
{
    forEachActor(drawing, [&](vtkActor* actor) {
        if (!actor->GetVisibility() || actor->GetProperty()->GetSpecularPower() == actorTag::label ||
            !actor->GetMapper())
            return;
        actor->GetMapper()->Update();
        auto* data = vtkPolyData::SafeDownCast(actor->GetMapper()->GetInputDataObject(0, 0));
        if (!data || !data->GetPoints())
            return;
        vtkMatrix4x4* matrix = actor->GetMatrix();
        const auto place = [&](vtkIdType id) {
            double p[4] = {0.0, 0.0, 0.0, 1.0};
            data->GetPoint(id, p);
            p[3] = 1.0;
            double w[4];
            matrix->MultiplyPoint(p, w);
            return project(w);
        };
        const auto add = [&](vtkCellArray* cells, bool closed) {
            if (!cells)
                return;
            vtkIdType count = 0;
            const vtkIdType* ids = nullptr;
            for (cells->InitTraversal(); cells->GetNextCell(count, ids);) {
                if (count < 2)
                    continue;
                for (vtkIdType k = 0; k + 1 < count + (closed ? 1 : 0); ++k)
                    segments.push_back({place(ids[k]), place(ids[(k + 1) % count]), actor});
            }
        };
        add(data->GetLines(), false);
        if (actor->GetProperty()->GetEdgeVisibility())
            add(data->GetPolys(), true);
    });
}

// How far a text may move up or down the picture, and along it, in display pixels.
constexpr int reach = 60;
constexpr int reachAcross = 40;

// The moves of a text, nearest first: straight up or down before aside at the same distance; along the picture in
// steps of two pixels.
const std::vector<QPoint>& aroundSteps()
{
    static const std::vector<QPoint> steps = [] {
        std::vector<QPoint> all;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reachAcross; dx <= reachAcross; dx += 2)
                all.emplace_back(dx, dy);
        std::stable_sort(all.begin(), all.end(), [](const QPoint& a, const QPoint& b) {
            const int da = a.x() * a.x() + a.y() * a.y(), db = b.x() * b.x() + b.y() * b.y();
            if (da != db)
                return da < db;
            return std::abs(a.x()) < std::abs(b.x());
        });
        return all;
    }();
    return steps;
}

} // namespace

bool pictureUp(vtkCamera* camera, double up[3])
{
    double along[3];
    camera->GetViewUp(up);
    camera->GetDirectionOfProjection(along);
    const double lean = up[0] * along[0] + up[1] * along[1] + up[2] * along[2];
    double norm = 0.0;
    for (int i = 0; i < 3; ++i) {
        up[i] -= lean * along[i];
        norm += up[i] * up[i];
    }
    norm = std::sqrt(norm);
    if (!(norm > 0.0))
        return false;
    for (int i = 0; i < 3; ++i)
        up[i] /= norm;
    return true;
}

void LabelClearance::clear(vtkRenderer* renderer, const std::vector<vtkRenderer*>& lineRenderers,
                           const QVector<ProbeVTK*>& probes)
{
    const int* size = renderer ? renderer->GetSize() : nullptr;
    if (!size || size[0] <= 0 || size[1] <= 0)
        return;
    vtkCamera* camera = renderer->GetActiveCamera();
    // The picture's up and right in the scene.
    double up[3], along[3];
    if (!pictureUp(camera, up))
        return;
    camera->GetDirectionOfProjection(along);
    const double across[3] = {along[1] * up[2] - along[2] * up[1], along[2] * up[0] - along[0] * up[2],
                              along[0] * up[1] - along[1] * up[0]};
    const double mmPerPixel = 2.0 * camera->GetParallelScale() / size[1];
    const QRectF picture(0, 0, size[0], size[1]);
    const Projector project(renderer);
    std::vector<DrawnSegment> lines;
    for (vtkRenderer* drawing : lineRenderers)
        addDrawnLines(drawing, project, lines);

    for (auto it = m_places.begin(); it != m_places.end();)
        it = it->second.label ? std::next(it) : m_places.erase(it);

    // The measurements' texts, each with its own leaders, then the probes' numbers by their markers.
    struct Text
    {
        vtkActor* label;
        const vtkActor* leaders[2];
        // Its own dimension line and the ticks across its ends: what the text reads against.
        const vtkActor* own[3];
    };
    std::vector<Text> texts;
    for (ProbeVTK* probe : probes) {
        std::vector<MeasurementsVTK*> owners{probe->measurements(), probe->elements()->measurements()};
        if (probe->wedge())
            owners.push_back(probe->wedge()->measurements());
        for (int k = 0; k < probe->scanCount(); ++k)
            owners.push_back(probe->scan(k)->measurements());
        for (MeasurementsVTK* owner : owners)
            for (int i = 0; i < owner->count(); ++i) {
                const MeasureGuideLineVTK& guide = *owner->guideLine(i);
                texts.push_back({owner->labelActor(i),
                                 {guide.actorAt(0), guide.actorAt(1)},
                                 {guide.actorAt(4), guide.actorAt(2), guide.actorAt(3)}});
            }
    }
    for (ProbeVTK* probe : probes)
        texts.push_back({probe->numberLabel(), {nullptr, nullptr}, {nullptr, nullptr, nullptr}});

    // The dimension lines a text may be read against.
    std::set<const vtkActor*> dimensionLines;
    for (const Text& entry : texts)
        if (entry.own[0])
            dimensionLines.insert(entry.own[0]);

    std::vector<QRectF> settled;
    for (const Text& entry : texts) {
        vtkActor* label = entry.label;
        if (!label || !label->GetVisibility() || !renderer->HasViewProp(label))
            continue;
        // Back to where its owner put it, unless the owner placed it anew since.
        Place& place = m_places[label];
        std::array<double, 3> now;
        label->GetPosition(now.data());
        if (place.label.Get() == label && now == place.placed)
            label->SetPosition(place.home.data());
        else
            place = Place{label, now, now};
        // The text's own outline on the picture, from its glyphs' bounds where it faces the camera.
        label->GetMapper()->Update();
        const double* b = label->GetMapper()->GetBounds();
        if (!b || b[1] < b[0])
            continue;
        vtkMatrix4x4* matrix = label->GetMatrix();
        double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
        for (int corner = 0; corner < 4; ++corner) {
            const double local[4] = {b[corner & 1], b[2 + (corner >> 1)], 0.0, 1.0};
            double w[4];
            matrix->MultiplyPoint(local, w);
            const QPointF d = project(w);
            left = std::min(left, d.x());
            right = std::max(right, d.x());
            bottom = std::min(bottom, d.y());
            top = std::max(top, d.y());
        }
        const QRectF text = QRectF(QPointF(left, bottom), QPointF(right, top)).adjusted(-1.5, -1.5, 1.5, 1.5);
        // Its own leaders end at it; every other line, its own dimension line too, is kept off it. Only what runs
        // through the band the text may move in can stand in its way.
        const QRectF band = text.adjusted(-reachAcross - 1, -reach - 1, reachAcross + 1, reach + 1);
        const auto isOwn = [&](const vtkActor* actor) {
            return actor && (actor == entry.own[0] || actor == entry.own[1] || actor == entry.own[2]);
        };
        std::vector<const DrawnSegment*> near;
        std::vector<const DrawnSegment*> ownLine;
        std::vector<const DrawnSegment*> others;
        // Lines further than the text can move are no nearer it than its own line, which runs by its home.
        const QRectF around = text.adjusted(-2 * reach, -3 * reach, 2 * reach, 3 * reach);
        for (const DrawnSegment& line : lines) {
            if (line.actor == entry.leaders[0] || line.actor == entry.leaders[1])
                continue;
            if (crosses(line, band))
                near.push_back(&line);
            if (line.actor == entry.own[0])
                ownLine.push_back(&line);
            else if (!isOwn(line.actor) && dimensionLines.count(line.actor) && crosses(line, around))
                others.push_back(&line);
        }
        // A text label keeps the dimension line of an earlier use unseen by it: only a line that runs by the text
        // where its owner put it is its own.
        if (std::none_of(ownLine.begin(), ownLine.end(),
                         [&](const DrawnSegment* line) { return crosses(*line, band); }))
            ownLine.clear();
        // A line drawn over its own (another measurement of the same edge) is no other line to read it against.
        const auto onOwnLine = [&](const QPointF& p) {
            for (const DrawnSegment* line : ownLine)
                if (distanceTo(*line, QRectF(p, QSizeF(0, 0))) <= 3.0)
                    return true;
            return false;
        };
        others.erase(
            std::remove_if(others.begin(), others.end(),
                           [&](const DrawnSegment* line) { return onOwnLine(line->from) && onOwnLine(line->to); }),
            others.end());
        std::vector<const QRectF*> nearTexts;
        for (const QRectF& other : settled)
            if (other.intersects(band))
                nearTexts.push_back(&other);
        // Clear of the other texts and of every line.
        const auto clear = [&](const QRectF& at) {
            if (picture.contains(text) && !picture.contains(at))
                return false;
            for (const QRectF* other : nearTexts)
                if (other->intersects(at))
                    return false;
            for (const DrawnSegment* line : near)
                if (crosses(*line, at))
                    return false;
            return true;
        };
        // A dimension's text reads against its own line: nearer it than any other dimension line, so that no
        // other comes between them.
        const auto readsOwn = [&](const QRectF& at) {
            double own = 1e300;
            for (const DrawnSegment* line : ownLine)
                own = std::min(own, distanceTo(*line, at));
            // Lines a pixel or two apart read as one: only a line clearly nearer than its own stands between.
            for (const DrawnSegment* line : others)
                if (distanceTo(*line, at) < own - 2.0)
                    return false;
            return true;
        };
        // The nearest clear place straight up or down the picture, a pixel at a time, where a dimension's text still
        // reads against its own line; else the nearest such place up, down or along the picture; a text without a
        // line of its own, or one that finds no such place, the nearest clear place straight up or down.
        QPoint shift(0, 0);
        const auto upOrDown = [&](auto&& fits) {
            for (int step = 0; step <= 2 * reach; ++step) {
                const int candidate = (step % 2 ? 1 : -1) * ((step + 1) / 2);
                if (fits(text.translated(0, candidate))) {
                    shift = QPoint(0, candidate);
                    return true;
                }
            }
            return false;
        };
        // A line drawn two pixels wide reaches a pixel past its geometry: a place chosen for its own line keeps that
        // much further from every line. The few dimension lines are asked first.
        const auto readsClear = [&](const QRectF& at) {
            return readsOwn(at) && clear(at.adjusted(-1.5, -1.5, 1.5, 1.5));
        };
        bool found = !ownLine.empty() && upOrDown(readsClear);
        if (!found && !ownLine.empty())
            for (const QPoint& step : aroundSteps())
                if (readsClear(text.translated(step))) {
                    shift = step;
                    found = true;
                    break;
                }
        if (!found)
            upOrDown(clear);
        if (!shift.isNull()) {
            // Display pixels run up the picture and to its right.
            const double by = shift.y() * mmPerPixel, aside = shift.x() * mmPerPixel;
            label->AddPosition(up[0] * by + across[0] * aside, up[1] * by + across[1] * aside,
                               up[2] * by + across[2] * aside);
        }
        label->GetPosition(place.placed.data());
        settled.push_back(text.translated(shift));
    }
}

std::array<double, 3> LabelClearance::shiftOf(vtkActor* label) const
{
    const auto place = m_places.find(label);
    if (place == m_places.end() || place->second.label.Get() != label)
        return {};
    std::array<double, 3> now;
    label->GetPosition(now.data());
    if (now != place->second.placed)
        return {};
    return {now[0] - place->second.home[0], now[1] - place->second.home[1], now[2] - place->second.home[2]};
}

void LabelClearance::clearWhenChanged(vtkRenderer* labelRenderer, const std::vector<vtkRenderer*>& lineRenderers,
                                      const QVector<ProbeVTK*>& probes, bool sceneChanged)
{
    if (!labelRenderer)
        return;
    std::array<double, 12> view{};
    vtkCamera* camera = labelRenderer->GetActiveCamera();
    camera->GetPosition(view.data());
    camera->GetFocalPoint(view.data() + 3);
    camera->GetViewUp(view.data() + 6);
    view[9] = camera->GetParallelScale();
    const int* size = labelRenderer->GetSize();
    view[10] = size[0];
    view[11] = size[1];
    if (!sceneChanged && m_everCleared && view == m_cleared)
        return;
    m_cleared = view;
    m_everCleared = true;
    clear(labelRenderer, lineRenderers, probes);
}

} // namespace zor::i3d
