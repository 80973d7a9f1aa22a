/*
 * Gives focal-law lists their common inputs and keeps these in step with the scan's geometry. The
 * part's geometry is a permanent input; radius and thickness join it while the scan is
 * circumferential on a pipe, and probe and wedge paths while it also uses constant-resolution
 * focalisation. The constructor sets this up and each notification repeats the check through
 * updateCurvedDependencies.
 */
#include "config/scan/FocalLawListBase.h"

#include "config/Config.h"
#include "config/part/Part.h"
#include "config/scan/Scan.h"
#include "param/Transaction.h"
#include "ptwutils/lib/Exception.h"

namespace zor::config {

FocalLawListBase::FocalLawListBase(Scan* scan, const QString& name)
    : param::Output<QVector<flc::FocalLawTxRx>>(scan, name)
    , m_owner(scan)
{
    param::Transaction guard;
    // Sets aside capacity only; the list itself stays empty.
    currentValue().reserve(1024);
    // The placement reads the part's geometry (pipes place TOFD probes apart), and a change of it may make the
    // scan curved.
    addInput(&Config::configOf(scan)->part().partGeometry);
    updateCurvedDependencies();
}

FocalLawListBase::~FocalLawListBase()
{
    // The scan is used here, so it must still be usable when the list is destroyed.
    if (m_curvedSubscription)
        m_owner->unsubscribeFromProbes(this);
}

const QList<QStringList>& FocalLawListBase::curvedItemPaths()
{
    static const QList<QStringList> paths{{QStringLiteral("wedge")},
                                          {QStringLiteral("wedge"), QStringLiteral("#0"), QStringLiteral("length")},
                                          {QStringLiteral("wedgePos"), QStringLiteral("indexOffset")},
                                          {QStringLiteral("wedgePos"), QStringLiteral("rotationZ")}};
    return paths;
}

void FocalLawListBase::notifyDependencyAffected(const Param* dependency)
{
    // Comes before the base class, so that the inputs already fit the new geometry when it handles
    // the change.
    updateCurvedDependencies();
    param::Output<QVector<flc::FocalLawTxRx>>::notifyDependencyAffected(dependency);
}

void FocalLawListBase::updateCurvedDependencies()
{
    // Changing dependencies may lead back here through a notification; the nested call returns at
    // once and the outer one finishes the work.
    if (m_updating)
        return;
    struct Busy
    {
        bool& flag;
        ~Busy() { flag = false; }
    } busy{m_updating = true};
    param::Transaction guard;
    bool circumferential = false;
    bool constantResolution = false;
    try {
        circumferential = m_owner->isCircumferentialOnPipe();
        constantResolution = circumferential && m_owner->isPA() && m_owner->isConstantResolutionFocalisation();
    } catch (const zor::Exception&) {
        // A probe or wedge missing on the way: not curved.
        circumferential = constantResolution = false;
    }
    Part& part = Config::configOf(m_owner)->part();
    param::Watcher& watcher = inputWatcher();
    // Radius and thickness need only the circumferential case: a pipe scan without constant
    // resolution has these two inputs but not the probe paths below.
    for (param::Param* input : std::initializer_list<param::Param*>{&part.radius, &part.thickness}) {
        if (circumferential)
            watcher.ensureDependency(input);
        else if (watcher.dependsOn(input))
            watcher.removeDependency(input);
    }
    const bool curved = constantResolution;
    // The list itself follows these paths, so that withdrawing them leaves the watcher's own paths alone.
    if (curved && !m_curvedSubscription) {
        m_owner->subscribeToProbes(this, curvedItemPaths());
        // Remembered so that repeated notifications do not subscribe twice and the destructor
        // knows whether there is anything to withdraw.
        m_curvedSubscription = true;
    } else if (!curved && m_curvedSubscription) {
        m_owner->unsubscribeFromProbes(this);
        m_curvedSubscription = false;
    }
}

} // namespace zor::config
