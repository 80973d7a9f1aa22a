/*
 * Shows one beam of a scan as an amplitude trace, for the frame and beam that the master cursor
 * points at. The settings methods turn that cursor into a frame number and a beam index; incoming
 * slices then go through prepareSlicesForCursors, which sets the last sample and the sync shift.
 * The rendering thread works on mViewState directly, while convert gives other threads a private
 * state built from the tables that publishConversionTables copied under mConversionMutex. Code
 * that changes those tables therefore has to publish them afterwards. Where both are needed, the
 * data-feed lock is taken before a Transaction is opened, not inside one.
 */
#include "views/class/HAScan.h"

#include "config/Config.h"
#include "config/curve/Interpolator.h"
#include "config/file/File.h"
#include "config/part/Part.h"
#include "config/prefs/Prefs.h"
#include "config/scan/Scan.h"
#include "config/scan/TOFD.h"
#include "datasource/cumulator/CumulatorStepCreatorT.h"
#include "datasource/cumulator/SingleCumulator.h"
#include "datasource/extractor/BeamExtractor.h"
#include "datasource/extractor/ExtractorSettings.h"
#include "datasource/extractor/ExtractorStepCreatorT.h"
#include "datasource/reader/ReaderSettings.h"
#include "datasource/transformer/SoftGainTransformer.h"
#include "datasource/transformer/TransformerStepCreatorT.h"
#include "hcl/FrameData.h"
#include "hcl/ScanBlock.h"
#include "hreports/csv/DataCSVDoc.h"
#include "math/GeometryTypes.h"
#include "param/ChildNotFoundException.h"
#include "param/model/Prefs.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "storage/Storage.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Frame.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/class/DatafeedMutexLocker.h"
#include "views/class/ViewThread.h"
#include "views/draw/AScanTraces.h"
#include "views/draw/H2dDrawer.h"
#include "views/draw/OverlayLines.h"
#include "views/process/AxisLimits.h"
#include "views/process/CursorPosProcess.h"
#include "views/process/DataToPixel.h"
#include "views/process/IndexMaps.h"
#include "views/process/PixelScales.h"
#include "views/process/Roundings.h"
#include "views/process/ViewLookups.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLine>
#include <QPainter>
#include <QPen>
#include <QThread>

#include <cmath>
#include <mutex>
#include <cstdlib>

using namespace zor;

namespace {

// The list holds bare pointers to function-local statics, so the creators stay valid after the
// return and all views of this class share the same three objects. Extraction comes first, then
// the soft gain, then the cumulation.
QList<datasource::StepCreator*> aScanStepCreators()
{
    static datasource::ExtractorStepCreatorT<datasource::BeamExtractor, datasource::ExtractorType::Beam> extractor;
    static datasource::TransformerStepCreatorT<datasource::SoftGainTransformer> gain;
    static datasource::CumulatorStepCreatorT<datasource::SingleCumulator, datasource::CumulatorType::Single> single;
    return {&extractor, &gain, &single};
}

constexpr double aScanPi = 3.141592653589793;

// The first point of the master cursor, or null.
session::CursorPos* aScanMasterPoint(const ViewDataDims& dims)
{
    session::Cursor& master = view::viewMasterCursor(dims);
    // An empty cursor is reported by an exception, not by a null pointer, so callers use the
    // result unchecked. They catch ChildNotFoundException where a view without a master point is a
    // normal state, and keep a Transaction open while they use the point.
    if (master.pointQty.get().value() == 0)
        throw param::ChildNotFoundException(QStringLiteral("The master cursor has no point"));
    return master.point[0u];
}

// The scan's number in its configuration, which the frames' blocks carry.
int aScanIndex(config::Scan& scan)
{
    // A negative index becomes 0. Without the clamp, the cast to quint32 in getRefAScanData would
    // turn -1 into 4294967295.
    return std::max(scan[QStringLiteral("index")]->value().toInt(), 0);
}

// The curve cursor kinds of the cursor manager.
enum AScanCursorKind { TcgCurveKind = 12, DacCurveKind = 13, DgsCurveKind = 14, IftGateKind = 15 };

} // namespace

HAScan::HAScan(const QString& fileKey, const QString& scanId, const QString& masterCursorName)
    : HView(1, fileKey, scanId, true, true, cursor::Axis(enums::Axis::METAL_PATH), cursor::Axis(enums::Axis::AMPLITUDE),
            masterCursorName, aScanStepCreators())
{
    // fillTofdMarks looks the scan up through mDataDims and reads mFileKey and mScanId, so this
    // belongs in the constructor's body, after the HView base has been built.
    createAScanExtendedProperties();
    MDataSizeChanged = &HAScan::dataSizeChangedSingleBeam;
}

HAScan::~HAScan()
{
    // The feed is disconnected before anything is freed. mViewState holds only a raw pointer to
    // the properties, so it is cleared before the owner lets them go and is not left dangling.
    disconnectDataFeed();
    mViewState.extendedProperties = nullptr;
    mExtendedProperties.reset();
}

QList<cursor::AxisDescriptor> HAScan::linkableAxes() const
{
    // These are the master cursor's coordinates that choose what is shown: fillExtractorSettings
    // takes the focal law, fillReaderSettings the scan and index frames.
    QList<cursor::AxisDescriptor> axes;
    const QString master = masterCursorName();
    for (enums::Axis::E axis : {enums::Axis::FOCAL_LAW, enums::Axis::SCAN_ENCODER, enums::Axis::INDEX_ENCODER})
        axes.append(cursor::AxisDescriptor{false, axis, mFileKey, master, 0, 0});
    return axes;
}

cursor::Axis HAScan::horizontalAxis() const
{
    // With mDepthPath at 1 a metal path axis is presented as Z, and other axis types pass
    // unchanged. verticalAxis applies the same replacement, because the orientation decides which
    // of the two carries the path.
    const cursor::Axis axis = HView::horizontalAxis();
    return mDepthPath == 1 && axis.type() == enums::Axis::METAL_PATH ? cursor::Axis(enums::Axis::Z) : axis;
}

cursor::Axis HAScan::verticalAxis() const
{
    const cursor::Axis axis = HView::verticalAxis();
    return mDepthPath == 1 && axis.type() == enums::Axis::METAL_PATH ? cursor::Axis(enums::Axis::Z) : axis;
}

void HAScan::resize(int width, int height, QWidget* widget)
{
    DatafeedMutexLocker locker(this);
    HView::resize(width, height, widget);
    // The amplitude table already puts high amplitudes at the top: only the time axis of "Vertical Bottom" is
    // shown mirrored.
    if (mViewState.drawer)
        mViewState.drawer->h2dSetMirror(isHorizontalAxisMirrored(), mViewState.orientation == 3);
    // Published last and still under the lock, so other threads get the tables as the base resize
    // left them.
    publishConversionTables();
}

void HAScan::createExtendedProperties()
{
    createAScanExtendedProperties();
}

void HAScan::createAScanExtendedProperties()
{
    // The assignment frees any earlier properties, so the raw pointer in mViewState has to be
    // renewed straight after it. If filling the marks fails, the error is logged and the new
    // object stays in place, so the view still has properties to work with.
    mExtendedProperties = std::make_unique<ExtendedProperties>();
    mViewState.extendedProperties = mExtendedProperties.get();
    try {
        param::Transaction guard;
        fillTofdMarks();
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Error allocating extended properties in HAScan: %1").arg(e.message()));
    }
}

void HAScan::fillTofdMarks()
{
    // The caller must hold a Transaction and have created mExtendedProperties, which is
    // dereferenced here without a test.
    ExtendedProperties& ext = *mExtendedProperties;
    config::Scan& scan = view::viewScan(mDataDims);
    auto* tofd = dynamic_cast<config::TOFD*>(&scan);
    // Both the object's class and its type parameter must say TOFD before TOFD parameters are
    // read. For other scans overlaysShown turns false, which also keeps updateParamSysMeasure from
    // asking for a settings update.
    if (!tofd || int(scan.type.get().value()) != enums::Scan::Type::TOFD) {
        ext.overlaysShown = false;
        ext.markerPosition = 0.0;
        ext.secondMarkerPosition = 0.0;
        ext.zoneStart = 0.0;
        ext.zoneEnd = 0.0;
        ext.zoneHighHalf = true;
        return;
    }
    interpolation::Interpolator depth;
    depth.setTOFD(mFileKey, mScanId, false);
    ext.overlaysShown = true;
    // The interpolator is used backwards: it is given a depth and returns the place on the trace.
    // The two markers stand at depth zero and at the part's thickness.
    ext.markerPosition = depth.inverse(0.0);
    ext.secondMarkerPosition = depth.inverse(view::viewFile(mDataDims).config().part().thickness.get().value());
    // This line runs from startTime at 0 to stopTime at 1, so its inverse turns a time into a
    // fraction of the trace. With times 10 to 30, a position of 14 and a tolerance of 2, the zone
    // runs from (12 - 10) / 20 = 0.1 to (16 - 10) / 20 = 0.3.
    interpolation::Interpolator time;
    time.setLinear(math::Vector2d(0.0, tofd->startTime.get().value()),
                   math::Vector2d(1.0, tofd->stopTime.get().value()));
    const double position = tofd->lateralWavePosition.get().value();
    const double tolerance = tofd->lateralWaveIFTTolerance.get().value();
    if (tofd->activateStraightening.get().value() && tofd->showStraighteningIndicators.get().value()) {
        ext.zoneStart = time.inverse(position - tolerance);
        ext.zoneEnd = time.inverse(position + tolerance);
        ext.zoneHighHalf = int(tofd->lateralWaveIFTPeakPolarity.get().value()) == enums::LWPeakPolarity::POSITIVE;
        ext.zoneShown = true;
    } else {
        ext.zoneStart = 0.0;
        ext.zoneEnd = 0.0;
        ext.zoneHighHalf = true;
        ext.zoneShown = false;
    }
    if (tofd->lwRemovalActive.get().value() && tofd->lWRemovalIndicators.get().value()) {
        // Unlike the zone above, which is centred on its position, the band is given by its start
        // and its length. With times 10 to 30, a start of 15 and a range of 5 give 0.25 to 0.5.
        const double start = tofd->lwRemovalZoneStart.get().value();
        ext.bandStart = time.inverse(start);
        ext.bandEnd = time.inverse(start + tofd->lwRemovalZoneRange.get().value());
        ext.bandShown = true;
    } else {
        ext.bandStart = 0.0;
        ext.bandEnd = 0.0;
        ext.bandShown = false;
    }
}

// Runs a conversion on the live state when called from the rendering thread, and on a local copy
// otherwise. The copy dies on return, so a conversion must not hand out pointers into its state.
// The return type is deduced, so this definition has to stand above the methods that use it.
template <class Convert>
auto HAScan::convert(Convert&& conversion) const
{
    if (QThread::currentThread() == mViewThread)
        return conversion(const_cast<ViewState&>(mViewState));
    // The fields the conversions read that the rendering thread leaves alone, then the published tables.
    ViewState state;
    // The copy is selective: a field that is not listed here keeps its default value. A conversion
    // that starts to read another field of ViewState needs it added here, or it will give
    // different results on and off the rendering thread.
    state.imageWidth = mViewState.imageWidth;
    state.imageHeight = mViewState.imageHeight;
    state.xOffset = mViewState.xOffset;
    state.yOffset = mViewState.yOffset;
    state.horizontalResolution = mViewState.horizontalResolution;
    state.verticalResolution = mViewState.verticalResolution;
    state.firstSample = mViewState.firstSample;
    state.amplitudeMin = mViewState.amplitudeMin;
    state.amplitudeMax = mViewState.amplitudeMax;
    state.orientation = mViewState.orientation;
    ExtendedProperties scale;
    {
        // The mutex covers the copying and not the conversion, so a long conversion does not hold
        // up a thread that wants to publish. Taking all five values under one lock keeps them from
        // the same publication, apart from a shift set alone by setSyncShift.
        const std::lock_guard<std::mutex> locker(mConversionMutex);
        state.lastSample = mConversionTables.lastSample;
        state.indexMap = mConversionTables.indexMap;
        state.pixelMap = mConversionTables.pixelMap;
        scale.syncShift = mConversionTables.syncShift;
        scale.sampleMargin = mConversionTables.sampleMargin;
    }
    // A view without extended properties passes on a null pointer here too, so a conversion meets
    // the same case on both paths. Of the properties, only the shift and the margin are filled in.
    if (mViewState.extendedProperties)
        state.extendedProperties = &scale;
    return conversion(state);
}

// mConversionMutex protects the published copy only. mViewState is read without a lock of its own,
// so the caller must make sure that nobody changes it meanwhile, for instance by holding the
// data-feed lock.
void HAScan::publishConversionTables()
{
    const ExtendedProperties* ext = mViewState.extendedProperties;
    const std::lock_guard<std::mutex> locker(mConversionMutex);
    mConversionTables.lastSample = mViewState.lastSample;
    mConversionTables.indexMap = mViewState.indexMap;
    mConversionTables.pixelMap = mViewState.pixelMap;
    mConversionTables.syncShift = ext ? ext->syncShift : 0;
    mConversionTables.sampleMargin = ext ? ext->sampleMargin : 0;
}

// Writes the shift to the live properties and to the published copy, so other threads see the new
// value without a full publication of the maps.
void HAScan::setSyncShift(int shift)
{
    if (ExtendedProperties* ext = mViewState.extendedProperties)
        ext->syncShift = shift;
    const std::lock_guard<std::mutex> locker(mConversionMutex);
    mConversionTables.syncShift = shift;
}

int HAScan::iftTriggerSample() const
{
    // Without extended properties the answer is 0. Otherwise the choice is the one convert makes:
    // the live value on the rendering thread, the published one elsewhere.
    if (!mViewState.extendedProperties)
        return 0;
    if (QThread::currentThread() == mViewThread)
        return mViewState.extendedProperties->syncShift;
    const std::lock_guard<std::mutex> locker(mConversionMutex);
    return mConversionTables.syncShift;
}

void HAScan::computeIndexScale()
{
    CalculateRatioAScan(mDataDims, mViewState);
}

void HAScan::clearBuffers()
{
    DatafeedMutexLocker locker(this);
    mViewState.pixelMap.fill(0, 65536);
    // The map gets one zeroed entry per sample of the beam before indexMapAScan works on it.
    // Publishing comes after both steps, so other threads do not pick up the merely zeroed map.
    mViewState.indexMap.fill(0, int(mDataDims.samplesPerBeam));
    indexMapAScan(&mDataDims, &mViewState);
    publishConversionTables();
}

// In orientations 0 and 1 the trace lies flat and the horizontal axis carries time; in 2 and 3 it
// is turned, and the same axis carries amplitude, where raw has no effect. For another orientation
// start and end are left untouched, so callers should initialise them.
void HAScan::horizontalLimits(float& start, float& end, bool raw) const
{
    convert([&](ViewState& state) {
        if (state.orientation == 0 || state.orientation == 1)
            ConvertPixelToAxisValues(mDataDims, state, start, end, raw);
        else if (state.orientation == 2 || state.orientation == 3)
            FindVLimitsForAScan(mDataDims, state, start, end);
    });
}

void HAScan::verticalLimits(float& start, float& end, bool raw) const
{
    convert([&](ViewState& state) {
        if (state.orientation == 0 || state.orientation == 1)
            FindVLimitsForAScan(mDataDims, state, start, end);
        else if (state.orientation == 2 || state.orientation == 3)
            ConvertPixelToAxisValues(mDataDims, state, start, end, raw);
    });
}

void HAScan::cursorPosToPixel(const session::CursorPos* position, int& x, int& y, bool raw)
{
    convert([&](ViewState& state) {
        if (state.orientation == 0 || state.orientation == 1) {
            // The position is first found as if the view were not mirrored, then reflected along
            // the time axis only. In an image 800 wide, x = 200 becomes 600 in orientation 1,
            // while y keeps its value.
            FindCursorXYForAScanHorizontal(position, &mDataDims, &state, x, y, raw);
            if (state.orientation == 1)
                x = state.imageWidth - x;
        } else if (state.orientation == 2 || state.orientation == 3) {
            FindCursorXYForAScanVertical(position, &mDataDims, &state, x, y, raw);
            if (state.orientation == 3)
                y = state.imageHeight - y;
        }
    });
}

QPoint HAScan::dataToScreen(int amplitude, int sample, bool raw)
{
    // Follows the same orientation rules as cursorPosToPixel, but starts from an amplitude and a
    // sample number. An unknown orientation yields the point (0, 0).
    return convert([&](ViewState& state) {
        int x = 0;
        int y = 0;
        if (state.orientation == 0 || state.orientation == 1) {
            FindXYForAScan(mDataDims, state, amplitude, sample, x, y, raw);
            if (state.orientation == 1)
                x = state.imageWidth - x;
        } else if (state.orientation == 2 || state.orientation == 3) {
            FindXYForAScanTurned(mDataDims, state, amplitude, sample, x, y, raw);
            if (state.orientation == 3)
                y = state.imageHeight - y;
        }
        return QPoint(x, y);
    });
}

void HAScan::clearEnvelope()
{
    DatafeedMutexLocker locker(this);
    const int n = int(mDataDims.samplesPerBeam);
    // Filling with a size also resizes, so the upper envelope takes the current beam length. The
    // lower one follows only for an unrectified signal.
    mViewState.envelopeMax.fill(0, n);
    // An unrectified signal's lower envelope starts at 255, as the instruments do.
    if (mRectification == 0)
        mViewState.envelopeMin.fill(255, n);
}

void HAScan::clearReference()
{
    DatafeedMutexLocker locker(this);
    mViewState.referenceTrace.fill(0, int(mDataDims.samplesPerBeam));
}

void HAScan::addEnvelopeCallback()
{
    // An envelope that is kept but not shown still gets its update, so it goes on collecting while
    // hidden.
    if (isSixteenBits() && (mViewState.envelopeShown || mViewState.envelopeKept))
        drawCallbacks.append(&updateEnvelopeCallback);
}

void HAScan::addBackgroundCallback()
{
    // The order of these appends matters: clearing after the grid would wipe it out, and the
    // trace's pen comes last so that the grid does not leave its own pen for the trace.
    drawCallbacks.append(&clearDrawerCallback);
    drawCallbacks.append(&drawGridCallback);
    drawCallbacks.append(&setTracePenCallback);
}

void HAScan::addReferenceCallback()
{
    // Only the routine that draws the line depends on the sample width; the callback for the
    // reference trace is appended in either case.
    if (isSixteenBits())
        mViewState.referenceTraceCallback = &drawAScanCallback;
    drawCallbacks.append(&drawReferenceTraceCallback);
}

void HAScan::addLineCallback()
{
    if (isSixteenBits()) {
        mViewState.traceCallback = &drawAScanCallback;
        drawCallbacks.append(&drawAScanCallback);
    }
}

void HAScan::addOverlayCallback()
{
    // Unlike addLineCallback, this only names the trace routine in traceCallback and does not
    // append it to the list. The one callback added is the envelope's.
    if (isSixteenBits())
        mViewState.traceCallback = &drawAScanCallback;
    drawCallbacks.append(&drawEnvelopeCallback);
}

void HAScan::fillReaderSettings(const param::Transaction& transaction, datasource::ReaderSettings& settings)
{
    HView::fillReaderSettings(transaction, settings);
    // Cleared before the lookup, so a view without a master point, or with a negative frame
    // number, asks the reader for no frame at all.
    settings.frameIds.clear();
    try {
        param::Transaction guard;
        const session::CursorPos* point = aScanMasterPoint(mDataDims);
        const long long frame = point->scanFrame() + (long long)point->indexFrame() * mScanFrameCount;
        if (frame >= 0)
            settings.frameIds.append(quint32(frame));
        noteFrameShown(*point, frame);
    } catch (const param::ChildNotFoundException&) {
    }
}

void HAScan::fillExtractorSettings(const param::Transaction& transaction, datasource::ExtractorSettings& settings)
{
    HView::fillExtractorSettings(transaction, settings);
    try {
        param::Transaction guard;
        const session::CursorPos* point = aScanMasterPoint(mDataDims);
        // Outside the scan area, or without a focal law, beamIndex keeps what the base class put
        // there.
        if (point->isInScanArea.get().value() && point->focalLaw() >= 0)
            settings.beamIndex = quint32(point->focalLaw());
    } catch (const param::ChildNotFoundException&) {
    }
    // Stands after the try block so that the current depth path is applied even when no master
    // point was found.
    setDepthPath(mDepthPath);
}

void HAScan::updateViewThreadSettings()
{
    HView::updateViewThreadSettings();
    keepCursorsOnShownBeam();
}

// Carries the view's other cursors over to the beam and frame of the master cursor, so that gates
// and similar cursors measure on the trace now on screen. Their position along the beam is not
// written.
void HAScan::keepCursorsOnShownBeam()
{
    if (isWidgetDestroying())
        return;
    try {
        param::Transaction guard;
        const session::CursorPos* shown = aScanMasterPoint(mDataDims);
        // The master point shows no usable beam here, so the other cursors stay where they are and
        // do not take over a negative law.
        if (!shown->isInScanArea.get().value() || shown->focalLaw() < 0)
            return;
        const int law = shown->focalLaw();
        const int scanFrame = shown->scanFrame();
        const int indexFrame = shown->indexFrame();
        const session::Cursor* master = shown->myCursor();
        auto& session = dynamic_cast<session::Session&>(view::viewFile(mDataDims).session());
        for (session::Cursor* cursor : session.cursors.cursorsOfView(mViewName)) {
            const int type = int(cursor->cursorType.get().value());
            const bool onTheBeam = type == enums::CursorType::GATE || type == enums::CursorType::FREEHAND ||
                                   type == enums::CursorType::CARTESIAN ||
                                   type == enums::CursorType::CARTESIAN_EXTRACTOR ||
                                   type == enums::CursorType::CROSS_HAIR;
            // The master is the source of the values and must not be rewritten. Cursor types
            // outside the list above keep their own beam and frame.
            if (cursor == master || !onTheBeam)
                continue;
            // A cursor keeps its place along the beam; only the beam and the frame change, which places nothing.
            const bool placed = cursor->wasPositioned.get().value();
            for (session::CursorPos* point : cursor->points()) {
                // Each coordinate is compared before it is written, so a cursor that already
                // stands on the shown beam and frame causes no parameter writes.
                if (point->focalLaw() != law)
                    point->focalLawLeaf().setValue(datatype::IntegerIndex(law));
                if (point->scanFrame() != scanFrame)
                    point->scanFrameLeaf().setValue(datatype::IntegerIndex(scanFrame));
                if (point->indexFrame() != indexFrame)
                    point->indexFrameLeaf().setValue(datatype::IntegerIndex(indexFrame));
            }
            // The flag was read before the coordinates were written. A cursor that nobody had
            // positioned gets it back as false, so following the beam does not count as a
            // placement.
            if (!placed)
                cursor->wasPositioned.storeDirectly(false);
        }
    } catch (const param::ChildNotFoundException&) {
        // Without its master cursor (a file still being opened) the view shows no beam yet.
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Failed in HAScan::keepCursorsOnShownBeam : %1").arg(e.message()));
    }
}

void HAScan::prepareSlicesForCursors(const datasource::SliceList& list)
{
    // Nothing to follow without a slice; a slice without a valid sample keeps the previous range.
    if (list.slices.isEmpty() || list.slices.first().isNull())
        return;
    const datasource::Slice& slice = list.slices.first();
    ExtendedProperties* ext = mViewState.extendedProperties;
    if (!ext)
        return;
    // The old end is remembered because a change of lastSample is what triggers the rebuild at the
    // bottom. The new value stays in a local variable until the Transaction's block has closed.
    const int previousLast = mViewState.lastSample;
    const int samplesPerBeam = int(mDataDims.samplesPerBeam);
    int last = previousLast;
    bool refresh = false;
    {
        param::Transaction guard;
        config::Scan& scan = view::viewScan(mDataDims);
        const bool iftActive = scan.iftActive.get().value();
        const bool culling = view::viewModel(mDataDims).options.iftCulling.get().value();
        const int count = int(slice.count());
        const hcl::Bucket* samples = slice.samples();
        // Without IFT the whole beam is shown and nothing is shifted: for 500 samples the last one
        // is 499.
        if (!iftActive) {
            last = samplesPerBeam - 1;
            ext->syncShift = 0;
        } else if (culling) {
            // Searches backwards for the last sample whose magnitude is at most 32752; larger
            // values count as no data. For 100, 200, 32767, 32767 the trace ends at sample 1. When
            // samples exist but none is valid, the earlier end is kept; an empty slice gives 0.
            int valid = -1;
            for (int i = count - 1; i >= 0; --i) {
                if (std::abs(int(samples[i])) <= 32752) {
                    valid = i;
                    break;
                }
            }
            if (valid >= 0)
                last = valid;
            else if (count == 0)
                last = 0;
            ext->syncShift = 0;
        } else {
            // The gate is converted to sample numbers, and the added 0.5 rounds positive values to
            // the nearest one. With a frequency of 100e6 and a subsampling of 2 the rate is 50e6,
            // so a start of 4 gives g0 = 200, and a range of 2 gives g1 = 300.
            const double rate = scan.acquisitionFreq.get().value() / double(scan.subSampling.get().value());
            const long long g0 = truncation(scan.iftGateStart.get().value() / 1e6 * rate + 0.5);
            const long long g1 = g0 + truncation(scan.iftGateRange.get().value() / 1e6 * rate + 0.5);
            // Scales the threshold to sample units and keeps its sign: 50 becomes 50 * 32752 *
            // 0.005 = 8188, and -50 becomes -8188.
            const auto threshold = qint16(qRound(scan.iftGateThreshold.get().value() * 32752.0 * 0.005));
            int crossing = -1;
            // The search runs only when the whole gate lies inside the slice. A gate that reaches
            // past the last sample is treated like one without a crossing.
            if (g1 < count && g0 >= 0) {
                for (long long i = g0; i <= g1; ++i) {
                    const qint16 v = samples[i];
                    // The sign of the threshold sets the direction. At 8188 the first sample at or
                    // above it triggers; at -8188 a sample of -9000 triggers and one of 9000 does
                    // not.
                    if (threshold >= 0 ? v >= threshold : v <= threshold) {
                        crossing = int(i);
                        break;
                    }
                }
            }
            // Without a crossing the shift falls back to the end of the gate.
            ext->syncShift = crossing == -1 ? int(g1) : crossing;
            last = samplesPerBeam - 1;
            refresh = true;
        }
    }
    if (refresh) {
        notifyFrame(0);
        mCursorManager.refreshCursorsFromData();
    }
    // clearBuffers takes the data-feed lock, so this has to come after the Transaction's block.
    // lastSample is stored first because the scale and the map are both worked out from
    // mViewState.
    if (last != previousLast) {
        mViewState.lastSample = last;
        computeIndexScale();
        clearBuffers();
    }
    // Needed even when the end has not moved, because the sync shift may have changed on its own.
    publishConversionTables();
}

void HAScan::updateParamSysCritical()
{
    DatafeedMutexLocker locker(this);
    HView::updateParamSysCritical();
    publishConversionTables();
    // Set before notifyFrame, so the frame announced there already finds the resize pending.
    mResizePending = true;
    notifyFrame(0);
}

void HAScan::subscribeToParamSys()
{
    HView::subscribeToParamSys();
    try {
        param::Transaction guard;
        session::ViewOptions2dData& options = view::viewModel(mDataDims).options;
        config::Scan& scan = view::viewScan(mDataDims);
        // The list's type is spelled out because its elements point to different parameter
        // classes, and a bare braced list could not deduce a common one.
        for (param::Param* watched : std::initializer_list<param::Param*>{
                 &options.dacShow, &options.dgsShow, &options.tcgShow, &options.iftCulling, &scan.dacCalStatus,
                 &scan.dacActive, &scan.dgsCalStatus, &scan.dgsActive, &scan.tcg.calStatus, &scan.tcg.active,
                 &scan.iftActive})
            mMeasureBreaker->addDependency(watched);
        if (auto* tofd = dynamic_cast<config::TOFD*>(&scan)) {
            for (param::Param* watched : std::initializer_list<param::Param*>{
                     &tofd->lateralWavePosition, &tofd->lateralWaveIFTPeakPolarity, &tofd->lateralWaveIFTTolerance,
                     &tofd->activateStraightening, &tofd->showStraighteningIndicators, &tofd->lWRemovalIndicators,
                     &tofd->lwRemovalZoneStart, &tofd->lwRemovalZoneRange,
                     &view::viewFile(mDataDims).config().part().thickness})
                mMeasureBreaker->addDependency(watched);
        }
        // The preferences and the display range are both optional here: if either is absent the
        // view simply does not watch it.
        if (param::Param* prefs = param::Prefs::instance()) {
            if (param::Param* range = prefs->findChild(QStringLiteral("aScanDisplayRange")))
                mClearBreaker->addDependency(range);
        }
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Failed in HAScan::subscribeToParamSys : %1").arg(e.message()));
    }
}

// Works in two phases under the data-feed lock. Inside the Transaction it reads the parameters and
// notes which cursors are wanted; after the Transaction has closed it adds or deletes those
// cursors and requests the settings update.
void HAScan::updateParamSysMeasure()
{
    DatafeedMutexLocker locker(this);
    HView::updateParamSysMeasure();
    bool iftWanted = false;
    bool curveWanted[3] = {false, false, false};
    bool settingsWanted = false;
    try {
        {
            param::Transaction guard;
            config::Scan& scan = view::viewScan(mDataDims);
            session::ViewOptions2dData& options = view::viewModel(mDataDims).options;
            // The show option can be switched only for a curve whose calibration is accepted and
            // which is active. The result tells whether the curve's cursor is wanted, and an
            // inactive curve never wants one.
            const auto follow = [](int status, bool active, auto& shown) {
                shown.setEnabled(status == enums::CalibrationStatus::ACCEPTED && active);
                return bool(shown.get().value()) && active;
            };
            curveWanted[0] =
                follow(int(scan.dacCalStatus.get().value()), bool(scan.dacActive.get().value()), options.dacShow);
            curveWanted[1] =
                follow(int(scan.dgsCalStatus.get().value()), bool(scan.dgsActive.get().value()), options.dgsShow);
            curveWanted[2] =
                follow(int(scan.tcg.calStatus.get().value()), bool(scan.tcg.active.get().value()), options.tcgShow);
            ExtendedProperties* ext = mViewState.extendedProperties;
            // There are three cases. With culling the shift is zero and no gate is needed; without
            // culling the gate cursor is wanted and the shift is left to prepareSlicesForCursors;
            // without IFT the culling option is disabled and the shift returns to zero.
            if (scan.iftActive.get().value()) {
                options.iftCulling.setEnabled(true);
                if (options.iftCulling.get().value()) {
                    if (ext)
                        setSyncShift(0);
                    notifyFrame(0);
                    mCursorManager.refreshCursorsFromData();
                } else {
                    iftWanted = true;
                }
            } else {
                options.iftCulling.setEnabled(false);
                if (ext)
                    setSyncShift(0);
                notifyFrame(0);
                mCursorManager.refreshCursorsFromData();
            }
            if (mExtendedProperties) {
                fillTofdMarks();
                settingsWanted = mExtendedProperties->overlaysShown && mAnalysisMode;
            }
        }
        if (iftWanted)
            mCursorManager.addIftGateCursor();
        else
            mCursorManager.deleteCursorsOfKind(IftGateKind);
        // The order must match the indexes of curveWanted and the branches of the loop: 0 is DAC,
        // 1 is DGS and 2 is TCG.
        const int kinds[3] = {DacCurveKind, DgsCurveKind, TcgCurveKind};
        for (int k = 0; k < 3; ++k) {
            if (!curveWanted[k]) {
                mCursorManager.deleteCursorsOfKind(kinds[k]);
                continue;
            }
            if (k == 0)
                mCursorManager.addDacCursor();
            else if (k == 1)
                mCursorManager.addDgsCursor();
            else
                mCursorManager.addTcgCursor();
        }
        if (settingsWanted)
            requestViewThreadSettingsUpdate();
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Failed in HAScan::updateParamSysMeasure : %1").arg(e.message()));
    }
}

// Works out the path length of one pass through the wall (leg) and the number of lines to draw. It
// answers false when a parameter or the master point cannot be read, and the overlay is then left
// out.
bool HAScan::skipOverlayGeometry(double& leg, int& lines) const
{
    try {
        param::Transaction guard;
        const config::Part& part = view::viewFile(mDataDims).config().part();
        const double t = part.thickness.get().value();
        const double r = part.radius.get().value();
        const bool pipe = part.partGeometry.isPipe();
        const double theta = aScanMasterPoint(mDataDims)->angleValue() * aScanPi / 180.0;
        // The line at path zero comes on top of the skips, so two skips give three lines.
        lines = int(view::viewModel(mDataDims).options.nbSkips.get().value()) + 1;
        if (!pipe) {
            // In a flat part the leg is the slanted way through the thickness: 10 at 60 degrees
            // gives 10 / 0.5 = 20.
            leg = t / std::cos(theta);
        } else if (std::fabs(theta) <= 0.00001) {
            // The general pipe formula divides by the sine of the angle, so a beam that is
            // practically straight is handled apart.
            leg = t;
        } else {
            const double inner = r - t;
            // A steep beam passes the inner wall without touching it, and its leg is the chord
            // from outer wall to outer wall. With radius 100 and thickness 20 the limit is
            // asin(0.8), about 53.1 degrees, so 60 degrees gives 2 * 100 * 0.5 = 100.
            if (std::asin(inner / r) < theta)
                leg = 2.0 * r * std::cos(theta);
            else
                leg = inner * std::sin(std::asin(r * std::sin(theta) / inner) - theta) / std::sin(theta);
        }
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void HAScan::paintPartOverlay(QPainter* painter)
{
    const int orientation = mViewState.orientation;
    if (orientation < 0 || orientation > 3)
        return;
    double leg = 0.0;
    int lines = 0;
    if (!skipOverlayGeometry(leg, lines))
        return;
    const bool horizontal = orientation <= 1;
    float start = 0.0f;
    float stop = 0.0f;
    if (horizontal)
        horizontalLimits(start, stop);
    else
        verticalLimits(start, stop);
    const int extent = horizontal ? mViewState.imageWidth : mViewState.imageHeight;
    // The absolute value allows for limits in descending order, and an empty span must not reach
    // the division below.
    const double span = std::fabs(double(stop) - start);
    if (span == 0.0 || extent <= 0)
        return;
    const double scale = extent / span;
    const bool mirrored = orientation == 1 || orientation == 3;
    QVector<QLine> dashes;
    // Pixel position of path zero. With limits 0 to 100 over 500 pixels the scale is 5, so a leg
    // of 20 puts the lines at 0, 100 and 200; in a mirrored view 100 becomes 400.
    double p = (0.0 - start) * scale;
    if (p < extent && lines > 0) {
        for (int k = 0; k < lines; ++k) {
            // A line before the visible range is not drawn but still uses up one of the lines, so
            // zooming in does not add skips at the far end.
            if (p >= 0.0) {
                const int at = truncation(mirrored ? extent - p : p);
                dashes.append(horizontal ? QLine(at, 0, at, mViewState.imageHeight)
                                         : QLine(0, at, mViewState.imageWidth, at));
            }
            // Each position is computed from the start and not from the previous line, so rounding
            // errors do not add up. The negated test that follows also ends the loop when the
            // position is not a number.
            p = ((k + 1) * leg - start) * scale;
            if (!(p < extent))
                break;
        }
    }
    // A width of 0 is Qt's cosmetic pen, one pixel wide whatever the painter's scale.
    QPen pen(QColor(0, 128, 255), 0, Qt::DashLine);
    painter->save();
    painter->setPen(pen);
    painter->drawLines(dashes);
    painter->restore();
}

void HAScan::appendBeamSamples(const hcl::FrameData& frame, quint32 scanIndex, int beam, QVector<signed short>& out)
{
    // The block walk of the frame keeps every block whole inside its bytes, so a beam of the block is too.
    const hcl::ScanBlock block = frame.scan(scanIndex);
    // The sign is tested before the cast to unsigned. A missing block or a beam of -1 leaves out
    // as it was.
    if (block.isNull() || beam < 0 || quint32(beam) >= block.beamCount())
        return;
    const quint32 n = block.samplesPerBeam();
    out.reserve(out.size() + int(n));
    for (quint32 i = 0; i < n; ++i)
        out.append(block.sample(quint32(beam), i));
}

void HAScan::loadRefAScan(QVector<signed short> samples)
{
    {
        // The lock ends with this block, so the settings update is requested after the view has
        // been released.
        DatafeedMutexLocker locker(this);
        mViewState.referenceTrace = samples;
    }
    requestViewThreadSettingsUpdate();
}

void HAScan::saveEnvelopeToRefAScan(QVector<signed short>& out, bool maximum)
{
    DatafeedMutexLocker locker(this);
    const QVector<short>& envelope = maximum ? mViewState.envelopeMax : mViewState.envelopeMin;
    // Nothing is copied unless the upper envelope also holds data, even when the lower one is
    // asked for; out then keeps its contents.
    if (mViewState.envelopeMax.isEmpty() || envelope.isEmpty())
        return;
    // A rectified view's lower envelope may keep an older size than the upper one: out takes the copied length.
    out = envelope;
}

// Appends the samples of the beam under the master cursor to out, without clearing it first. On an
// error out stays unchanged, and with the default beam of -1 nothing is added.
void HAScan::getRefAScanData(QVector<signed short>* out)
{
    if (!out)
        return;
    QByteArray bytes;
    quint32 scanIndex = 0;
    int beam = -1;
    try {
        param::Transaction guard;
        const session::CursorPos* point = aScanMasterPoint(mDataDims);
        const long long frame = point->scanFrame() + (long long)point->indexFrame() * mScanFrameCount;
        beam = point->focalLaw();
        config::File& file = view::viewFile(mDataDims);
        scanIndex = quint32(aScanIndex(view::viewScan(mDataDims)));
        if (frame >= 0)
            bytes = file.storage().readFrame(quint64(frame)).toByteArray();
        if (bytes.isEmpty()) {
            // A live or configuration file holds no frames: the session's last one stands in.
            if (auto* session = dynamic_cast<session::Session*>(&file.session())) {
                const session::Frame last = session->lastFrame();
                // This QByteArray constructor copies the bytes, so they remain usable after the
                // session's frame goes out of scope and the Transaction closes.
                if (const hcl::FrameData* record = last.rawFrame())
                    bytes = QByteArray(reinterpret_cast<const char*>(record->data()), int(record->size()));
            }
        }
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("HAScan::getRefAScanData failed... ") + e.message());
        return;
    }
    appendBeamSamples(hcl::FrameData(bytes), scanIndex, beam, *out);
}

void HAScan::saveRefAScanToCSV(QString fileName, QVector<signed short>* samples)
{
    writeAScanCSV(fileName, samples, true);
}

// Returns the reason for a failure, or an empty string when the file was written. A failure that
// came without a reason gets a general one, so an empty answer cannot hide it.
QString HAScan::saveRefAScanFile(const QString& fileName, QVector<signed short>* samples)
{
    QString why;
    if (!writeAScanCSV(fileName, samples, true, &why) && why.isEmpty())
        why = QCoreApplication::translate("HAScan", "nothing was written.");
    // A cancelled progress dialog writes no file and calls it a success.
    if (why.isEmpty() && !QFileInfo::exists(fileName))
        why = QCoreApplication::translate("HAScan", "the export was cancelled.");
    return why;
}

void HAScan::exportToCSV(QString fileName)
{
    writeAScanCSV(fileName, nullptr, false);
}

// Writes the one beam and frame under the master cursor. With samples given, the document takes
// its amplitudes from them. The reason goes to why on failure only, if the caller passed one.
bool HAScan::writeAScanCSV(const QString& fileName, QVector<signed short>* samples, bool raw, QString* why)
{
    int scanIndex = 0;
    int beam = 0;
    long long frame = 0;
    try {
        param::Transaction guard;
        view::viewFile(mDataDims);
        scanIndex = aScanIndex(view::viewScan(mDataDims));
        const session::CursorPos* point = aScanMasterPoint(mDataDims);
        // A negative beam or frame falls back to 0, so a cursor that has not been placed exports
        // the first beam of the first frame.
        beam = std::max(point->focalLaw(), 0);
        frame = std::max(point->scanFrame() + (long long)point->indexFrame() * mScanFrameCount, 0LL);
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("HAScan::exportToCSV failed... ") + e.message());
        if (why)
            *why = e.message();
        return false;
    }
    // The end bounds lie one past the start: frame 207 and beam 12 are passed as 207 to 208 and 12
    // to 13, which selects a single trace.
    session::DataCSVDoc doc(widget(), scanIndex, int(frame), int(frame) + 1, unsigned(beam), beam + 1, raw);
    // The frame the bars show, numbered among the recorded frames as the sheet's export counts them.
    doc.setFrameId(quint64(frame));
    doc.setFileId(mFileKey);
    doc.setScanName(mScanId);
    if (samples)
        doc.setAmplitudeVector(samples);
    // A caller that asks why tells the user itself: one box, with the system's reason.
    if (why)
        doc.setTellsFailures(false);
    try {
        if (doc.saveOrExport(fileName, viewTypeName()))
            return true;
        // The document's own message is preferred, and the general text with the file name is used
        // only when it has none. Exceptions deliver their message through the handler below.
        if (why)
            *why = !doc.errorString().isEmpty() ? doc.errorString()
                                                : QCoreApplication::translate("HAScan", "\"%1\" could not be written.")
                                                      .arg(QDir::toNativeSeparators(fileName));
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("HAScan::exportToCSV failed... ") + e.message());
        if (why)
            *why = e.message();
    }
    return false;
}
