#pragma once

#include "config/rules/Rule.h"

namespace zor::config {

// Broken while a scan pulses faster than the echoes of its stop path allow: phantom echoes may show.
class HighPrf : public Rule
{
    ZOR_PARAM_TYPE_NAMES(config::HighPrf, Rule)

public:
    HighPrf(param::Param* parent, const QString& name);
    ~HighPrf() override;

    // The warning for a scan whose rate is above the rate without phantom echoes, in hertz.
    static QString message(double prfWithoutPhantomEcho);

    bool recalculate() const override;
    QString description() const override;
    // Empty for a name that names no scan.
    QStringList scanMessages(const QString& scanName) const override;

private:
    void watchScan(Scan& scan) override;
};

} // namespace zor::config
