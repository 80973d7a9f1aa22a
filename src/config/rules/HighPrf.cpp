#include "config/rules/HighPrf.h"

#include "config/Config.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/Transaction.h"

#include <QCoreApplication>

#include <cmath>

namespace zor::config {

namespace {

bool isTooHigh(const Scan& scan)
{
    return scan.prf.get().value() > scan.prfWithoutPhantomEcho.get().value();
}

} // namespace

HighPrf::HighPrf(param::Param* parent, const QString& name)
    : Rule(parent, name)
{
    param::Transaction guard;
    watchScans();
}

HighPrf::~HighPrf() = default;

QString HighPrf::message(double prfWithoutPhantomEcho)
{
    // std::round takes halves away from zero; the 'f' form also writes a non-finite rate safely.
    return QCoreApplication::translate("HighPrf", "PRF above %1 Hz may cause phantom echoes.")
        .arg(std::round(prfWithoutPhantomEcho), 0, 'f', 0);
}

void HighPrf::watchScan(Scan& scan)
{
    ensureDependency(&scan.prf);
    ensureDependency(&scan.prfWithoutPhantomEcho);
}

bool HighPrf::recalculate() const
{
    storedValue() = BaseType<bool>(noScanFails(isTooHigh));
    return true;
}

QString HighPrf::description() const
{
    return QCoreApplication::translate("Parameter::HighPrf", "High PRF may cause phantom echoes.");
}

QStringList HighPrf::scanMessages(const QString& scanName) const
{
    param::Transaction guard;
    const Scan* scan = findScan(scanName);
    if (!scan)
        return QStringList();
    if (!isTooHigh(*scan))
        return QStringList();
    return {message(scan->prfWithoutPhantomEcho.get().value())};
}

} // namespace zor::config
