#pragma once

#include "config/curve/SizingCurve.h"

// The DAC curve a user builds from reference echoes: a new point within the capture zone of an existing one moves
// it instead of adding one.
class DacCurve : public SizingCurve
{
public:
    DacCurve(int focalLaw, const QSharedPointer<zor::CurveData>& data, zor::config::CurveListNotifier* notifier);
    ~DacCurve() override;

    int addPoint(double path, int sample, double amplitude) override;
    void computeSubCurve(int level) override;

    // The capture half-width in samples.
    int captureZone() const;
};
