/*
 * Keeps a scan's curves in step with the scan's parameters and with edits of their points. A
 * changed dependency arrives in notifyDependencyAffected, which mostly raises flags; update then
 * runs refresh once, at the next accessor that calls it. Edits come the other way: a curve reports
 * a changed point through the notifier methods, and the list re-interpolates the laws that depend
 * on it and stamps itself modified. A load mutes that work and interpolates once at the end. The
 * committed state is an XML snapshot of the real curves, from which rollback reads them back.
 */
#include "config/curve/CurveList.h"

#include "config/scan/CalibrationStatus.h"
#include "config/curve/Curve.h"
#include "config/curve/CurveData.h"
#include "config/curve/CurveFactory.h"
#include "config/curve/CurveListObject.h"
#include "config/curve/CurveProxy.h"
#include "config/scan/Scan.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"

#include <QByteArray>
#include <QScopedValueRollback>
#include <QVariant>

#include <algorithm>

namespace zor::config {

struct CurveList::Private
{
    // Raised only by the path range and the samples per beam; the other dependencies raise
    // updatePending alone, so the samples are not derived again for them.
    bool recomputeNeeded = false;
    bool updatePending = false;
    param::ParamDoc snapshot;
    CalibrationStatus* calibrationStatus = nullptr;
    // 1024 blocks of 208 bytes make 212992 bytes.
    QByteArray splitTable{splitTableSize, '\0'};
    unsigned lastBeamQty = 0;
    // While a load adds its points again, which the curves report one by one.
    bool loading = false;
};

CurveList::CurveList(Scan* parent, const QString& name, CalibrationStatus* calibrationStatus,
                     const QSharedPointer<zor::CurveData>& data, const QSharedPointer<CurveFactory>& factory)
    : Param(parent, name)
    , m_data(data)
    , m_object(std::make_unique<CurveListObject>(data, factory, this))
    , d(std::make_unique<Private>())
{
    param::Transaction guard;
    // Stored before the dependencies are added, because notifyDependencyAffected compares against
    // it. It may be null; the list then watches the scan's parameters alone.
    d->calibrationStatus = calibrationStatus;
    if (calibrationStatus)
        addDependency(calibrationStatus);
    for (param::Param* input : std::initializer_list<param::Param*>{
             &parent->startPath, &parent->stopPath, &parent->bucketsPerBeam, &parent->beamQty,
             &parent->signalRectification, &parent->velocity, &parent->gain})
        addDependency(input);
}

CurveList::~CurveList() = default;

unsigned CurveList::elementVersion() const
{
    return 5;
}

Scan* CurveList::scan() const
{
    return const_cast<CurveList*>(this)->parent<Scan>();
}

CalibrationStatus* CurveList::calibrationStatus() const
{
    return d->calibrationStatus;
}

void CurveList::markModified()
{
    setModificationStamp(nextModificationStamp());
    markAffected(false);
}

bool CurveList::interpolationOn() const
{
    return m_data && m_data->interpolationEnabled();
}

// Missing data counts as no beams. A beam count of 2000 gives 1024 and a negative one gives 0, so
// the cast to unsigned cannot wrap.
unsigned CurveList::tableLaws() const
{
    const int beams = m_data ? m_data->beamQty() : 0;
    return unsigned(std::clamp(beams, 0, int(CurveListObject::maxFocalLaws)));
}

QList<QSharedPointer<Curve>> CurveList::entryCurves() const
{
    QList<QSharedPointer<Curve>> all;
    for (unsigned law : m_object->focalLaws()) {
        if (QSharedPointer<Curve> c = m_object->curveOf(law))
            all.append(c);
    }
    return all;
}

// ---- Accessors

void CurveList::update()
{
    if (!d->updatePending)
        return;
    // Lowered before the refresh, so that an accessor called from within refresh does not start it
    // again, and a change that arrives meanwhile stays pending for the next accessor.
    d->updatePending = false;
    refresh();
}

bool CurveList::hasCurve(unsigned focalLaw)
{
    param::Transaction guard;
    update();
    return m_object->contains(focalLaw);
}

QSharedPointer<zor::CurveProxy> CurveList::curve(unsigned focalLaw)
{
    param::Transaction guard;
    update();
    return m_object->curve(focalLaw);
}

QSharedPointer<Curve> CurveList::sizingCurve(unsigned focalLaw)
{
    param::Transaction guard;
    update();
    return m_object->curveOf(focalLaw);
}

QSharedPointer<zor::CurveProxy> CurveList::curveForEdit(unsigned focalLaw)
{
    param::Transaction guard;
    const QSharedPointer<zor::CurveProxy> entry = m_object->detachCurve(focalLaw);
    markModified();
    return entry;
}

bool CurveList::isEmpty() const
{
    return m_object->isEmpty();
}

void CurveList::clear()
{
    param::Transaction guard;
    m_object->clear();
    markModified();
}

void CurveList::removeCurve(unsigned focalLaw)
{
    param::Transaction guard;
    m_object->removeCurve(focalLaw);
    markModified();
}

// The count includes interpolated entries. Once a lone curve has filled the other laws of a scan
// with 64 beams, there are 64 entries and this returns false for it.
bool CurveList::isOnlyCurve(unsigned focalLaw) const
{
    if (!m_object->contains(focalLaw) || m_object->count() != 1)
        return false;
    const QSharedPointer<Curve> c = m_object->curveOf(focalLaw);
    return c && !c->points.isEmpty();
}

uchar* CurveList::gainTableData()
{
    return reinterpret_cast<uchar*>(d->splitTable.data());
}

// The pointer leads into the list's own buffer, and the next call zeroes that buffer again.
// Pending changes are applied first, so that an override fills the table from current curves.
const uchar* CurveList::gainTable()
{
    param::Transaction guard;
    update();
    d->splitTable.fill('\0');
    return gainTableData();
}

// ---- Keeping up with the scan

void CurveList::notifyDependencyAffected(const param::Param* dependency)
{
    param::Transaction guard;
    d->updatePending = true;
    Scan* s = scan();
    // Losing the calibration drops the curves at once, without waiting for the next accessor.
    if (dependency == d->calibrationStatus && d->calibrationStatus) {
        const int status = int(d->calibrationStatus->get().value());
        if (status == enums::CalibrationStatus::NONE || status == enums::CalibrationStatus::FAILURE)
            clear();
    }
    if (dependency == &s->beamQty && isCalibrated()) {
        const unsigned beams = m_data ? unsigned(std::max(m_data->beamQty(), 0)) : 0u;
        // The notification alone does not prove a new count. With 64 remembered, a change to 32
        // clears the curves and remembers 32; a second notification at 32 leaves them alone.
        if (beams != d->lastBeamQty) {
            clear();
            d->lastBeamQty = beams;
        }
    }
    if (dependency == &s->startPath || dependency == &s->stopPath || dependency == &s->bucketsPerBeam)
        d->recomputeNeeded = true;
    Param::notifyDependencyAffected(dependency);
}

void CurveList::refresh()
{
    param::Transaction guard;
    // The mode is settled first: recomputeSamples takes the interpolated entries out and puts them
    // back by the same setting.
    m_object->setInterpolation(interpolationOn());
    if (d->recomputeNeeded) {
        d->recomputeNeeded = false;
        recomputeSamples();
    }
}

void CurveList::recomputeSamples()
{
    m_object->recomputeSamples();
}

// ---- What the curves tell

void CurveList::interpolateLoadedCurves()
{
    if (!interpolationOn())
        return;
    const QList<unsigned> laws = m_object->focalLaws();
    // What the last point of each curve would have done: the only curve gives every other law its copy; each curve
    // of several re-interpolates the laws between it and its neighbours.
    if (laws.size() == 1 && isOnlyCurve(laws.first())) {
        m_object->rebuildProxies();
        return;
    }
    // The laws were copied above, and interpolateAt neither adds nor removes entries, so each law
    // still has its entry here.
    for (unsigned law : laws) {
        const QSharedPointer<zor::CurveProxy> entry = m_object->curve(law);
        if (!entry->interpolated && entry->curve && !entry->curve->points.isEmpty())
            m_object->interpolateAt(law);
    }
}

void CurveList::pointAdded(int focalLaw)
{
    param::Transaction guard;
    if (d->loading)
        return;
    // A negative law has no entry in the list: such a report marks the list modified but
    // interpolates nothing.
    if (focalLaw >= 0 && interpolationOn()) {
        // The first point of a lone curve has no interpolated entries to relink yet, so the
        // rebuild creates them. Later points find them in place and only relink them.
        if (isOnlyCurve(unsigned(focalLaw)))
            m_object->rebuildProxies();
        else
            m_object->interpolateAt(unsigned(focalLaw));
    }
    markModified();
}

void CurveList::pointMoved(int focalLaw, int index)
{
    param::Transaction guard;
    if (d->loading)
        return;
    // A move keeps the number of points, so the interpolated curves need only the point at this
    // index computed again.
    if (focalLaw >= 0 && interpolationOn())
        m_object->interpolatePoint(unsigned(focalLaw), index);
    markModified();
}

void CurveList::pointRemoved(int focalLaw)
{
    param::Transaction guard;
    if (focalLaw >= 0) {
        const QSharedPointer<Curve> c = m_object->curveOf(unsigned(focalLaw));
        // A real curve that lost its last point leaves the list, during a load too.
        if (c && c->points.isEmpty())
            m_object->removeCurve(unsigned(focalLaw));
        if (interpolationOn() && !d->loading)
            m_object->interpolateAt(unsigned(focalLaw));
    }
    if (!d->loading)
        markModified();
}

// ---- Text, storage and transactions

QVariant CurveList::value() const
{
    param::Transaction guard;
    const int n = m_object->count();
    const QString others = QStringLiteral(" + %1 curves on other FLs");
    QString text;
    if (m_object->contains(0)) {
        text = QStringLiteral("FL0: ");
        const QSharedPointer<Curve> c = m_object->curveOf(0);
        // The text shows at most 16 points. Each ends in a comma and a space, which chop removes:
        // "FL0: (10mm, 80), " becomes "FL0: (10mm, 80)".
        const int shown = c ? std::min(c->points.size(), 16) : 0;
        for (int i = 0; i < shown; ++i)
            text += QStringLiteral("(%1mm, %2), ").arg(c->points.at(i).path).arg(c->points.at(i).amplitude);
        text.chop(2);
        if (n - 1 > 1)
            text += others.arg(n - 1);
    } else {
        text = QStringLiteral("No curve at FL0");
        if (n > 1)
            text += others.arg(n);
    }
    return QVariant(text);
}

void CurveList::fromElement(const QDomElement& element)
{
    param::Transaction guard;
    // Remembered with the loaded curves, so that a later notification with the same beam count
    // does not clear them.
    d->lastBeamQty = m_data ? unsigned(std::max(m_data->beamQty(), 0)) : 0u;
    m_object->readXml(element);
    {
        // Each point added again would re-interpolate the laws around its own: the laws are interpolated once below,
        // from the finished curves, with the same result.
        const QScopedValueRollback<bool> loading(d->loading, true);
        m_object->reinsertPoints();
    }
    interpolateLoadedCurves();
    Param::fromElement(element);
    markModified();
}

QDomElement CurveList::toElement(param::ParamDoc& document) const
{
    param::Transaction guard;
    QDomElement element = m_object->writeXml(document, objectName());
    if (document.role() == param::ParamDoc::debug)
        element.setAttribute(QStringLiteral("class"), typeName());
    setVersionAttribute(element, elementVersion());
    return element;
}

void CurveList::commit()
{
    d->snapshot = param::ParamDoc();
    d->snapshot.appendChild(toElement(d->snapshot));
    Param::commit();
}

// The snapshot holds real curves only. If the list interpolates, readXml fills the laws between
// them again.
void CurveList::rollback()
{
    const QDomElement committed = d->snapshot.firstChildElement();
    // Nothing committed yet: the list had no curves.
    if (committed.isNull())
        m_object->clear();
    else
        m_object->readXml(committed);
    Param::rollback();
}

} // namespace zor::config
