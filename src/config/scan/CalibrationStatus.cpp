/*
 * Keeps the state of one calibration and resets it when a setting it depends on changes. Watched
 * parameters are attached to the inner guard, not to the status itself; the guard is the status's
 * dependency, so a change arrives in notifyDependencyAffected, which stores NONE. Setting PARTIAL
 * or ACCEPTED rearms the guard first. With the automatic guard, two further groups of watches, for
 * the part and for the probe offsets, are switched by the scan's geometry, and a flag for each
 * records whether it is in place.
 */
#include "config/scan/CalibrationStatus.h"

#include "config/Config.h"
#include "config/part/Part.h"
#include "config/RenamedStoredValue.h"
#include "config/scan/Scan.h"
#include "config/part/Weld.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"

#include <QDomElement>

namespace zor::config {

namespace {

// One path of two steps, shared by subscribing and unsubscribing so that both name exactly the
// same items.
const CalibrationStatus::Paths& indexOffsetPaths()
{
    static const CalibrationStatus::Paths paths{{QStringLiteral("wedgePos"), QStringLiteral("indexOffset")}};
    return paths;
}

} // namespace

CalibrationStatus::CalibrationStatus(param::Param* parent, const QString& name, bool automaticGuard)
    : LeafInput(parent, name, CalibrationStatusValue(enums::CalibrationStatus::NONE))
    , m_guard(this, QStringLiteral("guard_") + name)
    , m_automaticGuard(automaticGuard)
{
    param::Transaction guard;
    // This link is what carries a change seen by the guard to notifyDependencyAffected.
    addDependency(&m_guard);
}

CalibrationStatus::~CalibrationStatus() = default;

unsigned CalibrationStatus::elementVersion() const
{
    return 2;
}

void CalibrationStatus::watch(param::Param* watched)
{
    // Null is accepted because watchPart and watchProbeOffsets pass it for a part without a weld.
    if (!watched)
        return;
    param::Transaction guard;
    m_guard.addDependency(watched);
}

void CalibrationStatus::unwatch(param::Param* watched)
{
    if (!watched)
        return;
    param::Transaction guard;
    m_guard.removeDependency(watched);
}

void CalibrationStatus::watchSelectionItems(Selection* selection, const Paths& paths)
{
    if (!selection)
        return;
    selection->subscribe(&m_guard, paths);
}

void CalibrationStatus::unwatchSelectionItems(Selection* selection, const Paths& paths)
{
    if (!selection)
        return;
    selection->unsubscribePaths(&m_guard, paths);
}

void CalibrationStatus::detachGuard(Selection* selection)
{
    // Cleared even for a null selection, so that the next refreshGuard or update subscribes the
    // probe offsets again if the geometry calls for them.
    m_probeOffsetWatched = false;
    if (selection)
        selection->unsubscribe(&m_guard);
}

// Climbs the given number of parents. A parent missing on the way throws, whereas an ancestor that
// exists but is not a Scan gives null.
Scan* CalibrationStatus::scanAbove(int levels) const
{
    param::Param* p = const_cast<CalibrationStatus*>(this);
    for (int i = 0; i < levels && p; ++i) {
        param::Param* up = p->parentParam();
        if (!up)
            throw zor::Exception(p->path() + QStringLiteral(".parent<>() ") + p->objectName() +
                                     QStringLiteral(" has no parent"),
                                 zor::Exception::MissingParent);
        p = up;
    }
    return dynamic_cast<Scan*>(p);
}

Scan* CalibrationStatus::owner() const
{
    return scanAbove(1);
}

// Switches the watches on radius, thickness and, where there is a weld, its direction. Callers
// test m_partWatched first, so a group is not added twice.
void CalibrationStatus::watchPart(Scan* scan, bool on)
{
    Part& part = Config::configOf(scan)->part();
    Weld* weld = part.weld();
    for (param::Param* p : {static_cast<param::Param*>(&part.radius), static_cast<param::Param*>(&part.thickness),
                            weld ? static_cast<param::Param*>(&weld->direction) : nullptr}) {
        if (on)
            watch(p);
        else
            unwatch(p);
    }
    m_partWatched = on;
}

// Switches the watches on the weld type and on the index offset of the items selected in
// probeNameTx and probeNameRx. Both branches must cover the same parameters, or a watch would
// outlast its geometry.
void CalibrationStatus::watchProbeOffsets(Scan* scan, bool on)
{
    Weld* weld = Config::configOf(scan)->part().weld();
    param::Param* weldType = weld ? &weld->weldType : nullptr;
    if (on) {
        watch(weldType);
        watchSelectionItems(&scan->probeNameTx, indexOffsetPaths());
        watchSelectionItems(&scan->probeNameRx, indexOffsetPaths());
    } else {
        unwatch(weldType);
        unwatchSelectionItems(&scan->probeNameTx, indexOffsetPaths());
        unwatchSelectionItems(&scan->probeNameRx, indexOffsetPaths());
    }
    m_probeOffsetWatched = on;
}

// Brings both groups of watches in line with the geometry. A circumferential scan on a pipe with
// constant-resolution focalisation has both groups; one without that focalisation keeps the part
// and drops the probe offsets; any other scan drops both.
void CalibrationStatus::updateAutomaticWatches()
{
    Scan* scan = owner();
    if (!scan)
        return;
    try {
        if (scan->isCircumferentialOnPipe()) {
            if (!m_partWatched)
                watchPart(scan, true);
            if (scan->isConstantResolutionFocalisation()) {
                if (!m_probeOffsetWatched)
                    watchProbeOffsets(scan, true);
                // Leaves before the removal below, which is meant for the cases where the probe
                // offsets do not apply.
                return;
            }
        } else if (m_partWatched) {
            watchPart(scan, false);
        }
        if (m_probeOffsetWatched)
            watchProbeOffsets(scan, false);
    } catch (const Config::NotOnConfigException&) {
        // A scan outside a configuration has no part to follow.
    }
}

// Unlike updateAutomaticWatches, this only adds: a scan that is no longer circumferential returns
// early with its watches kept. They are withdrawn at the next notification.
void CalibrationStatus::refreshGuard()
{
    if (!m_automaticGuard)
        return;
    param::Transaction guard;
    Scan* scan = owner();
    if (!scan)
        return;
    try {
        if (!scan->isCircumferentialOnPipe())
            return;
        if (!m_partWatched)
            watchPart(scan, true);
        if (scan->isConstantResolutionFocalisation() && !m_probeOffsetWatched)
            watchProbeOffsets(scan, true);
    } catch (const Config::NotOnConfigException&) {
    }
}

bool CalibrationStatus::setValue(const TType& value)
{
    param::Transaction guard;
    const int v = int(value.value());
    // Only changes stamped from now on undo the new status.
    if (v == enums::CalibrationStatus::PARTIAL || v == enums::CalibrationStatus::ACCEPTED)
        m_guard.rearm(nextModificationStamp());
    return LeafInput::setValue(value);
}

void CalibrationStatus::notifyDependencyAffected(const param::Param* /*dependency*/)
{
    param::Transaction guard;
    // The geometry may be what changed, so the watches are adjusted before the status is reset.
    if (m_automaticGuard)
        updateAutomaticWatches();
    // The reset applies whichever dependency reported, and as NONE it does not rearm the guard.
    setValue(TType(enums::CalibrationStatus::NONE));
}

void CalibrationStatus::fromElement(const QDomElement& element)
{
    if (versionAttribute(element) >= elementVersion()) {
        LeafInput::fromElement(element);
        return;
    }
    // Version 1 called an accepted calibration "Perfect".
    QDomElement copy = withStoredValueRenamed(element, QStringLiteral("Perfect"),
                                              CalibrationStatusValue(enums::CalibrationStatus::ACCEPTED).toString());
    // The copy now holds the current spelling, so it is marked with the current version before the
    // base class reads it.
    copy.setAttribute(QStringLiteral("ver"), QString::number(elementVersion()));
    LeafInput::fromElement(copy);
}

} // namespace zor::config
