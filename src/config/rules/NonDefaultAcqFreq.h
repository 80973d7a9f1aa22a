#pragma once

#include "config/rules/Rule.h"

namespace zor::config {

// Broken while a scan's acquisition clock is not the one recommended for its probe.
class NonDefaultAcqFreq : public Rule
{
    ZOR_PARAM_TYPE_NAMES(config::NonDefaultAcqFreq, Rule)

public:
    NonDefaultAcqFreq(param::Param* parent, const QString& name);
    ~NonDefaultAcqFreq() override;

    bool recalculate() const override;
    QString description() const override;
    // ChildNotFoundException when no scan has that name.
    QStringList scanMessages(const QString& scanName) const override;

private:
    void watchScan(Scan& scan) override;
};

} // namespace zor::config
