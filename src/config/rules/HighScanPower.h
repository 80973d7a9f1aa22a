#pragma once

#include "config/rules/Rule.h"

namespace zor::config {

// Broken while the frame duty cycle, and with it the power drawn, is above 40 %.
class HighScanPower : public Rule
{
    ZOR_PARAM_TYPE_NAMES(config::HighScanPower, Rule)

public:
    HighScanPower(param::Param* parent, const QString& name);
    ~HighScanPower() override;

    // Up to 40 %, with a tolerance of 1e-9.
    static bool isUsual(double dutyCyclePercent);

    bool recalculate() const override;
    QString description() const override;
    QStringList messages() const override;
};

} // namespace zor::config
