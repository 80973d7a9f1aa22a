/*
 * Links a phased-array scan's geometry to a curve with one value per beam. On the way in,
 * fillZoneStripes turns a calibration zone into the bucket stripes used by the extractor at the
 * head of the pipeline, whose output then passes the absolute-value, gain and cumulator steps. On
 * the way out, calibrationPoints pairs each beam's geometry with what a derived class reports
 * through fillCalibrationPoint. The pixel maps and the envelope in mViewState are shared with the
 * drawing side, so the methods that reset or read them take the data-feed lock, and take it before
 * any Transaction.
 */
#include "views/class/calibration/HCalibrationCurveView.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/part/Part.h"
#include "config/scan/LScan.h"
#include "config/scan/ScanList.h"
#include "config/scan/ScanPA.h"
#include "datasource/cumulator/CumulatorStepCreatorT.h"
#include "datasource/cumulator/SingleCumulator.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "datasource/extractor/ExtractorStepCreatorT.h"
#include "datasource/extractor/SpaceEnvelopeZoneExtractor.h"
#include "datasource/transformer/AbsoluteSignalTransformer.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "datasource/transformer/TransformerStepCreatorT.h"
#include "param/Transaction.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/draw/H2dDrawer.h"
#include "views/process/CalibrationZones.h"
#include "views/process/ViewLookups.h"

using namespace zor;

namespace {

QList<datasource::StepCreator*> calibrationStepCreators()
{
    // Function-local statics outlive every view, so the raw pointers handed out stay valid and no
    // view may delete them. All views of this family share the same four creators.
    static datasource::ExtractorStepCreatorT<datasource::SpaceEnvelopeZoneExtractor,
                                             datasource::ExtractorType::SpaceEnvelopeZone>
        extractor;
    static datasource::TransformerStepCreatorT<datasource::AbsoluteSignalTransformer> absolute;
    static datasource::TransformerStepCreatorT<datasource::SoftGainTransformer> gain;
    static datasource::CumulatorStepCreatorT<datasource::SingleCumulator, datasource::CumulatorType::Single> single;
    // The list order is the processing order: extract the zone, take absolute values, apply the
    // gain, then cumulate.
    return {&extractor, &absolute, &gain, &single};
}

// Keeps the order of the exit points, so the index of a line is its beam number. The y coordinate
// is dropped: zones are worked out in the x-z plane.
QVector<view::BeamLine> calibrationBeamLines(const QVector<config::Scan::InterExitPoint>& exits)
{
    QVector<view::BeamLine> lines;
    lines.reserve(exits.size());
    for (const config::Scan::InterExitPoint& exit : exits)
        lines.append(
            {QPointF(exit.startPoint.x(), exit.startPoint.z()), QPointF(exit.stopPoint.x(), exit.stopPoint.z())});
    return lines;
}

} // namespace

HCalibrationCurveView::HCalibrationCurveView(int viewType, const QString& fileKey, const QString& scanKey,
                                             const cursor::Axis& horizontalAxis, const cursor::Axis& verticalAxis,
                                             const QString& masterCursorName)
    : HView(viewType, fileKey, scanKey, false, true, horizontalAxis, verticalAxis, masterCursorName,
            calibrationStepCreators())
{
    mViewState.envelopeShown = true;
}

HCalibrationCurveView::~HCalibrationCurveView()
{
    // The feed is cut first, so that no frame is drawn from the record released below. The raw
    // pointer in the view state is cleared before its owner frees the object and so never dangles.
    disconnectDataFeed();
    mViewState.extendedProperties = nullptr;
    mExtendedProperties.reset();
}

void HCalibrationCurveView::createExtendedProperties()
{
    mExtendedProperties = std::make_unique<ExtendedProperties>();
    mViewState.extendedProperties = mExtendedProperties.get();
}

void HCalibrationCurveView::resize(int width, int height, QWidget* widget)
{
    // Held over both steps, so that no frame is drawn between the new layout and its mirror
    // setting.
    DatafeedMutexLocker locker(this);
    HView::resize(width, height, widget);
    if (mViewState.drawer)
        mViewState.drawer->h2dSetMirror(!columnsMirroredByMap() && isHorizontalAxisMirrored(), false);
}

void HCalibrationCurveView::clearBuffers()
{
    DatafeedMutexLocker locker(this);
    // Amplitudes 0 to 32752 are used directly as indices, hence 32753 entries. QVector::fill with
    // a size also resizes, so a changed beam count is taken up here.
    mViewState.pixelMap.fill(0, 32753);
    mViewState.indexMap.fill(0, lineLength());
}

void HCalibrationCurveView::masterCursorMoved()
{
    DatafeedMutexLocker locker(this);
    mViewState.envelopeMax.fill(0, lineLength());
    mViewState.envelopeMin = QVector<short>();
}

void HCalibrationCurveView::dataSizeChangedCalibration()
{
    // For any other resolution mDataSize keeps its value. With 64 beams of 16-bit data it becomes
    // 128 bytes.
    if (isSixteenBits())
        mDataSize = 2 * lineLength();
}

config::ScanPA* HCalibrationCurveView::phasedArrayScan() const
{
    // The pointer form of the cast gives null for another scan type, where the reference form in
    // fillZoneStripes throws std::bad_cast.
    return dynamic_cast<config::ScanPA*>(&view::viewScan(mDataDims));
}

int HCalibrationCurveView::beamAxisUnit(const cursor::Axis& axis) const
{
    if (axis.type() == enums::Axis::FOCAL_LAW && mDataDims.scanType == enums::Scan::Type::SECTORIAL)
        return 40;
    return axisUnit(axis);
}

QList<config::AngularCalibrationCurve::Point> HCalibrationCurveView::calibrationPoints()
{
    // Keeps the envelope still while fillCalibrationPoint reads it for beam after beam.
    DatafeedMutexLocker locker(this);
    QList<config::AngularCalibrationCurve::Point> points;
    param::Transaction guard;
    config::Scan& scan = view::viewScan(mDataDims);
    const int type = int(scan.type.get().value());
    const auto buckets = double(scan.bucketsPerBeam.get().value());
    const QVector<config::Scan::InterExitPoint> exits = scan.interExitPointList.get();
    double linearAngle = 0.0;
    if (type == enums::Scan::Type::LINEAR) {
        const auto* linear = dynamic_cast<const config::LScan*>(&scan);
        if (!linear)
            return points;
        linearAngle = linear->angle.get().value();
    } else if (type != enums::Scan::Type::SECTORIAL) {
        return points;
    }
    for (int i = 0; i < exits.size(); ++i) {
        const config::Scan::InterExitPoint& exit = exits.at(i);
        config::AngularCalibrationCurve::Point point;
        // The beams of a linear scan share the scan's one angle; in a sectorial scan each beam
        // brings its own.
        point.angle = type == enums::Scan::Type::LINEAR ? linearAngle : exit.angle;
        const math::Point3d& s = exit.startPoint;
        const math::Point3d& e = exit.stopPoint;
        // Half a bucket along the beam, to get from the line's ends to bucket centres. With x from
        // 0 to 100 and 50 buckets a bucket is 2 long, so the points lie at 1 and 99. With no
        // buckets the shift is 0 and the ends themselves are used.
        const double hx = buckets > 0.0 ? (e.x() - s.x()) / buckets * 0.5 : 0.0;
        const double hz = buckets > 0.0 ? (e.z() - s.z()) / buckets * 0.5 : 0.0;
        point.startPath = math::Point3d(s.x() + hx, s.y(), s.z() + hz);
        point.stopPath = math::Point3d(e.x() - hx, e.y(), e.z() - hz);
        fillCalibrationPoint(point, i);
        points.append(point);
    }
    return points;
}

void HCalibrationCurveView::fillZoneStripes(const param::Transaction&, datasource::ExtractorSettings& settings,
                                            int referenceType, double zoneStart, double zoneRange, unsigned firstBeam,
                                            unsigned lastBeam, int zoneKind)
{
    // A Transaction of its own, nested in the caller's: the one passed in is not used.
    param::Transaction guard;
    config::Scan& scan = view::viewScan(mDataDims);
    // Throws std::bad_cast for a scan that is not phased-array, so callers check with
    // phasedArrayScan first.
    auto& pa = dynamic_cast<config::ScanPA&>(scan);
    view::CalibrationZone zone;
    zone.referenceType = referenceType;
    zone.start = zoneStart;
    zone.range = zoneRange;
    zone.firstBeam = firstBeam;
    zone.lastBeam = lastBeam;
    zone.kind = zoneKind;
    zone.startPath = pa.startPath.get().value();
    zone.onPipe = pa.isCircumferentialOnPipe();
    zone.partRadius = view::viewFile(mDataDims).config().part().radius.get().value();
    const auto buckets = quint32(pa.bucketsPerBeam.get().value());
    settings.stripes = view::calibrationZoneStripes(calibrationBeamLines(pa.interExitPointList.get()), buckets, zone);
}
