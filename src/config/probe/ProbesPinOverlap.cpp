#include "config/probe/ProbesPinOverlap.h"

#include "config/Config.h"
#include "config/probe/Probe.h"
#include "config/probe/ProbeList.h"
#include "param/Transaction.h"

#include <QCoreApplication>

#include <algorithm>

namespace zor::config {

ProbesPinOverlap::ProbesPinOverlap(param::Param* parent, const QString& name)
    : Rule(parent, name)
{
    param::Transaction guard;
    Config& config = configuration();
    addDependency(&config.analysis());
    // Decided once: in analysis mode the rule holds anyway.
    if (!config.analysis().get().value()) {
        addDependency(&config.probes());
        watchProbes();
    }
}

ProbesPinOverlap::~ProbesPinOverlap() = default;

void ProbesPinOverlap::watchProbes()
{
    for (param::Param* item : configuration().probes().children()) {
        if (auto* probe = dynamic_cast<Probe*>(item)) {
            ensureDependency(probe->firstElement);
            ensureDependency(probe->nbElements);
        }
    }
}

void ProbesPinOverlap::notifyDependencyAffected(const param::Param* dependency)
{
    if (dependency == &configuration().probes())
        watchProbes();
    Rule::notifyDependencyAffected(dependency);
}

bool ProbesPinOverlap::recalculate() const
{
    const Config& config = configuration();
    bool holds = true;
    if (!config.analysis().get().value()) {
        struct Pins
        {
            double first, last;
        };
        QList<Pins> arrays;
        for (const param::Param* item : config.probes().children()) {
            const auto* probe = dynamic_cast<const Probe*>(item);
            if (!probe || probe->isMono())
                continue;
            const double first = probe->firstElement->get().value();
            const double count = probe->nbElements->get().value();
            arrays.append({first, first + count - 1});
        }
        for (int a = 0; holds && a < arrays.size(); ++a) {
            for (int b = a + 1; holds && b < arrays.size(); ++b) {
                if (std::max(arrays[a].first, arrays[b].first) <= std::min(arrays[a].last, arrays[b].last))
                    holds = false;
            }
        }
    }
    storedValue() = BaseType<bool>(holds);
    return true;
}

QString ProbesPinOverlap::description() const
{
    return QCoreApplication::translate("Parameter::ProbesPinOverlap", "Probes Pin Overlap");
}

QStringList ProbesPinOverlap::messages() const
{
    if (get().value())
        return QStringList();
    return {QCoreApplication::translate(
        "ProbesPinOverlap", "Some PA probes are mapped to the same pins, adjust Probe First Element Pin #.")};
}

} // namespace zor::config
