/*
 * Turns the wedge-delay settings of a phased-array scan into extraction stripes, per-beam windows
 * and the reference lines of the drawing. updateLocalProperties writes zone, reference and
 * tolerance to the extended properties, first from the constructor and again after parameter
 * updates; fillExtractorSettings adds the beam windows. Orientations 0 and 1 put beams across and
 * the zone upright, higher ones swap them, and axes, units and limits follow that same split.
 * fillCalibrationPoint reads the envelope and held positions back as an amplitude and an offset
 * within the beam. updateLocalProperties, clearBuffers and masterCursorMoved change shared state
 * under the data-feed lock.
 */
#include "views/class/calibration/HWedgeDelayCurveView.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/part/Part.h"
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

using namespace zor;

namespace {

// Values compared with wedgeDelayReferenceType. The first selects the metal path as zone axis; any
// other type is shown in depth. The second is needed only to choose curved reference lines on a
// curved part.
constexpr int wedgeRadiusReference = 1;
constexpr int wedgeDepthSdhReference = 2;

} // namespace

HWedgeDelayCurveView::HWedgeDelayCurveView(const QString& fileKey, const QString& scanKey,
                                           const QString& masterCursorName)
    : HWedgeDelayCurveView(45, fileKey, scanKey, masterCursorName)
{}

HWedgeDelayCurveView::HWedgeDelayCurveView(int viewType, const QString& fileKey, const QString& scanKey,
                                           const QString& masterCursorName)
    : HCalibrationCurveView(viewType, fileKey, scanKey, cursor::Axis(enums::Axis::FOCAL_LAW),
                            cursor::Axis(enums::Axis::METAL_PATH), masterCursorName)
{
    // During construction this resolves to the version in this class, even when a derived view is
    // being built, so an override further down would not run here.
    createExtendedProperties();
    MDataSizeChanged = static_cast<DataSizeChanged>(&HWedgeDelayCurveView::dataSizeChangedCalibration);
}

HWedgeDelayCurveView::~HWedgeDelayCurveView()
{
    // Done here as well as in the bases' hands, because the beam windows of this class are
    // destroyed as soon as this body ends.
    disconnectDataFeed();
}

void HWedgeDelayCurveView::createExtendedProperties()
{
    HCalibrationCurveView::createExtendedProperties();
    updateLocalProperties();
}

// Needs mExtendedProperties to exist, since it is dereferenced without a test;
// createExtendedProperties therefore runs the base version first. A failure is logged and not
// passed on to the caller.
void HWedgeDelayCurveView::updateLocalProperties()
{
    DatafeedMutexLocker locker(this);
    try {
        param::Transaction guard;
        ExtendedProperties& record = *mExtendedProperties;
        config::Scan& scan = view::viewScan(mDataDims);
        record.beamWindowStart = mWindowStarts;
        record.beamWindowEnd = mWindowStops;
        auto* pa = dynamic_cast<config::ScanPA*>(&scan);
        // Scan types above LINEAR, and scans that are not phased-array, get the beam windows but
        // keep their earlier depth values.
        if (pa && int(scan.type.get().value()) <= enums::Scan::Type::LINEAR) {
            const int type = int(pa->wedgeDelayReferenceType.get().value());
            const double start = pa->wedgeDelayZoneStart.get().value();
            const double stop = start + pa->wedgeDelayZoneRange.get().value();
            // The zone goes to slots 0 and 1 for a radius reference and to slots 2 and 3
            // otherwise. A start of 10 with a range of 5 gives the pair 10 and 15.
            if (type == wedgeRadiusReference) {
                record.depthRanges[0] = start;
                record.depthRanges[1] = stop;
                record.depthRanges[2] = 0.0;
                record.depthRanges[3] = 0.0;
            } else {
                record.depthRanges[2] = start;
                record.depthRanges[3] = stop;
            }
            std::copy(std::begin(record.depthRanges), std::end(record.depthRanges),
                      std::begin(record.wedgeDelayLimits));
            const double reference = pa->wedgeDelayReference.get().value();
            const double tolerance = pa->wedgeDelayTolerance.get().value();
            // Order matters: the reference, then the lower and the upper edge of the band. A
            // reference of 20 with a tolerance of 2 gives 20, 18, 22.
            record.depthValues[0] = reference;
            record.depthValues[1] = reference - tolerance;
            record.depthValues[2] = reference + tolerance;
            // addLineCallback reads this selector later to choose between straight and curved
            // lines.
            record.depthRangeSelector = type;
            record.wedgeDelayMode = type;
            mDataDims.outerRadius = view::viewFile(mDataDims).config().part().radius.get().value();
        }
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Failed in HWedgeDelayCurveView::updateLocalProperties  : %1").arg(e.message()));
    }
    // Set after a failure too, because it stands outside the try block.
    mResizePending = true;
}

void HWedgeDelayCurveView::updateParamSysCritical()
{
    // Calls HView directly, so an override in HCalibrationCurveView would be bypassed. The
    // properties are refreshed after the base update, not before it.
    HView::updateParamSysCritical();
    updateLocalProperties();
}

void HWedgeDelayCurveView::updateParamSysMeasure()
{
    HView::updateParamSysMeasure();
    updateLocalProperties();
}

void HWedgeDelayCurveView::subscribeToParamSys()
{
    HView::subscribeToParamSys();
    try {
        param::Transaction guard;
        config::Scan& scan = view::viewScan(mDataDims);
        auto* pa = dynamic_cast<config::ScanPA*>(&scan);
        // Same condition as in updateLocalProperties: where no depth values are taken from the
        // scan, there is nothing to watch.
        if (!pa || int(scan.type.get().value()) > enums::Scan::Type::LINEAR)
            return;
        const QList<param::Param*> watched = {&pa->wedgeDelayReference,     &pa->wedgeDelayTolerance,
                                              &pa->wedgeDelayZoneStart,     &pa->wedgeDelayZoneRange,
                                              &pa->wedgeDelayZoneBeamStart, &pa->wedgeDelayZoneBeamRange};
        for (param::Param* setting : watched)
            mMeasureBreaker->addDependency(setting);
        for (param::Param* setting : watched)
            mMasterCursorBreaker->addDependency(setting);
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Failed in HWedgeDelayCurveView::subscribeToParamSys  : %1").arg(e.message()));
    }
}

cursor::Axis HWedgeDelayCurveView::zoneAxis() const
{
    // A scan that is not a phased-array scan has no zone: its axis stays the metal path.
    int type = wedgeRadiusReference;
    // A failed lookup ends the same way as a scan without a zone: the exception is dropped and the
    // preset type leads to the metal path.
    try {
        param::Transaction guard;
        if (auto* pa = dynamic_cast<config::ScanPA*>(&view::viewScan(mDataDims)))
            type = int(pa->wedgeDelayReferenceType.get().value());
    } catch (const Exception&) {
    }
    return type == wedgeRadiusReference ? cursor::Axis(enums::Axis::METAL_PATH) : cursor::Axis(enums::Axis::Z);
}

cursor::Axis HWedgeDelayCurveView::horizontalAxis() const
{
    return mViewState.orientation <= 1 ? cursor::Axis(enums::Axis::FOCAL_LAW) : zoneAxis();
}

cursor::Axis HWedgeDelayCurveView::verticalAxis() const
{
    return mViewState.orientation <= 1 ? zoneAxis() : cursor::Axis(enums::Axis::FOCAL_LAW);
}

// Focal laws get a unit of their own only in a sectorial scan; in other scans they fall through to
// the value type of the axis. Both zone axes share one unit, chosen by the unit system, so
// changing the reference type does not change it.
int HWedgeDelayCurveView::wedgeAxisUnit(const cursor::Axis& axis, bool) const
{
    const enums::Axis::E kind = axis.type();
    if (kind == enums::Axis::FOCAL_LAW && mDataDims.scanType == enums::Scan::Type::SECTORIAL)
        return 40;
    if (kind == enums::Axis::METAL_PATH || kind == enums::Axis::Z)
        return mUnitSystem == 1 ? 8 : 2;
    return axis.valueType();
}

int HWedgeDelayCurveView::horizontalUnit() const
{
    return wedgeAxisUnit(horizontalAxis(), false);
}

int HWedgeDelayCurveView::verticalUnit() const
{
    return wedgeAxisUnit(verticalAxis(), true);
}

void HWedgeDelayCurveView::zoneLimits(float& start, float& end) const
{
    // The limit getters are const while the helper takes a modifiable view state, hence the cast.
    // Treat the call as one that may write to mViewState.
    FindLimitsForWedgeDelayView(mDataDims, const_cast<ViewState&>(mViewState), start, end);
}

void HWedgeDelayCurveView::beamLimits(float& start, float& end) const
{
    FindBeamLimits(mDataDims, const_cast<ViewState&>(mViewState), start, end);
}

void HWedgeDelayCurveView::horizontalLimits(float& start, float& end) const
{
    if (mViewState.orientation <= 1)
        beamLimits(start, end);
    else
        zoneLimits(start, end);
}

void HWedgeDelayCurveView::verticalLimits(float& start, float& end) const
{
    if (mViewState.orientation <= 1)
        zoneLimits(start, end);
    else
        beamLimits(start, end);
}

void HWedgeDelayCurveView::computeIndexScale()
{
    CalculateRatioWedgeDelayView(mDataDims, mViewState);
}

// The beam index map is rebuilt last, after the base has cleared its buffers, and under the same
// lock, so a thread that takes the lock does not meet the state in between.
void HWedgeDelayCurveView::clearBuffers()
{
    DatafeedMutexLocker locker(this);
    HCalibrationCurveView::clearBuffers();
    indexMapBeams(&mDataDims, &mViewState);
}

void HWedgeDelayCurveView::masterCursorMoved()
{
    DatafeedMutexLocker locker(this);
    // Held positions restart at zero with one entry per element of the line, before the base
    // reacts to the move. fillCalibrationPoint still checks the length, as this list and
    // envelopeMax are sized separately.
    mViewState.heldPositions.fill(0, lineLength());
    HCalibrationCurveView::masterCursorMoved();
}

// Starts from HView's settings and replaces their stripes with those of the wedge-delay zone.
// Stripes and windows are emptied first, so a scan that is not phased-array returns with none
// instead of keeping those of the previous call.
void HWedgeDelayCurveView::fillExtractorSettings(const param::Transaction& transaction,
                                                 datasource::ExtractorSettings& settings)
{
    HView::fillExtractorSettings(transaction, settings);
    settings.stripes.clear();
    mWindowStarts.clear();
    mWindowStops.clear();
    int kind = 0;
    unsigned firstBeam = 0;
    unsigned range = 0;
    double zoneRange = 0.0;
    double zoneStart = 0.0;
    int type = 0;
    quint32 buckets = 0;
    {
        // The settings are copied inside this block so that they come from one transaction, which
        // ends before the stripes are built.
        param::Transaction guard;
        config::ScanPA* pa = phasedArrayScan();
        if (!pa) {
            HLogger::error(QStringLiteral("Failed in HWedgeDelayCurveView::fillExtractorSettings  : the scan is not a "
                                          "phased-array scan"));
            return;
        }
        kind = pa->wedgeDelayZoneMin.isTcgWizardZone() ? 1 : 0;
        firstBeam = unsigned(pa->wedgeDelayZoneBeamStart.get().value());
        range = unsigned(pa->wedgeDelayZoneBeamRange.get().value());
        zoneRange = pa->wedgeDelayZoneRange.get().value();
        zoneStart = pa->wedgeDelayZoneStart.get().value();
        type = int(pa->wedgeDelayReferenceType.get().value());
        buckets = quint32(pa->bucketsPerBeam.get().value());
    }
    // The last beam is inclusive, hence the minus one: first beam 3 with a range of 4 covers beams
    // 3 to 6.
    fillZoneStripes(transaction, settings, type, zoneStart, zoneRange, firstBeam, firstBeam + range - 1, kind);
    for (int i = 0; i < settings.stripes.size(); ++i) {
        const datasource::BucketStripe& stripe = settings.stripes.at(i);
        // Stripes count buckets across the whole frame, windows count them within one beam, so the
        // buckets of the preceding beams are taken off. With 512 buckets per beam, stripe 2 from
        // 1100 to 1200 has base 1024 and window 76 to 176. The product is formed in 64 bits to
        // keep it from overflowing.
        const qint64 base = qint64(i) * buckets;
        mWindowStarts.append(stripe.isEmpty() ? -1 : int(qint64(stripe.first()) - base));
        mWindowStops.append(stripe.isEmpty() ? -1 : int(qint64(stripe.last()) - base));
    }
    // The drawing reads the windows of the settings it draws with, not the ones of the last update.
    if (mExtendedProperties) {
        mExtendedProperties->beamWindowStart = mWindowStarts;
        mExtendedProperties->beamWindowEnd = mWindowStops;
    }
}

void HWedgeDelayCurveView::fillCalibrationPoint(config::AngularCalibrationCurve::Point& point, int beam)
{
    // A beam outside the envelope yields a zero point, so callers may ask for beams that have no
    // data.
    if (beam < 0 || beam >= mViewState.envelopeMax.size()) {
        point.amplitude = 0;
        point.offset = 0;
        return;
    }
    point.amplitude = mViewState.envelopeMax.at(beam);
    const qint64 held = beam < mViewState.heldPositions.size() ? mViewState.heldPositions.at(beam) : 0;
    // Held positions run on over the beams; taking off the start of the beam leaves the offset
    // inside it. With 100 samples per beam, position 342 of beam 3 becomes 42.
    point.offset = quint32(held - qint64(beam) * mDataDims.samplesPerBeam);
}

void HWedgeDelayCurveView::addEnvelopeCallback()
{
    if (mViewState.envelopeShown)
        drawCallbacks.append(&peakHoldCallback);
}

void HWedgeDelayCurveView::addClearCallback()
{
    drawCallbacks.append(&clearDrawerCallback);
}

void HWedgeDelayCurveView::addLineCallback()
{
    drawCallbacks.append(&setCurvePenCallback);
    // The pen is set in every case, but reference lines need orientation 0 or 1, sixteen-bit data
    // and the extended properties.
    if (!drawsCurves() || !mExtendedProperties)
        return;
    // Curves need both a curved part and selector 2; a radius reference on a curved part still
    // gets straight lines.
    const bool curved = mCurvedPA && mExtendedProperties->depthRangeSelector == wedgeDepthSdhReference;
    drawCallbacks.append(curved ? &drawPipeDepthCurves : &drawDepthLines);
}

void HWedgeDelayCurveView::addOverlayCallback()
{
    // Same condition as for the reference lines, so held positions are not drawn where those are
    // missing for orientation or data width.
    if (drawsCurves())
        drawCallbacks.append(&drawHeldPositionsCallback);
}
