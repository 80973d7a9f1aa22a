#include "config/ProbeList.h"

#include "config/Probe1d.h"

namespace zor::config {

ProbeList::ProbeList(param::Param* parent, const QString& name, unsigned minQty, unsigned maxQty)
    : ParamListT(parent, name, minQty, maxQty)
{}

ProbeList::~ProbeList() = default;

unsigned ProbeList::elementVersion() const
{
    return 3;
}

QString ProbeList::defaultItemTypeName() const
{
    return Probe1d::staticTypeName();
}

int ProbeList::paProbeCount() const
{
    // A copy: the count is not disturbed by a later change of the list.
    const QList<Probe*> probes = children();
    int count = 0;
    for (const Probe* probe : probes) {
        if (!probe->isMono())
            ++count;
    }
    return count;
}

} // namespace zor::config
