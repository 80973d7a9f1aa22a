/*
 * Turns the sizing curve of the current focal law into screen lines and finds the echo that stands
 * highest against that curve. setPosFromData rebuilds lines, markers and colours from the curve,
 * and draw calls it first when a refresh is pending. calculatePeaks walks the first slice sample
 * by sample against the same curve and reports peak and flank through setPeakUT.
 * rebuildMeasurementList then publishes the flank leaves of the session gate as readings. The
 * number of sub-levels found by setPosFromData is shared with calculatePeaks, so the geometry has
 * to be built before the sub-levels count in the search.
 */
#include "views/draw/curve/HCurveCursorSizing.h"

#include "config/Config.h"
#include "config/curve/CurveList.h"
#include "config/curve/CurveProxy.h"
#include "config/curve/SizingCurve.h"
#include "config/file/File.h"
#include "config/scan/Scan.h"
#include "param/Transaction.h"
#include "param/model/Prefs.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Gate.h"
#include "views/class/HView.h"
#include "views/draw/MeasurementLeaves.h"
#include "views/process/Roundings.h"
#include "views/process/ViewLookups.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace zor;

namespace {

// A-scan samples hold 100 % of full screen height in 16,376 units.
double percentOfSample(double sample)
{
    // Half of full screen height, 8188 units, gives 50.
    return sample * 200.0 / 32752.0;
}

// The value of one level at a sample through the curve's bounded accessors; level -1 is the main curve.
double levelValue(const SizingCurve& curve, int level, int sample)
{
    return level < 0 ? curve.sampleValue(sample) : curve.subCurveValue(level, sample);
}

} // namespace

HCurveCursorSizing::HCurveCursorSizing(int layoutId, HView* view, const cursor::MoveProperties& moveProperties,
                                       enums::CursorType::E type)
    : HCurveCursor(layoutId, view, moveProperties, type)
{
    // Both gains enter amplitudeScale when the reference correction is on, so a change of either
    // makes the computed pixels stale.
    param::Transaction guard;
    config::Scan& scan = view::viewScan(mView->viewDataDims());
    scan.gain.connectAffected(this, SLOT(needToRefresh()));
    scan.gainRef.connectAffected(this, SLOT(needToRefresh()));
}

HCurveCursorSizing::~HCurveCursorSizing() = default;

// Gives a null pointer when there is no list, no curve for the law, or a curve that is not a
// SizingCurve; callers test for null before using it. The law is checked for a negative value
// before the cast, since -1 as unsigned would become a huge index.
QSharedPointer<SizingCurve> HCurveCursorSizing::shownCurve()
{
    config::CurveList* list = curveList();
    const int law = focalLaw();
    if (!list || law < 0 || list->isEmpty() || !list->hasCurve(unsigned(law)))
        return {};
    return list->sizingCurve(unsigned(law)).dynamicCast<SizingCurve>();
}

int HCurveCursorSizing::samplesPerBeam()
{
    return int(view::viewScan(mView->viewDataDims()).bucketsPerBeam.get().value());
}

// Factor from curve percent to the view's amplitude units. With the reference correction the curve
// moves with the gain: 6 dB above the reference gain multiplies it by about 2, 6 dB below by about
// 0.5.
double HCurveCursorSizing::amplitudeScale()
{
    double scale = mView->viewState().amplitudeMax * 0.01;
    if (mRefCorrect) {
        const config::Scan& scan = view::viewScan(mView->viewDataDims());
        scale *= std::pow(10.0, (scan.gain.get().value() - scan.gainRef.get().value()) / 20.0);
    }
    return scale;
}

// Points that beamSampleToPixel answers with (-1, -1) are dropped, so the result can be shorter
// than the list of points.
QVector<QPoint> HCurveCursorSizing::pointsToScreen(const SizingCurve& curve, const QList<Curve::Point>& points,
                                                   double scale)
{
    QVector<QPoint> screen;
    screen.reserve(points.size());
    for (const Curve::Point& point : points) {
        // The split factor is applied here, at conversion, and not stored in the point;
        // calculatePeaks applies the same factor, so the drawn curve and the search agree.
        const int value = saturatingInt(curve.splitFactor(point.sample) * point.amplitude * scale);
        const QPoint p = beamSampleToPixel(value, point.sample);
        if (p != QPoint(-1, -1))
            screen.append(p);
    }
    return screen;
}

QVector<QPoint> HCurveCursorSizing::curveLine(const SizingCurve& curve, const QList<Curve::Point>& points, int level,
                                              double scale, int samples)
{
    QVector<QPoint> line;
    if (points.isEmpty())
        return line;
    // The end is exclusive and is the smallest of the beam length, the last point's sample and the
    // curve's capacity, which keeps the reads below within all three.
    const int end = std::min({samples, points.last().sample, SizingCurve::sampleCapacity});
    QPoint previous(-1, -1);
    for (int s = std::max(0, points.first().sample); s < end; ++s) {
        const double v = levelValue(curve, level, s);
        // A negative value means the level has nothing to draw at this sample.
        if (v < 0.0)
            continue;
        const QPoint p = beamSampleToPixel(saturatingInt(curve.splitFactor(s) * v * scale), s);
        // Neighbouring samples often fall on the same pixel; with ten samples to a pixel one point
        // is kept instead of ten.
        if (p == previous)
            continue;
        // Off-screen results are remembered too, so a line that comes back to the pixel it left is
        // appended again.
        previous = p;
        if (p != QPoint(-1, -1))
            line.append(p);
    }
    return line;
}

// Gives red to the highest tolerance, yellow to the lowest and orange to the one between, whatever
// order the levels are stored in. Tolerances 50, 20 and 80 start as red, yellow, orange; the third
// is the highest and the second is not above the first, so slots 0 and 2 swap to orange, yellow,
// red. The count must not exceed three, the size of mSubColors; setPosFromData clamps it.
void HCurveCursorSizing::orderColors(const SizingCurve& curve, int n)
{
    QList<QRgb> colors;
    const auto level = [&](int i) { return curve.tolerance(i); };
    if (n >= 1)
        colors.append(red);
    if (n >= 2) {
        colors.append(yellow);
        if (level(1) > level(0))
            colors.swapItemsAt(0, 1);
    }
    if (n >= 3) {
        colors.append(orange);
        // The first two colours are already in order here. A third level lying between the others
        // needs no swap, because orange is already the middle colour.
        if (level(2) > level(0) && level(2) > level(1)) {
            if (level(1) <= level(0))
                colors.swapItemsAt(0, 2);
            else
                colors.swapItemsAt(1, 2);
        } else if (level(0) > level(2) && level(1) > level(2)) {
            if (level(1) <= level(0))
                colors.swapItemsAt(1, 2);
            else
                colors.swapItemsAt(0, 2);
        }
    }
    for (int i = 0; i < colors.size(); ++i) {
        if (colors.at(i) != 0xFFFFFFFFu)
            mSubColors[size_t(i)] = colors.at(i);
    }
}

// Empties the pixel data but leaves the sub-level count and colours from the last computation in
// place.
void HCurveCursorSizing::clearGeometry()
{
    mCurrentPointPositions.clear();
    mMarkerPoints.clear();
    mMainLine.clear();
    for (size_t i = 0; i < mSubLines.size(); ++i) {
        mSubLines[i].clear();
        mSubMarkers[i].clear();
    }
}

void HCurveCursorSizing::setPosFromData()
{
    // Cleared before the work, so an inactive cursor or a missing curve does not make draw repeat
    // the attempt at every paint; the next refresh request sets it again.
    mRefreshNeeded = false;
    clearGeometry();
    if (!mActive)
        return;
    try {
        param::Transaction guard;
        QSharedPointer<SizingCurve> curve = shownCurve();
        if (!curve)
            return;
        QSharedPointer<CurveProxy> entry = curveList()->curve(unsigned(focalLaw()));
        mInterpolated = entry && entry->interpolated;
        const double scale = amplitudeScale();
        const int samples = samplesPerBeam();
        mMarkerPoints = pointsToScreen(*curve, curve->points, scale);
        // Done before the count, points and tolerances of the sub-levels are read below.
        curve->computeSubCurves();
        // Levels past the three slots are left out.
        const int n = std::clamp(curve->subLevelCount(), 0, SizingCurve::maxLevels);
        mSubCurveCount = n;
        for (int i = 0; i < n; ++i)
            mSubMarkers[size_t(i)] = pointsToScreen(*curve, curve->subCurvePoints(i), scale);
        orderColors(*curve, n);
        // Without main points no line is built for the sub-levels either.
        if (!curve->points.isEmpty()) {
            mMainLine = curveLine(*curve, curve->points, -1, scale, samples);
            for (int i = 0; i < n; ++i) {
                const QList<Curve::Point>& points = curve->subCurvePoints(i);
                if (!points.isEmpty())
                    mSubLines[size_t(i)] = curveLine(*curve, points, i, scale, samples);
            }
        }
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HCurveCursorSizing::setPosFromData ") + e.message());
    }
    // Reached after an exception too, with the markers built up to then. The selection is pulled
    // back into range: index 4 with two markers left becomes 1, and with none left it goes through
    // -1 to 0.
    mCurrentPointPositions = mMarkerPoints;
    if (mCurrentPoint >= mCurrentPointPositions.size())
        mCurrentPoint = mCurrentPointPositions.size() - 1;
    if (mCurrentPoint < 0)
        mCurrentPoint = 0;
}

void HCurveCursorSizing::draw(QPainter* painter)
{
    if (mRefreshNeeded)
        setPosFromData();
    // The alpha byte is masked off, which leaves the same 0xRRGGBB form as the sub-level colours.
    const QRgb main = param::Prefs::uiPaletteBackground() & 0xFFFFFFu;
    drawCurve(painter, mMarkerPoints, mIsCurrent, main, &mMainLine);
    // Sub-levels are drawn as not current even when the cursor is selected, so the selection shows
    // on the main curve alone.
    for (int i = 0; i < mSubCurveCount; ++i)
        drawCurve(painter, mSubMarkers[size_t(i)], false, mSubColors[size_t(i)], &mSubLines[size_t(i)]);
}

// Finds the sample with the largest ratio of echo to main curve among those that reach the lowest
// level, and the sample where that run of samples began. Other extractor types and an empty slice
// list end after the base class's work.
void HCurveCursorSizing::calculatePeaks(const datasource::SliceList& slices, const int& extractorType,
                                        const int& cumulatorType)
{
    HCurveCursor::calculatePeaks(slices, extractorType, cumulatorType);
    if (extractorType != 1 || slices.slices.isEmpty())
        return;
    // The first argument of setPeakUT selects the flank when true and the peak when false; both
    // are reset so that an old echo is not left standing.
    const auto notFound = [this] {
        setPeakUT(false, false, nullptr, 0, 0, 0, 0, 0.0, 0.0);
        setPeakUT(true, false, nullptr, 0, 0, 0, 0, 0.0, 0.0);
    };
    try {
        param::Transaction guard;
        QSharedPointer<SizingCurve> curve = shownCurve();
        if (!curve)
            return;
        // The lowest level by its tolerance; 100 stands for the main curve, an equal level replaces it.
        double lowestLevel = 100.0;
        // -1 keeps the main curve as threshold. Tolerances 50, 20 and 80 select index 1, while a
        // single level of 120 leaves -1.
        int lowest = -1;
        const int n = std::min<int>(mSubCurveCount, SizingCurve::maxLevels);
        for (int i = 0; i < n; ++i) {
            const double level = curve->tolerance(i);
            if (level <= lowestLevel) {
                lowestLevel = level;
                lowest = i;
            }
        }
        const datasource::Slice& slice = slices.slices.first();
        const int samples = samplesPerBeam();
        const QList<Curve::Point> points = curve->pointsBelow(samples);
        if (points.isEmpty() || slice.count() == 0) {
            notFound();
            return;
        }
        // The levels read as arrays, the search kept within them (they hold at most the curve's capacity).
        const QVector<double> mainValues = curve->sampledCurve();
        const QVector<double> lowestValues = lowest < 0 ? mainValues : curve->subCurveSamples(lowest);
        const int start = std::max(0, points.first().sample);
        // Limiting the end by both array sizes is what allows the unchecked indexing in the loop.
        const int end = std::min({samples, points.last().sample, int(mainValues.size()), int(lowestValues.size())});
        if (end <= start) {
            notFound();
            return;
        }
        // Offset from a curve sample to its data sample. With interface culling the two coincide;
        // otherwise the data lies later by the interface sample.
        const int o = mIftCulling ? 0 : int(mInterfaceSample);
        // Signed 64-bit, so that sample plus offset can be negative or large without wrapping when
        // compared with the slice's count.
        const qint64 count = qint64(slice.count());
        // The split factor follows the sorted splits along the scan instead of being recounted at every sample.
        const QList<int>& splits = curve->splits();
        // Relies on the splits being sorted. With splits at 100 and 200 the factor is 1 at sample
        // 50, one splitStep at 150 and splitStep squared at 250.
        int splitsPassed = 0;
        double factor = 1.0;
        double best = 0.0;
        bool inside = false;
        int flankStart = 0;
        int peak = 0;
        int peakFlank = 0;
        for (int s = start; s < end; ++s) {
            const qint64 index = qint64(s) + o;
            // The index grows with the sample, so nothing after this can lie within the slice.
            if (index >= count)
                break;
            while (splitsPassed < splits.size() && splits.at(splitsPassed) <= s) {
                ++splitsPassed;
                factor *= SizingCurve::splitStep;
            }
            const double main = mainValues[s];
            // A curve at or below 0 gives no ratio.
            if (index < 0 || main <= 0.0) {
                inside = false;
                continue;
            }
            // The drawing's factor, whole: a truncated one would find echoes against another curve.
            const double k = factor;
            const int x = slice.at(quint32(index));
            // Below the threshold rounded half up, without rounding each sample: for a whole x,
            // x < floor(t + 0.5) exactly when x + 0.5 <= t (a NaN level rounds to 0).
            const double t = lowestValues[s] * k * 32752.0 * 0.005;
            // One percent is 163.76 units. A level of 50 % with factor 1 gives t = 8188: sample
            // value 8187 ends the run, 8188 continues to the ratio.
            if (std::isnan(t) ? x < 0 : double(x) + 0.5 <= t) {
                inside = false;
                continue;
            }
            // First sample of a new run above the threshold; it becomes the flank if the best
            // ratio falls in this run.
            if (!inside)
                flankStart = s;
            const double ratio = double(x) / (k * main);
            // The strict comparison keeps the first of equal ratios, and starting from 0 keeps
            // zero and negative samples from becoming the peak. A run starting at 120 with its
            // best ratio at 131 gives peak 131 and flank 120.
            if (ratio > best) {
                best = ratio;
                peak = s;
                peakFlank = flankStart;
            }
            inside = true;
        }
        if (best <= 0.0) {
            notFound();
            return;
        }
        const config::Scan& scan = view::viewScan(mView->viewDataDims());
        // The ratio is cut to a whole number and capped to 16 bits before conversion. An echo of
        // 8188 on a curve value of 50 gives 163.76, cut to 163, which reads 99.5 % with a gain
        // offset of 0.
        const double q = double(qint16(std::min(std::trunc(best), 32767.0)));
        const double percent = std::pow(10.0, -scan.gainOffset.get().value() / 20.0) * percentOfSample(q) * 100.0;
        session::Cursor& master = view::viewMasterCursor(mView->viewDataDims());
        int law = 0;
        int indexFrame = 0;
        int scanFrame = 0;
        // Law and frames come from the master cursor's first point, and stay 0 when it has none.
        if (master.pointQty.get().value() > 0) {
            law = master.point[0u]->focalLaw();
            indexFrame = master.point[0u]->indexFrame();
            scanFrame = master.point[0u]->scanFrame();
        }
        // The position passed on is the curve sample; the offset is added back only to read the
        // amplitude. Both indices were checked against the slice in the loop.
        setPeakUT(false, true, nullptr, peak, law, indexFrame, scanFrame, percentOfSample(slice.at(quint32(peak + o))),
                  percent);
        setPeakUT(true, true, nullptr, peakFlank, law, indexFrame, scanFrame,
                  percentOfSample(slice.at(quint32(peakFlank + o))), 0.0);
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Exception received in HCurveCursorSizing::calculatePeaks ") + e.message());
    }
}

void HCurveCursorSizing::moveByStep(int, int)
{
    HLogger::info(QStringLiteral("Moving points of a sizing curve is not a permitted operation"));
}

// Editing needs an active cursor and a file that is not in analysis mode. A failed parameter
// access counts as not editable.
bool HCurveCursorSizing::isEditable()
{
    try {
        param::Transaction guard;
        return mActive && curveList() && !view::viewFile(mView->viewDataDims()).config().analysis().get().value();
    } catch (const Exception&) {
        return false;
    }
}

// Same percent as in calculatePeaks, for one given sample and without the threshold. Failures give
// 0 without a log line.
double HCurveCursorSizing::amplitudeRelativeToCurve(const datasource::Slice& slice, int sampleIndex, int dataOffset)
{
    try {
        param::Transaction guard;
        QSharedPointer<SizingCurve> curve = shownCurve();
        if (!curve || curve->pointsBelow(samplesPerBeam()).isEmpty() || slice.count() == 0)
            return 0.0;
        const qint64 index = qint64(sampleIndex) + dataOffset;
        const double main = curve->sampleValue(sampleIndex);
        if (index < 0 || index >= qint64(slice.count()) || main <= 0.0)
            return 0.0;
        const double quotient = std::trunc(slice.at(quint32(index)) / (curve->splitFactor(sampleIndex) * main));
        // Clamped on both sides because a negative sample is allowed here and gives a negative
        // percent.
        const double q = double(qint16(std::clamp(quotient, -32768.0, 32767.0)));
        const double gainOffset = view::viewScan(mView->viewDataDims()).gainOffset.get().value();
        return std::pow(10.0, -gainOffset / 20.0) * percentOfSample(q) * 100.0;
    } catch (const Exception&) {
        return 0.0;
    }
}

// Marks the geometry stale even if no curve comes back; the cost is one more rebuild. The result
// can be null.
QSharedPointer<Curve> HCurveCursorSizing::editableCurve(int focalLaw)
{
    mRefreshNeeded = true;
    config::CurveList* list = curveList();
    if (!list || focalLaw < 0)
        return {};
    QSharedPointer<CurveProxy> entry = list->curveForEdit(unsigned(focalLaw));
    return entry ? entry->curve : QSharedPointer<Curve>();
}

void HCurveCursorSizing::publishGateReadings(const char* who, const GateReadings& add)
{
    try {
        param::Transaction guard;
        auto* gate = dynamic_cast<session::Gate*>(&sessionCursor());
        // Thrown to reach the catch below, so a missing gate ends in the same warning as a failed
        // access.
        if (!gate)
            throw param::ChildNotFoundException(mName + QStringLiteral(" is not a gate"));
        config::File::MeasurementsPool& pool = view::viewFile(mView->viewDataDims()).measurementsPool();
        pool.beginModifyChildren();
        try {
            add(pool, *gate, [this](param::Param* leaf) { mMeasurementLeaves.append(leaf); });
        } catch (...) {
            // The pool was opened for modification, so it is sorted and closed on this path as
            // well before the exception goes on; otherwise it would stay open.
            pool.sortChildren();
            pool.endModifyChildren();
            throw;
        }
        pool.sortChildren();
        pool.endModifyChildren();
    } catch (const Exception&) {
        HLogger::warnf("thread:\"%s\" - %s(): Can't access zor::session::Cursor, not accessible or already deleted",
                       HLogger::threadName(), who);
    }
}

void HCurveCursorSizing::rebuildMeasurementList()
{
    HViewCursor::rebuildMeasurementList();
    // For a gate with short name A the flank amplitude gets the name AflankAmp and the label "A /
    // %". Each reading is tied to the gate's peakFound leaf.
    publishGateReadings("HCurveCursorSizing", [](config::File::MeasurementsPool& pool, session::Gate& gate,
                                                 const std::function<void(param::Param*)>& keep) {
        namespace m = view::measurement;
        const QString s = gate.shortName.get().value();
        const QString flank = QStringLiteral(" / ");
        session::CursorPos& f = gate.flank;
        // Without an echo the flank's and the peak's leaves keep a zero or the last echo's numbers: "--".
        param::Leaf& found = gate.peakFound;
        keep(m::publishEchoReading<datatype::Amplitude>(pool, s + QStringLiteral("flankAmp"),
                                                        s + flank + QStringLiteral("%"), f.amplitudeLeaf(), found));
        keep(m::publishEchoReading<datatype::Position>(pool, s + QStringLiteral("flankDepthNonCorr"),
                                                       s + flank + m::depthSymbol, f.userCoordinateLeaf(2), found));
        keep(m::publishEchoReading<BaseType<QString>>(pool, s + QStringLiteral("flankDepthCorr"),
                                                      s + flank + m::correctedDepthSymbol, f.trueDepthString, found));
        keep(m::publishEchoReading<datatype::TravelLength>(pool, s + QStringLiteral("flankMP"),
                                                           s + flank + m::pathSymbol, f.metalPathLeaf(), found));
        keep(m::publishEchoReading<datatype::Position>(pool, s + QStringLiteral("flankSurface"),
                                                       s + flank + m::surfaceSymbol, f.userCoordinateLeaf(0), found));
        keep(m::publishEchoReading<datatype::Gain>(pool, s + QStringLiteral("refDb"), s + QStringLiteral(" ^ dB"),
                                                   gate.peak.refDb, found));
    });
}
