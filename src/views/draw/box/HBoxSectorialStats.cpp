// The box statistics of sectorial and linear scan views, walked beam by beam, and the TOFD zone.
#include "views/draw/box/HBox.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/Inspection.h"
#include "config/scan/Scan.h"
#include "math/GeometryUtilities.h"
#include "param/Transaction.h"
#include "session/Box.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/process/ViewLookups.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace zor;

namespace {

// The index of a sample along a beam from the beam's first sample centre, by x unless the beam is vertical.
double stepsAlong(const math::Vector2d& offset, const math::Vector2d& d)
{
    return d.x() != 0.0 ? std::abs(offset.x() / d.x()) : std::abs(offset.y() / d.y());
}

} // namespace

void HBox::beamSpanInBox(const math::Vector2d& start, const math::Vector2d& end, unsigned n, const GrownRect& box,
                         int& first, int& count)
{
    first = 0;
    count = 0;
    if (n == 0)
        return;
    const math::Vector2d d = (end - start) / double(n);
    if (d.x() == 0.0 && d.y() == 0.0)
        return;
    // Sample k lies k steps down the beam, where the picture draws it and the cursors read it: the beam ends one step
    // after its last sample.
    const math::Vector2d c0 = start;
    const math::Vector2d cN = start + d * double(n - 1);
    const math::PointList2d crossings = math::segmentRectangleIntersections(c0, cN, math::Vector2d(box.left, box.top),
                                                                            math::Vector2d(box.right(), box.bottom()));
    if (crossings.empty())
        return;
    const math::Vector2d p1 = crossings[0];
    const math::Vector2d p2 = crossings.size() == 2 ? crossings[1] : p1;
    // Every sample centre between the two crossings counts, both ends included; a beam wholly inside the box has
    // its own ends as crossings and is walked whole.
    const double t1 = stepsAlong(p1 - c0, d);
    const double t2 = stepsAlong(p2 - c0, d);
    first = int(std::ceil(std::min(t1, t2) - 1e-9));
    count = std::max(0, int(std::floor(std::max(t1, t2) + 1e-9)) - first + 1);
    // Never past the beam's end.
    first = std::clamp(first, 0, int(n));
    count = std::clamp(count, 0, int(n) - first);
}

void HBox::sectorialSpans(const session::Box&, const QVector<config::Scan::InterExitPoint>& exits, int beams,
                          unsigned n, const GrownRect& viewRect, QVector<SampleSpan>& spans) const
{
    const auto pointOf = [](const math::Point3d& p) { return math::Vector2d(p.x(), p.z()); };
    for (int j = 0; j < beams; ++j)
        beamSpanInBox(pointOf(exits[j].startPoint), pointOf(exits[j].stopPoint), n, viewRect, spans[j].first,
                      spans[j].count);
}

double HBox::cellArea(const QVector<config::Scan::InterExitPoint>& exits, int beams, unsigned n, int beam, int sample)
{
    if (n == 0 || beam < 0 || beam >= beams || beams > exits.size())
        return 0.0;
    // Sample centres along a beam, and the step from one to the next.
    const auto centre = [&](int j, math::Vector2d& step) {
        const math::Vector2d s(exits[j].startPoint.x(), exits[j].startPoint.z());
        const math::Vector2d e(exits[j].stopPoint.x(), exits[j].stopPoint.z());
        step = (e - s) / double(n);
        return math::Vector2d(s + step * double(sample));
    };
    math::Vector2d d;
    const math::Vector2d here = centre(beam, d);
    // The cell reaches half way to each neighbouring beam; across the beam, since its length along it is the step.
    double across = 0.0;
    int sides = 0;
    for (int other : {beam - 1, beam + 1}) {
        if (other < 0 || other >= beams)
            continue;
        math::Vector2d otherStep;
        const math::Vector2d there = centre(other, otherStep);
        const math::Vector2d offset = there - here;
        across += std::abs(d.x() * offset.y() - d.y() * offset.x());
        ++sides;
    }
    return sides == 0 ? 0.0 : across / sides;
}

void HBox::calculateSectorialStats(const datasource::SliceList& slices, BoxStats& stats, DefectStats& defect)
{
    GrownRect v;
    GrownRect r;
    unsigned n = 0;
    int beams = 0;
    QVector<config::Scan::InterExitPoint> exits;
    QVector<SampleSpan> spans;
    double bondingReference = 50.0;
    int mode = 0;
    double minAmplitude = 0.0;
    double maxAmplitude = 0.0;
    bool amplitudeAbsolute = false;
    double dbAtt = 50.11872336272722;
    bool dbInverted = false;
    {
        param::Transaction guard;
        session::Box* box = sessionBox();
        config::Scan* scan = box ? box->scan() : nullptr;
        if (!scan || box->pointQty.get().value() < 4)
            return;
        boxRects(*box, v, r);
        const config::Inspection& inspection = view::viewFile(mView->viewDataDims()).config().inspection();
        bondingReference = inspection.bondingRatioReference.get().value();
        mode = int(inspection.annotationDefectAmplDef.get().value());
        minAmplitude = inspection.annotationMinAmpl.get().value();
        maxAmplitude = inspection.annotationMaxAmpl.get().value();
        amplitudeAbsolute = inspection.annotationAmplAbsolute.get().value();
        dbAtt = inspection.annotationdbAtt.get().value();
        dbInverted = inspection.annotationDbInverted.get().value();
        n = scan->bucketsPerBeam.get().value();
        beams = int(scan->beamQty.get().value());
        exits = scan->interExitPointList.get();
        beams = std::clamp(beams, 0, int(exits.size()));
        if (v.isEmpty() || n == 0 || beams == 0 || slices.slices.isEmpty())
            return;
        spans.resize(beams);
        sectorialSpans(*box, exits, beams, n, v, spans);
    }
    const datasource::Slice& slice = slices.slices.first();
    const hcl::Bucket* samples = slice.samples();
    const qint64 size = slice.count();

    // Walks the samples of every beam inside the box; visit(raw, x, z, beam, sample). Plain doubles in the inner
    // loop: it runs for every sample of a frame.
    const auto walk = [&](const auto& visit) {
        for (int j = 0; j < beams; ++j) {
            const int first = spans[j].first;
            const int count = spans[j].count;
            if (count <= 0)
                continue;
            const math::Point3d& s = exits[j].startPoint;
            const math::Point3d& e = exits[j].stopPoint;
            const double dx = (e.x() - s.x()) / n;
            const double dz = (e.z() - s.z()) / n;
            double x = s.x() + first * dx;
            double z = s.z() + first * dz;
            qint64 index = qint64(j) * n + first;
            const qint64 end = std::min(index + count, size);
            for (int i = first; index < end; ++index, ++i, x += dx, z += dz)
                visit(int(samples[index]), x, z, j, i);
        }
    };

    GrownRect bounds;
    double sum = 0.0;
    int bonded = 0;
    int maxRaw = 0;
    int minRaw = 0;
    walk([&](int raw, double x, double z, int, int) {
        bounds.grow(x, z);
        const int magnitude = std::abs(raw);
        if (magnitude > markerLimit)
            return;
        const double a = magnitude * amplitudeOfRaw;
        sum += a;
        if (a <= bondingReference)
            ++bonded;
        if (stats.count == 0) {
            maxRaw = minRaw = raw;
            stats.maxX = x;
            stats.maxY = z;
        } else {
            if (magnitude < std::abs(minRaw))
                minRaw = raw;
            if (magnitude >= std::abs(maxRaw)) {
                maxRaw = raw;
                stats.maxX = x;
                stats.maxY = z;
            }
        }
        ++stats.count;
    });
    if (stats.count == 0)
        return;
    stats.maxValue = maxRaw;
    stats.minValue = minRaw;
    stats.mean = sum / stats.count;
    stats.bondingRatio = 100.0 * bonded / stats.count;

    // The magnitude of the maximum: a negative one would let every sample pass.
    const double level = std::abs(maxRaw) * dbAtt / 100.0;
    double variance = 0.0;
    GrownRect zone;
    walk([&](int raw, double x, double z, int beam, int sample) {
        const int magnitude = std::abs(raw);
        if (magnitude > markerLimit)
            return;
        const double a = raw * amplitudeOfRaw;
        variance += (a - stats.mean) * (a - stats.mean);
        bool passes = false;
        if (mode == 1) {
            const double tested = amplitudeAbsolute ? std::abs(a) : a;
            passes = tested >= minAmplitude - amplitudeTolerance && tested <= maxAmplitude + amplitudeTolerance;
        } else {
            passes = dbInverted ? magnitude <= level : magnitude >= level;
        }
        if (!passes)
            return;
        zone.grow(x, z);
        defect.area += cellArea(exits, beams, n, beam, sample);
    });
    stats.standardDeviation = std::sqrt(variance / stats.count);

    defect.x1 = defect.x2 = r.left;
    defect.y1 = defect.y2 = r.top;
    if (zone.isEmpty())
        return;
    defect.found = true;
    // The zone maps from the box's rectangle, whichever corner the user put where: measured from corner 0 over the
    // box's unsigned extents, a box with its corners dragged past each other would publish a zone outside itself.
    if (bounds.width != 0.0 && v.width != 0.0) {
        defect.x1 = r.left + r.width * (zone.left - v.left) / v.width;
        defect.x2 = r.left + r.width * (zone.right() - v.left) / v.width;
    }
    if (bounds.height != 0.0 && v.height != 0.0) {
        defect.y1 = r.top + r.height * (zone.top - v.top) / v.height;
        defect.y2 = r.top + r.height * (zone.bottom() - v.top) / v.height;
    }
}

QHash<QString, QPointF> HBox::tofdCursorsInBox(const GrownRect& rect) const
{
    QHash<QString, QPointF> found;
    if (rect.isEmpty())
        return found;
    param::Transaction guard;
    session::Session& session = cursorSessionOfView();
    const HViewCursorManager& manager = mView->cursorManager();
    for (int i = 0; i < manager.count(); ++i) {
        HViewCursor* other = manager.cursorAt(i);
        if (!other || other->cursorType() != enums::CursorType::HYPERBOLIC)
            continue;
        session::Cursor* cursor = session.cursorByName(other->name());
        if (!cursor || cursor->pointQty.get().value() == 0)
            continue;
        session::CursorPos* point = cursor->point[0u];
        const QPointF p(point->scanEncoderUser.get().value(), point->userCoordinateLeaf(2).get().value());
        if (p.x() >= rect.left && p.x() <= rect.right() && p.y() >= rect.top && p.y() <= rect.bottom())
            found.insert(other->name(), p);
    }
    return found;
}

QVector<QPointF> HBox::convexHull(QVector<QPointF> points)
{
    std::sort(points.begin(), points.end(),
              [](const QPointF& a, const QPointF& b) { return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y()); });
    const auto cross = [](const QPointF& o, const QPointF& a, const QPointF& b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    const int n = points.size();
    if (n < 2)
        return points + points;
    QVector<QPointF> hull;
    for (int i = 0; i < n; ++i) {
        while (hull.size() >= 2 && cross(hull[hull.size() - 2], hull.last(), points[i]) <= 0)
            hull.removeLast();
        hull.append(points[i]);
    }
    const int lower = hull.size() + 1;
    for (int i = n - 2; i >= 0; --i) {
        while (hull.size() >= lower && cross(hull[hull.size() - 2], hull.last(), points[i]) <= 0)
            hull.removeLast();
        hull.append(points[i]);
    }
    // The last point appended is the first again: the outline is closed.
    return hull;
}

void HBox::calculateTofdZone()
{
    param::Transaction guard;
    session::Box* box = sessionBox();
    if (!box)
        return;
    GrownRect v;
    GrownRect r;
    GrownRect placed;
    boxRects(*box, v, r, &placed);
    box->invalidateResults();
    // A box that holds no recorded frame has no zone.
    if (holdsNoRecordedFrame(*box))
        return;
    // The cursors are looked for in the box as placed; the box as its own zone is the part over the recorded frames.
    const QHash<QString, QPointF> cursors = tofdCursorsInBox(placed);
    if (cursors.isEmpty()) {
        box->zoneCursorNames.clear();
        double area = box->boxArea.get().value();
        if (placed.width > 0.0 && r.width >= 0.0)
            area *= std::min(1.0, r.width / placed.width);
        box->dbDropArea.setValue(datatype::Area(area));
        if (!r.isEmpty()) {
            box->dbDropScan1.setValue(datatype::Position(r.left));
            box->dbDropScan2.setValue(datatype::Position(r.right()));
            box->dbDropDepth1.setValue(datatype::Position(r.top));
            box->dbDropDepth2.setValue(datatype::Position(r.bottom()));
        }
        return;
    }
    GrownRect g;
    QVector<QPointF> points;
    for (auto it = cursors.cbegin(); it != cursors.cend(); ++it) {
        g.grow(it->x(), it->y());
        points.append(*it);
    }
    const QVector<QPointF> hull = convexHull(points);
    QVector<QString> names;
    double twiceArea = 0.0;
    for (int i = 0; i < hull.size(); ++i) {
        QString name;
        for (auto it = cursors.cbegin(); it != cursors.cend(); ++it) {
            if (std::abs(it->x() - hull[i].x()) <= 1e-12 && std::abs(it->y() - hull[i].y()) <= 1e-12) {
                name = it.key();
                break;
            }
        }
        names.append(name);
        if (i + 1 < hull.size())
            twiceArea += hull[i].x() * hull[i + 1].y() - hull[i + 1].x() * hull[i].y();
    }
    box->zoneCursorNames = names;
    box->dbDropArea.setValue(datatype::Area(std::abs(twiceArea) / 2.0));
    box->dbDropScan1.setValue(datatype::Position(g.left));
    box->dbDropScan2.setValue(datatype::Position(g.right()));
    box->dbDropDepth1.setValue(datatype::Position(g.top));
    box->dbDropDepth2.setValue(datatype::Position(g.bottom()));
}
