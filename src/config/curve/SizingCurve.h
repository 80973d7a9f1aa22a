#pragma once

#include "config/curve/Curve.h"

#include <QVector>

#include <memory>

namespace zor {
class SizingCurveData;
}

// A curve of echo amplitude against sound path (DAC and DGS): the main curve at every sample, up to three sub-level
// curves at a tolerance of it, and the 12 dB gain splits that keep a falling curve readable.
class SizingCurve : public Curve
{
public:
    static constexpr int sampleCapacity = 8192;
    static constexpr int maxLevels = 3;
    // The amplitude factor of one 12 dB split.
    static constexpr double splitStep = 3.9810717055349722;

    SizingCurve(int focalLaw, const QSharedPointer<zor::CurveData>& data, zor::config::CurveListNotifier* notifier);
    ~SizingCurve() override;

    int addPoint(double path, int sample, double amplitude) override = 0;
    void removePoint(int index) override;
    void clearPoints() override;
    void setPoints(const QList<Point>& points) override;
    void rebuild() override;
    void computeSplits() override;
    const QList<int>& splits() const override;
    virtual void computeSubCurve(int level) = 0;

    int subLevelCount() const;
    // Empties the levels that fall out of use and recomputes those below the count.
    void setSubLevelCount(int count);
    double tolerance(int level) const;
    QList<double> tolerances() const;
    void computeSubCurves();

    // Samples outside 0..8191 read -1 and are not written.
    double sampleValue(int sample) const;
    void setSampleValue(double value, int sample);
    QVector<double> sampledCurve() const;
    double subCurveValue(int level, int sample) const;
    void setSubCurveValue(double value, int level, int sample);
    QVector<double>& subCurveSamples(int level);
    QList<Curve::Point>& subCurvePoints(int level);

    double splitFactor(int sample) const;
    void applyGain(double dB);
    void resampleMainCurve();

    // The steps of the resampling, for the curve kinds that compute their points.
    void resetSamples();
    // Fits the main curve through the points: straight segments when linear or with two points, else parabolas in
    // the logarithm of the amplitude blended between consecutive triples.
    void fitBlendedParabolas(bool linear);
    // The same fit through other points into other samples (the sub-curves that have points of their own).
    void fitBlendedParabolas(const QList<Point>& fitted, bool linear, QVector<double>& out) const;

protected:
    QVector<double>& mainSamples();
    // A sub-level at its tolerance in percent of the main curve, point by point and sample by sample.
    void computeRatioSubCurve(int level);
    const QSharedPointer<zor::SizingCurveData>& sizingData() const;
    // Samples below this are written: the A-scan's sample count within the capacity.
    int writableSamples() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
    QVector<QList<Curve::Point>> m_subPoints;
};
