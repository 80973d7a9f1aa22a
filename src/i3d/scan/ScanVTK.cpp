#include "i3d/scan/ScanVTK.h"

#include "config/Config.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "i3d/object/ConfigLookup.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"
#include "ptwutils/lib/HLogger.h"

#include <cmath>

namespace zor::i3d {

using math::Point3f;

namespace {

Point3f drawn(const math::Point3d& p)
{
    return Point3f(float(p.x()), float(-p.z()), float(-p.y()));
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
}

ScanVTK::~ScanVTK() = default;

bool ScanVTK::refresh()
{
    m_refreshPending = false;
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
    } catch (const param::ChildNotFoundException& e) {
        HLogger::error(QStringLiteral("void zor::i3d::ScanVTK::setupFocalLawsProps() failed: ") + e.message());
        m_focalLawBeams.clear();
    }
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
