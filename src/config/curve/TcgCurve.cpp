/*
 * Keeps one curve's points in order while they are added, stepped, removed or read back in, and
 * derives the gain profile that results from them. Adding and stepping normally build a movement
 * zone from the neighbouring points, fit the point into it, and give up when the zone is empty.
 * Point 0 is not stepped itself: outside constant dB mode it takes its gain from point 1, so edits
 * that can change the gain of point 1 go through syncFirstPoint. The notifier, where there is one,
 * hears of the changes.
 */
#include "config/curve/TcgCurve.h"

#include "config/curve/CurveListNotifier.h"
#include "config/curve/CurvePointSpacing.h"
#include "config/curve/TCGPointMovementZone.h"
#include "config/curve/TcgCurveData.h"
#include "math/NumericUtilities.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <QPointF>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

double clamped(double gain, double lo, double hi)
{
    // The lower bound wins in a crossed range.
    return std::max(std::min(gain, hi), lo);
}

bool hasSlope(double slope)
{
    return std::isfinite(slope) && std::fabs(slope) > 1e-9;
}

} // namespace

struct TcgCurve::Private
{
    QSharedPointer<zor::TcgCurveData> tcgData;
    // The gain range zoneOf works with. The step methods fill it through gainRange before calling
    // zoneOf; after forget() it is 0 to 0.
    double minGain = 0;
    double maxGain = 0;

    void forget()
    {
        minGain = 0;
        maxGain = 0;
    }
};

TcgCurve::TcgCurve(int focalLaw, const QSharedPointer<zor::CurveData>& data, zor::config::CurveListNotifier* notifier)
    : Curve(focalLaw, data, notifier)
    , d(std::make_unique<Private>())
{
    // Null for curve data of another type; the slope then counts as 0 and no zone is made.
    d->tcgData = data.dynamicCast<zor::TcgCurveData>();
}

TcgCurve::~TcgCurve() = default;

double TcgCurve::roundedGain(double gain)
{
    return zor::CurveData::correctionTenths(gain) / 10.0;
}

namespace {

// The zone of a point at position index of points (count n): point 0 is never a neighbour, nor is the last point
// as the next one. Null without a slope.
struct ZoneInputs
{
    double slope;
    int spacing;
    int start;
};

ZoneInputs zoneInputs(const zor::CurveData& data, const zor::TcgCurveData* tcg)
{
    return ZoneInputs{
        tcg ? tcg->tcgGainSlopeMax() : 0.0,
        CurvePointSpacing::minimumSpacing(unsigned(data.subSampling()), unsigned(std::max(data.bucketsPerBeam(), 0))),
        data.sampleAtPath(0.0)};
}

// Pass -1 for previous to leave it out. With five points, previous may be 1 to 4 and next 1 to 3;
// other indices set no neighbour, so that side has only the fixed limits.
std::unique_ptr<TCGPointMovementZone> makeZone(const ZoneInputs& in, double minGain, double maxGain,
                                               const QList<Curve::Point>& points, int previous, int next)
{
    if (!hasSlope(in.slope) || in.slope < 0)
        return nullptr;
    const int low = int(std::min<qint64>(qint64(in.start) + in.spacing, INT_MAX));
    const int samples[2] = {low, INT_MAX};
    const double gains[2] = {minGain, maxGain};
    auto zone = std::make_unique<TCGPointMovementZone>(in.slope, double(in.spacing), samples, gains);
    const int n = points.size();
    if (previous >= 1 && previous < n)
        zone->setPrevious(QPointF(points.at(previous).sample, points.at(previous).amplitude));
    if (next >= 1 && next < n - 1)
        zone->setNext(QPointF(points.at(next).sample, points.at(next).amplitude));
    return zone;
}

} // namespace

// Replaces a nearby point, inserts a new one or refuses. Returns the point's index, or -1 with the
// points unchanged when the zone is empty or missing or the curve is full.
int TcgCurve::placePoint(double path, int sample, double gain, const double& minGain, const double& maxGain)
{
    zor::param::Transaction guard;
    Point p{path, sample, roundedGain(gain)};
    const int n = points.size();
    int result = -1;
    // The first two points go in without a zone, at index 0 and then 1.
    if (n <= 1) {
        result = std::min(n, 1);
        points.insert(result, p);
    } else {
        const ZoneInputs in = zoneInputs(*data(), d->tcgData.data());
        // Recomputes the path only when the sample moved, so a point already in place keeps the
        // caller's exact path.
        const auto snap = [&](const TCGPointMovementZone& zone) {
            QPointF q(p.sample, p.amplitude);
            zone.clampPoint(q);
            const int snapped = zor::math::truncatedInt(q.x());
            p.amplitude = q.y();
            if (snapped != p.sample) {
                p.sample = snapped;
                p.path = data()->pathAtSample(snapped);
            }
        };
        // A point closer than one spacing is replaced, not crowded: with a spacing of 4, a point
        // at 100 catches samples 97 to 103. Point 0 never catches.
        int captor = -1;
        for (int i = 1; i < n && captor < 0; ++i) {
            const qint64 s = points.at(i).sample;
            if (s - in.spacing < sample && sample < s + in.spacing)
                captor = i;
        }
        if (captor >= 0) {
            // The replaced point is left out of its own zone. As the count stays the same, this
            // also works on a full curve.
            const auto zone = makeZone(in, minGain, maxGain, points, captor - 1, captor + 1);
            if (!zone || zone->isEmpty())
                return -1;
            snap(*zone);
            setPointAt(unsigned(captor), p);
            result = captor;
        } else {
            // A stored curve gives back only so many points.
            if (n >= maxPoints) {
                HLogger::infof("thread:\"%s\" - No more points can be added to the curve", HLogger::threadName());
                return -1;
            }
            // Counts from 1 so that nothing goes in ahead of point 0: among samples 0, 50 and 100,
            // sample 70 gets index 2.
            int r = 1;
            for (int i = 1; i < n; ++i)
                if (points.at(i).sample < sample)
                    ++r;
            if (r > 1) {
                const auto zone = makeZone(in, minGain, maxGain, points, r - 1, r);
                if (!zone || zone->isEmpty())
                    return -1;
                snap(*zone);
            }
            points.insert(r, p);
            result = r;
        }
    }
    syncFirstPoint();
    if (notifier())
        notifier()->pointAdded(focalLaw());
    d->forget();
    return result;
}

int TcgCurve::addPoint(double path, int sample, double gain)
{
    zor::param::Transaction guard;
    data()->gainRange(unsigned(std::max(focalLaw(), 0)), &d->minGain, &d->maxGain);
    // Copies, because placePoint takes references and forget() sets the fields to 0.
    const double lo = d->minGain;
    const double hi = d->maxGain;
    return placePoint(path, sample, clamped(gain, lo, hi), lo, hi);
}

// The widest finite range leaves only the neighbours to limit the gain. With infinities, the
// midpoint in clampPoint could become NaN.
int TcgCurve::addPointUnclamped(double path, int sample, double gain)
{
    return placePoint(path, sample, gain, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
}

// Index 1 gets no previous neighbour, as point 0 normally follows its gain and would hold it in
// place.
std::unique_ptr<TCGPointMovementZone> TcgCurve::zoneOf(int index) const
{
    return makeZone(zoneInputs(*data(), d->tcgData.data()), d->minGain, d->maxGain, points, index >= 2 ? index - 1 : -1,
                    index + 1);
}

void TcgCurve::stepPointValue(int index, int steps)
{
    zor::param::Transaction guard;
    const double slope = d->tcgData ? d->tcgData->tcgGainSlopeMax() : 0.0;
    const int n = points.size();
    if (!hasSlope(slope) || index >= n || index <= 0)
        return;
    data()->gainRange(unsigned(std::max(focalLaw(), 0)), &d->minGain, &d->maxGain);
    const auto zone = zoneOf(index);
    if (!zone || zone->isEmpty())
        return;
    QPointF q(points.at(index).sample, points.at(index).amplitude);
    // One step is 0.1 dB. A point already outside its zone is brought back by clamping and not
    // stepped.
    if (zone->contains(q))
        zone->stepGain(q, steps * 0.1);
    else
        zone->clampPoint(q);
    points[index].amplitude = q.y();
    syncFirstPoint();
    if (notifier())
        notifier()->pointMoved(focalLaw(), index);
    d->forget();
}

void TcgCurve::stepPointSample(int index, int delta)
{
    zor::param::Transaction guard;
    const int n = points.size();
    if (index >= n || index <= 0)
        return;
    data()->gainRange(unsigned(std::max(focalLaw(), 0)), &d->minGain, &d->maxGain);
    const int first = d->tcgData ? d->tcgData->firstReachableSample() : 0;
    const qint64 sample = points.at(index).sample;
    // Cuts the move short at the first reachable sample: from 12 with the limit at 10, a delta of
    // -5 becomes -2. For a point already before the limit, the delta is raised to reach it.
    if (sample + delta < first)
        delta = int(first - sample);
    const auto zone = zoneOf(index);
    if (!zone || zone->isEmpty())
        return;
    QPointF q(points.at(index).sample, points.at(index).amplitude);
    if (zone->contains(q))
        zone->moveSample(q, delta);
    else
        zone->clampPoint(q);
    points[index].sample = zor::math::truncatedInt(q.x());
    points[index].path = data()->pathAtSample(points.at(index).sample);
    if (notifier())
        notifier()->pointMoved(focalLaw(), index);
    d->forget();
}

void TcgCurve::removePoint(int index)
{
    if (index == 0)
        return;
    Curve::removePoint(index);
    // Point 0 does not stay behind alone; once the last other point is gone it goes too.
    if (points.size() == 1)
        Curve::removePoint(0);
    else if (index == 1 && !firstPointsEqual())
        syncFirstPoint();
    d->forget();
    if (notifier())
        notifier()->pointRemoved(focalLaw());
}

void TcgCurve::clearPoints()
{
    Curve::clearPoints();
    d->forget();
    if (notifier())
        notifier()->pointRemoved(focalLaw());
}

void TcgCurve::rebuild()
{
    d->forget();
}

// Puts the points into the form the edits rely on: with a start of 20, samples 5, 12 and 60 become
// 20 and 60. Sorting comes first because the loop finds equal samples only side by side.
void TcgCurve::reinsertPoints()
{
    zor::param::Transaction guard;
    if (points.isEmpty())
        return;
    sortPoints();
    const int start = data()->sampleAtPath(0.0);
    // A file's points at or before the start lie on the first point, which the curve holds at the start; of points on
    // one sample the last read stands, as a point placed on another replaces it.
    for (int i = 1; i < points.size();) {
        if (points.at(i).sample <= start || (i + 1 < points.size() && points.at(i + 1).sample == points.at(i).sample))
            points.removeAt(i);
        else
            ++i;
    }
    if (start < points.at(0).sample) {
        // On a curve that has points, addPoint never inserts at index 0, so sorting has to move
        // the new start point to the front.
        addPoint(0.0, start, points.at(0).amplitude);
        sortPoints();
    } else if (start > points.at(0).sample) {
        points[0] = Point{0.0, start, points.at(0).amplitude};
    }
    if (points.size() == 1 && points.at(0).sample == start) {
        points.clear();
        return;
    }
    syncFirstPoint();
    if (d->tcgData && hasSlope(d->tcgData->tcgGainSlopeMax())) {
        Curve::reinsertPoints();
        return;
    }
    // Without the hardware's slope no zone can judge the points: keep them, rounded and in range.
    data()->gainRange(unsigned(std::max(focalLaw(), 0)), &d->minGain, &d->maxGain);
    for (Point& p : points)
        p.amplitude = roundedGain(clamped(p.amplitude, d->minGain, d->maxGain));
    syncFirstPoint();
    d->forget();
}

void TcgCurve::syncFirstPoint()
{
    // In constant dB mode the line rises from a gain of 0 at point 0, and copying the gain of
    // point 1 would flatten it.
    if (points.size() < 2 || (d->tcgData && d->tcgData->isConstantDb()))
        return;
    if (points.at(0).amplitude != points.at(1).amplitude) {
        points[0].amplitude = points.at(1).amplitude;
        if (notifier())
            notifier()->pointMoved(focalLaw(), 0);
    }
}

bool TcgCurve::firstPointsEqual() const
{
    return points.size() >= 2 && std::fabs(points.at(0).amplitude - points.at(1).amplitude) <= 1e-9;
}

// Puts the new point halfway between the last one and the stop path, with the last gain: with
// start 0 and stop 100, the paths run 50, 75, 87.5.
int TcgCurve::appendPoint()
{
    zor::param::Transaction guard;
    if (points.size() == 15)
        return -1;
    const double stop = data()->stopPath();
    double path = 0;
    double gain = 0;
    if (points.isEmpty()) {
        const double start = data()->startPath();
        path = start + (stop - start) * 0.5;
    } else {
        const Point& last = points.last();
        if (unsigned(last.sample) >= unsigned(std::max(data()->bucketsPerBeam(), 0)))
            return -1;
        path = last.path + (stop - last.path) * 0.5;
        gain = last.amplitude;
    }
    points.append(Point{path, data()->sampleAtPath(path), gain});
    if (notifier())
        notifier()->pointAdded(focalLaw());
    d->forget();
    return points.size() - 1;
}

namespace {

// The two gains must differ, which the strict crossings in effectiveProfile ensure. The gain is
// set again so that rounding in the interpolation cannot put the corner off the limit.
Curve::Point pointAtGain(const Curve::Point& a, const Curve::Point& b, double gain)
{
    Curve::Point p = Curve::lerpPoint(a, b, (gain - a.amplitude) / (b.amplitude - a.amplitude));
    p.amplitude = gain;
    return p;
}

double gainOnSegment(const Curve::Point& a, const Curve::Point& b, int sample)
{
    if (b.sample == a.sample)
        return b.amplitude;
    return a.amplitude + (b.amplitude - a.amplitude) * (double(sample) - a.sample) / (double(b.sample) - a.sample);
}

} // namespace

// Holds the end gains outside the points, which must be in ascending order. The loop needs no
// bound because a sample beyond the last point has returned already.
double TcgCurve::gainAtSample(const QList<Point>& points, const int& sample)
{
    if (points.isEmpty())
        return 0;
    if (sample > points.last().sample)
        return points.last().amplitude;
    if (sample <= points.first().sample)
        return points.first().amplitude;
    int k = 1;
    while (points.at(k).sample < sample)
        ++k;
    return gainOnSegment(points.at(k - 1), points.at(k), sample);
}

void TcgCurve::removePointsBetween(int first, int last)
{
    // Runs backwards because a removal shifts later points down. The size test is there as
    // removePoint may take point 0 along with the point asked for.
    for (int i = points.size() - 1; i >= 1; --i)
        if (i < points.size() && points.at(i).sample >= first && points.at(i).sample <= last)
            removePoint(i);
}

// Gives the curve as it acts on samples 0 to sampleCount - 1: it is limited to the gain range,
// held flat up to the first reachable sample, and then ended on the last sample. An empty curve
// gives an empty profile.
QList<Curve::Point> TcgCurve::effectiveProfile(int sampleCount)
{
    zor::param::Transaction guard;
    if (points.isEmpty())
        return {};
    data()->gainRange(unsigned(std::max(focalLaw(), 0)), &d->minGain, &d->maxGain);
    const double lo = d->minGain;
    const double hi = d->maxGain;
    const int b = sampleCount;

    // The points limited to the gain range, with the corners where a segment crosses its ends.
    QList<Point> l;
    l.append(Point{points.at(0).path, points.at(0).sample, clamped(points.at(0).amplitude, lo, hi)});
    for (int i = 1; i < points.size(); ++i) {
        const Point& a = points.at(i - 1);
        const Point& c = points.at(i);
        const double y1 = a.amplitude;
        const double y2 = c.amplitude;
        // Both limits are crossed, and the corners go in the order of travel: from -5 to 25 with
        // limits 0 and 20, they lie at 1/6 and 5/6 of the segment.
        if (y1 < lo && y2 > hi) {
            l.append(pointAtGain(a, c, lo));
            l.append(pointAtGain(a, c, hi));
        } else if (y2 < lo && y1 > hi) {
            l.append(pointAtGain(a, c, hi));
            l.append(pointAtGain(a, c, lo));
        } else if (std::min(y1, y2) < lo && lo < std::max(y1, y2)) {
            l.append(pointAtGain(a, c, lo));
        } else if (std::min(y1, y2) < hi && hi < std::max(y1, y2)) {
            l.append(pointAtGain(a, c, hi));
        }
        if (lo <= y2 && y2 <= hi)
            l.append(c);
    }
    // Keeps the end of a curve that finishes outside the range. If the last point is already in,
    // the loop below removes the repeat.
    l.append(Point{points.last().path, points.last().sample, clamped(points.last().amplitude, lo, hi)});
    for (int i = l.size() - 1; i >= 1; --i)
        if (l.at(i).sample == l.at(i - 1).sample)
            l.removeAt(i);
    while (l.size() > 16)
        l.removeLast();

    const int count = l.size();
    int q = 0;
    while (q < count && l.at(q).sample < 0)
        ++q;
    const int first = d->tcgData ? d->tcgData->firstReachableSample() : 0;
    QList<Point> r;
    if (q == count) {
        r.append(Point{data()->pathAtSample(0), 0, l.last().amplitude});
    } else if (q == 0 && l.at(0).sample >= first) {
        r.append(Point{data()->pathAtSample(0), 0, l.at(0).amplitude});
    } else {
        // The gain at the first reachable sample holds back to sample 0. With first = 10 and a
        // line from (0, 0) to (40, 20) it is 5, which gives (0, 5) and (10, 5) ahead of (40, 20).
        double g = l.at(q).amplitude;
        if (first < l.at(q).sample && q > 0)
            g = gainOnSegment(l.at(q - 1), l.at(q), first);
        while (q < count && l.at(q).sample < first) {
            if (q + 1 < count)
                g = gainOnSegment(l.at(q), l.at(q + 1), first);
            ++q;
        }
        r.append(Point{data()->pathAtSample(0), 0, g});
        if (!(q < count && l.at(q).amplitude == g))
            r.append(Point{data()->pathAtSample(first), first, g});
    }
    for (; q < count && l.at(q).sample < b; ++q)
        if (l.at(q).sample > 0)
            r.append(l.at(q));
    // The end lies on the segment that crosses the last sample: on the line from (0, 0) to (40,
    // 20) with b = 30, sample 29 gets 20 * 29 / 40 = 14.5. Beyond the last point, the last gain
    // holds.
    if (r.last().sample != b - 1) {
        double e = r.last().amplitude;
        if (q == 0)
            e = l.at(0).amplitude;
        else if (q < count)
            e = gainOnSegment(l.at(q - 1), l.at(q), b - 1);
        else if (count >= 2)
            e = r.last().amplitude;
        else
            e = l.at(0).amplitude;
        // Ascending samples: a profile already past b - 1 gets no end point.
        if (r.last().sample < b - 1)
            r.append(Point{data()->pathAtSample(b - 1), b - 1, e});
    }
    return r;
}
