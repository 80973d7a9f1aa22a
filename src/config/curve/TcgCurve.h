#pragma once

#include "config/curve/Curve.h"

#include <memory>

class TCGPointMovementZone;

// The TCG curve of one focal law: gains in dB at samples. Point 0 is the start point, which carries point 1's gain
// (except in "Constant dB" mode). Every placement rounds the gain to 0.1 dB, keeps it in the focal law's gain
// range, keeps the points the minimum spacing apart and the gain within the hardware's slope.
class TcgCurve : public Curve
{
public:
    TcgCurve(int focalLaw, const QSharedPointer<zor::CurveData>& data, zor::config::CurveListNotifier* notifier);
    ~TcgCurve() override;

    // -1 when the point fits nowhere, or needs the hardware's slope and there is none.
    int addPoint(double path, int sample, double gain) override;
    int addPointUnclamped(double path, int sample, double gain) override;
    void stepPointValue(int index, int steps) override;
    void stepPointSample(int index, int delta) override;
    void removePoint(int index) override;
    void clearPoints() override;
    void rebuild() override;
    void reinsertPoints() override;
    // The gain profile a device can carry out over that many samples; the points stay as they are.
    virtual QList<Point> effectiveProfile(int sampleCount);

    int placePoint(double path, int sample, double gain, const double& minGain, const double& maxGain);
    void syncFirstPoint();
    bool firstPointsEqual() const;
    // For the cursor: one more point halfway to the stop path; -1 at 15 points or past the A-scan.
    int appendPoint();
    static double gainAtSample(const QList<Point>& points, const int& sample);
    void removePointsBetween(int first, int last);

    // A gain in whole tenths of dB, half away from zero.
    static double roundedGain(double gain);

private:
    // The zone of the point at index, in the gain range last fetched; null without the hardware's slope.
    std::unique_ptr<TCGPointMovementZone> zoneOf(int index) const;

    struct Private;
    std::unique_ptr<Private> d;
};
