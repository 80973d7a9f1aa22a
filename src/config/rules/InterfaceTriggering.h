#pragma once

#include "config/rules/Rule.h"

namespace zor::config {

class Scan;

// Broken while a scan that triggers on the interface also steers its beam, focuses above the far wall or uses an
// angular wedge.
class InterfaceTriggering : public Rule
{
    ZOR_PARAM_TYPE_NAMES(config::InterfaceTriggering, Rule)

public:
    InterfaceTriggering(param::Param* parent, const QString& name);
    ~InterfaceTriggering() override;

    bool recalculate() const override;
    QString description() const override;
    // What the scan's settings give before a missing scan, probe or wedge ends the list.
    QStringList scanMessages(const QString& scanName) const override;

private:
    enum Finding { Steering = 1, LowFocus = 2, AngularWedge = 4 };

    void watchScan(Scan& scan) override;
    // The findings of one scan, in message order; a missing probe or wedge ends the search.
    int findings(const Scan& scan) const;
};

} // namespace zor::config
