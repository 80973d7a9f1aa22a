#include "config/rules/InterfaceTriggering.h"

#include "config/Config.h"
#include "config/scan/LScan.h"
#include "config/part/Part.h"
#include "config/probe/Probe.h"
#include "config/scan/Scan.h"
#include "config/scan/ScanList.h"
#include "math/NumericUtilities.h"
#include "param/ChildNotFoundException.h"
#include "param/Transaction.h"

#include <QCoreApplication>

#include <initializer_list>

namespace zor::config {

namespace {

// ChildNotFoundException without a probe, WedgeNotFoundException without a wedge.
bool onAngularWedge(const Scan::ProbeNameAbstract& selection)
{
    return int(selection.item()->wedge()->type.get().value()) == enums::Wedge::Type::ANGULAR;
}

} // namespace

InterfaceTriggering::InterfaceTriggering(param::Param* parent, const QString& name)
    : Rule(parent, name)
{
    param::Transaction guard;
    Config& config = configuration();
    watchScans();
    addDependency(&config.part().thickness);
}

InterfaceTriggering::~InterfaceTriggering() = default;

void InterfaceTriggering::watchScan(Scan& scan)
{
    ensureDependency(&scan.type);
    ensureDependency(&scan.iftActive);
    ensureDependency(&scan.activatedElements);
    // A change of kind replaces the scan in the list, so the kind is known here.
    if (auto* lscan = dynamic_cast<LScan*>(&scan)) {
        ensureDependency(&lscan->angle);
        ensureDependency(&lscan->focalDistance);
    }
    // Through the selections, so that another probe or a replaced wedge is followed too; once per scan.
    for (Scan::ProbeNameAbstract* selection :
         std::initializer_list<Scan::ProbeNameAbstract*>{&scan.probeNameRx, &scan.probeNameTx}) {
        if (!dependsOn(selection))
            selection->subscribe(this, QStringList{QStringLiteral("wedge")});
    }
}

int InterfaceTriggering::findings(const Scan& scan) const
{
    if (!scan.iftActive.get().value())
        return 0;
    int found = 0;
    const auto* lscan = dynamic_cast<const LScan*>(&scan);
    if (lscan && int(scan.type.get().value()) == enums::Scan::Type::LINEAR) {
        if (!math::fuzzyCompare(lscan->angle.get().value(), 0, 1e-9))
            found |= Steering;
        else if (unsigned(scan.activatedElements.get().value()) > 1 &&
                 configuration().part().thickness.get().value() > lscan->focalDistance.get().value())
            found |= LowFocus;
    }
    try {
        if (onAngularWedge(scan.probeNameRx) || onAngularWedge(scan.probeNameTx))
            found |= AngularWedge;
    } catch (const param::ChildNotFoundException&) {
    } catch (const Wedge::WedgeNotFoundException&) {
    }
    return found;
}

bool InterfaceTriggering::recalculate() const
{
    storedValue() = BaseType<bool>(noScanFails([this](const Scan& scan) { return findings(scan) != 0; }));
    return true;
}

QString InterfaceTriggering::description() const
{
    return QCoreApplication::translate(
        "InterfaceTriggering",
        "Recommend against using Interface Triggering with Beam Steering, low Focal Distance or Angular wedges.");
}

QStringList InterfaceTriggering::scanMessages(const QString& scanName) const
{
    param::Transaction guard;
    const Scan* scan = findScan(scanName);
    if (!scan)
        return QStringList();
    const int found = findings(*scan);
    QStringList messages;
    if (found & Steering)
        messages << QCoreApplication::translate("InterfaceTriggering",
                                                "Beam steering is not recommended while using Interface triggering.");
    if (found & LowFocus)
        messages << QCoreApplication::translate(
            "InterfaceTriggering",
            "Focus may not be precise while using Interface triggering, we recommend a high focus distance.");
    if (found & AngularWedge)
        messages << QCoreApplication::translate(
            "InterfaceTriggering", "Using an angular wedge is not recommended when Interface triggering is enabled.");
    return messages;
}

} // namespace zor::config
