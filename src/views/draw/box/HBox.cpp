/*
 * Measures what a box cursor encloses and keeps its corners on recorded frames. calculatePeaks
 * receives the slices and hands TOFD views to calculateTofdZone; for the others a sectorial or a
 * Cartesian pass fills BoxStats and DefectStats, and updateSessionBox publishes them, with peak
 * positions built by the peakRecord functions. boxRects and viewDataRect express the box and the
 * image in the same units, so the Cartesian pass can choose cells by position. Mouse and step
 * moves run in the base cursor first and are corrected to whole frames afterwards.
 */
#include "views/draw/box/HBox.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/inspection/EncodersConfig.h"
#include "config/inspection/Inspection.h"
#include "config/scan/Scan.h"
#include "flc/FocalLawTxRx.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Box.h"
#include "session/CursorPos.h"
#include "session/Session.h"
#include "session/view/View2dData.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/process/AxisLimits.h"
#include "views/process/ViewLookups.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace zor;

namespace {

// trunc toward zero to a signed 16-bit value.
int truncRaw(double value)
{
    // The clamp has to come before the cast, because converting a double outside the 16-bit range
    // is undefined. 40000.0 gives 32767 and -3.7 gives -3.
    return int(qint16(std::clamp(std::trunc(value), -32768.0, 32767.0)));
}

// The defect-detection settings of the inspection, read once before the sample loops.
struct DefectSettings
{
    double bondingReference = 50.0;
    double minDepth = 0.0;
    double maxDepth = 0.0;
    int mode = 0;
    double minAmplitude = 0.0;
    double maxAmplitude = 0.0;
    bool amplitudeAbsolute = false;
    // A percentage of the box's peak magnitude, not a number of decibels: the level is the peak
    // times dbAtt / 100.
    double dbAtt = 50.11872336272722;
    bool dbInverted = false;
};

DefectSettings defectSettings(const config::Inspection& inspection)
{
    // The settings are copied out under the caller's Transaction, so the sample loops can run
    // without one.
    DefectSettings s;
    s.bondingReference = inspection.bondingRatioReference.get().value();
    s.minDepth = inspection.annotationMinDepth.get().value();
    s.maxDepth = inspection.annotationMaxDepth.get().value();
    s.mode = int(inspection.annotationDefectAmplDef.get().value());
    s.minAmplitude = inspection.annotationMinAmpl.get().value();
    s.maxAmplitude = inspection.annotationMaxAmpl.get().value();
    s.amplitudeAbsolute = inspection.annotationAmplAbsolute.get().value();
    s.dbAtt = inspection.annotationdbAtt.get().value();
    s.dbInverted = inspection.annotationDbInverted.get().value();
    return s;
}

// The sample's bucket within its beam, before the modulo.
inline int bucketOf(const datasource::SliceData& data, int i)
{
    // A slice without a source map, or with one too short for i, uses the sample index itself as
    // the bucket.
    return i < data.sourceBuckets.size() ? data.sourceBuckets[i] : i;
}

} // namespace

void GrownRect::grow(double x, double y)
{
    // The first point gives a rectangle of zero size at that point, not one stretched from the
    // origin.
    if (isEmpty()) {
        left = x;
        top = y;
        width = 0.0;
        height = 0.0;
        return;
    }
    // The far edges are read before left and top move, as the new sizes are measured from the new
    // near edges. A span from 2 to 5 grown by 1 gets left 1 and width 4.
    const double r = std::max(right(), x);
    const double b = std::max(bottom(), y);
    left = std::min(left, x);
    top = std::min(top, y);
    width = r - left;
    height = b - top;
}

HBox::HBox(int layoutId, HView* view, const cursor::MoveProperties& moveProperties, const enums::CursorType::E& type,
           bool annotation)
    : HViewCursor(layoutId, view, moveProperties, type, 4, annotation,
                  annotation ? QStringLiteral("AnnotationBox") : QStringLiteral("Box"), true)
{
    // A plain box reports along the same dimensions as an annotation of its view: each measure in its own leaf.
    try {
        param::Transaction guard;
        session::Box* box = sessionBox();
        if (!box)
            return;
        // View types not listed here keep the dimensions the session box already has.
        switch (mView->viewType()) {
        case 0:
        case 9:
            box->setDimensions(session::Box::INDEX, session::Box::DEPTH);
            break;
        case 2:
        case 8:
        case 16:
        case 31:
            box->setDimensions(session::Box::SCAN, session::Box::DEPTH);
            break;
        default:
            break;
        }
    } catch (const Exception&) {
        // Without its session box the codes stay the box's default.
    }
}

HBox::~HBox() = default;

session::Box* HBox::sessionBox() const
{
    // The cast gives null when the named cursor is not a Box, so callers test the result before
    // they use it.
    return dynamic_cast<session::Box*>(cursorSessionOfView().cursorByName(mName));
}

// In these views one slice can hold samples of several index lines. Hence calculatePeaks waits for
// the complete set, and beamOfSample looks the line up per sample.
bool HBox::isMergedView() const
{
    const int type = mView->viewType();
    return type == 36 || type == 37 || type == 41;
}

bool HBox::isTofdView() const
{
    const int type = mView->viewType();
    // Type 31 counts as TOFD, so calculatePeaks never takes it through the Cartesian pass,
    // although the constructor and boxRects know its axes.
    return type == 23 || type == 27 || type == 31;
}

bool HBox::isSectorialView() const
{
    const int type = mView->viewType();
    return type == 0 || type == 9;
}

void HBox::rebuildMeasurementList()
{
    param::Transaction guard;
    removeMeasurementLeaves();
}

void HBox::mouseMoveTo(const int& part, int x, int y, int pointIndex)
{
    HViewCursor::mouseMoveTo(part, x, y, pointIndex);
    try {
        param::Transaction guard;
        // The base move comes first because it may leave the corners between two frames; the
        // correction starts from where it put them.
        keepCornersOnFrames(sessionCursor());
    } catch (const Exception&) {
        // A box that is gone has no corners to keep.
    }
}

void HBox::moveByStep(int direction, int axis)
{
    // The scan positions from before the step show afterwards which way each point went. The list
    // stays empty when the stepped axis is not the scan encoder, and the base step then stands as
    // it is.
    std::vector<double> before;
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        const cursor::MoveProperties properties = cursor.moveProperties();
        const cursor::Axis& stepped = axis == 1 ? properties.horizontal : properties.vertical;
        if (stepped.type() == enums::Axis::SCAN_ENCODER) {
            const unsigned count = cursor.pointQty.get().value();
            for (unsigned p = 0; p < count; ++p)
                before.push_back(cursor.point[p]->scanEncoder());
        }
    } catch (const Exception&) {
        // A list cut short by the exception is dropped, since each point needs its own old
        // position.
        before.clear();
    }
    HViewCursor::moveByStep(direction, axis);
    if (before.empty())
        return;
    try {
        param::Transaction guard;
        stepPointsOntoFrames(sessionCursor(), before);
    } catch (const Exception&) {
        // A box that is gone has no points to place.
    }
}

// Makes a step move each shifted point by at least one whole frame in the direction it went, even
// when the base step was shorter than a frame. Points that did not move are left alone, and
// nothing is done unless the configuration is in analysis.
void HBox::stepPointsOntoFrames(session::Cursor& cursor, const std::vector<double>& before)
{
    const unsigned count = cursor.pointQty.get().value();
    if (count == 0 || count != before.size())
        return;
    const config::Config* config = cursor.point[0u]->config();
    if (!config || !config->analysis().get().value())
        return;
    const config::EncodersConfig::Encoder& scanAxis = config->encoders().scanAxis;
    const double step = scanAxis.step.get().value();
    // The negated comparison also returns for a NaN step, not just for one too close to zero to
    // divide by.
    if (!(std::abs(step) > 1e-9))
        return;
    const double first = scanAxis.firstFramePos.get().value();
    // The unsigned quantity is limited before the cast so that it cannot turn negative. No frames
    // at all give -1, which ends the method below.
    const int last = int(std::min<unsigned>(scanAxis.frameQty.get().value(), 2147483647u)) - 1;
    if (last < 0)
        return;
    // Places in frames: frame f stands at f; a point within a millionth of a frame of one stands on it.
    constexpr double onFrame = 1e-6;
    for (unsigned p = 0; p < count; ++p) {
        session::CursorPos* point = cursor.point[p];
        // Dividing by the signed step makes later frames larger numbers even when the encoder runs
        // backward, so the comparisons below need no case for direction.
        const double was = (before[p] - first) / step;
        const double went = (point->scanEncoder() - first) / step;
        if (went == was)
            continue;
        // Rounding alone could undo a short step: from 3.0 to 3.2 it gives frame 3 again. The
        // limit below raises that to 4, and from 3.0 to 2.8 it lowers 3 to 2. A longer step, from
        // 3.0 to 6.7, keeps its rounded frame 7.
        double frame = std::round(went);
        // The tolerance treats a start of 3.9999999 as frame 4, so a forward step goes to 5 and
        // not to the frame the point already stood on.
        if (went > was)
            frame = std::max(frame, std::floor(was + onFrame) + 1.0);
        else
            frame = std::min(frame, std::ceil(was - onFrame) - 1.0);
        // A step past either end stops on the first or last recorded frame.
        point->moveToScanFrame(int(std::clamp(frame, 0.0, double(last))));
    }
}

void HBox::keepCornersOnFrames(session::Cursor& cursor)
{
    const cursor::MoveProperties properties = cursor.moveProperties();
    // Only an encoded scan axis: its frames have places of their own.
    const auto alongScan = [](const cursor::Axis& axis) { return axis.type() == enums::Axis::SCAN_ENCODER; };
    if (!alongScan(properties.horizontal) && !alongScan(properties.vertical))
        return;
    const unsigned count = cursor.pointQty.get().value();
    // Sending a point to the frame it already reports removes the remainder of its position within
    // that frame.
    for (unsigned p = 0; p < count; ++p)
        cursor.point[p]->moveToScanFrame(cursor.point[p]->scanFrame());
}

// viewRect is in the units viewDataRect uses for the image, reportedRect in user units. Points 0
// and 3 are opposite corners, so they are enough to span both. An empty viewRect tells the caller
// that there is nothing to measure, as happens with fewer than four points or an unlisted view
// type.
void HBox::boxRects(session::Cursor& cursor, GrownRect& viewRect, GrownRect& reportedRect, GrownRect* placedRect) const
{
    viewRect = GrownRect();
    reportedRect = GrownRect();
    GrownRect placed;
    if (cursor.pointQty.get().value() < 4)
        return;
    const config::EncodersConfig& encoders = view::viewFile(mView->viewDataDims()).config().encoders();
    const double step = encoders.scanAxis.step.get().value();
    const double start = encoders.scanAxis.start.get().value();
    const int lastFrame = int(std::min<unsigned>(encoders.scanAxis.frameQty.get().value(), 2147483647u)) - 1;
    const int type = mView->viewType();
    // A C-scan of a sectorial scan draws a row per focal law: its index runs along the laws, not along X.
    const bool indexByLaw = type == 7 && cScanAcrossFocalLaws(view::viewScan(mView->viewDataDims()));
    for (unsigned p : {0u, 3u}) {
        session::CursorPos* point = cursor.point[p];
        // scanPos is where the corner's frame lies, scanPlaced where the corner itself was put;
        // the two differ when the corner stands between frames or outside the recording.
        const double scanPos = point->scanFrame() * step + start;
        const double scanPlaced = point->scanEncoderUser.get().value();
        // A corner past the first or last recorded frame holds that frame: the box reports the frames it holds.
        const double beyond = (scanPlaced - scanPos) * (step < 0.0 ? -1.0 : 1.0);
        // Half a step is the limit: with step 1 and start 0, a corner at -0.4 still belongs to
        // frame 0 and one at -0.6 lies past it. The sign of the step is already taken out of
        // beyond, so the same test serves a scan that runs backward.
        const bool past = (point->scanFrame() == 0 && beyond < -std::abs(step) / 2) ||
                          (point->scanFrame() == lastFrame && beyond > std::abs(step) / 2);
        // The held frame replaces the placed position just for callers that pass placedRect, as
        // they get the placed extent separately.
        const double scanUser = past && placedRect ? scanPos : scanPlaced;
        placed.grow(scanPlaced, 0.0);
        switch (type) {
        case 0:
        case 9:
            // Index across (user X), depth down (user Z), as the sectorial statistics report them.
            viewRect.grow(point->scanCoordinate(0), point->scanCoordinate(2));
            reportedRect.grow(point->userCoordinateLeaf(0).get().value(), point->userCoordinateLeaf(2).get().value());
            break;
        case 2:
        case 8:
            viewRect.grow(scanPos, point->metalPath());
            reportedRect.grow(scanUser, point->metalPath());
            break;
        case 7:
        case 14:
        case 36:
        case 37:
        case 41:
            viewRect.grow(scanPos, indexByLaw ? double(point->focalLaw()) : point->scanCoordinate(0));
            reportedRect.grow(scanUser, point->userCoordinateLeaf(0).get().value());
            break;
        case 16:
        case 31:
            viewRect.grow(scanPos, point->scanCoordinate(2));
            reportedRect.grow(scanUser, point->userCoordinateLeaf(2).get().value());
            break;
        default:
            break;
        }
    }
    // A box wholly before or after the recording would otherwise measure the end frame that both
    // its corners hold.
    if (placedRect && holdsNoRecordedFrame(cursor)) {
        viewRect = GrownRect();
        reportedRect = GrownRect();
    }
    if (placedRect) {
        *placedRect = reportedRect;
        // Both rectangles share their vertical extent, so the ratio of their widths is the part of
        // the box that lies over recorded frames.
        if (!reportedRect.isEmpty() && !placed.isEmpty()) {
            placedRect->left = placed.left;
            placedRect->width = placed.width;
        }
    }
}

bool HBox::holdsNoRecordedFrame(session::Cursor& cursor) const
{
    const int type = mView->viewType();
    // Views 0 and 9 show index against depth, so the scan position of the corners says nothing
    // about what the box covers there.
    if (cursor.pointQty.get().value() < 4 || type == 0 || type == 9)
        return false;
    const config::EncodersConfig& encoders = view::viewFile(mView->viewDataDims()).config().encoders();
    const double step = encoders.scanAxis.step.get().value();
    const double start = encoders.scanAxis.start.get().value();
    const int lastFrame = int(std::min<unsigned>(encoders.scanAxis.frameQty.get().value(), 2147483647u)) - 1;
    // How far each corner lies past its frame, along the scan's direction, and whether that frame is an end.
    int beforeFirst = 0;
    int afterLast = 0;
    for (unsigned p : {0u, 3u}) {
        const session::CursorPos* point = cursor.point[p];
        const double beyond =
            (point->scanEncoderUser.get().value() - (point->scanFrame() * step + start)) * (step < 0.0 ? -1.0 : 1.0);
        beforeFirst += point->scanFrame() == 0 && beyond < -std::abs(step) / 2 ? 1 : 0;
        afterLast += point->scanFrame() == lastFrame && beyond > std::abs(step) / 2 ? 1 : 0;
    }
    // Both corners must be past the same end. A box reaching from before the first frame to after
    // the last adds one to each count, and returns false because it covers the whole recording.
    return beforeFirst == 2 || afterLast == 2;
}

void HBox::viewDataRect(session::Cursor& cursor, GrownRect& rect) const
{
    float hMin = 0.0f;
    float hMax = 0.0f;
    float vMin = 0.0f;
    float vMax = 0.0f;
    horizontalLimits(hMin, hMax);
    verticalLimits(vMin, vMax);
    const int type = mView->viewType();
    // The axis that boxRects puts on y for this view type; the two lists have to agree, or box and
    // image would be compared in different units. -1 stands for a type without one.
    int verticalKind = -1;
    if (type == 0 || type == 9 || type == 16 || type == 31)
        verticalKind = enums::Axis::Z;
    else if (type == 2 || type == 8)
        verticalKind = enums::Axis::METAL_PATH;
    else if (type == 7 && cScanAcrossFocalLaws(view::viewScan(mView->viewDataDims())))
        verticalKind = enums::Axis::FOCAL_LAW;
    else if (type == 7 || type == 14 || type == 36 || type == 37 || type == 41)
        verticalKind = enums::Axis::X;
    // The limits of these views do not include the index position, so point 0's index encoder is
    // added on whichever image axis carries X.
    if (type >= 36 && type <= 41 && cursor.pointQty.get().value() > 0) {
        const float shift = float(cursor.point[0u]->indexEncoder());
        const cursor::MoveProperties* frame = mView->cursorManager().axisFrame();
        if (frame && frame->horizontal.type() == enums::Axis::X) {
            hMin += shift;
            hMax += shift;
        } else if (verticalKind == enums::Axis::X) {
            vMin += shift;
            vMax += shift;
        }
    }
    rect.left = hMin;
    rect.width = hMax - hMin;
    rect.top = vMin;
    rect.height = vMax - vMin;
    // When the view draws that axis horizontally the image is turned, and the swap brings it back
    // to boxRects' order. Depth 0 to 40 across and scan 0 to 200 down become left 0, width 200,
    // top 0, height 40.
    if (verticalKind >= 0 && int(moveProperties().horizontal.type()) == verticalKind) {
        std::swap(rect.left, rect.top);
        std::swap(rect.width, rect.height);
    }
}

void HBox::calculatePeaks(const datasource::SliceList& slices, const int& extractorType, const int&)
{
    if (slices.slices.isEmpty())
        return;
    if (isTofdView()) {
        try {
            calculateTofdZone();
        } catch (const Exception&) {
            // A box or cursor that is gone leaves the zone unwritten.
        }
        // The counter rises after the results are written; the release order lets a thread that
        // reads it with acquire see them. It also rises when the zone could not be computed.
        mMeasures.fetch_add(1, std::memory_order_release);
        return;
    }
    // With three of four slices received nothing is measured yet and the earlier results stay. A
    // count of zero holds the measure back even if none are expected.
    if (isMergedView() && !(slices.receivedCount > 0 && slices.receivedCount >= slices.expectedCount))
        return;
    BoxStats stats;
    DefectStats defect;
    unsigned int bucketsPerBeam = 0;
    try {
        param::Transaction guard;
        session::Box* box = sessionBox();
        if (!box)
            return;
        config::Scan* scan = box->scan();
        // Without a scan this is 0, which the bucket-based peak records later refuse with an
        // exception.
        bucketsPerBeam = scan ? scan->bucketsPerBeam.get().value() : 0u;
    } catch (const Exception&) {
        return;
    }
    try {
        if (isSectorialView())
            calculateSectorialStats(slices, stats, defect);
        else
            calculateCartesianStats(slices, stats, defect, extractorType);
    } catch (const param::ChildNotFoundException&) {
        // What was computed is still published.
    }
    // If no sample was measured, stats.count is still 0 and this call just invalidates the
    // previous results.
    updateSessionBox(slices, extractorType, stats, defect, isMergedView(), bucketsPerBeam);
    mMeasures.fetch_add(1, std::memory_order_release);
}

// Works in two passes over the cells. The first finds the box's extent in slice and sample
// indices, the extremes and the mean; the second needs that mean and the peak to get the deviation
// and the cells of the drop zone. Model values are copied under the Transaction, which ends before
// the loops.
void HBox::calculateCartesianStats(const datasource::SliceList& slices, BoxStats& stats, DefectStats& defect, int)
{
    GrownRect v;
    GrownRect r;
    GrownRect d;
    DefectSettings settings;
    double step = 0.0;
    double boxArea = 0.0;
    bool depthView = false;
    bool referenceDefault = true;
    int n = 0;
    int positions = 0;
    QVector<config::Scan::InterExitPoint> exits;
    {
        param::Transaction guard;
        session::Box* box = sessionBox();
        if (!box)
            return;
        GrownRect placed;
        // r spans the frames the box holds and placed the corners as they stand: with widths 4 and
        // 10, the box area below is cut to 0.4 of itself.
        boxRects(*box, v, r, &placed);
        viewDataRect(*box, d);
        const config::Config& config = view::viewFile(mView->viewDataDims()).config();
        settings = defectSettings(config.inspection());
        step = config.encoders().scanAxis.step.get().value();
        positions = int(std::min<unsigned>(config.encoders().scanAxis.frameQty.get().value(), 2147483647u));
        boxArea = box->boxArea.get().value();
        // The area of the part of the box over the recorded frames, whose cells the drop area counts.
        if (placed.width > 0.0 && r.width >= 0.0)
            boxArea *= std::min(1.0, r.width / placed.width);
        session::View2dData& model = view::viewModel(mView->viewDataDims());
        depthView = int(model.options.depthPathMode.get().value()) == 1;
        referenceDefault = model.referenceCursor.isDefault();
        if (depthView) {
            config::Scan* scan = box->scan();
            if (scan) {
                n = int(scan->bucketsPerBeam.get().value());
                exits = scan->interExitPointList.get();
            }
        }
    }
    if (v.isEmpty())
        return;

    const QList<datasource::Slice>& list = slices.slices;
    // A merged view's columns end with the one of the slices outside the scan, which holds no frame of it.
    const int u = isMergedView() && positions > 0 && list.size() == positions + 1 ? positions : int(list.size());
    // The depth of a sample in a depth view; n is never 0 there (checked before the loops).
    const auto depthOf = [&](const datasource::SliceData& data, int i) {
        const int b = bucketOf(data, i);
        // In a depth view sample i is taken as the beam with exit point i; samples beyond the last
        // exit point use the last one.
        const config::Scan::InterExitPoint& e = exits[std::min(i, int(exits.size()) - 1)];
        const double base = referenceDefault ? e.startPoint.z() : 0.0;
        // The double modulo brings a negative bucket into range: -1 with n = 100 becomes 99. With
        // the base at 0, bucket 25 of 100 between z 0 and z 40 lies at depth 10.
        return base + (e.stopPoint.z() - e.startPoint.z()) * double(((b % n) + n) % n) / n;
    };
    // Falling back to amplitude here keeps depthOf from dividing by zero and from reading exit
    // point -1.
    if (depthView && (n <= 0 || exits.isEmpty()))
        depthView = false, n = 0;

    GrownRect index;
    double sum = 0.0;
    int bonded = 0;
    double minR = 0.0;
    double maxR = 0.0;
    for (int k = 0; k < u; ++k) {
        const datasource::Slice& slice = list[k];
        const int m = int(slice.count());
        if (m == 0)
            continue;
        // A slice is judged by its centre: the fourth of 10 slices over a width of 100 from 0 lies
        // at 35.
        const double hc = d.left + (k + 0.5) / u * d.width;
        if (hc < v.left - step / 2 || hc > v.right() + step / 2)
            continue;
        // Half the height of one row, so a box lower than a row can still catch it: 50 rows over a
        // height of 100 give 1, and a row centred within 1 of the box counts.
        const double half = d.height / (2.0 * m);
        const hcl::Bucket* samples = slice.samples();
        const datasource::SliceData& data = slice.payload();
        for (int i = 0; i < m; ++i) {
            const double vc = d.top + (i + 0.5) / m * d.height;
            if (vc < v.top - half || vc > v.bottom() + half)
                continue;
            // The extent grows before markers are skipped, because it gives the number of cells
            // the box covers, by which the drop area is divided.
            index.grow(k, i);
            const int raw = std::abs(int(samples[i]));
            if (raw > markerLimit)
                continue;
            const double a = raw * amplitudeOfRaw;
            sum += a;
            if (a <= settings.bondingReference)
                ++bonded;
            // The extremes are found by depth in a depth view and by raw magnitude otherwise,
            // while the mean and bonding ratio come from amplitudes in both cases.
            const double value = depthView ? depthOf(data, i) : double(raw);
            if (stats.count == 0) {
                stats.minSlice = stats.maxSlice = k;
                stats.minSample = stats.maxSample = i;
                minR = maxR = value;
            } else {
                // Among equal values the first minimum and the last maximum win: 5, 9, 9, 5 gives
                // the minimum at sample 0 and the maximum at sample 2.
                if (value < minR) {
                    minR = value;
                    stats.minSlice = k;
                    stats.minSample = i;
                }
                if (value >= maxR) {
                    maxR = value;
                    stats.maxSlice = k;
                    stats.maxSample = i;
                }
            }
            ++stats.count;
        }
    }
    // This return also keeps the divisions by the count below from dividing by zero.
    if (stats.count == 0)
        return;
    stats.mean = sum / stats.count;
    stats.bondingRatio = 100.0 * bonded / stats.count;
    const double maxMagnitude = std::abs(int(list[stats.maxSlice].at(quint32(stats.maxSample))));
    // In raw units, like the samples it is compared with: a peak of 200 and a dbAtt of 50 give a
    // level of 100.
    const double level = maxMagnitude * settings.dbAtt / 100.0;

    double variance = 0.0;
    GrownRect zone;
    int zoneCount = 0;
    // Walking the index range found by the first pass avoids testing positions again. Slices may
    // differ in length, so the inner loop checks m as well.
    for (int k = int(index.left); k <= int(index.right()); ++k) {
        const datasource::Slice& slice = list[k];
        const int m = int(slice.count());
        if (m == 0)
            continue;
        const hcl::Bucket* samples = slice.samples();
        const datasource::SliceData& data = slice.payload();
        for (int i = int(index.top); i <= int(index.bottom()) && i < m; ++i) {
            const int signedRaw = int(samples[i]);
            const int raw = std::abs(signedRaw);
            if (raw > markerLimit)
                continue;
            const double a = signedRaw * amplitudeOfRaw;
            variance += (a - stats.mean) * (a - stats.mean);
            // A cell passes by its depth in a depth view, by an amplitude range in mode 1, and
            // otherwise by its magnitude against the level from the box's own peak. The tolerances
            // let a value on a bound pass despite rounding.
            bool passes = false;
            if (depthView) {
                const double depth = depthOf(data, i);
                passes = depth >= settings.minDepth - depthTolerance && depth <= settings.maxDepth + depthTolerance;
            } else if (settings.mode == 1) {
                const double tested = settings.amplitudeAbsolute ? std::abs(a) : a;
                passes = tested >= settings.minAmplitude - amplitudeTolerance &&
                         tested <= settings.maxAmplitude + amplitudeTolerance;
            } else {
                passes = settings.dbInverted ? raw <= level : raw >= level;
            }
            if (passes) {
                zone.grow(k, i);
                ++zoneCount;
            }
        }
    }
    stats.standardDeviation = std::sqrt(variance / stats.count);
    // These are amplitudes even in a depth view, where they belong to the samples of greatest and
    // smallest depth.
    stats.maxValue = std::abs(int(list[stats.maxSlice].at(quint32(stats.maxSample))));
    stats.minValue = std::abs(int(list[stats.minSlice].at(quint32(stats.minSample))));

    const double w = index.width;
    const double h = index.height;
    // The index extent is last minus first, so one is added to count cells: slices 2 to 5 and
    // samples 10 to 19 are 40 cells, and 8 passing ones give a fifth of the box area.
    defect.area = zoneCount * boxArea / ((w + 1) * (h + 1));
    defect.x1 = defect.x2 = r.left;
    defect.y1 = defect.y2 = r.top;
    // Without a passing sample the zone has no corners, and they stay unpublished.
    if (zone.isEmpty())
        return;
    defect.found = true;
    // A box one slice wide has no extent to interpolate over, so both x stay at r.left. Otherwise,
    // with index 10 to 20, a zone of 12 to 15 and r from 100 with width 50, x1 is 110 and x2 is
    // 125.
    if (w != 0) {
        defect.x1 = r.left + r.width * (zone.left - index.left) / w;
        defect.x2 = r.left + r.width * (zone.left + zone.width - index.left) / w;
    }
    if (h != 0) {
        defect.y1 = r.top + r.height * (zone.top - index.top) / h;
        defect.y2 = r.top + r.height * (zone.top + zone.height - index.top) / h;
    }
}

bool HBox::maxRefDb(double maxValue, double refAmplitude, double gainOffset, double& db)
{
    // Both early returns leave db untouched: a zero reference cannot divide, and a zero quotient
    // has no logarithm.
    if (refAmplitude == 0.0)
        return false;
    // The quotient is cut to a whole number: a raw value of 1000 over a reference of 300 counts as
    // 3, and one below the reference as 0.
    const double q = std::trunc(std::abs(truncRaw(maxValue)) / refAmplitude);
    if (q == 0.0)
        return false;
    // The gain offset is taken out as a factor: an offset of 20 multiplies by 0.1 and so lowers
    // the result by 20 dB.
    db = 20.0 * std::log10(std::abs(std::pow(10.0, -gainOffset / 20.0) * q * amplitudeOfRaw));
    return true;
}

int HBox::frameOfSlice(int slice) const
{
    // The view's first frame is the frame of its first slice.
    const int frame = slice + mView->viewDataDims().firstFrame;
    param::Transaction guard;
    const config::EncodersConfig& encoders = view::viewFile(mView->viewDataDims()).config().encoders();
    if (!encoders.setup.isEncoded())
        return frame;
    const int quantity = int(encoders.scanAxis.frameQty.get().value());
    // Frames wrap around the recorded quantity: with 100 frames, 103 becomes 3 and -2 becomes 98.
    // A quantity of 0 would make the modulo undefined, so the frame is then returned unwrapped.
    return quantity > 0 ? ((frame % quantity) + quantity) % quantity : frame;
}

// The result is an index line, which recordOf stores as indexFrame. A merged sample outside
// indexSteps falls back to shownLine.
int HBox::beamOfSample(const datasource::SliceData& data, int sample, bool merged, int shownLine)
{
    // A sample of a view of one line is a beam or a depth of that line, never a line itself.
    return merged && sample >= 0 && sample < data.indexSteps.size() ? data.indexSteps[sample] : shownLine;
}

int HBox::shownLine() const
{
    param::Transaction guard;
    const session::Cursor* master = view::viewMasterCursorIfAny(mView->viewDataDims(), 1);
    return master ? std::max(master->point[0u]->indexFrame(), 0) : 0;
}

namespace {

// Fills what the three kinds of peak record share; the caller adds sample and focal law, or x, y
// and z. The value is cut to a raw 16-bit number before it is scaled to an amplitude.
PeakRecord recordOf(const datasource::Slice& slice, int sample, int scanFrame, double value, bool merged, int shownLine)
{
    PeakRecord record;
    record.found = true;
    record.indexFrame = HBox::beamOfSample(slice.payload(), sample, merged, shownLine);
    record.scanFrame = scanFrame;
    record.amplitude = truncRaw(value) * HBox::amplitudeOfRaw;
    return record;
}

// The per-cell position of a sample, or an exception naming what is missing.
qint32 cellValue(const QVector<qint32>& values, int sample, const char* what)
{
    // A missing entry raises an exception instead of giving 0, since 0 would read as a real bucket
    // or beam. updateSessionBox catches and logs it.
    if (sample < 0 || sample >= values.size())
        throw Exception(QStringLiteral("no %1 at sample %2").arg(QLatin1String(what)).arg(sample),
                        Exception::MissingChild);
    return values[sample];
}

} // namespace

PeakRecord HBox::peakRecordFromBucket(const datasource::Slice& slice, int sample, int scanFrame, double value,
                                      bool merged, int n, int shownLine)
{
    if (n <= 0)
        throw Exception(QStringLiteral("the scan has no samples per beam"), Exception::MissingChild);
    PeakRecord record = recordOf(slice, sample, scanFrame, value, merged, shownLine);
    const qint32 b = sample < slice.payload().sourceBuckets.size() ? slice.payload().sourceBuckets[sample] : sample;
    // Buckets run on from beam to beam: with n = 100, bucket 250 is sample 50 on focal law 2.
    record.sample = int(((b % n) + n) % n);
    record.focalLaw = int(b / n);
    return record;
}

PeakRecord HBox::peakRecordFromGateBuckets(const datasource::Slice& slice, int sample, int scanFrame, double value,
                                           bool merged, int shownLine)
{
    const datasource::SliceData& data = slice.payload();
    PeakRecord record = recordOf(slice, sample, scanFrame, value, merged, shownLine);
    // The sample is counted from the reference gate: a peak at bucket 140 and a start at 100 give
    // 40.
    record.sample = cellValue(data.dataGatePositions, sample, "peak bucket") -
                    cellValue(data.referenceGatePositions, sample, "start bucket");
    // Here sourceBuckets holds the beam itself, not a running bucket as in peakRecordFromBucket,
    // so it is not divided by n.
    record.focalLaw = cellValue(data.sourceBuckets, sample, "beam");
    return record;
}

PeakRecord HBox::peakRecordPhysical(const datasource::Slice& slice, int sample, int scanFrame, double value,
                                    bool merged, int n, const config::Scan& scan, int shownLine)
{
    if (n <= 0)
        throw Exception(QStringLiteral("the scan has no samples per beam"), Exception::MissingChild);
    const datasource::SliceData& data = slice.payload();
    PeakRecord record = recordOf(slice, sample, scanFrame, value, merged, shownLine);
    record.physical = true;
    // The distance between the gates as a fraction of the beam's samples: buckets 140 and 100 with
    // n = 200 give 0.2.
    const double f = std::abs(double(cellValue(data.dataGatePositions, sample, "peak bucket")) -
                              cellValue(data.referenceGatePositions, sample, "start bucket")) /
                     n;
    const int beam = cellValue(data.sourceBuckets, sample, "beam");
    // Both lists are kept in locals because exit and ends below refer into them.
    const QVector<flc::FocalLawTxRx> laws = scan.focalLawList.get();
    const QVector<config::Scan::InterExitPoint> exits = scan.interExitPointList.get();
    // The beam indexes both lists, so it has to lie within the shorter one.
    if (beam < 0 || beam >= laws.size() || beam >= exits.size())
        throw Exception(QStringLiteral("no focal law %1 in the scan").arg(beam), Exception::MissingChild);
    const math::Point3d& exit = laws[beam].tx.exitPoint;
    const config::Scan::InterExitPoint& ends = exits[beam];
    record.x = exit.x();
    record.y = exit.y();
    // Just z follows the path, while x and y stay those of the exit point. A fraction of 0.2
    // between z 0 and z 50 gives 10.
    record.z = ends.startPoint.z() + (ends.stopPoint.z() - ends.startPoint.z()) * f;
    return record;
}

void HBox::updateSessionBox(const datasource::SliceList& slices, int extractorType, const BoxStats& stats,
                            const DefectStats& defect, bool merged, unsigned int bucketsPerBeam)
{
    param::Transaction guard;
    try {
        session::Box* box = sessionBox();
        if (!box)
            return;
        const session::View2dData& model = view::viewModel(mView->viewDataDims());
        const bool depthView = int(model.options.depthPathMode.get().value()) == 1;
        // The old results go first, so a box without samples shows none instead of those of an
        // earlier position.
        box->invalidateResults();
        if (stats.count == 0)
            return;
        const double maxAmplitude = truncRaw(stats.maxValue) * amplitudeOfRaw;
        // A depth view publishes no amplitude statistics; its drop area, drop zone and peaks are
        // still set below.
        if (!depthView) {
            box->boxMaxValue.setValue(datatype::Amplitude(maxAmplitude));
            box->boxMinValue.setValue(datatype::Amplitude(truncRaw(stats.minValue) * amplitudeOfRaw));
            box->boxMeanValue.setValue(datatype::Amplitude(stats.mean));
            box->boxStandardDeviation.setValue(datatype::Amplitude(stats.standardDeviation));
            box->boxBondingRatio.setValue(datatype::Percent(stats.bondingRatio));
            config::Scan* scan = box->scan();
            double db = 0.0;
            // The decibel value stays invalidated when there is no scan or when maxRefDb has no
            // result.
            if (scan && maxRefDb(stats.maxValue, scan->refAmplitude.get().value(), scan->gainOffset.get().value(), db))
                box->boxMaxRefDbValue.setValue(datatype::Gain(db));
        }
        box->dbDropArea.setValue(datatype::Area(defect.area));
        if (defect.found)
            box->setDropZone(QPointF(defect.x1, defect.y1), QPointF(defect.x2, defect.y2));

        session::CursorPos* first = box->pointQty.get().value() > 0 ? box->point[0u] : nullptr;
        const int n = int(bucketsPerBeam);
        const bool referenceDefault = model.referenceCursor.isDefault();
        config::Scan* scan = box->scan();
        // The line the view shows: its master cursor's (a merged view's samples name their own).
        const int line = merged ? 0 : shownLine();
        const auto place = [&](session::CursorPos* target, int sliceIndex, int sample, double value) {
            const datasource::Slice& slice = slices.slices[sliceIndex];
            // The extractor type decides what a sample index means. Type 0 ignores it and takes
            // the position from stats.maxX and stats.maxY; types 3 and 4 read it as a cell whose
            // bucket or gate positions the slice carries.
            switch (extractorType) {
            case 0:
                setPeakPhysical(false, true, target, stats.maxX, 0.0, stats.maxY, first ? first->indexFrame() : 0,
                                first ? first->scanFrame() : 0, truncRaw(value) * amplitudeOfRaw, 0.0);
                break;
            // The sample is scaled from the slice's length to the beam's: with n = 1000, sample
            // 100 of 500 becomes 200. Multiplying first keeps the fraction from being lost, and
            // the maximum avoids a division by zero.
            case 1:
                // A sample of the beam extractor's slice is a depth on the view's beam, of the line it shows.
                setPeakUT(false, true, target, n * sample / std::max(1, int(slice.count())),
                          first ? first->focalLaw() : 0, line, frameOfSlice(sliceIndex),
                          truncRaw(value) * amplitudeOfRaw, 0.0);
                break;
            case 3:
                setPeak(false, target,
                        peakRecordFromBucket(slice, sample, frameOfSlice(sliceIndex), value, merged, n, line));
                break;
            case 4:
                // With the default reference cursor the buckets between the gates give the
                // position; otherwise it is computed as a point in space, which needs the scan's
                // laws and exit points.
                if (referenceDefault)
                    setPeak(false, target,
                            peakRecordFromGateBuckets(slice, sample, frameOfSlice(sliceIndex), value, merged, line));
                else if (scan)
                    setPeak(false, target,
                            peakRecordPhysical(slice, sample, frameOfSlice(sliceIndex), value, merged, n, *scan, line));
                else
                    throw Exception(QStringLiteral("the box has no scan"), Exception::MissingChild);
                break;
            default:
                break;
            }
        };
        // Here one peak is placed, that of the maximum. The other branch serves depth views, where
        // the minimum is a position of its own, the smallest depth.
        if (extractorType == 0 || extractorType == 1 || !depthView) {
            place(&box->maxDepthValue, stats.maxSlice, stats.maxSample, stats.maxValue);
        } else {
            place(&box->maxPeak, stats.maxSlice, stats.maxSample, stats.maxValue);
            place(&box->minPeak, stats.minSlice, stats.minSample, stats.minValue);
        }
    } catch (const Exception& e) {
        // What was set before the exception stays in the box, so its amplitudes can be present
        // while a peak position is missing.
        HLogger::error(QStringLiteral("void HBox::updateSessionBox(const zor::datasource::SliceList&, const "
                                      "zor::datasource::ExtractorType&, const BoxStats&, const DefectStats&, bool, "
                                      "unsigned int) unable to report peak position: ") +
                       e.message());
    }
}
