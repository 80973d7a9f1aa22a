#pragma once

#include <QList>
#include <QSharedPointer>

namespace zor {
class CurveData;
namespace config {
class CurveListNotifier;
}
} // namespace zor

// The calibration curve of one focal law: points ordered by sample, at most one per sample.
class Curve
{
public:
    struct Point
    {
        double path = 0.0;
        int sample = 0;
        double amplitude = 0.0;
    };

    // Points the base insertion keeps.
    static constexpr int maxPoints = 44;

    Curve(int focalLaw, const QSharedPointer<zor::CurveData>& data, zor::config::CurveListNotifier* notifier);
    virtual ~Curve();
    Curve(const Curve&) = delete;
    Curve& operator=(const Curve&) = delete;

    virtual int addPoint(double path, int sample, double amplitude);
    virtual int addPointUnclamped(double path, int sample, double amplitude);
    virtual void stepPointValue(int index, int steps);
    virtual void stepPointSample(int index, int delta);
    virtual void removePoint(int index);
    virtual void clearPoints();
    // The part of the curve inside samples 0 .. limit - 1, with interpolated end points.
    virtual QList<Point> pointsBelow(int limit) const;
    virtual void setPoints(const QList<Point>& points);
    virtual void rebuild();
    virtual void computeSplits();
    virtual const QList<int>& splits() const;
    // Sorts, then adds every point again through addPoint, so that the curve kind's rules apply.
    virtual void reinsertPoints();
    // Stable: equal samples keep their order.
    virtual void sortPoints();

    int focalLaw() const { return m_focalLaw; }
    void setFocalLaw(int focalLaw) { m_focalLaw = focalLaw; }
    const QSharedPointer<zor::CurveData>& data() const { return m_data; }
    zor::config::CurveListNotifier* notifier() const { return m_notifier; }

    // Sorted by sample, a point at the same sample replaced; -1 with an INFO line once the curve is full.
    int insertPoint(const Point& point);
    int indexForSample(int sample) const;
    void setPointAt(unsigned index, double path, int sample, double amplitude);
    void setPointAt(unsigned index, const Point& point);
    int addPointAtSample(int sample, double amplitude);

    static Point lerpPoint(const Point& a, const Point& b, double weight);
    static int lerp(int a, int b, double x);
    static double lerp(double a, double b, double x);

    // Rebuild this curve from the curves of the neighbouring focal laws; weight is the upper one's share.
    void interpolatePoint(const QSharedPointer<Curve>& lower, const QSharedPointer<Curve>& upper, double weight,
                          int index);
    void interpolatePoints(const QSharedPointer<Curve>& lower, const QSharedPointer<Curve>& upper, double weight);

    QList<Point> points;

private:
    int m_focalLaw;
    QSharedPointer<zor::CurveData> m_data;
    zor::config::CurveListNotifier* m_notifier;
};
