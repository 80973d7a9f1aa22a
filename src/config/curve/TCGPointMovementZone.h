#pragma once

#include <QPointF>

#include <utility>

// Where one TCG point may lie, given its neighbours: x is the sample, y the gain in dB. The gain may change by at
// most slope per sample towards a neighbour, the sample keeps minSpacing from the neighbours, and both stay inside
// the ranges given. Crossed ranges are answered as they are; callers test isEmpty first.
class TCGPointMovementZone
{
public:
    // std::runtime_error for a slope of 0 or below (not for NaN).
    TCGPointMovementZone(double slope, double minSpacing, const int sampleRange[2], const double gainRange[2]);

    void setPrevious(const QPointF& previous);
    void setNext(const QPointF& next);

    std::pair<double, double> gainRangeAt(double x) const;
    std::pair<int, int> sampleRange() const;
    std::pair<int, int> sampleRangeForGain(double y) const;
    bool contains(const QPointF& p) const;
    // Outside the zone, the point jumps to the nearer end of each range, sample first.
    void clampPoint(QPointF& p) const;
    void stepGain(QPointF& p, const double& delta) const;
    void moveSample(QPointF& p, const int& delta) const;
    // Whether the previous neighbour and next can still be joined within the slope.
    bool neighboursCompatible(const QPointF& next) const;
    bool isEmpty() const;

private:
    QPointF m_previous;
    QPointF m_next;
    double m_slope;
    double m_minSpacing;
    int m_sampleLow;
    int m_sampleHigh;
    double m_gainLow;
    double m_gainHigh;
    bool m_hasPrevious = false;
    bool m_hasNext = false;
};
