#pragma once

#include "config/probe/Probe.h"
#include "param/list/ParamListT.h"

#include <QMap>

namespace zor::config {

// The probes of a configuration; new items and items loaded without a class are linear array probes. Older files'
// class names are mapped to the current kinds, and the product's probe quantities are checked.
class ProbeList : public param::ParamListT<Probe>
{
    ZOR_PARAM_TYPE_NAMES(ProbeList, param::ParamListT<Probe>)

public:
    using ConnectorOwners = QMap<Probe::Connector*, QString>;

    ProbeList(param::Param* parent, const QString& name, unsigned minQty, unsigned maxQty);
    ~ProbeList() override;

    unsigned elementVersion() const override;
    QString defaultItemTypeName() const override;
    void fromElement(const QDomElement& element) override;
    bool validateList(bool checkItems, QString& reason) const override;

    // The number of items that are not mono-element probes.
    int paProbeCount() const;

    // Every living connector leaf of the list's probes, with the name of the probe that built it.
    const ConnectorOwners& connectorOwners() const { return m_connectorOwners; }
    void registerConnector(Probe::Connector* connector, const QString& probeName);
    void unregisterConnector(Probe::Connector* connector);

private:
    ConnectorOwners m_connectorOwners;
};

} // namespace zor::config
