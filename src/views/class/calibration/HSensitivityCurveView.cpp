/*
 * Adapts the TCG calibration curve to the sensitivity zone by overriding where the tolerance, the
 * zone and the watched settings come from; the base class does the subscribing, stripe filling and
 * drawing. The zone may cover part of the beams, and the amplitude axis ends at 100 %.
 */
#include "views/class/calibration/HSensitivityCurveView.h"

#include "config/scan/ScanPA.h"

using namespace zor;

HSensitivityCurveView::HSensitivityCurveView(const QString& fileKey, const QString& scanKey,
                                             const QString& masterCursorName)
    : HTcgCalibCurveView(43, fileKey, scanKey, masterCursorName)
{}

double HSensitivityCurveView::tolerancePercent(config::ScanPA& scan) const
{
    return scan.sensitivityAmplitudeTolerance.get().value();
}

HTcgCalibCurveView::ZoneSettings HSensitivityCurveView::zoneSettings(config::ScanPA& scan) const
{
    ZoneSettings zone;
    zone.kind = scan.sensitivityZoneMin.isTcgWizardZone() ? 1 : 0;
    const auto first = unsigned(scan.sensitivityZoneBeamStart.get().value());
    zone.firstBeam = first;
    // The last beam is included: a start of 10 and a range of 5 give beams 10 to 14.
    zone.lastBeam = first + unsigned(scan.sensitivityZoneBeamRange.get().value()) - 1;
    zone.range = scan.sensitivityZoneRange.get().value();
    zone.start = scan.sensitivityZoneStart.get().value();
    zone.referenceType = int(scan.sensitivityReferenceType.get().value());
    return zone;
}

QList<param::Param*> HSensitivityCurveView::watchedSettings(config::ScanPA& scan) const
{
    return {&scan.refAmplitude,         &scan.sensitivityAmplitudeTolerance, &scan.sensitivityZoneStart,
            &scan.sensitivityZoneRange, &scan.sensitivityZoneBeamStart,      &scan.sensitivityZoneBeamRange};
}

void HSensitivityCurveView::adjustAmplitudeRange()
{
    // Runs after the base class has updated the view in updateParamSysCritical, so this range
    // replaces the one set there.
    mViewState.amplitudeMin = 0;
    mViewState.amplitudeMax = 16376;
}
