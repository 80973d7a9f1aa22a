/*
 * Presents the sensitivity zone, held as a first beam and a number of beams, as a start angle and
 * an angle range, and turns edits of those angles back into beams. recalculate goes from beams to
 * angles; setValue goes the other way and writes the beam parameter, not its own value, so the
 * angle read afterwards is one the beams can give. The range is measured from the law at the
 * zone's start angle and therefore follows the start as well.
 */
#include "config/scan/SScan.h"

#include "param/Transaction.h"

#include <algorithm>
#include <cmath>

namespace zor::config {

namespace {

// The receive angle of a law; 0 past the laws.
double receiveAngle(const QVector<flc::FocalLawTxRx>& laws, qint64 law)
{
    // The index is signed and wide so that an unsigned beam number, or the -1 that size() - 1
    // gives on an empty list, can be passed as it is; the narrowing to int follows the range
    // check.
    return law >= 0 && law < laws.size() ? laws.at(int(law)).rx.refractedAngleDeg : 0;
}

using P = param::Param;

constexpr ParamTexts angleStartTexts{"SScan::CalibrationZoneAngleStart",
                                     "Zone Angle Start",
                                     nullptr,
                                     "Calibration zone starting angle.",
                                     nullptr,
                                     P::WP_PLAYMODE_ENABLED | P::WP_LIVE_UPDATED};
constexpr ParamTexts angleRangeTexts{
    "SScan::CalibrationZoneAngleRange",         "Zone Angle Range", nullptr, "Calibration zone angle range.", nullptr,
    P::WP_PLAYMODE_ENABLED | P::WP_LIVE_UPDATED};

} // namespace

ZOR_PARAM_TEXTS_DEFINE(SScan::CalibrationZoneAngleStart, AngleOut, angleStartTexts)
ZOR_PARAM_TEXTS_DEFINE(SScan::CalibrationZoneAngleRange, AngleOut, angleRangeTexts)

// ---------------------------------------------------------------------------------------------------------------
// Angle start

SScan::CalibrationZoneAngleStart::CalibrationZoneAngleStart(SScan* scan, const QString& name,
                                                            CalibrationZoneBeamStart* beamStart)
    : AngleOut(scan, name, true)
    , m_scan(scan)
    , m_beamStart(beamStart)
{
    param::Transaction guard;
    // The law list that recalculate reads on a curved scan is not added directly: it is an input
    // of both effective angles.
    addInput(&scan->effectiveStartAngle);
    addInput(&scan->effectiveStopAngle);
    addInput(&scan->angularResolution);
    addInput(beamStart);
}

bool SScan::CalibrationZoneAngleStart::recalculate() const
{
    param::Transaction guard;
    const unsigned beam = m_beamStart->get().value();
    // A curved scan's laws need not be evenly spaced, so the law itself is asked. Elsewhere the
    // angle is computed: beam 10 from 35 degrees by 0.5 is 40.
    if (m_scan->isCurvedPA())
        storedValue() = TType(receiveAngle(m_scan->focalLawList.get(), beam));
    else
        storedValue() =
            TType(m_scan->effectiveStartAngle.get().value() + m_scan->angularResolution.get().value() * beam);
    return true;
}

SScan::CalibrationZoneAngleStart::TType SScan::CalibrationZoneAngleStart::min() const
{
    param::Transaction guard;
    if (m_scan->isCurvedPA())
        return TType(receiveAngle(m_scan->focalLawList.get(), 0));
    return m_scan->effectiveStartAngle.get();
}

SScan::CalibrationZoneAngleStart::TType SScan::CalibrationZoneAngleStart::max() const
{
    param::Transaction guard;
    if (m_scan->isCurvedPA()) {
        const auto& laws = m_scan->focalLawList.get();
        return TType(receiveAngle(laws, laws.size() - 1));
    }
    return m_scan->effectiveStopAngle.get();
}

SScan::CalibrationZoneAngleStart::TType SScan::CalibrationZoneAngleStart::step() const
{
    param::Transaction guard;
    return m_scan->angularResolution.get();
}

bool SScan::CalibrationZoneAngleStart::setValue(const TType& value)
{
    param::Transaction guard;
    const double angle = value.value();
    if (std::isnan(angle))
        return false;
    qint64 beam = 0;
    if (m_scan->isCurvedPA()) {
        const int laws = m_scan->focalLawList.get().size();
        // The direction of the move picks the search; asking for the angle already held counts as
        // downward.
        beam = angle > get().value() ? m_scan->focalLawIndexAboveAngle(angle, 1)
                                     : m_scan->focalLawIndexBelowAngle(angle, 1);
        // Only the laws there are.
        beam = std::clamp<qint64>(beam, 0, std::max(laws - 1, 0));
    } else {
        const double resolution = m_scan->angularResolution.get().value();
        // 40.3 from a start of 35 by 0.5 is 10.6 steps, rounded to beam 11, which then reads back
        // as 40.5.
        const double steps = (angle - m_scan->effectiveStartAngle.get().value()) / resolution;
        // Halves up, within the 1e-9 that the laws' angles lose on their way through radians. A step below the
        // first beam, past the last or without a resolution is held to the beams, never converted unbounded.
        const double last = std::max(double(m_scan->beamQty.get().value()) - 1, 0.0);
        // NaN is taken out first because clamp would let it through to the integer conversion,
        // whose result is then undefined; an infinite step count ends at the first or last beam.
        beam = std::isnan(steps) ? 0 : qint64(std::clamp(std::floor(steps + 0.5 + 1e-9), 0.0, last));
    }
    return m_beamStart->setValue(datatype::Index(unsigned(beam)));
}

// ---------------------------------------------------------------------------------------------------------------
// Angle range

SScan::CalibrationZoneAngleRange::CalibrationZoneAngleRange(SScan* scan, const QString& name,
                                                            CalibrationZoneBeamRange* beamRange)
    : AngleOut(scan, name, true)
    , m_scan(scan)
    , m_beamRange(beamRange)
{
    param::Transaction guard;
    addInput(&scan->focalLawList);
    addInput(&scan->sensitivityZoneAngleStart);
    addInput(&scan->angularResolution);
    addInput(beamRange);
}

int SScan::CalibrationZoneAngleRange::firstLaw() const
{
    // Gives the law count when no law reaches the start angle, so a caller must compare it with
    // the list's size before using it as an index.
    return m_scan->lawIndexAtAngle(m_scan->sensitivityZoneAngleStart.get().value());
}

bool SScan::CalibrationZoneAngleRange::recalculate() const
{
    param::Transaction guard;
    const auto& laws = m_scan->focalLawList.get();
    const qint64 first = firstLaw();
    // Computed in 64 bits so that a large unsigned count cannot wrap; zero beams put last before
    // first. With laws 0.5 apart, 21 beams from 40 degrees end at 50 and span 10, and a single
    // beam spans 0.
    const qint64 last = first + qint64(m_beamRange->get().value()) - 1;
    // A zone starting or ending past the laws spans nothing.
    storedValue() = TType(last >= first && first < laws.size() && last < laws.size()
                              ? receiveAngle(laws, last) - receiveAngle(laws, first)
                              : 0);
    return true;
}

SScan::CalibrationZoneAngleRange::TType SScan::CalibrationZoneAngleRange::max() const
{
    param::Transaction guard;
    const auto& laws = m_scan->focalLawList.get();
    const int first = firstLaw();
    if (first >= laws.size())
        return TType(0);
    return TType(receiveAngle(laws, laws.size() - 1) - receiveAngle(laws, first));
}

SScan::CalibrationZoneAngleRange::TType SScan::CalibrationZoneAngleRange::step() const
{
    return TType(m_scan->effectiveAngularResolution());
}

bool SScan::CalibrationZoneAngleRange::setValue(const TType& value)
{
    param::Transaction guard;
    const double range = value.value();
    if (!std::isfinite(range))
        return false;
    const auto& laws = m_scan->focalLawList.get();
    const int n = laws.size();
    const int first = firstLaw();
    const double target = m_scan->sensitivityZoneAngleStart.get().value() + range;
    // One past the zone's last law: when no law lies beyond the target, the zone runs to the end
    // of the list.
    int end = n;
    if (m_scan->isCircumferentialOnPipe()) {
        const double current = get().value();
        // A change below 0.9 of a step is refused: with a step of 0.5, a change of 0.4 does
        // nothing and one of 0.5 goes on.
        if (std::abs(range - current) < 0.9 * step().value())
            return false;
        end = range > current ? m_scan->focalLawIndexAboveAngle(target, 1) : m_scan->focalLawIndexBelowAngle(target, 1);
    } else {
        for (int k = first + 1; k < n; ++k) {
            // The 0.001 keeps a law that meets the target up to rounding inside the zone. From law
            // 10 at 40 degrees with a range of 10, law 31 at 50.5 is the first beyond, which gives
            // 21 beams; a negative range stops at the next law and leaves one beam.
            if (laws.at(k).rx.refractedAngleDeg - target > 0.001) {
                end = k;
                break;
            }
        }
    }
    // At least one beam: an end before the first law would wrap the unsigned count.
    const qint64 beams = std::max<qint64>(qint64(std::max(end, 1)) - first, 1);
    return m_beamRange->setValue(CalibrationZoneBeamRange::TType(unsigned(beams)));
}

} // namespace zor::config
