#pragma once

#include "config/Probe.h"
#include "param/ParamListT.h"

namespace zor::config {

// The probes of a configuration; new items and items loaded without a class are linear array probes.
class ProbeList : public param::ParamListT<Probe>
{
    ZOR_PARAM_TYPE_NAMES(ProbeList, param::ParamListT<Probe>)

public:
    ProbeList(param::Param* parent, const QString& name, unsigned minQty, unsigned maxQty);
    ~ProbeList() override;

    unsigned elementVersion() const override;
    QString defaultItemTypeName() const override;

    // The number of items that are not mono-element probes.
    int paProbeCount() const;
};

} // namespace zor::config
