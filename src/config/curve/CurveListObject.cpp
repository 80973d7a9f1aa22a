/*
 * Holds the entries of a curve list by focal law and keeps the interpolated ones consistent with
 * the real ones. Real curves come from edits or XML; setInterpolation walks them in ascending
 * order and fills the scan's remaining laws with entries linked to the nearest real curve below
 * and above. A later change to one real curve relinks only the interpolated runs beside it, while
 * removing a curve or deriving samples again takes all interpolated entries out first and refills
 * them afterwards. Only real curves are written to XML, so reading ends by restoring the
 * interpolation.
 */
#include "config/curve/CurveListObject.h"

#include "config/curve/CurveData.h"
#include "config/curve/CurveFactory.h"
#include "config/curve/CurveProxy.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"
#include "ptwutils/lib/HLogger.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zor::config {

namespace {

// Bad outside input, not a misuse of the code: no back-trace in the message.
constexpr zor::Exception::Severity pointError = zor::Exception::StorageError;

bool finiteNumber(const QString& text, double& value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

} // namespace

struct CurveListObject::Private
{
    // True while the gaps are to be filled. It follows setInterpolation and not the data's setting
    // directly, so the two can differ until the list refreshes.
    bool interpolating = false;
    QSharedPointer<zor::CurveData> data;
    QSharedPointer<CurveFactory> factory;
    // Keyed by focal law. The hash has no useful order, so code that depends on neighbours goes
    // through focalLaws.
    QHash<unsigned, QSharedPointer<zor::CurveProxy>> curves;
    CurveListNotifier* notifier = nullptr;
};

CurveListObject::CurveListObject(const QSharedPointer<zor::CurveData>& data,
                                 const QSharedPointer<CurveFactory>& factory, CurveListNotifier* notifier)
    : d(std::make_unique<Private>())
{
    d->data = data;
    d->factory = factory;
    d->notifier = notifier;
    d->curves.reserve(500);
}

CurveListObject::~CurveListObject() = default;

bool CurveListObject::contains(unsigned focalLaw) const
{
    return d->curves.contains(focalLaw);
}

QSharedPointer<zor::CurveProxy> CurveListObject::curve(unsigned focalLaw) const
{
    return d->curves.value(focalLaw);
}

QSharedPointer<Curve> CurveListObject::curveOf(unsigned focalLaw) const
{
    const QSharedPointer<zor::CurveProxy> entry = d->curves.value(focalLaw);
    return entry ? entry->curve : QSharedPointer<Curve>();
}

// The result is a sorted copy of the keys, so callers can remove or replace entries while they
// walk it.
QList<unsigned> CurveListObject::focalLaws() const
{
    QList<unsigned> laws = d->curves.keys();
    std::sort(laws.begin(), laws.end());
    return laws;
}

int CurveListObject::count() const
{
    return d->curves.size();
}

// Entries alone do not count: a list whose curves all lack points is empty, although count is
// above zero.
bool CurveListObject::isEmpty() const
{
    for (const QSharedPointer<zor::CurveProxy>& entry : qAsConst(d->curves)) {
        if (entry->curve && !entry->curve->points.isEmpty())
            return false;
    }
    return true;
}

bool CurveListObject::isInterpolating() const
{
    return d->interpolating;
}

void CurveListObject::insert(unsigned focalLaw, const QSharedPointer<zor::CurveProxy>& entry)
{
    d->curves.insert(focalLaw, entry);
}

void CurveListObject::remove(unsigned focalLaw)
{
    d->curves.remove(focalLaw);
}

void CurveListObject::clear()
{
    d->curves.clear();
}

// Returns null without a factory, or when the factory makes nothing; callers check before they
// store the curve.
QSharedPointer<Curve> CurveListObject::createCurve(unsigned focalLaw) const
{
    return d->factory ? d->factory->create(int(focalLaw), d->data, d->notifier) : QSharedPointer<Curve>();
}

unsigned CurveListObject::beamQty() const
{
    return d->data ? unsigned(std::max(d->data->beamQty(), 0)) : 0u;
}

void CurveListObject::setCurve(unsigned focalLaw, const QList<Curve::Point>& points)
{
    const QSharedPointer<Curve> made = createCurve(focalLaw);
    if (!made)
        return;
    // The points go in before the entry is stored, so the map never holds a half-filled curve. An
    // entry already at this law is replaced, so of two stored curves for one law the later wins.
    for (const Curve::Point& point : points)
        made->insertPoint(point);
    d->curves.insert(focalLaw, QSharedPointer<zor::CurveProxy>::create(false, made));
}

QSharedPointer<zor::CurveProxy> CurveListObject::detachCurve(unsigned focalLaw)
{
    const QSharedPointer<zor::CurveProxy> entry = d->curves.value(focalLaw);
    if (entry) {
        // The entry turns real first, then the laws beside it are linked to it. With real curves
        // at 2 and 5, detaching 3 makes 3 the lower neighbour of 4; law 2 is real and stays as it
        // is.
        if (entry->interpolated) {
            entry->makeReal();
            if (d->data && d->data->interpolationEnabled())
                interpolateAt(focalLaw);
        }
        return entry;
    }
    const QSharedPointer<Curve> made = createCurve(focalLaw);
    if (!made)
        return {};
    // The new curve has no points, so nothing is interpolated from it yet; that waits until its
    // first point is reported.
    const auto real = QSharedPointer<zor::CurveProxy>::create(false, made);
    d->curves.insert(focalLaw, real);
    return real;
}

void CurveListObject::removeCurve(unsigned focalLaw)
{
    const QSharedPointer<zor::CurveProxy> entry = d->curves.value(focalLaw);
    // An interpolated entry cannot be removed by itself: it exists because of its neighbours.
    if (!entry || entry->interpolated)
        return;
    // Interpolated entries may be linked to the curve that goes, so all are dropped first and
    // rebuilt from what remains. With 8 beams and real curves at 2 and 5, removing 5 leaves laws 3
    // to 7 filled from 2 alone.
    if (d->interpolating) {
        setInterpolation(false);
        remove(focalLaw);
        setInterpolation(true);
    } else {
        remove(focalLaw);
    }
}

void CurveListObject::setInterpolation(bool on)
{
    // Asking for the current mode does nothing, even if the curves or the beam count changed;
    // rebuildProxies is the way to force a refill.
    if (on == d->interpolating)
        return;
    d->interpolating = on;
    const unsigned count = beamQty();
    if (!on) {
        // Every interpolated entry, also those a smaller beam count left above it.
        for (auto it = d->curves.begin(); it != d->curves.end();) {
            if (it.value()->interpolated)
                it = d->curves.erase(it);
            else
                ++it;
        }
        return;
    }
    // With 8 beams and real curves at 2 and 5, laws 0 and 1 get only an upper neighbour, 3 and 4
    // get both, and 6 and 7 only a lower one. The start value of -1 makes the first gap begin at
    // law 0.
    QSharedPointer<zor::CurveProxy> previous;
    qint64 previousLaw = -1;
    for (unsigned law : focalLaws()) {
        const QSharedPointer<zor::CurveProxy> entry = d->curves.value(law);
        if (entry->interpolated)
            continue;
        // A curve without points gives nothing to interpolate from. It is removed, and its law is
        // filled like the rest of the gap.
        if (!entry->curve || entry->curve->points.isEmpty()) {
            remove(law);
            continue;
        }
        // Only the scan's focal laws are filled, whatever laws the real curves have.
        if (law > 0 && count > 0)
            fillProxies(unsigned(previousLaw + 1), std::min(law - 1, count - 1), previous, entry);
        previous = entry;
        previousLaw = law;
    }
    // The comparison is signed and 64 bits wide, so that a count of 0 gives -1 instead of wrapping
    // to a huge law.
    if (previousLaw != -1 && previousLaw < qint64(count) - 1)
        fillProxies(unsigned(previousLaw + 1), count - 1, previous, {});
}

void CurveListObject::rebuildProxies()
{
    // Both steps are needed, since setInterpolation ignores a request for the mode it already has.
    // Interpolation is on afterwards, whatever it was before.
    setInterpolation(false);
    setInterpolation(true);
}

void CurveListObject::fillProxies(unsigned first, unsigned last, const QSharedPointer<zor::CurveProxy>& lower,
                                  const QSharedPointer<zor::CurveProxy>& upper)
{
    // Both ends are included, so an empty gap shows as first above last: for adjacent real curves
    // at 2 and 3 the call is 3 to 2.
    if (first > last)
        return;
    for (unsigned f = first;; ++f) {
        const QSharedPointer<Curve> made = createCurve(f);
        if (!made)
            return;
        const auto entry = QSharedPointer<zor::CurveProxy>::create(true, made);
        // Both neighbours are set before the curve is computed from them. Either may be null, at
        // the ends of the scan where there is a real curve on one side only.
        entry->setNeighbour(lower, zor::CurveProxy::Lower);
        entry->setNeighbour(upper, zor::CurveProxy::Upper);
        entry->interpolateCurve();
        d->curves.insert(f, entry);
        // Leaving at the last law, before the increment, keeps the loop finite even if last is the
        // largest unsigned value.
        if (f == last)
            break;
    }
}

// Walks from start over adjacent interpolated entries and returns the last one reached, or start
// itself if the next law is real or has no entry. With 3, 4, 6 and 7 interpolated between real
// curves at 2, 5 and 8, start 5 gives 3 downwards and 7 upwards.
unsigned CurveListObject::proxyRunEnd(unsigned start, int step) const
{
    unsigned x = start;
    for (;;) {
        if ((step < 0 && x == 0) || (step > 0 && x == std::numeric_limits<unsigned>::max()))
            return x;
        const unsigned next = step < 0 ? x - 1 : x + 1;
        const QSharedPointer<zor::CurveProxy> entry = d->curves.value(next);
        if (!entry || !entry->interpolated)
            return x;
        x = next;
    }
}

void CurveListObject::relinkProxies(unsigned low, unsigned center, unsigned high)
{
    const QSharedPointer<zor::CurveProxy> centre = d->curves.value(center);
    for (unsigned x = low; x <= high; ++x) {
        if (x != center) {
            const QSharedPointer<zor::CurveProxy> entry = d->curves.value(x);
            if (entry) {
                // Only the side that faces the centre changes; the entry keeps its other
                // neighbour. For centre 5, laws 3 and 4 take it as upper and 6 and 7 as lower
                // neighbour.
                entry->setNeighbour(centre, x < center ? zor::CurveProxy::Upper : zor::CurveProxy::Lower);
                entry->interpolateCurve();
            }
        }
        if (x == high)
            break;
    }
}

void CurveListObject::interpolateAt(unsigned focalLaw)
{
    // Without an entry at this law the centre would be null, and the runs beside it would lose a
    // neighbour.
    if (!d->curves.contains(focalLaw))
        return;
    relinkProxies(proxyRunEnd(focalLaw, -1), focalLaw, proxyRunEnd(focalLaw, +1));
}

// Covers every interpolated entry in the list, not just those beside the law, and leaves their
// links as they are.
void CurveListObject::interpolatePoint(unsigned focalLaw, int index)
{
    for (auto it = d->curves.cbegin(); it != d->curves.cend(); ++it) {
        if (it.key() != focalLaw && it.value()->interpolated)
            it.value()->interpolatePoint(index);
    }
}

void CurveListObject::computeSplits()
{
    param::Transaction guard;
    const unsigned count = beamQty();
    // Entries at or above the beam count are left out, since real curves can lie beyond the scan's
    // laws.
    for (unsigned f = 0; f < count; ++f) {
        const QSharedPointer<Curve> c = curveOf(f);
        if (c)
            c->computeSplits();
    }
}

void CurveListObject::reinsertPoints()
{
    for (unsigned law : focalLaws()) {
        const QSharedPointer<zor::CurveProxy> entry = d->curves.value(law);
        if (!entry->interpolated && entry->curve)
            entry->curve->reinsertPoints();
    }
}

// The path of a point is what stays fixed; its sample index is derived again from the current path
// range and sample count.
void CurveListObject::recomputeSamples()
{
    param::Transaction guard;
    if (!d->data)
        return;
    const bool mode = d->data->interpolationEnabled();
    if (d->curves.isEmpty())
        return;
    // The interpolated entries go before the real curves change and are created afresh afterwards,
    // so none keeps points computed from old samples.
    if (mode)
        setInterpolation(false);
    const double start = d->data->startPath();
    const double stop = d->data->stopPath();
    const int samples = d->data->bucketsPerBeam();
    for (unsigned law : focalLaws()) {
        const QSharedPointer<zor::CurveProxy> entry = d->curves.value(law);
        if (entry->interpolated || !entry->curve)
            continue;
        // The points are changed in a copy and handed over in one setPoints call, so the curve
        // takes the new set as a whole.
        QList<Curve::Point> copy = entry->curve->points;
        for (Curve::Point& point : copy)
            point.sample = zor::CurveData::sampleAtPath(point.path, start, stop, samples);
        entry->curve->setPoints(copy);
    }
    if (mode)
        setInterpolation(true);
}

// ---- XML

QDomElement CurveListObject::writePointXml(param::ParamDoc& document, const Curve::Point& point)
{
    QDomElement element = document.createElement(QStringLiteral("point"));
    QDomElement path = document.createElement(QStringLiteral("path"));
    // Six significant digits are kept, so 12.3456789 is stored as 12.3457. The sample is not
    // written: it is derived from the path on reading.
    path.appendChild(document.createTextNode(QString::number(point.path, 'g', 6)));
    element.appendChild(path);
    QDomElement value = document.createElement(QStringLiteral("value"));
    value.appendChild(document.createTextNode(QString::number(point.amplitude, 'g', 6)));
    element.appendChild(value);
    return element;
}

QDomElement CurveListObject::writeCurveXml(param::ParamDoc& document, const QList<Curve::Point>& points)
{
    QDomElement element = document.createElement(QStringLiteral("curve"));
    for (const Curve::Point& point : points)
        element.appendChild(writePointXml(document, point));
    return element;
}

Curve::Point CurveListObject::readPointXml(const QSharedPointer<zor::CurveData>& data, const QDomNode& node)
{
    if (node.isNull())
        throw zor::Exception(QStringLiteral("Error parsing curve point child node at line %1").arg(node.lineNumber()),
                             pointError);
    Curve::Point point;
    const QDomElement sample = node.firstChildElement(QStringLiteral("sample"));
    const QDomElement path = node.firstChildElement(QStringLiteral("path"));
    // A point may give its place as a sample or as a path, and the sample wins if both are there.
    // The other value is derived through the data, or is 0 without data.
    if (!sample.isNull()) {
        const QString text = sample.text();
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok, 10);
        if (!ok)
            throw zor::Exception(QStringLiteral("Error converting the sample number ") + text +
                                     QStringLiteral(" to an int"),
                                 pointError);
        // An extreme sample is clamped: the curve never computes with an overflowed index.
        point.sample = int(std::clamp<qlonglong>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        point.path = data ? data->pathAtSample(point.sample) : 0.0;
    } else if (!path.isNull()) {
        const QString text = path.text();
        if (!finiteNumber(text, point.path))
            throw zor::Exception(QStringLiteral("Error converting the path ") + text + QStringLiteral(" to a double"),
                                 pointError);
        point.sample = data ? data->sampleAtPath(point.path) : 0;
    } else {
        throw zor::Exception(QStringLiteral("Could not find any path or sample number to parse the point"), pointError);
    }
    const QDomElement value = node.firstChildElement(QStringLiteral("value"));
    if (value.isNull())
        throw zor::Exception(QStringLiteral("Could not find any amplitude to parse the point"), pointError);
    const QString text = value.text();
    if (!finiteNumber(text, point.amplitude))
        throw zor::Exception(QStringLiteral("Error converting the amplitude ") + text + QStringLiteral(" to a double"),
                             pointError);
    return point;
}

// One unreadable point discards the whole curve: if the second of three has no amplitude, the
// result is an empty list, not the other two points. Children that are not points are skipped. The
// exceptions of readPointXml end here as log entries.
QList<Curve::Point> CurveListObject::readCurveXml(const QSharedPointer<zor::CurveData>& data, const QDomNode& node)
{
    if (node.isNull() || node.toElement().tagName().toLower() != QLatin1String("curve")) {
        HLogger::error(QStringLiteral("Error parsing curve child node at line %1").arg(node.lineNumber()));
        return {};
    }
    QList<Curve::Point> points;
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.toElement().tagName().toLower() != QLatin1String("point"))
            continue;
        try {
            points.append(readPointXml(data, child));
        } catch (const zor::Exception& e) {
            HLogger::error(QStringLiteral("Error parsing XML curve at line %1").arg(child.lineNumber()));
            HLogger::error(e.message());
            return {};
        }
    }
    return points;
}

QDomElement CurveListObject::writeXml(param::ParamDoc& document, const QString& tagName) const
{
    QDomElement element = document.createElement(tagName);
    // Ascending, so that the same curves always give the same bytes.
    for (unsigned law : focalLaws()) {
        const QSharedPointer<zor::CurveProxy> entry = d->curves.value(law);
        // Interpolated curves are left out because they can be computed again from the real ones.
        if (entry->interpolated || !entry->curve)
            continue;
        QDomElement curve = writeCurveXml(document, entry->curve->points);
        curve.setAttribute(QStringLiteral("focallaw"), QString::number(law));
        element.appendChild(curve);
    }
    return element;
}

void CurveListObject::readXml(const QDomElement& element)
{
    // Checked before the clear, so a null element leaves the present entries untouched.
    if (element.isNull()) {
        HLogger::error(QStringLiteral("Error parsing CurveList XML element at line %1").arg(element.lineNumber()));
        return;
    }
    clear();
    const bool saved = d->interpolating;
    // The flag can be set directly because the map is empty. With it off, the final
    // setInterpolation sees a change of mode and fills the gaps once, after all curves are in.
    d->interpolating = false;
    // A bad curve or child is logged and skipped: the curves after it still load.
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        const QDomElement child = node.toElement();
        if (child.hasAttribute(QStringLiteral("focallaw"))) {
            const QString text = child.attribute(QStringLiteral("focallaw"));
            bool ok = false;
            const uint law = text.toUInt(&ok, 10);
            // Law 1023 is the highest accepted; "1024", "-1" and "abc" are logged and their curves
            // skipped.
            if (!ok || law >= maxFocalLaws) {
                HLogger::error(
                    QStringLiteral("Error parsing the focal law \"%1\" of the curve at line %2: not a number "
                                   "from 0 to %3")
                        .arg(text)
                        .arg(child.lineNumber())
                        .arg(maxFocalLaws - 1));
                continue;
            }
            const QList<Curve::Point> points = readCurveXml(d->data, child);
            // An empty list means an unreadable curve or one without points; neither gets an
            // entry.
            if (!points.isEmpty())
                setCurve(law, points);
        } else if (child.tagName().toLower() != QLatin1String("settings")) {
            HLogger::error(QStringLiteral("Error parsing Curve XML tag at line %1").arg(child.lineNumber()));
        }
    }
    setInterpolation(saved);
}

} // namespace zor::config
