#pragma once

#include "config/Config.h"
#include "config/file/File.h"
#include "config/probe/ProbeList.h"
#include "config/scan/ScanList.h"
#include "param/ParamDoc.h"
#include "param/Transaction.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace zor::config::test {

// Gives the configuration exactly these probes and scans (class names), in one committed transaction.
inline void setUp(Config& config, const QStringList& probeClasses, const QStringList& scanClasses)
{
    param::Transaction guard;
    while (!config.scans().children().isEmpty())
        config.scans().removeChild();
    while (!config.probes().children().isEmpty())
        config.probes().removeChild();
    int n = 0;
    for (const QString& c : probeClasses)
        config.probes().addNamedChild(QStringLiteral("probe%1").arg(++n), c);
    for (const QString& c : scanClasses)
        config.scans().addNamedChild(QStringLiteral("scan%1").arg(++n), c);
    guard.validateAndCommitOrCancel();
}

// A conventional scan on a mono-element probe: a set-up every part geometry takes (a sectorial scan takes only a
// plate, or an outside pipe under a circumferential concave wedge turned a quarter).
inline void setUpForAnyGeometry(Config& config)
{
    setUp(config, {QStringLiteral("config::ProbeMono")}, {QStringLiteral("config::Conventional")});
}

// The reason the open transaction's changes are refused for, a null text when they are valid; the changes are
// then committed or cancelled.
template <class Change>
QString refusalOf(Change change)
{
    param::Transaction guard;
    change();
    QString reason(QLatin1String(""));
    const bool valid = param::Transaction::Validate(reason);
    guard.validateAndCommitOrCancel();
    return valid ? QString() : reason;
}

// What a change is refused for when several parameters may refuse it: the transaction reports the first refusal
// it meets, in no fixed order, so each of the given parameters is asked for its own reason as well.
struct Refusals
{
    QString reported; // null when the change was taken
    QSet<QString> reasons;
};

template <class Change>
Refusals refusalsOf(Change change, std::initializer_list<const param::Param*> parameters)
{
    param::Transaction guard;
    change();
    Refusals result;
    for (const param::Param* p : parameters) {
        QString reason(QLatin1String(""));
        if (!p->isValid(reason))
            result.reasons.insert(reason);
    }
    QString reason(QLatin1String(""));
    if (!param::Transaction::Validate(reason))
        result.reported = reason;
    guard.validateAndCommitOrCancel();
    return result;
}

// The configuration as parameter XML in the normal role.
inline QByteArray savedXml(Config& config)
{
    param::Transaction guard;
    return param::ParamDoc(&config, param::ParamDoc::normal).toByteArray();
}

// Applies saved parameter XML to the configuration in one transaction; answers whether it committed.
inline bool applyXml(const QByteArray& saved, Config& config)
{
    param::Transaction guard;
    param::ParamDoc doc;
    doc.fromByteArray(saved);
    doc.applyTo(&config);
    return guard.validateAndCommitOrCancel();
}

// Switches the checks of the file on or back off.
inline void setChecks(File& file, bool on)
{
    param::Transaction guard;
    file.setCheckState(on ? 0 : 2);
}

} // namespace zor::config::test
