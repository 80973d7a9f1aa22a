#pragma once

#include "flc/FocalLawTxRx.h"
#include "param/Output.h"

#include <QList>
#include <QStringList>
#include <QVector>

namespace zor::config {

class Scan;

// What a scan's focal-law list watches beside its own inputs when the scan is curved: the part's radius and
// thickness while the receiving wedge sits circumferentially on a pipe, and, for a phased-array scan in Constant
// Resolution there, the wedge, its length and the wedge position's index offset and rotation. The scan's list
// derives from it; it keeps no type names of its own.
class FocalLawListBase : public param::Output<QVector<flc::FocalLawTxRx>>
{
public:
    // The scan's list names its direct base by the role's name.
    using Output = FocalLawListBase;

    FocalLawListBase(Scan* scan, const QString& name);
    ~FocalLawListBase() override;

    // Follows the set-up first, then goes stale as every output does.
    void notifyDependencyAffected(const Param* dependency) override;

    bool curvedSubscription() const { return m_curvedSubscription; }
    static const QList<QStringList>& curvedItemPaths();

private:
    void updateCurvedDependencies();

    Scan* const m_owner;
    bool m_curvedSubscription = false;
    bool m_updating = false;
};

} // namespace zor::config
