/*
 * Supplies the defaults and shared machinery of the rules: a stored true, empty texts, access to
 * the file's configuration and a walk over its scans. A derived rule overrides watchScan to pick
 * the settings it depends on and calls watchScans to start following the list. A change of the
 * list then comes in through notifyDependencyAffected, which runs watchScans again. allMessages
 * gathers the texts through the virtual message methods.
 */
#include "config/rules/Rule.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "config/probe/ProbeList.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/Transaction.h"

#include <utility>

namespace zor::config {

Rule::Rule(param::Param* parent, const QString& name)
    : LeafOutput(parent, name)
{}

Rule::~Rule() = default;

bool Rule::recalculate() const
{
    storedValue() = BaseType<bool>(true);
    return true;
}

QString Rule::description() const
{
    return QString();
}

QStringList Rule::messages() const
{
    return QStringList();
}

QStringList Rule::probeMessages(const QString&) const
{
    return QStringList();
}

QStringList Rule::scanMessages(const QString&) const
{
    return QStringList();
}

bool Rule::isGroup() const
{
    return false;
}

Config& Rule::configuration() const
{
    return File::fileOf(this)->config();
}

const Scan* Rule::findScan(const QString& name) const
{
    // A dynamic_cast of null is null, so an unknown name and a child that is not a Scan give the
    // same result.
    return dynamic_cast<const Scan*>(configuration().scans().findChild(name));
}

// With no scans the result is true, as nothing can fail the test.
bool Rule::noScanFails(const std::function<bool(const Scan&)>& fails) const
{
    const ScanList& scans = configuration().scans();
    for (const Scan* scan : scans.children()) {
        if (fails(*scan))
            return false;
    }
    return true;
}

void Rule::watchScans()
{
    ScanList& scans = configuration().scans();
    ensureDependency(&scans);
    // Kept only to recognise the list in notifyDependencyAffected; while it is null, no
    // notification starts a new pass over the scans.
    m_watchedScans = &scans;
    for (Scan* scan : std::as_const(scans).children())
        watchScan(*scan);
}

void Rule::watchScan(Scan&) {}

void Rule::notifyDependencyAffected(const param::Param* dependency)
{
    // Done before the base class handles the change, so that scans new to the list have been given
    // to watchScan by then.
    if (dependency && dependency == m_watchedScans)
        watchScans();
    LeafOutput::notifyDependencyAffected(dependency);
}

QStringList Rule::allMessages() const
{
    param::Transaction guard;
    const Config& config = configuration();
    QStringList all = messages();
    for (const param::Param* probe : config.probes().children())
        all += probeMessages(probe->objectName());
    for (const param::Param* scan : config.scans().children())
        all += scanMessages(scan->objectName());
    return all;
}

} // namespace zor::config
