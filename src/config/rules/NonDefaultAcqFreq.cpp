/*
 * Compares the acquisition frequency selected in each scan with that parameter's default value,
 * and breaks the rule at the first scan where the two differ. The constructor sets up the
 * dependencies, recalculate stores the judgement and scanMessages words it for one scan, both
 * through isDefault. Analysis mode overrides the comparison: the rule then holds and gives no
 * text.
 */
#include "config/rules/NonDefaultAcqFreq.h"

#include "config/Config.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/Transaction.h"

#include <QCoreApplication>

namespace zor::config {

namespace {

bool isDefault(const Scan& scan)
{
    return scan.acquisitionFreqSelect.defaultValue() == scan.acquisitionFreqSelect.get();
}

} // namespace

// watchScans has to be called from this constructor or later: during Rule's constructor the
// virtual call would still reach Rule's empty watchScan.
NonDefaultAcqFreq::NonDefaultAcqFreq(param::Param* parent, const QString& name)
    : Rule(parent, name)
{
    param::Transaction guard;
    Config& config = configuration();
    addDependency(&config.analysis());
    // Decided once: in analysis mode the rule holds anyway.
    if (!config.analysis().get().value())
        watchScans();
}

NonDefaultAcqFreq::~NonDefaultAcqFreq() = default;

void NonDefaultAcqFreq::watchScan(Scan& scan)
{
    ensureDependency(&scan.acquisitionFreqSelect);
}

bool NonDefaultAcqFreq::recalculate() const
{
    const bool analysis = configuration().analysis().get().value();
    storedValue() = BaseType<bool>(analysis || noScanFails([](const Scan& scan) { return !isDefault(scan); }));
    return true;
}

QString NonDefaultAcqFreq::description() const
{
    return QCoreApplication::translate("Parameter::NonDefaultAcqFreq", "Non-default Acquisition Frequency");
}

QStringList NonDefaultAcqFreq::scanMessages(const QString& scanName) const
{
    param::Transaction guard;
    const Config& config = configuration();
    // Both tests come before the lookup, so an empty name or analysis mode gives an empty list
    // even when no scan has that name.
    if (scanName.isEmpty() || config.analysis().get().value())
        return QStringList();
    const Scan& scan = *config.scans()[scanName];
    if (isDefault(scan))
        return QStringList();
    return {
        QCoreApplication::translate("NonDefaultAcqFreq", "%1 is the recommended acquisition frequency for this probe.")
            .arg(scan.acquisitionFreqSelect.defaultValue().toString())};
}

} // namespace zor::config
