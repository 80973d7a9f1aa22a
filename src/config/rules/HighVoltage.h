#pragma once

#include "config/rules/Rule.h"

namespace zor::config {

// Broken while a pulser voltage in use is 200 V or more.
class HighVoltage : public Rule
{
    ZOR_PARAM_TYPE_NAMES(config::HighVoltage, Rule)

public:
    HighVoltage(param::Param* parent, const QString& name);
    ~HighVoltage() override;

    // 200 V or more, with a tolerance of 1e-9.
    static bool isHigh(double volts);

    bool recalculate() const override;
    QString description() const override;
    QStringList messages() const override;
};

} // namespace zor::config
