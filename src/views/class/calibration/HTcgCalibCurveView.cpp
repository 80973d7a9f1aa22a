/*
 * Draws the TCG calibration curve and serves as the base for curves with another zone or
 * tolerance. Parameter changes arrive through the updateParamSys methods, which convert
 * percentages into data units for the drawing record or request a new layout.
 * fillExtractorSettings asks the virtual zoneSettings for the zone and passes it on as stripes,
 * and the add...Callback methods build the list of drawing steps. Derived classes change the
 * outcome through zoneSettings, tolerancePercent, watchedSettings and showsThreshold.
 */
#include "views/class/calibration/HTcgCalibCurveView.h"

#include "config/scan/ScanPA.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "param/Breaker.h"
#include "param/Transaction.h"
#include "param/ValueChangedBreaker.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/draw/AScanTraces.h"
#include "views/draw/OverlayLines.h"
#include "views/process/AxisLimits.h"
#include "views/process/IndexMaps.h"
#include "views/process/PixelScales.h"
#include "views/process/ViewLookups.h"

#include <typeinfo>

using namespace zor;

namespace {

// A percentage of full screen height in 16-bit data units: 16376 is 100 %.
int tcgDataUnits(double percent)
{
    // One percent is 163.76 units, rounded to the nearest whole: 80 % gives 13101 and 200 % gives
    // 32752, the highest amplitude the pixel map holds.
    return qRound(percent * 32752 * 0.005);
}

} // namespace

HTcgCalibCurveView::HTcgCalibCurveView(const QString& fileKey, const QString& scanKey, const QString& masterCursorName)
    : HTcgCalibCurveView(44, fileKey, scanKey, masterCursorName)
{}

HTcgCalibCurveView::HTcgCalibCurveView(int viewType, const QString& fileKey, const QString& scanKey,
                                       const QString& masterCursorName)
    : HCalibrationCurveView(viewType, fileKey, scanKey, cursor::Axis(enums::Axis::FOCAL_LAW),
                            cursor::Axis(enums::Axis::AMPLITUDE), masterCursorName)
{
    // The record must exist before updateParamSysMeasure runs, which dereferences it without a
    // check.
    createExtendedProperties();
    MDataSizeChanged = static_cast<DataSizeChanged>(&HTcgCalibCurveView::dataSizeChangedCalibration);
}

HTcgCalibCurveView::~HTcgCalibCurveView()
{
    // Done here as well as in the base destructor, because this class's overrides are gone once
    // this body has ended.
    disconnectDataFeed();
}

double HTcgCalibCurveView::tolerancePercent(config::ScanPA& scan) const
{
    return scan.tcg.refTolerance.get().value();
}

HTcgCalibCurveView::ZoneSettings HTcgCalibCurveView::zoneSettings(config::ScanPA& scan) const
{
    ZoneSettings zone;
    zone.kind = scan.tcgWizardZoneMin.isTcgWizardZone() ? 1 : 0;
    zone.firstBeam = 0;
    // Beam numbers count from 0 and the last one is included: 64 beams give 0 to 63.
    zone.lastBeam = unsigned(scan.beamQty.get().value()) - 1;
    zone.range = scan.tcgWizardZoneRange.get().value();
    zone.start = scan.tcgWizardZoneStart.get().value();
    zone.referenceType = int(scan.tcg.reflectorType.get().value());
    return zone;
}

QList<param::Param*> HTcgCalibCurveView::watchedSettings(config::ScanPA& scan) const
{
    return {&scan.refAmplitude, &scan.tcg.refTolerance, &scan.tcg.reflectorAcceptanceThreshold,
            &scan.tcgWizardZoneStart, &scan.tcgWizardZoneRange};
}

void HTcgCalibCurveView::subscribeToParamSys()
{
    HView::subscribeToParamSys();
    try {
        param::Transaction guard;
        config::Scan& scan = view::viewScan(mDataDims);
        // Scan types beyond LINEAR get no extra dependencies; the subscriptions made by HView stay
        // in place.
        if (int(scan.type.get().value()) > enums::Scan::Type::LINEAR)
            return;
        auto* pa = dynamic_cast<config::ScanPA*>(&scan);
        if (!pa)
            return;
        const QList<param::Param*> watched = watchedSettings(*pa);
        // Both breakers depend on the same settings, so a change of level or zone concerns the
        // held maximum as well as the measures.
        for (param::Param* setting : watched)
            mMeasureBreaker->addDependency(setting);
        for (param::Param* setting : watched)
            mMasterCursorBreaker->addDependency(setting);
    } catch (const Exception& e) {
        // Logged and not passed on, so a failure here leaves the view with the subscriptions made
        // so far.
        HLogger::error(
            QStringLiteral("Failed in %1::subscribeToParamSys  : %2").arg(QLatin1String(className()), e.message()));
    }
}

void HTcgCalibCurveView::updateParamSysCritical()
{
    DatafeedMutexLocker locker(this);
    HView::updateParamSysCritical();
    // Must follow the HView update, so that an override has the last word on the amplitude range.
    adjustAmplitudeRange();
    // Set before the notification: the rendering thread holds its input while a resize is pending,
    // so nothing is drawn with the old layout and the new range.
    mResizePending = true;
    notifyFrame(0);
}

void HTcgCalibCurveView::updateParamSysMeasure()
{
    DatafeedMutexLocker locker(this);
    HView::updateParamSysMeasure();
    try {
        param::Transaction guard;
        config::Scan& scan = view::viewScan(mDataDims);
        if (int(scan.type.get().value()) > enums::Scan::Type::LINEAR)
            return;
        auto& pa = dynamic_cast<config::ScanPA&>(scan);
        ExtendedProperties& record = *mExtendedProperties;
        record.referenceLevel = tcgDataUnits(pa.refAmplitude.get().value());
        // The tolerance is a width on the same scale as the reference level: 5 % becomes 819
        // units.
        record.toleranceLevels = tcgDataUnits(tolerancePercent(pa));
        // Without a threshold the field is left as it was; addLineCallback then picks the drawing
        // step for the tolerance lines instead.
        if (showsThreshold())
            record.referenceAmplitude = float(tcgDataUnits(pa.tcg.reflectorAcceptanceThreshold.get().value()));
    } catch (const std::bad_cast&) {
    } catch (const Exception& e) {
        HLogger::error(
            QStringLiteral("Failed in %1::updateParamSysMeasure  : %2").arg(QLatin1String(className()), e.message()));
    }
}

void HTcgCalibCurveView::computeIndexScale()
{
    CalculateRatioCurveView(mDataDims, mViewState);
}

void HTcgCalibCurveView::clearBuffers()
{
    DatafeedMutexLocker locker(this);
    HCalibrationCurveView::clearBuffers();
    // Has to come after the base call, whose zero fill sizes the index map and would wipe the
    // computed columns.
    indexMapCurve(&mDataDims, &mViewState);
}

void HTcgCalibCurveView::beamLimits(float& start, float& end) const
{
    FindBeamLimits(mDataDims, const_cast<ViewState&>(mViewState), start, end);
}

void HTcgCalibCurveView::amplitudeLimits(float& start, float& end) const
{
    FindVLimitsForCurveView(mDataDims, const_cast<ViewState&>(mViewState), start, end);
}

void HTcgCalibCurveView::horizontalLimits(float& start, float& end) const
{
    // Orientations 0 and 1 put the beams on the horizontal axis, 2 and 3 the amplitude;
    // verticalLimits is the exact counterpart. For any other value start and end stay as the
    // caller set them, so they should be initialised.
    if (mViewState.orientation == 0 || mViewState.orientation == 1)
        beamLimits(start, end);
    else if (mViewState.orientation == 2 || mViewState.orientation == 3)
        amplitudeLimits(start, end);
}

void HTcgCalibCurveView::verticalLimits(float& start, float& end) const
{
    if (mViewState.orientation == 0 || mViewState.orientation == 1)
        amplitudeLimits(start, end);
    else if (mViewState.orientation == 2 || mViewState.orientation == 3)
        beamLimits(start, end);
}

void HTcgCalibCurveView::fillExtractorSettings(const param::Transaction& transaction,
                                               datasource::ExtractorSettings& settings)
{
    HView::fillExtractorSettings(transaction, settings);
    // Cleared before the scan is checked, so the early return below leaves no stripes from an
    // earlier zone.
    settings.stripes.clear();
    ZoneSettings zone;
    {
        // Covers just the reading of the zone, which is copied out by value; fillZoneStripes opens
        // its own Transaction.
        param::Transaction guard;
        config::ScanPA* pa = phasedArrayScan();
        if (!pa) {
            HLogger::error(QStringLiteral("Failed in %1::fillExtractorSettings  : the scan is not a phased-array scan")
                               .arg(QLatin1String(className())));
            return;
        }
        zone = zoneSettings(*pa);
    }
    fillZoneStripes(transaction, settings, zone.referenceType, zone.start, zone.range, zone.firstBeam, zone.lastBeam,
                    zone.kind);
}

void HTcgCalibCurveView::fillCalibrationPoint(config::AngularCalibrationCurve::Point& point, int beam)
{
    point.offset = 0;
    // A beam outside the envelope, for instance before it has been sized, reports 0. The casts
    // keep the 16-bit pattern of the stored value.
    point.amplitude = beam >= 0 && beam < mViewState.envelopeMax.size()
                          ? qint16(quint16(mViewState.envelopeMax.at(beam)))
                          : qint16(0);
}

void HTcgCalibCurveView::addClearCallback()
{
    drawCallbacks.append(&clearDrawerCallback);
}

void HTcgCalibCurveView::addLineCallback()
{
    // The pen comes before the segments that are drawn with it, and is set even when no curves
    // follow.
    drawCallbacks.append(&setCurvePenCallback);
    if (!drawsCurves())
        return;
    drawCallbacks.append(&drawCurveSegments);
    drawCallbacks.append(showsThreshold() ? &drawTcgLevelLines : &drawToleranceLines);
}

void HTcgCalibCurveView::addOverlayCallback()
{
    // The held maximum is drawn like the values; without curves nothing draws it.
    mViewState.traceCallback = drawsCurves() ? &drawCurveSegments : nullptr;
    // Appended in both cases; whether an envelope appears depends on the trace callback chosen
    // above.
    drawCallbacks.append(&drawEnvelopeCallback);
}
