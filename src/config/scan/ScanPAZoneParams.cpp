/*
 * Computes the box that marks a calibration zone over a phased-array scan's beams and keeps its
 * settings inside the data they refer to. Two limits take their value from the scan's path window
 * or from the depths of the beams' start and stop points, depending on the reference type. The
 * start is clamped between those limits, the range to what the start leaves below the maximum, and
 * the beam start and range to the scan's beam count. The outline cuts the chosen beams at the
 * start and end of the zone and joins the cuts into a closed polygon.
 */
#include "config/scan/ScanPA.h"

#include "config/Config.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QLineF>

#include <algorithm>
#include <cmath>

namespace zor::config {

namespace {

using Reference = enums::wizard::ReferenceType;

int referenceOf(const param::LeafT<ReferenceTypeValue>* leaf)
{
    return int(leaf->get().value());
}

// The two references for which the limits come from the z of the beams' points. RADIUS is handled
// apart by the callers; any other reference leaves a limit's stored value alone and gives the
// outline no edges.
bool isDepthReference(int reference)
{
    return reference == Reference::THICKNESS || reference == Reference::DEPTH_SDH;
}

// The scan's beams, never negative.
unsigned beamsOf(const ScanPA* scan)
{
    return scan->beamQty.get().value();
}

// The tolerance is absolute, so only cuts that coincide up to rounding count as one point.
bool samePoint(const QPointF& a, const QPointF& b)
{
    return std::abs(a.x() - b.x()) <= 1e-12 && std::abs(a.y() - b.y()) <= 1e-12;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Limits

ScanPA::CalibrationZoneLimit::CalibrationZoneLimit(ScanPA* scan, const QString& name, bool maximum, int limitMode,
                                                   param::LeafT<ReferenceTypeValue>* referenceType)
    : LeafOutput(scan, name, true)
    , m_scan(scan)
    , m_maximum(maximum)
    , m_limitMode(limitMode)
    , m_referenceType(referenceType)
{
    param::Transaction guard;
    // The reference type stays registered as long as the limit exists; followSources() exchanges
    // only the second source. Its first call, here, also gives m_followed its starting value.
    addDependency(referenceType);
    followSources(referenceOf(referenceType));
}

ScanPA::CalibrationZoneLimit::~CalibrationZoneLimit() = default;

// Keeps one of two sources registered: the path leaf under RADIUS, interExitPointList under any
// other reference. m_followed has to change together with the registrations, because
// notifyDependencyAffected() compares against it to decide whether they still fit.
void ScanPA::CalibrationZoneLimit::followSources(int referenceType)
{
    param::Transaction guard;
    const bool radius = referenceType == Reference::RADIUS;
    param::Param* window = m_maximum ? static_cast<param::Param*>(&m_scan->stopPath) : &m_scan->startPath;
    if (radius) {
        removeDependency(&m_scan->interExitPointList);
        addDependency(window);
    } else {
        removeDependency(window);
        addDependency(&m_scan->interExitPointList);
    }
    m_followed = referenceType;
}

bool ScanPA::CalibrationZoneLimit::recalculate() const
{
    param::Transaction guard;
    const int reference = referenceOf(m_referenceType);
    if (reference == Reference::RADIUS) {
        storedValue() = TType(m_maximum ? m_scan->stopPath.get().value() : m_scan->startPath.get().value());
        return true;
    }
    // Under a reference that is neither RADIUS nor a depth, the stored value is kept and the
    // result still counts as successful.
    if (!isDepthReference(reference))
        return true;
    if (!m_scan->interExitPointList.isValid())
        return false;
    const QVector<InterExitPoint>& points = m_scan->interExitPointList.get();
    // Zero replaces whatever depth earlier beams left behind, and false reports that it is not a
    // real limit. The return also protects the first() calls below, which need at least one point.
    if (points.isEmpty()) {
        storedValue() = TType(0);
        return false;
    }
    // All beams: the deepest start and the shallowest stop; any beam: the shallowest start and the deepest stop.
    const bool deepest = m_maximum == (m_limitMode == 1);
    // With stops at z 20 and 25 the maximum is 25 when m_limitMode is 1 and 20 otherwise. With
    // starts at 3 and 5 the minimum is 3 when m_limitMode is 1 and 5 otherwise.
    double value = m_maximum ? points.first().stopPoint.z() : points.first().startPoint.z();
    for (const InterExitPoint& p : points) {
        const double z = m_maximum ? p.stopPoint.z() : p.startPoint.z();
        value = deepest ? std::max(value, z) : std::min(value, z);
    }
    storedValue() = TType(value);
    return true;
}

void ScanPA::CalibrationZoneLimit::notifyDependencyAffected(const Param* dependency)
{
    param::Transaction guard;
    // The reference type is recognised by object name, not by address. Sources are exchanged
    // before the base call, so the registrations already fit the new reference when the base class
    // handles the notice. A notice that leaves the reference unchanged exchanges nothing.
    if (dependency && dependency->objectName() == m_referenceType->objectName()) {
        const int reference = referenceOf(m_referenceType);
        if (reference != m_followed)
            followSources(reference);
    }
    LeafOutput::notifyDependencyAffected(dependency);
}

// ---------------------------------------------------------------------------------------------------------------
// Start and range

ScanPA::CalibrationZoneUserStart::CalibrationZoneUserStart(ScanPA* scan, const QString& name,
                                                           param::LeafT<ReferenceTypeValue>* referenceType,
                                                           CalibrationZoneLimit* minimum, CalibrationZoneLimit* maximum)
    : LeafInputAdj(scan, name, TType(0), true)
    , m_referenceType(referenceType)
    , m_minimum(minimum)
    , m_maximum(maximum)
{
    param::Transaction guard;
    // adjust() clamps against both limits and uiNameShort() picks its label by the reference type,
    // so all three are registered.
    addDependency(referenceType);
    addDependency(minimum);
    addDependency(maximum);
}

ScanPA::CalibrationZoneUserStart::~CalibrationZoneUserStart() = default;

// Keeps room for the smallest range, 0.05, plus a margin of 0.000001 that
// CalibrationZoneUserRange::adjust() also takes off. With limits 10 and 30 the highest start is
// 29.949999. With limits 10 and 10.02 that bound falls to 9.969999, below the minimum, and a raw
// 10.01 gives 10.
ScanPA::CalibrationZoneUserStart::TType ScanPA::CalibrationZoneUserStart::adjust(const TType& raw) const
{
    param::Transaction guard;
    const double lo = m_minimum->get().value();
    const double hi = m_maximum->get().value() - 0.05 - 0.000001;
    const double r = raw.value();
    if (r < lo)
        return TType(lo);
    // The lower bound wins when the two cross.
    if (r > hi)
        return TType(std::max(lo, hi));
    return raw;
}

// The zone is edited live while playing.
constexpr param::Param::WidgetProps zoneFlags =
    param::Param::WidgetProps(param::Param::WP_PLAYMODE_ENABLED | param::Param::WP_LIVE_UPDATED);

ScanPA::CalibrationZoneUserStart::WidgetProps ScanPA::CalibrationZoneUserStart::widgetProperties() const
{
    return zoneFlags;
}

ScanPA::CalibrationZoneUserRange::WidgetProps ScanPA::CalibrationZoneUserRange::widgetProperties() const
{
    return zoneFlags;
}

ScanPA::CalibrationZoneBeamStart::WidgetProps ScanPA::CalibrationZoneBeamStart::widgetProperties() const
{
    return zoneFlags;
}

ScanPA::CalibrationZoneBeamRange::WidgetProps ScanPA::CalibrationZoneBeamRange::widgetProperties() const
{
    return zoneFlags;
}

QString ScanPA::CalibrationZoneUserStart::uiNameShort() const
{
    param::Transaction guard;
    return referenceOf(m_referenceType) == Reference::RADIUS
               ? QCoreApplication::translate("ScanPA::CalibrationZoneUserStart", "Box Start Path")
               : QCoreApplication::translate("ScanPA::CalibrationZoneUserStart", "Box Start Depth");
}

ScanPA::CalibrationZoneUserRange::CalibrationZoneUserRange(ScanPA* scan, const QString& name,
                                                           param::LeafT<ReferenceTypeValue>* referenceType,
                                                           CalibrationZoneLimit* maximum,
                                                           CalibrationZoneUserStart* start)
    : LeafInputAdj(scan, name, TType(5), true)
    , m_referenceType(referenceType)
    , m_maximum(maximum)
    , m_start(start)
{
    param::Transaction guard;
    // Only the start is registered, although adjust() reads the maximum too; the start itself
    // depends on both limits and on the reference type.
    addDependency(start);
}

ScanPA::CalibrationZoneUserRange::~CalibrationZoneUserRange() = default;

// Shortens a range that would end beyond the maximum less 0.000001, but never below 0.05. With
// start 10 and maximum 30, a raw 25 becomes 19.999999 while a raw 15 passes unchanged. If the
// maximum lies below the start, the result is 0.05 whatever was asked for.
ScanPA::CalibrationZoneUserRange::TType ScanPA::CalibrationZoneUserRange::adjust(const TType& raw) const
{
    param::Transaction guard;
    const double s = m_start->get().value();
    const double hi = m_maximum->get().value();
    if (hi < s)
        return TType(0.05);
    const double m = hi - 0.000001;
    if (s + raw.value() <= m)
        return raw;
    return TType(std::max(m - s, 0.05));
}

QString ScanPA::CalibrationZoneUserRange::uiNameShort() const
{
    param::Transaction guard;
    return referenceOf(m_referenceType) == Reference::RADIUS
               ? QCoreApplication::translate("ScanPA::CalibrationZoneUserRange", "Box Range Path")
               : QCoreApplication::translate("ScanPA::CalibrationZoneUserRange", "Box Range Depth");
}

// ---------------------------------------------------------------------------------------------------------------
// Beams

ScanPA::CalibrationZoneBeamStart::CalibrationZoneBeamStart(ScanPA* scan, const QString& name)
    : LeafRTInput(scan, name, TType(0), true)
    , m_scan(scan)
{
    param::Transaction guard;
    addDependency(&scan->beamQty);
}

ScanPA::CalibrationZoneBeamStart::~CalibrationZoneBeamStart() = default;

QString ScanPA::CalibrationZoneBeamStart::uiNameShort() const
{
    return QCoreApplication::translate("ScanPA::CalibrationZoneBeamStart", "Zone Beam Start");
}

// Beam starts count from zero, and the bound leaves two beams from the start on: with 64 beams the
// highest start is 62, which leaves beams 62 and 63.
ScanPA::CalibrationZoneBeamStart::TType ScanPA::CalibrationZoneBeamStart::max() const
{
    param::Transaction guard;
    // Beams - 2 would wrap below two beams.
    const unsigned beams = beamsOf(m_scan);
    return TType(beams < 2 ? 0u : beams - 2);
}

ScanPA::CalibrationZoneBeamRange::CalibrationZoneBeamRange(ScanPA* scan, const QString& name,
                                                           CalibrationZoneBeamStart* start)
    : LeafInputAdj(scan, name, TType(1024), false)
    , m_scan(scan)
    , m_start(start)
{
    param::Transaction guard;
    addDependency(&scan->beamQty);
    addDependency(start);
}

ScanPA::CalibrationZoneBeamRange::~CalibrationZoneBeamRange() = default;

QString ScanPA::CalibrationZoneBeamRange::uiNameShort() const
{
    return QCoreApplication::translate("ScanPA::CalibrationZoneBeamRange", "Zone Beam Range");
}

// Cuts the range down to the beams from the start on: with 64 beams and start 60, the initial 1024
// becomes 4. With start 70 it becomes 0.
ScanPA::CalibrationZoneBeamRange::TType ScanPA::CalibrationZoneBeamRange::adjust(const TType& raw) const
{
    param::Transaction guard;
    // Start and range are added in 64 bits, so a large raw value cannot wrap the sum and slip
    // under the beam count.
    const quint64 beams = beamsOf(m_scan);
    const quint64 start = m_start->get().value();
    if (start + raw.value() <= beams)
        return raw;
    // A start past the beams leaves none, rather than wrapping.
    return TType(unsigned(start < beams ? beams - start : 0));
}

// The start is not taken off here; adjust() does that, so a value within this bound can still be
// shortened.
ScanPA::CalibrationZoneBeamRange::TType ScanPA::CalibrationZoneBeamRange::max() const
{
    param::Transaction guard;
    return TType(beamsOf(m_scan));
}

// Writes the leaf only for roles ordered after extended, so the result depends on the order of the
// RoleE values; other roles get a null element. For the replacement role the realLeaf child is
// taken out of what the base class wrote.
QDomElement ScanPA::CalibrationZoneBeamRange::toElement(param::ParamDoc& document) const
{
    const param::ParamDoc::RoleE role = document.role();
    if (role <= param::ParamDoc::extended)
        return QDomElement();
    QDomElement element = LeafInputAdj::toElement(document);
    if (role == param::ParamDoc::replacement) {
        const QDomElement value = element.firstChildElement(QStringLiteral("realLeaf"));
        if (!value.isNull())
            element.removeChild(value);
    }
    return element;
}

// ---------------------------------------------------------------------------------------------------------------
// Outline

ScanPA::CalibrationZonePoints::CalibrationZonePoints(ScanPA* scan, const QString& name, int kind,
                                                     param::LeafT<ReferenceTypeValue>* referenceType,
                                                     CalibrationZoneUserStart* start, CalibrationZoneUserRange* range,
                                                     CalibrationZoneBeamStart* beamStart,
                                                     CalibrationZoneBeamRange* beamRange)
    : Output(scan, name)
    , m_scan(scan)
    , m_kind(kind)
    , m_referenceType(referenceType)
    , m_start(start)
    , m_range(range)
    , m_beamStart(beamStart)
    , m_beamRange(beamRange)
{
    param::Transaction guard;
    addInput(&scan->interExitPointList);
    addInput(range);
    addInput(beamStart);
    addInput(beamRange);
    addInput(referenceType);
}

ScanPA::CalibrationZonePoints::~CalibrationZonePoints() = default;

// Returns false without touching the outline while one of the sources is invalid, so no polygon is
// built from half-updated settings. An empty outline is a successful result, not a failure.
bool ScanPA::CalibrationZonePoints::recalculate() const
{
    param::Transaction guard;
    for (const param::Param* input :
         std::initializer_list<const param::Param*>{&m_scan->startPath, &m_scan->beamQty, m_start, m_range, m_beamStart,
                                                    m_beamRange, &m_scan->interExitPointList}) {
        if (!input->isValid())
            return false;
    }
    const QVector<InterExitPoint>& points = m_scan->interExitPointList.get();
    // Only the beams the list has.
    const qint64 first = m_beamStart->get().value();
    // The sum is signed and 64 bits wide, so it cannot overflow before the clamp. With start 60,
    // range 1024 and 64 points the loop covers 60 to 63; a start at or past the end gives no pass
    // at all.
    const qint64 last = std::min<qint64>(first + qint64(m_beamRange->get().value()), points.size());
    QVector<QLineF> segments;
    for (qint64 i = first; i < last; ++i) {
        const InterExitPoint& p = points.at(int(i));
        // A start point at exactly x 0 and z 0 is left out, so there may be fewer segments than
        // selected beams. The checks below therefore compare with the number of segments.
        if (p.startPoint.x() == 0 && p.startPoint.z() == 0)
            continue;
        segments.append(QLineF(p.startPoint.x(), p.startPoint.z(), p.stopPoint.x(), p.stopPoint.z()));
    }
    if (last - first == 1 && segments.size() == 1) {
        // One beam: a band as wide as its exit boundaries.
        const InterExitPoint& p = points.at(int(first));
        // One line has no width and would give no area. With exits at x -1 and 3, w is 2 and the
        // beam is replaced by copies shifted 2 to either side. This applies when one beam was
        // selected, not when skipping left just one of several.
        const double w = std::abs(p.leftExit.x() - p.rightExit.x()) / 2;
        const QLineF beam = segments.first();
        segments = {beam.translated(-w, 0), beam.translated(w, 0)};
    }
    if (segments.isEmpty())
        return true;
    const double start = m_start->get().value();
    const double end = start + m_range->get().value();
    const int reference = referenceOf(m_referenceType);
    QVector<QPointF> nearEdge;
    QVector<QPointF> farEdge;
    if (isDepthReference(reference) && m_kind == 0) {
        // Kind 0 is all or nothing: both depths must cut every segment, and if either edge comes
        // back with fewer points the outline is cleared. The edges are paired by index below, so a
        // missing cut would join points of different beams.
        const bool radial = m_scan->isCircumferentialOnPipe();
        nearEdge =
            radial ? m_scan->curvedDepthIntersections(segments, start) : m_scan->depthIntersections(segments, start);
        farEdge = radial ? m_scan->curvedDepthIntersections(segments, end) : m_scan->depthIntersections(segments, end);
        if (nearEdge.size() != segments.size() || farEdge.size() != segments.size()) {
            currentValue().clear();
            return true;
        }
    } else if (isDepthReference(reference) && m_kind == 1) {
        nearEdge = m_scan->depthIntersectionsOrNearestEnd(segments, start);
        farEdge = m_scan->depthIntersectionsOrNearestEnd(segments, end);
    } else if (reference == Reference::RADIUS) {
        // Cuts are placed by sound path, so the helper also gets the path at which the segments
        // begin.
        const double startPath = m_scan->startPath.get().value();
        nearEdge = m_scan->pathIntersections(segments, startPath, start);
        farEdge = m_scan->pathIntersections(segments, startPath, end);
    }
    QPolygonF outline;
    QVector<int> kept;
    // A beam whose near and far cuts coincide adds no height to the box and is dropped from both
    // edges, which keeps them paired.
    for (int i = 0; i < nearEdge.size() && i < farEdge.size(); ++i) {
        if (!samePoint(nearEdge.at(i), farEdge.at(i)))
            kept.append(i);
    }
    for (int i : qAsConst(kept))
        outline.append(nearEdge.at(i));
    // The far edge runs backwards so that the outline goes round the box instead of crossing
    // itself. Two beams give near 0, near 1, far 1, far 0 and near 0 again, five points in all.
    for (auto it = kept.crbegin(); it != kept.crend(); ++it)
        outline.append(farEdge.at(*it));
    if (!outline.isEmpty())
        outline.append(outline.first());
    currentValue() = outline;
    return true;
}

} // namespace zor::config
