#pragma once

#include "config/rules/Rule.h"

namespace zor::config {

// Broken while a scan's path resolution is outside 5 to 20 samples per millimetre.
class Sampling : public Rule
{
    ZOR_PARAM_TYPE_NAMES(config::Sampling, Rule)

public:
    Sampling(param::Param* parent, const QString& name);
    ~Sampling() override;

    static bool isUsual(double samplesPerMm);
    // The warnings for that resolution in the display unit of the unit system.
    static QStringList resolutionMessages(double samplesPerMm, bool imperial);

    bool recalculate() const override;
    QString description() const override;
    // ChildNotFoundException when no scan has that name.
    QStringList scanMessages(const QString& scanName) const override;

private:
    void watchScan(Scan& scan) override;
    bool isImperial() const;
};

} // namespace zor::config
