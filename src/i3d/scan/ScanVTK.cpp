#include "i3d/scan/ScanVTK.h"

#include "config/Config.h"
#include "config/part/Part.h"
#include "config/prefs/Prefs.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "config/wedge/Wedge.h"
#include "i3d/geometry/H3DRayCaster.h"
#include "i3d/object/ConfigLookup.h"
#include "i3d/scan/FocalLawsVTK.h"
#include "i3d/scan/FocusPointVTK.h"
#include "i3d/scan/GateVTK.h"
#include "i3d/scan/NearFieldWindowVTK.h"
#include "i3d/scan/ScanWindowVTK.h"
#include "param/ChildNotFoundException.h"
#include "param/System.h"
#include "param/Transaction.h"
#include "param/value/FrozenTransformStack.h"
#include "ptwutils/lib/HLogger.h"

#include <cmath>

namespace zor::i3d {

using math::Point3f;

namespace {

Point3f drawn(const math::Point3d& p)
{
    return Point3f(float(p.x()), float(-p.z()), float(-p.y()));
}

math::Point3d configPoint(const Point3f& p)
{
    return math::Point3d(double(p.x()), -double(p.z()), -double(p.y()));
}

// The placements of the scan's two probes' wedges: drawing frame to part frame and back.
struct SideFrames
{
    SideFrames(const config::Scan& scan)
        : rx(static_cast<const config::Probe*>(scan.probeNameRx.item())->wedge()->transform(0))
        , tx(static_cast<const config::Probe*>(scan.probeNameTx.item())->wedge()->transform(0))
    {}
    const param::FrozenTransformStack& of(bool transmit) const { return transmit ? tx : rx; }
    Point3f toPart(const Point3f& p, bool transmit) const { return drawn(of(transmit).map(configPoint(p))); }
    Point3f fromPart(const Point3f& p, bool transmit) const { return drawn(of(transmit).inverseMap(configPoint(p))); }
    Point3f receiveToTransmit(const Point3f& p) const { return fromPart(toPart(p, false), true); }

    const param::FrozenTransformStack rx;
    const param::FrozenTransformStack tx;
};

int bounceLimit()
{
    param::Param* root = param::System::instance();
    const auto* prefs = root ? dynamic_cast<const config::Prefs*>(root->findChild(QStringLiteral("prefs"))) : nullptr;
    return prefs ? int(prefs->nbBounceMax.get().value()) : 30;
}

void copyFromPart(const QVector<ReboundPoint>& cast, int count, const SideFrames& frames, bool transmit,
                  QVector<ReboundPoint>& out)
{
    out.clear();
    out.reserve(count);
    for (int k = 0; k < count && k < cast.size(); ++k)
        out.append(ReboundPoint(frames.fromPart(cast.at(k).point, transmit), cast.at(k).path, cast.at(k).length));
}

} // namespace

ScanVTK::ScanVTK(const QString& probeName, const QString& scanName, const QString& fileId, bool transmitSide)
    : m_probeName(probeName)
    , m_scanName(scanName)
    , m_fileId(fileId)
    , m_transmitSide(transmitSide)
{
    param::Transaction guard;
    config::Scan* scan = scanOf(scanName, fileId);
    m_conventional = !scan->isPA();
    m_userType = int(scan->userType.get().value());
    m_startPath = scan->startPath.get().value();
    m_stopPath = scan->stopPath.get().value();
    scan->bouncePointListRx.connectAffected(this, SLOT(invalidateFocalLaws()));
    scan->bouncePointListTx.connectAffected(this, SLOT(invalidateFocalLaws()));
    scan->focalLawList.connectAffected(this, SLOT(invalidateFocalLaws()));
    scan->bouncePointListRx.connectAffected(this, SLOT(invalidateVirtualBeams()));
    scan->bouncePointListTx.connectAffected(this, SLOT(invalidateVirtualBeams()));

    m_scanWindow = std::make_unique<ScanWindowVTK>(this);
    m_focusPoints = std::make_unique<FocusPointVTK>(this);
    m_focalLaws = std::make_unique<FocalLawsVTK>(this);
    m_nearFieldWindow = std::make_unique<NearFieldWindowVTK>(this);
    m_gate = std::make_unique<GateVTK>(*this, isTwoProbeConventional());
    for (ObjectVTK* child : {static_cast<ObjectVTK*>(m_scanWindow.get()), static_cast<ObjectVTK*>(m_focusPoints.get()),
                             static_cast<ObjectVTK*>(m_focalLaws.get()),
                             static_cast<ObjectVTK*>(m_nearFieldWindow.get()), static_cast<ObjectVTK*>(m_gate.get())})
        connect(child, &ObjectVTK::transformationApplied, this, &ObjectVTK::transformationApplied);
    try {
        m_gate->loadGates(scanName, fileId);
        m_gate->rebuildGeometry();
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("ScanVTK::ScanVTK failed... ") + e.message());
    }
}

ScanVTK::~ScanVTK() = default;

QList<vtkSmartPointer<vtkActor>> ScanVTK::actors() const
{
    return m_scanWindow->actors() + m_focalLaws->actors() + m_focusPoints->actors() + m_nearFieldWindow->actors() +
           m_gate->actors();
}

void ScanVTK::setVisible(const bool& visible)
{
    m_visible = visible;
    m_scanWindow->setVisible(visible);
    m_focalLaws->setVisible(visible);
    m_focusPoints->setVisible(visible);
    m_nearFieldWindow->setVisible(visible);
    m_gate->setVisible(visible);
    m_scanWindowVisible = visible;
    m_focalLawsVisible = visible;
    m_focusPointsVisible = visible;
    m_gateVisible = visible;
}

void ScanVTK::setNearFieldVisible(bool on)
{
    m_nearFieldVisible = on;
    m_nearFieldWindow->setVisible(on);
}

void ScanVTK::setGateVisible(bool on)
{
    m_gateVisible = on;
    m_gate->setVisible(on);
}

void ScanVTK::showRecordedVisibilities()
{
    m_scanWindow->setVisible(m_scanWindowVisible);
    m_focalLaws->setVisible(m_focalLawsVisible);
    m_focusPoints->setVisible(m_focusPointsVisible);
    m_nearFieldWindow->setVisible(m_nearFieldVisible);
    m_gate->setVisible(m_gateVisible);
}

void ScanVTK::applyVisibilities()
{
    showRecordedVisibilities();
    m_visible =
        m_scanWindowVisible || m_nearFieldVisible || m_focusPointsVisible || m_focalLawsVisible || m_gateVisible;
}

void ScanVTK::setVisibilities(bool window, bool nearField, bool focusPoints, bool beams)
{
    setScanWindowVisible(window);
    setNearFieldVisible(nearField);
    setFocusPointsVisible(focusPoints);
    setFocalLawsVisible(beams);
    setGateVisible(beams);
    m_visible = window || nearField || focusPoints || beams;
}

void ScanVTK::setScanWindowVisible(bool on)
{
    m_scanWindowVisible = on;
    m_scanWindow->setVisible(on);
}

bool ScanVTK::scanIsValid() const
{
    try {
        param::Transaction guard;
        QString reason;
        return scanOf(m_scanName, m_fileId)->isValid(reason);
    } catch (const param::ChildNotFoundException&) {
        return false;
    }
}

void ScanVTK::setFocusPointsVisible(bool on)
{
    m_focusPointsVisible = on;
    m_focusPoints->setVisible(on);
}

void ScanVTK::setFocalLawsVisible(bool on)
{
    m_focalLawsVisible = on;
    m_focalLaws->setVisible(on);
}

void ScanVTK::applyTransformation()
{
    MultiActorObjectVTK::applyTransformation();
    m_scanWindow->applyTransformation();
    m_focalLaws->applyTransformation();
    m_focusPoints->applyTransformation();
    m_nearFieldWindow->applyTransformation();
    m_gate->applyTransformation();
}

void ScanVTK::resetActorTransforms()
{
    MultiActorObjectVTK::resetActorTransforms();
    m_scanWindow->resetActorTransforms();
    m_focalLaws->resetActorTransforms();
    m_focusPoints->resetActorTransforms();
    m_nearFieldWindow->resetActorTransforms();
    m_gate->resetActorTransforms();
}

void ScanVTK::transformActors(const math::Point3f& translation, const math::Point3f& rotation,
                              const math::Point3f& origin)
{
    MultiActorObjectVTK::transformActors(translation, rotation, origin);
    m_scanWindow->transformActors(translation, rotation, origin);
    m_focalLaws->transformActors(translation, rotation, origin);
    m_focusPoints->transformActors(translation, rotation, origin);
    m_nearFieldWindow->transformActors(translation, rotation, origin);
    m_gate->transformActors(translation, rotation, origin);
}

void ScanVTK::setViewMode(int mode)
{
    ObjectVTK::setViewMode(mode);
    m_scanWindow->setViewMode(mode);
    m_focalLaws->setViewMode(mode);
    m_focusPoints->setViewMode(mode);
    m_nearFieldWindow->setViewMode(mode);
    m_gate->setViewMode(mode);
}

bool ScanVTK::prePaint()
{
    m_scanWindow->prePaint();
    m_focalLaws->prePaint();
    m_focusPoints->prePaint();
    m_nearFieldWindow->prePaint();
    m_gate->prePaint();
    return true;
}

int ScanVTK::currentFocalLaw() const
{
    return m_focalLaws->selectedLaw();
}

void ScanVTK::setCurrentFocalLaw(int law)
{
    m_focalLaws->setSelectedLaw(law);
}

bool ScanVTK::lightRefresh()
{
    return m_focalLaws->lightRefresh();
}

bool ScanVTK::refresh()
{
    m_refreshPending = false;
    m_scanWindow->refresh();
    m_focalLaws->refresh();
    m_focusPoints->refresh();
    m_nearFieldWindow->refresh();
    m_gate->refresh();
    showRecordedVisibilities();
    try {
        param::Transaction guard;
        scanOf(m_scanName, m_fileId);
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("ScanVTK::refresh failed... ") + e.message());
        return false;
    }
    return true;
}

void ScanVTK::setupFocalLawsProps() const
{
    m_focalLawBeams.clear();
    m_focalLawsDirty = false;
    try {
        param::Transaction guard;
        config::Scan* scan = scanOf(m_scanName, m_fileId);
        QString reason;
        if (!scan->isValid(reason))
            return;
        const QVector<flc::FocalLawTxRx> laws = scan->focalLawList.get();
        const QVector<flc::FocalLawDelayTxRx> delays = scan->focalLawDelays.get();
        const int side = m_transmitSide ? 0 : 1;
        const SideFrames frames(*scan);
        unsigned first = unsigned(m_transmitSide ? scan->firstActiveElementTx.get().value()
                                                 : scan->firstActiveElementRx.get().value());
        unsigned last = unsigned(m_transmitSide ? scan->lastActiveElementTx.get().value()
                                                : scan->lastActiveElementRx.get().value());
        const int n = laws.size();
        if (n <= 1 && first > last)
            first = last = 0;
        m_focalLawBeams.resize(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            const flc::FocalLaw& h = laws.at(i).half(side);
            FocalLawBeam& r = m_focalLawBeams[std::size_t(i)];
            r.focusPoint = drawn(h.focusPoint);
            r.innerFocusPoint = drawn(h.secondaryPoint);
            r.origin = drawn(h.apertureCentre);
            const math::Point3d towards = h.focusPoint - h.exitPoint;
            const double length = towards.norm();
            r.direction = length > 0.0 ? drawn(towards / length) : Point3f::Zero();
            r.nearFieldLength = h.nearField;
            r.noFocus = h.natural;
            r.pathKind = h.beamKind;
            r.exitPointTx = drawn(laws.at(i).tx.exitPoint);
            r.exitPointRx = drawn(laws.at(i).rx.exitPoint);
            const flc::FocalLawDelay* d = i < delays.size() ? &delays.at(i).half(side) : nullptr;
            r.elements.resize(std::size_t(h.elements.size()));
            for (int j = 0; j < h.elements.size(); ++j) {
                const flc::ElementLaw& element = h.elements.at(j);
                ElementRecord& e = r.elements[std::size_t(j)];
                e.elementPoint = drawn(element.position);
                e.interfacePoint = drawn(element.interfacePoint);
                if (m_transmitSide) {
                    e.elementPoint = frames.receiveToTransmit(e.elementPoint);
                    e.interfacePoint = frames.receiveToTransmit(e.interfacePoint);
                }
                e.thirdPoint = drawn(element.auxPoint);
                if (!element.active)
                    continue;
                const qint32 delay = d && j < d->delays.size() ? d->delays.at(j).delay : 0;
                e.delay = double((d ? d->beamDelay : 0) + delay) / 100.0;
                e.shown = unsigned(j) >= first && unsigned(j) <= last;
                if (e.shown) {
                    if (r.firstShownElement < 0)
                        r.firstShownElement = j;
                    r.lastShownElement = j;
                }
            }
            if (r.firstShownElement >= 0)
                r.middleShownElement = r.firstShownElement + int((r.lastShownElement - r.firstShownElement) * 0.5);
        }
        if (m_userType == MonoPE && n > 0) {
            FocalLawBeam& r = m_focalLawBeams.front();
            const flc::FocalLaw& h = laws.at(0).half(side);
            const math::Point3d towards = h.focusPoint - h.exitPoint;
            const double length = towards.norm();
            if (length > 0.0) {
                r.focusPoint = drawn(h.exitPoint + towards / length * m_stopPath);
                r.innerFocusPoint = r.focusPoint;
            }
        }
        trace(*scan);
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("void zor::i3d::ScanVTK::setupFocalLawsProps() failed: ") + e.message());
        m_focalLawBeams.clear();
    }
}

void ScanVTK::trace(const config::Scan& scan) const
{
    const config::Part& part = configOf(m_fileId)->part();
    const H3DRayCaster* shared = part.trueGeometry.get();
    if (!shared)
        return;
    H3DRayCaster caster(*shared);
    const SideFrames frames(scan);
    const bool curved = scan.isCurvedPA();
    const int limit = bounceLimit();
    QVector<ReboundPoint> cast;
    for (FocalLawBeam& r : m_focalLawBeams) {
        const Point3f focus = frames.toPart(r.focusPoint, false);
        const Point3f exit = m_transmitSide ? r.exitPointTx : r.exitPointRx;
        for (ElementRecord& e : r.elements) {
            if (!e.shown)
                continue;
            const Point3f start = frames.toPart(e.interfacePoint, m_transmitSide);
            if (curved && !r.noFocus) {
                // Given as they are: the caster follows no rebound on a curved array's paths.
                QVector<Point3f> corners{start};
                if (r.pathKind == 1)
                    corners.append(frames.toPart(e.thirdPoint, m_transmitSide));
                corners.append(frames.toPart(r.focusPoint, m_transmitSide));
                QVector<ReboundPoint> given;
                double path = 0.0;
                for (int k = 0; k < corners.size(); ++k) {
                    const double length = k > 0 ? double((corners.at(k) - corners.at(k - 1)).norm()) : 0.0;
                    path += length;
                    given.append(ReboundPoint(corners.at(k), path, length));
                }
                copyFromPart(given, given.size(), frames, m_transmitSide, e.tracedRay);
                continue;
            }
            Point3f end = focus;
            float length = (start - focus).norm();
            if (r.noFocus) {
                const float c = std::max(0.0f, r.direction.dot(exit - e.interfacePoint) + float(m_stopPath));
                end = frames.toPart(e.interfacePoint + c * r.direction, false);
                length = c;
            }
            int count = limit;
            caster.setRay(start, end, length);
            caster.cast(count, cast);
            copyFromPart(cast, count, frames, m_transmitSide, e.tracedRay);
        }
        if (r.firstShownElement >= 0 && !r.elements[std::size_t(r.firstShownElement)].tracedRay.isEmpty())
            r.tracedFocus = r.elements[std::size_t(r.firstShownElement)].tracedRay.last().point;
        const bool distinct = !(r.innerFocusPoint.x() == r.focusPoint.x() &&
                                r.innerFocusPoint.y() == r.focusPoint.y() && r.innerFocusPoint.z() == r.focusPoint.z());
        r.secondMarker = distinct ? r.innerFocusPoint : r.tracedFocus;
    }
}

void ScanVTK::recalculateVirtualBeams() const
{
    m_virtualBeams.clear();
    try {
        param::Transaction guard;
        config::Scan* scan = scanOf(m_scanName, m_fileId);
        m_virtualBeams = m_transmitSide ? scan->bouncePointListTx.get() : scan->bouncePointListRx.get();
        if (m_transmitSide) {
            const SideFrames frames(*scan);
            for (ReboundRay& ray : m_virtualBeams)
                for (ReboundPoint& p : ray.points)
                    p.point = frames.receiveToTransmit(p.point);
        }
        m_virtualBeamsDirty = false;
    } catch (const zor::Exception& e) {
        HLogger::error(QStringLiteral("void zor::i3d::ScanVTK::recalculateVirtualBeams() failed: ") + e.message());
    }
}

int ScanVTK::virtualBeamCount() const
{
    if (m_virtualBeamsDirty)
        recalculateVirtualBeams();
    return m_virtualBeams.size();
}

const ReboundRay& ScanVTK::virtualBeam(int i) const
{
    if (m_virtualBeamsDirty)
        recalculateVirtualBeams();
    return m_virtualBeams.at(i);
}

const ReboundRay& ScanVTK::gatePath() const
{
    if (!isTwoProbeConventional() || focalLawCount() == 0)
        return m_gatePath;
    const Point3f a = m_focalLawBeams.front().focusPoint;
    try {
        param::Transaction guard;
        config::Scan* scan = scanOf(m_scanName, m_fileId);
        const config::Part& part = configOf(m_fileId)->part();
        const H3DRayCaster* shared = part.trueGeometry.get();
        if (!shared)
            return m_gatePath;
        H3DRayCaster caster(*shared);
        const SideFrames frames(*scan);
        const double thickness = part.thickness.get().value();
        const Point3f top = frames.toPart(Point3f(a.x(), 0.0f, a.z()), m_transmitSide);
        const Point3f bottom = frames.toPart(Point3f(a.x(), float(-thickness), a.z()), m_transmitSide);
        int count = bounceLimit();
        QVector<ReboundPoint> cast;
        caster.setRay(top, bottom, (top - bottom).norm());
        caster.cast(count, cast);
        copyFromPart(cast, count, frames, m_transmitSide, m_gatePath.points);
    } catch (const param::ChildNotFoundException&) {
        // A file closed meanwhile: the path stays as it was.
    }
    return m_gatePath;
}

int ScanVTK::focalLawCount() const
{
    if (m_focalLawsDirty)
        setupFocalLawsProps();
    return int(m_focalLawBeams.size());
}

const ScanVTK::FocalLawBeam& ScanVTK::focalLawBeam(int i) const
{
    if (m_focalLawsDirty)
        setupFocalLawsProps();
    return m_focalLawBeams.at(std::size_t(i));
}

const ScanVTK::FocalLawBeam* ScanVTK::lawAt(int law) const
{
    if (law < 0 || law >= focalLawCount())
        return nullptr;
    return &m_focalLawBeams[std::size_t(law)];
}

int ScanVTK::firstShownElement(int law) const
{
    const FocalLawBeam* r = lawAt(law);
    return r ? r->firstShownElement : 0;
}

int ScanVTK::lastShownElement(int law) const
{
    const FocalLawBeam* r = lawAt(law);
    return r ? r->lastShownElement : 0;
}

double ScanVTK::elementDelay(int law, int element) const
{
    const FocalLawBeam* r = lawAt(law);
    if (!r || element < 0 || element >= int(r->elements.size()))
        return 0.0;
    const ElementRecord& e = r->elements[std::size_t(element)];
    return e.shown && e.delay >= 0.0 ? e.delay : 0.0;
}

int ScanVTK::focalLawElementCount(int law) const
{
    const FocalLawBeam* r = lawAt(law);
    return r ? int(r->elements.size()) : 0;
}

} // namespace zor::i3d
