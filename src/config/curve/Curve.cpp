#include "config/curve/Curve.h"

#include "config/curve/CurveData.h"
#include "math/NumericUtilities.h"
#include "ptwutils/lib/HLogger.h"

#include <algorithm>
#include <cmath>

namespace {

bool hasPoints(const QSharedPointer<Curve>& curve)
{
    return curve && !curve->points.isEmpty();
}

} // namespace

Curve::Curve(int focalLaw, const QSharedPointer<zor::CurveData>& data, zor::config::CurveListNotifier* notifier)
    : m_focalLaw(focalLaw)
    , m_data(data)
    , m_notifier(notifier)
{}

Curve::~Curve() = default;

int Curve::addPoint(double path, int sample, double amplitude)
{
    return insertPoint(Point{path, sample, amplitude});
}

int Curve::addPointUnclamped(double /*path*/, int /*sample*/, double /*amplitude*/)
{
    return 0;
}

void Curve::stepPointValue(int /*index*/, int /*steps*/) {}

void Curve::stepPointSample(int /*index*/, int /*delta*/) {}

void Curve::removePoint(int index)
{
    if (index >= 0 && index < points.size())
        points.removeAt(index);
}

void Curve::clearPoints()
{
    points.clear();
}

QList<Curve::Point> Curve::pointsBelow(int limit) const
{
    QList<Point> clipped;
    bool pending = false;
    Point lastNegative;
    for (int i = 0; i < points.size(); ++i) {
        const Point& point = points.at(i);
        if (point.sample < 0) {
            lastNegative = point;
            pending = true;
            continue;
        }
        if (pending) {
            pending = false;
            if (point.sample > 0) {
                const double weight =
                    (0.0 - double(lastNegative.sample)) / (double(point.sample) - double(lastNegative.sample));
                clipped.append(lerpPoint(lastNegative, point, weight));
            }
        }
        if (point.sample < limit) {
            clipped.append(point);
            continue;
        }
        if (i > 0) {
            const Point& before = points.at(i - 1);
            // Unordered points (setPointAt) may repeat a sample: no crossing to work out then.
            if (before.sample != limit && before.sample != point.sample) {
                const double weight =
                    (double(limit) - double(before.sample)) / (double(point.sample) - double(before.sample));
                clipped.append(lerpPoint(before, point, weight));
            }
        }
        break;
    }
    return clipped;
}

void Curve::setPoints(const QList<Point>& newPoints)
{
    points = newPoints;
}

// Empty in the base: only the kinds with derived data rebuild it.
void Curve::rebuild() {}

// Empty in the base: only sizing curves have splits.
void Curve::computeSplits() {}

const QList<int>& Curve::splits() const
{
    static const QList<int> none;
    return none;
}

void Curve::reinsertPoints()
{
    if (points.isEmpty())
        return;
    sortPoints();
    const QList<Point> copy = points;
    points.clear();
    for (const Point& point : copy)
        addPoint(point.path, point.sample, point.amplitude);
}

void Curve::sortPoints()
{
    QList<Point> sorted;
    sorted.reserve(points.size());
    for (const Point& point : qAsConst(points)) {
        const auto at = std::upper_bound(sorted.begin(), sorted.end(), point.sample,
                                         [](int sample, const Point& p) { return sample < p.sample; });
        sorted.insert(at, point);
    }
    points = sorted;
}

int Curve::insertPoint(const Point& point)
{
    if (points.size() > maxPoints - 1) {
        HLogger::infof("thread:\"%s\" - No more points can be added to the curve", HLogger::threadName());
        return -1;
    }
    const int i = indexForSample(point.sample);
    if (i == points.size())
        points.append(point);
    else if (points.at(i).sample == point.sample)
        points[i] = point;
    else
        points.insert(i, point);
    return i;
}

int Curve::indexForSample(int sample) const
{
    int i = 0;
    while (i < points.size() && points.at(i).sample < sample)
        ++i;
    return i;
}

void Curve::setPointAt(unsigned index, double path, int sample, double amplitude)
{
    setPointAt(index, Point{path, sample, amplitude});
}

void Curve::setPointAt(unsigned index, const Point& point)
{
    if (index < unsigned(points.size()))
        points[int(index)] = point;
}

int Curve::addPointAtSample(int sample, double amplitude)
{
    return addPoint(m_data->pathAtSample(sample), sample, amplitude);
}

Curve::Point Curve::lerpPoint(const Point& a, const Point& b, double weight)
{
    return Point{lerp(a.path, b.path, weight), lerp(a.sample, b.sample, weight),
                 lerp(a.amplitude, b.amplitude, weight)};
}

int Curve::lerp(int a, int b, double x)
{
    return zor::math::truncatedInt(double(a) + (double(b) - double(a)) * x);
}

double Curve::lerp(double a, double b, double x)
{
    return a + (b - a) * x;
}

void Curve::interpolatePoint(const QSharedPointer<Curve>& lower, const QSharedPointer<Curve>& upper, double weight,
                             int index)
{
    const bool haveLower = hasPoints(lower);
    const bool haveUpper = hasPoints(upper);
    if (index < 0)
        return;
    if (haveLower && haveUpper && weight != 1.0) {
        const Point& a = lower->points.at(std::min(index, lower->points.size() - 1));
        const Point& b = upper->points.at(std::min(index, upper->points.size() - 1));
        setPointAt(unsigned(index), lerpPoint(a, b, weight));
    } else if (haveLower && index < lower->points.size()) {
        setPointAt(unsigned(index), lower->points.at(index));
    } else if (haveUpper && index < upper->points.size()) {
        setPointAt(unsigned(index), upper->points.at(index));
    }
    rebuild();
}

void Curve::interpolatePoints(const QSharedPointer<Curve>& lower, const QSharedPointer<Curve>& upper, double weight)
{
    if (!lower && !upper)
        return;
    QList<Point> blended;
    if (hasPoints(lower) && hasPoints(upper) && weight != 1.0) {
        const int nLower = lower->points.size();
        const int nUpper = upper->points.size();
        const int n = std::max(nLower, nUpper);
        blended.reserve(n);
        for (int i = 0; i < n; ++i)
            blended.append(lerpPoint(lower->points.at(std::min(i, nLower - 1)),
                                     upper->points.at(std::min(i, nUpper - 1)), weight));
    } else if (hasPoints(lower)) {
        blended = lower->points;
    } else if (hasPoints(upper)) {
        blended = upper->points;
    }
    points = blended;
    rebuild();
}
