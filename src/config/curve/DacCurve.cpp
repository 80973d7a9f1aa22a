/*
 * Edits a DAC curve point by point: addPoint moves a nearby point or inserts a new one, then
 * refits the main curve, recomputes the sub-curves and tells the list, in that order.
 */
#include "config/curve/DacCurve.h"

#include "config/curve/CurveListNotifier.h"
#include "config/curve/CurvePointSpacing.h"
#include "config/curve/SizingCurveData.h"
#include "ptwutils/lib/HLogger.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

DacCurve::DacCurve(int focalLaw, const QSharedPointer<zor::CurveData>& data, zor::config::CurveListNotifier* notifier)
    : SizingCurve(focalLaw, data, notifier)
{}

DacCurve::~DacCurve() = default;

int DacCurve::captureZone() const
{
    const QSharedPointer<zor::CurveData>& curveData = data();
    if (!curveData)
        return 0;
    // Negative settings are raised to 0 first, as they would wrap to huge unsigned numbers.
    return CurvePointSpacing::minimumSpacing(unsigned(std::max(curveData->subSampling(), 0)),
                                             unsigned(std::max(curveData->bucketsPerBeam(), 0)));
}

int DacCurve::addPoint(double path, int sample, double amplitude)
{
    const qint64 zone = captureZone();
    // The nearest point within the zone (the earlier on a tie), so that close points never get out of order.
    int index = -1;
    qint64 best = 0;
    for (int i = 0; i < points.size(); ++i) {
        // Taken in 64 bits, so that the difference of two extreme samples cannot overflow. With a
        // zone of 16 and points at 100 and 120, sample 110 moves the first, while 140 is 20 away
        // and gets inserted.
        const qint64 distance = std::llabs(qint64(points.at(i).sample) - qint64(sample));
        if (distance < zone && (index < 0 || distance < best)) {
            index = i;
            best = distance;
        }
    }
    if (index >= 0) {
        setPointAt(unsigned(index), path, sample, amplitude);
    } else {
        // A file holds what the base insertion reloads.
        if (points.size() >= maxPoints) {
            HLogger::infof("thread:\"%s\" - No more points can be added to the curve", HLogger::threadName());
            return -1;
        }
        index = indexForSample(sample);
        points.insert(index, Point{path, sample, amplitude});
    }
    resampleMainCurve();
    computeSubCurves();
    if (notifier())
        notifier()->pointAdded(focalLaw());
    return index;
}

void DacCurve::computeSubCurve(int level)
{
    computeRatioSubCurve(level);
}
