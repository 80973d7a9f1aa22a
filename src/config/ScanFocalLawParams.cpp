/*
 * Wires the focal law results of a scan to their inputs and empties them on recalculation. The
 * probe names, velocity and active elements feed focalLawList, which is itself an input of the
 * delays, the inter-exit points and the bounce points, so a change of probe reaches those three
 * through the first. Each constructor registers its inputs inside one transaction.
 */
#include "config/Scan.h"
#include "param/Transaction.h"

namespace zor::config {

Scan::FocalLawList::FocalLawList(Scan* scan, const QString& name)
    : Output(scan, name)
{
    param::Transaction guard;
    addInput(&scan->type);
    addInput(&scan->probeNameRx);
    addInput(&scan->probeNameTx);
    addInput(&scan->velocity);
    addInput(&scan->firstActiveElementTx);
    addInput(&scan->lastActiveElementTx);
    addInput(&scan->firstActiveElementRx);
    addInput(&scan->lastActiveElementRx);
}

Scan::FocalLawList::~FocalLawList() = default;

bool Scan::FocalLawList::recalculate() const
{
    // The value and m_result are reset together, so that no result worked out from earlier inputs
    // outlives the list it belonged to.
    currentValue().clear();
    m_result = flc::Result();
    return true;
}

Scan::FocalLawDelaysList::FocalLawDelaysList(Scan* scan, const QString& name)
    : Output(scan, name)
{
    param::Transaction guard;
    addInput(&scan->focalLawList);
    addInput(&scan->velocity);
}

Scan::FocalLawDelaysList::~FocalLawDelaysList() = default;

bool Scan::FocalLawDelaysList::recalculate() const
{
    currentValue().clear();
    return true;
}

Scan::InterExitPointList::InterExitPointList(Scan* scan, const QString& name)
    : Output(scan, name)
{
    param::Transaction guard;
    currentValue().reserve(1024);
    addInput(&scan->focalLawList);
    addInput(&scan->startPath);
    addInput(&scan->stopPath);
}

Scan::InterExitPointList::~InterExitPointList() = default;

bool Scan::InterExitPointList::recalculate() const
{
    currentValue().resize(0);
    return true;
}

Scan::BouncePointList::BouncePointList(Scan* scan, const QString& name, int side)
    : Output(scan, name)
    , m_side(side)
{
    param::Transaction guard;
    addInput(&scan->focalLawList);
    addInput(&scan->startPath);
    addInput(&scan->stopPath);
}

Scan::BouncePointList::~BouncePointList() = default;

} // namespace zor::config
