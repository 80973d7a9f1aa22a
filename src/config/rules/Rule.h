#pragma once

#include "param/leaf/LeafOutput.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zor::config {

class Config;
class Scan;

// An advisory rule: a computed yes/no parameter that holds (true) or is broken (false) and gives warning texts.
// Rules never refuse a change; they only feed texts to the layout summary and the report.
class Rule : public param::LeafOutput<BaseType<bool>>
{
    ZOR_PARAM_TYPE_NAMES(config::Rule, param::LeafOutput<BaseType<bool>>)

public:
    Rule(param::Param* parent, const QString& name);
    ~Rule() override;

    // A rule that overrides nothing always holds.
    bool recalculate() const override;

    virtual QString description() const;
    // Warnings about the configuration as a whole.
    virtual QStringList messages() const;
    virtual QStringList probeMessages(const QString& probeName) const;
    virtual QStringList scanMessages(const QString& scanName) const;
    virtual bool isGroup() const;

    // messages, then probeMessages for every probe and scanMessages for every scan of the file's configuration,
    // in list order. Fails as File::fileOf when the rule is under no file.
    QStringList allMessages() const;

protected:
    // The configuration of the file that holds the rule; fails as File::fileOf.
    Config& configuration() const;
    // The scan of that name in the configuration, null when there is none.
    const Scan* findScan(const QString& name) const;
    // The judgement of a rule over scans: false at the first scan, in list order, that fails the test.
    bool noScanFails(const std::function<bool(const Scan&)>& fails) const;

    // Watches the scan list and gives every scan to watchScan, now and whenever the list changes.
    void watchScans();
    virtual void watchScan(Scan& scan);
    void notifyDependencyAffected(const param::Param* dependency) override;

private:
    const param::Param* m_watchedScans = nullptr;
};

} // namespace zor::config
