/*
 * Runs a gate: a level segment over a stretch of sound path whose height is a threshold, in which
 * each new slice is searched for its peak and its flank. The ends are kept as paths, and their
 * sample numbers are derived from these by sampleFollowsPath() before the search uses them.
 * updateGeometry() places a new gate, setPosFromData() refreshes samples, pixels and hit regions,
 * calculatePeaks() searches and may move the gate after its peak, and draw() paints the result.
 * Mouse and step moves change the session points within the beam's range and the other end.
 */
#include "views/draw/HGateCursor.h"

#include "config/Config.h"
#include "config/curve/Interpolator.h"
#include "config/file/File.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "config/scan/SoundPath.h"
#include "config/wedge/Wedge.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"
#include "session/Cursor.h"
#include "session/CursorPos.h"
#include "session/Gate.h"
#include "session/Session.h"
#include "session/ViewAppearance.h"
#include "session/view/View2dData.h"
#include "views/class/HAScan.h"
#include "views/class/HView.h"
#include "views/class/HViewCursorManager.h"
#include "views/draw/HFHCPositionDisplay.h"
#include "views/draw/MeasurementLeaves.h"
#include "views/draw/curve/HCurveCursorSizing.h"
#include "views/process/ViewLookups.h"

#include <QPainter>

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

using namespace zor;

namespace {

// The last DAC or DGS cursor of the view, or null; the view's cursor list stands still under its data-feed lock.
HCurveCursorSizing* lastSizingCurveOf(HView& view)
{
    // The search runs backwards, so the curve added last wins. An empty slot counts as type 0 and
    // is passed over.
    const HViewCursorManager& manager = view.cursorManager();
    for (int i = manager.count() - 1; i >= 0; --i) {
        HViewCursor* cursor = manager.cursorAt(i);
        const int type = cursor ? cursor->cursorType() : 0;
        if (type == enums::CursorType::DAC_CURSOR || type == enums::CursorType::DGS_CURSOR)
            return dynamic_cast<HCurveCursorSizing*>(cursor);
    }
    return nullptr;
}

// This raw value stands for 200 percent, as the two conversions below show; both must use the same
// scale, or the threshold and the reported amplitudes would drift apart.
constexpr int gateFullScale = 32752;

// Percent of full screen height to the 16-bit scale, halves upwards.
qint16 gateRawLevel(double percent)
{
    // 50 percent gives 8188 and -25 percent gives -4094. Levels from -200 to 200 percent fit into
    // the 16 bits.
    return qint16(std::floor(percent * gateFullScale * 0.005 + 0.5));
}

double gateAmplitudeOf(int value)
{
    // The way back: a raw 8188 reads 50 percent.
    return double(value) * 200.0 / double(gateFullScale);
}

} // namespace

// Derives a point's sample from its path, never the other way round. It needs a Transaction of the
// caller; setPosFromData() and updateGeometry() both hold one.
void HGateCursor::sampleFollowsPath(const config::Scan& scan, session::CursorPos& point)
{
    const config::SoundPath soundPath = config::SoundPath::of(scan);
    // The count is unsigned in the scan; the limit keeps a huge value from turning negative in the
    // int.
    const int samples = int(std::min<unsigned>(unsigned(scan.bucketsPerBeam.get().value()), 2147483647u));
    if (!soundPath.isValid() || samples <= 0)
        return;
    const double s = std::round(soundPath.bucketOfPath(point.metalPath()));
    // An infinity or NaN can't be converted to int, so the old sample stays.
    if (!std::isfinite(s))
        return;
    // A path outside the beam lands on the nearest sample: with 1000 samples, 1003 becomes 999 and
    // -2 becomes 0.
    const int sample = int(std::clamp(s, 0.0, double(samples - 1)));
    // Only a real change is written, since setPosFromData() calls this for both ends on each pass.
    if (sample != point.sample())
        point.sampleLeaf().setValue(datatype::IntegerIndex(sample));
}

HGateCursor::HGateCursor(int layoutId, HView* view, const cursor::MoveProperties& moveProperties,
                         const enums::CursorType::E& type)
    : HFreeHandCursor(layoutId, view, moveProperties, type)
{
    try {
        param::Transaction guard;
        auto* gate = dynamic_cast<session::Gate*>(&sessionCursor());
        // The exception goes straight to the handler below, which logs it; the cursor then exists
        // without the scan-area lock, the colour and the connections.
        if (!gate)
            throw param::ChildNotFoundException(mName + QStringLiteral(" is not a gate"));
        gate->lockInScanArea.setValue(BaseType<bool>(true));
        // A locked colour is respected, and a gate that is yellow already isn't written again.
        if (!gate->color.isLocked() && int(gate->color.get().value()) != enums::Color::YELLOW)
            gate->color.setValue(param::EnumValueOf<enums::Color>(enums::Color::YELLOW));
        // What triggers the gate only changes the marker drawn, so a repaint is enough. The
        // absolute trigger changes how the peak is searched, so the view's thread settings are
        // renewed as well.
        gate->triggeredBy.connectAffected(mView, SLOT(askForWidgetUpdate()));
        gate->isAbsoluteTriggered.connectAffected(mView, SLOT(updateViewThreadSettings()));
    } catch (const Exception&) {
        HLogger::warnf("thread:\"%s\" - HGateCursor(): Can't access zor::session::Cursor, not accessible or already "
                       "deleted",
                       HLogger::threadName());
    }
    mTargetHalfSize = int(viewAppearance.targetPixelSize);
    // Style 3 replaces the base's circles with end bars, or a square at the stop while that end is
    // active.
    mEndMarkerStyle = 3;
}

HGateCursor::~HGateCursor() = default;

void HGateCursor::createDefaultLinks()
{
    HViewCursor::createDefaultLinks();
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        if (cursor.pointQty.get().value() < 2)
            throw param::ChildNotFoundException(mName + QStringLiteral(" has no stop"));
        // The stop takes its level from the start, which keeps the segment level. updateGeometry()
        // writes the level through the stop while a body drag writes it through the start, so both
        // count on this link.
        cursor.point[1u]->amplitudeLeaf().linkTo(&cursor.point[0u]->amplitudeLeaf());
    } catch (const Exception&) {
        HLogger::warnf("thread:\"%s\" - HGateCursor::createDefaultLinks(): Can't access zor::session::Cursor, not "
                       "accessible or already deleted",
                       HLogger::threadName());
    }
}

void HGateCursor::updateGeometry()
{
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        if (cursor.pointQty.get().value() < 2)
            return;
        // A gate whose ends share one path was never given a place: a bar that moved its line or frame before the
        // view was laid out marks it placed, and it would search nothing for good.
        if (cursor.wasPositioned.get().value() && cursor.point[0u]->metalPath() != cursor.point[1u]->metalPath())
            return;
        // Counts the gates of the same view that stand before this one in the session's list. The
        // loop ends at the cursor itself, so later gates don't shift its default place.
        int n = 0;
        const QString owner = cursor.ownerView.get().value();
        for (param::Param* child : cursorSessionOfView().cursors.children()) {
            if (child == &cursor)
                break;
            auto* other = dynamic_cast<session::Cursor*>(child);
            if (other && other->ownerView.get().value() == owner &&
                int(other->cursorType.get().value()) == enums::CursorType::GATE)
                ++n;
        }
        const config::Scan& scan = view::viewScan(mView->viewDataDims());
        const int start0 = int(std::trunc(scan.startPath.get().value()));
        const double range = scan.rangePath.get().value();
        const bool ift = scan.iftActive.get().value();
        // Gates are laid out in rows of three, each row 10 percent higher, or 5 with the interface
        // trigger active. For n = 4 on a plain scan g is 10.
        int g = 10 * (n / 3);
        if (ift)
            g /= 2;
        // The first row lies at 25 percent and n = 4 at 35. The cap takes hold from n = 18, where
        // 85 becomes 80.
        const double level = std::min(g + 25, 80);
        // The three gates of a row begin at a quarter, half and three quarters of the range. With
        // a start of 0 and a range of 100, n = 4 begins at 50 and, by the next line, ends at 70.
        const int start = ift ? start0 : int(std::trunc(start0 + (n % 3 + 1) * range * 0.25));
        // The width is a fifth of the range, cut at the end of the range. Both ends are truncated
        // to whole units, so a very short range can give a gate without width.
        const int stop = int(std::trunc(std::min(start0 + range, start + range / 5)));
        cursor.point[1u]->amplitudeLeaf().setValue(datatype::Amplitude(level));
        cursor.point[0u]->metalPathLeaf().setValue(datatype::TravelLength(double(start)));
        cursor.point[1u]->metalPathLeaf().setValue(datatype::TravelLength(double(stop)));
        // The samples follow once the paths are written, because they are computed from the
        // points' current paths.
        sampleFollowsPath(scan, *cursor.point[0u]);
        sampleFollowsPath(scan, *cursor.point[1u]);
        // The default place counts as placed, so that the new gate is shown and searches where it was put.
        cursor.wasPositioned.storeDirectly(true);
        if (auto* gate = dynamic_cast<session::Gate*>(&cursor))
            gate->notePlaced();
    } catch (const Exception&) {
        // A missing cursor or scan leaves the gate unplaced.
    }
}

void HGateCursor::setPosFromData()
{
    // The Transaction before the cursor's lock, as every holder of both takes them.
    const param::Transaction tree;
    const std::lock_guard locker(cursorMutex());
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        if (cursor.wasPositioned.get().value() && cursor.pointQty.get().value() >= 2) {
            const config::Scan& scan = view::viewScan(mView->viewDataDims());
            // The samples are worked out anew because the scan's settings may have changed the
            // relation of path to sample while the path stayed the same.
            sampleFollowsPath(scan, *cursor.point[0u]);
            sampleFollowsPath(scan, *cursor.point[1u]);
        }
    } catch (const Exception&) {
        // The geometry below copes with a missing cursor or scan.
    }
    // The base sets mPosition2 and mPosition3, which the rest of this method reads. It also takes
    // the cursor's lock again while it is held here, so that mutex must allow the same thread to
    // lock it twice.
    HFreeHandCursor::setPosFromData();
    bool horizontalAmplitude = false;
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        horizontalAmplitude = cursor.moveProperties().horizontal.type() == enums::Axis::AMPLITUDE;
        const unsigned count = cursor.pointQty.get().value();
        auto* aScan = qobject_cast<HAScan*>(mView);
        if (aScan && cursor.wasPositioned.get().value() && count > 0) {
            const bool raw = mCursorType == enums::CursorType::IFT_GATE;
            const auto mirrored = [&](session::CursorPos* point) {
                // The mirror is the gate at the negated level: a gate at 25 percent is mirrored at
                // raw -4094. The point's sample is used as it stands, hence the refresh above.
                return aScan->dataToScreen(gateRawLevel(-point->amplitude()), point->sample(), raw);
            };
            mMirrorStart = mirrored(cursor.point[0u]);
            mMirrorStop = mirrored(cursor.point[count - 1]);
            // draw() leaves the mirror out until this is set, as its two pixels mean nothing
            // before.
            mMirrorSet = true;
        }
    } catch (const Exception&) {
    }
    const int x1 = mPosition2.x();
    const int y1 = mPosition2.y();
    const int x2 = mPosition3.x();
    const int y2 = mPosition3.y();
    const int s = mTargetHalfSize;
    // With a level segment one coordinate is equal at both ends, so either comparison finds the
    // end that comes first. Ends at (100, 50) and (180, 50) with s = 4 give the box from (96, 46)
    // to (184, 54).
    const QRect body = x1 < x2 || y1 < y2 ? QRect(QPoint(x1 - s, y1 - s), QPoint(x2 + s, y2 + s))
                                          : QRect(QPoint(x2 - s, y2 - s), QPoint(x1 + s, y1 + s));
    const auto square = [s](int x, int y) { return QPolygon(QRect(QPoint(x - s, y - s), QPoint(x + s, y + s))); };
    // These regions replace those the base has just set. The ends are told apart by the part
    // number, not the point index, which is 0 throughout: start and stop are 4 and 6 with a
    // vertical amplitude axis, 5 and 3 with a horizontal one. mouseMoveTo() relies on the same
    // numbers.
    setHitRegions({HitRegion{2, QPolygon(body), 0}, HitRegion{horizontalAmplitude ? 5 : 4, square(x1, y1), 0},
                   HitRegion{horizontalAmplitude ? 3 : 6, square(x2, y2), 0}});
    mView->askForWidgetUpdate();
}

void HGateCursor::draw(QPainter* painter)
{
    HFreeHandCursor::draw(painter);
    painter->save();
    try {
        param::Transaction guard;
        auto* gate = dynamic_cast<session::Gate*>(&sessionCursor());
        if (!gate) {
            // This way out skips the restore at the end, and the painter's saves must stay paired.
            painter->restore();
            return;
        }
        const bool horizontalAmplitude = gate->moveProperties().horizontal.type() == enums::Axis::AMPLITUDE;
        // The mirrored line is shown only where the gate also searches the negative side and the
        // view isn't rectified.
        if (mMirrorSet && viewRectification() == 0 && gate->isAbsoluteTriggered.get().value()) {
            QColor colour = QColor::fromRgb(mColor);
            colour.setAlpha(150);
            // Qt draws a pen of width 0 as a single pixel whatever the scale, so the
            // half-transparent mirror stays thinner than the gate.
            painter->setPen(QPen(QBrush(colour, Qt::SolidPattern), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter->setBrush(Qt::NoBrush);
            painter->drawLine(mMirrorStart, mMirrorStop);
            // Short ticks of two pixels to each side close the mirror; they run along the
            // amplitude axis, across the segment.
            for (const QPoint& p : {mMirrorStart, mMirrorStop}) {
                if (horizontalAmplitude)
                    painter->drawLine(p.x() - 2, p.y(), p.x() + 2, p.y());
                else
                    painter->drawLine(p.x(), p.y() - 2, p.x(), p.y() + 2);
            }
        }
        if (gate->rawPeakFound.get().value()) {
            const int trigger = int(gate->triggeredBy.get().value());
            // Trigger 0 marks the peak and 1 the flank; with another value nothing is marked. Both
            // depend on rawPeakFound, so no marker is left at an old echo.
            session::CursorPos* marked = trigger == 0 ? &gate->rawPeak : (trigger == 1 ? &gate->rawFlank : nullptr);
            if (marked) {
                int x = 0;
                int y = 0;
                pixelOfPosition(marked, x, y);
                painter->setPen(QPen(QColor::fromRgb(mColor), 2 * int(std::max(1u, viewAppearance.cursorLineWidth)),
                                     Qt::SolidLine));
                painter->setBrush(Qt::NoBrush);
                // Four short lines form a diamond reaching two pixels from the marked point.
                painter->drawLine(x - 2, y, x, y - 2);
                painter->drawLine(x, y - 2, x + 2, y);
                painter->drawLine(x + 2, y, x, y + 2);
                painter->drawLine(x, y + 2, x - 2, y);
            }
        }
    } catch (const Exception&) {
        // A gate that went meanwhile draws its segment only.
    }
    painter->restore();
}

// Searches the first slice between the gate's ends, reports peak and flank through setPeakUT(),
// and then moves a gate that follows its peak. The inputs are copied inside one Transaction, the
// search runs after that has closed, and a second Transaction is opened only for the move. Thus
// the tree isn't held during the search.
void HGateCursor::calculatePeaks(const datasource::SliceList& slices, const int& extractorType, const int&)
{
    // Only extractor type 1 is evaluated here; other calls leave the last peak as it is.
    if (extractorType != 1 || slices.slices.isEmpty())
        return;
    try {
        const datasource::Slice& slice = slices.slices.first();
        bool follow = false;
        bool dual = false;
        double refAmplitude = 0.0;
        double gainOffset = 0.0;
        int start = 0;
        int stop = 0;
        int focalLaw = 0;
        int indexFrame = 0;
        int scanFrame = 0;
        double level = 0.0;
        unsigned samplesPerBeam = 0;
        int offset = 0;
        {
            param::Transaction guard;
            session::Cursor& cursor = sessionCursor();
            if (cursor.pointQty.get().value() < 2)
                return;
            session::CursorPos* first = cursor.point[0u];
            session::CursorPos* last = cursor.point[1u];
            // A gate outside the scan area, or a slice without samples, reports "not found" for
            // both peak and flank, so that no reading of an earlier echo stays behind.
            if (!first->isInScanArea.get().value() || slice.count() == 0) {
                const int law = first->focalLaw();
                setPeakUT(false, false, nullptr, 0, law, first->indexFrame(), first->scanFrame(), 0.0, 0.0);
                setPeakUT(true, false, nullptr, 0, law, first->indexFrame(), first->scanFrame(), 0.0, 0.0);
                return;
            }
            follow = cursor.followPeak.get().value();
            dual = cursor.isAbsoluteTriggered.get().value();
            const config::Scan* scan = cursor.scan();
            refAmplitude = scan ? scan->refAmplitude.get().value() : 0.0;
            gainOffset = scan ? scan->gainOffset.get().value() : 0.0;
            samplesPerBeam = view::viewScan(mView->viewDataDims()).bucketsPerBeam.get().value();
            start = first->sample();
            stop = last->sample();
            focalLaw = first->focalLaw();
            indexFrame = first->indexFrame();
            scanFrame = first->scanFrame();
            level = first->amplitude();
            bool culling = false;
            // A view without its model counts as not culled; the inner handler keeps this from
            // ending the whole search.
            try {
                culling = view::viewModel(mView->viewDataDims()).options.iftCulling.get().value();
            } catch (const param::ChildNotFoundException&) {
            }
            // The offset is the distance from the gate's sample numbers to the index in the slice.
            // With culling, and for an interface gate, the two are the same.
            offset = culling || mCursorType == enums::CursorType::IFT_GATE ? 0 : mView->drawingSampleOffset();
        }
        // A gate that lost its peak searches the whole beam; the last sample is B - 1, which every form of the
        // search accepts.
        if (follow && !peakFound()) {
            // With 1000 samples per beam, a slice of 900 and an offset of 50, the search runs from
            // 0 to 849: index 849 + 50 is the last one in the slice.
            start = 0;
            stop = int(std::min<qint64>(qint64(samplesPerBeam), qint64(slice.count()) - std::max(offset, 0))) - 1;
        }
        const qint16 threshold = gateRawLevel(level);
        // Guards the reads of the slice made here: an index outside it gives false and leaves
        // value untouched.
        const auto sampleAt = [&](qint64 index, int& value) {
            if (index < 0 || index >= qint64(slice.count()))
                return false;
            value = slice.at(quint32(index));
            return true;
        };
        // Negative or crossed ends are sorted out first, because a negative int would become a
        // huge quint32. The position found doesn't include the offset, which is added again when
        // the value is read.
        int p = start < 0 || stop < start
                    ? -1
                    : slice.peakIndex(dual, quint32(start), quint32(stop), threshold, quint32(std::max(offset, 0)));
        int peakValue = 0;
        bool peakFoundNow = p >= 0 && sampleAt(qint64(offset) + p, peakValue);
        // Without a peak the reported position is 0, and the curve's reading below is also taken
        // there, not at -1.
        if (!peakFoundNow)
            p = 0;
        const double peakAmplitude = peakFoundNow ? gateAmplitudeOf(peakValue) : 0.0;
        int referenceValue = 0;
        // Without a peak the reference is still read, from the sample at the offset.
        const bool referenceRead = peakFoundNow ? true : sampleAt(offset, referenceValue);
        if (peakFoundNow)
            referenceValue = peakValue;
        // A scan reference of 0 has no quotient: the reference reading is then 0.
        double reference = 0.0;
        if (referenceRead && refAmplitude != 0.0) {
            // The quotient is cut to a whole raw value and held within 16 bits. A value of 8188
            // with a reference of 100 gives 81, which ends as about 49.46 at a gain offset of 0;
            // an offset of 20 divides that by ten.
            const double quotient = std::trunc(double(referenceValue) / refAmplitude);
            const qint16 q = qint16(std::clamp(quotient, -32768.0, 32767.0));
            reference = std::pow(10.0, -gainOffset / 20.0) * gateAmplitudeOf(q) * 100.0;
        }
        // On a view with DAC or DGS curves the reference is the last curve's, in percent of it.
        if (HCurveCursorSizing* curve = lastSizingCurveOf(*mView))
            reference = curve->amplitudeRelativeToCurve(slice, p, offset);
        // The first argument tells the two reports apart: false is the peak, true the flank. The
        // peak is reported before the gate moves, so its position refers to the samples of this
        // slice.
        setPeakUT(false, peakFoundNow, nullptr, p, focalLaw, indexFrame, scanFrame, peakAmplitude, reference);
        // The flank is searched with the same bounds, threshold and offset as the peak, so both
        // belong to the same stretch. It has no reference reading and reports 0 there.
        const int f = start < 0 || stop < start ? -1
                                                : slice.flankIndex(dual, quint32(start), quint32(stop), threshold,
                                                                   quint32(std::max(offset, 0)));
        int flankValue = 0;
        if (f >= 0 && sampleAt(qint64(offset) + f, flankValue))
            setPeakUT(true, true, nullptr, f, focalLaw, indexFrame, scanFrame, gateAmplitudeOf(flankValue), 0.0);
        else
            setPeakUT(true, false, nullptr, 0, focalLaw, indexFrame, scanFrame, 0.0, 0.0);
        // A gate that found nothing stays where it is; on the next call the whole beam is searched
        // instead, once peakFound() is false.
        if (peakFoundNow && follow) {
            param::Transaction guard;
            session::Cursor& cursor = sessionCursor();
            session::CursorPos* first = cursor.point[0u];
            session::CursorPos* last = cursor.point[1u];
            const int w = last->sample() - first->sample();
            // Centres the gate on the peak: ends at 300 and 400 with a peak at 500 give s = 450,
            // so the gate moves to 450 and 550.
            int s = p - w / 2;
            const int b = int(samplesPerBeam);
            // Keeps both ends on the beam. With 1000 samples, a width of 100 and a peak at 980, s
            // would be 930 and the stop 1030; s becomes 899 and the stop 999.
            if (s < 0)
                s = 0;
            else if (w + s >= b)
                s = b - w - 1;
            // Both ends move by the same amount: the gate keeps its width, in samples and along the path.
            const int shift = s - first->sample();
            const config::Scan& scan = view::viewScan(mView->viewDataDims());
            const config::SoundPath soundPath = config::SoundPath::of(scan);
            // Without a shift the paths are not written, so a steady echo causes no changes here.
            if (shift != 0 && soundPath.isValid()) {
                const double along = double(shift) * soundPath.perBucket();
                // Both new paths are computed before either is written. The samples are not set
                // here; setPosFromData() derives them from the paths.
                const double startPath = first->metalPath() + along;
                const double stopPath = last->metalPath() + along;
                first->metalPathLeaf().setValue(datatype::TravelLength(startPath));
                last->metalPathLeaf().setValue(datatype::TravelLength(stopPath));
            }
            if (cursor.adaptFollowPeak.get().value()) {
                // The level moves half of the way to the peak on each call: a level of 40 under a
                // peak of 80 becomes 60, then 70.
                const double a = first->amplitude();
                first->amplitudeLeaf().setValue(datatype::Amplitude(a + (peakAmplitude - a) * 0.5));
            }
        }
    } catch (const abi::__forced_unwind&) {
        // On glibc a cancelled thread unwinds with this exception. It must be passed on, because a
        // catch-all that swallows it ends the process.
        throw;
    } catch (...) {
        // A gate or a scan that went meanwhile: nothing is reported this time.
    }
}

// The active end decides what a step means: with the start active it moves the level, along the
// amplitude axis, and with the stop active it moves the stop along the other axis.
void HGateCursor::stepAlongMoveAxis(bool forward)
{
    const bool horizontalAmplitude = moveProperties().horizontal.type() == enums::Axis::AMPLITUDE;
    if (!mLastPointActive)
        moveByStep(forward ? 1 : -1, horizontalAmplitude ? 1 : 2);
    else
        moveByStep(forward ? 1 : -1, horizontalAmplitude ? 2 : 1);
}

void HGateCursor::moveByStep(int direction, int axis)
{
    // An interface gate keeps its ends through its scan's settings, which floor them.
    if (mCursorType != enums::CursorType::GATE) {
        HViewCursor::moveByStep(direction, axis);
        return;
    }
    moveByUser("moveByStep", [&](session::Cursor& cursor, unsigned count) {
        const cursor::MoveProperties& own = cursor.moveProperties();
        const cursor::Axis& ownAxis = axis == 1 ? own.horizontal : own.vertical;
        const double amount = stepAmount(cursor, direction, axis);
        session::CursorPos* start = cursor.point[0u];
        session::CursorPos* active = mLastPointActive ? cursor.point[count - 1] : start;
        auto* gate = dynamic_cast<session::Gate*>(&cursor);
        // The limits start out infinite, so that nothing is bounded before pathRange() has
        // supplied the beam's range.
        double first = -std::numeric_limits<double>::infinity();
        double last = std::numeric_limits<double>::infinity();
        // Steps of the level, and gates without a known path range, are moved freely. Only a step
        // along the path needs the limits below.
        if (!gate || count < 2 || ownAxis.type() != enums::Axis::METAL_PATH || !gate->pathRange(first, last)) {
            if (axis == 1)
                offsetHorizontal(&cursor, active, amount);
            else
                own.offsetVertical(active, amount);
            return;
        }
        // As a drag does: an end stops at the other end and at the beam's recorded range.
        session::CursorPos* stop = cursor.point[count - 1];
        const double target = ownAxis.value(active) + amount;
        // With ends at 20 and 40, a step of 25 stops the start at 40. The inner max and min keep
        // the lower bound from exceeding the upper one, which std::clamp requires, even when the
        // other end lies outside the range.
        if (active == start)
            ownAxis.setValue(start, std::clamp(target, first, std::max(first, ownAxis.value(stop))));
        else
            ownAxis.setValue(stop, std::clamp(target, std::min(last, ownAxis.value(start)), last));
    });
}

namespace {

// The axis of the view's frame along which a gate's ends lie and the one of its level; false when neither screen
// axis is the amplitude.
bool gateAxes(const cursor::MoveProperties& frame, const cursor::Axis*& along, const cursor::Axis*& level)
{
    // The results point into the frame that was passed in, so they may be used only as long as it
    // lives. On false they are left as they were.
    if (frame.vertical.type() == enums::Axis::AMPLITUDE) {
        along = &frame.horizontal;
        level = &frame.vertical;
        return true;
    }
    if (frame.horizontal.type() == enums::Axis::AMPLITUDE) {
        along = &frame.vertical;
        level = &frame.horizontal;
        return true;
    }
    return false;
}

} // namespace

void HGateCursor::startMouseMove(int x, int y, int pointIndex)
{
    HFreeHandCursor::startMouseMove(x, y, pointIndex);
    // Cleared before anything can fail, so a press that records nothing can't reuse the values of
    // an earlier drag. mouseMoveTo() then falls back to the base's move.
    mGrab.valid = false;
    if (mCursorType != enums::CursorType::GATE)
        return;
    try {
        param::Transaction guard;
        session::Cursor& cursor = sessionCursor();
        const cursor::Axis* along = nullptr;
        const cursor::Axis* level = nullptr;
        if (cursor.pointQty.get().value() < 2 || !gateAxes(*mView->cursorManager().axisFrame(), along, level))
            return;
        // The whole drag is measured from this press: its pixel, both ends and the level. Later
        // moves add the total travel to these values and not to the current ones.
        mGrab.press = QPoint(x, y);
        mGrab.start = along->value(cursor.point[0u]);
        mGrab.stop = along->value(cursor.point[1u]);
        mGrab.level = level->value(cursor.point[0u]);
        mGrab.valid = true;
    } catch (const Exception&) {
    }
}

// Moves the gate by the pointer's travel since the press. Because each call starts from mGrab, a
// pointer that runs past a limit and comes back finds the gate at the matching place, and rounding
// doesn't add up over many events.
void HGateCursor::mouseMoveTo(const int& part, int x, int y, int pointIndex)
{
    if (!mGrab.valid) {
        HFreeHandCursor::mouseMoveTo(part, x, y, pointIndex);
        return;
    }
    moveByUser("mouseMoveTo", [&](session::Cursor& cursor, unsigned count) {
        const cursor::MoveProperties& frame = *mView->cursorManager().axisFrame();
        const cursor::Axis* along = nullptr;
        const cursor::Axis* levelAxis = nullptr;
        if (count < 2 || !gateAxes(frame, along, levelAxis))
            return;
        // Comparing addresses works because gateAxes() returns pointers into this same frame.
        const bool alongHorizontal = along == &frame.horizontal;
        interpolation::Interpolator horizontalMap;
        interpolation::Interpolator verticalMap;
        mView->setupInterpolator(horizontalMap, 1);
        mView->setupInterpolator(verticalMap, 2);
        const int w = mView->viewState().imageWidth;
        const int h = mView->viewState().imageHeight;
        // The pointer's travel since the press along the view's axes: a pointer that keeps its row keeps the level.
        const auto valuesAt = [&](QPoint p) {
            // A pointer outside the image counts as being on its edge, so the fractions passed to
            // the maps stay between 0 and 1.
            int px = std::clamp(p.x(), 0, w);
            int py = std::clamp(p.y(), 0, h);
            // The pixel is mirrored as the view is before it is mapped, so that the travel gets
            // the right sign on a flipped view.
            mView->mirrorPoint(px, py);
            return QPointF(horizontalMap.map(double(px) / double(w)), verticalMap.map(double(py) / double(h)));
        };
        const QPointF from = valuesAt(mGrab.press);
        const QPointF to = valuesAt(QPoint(x, y));
        // Shift is the travel along the gate and rise the travel of the level. With a press at 30
        // and the pointer now at 42, shift is 12.
        double shift = alongHorizontal ? to.x() - from.x() : to.y() - from.y();
        const double rise = alongHorizontal ? to.y() - from.y() : to.x() - from.x();
        session::CursorPos* start = cursor.point[0u];
        session::CursorPos* stop = cursor.point[1u];
        double first = -std::numeric_limits<double>::infinity();
        double last = std::numeric_limits<double>::infinity();
        auto* gate = dynamic_cast<session::Gate*>(&cursor);
        // Only a path axis has a recorded range; on another axis the limits stay infinite and only
        // the other end stops a drag.
        if (gate && along->type() == enums::Axis::METAL_PATH)
            gate->pathRange(first, last);
        const bool bodyDrag = part == 2;
        // The part numbers are those that setPosFromData() gave the squares.
        bool startDrag = part == (alongHorizontal ? 4 : 5);
        bool stopDrag = part == (alongHorizontal ? 6 : 3);
        // A gate without width shows one square for both ends: the end on the side the pointer goes widens it.
        if ((startDrag || stopDrag) && mGrab.start == mGrab.stop && shift != 0.0) {
            // A gate pressed at 50 without width and pulled by +5 moves its stop, by -5 its start.
            // The other end is put back to 50, because the pointer may have crossed to the other
            // side during the same drag.
            stopDrag = shift > 0.0;
            startDrag = !stopDrag;
            along->setValue(stopDrag ? start : stop, mGrab.start);
        }
        if (bodyDrag) {
            // The whole gate, its width kept, inside the beam.
            shift = std::max(std::min(shift, last - mGrab.stop), first - mGrab.start);
            const double newStart = mGrab.start + shift;
            const double newStop = mGrab.stop + shift;
            // The end ahead moves first, so that the two never cross on the way.
            if (newStart > along->value(start)) {
                along->setValue(stop, newStop);
                along->setValue(start, newStart);
            } else {
                along->setValue(start, newStart);
                along->setValue(stop, newStop);
            }
            // The second test matters when the pointer returns to its first row: rise is 0 again,
            // but the level must still go back to that of the press.
            if (rise != 0.0 || levelAxis->value(start) != mGrab.level)
                levelAxis->setValue(start, mGrab.level + rise);
        } else if (startDrag) {
            // The other end is applied last and so has the final word over the range. Ends may
            // meet but not cross, and the level is left alone while an end is dragged.
            along->setValue(start, std::min(std::max(mGrab.start + shift, first), along->value(stop)));
        } else if (stopDrag) {
            along->setValue(stop, std::max(std::min(mGrab.stop + shift, last), along->value(start)));
        }
    });
}

void HGateCursor::rebuildPosWidgets()
{
    // The label hangs on the start point and replaces the plain one of the base class; the base's
    // draw() paints it through the same mPeakDisplay.
    rebuildDisplaysWith(
        [this](session::Cursor& cursor) { mPeakDisplay = new HFHCPositionDisplay(this, mName, cursor.point[0u], 2); });
}

void HGateCursor::rebuildMeasurementList()
{
    // Calls the list of HViewCursor directly, passing over that of HFreeHandCursor, so its 3D
    // length isn't published for a gate.
    HViewCursor::rebuildMeasurementList();
    namespace m = view::measurement;
    config::File::MeasurementsPool* pool = nullptr;
    try {
        param::Transaction guard;
        config::File& file = view::viewFile(mView->viewDataDims());
        pool = &file.measurementsPool();
        auto* gate = dynamic_cast<session::Gate*>(&sessionCursor());
        if (!gate)
            throw param::ChildNotFoundException(mName + QStringLiteral(" is not a gate"));
        const QString s = gate->shortName.get().value();
        session::CursorPos& start = *gate->point[0u];
        session::CursorPos& stop = *gate->point[1u];
        session::CursorPos& flank = gate->flank;
        session::Peak& peak = gate->peak;
        const config::Scan& scan = view::viewScan(mView->viewDataDims());
        const QString flankMark = QStringLiteral(" / ");
        const QString space = QStringLiteral(" ");
        // Without an echo the flank's and the peak's leaves keep a zero or the last echo's numbers: every reading of
        // them says "--", as the peak rows of the base list and the info bar do. The gate's own ends read always.
        param::Leaf& found = gate->peakFound;
        // From here on each way out must reach endModifyChildren(), hence the inner try: its
        // handler closes the change and throws again for the outer one to log.
        pool->beginModifyChildren();
        try {
            // Each published leaf is remembered in mMeasurementLeaves, as in the base class.
            const auto add = [this](param::Param* leaf) { mMeasurementLeaves.append(leaf); };
            if (int(file.config().paut().get().value()) == 2) {
                config::Probe* probe = scan.probeNameRx.item();
                config::Wedge* wedge = probe ? probe->wedge() : nullptr;
                // This comes before the first reading is added, so a missing wedge leaves only the
                // base list and an entry in the log.
                if (!wedge)
                    throw param::ChildNotFoundException(QStringLiteral("the scan's receiving wedge"));
                // The X readings are differences between the echo's coordinate 0 and the wedge's
                // corrected offset: one for the peak, one for the flank.
                add(m::publishEchoDifference<datatype::Position>(
                    *pool, s + QStringLiteral("startSurface-X"),
                    s + QStringLiteral(" ^ ") + m::surfaceSymbol + QStringLiteral(" - X"), peak.userCoordinateLeaf(0),
                    wedge->xOffsetCorrected, found));
                add(m::publishEchoDifference<datatype::Position>(
                    *pool, s + QStringLiteral("flankSurface-X"),
                    s + flankMark + m::surfaceSymbol + QStringLiteral(" - X"), flank.userCoordinateLeaf(0),
                    wedge->xOffsetCorrected, found));
            }
            add(m::publishEchoReading<datatype::Position>(*pool, s + QStringLiteral("flankDepthNonCorr"),
                                                          s + flankMark + m::depthSymbol, flank.userCoordinateLeaf(2),
                                                          found));
            add(m::publishEchoReading<BaseType<QString>>(*pool, s + QStringLiteral("flankDepthCorr"),
                                                         s + flankMark + m::correctedDepthSymbol, flank.trueDepthString,
                                                         found));
            add(m::publishEchoReading<datatype::TravelLength>(
                *pool, s + QStringLiteral("flankMP"), s + flankMark + m::pathSymbol, flank.metalPathLeaf(), found));
            add(m::publishEchoReading<datatype::Position>(*pool, s + QStringLiteral("flankSurface"),
                                                          s + flankMark + m::surfaceSymbol, flank.userCoordinateLeaf(0),
                                                          found));
            // The threshold is read from the start's amplitude, as the search does, and needs no
            // echo.
            add(m::publishReference<datatype::Amplitude>(*pool, s + QStringLiteral("gateThreshold"),
                                                         s + QStringLiteral(" Threshold"), start.amplitudeLeaf()));
            // One row for each end. For a gate named "A" the start's row gives keys such as
            // "AstartMP" and labels ending in " Start".
            const struct
            {
                session::CursorPos* point;
                const char* key;
                const char* word;
            } ends[] = {{&start, "start", " Start"}, {&stop, "stop", " Stop"}};
            // Four readings are added for each end: depth, corrected depth, path and surface
            // position. They refer to the end itself and don't depend on the echo.
            for (const auto& end : ends) {
                const QString key = s + QLatin1String(end.key);
                const QString word = QLatin1String(end.word);
                add(m::publishReference<datatype::Position>(*pool, key + QStringLiteral("DepthNonCorr"),
                                                            s + space + m::depthSymbol + word,
                                                            end.point->userCoordinateLeaf(2)));
                add(m::publishReference<BaseType<QString>>(*pool, key + QStringLiteral("DepthCorr"),
                                                           s + space + m::correctedDepthSymbol + word,
                                                           end.point->trueDepthString));
                add(m::publishReference<datatype::TravelLength>(
                    *pool, key + QStringLiteral("MP"), s + space + m::pathSymbol + word, end.point->metalPathLeaf()));
                add(m::publishReference<datatype::Position>(*pool, key + QStringLiteral("Surface"),
                                                            s + space + m::surfaceSymbol + word,
                                                            end.point->userCoordinateLeaf(0)));
            }
            // The gate width is a length leaf; its reading takes the leaf's own type.
            add(m::publishReference<datatype::Length>(*pool, s + QStringLiteral("length"),
                                                      s + space + m::pathSymbol + QStringLiteral(" Length"),
                                                      gate->cursorWidth));
            // The AWS values belong to the peak, so they are published as echo readings and depend
            // on found like those of the flank.
            const struct
            {
                param::Leaf* leaf;
                const char* key;
                const char* label;
            } aws[] = {{&peak.aws.a, "awsA", " ^ AWS-A"},
                       {&peak.aws.b, "awsB", " ^ AWS-B"},
                       {&peak.aws.c, "awsC", " ^ AWS-C"},
                       {&peak.aws.d, "awsD", " ^ AWS-D"}};
            for (const auto& a : aws)
                add(m::publishEchoReading<datatype::Gain>(*pool, s + QLatin1String(a.key), s + QLatin1String(a.label),
                                                          *a.leaf, found));
            // Asked when the list is built: switching DGS on or off shows in the list only after
            // the next rebuild.
            if (scan.dgsActive.get().value())
                add(m::publishOptional<datatype::Length>(*pool, s + QStringLiteral("peakErs"),
                                                         s + QStringLiteral(" ^ ERS"), peak.ers));
        } catch (...) {
            pool->endModifyChildren();
            throw;
        }
        pool->endModifyChildren();
        // Sorted once the change is closed, with the new leaves in place.
        pool->sortChildren();
    } catch (const Exception& e) {
        HLogger::error(QStringLiteral("Gate rebuildMeasurementList: ") + e.message());
    }
}
