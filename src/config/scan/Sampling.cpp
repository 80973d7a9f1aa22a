/*
 * Judges the sampling resolution of scans against one inclusive band of 5 to 20 samples per
 * millimetre. The constructor starts the watching, and watchScan makes the rule depend on a scan's
 * samplesPerMm, from which recalculate derives the stored verdict. The verdict, the warnings and
 * the description share the same bounds, shown per inch when the display is imperial.
 */
#include "config/scan/Sampling.h"

#include "config/Config.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "param/model/DisplayUnits.h"
#include "param/Transaction.h"
#include "param/model/Units.h"

#include <QCoreApplication>

#include <cmath>

namespace zor::config {

namespace {

constexpr double lowest = 5;
constexpr double highest = 20;
// The same bounds in samples per inch.
constexpr int lowestPerInch = 127;
constexpr int highestPerInch = 508;

} // namespace

Sampling::Sampling(param::Param* parent, const QString& name)
    : Rule(parent, name)
{
    param::Transaction guard;
    watchScans();
}

Sampling::~Sampling() = default;

// Both bounds count as usual: 5 and 20 pass, 4.9 and 20.1 do not. NaN passes too, because both
// comparisons are false for it.
bool Sampling::isUsual(double samplesPerMm)
{
    return !(samplesPerMm > highest || samplesPerMm < lowest);
}

QStringList Sampling::resolutionMessages(double samplesPerMm, bool imperial)
{
    // The factor changes only the figure shown; the checks below stay in samples per millimetre.
    // With imperial units 4.999 gives 126.97 and is shown as 126, where rounding would print 127,
    // the suggested bound itself.
    const double factor = imperial ? param::displayunits::mmPerInch : 1;
    const QString symbol = datatype::unitSymbol(imperial ? datatype::Inch : datatype::Millimetre, false);
    // Truncated toward zero; the 'f' form also writes a non-finite figure safely.
    const QString shown = QString::number(std::trunc(samplesPerMm * factor), 'f', 0);
    if (samplesPerMm > highest) {
        return {QCoreApplication::translate("Sampling", "%1 samples/%3 may create large data files (sugg. under %2).")
                    .arg(shown, QString::number(imperial ? highestPerInch : int(highest)), symbol)};
    }
    if (samplesPerMm < lowest) {
        return {QCoreApplication::translate("Sampling", "%1 samples/%3 is a low sampling resolution (sugg. above %2).")
                    .arg(shown, QString::number(imperial ? lowestPerInch : int(lowest)), symbol)};
    }
    return QStringList();
}

bool Sampling::isImperial() const
{
    return param::displayunits::isImperial(this);
}

void Sampling::watchScan(Scan& scan)
{
    ensureDependency(&scan.samplesPerMm);
}

bool Sampling::recalculate() const
{
    storedValue() =
        BaseType<bool>(noScanFails([](const Scan& scan) { return !isUsual(scan.samplesPerMm.get().value()); }));
    return true;
}

QString Sampling::description() const
{
    const bool imperial = isImperial();
    return QCoreApplication::translate("Sampling", "Suggesting sampling resolution between %1 and %2.")
        .arg(imperial ? lowestPerInch : int(lowest))
        .arg(imperial ? highestPerInch : int(highest));
}

QStringList Sampling::scanMessages(const QString& scanName) const
{
    param::Transaction guard;
    if (scanName.isEmpty())
        return QStringList();
    const Scan& scan = *configuration().scans()[scanName];
    return resolutionMessages(scan.samplesPerMm.get().value(), isImperial());
}

} // namespace zor::config
